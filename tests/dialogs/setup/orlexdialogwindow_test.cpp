// The second engine's setup dialog with real widgets: its frame, the
// multiplicity list by electron count, the cut title, the enabling rules
// between job type, model, solvation and the QSAR output, the refused field
// entries, the additional keywords and their Update (which keeps what no
// keyword carries), and an edit of the molecule that deletes the "Rxn" atom.
#include "../../common/keyinput.h"
#include "../../common/testsupport.h"
#include "../../rbuilder/atomlistsupport.h"
#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/rcwidget.h"
#include "dialogs/setup/zddmanager.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Shows the setup dialog on small molecules, works its controls with keys and mouse, and checks
// the description behind them as well as what is enabled, selectable or visible.
// OrlexDialogTest::Open makes the molecule, gives it a manager, binds and shows the dialog, and
// must run before any helper that looks up a control. Some tests go the other way: they write into
// Data() and call EmitChanged, which has to bring the controls up to date. Two tables hold the
// cases for the multiplicity lists and for the refused entries. The last fixture prepares a
// molecule with a reaction coordinate by its own steps.
QString OrlexDialogIllegalCaption()
{
    return QStringLiteral("COrlexDialog::COrlexDialog() Illegally Called");
}

class OrlexDialogTest : public ::testing::Test
{
public:
    // The steps a case of a table takes before its check.
    void Choose(const char* list, int index) { testsupport::ChooseByKeys(List(list), index); }
    void Tick(const char* box) { Click(Check(box)); }

protected:
    // A molecule of the given atoms with a manager, bound and shown.
    void Open(std::initializer_list<testatomlist::AtomRow> atoms, bool defaultsMode = false)
    {
        testatomlist::Fill(*m_molecule.GetAtomList(), atoms);
        // The atoms were put straight into the list, so the electrons are counted again before the
        // dialog chooses a multiplicity list by them.
        m_molecule.RecountElectrons();
        m_manager = new CZDDManager;
        m_molecule.SetZDDManager(m_manager);
        m_dialog = std::make_unique<COrlexDialog>(nullptr, "orlex_dialog");
        m_dialog->SetMolecule(&m_molecule);
        m_dialog->ShowDialog(defaultsMode, false);
        QApplication::setActiveWindow(m_dialog.get());
        // Keyboard focus is only given inside the active window, and the typing helpers rely on
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }
    void OpenWater(bool defaultsMode = false)
    {
        Open({ { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } }, defaultsMode);
    }

