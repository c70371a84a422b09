// The multi-geometry plot window: the discontinuity notice and its fix,
// hiding and showing plots from the Plots menu, picked points and the
// current geometry, property plots (added, edited, failing) and their
// binding to the window's group when the group changes or goes.

#include "dialogs/plots/duvarmultiplot.h"
#include "dialogs/plots/molpropdialog.h"

#include "multigeomrecords.h"
#include "spectrawindows.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using multigeom::AddGeometry;
using multigeom::OptStep;
using multigeom::PlotTitles;
using multigeom::Samples;

// The notice test compares the whole message with this text, so both line breaks and the quoted
// entry name have to match the window's box exactly.
const char* const DiscontinuityText = "A discontinuity has been detected in the plotted data.\n"
                                      "Perhaps this is the result of joining different data sets.\n"
                                      "The \"Fix Discontinuity\" option in the \"Plots\" menu may fix this.";

// Opens the Plots menu as a user would and clicks the entry with the text;
// whileOpen runs between the two.
void ClickEntry(CMultiGeomPlot& window, const QString& text, const std::function<void()>& whileOpen = {})
{
    // The popup is waited for because the click position comes from the menu's laid-out geometry.
    // The entry is looked up after whileOpen has run, so a menu refilled by an update is searched
    // as it stands then, not through a pointer taken before it.
    QMenu* menu = window.PlotsMenu();
    menu->popup(window.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    if (whileOpen)
        whileOpen();
    QAction* entry = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text)
            entry = action;
    // A failed assertion leaves just this helper, not the calling test: the failure is recorded,
    // the menu stays open and the test goes on with its next line.
    ASSERT_NE(entry, nullptr) << text.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    // Closes the menu even if the click left it open, so that the next popup starts from a closed
    // menu. Hiding a menu that is already hidden does nothing.
    menu->hide();
}

