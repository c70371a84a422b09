#include "dialogs/schemes/korvaneschemebox.h"

#include "dialogs/schemes/korvaneschemesections.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/persistentdata.h"

#include <memory>

namespace {

const char* const MoreSchemes = "(More Schemes...)";

} // namespace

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
    LoadKorvaneSchemeSetup(*reference, route, link0.Link0String(true, false), title, additionalInput,
                           link0.ParentBaseName());
    if (link0.CopiesExistingCheckpoint())
        reference->SetCopyExistingCheckpoint();

    const auto equalAt = [&](int id) {
        return id >= 1 && id < candidates.size() && candidates.at(id)
               && candidates.at(id)->DialogData().IsEqual(*reference);
    };
    if (equalAt(schemeIndex))
        return schemeIndex;
    if (equalAt(previousId))
        return previousId;
    for (int id = 1; id < candidates.size(); ++id)
        if (equalAt(id))
            return id;
    return -1;
}

int MatchKorvaneSetup(CDuvarDialogData& data, CKorvaneScheme& defaultScheme, CKorvaneScheme& unnamedScheme,
                      const QVector<SchemeEntry>& entries, int previousId)
{
    QString route;
    CLink0Data link0;
    QString title;
    QString additionalInput;
    CDuvarDialogData::GetDefaultSections(route, link0, title, additionalInput);
    defaultScheme.SetTexts(QStringLiteral("(Default Scheme)"), route, link0.Link0String(true, false), title,
                           additionalInput, QString());
    data.RouteAndTitle(route, link0, title, additionalInput);
    unnamedScheme.SetTexts(QStringLiteral("(Unnamed Scheme)"), route, link0.Link0String(true, false), title,
                           additionalInput, QString());

    QList<const CKorvaneScheme*> candidates{ &unnamedScheme, &defaultScheme };
    for (const CKorvaneScheme* stored : GlobalPersistentData()->GetDuvarSchemes(false))
        candidates.append(stored);
    // An entry that is not listed (an empty group's) cannot be shown.
    const QVector<bool> listed = ListedSchemeIds(entries, candidates.size());
    for (int id = 0; id < candidates.size(); ++id)
        if (!listed.at(id))
            candidates[id] = nullptr;

    const int id = MatchKorvaneScheme(route, link0, title, additionalInput, candidates, data.SchemeIndex(),
                                      previousId);
    return id < 0 ? 0 : id;
}

CKorvaneSchemeBox::CKorvaneSchemeBox(QWidget* parent)
    : TComboBox(false, parent)
{
    // Wide enough for a typical scheme name whatever the box holds.
    insertItem(QStringLiteral("01234567890123456789"));
    setMinimumWidth(sizeHint().width());
    clear();
    setToolTip(QStringLiteral("Korvane Calculation Scheme"));
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CKorvaneSchemeBox::ActivatedSlot);
}

void CKorvaneSchemeBox::LoadSchemes(CDuvarDialogData* data)
{
    const int previousId = count() > 0 ? itemId(currentIndex()) : -1;
    clear();
    if (!data)
        data = ActiveKorvaneSetup();
    if (!data)
        return;
    const QVector<SchemeEntry> entries = KorvaneSchemeEntries(
        QStringLiteral("(Unnamed Scheme)"), QStringLiteral("(Default Scheme)"), QLatin1String(MoreSchemes));
    for (const SchemeEntry& entry : entries) {
        insertItem(entry.text);
        setItemId(count() - 1, entry.id);
        if (!entry.shown)
            setItemVisible(count() - 1, false);
    }
    m_currentId = MatchKorvaneSetup(*data, m_defaultScheme, m_unnamedScheme, entries, previousId);
    setCurrentIndex(indexOfId(m_currentId));
    // The setup's own settings are chosen only by changing them.
    setSelectable(indexOfId(0), m_currentId == 0);
}

void CKorvaneSchemeBox::SetCurrentId(int id)
{
    const int index = indexOfId(id);
    if (index < 0)
        return;
    m_currentId = id;
    setCurrentIndex(index);
}

void CKorvaneSchemeBox::ActivatedSlot(int index)
{
    const int id = itemId(index);
    // The box never rests on the entry that only opens the scheme editor.
    if (IsMoreSchemesEntry(currentText()))
        setCurrentIndex(indexOfId(m_currentId));
    else
        m_currentId = id;
    emit ActivatedByIDSignal(id);
}