    template <class T> T* Control(const char* name) const
    {
        // Found by object name and class together: a name that exists on a widget of another class
        // is reported as missing.
        T* found = m_dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    TComboBox* List(const char* name) const { return Control<TComboBox>(name); }
    RInputField* Field(const char* name) const { return Control<RInputField>(name); }
    QCheckBox* Check(const char* name) const { return Control<QCheckBox>(name); }
    // The description being edited, the same object as the manager's ActiveData().
    COrlexDialogData* Data() const { return m_dialog->JobData(); }

    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void Type(QLineEdit* field, const QString& text, bool confirm = true)
    {
        field->setFocus();
        // The typed text replaces the old one instead of being added to it.
        field->selectAll();
        // Without the Return that follows when confirm is set, the entry stays unconfirmed; tests
        // use that to see when a field's text is taken.
        QTest::keyClicks(field, text);
        if (confirm)
            QTest::keyClick(field, Qt::Key_Return);
        // A refused entry's warning comes once its event is over.
        QApplication::processEvents();
    }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
    CMolecule m_molecule;
    CZDDManager* m_manager = nullptr; // the molecule's child
    // Declared after m_molecule and so destroyed before it, which keeps the bound molecule alive
    // for the whole life of the dialog.
    std::unique_ptr<COrlexDialog> m_dialog;
};

TEST_F(OrlexDialogTest, TheFrameShowsTheSetupOfTheBoundMolecule)
{
    OpenWater();
    int reported = 0;
    for (const testsupport::AskedQuestion& asked : m_answers.Asked())
        reported += asked.caption == OrlexDialogIllegalCaption() ? 1 : 0;
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Orlex Calculation Setup"));
    EXPECT_FALSE(m_dialog->isModal());
    EXPECT_EQ(m_dialog->windowFlags(), COrlexDialog::QtWindowFlags());
    EXPECT_FALSE(m_dialog->windowFlags()
        & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(COrlexDialog::WindowFlags(), 434);

    QTabWidget* tabs = m_dialog->TabWidget();
    // The order matters beyond this check, since pages are later chosen by number: 4 is "General".
    QStringList pages;
    for (int i = 0; i < tabs->count(); ++i)
        pages << tabs->tabText(i);
    EXPECT_EQ(
        pages, QStringList({ "Job Type", "Method", "Title", "Comment", "General", "Properties", "Solvent" }));
    EXPECT_EQ(tabs->currentIndex(), 0);
    QStringList buttons;
    for (const char* name : { "submit", "quick_launch", "cancel", "edit", "retain", "setdef", "help" })
        buttons << m_dialog->ActionButton(name)->text();
    EXPECT_EQ(buttons,
        QStringList(
            { "&Submit...", "&Quick Launch", "&Cancel", "&Edit...", "&Retain", "&Defaults", "&Help" }));
    EXPECT_NE(m_dialog->SchemeBox(), nullptr);
    EXPECT_FALSE(m_dialog->SchemeButton()->icon().isNull());
    EXPECT_NE(Control<QLabel>("orlex_status_bar"), nullptr);
    EXPECT_EQ(Control<QPushButton>("update_add_keywords")->text(), QStringLiteral("&Update"));
    // Nothing has been typed into the additional keywords, so there is nothing to update.
    EXPECT_FALSE(Control<QPushButton>("update_add_keywords")->isEnabled());

    // The summary shows the bound description; the controls show its fields.
    ASSERT_NE(Data(), nullptr);
    EXPECT_EQ(Data(), m_manager->ActiveData());
    EXPECT_EQ(Control<QLabel>("job_keywords")->text(), Data()->KeywordLine(true, false));
    EXPECT_FALSE(Control<QLabel>("job_keywords")->text().isEmpty());
    EXPECT_EQ(List("model")->currentIndex(), Data()->m_model);
    EXPECT_EQ(Field("charge")->text(), QString::number(Data()->m_charge));

    // Every edit lands in the description at once.
    Type(Control<QLineEdit>("title_edit"), QStringLiteral("Water dimer scan"), false);
    // The title is taken with each key, without Return; the charge below is not.
    EXPECT_EQ(Data()->m_title, QStringLiteral("Water dimer scan"));
    EXPECT_EQ(Control<QLabel>("job_title")->text(), QStringLiteral("Water dimer scan"));
    Choose("model", 7);
    EXPECT_EQ(Data()->m_model, 7);
    // A change of page counts as an edit too: a text typed and not yet
    // confirmed is taken as it stands.
    Type(Field("charge"), QStringLiteral("2"), false);
    // The 2 is in the field but not yet in the description, so the change of page is what brings
    // it there.
    ASSERT_EQ(Data()->m_charge, 0);
    tabs->setCurrentIndex(4);
    EXPECT_EQ(Data()->m_charge, 2);

    // A new font sizes the dialog again at the next showing.
    m_dialog->ShowDialog(false, false);
    // The second showing has used up any pending request, so the one found after the font change
    // comes from the font.
    ASSERT_FALSE(m_dialog->NeedsResize());
    QFont larger = m_dialog->font();
    larger.setPointSize(larger.pointSize() + 6);
    m_dialog->setFont(larger);
    EXPECT_TRUE(m_dialog->NeedsResize());
    // The expected width is the size hint of the tabs plus four spacings, both asked for after the
    // font has grown.
    EXPECT_EQ(m_dialog->minimumWidth(), tabs->sizeHint().width() + 4 * m_dialog->Spacing());
}

struct OrlexMultiplicityListCase
{
    // The atomic number of the molecule's only atom, which is also its number of electrons before
    // the charge is taken off.
    int element;
    const char* charge;
    bool defaultsMode;
    const char* shown;
};

class OrlexSpinList : public OrlexDialogTest, public ::testing::WithParamInterface<OrlexMultiplicityListCase>
{
};

TEST_P(OrlexSpinList, TheListFollowsTheElectronCountLessTheCharge)
{
    const OrlexMultiplicityListCase& c = GetParam();
    // The table's mode goes straight into ShowDialog, so in defaults mode the molecule is bound
    // but its electrons must not count.
    Open({ { c.element, 0, 0, 0 } }, c.defaultsMode);
    // Through another charge, so that the one of the case is a change.
    Type(Field("charge"), QStringLiteral("7"));
    Type(Field("charge"), QLatin1String(c.charge));
    auto* stack = Control<QStackedWidget>("spin_ws");
    EXPECT_EQ(stack->currentWidget()->objectName(), QLatin1String(c.shown));
    EXPECT_EQ(Data()->m_charge, QString::fromLatin1(c.charge).toInt());
}

// An even number of electrons has odd multiplicities and the other way round. Nine electrons with
// charge -1 make ten, so "spin_odd" is shown; ten with charge 1 make nine, so "spin_even". In
// defaults mode only the charge decides: with 0 the count is even although the atom has nine
// electrons, and with 1 it is odd.
INSTANTIATE_TEST_SUITE_P(OrlexDialog, OrlexSpinList,
    ::testing::Values(OrlexMultiplicityListCase { 9, "0", false, "spin_even" },
        OrlexMultiplicityListCase { 9, "-1", false, "spin_odd" },
        OrlexMultiplicityListCase { 10, "0", false, "spin_odd" },
        OrlexMultiplicityListCase { 10, "1", false, "spin_even" },
        OrlexMultiplicityListCase { 9, "0", true, "spin_odd" },
        OrlexMultiplicityListCase { 9, "1", true, "spin_even" }));

TEST_F(OrlexDialogTest, TheFocusFollowsTheListNowShown)
{
    Open({ { 10, 0, 0, 0 } });
    List("spin_odd")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return List("spin_odd")->hasFocus(); }));
    // Written into the description directly, because typing a charge would itself move the focus
    // away from the list. Ten electrons become nine, so the other list is shown.
    Data()->m_charge = 1;
    Data()->EmitChanged();
    // The list that had the focus is now on a hidden page, so without the hand-over the keys would
    // no longer reach a multiplicity list.
    EXPECT_TRUE(List("spin_even")->hasFocus());
}

