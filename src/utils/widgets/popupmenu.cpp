/*
 * Answers a menu from the installed hook first, even when a modal-answer hook exists too; the user
 * is asked last.
 */
#include "utils/widgets/popupmenu.h"

#include "utils/core/modalanswer.h"

#include <QMenu>

namespace {
PopupMenuAnswerHook& InstalledPopupMenuHook()
{
    // Constructed on first use, so callers during static initialisation find it ready.
    static PopupMenuAnswerHook hook;
    return hook;
}
} // namespace

void SetPopupMenuAnswerHook(PopupMenuAnswerHook hook)
{
    InstalledPopupMenuHook() = std::move(hook);
}

QAction* ExecPopupMenu(QMenu& menu, const QPoint& position)
{
    if (InstalledPopupMenuHook())
        return InstalledPopupMenuHook()(menu);
    if (HasModalAnswerHook())
        return nullptr;
    return menu.exec(position);
}
