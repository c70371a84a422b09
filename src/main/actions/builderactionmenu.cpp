// The builder's Fragment submenu: the current palette's items, the builder
// fragment's one checked; a choice picks that item in the palette.

#include "main/actions/builderaction.h"

#include "dialogs/builder/abstractfragdialog.h"
#include "dialogs/builder/biofragdialog.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "dialogs/builder/fragment.h"
#include "icons/iconfactory.h"

#include <QAction>
#include <QMenu>

namespace {

QIcon FragmentIcon()
{
    return GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("fragment"),
                                            QString());
}

} // namespace

// The submenu starts empty and is filled each time it is about to show, so it needs no refresh
// when the palette changes.
void CBuilderAction::AddFragmentSubmenu(QMenu* menu)
{
    if (!menu)
        return;
    auto* submenu = new QMenu(tr("&Fragment"), menu);
    submenu->setObjectName(QStringLiteral("fragment_menu"));
    submenu->setIcon(FragmentIcon());
    connect(submenu, &QMenu::aboutToShow, this, &CBuilderAction::LoadFragmentMenuSlot);
    connect(submenu, &QMenu::triggered, this, [this](QAction* item) {
        // Only items given a number by LoadFragmentMenuSlot count as a choice.
        if (item->data().isValid())
            FragmentSlot(item->data().toInt());
    });
    QAction* item = menu->addMenu(submenu);
    if (!m_FragmentMenuItem)
        m_FragmentMenuItem = item;
}

QAction* CBuilderAction::FragmentMenuItem() const
{
    return m_FragmentMenuItem;
}

// Finds its menu through sender, so it works only when a QMenu signal calls it; a direct call
// finds no menu and does nothing.
void CBuilderAction::LoadFragmentMenuSlot()
{
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    menu->clear();
    if (!HasPalette())
        return;
    CAbstractFragDialog* palette = m_CurrentPalette;
    const QStringList names = palette ? palette->ItemNames() : m_CustomDialog->ItemNames();
    CFragment* fragment = Fragment();
    // Biological items are listed by their labels, as in the fragment box.
    int current = palette && palette == m_BioPalette ? -1 : names.indexOf(fragment->GetName());
    if (current < 0)
        current = names.indexOf(fragment->GetLabel());
    for (int id = 0; id < names.size(); ++id) {
        QAction* item = menu->addAction(names[id]);
        // The position in the list, read back by the submenu's triggered handler and passed to
        // FragmentSlot.
        item->setData(id);
        item->setCheckable(true);
        item->setChecked(id == current);
    }
}

void CBuilderAction::CheckFragmentMenuSlot()
{
    auto* menu = qobject_cast<QMenu*>(sender());
    // Index 5 needs at least six entries. AddToMenu puts five fragment tools at 0 to 4 and the
    // submenu next, so a menu of five or fewer has nothing to refresh.
    if (!menu || menu->actions().size() <= 5)
        return;
    QAction* item = menu->actions().at(5);
    item->setText(tr("&Fragment"));
    item->setIcon(FragmentIcon());
    item->setEnabled(EditingAllowed() && HasPalette());
}
