/*
 * Finds which Korvane scheme a molecule's setup corresponds to and shows it in a combo box.
 * LoadSchemes() empties the box, takes the given setup data or the active molecule's, adds the
 * entries and shows the id that MatchKorvaneSetup() returns. That function writes the default and
 * current texts into the caller's two records and has MatchKorvaneScheme() compare the candidates
 * with a reference setup loaded from the current texts. The lookup and the matching are free
 * functions, so the scheme menu uses them too.
 */
#include "dialogs/schemes/korvaneschemebox.h"

#include "dialogs/schemes/korvaneschemesections.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/persistentdata.h"

#include <memory>

CDuvarDialogData* ActiveKorvaneSetup()
{
    CViewCtrl* views = ExistingViewCtrl();
    CMolecule* molecule = views ? views->ActiveMolecule() : nullptr;
    return molecule ? molecule->GetDuvarDialogData() : nullptr;
}

QVector<SchemeEntry> KorvaneSchemeEntries(const QString& unnamedText, const QString& defaultText,
                                          const QString& moreText)
{
    return SchemeEntries(KorvaneSchemeIdNames(), GlobalPersistentData()->GetDuvarSchemeNamesByLastUsed(false),
                         unnamedText, defaultText, moreText);
}

int MatchKorvaneScheme(const QString& route, CLink0Data& link0, const QString& title,
                       const QString& additionalInput, const QList<const CKorvaneScheme*>& candidates,
                       int schemeIndex, int previousId)
{
    if (candidates.isEmpty())
        return -1;
    // One reference for the whole run: a setup description is costly to
    // make, and every refill of every box matches.
    static const std::unique_ptr<CDuvarDialogData> reference = std::make_unique<CDuvarDialogData>();
    // The reference is shared by all calls and still holds the setup of the last one, so it must
    // be loaded before each comparison.
    LoadKorvaneSchemeSetup(*reference, route, link0.Link0String(true, false), title, additionalInput,
                           link0.ParentBaseName());
    if (link0.CopiesExistingCheckpoint())
        reference->SetCopyExistingCheckpoint();
    return EqualSchemeId(candidates, *reference, schemeIndex, previousId);
}

int MatchKorvaneSetup(CDuvarDialogData& data, CKorvaneScheme& defaultScheme, CKorvaneScheme& unnamedScheme,
                      const QVector<SchemeEntry>& entries, int previousId)
{
    QString route;
    CLink0Data link0;
    QString title;
    QString additionalInput;
    // The defaults come first because the same four variables are then refilled from the setup
    // data, and the match below needs the setup's texts in them.
    CDuvarDialogData::GetDefaultSections(route, link0, title, additionalInput);
    defaultScheme.SetTexts(QStringLiteral("(Default Scheme)"), route, link0.Link0String(true, false), title,
                           additionalInput, QString());
    data.RouteAndTitle(route, link0, title, additionalInput);
    unnamedScheme.SetTexts(QStringLiteral("(Unnamed Scheme)"), route, link0.Link0String(true, false), title,
                           additionalInput, QString());

    const QList<const CKorvaneScheme*> candidates = ListedSchemeCandidates(
        unnamedScheme, defaultScheme, GlobalPersistentData()->GetDuvarSchemes(false), entries);
    const int id = MatchKorvaneScheme(route, link0, title, additionalInput, candidates, data.SchemeIndex(),
                                      previousId);
    return id < 0 ? 0 : id;
}

CKorvaneSchemeBox::CKorvaneSchemeBox(QWidget* parent)
    : CSchemeBox(QStringLiteral("Korvane Calculation Scheme"), parent)
{
}

void CKorvaneSchemeBox::LoadSchemes(CDuvarDialogData* data)
{
    // Clearing comes before the null checks, so a box without setup data ends up empty; the id
    // shown before is kept for the match, where it helps choose between schemes with equal setups.
    const int previousId = ClearEntries();
    if (!data)
        data = ActiveKorvaneSetup();
    if (!data)
        return;
    const QVector<SchemeEntry> entries = AddEntries(&KorvaneSchemeEntries);
    ShowMatchedId(MatchKorvaneSetup(*data, m_defaultScheme, m_unnamedScheme, entries, previousId));
}
