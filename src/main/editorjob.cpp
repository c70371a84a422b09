#include "main/editorjob.h"

#include "main/appwindow.h"
#include "utils/filestreamviewer.h"

#include <QFileInfo>
#include <QObject>

CEditorJob::CEditorJob(const QString& file, const QString& workingDirectory, bool waited)
    : CJob(QStringLiteral("Starting Editor Job..."), waited), m_File(file), m_WorkingDirectory(workingDirectory)
{
}

CEditorJob::~CEditorJob()
{
    QObject::disconnect(m_ViewerClosed);
}

int CEditorJob::Kind() const
{
    return JobKind::FileEditor;
}

bool CEditorJob::Start()
{
    // The viewer reads the file once (interval 0) and is deleted when closed.
    auto* viewer = new CFileStreamViewer(ExistingAppWindow(), m_File, QFileInfo(m_File).fileName(), 0);
    if (!viewer->OpenAndShow()) {
        delete viewer;
        if (!IsWaited())
            delete this;
        return false;
    }
    if (!IsWaited()) {
        // Nothing runs on for the job: it goes back to the Job Manager now.
        Finished(false);
        return true;
    }
    // The viewer drops its own connections as it goes; a child of it is
    // deleted after that and tells the job.
    auto* closing = new QObject(viewer);
    m_ViewerClosed = QObject::connect(closing, &QObject::destroyed, [this] { Finished(false); });
    Wait();
    return true;
}

void CEditorJob::Finished(bool)
{
    Release();
}
