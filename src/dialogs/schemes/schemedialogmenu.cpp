// The scheme editor's context menu, the look of its tree (font, text and
// background colours, grid: kept in the settings) and its help.

#include "dialogs/schemes/schemedialog.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/schemes/schemeitems.h"
#include "main/app/appregistry.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/popupmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QPointer>

namespace {

// Builds the editor's popup menu, runs the commands chosen from it, and keeps the tree's look as
// text in one settings group. BuildContextMenu must come first, because ContextMenuSlot looks its
// entries up by id and uses them unchecked. A choice reaches RunMenuChoice by two routes: from a
// shortcut's signal while the menu is closed, or from ContextMenuSlot once the menu has closed.
// m_menuRunning keeps the two from both firing. The Choose and Toggle methods change the tree and
// store the value in the form ApplyStoredLook parses.
const char* const SchemeLookGroup = "Schemes Window";
const char* const SchemeLookSeparator = "_;_";

// The ids of the context menu's entries.
enum SchemeMenuId {
    // Numbering starts at 1 because 0 stands for no choice, and an action without data also reads
    // as 0. EnableMenuKeys walks from the first id to the last, so a new entry belongs between
    // SchemeMenuNewGroup and SchemeMenuHelp.
    SchemeMenuNewGroup = 1,
    SchemeMenuNewScheme,
    SchemeMenuOpenFile,
    SchemeMenuOpenMerge,
    SchemeMenuOpenReplace,
    SchemeMenuSaveFile,
    SchemeMenuEditCell,
    SchemeMenuCut,
    SchemeMenuCopy,
    SchemeMenuPaste,
    SchemeMenuPasteMerge,
    SchemeMenuPasteReplace,
    SchemeMenuDelete,
    SchemeMenuFont,
    SchemeMenuTextColor,
    SchemeMenuBackgroundColor,
    SchemeMenuShowGrid,
    SchemeMenuHelp
};

bool SchemeLookStored(const char* key, QString& text)
{
    return GlobalAppRegistry()->ReadGroupString(QLatin1String(SchemeLookGroup), QLatin1String(key), text);
}

void SchemeLookStore(const char* key, const QString& text)
{
    GlobalAppRegistry()->WriteGroupString(QLatin1String(SchemeLookGroup), QLatin1String(key), text);
}

// "r_;_g_;_b" of three integers; invalid otherwise (out-of-range parts too).
QColor SchemeLookColor(const QString& text)
{
    // Empty parts are kept, so a missing number is noticed: "255_;_128_;_0" gives an orange, while
    // "255_;__;_0" has an empty middle part that fails toInt and gives an invalid colour.
    const QStringList parts = text.split(QLatin1String(SchemeLookSeparator));
    if (parts.size() != 3)
        return QColor();
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return QColor();
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QString SchemeLookColorText(const QColor& color)
{
    const QString separator = QLatin1String(SchemeLookSeparator);
    return QString::number(color.red()) + separator + QString::number(color.green()) + separator
           + QString::number(color.blue());
}

// Writes family, point size, weight and an italic flag, for example "Arial_;_10_;_50_;_0". A font
// sized in pixels reports a point size of -1, which SchemeLookFont reads without applying.
QString SchemeLookFontText(const QFont& font)
{
    const QString separator = QLatin1String(SchemeLookSeparator);
    return font.family() + separator + QString::number(font.pointSize()) + separator
           + QString::number(font.weight()) + separator + (font.italic() ? QStringLiteral("1") : QStringLiteral("0"));
}

// The font is changed only after all the checks have passed, so a false return leaves the caller's
// font as it was. A family name that itself holds the separator gives more than four parts and is
// refused.
bool SchemeLookFont(const QString& text, QFont& font)
{
    const QStringList parts = text.split(QLatin1String(SchemeLookSeparator));
    if (parts.size() != 4)
        return false;
    bool ok[3] = { false, false, false };
    const int size = parts.at(1).toInt(&ok[0]);
    const int weight = parts.at(2).toInt(&ok[1]);
    const int italic = parts.at(3).toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return false;
    font.setFamily(parts.at(0));
    // Qt refuses sizes below 1 and weights outside 0 to 99 with a warning.
    if (size > 0)
        font.setPointSize(size);
    font.setWeight(qBound(0, weight, 99));
    font.setItalic(italic == 1);
    return true;
}

} // namespace

// Each setting stands alone: one that is absent or malformed leaves that part of the tree's look
// as it is, and the rest still apply.
void CSchemeDialog::ApplyStoredLook()
{
    QString text;
    QFont font = m_tree->font();
    if (SchemeLookStored("Font", text) && SchemeLookFont(text, font))
        m_tree->setFont(font);
    // Both colours go into one copy of the palette, which is set once below. Only the Active
    // colour group is touched, the same one ChooseColor reads and writes.
    QPalette palette = m_tree->palette();
    text.clear();
    const QColor textColor = SchemeLookStored("Text Color", text) ? SchemeLookColor(text) : QColor();
    if (textColor.isValid())
        palette.setColor(QPalette::Active, QPalette::Text, textColor);
    text.clear();
    const QColor base = SchemeLookStored("Background Color", text) ? SchemeLookColor(text) : QColor();
    if (base.isValid())
        palette.setColor(QPalette::Active, QPalette::Base, base);
    m_tree->setPalette(palette);
    text.clear();
    if (SchemeLookStored("Show Grid", text)) {
        bool ok = false;
        const int grid = text.trimmed().toInt(&ok);
        // A stored value that is not the number 1 turns the grid off, unreadable text included.
        // Only an absent value keeps the tree's present state.
        m_tree->SetShowGrid(ok && grid == 1);
    }
}

void CSchemeDialog::BuildContextMenu()
{
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("context_menu"));
    m_openMenu = new QMenu(QStringLiteral("Open File..."), this);
    m_pasteMenu = new QMenu(QStringLiteral("Paste"), this);
    // Makes one entry and ties its id to it twice: as the action's data, for MenuAction and the
    // popup's result, and in the lambda, for the shortcut. The action is returned so that Show
    // Grid can be made checkable.
    const auto add = [this](QMenu* menu, int id, const QString& text, const char* shortcut) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        if (shortcut) {
            action->setShortcut(QKeySequence(QLatin1String(shortcut)));
            // With this context the key works when the focus is on a widget holding the action or
            // on one of its children. That is why the action is also added to the dialog and not
            // just to the menu.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        // The keys work in the window while the menu is closed.
        addAction(action);
        connect(action, &QAction::triggered, this, [this, id] {
            if (!m_menuRunning)
                RunMenuChoice(id);
        });
        return action;
    };
    add(m_contextMenu, SchemeMenuNewGroup, QStringLiteral("New Group"), "Ctrl+G");
    add(m_contextMenu, SchemeMenuNewScheme, QStringLiteral("New Scheme"), "Ctrl+N");
    m_contextMenu->addSeparator();
    // The id goes on the entry that opens the submenu. For Paste this lets ContextMenuSlot disable
    // the whole submenu at once.
    m_contextMenu->addMenu(m_openMenu)->setData(int(SchemeMenuOpenFile));
    add(m_openMenu, SchemeMenuOpenMerge, QStringLiteral("Merge"), "Ctrl+O");
    add(m_openMenu, SchemeMenuOpenReplace, QStringLiteral("Replace"), nullptr);
    add(m_contextMenu, SchemeMenuSaveFile, QStringLiteral("Save File..."), "Ctrl+S");
    m_contextMenu->addSeparator();
    add(m_contextMenu, SchemeMenuEditCell, QStringLiteral("Edit Cell"), nullptr);
    add(m_contextMenu, SchemeMenuCut, QStringLiteral("Cut"), "Ctrl+X");
    add(m_contextMenu, SchemeMenuCopy, QStringLiteral("Copy"), "Ctrl+C");
    m_contextMenu->addMenu(m_pasteMenu)->setData(int(SchemeMenuPaste));
    add(m_pasteMenu, SchemeMenuPasteMerge, QStringLiteral("Merge"), "Ctrl+V");
    add(m_pasteMenu, SchemeMenuPasteReplace, QStringLiteral("Replace"), nullptr);
    add(m_contextMenu, SchemeMenuDelete, QStringLiteral("Delete"), "Del");
    m_contextMenu->addSeparator();
    add(m_contextMenu, SchemeMenuFont, QStringLiteral("Font..."), nullptr);
    add(m_contextMenu, SchemeMenuTextColor, QStringLiteral("Text Color..."), nullptr);
    add(m_contextMenu, SchemeMenuBackgroundColor, QStringLiteral("Background Color..."), nullptr);
    m_contextMenu->addSeparator();
    add(m_contextMenu, SchemeMenuShowGrid, QStringLiteral("Show Grid"), nullptr)->setCheckable(true);
    m_contextMenu->addSeparator();
    add(m_contextMenu, SchemeMenuHelp, QStringLiteral("Help"), nullptr);
    EnableMenuKeys();
}

