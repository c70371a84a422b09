// The vibrational spectrum plot: sticks and a Lorentzian band on two axes,
// the band's height ratio across x units, the current-stick markers, and
// the band table with its slope written on a grid.

#include "dialogs/plots/plotpropdialog.h"
#include "dialogs/plots/vibspecsavedialog.h"
#include "testsupport.h"
#include "utils/plots/dataplotcurve.h"
#include "utils/plots/vibdataplot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

namespace {

using testsupport::ScopedModalAnswers;

// Checks the vibrational spectrum plot from curve building to the saved file. The expected band
// and its slope are computed here from the Lorentzian formula and formatted like the table, so
// written output can be compared byte for byte. Most tests start from MakeVibSpectrum, a single
// stick whose band can be worked out by hand. The save tests drive the range dialog through
// prepared modal answers and compare the file with what the writer gives directly.
constexpr double Pi = 3.14159265358979323846;

// Null means that no such curve is attached, which the single-axis test relies on to show that the
// band is gone.
QwtPlotCurve* VibCurveTitled(const QwtPlot& plot, const QString& title)
{
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text() == title)
            return static_cast<QwtPlotCurve*>(item);
    return nullptr;
}

QByteArray VibBlanks(int count)
{
    return QByteArray(count, ' ');
}

// Repeats the table's number format, ten decimals right-aligned in 20 characters. A change of
// format in the writer has to be made here as well.
QByteArray Column(double value)
{
    return QString::number(value, 'f', 10).rightJustified(20).toLatin1();
}

// Leaves out the result of WriteSpectrum, so a refused grid would show up merely as empty bytes.
// The test of refused grids calls the writer itself for that reason.
QByteArray VibWritten(CVibDataPlot& plot, double from, double to, double step)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    plot.WriteSpectrum(&buffer, from, to, step);
    return buffer.data();
}

// One stick at 1005 cm-1 of band intensity 2 under the default half-width 4.
std::unique_ptr<CVibDataPlot> MakeVibSpectrum()
{
    auto plot = std::make_unique<CVibDataPlot>(nullptr, "vib_plot");
    // The tags in the titles and units are there to be stripped: the table header must read "IR
    // 1Spectrum" and "cm-1".
    plot->setTitle(QStringLiteral("IR <sup>1</sup>Spectrum"));
    plot->SetXAxisTitle(QStringLiteral("Frequency"));
    plot->SetXAxisUnits(QStringLiteral("cm<sup>-1</sup>;GHz=29.97925"));
    plot->SetYAxisTitle(QStringLiteral("Intensity <sub>rel</sub>"));
    plot->SetY2AxisTitle(QStringLiteral("Sticks"));
    plot->SetDataXYZ({1005.0}, {1.0}, {2.0});
    return plot;
}

// The letters end where the numbers of their columns end: "#", 18 blanks and X make 20 characters,
// 19 blanks and Y another 20, and 15 blanks with "DY/DX" the third 20.
const QByteArray VibHeader = "# IR 1Spectrum\n"
                           "# X-Axis:  Frequency (cm-1)\n"
                           "# Y-Axis:  Intensity rel\n"
                           "#"
    + VibBlanks(18) + "X" + VibBlanks(19) + "Y" + VibBlanks(15) + "DY/DX\n";

// An entry of the unit list and the factor by which it multiplies the data's x values.
struct VibUnitCase
{
    int unitIndex;
    double factor;
};

class VibDataPlotUnitTest : public ::testing::TestWithParam<VibUnitCase>
{
};

