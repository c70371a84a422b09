// What a plot writes out: its text table, pictures of itself and prints,
// always without the current-point marker, and a clear message when a file
// cannot be written.

#include "utils/plots/dataplot.h"

#include "main/app/product.h"
#include "stickplot.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <qwt_plot_curve.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <memory>

namespace {

using testsupport::ScopedModalAnswers;

// Spells padding as a count, so the expected rows below show how many blanks stand before a value
// instead of hiding them in long literals.
QByteArray Blanks(int count)
{
    return QByteArray(count, ' ');
}

// The tags of the titles and units are dropped, the units shown are the first of the list, and the
// y line has no brackets because no y unit is set. With the "#", the X lands in column 20 and the
// Y in column 40, the right edges of the two number columns.
const QByteArray kHeader = "# IR Spectrum\n"
                           "# X-Axis:  Frequency (- 2.5) (cm-1)\n"
                           "# Y-Axis:  Intensity rel\n"
                           "#" + Blanks(18) + "X" + Blanks(19) + "Y\n";

// The x and y given to the plot, and the exact text expected after the header. Without points the
// file is just the header.
struct TableCase
{
    QVector<double> x;
    QVector<double> y;
    QByteArray rows;
};

class DataPlotTableTest : public ::testing::TestWithParam<TableCase>
{
};

// The values are the plotted ones: x shifted by the origin 2.5.
TEST_P(DataPlotTableTest, WritesTheHeaderAndOneFixedWidthRowPerPlottedPoint)
{
    CStickPlot plot;
    plot.setTitle(QStringLiteral("IR Spectrum"));
    plot.SetXAxisTitle(QStringLiteral("Frequency"));
    plot.SetXAxisUnits(QStringLiteral("cm<sup>-1</sup>;GHz=29.97925"));
    // With this origin 1237.0 is expected as 1234.5 and 2.5 as 0, and the header names the shift
    // as "(- 2.5)".
    plot.PlotPropData().SetXOrigin(2.5);
    plot.SetYAxisTitle(QStringLiteral("Intensity <sub>rel</sub>"));
    plot.SetDataXY(GetParam().x, GetParam().y);
    QBuffer buffer;
    // WriteData gets a device that is already open, so the caller opens it; a buffer lets the
    // bytes be compared exactly without a file.
    buffer.open(QIODevice::WriteOnly);
    plot.WriteData(&buffer);
    EXPECT_EQ(buffer.data(), kHeader + GetParam().rows);
}

// Numbers have ten decimals and are right-aligned in 20 characters: 1234.5000000000 takes 15, so 5
// blanks precede it, and -0.2500000000 takes 13, so 7 do. 100000000.0000000000 fills all 20, and
// the blank before it makes its column 21 wide.
INSTANTIATE_TEST_SUITE_P(
    Rows, DataPlotTableTest,
    ::testing::Values(TableCase{{1237.0, 2.5}, {-0.25, 7.0},
                                Blanks(5) + "1234.5000000000" + Blanks(7) + "-0.2500000000\n" + Blanks(8) +
                                    "0.0000000000" + Blanks(8) + "7.0000000000\n"},
                      TableCase{{}, {}, QByteArray()},
                      // Values as wide as their column, or wider, keep a blank
                      // before them, so the columns stay apart.
                      TableCase{{100000002.5, 2.5, 1000000002.5},
                                {123456789.0, -12345678.5, -100000000.0},
                                " 100000000.0000000000 123456789.0000000000\n" + Blanks(8) +
                                    "0.0000000000 -12345678.5000000000\n"
                                    " 1000000000.0000000000 -100000000.0000000000\n"}));

// A shown plot with a current point (a red ring), in a scratch directory
// that relative names go to.
class DataPlotOutputTest : public ::testing::Test
{
protected:
    // The data must be there before the current point, since index 1 names one of them, (2.0,
    // -1.0). The plot has to be exposed because later tests grab its picture and look for the
    // ring.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        plot = std::make_unique<CStickPlot>(nullptr, "stick_plot");
        plot->setTitle(QStringLiteral("Spectrum"));
        plot->resize(500, 350);
        plot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
        plot->SetDataXY({1.0, 2.0, 3.0}, {2.0, -1.0, 3.0});
        plot->SetCurrentPoint(1, true);
        plot->replot();
    }
    // The plot goes first, then the working directory moves out of the scratch directory, which
    // some platforms refuse to delete while it is current. Resetting is harmless where a test has
    // already destroyed the plot.
    void TearDown() override
    {
        plot.reset();
        QDir::setCurrent(m_previous);
    }

