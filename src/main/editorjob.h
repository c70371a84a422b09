#ifndef VELORIX_MAIN_EDITORJOB_H
#define VELORIX_MAIN_EDITORJOB_H

#include "main/job.h"

#include <QMetaObject>
#include <QString>

// The job that opens a file for the user to read or edit. Until the editor
// command exists it shows the file in a read-only file viewer of our own; a
// waited job returns from Start when the user has closed that viewer.
class CEditorJob : public CJob
{
public:
    CEditorJob(const QString& file, const QString& workingDirectory, bool waited);
    ~CEditorJob() override;

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

    QString File() const { return m_File; }

private:
    QString m_File;
    QString m_WorkingDirectory;
    QMetaObject::Connection m_ViewerClosed; // ends a waited job
};

#endif
