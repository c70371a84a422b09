// Attaching a result to a molecule: hydrogens by file kind and open option,
// the state after attaching (one undo entry, unmodified, Inquire), the
// intercell question, kept and recomputed bonds, the job description filled
// from an engine result, ownership of replaced records, the trajectory
// caption, a saved file adopted by the group, and the chain records and
// item numbers of an attached PDB structure.

#include "../resultsupport.h"
#include "testsupport.h"

#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "io/engine/connectionduvar.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using testatomlist::AtomRow;
using testresults::EngineRecord;
using testresults::OpenRecords;
using testresults::Record;
using testsupport::ScopedModalAnswers;
using testsupport::ScopedMessageCapture;

namespace {

// Base of the fixtures in this file that attach records. Opened records belong to connections held
// by a global controller, so each test has to leave that controller empty for the next.
class MoleculeResults : public ::testing::Test
{
protected:
    // Connections outlive the molecules of a test body. Left open, they would add to the
    // ConnectionCount that a later test expects to be 0.
    void TearDown() override { testresults::CloseAllConnections(); }

    // Opens the record as a file of the type and attaches it.
    void Attach(CMolecule& molecule, CResultData* record, int fileType, int flags = 0, bool keepBonds = false)
    {
        // A failed ASSERT returns from this helper only, so the calling test goes on with a
        // molecule that has no result. The final true below lets the molecule delete the record it
        // replaces.
        ASSERT_NE(OpenRecords(fileType, flags, { record }), nullptr);
        molecule.SetResultData(record, keepBonds, true);
    }