    // The full path of a file in the scratch directory, to check where a name typed without a path
    // ended up.
    QString PathOf(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The file dialog gets the name and the filter; other dialogs (the
    // overwrite question, an error box) take the queued answers after it.
    void AnswerFileDialog(ScopedModalAnswers& answers, const QString& name, const QString& filter)
    {
        // The name and filter are captured by value, because the inspector runs later, when this
        // function has returned and its arguments may be gone.
        answers.SetInspector([name, filter](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectNameFilter(filter);
                files->selectFile(name);
            }
        });
    }

    // The ring can vanish in more than one way: no curve, a hidden curve, or a symbol drawn
    // without a pen. It counts as shown when none of these holds.
    bool MarkerShown() const
    {
        return plot->m_currentPointCurve && plot->m_currentPointCurve->isVisible() &&
               plot->m_currentPointCurve->symbol()->pen().style() != Qt::NoPen;
    }

    std::unique_ptr<CStickPlot> plot;
    // Members are destroyed in reverse order, so this directory is removed before the plot pointer
    // goes; by then TearDown has already deleted the plot.
    QTemporaryDir m_dir;
    QString m_previous;
};

// Looks for a clearly red pixel and stops at the first. Pure red (255, 0, 0) counts, but red
// blended half with white, about (255, 128, 128), does not. An empty image gives false, so a check
// that red is absent also needs a check of the image's size.
bool HasRedPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                return true;
        }
    return false;
}