// Reads the actions the menu holds at the moment, without popping it up, and gives null when no
// text matches. Tests that need an entry's state after an update therefore pop the menu up
// themselves first.
QAction* Entry(CMultiGeomPlot& window, const QString& text)
{
    for (QAction* action : window.PlotsMenu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

std::vector<bool> Visible(const CMultiGeomPlot& window)
{
    std::vector<bool> shown;
    // isVisibleTo asks whether a plot would show if the window did, so a plot hidden from the menu
    // can be told from one whose window is simply not on screen. The const_cast is there because
    // Qt takes the ancestor as a non-const pointer.
    for (int i = 0; i < window.PlotCount(); ++i)
        shown.push_back(window.Plot(i)->isVisibleTo(const_cast<CMultiGeomPlot*>(&window)));
    return shown;
}

// Tests fill m_group, hand it to m_window with SetMolGroup and then call Show if they need the
// window on screen. The window starts without a group, so a test can check what SetMolGroup alone
// brings about.
class MultiGeomWindow : public ::testing::Test
{
protected:
    // Optimisation steps with forces at the abscissae.
    void Steps(const std::vector<double>& abscissae)
    {
        // Energy, gradient and bond length follow the index, not the abscissa: three steps get
        // energies -5.0, -5.1, -5.2, gradients 0.01, 0.011, 0.012 and bonds 1.0, 1.1, 1.2. The
        // steps are appended, and a second call starts its index at 0 again, so those values
        // repeat.
        for (size_t i = 0; i < abscissae.size(); ++i)
            AddGeometry(m_group, OptStep(abscissae[i], -5.0 - 0.1 * double(i), 0.01 + 0.001 * double(i)),
                        1.0 + 0.1 * double(i));
    }
    void Show()
    {
        // The fixed size gives the canvases room before a test turns data values into pixels to
        // click on, and the wait makes sure the window is on screen by then.
        m_window.resize(500, 600);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    testsupport::ScopedMessageCapture m_quiet;
    // Declared before m_window, so it is destroyed after it: in a normal teardown the window goes
    // while its group still exists. The opposite order has a test of its own, with a group held by
    // a unique_ptr.
    CMolGroup m_group{ 1 };
    CDuvarOptPlot m_window;
};

// ---- Discontinuity

struct DiscontinuityCase
{
    // In group order, which is the order in which the points are joined.
    std::vector<double> abscissae;
    bool discontinuous;
};

class Discontinuity : public MultiGeomWindow, public ::testing::WithParamInterface<DiscontinuityCase>
{
};

TEST_P(Discontinuity, OnlyARunningBackAbscissaGivesTheNoticeAndOnlyOnce)
{
    // Set up before the window is shown, because the notice is a modal box that would otherwise
    // wait for a user. It also records the boxes that came up.
    testsupport::ScopedModalAnswers answers;
    Steps(GetParam().abscissae);
    m_window.SetMolGroup(&m_group);
    // The flag is already right after SetMolGroup, before the window has been shown; showing it
    // just brings up the notice.
    EXPECT_EQ(m_window.HasDiscontinuity(), GetParam().discontinuous);
    Show();
    // Hiding and showing again must not ask a second time, so the count checked below is exactly
    // one for two shows.
    m_window.hide();
    m_window.show();
    if (!GetParam().discontinuous) {
        EXPECT_TRUE(answers.Asked().empty());
        return;
    }
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Data Plot"));
    EXPECT_EQ(answers.Asked()[0].text, QLatin1String(DiscontinuityText));
}

// What counts is a change of direction. 0, 1, 2, 0 falls back after rising and 2, 1, 0, 1 rises
// after falling, so both are discontinuous. A repeated value is no break (0, 1, 1, 2), nor is a
// series that runs downwards throughout (3, 2, 2, 1), nor a single point.
INSTANTIATE_TEST_SUITE_P(Abscissae, Discontinuity,
                         ::testing::Values(DiscontinuityCase{ { 0, 1, 2, 0, 1, 2 }, true },
                                           DiscontinuityCase{ { 2, 1, 0, 1 }, true },
                                           DiscontinuityCase{ { 0, 1, 1, 2 }, false },
                                           DiscontinuityCase{ { 3, 2, 2, 1 }, false },
                                           DiscontinuityCase{ { 5 }, false }));

TEST_F(MultiGeomWindow, TheNoticeWaitsForAShowThatFindsADiscontinuity)
{
    testsupport::ScopedModalAnswers answers;
    Steps({ 0, 1, 2 });
    m_window.SetMolGroup(&m_group);
    Show();
    m_window.hide();
    EXPECT_TRUE(answers.Asked().empty());
    // The group now runs 0, 1, 2, 0, 1. The update arrives while the window is hidden, so the box
    // has to wait for the next show. The earlier show found nothing to report and must not have
    // used up the one notice.
    Steps({ 0, 1 });
    emit m_group.Updated();
    m_window.show();
    EXPECT_EQ(answers.Asked().size(), 1u);
}

TEST_F(MultiGeomWindow, TheFixModifiesEveryPlotAndEndsWhenTheDiscontinuityGoes)
{
    Steps({ 0, 1, 2, 0, 1, 2 });
    m_window.SetMolGroup(&m_group);
    Show();
    ClickEntry(m_window, QStringLiteral("&Fix Discontinuity"));
    ASSERT_TRUE(m_window.FixOn());
    EXPECT_EQ(PlotTitles(m_window), QStringList({ "Total Energy (Modified)", "RMS Gradient Norm (Modified)" }));
    // The second run is moved up by 2, the last abscissa of the first run, so it starts where that
    // one ended: 0, 1, 2 becomes 2, 3, 4. The first run keeps its values.
    EXPECT_EQ(Samples(*m_window.Plot(0)), QVector<double>({ 0, 1, 2, 2, 3, 4 }));
    m_window.PlotsMenu()->popup(QPoint(0, 0));
    EXPECT_TRUE(Entry(m_window, QStringLiteral("&Fix Discontinuity"))->isChecked());
    m_window.PlotsMenu()->hide();

    // The steps renumbered in one run: nothing left to fix.
    for (int i = 0; i < m_group.MoleculeCount(); ++i)
        m_group.MoleculeAt(i)->ResultData()->AsDuvarResultData()->seriesCoordinate = i + 1;
    // With abscissae 1 to 6 in one rising run, the update alone has to switch the fix off, take
    // "(Modified)" from the titles and bring back the raw values. Nobody clicks the entry again.
    emit m_group.Updated();
    EXPECT_FALSE(m_window.FixOn());
    EXPECT_EQ(PlotTitles(m_window), QStringList({ "Total Energy", "RMS Gradient Norm" }));
    EXPECT_EQ(Samples(*m_window.Plot(0)), QVector<double>({ 1, 2, 3, 4, 5, 6 }));
    m_window.PlotsMenu()->popup(QPoint(0, 0));
    EXPECT_FALSE(Entry(m_window, QStringLiteral("&Fix Discontinuity"))->isEnabled());
    m_window.PlotsMenu()->hide();
}

// ---- Plots menu

TEST_F(MultiGeomWindow, TheMenuHidesPlotsDownToTheLastAndShowsThemAllAgain)
{
    Steps({ 1, 2, 3 });
    m_window.SetMolGroup(&m_group);
    Show();
    // A plot's entry carries the plot's title as its text, so this click switches off plot 0.
    ClickEntry(m_window, QStringLiteral("Total Energy"));
    EXPECT_EQ(Visible(m_window), std::vector<bool>({ false, true }));
    EXPECT_FALSE(Entry(m_window, QStringLiteral("Total Energy"))->isChecked());
    // The last visible plot stays.
    ClickEntry(m_window, QStringLiteral("RMS Gradient Norm"));
    EXPECT_EQ(Visible(m_window), std::vector<bool>({ false, true }));
    // A checkable action flips its own tick when clicked, so refusing to hide the plot is not
    // enough: the tick has to be put back as well, or the menu would show a visible plot as
    // hidden.
    EXPECT_TRUE(Entry(m_window, QStringLiteral("RMS Gradient Norm"))->isChecked());
    ClickEntry(m_window, QStringLiteral("&Show All Plots"));
    EXPECT_EQ(Visible(m_window), std::vector<bool>({ true, true }));

    // From a plot's own menu, and back with a rebuilt menu.
    m_window.Plot(1)->HideOtherPlots();
    EXPECT_EQ(Visible(m_window), std::vector<bool>({ false, true }));
    emit m_group.Updated();
    // No entry is clicked here. The update and the opening of the menu are enough to bring plot 0
    // back, so hiding done from a plot's own menu does not outlast a rebuild.
    m_window.PlotsMenu()->popup(QPoint(0, 0));
    m_window.PlotsMenu()->hide();
    EXPECT_EQ(Visible(m_window), std::vector<bool>({ true, true }));

    ClickEntry(m_window, QStringLiteral("&Close"));
    EXPECT_FALSE(m_window.isVisible());
}

// A running job updates the group while the user has the menu open.
TEST_F(MultiGeomWindow, FixedEntriesStillActAfterAnUpdateWhileTheMenuIsOpen)
{
    Steps({ 1, 2, 3 });
    m_window.SetMolGroup(&m_group);
    Show();
    // Passed to ClickEntry as whileOpen, so the update falls between opening the menu and clicking
    // in it. The plots may be refreshed under the open menu, but the fixed entries must still do
    // their work.
    const auto update = [this] { emit m_group.Updated(); };
    ClickEntry(m_window, QStringLiteral("Total Energy"));
    ASSERT_EQ(Visible(m_window), std::vector<bool>({ false, true }));
    ClickEntry(m_window, QStringLiteral("&Show All Plots"), update);
    EXPECT_EQ(Visible(m_window), std::vector<bool>({ true, true }));
    ClickEntry(m_window, QStringLiteral("&Close"), update);
    EXPECT_FALSE(m_window.isVisible());
}

TEST_F(MultiGeomWindow, FixedEntriesAndPlotsNeverShareAnId)
{
    Steps({ 1, 2, 3 });
    m_window.SetMolGroup(&m_group);
    m_window.PlotsMenu()->popup(QPoint(0, 0));
    m_window.PlotsMenu()->hide();
    QList<int> ids;
    // An entry without data would read as 0, because toInt on an empty variant gives 0, and would
    // then collide with the id of the first plot.
    for (QAction* action : m_window.PlotsMenu()->actions())
        if (!action->isSeparator())
            ids << action->data().toInt();
    // Two plots and four fixed entries. The plots come first and their ids are their indices, 0
    // and 1, so a fixed entry must have an id outside the plot range.
    ASSERT_EQ(ids.size(), 6);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids.count(ids[i]), 1) << ids[i];
    EXPECT_EQ(ids.mid(0, 2), QList<int>({ 0, 1 }));
}

// ---- Picking and the current geometry

TEST_F(MultiGeomWindow, APickReportsTheGroupPositionOfTheGeometry)
{
    // Two left clicks follow on the same canvas and both have to count as separate picks. The
    // interval that tells them from a double click is a setting of the whole application.
    QApplication::setDoubleClickInterval(400);
    AddGeometry(m_group, OptStep(1, -5.0, 0.01));
    AddGeometry(m_group, nullptr); // not plotted
    AddGeometry(m_group, OptStep(2, -5.2, 0.02));
    AddGeometry(m_group, OptStep(3, -5.1, 0.03));
    m_window.SetMolGroup(&m_group);
    Show();
    // The geometry without a record at group position 1 is skipped, so the plotted points 0, 1, 2
    // stand for the group positions 0, 2, 3.
    ASSERT_EQ(m_window.PlottedPositions(), std::vector<int>({ 0, 2, 3 }));
    CMGDataPlot* plot = m_window.Plot(1);
    QSignalSpy picked(&m_window, &CMultiGeomPlot::moleculeSelected);
    // Clicks need canvas pixels, so the data values go through the plot's own axis maps. Those
    // depend on the current canvas size, which is why the window is shown first.
    const auto pixel = [plot](double x, double y) {
        return QPoint(qRound(plot->canvasMap(QwtPlot::xBottom).transform(x)),
                      qRound(plot->canvasMap(QwtPlot::yLeft).transform(y)));
    };
    // Near the point at step 3, plotted third and at group position 3. The next click is near step
    // 2, plotted second and at group position 2. Reporting the plotted index instead would give 2
    // and 1.
    QTest::mouseClick(plot->canvas(), Qt::LeftButton, Qt::NoModifier, pixel(2.9, 0.03));
    QTest::mouseClick(plot->canvas(), Qt::LeftButton, Qt::NoModifier, pixel(2.1, 0.02));
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 3);
    EXPECT_EQ(picked.at(1).at(0).toInt(), 2);
}

TEST_F(MultiGeomWindow, OnlyAPlottedMoleculeBecomesTheCurrentPoint)
{
    AddGeometry(m_group, OptStep(1, -5.0, 0.01));
    CMolecule* stranger = AddGeometry(m_group, nullptr);
    CMolecule* last = AddGeometry(m_group, OptStep(2, -5.2, 0.02));
    m_window.SetMolGroup(&m_group);
    m_window.SetCurrentMolecule(last);
    // CurrentPosition counts plotted points, not group members: the molecule is third in the group
    // but second in the plot, because the one without a record is left out.
    EXPECT_EQ(m_window.CurrentPosition(), 1);
    EXPECT_TRUE(m_window.StatusBar()->currentMessage().startsWith(QStringLiteral("Optimization Step Number = 2")))
        << m_window.StatusBar()->currentMessage().toStdString();
    // A molecule that is not plotted clears the current point and the status text; the marker must
    // not stay on the geometry shown before.
    m_window.SetCurrentMolecule(stranger);
    EXPECT_EQ(m_window.CurrentPosition(), -1);
    EXPECT_TRUE(m_window.StatusBar()->currentMessage().isEmpty());
}

// A running job fills in a value of an earlier geometry: the points after it
// move up one place in that plot, and the marker must stay on the geometry
// the view shows.
TEST_F(MultiGeomWindow, AnUpdateKeepsTheMarkerOnTheShownGeometry)
{
    AddGeometry(m_group, OptStep(1, -5.0, 0.01));
    // No gradient is given, so it keeps the default HUGE_VAL and the geometry is missing from the
    // gradient plot while the energy plot has it. The shown geometry is thus point 1 in one plot
    // and point 2 in the other.
    CMolecule* pending = AddGeometry(m_group, OptStep(2, -5.1));
    CMolecule* shown = AddGeometry(m_group, OptStep(3, -5.2, 0.03));
    m_window.SetMolGroup(&m_group);
    m_window.SetCurrentMolecule(shown);
    ASSERT_EQ(spectratest::MarkedX(*m_window.Plot(1)), 3.0);

    pending->ResultData()->AsDuvarResultData()->rmsGradientNorm = 0.02;
    emit m_group.Updated();
    ASSERT_EQ(Samples(*m_window.Plot(1)), QVector<double>({ 1, 2, 3 }));
    // The shown geometry is now point 2 in both plots. A marker that had merely kept its old index
    // 1 in the gradient plot would stand at 2.0 there.
    EXPECT_EQ(spectratest::MarkedX(*m_window.Plot(0)), 3.0);
    EXPECT_EQ(spectratest::MarkedX(*m_window.Plot(1)), 3.0);
    // The first plot's point, as after any move of the current geometry.
    EXPECT_TRUE(m_window.StatusBar()->currentMessage().startsWith(QStringLiteral("Optimization Step Number = 3")))
        << m_window.StatusBar()->currentMessage().toStdString();
    EXPECT_TRUE(m_window.StatusBar()->currentMessage().contains(QStringLiteral("Total Energy")))
        << m_window.StatusBar()->currentMessage().toStdString();
}

// A geometry before the shown one leaves the plot while the view keeps its
// molecule: the view moved there before the removal, or never hears of it.
// The marker and the status text stay on the shown geometry.
struct ShiftCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // Run once the current molecule is set. It has to take the first geometry out of the plot and
    // leave the other three in it.
    std::function<void(CMolGroup&)> shift;
};
// Found by GoogleTest through the argument type; without it a failing case would be printed as the
// raw bytes of the struct.
void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.name; }

