#ifndef VELORIX_MAIN_JOBS_CUBESERIESJOB_H
#define VELORIX_MAIN_JOBS_CUBESERIESJOB_H

#include "main/jobs/job.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class CCube;

// What the cube series of both engines share: several cube-utility runs one
// after another, never two at a time, their cubes coming back at the end as
// one chain. Each run is a job of its own that leaves through the Job
// Manager; the series owns the runs it never started.
class CCubeSeriesJob : public QObject, public CJob
{
    Q_OBJECT

public:
    ~CCubeSeriesJob() override;

    bool Start() override;
    void Finished(bool killed) override;

    // Starts the next run or ends the series.
    void StartNext();
    // Ends the series after a run could not start.
    void FailSeries();

signals:
    // The chain of the cubes made (the receiver takes it over), or none.
    void Done(CCube* cube);

protected:
    // name ("Voxmake", "OlxVoxmake") makes the texts; noProgram is the log
    // line when the utility cannot be run. One input and output file per
    // run; shorter lists count as empty entries (which fail the checks).
    // Without receivers (an empty list) the cubes come back as one chain
    // through Done; with them each cube goes to its own receiver's
    // AddCubeSlot(CCube*) and Done brings none.
    CCubeSeriesJob(const QString& name, const QString& noProgram, int count, const std::vector<QObject*>& receivers,
                   std::vector<QString> inputFiles, std::vector<QString> outputFiles, bool waited);

    // Whether the kind's utility can be run.
    virtual bool CheckCommand() const = 0;
    // Run i, made but not started: a job with a signal Done(CCube*).
    virtual CJob* MakeRun(int index) = 0;

    // A run's cube has come (or none): kept, then the next run.
    void RunDone(CCube* cube);

    int Count() const { return m_Count; }
    const QString& InputFileOf(int index) const { return m_InputFiles[std::size_t(index)]; }
    const QString& OutputFileOf(int index) const { return m_OutputFiles[std::size_t(index)]; }

    // The lists sized to the series' count.
    template <typename T>
    static std::vector<T> Sized(std::vector<T> values, int count)
    {
        values.resize(std::size_t(count > 0 ? count : 0));
        return values;
    }

private slots:
    void RunDoneSlot(CCube* cube);

private:
    bool Fail(const QString& line, const QString& text);
    // Starts run m_Current; false after it failed to start.
    bool StartCurrent();
    void DeleteUnstartedJobs();
    // Emits Done with the cube, unless nobody is connected any longer (the
    // requester went during the run, a molecule closed meanwhile): the cube
    // then goes here, and its temporary file with it.
    void HandOver(CCube* cube);

    QString m_Name;
    QString m_NoProgram;
    int m_Count;
    std::vector<QPointer<QObject>> m_Receivers;
    std::vector<CJob*> m_Jobs;
    std::vector<QString> m_InputFiles;
    std::vector<QString> m_OutputFiles;
    int m_Current = 0;
    int m_Started = 0; // runs handed to their own Start so far
    CCube* m_Cubes = nullptr;
};

#endif
