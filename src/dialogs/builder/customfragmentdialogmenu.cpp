// The custom fragment window's context menu and the look of its list: font,
// text and background colours and the grid, kept in the settings.

#include "dialogs/builder/customfragmentdialog.h"

#include "dialogs/builder/customfragmentstore.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/appregistry.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/popupmenu.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QShortcut>

namespace {

// Keeps the list's look as short texts in the settings and runs the context menu. ApplyStoredLook
// parses the texts and sets font, colours and grid; ChooseFont, ChooseColor and ToggleGrid change
// the list and store the new text at once. BuildContextMenu must run before the other menu
// methods, as they find the entries by the ids it attaches. A click and a shortcut take the same
// path: PrepareContextMenu sets what is allowed, then RunMenuChoice acts on the id.
QString StoredText(const QString& key)
{
    QString text;
    GlobalAppRegistry()->ReadGroupString(CustomFragmentWindowGroup, key, text);
    return text;
}

void StoreText(const QString& key, const QString& text)
{
    GlobalAppRegistry()->WriteGroupString(CustomFragmentWindowGroup, key, text);
}

// "r_;_g_;_b" of three integers; invalid otherwise.
QColor ParseColor(const QString& text)
{
    const QStringList parts = text.split(CustomFragmentSeparator);
    if (parts.size() != 3)
        return QColor();
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return QColor();
    }
    // Out-of-range parts give an invalid colour, which leaves the default.
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// Writes the form ParseColor reads, with red, green and blue only; transparency is not kept.
QString ColorText(const QColor& color)
{
    return QString::number(color.red()) + CustomFragmentSeparator + QString::number(color.green())
           + CustomFragmentSeparator + QString::number(color.blue());
}

// Family, point size, weight and italic, as in "Sans_;_10_;_50_;_0". A font sized in pixels has
// point size -1, which ParseFont takes as no size given.
QString FontText(const QFont& font)
{
    return font.family() + CustomFragmentSeparator + QString::number(font.pointSize()) + CustomFragmentSeparator
           + QString::number(font.weight()) + CustomFragmentSeparator
           + (font.italic() ? QStringLiteral("1") : QStringLiteral("0"));
}

// All numbers are checked before the first change, so on false the caller's font is as it was.
bool ParseFont(const QString& text, QFont& font)
{
    const QStringList parts = text.split(CustomFragmentSeparator);
    if (parts.size() != 4)
        return false;
    bool ok[3] = {false, false, false};
    const int size = parts.at(1).toInt(&ok[0]);
    const int weight = parts.at(2).toInt(&ok[1]);
    const int italic = parts.at(3).toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return false;
    font.setFamily(parts.at(0));
    if (size > 0)
        font.setPointSize(size);
    // The weight is held within 0 to 99: a stored 50 stays, 400 becomes 99.
    font.setWeight(qBound(0, weight, 99));
    font.setItalic(italic != 0);
    return true;
}

} // namespace

// Starts from the list's present font and palette, so a missing or unreadable setting leaves that
// part alone. Only the Active colours are set, the same ones ChooseColor reads and changes. The
// grid shows only for the exact text "1".
void CCustomFragmentDialog::ApplyStoredLook()
{
    QFont font = m_ListView->font();
    if (ParseFont(StoredText(QStringLiteral("Font")), font))
        m_ListView->setFont(font);
    QPalette palette = m_ListView->palette();
    const QColor text = ParseColor(StoredText(QStringLiteral("Text Color")));
    if (text.isValid())
        palette.setColor(QPalette::Active, QPalette::Text, text);
    const QColor base = ParseColor(StoredText(QStringLiteral("Background Color")));
    if (base.isValid())
        palette.setColor(QPalette::Active, QPalette::Base, base);
    m_ListView->setPalette(palette);
    m_ListView->SetShowGrid(StoredText(QStringLiteral("Show Grid")) == QLatin1String("1"));
}

void CCustomFragmentDialog::BuildContextMenu()
{
    m_ContextMenu = new QMenu(this);
    m_ContextMenu->setObjectName(QStringLiteral("context_menu"));
    auto add = [this](int id, const QString& text, const QString& shortcut) {
        QAction* action = m_ContextMenu->addAction(text);
        // The id travels with the action: MenuAction searches for it and ContextMenuSlot reads it
        // from the chosen entry, so neither depends on the entry's position or translated text.
        action->setData(id);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
        return action;
    };
    add(NewGroupId, tr("New Group"), QStringLiteral("Ctrl+G"));
    add(NewFragmentId, tr("New Fragment From Active Molecule"), QStringLiteral("Ctrl+N"));
    m_ContextMenu->addSeparator();
    add(EditCellId, tr("Edit Cell"), QString());
    add(DeleteId, tr("Delete"), QStringLiteral("Del"));
    m_ContextMenu->addSeparator();
    add(FontId, tr("Font..."), QString());
    add(TextColorId, tr("Text Color..."), QString());
    add(BackgroundColorId, tr("Background Color..."), QString());
    m_ContextMenu->addSeparator();
    add(ShowGridId, tr("Show Grid"), QString())->setCheckable(true);
    m_ContextMenu->addSeparator();
    add(HelpId, tr("Help"), QString());

    // The menu's keys also work in the window while the menu is closed, when
    // the menu would offer the entry.
    for (int id : {NewGroupId, NewFragmentId, DeleteId}) {
        auto* key = new QShortcut(MenuAction(id)->shortcut(), this);
        // The key works while the window or one of its child widgets has the focus.
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, id] {
            // The enabled states date from the last time the menu was opened, so they are set
            // afresh before one is asked. A null row and column -1 are enough for these three ids,
            // because only EditCellId uses them.
            PrepareContextMenu(m_ListView->currentItem());
            if (MenuAction(id)->isEnabled())
                RunMenuChoice(id, nullptr, -1);
        });
    }
}

