/*
 * Holds charge, title and two multiplicity choices side by side, one for even electron counts and
 * one for odd. Setting a multiplicity fills one index; reading it picks the index by the parity of
 * the current electron count, so a changed molecule or charge can change the answer. Setters of
 * several values store them all before the change signals go out.
 */
#include "dialogs/duvardialogdata.h"

#include "dialogs/link0data.h"
#include "rbuilder/molecule.h"

CDuvarDialogData::CDuvarDialogData(QObject* parent, const QString& name)
    : CDialogData(parent, name)
{
}

void CDuvarDialogData::GetDefaultSections(QString& route, CLink0Data& link0, QString& title, QString& additionalInput)
{
    route.clear();
    link0.SetLink0String(QStringLiteral("%chk={parent file name}.chk"));
    title.clear();
    additionalInput.clear();
}

void CDuvarDialogData::CopyFrom(const CDuvarDialogData& other)
{
    if (this != &other) {
        m_Charge = other.m_Charge;
        m_OddMultIndex = other.m_OddMultIndex;
        m_EvenMultIndex = other.m_EvenMultIndex;
        m_Title = other.m_Title;
        SetSchemeIndex(other.SchemeIndex());
    }
    // Emitted even for a self-copy, and last, so listeners read the finished state.
    emit dataChanged();
}

bool CDuvarDialogData::IsEqual(const CDuvarDialogData& other) const
{
    auto plainTitle = [](const QString& title) {
        const QString trimmed = title.trimmed();
        return trimmed == QLatin1String("Title Card Required") ? QString() : trimmed;
    };
    const QString title = plainTitle(m_Title);
    const QString otherTitle = plainTitle(other.m_Title);
    const bool titlesMatch = title.isEmpty() || otherTitle.isEmpty() || title == otherTitle;
    return titlesMatch && m_Charge == other.m_Charge && m_OddMultIndex == other.m_OddMultIndex
           && m_EvenMultIndex == other.m_EvenMultIndex;
}

void CDuvarDialogData::SetChargeAndMultiplicity(int charge, int multiplicity)
{
    m_Charge = charge;
    // Both choices are reset, so the parity not given falls back to its lowest multiplicity.
    m_OddMultIndex = 0;
    m_EvenMultIndex = 0;
    if (multiplicity > 0) {
        const bool odd = multiplicity % 2 == 1;
        // The 0.1 keeps the truncation off the integer boundary: multiplicity 3 gives 1.05 and
        // index 1, and 4 also gives index 1.
        int index = int((multiplicity - (odd ? 1 : 2) + 0.1) * 0.5);
        if (index < 0 || index > 9)
            index = 0;
        (odd ? m_OddMultIndex : m_EvenMultIndex) = index;
    }
    Refresh(true, true);
}

int CDuvarDialogData::Multiplicity() const
{
    // With 10 electrons and charge 1, 9 remain; odd index 0 is ignored and even index 0 gives 2.
    const int electrons = (Molecule() ? Molecule()->ElectronCount() : 0) - m_Charge;
    return electrons % 2 == 0 ? 2 * m_OddMultIndex + 1 : 2 * m_EvenMultIndex + 2;
}

void CDuvarDialogData::Refresh(bool notify, bool notifyMOs)
{
    if (notify)
        emit dataChanged();
    if (notifyMOs)
        emit dataForMOsChanged();
}
