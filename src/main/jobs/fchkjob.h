#ifndef VELORIX_MAIN_JOBS_FCHKJOB_H
#define VELORIX_MAIN_JOBS_FCHKJOB_H

#include "main/jobs/job.h"

#include <QString>

// One run of the checkpoint-conversion utility, which turns a binary
// checkpoint into a formatted one. Made, waited, by the formatted-checkpoint
// reader, which owns it for the run and judges its exit code.
class CFchkJob : public CJob
{
public:
    // Chooses the output file: beside a checkpoint that lies in a temporary
    // directory, else a new name in the run's temporary directory (a user's
    // directory never gets a file of ours).
    CFchkJob(const QString& inputFile, const QString& workingDirectory, bool waited);
    ~CFchkJob() override;

    QString OutputFile() const { return m_OutputFile; }

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

private:
    bool Fail(const QString& line);

    QString m_InputFile;
    QString m_OutputFile;
    QString m_WorkingDirectory;
};

#endif