// The band's width is the entered w in the plotted unit, and the heights are
// scaled by w / a (a = w in the data unit), so the band's area keeps the
// intensity whatever the unit.
TEST_P(VibDataPlotUnitTest, TheBandIsWWideInThePlottedUnitAndScaledByTheRatio)
{
    const VibUnitCase& c = GetParam();
    CVibDataPlot plot;
    plot.SetXAxisUnits(QStringLiteral("cm-1;GHz=29.97925"));
    plot.PlotPropData().SetXUnitIndex(c.unitIndex);
    plot.SetDataXYZ({1000.0, 1600.0}, {0.5, 0.25}, {2.0, 3.0});

    QwtPlotCurve* sticks = VibCurveTitled(plot, QStringLiteral("Stick Curve"));
    auto* band = dynamic_cast<LorentzianPlotCurve*>(VibCurveTitled(plot, QStringLiteral("Lorentzian Curve")));
    ASSERT_NE(sticks, nullptr);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(sticks->yAxis(), int(QwtPlot::yRight));
    EXPECT_EQ(band->yAxis(), int(QwtPlot::yLeft));
    // The width is not converted with the unit: it stays 4 on the plotted axis, be it 4 cm-1 or 4
    // GHz.
    EXPECT_DOUBLE_EQ(band->HalfWidth(), 4.0);
    ASSERT_EQ(band->dataSize(), 2u);
    const double z[] = {2.0, 3.0};
    const double y[] = {0.5, 0.25};
    const double x[] = {1000.0, 1600.0};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(band->sample(i).x(), x[i] * c.factor, 1e-9 * x[i] * c.factor);
        // On GHz, a is 4 / 29.97925, so w / a is 29.97925 and an intensity of 2 is stored as
        // 59.9585. On the data unit the ratio is 1.
        EXPECT_NEAR(band->sample(i).y(), z[i] * c.factor, 1e-12 * c.factor);
        EXPECT_DOUBLE_EQ(sticks->sample(i).y(), y[i]) << "stick heights are not converted";
    }
    // Half the peak at w = 4 plotted units from the stick.
    const double peak = band->Value(1000.0 * c.factor);
    EXPECT_NEAR(band->Value(1000.0 * c.factor + 4.0) / peak, 0.5, 1e-6);
    EXPECT_NEAR(band->Value(1000.0 * c.factor - 4.0) / peak, 0.5, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Units, VibDataPlotUnitTest, ::testing::Values(VibUnitCase {0, 1.0}, VibUnitCase {1, 29.97925}));

// With a single axis the band is dropped and the sticks move to the left axis.
TEST(VibDataPlotTest, SingleAxisShowsBlackSticksAloneAndWritesThePlainTable)
{
    auto plot = MakeVibSpectrum();
    plot->UseSingleAxis();
    EXPECT_TRUE(plot->IsSingleAxis());
    EXPECT_FALSE(plot->IsRightAxisOn());
    EXPECT_EQ(VibCurveTitled(*plot, QStringLiteral("Lorentzian Curve")), nullptr);
    QwtPlotCurve* sticks = VibCurveTitled(*plot, QStringLiteral("Stick Curve"));
    ASSERT_NE(sticks, nullptr);
    EXPECT_EQ(sticks->yAxis(), int(QwtPlot::yLeft));
    EXPECT_EQ(sticks->pen().color(), QColor(Qt::black));

    QBuffer plain;
    plain.open(QIODevice::WriteOnly);
    plot->WriteData(&plain);
    // Without a band there is nothing to sample, so the range is ignored and the stick table is
    // written instead.
    EXPECT_EQ(VibWritten(*plot, 1000.0, 1010.0, 2.0), plain.data());
}

// Bounds and step as a user might enter them, in either order and with either sign. The save tests
// also keep the dialog's proposal in one.
struct GridCase
{
    double from;
    double to;
    double step;
};

class VibDataPlotGridTest : public ::testing::TestWithParam<GridCase>
{
};

