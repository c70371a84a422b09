// Files opened through the File menu with the program's own readers, judged
// by what the molecules in the view hold: a single point's orbitals reach the
// molecule, its orbital editor and the surfaces; only a frequency job's
// Cartesian force constants offer vibrations; Mol2 atoms typed by a set-up
// tool keep their elements, and atoms of no element are left out with a word;
// the last molecule of an SD file that lacks its end line is loaded too; a
// log of a running job cut inside a coordinate table loads the steps before
// it and says so on the status line; shieldings of a current log offer the
// NMR spectrum; a single point's log shows its summary.

#include "calcactionsupport.h"
#include "dialogs/common/selectfromlist.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/modialog.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/orbitals/moview.h"
#include "dialogs/schemes/duvarsumdialog.h"
#include "io/results/duvarresultdata.h"
#include "main/actions/editaction.h"
#include "main/actions/resultaction.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The File menu's target that puts every structure of a file in one group.
constexpr int ReadersOneGroupTarget = 1;

QString ReadersFixture(const char* relative)
{
    return testsupport::TestDataPath(QLatin1String(relative));
}

class FileOpenReadersTest : public MenuViewFixture
{
protected:
    void TearDown() override
    {
        SetSelectFromListAnswerHook(nullptr);
        MenuViewFixture::TearDown();
    }

    // Opens the file as File > Open does and makes the view of the group's
    // first molecule the active one; that molecule, or null.
    CMolecule* Open(const QString& path)
    {
        const int groupsBefore = GlobalMolGroupCtrl()->Groups().size();
        if (!GlobalAppWindow()->LoadFile(path, CFileOpenInfo(), 0, ReadersOneGroupTarget)
            || GlobalMolGroupCtrl()->Groups().size() != groupsBefore + 1)
            return nullptr;
        m_group = GlobalMolGroupCtrl()->Groups().last();
        CMolecule* shown = m_group->MoleculeAt(0);
        GlobalViewCtrl()->SetActiveView(GlobalViewCtrl()->ActivateMoleculeView(shown), false, true);
        GlobalAppWindow()->ResultAction()->Update();
        return shown;
    }
    QString WriteFile(const QString& name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    static bool ResultsEntryEnabled(const char* name)
    {
        return GlobalAppWindow()->ResultAction()->Action(name)->isEnabled();
    }
    static std::vector<int> Elements(const CMolecule* molecule)
    {
        std::vector<int> elements;
        const CAtomList* atoms = molecule->GetAtomList();
        for (int i = 0; i < atoms->Count(); ++i)
            elements.push_back(atoms->AtomAt(i)->AtomicNumber());
        return elements;
    }
    static int BondCount(const CMolecule* molecule)
    {
        int ends = 0;
        const CAtomList* atoms = molecule->GetAtomList();
        for (int i = 0; i < atoms->Count(); ++i)
            ends += atoms->AtomAt(i)->GetBondList().CountBonds();
        return ends / 2;
    }

    QTemporaryDir m_dir;
    CMolGroup* m_group = nullptr;
};

TEST_F(FileOpenReadersTest, ASinglePointsOrbitalsReachTheMoleculeItsOrbitalEditorAndTheSurfaces)
{
    CMolecule* molecule = Open(ReadersFixture("io/kfchk/sp-orbitals.fchk"));
    ASSERT_NE(molecule, nullptr);
    ASSERT_TRUE(molecule->HasMOs());
    EXPECT_FALSE(molecule->IsModified());
    EXPECT_TRUE(ResultsEntryEnabled("surfaces_action"));

    GlobalAppWindow()->EditAction()->Action("mo_action")->trigger();
    CMODialog* editor = molecule->MODialog();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->Diagram()->MOData(), nullptr);
    const CMOList* alpha = editor->Diagram()->MOData()->AlphaList();
    ASSERT_NE(alpha, nullptr);
    // Seven orbitals, the five lowest doubly occupied (ten electrons).
    ASSERT_EQ(alpha->Count(), 7);
    EXPECT_DOUBLE_EQ(alpha->Energy(0), -20.2516);
    EXPECT_EQ(alpha->Occupation(4), CMOList::Double);
    EXPECT_EQ(alpha->Occupation(5), CMOList::Empty);
    EXPECT_NE(editor->StatusLine()->currentMessage(), QStringLiteral("No MOs available."));
    EXPECT_TRUE(editor->Tabs()->isTabEnabled(CMODialog::CalculationTab));
}

// A checkpoint made from the single point's file: its job line, and sections
// added at the end.
struct CheckpointKindCase
{
    const char* name;
    const char* jobLine;
    const char* addedSections;
    int molecules;
    bool vibrationsOffered;
};

class FileOpenCheckpointKinds : public FileOpenReadersTest,
                                public ::testing::WithParamInterface<CheckpointKindCase>
{
};