// A text of exactly the given width in the font; empty when none of these
// letters make it.
QString OrlexTextOfWidth(const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    // For each number of wide letters, narrow ones are added until the width is met or passed.
    // With W 10 and i 3 wide and a width of 16, no W gives 15 and then 18, while one W gives 10,
    // 13, 16: "Wii".
    for (int wide = 0; wide < 200; ++wide) {
        for (int narrow = 0; narrow < 400; ++narrow) {
            const QString text = QString(wide, QLatin1Char('W')) + QString(narrow, QLatin1Char('i'));
            const int advance = metrics.horizontalAdvance(text);
            if (advance == width)
                return text;
            // Too wide already, and more letters only add to it, so the next number of wide
            // letters is tried.
            if (advance > width)
                break;
        }
    }
    return QString();
}

TEST_F(OrlexDialogTest, ATitleWiderThanTheSummaryEndsInDots)
{
    OpenWater();
    QLabel* label = Control<QLabel>("job_title");
    // Both sides of the limit: a title of exactly the summary's width stays whole, one pixel more
    // and it is cut.
    for (int width : { COrlexDialog::SummaryWidth, COrlexDialog::SummaryWidth + 1 }) {
        const QString title = OrlexTextOfWidth(label->font(), width);
        // Some fonts have no sum of these two letters that meets the width; the limit cannot be
        // tested with them.
        if (title.isEmpty())
            GTEST_SKIP() << "no text of width " << width << " in this font";
        Data()->m_title = title;
        Data()->EmitChanged();
        if (width == COrlexDialog::SummaryWidth) {
            EXPECT_EQ(label->text(), title);
        } else {
            EXPECT_TRUE(label->text().endsWith(QLatin1String(" ...")));
            // Without the four characters of " ..." the rest must be the beginning of the title.
            EXPECT_TRUE(title.startsWith(label->text().chopped(4)));
            // The dots count too: room for them is made by cutting more of the title.
            EXPECT_LE(
                QFontMetrics(label->font()).horizontalAdvance(label->text()), COrlexDialog::SummaryWidth);
        }
    }
    Data()->m_comment = QStringLiteral("two\nlines");
    Data()->EmitChanged();
    // The summary has one line, so a line break in the comment is shown as a blank.
    EXPECT_EQ(Control<QLabel>("job_comment")->text(), QStringLiteral("two lines"));
}

