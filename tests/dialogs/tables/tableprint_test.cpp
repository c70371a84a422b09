/*
 * Tests how a table is split into pages and printed, in three stages. The first calls
 * PrintPageRows with plain height functions and compares inclusive pairs of first and last row.
 * The second paints a table through PrintPages onto RecordedPages, a paint device that stores
 * texts by page instead of rendering them. The third runs PrintTable with its modal dialog
 * answered by the test, sends the output to a PDF file, and checks the pages in that file and the
 * cell requests counted by the owner.
 */
#include "dialogs/tables/table.h"

#include "fakeowner.h"
#include "testsupport.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

using Pages = std::vector<std::pair<int, int>>;

TEST(TablePrintPages, ThirtyPixelRowsOnAThousandPixelPage)
{
    const Pages pages = PrintPageRows(100, [](int) { return 30; }, 1000, 30);
    // 33 rows fill 990 pixels; a 34th would pass 1000.
    EXPECT_EQ(pages, (Pages{{0, 32}, {33, 65}, {66, 98}, {99, 99}}));
}

TEST(TablePrintPages, HiddenRowsTakeNoSpace)
{
    // Rows 1 and 2 hidden: the first page holds rows 0..4 with three of them shown.
    const Pages pages = PrintPageRows(6, [](int row) { return row == 1 || row == 2 ? 0 : 10; }, 30, 10);
    // Rows 0, 3 and 4 add up to exactly 30, which still fits; row 5 would make 40 and opens the
    // second page.
    EXPECT_EQ(pages, (Pages{{0, 4}, {5, 5}}));
}

TEST(TablePrintPages, HiddenRowsAtAPageEndNeverMakeAnEmptyPage)
{
    // 33 shown rows fill the first page; the hidden rows after them join it.
    const Pages trailing = PrintPageRows(100, [](int row) { return row < 33 ? 30 : 0; }, 1000, 30);
    EXPECT_EQ(trailing, (Pages{{0, 99}}));
    const Pages between = PrintPageRows(50, [](int row) { return row < 33 || row >= 40 ? 30 : 0; }, 1000, 30);
    // Row 40 would bring the first page to 1020 pixels, so it starts the second, where ten rows
    // take 300.
    EXPECT_EQ(between, (Pages{{0, 39}, {40, 49}}));
}

TEST(TablePrintPages, ARowTallerThanThePagePrintsAloneOnAPage)
{
    const Pages pages = PrintPageRows(3, [](int) { return 500; }, 300, 500);
    // A page takes at least one shown row even when that row is too tall, or the split would never
    // advance.
    EXPECT_EQ(pages, (Pages{{0, 0}, {1, 1}, {2, 2}}));
    const Pages leadingHidden = PrintPageRows(3, [](int row) { return row == 0 ? 0 : 500; }, 300, 500);
    // Hidden row 0 does not count as content, so row 1 joins it instead of leaving a page with
    // nothing shown.
    EXPECT_EQ(leadingHidden, (Pages{{0, 1}, {2, 2}}));
}

// A device of pages 800 x 1202 pixels on 200 x 300 mm: 4 pixels a millimetre,
// so the margins are 101 pixels and the printable height 1000. It keeps the
// texts drawn on each page with the height of their baseline on the paper.
class RecordedPages : public QPaintDevice
{
public:
    struct DrawnText
    {
        QString text;
        qreal baseline;
    };

    // The function is const but hands out a writable engine, hence the mutable member.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    bool NewPage()
    {
        m_engine.pages.emplace_back();
        return true;
    }
    const std::vector<std::vector<DrawnText>>& Pages() const { return m_engine.pages; }

protected:
    // QPaintDevice answers width(), height() and heightMM() from here, so changing these values
    // moves the margins and the 33 rows per page expected below.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 800;
        case PdmHeight: return 1202;
        case PdmWidthMM: return 200;
        case PdmHeightMM: return 300;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt reads this value as the pixel ratio times a fixed scale, so a ratio of 1 is the scale
        // itself.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        // QPainter refuses to start on an engine whose begin() returns false.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            // The state flags what changed since the last call, so the matrix is kept for all
            // texts drawn until it changes again.
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // The point arrives in painter coordinates. Mapping it gives the height on the paper:
            // under a shift of 101, a baseline at 20 is stored as 121.
            pages.back().push_back({item.text(), m_transform.map(at).y()});
        }
        Type type() const override { return QPaintEngine::User; }

        // The 1 is a size, not an element: one empty page exists from the start, so pages.back()
        // is valid before the first NewPage().
        std::vector<std::vector<DrawnText>> pages{1};

    private:
        QTransform m_transform;
    };

    mutable Engine m_engine;
};