// A disabled action ignores its shortcut too, so the states ContextMenuSlot sets for one showing
// of the menu have to be undone afterwards, or Ctrl+V could stay dead after a later copy.
void CSchemeDialog::EnableMenuKeys()
{
    // The keys act while the menu is closed; each command makes its own
    // checks (Del with "Main" selected says why nothing goes).
    for (int id = SchemeMenuNewGroup; id <= SchemeMenuHelp; ++id)
        if (QAction* action = MenuAction(id))
            action->setEnabled(true);
}

// Searches the main menu and both submenus. An id that was not added gives null, which
// EnableMenuKeys tolerates but ContextMenuSlot does not.
QAction* CSchemeDialog::MenuAction(int id) const
{
    for (QMenu* menu : { m_contextMenu, m_openMenu, m_pasteMenu })
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->data().toInt() == id)
                return action;
    return nullptr;
}

void CSchemeDialog::ContextMenuSlot(QTreeWidgetItem* row, const QPoint& point, int column)
{
    int groups = 0;
    int selectedItems = 0;
    CountItems(&groups, nullptr, nullptr, nullptr, nullptr, &selectedItems);
    bool fixedSelected = false;
    // Any of the three fixed rows may be null. One of them being selected is enough to block Cut
    // and Delete for the whole selection.
    for (const QTreeWidgetItem* fixed : { static_cast<QTreeWidgetItem*>(m_mainGroup),
                                          static_cast<QTreeWidgetItem*>(m_unnamedItem),
                                          static_cast<QTreeWidgetItem*>(m_defaultItem) })
        fixedSelected = fixedSelected || (fixed && fixed->isSelected());
    // A null row, or one of another type, gives a null cell. Edit Cell is then disabled and the
    // other entries still work.
    auto* cell = dynamic_cast<TListItemBase*>(row);
    const bool editable = cell && selectedItems == 1 && !(m_mainGroup && m_mainGroup->isSelected())
                          && !IsFixedRow(row) && cell->renameEnabled(column);
    const auto enable = [this](int id, bool on) { MenuAction(id)->setEnabled(on); };
    enable(SchemeMenuNewScheme, groups > 0);
    enable(SchemeMenuSaveFile, selectedItems > 0);
    enable(SchemeMenuCopy, selectedItems > 0);
    enable(SchemeMenuEditCell, editable);
    enable(SchemeMenuCut, selectedItems > 0 && !fixedSelected);
    enable(SchemeMenuDelete, selectedItems > 0 && !fixedSelected);
    // Only a quick test for the mark that a scheme record must contain. ReadSchemeText does the
    // real parsing and reports text that holds no usable record.
    enable(SchemeMenuPaste, QApplication::clipboard()->text().contains(QLatin1String("_=_")));
    MenuAction(SchemeMenuShowGrid)->setChecked(m_tree->ShowGrid());
    // The menu runs its own event loop, in which the row could be deleted. The guarded pointer
    // then turns null and the rename below is skipped.
    const QPointer<TListItemBase> menuRow(cell);
    // The chosen entry is run once, here, not also by its own signal.
    m_menuRunning = true;
    QAction* chosen = ExecPopupMenu(*m_contextMenu, point);
    m_menuRunning = false;
    // The enabled state must be read before EnableMenuKeys, which switches the entries on again
    // and would make a disabled choice look valid.
    const int id = chosen && chosen->isEnabled() ? chosen->data().toInt() : 0;
    EnableMenuKeys();
    // Handled here because it needs the row and column under the pointer, which RunMenuChoice does
    // not receive and so has no case for.
    if (id == SchemeMenuEditCell) {
        if (menuRow && column >= 0)
            menuRow->startRename(column);
        return;
    }
    if (id)
        RunMenuChoice(id);
}

