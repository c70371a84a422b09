// The check before a job is written: QST structure counts (with the offered
// change of method), scan coordinates for Submit and Edit, and the command of
// an external-job layer. Every question is answered through the hook.

#include "dialogs/setup/duvardialogdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/modcoord.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ScopedModalAnswers;

// Plain ints, since the answers in the case table are held as a deque of int.
constexpr int Ok = QMessageBox::Ok;
constexpr int Cancel = QMessageBox::Cancel;
// The result of a box dismissed without any button, which the checks must treat like Cancel.
constexpr int Closed = 0;

// The box texts are compared in full, so the line breaks and the double spaces are part of the
// expectation.
const char Qst2To3[] = "QST2 requires exactly two molecules of identical composition.\nThree molecules detected.  "
                       "Switch to QST3 with third molecule\nbeing the guess transition state?";
const char Qst2ToBerny[] = "QST2 requires exactly two molecules of identical composition.\nSwitch to TS (Berny) "
                           "method instead?";
const char Qst3To2[] = "QST3 requires exactly three molecules of identical composition.\nOnly two molecules "
                       "detected.  Switch to QST2?";
const char Qst3ToBerny[] = "QST3 requires exactly three molecules of identical composition.\nSwitch to TS (Berny) "
                           "method instead?";
// The wording when the job is about to be edited: OK lets the validation pass.
const char ScanForEdit[] = "Scan requires additional input. You must add\nscanning variable data to the Korvane job "
                           "file.\nConsult your Korvane Reference Manual for details.\n\nHit \"OK\" to manually "
                           "edit the file.";
// The wording when the job is to be submitted: the validation fails whatever is answered, as the
// user has to go through Edit first.
const char ScanForSubmit[] = "Scan requires additional input. You must add\nscanning variable data to the Korvane "
                             "job file.\nHit \"OK\" and then choose \"Edit...\" to manually edit job.";

// A group of molecules of water, each the same atoms in the same order.
std::unique_ptr<CMolGroup> WaterGroup(int molecules)
{
    // The group owns its molecules. A pointer taken from MoleculeAt is valid only while the
    // returned group lives.
    auto group = std::make_unique<CMolGroup>(1);
    for (int m = 0; m < molecules; ++m) {
        CAtomList* atoms = group->NewMolecule(false, false, nullptr)->GetAtomList();
        atoms->Reset(3);
        // The oxygen moves up by 0.1 for each further molecule, to z = 0.2 in the third, so the
        // structures differ in geometry but not in composition.
        atoms->AtomAt(0)->Set(8, 0.0, 0.0, 0.1 * m);
        atoms->AtomAt(1)->Set(1, 0.96, 0.0, 0.0);
        atoms->AtomAt(2)->Set(1, -0.24, 0.93, 0.0);
        // Tags count from 1 while AtomAt counts from 0. The scan coordinate used below names its
        // atoms by these tags.
        for (int i = 0; i < 3; ++i)
            atoms->AtomAt(i)->SetTag(i + 1);
    }
    return group;
}

