// The cube function chooser on real widgets: the text each orbital type
// writes and the type a typed text finds again, single orbital numbers with
// the beta offset, normalised orbital lists, refused orbital texts with their
// boxes, the shielding atom, the kinds the results make selectable, the page
// and rows of each kind, cube arithmetic, and new result info.

#include "dialogs/surfaces/askforfunc.h"
#include "testsupport.h"

#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ScopedModalAnswers;

// Values for orbitalFlags: with FuncClosedShell the spin combo is disabled and the counts label
// shows one occupied and one virtual count, while OpenShell gives separate alpha and beta counts
// and lets beta be chosen.
constexpr int FuncClosedShell = 1;
constexpr int OpenShell = 3;
// Orbitals per spin. Expected values across the tables rest on it: 20 - 5 = 15 virtual alpha, 20 -
// 3 = 17 virtual beta, and beta orbital n is reported as 20 + n.
constexpr int FuncOrbitals = 20;

// Describes the results a panel is built for. The defaults are the richest case, open shell with
// every result kind selectable, so a test changes just the fields it is about. Changing a default
// shifts the expected values in most tables below.
struct FuncResults
{
    // Zero stands for no results at all and overrides the other fields, see NoResults.
    int engineKind = 1;
    int alpha = 5;
    int beta = 3;
    int orbitalFlags = OpenShell;
    // Bit n set means density type n is held: 2 gives type 1 and 8 gives type 3, as the
    // DensityType test checks.
    int densityBits = 1;
    int spinBits = 1;
    // Whether a list or range of orbitals may be entered, and whether the types that stand for
    // several orbitals are selectable.
    bool multiple = true;
    // Makes kinds 6 and 7, current and shielding density, selectable.
    bool propertyDensities = true;
    // Highest atom number the shielding field accepts.
    int atoms = 4;
    // Adds the cube kinds 8 to 11 to the type combo. Without it the combo ends after eight
    // entries, whatever cubes are listed.
    bool arithmetic = true;
};

// The panel has no parent, so the unique_ptr is its sole owner. It is shown at once because
// isVisible() is false for each child of a window that was never shown, which would break the page
// and row checks.
std::unique_ptr<CAskForFunc> Panel(const FuncResults& r)
{
    auto panel = std::make_unique<CAskForFunc>(r.arithmetic, r.engineKind, r.alpha, r.beta, FuncOrbitals,
                                               r.orbitalFlags, r.densityBits, r.spinBits, 0, r.multiple,
                                               r.propertyDensities, r.atoms, nullptr, "askforfunc");
    panel->show();
    return panel;
}

// Picks the entry as the user does: the combo shows it and reports it.
void Choose(TComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    // Qt sends textActivated for user actions alone, not for setCurrentIndex, so it is emitted by
    // hand. The index must be set first, since the signal carries the new current text.
    emit combo->textActivated(combo->currentText());
}

