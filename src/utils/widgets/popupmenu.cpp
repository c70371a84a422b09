#include "utils/widgets/popupmenu.h"

#include "utils/core/modalanswer.h"

#include <QMenu>

namespace {
PopupMenuAnswerHook& Hook()
{
    static PopupMenuAnswerHook hook;
    return hook;
}
} // namespace

void SetPopupMenuAnswerHook(PopupMenuAnswerHook hook)
{
    Hook() = std::move(hook);
}

QAction* ExecPopupMenu(QMenu& menu, const QPoint& position)
{
    if (Hook())
        return Hook()(menu);
    if (HasModalAnswerHook())
        return nullptr;
    return menu.exec(position);
}
