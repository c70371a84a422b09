#ifndef VELORIX_MAIN_JOBS_VOXMAKEJOB_H
#define VELORIX_MAIN_JOBS_VOXMAKEJOB_H

#include "main/jobs/job.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class CCube;

// One run of the engine's cube utility: a property of a checkpoint evaluated
// on a grid (a cube handed back through Done) or, in points mode, at listed
// points (a value file the requester reads itself after a waited run).
class CVoxmakeJob : public QObject, public CJob
{
    Q_OBJECT

public:
    // The grid argument that selects points mode.
    static constexpr int PointsMode = -5;

    CVoxmakeJob(const QString& inputFile, const QString& outputFile, const QString& workingDirectory,
                const QString& kind, int npts, int basisCount, bool waited, bool header,
                const QString& pointsFile);

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

signals:
    // The cube chain, which the receiver takes over, or none on failure.
    // Nothing in points mode.
    void Done(CCube* cube);

private:
    bool Fail(const QString& line);
    bool FailWithBox(const QString& line, const QString& text);
    // Emits Done with the cube, unless nobody is connected any longer (the
    // requester went during the run, a molecule closed meanwhile): the cube
    // then goes here, and its temporary file with it.
    void HandOver(CCube* cube);
    // The cube read from the output file, beta orbitals numbered after the
    // alpha ones; none (after the box) when the file does not read.
    CCube* ReadCube() const;

    QString m_InputFile;
    QString m_OutputFile;
    QString m_Kind;
    QString m_WorkingDirectory;
    int m_Npts;
    QString m_PointsFile;
    bool m_Header;
    int m_BasisCount;
    QByteArray m_PointsText; // fed to the child; kept until it has started
};

// The cube a cube job made, its file marked as not yet saved by the user;
// none, after the "Reading Cube File" box, when the file does not read.
CCube* ReadGeneratedCube(const QString& file);
// The same, beta orbitals numbered after the alpha ones of a known basis count.
CCube* ReadGeneratedOrbitalCube(const QString& file, int basisCount);

#endif
