// The checks before a second-engine job is written: a keyword line too long
// for the engine is refused before anything else, and the job type has to
// fit the molecule's "Rxn" flags (path, grid, every other job) or its group
// (chain); interactive, OK takes a misfit for editing by hand.
#include "dialogs/setup/orlexdialogdata.h"

#include "../../rbuilder/atomlistsupport.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// The captions of the boxes the check showed; the engine being off shows
// boxes of its own, which do not count here.
QStringList OrlexValidationBoxes(const testsupport::ScopedModalAnswers& answers)
{
    static const QStringList captions = { QStringLiteral("Keyword Line Error"), QStringLiteral("Job Type Error"),
                                          QStringLiteral("Reaction Path Error"),
                                          QStringLiteral("Reaction Grid Error"), QStringLiteral("Chain Error") };
    QStringList shown;
    for (const testsupport::AskedQuestion& asked : answers.Asked()) {
        if (captions.contains(asked.caption))
            shown << asked.caption;
    }
    return shown;
}

void OrlexValidateFillWater(CMolecule& molecule)
{
    testatomlist::Fill(*molecule.GetAtomList(), { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
    molecule.RecountElectrons();
}

struct OrlexValidateCase
{
    const char* name;
    int jobType;
    int rxnFlags; // on the last atom: its bond, then its angle
    bool interactive;
    std::deque<int> answers;
    bool valid;
    const char* box; // the caption shown, empty for none
};

class OrlexValidate : public ::testing::TestWithParam<OrlexValidateCase>
{
};

TEST_P(OrlexValidate, RefusesWhatDoesNotFitTheMolecule)
{
    const OrlexValidateCase& c = GetParam();
    CMolecule molecule;
    OrlexValidateFillWater(molecule);
    molecule.GetAtomList()->AtomAt(2)->SetOptFlags(c.rxnFlags > 0 ? -1 : 0, c.rxnFlags > 1 ? -1 : 0, 0);
    COrlexDialogData data;
    data.Reset(false);
    data.SetMolecule(&molecule);
    data.m_jobType = c.jobType;

    testsupport::ScopedModalAnswers answers(c.answers);
    EXPECT_EQ(data.ValidateJobType(c.interactive), c.valid);
    const QStringList expected = *c.box ? QStringList{ QLatin1String(c.box) } : QStringList();
    EXPECT_EQ(OrlexValidationBoxes(answers), expected);
}

const OrlexValidateCase OrlexValidateCases[] = {
    { "EnergyWithRxnFlag", 0, 1, false, {}, false, "Job Type Error" },
    { "EnergyWithRxnFlagOk", 0, 1, true, { QMessageBox::Ok }, true, "Job Type Error" },
    { "EnergyWithRxnFlagCancel", 0, 1, true, { QMessageBox::Cancel }, false, "Job Type Error" },
    { "EnergyWithRxnFlagUnanswered", 0, 1, true, {}, false, "Job Type Error" },
    { "OptimisationWithoutFlags", 1, 0, false, {}, true, "" },
    { "PathOnOneFlag", 4, 1, false, {}, true, "" },
    { "PathWithoutFlag", 4, 0, false, {}, false, "Reaction Path Error" },
    { "PathWithoutFlagOk", 4, 0, true, { QMessageBox::Ok }, true, "Reaction Path Error" },
    { "GridOnTwoFlags", 9, 2, false, {}, true, "" },
    { "GridOnOneFlag", 9, 1, false, {}, false, "Reaction Grid Error" },
    { "GridOnOneFlagOk", 9, 1, true, { QMessageBox::Ok }, true, "Reaction Grid Error" },
    // A molecule outside a group has no second geometry, even for OK.
    { "ChainOutsideAGroup", 8, 0, true, { QMessageBox::Ok }, false, "Chain Error" },
};

INSTANTIATE_TEST_SUITE_P(Jobs, OrlexValidate, ::testing::ValuesIn(OrlexValidateCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OrlexValidateChainCase
{
    const char* name;
    std::vector<std::vector<int>> molecules;
    bool valid;
};

class OrlexValidateChain : public ::testing::TestWithParam<OrlexValidateChainCase>
{
};

TEST_P(OrlexValidateChain, NeedsTwoGeometriesOfOneAtomOrder)
{
    {
        CMolGroup group(1);
        for (const std::vector<int>& elements : GetParam().molecules) {
            CAtomList* atoms = group.NewMolecule(false, false, nullptr)->GetAtomList();
            atoms->Reset(int(elements.size()));
            for (size_t i = 0; i < elements.size(); ++i)
                atoms->AtomAt(int(i))->Set(elements[i], 1.5 * double(i), 0.0, 0.0);
        }
        COrlexDialogData data;
        data.Reset(false);
        data.SetMolecule(group.MoleculeAt(0));
        data.m_jobType = 8;
        testsupport::ScopedModalAnswers answers;
        EXPECT_EQ(data.ValidateJobType(false), GetParam().valid);
        EXPECT_EQ(OrlexValidationBoxes(answers).contains(QStringLiteral("Chain Error")), !GetParam().valid);
        data.SetMolecule(nullptr);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const OrlexValidateChainCase OrlexValidateChainCases[] = {
    { "TwoAlike", { { 8, 1, 1 }, { 8, 1, 1 } }, true },
    { "One", { { 8, 1, 1 } }, false },
    { "OtherOrder", { { 8, 1, 1 }, { 1, 8, 1 } }, false },
};

INSTANTIATE_TEST_SUITE_P(Groups, OrlexValidateChain, ::testing::ValuesIn(OrlexValidateChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrlexValidateLine, ALineTooLongIsRefusedBeforeTheJobType)
{
    CMolecule molecule;
    OrlexValidateFillWater(molecule);
    molecule.GetAtomList()->AtomAt(2)->SetOptFlags(-1, 0, 0);
    COrlexDialogData data;
    data.Reset(false);
    data.SetMolecule(&molecule);
    data.m_jobType = 0;
    for (int i = 0; data.m_additionalKeywords.size() < 520; ++i)
        data.m_additionalKeywords += QStringLiteral(" word%1").arg(i);
    for (const bool interactive : { false, true }) {
        testsupport::ScopedModalAnswers answers({ QMessageBox::Ok, QMessageBox::Ok });
        EXPECT_FALSE(data.ValidateJobType(interactive)) << interactive;
        EXPECT_EQ(OrlexValidationBoxes(answers), QStringList{ QStringLiteral("Keyword Line Error") })
            << interactive;
        ASSERT_FALSE(answers.Asked().empty());
        EXPECT_EQ(answers.Asked().back().text.toStdString(), "The keyword line is longer than 511 characters.");
    }
}

// A description whose line was never built has an empty keyword string;
// that alone is no reason to refuse it.
TEST(OrlexValidateLine, ALineNotYetBuiltIsNotRefused)
{
    COrlexDialogData data;
    data.Reset(false);
    ASSERT_TRUE(data.m_keywordString.isEmpty());
    testsupport::ScopedModalAnswers answers;
    EXPECT_TRUE(data.ValidateJobType(false));
    EXPECT_TRUE(OrlexValidationBoxes(answers).isEmpty());
}

} // namespace