TEST_F(OrlexDialogTest, TheRelaxedSolvationModelsNeedAnEnergyJobAndAnSM5Model)
{
    OpenWater();
    TComboBox* solvation = List("solvation");
    for (int model = 0; model < 10; ++model) {
        Choose("model", model);
        ASSERT_EQ(Data()->m_model, model);
        // The models for which at least one SM5 item can be chosen; which of the items depends on
        // the job type as well.
        const bool sm5 = model == 0 || model == 3 || model == 4 || model == 5 || model == 7;
        for (int jobType : { 0, 1 }) {
            Choose("jobtype", jobType);
            ASSERT_EQ(Data()->m_jobType, jobType);
            const bool relaxed = sm5 && jobType == 0;
            // Items 2 and 4 need both conditions, 3 and 5 only the model, and 1 none. With model 7
            // and job type 1, for example, 3 and 5 can be chosen but 2 and 4 cannot.
            EXPECT_EQ(solvation->isSelectable(2), relaxed) << model << " " << jobType;
            EXPECT_EQ(solvation->isSelectable(4), relaxed) << model << " " << jobType;
            EXPECT_EQ(solvation->isSelectable(3), sm5) << model;
            EXPECT_EQ(solvation->isSelectable(5), sm5) << model;
            EXPECT_TRUE(solvation->isSelectable(1)) << model;
        }
    }
    // With "SM5.2R" chosen only "Energy" remains.
    Choose("model", 0);
    // The loops ended with model 9 and job type 1, for which item 2 is greyed, so both lists are
    // put back before it is chosen.
    Choose("jobtype", 0);
    Choose("solvation", 2);
    ASSERT_EQ(Data()->m_solvationMethod, 2);
    TComboBox* jobType = List("jobtype");
    EXPECT_TRUE(jobType->isSelectable(0));
    for (int item = 1; item < 10; ++item)
        EXPECT_FALSE(jobType->isSelectable(item)) << item;
    Choose("jobtype", 1);
    // Choosing a greyed item by keys leaves the stored job type at 0.
    EXPECT_EQ(Data()->m_jobType, 0);
}

TEST_F(OrlexDialogTest, AnSM5ModelGreysTheModelsItIsNotMadeFor)
{
    OpenWater();
    Choose("model", 5);
    // Chosen after the model, since it is the solvation that then greys the models, the current
    // one included.
    Choose("solvation", 3);
    ASSERT_EQ(Data()->m_solvationMethod, 3);
    TComboBox* model = List("model");
    for (int item = 0; item < 10; ++item) {
        // Narrower than the rule in the test before: model 5 lets this solvation be chosen, yet is
        // greyed once it is.
        const bool greyed = item == 1 || item == 2 || item == 5 || item == 6;
        EXPECT_EQ(model->isSelectable(item), !greyed) << item;
    }
    // The current item stays although it is greyed.
    EXPECT_EQ(model->currentIndex(), 5);
    // Each group of solvation models has its own page: 2 for this one, 1 for the item chosen at
    // the end.
    EXPECT_EQ(Control<QStackedWidget>("solvation_ws")->currentIndex(), 2);

    // The property table only for "genorg"; its values stay meanwhile.
    Data()->m_solventProperties[2] = 4.5;
    Data()->EmitChanged();
    Choose("solvent", 1);
    // Asks isHidden and not isVisible, because the "Solvent" page is not the current one and
    // nothing on it is visible anyway.
    EXPECT_FALSE(Control<QWidget>("solventprops_table")->isHidden());
    Choose("solvent", 0);
    EXPECT_TRUE(Control<QWidget>("solventprops_table")->isHidden());
    EXPECT_DOUBLE_EQ(Data()->m_solventProperties[2], 4.5);

    Choose("solvation", 1);
    EXPECT_EQ(Control<QStackedWidget>("solvation_ws")->currentIndex(), 1);
    for (int item = 0; item < 10; ++item)
        EXPECT_TRUE(model->isSelectable(item)) << item;
}

