// The setup dialog's two copies between its controls and the job
// description: whole descriptions through the controls and back, number
// fields with text that is no number, and the controls whose slots act beyond
// their own field (the normal-mode atom group, the input checkpoint file, the
// CAS space from the orbital editor).

#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A molecule of water with tags 1 to 3.
std::unique_ptr<CMolecule> Water()
{
    // The returned pointer owns the molecule and, through it, the atom list, so the raw list
    // pointer taken here needs no cleanup.
    auto molecule = std::make_unique<CMolecule>();
    CAtomList* atoms = molecule->GetAtomList();
    atoms->Reset(3);
    atoms->AtomAt(0)->Set(8, 0.0, 0.0, 0.0);
    atoms->AtomAt(1)->Set(1, 0.96, 0.0, 0.0);
    atoms->AtomAt(2)->Set(1, -0.24, 0.93, 0.0);
    for (int i = 0; i < 3; ++i)
        atoms->AtomAt(i)->SetTag(i + 1);
    return molecule;
}

// Members are destroyed in reverse order of declaration: the dialog goes first, while the molecule
// it is bound to still exists, and the message capture goes last. Keep that order when adding
// members.
class DuvarDialogSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_molecule = Water();
        m_dialog.SetMolecule(m_molecule.get());
        m_dialog.ShowDialog(false, true);
    }

    // Looked up afresh through the molecule's manager on each call. It is the description that the
    // dialog's slots change, unlike the local descriptions some tests pass to LoadWidgets and
    // StoreWidgets.
    CDuvarDialogData* Active() { return m_molecule->GetKDDManager()->ActiveData(); }
    template <class T>
    T* Control(const char* name)
    {
        // Controls are found by object name, so renaming one in the dialog breaks these tests at
        // run time, not at compile time. EXPECT is used because ASSERT cannot return from a
        // function with a result; after a miss the caller gets null.
        T* found = m_dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    testsupport::ScopedMessageCapture m_quiet;
    std::unique_ptr<CMolecule> m_molecule;
    CDuvarDialog m_dialog{nullptr, "duvar_dialog"};
};