// The bounds are sorted and the sign of the step is dropped, so all four ways of entering the grid
// give the same text.
TEST_P(VibDataPlotGridTest, WritesBandAndSlopeFromTheLowerBoundBelowTheUpper)
{
    auto plot = MakeVibSpectrum();
    const double w = 4.0;
    QByteArray rows;
    // 1010 is missing because the upper bound is excluded.
    for (double x : {1000.0, 1002.0, 1004.0, 1006.0, 1008.0}) {
        const double d = x - 1005.0;
        // Dividing by pi * w gives the band an area equal to the intensity 2. At x = 1004, d is -1
        // and the value 2 * 16 / 17 / (4 * pi), about 0.1498.
        const double value = 2.0 * w * w / (d * d + w * w) / (Pi * w);
        // The derivative of the line above. It is positive left of the stick, where d is negative;
        // at 1004 it is about 0.0176.
        const double slope = 2.0 * -2.0 * d * w * w / ((d * d + w * w) * (d * d + w * w)) / (Pi * w);
        rows += Column(x) + Column(value) + Column(slope) + "\n";
    }
    EXPECT_EQ(VibWritten(*plot, GetParam().from, GetParam().to, GetParam().step), VibHeader + rows);
}

INSTANTIATE_TEST_SUITE_P(Grids, VibDataPlotGridTest,
    ::testing::Values(GridCase {1000.0, 1010.0, 2.0}, GridCase {1010.0, 1000.0, 2.0},
        GridCase {1000.0, 1010.0, -2.0}, GridCase {1010.0, 1000.0, -2.0}));

// A grid with its row count and last x stated outright, independent of the loop's own arithmetic.
struct RowCase
{
    double from;
    double to;
    double step;
    int rows;
    // Kept as an integer so that the expected x is one division, 27 / 10.0 = 2.7, without
    // accumulated rounding.
    int lastTenths; // the last x, in tenths
};

class VibDataPlotRowTest : public ::testing::TestWithParam<RowCase>
{
};

// Row k is at lo + k |step|: summed step by step, 0.1 ten times stays below
// 1 and would let in an eleventh row at 1.0, which is the upper bound.
TEST_P(VibDataPlotRowTest, EveryRowIsTheLowerBoundPlusItsNumberOfSteps)
{
    const RowCase& c = GetParam();
    auto plot = MakeVibSpectrum();
    const QList<QByteArray> lines = VibWritten(*plot, c.from, c.to, c.step).split('\n');
    // Four header lines come first, and the newline after the last row leaves an empty piece at
    // the end.
    ASSERT_EQ(lines.size(), 4 + c.rows + 1) << "header, rows and the empty rest";
    for (int k = 0; k < c.rows; ++k) {
        const double x = std::min(c.from, c.to) + k * std::fabs(c.step);
        EXPECT_TRUE(lines.at(4 + k).startsWith(Column(x))) << k;
    }
    EXPECT_TRUE(lines.at(4 + c.rows - 1).startsWith(Column(c.lastTenths / 10.0)));
}

// The cases cover descending entry, a range ending at zero from below, and a step of 0.3, which
// like 0.1 has no exact binary form.
INSTANTIATE_TEST_SUITE_P(Grids, VibDataPlotRowTest,
    ::testing::Values(RowCase {0.0, 1.0, 0.1, 10, 9}, RowCase {1.0, 0.0, -0.1, 10, 9},
        RowCase {-1.0, 0.0, 0.1, 10, -1}, RowCase {0.0, 3.0, 0.3, 10, 27}));

class VibDataPlotEndlessGridTest : public ::testing::TestWithParam<GridCase>
{
};

// Grids that would never end, or end only after more than a million rows,
// or whose rows would stop moving x, are not written at all.
TEST_P(VibDataPlotEndlessGridTest, IsRefusedAndWritesNothing)
{
    auto plot = MakeVibSpectrum();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A refusal is reported by the return value and leaves the device untouched, so not even a
    // header may come out.
    EXPECT_FALSE(plot->WriteSpectrum(&buffer, GetParam().from, GetParam().to, GetParam().step));
    EXPECT_TRUE(buffer.data().isEmpty());
}

