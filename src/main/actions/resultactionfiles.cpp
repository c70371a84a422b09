// The Results menu's file entries: the result record's file in the text
// editor, and a stream window that follows a growing engine output file.

#include "main/actions/resultaction.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/results/resultdata.h"
#include "main/jobs/editorjob.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/filetype.h"
#include "utils/widgets/filestreamviewer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {

const int StreamIntervalMilliseconds = 2000;

// The current directory comes back after the child process has been set up.
class CurrentDirectoryKeeper
{
public:
    CurrentDirectoryKeeper() : m_directory(QDir::currentPath()) {}
    ~CurrentDirectoryKeeper() { QDir::setCurrent(m_directory); }

private:
    QString m_directory;
};

} // namespace

void CResultAction::ViewFile()
{
    CGraphicView* view = OpeningView(ViewFileEntry);
    const CResultData* record = view ? view->Molecule()->ResultData() : nullptr;
    if (!record || !record->CanViewFile())
        return;
    const QString path = record->FilePath();
    if (path.isEmpty())
        return;
    CurrentDirectoryKeeper keeper;
    auto* job = new CEditorJob(path, QString(), false);
    job->Start(); // an unwaited job disposes of itself
}

void CResultAction::StreamFile()
{
    CGraphicView* view = OpeningView(StreamFileEntry);
    const CResultData* record = view ? view->Molecule()->ResultData() : nullptr;
    if (!record || !record->CanStreamFile())
        return;
    QString path = record->FilePath();
    if (path.isEmpty())
        return;
    int type = record->FileType();
    // An input file is followed through the output its job writes.
    if (type == DuvarInputFileType || type == OrlexInputFileType) {
        type = type == DuvarInputFileType ? DuvarLogFileType : OrlexOutputFileType;
        ChangeFileExtensionByType(path, type);
        if (!QFileInfo::exists(path))
            return;
    }
    CurrentDirectoryKeeper keeper;
    QString caption = view->CaptionPrefix();
    if (type == DuvarLogFileType)
        caption += QStringLiteral("Korvane Output File Stream:  ");
    caption += path;
    auto* viewer = new CFileStreamViewer(view, path, caption, StreamIntervalMilliseconds);
    if (!viewer->OpenAndShow()) {
        delete viewer;
        return;
    }
    connect(view, &QObject::destroyed, viewer, &CFileStreamViewer::CloseSlot);
}