// Replaces the field's text by typing and confirms it with Return.
void Type(RInputField* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    // keyClicks with an empty string sends no key, which would leave the selected old text in
    // place and confirm that instead. Backspace deletes the selection.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// ---- Orbital types: the text written, and found again from typed text

struct FuncTypeCase
{
    // Becomes the suffix of the test's name, so it must be unique within its table and hold just
    // letters, digits or underscores. The other case structs follow the same rule.
    const char* name;
    int shell;
    bool beta;
    int type;
    const char* text;
};

class OrbitalTypes : public ::testing::TestWithParam<FuncTypeCase>
{
};

// Checks both directions of the link between type combo and orbital field: choosing a type fills
// the field, and typing that same text selects the type again.
TEST_P(OrbitalTypes, ATypeWritesItsTextAndTypingTheTextFindsTheType)
{
    const FuncTypeCase& c = GetParam();
    FuncResults results;
    results.orbitalFlags = c.shell;
    auto panel = Panel(results);
    // The spin is set before the type because the type's text depends on it: Homo is 5 for alpha
    // and 3 for beta.
    if (c.beta)
        Choose(panel->SpinCombo(), 1);
    Choose(panel->OrbitalTypeCombo(), c.type);
    EXPECT_EQ(panel->OrbitalField()->text(), QLatin1String(c.text));

    // Moves the combo away from the expected type before the text is typed. 9 matches none of the
    // types for these counts, so the combo must stay on Other; if it did not, the last check could
    // pass without the text having been looked up.
    Choose(panel->OrbitalTypeCombo(), CAskForFunc::Other);
    Type(panel->OrbitalField(), QStringLiteral("9"));
    ASSERT_EQ(panel->OrbitalTypeCombo()->currentIndex(), CAskForFunc::Other);
    Type(panel->OrbitalField(), QLatin1String(c.text));
    EXPECT_EQ(panel->OrbitalTypeCombo()->currentIndex(), c.type);
}

// With 5 alpha, 3 beta and 20 orbitals, the occupied range ends at the electron count and the
// virtual one starts right after it: beta gives 1-3 and 4-20. A closed shell uses the alpha count,
// so its Homo is 5 although beta is still 3.
INSTANTIATE_TEST_SUITE_P(
    Table, OrbitalTypes,
    ::testing::Values(FuncTypeCase{"ClosedHomo", FuncClosedShell, false, CAskForFunc::Homo, "5"},
                      FuncTypeCase{"ClosedLumo", FuncClosedShell, false, CAskForFunc::Lumo, "6"},
                      FuncTypeCase{"ClosedVirtual", FuncClosedShell, false, CAskForFunc::Virtual, "6-20"},
                      FuncTypeCase{"AlphaHomoLumo", OpenShell, false, CAskForFunc::HomoLumo, "5,6"},
                      FuncTypeCase{"AlphaOccupied", OpenShell, false, CAskForFunc::Occupied, "1-5"},
                      FuncTypeCase{"AlphaAll", OpenShell, false, CAskForFunc::AllOrbitals, "1-20"},
                      FuncTypeCase{"BetaHomo", OpenShell, true, CAskForFunc::Homo, "3"},
                      FuncTypeCase{"BetaLumo", OpenShell, true, CAskForFunc::Lumo, "4"},
                      FuncTypeCase{"BetaHomoLumo", OpenShell, true, CAskForFunc::HomoLumo, "3,4"},
                      FuncTypeCase{"BetaOccupied", OpenShell, true, CAskForFunc::Occupied, "1-3"},
                      FuncTypeCase{"BetaVirtual", OpenShell, true, CAskForFunc::Virtual, "4-20"},
                      FuncTypeCase{"BetaAll", OpenShell, true, CAskForFunc::AllOrbitals, "1-20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AskForFunc, OtherKeepsTheTextAndTheSpinRewritesItFromTheType)
{
    auto panel = Panel(FuncResults());
    Type(panel->OrbitalField(), QStringLiteral("7"));
    Choose(panel->OrbitalTypeCombo(), CAskForFunc::Other);
    EXPECT_EQ(panel->OrbitalField()->text(), QStringLiteral("7"));
    Choose(panel->OrbitalTypeCombo(), CAskForFunc::Homo);
    // The type stays Homo while the spin changes, so the field has to go from the alpha number 5
    // to the beta number 3 without the type being chosen again.
    Choose(panel->SpinCombo(), 1);
    EXPECT_EQ(panel->OrbitalField()->text(), QStringLiteral("3"));
}

// ---- One orbital number

struct FuncNumberCase
{
    const char* name;
    bool multiple;
    bool beta;
    const char* typed;
    // Expected OrbitalNumber(), which is 0 when the field does not hold exactly one number.
    int number;
    // How many message boxes the typed text must raise.
    int boxes;
};

class OrbitalNumbers : public ::testing::TestWithParam<FuncNumberCase>
{
};

TEST_P(OrbitalNumbers, BetaNumbersFollowTheAlphaOnesAndOnlyANumberIsOffset)
{
    const FuncNumberCase& c = GetParam();
    FuncResults results;
    results.multiple = c.multiple;
    auto panel = Panel(results);
    if (c.beta)
        Choose(panel->SpinCombo(), 1);
    // Has to exist before the typing, because a refused text opens its modal box while Return is
    // being handled.
    ScopedModalAnswers answers;
    Type(panel->OrbitalField(), QLatin1String(c.typed));
    EXPECT_EQ(panel->OrbitalNumber(), c.number);
    EXPECT_EQ(int(answers.Asked().size()), c.boxes);
}

// An empty field or a range must give a plain 0, not 20 + 0. The typed number is checked against
// the 20 orbitals of one spin before the offset, so beta 21 is refused with one box, the field
// turns to 1 and the result is 20 + 1 = 21.
INSTANTIATE_TEST_SUITE_P(
    Table, OrbitalNumbers,
    ::testing::Values(FuncNumberCase{"Alpha", false, false, "3", 3, 0},
                      FuncNumberCase{"Beta", false, true, "3", FuncOrbitals + 3, 0},
                      FuncNumberCase{"BetaTrailingComma", false, true, "3, ", FuncOrbitals + 3, 0},
                      FuncNumberCase{"BetaEmptyIsNone", false, true, "", 0, 0},
                      FuncNumberCase{"BetaRangeIsNone", true, true, "3-5", 0, 0},
                      FuncNumberCase{"BetaOutOfRangeBecomesOne", false, true, "21", FuncOrbitals + 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Orbital lists

struct ListCase
{
    const char* name;
    bool beta;
    const char* typed;
    const char* text;
    std::vector<int> numbers;
};

class OrbitalLists : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(OrbitalLists, ListsAreSortedWithoutRepeatsAndWrittenAsRuns)
{
    const ListCase& c = GetParam();
    auto panel = Panel(FuncResults());
    if (c.beta)
        Choose(panel->SpinCombo(), 1);
    ScopedModalAnswers answers;
    Type(panel->OrbitalField(), QLatin1String(c.typed));
    // Starts with a number no case expects, so the empty case fails if OrbitalList adds to the
    // vector without clearing it first.
    std::vector<int> numbers{99};
    EXPECT_EQ(panel->OrbitalList(&numbers), QLatin1String(c.text));
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_TRUE(answers.Asked().empty());
}

// Commas and blanks both separate entries, and a range may run backwards. "8 7,5 1 2,3" sorts to 1
// 2 3 5 7 8 and is written as 1-3,5,7-8. For beta the offset applies to the text as well as the
// numbers: "2-1" becomes 21-22.
INSTANTIATE_TEST_SUITE_P(
    Table, OrbitalLists,
    ::testing::Values(ListCase{"ReversedRangeAndRepeats", false, "3-1,2,2", "1-3", {1, 2, 3}},
                      ListCase{"RunsAndSingles", false, "8 7,5 1 2,3", "1-3,5,7-8", {1, 2, 3, 5, 7, 8}},
                      ListCase{"BetaIsOffset", true, "2-1", "21-22", {21, 22}},
                      ListCase{"EmptyIsNothing", false, "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Refused orbital texts

struct FuncRefusedCase
{
    const char* name;
    bool multiple;
    const char* typed;
    const char* caption;
    const char* message;
};

class RefusedOrbitals : public ::testing::TestWithParam<FuncRefusedCase>
{
};

// No orbital number is asked for here: confirming the text is enough to replace it, change the
// type and raise the box.
TEST_P(RefusedOrbitals, TheFieldBecomesOneTheTypeOtherAndABoxSaysWhy)
{
    const FuncRefusedCase& c = GetParam();
    FuncResults results;
    results.multiple = c.multiple;
    auto panel = Panel(results);
    ScopedModalAnswers answers;
    Type(panel->OrbitalField(), QLatin1String(c.typed));
    EXPECT_EQ(panel->OrbitalField()->text(), QStringLiteral("1"));
    EXPECT_EQ(panel->OrbitalTypeCombo()->currentIndex(), CAskForFunc::Other);
    // Stops the test when no box came up, since the next lines index the first one.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QLatin1String(c.caption));
    EXPECT_EQ(answers.Asked()[0].text, QLatin1String(c.message));
}

const char* const Single = "Invalid orbital number entry";
const char* const Several = "Invalid orbital number(s) entry";

// The single-number message belongs to a comma list where one orbital is allowed; a range in the
// same situation gets the "number(s)" caption and message. One bad entry refuses the whole text,
// as in "4,21", and a sign is refused even though +3 would be a valid number.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedOrbitals,
    ::testing::Values(FuncRefusedCase{"ListWhereOneIsAllowed", false, "1,2", "Orbital Number", Single},
                      FuncRefusedCase{"RangeWhereOneIsAllowed", false, "2-3", "Orbital Number(s)", Several},
                      FuncRefusedCase{"Zero", true, "0", "Orbital Number(s)", Several},
                      FuncRefusedCase{"BeyondTheCount", true, "4,21", "Orbital Number(s)", Several},
                      FuncRefusedCase{"OpenRange", true, "3-", "Orbital Number(s)", Several},
                      FuncRefusedCase{"ThreeEnds", true, "1-2-3", "Orbital Number(s)", Several},
                      FuncRefusedCase{"Signed", true, "+3", "Orbital Number(s)", Several},
                      FuncRefusedCase{"NotANumber", true, "homo", "Orbital Number(s)", Several}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Shielding atom

struct AtomCase
{
    const char* name;
    const char* typed;
    int atom;
};

class ShieldingAtoms : public ::testing::TestWithParam<AtomCase>
{
};

// Unlike a bad orbital text, a bad atom raises no box. Numbers run from 1 to the atom count, here
// 4, so 0, 5, "C1" and an empty field all give 1.
TEST_P(ShieldingAtoms, AnAtomOutsideTheMoleculeTurnsToOneSilently)
{
    const AtomCase& c = GetParam();
    auto panel = Panel(FuncResults());
    // Brings up the page that holds the atom field, so the typing goes to a visible widget.
    panel->SetKind(CAskForFunc::ShieldingDensity);
    ScopedModalAnswers answers;
    Type(panel->ShieldingAtomField(), QLatin1String(c.typed));
    EXPECT_EQ(panel->ShieldingAtom(), c.atom);
    EXPECT_TRUE(answers.Asked().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ShieldingAtoms,
                         ::testing::Values(AtomCase{"Last", "4", 4}, AtomCase{"Zero", "0", 1},
                                           AtomCase{"BeyondTheCount", "5", 1}, AtomCase{"NotANumber", "C1", 1},
                                           AtomCase{"Empty", "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AskForFunc, AnAtomTheNewResultsLackTurnsToOne)
{
    auto panel = Panel(FuncResults());
    panel->SetKind(CAskForFunc::ShieldingDensity);
    Type(panel->ShieldingAtomField(), QStringLiteral("4"));
    // Same atom count as before: new results alone must not reset the atom. The arguments follow
    // the constructor's order, without the leading arithmetic flag and the trailing parent and
    // name.
    panel->SetResultInfo(1, 5, 3, FuncOrbitals, OpenShell, 1, 1, 0, true, true, 4);
    EXPECT_EQ(panel->ShieldingAtom(), 4);
    // With two atoms left, atom 4 no longer exists and falls back to 1, not to the new last atom.
    panel->SetResultInfo(1, 5, 3, FuncOrbitals, OpenShell, 1, 1, 0, true, true, 2);
    EXPECT_EQ(panel->ShieldingAtom(), 1);
}

// ---- Selectable kinds

std::vector<int> SelectableKinds(const CAskForFunc& panel)
{
    std::vector<int> kinds;
    for (int kind = 0; kind < panel.TypeCombo()->count(); ++kind) {
        if (panel.TypeCombo()->isSelectable(kind))
            kinds.push_back(kind);
    }
    return kinds;
}

struct FuncKindsCase
{
    const char* name;
    FuncResults results;
    QStringList cubes;
    std::vector<int> kinds;
};

class SelectableKindTable : public ::testing::TestWithParam<FuncKindsCase>
{
};

TEST_P(SelectableKindTable, OnlyWhatTheResultsHoldCanBeChosen)
{
    const FuncKindsCase& c = GetParam();
    auto panel = Panel(c.results);
    panel->SetCubeList(c.cubes);
    EXPECT_EQ(SelectableKinds(*panel), c.kinds);
}

// Lacks spin densities, which removes kinds 3 and 4, and property densities, which removes 6 and
// 7.
FuncResults ClosedShellScf()
{
    FuncResults r;
    r.orbitalFlags = FuncClosedShell;
    r.spinBits = 0;
    r.propertyDensities = false;
    return r;
}

// The spin bit 8 has no counterpart in the density bits 2, yet kinds 3 and 4 must be selectable:
// any spin density is enough for them.
FuncResults OpenShellMp2Spin()
{
    FuncResults r;
    r.densityBits = 2;
    r.spinBits = 8;
    r.propertyDensities = false;
    return r;
}

// Leaves the counts and bits at their full defaults, so the tests show that engineKind 0 by itself
// rules out kinds 0 to 7.
FuncResults NoResults()
{
    FuncResults r;
    r.engineKind = 0;
    return r;
}

FuncResults WithoutArithmetic()
{
    FuncResults r;
    r.arithmetic = false;
    return r;
}

// One cube is enough for kinds 10 and 11, scale and square; kinds 8 and 9, subtract and add, need
// two. The cube kinds depend on the cube list and the arithmetic flag, not on results.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectableKindTable,
    ::testing::Values(FuncKindsCase{"ClosedShellScf", ClosedShellScf(), {}, {0, 1, 2, 5}},
                      FuncKindsCase{"OpenShellMp2Spin", OpenShellMp2Spin(), {}, {0, 1, 2, 3, 4, 5}},
                      FuncKindsCase{"PropertyDensities", FuncResults(), {}, {0, 1, 2, 3, 4, 5, 6, 7}},
                      FuncKindsCase{"NoResultsOneCube", NoResults(), {QStringLiteral("a")}, {10, 11}},
                      FuncKindsCase{"TwoCubes", NoResults(), {QStringLiteral("a"), QStringLiteral("b")}, {8, 9, 10, 11}},
                      FuncKindsCase{"CubesWithoutArithmetic", WithoutArithmetic(), {QStringLiteral("a")},
                                {0, 1, 2, 3, 4, 5, 6, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AskForFunc, LosingTheSecondCubeMovesAnUnsupportedKindToTheFirstSelectable)
{
    FuncResults results = NoResults();
    auto panel = Panel(results);
    panel->SetCubeList({QStringLiteral("a"), QStringLiteral("b")});
    panel->SetKind(CAskForFunc::AddCubes);
    ASSERT_EQ(panel->Kind(), CAskForFunc::AddCubes);
    // Created after SetKind, so it counts just the changes caused by shortening the cube list.
    QSignalSpy changed(panel.get(), &CAskForFunc::KindChanged);
    panel->SetCubeList({QStringLiteral("a")});
    EXPECT_FALSE(panel->TypeCombo()->isSelectable(CAskForFunc::SubtractCubes));
    EXPECT_FALSE(panel->TypeCombo()->isSelectable(CAskForFunc::AddCubes));
    // With one cube and no results, kinds 0 to 9 are all ruled out, which leaves 10 as the first
    // selectable one.
    EXPECT_EQ(panel->Kind(), CAskForFunc::ScaleCube);
    EXPECT_GE(changed.count(), 1);

    // With orbitals in the results the first selectable kind is the orbital.
    auto withOrbitals = Panel(FuncResults());
    withOrbitals->SetCubeList({QStringLiteral("a"), QStringLiteral("b")});
    withOrbitals->SetKind(CAskForFunc::SubtractCubes);
    withOrbitals->SetCubeList({QStringLiteral("a")});
    EXPECT_EQ(withOrbitals->Kind(), CAskForFunc::MolecularOrbital);
}

TEST(AskForFunc, AnUnsupportedKindCannotBeSet)
{
    auto panel = Panel(ClosedShellScf());
    // Kind 6 needs property densities, which these results lack, so the call must leave the panel
    // on the orbital kind it started with.
    panel->SetKind(CAskForFunc::CurrentDensity);
    EXPECT_EQ(panel->Kind(), CAskForFunc::MolecularOrbital);
}

// ---- The page and rows of each kind

struct PageCase
{
    const char* name;
    int kind;
    int page;
    // Expected visibility of the full density check, compared on page 1 alone; scale and
    // secondCube are compared on page 4 alone.
    bool fullDensity;
    bool scale;
    bool secondCube;
};

class KindPages : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(KindPages, EachKindShowsItsPageAndRows)
{
    const PageCase& c = GetParam();
    auto panel = Panel(FuncResults());
    // Two cubes make kinds 8 to 11 selectable; with fewer, SetKind would leave the kind unchanged
    // for the subtract case.
    panel->SetCubeList({QStringLiteral("a"), QStringLiteral("b")});
    panel->SetKind(c.kind);
    ASSERT_EQ(panel->Kind(), c.kind);
    EXPECT_EQ(panel->Pages()->currentIndex(), c.page);
    EXPECT_TRUE(panel->Pages()->currentWidget()->isVisible());
    // A widget on a page that is not current is never visible, so a row's visibility says
    // something just while its own page is shown.
    if (c.page == 1) {
        EXPECT_EQ(panel->FullDensityCheck()->isVisible(), c.fullDensity);
    }
    if (c.page == 4) {
        EXPECT_EQ(panel->ScaleField()->isVisible(), c.scale);
        EXPECT_EQ(panel->Cube2Combo()->isVisible(), c.secondCube);
    }
}

// Several kinds share a page and differ by its rows: page 1 serves the densities and the ESP,
// which drops the full density check, and page 4 serves the cube kinds, where subtract shows the
// second cube, scale the factor and square neither.
INSTANTIATE_TEST_SUITE_P(Table, KindPages,
                         ::testing::Values(PageCase{"Orbital", 0, 0, false, false, false},
                                           PageCase{"TotalDensity", 1, 1, true, false, false},
                                           PageCase{"SpinDensity", 4, 1, true, false, false},
                                           PageCase{"Esp", 5, 1, false, false, false},
                                           PageCase{"CurrentDensity", 6, 2, false, false, false},
                                           PageCase{"ShieldingDensity", 7, 3, false, false, false},
                                           PageCase{"Subtract", 8, 4, false, false, true},
                                           PageCase{"Scale", 10, 4, false, true, false},
                                           PageCase{"Square", 11, 4, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AskForFunc, TheDensityMatrixAskedForIsOneTheResultsHold)
{
    auto panel = Panel(OpenShellMp2Spin());
    EXPECT_EQ(panel->DensityType(), 1);
    // Density bits 8 hold type 3 alone, so the current type 1 is gone and the panel has to move to
    // 3.
    panel->SetResultInfo(1, 5, 3, FuncOrbitals, OpenShell, 8, 0, 0, true, false, 4);
    EXPECT_EQ(panel->DensityType(), 3);
    // Bits 9 hold types 0 and 3. Type 3 must survive although 0 is now available and comes first.
    panel->SetResultInfo(1, 5, 3, FuncOrbitals, OpenShell, 9, 0, 0, true, false, 4);
    EXPECT_EQ(panel->DensityType(), 3); // still held: the user's choice stays
}

TEST(AskForFunc, WithoutResultsTheDensityMatrixRowIsHidden)
{
    auto panel = Panel(NoResults());
    // isHidden() reads the widget's own state, whereas isVisible() would also be false just
    // because another page is in front.
    EXPECT_TRUE(panel->DensityCombo()->isHidden());
    EXPECT_TRUE(panel->FullDensityCheck()->isHidden());
    panel->SetResultInfo(1, 5, 3, FuncOrbitals, OpenShell, 1, 1, 0, true, false, 4);
    EXPECT_FALSE(panel->DensityCombo()->isHidden());
    // Density bits 1 hold type 0 alone, so entry 1 stays unselectable.
    EXPECT_FALSE(panel->DensityCombo()->isSelectable(1));
    EXPECT_TRUE(panel->DensityCombo()->isSelectable(0));
}

// ---- Cube arithmetic

TEST(AskForFunc, ScalingTakesTheFirstCubeAndTheTypedFactor)
{
    auto panel = Panel(NoResults());
    panel->SetCubeList({QStringLiteral("a"), QStringLiteral("b")});
    panel->SetKind(CAskForFunc::ScaleCube);
    Choose(panel->Cube1Combo(), 1);
    Type(panel->ScaleField(), QStringLiteral("2.5"));
    int cube = -1;
    double scale = 0.0;
    // Scaling uses one cube, so the second position may be null, but the factor may not: the same
    // call without a place for the scale returns false.
    EXPECT_TRUE(panel->GetCubeArithmetic(&cube, nullptr, &scale));
    EXPECT_EQ(cube, 1);
    EXPECT_DOUBLE_EQ(scale, 2.5);
    EXPECT_FALSE(panel->GetCubeArithmetic(&cube, nullptr, nullptr));
}

TEST(AskForFunc, TwoCubeKindsGiveBothPositionsAndTheSecondNeverRepeatsTheFirst)
{
    auto panel = Panel(NoResults());
    panel->SetCubeList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(panel->Cube1Combo()->currentIndex(), 0);
    EXPECT_EQ(panel->Cube2Combo()->currentIndex(), 1);
    // Both combos are put on the same cube directly, without reporting a user's choice, and
    // UpdateCubeKinds then has to resolve the clash. The first cube keeps index 2 and the second
    // moves to 0.
    panel->Cube1Combo()->setCurrentIndex(2);
    panel->Cube2Combo()->setCurrentIndex(2);
    panel->UpdateCubeKinds();
    EXPECT_EQ(panel->Cube2Combo()->currentIndex(), 0);

    panel->SetKind(CAskForFunc::SubtractCubes);
    int first = -1;
    int second = -1;
    // A two-cube kind needs somewhere to put both positions, so a null second pointer makes the
    // call fail; the scale is not needed and may be null.
    EXPECT_FALSE(panel->GetCubeArithmetic(&first, nullptr, nullptr));
    EXPECT_TRUE(panel->GetCubeArithmetic(&first, &second, nullptr));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);

    // Squaring takes the first cube alone, so neither the second position nor the scale is
    // required.
    panel->SetKind(CAskForFunc::SquareCube);
    EXPECT_TRUE(panel->GetCubeArithmetic(&first, nullptr, nullptr));
    EXPECT_EQ(first, 2);
}

// Covers two reasons for a false result even when all pointers are given: the arithmetic kinds do
// not exist in the combo, or they exist and a different kind is chosen.
TEST(AskForFunc, NoArithmeticWithoutItsKinds)
{
    int cube = -1;
    double scale = 0.0;
    auto plain = Panel(WithoutArithmetic());
    plain->SetCubeList({QStringLiteral("a")});
    EXPECT_EQ(plain->TypeCombo()->count(), 8);
    EXPECT_FALSE(plain->GetCubeArithmetic(&cube, &cube, &scale));
    auto panel = Panel(FuncResults());
    panel->SetCubeList({QStringLiteral("a")});
    EXPECT_FALSE(panel->GetCubeArithmetic(&cube, &cube, &scale)); // an orbital is chosen
}

// ---- New result info

TEST(AskForFunc, NewResultsRewriteTheCountsAndTheTextAndKeepASupportedKind)
{
    auto panel = Panel(FuncResults());
    EXPECT_EQ(panel->CountsLabel()->text(),
              QStringLiteral("5 Occ Alpha    3 Occ Beta    15 Virt Alpha    17 Virt Beta"));
    EXPECT_TRUE(panel->SpinCombo()->isEnabled());
    EXPECT_TRUE(panel->OrbitalTypeCombo()->isSelectable(CAskForFunc::Virtual));
    panel->SetKind(CAskForFunc::TotalDensity);
    // Choosing the type while the density page is in front leaves Lumo as the type that the next
    // results must rewrite: 7 occupied orbitals turn its text into 8.
    Choose(panel->OrbitalTypeCombo(), CAskForFunc::Lumo);

    panel->SetResultInfo(1, 7, 7, FuncOrbitals, FuncClosedShell, 1, 0, 0, false, false, 4);
    EXPECT_EQ(panel->Kind(), CAskForFunc::TotalDensity);
    EXPECT_EQ(panel->CountsLabel()->text(), QStringLiteral("7 Occ    13 Virt"));
    EXPECT_EQ(panel->OrbitalField()->text(), QStringLiteral("8"));
    EXPECT_FALSE(panel->SpinCombo()->isEnabled());
    // With multiple off, the types that stand for several orbitals can no longer be chosen. The
    // loop relies on their enum values lying next to each other.
    for (int type = CAskForFunc::HomoLumo; type <= CAskForFunc::AllOrbitals; ++type)
        EXPECT_FALSE(panel->OrbitalTypeCombo()->isSelectable(type)) << type;

    // Density bits 0 leave no total density, so this time the kind cannot be kept and falls back
    // to the first selectable one.
    panel->SetResultInfo(1, 7, 7, FuncOrbitals, FuncClosedShell, 0, 0, 0, false, false, 4);
    EXPECT_EQ(panel->Kind(), CAskForFunc::MolecularOrbital);
}

// The spin combo is disabled for a closed shell, so a beta choice left over from earlier results
// could not be undone by the user. It must return to alpha, and a typed 3 must then give 3 and not
// 20 + 3.
TEST(AskForFunc, ClosedShellResultsAfterBetaAskForAlphaOrbitals)
{
    auto panel = Panel(FuncResults());
    Choose(panel->SpinCombo(), 1);
    panel->SetResultInfo(1, 7, 7, FuncOrbitals, FuncClosedShell, 1, 0, 0, false, false, 4);
    EXPECT_EQ(panel->SpinCombo()->currentIndex(), 0);
    Type(panel->OrbitalField(), QStringLiteral("3"));
    EXPECT_EQ(panel->OrbitalNumber(), 3);
}

} // namespace
