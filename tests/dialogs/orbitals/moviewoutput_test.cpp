// What the energy-level diagram writes: its data text, pictures of its canvas
// in each format, and a clear message when a file cannot be written.

#include "moviewfixture.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

using moviewtest::Ladder;
using moviewtest::MOViewTest;
using moviewtest::Orbitals;
using testsupport::ScopedModalAnswers;

// Spells out runs of padding by their length, so an expected row shows its column widths. A row is
// 8 + 8 + 20 characters: Blanks(7) + "3" fills the first field, and Blanks(8) + "0.1000000000" or
// Blanks(7) + "-0.2000000000" fills the third.
QByteArray Blanks(int count)
{
    return QByteArray(count, ' ');
}

// Collects what WriteData sends to a device in memory, with no file or dialog. The buffer is
// opened without the text flag, so line ends stay a bare "\n" on each platform and can be compared
// byte for byte.
QByteArray Written(const CMOView& view)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    view.WriteData(&buffer);
    return buffer.data();
}

const QByteArray kHeader = "# MO Energy Levels\n";
// Has no line end of its own, so the expected texts add "\n" after it. The three headings end at
// columns 8, 16 and 36, where the right-aligned values of a row end too.
const QByteArray kColumns = "#    num     occ              Energy";

TEST_F(MOViewTest, TheDataTextListsTheLevelsFromTheTop)
{
    // The energies are given in ascending order and must come out reversed, each row keeping its
    // own number: 0.1 is the third level and heads the list as 3.
    Show(Orbitals({-0.5, -0.2, 0.1}, {2, 2, 0}));
    EXPECT_EQ(Written(*view), kHeader + "#\n#\n# Alpha MOs\n" + kColumns + "\n" + Blanks(7) + "3" + Blanks(7) + "0" +
                                  Blanks(8) + "0.1000000000\n" + Blanks(7) + "2" + Blanks(7) + "2" + Blanks(7) +
                                  "-0.2000000000\n" + Blanks(7) + "1" + Blanks(7) + "2" + Blanks(7) +
                                  "-0.5000000000\n");
}

TEST_F(MOViewTest, TheDataTextHasLabelsBetaOrbitalsAndFrozenCore)
{
    CMOList alpha = Orbitals({-0.5, 0.25}, {1, 0});
    // The blanks around this label must be gone in the text: A1 and B2 both stand right-aligned in
    // a field of ten characters.
    alpha.SetSymmetry(0, QStringLiteral(" A1 "));
    alpha.SetSymmetry(1, QStringLiteral("B2"));
    // Set on the alpha list alone, so the line about frozen core electrons is expected after the
    // alpha rows and not after the beta rows.
    alpha.SetFrozenCoreElectrons(4);
    // No occupations and no labels are given here. The beta rows must therefore read 0 as
    // occupation, and their heading must lack the Symmetry column although the alpha heading has
    // it.
    const CMOList beta = Orbitals({-0.25, 0.5});
    Show(alpha, &beta);
    const QByteArray labelled = "#    num     occ              Energy  Symmetry\n" + Blanks(7) + "2" + Blanks(7) +
                                "0" + Blanks(8) + "0.2500000000" + Blanks(8) + "B2\n" + Blanks(7) + "1" +
                                Blanks(7) + "1" + Blanks(7) + "-0.5000000000" + Blanks(8) + "A1\n";
    const QByteArray betaList = kColumns + "\n" + Blanks(7) + "2" + Blanks(7) + "0" + Blanks(8) + "0.5000000000\n" +
                                Blanks(7) + "1" + Blanks(7) + "0" + Blanks(7) + "-0.2500000000\n";
    EXPECT_EQ(Written(*view), kHeader + "#\n#\n# Alpha MOs\n" + labelled + "#\n# 4 Alpha Frozen Core Electrons\n" +
                                  "#\n#\n# Beta MOs\n" + betaList);
}

// Arranged by occupancy the second MO is shown lowest: the text names the
// MOs the diagram shows, not their positions.
TEST_F(MOViewTest, TheDataTextNamesTheMOsShownInEveryArrangement)
{
    Show(Ladder({0, 2, 0}));
    // The data is sorted first, then the view is switched away from energy order, and Rebuild
    // makes the diagram anew from both before anything is read.
    data->OrderByOccupancy();
    view->SetByEnergy(false);
    view->Rebuild();
    // Makes sure the rearrangement took place, since the row checks below mean something just when
    // MO 2 is the lowest level shown.
    ASSERT_EQ(Alpha(0)->NumberText(), QStringLiteral("2"));
    const QList<QByteArray> lines = Written(*view).split('\n');
    ASSERT_GE(lines.size(), 8);
    // The first 16 characters are the number and the occupation. The energy is left out because
    // the arrangement alone matters here.
    EXPECT_EQ(lines.at(5).left(16), Blanks(7) + "3" + Blanks(7) + "0");
    EXPECT_EQ(lines.at(6).left(16), Blanks(7) + "1" + Blanks(7) + "0");
    EXPECT_EQ(lines.at(7).left(16), Blanks(7) + "2" + Blanks(7) + "2");
}

