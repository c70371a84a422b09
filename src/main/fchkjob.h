#ifndef VELORIX_MAIN_FCHKJOB_H
#define VELORIX_MAIN_FCHKJOB_H

#include <QString>

#include <functional>

// One run of the checkpoint-conversion utility, which turns a binary
// checkpoint into a formatted one that the formatted-checkpoint reader reads.
// Made by that reader, which owns it for the run.
//
// For now the job only names its files: the child processes and the Job
// Manager come with the external jobs. Until then Start fails as a missing
// utility would, unless a runner has been set (tests set one that stands for
// the utility).
class CFchkJob
{
public:
    // Stands for the utility: converts input into output, returns its exit
    // status.
    using Runner = std::function<int(const QString& input, const QString& output)>;

    CFchkJob(const QString& checkpointFile, const QString& directory, bool synchronous);
    ~CFchkJob();

    // Runs the conversion; with the synchronous flag it returns only when the
    // utility has ended. False when it could not be started.
    bool Start();
    int ExitStatus() const { return m_ExitStatus; }
    QString CheckpointFile() const { return m_CheckpointFile; }
    QString Directory() const { return m_Directory; }
    // The formatted file the utility writes, in the run's temporary
    // directory.
    QString OutputFileName() const { return m_OutputFile; }
    bool IsSynchronous() const { return m_Synchronous; }

    static void SetRunner(Runner runner);

private:
    QString m_CheckpointFile;
    QString m_Directory;
    QString m_OutputFile;
    bool m_Synchronous = true;
    int m_ExitStatus = -1;
};

#endif
