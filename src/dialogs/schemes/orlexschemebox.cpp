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
    LoadOrlexSchemeSetup(*reference, keywords, title);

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

int MatchOrlexSetup(COrlexDialogData& data, COrlexScheme& defaultScheme, COrlexScheme& unnamedScheme,
                    const QVector<SchemeEntry>& entries, int previousId)
{
    QString keywords;
    QString title;
    COrlexDialogData::DefaultScheme(keywords, title);
    defaultScheme.SetTexts(QStringLiteral("(Default Scheme)"), keywords, title, QString());
    data.RouteAndTitle(keywords, title);
    unnamedScheme.SetTexts(QStringLiteral("(Unnamed Scheme)"), keywords, title, QString());

    QList<const COrlexScheme*> candidates{ &unnamedScheme, &defaultScheme };
    for (const COrlexScheme* stored : GlobalPersistentData()->GetOrlexSchemes(false))
        candidates.append(stored);
    // An entry that is not listed (an empty group's) cannot be shown.
    const QVector<bool> listed = ListedSchemeIds(entries, candidates.size());
    for (int id = 0; id < candidates.size(); ++id)
        if (!listed.at(id))
            candidates[id] = nullptr;

    const int id = MatchOrlexScheme(keywords, title, candidates, data.SchemeIndex(), previousId);
    return id < 0 ? 0 : id;
}

COrlexSchemeBox::COrlexSchemeBox(QWidget* parent)
    : TComboBox(false, parent)
{
    // Wide enough for a typical scheme name whatever the box holds.
    insertItem(QStringLiteral("01234567890123456789"));
    setMinimumWidth(sizeHint().width());
    clear();
    setToolTip(QStringLiteral("Orlex Calculation Scheme"));
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &COrlexSchemeBox::ActivatedSlot);
    ReportIllegalCall(QStringLiteral("COrlexSchemeBox::COrlexSchemeBox()"));
}

void COrlexSchemeBox::LoadSchemes(COrlexDialogData* data)
{
    const int previousId = count() > 0 ? itemId(currentIndex()) : -1;
    clear();
    if (!data)
        data = ActiveOrlexSetup();
    if (!data)
        return;
    const QVector<SchemeEntry> entries = OrlexSchemeEntries(
        QStringLiteral("(Unnamed Scheme)"), QStringLiteral("(Default Scheme)"), QStringLiteral("(More Schemes...)"));
    for (const SchemeEntry& entry : entries) {
        insertItem(entry.text);
        setItemId(count() - 1, entry.id);
        if (!entry.shown)
            setItemVisible(count() - 1, false);
    }
    m_currentId = MatchOrlexSetup(*data, m_defaultScheme, m_unnamedScheme, entries, previousId);
    setCurrentIndex(indexOfId(m_currentId));
    // The job description's own settings are chosen only by changing them.
    setSelectable(indexOfId(0), m_currentId == 0);
}

void COrlexSchemeBox::SetCurrentId(int id)
{
    const int index = indexOfId(id);
    if (index < 0)
        return;
    m_currentId = id;
    setCurrentIndex(index);
}

void COrlexSchemeBox::ActivatedSlot(int index)
{
    const int id = itemId(index);
    // The box never rests on the entry that only opens the scheme editor.
    if (IsMoreSchemesEntry(currentText()))
        setCurrentIndex(indexOfId(m_currentId));
    else
        m_currentId = id;
    emit ActivatedByIDSignal(id);
}
