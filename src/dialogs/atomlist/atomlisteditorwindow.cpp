// The editor as a window: its caption and icon, showing and hiding (which
// turns its highlight marks in the views on and off), closing, printing,
// help and the icons of its actions.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/tables/table.h"
#include "icons/iconfactory.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/action.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QMenu>
#include <QToolBar>

// The caption is put directly before the fixed name with no separator, so the caller supplies its
// own spacing. Bars whose pointer is null are skipped.
void CAtomListEditor::setCaption(const QString& caption)
{
    const QString title = caption + QStringLiteral("Atom List Editor");
    setWindowTitle(title);
    if (m_MenuBarDock)
        m_MenuBarDock->setWindowTitle(title + QStringLiteral(" - Menu Bar"));
    if (m_RowViewToolBar)
        m_RowViewToolBar->setWindowTitle(title + QStringLiteral(" - Row View Tools"));
    if (m_ColumnViewToolBar)
        m_ColumnViewToolBar->setWindowTitle(title + QStringLiteral(" - Column View Tools"));
}

void CAtomListEditor::setIcon(const QPixmap& icon)
{
    setWindowIcon(QIcon(icon));
}

// Limits the natural size to the free area of the screen. A hint of 2400 by 700 on an area of 1920
// by 1040 gives 1920 by 700.
QSize CAtomListEditor::sizeHint() const
{
    const QRect desktop = QApplication::desktop()->availableGeometry(this);
    return QMainWindow::sizeHint().boundedTo(desktop.size());
}

void CAtomListEditor::showEvent(QShowEvent* event)
{
    // Only the first showing of a real window sets its size; later showings keep the size the user
    // chose, and an embedded editor is left to its parent's layout.
    if (!m_Shown && isWindow())
        resize(sizeHint());
    QMainWindow::showEvent(event);
    m_Shown = true;
    // The address of m_MarksClient identifies this editor to the atom list, and hideEvent passes
    // the same one to withdraw the marks. The views are updated afterwards so that they draw the
    // new state.
    if (m_Molecule) {
        if (CAtomList* list = m_Molecule->GetAtomList())
            list->SetMarksActive(true, &m_MarksClient);
        m_Molecule->UpdateViews(false, false);
    }
}

void CAtomListEditor::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (m_Molecule) {
        if (CAtomList* list = m_Molecule->GetAtomList())
            list->SetMarksActive(false, &m_MarksClient);
        m_Molecule->UpdateViews(false, false);
    }
}

void CAtomListEditor::closeEvent(QCloseEvent* event)
{
    // An open cell edit is ended before the base class handles the close and the window
    // disappears.
    m_Table->FinishEditing(true);
    QMainWindow::closeEvent(event);
}

void CAtomListEditor::CloseSlot()
{
    // Hiding leads to hideEvent, which takes the marks out of the views, while the editor and its
    // table live on for the next showing.
    hide();
}

void CAtomListEditor::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/atomlisteditor"), true, true);
}

void CAtomListEditor::PrintSlot()
{
    // Neither the Highlight icons nor the add row belong on paper.
    const bool highlightShown = !m_Table->isColumnHidden(1);
    // Column 1 is hidden only if it was visible, and the same flag guards its return, so printing
    // does not bring back a column the user had switched off.
    if (highlightShown)
        m_Table->hideColumn(1);
    // The add row is the last row of the table; it is hidden for the print and shown again
    // afterwards.
    const int addRow = m_Table->numRows() - 1;
    m_Table->hideRow(addRow);
    m_Table->PrintTable();
    if (highlightShown)
        m_Table->showColumn(1);
    m_Table->showRow(addRow);
}

void CAtomListEditor::LoadIconsSlot()
{
    // The actions and items below are used without null checks, so nothing may be done until the
    // editor is built.
    if (!m_Built)
        return;
    IconFactory* icons = GlobalIconFactory();
    auto iconOf = [icons](const char* name) {
        const QString key = QLatin1String(name);
        return icons->makePlainIconSet(IconFactory::MenuUse, IconFactory::ToolUse, key, key);
    };
    m_PrintAction->setIcon(iconOf("print"));
    m_AscendingAction->setIcon(iconOf("movedown"));
    m_DescendingAction->setIcon(iconOf("moveup"));
    // Both arrays are indexed by toggle number and must keep the same order, since the tool-bar
    // toggle and the menu item of a group receive the same icon.
    const char* groupIcons[ToggleCount] = { "editor_i", "editor_z", "editor_c", "editor_f",
                                            "editor_l", "editor_m", "editor_p" };
    const int groupItems[ToggleCount] = { MassGroupItem, ZMatrixGroupItem, CartesianItem, FractionalGroupItem,
                                          OniomGroupItem, MMTypesGroupItem, PDBGroupItem };
    for (int toggle = 0; toggle < ToggleCount; ++toggle) {
        const QIcon icon = iconOf(groupIcons[toggle]);
        m_ColumnToggles[toggle]->setIcon(icon);
        m_ColumnItems[groupItems[toggle]]->setIcon(icon);
    }
    // Tool bars take the new icon size only when shown again.
    for (QToolBar* bar : { m_MenuBarDock, m_RowViewToolBar, m_ColumnViewToolBar }) {
        // Bars that the user has hidden are passed over, or the hide and show would make them
        // appear.
        if (bar && bar->isVisible()) {
            bar->hide();
            bar->show();
        }
    }
}
