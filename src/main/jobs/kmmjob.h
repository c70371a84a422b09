#ifndef VELORIX_MAIN_JOBS_KMMJOB_H
#define VELORIX_MAIN_JOBS_KMMJOB_H

#include "main/jobs/job.h"

#include <QObject>
#include <QString>

// One run of the engine's molecular-mechanics program on an input file; its
// end is announced by Done with a completion code (1 exit code 0, 0 any
// other exit code, 2 killed). Nothing in the program asks for it yet: it
// completes the job kinds.
class CKMMJob : public QObject, public CJob
{
    Q_OBJECT

public:
    static constexpr int Killed = 2;
    static constexpr int Succeeded = 1;
    static constexpr int Failed = 0;

    // flag is the creator's own; the job does not read it.
    CKMMJob(const QString& inputFile, const QString& workingDirectory, bool waited, bool flag);

    // Runs the program; false when it could not. A job that fails to start
    // is deleted at once unless it is waited.
    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

    QString InputFile() const { return m_InputFile; }
    // Empty until Start derives it from the input file.
    QString OutputFile() const { return m_OutputFile; }
    QString WorkingDirectory() const { return m_WorkingDirectory; }
    bool Flag() const { return m_Flag; }

    // The output file of an input file: its extension replaced by ".mmm", or
    // ".mmm" appended when it has none.
    static QString OutputFileName(const QString& inputFile);

signals:
    void Done(CKMMJob* job, int status);

private:
    bool Fail(const QString& line);

    QString m_InputFile;
    QString m_OutputFile;
    QString m_WorkingDirectory;
    bool m_Flag;
};

#endif