// Every checkpoint carries the internal force constants; only a frequency
// job's Cartesian force constants are a Hessian the frequency utility can
// turn into vibrations. The file's orbitals belong to its own, last
// structure.
TEST_P(FileOpenCheckpointKinds, OnlyCartesianForceConstantsOfferVibrationsAndTheLastStructureHasTheOrbitals)
{
    QFile base(ReadersFixture("io/kfchk/sp-orbitals.fchk"));
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = base.readAll().split('\n');
    lines[1] = GetParam().jobLine;
    const QString path = WriteFile(QStringLiteral("job.fchk"), lines.join('\n') + GetParam().addedSections);

    CMolecule* molecule = Open(path);
    ASSERT_NE(molecule, nullptr);
    ASSERT_EQ(m_group->MoleculeCount(), GetParam().molecules);
    for (int i = 0; i < m_group->MoleculeCount(); ++i) {
        const CMolecule* structure = m_group->MoleculeAt(i);
        EXPECT_EQ(structure->ResultData()->NeedsVibScan(), GetParam().vibrationsOffered) << i;
        EXPECT_EQ(structure->HasMOs(), i == m_group->MoleculeCount() - 1) << i;
    }
    EXPECT_EQ(ResultsEntryEnabled("vibrations_action"), GetParam().vibrationsOffered);
}

const char* const CheckpointCartesianForceConstants
    = "Cartesian Force Constants                  R   N=          45\n"
      "  6.1E-01  0.0E+00  5.2E-01  0.0E+00  0.0E+00  4.4E-01  0.0E+00  0.0E+00\n"
      "  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00\n"
      "  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00\n"
      "  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00\n"
      "  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00\n"
      "  0.0E+00  0.0E+00  0.0E+00  0.0E+00  0.0E+00\n";

// Two scan points, the first with two geometries.
const char* const CheckpointScanSections
    = "Optimization Num results per geometry      I                1\n"
      "Optimization Num geometry variables        I                9\n"
      "Optimization Number of geometries          I   N=           2\n"
      "           2           1\n"
      "Opt point       1 Results for each geome   R   N=           2\n"
      " -7.49500000E+01 -7.49600000E+01\n"
      "Opt point       1 Geometries               R   N=          18\n"
      "  0.0E+00  0.0E+00  2.2E-01  0.0E+00  1.5E+00 -8.9E-01  0.0E+00 -1.5E+00 -8.9E-01\n"
      "  0.0E+00  0.0E+00  2.2E-01  0.0E+00  1.4E+00 -8.9E-01  0.0E+00 -1.4E+00 -8.9E-01\n"
      "Opt point       2 Results for each geome   R   N=           1\n"
      " -7.49629000E+01\n"
      "Opt point       2 Geometries               R   N=           9\n"
      "  0.0E+00  0.0E+00  2.2E-01  0.0E+00  1.4E+00 -8.9E-01  0.0E+00 -1.4E+00 -8.9E-01\n";

INSTANTIATE_TEST_SUITE_P(Jobs, FileOpenCheckpointKinds,
    ::testing::Values(
        CheckpointKindCase { "SinglePoint", "SP        RHF                                                         STO-3G", "", 1, false },
        CheckpointKindCase { "ExcitedStates", "SP        TD-RB3LYP                                                   STO-3G", "", 1, false },
        CheckpointKindCase { "MP2", "SP        RMP2-FC                                                     STO-3G",
            "Total MP2 Density                          R   N=           1\n  1.0E+00\n", 1, false },
        CheckpointKindCase {
            "Scan", "Scan      RHF                                                         STO-3G", CheckpointScanSections, 2, false },
        CheckpointKindCase { "Frequencies", "Freq      RHF                                                         STO-3G",
            CheckpointCartesianForceConstants, 1, true },
        // An optimisation's Hessian is that of a step, not of the structure.
        CheckpointKindCase { "Optimisation", "FOpt      RHF                                                         STO-3G",
            CheckpointCartesianForceConstants, 1, false }),
    [](const ::testing::TestParamInfo<CheckpointKindCase>& info) { return std::string(info.param.name); });

TEST_F(FileOpenReadersTest, Mol2AtomsTypedByASetUpToolTakeTheirElementsFromTheirNames)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule* molecule = Open(ReadersFixture("io/mol2/gaff-typed.mol2"));
    ASSERT_NE(molecule, nullptr);
    // "nb" nitrogen, "ca" carbon (no calcium), "cl" chlorine named "CL1", "c3",
    // "oh", and hydrogens of four types, in file order.
    EXPECT_EQ(Elements(molecule), (std::vector<int> { 7, 6, 6, 6, 6, 6, 17, 6, 8, 1, 1, 1, 1, 1, 1 }));
    EXPECT_EQ(BondCount(molecule), 15);
    EXPECT_TRUE(answers.Asked().empty());
}

