// The second engine's input-data writer: keyword lines cut for the engine,
// title and comment, atom labels and lines, chain groups, the refusals, a
// failure that leaves the old file whole, and files that read back.
#include "io/orlex/connectionorlex.h"

#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"
#include "io/orlex/connectionolxdat.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/math/mathutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

struct OlxWriteAtom
{
    int element;
    double x, y, z;
};

void OlxWriteFill(CMolecule& molecule, std::initializer_list<OlxWriteAtom> atoms)
{
    CAtomList& list = *molecule.GetAtomList();
    list.Reset(int(atoms.size()));
    int i = 0;
    for (const OlxWriteAtom& a : atoms) {
        CAtom* atom = list.AtomAt(i);
        atom->Set(a.element, a.x, a.y, a.z);
        // The tag is one more than the index, and the increment also moves the loop on. The writer
        // prints these tags as references, and the read-back test subtracts 1 to get the index
        // again.
        atom->SetTag(++i);
    }
}

// A non-planar chain of five atoms: every row has its own length, angle and
// dihedral.
void OlxWriteFillChain(CMolecule& molecule)
{
    OlxWriteFill(molecule, { { 6, 0.0, 0.0, 0.0 },
                             { 6, 1.53, 0.0, 0.0 },
                             { 8, 2.05, 1.33, 0.0 },
                             { 1, 3.1, 1.4, 0.62 },
                             { 1, -0.4, -0.7, 0.8 } });
}

// The molecule's second-engine job description, as the setup manager makes it.
COrlexDialogData* OlxWriteBindJob(CMolecule& molecule)
{
    // The description returned is the manager's active one, so what a test changes in it
    // afterwards is what the writer sees.
    auto* manager = new CZDDManager;
    molecule.SetZDDManager(manager);
    return manager->ActiveData();
}

QByteArray OlxWriteFileText(const QString& path)
{
    // Opened without text translation, so that a carriage return in the file would be seen. If it
    // cannot be opened the result is empty, and the comparisons fail.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class OlxWriteTest : public ::testing::Test
{
protected:
    QString Path() const { return m_Dir.filePath(QStringLiteral("job.dat")); }
    // Null means the file was written; otherwise the error says why not.
    std::unique_ptr<CError> Write(CMolecule* molecule, bool cartesian, bool checkJob = false)
    {
        return CConnectionOrlex::WriteOlxDat(Path(), cartesian, molecule, checkJob, 0);
    }
    // The file read back by the input-data reader; null when it failed.
    std::unique_ptr<CConnectionOlxDat> ReadBack()
    {
        auto reader = std::make_unique<CConnectionOlxDat>(Path(), CFileOpenInfo(Path(), 1, 0));
        std::unique_ptr<CError> message = reader->TakeResultMessage();
        EXPECT_FALSE(message) << qPrintable(message->Text());
        return message ? nullptr : std::move(reader);
    }
    // The keywords line of the job as the reader gives them back.
    static QString ReadKeywords(COrlexDialogData* job)
    {
        QString keywords;
        job->GetJobText(&keywords, nullptr, nullptr, nullptr, nullptr);
        // The record's route holds the keywords in their expanded form, so the job's text has to
        // be expanded before the two are compared.
        COrlexDialogData::ExpandAbbreviations(keywords);
        return keywords;
    }

    // Answers message boxes raised during a test, so none waits for a user, and keeps what was
    // asked for later checks.
    testsupport::ScopedModalAnswers m_Answers;
    QTemporaryDir m_Dir;
};

} // namespace

// ---- Keyword lines

struct OlxKeywordCase
{
    const char* name;
    QString keywords;
    // False when the keywords cannot be divided into lines; the lines are then not compared.
    bool written;
    QStringList lines;
};

class OlxKeywordLinesTest : public ::testing::TestWithParam<OlxKeywordCase>
{
};

TEST_P(OlxKeywordLinesTest, AreCutAfterTheLastBlankOfEachPiece)
{
    const OlxKeywordCase& c = GetParam();
    QStringList lines;
    EXPECT_EQ(CConnectionOrlex::OrlexKeywordLines(c.keywords, &lines), c.written);
    if (c.written) {
        EXPECT_EQ(lines, c.lines);
    }
}