class PositionShift : public MultiGeomWindow, public ::testing::WithParamInterface<ShiftCase>
{
};

TEST_P(PositionShift, TheMarkerStaysOnTheShownGeometry)
{
    Steps({ 1, 2, 3, 4 });
    CMolecule* shown = m_group.MoleculeAt(1);
    m_window.SetMolGroup(&m_group);
    m_window.SetCurrentMolecule(shown);
    ASSERT_EQ(spectratest::MarkedX(*m_window.Plot(0)), 2.0);

    GetParam().shift(m_group);
    ASSERT_EQ(m_window.PlottedPositions().size(), 3u);
    // The shown geometry, step 2, moves from plotted point 1 to point 0. Had the index been kept,
    // the marker would now stand on step 3.
    EXPECT_EQ(m_window.CurrentPosition(), 0);
    EXPECT_EQ(spectratest::MarkedX(*m_window.Plot(0)), 2.0);
    EXPECT_EQ(spectratest::MarkedX(*m_window.Plot(1)), 2.0);
    EXPECT_TRUE(m_window.StatusBar()->currentMessage().startsWith(QStringLiteral("Optimization Step Number = 2")))
        << m_window.StatusBar()->currentMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PositionShift,
    ::testing::Values(ShiftCase{ "FirstGeometryDeleted",
                                 [](CMolGroup& group) {
                                     group.DeleteMolecule(group.MoleculeAt(0));
                                     // No event loop runs here, so an object waiting for
                                     // deleteLater would stay alive; this carries out such pending
                                     // deletions at once.
                                     QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                                 } },
                      ShiftCase{ "FirstGeometryLosesItsRecord",
                                 [](CMolGroup& group) {
                                     // The molecule stays in the group and just stops being
                                     // plotted. The shown geometry therefore keeps group position
                                     // 1 while its plotted position drops to 0.
                                     group.MoleculeAt(0)->ResultData()->AsDuvarResultData()->hasOptimization = false;
                                     emit group.Updated();
                                 } }),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

// The shown geometry itself goes: no geometry is marked until the view
// names its next one.
TEST_F(MultiGeomWindow, TheShownGeometryLeavingTakesTheMarker)
{
    Steps({ 1, 2, 3 });
    CMolecule* shown = m_group.MoleculeAt(1);
    m_window.SetMolGroup(&m_group);
    m_window.SetCurrentMolecule(shown);
    m_group.DeleteMolecule(shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_window.CurrentPosition(), -1);
    // The helper reads NaN when the plot has no marked point, and NaN compares unequal to
    // everything, so isnan is needed.
    EXPECT_TRUE(std::isnan(spectratest::MarkedX(*m_window.Plot(0))));
    EXPECT_TRUE(m_window.StatusBar()->currentMessage().isEmpty());
    // A later update must not pick a neighbour either: the position stays -1 until
    // SetCurrentMolecule is called again.
    emit m_group.Updated();
    EXPECT_EQ(m_window.CurrentPosition(), -1);
}

// ---- Property plots

TEST_F(MultiGeomWindow, APropertyPlotComesFromTheChooserOrFailsWithABox)
{
    Steps({ 1, 2, 3 });
    m_window.SetMolGroup(&m_group);
    Show();
    {
        // Scoped so that this set of answers ends before the second one below takes over, which
        // then counts its own boxes from zero.
        testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
        ClickEntry(m_window, QStringLiteral("&Plot Molecular Property..."));
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Choose Molecular Property"));
    }
    ASSERT_EQ(m_window.PlotCount(), 3);
    EXPECT_EQ(m_window.Plot(2)->title().text(), QStringLiteral("Bond Length (1C, 2O)"));
    QVector<double> lengths = Samples(*m_window.Plot(2), true);
    ASSERT_EQ(lengths.size(), 3);
    // Steps gives the third geometry a bond of 1.0 + 2 * 0.1 = 1.2, and the carbon lies at the
    // origin, so the bond is also the oxygen's x.
    EXPECT_NEAR(lengths[2], 1.2, 1e-9);
    EXPECT_NE(Entry(m_window, QStringLiteral("Bond Length (1C, 2O)")), nullptr);

    // Atoms 1 and 5: no geometry has the bond.
    testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
    // Changes the chooser's data before it is accepted, as a user would in its fields. The cast
    // lets other boxes, such as the failure message, pass unchanged.
    answers.SetInspector([](QDialog& dialog) {
        if (auto* chooser = qobject_cast<CMolPropDialog*>(&dialog))
            chooser->MolPropData()->atoms[1] = 5;
    });
    ClickEntry(m_window, QStringLiteral("&Plot Molecular Property..."));
    // The chooser comes first and the failure box second. No empty plot may remain, so the count
    // stays at 3.
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("Plot Failure"));
    EXPECT_EQ(answers.Asked()[1].text, QStringLiteral("Unable to build molecular property plot"));
    EXPECT_EQ(m_window.PlotCount(), 3);
}

