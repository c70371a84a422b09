/*
 * Holds up to three orbital lists and a type number that selects which of them are in use.
 * AlphaList and BetaList translate the number into a list, and the multiplicity and permutation
 * queries build on them. SetWfnType and SetOpenShell go through ConvertTo, which moves occupations
 * between the lists before it changes the number, and emit the signal afterwards, so receivers see
 * the finished state. Switching to type 0 hides the lists but does not delete them.
 */
#include "dialogs/orbitals/modata.h"

#include "dialogs/orbitals/molist.h"

#include <cstdlib>

namespace {

// The own list becomes a copy of the source's, or goes when the source has none.
void AssignList(std::unique_ptr<CMOList>& own, const std::unique_ptr<CMOList>& source)
{
    if (!source)
        own.reset();
    else if (own)
        *own = *source;
    else
        own = std::make_unique<CMOList>(*source);
}

bool SameList(const std::unique_ptr<CMOList>& a, const std::unique_ptr<CMOList>& b)
{
    // Two missing lists count as equal, one missing and one present as different.
    return a && b ? *a == *b : !a && !b;
}

} // namespace

CMOData::CMOData()
    : QObject(nullptr)
{
}

CMOData::CMOData(const CMOList* alpha, const CMOList* beta)
    : QObject(nullptr)
{
    if (!alpha)
        return;
    m_AlphaList = std::make_unique<CMOList>(*alpha);
    m_SpinList = std::make_unique<CMOList>(*alpha);
    if (beta)
        m_BetaList = std::make_unique<CMOList>(*beta);
    m_WfnType = beta ? 2 : 1;
}

CMOData::~CMOData() = default;

CMOData& CMOData::operator=(const CMOData& other)
{
    if (this == &other)
        return *this;
    m_DegeneracyThreshold = other.m_DegeneracyThreshold;
    m_WfnType = other.m_WfnType;
    AssignList(m_AlphaList, other.m_AlphaList);
    AssignList(m_SpinList, other.m_SpinList);
    AssignList(m_BetaList, other.m_BetaList);
    return *this;
}

bool CMOData::operator==(const CMOData& other) const
{
    return m_DegeneracyThreshold == other.m_DegeneracyThreshold && m_WfnType == other.m_WfnType
           && SameList(m_AlphaList, other.m_AlphaList) && SameList(m_SpinList, other.m_SpinList)
           && SameList(m_BetaList, other.m_BetaList);
}

CMOList* CMOData::AlphaList() const
{
    return m_WfnType != 0 ? m_AlphaList.get() : nullptr;
}

CMOList* CMOData::BetaList() const
{
    if (m_WfnType == 2)
        return m_BetaList.get();
    if (m_WfnType == 3)
        return m_SpinList.get();
    return nullptr;
}

CMOList* CMOData::UnrestrictedBetaList() const
{
    return m_WfnType == 2 ? m_BetaList.get() : nullptr;
}

CMOList* CMOData::SpinOccupationList() const
{
    return m_WfnType == 3 ? m_SpinList.get() : nullptr;
}

CMOList* CMOData::SpinList(bool beta, int* firstNumber) const
{
    CMOList* list = beta ? BetaList() : AlphaList();
    // A beta list of 10 orbitals starts at number 11. Without a list the caller's number stays as
    // it was.
    if (list && firstNumber)
        *firstNumber = beta ? list->Count() + 1 : 1;
    return list;
}

int CMOData::SourceType() const
{
    return m_AlphaList ? m_AlphaList->EngineCode() : 0;
}

bool CMOData::IsRestrictedOpenShell() const
{
    return m_WfnType == 1 && m_AlphaList && m_AlphaList->SinglyOccupiedCount() > 0;
}

int CMOData::Multiplicity() const
{
    const CMOList* alpha = AlphaList();
    if (!alpha)
        return 0;
    // Two singly occupied orbitals give 2 + 1 = 3, a triplet.
    if (m_WfnType == 1)
        return alpha->SinglyOccupiedCount() + 1;
    const CMOList* beta = BetaList();
    // Five occupied alpha and three occupied beta orbitals give |5 - 3| + 1 = 3; the absolute
    // value covers an excess of beta electrons.
    return std::abs(alpha->OccupiedCount() - (beta ? beta->OccupiedCount() : 0)) + 1;
}

bool CMOData::IsPermuted() const
{
    const auto permuted = [](const CMOList* list) {
        return list && (list->IsPermutedForCI() || list->IsPermutedForOccupancy());
    };
    return m_WfnType != 0 && (permuted(AlphaList()) || (m_WfnType != 1 && permuted(BetaList())));
}

void CMOData::ConvertTo(int type)
{
    const int old = m_WfnType;
    if (type == 0) {
        m_WfnType = 0;
    } else if (type == 1) {
        // The merge must come before the type changes, because BetaList picks its list by
        // m_WfnType: beta orbitals for 2, spin occupations for 3.
        if (old == 2 || old == 3)
            m_AlphaList->MergeSpinOccupations(BetaList());
        if (m_AlphaList)
            m_WfnType = 1;
    } else if (type == 2 && m_BetaList) {
        // Coming from type 0 no occupations move, and the lists are used as they stand.
        if (old == 1)
            m_AlphaList->SplitOccupations(m_BetaList.get());
        else if (old == 3)
            m_SpinList->CopySinglesTo(m_BetaList.get());
        m_WfnType = 2;
    } else if (type == 3 && m_SpinList) {
        if (old == 1)
            m_AlphaList->SplitOccupations(m_SpinList.get());
        else if (old == 2)
            m_BetaList->CopySinglesTo(m_SpinList.get());
        m_WfnType = 3;
    }
}

void CMOData::SetWfnType(int type)
{
    if (type == m_WfnType)
        return;
    ConvertTo(type);
    emit wfnTypeChanged();
}

void CMOData::SetOpenShell(bool open)
{
    if (open == IsOpenShell())
        return;
    // Beta orbitals take precedence when they are held; otherwise the open shell is described by
    // the alpha orbitals with the spin-occupation list.
    ConvertTo(open ? (m_BetaList ? 2 : 3) : 1);
    emit wfnTypeChanged();
}