// Separators carry no id, and their empty data would read as 0, so they are passed over. An id not
// in the menu gives null, which the callers here don't check: they ask only for ids
// BuildContextMenu added.
QAction* CCustomFragmentDialog::MenuAction(int id) const
{
    for (QAction* action : m_ContextMenu->actions())
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    return nullptr;
}

// Brings the entries in line with library, selection and active molecule, and must run before the
// menu is shown or a shortcut acts. The first row stands for the library folder itself, so while
// it is selected neither editing nor deleting is offered, even if other rows are selected too.
void CCustomFragmentDialog::PrepareContextMenu(QTreeWidgetItem* row)
{
    const QList<QTreeWidgetItem*> selected = m_ListView->selectedItems();
    QTreeWidgetItem* top = m_ListView->topLevelItem(0);
    const bool topSelected = top && top->isSelected();
    CViewCtrl* views = ExistingViewCtrl();
    CMolecule* molecule = views ? views->ActiveMolecule() : nullptr;
    // There may be no view and no active molecule; both count as having no atoms, the same
    // condition SaveActiveMoleculeSlot checks again.
    const bool hasAtoms = molecule && molecule->GetAtomList()->Count() > 0;

    MenuAction(NewGroupId)->setEnabled(HasValidLibrary());
    MenuAction(NewFragmentId)->setEnabled(m_ListView->topLevelItemCount() > 0 && hasAtoms);
    MenuAction(EditCellId)->setEnabled(row && selected.size() == 1 && !topSelected);
    MenuAction(DeleteId)->setEnabled(!selected.isEmpty() && !topSelected);
    MenuAction(ShowGridId)->setChecked(m_ListView->ShowGrid());
}

void CCustomFragmentDialog::ContextMenuSlot(QTreeWidgetItem* row, const QPoint& point, int column)
{
    PrepareContextMenu(row);
    QAction* chosen = ExecPopupMenu(*m_ContextMenu, point);
    // No action comes back when the menu is closed without a choice.
    if (chosen)
        RunMenuChoice(chosen->data().toInt(), row, column);
}

void CCustomFragmentDialog::RunMenuChoice(int id, QTreeWidgetItem* row, int column)
{
    switch (id) {
    case NewGroupId:
        NewGroupSlot();
        break;
    case NewFragmentId:
        SaveActiveMoleculeSlot();
        break;
    case EditCellId:
        // Renaming needs a real cell, which a call without a row or column doesn't name. The cast
        // requires the list's rows to be TListItemBase objects.
        if (row && column >= 0)
            static_cast<TListItemBase*>(row)->startRename(column);
        break;
    case DeleteId:
        DeleteSlot();
        break;
    case FontId:
        ChooseFont();
        break;
    case TextColorId:
        ChooseColor(true);
        break;
    case BackgroundColorId:
        ChooseColor(false);
        break;
    case ShowGridId:
        ToggleGrid();
        break;
    case HelpId:
        HelpSlot();
        break;
    default:
        break;
    }
}

// Cancelling is treated as choosing the starting font, so the list is unchanged but its font is
// stored in that case as well.
void CCustomFragmentDialog::ChooseFont()
{
    const QFont start = m_ListView->font();
    QFontDialog dialog(start, this);
    dialog.setObjectName(QStringLiteral("font_dialog"));
    const QFont chosen = ExecModal(dialog) == QDialog::Accepted ? dialog.currentFont() : start;
    m_ListView->setFont(chosen);
    StoreText(QStringLiteral("Font"), FontText(chosen));
}

void CCustomFragmentDialog::ChooseColor(bool text)
{
    const QPalette::ColorRole role = text ? QPalette::Text : QPalette::Base;
    const QColor current = m_ListView->palette().color(QPalette::Active, role);
    const QColor builtIn = text ? m_DefaultTextColor : m_DefaultBaseColor;
    // Custom slot 0 offers the present colour, slot 1 the built-in one if it differs, so the user
    // can find the way back to the default.
    QColorDialog::setCustomColor(0, current);
    if (current != builtIn)
        QColorDialog::setCustomColor(1, builtIn);
    QColorDialog dialog(current, this);
    dialog.setObjectName(QStringLiteral("color_dialog"));
    // Unlike ChooseFont, leaving the dialog without accepting stores nothing.
    if (ExecModal(dialog) != QDialog::Accepted || !dialog.currentColor().isValid())
        return;
    const QColor chosen = dialog.currentColor();
    QPalette palette = m_ListView->palette();
    palette.setColor(QPalette::Active, role, chosen);
    m_ListView->setPalette(palette);
    StoreText(text ? QStringLiteral("Text Color") : QStringLiteral("Background Color"), ColorText(chosen));
}

// Goes by the list's own state, not the entry's check mark, which PrepareContextMenu sets from the
// list at the next opening.
void CCustomFragmentDialog::ToggleGrid()
{
    const bool show = !m_ListView->ShowGrid();
    m_ListView->SetShowGrid(show);
    StoreText(QStringLiteral("Show Grid"), show ? QStringLiteral("1") : QStringLiteral("0"));
}
