#ifndef VELORIX_MAIN_JOBS_OLXVOXMAKEJOB_H
#define VELORIX_MAIN_JOBS_OLXVOXMAKEJOB_H

#include "main/jobs/job.h"

#include <QObject>
#include <QString>

class CCube;

// One run of the second engine's cube utility, the twin of the engine's cube
// job: a cube handed back through Done or, when the options ask for values at
// listed points ("-array"), nothing. The second engine's support is switched
// off here: constructing the job reports an illegal call first.
class COlxVoxmakeJob : public QObject, public CJob
{
    Q_OBJECT

public:
    // The texts fill the template's "@OPT", "@KIND" and "@NPTS" as given;
    // geometry and cut-off fill "@GEO" and "@CUT".
    COlxVoxmakeJob(const QString& options, const QString& kind, int geometry, const QString& inputFile,
                   const QString& outputFile, const QString& npts, double cutOff, const QString& workingDirectory,
                   int basisCount, bool waited);

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

    // Whether the options ask for values at listed points.
    bool IsPointsMode() const;

signals:
    // The cube chain, which the receiver takes over, or none on failure.
    // Nothing in points mode.
    void Done(CCube* cube);

private:
    bool Fail(const QString& line);
    bool FailWithBox(const QString& line, const QString& text);
    // Emits Done with the cube, unless nobody is connected any longer (the
    // requester went during the run): the cube then goes here, and its
    // temporary file with it.
    void HandOver(CCube* cube);

    QString m_Options;
    QString m_Kind;
    int m_Geometry;
    QString m_InputFile;
    QString m_OutputFile;
    QString m_Npts;
    double m_CutOff;
    QString m_WorkingDirectory;
    int m_BasisCount;
};

#endif