TEST_F(DataPlotOutputTest, SaveDataWritesTheTableToTheChosenTextFile)
{
    QFile old(PathOf(QStringLiteral("table.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("a much longer earlier file that the table must replace entirely\n");
    old.close();
    {
        // The typed name has no suffix, yet the overwrite question is expected for table.txt: the
        // suffix has to be added before the check for an existing file.
        ScopedModalAnswers answers({QDialog::Accepted, QMessageBox::Yes});
        AnswerFileDialog(answers, QStringLiteral("table"), QStringLiteral("Text File (*.txt)"));
        plot->SaveData();
        ASSERT_EQ(answers.Asked().size(), 2u) << "the file dialog, then the overwrite question";
    }
    // The same plot writes the expected text, so this compares the file with WriteData; the layout
    // itself is checked by DataPlotTableTest.
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    plot->WriteData(&expected);
    QFile written(PathOf(QStringLiteral("table.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected.data());
}

TEST_F(DataPlotOutputTest, CancelledOrRefusedSavesWriteNothingAndKeepTheMarker)
{
    // Created after SetUp has chosen the current point, so it records just what the outputs below
    // send.
    QSignalSpy texts(plot.get(), &CDataPlot::plotClickedString);
    {
        // The dialog cancelled, for each of the three outputs.
        ScopedModalAnswers answers({QDialog::Rejected, QDialog::Rejected, QDialog::Rejected});
        plot->SaveData();
        plot->ExportPicture();
        plot->Print();
        // One dialog for each output: a cancelled one must lead to no overwrite question and no
        // error box.
        EXPECT_EQ(answers.Asked().size(), 3u);
    }
    // An existing file the user would not overwrite.
    QFile old(PathOf(QStringLiteral("kept.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept\n");
    old.close();
    {
        ScopedModalAnswers answers({QDialog::Accepted, QMessageBox::No});
        AnswerFileDialog(answers, QStringLiteral("kept.txt"), QStringLiteral("Text File (*.txt)"));
        plot->SaveData();
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("kept\n"));
    // The whole listing is compared, so a stray file from one of the cancelled outputs would show
    // up here too.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
    EXPECT_TRUE(MarkerShown());
    for (const QList<QVariant>& text : texts)
        EXPECT_TRUE(text.at(0).toString().isEmpty()) << "the point's text is not sent again";
}

// The window closes, and the plot with it, while the file or print dialog is
// open: nothing is written and nothing touches the plot afterwards.
struct OutputClosedCase
{
    // The three outputs share this signature, so one test body can run them all.
    void (CDataPlot::*output)();
    const char* filter; // the file dialog's; none for printing
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DataPlotClosedTest : public DataPlotOutputTest, public ::testing::WithParamInterface<OutputClosedCase>
{
};

TEST_P(DataPlotClosedTest, APlotClosedDuringTheDialogWritesNothing)
{
    const OutputClosedCase& c = GetParam();
    ScopedModalAnswers answers({QDialog::Accepted});
    // The inspector empties the unique_ptr while the output is still running, so the call goes
    // through this plain pointer. It dangles once the call returns and must not be used after
    // that.
    CStickPlot* saving = plot.get();
    answers.SetInspector([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectNameFilter(QLatin1String(c.filter));
            files->selectFile(QStringLiteral("gone"));
        }
        // Printing is pointed at a PDF in the scratch directory, so a print that went on
        // regardless would leave a file for the listing below to find.
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(PathOf(QStringLiteral("gone.pdf")));
        }
        // Destroys the plot while its own member function waits for the dialog. The print dialog
        // is a child of the plot and is deleted with it, so this must stay the inspector's last
        // statement.
        plot.reset();
    });
    (saving->*c.output)();
    // A second dialog would mean that the output went on to an overwrite question or an error box
    // without its plot.
    EXPECT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Outputs, DataPlotClosedTest,
                         ::testing::Values(OutputClosedCase{&CDataPlot::SaveData, "Text File (*.txt)"},
                                           OutputClosedCase{&CDataPlot::ExportPicture, "PNG Raster Image File (*.png)"},
                                           OutputClosedCase{&CDataPlot::Print, ""}));

struct PictureCase
{
    const char* filter;
    const char* typed;
    const char* written;
    const char* format; // as the image reader names it; empty for SVG
};

class DataPlotPictureTest : public DataPlotOutputTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(DataPlotPictureTest, ExportWritesTheChosenFormatWithoutTheMarker)
{
    const PictureCase& c = GetParam();
    // Shows that the red test does find the ring, since otherwise its absence from the exported
    // picture would prove nothing.
    ASSERT_TRUE(HasRedPixel(plot->grab().toImage())) << "the marker is on the screen";
    QSignalSpy texts(plot.get(), &CDataPlot::plotClickedString);
    {
        ScopedModalAnswers answers({QDialog::Accepted});
        AnswerFileDialog(answers, QLatin1String(c.typed), QLatin1String(c.filter));
        plot->ExportPicture();
        EXPECT_EQ(answers.Asked().size(), 1u) << "no error box";
    }
    const QString path = PathOf(QLatin1String(c.written));
    ASSERT_TRUE(QFile::exists(path));
    if (*c.format) {
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        const QImage image = reader.read();
        // The picture has the widget's size pixel for pixel. This also rules out an unreadable,
        // empty image, which would pass the red test below.
        EXPECT_EQ(image.size(), plot->size());
        // The lossless pictures keep the thin red ring if it were drawn.
        if (QByteArray(c.format) != "jpeg") {
            EXPECT_FALSE(HasRedPixel(image));
        }
    } else {
        // The vector picture is checked as text: an svg element must be there and the title must
        // appear as readable characters.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        EXPECT_TRUE(svg.contains("<svg"));
        EXPECT_TRUE(svg.contains("Spectrum"));
    }
    // The marker must be back after the export, both in the curve's state and in what the widget
    // really paints.
    EXPECT_TRUE(MarkerShown());
    EXPECT_TRUE(HasRedPixel(plot->grab().toImage()));
    for (const QList<QVariant>& text : texts)
        EXPECT_TRUE(text.at(0).toString().isEmpty()) << "the point's text is not sent again";
}

// A name typed without a suffix gets one from the filter. The JPEG filter lists two: "plot"
// becomes plot.jpg, while a typed plot.jpeg keeps its own suffix, and the reader calls both
// "jpeg".
INSTANTIATE_TEST_SUITE_P(
    Formats, DataPlotPictureTest,
    ::testing::Values(PictureCase{"Vector Graphic (*.svg)", "plot", "plot.svg", ""},
                      PictureCase{"PNG Raster Image File (*.png)", "plot", "plot.png", "png"},
                      PictureCase{"JPEG Raster Image File (*.jpeg *.jpg)", "plot", "plot.jpg", "jpeg"},
                      PictureCase{"JPEG Raster Image File (*.jpeg *.jpg)", "plot.jpeg", "plot.jpeg", "jpeg"},
                      PictureCase{"BMP Raster Image File (*.bmp)", "plot", "plot.bmp", "bmp"}));

// A name that cannot be written: an existing directory the user agreed to
// overwrite. The message names the file, and the directory stays.
TEST_F(DataPlotOutputTest, AFileThatCannotBeWrittenIsReported)
{
    const struct
    {
        const char* name;
        const char* filter;
        void (CDataPlot::*save)();
    } cases[] = {{"table.txt", "Text File (*.txt)", &CDataPlot::SaveData},
                 {"plot.png", "PNG Raster Image File (*.png)", &CDataPlot::ExportPicture},
                 {"plot.svg", "Vector Graphic (*.svg)", &CDataPlot::ExportPicture}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(QLatin1String(c.name));
        // Making a directory inside the target keeps the target from being empty, so simply
        // removing it would fail as well, and the check on "inside" below can tell whether the
        // tree survived.
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
        ScopedModalAnswers answers({QDialog::Accepted, QMessageBox::Yes});
        AnswerFileDialog(answers, QLatin1String(c.name), QLatin1String(c.filter));
        (plot.get()->*c.save)();
        // The file dialog, the overwrite question and the error box. The count is asserted first
        // because the checks after it take the last entry to be the error box.
        ASSERT_EQ(answers.Asked().size(), 3u);
        EXPECT_EQ(answers.Asked().back().caption, QStringLiteral("Can't Write File"));
        // The message gives the full path, although the name chosen in the dialog was relative.
        EXPECT_EQ(answers.Asked().back().text, path + QStringLiteral(" can't be written."));
        EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
        // The marker has to return on the failing path too, not just after a successful save.
        EXPECT_TRUE(MarkerShown());
    }
}

// Counts the page objects in the raw bytes of a PDF, or gives -1 if it cannot be opened. It sees
// just those stored uncompressed and spelled with this spacing.
int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray content = file.readAll();
    int pages = 0;
    // "/Type /Page" is 11 characters long, so the byte at offset 11 tells a page from the "/Type
    // /Pages" tree node, which is skipped. A file with one node and one page gives 1.
    for (int at = content.indexOf("/Type /Page"); at >= 0; at = content.indexOf("/Type /Page", at + 1))
        if (content.mid(at + 11, 1) != "s")
            ++pages;
    return pages;
}

TEST_F(DataPlotOutputTest, PrintSetsUpOneLetterPageAndPrintsThePlotThroughTheDialog)
{
    const QString path = PathOf(QStringLiteral("plot.pdf"));
    const QwtText titleBefore = plot->title();
    const QPalette scaleBefore = plot->axisWidget(QwtPlot::xBottom)->palette();
    QSignalSpy texts(plot.get(), &CDataPlot::plotClickedString);
    {
        ScopedModalAnswers answers({QDialog::Accepted});
        // Runs while Print waits for its dialog, so the checks see the printer as it was set up
        // before the user could change anything.
        answers.SetInspector([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            // On failure this leaves the lambda, not the test, and it compiles here because the
            // lambda returns nothing.
            ASSERT_NE(print, nullptr);
            EXPECT_EQ(print->parentWidget(), plot.get());
            // The marker is already hidden while the dialog is open, and is expected back once
            // Print has returned.
            EXPECT_FALSE(MarkerShown());
            QPrinter* printer = print->printer();
            EXPECT_EQ(printer->docName(), QStringLiteral("Spectrum"));
            EXPECT_EQ(printer->creator(), ProductFullVersionString());
            EXPECT_EQ(printer->fromPage(), 1);
            EXPECT_EQ(printer->toPage(), 1);
            EXPECT_EQ(print->minPage(), 1);
            EXPECT_EQ(print->maxPage(), 1);
            EXPECT_EQ(printer->copyCount(), 1);
            EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::Letter);
            EXPECT_GT(printer->resolution(), plot->logicalDpiX()) << "high resolution";
            // Sends the print to a file, so the test needs no real printer and the pages can be
            // counted afterwards.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
        });
        plot->Print();
    }
    EXPECT_EQ(PdfPageCount(path), 1);
    EXPECT_TRUE(MarkerShown());
    // The print colours were the printer's only.
    EXPECT_EQ(plot->title().color(), titleBefore.color());
    EXPECT_EQ(plot->axisWidget(QwtPlot::xBottom)->palette(), scaleBefore);
    for (const QList<QVariant>& text : texts)
        EXPECT_TRUE(text.at(0).toString().isEmpty()) << "the point's text is not sent again";
}

} // namespace