// Eighty characters with blanks at offsets 10 and 70 only.
const QString OlxEighty = QString(10, QLatin1Char('a')) + QLatin1Char(' ') + QString(59, QLatin1Char('b'))
    + QLatin1Char(' ') + QString(9, QLatin1Char('c'));
// 40 + 1 + 34 characters with the single blank at offset 40: exactly at the length where one line
// is no longer enough.
const QString OlxSeventyFive = QString(40, QLatin1Char('a')) + QLatin1Char(' ') + QString(34, QLatin1Char('b'));

// Each line starts with a blank, and a plus at its end says that another follows. Of the eighty
// characters the first 71 go on line one, up to and including the blank at offset 70, and the nine
// left over on line two. A first word of 75 characters has no blank to cut at, so the keywords are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Keywords, OlxKeywordLinesTest,
    ::testing::Values(
        OlxKeywordCase{ "EightyCharacters", OlxEighty, true,
                        { QLatin1Char(' ') + OlxEighty.left(71) + QLatin1Char('+'),
                          QLatin1Char(' ') + QString(9, QLatin1Char('c')) } },
        OlxKeywordCase{ "ExactlySeventyFiveGoOnTwoLines", OlxSeventyFive, true,
                        { QLatin1Char(' ') + OlxSeventyFive.left(41) + QLatin1Char('+'),
                          QLatin1Char(' ') + QString(34, QLatin1Char('b')) } },
        OlxKeywordCase{ "ShortLineWithoutTrailingBlanks", QStringLiteral("am1 rhf   "), true,
                        { QStringLiteral(" am1 rhf") } },
        OlxKeywordCase{ "FirstWordOfSeventyFive", QString(75, QLatin1Char('x')) + QStringLiteral(" am1"), false, {} }),
    [](const ::testing::TestParamInfo<OlxKeywordCase>& info) { return info.param.name; });

// ---- The file

TEST_F(OlxWriteTest, TitleCommentLabelsAndTheFirstAtomOfAnInternalBlock)
{
    CMolecule molecule;
    OlxWriteFillChain(molecule);
    // The isotope becomes part of the label, which is C13 in the line expected below.
    molecule.GetAtomList()->AtomAt(0)->massData.SetMass(0, 13);
    COrlexDialogData* job = OlxWriteBindJob(molecule);
    // Longer than the writer allows: 199 of the 250 characters reach the file.
    job->m_title = QString(250, QLatin1Char('T'));
    job->m_comment = QStringLiteral("a comment   ");
    ASSERT_FALSE(Write(&molecule, false));

    const QByteArray text = OlxWriteFileText(Path());
    EXPECT_FALSE(text.contains('\r'));
    const QList<QByteArray> lines = text.split('\n');
    QStringList keywordLines;
    // The number of keyword lines depends on the job, so it is worked out with the writer's own
    // function and the other lines are counted from there.
    ASSERT_TRUE(CConnectionOrlex::OrlexKeywordLines(job->m_keywordString, &keywordLines));
    const int k = keywordLines.size();
    // After the keywords come title, comment, five atoms and the end line, k to k + 7; the text
    // behind the last line feed makes one more piece.
    ASSERT_GT(lines.size(), k + 8);
    EXPECT_EQ(lines[k], QByteArray(199, 'T'));
    EXPECT_EQ(lines[k + 1], QByteArray("a comment"));
    // The first atom has nothing to refer to, so its values, flags and references are written as
    // zeros.
    EXPECT_EQ(lines[k + 2], QString::asprintf(" %-11s %11.6f %2d %11.6f %2d %11.6f %2d %4d %4d %4d", "C13", 0.0, 0, 0.0,
                                              0, 0.0, 0, 0, 0, 0)
                                .toLatin1());
    // A later atom: the values measured, whatever kind its row is of.
    const CInternalCoord& row = molecule.GetAtomList()->AtomAt(3)->GetInternalCoord();
    ASSERT_TRUE(row.m_NA && row.m_NB && row.m_NC);
    double values[3];
    int references[3];
    char label[16];
    int flags[3];
    // Line k + 5 is the atom with index 3, as the atoms start at k + 2. Its ten fields must all
    // convert before they are compared.
    ASSERT_EQ(std::sscanf(lines[k + 5].constData(), "%15s %lf %d %lf %d %lf %d %d %d %d", label, &values[0], &flags[0],
                          &values[1], &flags[1], &values[2], &flags[2], &references[0], &references[1],
                          &references[2]),
              10);
    EXPECT_STREQ(label, "H");
    // The file has six decimals, so rounding alone can shift a value by up to 5e-7.
    EXPECT_NEAR(values[0], row.MeasuredValue(0), 1e-6);
    EXPECT_NEAR(values[1], row.MeasuredValue(1), 1e-6);
    EXPECT_NEAR(values[2], row.MeasuredValue(2), 1e-6);
    // A zero dihedral would also match a field that was never filled in; the chain is bent out of
    // the plane to rule that out.
    EXPECT_NE(values[2], 0.0);
    EXPECT_EQ(references[0], row.m_NA->Tag());
    EXPECT_EQ(references[2], row.m_NC->Tag());
    // The end line has the layout of an atom line with 0 as its label, which the reader takes as
    // the end of the block.
    EXPECT_EQ(lines[k + 7], QString::asprintf(" %-11s %11.6f %2d %11.6f %2d %11.6f %2d %4d %4d %4d", "0", 0.0, 0, 0.0,
                                              0, 0.0, 0, 0, 0, 0)
                                .toLatin1());
}

