// The paths a user takes through the main window, each walked with the real
// program: open files of every kind, build and save, read the results
// windows, measure in the view, undo. Each checks what the user would see.

#include "journeydriver.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/modialog.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/orbitals/moview.h"
#include "dialogs/plots/nmrspectra.h"
#include "dialogs/plots/vibdialog.h"
#include "dialogs/plots/vibspectra.h"
#include "dialogs/plots/viewpostool.h" // the view window pointer surfaceview.h reads
#include "dialogs/preferences/chargedialog.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/surfaces/surfaceview.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "keyinput.h"
#include "main/actions/builderaction.h"
#include "main/app/gapp.h"
#include "main/groups/molgroup.h"
#include "main/jobs/jobcommandcheck.h"
#include "qtprinters.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbdata.h"
#include "testsupport.h"
#include "utils/plots/nmrdataplot.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using JourneyBondList = std::vector<std::string>;

// ---- Opening each kind of file

struct OpenedFileCase
{
    // Becomes the last part of the test's name through the generator at the end of the
    // instantiation, so it has to be unique among the cases and made of letters and digits.
    const char* name;
    // Handed to Open as it stands, so it is relative to tests/data.
    const char* file;
    // Atomic numbers in atom order: { 8, 1, 1 } is a water whose oxygen is atom 1. The comparison
    // is of whole vectors, so the order counts as much as the elements.
    std::vector<int> elements;
    // "tag-tag" texts in the order Bonds sorts them. They sort as text, not as numbers, so "7-10"
    // stands before "7-8"; a list in numeric order would fail.
    JourneyBondList bonds;
    // Compared as a whole list, so an entry that is on but not named here fails the case just as a
    // missing one does. The cases name them in the order of JourneyResultEntries.
    QStringList results;   // the Results entries that are on
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's own
// namespace. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const OpenedFileCase& c, std::ostream* os)
{
    *os << c.name;
}

// The entries each opened file is asked about. One that is not listed here is not checked, so a
// new Results entry has to be added before a case can expect it.
const QStringList JourneyResultEntries{ "summary_action", "charges_action",  "surfaces_action", "vibrations_action",
                                        "NMR_action",     "UVVIS_action",    "scan_action",     "irc_path_action",
                                        "trajectory_action", "opt_action",   "viewfile_action", "streamfile_action" };

// JourneyTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class OpenedFile : public JourneyTest, public ::testing::WithParamInterface<OpenedFileCase>
{
};

// Only a missing view ends the test, since nothing can be read without one. The three comparisons
// are EXPECTs, so one run reports wrong atoms, bonds and menu entries together.
TEST_P(OpenedFile, ShowsItsAtomsBondsAndResults)
{
    const OpenedFileCase& c = GetParam();
    CGraphicView* view = Open(QLatin1String(c.file));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Elements(view->Molecule()), c.elements);
    EXPECT_EQ(Bonds(view->Molecule()), c.bonds);
    EXPECT_EQ(Enabled("result_menu", JourneyResultEntries), c.results);
}

// Ten atoms joined by nine bonds, so there is no ring: the heavy atoms run 1-2-3-7 with the oxygen
// as atom 3, and the other six are hydrogens. The SD and Tripos cases and SaveAsKeepsTheMolecule
// share the list, so those files must number their atoms alike.
const JourneyBondList EtherBonds{ "1-2", "1-4", "1-5", "2-3", "2-6", "3-7", "7-10", "7-8", "7-9" };
const JourneyBondList WaterBonds{ "1-2", "1-3" };

// What is on for a file that holds a structure and no calculated results: just viewing the file
// itself.
const QStringList StructureResults{ "viewfile_action" };