class MOViewFileTest : public MOViewTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // directory to write to.
        ASSERT_TRUE(m_dir.isValid());
        Show(Ladder({2, 1, 0}));
    }

    QString PathOf(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The file dialog gets the name and filter; later dialogs (the overwrite
    // question, an error box) take the queued answers.
    static void AnswerFileDialog(ScopedModalAnswers& answers, const QString& name, const QString& filter)
    {
        // The name and filter are captured by value because the inspector is called after this
        // function has returned. The cast lets message boxes pass untouched.
        answers.SetInspector([name, filter](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectNameFilter(filter);
                files->selectFile(name);
            }
        });
    }

    QTemporaryDir m_dir;
};

TEST_F(MOViewFileTest, SaveDataReplacesTheChosenFileWithTheText)
{
    const QString path = PathOf(QStringLiteral("levels.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier and much longer file that the levels must replace entirely\n");
    old.close();
    {
        // One answer for each dialog in the order they appear: the file exists already, so
        // accepting its name brings up the overwrite question, which needs the Yes.
        ScopedModalAnswers answers({QDialog::Accepted, QMessageBox::Yes});
        AnswerFileDialog(answers, path, QStringLiteral("Text File (*.txt)"));
        view->SaveData();
        ASSERT_EQ(answers.Asked().size(), 2u) << "the file dialog, then the overwrite question";
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Comparing the whole file shows that nothing of the earlier content is left before or after
    // the levels.
    EXPECT_EQ(old.readAll(), Written(*view));
}

// One export format: the filter picked in the dialog, the file name, and the format expected when
// the file is read back. The last two can differ, as levels.jpg reads back as "jpeg".
struct PictureCase
{
    const char* filter;
    const char* name;
    const char* format; // as the image reader names it; empty for SVG
};

class MOViewPictureTest : public MOViewFileTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(MOViewPictureTest, ExportWritesTheWholeCanvasInTheChosenFormat)
{
    const PictureCase& c = GetParam();
    const QString path = PathOf(QLatin1String(c.name));
    {
        // One answer is enough because the directory is fresh and no overwrite question can come
        // up. A further dialog would raise the count below to 2.
        ScopedModalAnswers answers({QDialog::Accepted});
        AnswerFileDialog(answers, path, QLatin1String(c.filter));
        view->ExportPicture();
        EXPECT_EQ(answers.Asked().size(), 1u) << "no error box";
    }
    ASSERT_TRUE(QFile::exists(path));
    // The expected size comes from the scene, not from the visible part of the view, so a picture
    // of the viewport alone would fail when the sizes differ.
    const QSize canvas = view->scene()->sceneRect().size().toSize();
    // Tests the first character: an empty format string begins with its terminating null and leads
    // to the SVG branch.
    if (*c.format) {
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        // A picture that cannot be decoded is a null image of size 0 x 0, so this line checks the
        // decoding along with the size.
        EXPECT_EQ(reader.read().size(), canvas);
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        EXPECT_TRUE(svg.contains("<svg"));
        // The SVG is checked as text. Its viewBox must start at 0 0 and have the canvas size in
        // whole units.
        EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(canvas.width()).arg(canvas.height()).toLatin1()));
    }
}

// In each case the filter and the file extension name the same format, so these cases do not tell
// which of the two decides.
INSTANTIATE_TEST_SUITE_P(Formats, MOViewPictureTest,
                         ::testing::Values(PictureCase{"Vector Graphic (*.svg)", "levels.svg", ""},
                                           PictureCase{"PNG Raster Image File (*.png)", "levels.png", "png"},
                                           PictureCase{"JPEG Raster Image File (*.jpeg *.jpg)", "levels.jpg", "jpeg"},
                                           PictureCase{"BMP Raster Image File (*.bmp)", "levels.bmp", "bmp"}));

// A name that cannot be written: an existing directory the user agreed to
// overwrite. The message names the file, and the directory stays whole.
TEST_F(MOViewFileTest, AFileThatCannotBeWrittenIsReported)
{
    // Pairs each target with the member function that writes it. Both picture formats are listed
    // to cover a raster and a vector export.
    const struct
    {
        const char* name;
        const char* filter;
        void (CMOView::*save)();
    } cases[] = {{"levels.txt", "Text File (*.txt)", &CMOView::SaveData},
                 {"levels.png", "PNG Raster Image File (*.png)", &CMOView::ExportPicture},
                 {"levels.svg", "Vector Graphic (*.svg)", &CMOView::ExportPicture}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(QLatin1String(c.name));
        // Creates a directory under the very name to be saved, with a child in it. The child shows
        // afterwards whether the directory was removed or replaced.
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
        ScopedModalAnswers answers({QDialog::Accepted, QMessageBox::Yes});
        AnswerFileDialog(answers, path, QLatin1String(c.filter));
        (view.get()->*c.save)();
        // The file dialog, the overwrite question and the error box, in that order, which is why
        // the message is looked for in the last entry.
        ASSERT_EQ(answers.Asked().size(), 3u);
        EXPECT_EQ(answers.Asked().back().caption, QStringLiteral("Can't Write File"));
        EXPECT_EQ(answers.Asked().back().text, path + QStringLiteral(" can't be written."));
        EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    }
}

TEST_F(MOViewFileTest, ACancelledDialogWritesNothing)
{
    // One rejection for each of the two calls below. The count of 2 then shows that neither went
    // on to another dialog.
    ScopedModalAnswers answers({QDialog::Rejected, QDialog::Rejected});
    view->SaveData();
    view->ExportPicture();
    EXPECT_EQ(answers.Asked().size(), 2u);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