TEST_F(OrlexDialogTest, TheQSAROutputAndTheJobTypesExcludeEachOther)
{
    OpenWater();
    Click(Check("marlune"));
    ASSERT_TRUE(Data()->m_marluneOutput);
    TComboBox* jobType = List("jobtype");
    // The QSAR output goes with job types 0 to 3 only.
    for (int item = 0; item < 10; ++item)
        EXPECT_EQ(jobType->isSelectable(item), item <= 3) << item;
    // Switched off again first, since job type 5 is greyed while the output is on.
    Click(Check("marlune"));
    Choose("jobtype", 5);
    ASSERT_EQ(Data()->m_jobType, 5);
    // The same rule from the other side: the job type chosen first locks the output.
    EXPECT_FALSE(Check("marlune")->isEnabled());
    EXPECT_EQ(
        Control<QStackedWidget>("jobtype_ws")->currentWidget()->objectName(), QStringLiteral("annbox_frame"));
}

TEST_F(OrlexDialogTest, ThePathPanelShowsTheThermochemistryForIRCOnly)
{
    OpenWater();
    auto* stack = Control<QStackedWidget>("jobtype_ws");
    Choose("jobtype", 6);
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("irc_frame"));
    // Visibility can be asked for directly here, because "Job Type" is the page shown first.
    EXPECT_TRUE(Check("irc_thermo")->isVisible());
    Choose("jobtype", 7);
    // Types 6 and 7 share one panel, so the check box has to be hidden by itself and not with its
    // page.
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("irc_frame"));
    EXPECT_FALSE(Check("irc_thermo")->isVisible());
    Choose("jobtype", 3);
    EXPECT_TRUE(List("opttype")->isVisible());
    EXPECT_TRUE(List("freq_opt")->isVisible());
    Choose("jobtype", 1);
    EXPECT_TRUE(List("optalg")->isVisible());
    // The frequency choice is on view for type 3 but not for type 1, although both show
    // optimization controls.
    EXPECT_FALSE(List("freq_opt")->isVisible());
}

TEST_F(OrlexDialogTest, TheSwitchedControlsFollowTheirChecks)
{
    OpenWater();
    Choose("jobtype", 6);
    // Compared with the box instead of a fixed value, before and after a click, so the test holds
    // for either starting state.
    EXPECT_EQ(Field("irc_path_step")->isEnabled(), Check("use_path_step")->isChecked());
    Click(Check("use_path_step"));
    EXPECT_EQ(Field("irc_path_step")->isEnabled(), Check("use_path_step")->isChecked());

    const bool reduced = Data()->m_minimizeVisFile;
    // Brings the box to a known state first, so that the next click is sure to tick it.
    if (Check("novis")->isChecked())
        Click(Check("novis"));
    EXPECT_TRUE(Check("minvis")->isEnabled());
    Click(Check("novis"));
    EXPECT_FALSE(Check("minvis")->isEnabled());
    // Greying must not alter the stored choice, which counts again when the other box is cleared.
    EXPECT_EQ(Data()->m_minimizeVisFile, reduced);

    Choose("time_allowed", 0);
    EXPECT_FALSE(Control<QWidget>("time_hbox")->isEnabled());
    Choose("time_allowed", 2);
    EXPECT_TRUE(Control<QWidget>("time_hbox")->isEnabled());
}

// One field entry that its range refuses, and one it takes.
struct OrlexEntryCase
{
    const char* field;
    // The steps that bring the field into use, run on the dialog once it is shown.
    std::function<void(OrlexDialogTest&)> prepare;
    const char* refused;
    const char* taken;
    // Fetches the value from the description, as a double for every case, so that one test body
    // serves fields of different types.
    std::function<double(const COrlexDialogData&)> stored;
    const char* caseName;
};