// Each case becomes a test such as Kinds/OpenedFile.ShowsItsAtomsBondsAndResults/SD. Bonds that
// leave the cell are not listed, which is why the eight ions of the CIF case show only four bonds,
// one for each pair of unlike ions.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenedFile,
    ::testing::Values(
        OpenedFileCase{ "SD", "main/bonds/stretched.sdf", { 6, 6, 8, 1, 1, 1, 6, 1, 1, 1 }, EtherBonds,
                        StructureResults },
        OpenedFileCase{ "Mol", "io/mdl/water.mol", { 8, 1, 1 }, WaterBonds, StructureResults },
        OpenedFileCase{ "Mol2Tripos", "main/bonds/stretched.mol2", { 6, 6, 8, 1, 1, 1, 6, 1, 1, 1 }, EtherBonds,
                        StructureResults },
        OpenedFileCase{ "Mol2ForceField", "io/mol2/gaff-typed.mol2", { 7, 6, 6, 6, 6, 6, 17, 6, 8, 1, 1, 1, 1, 1, 1 },
                        { "1-2", "1-6", "2-3", "2-8", "3-10", "3-4", "4-5", "4-7", "5-11", "5-6", "6-12", "8-13",
                          "8-14", "8-9", "9-15" },
                        StructureResults },
        // Methanol's bonds from its CONECT records, the water's from distances.
        OpenedFileCase{ "PDBWithCell", "journeys/cell-methanol.pdb", { 6, 8, 1, 1, 1, 1, 8, 1, 1 },
                        { "1-2", "1-3", "1-4", "1-5", "2-6", "7-8", "7-9" }, StructureResults },
        // Sodium chloride's conventional cell: four ions of each kind.
        OpenedFileCase{ "CIF", "io/cif/nacl.cif", { 11, 17, 11, 11, 11, 17, 17, 17 },
                        { "1-8", "2-5", "3-6", "4-7" }, StructureResults },
        OpenedFileCase{ "Cube", "io/cube/density.cube", { 6, 8, 1, 1, 7 }, { "1-2", "2-3", "4-5" },
                        { "surfaces_action", "viewfile_action" } },
        OpenedFileCase{ "EngineLog", "io/klog/freq-current.log", { 8, 1, 1 }, WaterBonds,
                        { "summary_action", "charges_action", "vibrations_action", "viewfile_action",
                          "streamfile_action" } },
        OpenedFileCase{ "Checkpoint", "io/kfchk/sp-orbitals.fchk", { 8, 1, 1 }, WaterBonds,
                        { "summary_action", "charges_action", "surfaces_action", "viewfile_action" } }),
    [](const ::testing::TestParamInfo<OpenedFileCase>& info) { return std::string(info.param.name); });

// ---- Journeys through several windows

class Journeys;

// One row of the table at the end of the file. It names Journeys before that class is defined,
// which the forward declaration above allows, because the fixture in turn needs this type as its
// parameter.
struct JourneyCase
{
    const char* name;
    // The title of a repair still open that breaks this journey: it is
    // skipped, saying so, until that repair lands and clears the title.
    const char* waitsForRepair;
    // A plain function rather than a method, so it reaches the program only through the fixture's
    // public members. It returns void because the ASSERT macros leave a function with a bare
    // return.
    void (*walk)(Journeys& user);
};

void PrintTo(const JourneyCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture passed to each walk by reference. Helpers that several journeys need belong here, in
// the public part, where the free functions can call them.
class Journeys : public JourneyTest, public ::testing::WithParamInterface<JourneyCase>
{
public:
    // File > New and a click in the empty view with the builder's element
    // tool: methane.
    CGraphicView* BuildMethane()
    {
        // Taken before the menu entry is picked: NewView finds the new window by comparing with
        // this list, so a later snapshot would already hold it.
        const QList<CGraphicView*> before = GlobalViewCtrl()->Views();
        if (!Choose("file_menu", "new0_action"))
            return nullptr;
        CGraphicView* view = NewView(before);
        Expose(view);
        // A failed ASSERT inside Expose returns from Expose only, so the failure has to be asked
        // for here before the clicks go to a window that is not ready. Callers see it as a null
        // view.
        if (HasFatalFailure())
            return nullptr;
        ClickBuilderTool(CBuilderAction::ElementsTool);
        CGLViewWidget* gl = view->CurrentGLView();
        // The view is still empty, so the click in its middle meets no atom and starts a new
        // molecule.
        QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, gl->rect().center());
        return view;
    }
};

TEST_P(Journeys, Walk)
{
    // GTEST_SKIP returns from the test body, so the walk is not started at all. A null title means
    // that the journey runs.
    if (GetParam().waitsForRepair)
        GTEST_SKIP() << "waits for the repair \"" << GetParam().waitsForRepair << "\"";
    // A failed ASSERT in the walk returns to this point, with the failure already recorded for
    // this test.
    GetParam().walk(*this);
}

