#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/pdb/pdbdata.h"

#include <QGlobalStatic>

namespace {
// Stands in for the PDB data of every list that has none; freed at exit.
Q_GLOBAL_STATIC(CPDBData, EmptyPDBData)
} // namespace

const CPDBData& CAtomList::SharedEmptyPDBData()
{
    return *EmptyPDBData();
}

const CPDBData& CAtomList::GetPDBData() const
{
    return m_PDBData ? *m_PDBData : SharedEmptyPDBData();
}

bool CAtomList::HasPDBData() const
{
    return m_PDBData && !m_PDBData->IsEmpty();
}

void CAtomList::SetPDBData(const CPDBData& data)
{
    if (data.IsEmpty()) {
        m_PDBData.reset();
        return;
    }
    if (&data == m_PDBData.get())
        return;
    if (!m_PDBData)
        m_PDBData = std::make_unique<CPDBData>();
    *m_PDBData = data;
}