// One job description, given as the edits that turn a default description into it.
struct SyncRoundTripCase
{
    const char* name;
    std::function<void(CDuvarDialogData&)> describe;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of its raw bytes.
void PrintTo(const SyncRoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogRoundTrip : public DuvarDialogSyncTest, public ::testing::WithParamInterface<SyncRoundTripCase>
{
};

// What the controls show of a description is what they store back: the
// stored copy starts from the defaults, so a field that is not shown or not
// stored would keep the default and differ.
TEST_P(DuvarDialogRoundTrip, LoadedAndStoredBackStaysEqual)
{
    CDuvarDialogData expected;
    expected.SetMolecule(m_molecule.get());
    GetParam().describe(expected);
    // Refresh runs on the expected description before it is loaded, so the controls are filled
    // from its refreshed state.
    expected.Refresh(false, false);

    m_dialog.LoadWidgets(&expected, false);
    CDuvarDialogData stored;
    stored.SetMolecule(m_molecule.get());
    m_dialog.StoreWidgets(&stored);
    // On a mismatch both routes are printed, which usually points to the differing field. Title
    // and additional input are compared on their own below, so a loss there is reported by name.
    EXPECT_TRUE(stored.IsEqual(expected)) << stored.Route(false, false).toStdString() << " vs "
                                          << expected.Route(false, false).toStdString();
    EXPECT_EQ(stored.m_title, expected.m_title);
    EXPECT_EQ(stored.m_additionalInput, expected.m_additionalInput);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, DuvarDialogRoundTrip,
    ::testing::Values(
        SyncRoundTripCase{"Defaults", [](CDuvarDialogData&) {}},
        SyncRoundTripCase{"OniomWithQEqOnUntypedAtomsInTheLowLayer",
                      [](CDuvarDialogData& d) {
                          // Layers 1 to 3 get three different model numbers (3, 1 and 0), so a
                          // value that ended up in another layer's controls would make the
                          // comparison fail.
                          d.m_useONIOM = true;
                          d.m_layer[1].m_groundStateModel = 3;
                          d.m_layer[1].m_dftMethod = 2;
                          d.m_layer[2].m_groundStateModel = 1;
                          d.m_layer[2].m_semiEmpiricalMethod = 3;
                          d.m_layer[3].m_groundStateModel = 0;
                          d.m_layer[3].m_mmModel = 0;
                          d.m_layer[3].m_qeqUntyped = true;
                          // The line break has to survive the title control; the title is compared
                          // exactly.
                          d.m_title = QStringLiteral("layered\nsecond line");
                      }},
        SyncRoundTripCase{"IrcOfTwentyFivePoints",
                      [](CDuvarDialogData& d) {
                          // The point count 25 and the recalculation interval 4 differ from each
                          // other, so swapped number fields would be noticed. The two switches are
                          // set along with the numbers they belong to.
                          d.m_jobType = 4;
                          d.m_moreIRCPoints = true;
                          d.m_ircPointCount = 25;
                          d.m_ircDirection = 1;
                          d.m_ircRecalcFC = true;
                          d.m_ircRecalcFCEvery = 4;
                          d.m_additionalInput = QStringLiteral("extra line\n");
                          d.m_additionalKeywords = QStringLiteral("nosymm");
                      }}),
    [](const ::testing::TestParamInfo<SyncRoundTripCase>& info) { return std::string(info.param.name); });

TEST_F(DuvarDialogSyncTest, TextThatIsNoIntegerKeepsTheFieldsValue)
{
    // The same description is loaded and later stored into, so it still holds the old numbers when
    // the text turns out to be unusable.
    CDuvarDialogData data;
    data.SetMolecule(m_molecule.get());
    data.m_layer[0].m_charge = 2;
    data.m_jobType = 4;
    data.m_moreIRCPoints = true;
    data.m_ircPointCount = 25;
    m_dialog.LoadWidgets(&data, false);
    EXPECT_EQ(Control<RInputField>("charge0")->text(), QStringLiteral("2"));
    EXPECT_EQ(Control<RInputField>("npoints")->text(), QStringLiteral("25"));

    Control<RInputField>("charge0")->setText(QStringLiteral("two"));
    // "2.5" is a number but no integer. The count has to stay 25; a parser that stopped at the
    // point would store 2.
    Control<RInputField>("npoints")->setText(QStringLiteral("2.5"));
    m_dialog.StoreWidgets(&data);
    EXPECT_EQ(data.m_layer[0].m_charge, 2);
    EXPECT_EQ(data.m_ircPointCount, 25);
    // The next loading shows the kept value again.
    m_dialog.LoadWidgets(&data, false);
    EXPECT_EQ(Control<RInputField>("charge0")->text(), QStringLiteral("2"));
}

TEST_F(DuvarDialogSyncTest, TypedAtomTagsBecomeExactlyTheNormalModeGroup)
{
    CAtomList* atoms = m_molecule->GetAtomList();
    const QString className = QStringLiteral("Select Normal Modes");
    // A negative index means that no such group exists, so the test stops before the index is cast
    // to an unsigned type.
    const int index = atoms->GetGroups().FindGroupByValue(className, 1);
    ASSERT_GE(index, 0);
    // Held by reference: each check below reads the group as the editor has just left it.
    const CAtomGroup& group = atoms->GetGroups().at(std::size_t(index));

    // The atoms can be typed while normal modes are selected.
    QTest::mouseClick(Control<QCheckBox>("selmodes"), Qt::LeftButton);
    RInputField* field = Control<CAtomTagEditor>("selmodes_atoms")->Field();
    // The second round shows that typing replaces the group. After "1,3" the entry "2" must put
    // atom 2 in and take atoms 1 and 3 out.
    for (const auto& typed : {std::make_pair("1,3", std::vector<bool>{true, false, true}),
                              std::make_pair("2", std::vector<bool>{false, true, false})}) {
        // Selecting everything makes the new keys overwrite the previous tags, and Return commits
        // the entry.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(typed.first));
        QTest::keyClick(field, Qt::Key_Return);
        // Tags start at 1 and positions at 0, so tag "3" is the atom at position 2.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(group.ContainsAtom(atoms, atoms->AtomAt(i)), typed.second[std::size_t(i)])
                << typed.first << " atom " << i + 1;
    }
}

TEST_F(DuvarDialogSyncTest, PickedInputCheckpointGetsItsExtensionAndAMissingOneIsIgnored)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("start.chk"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Kept to be restored after the two picks, so a working directory changed while browsing does
    // not carry over to later tests.
    const QString before = QDir::currentPath();

    QString answer;
    // One accepted answer for each of the two clicks below.
    testsupport::ScopedModalAnswers hook({QDialog::Accepted, QDialog::Accepted});
    // The lambda captures the answer by reference, so each dialog selects the path set just before
    // its click.
    hook.SetInspector([&](QDialog& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Checkpoint File"));
        dialog->selectFile(answer);
    });
    auto* browse = Control<QPushButton>("inputchk_browse");
    // Starting from an empty name lets the first pick prove that a missing file leaves both the
    // description and the field empty.
    Active()->SetInputChkFile(QString());

    answer = folder.filePath(QStringLiteral("missing"));
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_TRUE(Active()->InputChkFile().isEmpty());
    EXPECT_TRUE(Control<RInputField>("inputchk")->text().isEmpty());

    // Picked without extension: "start" becomes "start.chk", the file created above, and is
    // therefore accepted.
    answer = folder.filePath(QStringLiteral("start"));
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(Active()->InputChkFile(), existing);
    EXPECT_EQ(Control<RInputField>("inputchk")->text(), existing);
    EXPECT_EQ(hook.Asked().size(), 2u);
    QDir::setCurrent(before);

    // A typed name is taken without the blanks around it.
    auto* field = Control<RInputField>("inputchk");
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("  /tmp/typed.chk  "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(Active()->InputChkFile(), QStringLiteral("/tmp/typed.chk"));
}

TEST_F(DuvarDialogSyncTest, OrbitalsSelectedInTheEditorFillOnlyTheWholeSystemsCASSpace)
{
    // Orbitals 1 and 2 of four selected: one doubly occupied, one empty.
    CMOList alpha(4, 1);
    // Positions count from 0. Orbitals 0 and 1 hold two electrons each; the selected ones are 1
    // (two electrons) and 2 (none), which gives 2 electrons in 2 orbitals.
    alpha.SetOccupation(0, CMOList::Double);
    alpha.SetOccupation(1, CMOList::Double);
    alpha.SetSelected(1, true);
    alpha.SetSelected(2, true);
    m_molecule->SetMODataFromSource(&alpha, nullptr);
    ASSERT_TRUE(m_molecule->HasMOs());
    // The boxes are usable once the dialog has seen the orbitals, the Medium
    // layer's once it holds atoms.
    CONIOMData oniom = m_molecule->GetAtomList()->AtomAt(2)->GetONIOMData();
    // The ONIOM data was fetched as a copy, so the changed layer has to be written back to the
    // atom.
    oniom.m_Layer = CONIOMData::Medium;
    m_molecule->GetAtomList()->AtomAt(2)->SetONIOMData(oniom);
    Active()->NotifyChanged();

    auto* whole = Control<QCheckBox>("useMOsForCas0");
    auto* medium = Control<QCheckBox>("useMOsForCas2");
    const auto fields = [&](int layer) {
        // The temporary string behind qPrintable lives until the end of the full expression, long
        // enough for the lookup by name.
        return std::make_pair(Control<RInputField>(qPrintable(QStringLiteral("elecs%1").arg(layer)))->text(),
                              Control<RInputField>(qPrintable(QStringLiteral("orbs%1").arg(layer)))->text());
    };
    // Zeros differ from the expected 2 and 2, so both an unwanted fill and a missing one can be
    // seen.
    whole->setChecked(false);
    Control<RInputField>("elecs0")->setText(QStringLiteral("0"));
    Control<RInputField>("orbs0")->setText(QStringLiteral("0"));
    const auto mediumBefore = fields(2);

    // Layer 0's box off: nothing moves.
    QTest::mouseClick(medium, Qt::LeftButton);
    EXPECT_EQ(fields(0), std::make_pair(QStringLiteral("0"), QStringLiteral("0")));

    // Layer 0's box on: a click in the Medium layer fills layer 0 only.
    whole->setChecked(true);
    // Unchecked again so that the second click switches the box on, just as the first one did;
    // only layer 0's box differs between the two attempts.
    medium->setChecked(false);
    QTest::mouseClick(medium, Qt::LeftButton);
    EXPECT_EQ(fields(0), std::make_pair(QStringLiteral("2"), QStringLiteral("2")));
    // Compared with the fields as they were before either click, so this covers both of them.
    EXPECT_EQ(fields(2), mediumBefore);
}

} // namespace