// Shared by the shortcuts and the popup. Ids without a case, such as those of the submenu entries,
// do nothing. The two Replace entries have no slot of their own and pass false for merge.
void CSchemeDialog::RunMenuChoice(int id)
{
    switch (id) {
    case SchemeMenuNewGroup:
        NewSchemeGroupSlot();
        break;
    case SchemeMenuNewScheme:
        NewSchemeSlot();
        break;
    case SchemeMenuDelete:
        DeleteSlot();
        break;
    case SchemeMenuOpenMerge:
        OpenMergeSlot();
        break;
    case SchemeMenuOpenReplace:
        OpenSchemeFile(false);
        break;
    case SchemeMenuSaveFile:
        SaveSlot();
        break;
    case SchemeMenuCut:
        CutSlot();
        break;
    case SchemeMenuCopy:
        CopySlot();
        break;
    case SchemeMenuPasteMerge:
        PasteMergeSlot();
        break;
    case SchemeMenuPasteReplace:
        ReadSchemeText(QApplication::clipboard()->text(), false, QStringLiteral("Clipboard"));
        break;
    case SchemeMenuFont:
        ChooseFont();
        break;
    case SchemeMenuTextColor:
        ChooseColor(true);
        break;
    case SchemeMenuBackgroundColor:
        ChooseColor(false);
        break;
    case SchemeMenuShowGrid:
        ToggleGrid();
        break;
    case SchemeMenuHelp:
        HelpSlot();
        break;
    default:
        break;
    }
}

