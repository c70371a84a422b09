/*
 * Keeps a submenu of checkable scheme entries whose ids travel in each action's data. Showing the
 * menu calls LoadSlot, where ClearEntries and AddEntries can replace the entries and CheckOnly can
 * mark one. A choice passes through ActivatedSlot, which settles the check marks and then reports
 * the id. m_checkedId outlives a refill, because ClearEntries does not reset it.
 */
#include "dialogs/schemes/schememenu.h"

#include "icons/iconfactory.h"

#include <QAction>

CSchemeMenu::CSchemeMenu(QMenu* parent, const QString& title, const QString& iconName)
    : QMenu(parent)
{
    // LoadSlot is pure virtual, but it is looked up when the signal comes, by which time the
    // derived menu is fully built.
    connect(this, &QMenu::aboutToShow, this, &CSchemeMenu::LoadSlot);
    connect(this, &QMenu::triggered, this, &CSchemeMenu::ActivatedSlot);
    setTitle(title);
    setIcon(GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, iconName, QString()));
    if (parent)
        parent->addMenu(this);
}

QAction* CSchemeMenu::EntryById(int id) const
{
    for (QAction* entry : actions())
        if (entry->data().toInt() == id)
            return entry;
    return nullptr;
}

// An id without an entry leaves every entry unchecked and m_checkedId at its former value.
void CSchemeMenu::CheckOnly(int id)
{
    for (QAction* entry : actions())
        entry->setChecked(false);
    if (QAction* entry = EntryById(id)) {
        entry->setChecked(true);
        m_checkedId = id;
    }
}

int CSchemeMenu::ClearEntries()
{
    int previousId = -1;
    // A choice refills the menu from inside the chosen entry's signal: the
    // old entries go later, not under its feet.
    for (QAction* entry : actions()) {
        if (entry->isChecked())
            previousId = entry->data().toInt();
        // actions() returns a copy of the list, so taking entries out does not disturb the loop.
        removeAction(entry);
        entry->deleteLater();
    }
    return previousId;
}

QVector<SchemeEntry> CSchemeMenu::AddEntries(EngineSchemeEntries engineEntries)
{
    const QVector<SchemeEntry> entries = engineEntries(QStringLiteral("(&Unnamed Scheme)"),
                                                       QStringLiteral("(&Default Scheme)"),
                                                       QStringLiteral("(&More Schemes...)"));
    for (const SchemeEntry& scheme : entries) {
        QAction* entry = addAction(scheme.text);
        entry->setData(scheme.id);
        entry->setCheckable(true);
        entry->setVisible(scheme.shown);
    }
    return entries;
}

bool CSchemeMenu::OpensSchemeEditor(const QAction* entry) const
{
    return IsMoreSchemesEntry(entry->text());
}

void CSchemeMenu::ActivatedSlot(QAction* entry)
{
    // Qt also emits triggered on a parent menu for a submenu's action, whose data means nothing
    // here; only this menu's own entries pass.
    if (!entry || !actions().contains(entry))
        return;
    const int id = entry->data().toInt();
    if (OpensSchemeEditor(entry)) {
        // The menu never rests on the entry that only opens the editor.
        entry->setChecked(false);
        if (QAction* checked = EntryById(m_checkedId))
            checked->setChecked(true);
    } else {
        m_checkedId = id;
        entry->setChecked(true);
    }
    // Sent last, for the editor entry too, since a receiver may refill the menu and the check
    // marks must be settled by then.
    emit ActivatedByIDSignal(id);
}
