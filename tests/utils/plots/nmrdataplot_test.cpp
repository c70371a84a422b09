// The NMR stick plot: degenerate groups, the element filter, the reference
// stick, peak selection, the values it hands to the view, and its table and
// summary files.

#include "plotmenu.h"
#include "testsupport.h"

#include "rbuilder/atoms/atom.h"
#include "utils/plots/nmrdataplot.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>

using testsupport::ScopedModalAnswers;

namespace {

// Builds small NMR stick plots from parallel arrays of shieldings, elements and atom numbers, then
// checks what the plot computes, draws, signals and writes. MakePlot sets titles and units before
// the data, and MixedPlot supplies the carbon and hydrogen set that most of the later tests share.
// Plot state is read back through the attached Qwt items, signal spies and the text of the two
// writers. The last tests go through the file dialog, with modal answers prepared in advance and a
// scratch directory as working directory.
constexpr int H = 1;
constexpr int C = 6;

// The cast is sound because the item list is already restricted to curves. The first match is
// returned, or null when no curve has the title. The pointer is borrowed from the plot, so look it
// up again after a call that changes the curves.
QwtPlotCurve* CurveTitled(const QwtPlot& plot, const QString& title)
{
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text() == title)
            return static_cast<QwtPlotCurve*>(item);
    return nullptr;
}

// Texts come in the order the plot lists its markers, and the filter test compares the whole list
// in that order.
QStringList MarkerTexts(const QwtPlot& plot)
{
    QStringList texts;
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotMarker))
        texts << static_cast<QwtPlotMarker*>(item)->label().text();
    return texts;
}