struct OlxRefusalCase
{
    const char* name;
    std::function<void(CMolecule&)> prepare; // with the job bound, or not
    // Whether the writer is asked to compare the job with the molecule first.
    bool checkJob;
    QString text;
};

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second test base.
class OlxWriteRefusalTest : public OlxWriteTest, public ::testing::WithParamInterface<OlxRefusalCase>
{
};

TEST_P(OlxWriteRefusalTest, LeavesTheOldFileWhole)
{
    {
        // The inner block closes the file, so its text is on disk before the writer runs.
        QFile old(Path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the user's input\n");
    }
    // The molecule sits in a group of one, which is what the chain case needs to be refused.
    CMolGroup group(1);
    CMolecule* molecule = group.NewMolecule();
    OlxWriteFill(*molecule, { { 8, 0.0, 0.0, 0.0 }, { 1, 0.96, 0.0, 0.0 }, { 1, -0.24, 0.93, 0.0 } });
    // Runs after the atoms are filled in, since some cases change a flag or remove the atoms
    // again.
    GetParam().prepare(*molecule);
    std::unique_ptr<CError> error = Write(molecule, true, GetParam().checkJob);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), GetParam().text);
    EXPECT_EQ(error->Severity(), CError::Error);
    EXPECT_EQ(error->Source(), QStringLiteral("CConnectionOrlex::WriteOlxDat()"));
    // The refusal must come before the existing file is replaced, whatever its reason.
    EXPECT_EQ(OlxWriteFileText(Path()), QByteArray("the user's input\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, OlxWriteRefusalTest,
    ::testing::Values(
        // No molecule of the program has a job description of the second
        // engine unless a setup manager was bound to it.
        OlxRefusalCase{ "NoJobDescription", [](CMolecule&) {}, false,
                        QStringLiteral("Cannot write requested Orlex input file:  Invalid Job.") },
        OlxRefusalCase{ "JobNotFittingTheMolecule",
                        [](CMolecule& m) {
                            // Job type 0 does not go with a reaction coordinate, which the flag of
                            // -1 on the next line introduces.
                            OlxWriteBindJob(m)->m_jobType = 0;
                            m.GetAtomList()->AtomAt(1)->SetOptFlags(-1, 0, 0);
                        },
                        true, QStringLiteral("Cannot write requested Orlex input file:  Invalid Job.") },
        OlxRefusalCase{ "ChainOfOneMolecule", [](CMolecule& m) { OlxWriteBindJob(m)->m_jobType = 8; }, false,
                        QStringLiteral("Invalid molecule group for Chain.\nMinimum of two geometries required.") },
        OlxRefusalCase{ "NoAtoms", [](CMolecule& m) { OlxWriteBindJob(m); m.GetAtomList()->Reset(0); }, false,
                        QStringLiteral("Cannot write requested Orlex input file:  no atoms.") },
        OlxRefusalCase{ "KeywordTooLongForALine",
                        [](CMolecule& m) { OlxWriteBindJob(m)->m_additionalKeywords = QString(80, QLatin1Char('x')); },
                        false, QStringLiteral("Error writing keywords") }),
    [](const ::testing::TestParamInfo<OlxRefusalCase>& info) { return info.param.name; });

TEST_F(OlxWriteTest, WithoutTheJobCheckAMisfitJobIsWritten)
{
    CMolecule molecule;
    OlxWriteFill(molecule, { { 8, 0.0, 0.0, 0.0 }, { 1, 0.96, 0.0, 0.0 } });
    OlxWriteBindJob(molecule)->m_jobType = 0;
    molecule.GetAtomList()->AtomAt(1)->SetOptFlags(-1, 0, 0);
    // The same mismatch as in the refusal case, but with the check switched off it is no obstacle.
    EXPECT_FALSE(Write(&molecule, true, false));
    EXPECT_TRUE(QFile::exists(Path()));
}

// ---- Read back

TEST_F(OlxWriteTest, ACartesianFileReadsBackAsWritten)
{
    CMolecule molecule;
    // Some coordinates have seven decimals, one more than the file keeps, so the comparison below
    // allows 1e-5.
    OlxWriteFill(molecule, { { 6, 0.1234567, -1.5, 2.25 },
                             { 8, 1.2, 0.0, 0.0 },
                             { 1, -0.9, 0.7654321, 0.3 },
                             { 1, 0.5, 0.5, -0.75 } });
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.AtomAt(0)->massData.SetMass(0, 13);
    atoms.AtomAt(3)->massData.SetMass(0, 2);
    // The three flags differ, so a mix-up between the axes or a lost sign would be noticed.
    atoms.AtomAt(3)->SetOptFlags(1, -1, 0);
    atoms.AtomAt(2)->SetOptFlags(1, 1, 0);
    COrlexDialogData* job = OlxWriteBindJob(molecule);
    job->m_title = QStringLiteral("Round trip");
    ASSERT_FALSE(Write(&molecule, true));

    std::unique_ptr<CConnectionOlxDat> reader = ReadBack();
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->RecordCount(), 1);
    // Records are counted from 1 here, while atoms are counted from 0.
    const CResultData* record = reader->GetResultData(1);
    EXPECT_EQ(record->title, QStringLiteral("Round trip"));
    EXPECT_EQ(record->route, ReadKeywords(job));
    // The list belongs to the reader's record, so the reader has to stay alive as long as this
    // reference is used.
    const CAtomList& read = *record->atomList;
    ASSERT_EQ(read.Count(), atoms.Count());
    for (int i = 0; i < atoms.Count(); ++i) {
        SCOPED_TRACE(i);
        const CAtom* a = atoms.AtomAt(i);
        const CAtom* b = read.AtomAt(i);
        EXPECT_EQ(b->AtomicNumber(), a->AtomicNumber());
        EXPECT_EQ(b->massData.HasMass(0), a->massData.HasMass(0));
        EXPECT_EQ(b->massData.GetMass(0, true, false), a->massData.GetMass(0, true, false));
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(b->GetOptFlag(c), a->GetOptFlag(c));
            EXPECT_NEAR(b->Position()[c], a->Position()[c], 1e-5);
        }
    }
    EXPECT_EQ(read.AtomAt(3)->GetOptFlag(1), -1);
}