TEST_F(MultiGeomWindow, EditingAPropertyPlotRetitlesAndRefillsItOnlyWhenAccepted)
{
    Steps({ 1, 2 });
    m_window.SetMolGroup(&m_group);
    {
        testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
        ClickEntry(m_window, QStringLiteral("&Plot Molecular Property..."));
    }
    ASSERT_EQ(m_window.PlotCount(), 3);
    CMGDataPlot* plot = m_window.Plot(2);
    // Turns the bond length into the x coordinate of atom 2. As the carbon is at the origin, that
    // x equals the bond length and the values stay 1.0 and 1.1, so it is the title that shows
    // whether the edit was taken.
    const auto moveToX = [](QDialog& dialog) {
        if (auto* chooser = qobject_cast<CMolPropDialog*>(&dialog)) {
            chooser->MolPropData()->kind = CMolPropData::CartesianCoordinate;
            chooser->MolPropData()->atoms[0] = 2;
        }
    };
    {
        // The inspector has already changed the dialog's data when the answer is Cancel, so the
        // plot must not take over changes before the dialog is accepted.
        testsupport::ScopedModalAnswers cancelled({ QDialog::Rejected });
        cancelled.SetInspector(moveToX);
        plot->Edit();
        ASSERT_EQ(cancelled.Asked().size(), 1u);
        EXPECT_EQ(cancelled.Asked()[0].caption, QStringLiteral("Edit Molecular Property"));
    }
    EXPECT_EQ(plot->title().text(), QStringLiteral("Bond Length (1C, 2O)"));
    testsupport::ScopedModalAnswers accepted({ QDialog::Accepted });
    accepted.SetInspector(moveToX);
    plot->Edit();
    // The pointer taken before the edit is still used: editing changes the existing plot in place,
    // and its menu entry follows the new title.
    EXPECT_EQ(plot->title().text(), QStringLiteral("Cartesian Coordinate (2Ox)"));
    EXPECT_EQ(Samples(*plot, true), QVector<double>({ 1.0, 1.1 }));
    EXPECT_NE(Entry(m_window, QStringLiteral("Cartesian Coordinate (2Ox)")), nullptr);
}

