#ifndef VELORIX_TESTS_RBUILDER_MOLECULESUPPORT_H
#define VELORIX_TESTS_RBUILDER_MOLECULESUPPORT_H

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbdata.h"

#include <gtest/gtest.h>

namespace testmoleculedoc {

// Two lists hold the same atoms: every atom equal field by field, and
// every atom reference (bonds, Z-matrix references) naming the atom at the
// same position of its own list.
inline void ExpectSameAtoms(const CAtomList& a, const CAtomList& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        SCOPED_TRACE(i);
        const CAtom* atomA = a.AtomAt(i);
        const CAtom* atomB = b.AtomAt(i);
        const CBondList& bondsA = atomA->GetBondList();
        const CBondList& bondsB = atomB->GetBondList();
        ASSERT_EQ(bondsA.CountBonds(false), bondsB.CountBonds(false));
        for (int k = 0; k < bondsA.CountBonds(false); ++k) {
            const CBond* bondA = bondsA.GetBond(k);
            const CBond* bondB = bondsB.GetBond(k);
            EXPECT_EQ(a.IndexOf(bondA->m_SecondAtom, false), b.IndexOf(bondB->m_SecondAtom, false));
            EXPECT_EQ(bondA->m_Type, bondB->m_Type);
            EXPECT_EQ(bondA->m_CellCode, bondB->m_CellCode);
        }
        const CInternalCoord& rowA = atomA->GetInternalCoord();
        const CInternalCoord& rowB = atomB->GetInternalCoord();
        EXPECT_EQ(a.IndexOf(rowA.m_NA, false), b.IndexOf(rowB.m_NA, false));
        EXPECT_EQ(a.IndexOf(rowA.m_NB, false), b.IndexOf(rowB.m_NB, false));
        EXPECT_EQ(a.IndexOf(rowA.m_NC, false), b.IndexOf(rowB.m_NC, false));
        // The rest compares directly once the references are taken out.
        CAtom plainA(*atomA);
        CAtom plainB(*atomB);
        for (CAtom* plain : { &plainA, &plainB }) {
            plain->DeleteBondList();
            plain->SetInternalCoord(CInternalCoord());
        }
        EXPECT_TRUE(plainA == plainB);
    }
    EXPECT_TRUE(a.GetPDBData() == b.GetPDBData());
}

} // namespace testmoleculedoc

#endif
