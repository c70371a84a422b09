/*
 * Matches a molecule's Orlex setup, taken as keywords and a title, against the default and stored
 * schemes and shows the result in a combo box. LoadSchemes() drives the steps: clear, find the
 * setup, add the entries, match, show. MatchOrlexSetup() fills the box's two records, and
 * MatchOrlexScheme() loads one long-lived reference setup to compare the candidates with.
 */
#include "dialogs/schemes/orlexschemebox.h"

#include "dialogs/setup/orlexdialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/gapp.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/persistentdata.h"

#include <memory>

COrlexDialogData* ActiveOrlexSetup()
{
    CViewCtrl* views = ExistingViewCtrl();
    CMolecule* molecule = views ? views->ActiveMolecule() : nullptr;
    return molecule ? molecule->GetOrlexDialogData() : nullptr;
}

QVector<SchemeEntry> OrlexSchemeEntries(const QString& unnamedText, const QString& defaultText,
                                        const QString& moreText)
{
    CPersistentData* lists = GlobalPersistentData();
    QStringList idNames = lists->GetOrlexSchemeNames(false);
    // Each prepend moves the stored names up one place, so the first stored scheme has id 2.
    idNames.prepend(QStringLiteral("(Default Scheme)"));
    idNames.prepend(QStringLiteral("(Unnamed Scheme)"));
    return SchemeEntries(idNames, lists->GetOrlexSchemeNamesByLastUsed(false), unnamedText, defaultText, moreText);
}

int MatchOrlexScheme(const QString& keywords, const QString& title, const QList<const COrlexScheme*>& candidates,
                     int schemeIndex, int previousId)
{
    if (candidates.isEmpty())
        return -1;
    // One reference for the whole run: every job description made reports
    // the switched-off support, and every refill of every box matches.
    static const std::unique_ptr<COrlexDialogData> reference = std::make_unique<COrlexDialogData>();
    // Overwrites what the previous call left in the shared reference; without this the candidates
    // would be compared with another setup.
    LoadOrlexSchemeSetup(*reference, keywords, title);
    return EqualSchemeId(candidates, *reference, schemeIndex, previousId);
}

int MatchOrlexSetup(COrlexDialogData& data, COrlexScheme& defaultScheme, COrlexScheme& unnamedScheme,
                    const QVector<SchemeEntry>& entries, int previousId)
{
    QString keywords;
    QString title;
    COrlexDialogData::DefaultScheme(keywords, title);
    defaultScheme.SetTexts(QStringLiteral("(Default Scheme)"), keywords, title, QString());
    // Reuses the variables that held the defaults, so from here on they describe the setup to be
    // matched; with the two halves swapped, the defaults would be matched instead.
    data.RouteAndTitle(keywords, title);
    unnamedScheme.SetTexts(QStringLiteral("(Unnamed Scheme)"), keywords, title, QString());

    const QList<const COrlexScheme*> candidates = ListedSchemeCandidates(
        unnamedScheme, defaultScheme, GlobalPersistentData()->GetOrlexSchemes(false), entries);
    const int id = MatchOrlexScheme(keywords, title, candidates, data.SchemeIndex(), previousId);
    // No equal candidate gives -1, which becomes 0, the id of "(Unnamed Scheme)".
    return id < 0 ? 0 : id;
}

COrlexSchemeBox::COrlexSchemeBox(QWidget* parent)
    : CSchemeBox(QStringLiteral("Orlex Calculation Scheme"), parent)
{
    ReportIllegalCall(QStringLiteral("COrlexSchemeBox::COrlexSchemeBox()"));
}

void COrlexSchemeBox::LoadSchemes(COrlexDialogData* data)
{
    const int previousId = ClearEntries();
    if (!data)
        data = ActiveOrlexSetup();
    // The box has been cleared by now and stays empty when there is no view, molecule or setup to
    // take.
    if (!data)
        return;
    const QVector<SchemeEntry> entries = AddEntries(&OrlexSchemeEntries);
    ShowMatchedId(MatchOrlexSetup(*data, m_defaultScheme, m_unnamedScheme, entries, previousId));
}