    static bool Bonded(const CMolecule& molecule, int tag1, int tag2)
    {
        // Tags count from 1 and are not list indices; tag 1 is the atom at index 0.
        const CAtomList* atoms = molecule.GetAtomList();
        return atoms->AreBonded(atoms->AtomByTag(tag1), atoms->AtomByTag(tag2));
    }
};

// ---- Hydrogens and the state after attaching

// A lone carbon misses four hydrogens; a methyl group (carbon with three
// hydrogens) misses one.
const std::initializer_list<AtomRow> LoneCarbon = { { 6, 0, 0, 0 } };
// The three hydrogens sit 1.09 from the carbon at tetrahedral angles, for example sqrt(0.363² +
// 1.028²) = 1.09, which leaves the fourth direction free for the missing one.
const std::initializer_list<AtomRow> Methyl = {
    { 6, 0, 0, 0 }, { 1, 1.09, 0, 0 }, { 1, -0.363, 1.028, 0 }, { 1, -0.363, -0.514, 0.890 }
};

// One row of the hydrogen table. The full count is 5 from either start: 1 + 4 for the lone carbon,
// 4 + 1 for the methyl group.
struct HydrogenCase
{
    const char* name;
    int fileType;
    // Open option for hydrogens: 0 adds them if the file has none, 0x2 does not add them, 0x4 adds
    // them even beside existing ones.
    int flags;
    bool methyl;
    int expectedAtoms;
};

class MoleculeResultHydrogens : public MoleculeResults, public ::testing::WithParamInterface<HydrogenCase>
{
};

TEST_P(MoleculeResultHydrogens, AddsHydrogensByFileKindAndOptionAndEndsUnmodifiedInInquire)
{
    const HydrogenCase& c = GetParam();
    // No answers are scripted, since none of these attachments may raise a dialog; the last check
    // confirms it.
    ScopedModalAnswers answers;
    ScopedMessageCapture quiet;
    CMolecule molecule;
    Attach(molecule, Record(c.methyl ? Methyl : LoneCarbon), c.fileType, c.flags);

    EXPECT_EQ(molecule.GetAtomList()->Count(), c.expectedAtoms);
    EXPECT_FALSE(molecule.IsModified());
    // The single undo entry is the attached state itself. There is nothing before it to return to,
    // so CanUndo is false although the count is 1.
    EXPECT_EQ(molecule.UndoCount(), 1);
    EXPECT_FALSE(molecule.CanUndo());
    EXPECT_EQ(molecule.CurrentActionMode(), int(CMolecule::InquireAction));
    EXPECT_TRUE(answers.Asked().empty());
}

// The methyl rows separate the two options that add: with 0 its three hydrogens block the addition
// and 4 atoms remain, with 0x4 the fourth is added. The last row shows that 0x4 has no effect on
// an engine log.
INSTANTIATE_TEST_SUITE_P(
    ByFileAndOption, MoleculeResultHydrogens,
    ::testing::Values(HydrogenCase{ "PdbIfNonePresentWithout", 11, 0, false, 5 },
                      HydrogenCase{ "PdbIfNonePresentWith", 11, 0, true, 4 },
                      HydrogenCase{ "PdbNo", 11, 0x2, false, 1 },
                      HydrogenCase{ "PdbYesWithHydrogens", 11, 0x4, true, 5 },
                      HydrogenCase{ "MdlIfNonePresent", 19, 0, false, 5 },
                      HydrogenCase{ "Mol2IfNonePresent", 20, 0, false, 5 },
                      HydrogenCase{ "CifNever", 21, 0, false, 1 },
                      HydrogenCase{ "EngineLogNever", 6, 0x4, false, 1 }),
    [](const ::testing::TestParamInfo<HydrogenCase>& info) { return std::string(info.param.name); });

// Hydrogens are added with the first result only. The second attachment uses 0x4, which would give
// 5 atoms on a fresh molecule, and still ends with the bare carbon.
TEST_F(MoleculeResults, ASecondResultOfTheSameMoleculeGetsNoHydrogens)
{
    ScopedMessageCapture quiet;
    CMolecule molecule;
    Attach(molecule, Record(LoneCarbon), 11);
    // Without this the test could pass for the wrong reason, namely that hydrogens were not added
    // at all.
    ASSERT_EQ(molecule.GetAtomList()->Count(), 5);
    Attach(molecule, Record(LoneCarbon), 11, 0x4);
    EXPECT_EQ(molecule.GetAtomList()->Count(), 1);
    // The undo list starts over with each attached result, so the count is 1 again and not 2.
    EXPECT_EQ(molecule.UndoCount(), 1);
    EXPECT_FALSE(molecule.IsModified());
}

// A PDB structure gets chain records from its residues and its atoms their
// item numbers; the record's own PDB data stays as read.
TEST_F(MoleculeResults, APDBStructureGetsChainRecordsAndItemNumbers)
{
    ScopedMessageCapture quiet;
    CResultData* record = Record({ { 6, 0, 0, 0 }, { 6, 4, 0, 0 }, { 6, 8, 0, 0 } });
    CPDBData pdb;
    // Each key holds the residue name, the chain letter and the residue number in fixed columns.
    // Two residues lie in chain A and one in chain B.
    const char* keys[3] = { "ALA A   1 ", "GLY A   2 ", "ALA B   1 " };
    for (int i = 0; i < 3; ++i) {
        pdb.AddResidue(keys[i]);
        CPDBAtomData atom;
        atom.SetResidueFromText(keys[i]);
        // Residue indices count from 1, in the order in which AddResidue was called.
        atom.m_ResidueIndex = i + 1;
        record->atomList->AtomAt(i)->SetPDBData(atom);
    }
    // The helix is given only by its ends, both residue 2 of chain A. Its length and residue name
    // are left out on purpose of the checks below, which expect attaching to fill them in.
    CPDBHelix helix;
    helix.initChainID = helix.endChainID = 'A';
    helix.initSeqNum = 2;
    helix.endSeqNum = 2;
    pdb.m_Helices.append(helix);
    record->atomList->SetPDBData(pdb);

    CMolecule molecule;
    // Option 0x2 keeps hydrogens away, so the atom count stays 3 and the indices below still match
    // the keys.
    Attach(molecule, record, 11, 0x2);

    const CAtomList* atoms = molecule.GetAtomList();
    ASSERT_EQ(atoms->Count(), 3);
    const CPDBData& attached = atoms->GetPDBData();
    // Two chains and one helix make 3 items. Chains come first: item 1 is chain A, item 2 is chain
    // B and item 3 is the helix.
    EXPECT_EQ(attached.SecondaryStructureCount(), 3);
    EXPECT_EQ(attached.SecondaryStructureKindName(2), "Chain");
    // The length counts both ends: 2 - 2 + 1 = 1.
    EXPECT_EQ(attached.m_Helices.value(0).length, 1);
    EXPECT_EQ(attached.m_Helices.value(0).initResName, "GLY");
    EXPECT_EQ(atoms->AtomAt(0)->GetPDBData().m_StructureItems, QVector<int>({ 1 }));
    // The glycine is the one atom in two items, chain A (1) and the helix (3).
    EXPECT_EQ(atoms->AtomAt(1)->GetPDBData().m_StructureItems, QVector<int>({ 1, 3 }));
    EXPECT_EQ(atoms->AtomAt(2)->GetPDBData().m_StructureItems, QVector<int>({ 2 }));
    // The molecule works on its own copy of the PDB data; chain records added there must not show
    // up in the record.
    EXPECT_TRUE(record->atomList->GetPDBData().m_Chains.isEmpty());

    // The state an edit goes back to is the structure as attached, chains
    // and item numbers included.
    molecule.GetAtomList()->AtomAt(2)->Set(6, 9, 0, 0);
    // The edit has to be recorded as an undo step first, because right after attaching there is
    // nothing to undo.
    molecule.Update(true);
    ASSERT_TRUE(molecule.Undo());
    EXPECT_EQ(atoms->GetPDBData().SecondaryStructureCount(), 3);
    EXPECT_EQ(atoms->AtomAt(1)->GetPDBData().m_StructureItems, QVector<int>({ 1, 3 }));
    // The x coordinate was changed from 8 to 9 and must be back at 8.
    EXPECT_DOUBLE_EQ(atoms->AtomAt(2)->Position()[0], 8);
}

// ---- The intercell question

struct IntercellCase
{
    int atoms;
    bool asked;
};

class MoleculeIntercellQuestion : public MoleculeResults, public ::testing::WithParamInterface<IntercellCase>
{
};

TEST_P(MoleculeIntercellQuestion, IsAskedAboveFiveHundredAtomsOfAPeriodicStructure)
{
    // Attaching raises the question itself, so the answer must be scripted beforehand. At 500
    // atoms it stays unused.
    ScopedModalAnswers answers({ 0 });
    ScopedMessageCapture quiet;
    auto* record = new CResultData();
    record->atomList->Reset(GetParam().atoms);
    // A zigzag chain of carbons, which bond one to the next.
    for (int i = 0; i < GetParam().atoms; ++i) {
        // Neighbours are sqrt(1.25² + 0.87²), about 1.52, apart, while second neighbours are 2.5
        // apart.
        record->atomList->AtomAt(i)->Set(6, 1.25 * i, (i % 2) * 0.87, 0);
        record->atomList->AtomAt(i)->SetTag(i + 1);
    }
    // The lattice is what makes the structure periodic; a record without it would not test the
    // question.
    record->pbcData = std::make_unique<CPBCData>();
    record->pbcData->SetLatticeDimension(1, false);
    CMolecule molecule;
    // Type 21 gets no hydrogens, so the count stays exactly at 500 or 501 and the limit is tested
    // where it lies.
    Attach(molecule, record, 21);

    // The lattice must reach the molecule whether or not the question is asked.
    EXPECT_EQ(molecule.GetPBCData()->LatticeDimension(), 1);
    // The caption and text are read from Asked()[0], so the test has to stop here if the count is
    // wrong.
    ASSERT_EQ(answers.Asked().size(), GetParam().asked ? 1u : 0u);
    if (GetParam().asked) {
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("PBC Intercell Bonding"));
        EXPECT_EQ(answers.Asked()[0].text,
                  QStringLiteral("Calculation of intercell bonding for large PBC structures can be relatively "
                                 "time-consuming.\nDo you want to calculate intercell bonds for this PBC structure?"));
    }
}