// One setup of job and molecule group, the scripted answers, and the outcome: the return value,
// the box shown and the method left in the job.
struct ValidateCase
{
    const char* name;
    // In the table 1 and 3 are jobs whose QST structure count is checked, 2 is one where it is
    // not, and 5 is a scan.
    int jobType;
    // 1 is TS (Berny), 2 is QST2 and 3 is QST3. The scan cases use 0.
    int tsMethod;
    // 0 is the rigid scan, 1 the Z-matrix scan and 2 the scan in redundant coordinates, which
    // needs a scan coordinate on the molecule. The other cases leave it at 2, where it plays no
    // part.
    int scanMethod;
    int molecules;
    bool scanCoordinate;
    bool forEdit;
    // Button values for the boxes in the order they appear; empty where no box is expected or its
    // answer makes no difference.
    std::deque<int> answers;
    bool expected;
    const char* caption; // of the one box shown; empty for none
    const char* text;    // of that box; null when only the caption is checked
    // Differs from tsMethod exactly where the user accepted a switch.
    int tsMethodAfter;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValidateCase. Failures then print the case name instead of raw bytes.
void PrintTo(const ValidateCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarValidate : public ::testing::TestWithParam<ValidateCase>
{
};

TEST_P(DuvarValidate, AsksOnceAndDecides)
{
    const ValidateCase& c = GetParam();
    std::unique_ptr<CMolGroup> group = WaterGroup(c.molecules);
    CMolecule* molecule = group->MoleculeAt(0);
    if (c.scanCoordinate) {
        // A bond scan between tags 1 and 2, the oxygen and the first hydrogen, with 3 steps of
        // 0.1. This is what lets the redundant scan pass.
        ASSERT_TRUE(molecule->GetModRedundant()->AddNewCoord(QStringLiteral("B 1 2 S 3 0.1"), -1,
                                                             CModCoord::TagNumbering));
    }
    CDuvarDialogData data;
    // Defaults go in first, since a later call would overwrite the fields set for the case.
    data.InitDefaults();
    data.SetMolecule(molecule);
    data.m_jobType = c.jobType;
    data.m_tsMethod = c.tsMethod;
    // Starts at 1 so that the move to the third structure shows up below.
    data.m_tsGuessGeometry = 1;
    data.m_scanMethod = c.scanMethod;
    // Created after the fields are set and just before the check, so that it sees only what
    // Validate emits.
    QSignalSpy changed(&data, &CDuvarDialogData::dataChanged);

    ScopedModalAnswers answers(c.answers);
    EXPECT_EQ(data.Validate(c.forEdit), c.expected);

    if (*c.caption == '\0') {
        EXPECT_TRUE(answers.Asked().empty());
    } else {
        // Exactly one box, even after an accepted switch: the new method is not questioned again.
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QLatin1String(c.caption));
        if (c.text) {
            EXPECT_EQ(answers.Asked()[0].text, QLatin1String(c.text));
        }
    }
    EXPECT_EQ(data.m_tsMethod, c.tsMethodAfter);
    // Only the switch to QST3 takes the third structure as the guess.
    EXPECT_EQ(data.m_tsGuessGeometry, c.tsMethodAfter == 3 && c.tsMethod == 2 ? 3 : 1);
    // The signal is tied to a real change of method. A passing check or a cancelled question must
    // stay silent.
    EXPECT_EQ(changed.count() > 0, c.tsMethodAfter != c.tsMethod);
}

// The structure count picks the question. QST2 with three molecules offers QST3, and QST3 with two
// offers QST2; with one molecule both offer Berny. A redundant scan without a coordinate fails for
// Submit and Edit alike, while the other scans can pass for Edit once OK is chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuvarValidate,
    ::testing::Values(
        ValidateCase{ "Qst2WithTwoPasses", 1, 2, 2, 2, false, false, {}, true, "", nullptr, 2 },
        ValidateCase{ "Qst2WithThreeBecomesQst3", 1, 2, 2, 3, false, false, { Ok }, true, "Invalid QST2 job",
                      Qst2To3, 3 },
        ValidateCase{ "Qst2WithThreeCancelled", 3, 2, 2, 3, false, false, { Cancel }, false, "Invalid QST2 job",
                      Qst2To3, 2 },
        ValidateCase{ "Qst2WithOneBecomesBerny", 1, 2, 2, 1, false, false, { Ok }, true, "Invalid QST2 job",
                      Qst2ToBerny, 1 },
        ValidateCase{ "Qst2WithOneCancelled", 1, 2, 2, 1, false, false, { Cancel }, false, "Invalid QST2 job",
                      Qst2ToBerny, 2 },
        ValidateCase{ "Qst2QuestionClosedIsCancel", 1, 2, 2, 1, false, false, { Closed }, false,
                      "Invalid QST2 job", Qst2ToBerny, 2 },
        ValidateCase{ "Qst2OnFrequencyJobPasses", 2, 2, 2, 1, false, false, {}, true, "", nullptr, 2 },
        ValidateCase{ "Qst3WithTwoBecomesQst2", 3, 3, 2, 2, false, false, { Ok }, true, "Invalid QST3 job",
                      Qst3To2, 2 },
        ValidateCase{ "Qst3WithOneBecomesBerny", 1, 3, 2, 1, false, false, { Ok }, true, "Invalid QST3 job",
                      Qst3ToBerny, 1 },
        ValidateCase{ "Qst3WithThreePasses", 1, 3, 2, 3, false, false, {}, true, "", nullptr, 3 },
        ValidateCase{ "RedundantScanWithoutCoordinateSubmit", 5, 0, 2, 1, false, false, {}, false,
                      "Redundant Coordinate Scan Error", nullptr, 0 },
        ValidateCase{ "RedundantScanWithoutCoordinateEdit", 5, 0, 2, 1, false, true, { Ok }, false,
                      "Redundant Coordinate Scan Error", nullptr, 0 },
        ValidateCase{ "RedundantScanWithCoordinatePasses", 5, 0, 2, 1, true, false, {}, true, "", nullptr, 0 },
        ValidateCase{ "RigidScanRefusedForSubmit", 5, 0, 0, 1, false, false, {}, false, "Scan Error",
                      ScanForSubmit, 0 },
        ValidateCase{ "ZMatrixScanPassesForEditAfterOk", 5, 0, 1, 1, false, true, { Ok }, true, "Scan Message",
                      ScanForEdit, 0 },
        ValidateCase{ "RigidScanEditCancelled", 5, 0, 0, 1, false, true, { Cancel }, false, "Scan Message",
                      ScanForEdit, 0 }),
    [](const ::testing::TestParamInfo<ValidateCase>& info) { return std::string(info.param.name); });