// Near 1e17 neighbouring numbers are 16 apart, so a step of 1 would not move x although a thousand
// rows would be acceptable. A step of 1e-6 over 10 would need ten million rows. The NaN step and
// the infinite bound give no usable row count.
INSTANTIATE_TEST_SUITE_P(Grids, VibDataPlotEndlessGridTest,
    ::testing::Values(GridCase {1000.0, 1010.0, 0.0}, GridCase {1e17, 1e17 + 1e3, 1.0},
        GridCase {0.0, 10.0, 1e-6}, GridCase {1000.0, 1010.0, std::nan("")},
        GridCase {1000.0, HUGE_VAL, 2.0},
        // Half the spacing of numbers near 1: 1 + step rounds back to 1.
        GridCase {1.0, std::nextafter(1.0, 2.0), std::ldexp(1.0, -53)}));

// Equal bounds are a valid grid without rows, unlike the refused grids, which write nothing at
// all.
TEST(VibDataPlotTest, AnEmptyRangeWritesTheHeaderAlone)
{
    auto plot = MakeVibSpectrum();
    EXPECT_EQ(VibWritten(*plot, 1000.0, 1000.0, 2.0), VibHeader);
}

// A stick, the axis settings, and the heights at which its two triangles must sit.
struct MarkerCase
{
    double stick;
    bool yInverted;
    bool singleAxis;
    double downwardAt; // the triangle pointing down, at the end drawn higher
    double upwardAt;
};

class VibDataPlotMarkerTest : public ::testing::TestWithParam<MarkerCase>
{
};

// The triangles point at the stick from outside, so which end gets which depends on how the stick
// is drawn, not on the sign of its value alone.
TEST_P(VibDataPlotMarkerTest, TheCurrentStickGetsATriangleAtEachEnd)
{
    const MarkerCase& c = GetParam();
    CVibDataPlot plot;
    // Axis mode and inversion are set before the data arrive, so the curves are built with them.
    if (c.singleAxis)
        plot.UseSingleAxis();
    plot.PlotPropData().SetYInvert(c.yInverted);
    plot.SetDataXYZ({900.0, 1200.0}, {0.5, c.stick}, {1.0, 1.0});
    plot.SetCurrentPoint(1, false);
    QwtPlotCurve* down = VibCurveTitled(plot, QStringLiteral("Current Point"));
    QwtPlotCurve* up = VibCurveTitled(plot, QStringLiteral("Current Point2"));
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(down->symbol()->style(), QwtSymbol::DTriangle);
    EXPECT_EQ(up->symbol()->style(), QwtSymbol::UTriangle);
    EXPECT_EQ(down->symbol()->brush().color(), QColor(Qt::red));
    EXPECT_EQ(down->symbol()->size(), QSize(7, 7));
    EXPECT_EQ(down->sample(0), QPointF(1200.0, c.downwardAt));
    EXPECT_EQ(up->sample(0), QPointF(1200.0, c.upwardAt));
    // The markers follow the sticks to whichever axis they use; on the other axis the heights
    // would be read on a different scale.
    const int axis = c.singleAxis ? QwtPlot::yLeft : QwtPlot::yRight;
    EXPECT_EQ(down->yAxis(), axis);
    EXPECT_EQ(up->yAxis(), axis);

    // No current point: both markers hidden.
    plot.SetCurrentPoint(-1, false);
    // The curve is looked up again after the selection changed. It is still attached but has
    // neither outline nor fill, so nothing is drawn.
    down = VibCurveTitled(plot, QStringLiteral("Current Point"));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->symbol()->pen().style(), Qt::NoPen);
    EXPECT_EQ(down->symbol()->brush().style(), Qt::NoBrush);
}

INSTANTIATE_TEST_SUITE_P(Sticks, VibDataPlotMarkerTest,
    ::testing::Values(MarkerCase {2.0, false, false, 2.0, 0.0},
        MarkerCase {-2.0, false, false, 0.0, -2.0}, MarkerCase {2.0, true, false, 0.0, 2.0},
        MarkerCase {-2.0, true, true, -2.0, 0.0}));