// The limit is exclusive: 500 atoms pass without a question and 501 are the first to raise it.
INSTANTIATE_TEST_SUITE_P(AroundTheLimit, MoleculeIntercellQuestion,
                         ::testing::Values(IntercellCase{ 500, false }, IntercellCase{ 501, true }));

// ---- Bonds kept or recomputed

struct BondCase
{
    const char* name;
    int element;     // of both result atoms
    double distance; // between them
    bool keepBonds;
    // Whether tags 1 and 2 are bonded after attaching.
    bool bonded;
};

class MoleculeResultBonds : public MoleculeResults, public ::testing::WithParamInterface<BondCase>
{
};

// The molecule holds two hydrogens 3 apart with a bond that no distance
// rule gives; only a result of the same elements with keepBonds keeps it.
TEST_P(MoleculeResultBonds, KeepBondsCopiesTheOldBondsOnlyForTheSameElements)
{
    const BondCase& c = GetParam();
    ScopedMessageCapture quiet;
    CMolecule molecule;
    testatomlist::Fill(*molecule.GetAtomList(), { { 1, 0, 0, 0 }, { 1, 3.0, 0, 0 } });
    testatomlist::Bond(*molecule.GetAtomList(), 1, 2);
    // Type 6 adds no hydrogens, so the result keeps two atoms and tags 1 and 2 name the same pair
    // before and after.
    Attach(molecule, Record({ { c.element, 0, 0, 0 }, { c.element, c.distance, 0, 0 } }), 6, 0, c.keepBonds);

    // The position comes from the result in each case, also when the bonds are kept: the second
    // atom moves from 3.0 to the distance of the row.
    EXPECT_EQ(molecule.GetAtomList()->AtomByTag(2)->Position()[0], c.distance);
    EXPECT_EQ(Bonded(molecule, 1, 2), c.bonded);
}

