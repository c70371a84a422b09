/*
 * Checks how REMARK 350 lines become chain transformations and how these replicate residues and
 * helices. ChainsAB() supplies data with chains A and B plus the given remarks, and Block() writes
 * the three matrix rows of one transformation. The remarks have to be in the data before
 * ReadBioMatrices() runs, and ReplicateForBioUnit() works from the matrices it stored.
 */
#include "rbuilder/pdb/pdbdata.h"

#include <gtest/gtest.h>

namespace {

CPDBData ChainsAB(const QStringList& remarks)
{
    CPDBData data;
    data.AddResidue(QStringLiteral("ALA A   1 "));
    data.AddResidue(QStringLiteral("GLY B   2 "));
    for (const QString& line : remarks)
        data.AddHeaderLine(QStringLiteral("REMARK 350"), line);
    return data;
}

// Rotation by half a turn about z with a shift along x; the rotation keeps it from being the
// identity, whatever tx is.
QStringList Block(int serial, double tx)
{
    return { QStringLiteral("REMARK 350   BIOMT1 %1 -1.0 0.0 0.0 %2").arg(serial).arg(tx),
             QStringLiteral("REMARK 350   BIOMT2 %1 0.0 -1.0 0.0 0.0").arg(serial),
             QStringLiteral("REMARK 350   BIOMT3 %1 0.0 0.0 1.0 0.0").arg(serial) };
}

TEST(PDBBioUnitTest, TwoBlocksForTwoChainsGiveFourTransformationsInOrder)
{
    CPDBData data = ChainsAB(QStringList{ QStringLiteral("REMARK 350 APPLY THE FOLLOWING TO CHAINS: A, B") }
                             + Block(1, 10) + Block(2, 20));
    data.ReadBioMatrices(false);
    ASSERT_EQ(data.BioMatrixCount(), 4);
    // Two matrices times two chains give four entries, matrix by matrix. A and B are taken, so the
    // new chains are lettered from C on.
    const char expected[4][2] = { { 'C', 'A' }, { 'D', 'B' }, { 'E', 'A' }, { 'F', 'B' } };
    for (int i = 0; i < 4; ++i) {
        char newChain = 0, source = 0;
        double m[12];
        ASSERT_TRUE(data.GetBioMatrix(i, &newChain, &source, m));
        EXPECT_EQ(newChain, expected[i][0]);
        EXPECT_EQ(source, expected[i][1]);
        EXPECT_DOUBLE_EQ(m[3], i < 2 ? 10.0 : 20.0);
    }
}

TEST(PDBBioUnitTest, IdentityAndMalformedRowsStoreNothing)
{
    CPDBData identity = ChainsAB({ QStringLiteral("REMARK 350 APPLY THE FOLLOWING TO CHAINS: A"),
                                   QStringLiteral("REMARK 350   BIOMT1 1 1.0 0.0 0.0 0.0"),
                                   QStringLiteral("REMARK 350   BIOMT2 1 0.0 1.0 0.0 0.0"),
                                   QStringLiteral("REMARK 350   BIOMT3 1 0.0 0.0 1.0 0.0") });
    identity.ReadBioMatrices(false);
    EXPECT_EQ(identity.BioMatrixCount(), 0);

    // The second row lacks its shift, and one short row is enough to lose the whole
    // transformation.
    QStringList rows = Block(1, 10);
    rows[1] = QStringLiteral("REMARK 350   BIOMT2 1 0.0 -1.0 0.0");
    CPDBData malformed = ChainsAB(QStringList{ QStringLiteral("REMARK 350 APPLY THE FOLLOWING TO CHAINS: A") } + rows);
    malformed.ReadBioMatrices(false);
    EXPECT_EQ(malformed.BioMatrixCount(), 0);
}

TEST(PDBBioUnitTest, ReplicateAddsResiduesOnceAndCopiesHelicesPerChain)
{
    CPDBData data = ChainsAB(QStringList{ QStringLiteral("REMARK 350 APPLY THE FOLLOWING TO CHAINS: A") }
                             + Block(1, 10));
    data.ReadBioMatrices(false);
    ASSERT_EQ(data.BioMatrixCount(), 1);
    CPDBHelix helix;
    helix.valid = true;
    helix.serNum = 1;
    helix.initChainID = helix.endChainID = 'A';
    data.m_Helices.append(helix);
    data.AddResidue(QStringLiteral("ALA C   1 ")); // already present: not added twice
    data.ReplicateForBioUnit(nullptr);
    // The copy of residue A 1 would have the key already added for chain C, so A 1, B 2 and C 1
    // remain.
    EXPECT_EQ(data.ResidueCount(), 3);
    ASSERT_EQ(data.m_Helices.size(), 2);
    EXPECT_EQ(data.m_Helices[1].initChainID, 'C');
    EXPECT_EQ(data.m_Helices[1].serNum, 2);
}

} // namespace
