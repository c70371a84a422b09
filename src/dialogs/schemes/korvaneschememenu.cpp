#include "dialogs/schemes/korvaneschememenu.h"

#include "dialogs/schemes/korvaneschemebox.h"

#include <QAction>

CKorvaneSchemeMenu::CKorvaneSchemeMenu(QMenu* parent)
    : CSchemeMenu(parent, QStringLiteral("Kor&vane Calculation Scheme"), QStringLiteral("kscheme"))
{
}

void CKorvaneSchemeMenu::LoadSlot()
{
    const int previousId = ClearEntries();
    CDuvarDialogData* data = ActiveKorvaneSetup();
    if (!data)
        return;
    const QVector<SchemeEntry> entries = AddEntries(&KorvaneSchemeEntries);
    CheckOnly(MatchKorvaneSetup(*data, m_defaultScheme, m_unnamedScheme, entries, previousId));
    // The setup's own settings are chosen only by changing them.
    EntryById(0)->setEnabled(CheckedId() == 0);
}

bool CKorvaneSchemeMenu::OpensSchemeEditor(const QAction* entry) const
{
    // Only the menu's own form of the text: a stored scheme shown as
    // "(More Schemes...)" is chosen here like any other.
    return entry->text() == QLatin1String("(&More Schemes...)");
}