// Skipping empty parts drops the piece after the final newline and also any blank line, so the
// line counts asserted below are counts of non-empty lines. A lone "#" still counts.
QStringList Lines(const QByteArray& text)
{
    return QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The writers expect an open device, so the buffer is opened first. The returned byte array stays
// valid after the buffer is gone.
QByteArray Written(const std::function<void(QIODevice*)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(&buffer);
    return buffer.data();
}

// The arrays belong together by index, though elements and atoms may be shorter than the
// shieldings. The plot has no parent, so the unique_ptr is its sole owner.
std::unique_ptr<CNMRDataPlot> MakePlot(
    const QVector<double>& shieldings, const QVector<int>& elements, const QVector<int>& atoms)
{
    auto plot = std::make_unique<CNMRDataPlot>(nullptr, "nmr_plot");
    plot->setTitle(QStringLiteral("SCF GIAO Magnetic shielding tensor (ppm)"));
    plot->SetXAxisTitle(QStringLiteral("Shielding"));
    plot->SetXAxisUnits(QStringLiteral("ppm"));
    plot->SetYAxisTitle(QStringLiteral("Degeneracy"));
    plot->SetShieldingData(shieldings, elements, atoms);
    return plot;
}

// Carbons 3, 7 and 12 chain within 0.05 ppm; hydrogens sit between them.
std::unique_ptr<CNMRDataPlot> MixedPlot()
{
    // Data items 0, 2 and 4 are carbons 3, 7 and 12, at 30.00, 30.03 and 30.06: the ends are 0.06
    // apart and join only through the middle one. Hydrogens 1 and 2 are 0.03 apart and form a pair
    // of their own. Carbon 5 at 31.0 stands alone.
    return MakePlot({30.00, 30.01, 30.03, 30.04, 30.06, 31.0}, {C, H, C, H, C, C}, {3, 1, 7, 2, 12, 5});
}

// One data set with the expected result for each of its points; all four vectors have the same
// length.
struct GroupCase
{
    const char* name;
    QVector<double> shieldings;
    QVector<int> elements;
    // The 1-based place of the point within its group, which the plot uses as the y value.
    QVector<double> positions;
    // The size of the whole group, repeated for each member and kept as the z value.
    QVector<double> sizes;
};

class NMRGroupTest : public ::testing::TestWithParam<GroupCase>
{
};

// Atom numbers are simply 1 to n here, since grouping depends on shielding and element.
TEST_P(NMRGroupTest, GroupsChainWithinTheToleranceAmongOneElement)
{
    const GroupCase& c = GetParam();
    QVector<int> atoms;
    for (int i = 0; i < c.shieldings.size(); ++i)
        atoms << i + 1;
    auto plot = MakePlot(c.shieldings, c.elements, atoms);
    // Stops the test before the loop could index past the end of the expected vectors.
    ASSERT_EQ(plot->PlottedCount(), c.shieldings.size());
    for (int k = 0; k < plot->PlottedCount(); ++k) {
        EXPECT_EQ(plot->PlottedY(k), c.positions.at(k)) << "position of point " << k;
        EXPECT_EQ(plot->PlottedZ(k), c.sizes.at(k)) << "size of point " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, NMRGroupTest,
    ::testing::Values(
        // 30.06 is within 0.05 of 30.03, though not of 30.00.
        GroupCase{"chain", {30.00, 30.03, 30.06, 31.0}, {C, C, C, C}, {1, 2, 3, 1}, {3, 3, 3, 1}},
        // Hydrogens between the carbons neither break nor join their group.
        GroupCase{"interleaved", {30.00, 30.01, 30.03, 40.0, 30.06}, {C, H, C, H, C}, {1, 1, 2, 1, 3},
            {3, 1, 3, 1, 3}},
        // The chain stops at the first item out of reach, even when a later
        // one would be in reach again.
        GroupCase{"gap", {1.0, 2.0, 1.02}, {C, C, C}, {1, 1, 1}, {1, 1, 1}}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// Filtering leaves four of the six points, and a label joins the atom number and the element
// symbol in data order. The largest group holds three carbons, and the left axis runs from zero to
// 3.2, a little above it.
TEST(NMRDataPlot, TheCarbonFilterPlotsAndLabelsCarbonsOnlyAndFitsTheLeftAxis)
{
    auto plot = MixedPlot();
    plot->SetElementFilter(C, true);
    ASSERT_EQ(plot->PlottedCount(), 4);
    EXPECT_EQ(MarkerTexts(*plot), (QStringList{"3-C", "7-C", "12-C", "5-C"}));
    const QwtScaleDiv& left = plot->axisScaleDiv(QwtPlot::yLeft);
    EXPECT_DOUBLE_EQ(left.lowerBound(), 0.0);
    EXPECT_DOUBLE_EQ(left.upperBound(), 3.2);
    EXPECT_EQ(plot->PeakLabel(-1), QStringLiteral("???"));
    // Index 4 exists in the unfiltered plot of six points, so the bound has to follow the filtered
    // count, whose last index is 3.
    EXPECT_EQ(plot->PeakLabel(4), QStringLiteral("???"));
}

TEST(NMRDataPlot, AReferenceTurnsShieldingsIntoShiftsUntilAnElementIsChosen)
{
    auto plot = MixedPlot();
    plot->SetReference(182.5, QStringLiteral("TMS"), true);
    EXPECT_DOUBLE_EQ(plot->PlottedX(0), 182.5 - 30.00);
    EXPECT_DOUBLE_EQ(plot->PlottedX(5), 182.5 - 31.0);
    EXPECT_TRUE(plot->axisTitle(QwtPlot::xBottom).text().startsWith(QStringLiteral("Shift")));
    QwtPlotCurve* ref = CurveTitled(*plot, QStringLiteral("Ref Curve"));
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->dataSize(), 1u);
    // The reference is its own zero of shift, so its stick is a single sample at x = 0.
    EXPECT_EQ(ref->sample(0), QPointF(0.0, 0.5));
    EXPECT_TRUE(MarkerTexts(*plot).contains(QStringLiteral("Ref")));
    // The data lie between 151.5 and 152.5, so zero is in view only if the reference stick takes
    // part in the axis range.
    EXPECT_TRUE(plot->axisScaleDiv(QwtPlot::xBottom).contains(0.0)) << "the zero of the shifts shows";

    plot->SetElementFilter(C, true);
    // Zero stands for "no reference". The curve, its marker and the "Shift" title must vanish with
    // it, otherwise the plot would show shieldings under a shift axis.
    EXPECT_EQ(plot->ReferenceShielding(), 0.0);
    EXPECT_EQ(CurveTitled(*plot, QStringLiteral("Ref Curve")), nullptr);
    EXPECT_FALSE(MarkerTexts(*plot).contains(QStringLiteral("Ref")));
    EXPECT_TRUE(plot->axisTitle(QwtPlot::xBottom).text().startsWith(QStringLiteral("Shielding")));
    EXPECT_DOUBLE_EQ(plot->PlottedX(0), 30.00);
}

// The parameter is the data index of the stick that is clicked.
class NMRClickTest : public ::testing::TestWithParam<int>
{
};

TEST_P(NMRClickTest, ClickingAnyStickOfAGroupSelectsTheWholeGroup)
{
    auto plot = MixedPlot();
    // Spies record from their construction on, so all three have to exist before the click.
    QSignalSpy peaks(plot.get(), &CNMRDataPlot::peaksSelected);
    QSignalSpy points(plot.get(), &CDataPlot::plotClickedPoint);
    QSignalSpy items(plot.get(), &CDataPlot::pointSelected);
    const int point = GetParam();
    // The click is 0.001 beside the stick, while the nearest hydrogen is 0.01 away, so there is no
    // doubt which stick is meant.
    plot->plotClickedSlot(plot->PlottedX(point) + 0.001, 0.5);
    ASSERT_EQ(peaks.size(), 1);
    EXPECT_EQ(peaks.at(0).at(0).value<QVector<int>>(), (QVector<int>{3, 7, 12}));
    ASSERT_FALSE(points.isEmpty());
    // The signal carries x and y of the selection; y is the group size, neither the clicked 0.5
    // nor the stick's place in its group.
    EXPECT_DOUBLE_EQ(points.last().at(1).toDouble(), 3.0) << "the group size";
    EXPECT_DOUBLE_EQ(points.last().at(0).toDouble(), plot->PlottedX(point));
    ASSERT_EQ(items.size(), 1);
    // The peak signal names the whole group, but the current point stays the stick that was
    // clicked, not the first of the group.
    EXPECT_EQ(items.at(0).at(0).toInt(), point);
    EXPECT_EQ(plot->CurrentPoint(), point);
}

// The carbons 3, 7 and 12 are data items 0, 2 and 4.
INSTANTIATE_TEST_SUITE_P(GroupMembers, NMRClickTest, ::testing::Values(0, 2, 4));

// One element and no atom numbers for three shieldings. A missing atom number is replaced by the
// data index plus one, and a missing element leaves the label without its suffix: "1-C", then "2"
// and "3".
TEST(NMRDataPlot, ShortElementAndAtomArraysAreNotReadPastTheirEnd)
{
    auto plot = MakePlot({10.0, 20.0, 30.0}, {C}, {});
    EXPECT_EQ(plot->PeakLabel(0), QStringLiteral("1-C"));
    EXPECT_EQ(plot->PeakLabel(1), QStringLiteral("2"));
    EXPECT_EQ(plot->PeakLabel(2), QStringLiteral("3"));
    QSignalSpy peaks(plot.get(), &CNMRDataPlot::peaksSelected);
    plot->SelectPeak(2, true);
    plot->SelectPeak(3, true);
    plot->SelectPeak(-1, true);
    // Indices 3 and -1 lie outside the three points and emit nothing, so the one signal is from
    // index 2, carrying its substitute atom number 3.
    ASSERT_EQ(peaks.size(), 1);
    EXPECT_EQ(peaks.at(0).at(0).value<QVector<int>>(), (QVector<int>{3}));
}

TEST(NMRDataPlot, TheViewGetsValuesOnlyWhileShowShieldingsInViewIsOn)
{
    auto plot = MixedPlot();
    plot->resize(400, 300);
    CAtom atom(C, 0.0, 0.0, 0.0);
    // The tag is the atom number by which the plot finds its data: 7 is data item 2, at 30.03.
    atom.SetTag(7);
    plot->SetShieldingsInView(true);
    EXPECT_FALSE(plot->IsShieldingsInView()) << "no menu yet";
    // HUGE_VAL means "no value for this atom", so callers have to test for it before using the
    // number as a shielding.
    EXPECT_EQ(plot->ShieldingOfAtom(&atom), HUGE_VAL);

    // The setter had no effect without the menu, so the menu is built before its action is
    // triggered.
    ASSERT_NE(BuildPlotMenu(*plot), nullptr);
    QSignalSpy changed(plot.get(), &CNMRDataPlot::ShieldingsInViewChangedSignal);
    plot->ShieldingsInViewAction()->trigger();
    EXPECT_TRUE(plot->IsShieldingsInView());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_DOUBLE_EQ(plot->ShieldingOfAtom(&atom), 30.03);
    plot->SetReference(182.5, QStringLiteral("TMS"), true);
    // The view gets what the plot shows: 182.5 - 30.03 = 152.47 once a reference is set.
    EXPECT_DOUBLE_EQ(plot->ShieldingOfAtom(&atom), 182.5 - 30.03) << "the plotted value";

    CAtom unplotted(C, 0.0, 0.0, 0.0);
    unplotted.SetTag(40);
    EXPECT_EQ(plot->ShieldingOfAtom(&unplotted), HUGE_VAL);
    // The filter removes the carbon from the plot, and an atom without a plotted point has no
    // value even while the switch is on.
    plot->SetElementFilter(H, true);
    EXPECT_EQ(plot->ShieldingOfAtom(&atom), HUGE_VAL) << "atom 7 is a carbon";

    plot->ShieldingsInViewSlot();
    EXPECT_FALSE(plot->IsShieldingsInView());
}

TEST(NMRDataPlot, SelectingAnAtomMarksItsFirstPoint)
{
    auto plot = MixedPlot();
    CAtom atom(C, 0.0, 0.0, 0.0);
    atom.SetTag(12);
    QSignalSpy peaks(plot.get(), &CNMRDataPlot::peaksSelected);
    // Atom 12 is data item 4. With false as second argument the point is marked but no peak signal
    // goes out.
    plot->SelectAtomPeak(&atom, false);
    EXPECT_EQ(plot->CurrentPoint(), 4);
    EXPECT_TRUE(peaks.isEmpty());
    // Neither a null atom nor a tag of 0 selects anything, even though a signal is asked for here.
    plot->SelectAtomPeak(nullptr, true);
    atom.SetTag(0);
    plot->SelectAtomPeak(&atom, true);
    EXPECT_TRUE(peaks.isEmpty());
}

TEST(NMRDataPlotTable, LabelsSetTheFirstColumnWidth)
{
    auto plot = MakePlot({30.0, 40.0}, {C, C}, {5, 12});
    const QStringList lines = Lines(Written([&](QIODevice* d) { plot->WriteData(d); }));
    // Six header lines and two rows; the header lines stay the same in number when there are no
    // data.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.at(0), QStringLiteral("# SCF GIAO Magnetic shielding tensor (ppm)"));
    EXPECT_EQ(lines.at(1), QStringLiteral("# X-Axis:  Shielding (ppm)"));
    EXPECT_EQ(lines.at(3), QStringLiteral("# NMR Degeneracy Tolerance:  0.05"));
    EXPECT_EQ(lines.at(4), QStringLiteral("#"));
    // The first column is as wide as the longest label, here four characters for "12-C". With "#"
    // and 22 blanks the X ends at column 24, which is 4 plus a number column of 20; without labels
    // 18 blanks put it at column 20.
    EXPECT_EQ(lines.at(5), QStringLiteral("#") + QString(22, QLatin1Char(' ')) + QStringLiteral("X")
                               + QString(19, QLatin1Char(' ')) + QStringLiteral("Y")
                               + QString(10, QLatin1Char(' ')) + QStringLiteral("Degeneracy"));
    // The shorter label is padded on the left to the common width, so the numbers stay aligned.
    EXPECT_EQ(lines.at(6), QStringLiteral(" 5-C") + QStringLiteral("30.0000000000").rightJustified(20)
                               + QStringLiteral("1.0000000000").rightJustified(20)
                               + QStringLiteral("1.0000000000").rightJustified(20));
    EXPECT_TRUE(lines.at(7).startsWith(QStringLiteral("12-C       40.0")));

    auto empty = MakePlot({}, {}, {});
    const QStringList header = Lines(Written([&](QIODevice* d) { empty->WriteData(d); }));
    ASSERT_EQ(header.size(), 6);
    EXPECT_TRUE(header.at(5).startsWith(QStringLiteral("#") + QString(18, QLatin1Char(' ')) + QStringLiteral("X")));
}

struct ReferenceCase
{
    double shielding;
    const char* name;
    bool linesShown;
};

class NMRReferenceLinesTest : public ::testing::TestWithParam<ReferenceCase>
{
};

// Table and summary must agree on the reference block, so both texts go through the same checks.
TEST_P(NMRReferenceLinesTest, ReferenceLinesNeedBothShieldingAndName)
{
    const ReferenceCase& c = GetParam();
    auto plot = MixedPlot();
    plot->SetReference(c.shielding, QLatin1String(c.name), true);
    const QString table = QString::fromLatin1(Written([&](QIODevice* d) { plot->WriteData(d); }));
    const QString summary = QString::fromLatin1(Written([&](QIODevice* d) { plot->WriteNmrSummary(d); }));
    for (const QString& text : {table, summary}) {
        EXPECT_EQ(text.contains(QStringLiteral("# Reference:  TMS\n# Reference shielding:  182.5 ppm\n")),
            c.linesShown);
        // Catches a half-written block, such as a name line without its shielding line.
        EXPECT_EQ(text.contains(QStringLiteral("# Reference")), c.linesShown);
    }
}

// A shielding of zero counts as no reference even when a name is given.
INSTANTIATE_TEST_SUITE_P(References, NMRReferenceLinesTest,
    ::testing::Values(ReferenceCase{182.5, "TMS", true}, ReferenceCase{182.5, "", false},
        ReferenceCase{0.0, "TMS", false}));

TEST(NMRDataPlotSummary, AGroupBecomesOneRowWithItsMeanSizeElementAndAtoms)
{
    auto plot = MixedPlot();
    const QStringList lines = Lines(Written([&](QIODevice* d) { plot->WriteNmrSummary(d); }));
    // Four header lines, then one row for each of the three groups, ordered by their first member
    // in the data.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.at(0), QStringLiteral("# Summary of NMR spectra (SCF GIAO Magnetic shielding tensor (ppm))"));
    EXPECT_EQ(lines.at(1),
        QStringLiteral("# Degenerate peaks are condensed together (Degeneracy Tolerance 0.05)"));
    EXPECT_EQ(lines.at(3), QStringLiteral("# ") + QStringLiteral("Shielding (ppm)").rightJustified(18)
                               + QStringLiteral("Degeneracy").rightJustified(15) + QStringLiteral("  Elem    Atoms"));
    // The mean of 30.00, 30.03 and 30.06 is 30.03. The hydrogens below average (30.01 + 30.04) / 2
    // = 30.025.
    EXPECT_EQ(lines.at(4), QStringLiteral("30.0300000000").rightJustified(20)
                               + QStringLiteral("3.0000").rightJustified(15) + QStringLiteral("  C       3,7,12"));
    EXPECT_EQ(lines.at(5), QStringLiteral("30.0250000000").rightJustified(20)
                               + QStringLiteral("2.0000").rightJustified(15) + QStringLiteral("  H       1,2"));
    EXPECT_TRUE(lines.at(6).endsWith(QStringLiteral("  C       5")));

    plot->SetElementFilter(C, true);
    const QStringList filtered = Lines(Written([&](QIODevice* d) { plot->WriteNmrSummary(d); }));
    // Still seven lines, made up differently: the element gets a header line of its own, the
    // hydrogen row is gone, and the "Elem" column is dropped as all rows share one element.
    ASSERT_EQ(filtered.size(), 7);
    EXPECT_EQ(filtered.at(1), QStringLiteral("# Values for element C only"));
    EXPECT_FALSE(filtered.at(4).contains(QStringLiteral("Elem")));
    EXPECT_TRUE(filtered.at(4).endsWith(QStringLiteral("  Atoms")));
    EXPECT_EQ(filtered.at(5), QStringLiteral("30.0300000000").rightJustified(20)
                                  + QStringLiteral("3.0000").rightJustified(15) + QStringLiteral("  3,7,12"));
}

TEST(NMRDataPlotSummary, OnAScaledAxisEachRowAveragesTheAtomsItLists)
{
    auto plot = MakePlot({30.00, 30.03, 30.06}, {C, C, C}, {3, 7, 12});
    JPlotPropData& properties = plot->PlotPropData();
    // An index equal to the unit count, one past the last listed unit, makes the plot use the free
    // scale factor set next, so 30.03 is plotted as 300.3.
    properties.SetXUnitIndex(properties.XUnitCount());
    properties.SetXScaleFactor(10.0);
    // The data were plotted before the properties changed, so the plot is rebuilt to take them up.
    plot->Rebuild();
    ASSERT_DOUBLE_EQ(plot->PlottedX(1), 300.3);
    const QStringList lines = Lines(Written([&](QIODevice* d) { plot->WriteNmrSummary(d); }));
    ASSERT_EQ(lines.size(), 7);
    // The plotted values lie 0.3 apart: three rows of one atom each, still
    // from one group of three on the data.
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("300.0000000000").rightJustified(20)
                                       + QStringLiteral("1.0000").rightJustified(15)));
    EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("300.3000000000").rightJustified(20)));
    EXPECT_TRUE(lines.at(6).startsWith(QStringLiteral("300.6000000000").rightJustified(20)));
}