TEST_F(OlxWriteTest, AnInternalFileReadsBackWithTheSameLengthsAnglesAndDihedrals)
{
    CMolecule molecule;
    OlxWriteFillChain(molecule);
    OlxWriteBindJob(molecule);
    ASSERT_FALSE(Write(&molecule, false));

    std::unique_ptr<CConnectionOlxDat> reader = ReadBack();
    ASSERT_TRUE(reader);
    const CAtomList& written = *molecule.GetAtomList();
    const CAtomList& read = *reader->GetResultData(1)->atomList;
    ASSERT_EQ(read.Count(), written.Count());
    // Starts with the second atom, as the first has no references.
    for (int i = 1; i < written.Count(); ++i) {
        SCOPED_TRACE(i);
        const CInternalCoord& row = written.AtomAt(i)->GetInternalCoord();
        // Finds the atom of the file that corresponds to a reference of the molecule. The file may
        // place the structure differently in space, so lengths and angles are compared and not
        // positions.
        const auto at = [&read](const CAtom* reference) { return read.AtomAt(reference->Tag() - 1)->Position(); };
        const double* p = read.AtomAt(i)->Position();
        EXPECT_NEAR(CMathUtil::Distance(p, at(row.m_NA), 3), row.MeasuredValue(0), 1e-5);
        // The second atom has just a length and the third no dihedral, so the missing references
        // must be skipped.
        if (row.m_NB) {
            EXPECT_NEAR(CMathUtil::AngleDegrees(p, at(row.m_NA), at(row.m_NB), 3), row.MeasuredValue(1), 1e-4);
        }
        if (row.m_NC) {
            EXPECT_NEAR(CMathUtil::DihedralDegrees(p, at(row.m_NA), at(row.m_NB), at(row.m_NC)),
                        row.MeasuredValue(2), 1e-4);
        }
    }
}