class OrlexRefusedEntry : public OrlexDialogTest, public ::testing::WithParamInterface<OrlexEntryCase>
{
};

TEST_P(OrlexRefusedEntry, AnEntryOutOfRangeIsRefusedAndTheStoredValueStays)
{
    const OrlexEntryCase& c = GetParam();
    OpenWater();
    c.prepare(*this);
    RInputField* field = Field(c.field);
    // A disabled field would ignore the keys, and the stored value would then stay for the wrong
    // reason.
    ASSERT_TRUE(field->isEnabled());
    const double before = c.stored(*Data());
    const std::size_t asked = m_answers.Asked().size();
    Type(field, QLatin1String(c.refused));
    // Compared exactly, since a refused entry must leave the value untouched.
    EXPECT_EQ(c.stored(*Data()), before);
    // One warning and no more, although Return and the later loss of focus could each end the same
    // entry.
    ASSERT_EQ(m_answers.Asked().size(), asked + 1);
    EXPECT_EQ(m_answers.Asked().back().caption, QStringLiteral("Invalid Field Entry"));
    Type(field, QLatin1String(c.taken));
    EXPECT_DOUBLE_EQ(c.stored(*Data()), QString::fromLatin1(c.taken).toDouble());
    // The count has not moved: an accepted entry brings no warning.
    EXPECT_EQ(m_answers.Asked().size(), asked + 1);
}

// The cases sit close to their limits where the limit itself is telling: the penalty tolerance
// refuses 1 and takes 1.0001, while the dielectric value takes 1 itself. The solvent steps choose
// the solvation first and then item 1, which shows the property table.
INSTANTIATE_TEST_SUITE_P(OrlexDialog, OrlexRefusedEntry,
    ::testing::Values(
        OrlexEntryCase { "anneal_pena_tol",
            [](OrlexDialogTest& t) {
                t.Choose("jobtype", 5);
                t.Tick("anneal_pena");
            },
            "1", "1.0001", [](const COrlexDialogData& d) { return d.m_annealPenATolerance; }, "PenA" },
        OrlexEntryCase { "temp_decay_rate", [](OrlexDialogTest& t) { t.Choose("jobtype", 5); }, "1.5", "0.5",
            [](const COrlexDialogData& d) { return d.m_annealTLaw; }, "Decay" },
        OrlexEntryCase { "dielectric_value",
            [](OrlexDialogTest& t) {
                t.Choose("solvation", 3);
                t.Choose("solvent", 1);
            },
            "0.5", "1", [](const COrlexDialogData& d) { return d.m_solventProperties[2]; }, "Dielectric" },
        OrlexEntryCase { "fehalo_value",
            [](OrlexDialogTest& t) {
                t.Choose("solvation", 3);
                t.Choose("solvent", 1);
            },
            "1.2", "0.75", [](const COrlexDialogData& d) { return d.m_solventProperties[4]; }, "Fraction" },
        OrlexEntryCase { "time_value", [](OrlexDialogTest& t) { t.Choose("time_allowed", 2); }, "0", "45",
            [](const COrlexDialogData& d) { return double(d.m_timeValue); }, "Time" }),
    [](const ::testing::TestParamInfo<OrlexEntryCase>& info) { return std::string(info.param.caseName); });

TEST_F(OrlexDialogTest, AKeywordTypedAndUpdatedMovesIntoItsControl)
{
    OpenWater();
    Choose("model", 0);
    QPushButton* update = Control<QPushButton>("update_add_keywords");
    RInputField* keys = Field("addkey_inputfield");
    // Not confirmed with Return, yet the next line finds it in the description: this field is
    // taken as it is typed.
    Type(keys, QStringLiteral("pm3"), false);
    EXPECT_EQ(Data()->m_additionalKeywords, QStringLiteral("pm3"));
    EXPECT_TRUE(update->isEnabled());
    Click(update);
    // The lower-case "pm3" is recognised and becomes model 7, which the list shows as "PM3".
    EXPECT_EQ(Data()->m_model, 7);
    EXPECT_EQ(List("model")->currentText(), QStringLiteral("PM3"));
    EXPECT_TRUE(keys->text().isEmpty());
    // Once a control carries the keyword it must leave the additional ones, or the setup would
    // name it twice.
    EXPECT_TRUE(Data()->m_additionalKeywords.isEmpty());
    EXPECT_FALSE(update->isEnabled());
}

