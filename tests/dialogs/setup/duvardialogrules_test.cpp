// The setup dialog's page rules: after every change the pages show only what
// applies. Each family of rules gets a table of descriptions and molecules
// made here; the expected states come from the rules as the dialog's users
// are promised them (a choice that does not fit stays listed, greyed).

#include "dialogs/setup/basiswidget.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A group of water molecules, the same atoms in the same order unless the
// last one is reordered (its oxygen put last).
std::unique_ptr<CMolGroup> RulesWaterGroup(int molecules, bool reorderLast = false)
{
    auto group = std::make_unique<CMolGroup>(1);
    for (int m = 0; m < molecules; ++m) {
        CAtomList* atoms = group->NewMolecule(false, false, nullptr)->GetAtomList();
        atoms->Reset(3);
        const bool reorder = reorderLast && m == molecules - 1;
        // The first atom moves by 0.1 in z per molecule, so the geometries differ even where the
        // elements come in the same order. A match between molecules has to rest on the elements,
        // not on the positions.
        atoms->AtomAt(0)->Set(reorder ? 1 : 8, 0.0, 0.0, 0.1 * m);
        atoms->AtomAt(1)->Set(1, 0.96, 0.0, 0.0);
        atoms->AtomAt(2)->Set(reorder ? 8 : 1, -0.24, 0.93, 0.0);
        // Tags run from 1, so the tag 3 that JoinGroup() gets below is the atom at index 2.
        for (int i = 0; i < 3; ++i)
            atoms->AtomAt(i)->SetTag(i + 1);
    }
    return group;
}

void SetLayer(CAtom* atom, int layer)
{
    // The data is copied, changed in one field and set back, so the atom's other ONIOM values stay
    // as they were.
    CONIOMData oniom = atom->GetONIOMData();
    oniom.m_Layer = layer;
    atom->SetONIOMData(oniom);
}

// Moves the atoms into the group of the class that has the value.
void JoinGroup(CAtomList* atoms, const char* className, int value, const std::vector<int>& tags)
{
    CAtomGroupList& groups = atoms->GetGroups();
    const int index = groups.FindGroupByValue(QLatin1String(className), value);
    // The index is cast to an unsigned type below, where a negative one would become huge. A fatal
    // assertion leaves this helper alone; the calling test runs on.
    ASSERT_GE(index, 0) << className << " " << value;
    groups[std::size_t(index)].SetAtomsMember(atoms, tags, true);
}

// Tests write fields of the active description directly, call Apply() so that the rules run, and
// then read the real widgets by object name. BindGroup() has to come first, because Atoms() goes
// through m_group, which is null until then.
class DuvarDialogRulesTest : public ::testing::Test
{
protected:
    // Binds the first molecule of a water group and shows the dialog.
    void BindGroup(int molecules, bool reorderLast = false)
    {
        m_group = RulesWaterGroup(molecules, reorderLast);
        // The dialog gets the first molecule; the others matter as its neighbours in the group,
        // which the QST rules look at.
        m_dialog.SetMolecule(m_group->MoleculeAt(0));
        m_dialog.ShowDialog(false, false);
    }
    CAtomList* Atoms() { return m_group->MoleculeAt(0)->GetAtomList(); }
    CDuvarDialogData* Active() { return m_dialog.ActiveData(); }
    // Writing a field is a plain assignment; this notification stands for what follows a user's
    // change and brings the widgets up to date.
    void Apply() { Active()->NotifyChanged(); }

    template <class T>
    T* Control(const QString& name)
    {
        T* found = m_dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }
    TComboBox* Combo(const QString& name) { return Control<TComboBox>(name); }
    QCheckBox* Check(const QString& name) { return Control<QCheckBox>(name); }
    QTabWidget* LayerTabs() { return Control<QTabWidget>(QStringLiteral("oniom_tab")); }
    // The selectable items of a combo, by position.
    std::set<int> Selectable(const QString& name)
    {
        // Greyed items still count in count() but are left out of this set, so comparing both
        // tells a greyed item from a removed one.
        std::set<int> items;
        TComboBox* combo = Combo(name);
        for (int i = 0; i < combo->count(); ++i)
            if (combo->isSelectable(i))
                items.insert(i);
        return items;
    }
    static std::set<int> AllBut(int count, const std::set<int>& left)
    {
        // For example AllBut(9, {6, 7}) gives {0, 1, 2, 3, 4, 5, 8}. The cases thus list what a
        // rule takes away.
        std::set<int> items;
        for (int i = 0; i < count; ++i)
            if (!left.count(i))
                items.insert(i);
        return items;
    }

