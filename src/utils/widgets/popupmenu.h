#ifndef VELORIX_UTILS_WIDGETS_POPUPMENU_H
#define VELORIX_UTILS_WIDGETS_POPUPMENU_H

#include <functional>

class QAction;
class QMenu;
class QPoint;

// Every pop-up menu that asks the user a question runs through ExecPopupMenu.
// A hook (set by tests) answers in place of the user; without one, a run with
// a modal-answer hook (tests, non-interactive runs) sees the menu closed
// without a choice, so nothing blocks without a person at the screen.
using PopupMenuAnswerHook = std::function<QAction*(QMenu& menu)>;

void SetPopupMenuAnswerHook(PopupMenuAnswerHook hook);
// The chosen action, or null when the menu closed without a choice.
QAction* ExecPopupMenu(QMenu& menu, const QPoint& position);

#endif