TEST(TablePrinting, EveryPageHasItsPageLineInTheTopMarginAndWholeRows)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Residues"));
    const int rows = 100;
    TTable table(true, rows, 2, &window);
    FakeOwner owner(table, rows, 2);
    for (int row = 0; row < rows; ++row)
        table.setRowHeight(row, 30);
    RecordedPages paper;
    QPainter painter(&paper);
    table.PrintPages(painter, [&paper] { return paper.NewPage(); });
    painter.end();

    // 1000 printable pixels take 33 rows of 30 (990): pages of 33, 33, 33 and 1.
    const std::vector<std::pair<int, int>> expectedRows{{0, 32}, {33, 65}, {66, 98}, {99, 99}};
    // Fatal on a mismatch, because the loop below indexes expectedRows by printed page.
    ASSERT_EQ(paper.Pages().size(), expectedRows.size());
    // Matches cells of column 0 only, such as r33c0, so a row counts once although two columns are
    // printed.
    const QRegularExpression firstColumn(QStringLiteral("^r(\\d+)c0$"));
    for (std::size_t k = 0; k < paper.Pages().size(); ++k) {
        QStringList pageLines;
        std::vector<int> printedRows;
        for (const RecordedPages::DrawnText& drawn : paper.Pages()[k]) {
            if (drawn.text.contains(QLatin1String("page"))) {
                pageLines << drawn.text;
                EXPECT_LT(drawn.baseline, 101) << "the page line stands in the top margin";
            }
            const QRegularExpressionMatch cell = firstColumn.match(drawn.text);
            if (cell.hasMatch()) {
                printedRows.push_back(cell.captured(1).toInt());
                EXPECT_GT(drawn.baseline, 101) << "rows stand below the margin";
            }
        }
        // Comparing the whole list also fails a page with no page line or with two.
        EXPECT_EQ(pageLines, QStringList{QStringLiteral("Residues, page %1 of 4").arg(k + 1)});
        std::vector<int> expected;
        for (int row = expectedRows[k].first; row <= expectedRows[k].second; ++row)
            expected.push_back(row);
        EXPECT_EQ(printedRows, expected) << "page " << k + 1;
    }
}

TEST(TablePrintTitle, NearestCaptionElsePage)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Residues"));
    QWidget middle(&window);
    TTable table(true, 1, 1, &middle);
    // The widget between table and window has no title, so the search goes on to the window.
    EXPECT_EQ(table.PrintTitle(), QStringLiteral("Residues, page "));
    TTable lonely(true, 1, 1);
    EXPECT_EQ(lonely.PrintTitle(), QStringLiteral("Page "));
}

// Counts page objects by scanning the raw bytes of the PDF. An unreadable file gives -1, which no
// expected page count equals.
int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray content = file.readAll();
    int pages = 0;
    for (int at = content.indexOf("/Type /Page"); at >= 0; at = content.indexOf("/Type /Page", at + 1)) {
        // The search text is 11 characters long, so this looks at the character after it: an "s"
        // means a /Pages tree node, not a page.
        if (content.mid(at + 11, 1) != "s")
            ++pages;
    }
    return pages;
}

// Prints the table to a PDF file through the printer dialog, answered as OK.
QString PrintToPdf(TTable& table, const QTemporaryDir& dir, int& pageHeight, bool& wasPrinting)
{
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    testsupport::ScopedModalAnswers answers({QDialog::Accepted});
    // Runs while the dialog is open, when the printer can still be redirected to a file and
    // IsPrinting() can be sampled. Without a dialog, pageHeight and wasPrinting keep the caller's
    // values.
    answers.SetInspector([&](QDialog& dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(printDialog, nullptr);
        QPrinter* printer = printDialog->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        // Both operands are ints, so the quotient is cut to whole pixels per millimetre first:
        // 1202 / 300 gives 4, and 4 * 25.4 = 101.6 becomes 101.
        const int margin = static_cast<int>((printer->height() / printer->heightMM()) * 25.4);
        pageHeight = printer->height() - 2 * margin;
        wasPrinting = table.IsPrinting();
    });
    table.PrintTable();
    return path;
}

TEST(TablePrinting, PrintsEveryRowOnTheComputedNumberOfPagesAndAsksForEachCell)
{
    const int rows = 120;
    TTable table(true, rows, 3);
    FakeOwner owner(table, rows, 3);
    for (int row = 0; row < rows; ++row)
        table.setRowHeight(row, 30);
    table.hideRow(7);
    table.setColumnWidth(1, 0);
    QTemporaryDir dir;
    int pageHeight = 0;
    bool wasPrinting = false;
    // Drops requests made while the table was set up, so that only those of printing are counted.
    owner.m_requests = 0;
    const QString path = PrintToPdf(table, dir, pageHeight, wasPrinting);
    EXPECT_TRUE(wasPrinting);
    EXPECT_FALSE(table.IsPrinting());
    // Keeps perPage from being zero, and stops here if the inspector never set the height.
    ASSERT_GT(pageHeight, 30);
    // Independently: whole 30-pixel rows per page, 119 rows shown.
    const int perPage = pageHeight / 30;
    // Rounds up: with 33 rows per page, (119 + 32) / 33 gives 4 pages.
    const int expectedPages = (119 + perPage - 1) / perPage;
    EXPECT_EQ(PdfPageCount(path), expectedPages);
    EXPECT_EQ(owner.m_requests, 119 * 2) << "one request per printed cell of the two shown columns";
    // A column of width 0 is treated as hidden, so its cells are never asked for.
    EXPECT_EQ(owner.m_requestedColumns.count(1), 0u);
}

TEST(TablePrinting, CancelledDialogOrEmptyTablePrintsNothing)
{
    TTable table(true, 2, 2);
    FakeOwner owner(table, 2, 2);
    {
        // The inner block ends the rejecting answers before PrintToPdf sets up its accepting ones.
        testsupport::ScopedModalAnswers answers({QDialog::Rejected});
        table.PrintTable();
        EXPECT_EQ(answers.Asked().size(), 1u);
    }
    EXPECT_EQ(owner.m_requests, 0);
    EXPECT_FALSE(table.IsPrinting());

    // With both rows hidden there is nothing to print, so even an accepted dialog must cause no
    // cell request.
    table.hideRow(0);
    table.hideRow(1);
    QTemporaryDir dir;
    int pageHeight = 0;
    bool wasPrinting = false;
    PrintToPdf(table, dir, pageHeight, wasPrinting);
    EXPECT_EQ(owner.m_requests, 0);
}

} // namespace
