// The vibration dialog's data-set row: the incident-frequency texts, which
// set an "Active Data:" entry and incident index stand for (and none where a
// group is incomplete), the label naming the isotopologue and selection, when
// the row is offered, and "New Data..." runs of the frequency utility through
// a stand-in reader whose run ends later, as the real one does.

#include "../../io/stubutility.h"
#include "vibresults.h"
#include "widgetsearch.h"

#include "dialogs/plots/vibdialog.h"
#include "dialogs/setup/vibscandialog.h"
#include "graphics/windows/graphicview.h"
#include "io/engine/connectionkfchk.h"
#include "utils/widgets/combobox.h"

#include "testsupport.h"
#include "qtprinters.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const QString Running = QStringLiteral("Running vibscan ... please wait ....");

// A window that reopens its vibration display as the real one does when a
// run ends, and records the atom list editor's column views.
class ReopeningView : public CGraphicView
{
public:
    void ShowVibDialog() override
    {
        ++reopened;
        if (dialog) {
            dialog->SetMolecule(dialog->Molecule(), false);
            dialog->show();
        }
    }
    void ShowAtomListEditor(int columnView) override { columnViews.push_back(columnView); }

    CVibDialog* dialog = nullptr;
    int reopened = 0;
    std::vector<int> columnViews;
};

// The checkpoint reader with the utility's run played by the test: a started
// run adds one isotopologue set to the record (unless told it brings none)
// and ends with the next turn of the event loop.
class StandInReader : public CConnectionKFCHK
{
public:
    // The file type code as the record reports it (a binary checkpoint's
    // reader reads a converted copy, which the test leaves out).
    StandInReader(const QString& path, int fileType)
        : CConnectionKFCHK(path, CFileOpenInfo(path, 8, 0), false, false)
    {
        m_FileType = fileType;
    }

    bool RunVibScan(const QStringList&, const std::vector<double>&, int, bool, bool, bool,
                    const QString&) override
    {
        ++runs;
        if (!starts)
            return false;
        if (adds) {
            auto set = std::make_unique<CVibData>(3, QStringLiteral("Isotopologue 1"), QString(), 0);
            set->isIsotopologue = true;
            set->numModes = 2;
            record->isotopologueVibDataSets.push_back(std::move(set));
        }
        QMetaObject::invokeMethod(this, [this] { emit NewVibDataSignal(adds); }, Qt::QueuedConnection);
        return true;
    }

    CResultData* record = nullptr;
    int runs = 0;
    bool starts = true;
    bool adds = true;
};

class VibDataSetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("water.fchk"));
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Water\n");
        file.close();
        m_view.dialog = &m_dialog;
    }

    // Main set 0 (static limit, two modes) read from a checkpoint file of the
    // given type, the utility at hand.
    CResultData* GiveResults(int fileType = 8, const char* utility = "vibscan")
    {
        vibtest::GiveVibrations(&m_molecule, {500.0, 900.0});
        CResultData* record = m_molecule.ResultData();
        m_reader = std::make_unique<StandInReader>(m_path, fileType);
        m_reader->record = record;
        record->connection = m_reader.get();
        m_utility.emplace(QLatin1String(utility), "exit 0");
        return record;
    }
    StandInReader* Reader() const { return m_reader.get(); }

    // A set of two modes at the incident frequency; isotopologue sets carry
    // their mark, frequency-dependent ones lack the primary mark.
    static CVibData* AddSet(std::vector<std::unique_ptr<CVibData>>& list, double incident, bool isotopologue = false,
                            bool base = true)
    {
        auto set = std::make_unique<CVibData>(3, QString(), QString(), 0);
        set->incidentFrequency = incident;
        set->isIsotopologue = isotopologue;
        set->isBase = base;
        set->numModes = 2;
        list.push_back(std::move(set));
        return list.back().get();
    }

    TComboBox* Chooser(const char* name) const { return m_dialog.findChild<TComboBox*>(QLatin1String(name)); }
    QStringList Entries(const char* name) const { return Chooser(name)->stringList(); }
    QString Label() const { return m_dialog.findChild<QLabel*>(QStringLiteral("vib_data_label"))->text(); }
    QWidget* Frame() const { return m_dialog.findChild<QWidget*>(QStringLiteral("data_set_frame")); }
    QPushButton* Button(const char* name) const { return m_dialog.findChild<QPushButton*>(QLatin1String(name)); }
    int Rows() const { return m_dialog.findChild<QTreeWidget*>(QStringLiteral("vib_listview"))->topLevelItemCount(); }

    // Answers the vibscan dialog with OK clicked, or leaves it unanswered.
    void AnswerVibScan(testsupport::ScopedModalAnswers& answers, bool okay)
    {
        answers.SetInspector([okay](QDialog& dialog) {
            if (okay)
                dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
    }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<StandInReader> m_reader;
    std::optional<StubUtility> m_utility;
    CMolecule m_molecule;
    ReopeningView m_view;
    CVibDialog m_dialog{&m_view, nullptr, "vib_dialog"};
};

struct IncidentCase
{
    double frequency;
    const char* text;
};

class VibIncidentText : public ::testing::TestWithParam<IncidentCase>
{
};

TEST_P(VibIncidentText, SixDigitsAndAWavelengthAboveTen)
{
    EXPECT_EQ(CVibDialog::IncidentFrequencyText(GetParam().frequency), QLatin1String(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Table, VibIncidentText,
                         ::testing::Values(IncidentCase{18796.99, "18797 cm-1; 532 nm"},
                                           IncidentCase{15797.8, "15797.8 cm-1; 633 nm"},
                                           IncidentCase{5.0, "5 cm-1"}, IncidentCase{10.0, "10 cm-1"},
                                           IncidentCase{20.0, "20 cm-1; 500000 nm"}));

TEST_F(VibDataSetsTest, TheIncidentRowListsTheMainSetsAndChoosesAmongThem)
{
    CResultData* record = GiveResults();
    m_dialog.SetMolecule(&m_molecule, false);
    EXPECT_TRUE(Chooser("freq_dependent")->isHidden()); // a static limit alone

    AddSet(record->vibDataSets, 18796.99);
    AddSet(record->vibDataSets, 15797.8);
    m_dialog.SetMolecule(&m_molecule, false);
    EXPECT_FALSE(Chooser("freq_dependent")->isHidden());
    EXPECT_FALSE(m_dialog.findChild<QLabel*>(QStringLiteral("freq_dependent_label"))->isHidden());
    EXPECT_EQ(Entries("freq_dependent"),
              QStringList({"Static Limit", "18797 cm-1; 532 nm", "15797.8 cm-1; 633 nm"}));
    EXPECT_EQ(Entries("vib_data_index"), QStringList({"Data 0"}));

    Chooser("freq_dependent")->setCurrentIndex(2);
    emit Chooser("freq_dependent")->activated(2);
    EXPECT_EQ(m_dialog.VibData(), record->VibData(2));
    EXPECT_EQ(Rows(), 2);
}

// Main sets: static limit, then two incident frequencies; isotopologue list:
// two groups of a primary set followed by two frequency-dependent sets.
class VibDataSetPositions : public VibDataSetsTest
{
protected:
    CResultData* Give()
    {
        CResultData* record = GiveResults();
        AddSet(record->vibDataSets, 18796.99);
        AddSet(record->vibDataSets, 15797.8);
        for (int group = 0; group < 2; ++group) {
            AddSet(record->isotopologueVibDataSets, -1.0, true);
            AddSet(record->isotopologueVibDataSets, 18796.99, true, false);
            AddSet(record->isotopologueVibDataSets, 15797.8, true, false);
        }
        m_dialog.SetMolecule(&m_molecule, false);
        return record;
    }
    void Choose(int entry, int incident)
    {
        Chooser("freq_dependent")->setCurrentIndex(incident);
        Chooser("vib_data_index")->setCurrentIndex(entry);
        m_dialog.VibDataIndexSlot(entry);
    }
};

TEST_F(VibDataSetPositions, EntryAndIncidentIndexNameOneSet)
{
    CResultData* record = Give();
    EXPECT_EQ(Entries("vib_data_index"), QStringList({"Data 0", "Data 1", "Data 2"}));
    const struct
    {
        int entry, incident;
        CVibData* expected;
    } cases[] = {{1, 0, record->IsotopologueVibData(0)}, {2, 1, record->IsotopologueVibData(4)},
                 {2, 2, record->IsotopologueVibData(5)}, {1, 1, record->IsotopologueVibData(1)},
                 {0, 2, record->VibData(2)},           {0, 0, record->VibData(0)}};
    for (const auto& c : cases) {
        Choose(c.entry, c.incident);
        EXPECT_EQ(m_dialog.VibData(), c.expected) << c.entry << " at " << c.incident;
        EXPECT_EQ(Rows(), 2) << c.entry << " at " << c.incident;
    }
}

TEST_F(VibDataSetPositions, APositionWithoutASetShowsNothingAndReadsNothing)
{
    CResultData* record = Give();
    record->vibDataSets[0]->flags |= CVibData::DipoleDerivatives;
    Choose(0, 0);
    ASSERT_TRUE(Button("spectrum_button")->isEnabled());
    record->isotopologueVibDataSets[4].reset(); // an incomplete second group

    for (int entry : {2, 3}) { // the empty entry, and a group that is not there
        Choose(0, 0);
        Choose(entry, 1);
        EXPECT_EQ(m_dialog.VibData(), nullptr) << entry;
        EXPECT_EQ(Rows(), 0) << entry;
        EXPECT_TRUE(Label().isEmpty()) << entry;
        EXPECT_FALSE(Button("spectrum_button")->isEnabled()) << entry;
        EXPECT_FALSE(testsupport::ChildWithText<QCheckBox>(m_dialog, QStringLiteral("Show Dipole Derivative Unit Vector"))
                         ->isEnabled())
            << entry;
        m_dialog.LoadVib(1);
    }

    // Rebound on entry 2, the incident entries stop where its group does.
    Choose(2, 0);
    m_dialog.SetMolecule(&m_molecule, false);
    EXPECT_EQ(Entries("freq_dependent"), QStringList({"Static Limit"}));
}

TEST_F(VibDataSetPositions, AnIncidentIndexPastTheGroupReachesNoOtherIsotopologue)
{
    // The incident row lists three main sets; the isotopologues have none at
    // incident frequencies, so entry 1 at index 1 names no set (position 1 is
    // the second isotopologue's primary set).
    CResultData* record = GiveResults();
    AddSet(record->vibDataSets, 18796.99);
    AddSet(record->vibDataSets, 15797.8);
    AddSet(record->isotopologueVibDataSets, -1.0, true);
    AddSet(record->isotopologueVibDataSets, -1.0, true);
    m_dialog.SetMolecule(&m_molecule, false);
    ASSERT_EQ(Entries("vib_data_index"), QStringList({"Data 0", "Data 1", "Data 2"}));

    for (int incident : {1, 2}) {
        Choose(1, incident);
        EXPECT_EQ(m_dialog.VibData(), nullptr) << incident;
        EXPECT_EQ(Rows(), 0) << incident;
    }
    Choose(1, 0);
    EXPECT_EQ(m_dialog.VibData(), record->IsotopologueVibData(0));
}

struct LabelCase
{
    const char* name;
    bool isotopologueMasses;
    bool selection;
    const char* text;
};

class VibDataSetLabel : public VibDataSetsTest, public ::testing::WithParamInterface<LabelCase>
{
};

TEST_P(VibDataSetLabel, NamesTheIsotopologueAndTheSelection)
{
    const LabelCase c = GetParam();
    CResultData* record = GiveResults();
    CAtomList* atoms = m_molecule.GetAtomList();
    atoms->AtomAt(0)->massData.SetMass(2, 13.0);
    atoms->AtomAt(2)->massData.SetMass(2, -12.5);
    CVibData* set = AddSet(record->isotopologueVibDataSets, -1.0, true);
    // The masses of isotopologue 2, or ones that no isotopologue has.
    set->masses.clear();
    for (int i = 0; i < atoms->Count(); ++i)
        set->masses.push_back(c.isotopologueMasses ? atoms->AtomAt(i)->massData.GetMass(2, true, true) : 7.0);
    if (c.selection) {
        set->hasSelection = true;
        set->modeSelection = {2, 4, 5, 6};
        set->atomSelection = {1, 7};
    }
    m_dialog.SetMolecule(&m_molecule, false);
    m_dialog.VibDataIndexSlot(1);
    ASSERT_EQ(m_dialog.VibData(), set);
    EXPECT_EQ(Label(), QString(QLatin1String(c.text)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, VibDataSetLabel,
    ::testing::Values(LabelCase{"both", true, true, "Isotopologue:  2       Selection:  modes=2,4-6 ; atoms=1,7"},
                      LabelCase{"isotopologue", true, false, "Isotopologue:  2"},
                      LabelCase{"selection", false, true, "Selection:  modes=2,4-6 ; atoms=1,7"},
                      LabelCase{"neither", false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RowCase
{
    const char* name;
    int fileType;
    const char* utility; // the one the engine folder holds
    bool fileKept;
    bool shown;
};

class VibDataSetRow : public VibDataSetsTest, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(VibDataSetRow, OfferedOnlyForAnExistingCheckpointAndAUsableUtility)
{
    const RowCase c = GetParam();
    GiveResults(c.fileType, c.utility);
    if (!c.fileKept)
        QFile::remove(m_path);
    m_dialog.SetMolecule(&m_molecule, false);
    EXPECT_EQ(!Frame()->isHidden(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, VibDataSetRow,
                         ::testing::Values(RowCase{"formatted_checkpoint", 8, "vibscan", true, true},
                                           RowCase{"checkpoint", 7, "vibscan", true, true},
                                           RowCase{"log_file", 6, "vibscan", true, false},
                                           RowCase{"no_vibscan", 8, "voxmake", true, false},
                                           RowCase{"file_gone", 8, "vibscan", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VibDataSetsTest, ANewSetBecomesCurrentOnceTheRunHasEnded)
{
    CResultData* record = GiveResults();
    m_dialog.SetMolecule(&m_molecule, false);
    m_dialog.show();
    EXPECT_EQ(Entries("vib_data_index"), QStringList({"Data 0"}));

    testsupport::ScopedModalAnswers answers({QDialog::Accepted});
    AnswerVibScan(answers, true);
    Button("new_vib_data")->click();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(Reader()->runs, 1);
    EXPECT_TRUE(m_dialog.ScanPending());
    EXPECT_EQ(Label(), Running);

    // Shown again while the utility runs: still waiting, nothing refilled.
    m_dialog.hide();
    m_dialog.show();
    EXPECT_TRUE(m_dialog.ScanPending());
    EXPECT_EQ(Label(), Running);
    EXPECT_EQ(Entries("vib_data_index"), QStringList({"Data 0"}));

    // New Data... meanwhile starts no second run: it would be told the same
    // set position, and whichever ended last would overwrite the other's set.
    Button("new_vib_data")->click();
    EXPECT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(Reader()->runs, 1);

    QCoreApplication::processEvents(); // the run ends and the view reopens the dialog
    EXPECT_EQ(m_view.reopened, 1);
    EXPECT_FALSE(m_dialog.VibScanDialog()->IsRunning());
    EXPECT_FALSE(m_dialog.ScanPending());
    EXPECT_EQ(Entries("vib_data_index"), QStringList({"Data 0", "Data 1"}));
    EXPECT_EQ(Chooser("vib_data_index")->currentIndex(), 1);
    EXPECT_EQ(m_dialog.VibData(), record->IsotopologueVibData(0));
    EXPECT_NE(Label(), Running);

    AnswerVibScan(answers, false);
    Button("new_vib_data")->click(); // once it has ended, asked again
    EXPECT_EQ(answers.Asked().size(), 2u);
}

TEST_F(VibDataSetsTest, ARunThatCannotStartEndsTheWaitAtOnce)
{
    GiveResults();
    Reader()->starts = false;
    m_dialog.SetMolecule(&m_molecule, false);
    m_dialog.show();
    testsupport::ScopedModalAnswers answers({QDialog::Accepted});
    AnswerVibScan(answers, true);
    m_dialog.GenerateVibDataSlot();
    EXPECT_EQ(Reader()->runs, 1);
    EXPECT_FALSE(m_dialog.VibScanDialog()->IsRunning());
    EXPECT_FALSE(m_dialog.ScanPending());
    EXPECT_NE(Label(), Running);
    EXPECT_EQ(Entries("vib_data_index"), QStringList({"Data 0"}));
}

TEST_F(VibDataSetsTest, ACancelledVibscanDialogChangesNothing)
{
    CResultData* record = GiveResults();
    m_dialog.SetMolecule(&m_molecule, false);
    m_dialog.show();
    testsupport::ScopedModalAnswers answers({QDialog::Rejected});
    AnswerVibScan(answers, false);
    Button("new_vib_data")->click();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(Reader()->runs, 0);
    EXPECT_FALSE(m_dialog.ScanPending());
    EXPECT_TRUE(Label().isEmpty());
    EXPECT_EQ(Entries("vib_data_index"), QStringList({"Data 0"}));
    EXPECT_EQ(m_dialog.VibData(), record->VibData(0));
}

TEST_F(VibDataSetsTest, ForceConstantsAloneAskForARunWhenShown)
{
    GiveResults();
    m_molecule.ResultData()->vibDataSets.clear();
    m_molecule.ResultData()->vibState = 2;
    m_dialog.SetMolecule(&m_molecule, false);
    EXPECT_EQ(m_dialog.VibData(), nullptr);
    testsupport::ScopedModalAnswers answers({QDialog::Rejected});
    m_dialog.show();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Display Vibrations - Run VibScan"));
    EXPECT_FALSE(m_dialog.ScanPending());
}

// Results holding only force constants list no entry, so a run that brings
// no set (it cannot start, or it fails) has no set to show when it ends: the
// row must still stop saying that it runs.
class VibDataSetNoSetRun : public VibDataSetsTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(VibDataSetNoSetRun, EndsTheWaitWithoutAnEntry)
{
    const bool starts = GetParam();
    GiveResults();
    m_molecule.ResultData()->vibDataSets.clear();
    m_molecule.ResultData()->vibState = 2;
    Reader()->starts = starts;
    Reader()->adds = false;
    m_dialog.SetMolecule(&m_molecule, false);
    testsupport::ScopedModalAnswers answers({QDialog::Accepted});
    AnswerVibScan(answers, true);
    m_dialog.show(); // asks for the run
    ASSERT_EQ(Reader()->runs, 1);

    QCoreApplication::processEvents(); // a started run ends and the view reopens the dialog
    EXPECT_EQ(m_view.reopened, starts ? 1 : 0);
    EXPECT_EQ(answers.Asked().size(), 1u);
    EXPECT_FALSE(m_dialog.ScanPending());
    EXPECT_TRUE(Entries("vib_data_index").isEmpty());
    EXPECT_EQ(m_dialog.VibData(), nullptr);
    EXPECT_NE(Label(), Running);
}

INSTANTIATE_TEST_SUITE_P(StartedOrNot, VibDataSetNoSetRun, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "run_fails" : "cannot_start"); });

TEST_F(VibDataSetsTest, EditIsotopologuesOpensTheMassColumns)
{
    GiveResults();
    m_dialog.SetMolecule(&m_molecule, false);
    Button("edit_isotopologues")->click();
    EXPECT_EQ(m_view.columnViews, std::vector<int>({7}));
}

} // namespace