    // Members are destroyed in reverse order: the dialog goes first, then the group whose molecule
    // it shows, and the message capture last, so messages from the destruction are still caught.
    testsupport::ScopedMessageCapture m_quiet;
    std::unique_ptr<CMolGroup> m_group;
    CDuvarDialog m_dialog{nullptr, "duvar_dialog"};
};

// ---- layer tabs ----

struct TabCase
{
    const char* name;
    int high, medium, low; // atoms per layer (of up to three)
    bool irc;              // IRC job with IRCMax
    bool defaults;
    bool tabs[3];          // High, Medium, Low enabled
    bool oniomEnabled;
};

// GoogleTest finds this overload through the namespace of the type and uses it in failure
// messages; without it the raw bytes of the struct would be printed.
void PrintTo(const TabCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogLayerTabs : public DuvarDialogRulesTest, public ::testing::WithParamInterface<TabCase>
{
};

TEST_P(DuvarDialogLayerTabs, EnableTheLayersThatHoldAtoms)
{
    const TabCase& c = GetParam();
    BindGroup(1);
    const int count = c.high + c.medium + c.low;
    Atoms()->Reset(count);
    for (int i = 0; i < count; ++i) {
        Atoms()->AtomAt(i)->Set(6, 1.5 * i, 0.0, 0.0);
        // Layers are filled in order. For counts of 2, 0 and 1 the atoms 0 and 1 go High, no index
        // fits Medium, and atom 2 goes Low.
        SetLayer(Atoms()->AtomAt(i), i < c.high              ? CONIOMData::High
                                     : i < c.high + c.medium ? CONIOMData::Medium
                                                             : CONIOMData::Low);
    }
    // The mode is switched before the fields are set, and Active() is asked again for each of
    // them, so they land in the description the dialog uses in that mode.
    if (c.defaults)
        m_dialog.SetDefaultsMode(true);
    Active()->m_jobType = c.irc ? 4 : 0;
    Active()->m_haveIRCMax = c.irc;
    Apply();

    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(LayerTabs()->isTabEnabled(tab), c.tabs[tab]) << "tab " << tab;
    EXPECT_EQ(Check(QStringLiteral("oniom"))->isEnabled(), c.oniomEnabled);
    // IRCMax takes the Low layer's charge and spin from the High one (their
    // own state: a disabled tab disables its whole page).
    QFrame* lowPage = Control<QFrame>(QStringLiteral("layerbox3_frame"));
    // isEnabledTo() leaves out the state of the page itself. In the EmptyMolecule row the Low tab
    // is off, yet the charge field must still count as enabled, because no IRCMax locks it.
    EXPECT_EQ(Control<RInputField>(QStringLiteral("charge3"))->isEnabledTo(lowPage), !c.irc);
    EXPECT_EQ(Control<QStackedWidget>(QStringLiteral("spin3_ws"))->isEnabledTo(lowPage), !c.irc);
}

// IRCMax fixes the tabs whatever the atoms say: three High atoms still give a Low tab, and a
// Medium atom gives no Medium tab. Without it a tab follows its atoms, except in defaults mode,
// where an empty molecule leaves all three open.
INSTANTIATE_TEST_SUITE_P(
    Rules, DuvarDialogLayerTabs,
    ::testing::Values(TabCase{"IRCMaxWithoutLayers", 3, 0, 0, true, false, {true, false, true}, true},
                      TabCase{"IRCMaxWithAllLayers", 1, 1, 1, true, false, {true, false, true}, true},
                      TabCase{"HighAndLow", 2, 0, 1, false, false, {true, false, true}, true},
                      TabCase{"AllThree", 1, 1, 1, false, false, {true, true, true}, true},
                      TabCase{"EmptyMolecule", 0, 0, 0, false, false, {false, false, false}, false},
                      TabCase{"EmptyMoleculeInDefaultsMode", 0, 0, 0, false, true, {true, true, true}, true}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

// Layer 0 is the whole system and layers 1 to 3 are High, Medium and Low, so tab 2 belongs to
// layer 3. The two descriptions get functionals with opposite rules, which shows which of them the
// widgets follow.
TEST_F(DuvarDialogRulesTest, WithoutONIOMTheRulesWorkOnTheWholeSystemWhateverTabWasShown)
{
    BindGroup(1);
    // A tab is enabled when its layer holds atoms; without this atom the Low tab could not be
    // clicked.
    SetLayer(Atoms()->AtomAt(2), CONIOMData::Low);
    // The whole system uses B3LYP, the Low layer PBEPBE.
    Active()->m_layer[0].m_groundStateModel = 3;
    // By the method table further down, functional 2 hides the fitting set and disables sparse,
    // while 6 shows the one and enables the other.
    Active()->m_layer[0].m_dftMethod = 2;
    Active()->m_layer[3].m_groundStateModel = 3;
    Active()->m_layer[3].m_dftMethod = 6;
    Apply();

    m_dialog.TabWidget()->setCurrentIndex(1);
    QCheckBox* oniom = Check(QStringLiteral("oniom"));
    // A simulated click with no Apply() after it: the box's own handler has to store the flag and
    // rerun the rules.
    QTest::mouseClick(oniom, Qt::LeftButton);
    ASSERT_TRUE(Active()->m_useONIOM);
    QStackedWidget* layers = Control<QStackedWidget>(QStringLiteral("oniom_ws"));
    EXPECT_EQ(layers->currentIndex(), 1);
    // Clicking the Low layer's tab makes it the current layer.
    QTabBar* bar = LayerTabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    ASSERT_EQ(LayerTabs()->currentIndex(), 2);
    EXPECT_TRUE(m_dialog.LayerControls(3).sparse->isEnabled());
    // isHidden() tells whether the frame itself was hidden, and not whether its page happens to be
    // in view, as isVisible() would.
    EXPECT_FALSE(m_dialog.LayerControls(3).basis->FittingSetFrame()->isHidden());

    QTest::mouseClick(oniom, Qt::LeftButton);
    ASSERT_FALSE(Active()->m_useONIOM);
    EXPECT_EQ(layers->currentIndex(), 0);
    // The Low tab stays current after its page is put away, so rules that went by the current tab
    // would still find PBEPBE here.
    EXPECT_EQ(LayerTabs()->currentIndex(), 2);
    // Layer 0's B3LYP governs, not the Low layer's functional.
    EXPECT_FALSE(m_dialog.LayerControls(0).sparse->isEnabled());
    EXPECT_TRUE(m_dialog.LayerControls(0).basis->FittingSetFrame()->isHidden());
    // The job types follow layer 0's model too: Stability needs a model the
    // Low layer also has, but ONIOM off allows it.
    EXPECT_TRUE(Combo(QStringLiteral("jobtype"))->isSelectable(6));
}

// ---- selectable items under solvation ----

struct SolvationCase
{
    const char* name;
    int solvent;
    int jobType;
    std::set<int> methodsOff; // of method0
    std::set<int> jobsOff;    // of jobtype
};

void PrintTo(const SolvationCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogSolvation : public DuvarDialogRulesTest, public ::testing::WithParamInterface<SolvationCase>
{
};

TEST_P(DuvarDialogSolvation, TakesAwayTheMethodsAndJobsTheModelCannotDo)
{
    const SolvationCase& c = GetParam();
    BindGroup(1);
    Active()->m_layer[0].m_groundStateModel = 2;
    Active()->m_jobType = c.jobType;
    Active()->m_solventModel = c.solvent;
    Apply();
    // SciPcm takes 8 of the 12 methods away and leaves {1, 2, 3, 11}; for IPcm the jobs left are
    // {0, 5, 8}.
    EXPECT_EQ(Selectable(QStringLiteral("method0")), AllBut(12, c.methodsOff));
    EXPECT_EQ(Selectable(QStringLiteral("jobtype")), AllBut(9, c.jobsOff));
    // Still listed.
    EXPECT_EQ(Combo(QStringLiteral("method0"))->count(), 12);
    EXPECT_EQ(Combo(QStringLiteral("jobtype"))->count(), 9);

    // Back without solvation everything can be chosen again.
    Active()->m_solventModel = 0;
    // Both fields go back, so that neither the solvent nor an optimisation can still grey an item.
    // Staying on the same dialog shows that the rules also give items back.
    Active()->m_jobType = 0;
    Apply();
    EXPECT_EQ(Selectable(QStringLiteral("method0")), AllBut(12, {}));
    EXPECT_EQ(Selectable(QStringLiteral("jobtype")), AllBut(9, {}));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DuvarDialogSolvation,
    ::testing::Values(SolvationCase{"None", 0, 0, {}, {}},
                      // Mechanics, MP2, MP4, CCSD, BD, CASSCF, Compound,
                      // External job; Stability and NMR.
                      SolvationCase{"SciPcm", 5, 0, {0, 4, 5, 6, 7, 8, 9, 10}, {6, 7}},
                      // Mechanics, Compound and External job; everything
                      // with derivatives, Stability and NMR.
                      SolvationCase{"IPcm", 4, 0, {0, 9, 10}, {1, 2, 3, 4, 6, 7}},
                      // An optimisation takes Compound away as well.
                      SolvationCase{"IefpcmOptimisation", 2, 1, {9, 10}, {}}),
    [](const ::testing::TestParamInfo<SolvationCase>& info) { return std::string(info.param.name); });

// ---- the method's own options ----

struct MethodCase
{
    const char* name;
    int model;
    int functional;
    bool fittingShown;
    bool sparseEnabled;
    int optionPage;
};

void PrintTo(const MethodCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogMethodOptions : public DuvarDialogRulesTest, public ::testing::WithParamInterface<MethodCase>
{
};

TEST_P(DuvarDialogMethodOptions, ShowTheFittingSetAndSparseOnlyWhereTheyApply)
{
    const MethodCase& c = GetParam();
    BindGroup(1);
    Active()->m_layer[0].m_groundStateModel = c.model;
    Active()->m_layer[0].m_dftMethod = c.functional;
    Apply();
    const CDuvarLayerControls& layer = m_dialog.LayerControls(0);
    EXPECT_EQ(!layer.basis->FittingSetFrame()->isHidden(), c.fittingShown);
    EXPECT_EQ(layer.sparse->isEnabled(), c.sparseEnabled);
    EXPECT_EQ(Control<QStackedWidget>(QStringLiteral("layer0_stack"))->currentIndex(), c.optionPage);
    EXPECT_EQ(!layer.dftmeth->isHidden(), c.model == 3);
}

// The rows with another model than 3 all carry functional 6, which under model 3 shows the fitting
// set. They hide it all the same, so the functional counts for DFT alone.
INSTANTIATE_TEST_SUITE_P(
    Rules, DuvarDialogMethodOptions,
    ::testing::Values(MethodCase{"B3LYP", 3, 2, false, false, 2}, MethodCase{"B3PW91", 3, 4, false, false, 2},
                      MethodCase{"MPW1PW91", 3, 5, false, false, 2}, MethodCase{"PBEPBE", 3, 6, true, true, 2},
                      MethodCase{"SemiEmpirical", 1, 6, false, true, 2},
                      MethodCase{"HartreeFock", 2, 6, false, false, 0}, MethodCase{"MP4", 5, 6, false, false, 4},
                      MethodCase{"CASSCF", 8, 6, false, false, 5}),
    [](const ::testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

// ---- charge and spin ----

struct RulesSpinCase
{
    const char* name;
    int charge;
    int multiplicityIndex; // in the combo in use
    int spinPage;          // 0 odd multiplicities, 1 even ones
    bool restricted;
    const char* summary;
};

void PrintTo(const RulesSpinCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogChargeSpin : public DuvarDialogRulesTest, public ::testing::WithParamInterface<RulesSpinCase>
{
};

TEST_P(DuvarDialogChargeSpin, FitsTheSpinListToTheElectronCount)
{
    const RulesSpinCase& c = GetParam();
    BindGroup(1); // water: 10 electrons when neutral
    // Charge 1 leaves 9 electrons, an odd number, which needs an even multiplicity and so page 1;
    // charge 2 leaves 8 and page 0.
    Active()->m_layer[0].m_charge = c.charge;
    // Both lists get the same index, so the row sets the one in use whichever page the electron
    // count selects.
    Active()->m_layer[0].m_oddMultIndex = c.multiplicityIndex;
    Active()->m_layer[0].m_evenMultIndex = c.multiplicityIndex;
    Apply();
    EXPECT_EQ(Control<QStackedWidget>(QStringLiteral("spin0_ws"))->currentIndex(), c.spinPage);
    // Item 1 can be chosen for singlets and is greyed for higher multiplicities, even at the same
    // charge, as NeutralSinglet and NeutralTriplet show.
    EXPECT_EQ(Combo(QStringLiteral("ruo0"))->isSelectable(1), c.restricted);
    // The label reads charge, then multiplicity. An index i stands for 2i + 1 on the odd page and
    // 2i + 2 on the even one, so the anion with index 1 gives "-1 4".
    EXPECT_EQ(Control<QLabel>(QStringLiteral("job_charge"))->text(), QLatin1String(c.summary));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DuvarDialogChargeSpin,
    ::testing::Values(RulesSpinCase{"NeutralSinglet", 0, 0, 0, true, "0 1"},
                      RulesSpinCase{"NeutralTriplet", 0, 1, 0, false, "0 3"},
                      RulesSpinCase{"CationDoublet", 1, 0, 1, false, "1 2"},
                      RulesSpinCase{"AnionQuartet", -1, 1, 1, false, "-1 4"},
                      RulesSpinCase{"DicationSinglet", 2, 0, 0, true, "2 1"}),
    [](const ::testing::TestParamInfo<RulesSpinCase>& info) { return std::string(info.param.name); });

// ---- transition-state targets ----

struct QSTCase
{
    const char* name;
    int molecules;
    bool reorderLast;
    bool qst2;
    bool qst3;
};

void PrintTo(const QSTCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogQST : public DuvarDialogRulesTest, public ::testing::WithParamInterface<QSTCase>
{
};

TEST_P(DuvarDialogQST, FollowTheMoleculesOfTheGroup)
{
    const QSTCase& c = GetParam();
    BindGroup(c.molecules, c.reorderLast);
    // The targets follow the group and not the job type, so both passes expect the same states.
    for (int jobType : {0, 1}) {
        Active()->m_jobType = jobType;
        Apply();
        TComboBox* target = Combo(QStringLiteral("optmeth"));
        EXPECT_EQ(target->isSelectable(2), c.qst2) << "job type " << jobType;
        EXPECT_EQ(target->isSelectable(3), c.qst3) << "job type " << jobType;
        EXPECT_TRUE(target->isSelectable(0) && target->isSelectable(1));
    }
}

// The count has to fit exactly: three matching molecules open QST3 and close QST2, and four close
// both. The same elements in another order close them too.
INSTANTIATE_TEST_SUITE_P(Rules, DuvarDialogQST,
                         ::testing::Values(QSTCase{"OneMolecule", 1, false, false, false},
                                           QSTCase{"TwoMatching", 2, false, true, false},
                                           QSTCase{"TwoInAnotherOrder", 2, true, false, false},
                                           QSTCase{"ThreeMatching", 3, false, false, true},
                                           QSTCase{"ThreeInAnotherOrder", 3, true, false, false},
                                           QSTCase{"Four", 4, false, false, false}),
                         [](const ::testing::TestParamInfo<QSTCase>& info) { return std::string(info.param.name); });

// ---- atom-group options and the forced fragment data ----

struct RulesGroupCase
{
    const char* name;
    const char* className; // the class whose second group gets atom 3
    const char* boxName;   // its check box
    bool boxEnabled;
    bool fragdataEnabledUnchecked; // fragdata's state with the box unchecked
};

void PrintTo(const RulesGroupCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogGroupOptions : public DuvarDialogRulesTest, public ::testing::WithParamInterface<RulesGroupCase>
{
};

TEST_P(DuvarDialogGroupOptions, ACheckedGroupOptionForcesTheFragmentData)
{
    const RulesGroupCase& c = GetParam();
    BindGroup(1);
    // Atoms 1 and 2 stay in the group they were in, so the class ends up split over two groups.
    JoinGroup(Atoms(), c.className, 2, {3});
    Active()->m_writeFragmentData = false;
    Apply();
    QCheckBox* box = Check(QLatin1String(c.boxName));
    QCheckBox* fragdata = Check(QStringLiteral("fragdata"));
    EXPECT_EQ(box->isEnabled(), c.boxEnabled);
    EXPECT_EQ(fragdata->isEnabled(), c.fragdataEnabledUnchecked);
    EXPECT_FALSE(fragdata->isChecked());
    if (!c.boxEnabled)
        return;

    const CDuvarDialogData before(*Active());
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(fragdata->isChecked());
    EXPECT_FALSE(fragdata->isEnabled());
    EXPECT_TRUE(Active()->m_writeFragmentData);
    // Nothing else was written back.
    CDuvarDialogData expected(before);
    // The two option flags are taken over from the active data because the click changes one of
    // them by design; a change in another compared field makes IsEqual() fail.
    expected.m_useCounterpoise = Active()->m_useCounterpoise;
    expected.m_guessFragment = Active()->m_guessFragment;
    expected.m_writeFragmentData = true;
    EXPECT_TRUE(Active()->IsEqual(expected)) << qPrintable(Active()->Route(false, false));

    // The second click unchecks the option. Its lock on fragdata goes, but the forced check mark
    // stays; the earlier false does not come back.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(fragdata->isEnabled(), c.fragdataEnabledUnchecked);
    EXPECT_TRUE(fragdata->isChecked());
}

// In the third row there are fragment groups and no counterpoise groups: the box stays greyed
// while fragdata may be chosen freely. In the first two fragdata is greyed with the option on or
// off.
INSTANTIATE_TEST_SUITE_P(
    Rules, DuvarDialogGroupOptions,
    ::testing::Values(RulesGroupCase{"TwoCounterpoiseGroups", "Counterpoise", "counterpoise", true, false},
                      RulesGroupCase{"TwoGuessGroups", "Initial Guess", "guess_fragment", true, false},
                      RulesGroupCase{"TwoFragmentsAlone", "Korvane Fragment", "counterpoise", false, true}),
    [](const ::testing::TestParamInfo<RulesGroupCase>& info) { return std::string(info.param.name); });

// ---- IRC force constants ----

struct IRCCase
{
    const char* name;
    int model;
    int forceConstants; // ircfc position
    bool recalc;        // recalcfc checked
    bool recalcEnabled;
    bool recalcChecked;
    bool everyEnabled; // recalcfc_n
    std::set<int> ircfcSelectable;
};

void PrintTo(const IRCCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogIRC : public DuvarDialogRulesTest, public ::testing::WithParamInterface<IRCCase>
{
};

TEST_P(DuvarDialogIRC, RecalculationAndCalculateAlwaysExcludeEachOther)
{
    const IRCCase& c = GetParam();
    BindGroup(1);
    Active()->m_jobType = 4;
    Active()->m_layer[0].m_groundStateModel = c.model;
    Active()->m_ircForceConstantMode = c.forceConstants;
    Active()->m_ircRecalcFC = c.recalc;
    Apply();
    QCheckBox* recalc = Check(QStringLiteral("recalcfc"));
    EXPECT_EQ(recalc->isEnabled(), c.recalcEnabled);
    EXPECT_EQ(recalc->isChecked(), c.recalcChecked);
    // The rule corrects the description as well as the box: AlwaysUnchecksRecalculation stores
    // true and finds false.
    EXPECT_EQ(Active()->m_ircRecalcFC, c.recalcChecked);
    EXPECT_EQ(Control<RInputField>(QStringLiteral("recalcfc_n"))->isEnabled(), c.everyEnabled);
    EXPECT_EQ(Selectable(QStringLiteral("ircfc")), c.ircfcSelectable);
    // Where the stored mode and the recalculation conflict, the mode keeps its value and the
    // recalculation gives way.
    EXPECT_EQ(Active()->m_ircForceConstantMode, c.forceConstants);
}

// The recalcfc_n field needs a recalcfc that is both checked and enabled; OnceWithoutRecalculation
// fails the first condition and MP4ReadsOnly the second. Position 1 means Always, and an active
// recalculation greys it.
INSTANTIATE_TEST_SUITE_P(
    Rules, DuvarDialogIRC,
    ::testing::Values(IRCCase{"AlwaysUnchecksRecalculation", 2, 1, true, false, false, false, {0, 1, 2}},
                      IRCCase{"RecalculationForbidsAlways", 2, 0, true, true, true, true, {0, 2}},
                      IRCCase{"OnceWithoutRecalculation", 2, 0, false, true, false, false, {0, 1, 2}},
                      // MP4 has no analytic force constants: only reading
                      // them is left, and nothing to recalculate.
                      IRCCase{"MP4ReadsOnly", 5, 2, true, false, true, false, {2}}),
    [](const ::testing::TestParamInfo<IRCCase>& info) { return std::string(info.param.name); });

TEST_F(DuvarDialogRulesTest, AMoleculeChangeRerunsTheRules)
{
    BindGroup(1);
    QCheckBox* counterpoise = Check(QStringLiteral("counterpoise"));
    EXPECT_FALSE(counterpoise->isEnabled());
    JoinGroup(Atoms(), "Counterpoise", 2, {3});
    // The test sends the molecule's update signal by hand and does not call Apply(), so the
    // molecule has to set the rules going, not the description.
    emit m_group->MoleculeAt(0)->signalUpdate(m_group->MoleculeAt(0));
    EXPECT_TRUE(counterpoise->isEnabled());
}

} // namespace
