/*
 * Checks how a single message builds its text and picks its message box, and how a list of
 * messages counts, hands out and clears its entries. The report tests let ScopedModalAnswers
 * record the boxes, so that no user is needed. The list tests start from the same four entries,
 * added in SetUp. Taking an entry removes it from the list, so the order of the calls within such
 * a test matters.
 */
#include "utils/core/error.h"

#include "testsupport.h"

#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// The line number starts at -1, and neither -1 nor 0 adds a line to the text; the parts that are
// set are joined with line breaks.
TEST(CError, FullTextPutsTheSourceFirstAndTheLineNumberLast)
{
    CError error(QStringLiteral("Bad atom"), CError::Error);
    EXPECT_EQ(error.GetFullText(), QStringLiteral("Bad atom"));
    error.SetSource(QStringLiteral("ReadAtoms"));
    error.SetLineNumber(12);
    EXPECT_EQ(error.GetFullText(), QStringLiteral("ReadAtoms\nBad atom\nLine Number 12"));

    CError noLine(QStringLiteral("Bad atom"), CError::Error);
    noLine.SetSource(QStringLiteral("ReadAtoms"));
    noLine.SetLineNumber(0);
    EXPECT_EQ(noLine.GetFullText(), QStringLiteral("ReadAtoms\nBad atom"));
}

TEST(CError, TheFirstSourceAndLineNumberStay)
{
    CError error(QStringLiteral("t"), CError::Warning);
    error.SetSource(QStringLiteral("Inner"));
    error.SetSource(QStringLiteral("Outer"));
    error.SetLineNumber(3);
    error.SetLineNumber(8);
    EXPECT_EQ(error.Source(), QStringLiteral("Inner"));
    EXPECT_EQ(error.LineNumber(), 3);

    // Even a line number of -1 set first keeps its place.
    CError unset(QStringLiteral("t"), CError::Warning);
    // Since -1 is also what an untouched message reports, being set cannot be read off the number
    // itself.
    unset.SetLineNumber(-1);
    unset.SetLineNumber(5);
    EXPECT_EQ(unset.LineNumber(), -1);
}

TEST(CError, AppendTextExtendsTheMessage)
{
    auto error = CreateError(QStringLiteral("Cannot open "), CError::Error);
    error->AppendText(QStringLiteral("/w/a.log"));
    EXPECT_EQ(error->Text(), QStringLiteral("Cannot open /w/a.log"));
    EXPECT_EQ(error->Severity(), CError::Error);
    EXPECT_EQ(error->LineNumber(), -1);
}

struct ReportCase
{
    int severity;
    const char* objectName;
    const char* caption;
};

class CErrorReportTest : public ::testing::TestWithParam<ReportCase>
{
};

TEST_P(CErrorReportTest, ShowsTheFullTextInTheBoxOfItsSeverity)
{
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedModalAnswers answers;
    CError error(QStringLiteral("text"), GetParam().severity);
    error.SetSource(QStringLiteral("Source"));
    error.Report();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].objectName, QLatin1String(GetParam().objectName));
    EXPECT_EQ(answers.Asked()[0].caption, QLatin1String(GetParam().caption));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Source\ntext"));
}

// Plain numbers fix which box a code opens: 1 the warning, 2 the information, 3 the error.
INSTANTIATE_TEST_SUITE_P(Severities, CErrorReportTest,
                         ::testing::Values(ReportCase{3, "report_error_mb", "Error"},
                                           ReportCase{1, "report_warning_mb", "Warning"},
                                           ReportCase{2, "report_info_mb", "Information"}));

// 0 and 4 lie just outside the range 1 to 3 on either side.
TEST(CError, OtherSeveritiesShowNothing)
{
    testsupport::ScopedModalAnswers answers;
    CError(QStringLiteral("x"), 0).Report();
    CError(QStringLiteral("x"), 4).Report();
    EXPECT_TRUE(answers.Asked().empty());
}

