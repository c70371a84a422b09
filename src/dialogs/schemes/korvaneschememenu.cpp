#include "dialogs/schemes/korvaneschememenu.h"

#include "dialogs/schemes/korvaneschemebox.h"
#include "icons/iconfactory.h"

#include <QAction>

namespace {

const char* const MoreSchemesItem = "(&More Schemes...)";

} // namespace

CKorvaneSchemeMenu::CKorvaneSchemeMenu(QMenu* parent)
    : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, &CKorvaneSchemeMenu::LoadSlot);
    connect(this, &QMenu::triggered, this, &CKorvaneSchemeMenu::ActivatedSlot);
    setTitle(QStringLiteral("Kor&vane Calculation Scheme"));
    setIcon(GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("kscheme"),
                                             QString()));
    if (parent)
        parent->addMenu(this);
}

QAction* CKorvaneSchemeMenu::EntryById(int id) const
{
    for (QAction* entry : actions())
        if (entry->data().toInt() == id)
            return entry;
    return nullptr;
}

void CKorvaneSchemeMenu::CheckOnly(int id)
{
    for (QAction* entry : actions())
        entry->setChecked(false);
    if (QAction* entry = EntryById(id)) {
        entry->setChecked(true);
        m_checkedId = id;
    }
}

void CKorvaneSchemeMenu::LoadSlot()
{
    int previousId = -1;
    // A choice refills the menu from inside the chosen entry's signal: the
    // old entries go later, not under its feet.
    for (QAction* entry : actions()) {
        if (entry->isChecked())
            previousId = entry->data().toInt();
        removeAction(entry);
        entry->deleteLater();
    }
    CDuvarDialogData* data = ActiveKorvaneSetup();
    if (!data)
        return;
    const QVector<SchemeEntry> entries = KorvaneSchemeEntries(
        QStringLiteral("(&Unnamed Scheme)"), QStringLiteral("(&Default Scheme)"), QLatin1String(MoreSchemesItem));
    for (const SchemeEntry& scheme : entries) {
        QAction* entry = addAction(scheme.text);
        entry->setData(scheme.id);
        entry->setCheckable(true);
        entry->setVisible(scheme.shown);
    }
    CheckOnly(MatchKorvaneSetup(*data, m_defaultScheme, m_unnamedScheme, entries, previousId));
    // The setup's own settings are chosen only by changing them.
    EntryById(0)->setEnabled(m_checkedId == 0);
}

void CKorvaneSchemeMenu::ActivatedSlot(QAction* entry)
{
    if (!entry || !actions().contains(entry))
        return;
    const int id = entry->data().toInt();
    if (entry->text() == QLatin1String(MoreSchemesItem)) {
        // The menu never rests on the entry that only opens the editor.
        entry->setChecked(false);
        if (QAction* checked = EntryById(m_checkedId))
            checked->setChecked(true);
    } else {
        m_checkedId = id;
        entry->setChecked(true);
    }
    emit ActivatedByIDSignal(id);
}