TEST_F(OlxWriteTest, AChainGroupIsWrittenWholeAndReadsBackAsItsGeometries)
{
    CMolGroup group(1);
    for (int m = 0; m < 3; ++m) {
        CMolecule* molecule = group.NewMolecule();
        // The first bond is 0.90, 0.95 and 1.00 in turn, which tells the geometries apart and
        // shows their order after reading.
        OlxWriteFill(*molecule, { { 8, 0.0, 0.0, 0.0 }, { 1, 0.9 + 0.05 * m, 0.0, 0.0 }, { 1, -0.24, 0.93, 0.0 } });
    }
    // The job is bound to the middle molecule alone, and writing that one must still bring out the
    // whole group.
    COrlexDialogData* job = OlxWriteBindJob(*group.MoleculeAt(1));
    job->m_jobType = 8;
    job->m_chainType = 0;
    ASSERT_FALSE(Write(group.MoleculeAt(1), false));

    std::unique_ptr<CConnectionOlxDat> reader = ReadBack();
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->RecordCount(), 3);
    for (int m = 0; m < 3; ++m) {
        const CAtomList& read = *reader->GetResultData(m + 1)->atomList;
        ASSERT_EQ(read.Count(), 3);
        EXPECT_NEAR(CMathUtil::Distance(read.AtomAt(0)->Position(), read.AtomAt(1)->Position(), 3), 0.9 + 0.05 * m,
                    1e-5);
    }
}

TEST_F(OlxWriteTest, AFileThatCannotBeOpenedIsNamed)
{
    CMolecule molecule;
    OlxWriteFill(molecule, { { 8, 0.0, 0.0, 0.0 }, { 1, 0.96, 0.0, 0.0 } });
    OlxWriteBindJob(molecule);
    // The directory does not exist, so opening the file for writing fails.
    const QString path = m_Dir.filePath(QStringLiteral("missing/job.dat"));
    std::unique_ptr<CError> error = CConnectionOrlex::WriteOlxDat(path, true, &molecule, false, 0);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), QStringLiteral("Cannot open file for writing Orlex input data:\n\n") + path);
    // No line of a file is to blame, which the error shows with -1.
    EXPECT_EQ(error->LineNumber(), -1);
}

TEST_F(OlxWriteTest, AMoleculeWithoutInternalCoordinatesIsWrittenCartesianAfterSayingSo)
{
    CMolecule molecule;
    // Four atoms on a line: no reference set gives the last one a dihedral.
    OlxWriteFill(molecule,
                 { { 6, 0.0, 0.0, 0.0 }, { 6, 1.2, 0.0, 0.0 }, { 1, 2.26, 0.0, 0.0 }, { 1, -1.06, 0.0, 0.0 } });
    OlxWriteBindJob(molecule);
    // Falling back to Cartesian coordinates is not a failure, so no error is returned and the user
    // is told in a message box.
    ASSERT_FALSE(Write(&molecule, false));
    ASSERT_FALSE(m_Answers.Asked().empty());
    EXPECT_EQ(m_Answers.Asked().back().caption, QStringLiteral("Writing Orlex input file"));
    EXPECT_TRUE(
        m_Answers.Asked().back().text.endsWith(QStringLiteral("\nWriting Cartesian instead of internal coordinates")));
    std::unique_ptr<CConnectionOlxDat> reader = ReadBack();
    ASSERT_TRUE(reader);
    const CAtomList& read = *reader->GetResultData(1)->atomList;
    ASSERT_EQ(read.Count(), 4);
    // The atom is found at the very x it was given, as in a Cartesian file.
    EXPECT_NEAR(read.AtomAt(3)->Position()[0], -1.06, 1e-6);
}