// Warning A, error B, warning C, information D.
class CErrorListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_list.AddError(QStringLiteral("A"), CError::Warning);
        // The pointer returned refers to the entry inside the list, so a source and line number
        // set afterwards are found by the tests. The entries cover a message with both, one with a
        // source alone and two with neither.
        CError* b = m_list.AddError(QStringLiteral("B"), CError::Error);
        b->SetSource(QStringLiteral("ReadB"));
        b->SetLineNumber(4);
        CError* c = m_list.AddError(QStringLiteral("C"), CError::Warning);
        c->SetSource(QStringLiteral("ReadC"));
        m_list.AddError(QStringLiteral("D"), CError::Information);
    }

    CErrorList m_list;
};

TEST_F(CErrorListTest, CountsBySeverity)
{
    EXPECT_EQ(m_list.CountWarnings(), 2);
    EXPECT_EQ(m_list.CountErrors(), 1);
    EXPECT_EQ(m_list.CountInformations(), 1);
}

TEST_F(CErrorListTest, TakeLastWarningFoldsTheLastWarningAndLeavesTheRest)
{
    // The search goes from the end and passes over D, which is information, to reach C. Folding
    // moves the source into the text: "ReadC" and "C" become "ReadC\nC", with an empty source and
    // line number -1 left.
    auto taken = m_list.TakeLastWarning();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Text(), QStringLiteral("ReadC\nC"));
    EXPECT_EQ(taken->Severity(), CError::Warning);
    EXPECT_TRUE(taken->Source().isEmpty());
    EXPECT_EQ(taken->LineNumber(), -1);
    EXPECT_EQ(m_list.CountWarnings(), 1);
    EXPECT_EQ(m_list.CountErrors(), 1);
    EXPECT_EQ(m_list.CountInformations(), 1);

    // The next one is A, then there is none.
    EXPECT_EQ(m_list.TakeLastWarning()->Text(), QStringLiteral("A"));
    EXPECT_EQ(m_list.TakeLastWarning(), nullptr);
    EXPECT_EQ(m_list.CountErrors(), 1);
}

TEST_F(CErrorListTest, TakeLastErrorAndInformationPickTheirSeverity)
{
    auto error = m_list.TakeLastError();
    ASSERT_TRUE(error);
    // B carries a source and a line number, so this text shows that neither is lost by taking it
    // out.
    EXPECT_EQ(error->GetFullText(), QStringLiteral("ReadB\nB\nLine Number 4"));
    EXPECT_EQ(m_list.TakeLastError(), nullptr);

    auto information = m_list.TakeLastInformation();
    ASSERT_TRUE(information);
    EXPECT_EQ(information->Text(), QStringLiteral("D"));
    EXPECT_EQ(m_list.CountWarnings(), 2);
}

TEST_F(CErrorListTest, TakeLastTakesEntriesFromTheEnd)
{
    // Severity plays no part here: the order is D, C, B, A, the reverse of adding, and then null.
    // C comes out folded just as from TakeLastWarning.
    EXPECT_EQ(m_list.TakeLast()->Text(), QStringLiteral("D"));
    EXPECT_EQ(m_list.TakeLast()->Text(), QStringLiteral("ReadC\nC"));
    EXPECT_EQ(m_list.TakeLast()->Severity(), CError::Error);
    EXPECT_EQ(m_list.TakeLast()->Text(), QStringLiteral("A"));
    EXPECT_EQ(m_list.TakeLast(), nullptr);
}

TEST_F(CErrorListTest, ClearEmptiesTheList)
{
    m_list.Clear();
    EXPECT_EQ(m_list.CountWarnings() + m_list.CountErrors() + m_list.CountInformations(), 0);
    EXPECT_EQ(m_list.TakeLast(), nullptr);
    EXPECT_EQ(m_list.TakeLastError(), nullptr);
}

} // namespace
