// The 3-D scan-grid plot: loading a group's grid (size, heights, missing and
// unknown nodes, bounds and scale), the current node and its text, picking
// nodes, the context menu's opening rules and entries, the title and axis
// label edits, and saving the grid data and the picture. These tests draw
// with OpenGL, so they run on the X display and skip under the offscreen
// platform.

#include "testsupport.h"

#include "io/results/duvarresultdata.h"
#include "io/results/orlexresultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"
#include "utils/plots/scangridplot.h"
#include "utils/text/fileutil.h"
#include "qtprinters.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <cstdio>
#include <memory>

using testsupport::ScopedMessageCapture;
using testsupport::ScopedModalAnswers;

namespace {

// The grid position of the molecule at a group position: x runs fastest over
// 3 columns, 4 rows; positions 5 and 7 trade places so that the sixth
// molecule sits at (1, 2).
void GridPosition(int position, int* ix, int* iy)
{
    if (position == 5)
        position = 7;
    else if (position == 7)
        position = 5;
    *ix = position % 3;
    *iy = position / 3;
}

double ValueX(int ix)
{
    return 1.0 + 0.5 * ix;
}

double ValueY(int iy)
{
    return 1.0 + 0.5 * iy;
}

// A bowl with its bottom, -76.4, at node (1, 2).
double Energy(int ix, int iy)
{
    return -76.4 + 0.1 * (ix - 1) * (ix - 1) + 0.05 * (iy - 2) * (iy - 2);
}

// The GL loader unloads the software driver when its last context goes, so
// the driver's once-per-process allocations would be reported from a module
// that no leak suppression can name. Kept mapped, they stay attributed to it.
void KeepSoftwareDriverMapped()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* path : { "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so" }) {
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL))
            break;
    }
}

// The pixels of a drawing in clear colours: the surface's colour scale, not
// the grey background or the black texts and box.
int ColouredPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)).hsvSaturation() > 100)
                ++count;
        }
    }
    return count;
}

class DataPlot3D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display with OpenGL";
        KeepSoftwareDriverMapped();
        m_previousDir = QDir::currentPath();
        ASSERT_TRUE(m_dir.isValid());
        // The directory test looks for the engine once per run and warns that
        // it is missing: let that happen here, not in a test's boxes.
        ScopedModalAnswers warnings;
        ScopedMessageCapture quiet;
        CheckCurrentDirectory(false, false);
    }

    void TearDown() override
    {
        m_plot.reset();
        m_group.reset();
        if (!m_previousDir.isEmpty())
            QDir::setCurrent(m_previousDir);
    }

    // A group of the scan's molecules at the given positions, in that order;
    // energies as the bowl unless replaced.
    void MakeGroup(const std::vector<int>& positions, const std::map<int, double>& energies = {})
    {
        m_group = std::make_unique<CMolGroup>(1);
        for (int position : positions) {
            int ix = 0, iy = 0;
            GridPosition(position, &ix, &iy);
            auto* record = new CDuvarResultData();
            record->SetNumScanVar(2);
            record->SetScanGridPoint(ix, iy, ValueX(ix), ValueY(iy));
            const auto replaced = energies.find(position);
            record->energy = replaced != energies.end() ? replaced->second : Energy(ix, iy);
            AddMolecule(record);
        }
    }

    CMolecule* AddMolecule(CResultData* record)
    {
        CMolecule* molecule = m_group->NewMolecule(false, false, nullptr);
        molecule->SetResultData(record, false, true);
        return molecule;
    }

    void MakeFullGroup()
    {
        MakeGroup({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
    }

    // A shown plot bound to the group, drawn once.
    CDataPlot3D* MakePlot(bool orlex = false)
    {
        ScopedMessageCapture quiet;
        if (orlex)
            m_plot = std::make_unique<COrlexRxnGridPlot>(nullptr, QStringLiteral("grid plot"));
        else
            m_plot = std::make_unique<CDuvarScanGridPlot>(nullptr, QStringLiteral("grid plot"));
        m_plot->resize(400, 400);
        m_plot->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_plot.get()));
        if (m_group)
            m_plot->SetMolGroup(m_group.get());
        m_plot->updateGL();
        return m_plot.get();
    }

    void SendMouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, m_plot->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_plot.get(), &event);
    }

    void RequestMenu(QContextMenuEvent::Reason reason)
    {
        QContextMenuEvent event(reason, QPoint(5, 5), m_plot->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(m_plot.get(), &event);
    }

    bool MenuShown() const { return m_plot->ContextMenu() && m_plot->ContextMenu()->isVisible(); }

    void HideMenu()
    {
        if (m_plot->ContextMenu())
            m_plot->ContextMenu()->hide();
    }

    // Runs a menu entry the way a choice in the menu does.
    void Choose(int id)
    {
        if (!m_plot->ContextMenu()) {
            m_plot->ShowContextMenu();
            HideMenu();
        }
        QAction* action = m_plot->MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    static QString ReadFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<unreadable>");
        return QString::fromUtf8(file.readAll());
    }

    std::unique_ptr<CMolGroup> m_group;
    std::unique_ptr<CDataPlot3D> m_plot;
    QTemporaryDir m_dir;
    QString m_previousDir;
};