TEST_F(MultiGeomWindow, APropertyPlotFollowsANewGroupAndOutlivesTheOldOne)
{
    auto first = std::make_unique<CMolGroup>(2);
    AddGeometry(*first, OptStep(1, -5.0, 0.01), 1.0);
    AddGeometry(*first, OptStep(2, -5.1, 0.01), 1.1);
    m_window.SetMolGroup(first.get());
    {
        testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
        ClickEntry(m_window, QStringLiteral("&Plot Molecular Property..."));
    }
    ASSERT_EQ(m_window.PlotCount(), 3);
    EXPECT_EQ(Samples(*m_window.Plot(2), true), QVector<double>({ 1.0, 1.1 }));

    AddGeometry(m_group, OptStep(1, -6.0, 0.01), 2.0);
    AddGeometry(m_group, OptStep(2, -6.1, 0.01), 2.5);
    AddGeometry(m_group, OptStep(3, -6.2, 0.01), 3.0);
    m_window.SetMolGroup(&m_group);
    // The plot's descriptor has to be pointed at the new group along with the window. Otherwise
    // the plot would go on reading the old one, with bonds 1.0 and 1.1.
    EXPECT_EQ(m_window.Plot(2)->PropertyDescriptor()->group.data(), &m_group);
    EXPECT_EQ(Samples(*m_window.Plot(2), true), QVector<double>({ 2.0, 2.5, 3.0 }));
    // With the old group gone, one more geometry and an update show that the property plot is
    // really fed by the new group and has not just kept values read earlier.
    first.reset();
    AddGeometry(m_group, OptStep(4, -6.3, 0.01), 3.5);
    emit m_group.Updated();
    EXPECT_EQ(Samples(*m_window.Plot(2), true), QVector<double>({ 2.0, 2.5, 3.0, 3.5 }));
}

TEST_F(MultiGeomWindow, TheGroupsEndHidesTheWindowAndUnbindsItsPlots)
{
    auto group = std::make_unique<CMolGroup>(2);
    AddGeometry(*group, OptStep(1, -5.0, 0.01));
    AddGeometry(*group, OptStep(2, -5.1, 0.01));
    m_window.SetMolGroup(group.get());
    {
        testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
        ClickEntry(m_window, QStringLiteral("&Plot Molecular Property..."));
    }
    // Gives the window a current point, at position 1, so that the -1 checked after the group's
    // end is a real reset.
    m_window.SetCurrentMolecule(group->MoleculeAt(1));
    Show();
    group.reset();
    EXPECT_EQ(m_window.MolGroup(), nullptr);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(m_window.CurrentPosition(), -1);
    EXPECT_TRUE(m_window.PlottedPositions().empty());
    // The plots themselves stay, the property plot included; it merely loses its group, so its
    // descriptor holds null instead of a dangling pointer.
    ASSERT_EQ(m_window.PlotCount(), 3);
    EXPECT_EQ(m_window.Plot(2)->PropertyDescriptor()->group.data(), nullptr);
}

} // namespace
