/*
 * Runs the log reader on fixture logs, on fixtures edited in memory and on generated text, and
 * compares the records it builds with the known numbers in that text. The reader does its whole
 * read in the constructor, so a test first looks at the result message or the error list and only
 * then at the records, which are numbered from 1. Records belong to the reader and are looked at
 * while it is alive. Damaged, cut or cancelled input is checked for both the message and what is
 * left loaded. Random input comes from fixed seeds, so a failure can be repeated. The last tests
 * cover two helper functions, a rotation fit and the expansion of number lists.
 */
#include "io/engine/connectionklog.h"

#include "../textfile.h"
#include "dialogs/orbitals/molist.h"
#include "io/connection/connectionfactory.h"
#include "io/connection/loadnote.h"
#include "io/connection/readprogress.h"
#include "io/results/duvarresultdata.h"
#include "io/results/nmrdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "testsupport.h"
#include "utils/core/beep.h"

#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {

QString LogFixture(const char* name)
{
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/io/klog/") + QLatin1String(name);
}

// Gives the raw bytes, so a test can change one detail of a good log and hand the result to
// TextFile without touching the fixture.
QByteArray LogFixtureText(const char* name)
{
    QFile file(LogFixture(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Keeps the reader together with the message taken from it. Record and Atoms return borrowed
// pointers, which are good only while this object holds the reader.
struct LogResult
{
    std::unique_ptr<CConnectionKLOG> reader;
    std::unique_ptr<CError> message;
    // Structure numbers start at 1, as in GetResultData. The record is used without a null check,
    // so a test must first make sure that the structure was loaded.
    CDuvarResultData* Record(int structure = 1) const
    {
        return reader->GetResultData(structure)->AsDuvarResultData();
    }
    CAtomList* Atoms(int structure = 1) const { return Record(structure)->atomList.get(); }
};

// With flags left at 0 an optimisation gives its last geometry; with 1 it gives every step.
LogResult ReadLog(const QString& path, int flags = 0)
{
    LogResult result;
    result.reader = std::make_unique<CConnectionKLOG>(path, CFileOpenInfo(path, CConnectionKLOG::FileTypeCode, flags));
    // The message is moved out of the reader to the caller. Null means that the read ended with
    // nothing to tell.
    result.message = result.reader->TakeResultMessage();
    return result;
}

// Lists the partition kinds in file order, so a test can compare the whole sequence at once and
// notice a missing, extra or misplaced section.
std::vector<int> Kinds(const CConnectionKLOG& reader)
{
    std::vector<int> kinds;
    for (const LogPartition& p : reader.Partitions())
        kinds.push_back(p.kind);
    return kinds;
}

} // namespace

TEST(ConnectionKLOG, FactoryMakesTheLogReaderForCodeSix)
{
    TextFile file(LogFixtureText("sp.log"), QStringLiteral("sp.log"));
    std::unique_ptr<CConnection> reader = NewConnection(6, file.Path(), CFileOpenInfo(file.Path(), 6, 0), true);
    // The cast proves which class was made; the file type alone would only repeat the code passed
    // in.
    ASSERT_NE(dynamic_cast<CConnectionKLOG*>(reader.get()), nullptr);
    EXPECT_EQ(reader->FileType(), 6);
}

TEST(ConnectionKLOG, SinglePointGivesOneStructureWithEverythingItPrinted)
{
    // The whole scan, before selection, is Start, Link1, Geometry, Keyword,
    // Geometry, Archive, Geometry, End; selection keeps all but the ends.
    LogResult r = ReadLog(LogFixture("sp.log"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    EXPECT_EQ(r.reader->StructureCount(), 1);
    EXPECT_EQ(Kinds(*r.reader), (std::vector<int>{ LogLink1, LogGeometry, LogKeyword, LogGeometry, LogArchive,
                                                   LogGeometry }));
    CDuvarResultData* record = r.Record();
    EXPECT_EQ(record->link0, QStringLiteral("%chk=water.chk\n%mem=100MB\n"));
    // The trailing space is part of the stored text, as it is in the energy label below, so code
    // that compares these strings has to allow for it.
    EXPECT_EQ(record->chargeAndMultiplicity, QStringLiteral("0 1 "));
    EXPECT_EQ(record->jobType, 1); // "SP" from the archive
    EXPECT_EQ(record->method, QStringLiteral("RHF"));
    EXPECT_EQ(record->basisSet, QStringLiteral("STO-3G"));
    EXPECT_EQ(record->title, QStringLiteral("title line"));
    EXPECT_DOUBLE_EQ(record->energy, -74.9629);
    EXPECT_EQ(record->energyLabel, QStringLiteral("E(RHF) "));
    EXPECT_EQ(record->pointGroup, QStringLiteral("C02V"));
    ASSERT_EQ(r.Atoms()->Count(), 3);
    EXPECT_DOUBLE_EQ(r.Atoms()->AtomAt(0)->Position()[2], 0.11);
    EXPECT_DOUBLE_EQ(r.Atoms()->AtomAt(1)->Position()[1], 0.76);
    // The archive's dipole is in atomic units: 1.0 is 2.5418 Debye.
    EXPECT_NEAR(record->dipole[2], 2.5418, 1e-12);
    EXPECT_NEAR(record->dipoleMagnitude, 2.5418, 1e-12);
    EXPECT_TRUE(record->hasMullikenCharges);
    EXPECT_DOUBLE_EQ(r.Atoms()->AtomAt(0)->GetMMData().Charge(0), -0.36);
    EXPECT_DOUBLE_EQ(r.Atoms()->AtomAt(2)->GetMMData().Charge(0), 0.18);
    EXPECT_TRUE(record->cpuTime.startsWith(QLatin1String("Job cpu time:")));
}

TEST(ConnectionKLOG, MP2EnergyAndLabelReplaceTheSCFAndArchiveOnes)
{
    // The archive's "HF=" and the "SCF Done:" line come first; the later
    // "EUMP2 =" line, in Fortran exponents, gives the structure its energy.
    LogResult r = ReadLog(LogFixture("mp2.log"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    ASSERT_EQ(r.reader->StructureCount(), 1);
    EXPECT_DOUBLE_EQ(r.Record()->energy, -75.0040365);
    EXPECT_EQ(r.Record()->energyLabel, QStringLiteral("E(MP2)"));
}

TEST(ConnectionKLOG, RestrictedOrbitalsAreDoublyOccupiedAndTouchingNegativeValuesSeparate)
{
    LogResult r = ReadLog(LogFixture("sp.log"));
    ASSERT_EQ(r.message, nullptr);
    CDuvarResultData* record = r.Record();
    ASSERT_NE(record->alphaMOs, nullptr);
    // A restricted calculation has one set of orbitals, so the beta list has to be absent and not
    // a copy of the alpha one.
    EXPECT_EQ(record->betaMOs, nullptr);
    const CMOList& mos = *record->alphaMOs;
    ASSERT_EQ(mos.Count(), 7);
    EXPECT_DOUBLE_EQ(mos.Energy(0), -20.25);
    EXPECT_DOUBLE_EQ(mos.Energy(1), -11.26); // "-20.25-11.26" is two values
    EXPECT_DOUBLE_EQ(mos.Energy(6), 0.69);
    // Water has ten electrons. Two in each orbital fill indexes 0 to 4, and the last two of the
    // seven stay empty.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(mos.Occupation(i), i < 5 ? CMOList::Double : CMOList::Empty) << i;
    EXPECT_EQ(mos.Symmetry(0), QStringLiteral("a1"));
    EXPECT_EQ(mos.Symmetry(6), QStringLiteral("b2"));
}

TEST(ConnectionKLOG, OptimisationGivesTheLastGeometryOrEveryStepWhenAsked)
{
    // Without the flag the result is the third and last step: energy -74.0 - 0.3 and oxygen height
    // 0.11 + 0.03.
    LogResult last = ReadLog(LogFixture("opt.log"));
    ASSERT_EQ(last.message, nullptr);
    EXPECT_EQ(last.reader->StructureCount(), 1);
    EXPECT_DOUBLE_EQ(last.Record()->energy, -74.3);
    EXPECT_DOUBLE_EQ(last.Atoms()->AtomAt(0)->Position()[2], 0.14);
    EXPECT_EQ(last.Record()->jobType, 2);

    LogResult every = ReadLog(LogFixture("opt.log"), 1);
    ASSERT_EQ(every.message, nullptr);
    ASSERT_EQ(every.reader->StructureCount(), 3);
    for (int step = 1; step <= 3; ++step) {
        // Step 2, for example, must give -74.2 here and a height of 0.13 below. The comparison
        // allows a few units in the last place, because the expected value is computed while the
        // reader's comes from decimal text.
        EXPECT_DOUBLE_EQ(every.Record(step)->energy, -74.0 - 0.1 * step) << step;
        EXPECT_DOUBLE_EQ(every.Atoms(step)->AtomAt(0)->Position()[2], 0.11 + 0.01 * step) << step;
        EXPECT_TRUE(every.Record(step)->hasOptimization);
    }
}

TEST(ConnectionKLOG, FrozenAtomHasNoDisplacementLineAndZeroDisplacements)
{
    LogResult r = ReadLog(LogFixture("freq.log"));
    ASSERT_EQ(r.message, nullptr);
    CDuvarResultData* record = r.Record();
    ASSERT_TRUE(record->HasVibrations());
    const CVibData* set = record->VibData(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->numModes, 3);
    // An imaginary frequency is printed as a negative number, so the -1700 of the first mode is
    // the one counted here.
    EXPECT_EQ(set->numImaginary, 1);
    EXPECT_DOUBLE_EQ(set->maxIRIntensity, 70.0);
    EXPECT_EQ(set->flags & CVibData::IRIntensities, CVibData::IRIntensities);
    EXPECT_DOUBLE_EQ(set->modes[0].frequency, -1700.0);
    EXPECT_DOUBLE_EQ(set->modes[2].forceConstant, 9.5);
    // Modes are stored from index 0 but keep the number printed in the log, which starts at 1.
    EXPECT_EQ(set->modes[1].modeNumber, 2);
    // atom 2 (index 1) is frozen: zeros; atom 3 took the second line
    for (int c = 0; c < 3; ++c)
        EXPECT_DOUBLE_EQ(set->modes[0].displacements[std::size_t(3 + c)], 0.0);
    // Displacements lie in one row of x, y, z for each atom, so the index is 3 * atom + component.
    // Index 7 is 3 * 2 + 1, the y value of the third atom; index 2 below is the z value of the
    // first.
    EXPECT_DOUBLE_EQ(set->modes[0].displacements[7], -0.43);
    EXPECT_DOUBLE_EQ(set->modes[2].displacements[8], 0.43);
    EXPECT_DOUBLE_EQ(set->modes[1].displacements[2], -0.05);
}

TEST(ConnectionKLOG, VibrationValuesBeyondTheModesOfTheSetAreRefused)
{
    // Two atoms have 6 modes; a block of 8 frequencies must not be stored.
    QByteArray text = " Entering Link 1 = l1\n"
                      "                          Input orientation:\n -----\n h\n h\n -----\n"
                      "      1          1           0        0.000000    0.000000    0.370000\n"
                      "      2          1           0        0.000000    0.000000   -0.370000\n"
                      " ---------------------------------------------------------------------\n"
                      " and normal coordinates:\n"
                      " Frequencies --  1 2 3 4 5 6 7 8\n"
                      " Normal termination of Korvane\n";
    TextFile file(text, QStringLiteral("big.log"));
    CConnectionKLOG reader(file.Path(), CFileOpenInfo(file.Path(), 6, 0), true);
    // The excess block counts as a warning, so the structure still loads; the record must then
    // have no vibration set at all, not one that is partly filled.
    EXPECT_EQ(reader.ErrorList().CountErrors(), 0);
    EXPECT_EQ(reader.ErrorList().CountWarnings(), 2); // the section's and the block's
    CResultData* record = reader.GetResultData(1);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->HasVibrations());
    EXPECT_EQ(record->VibDataCount(), 0);
}

TEST(ConnectionKLOG, VibrationsAfterAGeometryWithMoreAtomsGetASetOfThatSize)
{
    // The set made for two atoms must not take the lines of four.
    const QByteArray orientation2 = "                          Input orientation:\n -----\n h\n h\n -----\n"
                                    "      1          1           0        0.000000    0.000000    0.370000\n"
                                    "      2          1           0        0.000000    0.000000   -0.370000\n"
                                    " ---------------------------------------------------------------------\n";
    const QByteArray orientation4 = "                          Input orientation:\n -----\n h\n h\n -----\n"
                                    "      1          1           0        0.000000    0.000000    0.370000\n"
                                    "      2          1           0        0.000000    0.000000   -0.370000\n"
                                    "      3          1           0        0.000000    2.000000    0.370000\n"
                                    "      4          1           0        0.000000    2.000000   -0.370000\n"
                                    " ---------------------------------------------------------------------\n";
    // The same heading serves both sections. The displacement lines that follow it differ in
    // number, two the first time and four the second.
    const QByteArray section = " and normal coordinates:\n"
                               "                      1\n"
                               "                     SGG\n"
                               " Frequencies --  4400.0000\n"
                               "  Atom  AN      X      Y      Z\n";
    // The order matters: the small geometry and its modes come first, so a set sized for two atoms
    // already exists when the table of four arrives.
    QByteArray text = " Entering Link 1 = l1\n" + orientation2 + section
                      + "     1   1     0.00   0.00   0.71\n     2   1     0.00   0.00  -0.71\n \n" + orientation4
                      + section
                      + "     1   1     0.00   0.00   0.50\n     2   1     0.00   0.00  -0.50\n"
                        "     3   1     0.00   0.00   0.50\n     4   1     0.00   0.00  -0.50\n \n"
                        "                     -------------------\n"
                        " Normal termination of Korvane\n";
    TextFile file(text, QStringLiteral("grown.log"));
    CConnectionKLOG reader(file.Path(), CFileOpenInfo(file.Path(), 6, 0), true);
    // This goes over every record, not just the last, because the sizes must agree wherever a
    // record has both atoms and modes. Records without one of them are passed over.
    for (int i = 1; i <= reader.RecordCount(); ++i) {
        CResultData* record = reader.GetResultData(i);
        const CDuvarResultData* duvar = record ? record->AsDuvarResultData() : nullptr;
        const CVibData* set = record ? record->VibData(0) : nullptr;
        if (!set || !duvar || !duvar->atomList)
            continue;
        for (const CVibMode& mode : set->modes)
            EXPECT_EQ(mode.displacements.size(), std::size_t(3 * set->numAtoms));
        EXPECT_EQ(duvar->atomList->Count(), set->numAtoms) << "record " << i;
    }
    const CResultData* last = reader.GetResultData(reader.RecordCount());
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->VibData(0), nullptr);
    EXPECT_EQ(last->VibData(0)->numAtoms, 4);
    // Index 11 is 3 * 3 + 2, the z value of the fourth atom. It would lie outside a set made for
    // two atoms, whose modes hold six values.
    EXPECT_DOUBLE_EQ(last->VibData(0)->modes[0].displacements[11], -0.5);
}

TEST(ConnectionKLOG, ReactionPathTurnsTheReversePointsNegativeAndSorts)
{
    LogResult r = ReadLog(LogFixture("irc.log"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    ASSERT_EQ(r.reader->StructureCount(), 5);
    // The points are expected in ascending order of the path coordinate, with the reverse branch
    // below zero and the starting structure in the middle.
    const double expected[] = { -0.2, -0.1, 0.0, 0.1, 0.2 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(r.Record(i + 1)->seriesCoordinate, expected[i], 1e-12) << i;
        // each point keeps its own geometry: H-H distance 2 (0.37 + |rc|)
        EXPECT_NEAR(r.Atoms(i + 1)->AtomAt(0)->Position()[2], 0.37 + std::fabs(expected[i]), 1e-9) << i;
        EXPECT_TRUE(r.Record(i + 1)->hasIRC);
    }
    EXPECT_EQ(r.Record()->jobType, 13);
}

TEST(ConnectionKLOG, RigidScanArchiveEnergiesGoToTheRecordsInOrder)
{
    LogResult r = ReadLog(LogFixture("scan.log"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    ASSERT_EQ(r.reader->StructureCount(), 11);
    for (int i = 1; i <= 11; ++i) {
        // The records run from -1.01 to -1.11 while the distance grows from 0.70 to 1.20. An
        // energy shifted by one record would therefore miss by 0.01 everywhere.
        EXPECT_DOUBLE_EQ(r.Record(i)->energy, -1.0 - 0.01 * i) << i;
        EXPECT_TRUE(r.Record(i)->hasScan);
        EXPECT_NEAR(r.Atoms(i)->AtomAt(1)->Position()[2], 0.70 + 0.05 * (i - 1), 1e-9) << i;
    }
    EXPECT_EQ(r.Record()->jobType, 10);
}

TEST(ConnectionKLOG, TrajectoryQuestionBeepsAtABadAnswerAndReadsTheChosenTrajectory)
{
    // Two accepted answers are queued because the first typed text is refused and the question
    // comes again.
    testsupport::ScopedModalAnswers answers({ QDialog::Accepted, QDialog::Accepted });
    QStringList typed = { QStringLiteral("x"), QStringLiteral("2") };
    QStringList prompts;
    // The inspector fills the field while the dialog is open, once for each showing. The check for
    // an empty list keeps takeFirst() from running if the question were asked a third time.
    answers.SetInspector([&](QDialog& dialog) {
        prompts << dialog.windowTitle();
        if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("enter_input")); field && !typed.isEmpty())
            field->setText(typed.takeFirst());
    });
    // The counter is not reset between tests, so the beeps of this read are found as a difference.
    const int beeps = BeepCount();
    LogResult r = ReadLog(LogFixture("bomd.log"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    EXPECT_EQ(prompts, (QStringList{ QStringLiteral("Which Trajectory?"), QStringLiteral("Which Trajectory?") }));
    EXPECT_EQ(BeepCount() - beeps, 1);
    EXPECT_EQ(r.reader->SelectedTrajectory(), 2);
    ASSERT_EQ(r.reader->StructureCount(), 2);
    // Two structures are expected, both from the chosen trajectory; the trajectory number below
    // shows that they were not taken from the first one.
    EXPECT_DOUBLE_EQ(r.Record(1)->energy, -2.2);
    EXPECT_DOUBLE_EQ(r.Record(2)->energy, -2.3);
    EXPECT_DOUBLE_EQ(r.Record(2)->time, 0.3);
    EXPECT_EQ(r.Record(1)->trajectoryNumber, 2);
    // trajectory coordinates are in bohr
    EXPECT_NEAR(r.Atoms(1)->AtomAt(0)->Position()[2], 0.529177249, 1e-12);
}

TEST(ConnectionKLOG, TrajectoryQuestionClosedUnansweredCancels)
{
    testsupport::ScopedModalAnswers answers; // closed unanswered
    LogResult r = ReadLog(LogFixture("bomd.log"));
    ASSERT_NE(r.message, nullptr);
    // A cancelled question is reported as information and not as an error, and nothing read up to
    // then is kept.
    EXPECT_EQ(r.message->Severity(), CError::Information);
    EXPECT_TRUE(r.message->Text().contains(QLatin1String("Operation canceled by user")));
    EXPECT_EQ(r.reader->RecordCount(), 0);
}

TEST(ConnectionKLOG, ExcitedStatesRotatoryStrengthsAndShieldings)
{
    LogResult r = ReadLog(LogFixture("spectra.log"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    CDuvarResultData* record = r.Record();
    ASSERT_TRUE(record->HasUVVis());
    const CUVVisTable* table = record->UVVisData();
    ASSERT_EQ(table->Count(), 10);
    // The flags are compared as a whole, so a missing bit fails and so does an extra one.
    EXPECT_EQ(table->flags, 5 | 2);
    EXPECT_DOUBLE_EQ(table->states[0].energy, 5.5);
    EXPECT_DOUBLE_EQ(table->states[9].oscillatorStrength, 0.1);
    EXPECT_DOUBLE_EQ(table->states[3].rotatoryStrength, 2.0);
    EXPECT_TRUE(table->states[0].label.startsWith(QLatin1String("Singlet-A1")));

    ASSERT_TRUE(record->hasNMRData);
    ASSERT_EQ(record->nmrData->size(), 1u);
    const NmrDataSet& set = *record->nmrData->front();
    EXPECT_EQ(set.method, QStringLiteral("SCF GIAO Magnetic shielding"));
    // Shielding entries are indexed by atom number, so atoms[1] is the first atom. This differs
    // from the atom list, which starts at 0.
    EXPECT_DOUBLE_EQ(set.atoms[1].isotropic, 328.0);
    EXPECT_EQ(set.atoms[3].atomicNumber, 1);
    // The tensor is held through a pointer, so it is checked before its values are read.
    ASSERT_NE(set.atoms[2].tensor, nullptr);
    EXPECT_DOUBLE_EQ(set.atoms[2].tensor->eigenvalues[2], 354.0);
    EXPECT_DOUBLE_EQ(set.atoms[2].tensor->eigenvectors[1][1], 1.0);
}

// Logs as current engines write them: a frequency job (charges under the
// current headings, a polarizability's dipole-orientation table, an archive
// entry whose forces follow a double separator), an open-shell excited-state
// job and a shielding job.
struct CurrentChargeCase
{
    const char* name;
    const char* fixture;
    int kind; // CMMData charge slot: 0 Mulliken, 1 APT
    double charges[3];
};

class ConnectionKLOGCurrentCharges : public testing::TestWithParam<CurrentChargeCase>
{
};

TEST_P(ConnectionKLOGCurrentCharges, AreReadFromTheTableOfEveryAtomNotTheSummedOne)
{
    const CurrentChargeCase& c = GetParam();
    LogResult r = ReadLog(LogFixture(c.fixture));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    // Each kind of charge has its own flag on the record, and that flag has to be set along with
    // the values in the slot.
    EXPECT_TRUE(c.kind == 0 ? r.Record()->hasMullikenCharges : r.Record()->hasAPTCharges);
    ASSERT_EQ(r.Atoms()->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(r.Atoms()->AtomAt(i)->GetMMData().Charge(c.kind), c.charges[i]) << i;
}

// The three values tell the tables apart. If the hydrogen charges were added to the oxygen, the
// first case would give -0.366 + 0.183 + 0.183 = 0 in place of -0.366. The last case adds up to 1
// and not to 0.
INSTANTIATE_TEST_SUITE_P(
    Headings, ConnectionKLOGCurrentCharges,
    testing::Values(CurrentChargeCase{ "mulliken", "freq-current.log", 0, { -0.366, 0.183, 0.183 } },
                    CurrentChargeCase{ "apt", "freq-current.log", 1, { -0.52, 0.26, 0.26 } },
                    CurrentChargeCase{ "mulliken_with_spin", "td-current.log", 0, { 0.1, 0.45, 0.45 } }),
    [](const testing::TestParamInfo<CurrentChargeCase>& info) { return std::string(info.param.name); });

TEST(ConnectionKLOG, DipoleOrientationTableIsNoGeometry)
{
    // The table of a polarizability holds atomic numbers and bohr values in
    // four columns; the structure is the input orientation's.
    LogResult r = ReadLog(LogFixture("freq-current.log"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    ASSERT_EQ(r.reader->StructureCount(), 1);
    // Count, element and position are all checked, because a table wrongly taken as a geometry
    // could replace any of them.
    ASSERT_EQ(r.Atoms()->Count(), 3);
    EXPECT_EQ(r.Atoms()->AtomAt(0)->AtomicNumber(), 8);
    EXPECT_DOUBLE_EQ(r.Atoms()->AtomAt(0)->Position()[2], 0.11);
    EXPECT_DOUBLE_EQ(r.Atoms()->AtomAt(2)->Position()[1], -0.76);
}

class ConnectionKLOGArchiveForces : public testing::TestWithParam<bool>
{
};

TEST_P(ConnectionKLOGArchiveForces, FollowTheForceConstantsAfterOneSeparatorOrTwo)
{
    QByteArray text = LogFixtureText("freq-current.log");
    // Each pair of backslashes in the literal is one character in the log. The fixture thus has
    // two separators before 0.0003, and the false case takes one away.
    if (!GetParam())
        text.replace("0.\\\\0.0003", "0.\\0.0003"); // the older single separator
    TextFile file(text, QStringLiteral("freq.log"));
    CConnectionKLOG reader(file.Path(), CFileOpenInfo(file.Path(), 6, 0), true);
    EXPECT_EQ(reader.ErrorList().CountErrors(), 0);
    // A misplaced separator would shift the fields after it, so the absence of warnings matters as
    // much as the two values.
    EXPECT_EQ(reader.ErrorList().CountWarnings(), 0);
    const CDuvarResultData* record = reader.GetResultData(1)->AsDuvarResultData();
    EXPECT_NEAR(record->rmsGradientNorm, 0.0003, 1e-15);
    EXPECT_DOUBLE_EQ(record->energy, -74.9629);
}

INSTANTIATE_TEST_SUITE_P(Separators, ConnectionKLOGArchiveForces, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "double" : "single");
                         });

struct ExcitedTotalCase
{
    const char* name;
    const char* label;
};

class ConnectionKLOGExcitedTotal : public testing::TestWithParam<ExcitedTotalCase>
{
};

TEST_P(ConnectionKLOGExcitedTotal, IsTheEnergyOfTheStructure)
{
    QByteArray text = LogFixtureText("td-current.log");
    // The fixture carries the label of the first case, so that case leaves the text as it was. The
    // others put their label in its place and keep the number, which is why one energy serves all
    // four.
    text.replace("E(TD-HF/TD-DFT)", GetParam().label);
    TextFile file(text, QStringLiteral("td.log"));
    LogResult r = ReadLog(file.Path());
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    EXPECT_DOUBLE_EQ(r.Record()->energy, -74.5581273);
    // The label must be stored exactly as the log prints it, in whichever of the four spellings.
    EXPECT_EQ(r.Record()->energyLabel, QLatin1String(GetParam().label));
}

INSTANTIATE_TEST_SUITE_P(Labels, ConnectionKLOGExcitedTotal,
                         testing::Values(ExcitedTotalCase{ "td_current", "E(TD-HF/TD-DFT)" },
                                         ExcitedTotalCase{ "tda_current", "E(CIS/TDA)" },
                                         ExcitedTotalCase{ "td_older", "E(TD-HF/TD-KS)" },
                                         ExcitedTotalCase{ "cis_older", "E(CIS)" }),
                         [](const testing::TestParamInfo<ExcitedTotalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ConnectionKLOG, ShieldingsWithTensorLinesUnderEachAtomGiveEveryAtom)
{
    LogResult r = ReadLog(LogFixture("nmr-current.log"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    CDuvarResultData* record = r.Record();
    ASSERT_TRUE(record->hasNMRData);
    ASSERT_EQ(record->nmrData->size(), 1u);
    const NmrDataSet& set = *record->nmrData->front();
    EXPECT_EQ(set.method, QStringLiteral("SCF GIAO Magnetic shielding"));
    const double isotropic[] = { 328.0, 31.0, 32.0 };
    const int elements[] = { 8, 1, 1 };
    // The loop runs over atom numbers, which are also the indexes into the shielding set; the two
    // arrays of expected values start at 0, hence the minus one.
    for (int atom = 1; atom <= 3; ++atom) {
        EXPECT_EQ(set.atoms[std::size_t(atom)].atomNumber, atom);
        EXPECT_EQ(set.atoms[std::size_t(atom)].atomicNumber, elements[atom - 1]);
        EXPECT_DOUBLE_EQ(set.atoms[std::size_t(atom)].isotropic, isotropic[atom - 1]);
    }
}

TEST(ConnectionKLOG, SCFEnergyThatDoesNotReadIsNoEnergy)
{
    // The engine prints stars for an energy it cannot print; the numbers
    // further on the line are the cycle count.
    QByteArray text = LogFixtureText("sp.log");
    // The replacement stays within its line, so the line numbers of the log do not move and the
    // message can be checked for the exact line.
    text.replace("E(RHF) =  -74.9629   A.U.", "E(RHF) =  ************   A.U.");
    TextFile file(text, QStringLiteral("stars.log"));
    LogResult r = ReadLog(file.Path());
    ASSERT_NE(r.message, nullptr);
    // The read must fail here. Taking the next number on the line would quietly store a cycle
    // count as the energy.
    EXPECT_EQ(r.message->Severity(), CError::Error);
    EXPECT_TRUE(r.message->Text().contains(QLatin1String("Unable to read data item")));
    EXPECT_TRUE(r.message->Text().contains(QLatin1String("Line Number 37"))) << r.message->Text().toStdString();
}

// A log whose job is still running, read while the engine writes the third
// step's coordinate table: cut at every kind of place in that table. The
// table is left out whole; the two steps before it load as they were, and
// the reader says the file ends early.
struct CutTableCase
{
    const char* name;
    const char* cutAfter; // text of the third table the file ends with
};

class ConnectionKLOGCutTable : public testing::TestWithParam<CutTableCase>
{
};

TEST_P(ConnectionKLOGCutTable, IsLeftOutAndTheStepsBeforeItLoad)
{
    const QByteArray whole = LogFixtureText("opt.log");
    // The search starts behind the marker of the second step, so it finds the heading of the third
    // table and not an earlier one with the same words.
    const int third = whole.indexOf("Input orientation:", whole.indexOf("Step number   2"));
    ASSERT_GT(third, 0);
    // All three tables share their heading and column text, so the place of the cut has to be
    // looked for from the third heading onwards.
    const int cut = whole.indexOf(GetParam().cutAfter, third);
    ASSERT_GT(cut, 0);
    // The length of the searched text is added because the file must end just after it; the
    // position alone would cut in front of it.
    TextFile file(whole.left(cut + int(std::strlen(GetParam().cutAfter))), QStringLiteral("running.log"));
    CConnectionKLOG reader(file.Path(), CFileOpenInfo(file.Path(), 6, 1), false);
    std::unique_ptr<CError> message = reader.TakeResultMessage();
    // A table that is cut off is no error. The read succeeds without a message, and the early end
    // is told through the load note below.
    ASSERT_EQ(message, nullptr) << message->GetFullText().toStdString();
    ASSERT_EQ(reader.StructureCount(), 2);
    for (int step = 1; step <= 2; ++step) {
        const CDuvarResultData* record = reader.GetResultData(step)->AsDuvarResultData();
        ASSERT_EQ(record->atomList->Count(), 3) << step;
        EXPECT_DOUBLE_EQ(record->atomList->AtomAt(0)->Position()[2], 0.11 + 0.01 * step) << step;
        EXPECT_DOUBLE_EQ(record->atomList->AtomAt(2)->Position()[1], -0.76) << step;
        EXPECT_DOUBLE_EQ(record->energy, -74.0 - 0.1 * step) << step;
    }
    // Counting the line feeds before the heading gives the number of lines above it; adding one
    // gives the heading's own line, counted from 1.
    const int headingLine = int(whole.left(third).count('\n')) + 1;
    EXPECT_EQ(ConnectionLoadNote(&reader),
              QStringLiteral("File ends early: the coordinate table at line %1 is incomplete and was left out")
                  .arg(headingLine));
}

// Two places are easy to misjudge. A cut at "-0.7" leaves a valid number that is not the real
// -0.760000, and a cut before the closing line leaves three full atom lines with no sign that a
// fourth will not follow. Both tables must be left out.
INSTANTIATE_TEST_SUITE_P(
    Places, ConnectionKLOGCutTable,
    testing::Values(CutTableCase{ "after_heading", "Input orientation:\n" },
                    CutTableCase{ "inside_header", "Coordinates (Angstroms)\n" },
                    CutTableCase{ "after_two_atoms", "0.760000   -0.470000\n" },
                    CutTableCase{ "inside_an_atom_line", "      3          1           0        0.000000   -0.7" },
                    CutTableCase{ "before_the_closing_line", "-0.760000   -0.470000\n" }),
    [](const testing::TestParamInfo<CutTableCase>& info) { return std::string(info.param.name); });

// Lines made of the markers that end a geometry table (in any mix of case,
// whole or cut short), atom-line text, line ends and Latin-1 letters, of
// every length: the line as read ends the table exactly when a case-blind
// text search finds a marker in it.
TEST(ConnectionKLOG, GeometryEndsWhereACaseBlindSearchFindsAMarker)
{
    // The log itself does not matter here; the test needs a loaded reader whose two line checks it
    // can call.
    LogResult r = ReadLog(LogFixture("sp.log"));
    ASSERT_EQ(r.message, nullptr);
    const std::vector<std::string> markers = { "Variables:", "Variable:", "Leave Link", "Constants:", "Constant:",
                                               "----------" };
    // Some pieces build a marker only when they meet: "Variable" and "s:", or "Leave", a space and
    // "Link". Nine dashes are one short of the marker, so a single dash beside them decides the
    // answer.
    const std::vector<std::string> noise = { " ", "      ", "1", "6", "0", "-1.250000", "0.000000", "-", "---------",
        ":", "k", "K", "Link", "Leave", "Variable", "Constant", "s:", "\r\n", "\n", "\t", "\xe9", "\xb5", "\xff", "\x80" };
    // This is the plain and slow form of the rule, against which the reader's own checks are
    // compared.
    const auto byTextSearch = [&markers](const QString& line) {
        for (const std::string& marker : markers) {
            if (line.contains(QLatin1String(marker.c_str()), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    // The seed is fixed, so a line that fails comes up again in the next run.
    std::mt19937 random(146);
    int ends = 0;
    for (int trial = 0; trial < 40000; ++trial) {
        std::string line;
        const int pieces = int(random() % 24);
        for (int k = 0; k < pieces; ++k) {
            if (random() % 8 == 0) {
                std::string marker = markers[random() % markers.size()];
                // About one marker in three is shortened by a random amount. The remainder is
                // always smaller than the length, so at least one character stays.
                marker.resize(marker.size() - (random() % 3 == 0 ? random() % marker.size() : 0));
                // Each letter gets its own case. The cast to unsigned char is needed because
                // toupper and tolower are undefined for negative values other than EOF.
                for (char& c : marker)
                    c = char(random() % 2 ? std::toupper(static_cast<unsigned char>(c))
                                          : std::tolower(static_cast<unsigned char>(c)));
                line += marker;
            } else {
                line += noise[random() % noise.size()];
            }
        }
        // One place in the line buffer is left for the terminating zero, so no line is longer than
        // one the reader could hold.
        line.resize(std::min<std::size_t>(line.size(), CConnection::LineBufferSize - 1));
        const bool expected = byTextSearch(QString::fromLatin1(line.c_str()));
        ends += expected;
        // There are two forms of the check, one on the raw bytes and one on a QString, and both
        // have to agree with the text search for the same line.
        ASSERT_EQ(r.reader->IsEndOfGeometryLine(line.c_str()), expected) << '"' << line << '"';
        ASSERT_EQ(r.reader->IsEndOfGeometry(QString::fromLatin1(line.c_str())), expected) << '"' << line << '"';
    }
    // The bounds are a tenth and nine tenths of the 40000 trials. Without them, a generator that
    // hardly ever made a marker would let the test pass while proving little.
    EXPECT_GT(ends, 4000); // both answers were met often
    EXPECT_LT(ends, 36000);
}

TEST(ConnectionKLOG, TableClosedByTheLastLineOfTheFileIsWhole)
{
    // The file ends with the closing line of its last table, without a line
    // feed: nothing is missing.
    const QByteArray whole = LogFixtureText("sp.log");
    const QByteArray closing = " ---------------------------------------------------------------------";
    const int standard = whole.indexOf("Standard orientation:");
    // The closing line looks like the dashes under the heading, so the search starts at the row of
    // the third atom. Adding the length puts the cut right after the last dash, before the line
    // feed.
    const int end = whole.indexOf(closing, whole.indexOf("3          1", standard)) + closing.size();
    TextFile file(whole.left(end), QStringLiteral("ended.log"));
    CConnectionKLOG reader(file.Path(), CFileOpenInfo(file.Path(), 6, 0), false);
    ASSERT_EQ(reader.TakeResultMessage(), nullptr);
    // An empty note is the point of the test: a table whose closing line has no line feed must not
    // be reported as cut short.
    EXPECT_TRUE(ConnectionLoadNote(&reader).isEmpty()) << ConnectionLoadNote(&reader).toStdString();
    EXPECT_EQ(reader.GetResultData(1)->AsDuvarResultData()->atomList->Count(), 3);
}

// One log that cannot be loaded, with the severity and a part of the message expected for it.
struct BadLog
{
    const char* name;
    QByteArray text;
    int severity;
    const char* message;
};

class ConnectionKLOGBad : public testing::TestWithParam<BadLog>
{
};

TEST_P(ConnectionKLOGBad, EndsWithTheMessageAndKeepsNoRecords)
{
    const BadLog& c = GetParam();
    TextFile file(c.text, QStringLiteral("bad.log"));
    LogResult r = ReadLog(file.Path());
    ASSERT_NE(r.message, nullptr);
    EXPECT_EQ(r.message->Severity(), c.severity);
    EXPECT_TRUE(r.message->Text().contains(QLatin1String(c.message))) << r.message->Text().toStdString();
    // The message has to name the file, so a user who opens several can tell which one failed.
    EXPECT_TRUE(r.message->Text().contains(file.Path()));
    // What was read before the failure must be dropped; a caller never gets half of a bad log.
    EXPECT_EQ(r.reader->RecordCount(), 0);
}

// The logs are as short as the fault allows. In "missing_number" the unit follows the equals sign
// directly, and "short_orientation" stops after one dashed line with no complete geometry before
// it, unlike the cut tables above.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionKLOGBad,
    testing::Values(
        BadLog{ "empty", QByteArray(), CError::Error, "No valid data found in file." },
        // A step number far beyond the partitions would make a record each.
        BadLog{ "jumping_step",
                " Entering Link 1 = l1\n IRC-IRC-IRC\n Pt 2000000000 Step number 1\n IRC-IRC-IRC\n",
                CError::Error, "Illegal geometry index" },
        // Step numbers at the integer limit are shifted when the partitions
        // are numbered; they must fail like any other jump, not wrap around.
        BadLog{ "admp_step_at_limit",
                " Entering Link 1 = l1\n TRJ-TRJ-TRJ\n ADMP step 2147483647\n TRJ-TRJ-TRJ\n",
                CError::Error, "Illegal geometry index" },
        BadLog{ "irc_step_at_limit",
                " Entering Link 1 = l1\n IRC-IRC-IRC\n IRC-IRC-IRC\n IRC-IRC-IRC\n Pt 2147483647 Step number 1\n"
                " IRC-IRC-IRC\n",
                CError::Error, "Illegal geometry index" },
        // Without any marker nothing but the file's start is left.
        BadLog{ "no_markers", "just some text\nand more\n", CError::Error, "No valid data found in file." },
        BadLog{ "missing_number", " Entering Link 1 = l1\n SCF Done:  E(RHF) =  A.U.\n", CError::Error,
                "Unable to read data item" },
        BadLog{ "short_orientation", " Entering Link 1 = l1\n      Input orientation:\n ----\n", CError::Error,
                "Failure reading oriented atomic coordinates" }),
    [](const testing::TestParamInfo<BadLog>& info) { return std::string(info.param.name); });

TEST(ConnectionKLOG, UnfinishedJobWarnsOnce)
{
    QByteArray text = LogFixtureText("sp.log");
    // With the closing phrase gone the reader has no sign of a finished job, though everything
    // else in the log is whole.
    text.replace("Normal termination", "Abnormal ending");
    TextFile file(text, QStringLiteral("running.log"));
    CConnectionKLOG reader(file.Path(), CFileOpenInfo(file.Path(), 6, 0), true);
    EXPECT_EQ(reader.ErrorList().CountWarnings(), 1);
    // The read has already given its warning, so asking again must answer false and not add a
    // second one.
    EXPECT_FALSE(reader.WarnUnfinished());
}

TEST(ConnectionKLOG, CancelFromTheProgressDialogEndsTheRead)
{
    // The hook answers true at its first call, which stands for a user pressing cancel as soon as
    // progress is shown.
    CReadProgress::SetHook([](qint64, qint64) { return true; });
    LogResult r = ReadLog(LogFixture("opt.log"), 1);
    // The hook is shared by all readers. It is taken away before the assertions, because a failed
    // ASSERT leaves the test at once and later reads would then be cancelled too.
    CReadProgress::SetHook(nullptr);
    ASSERT_NE(r.message, nullptr);
    EXPECT_EQ(r.message->Severity(), CError::Information);
    EXPECT_TRUE(r.message->Text().contains(QLatin1String("Operation canceled by user")));
    EXPECT_EQ(r.reader->RecordCount(), 0);
}

// Optimisation logs of a dozen steps, each step's energy and geometry known,
// with so much iteration text between the markers that they are several
// times as long as what the reader looks over at once. Filler of random
// lengths puts the markers at every distance from the ends of what is looked
// over; long lines hold a marker across the 511-byte end of their first
// piece, where the reader never saw it. Every step is read whatever the line
// ends, and with or without a line feed after the last line.
struct KlogLayoutCase
{
    const char* name;
    const char* lineEnd;
    bool finalLineFeed;
};

class ConnectionKLOGLayout : public testing::TestWithParam<KlogLayoutCase>
{
};

TEST_P(ConnectionKLOGLayout, EveryStepIsReadWhereverItsMarkersFall)
{
    const KlogLayoutCase& c = GetParam();
    constexpr int steps = 12;
    // Each seed gives other filler lengths, and with them other distances between the markers.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        // The single line of up to 4095 letters moves everything after it by a random amount.
        QByteArray text = " Entering Link 1 = l1\n ------\n #p opt hf/sto-3g\n ------\n\n title\n\n"
                          + QByteArray(int(random() % 4096), 'x') + "\n";
        for (int step = 1; step <= steps; ++step) {
            text += "                          Input orientation:\n"
                    " ---------------------------------------------------------------------\n"
                    " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
                    " Number     Number       Type             X           Y           Z\n"
                    " ---------------------------------------------------------------------\n";
            // The coordinates tell atom and step apart: x is 1.5 times the atom number and z is a
            // quarter of the step number, so the third atom of step 2 is at 4.5 and 0.5.
            for (int atom = 1; atom <= 3; ++atom)
                text += QString::asprintf(" %6d %10d %11d %15.6f %11.6f %11.6f\n", atom, 6, 0, 1.5 * atom, 0.0,
                                             0.25 * step).toLatin1();
            text += " ---------------------------------------------------------------------\n";
            const int lines = 150 + int(random() % 400);
            for (int k = 0; k < lines; ++k) {
                // About one line in a hundred is a long one. Its marker begins between offsets 504
                // and 509, so even the nine characters of "SCF Done:" run past 511. No energy
                // follows it, and a reader that took it for a marker would have nothing to read.
                if (random() % 100 == 0) {
                    // A marker across the end of the first piece of a long line.
                    text += QByteArray(504 + int(random() % 6), ' ') + (random() % 2 ? "GradGradGrad" : "SCF Done:")
                            + QByteArray(int(random() % 600), 'y') + "\n";
                    continue;
                }
                // These lines also carry an energy, but without the marker, so none of them may
                // end up in a record.
                text += QString::asprintf(" Cycle %4d  Pass 1  IDiag  1:  E= -75.%09d  Delta-E= -0.000000%03d\n", k,
                                             int(random() % 1000000), k % 1000).toLatin1();
            }
            // The step of 0.015625 is 1/64, which is exact both in binary and in the six printed
            // decimals. That is why the energies can later be compared with EXPECT_EQ and without
            // a tolerance.
            text += QString::asprintf(" SCF Done:  E(RHF) =  %.6f     A.U. after   12 cycles\n",
                                         -75.0 - 0.015625 * step).toLatin1();
            text += " GradGradGradGradGradGradGradGradGradGradGradGradGradGradGradGrad\n";
            text += QString::asprintf(" Step number %5d out of a maximum of  100\n", step).toLatin1();
            text += " GradGradGradGradGradGradGradGradGradGradGradGradGradGradGradGrad\n";
        }
        text += " Normal termination of Korvane\n";
        // The log is built with plain line feeds and converted once at the end, so all its lines
        // get the same ending.
        text.replace("\n", c.lineEnd);
        // The whole ending is removed, which is two characters for "\r\n"; chopping one would
        // leave a stray carriage return.
        if (!c.finalLineFeed)
            text.chop(int(std::strlen(c.lineEnd)));
        TextFile file(text, QStringLiteral("layout.log"));
        LogResult r = ReadLog(file.Path(), 1);
        ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
        // A missed last line would show up here as the warning about an unfinished job, also when
        // that line has no line feed.
        EXPECT_EQ(r.reader->ErrorList().CountWarnings(), 0) << "seed " << seed;
        ASSERT_EQ(r.reader->StructureCount(), steps) << "seed " << seed;
        for (int step = 1; step <= steps; ++step) {
            EXPECT_EQ(r.Record(step)->energy, -75.0 - 0.015625 * step) << "seed " << seed << ", step " << step;
            ASSERT_EQ(r.Atoms(step)->Count(), 3);
            EXPECT_EQ(r.Atoms(step)->AtomAt(2)->Position()[0], 4.5);
            EXPECT_EQ(r.Atoms(step)->AtomAt(2)->Position()[2], 0.25 * step) << "seed " << seed << ", step " << step;
            EXPECT_TRUE(r.Record(step)->hasOptimization);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, ConnectionKLOGLayout,
                         testing::Values(KlogLayoutCase{ "lf", "\n", true }, KlogLayoutCase{ "crlf", "\r\n", true },
                                         KlogLayoutCase{ "lf_unterminated", "\n", false },
                                         KlogLayoutCase{ "crlf_unterminated", "\r\n", false }),
                         [](const testing::TestParamInfo<KlogLayoutCase>& info) { return std::string(info.param.name); });

TEST(GetRotMat, RecoversARotationAndTheIdentity)
{
    // A rotation by 200 degrees about (1, 2, 2)/3: past pi on purpose.
    const double angle = 200.0 * M_PI / 180.0;
    // The axis has length 1, since (1 + 4 + 4) / 9 = 1, as the rotation formula below requires.
    const double u[3] = { 1.0 / 3, 2.0 / 3, 2.0 / 3 };
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double rotation[3][3] = {
        { t * u[0] * u[0] + c, t * u[0] * u[1] - s * u[2], t * u[0] * u[2] + s * u[1] },
        { t * u[0] * u[1] + s * u[2], t * u[1] * u[1] + c, t * u[1] * u[2] - s * u[0] },
        { t * u[0] * u[2] - s * u[1], t * u[1] * u[2] + s * u[0], t * u[2] * u[2] + c },
    };
    // The coordinates add up to zero in each column, so the points are centred on the origin.
    // Turning them keeps them centred, and the two sets differ by the rotation alone.
    const std::vector<std::array<double, 3>> a = { { 1.0, 0.0, 0.0 }, { 0.0, 1.5, 0.2 }, { -0.3, -0.7, 1.1 },
                                                   { -0.7, -0.8, -1.3 } };
    std::vector<std::array<double, 3>> b(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            b[i][j] = rotation[j][0] * a[i][0] + rotation[j][1] * a[i][1] + rotation[j][2] * a[i][2];
    }
    double r[3][3];
    // The matrix must take the first set onto the second. The rotation is not symmetric, so a
    // transposed result, which is the turn the other way, would fail the comparison.
    ASSERT_TRUE(GetRotMat(int(a.size()), a.data(), b.data(), r));
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(r[j][k], rotation[j][k], 1e-9);
    }
    // A set fitted onto itself must give the identity; no turned coordinates are involved, so the
    // tolerance is much tighter.
    ASSERT_TRUE(GetRotMat(int(a.size()), a.data(), a.data(), r));
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(r[j][k], j == k ? 1.0 : 0.0, 1e-12);
    }
}

TEST(StringToBoundedIntVector, ExpandsRangesOnlyUpToTheLimit)
{
    std::vector<int> values;
    // Commas and spaces both separate entries, and "1-3" stands for 1, 2 and 3, which makes five
    // values in all.
    EXPECT_TRUE(StringToBoundedIntVector(QStringLiteral("1-3,5 7"), values, 9));
    EXPECT_EQ(values, (std::vector<int>{ 1, 2, 3, 5, 7 }));
    // The vector still holds the five values of the call before. A refused list has to clear them,
    // so a caller that ignores the result does not go on with old numbers.
    EXPECT_FALSE(StringToBoundedIntVector(QStringLiteral("1-2000000000"), values, 9));
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(StringToBoundedIntVector(QStringLiteral("1 x"), values, 9));
    // The distance of these ends does not fit in 64 bits.
    EXPECT_FALSE(StringToBoundedIntVector(QStringLiteral("9223372036854775807--9223372036854775807 1-3"), values, 9));
}
