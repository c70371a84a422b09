// CPDBData: residue kinds from the residue-template codes of the atoms.

#include "rbuilder/pdbdata.h"

#include "rbuilder/atomlist.h"
#include "rbuilder/pdbatomdata.h"
#include "rbuilder/residuetemplate.h"

namespace {

// Kind 1-4: amino acid (or cap, water, ion) inside a chain, N-terminal,
// C-terminal, both; 5-8 the same for nucleotides (inside, 3' end, 5' end,
// both); 9 the last amino-acid record; 0 anything else.
int ResidueKindOfCode(int code)
{
    if (code < 0)
        return 0;
    const int record = code / 100;
    const int variant = code % 100;
    if (record < AminoAcidTemplateCount - 1)
        return variant <= 3 ? variant + 1 : 0;
    if (record == AminoAcidTemplateCount - 1)
        return 9;
    return variant <= 7 ? variant % 4 + 5 : 0;
}

} // namespace

CAtom* CPDBData::FirstAtomOfResidue(int residueIndex, const CAtomList* list) const
{
    if (!list || residueIndex < 1 || residueIndex > m_ResidueKeys.size())
        return nullptr;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (atom->HasPDBData() && atom->GetPDBData().m_ResidueIndex == residueIndex)
            return atom;
    }
    return nullptr;
}

void CPDBData::UpdateResidueKinds(const CAtomList& list)
{
    m_ResidueKinds.clear();
    for (int residue = 1; residue <= m_ResidueKeys.size(); ++residue) {
        const CAtom* first = FirstAtomOfResidue(residue, &list);
        m_ResidueKinds.append(first ? ResidueKindOfCode(first->GetResidueTemplateCode()) : 0);
    }
}