// Answers the save dialogs with a name and a filter, and records the boxes.
class SaveAnswers
{
public:
    SaveAnswers(const QString& name, const QString& filter)
    {
        SetModalAnswerHook([this, name, filter](QDialog& shown) {
            if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
                m_boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                return int(QMessageBox::Ok);
            }
            auto* dialog = qobject_cast<QFileDialog*>(&shown);
            if (!dialog)
                return 0;
            m_captions << dialog->windowTitle();
            m_objectNames << dialog->objectName();
            if (!filter.isEmpty())
                dialog->selectNameFilter(filter);
            dialog->selectFile(name);
            return int(QDialog::Accepted);
        });
    }

    QStringList m_boxes;
    QStringList m_captions;
    QStringList m_objectNames;

private:
    ScopedModalAnswers m_restore;
};

// Answers input dialogs with a text (or cancels them), recording what they
// showed.
class InputAnswers
{
public:
    InputAnswers(const QString& text, bool accept)
    {
        SetModalAnswerHook([this, text, accept](QDialog& shown) {
            auto* dialog = qobject_cast<QInputDialog*>(&shown);
            if (!dialog)
                return 0;
            m_shown << dialog->windowTitle() + QLatin1Char('|') + dialog->labelText() + QLatin1Char('|')
                    + dialog->textValue();
            dialog->setTextValue(text);
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }

    QStringList m_shown;

private:
    ScopedModalAnswers m_restore;
};

// ---- Loading the grid

TEST_F(DataPlot3D, TwelveGeometriesInGroupOrderMakeAThreeByFourGridWithTheirEnergies)
{
    MakeFullGroup();
    CDataPlot3D* plot = MakePlot();

    EXPECT_EQ(plot->GridColumns(), 3);
    EXPECT_EQ(plot->GridRows(), 4);
    for (int ix = 0; ix < 3; ++ix) {
        for (int iy = 0; iy < 4; ++iy)
            EXPECT_DOUBLE_EQ(plot->GridHeight(ix, iy), Energy(ix, iy)) << ix << "," << iy;
    }
    EXPECT_DOUBLE_EQ(plot->XMin(), 1.0);
    EXPECT_DOUBLE_EQ(plot->XMax(), 2.0);
    EXPECT_DOUBLE_EQ(plot->YMin(), 1.0);
    EXPECT_DOUBLE_EQ(plot->YMax(), 2.5);
    EXPECT_DOUBLE_EQ(plot->ZMin(), -76.4);
    EXPECT_DOUBLE_EQ(plot->ZMax(), Energy(0, 0));
    EXPECT_TRUE(plot->hasData());
    EXPECT_EQ(plot->Nodes().size(), 12u);
    // The group's current molecule (the last one made) is the active node.
    EXPECT_EQ(plot->Molecule(), m_group->MoleculeAt(11));
    EXPECT_EQ(plot->ActiveNode(), 11);
}

TEST_F(DataPlot3D, NodesNoMoleculeSuppliesAndNodesWithoutEnergyStayAtZeroAndOutOfTheBounds)
{
    // Position 10 (node (1, 3)) is missing; the molecule at position 0 has no
    // energy.
    MakeGroup({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11 }, { { 0, HUGE_VAL } });
    CDataPlot3D* plot = MakePlot();

    EXPECT_EQ(plot->GridColumns(), 3);
    EXPECT_EQ(plot->GridRows(), 4);
    EXPECT_EQ(plot->GridHeight(1, 3), 0.0);
    EXPECT_EQ(plot->GridHeight(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(plot->GridHeight(2, 3), Energy(2, 3));
    // Without (0, 0) the highest energy is that of (0, 3) and (2, 0).
    EXPECT_DOUBLE_EQ(plot->ZMax(), Energy(2, 0));
    EXPECT_DOUBLE_EQ(plot->ZMin(), -76.4);
    // Every molecule with grid data is a node, the one without energy at 0.
    ASSERT_EQ(plot->Nodes().count(0), 1u);
    EXPECT_EQ(plot->Nodes().at(0).z, 0.0);
}

TEST_F(DataPlot3D, AGroupWithoutGridDataLeavesThePlotEmpty)
{
    m_group = std::make_unique<CMolGroup>(1);
    AddMolecule(new CResultData());
    AddMolecule(new CDuvarResultData()); // no scan grid
    CDataPlot3D* plot = MakePlot();

    EXPECT_EQ(plot->GridColumns(), 0);
    EXPECT_EQ(plot->GridRows(), 0);
    EXPECT_EQ(plot->ZMax(), -HUGE_VAL);
    EXPECT_EQ(plot->ZMin(), HUGE_VAL);
    EXPECT_TRUE(plot->Nodes().empty());
    EXPECT_EQ(plot->NodeText(true), QString());
    EXPECT_EQ(plot->NodeLabel().Text(), QString());
}

// A scan whose second coordinate has one step gives a single grid row, which
// the surface cannot span: the grid is kept, the drawing stays empty.
TEST_F(DataPlot3D, ASingleRowScanKeepsItsGridAndDrawsWithoutSurface)
{
    MakeGroup({ 0, 1, 2 });
    CDataPlot3D* plot = MakePlot();
    EXPECT_EQ(plot->GridColumns(), 3);
    EXPECT_EQ(plot->GridRows(), 1);
    EXPECT_DOUBLE_EQ(plot->GridHeight(2, 0), Energy(2, 0));
    ScopedMessageCapture quiet;
    plot->NodeSelectedSlot(2);
    EXPECT_EQ(plot->ActiveNode(), 2);
    plot->updateGL();
}

// A plot that shows where the library put its surface's vertices.
class SurfaceProbe : public CDuvarScanGridPlot
{
public:
    // The height of the surface's vertex at (x, y); NaN when there is none.
    double SurfaceHeightAt(double x, double y) const
    {
        const auto* grid = static_cast<const Qwt3D::GridData*>(actualData_p);
        for (int i = 0; i < grid->columns(); ++i) {
            for (int j = 0; j < grid->rows(); ++j) {
                const double* vertex = grid->vertices[std::size_t(i)][std::size_t(j)];
                if (std::fabs(vertex[0] - x) < 1e-9 && std::fabs(vertex[1] - y) < 1e-9)
                    return vertex[2];
            }
        }
        return std::nan("");
    }
};

struct DirectionCase
{
    const char* name;
    bool xFalls; // the scan steps the coordinate downwards
    bool yFalls;
};

class DataPlot3DDirections : public DataPlot3D, public ::testing::WithParamInterface<DirectionCase>
{
};

// Whichever way the scan stepped its coordinates, every molecule's energy
// is drawn over its own coordinate values, and its marker sits there too.
TEST_P(DataPlot3DDirections, EachEnergyStandsOverItsOwnCoordinates)
{
    const DirectionCase& c = GetParam();
    // A tilted plane: every node's height differs from its mirror images'.
    const auto energy = [](double x, double y) { return -76.0 + 0.1 * x + 0.01 * y; };
    m_group = std::make_unique<CMolGroup>(1);
    for (int iy = 0; iy < 4; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            const double x = c.xFalls ? 2.0 - 0.5 * ix : 1.0 + 0.5 * ix;
            const double y = c.yFalls ? 2.5 - 0.5 * iy : 1.0 + 0.5 * iy;
            auto* record = new CDuvarResultData();
            record->SetNumScanVar(2);
            record->SetScanGridPoint(ix, iy, x, y);
            record->energy = energy(x, y);
            AddMolecule(record);
        }
    }
    ScopedMessageCapture quiet;
    auto* probe = new SurfaceProbe();
    m_plot.reset(probe);
    probe->resize(400, 400);
    probe->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(probe));
    probe->SetMolGroup(m_group.get());

    EXPECT_DOUBLE_EQ(probe->XMin(), 1.0);
    EXPECT_DOUBLE_EQ(probe->XMax(), 2.0);
    EXPECT_DOUBLE_EQ(probe->YMin(), 1.0);
    EXPECT_DOUBLE_EQ(probe->YMax(), 2.5);
    for (int i = 0; i < 12; ++i) {
        const double x = probe->GridValueX(i);
        const double y = probe->GridValueY(i);
        EXPECT_NEAR(probe->SurfaceHeightAt(x, y), energy(x, y), 1e-9) << "molecule " << i;
        ASSERT_EQ(probe->Nodes().count(i), 1u);
        const Qwt3D::Triple node = probe->Nodes().at(i);
        EXPECT_NEAR(node.x, x, 1e-9) << "molecule " << i;
        EXPECT_NEAR(node.y, y, 1e-9) << "molecule " << i;
        EXPECT_NEAR(node.z, energy(x, y), 1e-9) << "molecule " << i;
    }
    // The grid itself stays indexed as the scan counted.
    EXPECT_DOUBLE_EQ(probe->GridHeight(0, 0), energy(probe->GridValueX(0), probe->GridValueY(0)));
}

INSTANTIATE_TEST_SUITE_P(Directions, DataPlot3DDirections,
                         ::testing::Values(DirectionCase{ "bothRise", false, false },
                                           DirectionCase{ "xFalls", true, false },
                                           DirectionCase{ "yFalls", false, true },
                                           DirectionCase{ "bothFall", true, true }),
                         [](const ::testing::TestParamInfo<DirectionCase>& info) { return info.param.name; });

// The three directions come out equally long: factors are the longest extent
// over each extent; tic lengths are 2 % and 1.2 % of the other direction's
// extent. A flat surface keeps its natural z scale.
TEST_F(DataPlot3D, ScaleAxesMakesTheDirectionsEquallyLongAndLeavesAFlatDirectionUnscaled)
{
    MakeFullGroup();
    CDataPlot3D* plot = MakePlot();
    // dx 1, dy 1.5, dz 0.3 (from -76.4 to -76.1).
    EXPECT_DOUBLE_EQ(plot->xScale(), 1.5);
    EXPECT_DOUBLE_EQ(plot->yScale(), 1.0);
    EXPECT_NEAR(plot->zScale(), 5.0, 1e-9);
    double major = 0, minor = 0;
    plot->coordinates()->axes[Qwt3D::X3].ticLength(major, minor);
    EXPECT_NEAR(major, 0.03, 1e-12);
    EXPECT_NEAR(minor, 0.018, 1e-12);
    plot->coordinates()->axes[Qwt3D::Z2].ticLength(major, minor);
    EXPECT_NEAR(major, 0.02, 1e-12);
    EXPECT_NEAR(minor, 0.012, 1e-12);

    ScopedMessageCapture quiet;
    std::map<int, double> flat;
    for (int i = 0; i < 12; ++i)
        flat[i] = -40.0;
    MakeGroup({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, flat);
    plot->SetMolGroup(m_group.get());
    EXPECT_DOUBLE_EQ(plot->xScale(), 1.5);
    EXPECT_DOUBLE_EQ(plot->yScale(), 1.0);
    EXPECT_DOUBLE_EQ(plot->zScale(), 1.0);
    EXPECT_TRUE(std::isfinite(plot->zScale()));
}

// ---- The current node

struct NodeCase
{
    const char* name;
    bool partialGroup; // position 10 missing: 11 molecules on a 3 by 4 grid
    int node;
    bool taken;
};

class DataPlot3DNodes : public DataPlot3D, public ::testing::WithParamInterface<NodeCase>
{
};

TEST_P(DataPlot3DNodes, APickedNodeInTheGridAndTheGroupBecomesCurrentAndIsReported)
{
    const NodeCase& c = GetParam();
    if (c.partialGroup)
        MakeGroup({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11 });
    else
        MakeFullGroup();
    CDataPlot3D* plot = MakePlot();
    CMolecule* before = plot->Molecule();
    QSignalSpy selected(plot, &CDataPlot3D::MoleculeSelected);

    ScopedMessageCapture quiet;
    plot->NodeSelectedSlot(c.node);

    if (c.taken) {
        EXPECT_EQ(plot->Molecule(), m_group->MoleculeAt(c.node));
        EXPECT_EQ(plot->ActiveNode(), c.node);
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.at(0).at(0).toInt(), c.node);
    } else {
        EXPECT_EQ(plot->Molecule(), before);
        EXPECT_EQ(plot->ActiveNode(), m_group->IndexOf(before));
        EXPECT_EQ(selected.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Nodes, DataPlot3DNodes,
                         ::testing::Values(NodeCase{ "sixth", false, 5, true }, NodeCase{ "first", false, 0, true },
                                           NodeCase{ "pastGrid", false, 12, false },
                                           NodeCase{ "none", false, -1, false },
                                           NodeCase{ "pastGroup", true, 11, false },
                                           NodeCase{ "lastOfPartial", true, 10, true }),
                         [](const ::testing::TestParamInfo<NodeCase>& info) { return info.param.name; });

TEST_F(DataPlot3D, NodeTextDescribesTheCurrentNodeAndIsEmptyWithoutGridData)
{
    MakeFullGroup();
    CDataPlot3D* plot = MakePlot();
    ScopedMessageCapture quiet;
    plot->SetMolecule(m_group->MoleculeAt(5));

    EXPECT_EQ(plot->NodeText(true),
              QStringLiteral("Current node (2,3) of 3x4, Molecule 6 of 12 ; SC1 = 1.5, SC2 = 2, E = -76.4"));
    EXPECT_EQ(plot->NodeText(false),
              QStringLiteral("Current node (2,3) of 3x4, Molecule 6 of 12\nSC1 = 1.5, SC2 = 2, E = -76.4"));
    EXPECT_EQ(plot->NodeLabel().Text(), plot->NodeText(false));

    CMolecule* plain = AddMolecule(new CResultData());
    plot->SetMolecule(plain);
    EXPECT_EQ(plot->NodeText(true), QString());
    EXPECT_EQ(plot->NodeLabel().Text(), QString());
    EXPECT_EQ(plot->ActiveNode(), 12);
    plot->SetMolecule(nullptr);
    EXPECT_EQ(plot->NodeText(true), QString());
    EXPECT_EQ(plot->ActiveNode(), -1);
}

TEST_F(DataPlot3D, BindingTheBoundMoleculeAgainNeitherReconnectsNorRedraws)
{
    MakeFullGroup();
    CDataPlot3D* plot = MakePlot();
    CMolecule* molecule = m_group->MoleculeAt(3);
    {
        ScopedMessageCapture quiet;
        plot->SetMolecule(molecule);
    }
    ScopedMessageCapture updates;
    plot->SetMolecule(molecule);
    EXPECT_FALSE(updates.Contains(QStringLiteral("In CDataPlot3D::UpdateSlot()")));

    emit molecule->signalUpdate(molecule);
    EXPECT_EQ(updates.Messages().count(QStringLiteral("In CDataPlot3D::UpdateSlot()")), 1);
}

TEST_F(DataPlot3D, DestroyedMoleculeAndGroupUnbindThePlot)
{
    MakeFullGroup();
    CDataPlot3D* plot = MakePlot();
    ScopedMessageCapture quiet;
    CMolecule* molecule = m_group->MoleculeAt(4);
    plot->SetMolecule(molecule);
    ASSERT_EQ(plot->ActiveNode(), 4);

    m_group->DeleteMolecule(molecule);
    EXPECT_EQ(plot->Molecule(), nullptr);
    EXPECT_EQ(plot->ActiveNode(), -1);

    plot->updateGL();
    const int surface = ColouredPixels(plot->grabFrameBuffer());
    ASSERT_GT(surface, 1000);
    m_group.reset();
    EXPECT_EQ(plot->MolGroup(), nullptr);
    EXPECT_EQ(plot->GridColumns(), 0);
    EXPECT_EQ(plot->NodeText(true), QString());
    EXPECT_EQ(plot->NodeLabel().Text(), QString());
    plot->NodeSelectedSlot(0);
    plot->updateGL();
    // The surface of the gone group is no longer drawn (a few edge pixels
    // of the texts may be tinted).
    EXPECT_LT(ColouredPixels(plot->grabFrameBuffer()), surface / 100);
}

// A click on a drawn node's marker picks it; a click away from every node
// and a drag over a node pick nothing.
TEST_F(DataPlot3D, ClickingANodeMarkerSelectsItsMolecule)
{
    MakeFullGroup();
    CDataPlot3D* plot = MakePlot();
    plot->SetShowNodes(CNodeSurfacePlot::ShowAllNodes);
    plot->updateGL();
    QPoint at;
    ASSERT_TRUE(plot->NodeWindowPosition(5, &at));
    ASSERT_TRUE(plot->rect().contains(at));
    QSignalSpy selected(plot, &CDataPlot3D::MoleculeSelected);
    ScopedMessageCapture quiet;

    SendMouse(QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(selected.count(), 0);

    SendMouse(QEvent::MouseButtonPress, at + QPoint(30, 30), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(selected.count(), 0);

    // The drag turned the plot: the marker is elsewhere now.
    plot->updateGL();
    ASSERT_TRUE(plot->NodeWindowPosition(5, &at));
    SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 5);
    EXPECT_EQ(plot->Molecule(), m_group->MoleculeAt(5));
}

// ---- The context menu

TEST_F(DataPlot3D, TheMenuOpensAtOnceOrOnAnUnmovedReleaseAndNeverAfterADrag)
{
    MakeFullGroup();
    CDataPlot3D* plot = MakePlot();

    RequestMenu(QContextMenuEvent::Keyboard);
    EXPECT_TRUE(MenuShown());
    HideMenu();

    RequestMenu(QContextMenuEvent::Mouse); // no button down
    EXPECT_TRUE(MenuShown());
    HideMenu();

    // A request while the button is down waits for the release.
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::RightButton);
    RequestMenu(QContextMenuEvent::Mouse);
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(plot->MenuDeferred());
    SendMouse(QEvent::MouseButtonRelease, QPoint(50, 50), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(plot->MenuDeferred());
    HideMenu();

    // The pointer moved before the request: nothing opens.
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::RightButton);
    SendMouse(QEvent::MouseMove, QPoint(70, 60), Qt::NoButton, Qt::RightButton);
    RequestMenu(QContextMenuEvent::Mouse);
    SendMouse(QEvent::MouseButtonRelease, QPoint(70, 60), Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(MenuShown());

    // Moved after a deferred request: the release opens nothing either.
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::RightButton);
    RequestMenu(QContextMenuEvent::Mouse);
    SendMouse(QEvent::MouseMove, QPoint(70, 60), Qt::NoButton, Qt::RightButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(70, 60), Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(plot->MenuDeferred());
}

TEST_F(DataPlot3D, MenuEntriesShowAndSwitchNodesBoxAndContourLines)
{
    MakeFullGroup();
    CDataPlot3D* plot = MakePlot();
    ScopedMessageCapture quiet;
    plot->ShowContextMenu();
    const QStringList expected = { "Save Image File...", "Save Data...", "", "Show Nodes", "Show Full Box",
                                   "Show Contour Lines", "", "Edit Title...", "Edit X-axis Label...",
                                   "Edit Y-axis Label...", "Edit Z-axis Label...", "", "Help..." };
    QStringList texts;
    for (QAction* action : plot->ContextMenu()->actions())
        texts << action->text();
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(plot->MenuAction(CDataPlot3D::NodesNoneId)->isChecked());
    EXPECT_TRUE(plot->MenuAction(CDataPlot3D::FullBoxId)->isChecked());
    EXPECT_TRUE(plot->MenuAction(CDataPlot3D::ContourLinesId)->isChecked());
    HideMenu();

    Choose(CDataPlot3D::NodesAllId);
    EXPECT_EQ(plot->ShowNodes(), CNodeSurfacePlot::ShowAllNodes);
    Choose(CDataPlot3D::NodesActiveId);
    EXPECT_EQ(plot->ShowNodes(), CNodeSurfacePlot::ShowActiveNode);
    Choose(CDataPlot3D::FullBoxId); // checked -> unchecked
    EXPECT_EQ(plot->coordinates()->style(), Qwt3D::FRAME);
    Choose(CDataPlot3D::ContourLinesId);
    EXPECT_FALSE(plot->ContourLines());
    EXPECT_EQ(plot->floorStyle(), Qwt3D::NOFLOOR);

    // The next showing reflects the state.
    plot->ShowContextMenu();
    EXPECT_TRUE(plot->MenuAction(CDataPlot3D::NodesActiveId)->isChecked());
    EXPECT_FALSE(plot->MenuAction(CDataPlot3D::NodesNoneId)->isChecked());
    EXPECT_FALSE(plot->MenuAction(CDataPlot3D::FullBoxId)->isChecked());
    EXPECT_FALSE(plot->MenuAction(CDataPlot3D::ContourLinesId)->isChecked());
    HideMenu();
    plot->updateGL();
}

TEST_F(DataPlot3D, EditTitleIsPrefilledAndTakesTheEntryOnlyOnOk)
{
    CDataPlot3D* plot = MakePlot();
    EXPECT_EQ(plot->TitleLabel().Text(), QStringLiteral("Korvane Scan Grid"));
    {
        InputAnswers answers(QStringLiteral("ignored"), false);
        Choose(CDataPlot3D::EditTitleId);
        EXPECT_EQ(answers.m_shown, QStringList() << "Edit Title|Enter a title for the 3D Korvane scan grid "
                                                    "plot|Korvane Scan Grid");
    }
    EXPECT_EQ(plot->TitleLabel().Text(), QStringLiteral("Korvane Scan Grid"));
    InputAnswers answers(QStringLiteral("Water dimer"), true);
    Choose(CDataPlot3D::EditTitleId);
    EXPECT_EQ(plot->TitleLabel().Text(), QStringLiteral("Water dimer"));
}

struct LabelCase
{
    const char* name;
    const char* entered;
    const char* shown; // the x-axis title then in use
};

class DataPlot3DLabels : public DataPlot3D, public ::testing::WithParamInterface<LabelCase>
{
};

// A label set by the user shows on all four x axes, in the node text and in
// the data file, and survives a new group; an empty one falls back to "SC1".
TEST_P(DataPlot3DLabels, AnXLabelShowsOnEveryXAxisInTheNodeTextAndInTheDataFile)
{
    const LabelCase& c = GetParam();
    MakeFullGroup();
    CDataPlot3D* plot = MakePlot();
    ScopedMessageCapture quiet;
    {
        InputAnswers answers(QString::fromUtf8(c.entered), true);
        Choose(CDataPlot3D::EditXLabelId);
        ASSERT_EQ(answers.m_shown.size(), 1);
        EXPECT_EQ(answers.m_shown[0], QStringLiteral("Edit X-axis Label|Enter a label for the X-axis of the 3D "
                                                     "Korvane scan grid plot|SC1"));
    }
    for (int axis : { Qwt3D::X1, Qwt3D::X2, Qwt3D::X3, Qwt3D::X4 })
        EXPECT_EQ(plot->AxisLabelString(axis), QString::fromUtf8(c.entered)) << axis;
    EXPECT_EQ(plot->AxisLabelString(Qwt3D::Y1), QStringLiteral("SC2"));

    plot->SetMolGroup(m_group.get()); // relabels the axes
    plot->SetMolecule(m_group->MoleculeAt(5));
    const QString shown = QString::fromUtf8(c.shown);
    EXPECT_EQ(plot->AxisLabelString(Qwt3D::X4), shown);
    const QString values = QStringLiteral(" ; ") + shown + QStringLiteral(" = 1.5, SC2 = 2, E = -76.4");
    EXPECT_TRUE(plot->NodeText(true).endsWith(values)) << plot->NodeText(true).toStdString();

    SaveAnswers save(Path(QStringLiteral("grid.txt")), QString());
    Choose(CDataPlot3D::SaveDataId);
    EXPECT_TRUE(ReadFile(Path(QStringLiteral("grid.txt")))
                    .contains(QStringLiteral("\n# X-axis = Scan Coordinate 1 = ") + shown + QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Labels, DataPlot3DLabels,
                         ::testing::Values(LabelCase{ "userLabel", "R(C-O)", "R(C-O)" },
                                           LabelCase{ "emptyLabel", "", "SC1" },
                                           LabelCase{ "placeMarkerLabel", "Twist %1", "Twist %1" }),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

// ---- Saving

TEST_F(DataPlot3D, SaveDataWritesTheHeaderAndOneRowPerMoleculeWithGridDataInGroupOrder)
{
    MakeGroup({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11 });
    AddMolecule(new CResultData()); // no grid data: no row
    MakePlot();
    ScopedMessageCapture quiet;
    SaveAnswers save(Path(QStringLiteral("scan.dat")), QString());
    Choose(CDataPlot3D::SaveDataId);

    EXPECT_EQ(save.m_captions, QStringList() << "Save Data File");
    EXPECT_EQ(save.m_objectNames, QStringList() << "save data file");
    EXPECT_TRUE(save.m_boxes.isEmpty()) << save.m_boxes.join(QLatin1Char('\n')).toStdString();
    QString expected = QStringLiteral("# 2-Coordinate Scan of Total Energy\n"
                                      "# X-axis = Scan Coordinate 1 = SC1\n"
                                      "# Y-axis = Scan Coordinate 2 = SC2\n"
                                      "# Z-axis = E\n"
                                      "#\n"
                                      "#  Node             X                    Y                    Z\n")
        + QString(71, QLatin1Char('-')) + QLatin1Char('\n');
    for (int position : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11 }) {
        int ix = 0, iy = 0;
        GridPosition(position, &ix, &iy);
        char row[128];
        std::snprintf(row, sizeof row, "%3d %3d     %17.10E    %17.10E    %17.10E\n", ix + 1, iy + 1, ValueX(ix),
                      ValueY(iy), Energy(ix, iy));
        expected += QString::fromLatin1(row);
    }
    expected += QLatin1Char('\n');
    EXPECT_EQ(ReadFile(Path(QStringLiteral("scan.dat"))), expected);
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(m_dir.path()).canonicalFilePath());
}

TEST_F(DataPlot3D, AnUnwritableDataFileIsReportedAndTheCurrentDirectoryStays)
{
    MakeFullGroup();
    MakePlot();
    ScopedMessageCapture quiet;
    // A folder in the place of the file cannot be replaced by it.
    const QString target = Path(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QString before = QDir::currentPath();
    SaveAnswers save(target, QString());
    Choose(CDataPlot3D::SaveDataId);

    EXPECT_EQ(save.m_boxes, QStringList() << "Can't Write File|" + target + " can't be written.");
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(QDir::currentPath(), before);
}

struct ImageCase
{
    const char* name;
    const char* typed;
    const char* filter;
    const char* written;
    // The raster format the file must hold; empty for vector output.
    const char* format;
};

class DataPlot3DImages : public DataPlot3D, public ::testing::WithParamInterface<ImageCase>
{
};

// The filter's first ending is added unless the name has one of its endings
// (letter case ignored); the picture is written under that name.
TEST_P(DataPlot3DImages, TheFilterEndingIsAddedUnlessTheNameHasOne)
{
    const ImageCase& c = GetParam();
    MakeFullGroup();
    MakePlot();
    ScopedMessageCapture quiet;
    SaveAnswers save(Path(QString::fromLatin1(c.typed)), QString::fromLatin1(c.filter));
    Choose(CDataPlot3D::SaveImageId);

    EXPECT_EQ(save.m_captions, QStringList() << "Save Image File");
    EXPECT_EQ(save.m_objectNames, QStringList() << "save image file");
    EXPECT_TRUE(save.m_boxes.isEmpty()) << save.m_boxes.join(QLatin1Char('\n')).toStdString();
    const QFileInfo written(Path(QString::fromLatin1(c.written)));
    EXPECT_TRUE(written.isFile()) << c.written;
    EXPECT_GT(written.size(), 0);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
    if (*c.format) {
        EXPECT_EQ(QImageReader(written.filePath()).format(), QByteArray(c.format));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, DataPlot3DImages,
    ::testing::Values(
        ImageCase{ "jpegWithoutEnding", "a", "JPEG Raster Image File (*.jpeg *.jpg)", "a.jpg", "jpeg" },
        ImageCase{ "jpegCapitalEnding", "B.JPEG", "JPEG Raster Image File (*.jpeg *.jpg)", "B.JPEG", "jpeg" },
        ImageCase{ "pngOtherEnding", "c.jpg", "PNG Raster Image File (*.png)", "c.jpg.png", "png" },
        ImageCase{ "epsSecondEnding", "d.EPSF", "EPS Vector Image File (*.eps *.epsf)", "d.EPSF", "" },
        ImageCase{ "pdf", "e", "PDF Vector Image File (*.pdf)", "e.pdf", "" },
        ImageCase{ "tiffWithoutEnding", "f", "TIFF Raster Image File (*.tiff *.tif)", "f.tif", "tiff" },
        ImageCase{ "tiffLongEnding", "g.Tiff", "TIFF Raster Image File (*.tiff *.tif)", "g.Tiff", "tiff" },
        ImageCase{ "bmp", "h", "BMP Raster Image File (*.bmp)", "h.bmp", "bmp" },
        ImageCase{ "tex", "i", "TEX Vector Image File (*.tex)", "i.tex", "" }),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

TEST_F(DataPlot3D, APictureThatCannotBeWrittenIsReported)
{
    MakeFullGroup();
    MakePlot();
    ScopedMessageCapture quiet;
    const QString target = Path(QStringLiteral("taken.png"));
    ASSERT_TRUE(QDir().mkpath(target));
    SaveAnswers save(target, QStringLiteral("PNG Raster Image File (*.png)"));
    Choose(CDataPlot3D::SaveImageId);

    EXPECT_EQ(save.m_boxes, QStringList() << "Can't Write File|" + target + " can't be written.");
}

// ---- The second engine's kind

TEST_F(DataPlot3D, TheReactionGridKindReportsItsCallAndReadsTheSecondEnginesRecords)
{
    m_group = std::make_unique<CMolGroup>(1);
    for (int k = 0; k < 4; ++k) {
        auto* record = new COrlexResultData();
        record->orlexJobType = 11;
        record->hasRxnGrid = true;
        record->gridIndexX = k % 2;
        record->gridIndexY = k / 2;
        record->gridValueX = 0.1 * (k % 2);
        record->gridValueY = 0.2 * (k / 2);
        record->heatOfFormation = -10.0 - k;
        AddMolecule(record);
    }
    AddMolecule(new CDuvarResultData()); // the other engine's record: no data
    std::unique_ptr<ScopedModalAnswers> boxes = std::make_unique<ScopedModalAnswers>();
    CDataPlot3D* plot = MakePlot(true);

    ASSERT_EQ(boxes->Asked().size(), 1u);
    EXPECT_EQ(boxes->Asked()[0].caption, QStringLiteral("COrlexRxnGridPlot::COrlexRxnGridPlot() Illegally Called"));
    EXPECT_EQ(plot->TitleLabel().Text(), QStringLiteral("Orlex Reaction Grid"));
    EXPECT_EQ(plot->GridColumns(), 2);
    EXPECT_EQ(plot->GridRows(), 2);
    EXPECT_DOUBLE_EQ(plot->GridHeight(1, 1), -13.0);
    ScopedMessageCapture quiet;
    plot->SetMolecule(m_group->MoleculeAt(3));
    EXPECT_EQ(plot->NodeText(true),
              QStringLiteral("Current node (2,2) of 2x2, Molecule 4 of 5 ; RC1 = 0.1, RC2 = 0.2, HOF = -13"));
    plot->SetMolecule(m_group->MoleculeAt(4));
    EXPECT_EQ(plot->NodeText(true), QString());
}

} // namespace