// Both origins are locked in the dialog, and the infrared width field must be the one showing.
TEST(VibDataPlotTest, PropertiesShowTheIRWidthAndLockTheOrigins)
{
    auto plot = MakeVibSpectrum();
    plot->Properties();
    JPlotPropDialog* dialog = plot->PropertyDialog();
    ASSERT_NE(dialog, nullptr);
    auto* width = dialog->findChild<QWidget*>(QStringLiteral("get_ir_peak_width"));
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(width->isVisible());
    for (const char* origin : {"origin_xaxis", "origin_yaxis"}) {
        auto* field = dialog->findChild<QWidget*>(QLatin1String(origin));
        ASSERT_NE(field, nullptr) << origin;
        EXPECT_FALSE(field->isEnabled()) << origin;
    }
    plot->HidePropertyDialog();
}

TEST(VibDataPlotTest, HideOtherPlotsNamesThisPlot)
{
    CVibDataPlot plot;
    QSignalSpy hide(&plot, &CVibDataPlot::signalHideOthers);
    plot.HideOtherPlots();
    ASSERT_EQ(hide.count(), 1);
    EXPECT_EQ(hide.at(0).at(0).value<CVibDataPlot*>(), &plot);
}

// Saving through the file inquiry, answered in a scratch directory.
class VibDataPlotSaveTest : public ::testing::Test
{
protected:
    // The plot is shown at a fixed size because saving offers the range visible on the axis.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        plot = MakeVibSpectrum();
        plot->resize(500, 350);
        plot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    }

    QString PathOf(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The range dialog gets the name and the range fields; what it offered
    // is kept.
    void AnswerRangeDialog(ScopedModalAnswers& answers, const QString& name, const QString& first,
        const QString& last, const QString& step)
    {
        answers.SetInspector([=](QDialog& dialog) {
            auto* save = qobject_cast<CVibSpecSaveDialog*>(&dialog);
            // Message boxes reach the inspector too and are left to their prepared answers.
            if (!save)
                return;
            // Read before the fields are overwritten below, since afterwards the dialog would
            // return the test's own numbers.
            m_offered = {save->StartBoundary(), save->EndBoundary(), save->Increment()};
            save->findChild<QLineEdit*>(QStringLiteral("first"))->setText(first);
            save->findChild<QLineEdit*>(QStringLiteral("last"))->setText(last);
            save->findChild<QLineEdit*>(QStringLiteral("step"))->setText(step);
            save->selectFile(name);
        });
    }

    // Owned by the fixture so that a test can destroy the plot while its dialog is open.
    std::unique_ptr<CVibDataPlot> plot;
    QTemporaryDir m_dir;
    // Stays at zero if the range dialog never appears, so the checks of the offer would fail then.
    GridCase m_offered {0.0, 0.0, 0.0};
};

