#include "dialogs/schemes/orlexschememenu.h"

#include "dialogs/schemes/orlexschemebox.h"
#include "main/app/gapp.h"

#include <QAction>

COrlexSchemeMenu::COrlexSchemeMenu(QMenu* parent)
    : CSchemeMenu(parent, QStringLiteral("Or&lex Calculation Scheme"), QStringLiteral("olxscheme"))
{
    ReportIllegalCall(QStringLiteral("COrlexSchemeMenu::COrlexSchemeMenu()"));
}

void COrlexSchemeMenu::LoadSlot()
{
    LoadSchemes(ActiveOrlexSetup());
}

void COrlexSchemeMenu::LoadSchemes(COrlexDialogData* data)
{
    const int previousId = ClearEntries();
    if (!data)
        return;
    const QVector<SchemeEntry> entries = AddEntries(&OrlexSchemeEntries);
    CheckOnly(MatchOrlexSetup(*data, m_defaultScheme, m_unnamedScheme, entries, previousId));
    // Unlike the Korvane menu, the job description's own entry is never
    // chosen from here, checked or not.
    EntryById(0)->setEnabled(false);
}