void CSchemeDialog::ChooseFont()
{
    const QFont start = m_tree->font();
    QFontDialog dialog(start, this);
    dialog.setObjectName(QStringLiteral("font_dialog"));
    // A cancelled dialog yields the starting font, which is then set and stored like a chosen one.
    const QFont chosen = ExecModal(dialog) == QDialog::Accepted ? dialog.currentFont() : start;
    m_tree->setFont(chosen);
    SchemeLookStore("Font", SchemeLookFontText(chosen));
}

void CSchemeDialog::ChooseColor(bool text)
{
    const QPalette::ColorRole role = text ? QPalette::Text : QPalette::Base;
    const QColor current = m_tree->palette().color(QPalette::Active, role);
    const QColor builtIn = text ? m_defaultTextColor : m_defaultBaseColor;
    // The custom colours are set before the dialog is made. The current colour takes the first
    // place, and the built-in one takes the second when it differs, so the user can find the way
    // back to it.
    QColorDialog::setCustomColor(0, current);
    if (current != builtIn)
        QColorDialog::setCustomColor(1, builtIn);
    QColorDialog dialog(current, this);
    dialog.setObjectName(QStringLiteral("color_dialog"));
    if (ExecModal(dialog) != QDialog::Accepted || !dialog.currentColor().isValid())
        return;
    const QColor chosen = dialog.currentColor();
    QPalette palette = m_tree->palette();
    palette.setColor(QPalette::Active, role, chosen);
    m_tree->setPalette(palette);
    SchemeLookStore(text ? "Text Color" : "Background Color", SchemeLookColorText(chosen));
}

void CSchemeDialog::ToggleGrid()
{
    // The state comes from the tree and not from the entry's check mark, which ContextMenuSlot
    // sets afresh each time the menu is shown.
    const bool show = !m_tree->ShowGrid();
    m_tree->SetShowGrid(show);
    SchemeLookStore("Show Grid", show ? QStringLiteral("1") : QStringLiteral("0"));
}

void CSchemeDialog::HelpSlot()
{
    const QString page = m_engineKind == 1 ? QStringLiteral("dialogs/korvaneschemes")
                                           : QStringLiteral("dialogs/orlexschemes");
    CHelpDialog* help = nullptr;
    // A modal window blocks the shared help window: it gets one of its own.
    if (windowModality() != Qt::NonModal) {
        help = new CHelpDialog(QStringLiteral("introduction"), "scheme_help");
        // The Qt::Window flag keeps the help a window of its own although the dialog is its
        // parent. It is deleted on closing, as each call here makes a new one; the shared window
        // is left without that attribute.
        help->setParent(this, Qt::Window);
        help->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        help = GlobalHelpDialog();
    }
    help->ShowPage(page, true, true);
}
