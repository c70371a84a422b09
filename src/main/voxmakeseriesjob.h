#ifndef VELORIX_MAIN_VOXMAKESERIESJOB_H
#define VELORIX_MAIN_VOXMAKESERIESJOB_H

#include "main/job.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class CCube;
class CVoxmakeJob;

// Several cube-utility runs one after another, never two at a time; their
// cubes come back at the end as one chain. Each run is a job of its own that
// leaves through the Job Manager; the series owns the runs it never started.
class CVoxmakeSeriesJob : public QObject, public CJob
{
    Q_OBJECT

public:
    // One entry of each list per run; shorter lists count as empty entries
    // (which then fail the checks). Without receivers (an empty list) the
    // cubes come back as one chain through Done; with them each cube goes to
    // its own receiver's AddCubeSlot(CCube*) and Done brings none.
    CVoxmakeSeriesJob(int count, const std::vector<QObject*>& receivers, std::vector<QString> inputFiles,
                      std::vector<QString> outputFiles, std::vector<QString> kinds,
                      std::vector<QString> workingDirectories, std::vector<int> npts,
                      std::vector<QString> pointsFiles, std::vector<bool> headers, int basisCount, bool waited);
    ~CVoxmakeSeriesJob() override;

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

    // Starts the next run or ends the series.
    void StartNext();
    // Ends the series after a run could not start.
    void FailSeries();

signals:
    // The chain of the cubes made (the receiver takes it over), or none.
    void Done(CCube* cube);

public slots:
    void VoxmakeDoneSlot(CCube* cube);

private:
    bool Fail(const QString& line, const QString& text);
    // Starts run m_Current; false after it failed to start.
    bool StartCurrent();
    void DeleteUnstartedJobs();

    int m_Count;
    std::vector<QPointer<QObject>> m_Receivers;
    std::vector<CVoxmakeJob*> m_Jobs;
    std::vector<QString> m_InputFiles;
    std::vector<QString> m_OutputFiles;
    std::vector<QString> m_Kinds;
    std::vector<QString> m_WorkingDirectories;
    std::vector<int> m_Npts;
    std::vector<QString> m_PointsFiles;
    std::vector<bool> m_Headers;
    int m_Current = 0;
    int m_Started = 0; // runs handed to their own Start so far
    CCube* m_Cubes = nullptr;
    int m_BasisCount;
};

#endif