// Holds both for the molecule as built and for the one read back: the open valences have tags 2 to
// 5, and the hydrogens that replace them keep those places.
const JourneyBondList MethaneBonds{ "1-2", "1-3", "1-4", "1-5" };
const std::vector<int> MethaneElements{ 6, 1, 1, 1, 1 };
// The builder leaves open valences ("?s") where hydrogens go on saving.
const std::vector<int> BuiltMethaneElements{ 6, FirstOpenValenceElement, FirstOpenValenceElement,
                                             FirstOpenValenceElement, FirstOpenValenceElement };

// Builds methane once, then saves it in two formats and opens each file again. The built molecule
// has open valences and the reopened ones hydrogens, hence the two element lists.
void BuildSaveAndReopen(Journeys& user)
{
    CGraphicView* view = user.BuildMethane();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(user.Elements(view->Molecule()), BuiltMethaneElements);
    ASSERT_EQ(user.Bonds(view->Molecule()), MethaneBonds);
    for (const char* name : { "methane.kjf", "methane.sdf" }) {
        SCOPED_TRACE(name);
        // Save writes the active molecule, and the previous pass left its reopened file's view
        // active. Without this the second format would be written from the reopened copy instead
        // of the built molecule.
        user.ActivateView(view);
        const QString file = user.Save(QLatin1String(name));
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "nothing saved";
        // An open valence goes by a name with a question mark, so one such character anywhere in
        // the file means that a valence was not turned into a hydrogen.
        EXPECT_FALSE(written.readAll().contains('?')) << "an atom was written without its element";
        CGraphicView* reopened = user.Open(file);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(user.Elements(reopened->Molecule()), MethaneElements);
        EXPECT_EQ(user.Bonds(reopened->Molecule()), MethaneBonds);
    }
}

void UndoRightAfterABuild(Journeys& user)
{
    CGraphicView* view = user.BuildMethane();
    ASSERT_NE(view, nullptr);
    // Makes sure there is something to take back; otherwise the empty list at the end would also
    // be reached by a build that did nothing.
    ASSERT_EQ(user.Elements(view->Molecule()), BuiltMethaneElements);
    // Only undo_action is asked about, so the answer is either that one name or an empty list. It
    // is read before the key press, since the press itself changes what can be undone.
    EXPECT_EQ(user.Enabled("edit_menu", { "undo_action" }), QStringList{ "undo_action" });
    // A single Ctrl+Z has to remove all five atoms: the click that built the methane counts as one
    // step.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(user.Elements(view->Molecule()).empty());
}

void SaveAsKeepsTheMolecule(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("main/bonds/stretched.sdf"));
    ASSERT_NE(view, nullptr);
    // A copy of what was opened, kept as the reference for every pass, so a save that alters the
    // open molecule shows up against the original and not against itself.
    const std::vector<int> elements = user.Elements(view->Molecule());
    ASSERT_EQ(user.Bonds(view->Molecule()), EtherBonds);
    for (const char* name : { "ether.sdf", "ether.mol2", "ether.kjf" }) {
        SCOPED_TRACE(name);
        user.ActivateView(view);
        const QString file = user.Save(QLatin1String(name));
        // The open view is checked before the file is read back, which tells a save that changed
        // the molecule on screen from one that wrote a wrong file.
        EXPECT_EQ(user.Elements(view->Molecule()), elements);
        EXPECT_EQ(user.Bonds(view->Molecule()), EtherBonds);
        CGraphicView* reopened = user.Open(file);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(user.Elements(reopened->Molecule()), elements);
        EXPECT_EQ(user.Bonds(reopened->Molecule()), EtherBonds);
    }
}

