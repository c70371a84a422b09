#ifndef VELORIX_MAIN_JOBS_EDITORJOB_H
#define VELORIX_MAIN_JOBS_EDITORJOB_H

#include "main/jobs/job.h"

#include <QString>

// The job that opens a file in the user's text editor; it is listed in the
// Job Manager while the editor runs. A waited job returns from Start when
// the user has closed the file.
class CEditorJob : public CJob
{
public:
    // An empty or missing working directory means the file's directory.
    CEditorJob(const QString& file, const QString& workingDirectory, bool waited);

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

    QString File() const { return m_File; }

private:
    // Fails the start: the log line, and an unwaited job deletes itself (the
    // caller returns at once).
    bool Fail(const QString& line);

    QString m_File;
    QString m_WorkingDirectory;
};

#endif