TEST_F(VibDataPlotSaveTest, OffersTheVisibleRangeAndWritesTheGridTheUserLeft)
{
    // A zoomed, inverted axis: the range offered runs low to high.
    plot->setAxisScale(QwtPlot::xBottom, 1200.0, 1100.0);
    // The new scale takes effect with the replot, and the dialog's proposal is read from it.
    plot->replot();
    {
        ScopedModalAnswers answers({QDialog::Accepted});
        // The bounds are entered in descending order; the file must still match the ascending grid
        // from 1000 to 1010.
        AnswerRangeDialog(answers, PathOf(QStringLiteral("band.txt")), QStringLiteral("1010"),
            QStringLiteral("1000"), QStringLiteral("2"));
        plot->SaveData();
        EXPECT_EQ(answers.Asked().size(), 1u);
    }
    EXPECT_DOUBLE_EQ(m_offered.from, 1100.0);
    EXPECT_DOUBLE_EQ(m_offered.to, 1200.0);
    // The proposed step is one five-hundredth of the range: 100 / 500 = 0.2.
    EXPECT_NEAR(m_offered.step, 0.2, 1e-12);
    QFile written(PathOf(QStringLiteral("band.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), VibWritten(*plot, 1000.0, 1010.0, 2.0));
}

// The range dialog still appears in single-axis mode, but the range typed in has no influence on
// the file.
TEST_F(VibDataPlotSaveTest, SingleAxisSavesThePlainTable)
{
    plot->UseSingleAxis();
    {
        ScopedModalAnswers answers({QDialog::Accepted});
        AnswerRangeDialog(answers, PathOf(QStringLiteral("sticks.txt")), QStringLiteral("1000"),
            QStringLiteral("1010"), QStringLiteral("2"));
        plot->SaveData();
    }
    QBuffer plain;
    plain.open(QIODevice::WriteOnly);
    plot->WriteData(&plain);
    QFile written(PathOf(QStringLiteral("sticks.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), plain.data());
}

TEST_F(VibDataPlotSaveTest, CancelWritesNothingAndAFailedWriteIsReported)
{
    {
        ScopedModalAnswers answers({QDialog::Rejected});
        AnswerRangeDialog(answers, PathOf(QStringLiteral("none.txt")), QStringLiteral("1000"),
            QStringLiteral("1010"), QStringLiteral("2"));
        plot->SaveData();
    }
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("none.txt"))));
    {
        ScopedModalAnswers answers({QDialog::Accepted, QMessageBox::Ok});
        // The directory "missing" does not exist, so the file can't be opened, and the second
        // prepared answer closes the error message.
        AnswerRangeDialog(answers, PathOf(QStringLiteral("missing/band.txt")), QStringLiteral("1000"),
            QStringLiteral("1010"), QStringLiteral("2"));
        plot->SaveData();
        ASSERT_EQ(answers.Asked().size(), 2u);
        EXPECT_EQ(answers.Asked().at(1).caption, QStringLiteral("Can't Write File"));
    }
}

TEST_F(VibDataPlotSaveTest, ARefusedGridIsReportedAndLeavesNoFile)
{
    // A step of zero never ends, and 1e-7 over a range of 10 would need a hundred million rows.
    for (const char* step : {"0", "1e-7"}) {
        ScopedModalAnswers answers({QDialog::Accepted, QMessageBox::Ok});
        AnswerRangeDialog(answers, PathOf(QStringLiteral("band.txt")), QStringLiteral("1000"),
            QStringLiteral("1010"), QString::fromLatin1(step));
        plot->SaveData();
        ASSERT_EQ(answers.Asked().size(), 2u) << step;
        // The caption differs from that of a failed write: here the grid is at fault, not the
        // file.
        EXPECT_EQ(answers.Asked().at(1).caption, QStringLiteral("Save Data")) << step;
        // A refused grid must not leave an empty file behind either.
        EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("band.txt")))) << step;
    }
}

TEST_F(VibDataPlotSaveTest, APlotClosedWhileTheRangeDialogIsOpenWritesNothing)
{
    // The window goes, and the plot with it, while the user fills the dialog.
    ScopedModalAnswers answers({QDialog::Accepted});
    // The call needs a pointer of its own, as the unique_ptr is emptied while SaveData is still
    // running. After the dialog returns, SaveData must notice that its object is gone and touch no
    // member.
    CVibDataPlot* saving = plot.get();
    // Capturing by reference is fine here because the lambda runs inside the SaveData call below,
    // while this scope is alive.
    answers.SetInspector([&](QDialog& dialog) {
        auto* save = qobject_cast<CVibSpecSaveDialog*>(&dialog);
        ASSERT_NE(save, nullptr);
        // A name is chosen and the dialog accepted, so an absent file shows that the save was
        // given up and not that it lacked a target.
        save->selectFile(PathOf(QStringLiteral("gone.txt")));
        plot.reset();
    });
    saving->SaveData();
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("gone.txt"))));
}

} // namespace