// Two hydrogens at 3.1 are too far apart for a computed bond, so a bond there can only be the old
// one. Carbons at 3.1 lose it despite keepBonds, and carbons at 1.5 are bonded by distance alone.
INSTANTIATE_TEST_SUITE_P(
    KeptOrRecomputed, MoleculeResultBonds,
    ::testing::Values(BondCase{ "SameElementsKept", 1, 3.1, true, true },
                      BondCase{ "SameElementsRecomputedWithoutKeep", 1, 3.1, false, false },
                      BondCase{ "OtherElementsRecomputedFar", 6, 3.1, true, false },
                      BondCase{ "OtherElementsRecomputedNear", 6, 1.5, true, true }),
    [](const ::testing::TestParamInfo<BondCase>& info) { return std::string(info.param.name); });

// ---- The job description from an engine result

TEST_F(MoleculeResults, EngineResultFillsTheJobDescription)
{
    ScopedMessageCapture quiet;
    CMolecule molecule;
    CDuvarResultData* record = EngineRecord({ { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
    record->title = QStringLiteral("water from the log");
    record->route = QStringLiteral("# hf/3-21g");
    record->chargeAndMultiplicity = QStringLiteral("0 1");
    record->additionalInput = QStringLiteral("extra section\n");
    // The texts must be on the record before this call, since attaching is the moment when they
    // are carried into the job description.
    Attach(molecule, record, 6);

    const CDuvarDialogData* job = molecule.GetDuvarDialogData();
    EXPECT_EQ(job->TitleText(), QStringLiteral("water from the log"));
    EXPECT_EQ(job->AdditionalInput(), QStringLiteral("extra section\n"));
    // The record comes from a log, type 6; only the checkpoint types 7 and 8 set this mark.
    EXPECT_FALSE(job->IsCheckpointSource());
    // The saved description took the active one.
    EXPECT_FALSE(molecule.GetKDDManager()->IsModified());
}

TEST_F(MoleculeResults, PlainResultGivesOnlyItsTitle)
{
    ScopedMessageCapture quiet;
    CMolecule molecule;
    // Text put in before attaching shows whether a record without engine data overwrites more than
    // the title.
    molecule.GetDuvarDialogData()->SetAdditionalInput(QStringLiteral("kept\n"), false, false);
    CResultData* record = Record({ { 2, 0, 0, 0 } });
    record->title = QStringLiteral("helium");
    Attach(molecule, record, 21);
    EXPECT_EQ(molecule.GetDuvarDialogData()->TitleText(), QStringLiteral("helium"));
    EXPECT_EQ(molecule.GetDuvarDialogData()->AdditionalInput(), QStringLiteral("kept\n"));
}

// One row of the scan table: the marks found in the engine result and the job they must lead to.
struct ScanCase
{
    const char* name;
    bool zMatrixScan;
    const char* modRedundant;
    int jobType;
    // Compared only for job type 5, so the -1 of the frozen row is never checked.
    int scanMethod;
};

class MoleculeResultScan : public MoleculeResults, public ::testing::WithParamInterface<ScanCase>
{
};

TEST_P(MoleculeResultScan, EngineScanMarksBecomeARelaxedScanJob)
{
    const ScanCase& c = GetParam();
    ScopedModalAnswers answers;
    ScopedMessageCapture quiet;
    CMolecule molecule;
    CDuvarResultData* record = EngineRecord({ { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
    // The route is the same in each row and names no scan, so the job type can only come from the
    // two marks set below.
    record->route = QStringLiteral("# hf/3-21g");
    record->hasZMatrixScan = c.zMatrixScan;
    record->modRedundantInput = QString::fromLatin1(c.modRedundant);
    Attach(molecule, record, 6);
    EXPECT_EQ(molecule.GetDuvarDialogData()->m_jobType, c.jobType);
    // The scan method has a meaning only for a scan job, which is job type 5.
    if (c.jobType == 5) {
        EXPECT_EQ(molecule.GetDuvarDialogData()->m_scanMethod, c.scanMethod);
    }
}

// The two redundant inputs differ only in the middle line. S 10 0.1 scans the bond between atoms 1
// and 2 in ten steps of 0.1 and gives a scan job; F merely freezes it, and the job type stays 0.
INSTANTIATE_TEST_SUITE_P(
    ZMatrixOrRedundant, MoleculeResultScan,
    ::testing::Values(ScanCase{ "ZMatrix", true, "", 5, 1 },
                      ScanCase{ "RedundantScanCoordinate", false, "7\nB 1 2 S 10 0.1\n8", 5, 2 },
                      ScanCase{ "FrozenCoordinateOnly", false, "7\nB 1 2 F\n8", 0, -1 }),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// One row per engine file type, with the two marks that attaching must leave on the molecule.
struct SourceCase
{
    const char* name;
    int fileType;
    bool checkpointSource;
    // False only for an input file; logs and both checkpoint types count as changed since loading.
    bool changedSinceLoad;
};

class MoleculeResultSource : public MoleculeResults, public ::testing::WithParamInterface<SourceCase>
{
};

TEST_P(MoleculeResultSource, CheckpointAndInputFilesMarkTheMolecule)
{
    const SourceCase& c = GetParam();
    ScopedMessageCapture quiet;
    CMolecule molecule;
    CDuvarResultData* record = EngineRecord({ { 2, 0, 0, 0 } });
    // The same record and route serve each row, so differences in the marks come from the file
    // type alone.
    record->route = QStringLiteral("# hf/3-21g");
    Attach(molecule, record, c.fileType);
    EXPECT_EQ(molecule.GetDuvarDialogData()->IsCheckpointSource(), c.checkpointSource);
    EXPECT_EQ(molecule.ChangedSinceLoad(), c.changedSinceLoad);
}

// The two marks are independent: a log sets only the second, while both checkpoint types set the
// two together.
INSTANTIATE_TEST_SUITE_P(
    ByFileType, MoleculeResultSource,
    ::testing::Values(SourceCase{ "Input", 5, false, false }, SourceCase{ "Log", 6, false, true },
                      SourceCase{ "Checkpoint", 7, true, true }, SourceCase{ "FormattedCheckpoint", 8, true, true }),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

TEST_F(MoleculeResults, CifWithALatticeTakesThePeriodicDefaults)
{
    ScopedMessageCapture quiet;
    CMolecule molecule;
    CDuvarDialogData* job = molecule.GetDuvarDialogData();
    // Periodic is switched off first, so that finding it on afterwards proves that attaching set
    // it.
    job->SetPeriodic(false);
    CResultData* record = Record({ { 2, 0, 0, 0 } });
    record->pbcData = std::make_unique<CPBCData>();
    // A lattice dimension above 0 is needed here; the file type 21 alone is also used above for a
    // plain title-only result.
    record->pbcData->SetLatticeDimension(2, false);
    Attach(molecule, record, 21);
    EXPECT_TRUE(job->IsPeriodic());
    // Density functional PBEPBE on the whole system.
    EXPECT_EQ(job->m_layer[0].m_groundStateModel, 3);
    EXPECT_EQ(job->m_layer[0].m_dftMethod, 6);
}

// ---- Ownership, references and renames

// A record that tells when it is deleted.
class WatchedRecord : public CResultData
{
public:
    // The flag is only pointed to, so it must outlive the record.
    explicit WatchedRecord(bool* deleted) : m_Deleted(deleted) { testatomlist::Fill(*atomList, { { 2, 0, 0, 0 } }); }
    // The molecule deletes the record through a CResultData pointer, and the virtual destructor
    // brings the call here.
    ~WatchedRecord() override { *m_Deleted = true; }

private:
    bool* m_Deleted;
};

TEST_F(MoleculeResults, TheReplacedRecordIsDeletedOnlyWhenAsked)
{
    ScopedMessageCapture quiet;
    // Both flags stand outside the inner block because the last record is deleted when the
    // molecule goes at the end of that block.
    bool firstDeleted = false;
    bool secondDeleted = false;
    auto* first = new WatchedRecord(&firstDeleted);
    auto* second = new WatchedRecord(&secondDeleted);
    {
        CMolecule molecule;
        molecule.SetResultData(first, false, true);
        molecule.SetResultData(first, false, true); // the same record again stays
        EXPECT_FALSE(firstDeleted);
        // With the last argument false the replaced record is only let go. The first record now
        // belongs to the test, which attaches it again further down.
        molecule.SetResultData(second, false, false);
        EXPECT_FALSE(firstDeleted);
        EXPECT_EQ(molecule.ResultData(), second);
        // A null record detaches the current one, and true deletes it: this is how the second
        // record ends.
        molecule.SetResultData(nullptr, false, true);
        EXPECT_TRUE(secondDeleted);
        EXPECT_EQ(molecule.ResultData(), nullptr);
        // Giving the first record back makes the molecule its owner again, so leaving the block
        // frees it.
        molecule.SetResultData(first, false, true);
    }
    EXPECT_TRUE(firstDeleted); // with the molecule
}

TEST_F(MoleculeResults, MoleculesCountOnTheirConnectionUntilTheLastLetsGo)
{
    ScopedMessageCapture quiet;
    CResultData* one = Record({ { 2, 0, 0, 0 } });
    CResultData* two = Record({ { 2, 0, 0, 0 } });
    // One reader holds both records, so the two molecules below share a single connection.
    CConnection* connection = OpenRecords(6, 0, { one, two });
    ASSERT_NE(connection, nullptr);
    CConnCtrl* connections = GlobalConnCtrl();
    // The molecules are held by pointers so that the first can be destroyed while the second still
    // uses the connection.
    auto first = std::make_unique<CMolecule>();
    auto second = std::make_unique<CMolecule>();
    first->SetResultData(one, false, true);
    second->SetResultData(two, false, true);
    // The count goes up per molecule and not per connection: one open file, two references.
    EXPECT_EQ(connections->MoleculeReferenceCount(connection), 2);

    // The first release takes the count from 2 to 1. The connection stays open, and the released
    // record no longer points to it.
    connections->ReleaseMolecule(first.get(), true);
    EXPECT_TRUE(connections->Contains(connection));
    EXPECT_EQ(one->Connection(), nullptr);
    // The released record goes while its reader is still open.
    first.reset();
    // The last reference goes here, and with it the connection.
    connections->ReleaseMolecule(second.get(), true);
    EXPECT_FALSE(connections->Contains(connection));
    // Closing the connection does not take the record along; the molecule still holds it.
    EXPECT_EQ(second->ResultData(), two);
}

TEST_F(MoleculeResults, ARenameToACheckpointBecomesTheParentFile)
{
    ScopedMessageCapture quiet;
    CMolecule molecule;
    CResultData* record = Record({ { 2, 0, 0, 0 } });
    Attach(molecule, record, 6);
    CConnection* connection = record->Connection();
    // The signal below is emitted on this pointer, so the test cannot go on without a connection.
    ASSERT_NE(connection, nullptr);
    // The signal is emitted directly and the paths need not exist. The directory and the suffix
    // are dropped: /new/place/job7.chk gives job7.
    emit connection->FileRenamedSignal(QStringLiteral("/old/run.log"), QStringLiteral("/new/place/job7.chk"));
    EXPECT_EQ(molecule.GetDuvarDialogData()->ParentBaseName(), QStringLiteral("job7"));
    // A rename to something other than a checkpoint leaves the parent as it was, so job7 stays and
    // other is not taken.
    emit connection->FileRenamedSignal(QStringLiteral("/new/place/job7.chk"), QStringLiteral("/new/other.log"));
    EXPECT_EQ(molecule.GetDuvarDialogData()->ParentBaseName(), QStringLiteral("job7"));
}

TEST_F(MoleculeResults, ATrajectoryResultNamesItsTrajectoryInTheCaption)
{
    ScopedMessageCapture quiet;
    CMolGroup group(1);
    // This first molecule is there only to make the next one number 2, the M2 of the caption.
    group.NewMolecule();
    CMolecule* molecule = group.NewMolecule();
    CDuvarResultData* record = EngineRecord({ { 2, 0, 0, 0 } });
    record->trajectoryNumber = 3;
    molecule->SetResultData(record, false, true);
    EXPECT_EQ(molecule->CaptionPrefix(), QStringLiteral("G1:M2 (Traj #3) - "));
    // The new record has no trajectory number set, so the caption must lose the part that came
    // from the old one.
    molecule->SetResultData(EngineRecord({ { 2, 0, 0, 0 } }), false, true);
    EXPECT_EQ(molecule->CaptionPrefix(), QStringLiteral("G1:M2 - "));
}

// ---- Adopting a saved file

class MoleculeAdopt : public MoleculeResults
{
protected:
    // The first molecule of a group of two adopts a file whose reader offers
    // the records.
    void Adopt(std::vector<CResultData*> records, bool takeContents)
    {
        testresults::ScopedReaders readers([records](int type, const QString& name, const CFileOpenInfo& info, bool) {
            return std::unique_ptr<CConnection>(new testresults::CTestConnection(name, info, type, records));
        });
        m_group.MoleculeAt(0)->AdoptSavedFile(QStringLiteral("/saved/file.log"), 6, takeContents);
    }
    // Looks at the molecule's own atoms, in contrast to ResultElement, which looks at the attached
    // record. Comparing the two shows whether contents were taken or only the result. An empty
    // list gives 0.
    int Element(int molecule) const
    {
        const CAtomList* atoms = m_group.MoleculeAt(molecule)->GetAtomList();
        return atoms->Count() > 0 ? atoms->AtomAt(0)->AtomicNumber() : 0;
    }
    // The element of the first atom of the molecule's result; 0 without one.
    int ResultElement(int molecule) const
    {
        const CResultData* result = m_group.MoleculeAt(molecule)->ResultData();
        return result && result->atomList->Count() > 0 ? result->atomList->AtomAt(0)->AtomicNumber() : 0;
    }

    // Carbon and nitrogen mark the two molecules, while the records start with elements 3, 4 and
    // 5, so each check can tell where an atom came from.
    void SetUp() override
    {
        testatomlist::Fill(*m_group.NewMolecule()->GetAtomList(), { { 6, 0, 0, 0 } });
        testatomlist::Fill(*m_group.NewMolecule()->GetAtomList(), { { 7, 0, 0, 0 } });
    }

    // Declared before the group and therefore destroyed after it, so messages are still captured
    // while the molecules go.
    ScopedMessageCapture m_quiet;
    CMolGroup m_group{ 1 };
};

TEST_F(MoleculeAdopt, AsManyStructuresAsMoleculesGoOneToEachAndTheMoleculesStayAsTheyAre)
{
    // Two records meet two molecules, so each molecule gets the record at its own position
    // although only the first one adopts the file.
    Adopt({ Record({ { 3, 0, 0, 0 } }), Record({ { 4, 0, 0, 0 } }) }, false);
    EXPECT_EQ(ResultElement(0), 3);
    EXPECT_EQ(ResultElement(1), 4);
    EXPECT_EQ(Element(0), 6);
    EXPECT_EQ(Element(1), 7);
    EXPECT_FALSE(m_group.MoleculeAt(1)->IsModified());
}

TEST_F(MoleculeAdopt, AFileChangedInTheEditorIsTakenAsItIs)
{
    // With takeContents the atoms of both molecules are replaced too: 6 becomes 3 and 7 becomes 4.
    Adopt({ Record({ { 3, 0, 0, 0 } }), Record({ { 4, 0, 0, 0 } }) }, true);
    EXPECT_EQ(Element(0), 3);
    EXPECT_EQ(Element(1), 4);
}

TEST_F(MoleculeAdopt, OtherwiseOnlyThisMoleculeTakesTheFirst)
{
    // Three records do not match two molecules, so there is no pairing. The adopting molecule gets
    // element 3 as its result and its neighbour none.
    Adopt({ Record({ { 3, 0, 0, 0 } }), Record({ { 4, 0, 0, 0 } }), Record({ { 5, 0, 0, 0 } }) }, false);
    EXPECT_EQ(ResultElement(0), 3);
    EXPECT_EQ(m_group.MoleculeAt(1)->ResultData(), nullptr);
    EXPECT_EQ(Element(0), 6);
}

TEST_F(MoleculeAdopt, AFileWithoutStructuresIsNotKeptOpen)
{
    // The reader opens but offers no records. The connection must be closed again, or the count
    // below would be 1.
    Adopt({}, false);
    EXPECT_EQ(m_group.MoleculeAt(0)->ResultData(), nullptr);
    EXPECT_EQ(Element(0), 6);
    EXPECT_EQ(GlobalConnCtrl()->ConnectionCount(), 0);
}

// A three-structure transition-state input holds the guess geometry last,
// whichever molecule of the group it is: each molecule must get its own
// structure of the file, save after save, and its own geometry again when it
// takes the file's contents.
TEST(MoleculeAdoptTransitionState, EachMoleculeGetsItsOwnStructureWhereverTheGuessIs)
{
    ScopedMessageCapture quiet;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ts.com"));
    // Each round starts with a fresh group, so that the attached results of one guess position do
    // not carry over to the next.
    for (int guess = 1; guess <= 3; ++guess) {
        CMolGroup group(1);
        for (int i = 0; i < 3; ++i) {
            CMolecule* molecule = group.NewMolecule();
            // The second atom lies at z = 0.7, 0.8 or 0.9, which identifies the molecule whose
            // structure was read back.
            testatomlist::Fill(*molecule->GetAtomList(), { { 1, 0, 0, 0 }, { 1, 0, 0, 0.7 + 0.1 * i } });
            // Each molecule of the group needs the qst3 job for the save to write a
            // three-structure input.
            molecule->GetDuvarDialogData()->LoadFromInput(nullptr, "# opt=qst3", "ts", "0 1", nullptr, false, true,
                                                          true);
        }
        // The middle molecule saves, so a mapping that gives the saving molecule the first
        // structure would be noticed.
        CMolecule* saving = group.MoleculeAt(1);
        // The guess is a molecule number counted from 1. With 1, the geometry at 0.7 comes last in
        // the file, so file order and group order differ; with 3 they agree.
        saving->GetDuvarDialogData()->m_tsGuessGeometry = guess;
        // The second pass saves again while the results of the first are still attached, and then
        // also replaces the molecules' own atoms.
        for (const bool takeContents : { false, true }) {
            // WriteKCOM returns false when the file was written.
            ASSERT_FALSE(CConnectionDuvar::WriteKCOM(path.toLocal8Bit().constData(), true, QString(), saving));
            // The file is read back as type 5, an engine input.
            saving->AdoptSavedFile(path, 5, takeContents);
            for (int i = 0; i < 3; ++i) {
                const CMolecule* molecule = group.MoleculeAt(i);
                ASSERT_NE(molecule->ResultData(), nullptr);
                // Both the molecule's own atoms and its record must show the geometry, in both
                // passes; when contents are not taken, the own atoms are simply unchanged.
                for (const CAtomList* atoms : { molecule->GetAtomList(), molecule->ResultData()->atomList.get() }) {
                    ASSERT_EQ(atoms->Count(), 2);
                    // The tolerance allows for the rounding of coordinates in a text file and is
                    // far below the 0.1 between molecules.
                    EXPECT_NEAR(atoms->AtomAt(1)->Position()[2], 0.7 + 0.1 * i, 1e-6)
                        << "guess " << guess << ", taking contents " << takeContents;
                }
            }
        }
        // This test has no fixture to clean up after it, and the next round writes to the same
        // path, so the connections are closed here.
        testresults::CloseAllConnections();
    }
}

} // namespace