void FrequencyLogVibrationsAndSpectrum(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("io/klog/freq-current.log"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(user.Choose("result_menu", "vibrations_action"));
    // qobject_cast gives null both for no window and for a window of another class, so the one
    // check below covers a window that did not open and a wrong one.
    auto* vibrations = qobject_cast<CVibDialog*>(view->ToolWindow(CGraphicView::VibrationWindow));
    ASSERT_TRUE(vibrations && vibrations->isVisible());
    // From here on a failure is pictured with this window; the call is repeated below when the
    // journey moves on to the spectrum.
    user.WorkIn(vibrations);
    auto* modes = vibrations->findChild<QTreeWidget*>();
    ASSERT_NE(modes, nullptr);
    QStringList rows;
    for (int i = 0; i < modes->topLevelItemCount(); ++i)
        rows << modes->topLevelItem(i)->text(1);
    // The list shows text with two decimals, while the spectrum further down is compared as
    // numbers: the row "2170.00" and the stick at 2170.0 are the same vibration.
    EXPECT_EQ(rows, (QStringList{ "2170.00", "4140.00", "4391.00" }));
    auto* spectrum = vibrations->findChild<QPushButton*>(QStringLiteral("spectrum_button"));
    // A click on a disabled button does nothing, so the state is checked first; otherwise the
    // failure would only appear as a missing spectrum.
    ASSERT_TRUE(spectrum && spectrum->isEnabled());
    QTest::mouseClick(spectrum, Qt::LeftButton);
    CVibSpectra* peaks = vibrations->Spectra();
    ASSERT_TRUE(peaks && peaks->isVisible());
    user.WorkIn(peaks);
    EXPECT_EQ(user.StickXs(peaks),
              (QVector<double>{ 2170.0, 4140.0, 4391.0 }));
}

void ExcitedStatesUVVisSticks(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("io/klog/td-current.log"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(user.Choose("result_menu", "UVVIS_action"));
    QWidget* window = view->ToolWindow(CGraphicView::UVVisWindow);
    ASSERT_TRUE(window && window->isVisible());
    user.WorkIn(window);
    QVector<double> heights;
    const QVector<double> sticks = user.StickXs(window, &heights);
    // Sticks and heights are filled together and pair up by position: the stick at 495.94 is 0.01
    // high, the one at 309.96 is 0.05. The comparison is exact, with no tolerance.
    EXPECT_EQ(sticks, (QVector<double>{ 495.94, 309.96 }));
    EXPECT_EQ(heights, (QVector<double>{ 0.01, 0.05 }));
}

void NMRShieldings(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("io/klog/nmr-current.log"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(user.Choose("result_menu", "NMR_action"));
    auto* nmr = qobject_cast<CNmrSpectra*>(view->ToolWindow(CGraphicView::NMRWindow));
    ASSERT_TRUE(nmr && nmr->isVisible());
    user.WorkIn(nmr);
    // The peaks drawn: one per atom at its shielding, labelled with it.
    QStringList peaks;
    // Goes through every plot and every point in it, so a peak drawn twice or in an extra plot
    // makes the list longer and fails. QString::number drops trailing zeros, so a shielding of
    // 31.0 reads "2-H 31".
    for (int p = 0; p < nmr->PlotCount(); ++p)
        for (int point = 0; point < nmr->Plot(p)->PlottedCount(); ++point)
            peaks << nmr->Plot(p)->PeakLabel(point) + QLatin1Char(' ') + QString::number(nmr->Plot(p)->PlottedX(point));
    EXPECT_EQ(peaks, (QStringList{ "2-H 31", "3-H 32", "1-O 328" }));
}

// The text a view draws beside an atom: reached through a derived class,
// as it is the view's own.
struct JourneyAtomLabels : CGLViewWidget
{
    static QString Of(const CGLViewWidget* view, const CAtom* atom)
    {
        // Access is checked against the class named here, so the pointer is taken through the
        // derived class. Its type is still that of a CGLViewWidget member, so it can be called on
        // a plain view that is no JourneyAtomLabels, and no cast is needed.
        QString (CGLViewWidget::*text)(const CAtom*, int) const = &JourneyAtomLabels::AtomLabelText;
        return (view->*text)(atom, -1);
    }
};

void MullikenCharges(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("io/klog/freq-current.log"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(user.Choose("result_menu", "charges_action"));
    auto* charges = qobject_cast<CChargeDialog*>(view->ToolWindow(CGraphicView::ChargeWindow));
    ASSERT_TRUE(charges && charges->isVisible());
    user.WorkIn(charges);
    auto* kind = charges->findChild<TComboBox*>(QStringLiteral("charge_type"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Mulliken"));
    // Show Numbers puts each atom's charge in its label in the view.
    QCheckBox* numbers = nullptr;
    // The box is found by its visible text, so rewording it in the dialog leaves the pointer null
    // and stops the test below.
    for (QCheckBox* box : charges->findChildren<QCheckBox*>())
        if (box->text() == QLatin1String("Show Numbers"))
            numbers = box;
    ASSERT_TRUE(numbers && numbers->isEnabled());
    // A click toggles, so a box that is already ticked is left alone. The click goes near the left
    // edge, at mid height, because a check box reacts on its mark and text and not on the empty
    // space to their right.
    if (!numbers->isChecked())
        QTest::mouseClick(numbers, Qt::LeftButton, Qt::NoModifier, QPoint(4, numbers->height() / 2));
    ASSERT_TRUE(numbers->isChecked());
    const CAtomList* atoms = view->Molecule()->GetAtomList();
    QStringList labels;
    for (int i = 0; i < atoms->Count(); ++i)
        labels << JourneyAtomLabels::Of(view->CurrentGLView(), atoms->AtomAt(i));
    // In atom order, oxygen first. The charges of the neutral water add up to zero: -0.366 + 2 x
    // 0.183 = 0.
    EXPECT_EQ(labels, (QStringList{ "(-0.366)", "(0.183)", "(0.183)" }));
}

void InquireAtoms(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("journeys/peroxide.sdf"));
    ASSERT_NE(view, nullptr);
    user.Expose(view);
    ASSERT_FALSE(user.HasFatalFailure());
    user.ClickBuilderTool(CBuilderAction::InquireTool);
    // The clicks follow the chain H3-O1-O2-H4, and each adds one atom to those already picked: the
    // first gives a name, the second a distance, the third an angle, the fourth a dihedral. The
    // steps depend on each other, so their order cannot change.
    const std::pair<int, const char*> steps[] = { { 3, "H3" },
                                                  { 1, "B = 0.98107 (H3 O1)" },
                                                  { 2, "A = 107.806 (H3 O1 O2)" },
                                                  { 4, "D = 87.005 (H3 O1 O2 H4)" } };
    for (const auto& step : steps) {
        user.ClickAtom(view, step.first);
        EXPECT_EQ(user.StatusLine(view), QLatin1String(step.second));
    }
}

// The chains of an opened PDB file survive an edit taken back.
void PDBChainsSurviveUndo(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("journeys/two-chains.pdb"));
    ASSERT_NE(view, nullptr);
    CMolecule* molecule = view->Molecule();
    const std::vector<int> opened = user.Elements(molecule);
    // Checked before the edit too, so that the same count at the end means the chains came
    // through, not that the file never had them.
    ASSERT_EQ(molecule->GetAtomList()->GetPDBData().m_Chains.size(), 2);
    user.Expose(view);
    ASSERT_FALSE(user.HasFatalFailure());
    user.ActivateView(view);
    user.ClickBuilderTool(CBuilderAction::DeleteAtomTool);
    user.ClickAtom(view, 4);
    // The deleted oxygen leaves an open valence in its place.
    ASSERT_NE(user.Elements(molecule), opened) << "the click deleted no atom";
    // Sent to the view window, which holds the undo for its molecule.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(user.Elements(molecule), opened);
    // The elements can come back without the PDB data, which is kept beside them in the atom list,
    // so the chains are counted separately.
    EXPECT_EQ(molecule->GetAtomList()->GetPDBData().m_Chains.size(), 2);
}

// A file added to the active group goes in after the molecule shown, and
// the view shows it.
void AddedToTheActiveGroupIsShown(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("io/klog/opt.log"), true);
    ASSERT_NE(view, nullptr);
    CMolGroup* group = view->MolGroup();
    ASSERT_EQ(group->MoleculeCount(), 3);
    // Fixes the starting point: the first of three geometries is shown, so a file added after it
    // has to land at index 1.
    ASSERT_EQ(view->Molecule(), group->MoleculeAt(0));
    ASSERT_TRUE(user.OpenInto(QStringLiteral("journeys/peroxide.sdf"),
                              QStringLiteral("Add all files to active molecule group")));
    ASSERT_EQ(group->MoleculeCount(), 4);
    // Index 1, not the end of the group: the two remaining geometries move up to 2 and 3.
    EXPECT_EQ(view->Molecule(), group->MoleculeAt(1));
    EXPECT_EQ(user.Elements(view->Molecule()), (std::vector<int>{ 8, 8, 1, 1 }));
}

void OptimisationWithIntermediateGeometries(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("io/klog/opt.log"), true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->MolGroup()->MoleculeCount(), 3);
    ASSERT_TRUE(user.Choose("result_menu", "opt_action"));
    QWidget* plot = view->ToolWindow(CGraphicView::OptPlotWindow);
    ASSERT_TRUE(plot && plot->isVisible());
    user.WorkIn(plot);
    // One energy for each of the three geometries, in the order of the steps.
    EXPECT_EQ(user.CurveYs(plot), (QVector<double>{ -74.1, -74.2, -74.3 }));
}

void AddViewShowsTheSameMolecule(Journeys& user)
{
    CGraphicView* view = user.Open(QStringLiteral("io/mdl/water.mol"));
    ASSERT_NE(view, nullptr);
    const QList<CGraphicView*> before = GlobalViewCtrl()->Views();
    ASSERT_TRUE(user.Choose("view_menu", "add_view_action"));
    CGraphicView* second = user.NewView(before);
    ASSERT_NE(second, nullptr);
    // The pointers are compared: the second view shows the same group, not a copy with equal
    // atoms.
    EXPECT_EQ(second->MolGroup(), view->MolGroup());
    EXPECT_EQ(user.Elements(second->Molecule()), (std::vector<int>{ 8, 1, 1 }));
    EXPECT_EQ(user.Bonds(second->Molecule()), WaterBonds);
}

// The engine's cube utility, in the preferences' custom command: a stand-in
// that writes an orbital cube of its own. The preferences and the engine
// folder come back afterwards.
class JourneyCubeUtility
{
public:
    // The initialisers save the preferences and the engine folder before the body changes either.
    explicit JourneyCubeUtility(const QString& folder)
        : m_saved(GlobalPrefData()->record)
        , m_engine(qgetenv("DUVAR_EXEDIR"))
    {
        QDir().mkpath(folder + QStringLiteral("/engine"));
        QDir().mkpath(folder + QStringLiteral("/scratch"));
        QFile ini(folder + QStringLiteral("/engine/enginew.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("ScratchDir_Path=" + QFile::encodeName(folder + QStringLiteral("/scratch")) + "\n");
        ini.close();
        qputenv("DUVAR_EXEDIR", QFile::encodeName(folder + QStringLiteral("/engine")));
        // Comes after the variable is set, here and in the destructor, so that folders worked out
        // earlier are not kept for the new setting.
        GApp::ForgetDirectories();
        GlobalPrefData()->record.m_ExecutionMode[VoxmakeJobKind] = CustomExecution;
        // arg fills in only %1, the script's path, and leaves the @ words in the command for the
        // program to replace. The quotes keep a path with spaces together as one shell argument.
        GlobalPrefData()->record.m_CustomCommandLine[VoxmakeJobKind]
            = QStringLiteral("/bin/sh \"%1\" @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER")
                  .arg(testsupport::TestDataPath(QStringLiteral("dialogs/mo/stubmocube.sh")));
        CheckVoxmakeCommand(true);
    }
    ~JourneyCubeUtility()
    {
        GlobalPrefData()->record = m_saved;
        qputenv("DUVAR_EXEDIR", m_engine);
        GApp::ForgetDirectories();
        CheckVoxmakeCommand(true);
    }
    // A copy would restore the saved state a second time, at whatever moment it went out of scope.
    JourneyCubeUtility(const JourneyCubeUtility&) = delete;
    JourneyCubeUtility& operator=(const JourneyCubeUtility&) = delete;

private:
    CPrefRecord m_saved;
    QByteArray m_engine;
};

void CheckpointOrbitals(Journeys& user)
{
    // Declared first, so it is in place before the file is opened and is destroyed only when the
    // walk ends, after the surface has been made.
    JourneyCubeUtility utility(user.Path(QStringLiteral("cubes")));
    CGraphicView* view = user.Open(QStringLiteral("io/kfchk/sp-orbitals.fchk"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(user.Choose("edit_menu", "mo_action"));
    CMODialog* orbitals = view->Molecule()->MODialog();
    ASSERT_TRUE(orbitals && orbitals->isVisible());
    user.WorkIn(orbitals);
    // The energy-level diagram: seven orbitals, the five lowest doubly
    // occupied.
    ASSERT_NE(orbitals->Diagram()->MOData(), nullptr);
    const CMOList* alpha = orbitals->Diagram()->MOData()->AlphaList();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->Count(), 7);
    // Five orbitals with two electrons each; this count also makes orbital 5 the highest occupied
    // one, which the label at the end relies on.
    EXPECT_EQ(alpha->ElectronCount(), 10);

    // The highest occupied orbital's surface, from the Visualize tab.
    ASSERT_TRUE(orbitals->Tabs()->isTabEnabled(CMODialog::VisualizeTab));
    orbitals->Tabs()->setCurrentIndex(CMODialog::VisualizeTab);
    testsupport::ChooseByKeys(orbitals->AddTypeChoice(), CMODialog::HomoType);
    QTest::mouseClick(orbitals->UpdateButton(), Qt::LeftButton);
    // The cube is made while the event loop runs, so the wait has to process events, for up to 30
    // seconds. Both conditions are needed: no surface still pending, and the tabs usable again.
    ASSERT_TRUE(QTest::qWaitFor(
        [orbitals] { return orbitals->PendingSurfaceCount() == 0 && orbitals->Tabs()->isEnabled(); }, 30000));
    EXPECT_EQ(view->Molecule()->Surfaces().size(), 1u);
    // MO = 5 is the fifth and last of the doubly occupied orbitals, so the label shows that the
    // choice made by keys reached the surface.
    EXPECT_EQ(orbitals->ViewBox()->NameLabel()->text(), QStringLiteral("Alpha MO ( (MO = 5) ; Isovalue = 0.02 )"));
}

// A journey runs only if it has a row here; writing the function is not enough. The first field
// ends the test's name, as in Paths/Journeys.Walk/MullikenChargesShown, and so has to be unique,
// without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Paths, Journeys,
    ::testing::Values(JourneyCase{ "MethaneBuiltSavedAsInputAndSDReopensAlike", nullptr, BuildSaveAndReopen },
                      JourneyCase{ "UndoIsOnRightAfterABuildAndCtrlZTakesItBack", nullptr, UndoRightAfterABuild },
                      JourneyCase{ "SaveAsKeepsTheOpenMoleculesAtomsAndBonds", nullptr, SaveAsKeepsTheMolecule },
                      JourneyCase{ "FrequencyLogListsVibrationsAndSpectrumPeaks", nullptr,
                                   FrequencyLogVibrationsAndSpectrum },
                      JourneyCase{ "TDLogDrawsUVVisSticks", nullptr, ExcitedStatesUVVisSticks },
                      JourneyCase{ "NMRLogShowsShieldings", nullptr, NMRShieldings },
                      JourneyCase{ "MullikenChargesShown", nullptr, MullikenCharges },
                      JourneyCase{ "InquireTwoThreeAndFourAtoms", nullptr, InquireAtoms },
                      JourneyCase{ "PDBChainsSurviveAnEditTakenBack", nullptr, PDBChainsSurviveUndo },
                      JourneyCase{ "AFileAddedToTheActiveGroupIsShown", nullptr, AddedToTheActiveGroupIsShown },
                      JourneyCase{ "OptimisationWithIntermediateGeometriesPlotsEnergies", nullptr,
                                   OptimisationWithIntermediateGeometries },
                      JourneyCase{ "AddViewShowsTheSameMolecule", nullptr, AddViewShowsTheSameMolecule },
                      JourneyCase{ "CheckpointOrbitalsInTheMOEditorAndASurface", nullptr, CheckpointOrbitals }),
    [](const ::testing::TestParamInfo<JourneyCase>& info) { return std::string(info.param.name); });

} // namespace