// A job with no molecule counts as having too few structures: it gets the Berny question instead
// of a failure on the null pointer.
TEST(DuvarValidateAlone, WithoutAMoleculeNoQstCountFits)
{
    CDuvarDialogData data;
    data.InitDefaults();
    data.m_jobType = 1;
    data.m_tsMethod = 3;
    ScopedModalAnswers answers({ Ok });
    EXPECT_TRUE(data.Validate(false));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, QLatin1String(Qst3ToBerny));
    EXPECT_EQ(data.m_tsMethod, 1);
}

// The checks run in sequence and are not undone as a whole. OK to the first box turns QST2 into
// Berny; the second box then rejects the external job, and the method is still 1 afterwards.
TEST(DuvarValidateAlone, AQstChangeStaysWhenALaterCheckFails)
{
    std::unique_ptr<CMolGroup> group = WaterGroup(1);
    CDuvarDialogData data;
    data.InitDefaults();
    data.SetMolecule(group->MoleculeAt(0));
    data.m_jobType = 1;
    data.m_tsMethod = 2;
    data.m_layer[0].m_groundStateModel = 10; // an external job with no command
    // One answer for two boxes: the second is a plain refusal whose answer does not matter.
    ScopedModalAnswers answers({ Ok });
    EXPECT_FALSE(data.Validate(false));
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("External Job Not Specified"));
    EXPECT_EQ(data.m_tsMethod, 1);
}

// With ONIOM on, a layer counts only if atoms are assigned to it. The same job fails while the
// water is in the High layer and passes once all its atoms are Low.
TEST(DuvarValidateAlone, AnExternalHighLayerNeedsACommandOnlyWhenItHoldsAtoms)
{
    std::unique_ptr<CMolGroup> group = WaterGroup(1);
    CMolecule* molecule = group->MoleculeAt(0);
    CDuvarDialogData data;
    data.InitDefaults();
    data.SetMolecule(molecule);
    data.m_useONIOM = true;
    data.m_layer[1].m_groundStateModel = 10;
    // Guards the premise: the test means nothing if the default already were a usable command.
    ASSERT_EQ(data.m_layer[1].m_externalJob, QStringLiteral("{Unspecified}"));

    {
        // New atoms belong to the High layer.
        ScopedModalAnswers answers;
        EXPECT_FALSE(data.Validate(false));
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("External Job Not Specified"));
        EXPECT_EQ(answers.Asked()[0].text,
                  QStringLiteral("The script and any additional options must\nbe specified for an external job."));
    }

    CAtomList* atoms = molecule->GetAtomList();
    // Empties the High layer. The external model is still set on it, but no atom would be computed
    // with it.
    for (int i = 0; i < atoms->Count(); ++i) {
        CONIOMData low;
        low.m_Layer = CONIOMData::Low;
        atoms->AtomAt(i)->SetONIOMData(low);
    }
    // A fresh recorder, so the box from the first half is not counted here.
    ScopedModalAnswers answers;
    EXPECT_TRUE(data.Validate(false));
    EXPECT_TRUE(answers.Asked().empty());
}

} // namespace
