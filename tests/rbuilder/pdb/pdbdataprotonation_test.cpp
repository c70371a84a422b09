// Protonation states of amino-acid residues: reading the N-terminal,
// C-terminal and side-chain state, and changing it by one hydrogen on the
// right atom, over a peptide read from a file with its hydrogens added and
// typed by the program (states read after the molecule's update).

#include "io/formats/connectionpdb.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Residue positions of the peptides. Gly-Lys-Hip-Ala: Gly the N terminus,
// Hip with both ring nitrogens protonated, Ala the C terminus with OXT the
// longer C-O bond. Gly-Asp-Ala: the carboxylate's OD2 and the terminal O
// the longer bonds.
enum ProtonationPeptidePosition { PeptideGly = 0, PeptideLys = 1, PeptideHip = 2, PeptideAla = 3 };
enum ProtonationAspPeptidePosition { AspPeptideAsp = 1, AspPeptideAla = 2 };
const char* const ProtonationHisPeptide = "glylyshipala.pdb";
const char* const ProtonationAspPeptide = "glyaspala.pdb";

// The peptide read with standard bonding and attached as opening the file
// does, which adds and types the hydrogens.
class ProtonationPeptide
{
public:
    explicit ProtonationPeptide(const char* file = ProtonationHisPeptide)
    {
        const QString path = QStringLiteral(VELORIX_TEST_DATA_DIR "/rbuilder/pdb/") + QLatin1String(file);
        m_Reader = std::make_unique<CConnectionPDB_V2>(
            path, CFileOpenInfo(path, CConnectionPDB_V2::FileTypeCode, CConnectionPDB_V2::StandardBonding));
        CResultData* record = m_Reader->GetResultData(1);
        if (record)
            molecule.SetResultData(record, false, true);
    }

    CAtomList* Atoms() const { return molecule.GetAtomList(); }
    const CPDBData& Data() const { return Atoms()->GetPDBData(); }

    CAtom* Atom(int position, const char* name) const
    {
        for (int i = 0; i < Atoms()->Count(); ++i) {
            CAtom* atom = Atoms()->AtomAt(i);
            if (atom->HasPDBData() && atom->GetPDBData().m_ResidueIndex == position + 1
                && atom->GetPDBData().AtomName(false).trimmed() == QLatin1String(name))
                return atom;
        }
        return nullptr;
    }
    int Hydrogens(int position, const char* name) const
    {
        const CAtom* atom = Atom(position, name);
        return atom ? atom->GetBondList().CountHydrogens() : -1;
    }

    // Every state of every residue, read through the list and through an
    // index of it; both must find the same atoms.
    std::vector<int> States() const
    {
        const CPDBResidueAtomIndex index(Data(), Atoms());
        std::vector<int> states;
        for (int position = 0; position < Data().ResidueCount(); ++position) {
            for (int part = 1; part <= 3; ++part) {
                const int state = Data().ProtonationState(Atoms(), part, position);
                EXPECT_EQ(Data().ProtonationState(index, part, position), state)
                    << "part " << part << " of residue " << position;
                states.push_back(state);
            }
        }
        return states;
    }

private:
    // The reader owns the record the molecule refers to: it goes last.
    std::unique_ptr<CConnectionPDB_V2> m_Reader;

public:
    CMolecule molecule;
};

struct ProtonationStep
{
    int wanted;
    bool changed;
    int hydrogenChange; // on the changed atom, and of the whole molecule
    int stateAfter;
};

struct ProtonationCase
{
    const char* name;
    const char* file;
    int part;
    int position;
    int stateBefore;
    const char* changedAtom; // the atom that gains or loses the hydrogen
    const char* keptAtom;    // an atom that must keep its hydrogens
    std::vector<ProtonationStep> steps;
};

class PDBProtonation : public ::testing::TestWithParam<ProtonationCase>
{
};