// Oxygen, hydrogen and a hydrogen whose bond carries the "Rxn" flag.
class OrlexPathDialogTest : public OrlexDialogTest
{
protected:
    // Does not use Open, which would show the dialog before the flag is set. The order is atoms,
    // internal coordinates, flag, electrons, manager, and only then the dialog.
    void SetUp() override
    {
        testatomlist::Fill(
            *m_molecule.GetAtomList(), { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
        // A null result means success. The bond must exist as an internal coordinate before its
        // flag can mean anything.
        ASSERT_EQ(m_molecule.GetAtomList()->UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
        // The first of the three flags is the bond's, and -1 marks it as the reaction coordinate;
        // the angle and the dihedral stay fixed.
        m_molecule.GetAtomList()->AtomAt(2)->SetOptFlags(-1, 0, 0);
        m_molecule.RecountElectrons();
        m_manager = new CZDDManager;
        m_molecule.SetZDDManager(m_manager);
        m_dialog = std::make_unique<COrlexDialog>(nullptr, "orlex_dialog");
        m_dialog->SetMolecule(&m_molecule);
        m_dialog->ShowDialog(false, false);
        Choose("jobtype", 4);
        ASSERT_EQ(Data()->m_jobType, 4);
        // Job type 4 has found the flagged bond; the tests below rely on that.
        ASSERT_TRUE(Data()->m_reactionPath.HasCoordinate());
    }
};

TEST_F(OrlexPathDialogTest, UpdateKeepsThePathValuesNoKeywordCarries)
{
    auto* editor = Control<CRCWidget>("rxnpath_widget");
    Type(editor->NumStepsField(), QStringLiteral("4"));
    Type(editor->StepSizeField(), QStringLiteral("0.05"));
    ASSERT_EQ(Data()->m_reactionPath.NumSteps(), 4);
    ASSERT_DOUBLE_EQ(Data()->m_reactionPath.StepSize(), 0.05);
    // A copy taken before the update, so that the later comparison does not read the description's
    // own list.
    const QList<double> values = Data()->m_reactionPath.Values(0);

    Type(Field("addkey_inputfield"), QStringLiteral("pm3"), false);
    Click(Control<QPushButton>("update_add_keywords"));
    // The model has changed, so the update really took place and the path values were not kept
    // merely because nothing happened.
    EXPECT_EQ(Data()->m_model, 7);
    EXPECT_EQ(Data()->m_jobType, 4);
    EXPECT_EQ(Data()->m_reactionPath.NumSteps(), 4);
    EXPECT_NEAR(Data()->m_reactionPath.StepSize(), 0.05, 1e-9);
    const QList<double> after = Data()->m_reactionPath.Values(0);
    // Checked first and fatally, since the loop uses the old size to index the new list.
    ASSERT_EQ(after.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_NEAR(after[i], values[i], 1e-5) << i;
    // The editor must show the kept value as well, not only the description.
    EXPECT_EQ(editor->NumStepsField()->text(), QStringLiteral("4"));
}

TEST_F(OrlexPathDialogTest, DeletingTheRxnAtomReadsNoFreedAtom)
{
    // In force before the deletion, so that a read through a stale pointer meets overwritten
    // memory instead of values that still look right.
    testsupport::ScopedFreedMemoryFill fill;
    m_molecule.DeleteAtom(m_molecule.GetAtomList()->AtomAt(2), false);
    m_molecule.Update(false);
    // The description must have dropped the coordinate together with its atom.
    EXPECT_FALSE(Data()->m_reactionPath.HasCoordinate());
    // The editor has data of its own, so its pointer is checked separately from the description's.
    EXPECT_EQ(Control<CRCWidget>("rxnpath_widget")->Data().Atom(), nullptr);
    // Further edits go on with the atom gone.
    Choose("model", 7);
    // A further edit runs through the controls once more, which would bring out a pointer still
    // held somewhere.
    EXPECT_EQ(Data()->m_model, 7);
}

} // namespace
