/*
 * Checks how a table's rows are split over printed pages, how the printed title is chosen, and
 * what printing asks of the table's owner. The page-split cases call PrintPageRows directly with a
 * function giving row heights, so they need no printer. The printing cases run PrintTable through
 * an answered print dialog whose printer is redirected to a PDF file. Page count and owner
 * requests are then compared with numbers worked out in the test.
 */
#include "dialogs/table.h"

#include "fakeowner.h"
#include "testsupport.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Pages = std::vector<std::pair<int, int>>;

TEST(TablePrintPages, ThirtyPixelRowsOnAThousandPixelPage)
{
    // Each pair is the first and last row of a page, both included, so the last page of these 100
    // rows is {99, 99}.
    const Pages pages = PrintPageRows(100, [](int) { return 30; }, 1000, 30);
    // 33 rows fill 990 pixels; a 34th would pass 1000.
    EXPECT_EQ(pages, (Pages{{0, 32}, {33, 65}, {66, 98}, {99, 99}}));
}

TEST(TablePrintPages, HiddenRowsTakeNoSpace)
{
    // Rows 1 and 2 hidden: the first page holds rows 0..4 with three of them shown.
    const Pages pages = PrintPageRows(6, [](int row) { return row == 1 || row == 2 ? 0 : 10; }, 30, 10);
    // Rows 0, 3 and 4 fill the 30 pixels exactly. The hidden rows 1 and 2 widen the index range
    // without using height, and row 5 starts the second page.
    EXPECT_EQ(pages, (Pages{{0, 4}, {5, 5}}));
}

TEST(TablePrintPages, ARowTallerThanThePagePrintsAloneOnAPage)
{
    const Pages pages = PrintPageRows(3, [](int) { return 500; }, 300, 500);
    EXPECT_EQ(pages, (Pages{{0, 0}, {1, 1}, {2, 2}}));
    const Pages leadingHidden = PrintPageRows(3, [](int row) { return row == 0 ? 0 : 500; }, 300, 500);
    // A hidden row 0 has height 0, so row 1 is still the first row to take up space and shares its
    // page.
    EXPECT_EQ(leadingHidden, (Pages{{0, 1}, {2, 2}}));
}

TEST(TablePrintTitle, NearestCaptionElsePage)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Residues"));
    // The middle widget has no title of its own, so the caption must be found further up than the
    // direct parent.
    QWidget middle(&window);
    TTable table(true, 1, 1, &middle);
    EXPECT_EQ(table.PrintTitle(), QStringLiteral("Residues, page "));
    TTable lonely(true, 1, 1);
    EXPECT_EQ(lonely.PrintTitle(), QStringLiteral("Page "));
}

int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray content = file.readAll();
    int pages = 0;
    for (int at = content.indexOf("/Type /Page"); at >= 0; at = content.indexOf("/Type /Page", at + 1)) {
        // The search text is 11 characters long. The character after it tells a page object from
        // the "/Type /Pages" tree node, which is not a page.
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
    answers.SetInspector([&](QDialog& dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(printDialog, nullptr);
        QPrinter* printer = printDialog->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        // The inner division is between whole numbers, so the pixels per millimetre are cut down
        // before 25.4 scales them to an inch. With 3100 pixels over 250 mm that is 12, a margin of
        // 304 and a page height of 2492.
        const int margin = static_cast<int>((printer->height() / printer->heightMM()) * 25.4);
        pageHeight = printer->height() - 2 * margin;
        // Read while the dialog is still open, so it shows that the printing state is already set
        // by then.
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
    // A column of zero width counts as not shown, which leaves two columns to be asked for. The
    // hidden row 7 leaves 119 of the 120 rows.
    table.setColumnWidth(1, 0);
    QTemporaryDir dir;
    int pageHeight = 0;
    bool wasPrinting = false;
    // Cleared after the set-up, so that the counter holds only what printing asks for.
    owner.m_requests = 0;
    const QString path = PrintToPdf(table, dir, pageHeight, wasPrinting);
    EXPECT_TRUE(wasPrinting);
    EXPECT_FALSE(table.IsPrinting());
    ASSERT_GT(pageHeight, 30);
    // Independently: whole 30-pixel rows per page, 119 rows shown.
    const int perPage = pageHeight / 30;
    // Rounds up: with 50 rows per page, (119 + 49) / 50 gives 3 pages.
    const int expectedPages = (119 + perPage - 1) / perPage;
    EXPECT_EQ(PdfPageCount(path), expectedPages);
    EXPECT_EQ(owner.m_requests, 119 * 2) << "one request per printed cell of the two shown columns";
    EXPECT_EQ(owner.m_requestedColumns.count(1), 0u);
}

TEST(TablePrinting, CancelledDialogOrEmptyTablePrintsNothing)
{
    TTable table(true, 2, 2);
    FakeOwner owner(table, 2, 2);
    {
        // The inner scope ends these answers before PrintToPdf below sets up its own.
        testsupport::ScopedModalAnswers answers({QDialog::Rejected});
        table.PrintTable();
        EXPECT_EQ(answers.Asked().size(), 1u);
    }
    EXPECT_EQ(owner.m_requests, 0);
    EXPECT_FALSE(table.IsPrinting());

    // The table still has two rows, but none is visible, so even an accepted print has no cell to
    // ask for.
    table.hideRow(0);
    table.hideRow(1);
    QTemporaryDir dir;
    int pageHeight = 0;
    bool wasPrinting = false;
    PrintToPdf(table, dir, pageHeight, wasPrinting);
    EXPECT_EQ(owner.m_requests, 0);
}

} // namespace