// Runs the summary dialog in a temporary working directory, so a bare file name given to the
// dialog ends up there.
class NMRSummaryFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    // Leaves the scratch directory before m_dir is destroyed and deletes it; otherwise the process
    // would be left in a directory that no longer exists.
    void TearDown() override { QDir::setCurrent(m_previous); }

    void AnswerFileDialog(ScopedModalAnswers& answers, const QString& name)
    {
        // The inspector sees each modal dialog, message boxes included, so anything but a file
        // dialog is passed over. The name is captured by value because the lambda runs after this
        // function has returned.
        answers.SetInspector([name](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectNameFilter(QStringLiteral("Text File (*.txt)"));
                files->selectFile(name);
            }
        });
    }

    QString PathOf(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
    QString m_previous;
};

TEST_F(NMRSummaryFileTest, TheSummaryMenuEntryWritesTheChosenFile)
{
    auto plot = MixedPlot();
    // The summary action comes with the menu, so the menu is built first.
    ASSERT_NE(BuildPlotMenu(*plot), nullptr);
    {
        ScopedModalAnswers answers({QDialog::Accepted});
        AnswerFileDialog(answers, QStringLiteral("summary.txt"));
        plot->SummaryAction()->trigger();
        EXPECT_EQ(answers.Asked().size(), 1u);
    }
    QFile file(PathOf(QStringLiteral("summary.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Written([&](QIODevice* d) { plot->WriteNmrSummary(d); }));
}

TEST_F(NMRSummaryFileTest, ASummaryThatCannotBeWrittenIsReported)
{
    auto plot = MixedPlot();
    // A directory of that name: the user agrees to replace it, the write fails.
    const QString path = PathOf(QStringLiteral("summary.txt"));
    // The subdirectory keeps the directory from being empty, so it can't simply be replaced by a
    // file.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    // Answers are used in order: accept the file dialog, agree to replace, close the error
    // message. The count checked below shows that all three were asked.
    ScopedModalAnswers answers({QDialog::Accepted, QMessageBox::Yes, QMessageBox::Ok});
    AnswerFileDialog(answers, QStringLiteral("summary.txt"));
    plot->SaveNmrSummary();
    ASSERT_EQ(answers.Asked().size(), 3u);
    EXPECT_EQ(answers.Asked().back().caption, QStringLiteral("Can't Write File"));
    EXPECT_EQ(answers.Asked().back().text, path + QStringLiteral(" can't be written."));
}

} // namespace
