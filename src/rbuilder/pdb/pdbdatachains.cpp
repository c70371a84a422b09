#include "rbuilder/pdb/pdbdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <array>

namespace {

// Residue positions and atom positions of every chain ID, gathered in one
// pass each so that a record walks only its own chain: the attach of a large
// protein runs this with thousands of records.
struct PDBChainIndex
{
    std::array<std::vector<int>, 256> residues;
    std::array<std::vector<int>, 256> atoms;

    static std::size_t Slot(char chainID) { return std::size_t(static_cast<unsigned char>(chainID)); }
};

// Fills the residue names the record lacks, counts its residues and gives its
// item number to the atoms in its range.
template <class Record>
void PDBChainFillRecord(const CPDBData& data, const CAtomList* list, const PDBChainIndex& index, Record& record,
                        int item, std::vector<QVector<int>>& items)
{
    const int first = record.initSeqNum;
    const int last = record.endSeqNum;
    int count = 0;
    for (int position : index.residues[PDBChainIndex::Slot(record.initChainID)]) {
        const int number = data.m_ResidueNumbers[position];
        if (number == first && record.initResName.isEmpty())
            record.initResName = data.m_ResidueNames[position];
        if (number == last && record.endResName.isEmpty())
            record.endResName = data.m_ResidueNames[position];
        if (number >= first && number <= last)
            ++count;
    }
    record.length = count;
    for (int atom : index.atoms[PDBChainIndex::Slot(record.initChainID)]) {
        const int number = list->AtomAt(atom)->GetPDBData().m_ResidueNumber;
        if (number >= first && number <= last)
            items[std::size_t(atom)].append(item);
    }
}

} // namespace

void CPDBData::RebuildChainRecords(CAtomList* list)
{
    if (!list)
        return;
    PDBChainIndex index;
    for (int i = 0; i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (atom->HasPDBData())
            index.atoms[PDBChainIndex::Slot(atom->GetPDBData().m_ChainID)].push_back(i);
    }
    std::vector<char> chainOrder;
    for (int position = 0; position < ResidueCount(); ++position) {
        std::vector<int>& residues = index.residues[PDBChainIndex::Slot(m_ResidueChainIDs[position])];
        if (residues.empty())
            chainOrder.push_back(m_ResidueChainIDs[position]);
        residues.push_back(position);
    }

    // The new item numbers of every atom, ascending as the items come; each
    // atom's record is written once at the end, and only when it changes.
    std::vector<QVector<int>> items(std::size_t(list->Count()));
    m_Chains.clear();
    for (char chainID : chainOrder) {
        if (chainID == 0 || chainID == ' ')
            continue;
        const std::vector<int>& residues = index.residues[PDBChainIndex::Slot(chainID)];
        int lowest = residues.front();
        int highest = residues.front();
        for (int position : residues) {
            if (m_ResidueNumbers[position] < m_ResidueNumbers[lowest])
                lowest = position;
            if (m_ResidueNumbers[position] > m_ResidueNumbers[highest])
                highest = position;
        }
        CPDBChain chain;
        chain.chainID = chainID;
        chain.firstResName = m_ResidueNames[lowest];
        chain.firstSeqNum = m_ResidueNumbers[lowest];
        chain.firstICode = m_ResidueInsertionCodes[lowest];
        chain.lastResName = m_ResidueNames[highest];
        chain.lastSeqNum = m_ResidueNumbers[highest];
        chain.lastICode = m_ResidueInsertionCodes[highest];
        chain.residueCount = int(residues.size());
        m_Chains.append(chain);
        const int item = m_Chains.size();
        for (int atom : index.atoms[PDBChainIndex::Slot(chainID)])
            items[std::size_t(atom)].append(item);
    }

    int item = m_Chains.size();
    for (CPDBHelix& helix : m_Helices)
        PDBChainFillRecord(*this, list, index, helix, ++item, items);
    for (CPDBSheetStrand& strand : m_SheetStrands)
        PDBChainFillRecord(*this, list, index, strand, ++item, items);
    for (CPDBTurn& turn : m_Turns)
        PDBChainFillRecord(*this, list, index, turn, ++item, items);

    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData() || atom->GetPDBData().m_StructureItems == items[std::size_t(i)])
            continue;
        CPDBAtomData pdb = atom->GetPDBData();
        pdb.m_StructureItems = items[std::size_t(i)];
        atom->SetPDBData(pdb);
    }
}
