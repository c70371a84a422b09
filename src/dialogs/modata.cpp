/*
 * Keeps private copies of up to three orbital lists and a type number that decides which of them
 * callers get to see. The constructor sets both together; later SetWfnType changes the number
 * alone, and AlphaList and BetaList answer by it on each call.
 */
#include "dialogs/modata.h"

#include "dialogs/molist.h"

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
    // The second copy of alpha gives type 3 a list of its own to hand out, separate from the alpha
    // list.
    m_SpinList = std::make_unique<CMOList>(*alpha);
    if (beta)
        m_BetaList = std::make_unique<CMOList>(*beta);
    m_WfnType = beta ? 2 : 1;
}

CMOData::~CMOData() = default;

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

int CMOData::SourceType() const
{
    return m_AlphaList ? m_AlphaList->EngineCode() : 0;
}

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
    return m_DegeneracyThreshold == other.m_DegeneracyThreshold && m_WfnType == other.m_WfnType;
}

void CMOData::SetWfnType(int type)
{
    // No list is touched or checked here: type 2 without a beta list makes BetaList return null.
    m_WfnType = type;
    emit wfnTypeChanged();
}