TEST_F(FileOpenReadersTest, Mol2AtomsOfNoElementAreLeftOutAndCounted)
{
    // A four-site water: its virtual site "EP" is named and typed by no
    // element.
    const QString path = WriteFile(QStringLiteral("tip4p.mol2"),
        "@<TRIPOS>MOLECULE\nWAT\n 4 2 1 0 0\nSMALL\nUSER_CHARGES\n\n\n@<TRIPOS>ATOM\n"
        "      1 O      0.0000   0.0000   0.1173 OW   1 WAT  0.0000\n"
        "      2 H1     0.0000   0.7572  -0.4692 HW   1 WAT  0.5242\n"
        "      3 H2     0.0000  -0.7572  -0.4692 HW   1 WAT  0.5242\n"
        "      4 EPW    0.0000   0.0000  -0.0327 EP   1 WAT -1.0484\n"
        "@<TRIPOS>BOND\n     1     1     2 1\n     2     1     3 1\n");
    testsupport::ScopedModalAnswers answers;
    CMolecule* molecule = Open(path);
    ASSERT_NE(molecule, nullptr);
    EXPECT_EQ(Elements(molecule), (std::vector<int> { 8, 1, 1 }));
    EXPECT_EQ(BondCount(molecule), 2);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(answers.Asked()[0].text.contains(
        QStringLiteral("1 atom was left out: neither its atom type nor its atom name gives an element.")))
        << answers.Asked()[0].text.toStdString();
}

TEST_F(FileOpenReadersTest, TheLastMoleculeOfAnSDFileWithoutItsEndLineIsLoaded)
{
    // The user picks every molecule offered, into one group.
    QStringList offered;
    SetSelectFromListAnswerHook([&offered](CSelectFromList& window) {
        QTreeWidget* list = window.listView();
        for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
            offered << list->topLevelItem(i)->text(1);
            list->topLevelItem(i)->setSelected(true);
        }
        window.SetTargetIndex(ReadersOneGroupTarget);
        return CSelectFromList::Okay;
    });
    ASSERT_NE(Open(ReadersFixture("io/mdl/unterminated.sdf")), nullptr);
    EXPECT_EQ(
        offered, (QStringList { "Water", "Ammonia", "Methanol, the last molecule, without its end line" }));
    ASSERT_EQ(m_group->MoleculeCount(), 3);
    const CMolecule* methanol = m_group->MoleculeAt(2);
    EXPECT_EQ(Elements(methanol), (std::vector<int> { 6, 8, 1, 1, 1, 1 }));
    EXPECT_EQ(BondCount(methanol), 5);
}

TEST_F(FileOpenReadersTest, ALogCutInsideACoordinateTableLoadsTheStepBeforeItAndSaysSo)
{
    QFile log(ReadersFixture("io/klog/opt.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray whole = log.readAll();
    const int third = whole.indexOf("Input orientation:", whole.indexOf("Step number   2"));
    const int cut = whole.indexOf("   -0.760000", third);
    ASSERT_GT(cut, 0);
    const QString path = WriteFile(QStringLiteral("running.log"), whole.left(cut + 6));
    testsupport::ScopedModalAnswers answers; // the job may still be running
    CMolecule* molecule = Open(path);
    ASSERT_NE(molecule, nullptr);
    ASSERT_EQ(molecule->GetAtomList()->Count(), 3);
    EXPECT_DOUBLE_EQ(molecule->GetAtomList()->AtomAt(0)->Position()[2], 0.13);
    EXPECT_TRUE(GlobalAppWindow()->statusBar()->currentMessage().startsWith(QStringLiteral("File ends early")))
        << GlobalAppWindow()->statusBar()->currentMessage().toStdString();
}

TEST_F(FileOpenReadersTest, ShieldingsOfACurrentLogOfferTheNMRSpectrum)
{
    testsupport::ScopedModalAnswers answers;
    ASSERT_NE(Open(ReadersFixture("io/klog/nmr-current.log")), nullptr);
    EXPECT_TRUE(ResultsEntryEnabled("NMR_action"));
}

TEST_F(FileOpenReadersTest, ASinglePointLogShowsItsSummaryBesideTheView)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule* molecule = Open(ReadersFixture("io/klog/sp.log"));
    ASSERT_NE(molecule, nullptr);
    ASSERT_TRUE(ResultsEntryEnabled("summary_action"));
    GlobalAppWindow()->ResultAction()->Action("summary_action")->trigger();
    CGraphicView* view = GlobalViewCtrl()->ActiveView();
    auto* summary = qobject_cast<CDuvarSumDialog*>(view->ToolWindow(CGraphicView::SummaryWindow));
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(summary->isVisible());
    EXPECT_TRUE(summary->windowTitle().endsWith(QLatin1String(" - Korvane Calculation Summary")))
        << qPrintable(summary->windowTitle());
    QStringList lines;
    summary->SummaryLines(lines, false);
    const QStringList expected{ QStringLiteral("Filename = ") + ReadersFixture("io/klog/sp.log"),
                                "",
                                "title line",
                                "File Name = sp",
                                "File Type = .log",
                                "Calculation Type = SP",
                                "Calculation Method = RHF",
                                "Basis Set = STO-3G",
                                "Charge = 0",
                                "Spin = Singlet",
                                "E(RHF) = -74.96290000 a.u.",
                                "RMS Gradient Norm =  a.u.",
                                "Imaginary Freq = ",
                                "Dipole Moment = 2.5418 Debye",
                                "Point Group = C02V",
                                "Job cpu time:       0 days  0 hours  0 minutes  1.0 seconds." };
    // Joined, so that a difference reads as text.
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(summary->ViewFileButton()->isEnabled());
}

} // namespace