TEST_P(PDBProtonation, ChangesOneHydrogenAndReadsTheNewState)
{
    const ProtonationCase& c = GetParam();
    testsupport::ScopedModalAnswers answers;
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedFreedMemoryFill freed;
    ProtonationPeptide peptide(c.file);
    ASSERT_GT(peptide.Data().ResidueCount(), c.position);
    ASSERT_GT(peptide.Atoms()->CountElement(1), 0);
    EXPECT_EQ(peptide.Data().ProtonationState(peptide.Atoms(), c.part, c.position), c.stateBefore);
    const int keptHydrogens = c.keptAtom ? peptide.Hydrogens(c.position, c.keptAtom) : 0;

    for (const ProtonationStep& step : c.steps) {
        SCOPED_TRACE(step.wanted);
        const int atoms = peptide.Atoms()->Count();
        const int hydrogens = c.changedAtom ? peptide.Hydrogens(c.position, c.changedAtom) : 0;
        const std::vector<int> statesBefore = peptide.States();
        // The editors call it on a copy of the structure's data.
        const CPDBData copy = peptide.Data();
        EXPECT_EQ(copy.SetProtonationState(&peptide.molecule, c.part, c.position, step.wanted), step.changed);
        peptide.molecule.Update(false);

        EXPECT_EQ(peptide.Atoms()->Count(), atoms + step.hydrogenChange);
        if (c.changedAtom) {
            EXPECT_EQ(peptide.Hydrogens(c.position, c.changedAtom), hydrogens + step.hydrogenChange);
        }
        EXPECT_EQ(peptide.Data().ProtonationState(peptide.Atoms(), c.part, c.position), step.stateAfter);
        if (!step.changed) {
            EXPECT_EQ(peptide.States(), statesBefore);
        }
    }
    if (c.keptAtom) {
        EXPECT_EQ(peptide.Hydrogens(c.position, c.keptAtom), keptHydrogens);
    }
    EXPECT_TRUE(answers.Asked().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PDBProtonation, PDBProtonation,
    ::testing::Values(
        // A residue inside the chain has no terminus of either kind.
        ProtonationCase { "CentralNTerminus", ProtonationHisPeptide, 1, PeptideLys, 0, "N", nullptr,
                          { { 2, false, 0, 0 }, { 1, false, 0, 0 } } },
        ProtonationCase { "CentralCTerminus", ProtonationHisPeptide, 2, PeptideLys, 0, "C", nullptr,
                          { { 2, false, 0, 0 }, { 1, false, 0, 0 } } },
        ProtonationCase { "AmmoniumNTerminus", ProtonationHisPeptide, 1, PeptideGly, 2, "N", nullptr,
                          { { 2, false, 0, 2 }, { 1, true, -1, 1 } } },
        // The hydrogen goes to the oxygen with the longer bond, whatever its
        // name, and the same one leaves again.
        ProtonationCase { "Carboxylate", ProtonationHisPeptide, 2, PeptideAla, 1, "OXT", "O",
                          { { 1, false, 0, 1 }, { 2, true, 1, 2 }, { 1, true, -1, 1 } } },
        ProtonationCase { "CarboxylateLongerO", ProtonationAspPeptide, 2, AspPeptideAla, 1, "O", "OXT",
                          { { 2, true, 1, 2 }, { 1, true, -1, 1 } } },
        ProtonationCase { "AspartateLongerOxygen", ProtonationAspPeptide, 3, AspPeptideAsp, 1, "OD2", "OD1",
                          { { 2, true, 1, 2 }, { 2, false, 0, 2 }, { 1, true, -1, 1 } } },
        ProtonationCase { "GlycineSideChain", ProtonationHisPeptide, 3, PeptideGly, 0, nullptr, nullptr,
                          { { 2, false, 0, 0 } } },
        ProtonationCase { "HistidineHasNoStateTwo", ProtonationHisPeptide, 3, PeptideHip, 5, "ND1", "NE2",
                          { { 2, false, 0, 5 } } },
        ProtonationCase { "LysineDeprotonated", ProtonationHisPeptide, 3, PeptideLys, 2, "NZ", nullptr,
                          { { 1, true, -1, 1 }, { 1, false, 0, 1 } } },
        // HIE: the ring nitrogen nearer the beta carbon loses its hydrogen.
        ProtonationCase { "HipToHie", ProtonationHisPeptide, 3, PeptideHip, 5, "ND1", "NE2",
                          { { 3, true, -1, 3 } } }),
    [](const ::testing::TestParamInfo<ProtonationCase>& info) { return std::string(info.param.name); });

TEST(PDBProtonationRead, DeprotonatedLysineTakesItsNeutralTemplate)
{
    testsupport::ScopedMessageCapture quiet;
    ProtonationPeptide peptide;
    const CPDBData& data = peptide.Data();
    const CAtom* alpha = data.ResidueAlphaCarbon(PeptideLys + 1, peptide.Atoms());
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetResidueTemplateCode() / 100, 19);
    ASSERT_TRUE(CPDBData(data).SetProtonationState(&peptide.molecule, 3, PeptideLys, 1));
    peptide.molecule.Update(false);
    EXPECT_EQ(alpha->GetResidueTemplateCode() / 100, 27);
}

// A dummy atom on the terminal nitrogen does not count as a neighbour.
TEST(PDBProtonationRead, DummyNeighbourOfTheTerminalNitrogen)
{
    testsupport::ScopedMessageCapture quiet;
    ProtonationPeptide peptide;
    CAtom* nitrogen = peptide.Atom(PeptideGly, "N");
    ASSERT_NE(nitrogen, nullptr);
    ASSERT_EQ(nitrogen->GetBondList().CountHydrogens(), 3);
    const CPDBData before = peptide.Data();
    const CBondList& bonds = nitrogen->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        if (bonds.GetBond(i)->m_SecondAtom->AtomicNumber() == 1) {
            bonds.GetBond(i)->m_SecondAtom->SetAtomicNumber(110);
            break;
        }
    }
    EXPECT_EQ(before.ProtonationState(peptide.Atoms(), 1, PeptideGly), 1);
}

TEST(PDBProtonationRead, OutsideTheTableOrPartsGiveNothing)
{
    testsupport::ScopedMessageCapture quiet;
    ProtonationPeptide peptide;
    const CPDBData& data = peptide.Data();
    for (int position : { -1, 4 }) {
        for (int part = 0; part <= 4; ++part) {
            EXPECT_EQ(data.ProtonationState(peptide.Atoms(), part, position), 0);
            EXPECT_FALSE(data.SetProtonationState(&peptide.molecule, part, position, 2));
        }
    }
    EXPECT_EQ(data.ProtonationState(peptide.Atoms(), 4, PeptideLys), 0);
    EXPECT_FALSE(data.SetProtonationState(&peptide.molecule, 4, PeptideLys, 1));
    EXPECT_FALSE(data.SetProtonationState(&peptide.molecule, 3, PeptideLys, 0));
    EXPECT_FALSE(data.SetProtonationState(nullptr, 3, PeptideLys, 1));
    // Without kinds nothing is a terminus or a side chain.
    CPDBData noKinds = data;
    noKinds.m_ResidueKinds.clear();
    EXPECT_EQ(noKinds.ProtonationState(peptide.Atoms(), 3, PeptideLys), 0);
    EXPECT_EQ(data.ProtonationState(nullptr, 3, PeptideLys), 0);
}

} // namespace
