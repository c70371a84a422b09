#include "dialogs/schemes/orlexschememenu.h"

#include "dialogs/schemes/orlexschemebox.h"
#include "icons/iconfactory.h"
#include "main/app/gapp.h"

#include <QAction>

COrlexSchemeMenu::COrlexSchemeMenu(QMenu* parent)
    : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, &COrlexSchemeMenu::LoadSlot);
    connect(this, &QMenu::triggered, this, &COrlexSchemeMenu::ActivatedSlot);
    setTitle(QStringLiteral("Or&lex Calculation Scheme"));
    setIcon(GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("olxscheme"),
                                             QString()));
    if (parent)
        parent->addMenu(this);
    ReportIllegalCall(QStringLiteral("COrlexSchemeMenu::COrlexSchemeMenu()"));
}

QAction* COrlexSchemeMenu::EntryById(int id) const
{
    for (QAction* entry : actions())
        if (entry->data().toInt() == id)
            return entry;
    return nullptr;
}

void COrlexSchemeMenu::CheckOnly(int id)
{
    for (QAction* entry : actions())
        entry->setChecked(false);
    if (QAction* entry = EntryById(id)) {
        entry->setChecked(true);
        m_checkedId = id;
    }
}

void COrlexSchemeMenu::LoadSlot()
{
    LoadSchemes(ActiveOrlexSetup());
}

void COrlexSchemeMenu::LoadSchemes(COrlexDialogData* data)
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
    if (!data)
        return;
    const QVector<SchemeEntry> entries = OrlexSchemeEntries(
        QStringLiteral("(&Unnamed Scheme)"), QStringLiteral("(&Default Scheme)"), QStringLiteral("(&More Schemes...)"));
    for (const SchemeEntry& scheme : entries) {
        QAction* entry = addAction(scheme.text);
        entry->setData(scheme.id);
        entry->setCheckable(true);
        entry->setVisible(scheme.shown);
    }
    CheckOnly(MatchOrlexSetup(*data, m_defaultScheme, m_unnamedScheme, entries, previousId));
    // Unlike the Korvane menu, the job description's own entry is never
    // chosen from here, checked or not.
    EntryById(0)->setEnabled(false);
}

void COrlexSchemeMenu::ActivatedSlot(QAction* entry)
{
    if (!entry || !actions().contains(entry))
        return;
    const int id = entry->data().toInt();
    if (IsMoreSchemesEntry(entry->text())) {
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
