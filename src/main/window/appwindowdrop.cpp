/*
 * Turns a desktop drag into file loads. Entering the window records the button state in
 * m_DragState, and the later drop reads it to decide whether to load at all and whether to ask how
 * several files are grouped. The names then go one by one through the main window's LoadFile.
 */
#include "main/window/appwindow.h"

#include "utils/text/filetype.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/popupmenu.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {

QString ResolvedName(const QString& name)
{
    const QFileInfo info(name);
    // A link is replaced by its target, so the file type is later judged by the target's name.
    return info.isSymLink() ? info.symLinkTarget() : name;
}

} // namespace

bool IsFileDropState(int state)
{
    return state == LeftButtonCode || state == RightButtonCode || state == (LeftButtonCode | ControlCode);
}

int AcceptFileDrag(QDragEnterEvent* event)
{
    const int state = ButtonStateFlags(event->mouseButtons(), event->keyboardModifiers());
    if (!IsFileDropState(state))
        return state;
    for (const QString& name : DroppedFileNames(event->mimeData())) {
        if (QFileInfo::exists(name) && FileTypeFromName(name) != 0) {
            event->acceptProposedAction();
            break;
        }
    }
    // Returned for a refused drag too, so that the window's drop can test the same state again.
    return state;
}

QStringList DroppedFileNames(const QMimeData* data)
{
    QStringList names;
    if (!data)
        return names;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            names.append(ResolvedName(url.toLocalFile()));
    }
    return names;
}

int LoadDroppedFiles(const QStringList& names, int target,
                     const std::function<bool(const QString& name, int target)>& load)
{
    int loaded = 0;
    for (const QString& name : names) {
        if (!QFileInfo::exists(name))
            continue;
        if (load(name, target))
            ++loaded;
        // The target changes only after a success: with target 1 and a first file that fails, the
        // second is still loaded with 1 and the third with 3. Target 0 stays as it is.
        if (loaded > 0) {
            if (target == 1)
                target = 3;
            else if (target == 4)
                target = 2;
        }
    }
    return loaded;
}

void AppWindow::dragEnterEvent(QDragEnterEvent* event)
{
    m_DragState = AcceptFileDrag(event);
}

void AppWindow::dropEvent(QDropEvent* event)
{
    const QStringList names = DroppedFileNames(event->mimeData());
    if (!IsFileDropState(m_DragState) || names.isEmpty())
        return;
    event->acceptProposedAction();
    // A plain left drag or a single file keeps 0 and shows no menu.
    int target = 0;
    if ((m_DragState == RightButtonCode || m_DragState == (LeftButtonCode | ControlCode)) && names.size() >= 2) {
        QMenu menu(this);
        const std::pair<const char*, int> choices[] = {{"Separate new molecule group for each file", 0},
                                                      {"Single new molecule group for all files", 1},
                                                      {"Single new molecule for all files", 4}};
        for (const auto& choice : choices)
            menu.addAction(tr(choice.first))->setData(choice.second);
        QAction* chosen = ExecPopupMenu(menu, QCursor::pos());
        // Dismissing the menu loads nothing.
        if (!chosen)
            return;
        target = chosen->data().toInt();
    }
    LoadDroppedFiles(names, target, [](const QString& name, int fileTarget) {
        return GlobalAppWindow()->LoadFile(name, CFileOpenInfo(), 0, fileTarget);
    });
}
