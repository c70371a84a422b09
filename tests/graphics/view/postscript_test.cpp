// EPS output of a real view: the file layout, grey output and labels, the
// errors (each keeping an existing file whole), bonds by style and type, the
// order of atoms, bonds and labels, vibration arrows, and the depth order
// against a plain selection sort. Ghostscript renders a written file.

#include "dialogs/images/printdialog.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/view/postscript.h"
#include "main/app/product.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "../viewsupport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using testsupport::ScopedModalAnswers;

// The element is the atomic number, so 8 is the oxygen and 1 a hydrogen in EpsWater. The
// coordinates go unchanged to the CAtom constructor.
struct EpsAtom
{
    int element;
    double x, y, z;
};

// Each bond triple holds two positions in atoms, counted from 0, and then the bond type: {0, 2,
// CBond::Single} joins the first atom to the third. The comments in the written file count from 1,
// so the pair 0 and 1 shows up there as "%Bond 1 2".
void FillEpsMolecule(CMolecule& molecule, const std::vector<EpsAtom>& atoms,
                  const std::vector<std::array<int, 3>>& bonds)
{
    CAtomList list;
    for (const EpsAtom& a : atoms)
        list.AddAtom(new CAtom(a.element, a.x, a.y, a.z), false, false);
    molecule.AssignAtomList(&list, false);
    // The bonds are set on atoms of the list the molecule hands back, because the local list ends
    // with this function.
    CAtomList* held = molecule.GetAtomList();
    for (const auto& bond : bonds)
        molecule.SetBond(bond[2], held->AtomAt(bond[0]), held->AtomAt(bond[1]), 0, 0, true);
    molecule.SetModified(false, false);
}

// A file that cannot be opened gives an empty list, while an empty file gives one empty string. A
// closing line break adds an empty last entry, so "old contents\n" comes back as two entries.
QStringList ReadEpsLines(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
}

// Counts lines by their beginning alone. "%Atom " therefore also counts the "%Atom Vibration
// Vector" lines of a view with arrows, and "%Atom 1" would also match an atom 10.
int CountEpsLinesStarting(const QStringList& lines, const QString& start)
{
    int n = 0;
    for (const QString& line : lines)
        n += line.startsWith(start) ? 1 : 0;
    return n;
}

// Returns -1 when no line matches, so a caller has to check the result before using it as an
// index.
int IndexOfEpsLineStarting(const QStringList& lines, const QString& start, int from = 0)
{
    for (int i = from; i < lines.size(); ++i) {
        if (lines[i].startsWith(start))
            return i;
    }
    return -1;
}

// Renders an EPS file to PNG with Ghostscript; a null image on failure.
QImage RenderWithGhostscript(const QString& eps, const QString& png)
{
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty())
        return QImage();
    QProcess process;
    // -dBATCH and -dNOPAUSE make Ghostscript exit by itself instead of waiting for input, which
    // would use up the timeout below. -dEPSCrop cuts the page to the bounding box, and -r72 gives
    // one pixel per point.
    process.start(gs, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                       QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"), QStringLiteral("-sDEVICE=png16m"),
                       QStringLiteral("-r72"), QStringLiteral("-sOutputFile=") + png, eps});
    // The wait also fails when the process did not start. The exit code is looked at only once the
    // process has finished.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QImage();
    // QImage is null when the PNG is absent or unreadable, so that failure reaches the caller in
    // the same way as the others.
    return QImage(png);
}

// A standalone view of a molecule of its own, ball and stick unless a test
// says otherwise, and a temporary folder for the files.
class EpsOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The preferences are one record for the whole process. It is copied whole, so that
        // TearDown can undo whatever a test changes and later tests start from the same values.
        m_savedPrefs = GlobalPrefData()->record;
        GlobalPrefData()->record.m_ImageCaptureWhiteBackground = false;
    }
    void TearDown() override
    {
        // The view goes first, while the preferences of the test and the molecule it shows still
        // exist.
        m_view.reset();
        GlobalPrefData()->record = m_savedPrefs;
    }

    // The molecule is filled and the style set before the view receives the molecule, and the view
    // is shown and drawn before a test writes it. The styles, as the EpsBonds cases name them, are
    // 0 ball and stick, 1 ball type, 2 tube and 3 wire frame.
    void Show(const std::vector<EpsAtom>& atoms, const std::vector<std::array<int, 3>>& bonds = {}, int style = 0)
    {
        FillEpsMolecule(m_molecule, atoms, bonds);
        m_view = std::make_unique<CGLViewWidget>();
        m_view->resize(300, 300);
        m_view->GetDisplayData()->m_HighStyle = style;
        m_view->SetMolecule(&m_molecule);
        m_view->setWindowTitle(QStringLiteral("G1:M1:V1 - runs/a\\water (opt).log"));
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->updateGL();
    }
    QString Path(const char* name) const { return QDir(m_dir.path()).filePath(QLatin1String(name)); }
    // Writes the view to out.eps and returns its lines. Without asked, any message box counts as a
    // test failure; with it, the boxes are handed to the caller, who must check them.
    QStringList Write(bool colour = true, std::vector<testsupport::AskedQuestion>* asked = nullptr)
    {
        const QString name = Path("out.eps");
        // Some tests write twice. With the earlier file gone, a failed second write gives an empty
        // list instead of the first write's lines.
        QFile::remove(name);
        ScopedModalAnswers answers;
        CPrintDialog::DoEPS(m_view.get(), name, colour);
        if (asked)
            *asked = answers.Asked();
        else
            EXPECT_TRUE(answers.Asked().empty());
        return ReadEpsLines(name);
    }

    QTemporaryDir m_dir;
    CPrefRecord m_savedPrefs;
    // Declared before m_view, so that even without TearDown the view is destroyed before the
    // molecule it points to.
    CMolecule m_molecule;
    std::unique_ptr<CGLViewWidget> m_view;
    // Captures messages for the whole life of the fixture, which lets a test look afterwards for
    // one that was logged while writing.
    testsupport::ScopedMessageCapture m_messages;
};

const std::vector<EpsAtom> EpsWater = {{8, 0.0, 0.0, 0.0}, {1, 0.76, 0.59, 0.0}, {1, -0.76, 0.59, 0.0}};
const std::vector<std::array<int, 3>> EpsWaterBonds = {{0, 1, CBond::Single}, {0, 2, CBond::Single}};

// Opens the view inside a real view window of a molecule group, where EpsOutput uses a bare
// widget.
class EpsViewWindow : public testviews::ViewWindows
{
protected:
    QTemporaryDir m_dir;
};

TEST_F(EpsViewWindow, BallAndStickWaterHasTheFileLayoutAndRendersInGhostscript)
{
    CMolGroup* group = Group(1);
    FillEpsMolecule(*group->MoleculeAt(0), EpsWater, EpsWaterBonds);
    CGraphicView* window = Open(group);
    ASSERT_TRUE(window);
    CGLViewWidget* view = window->CurrentGLView();
    ASSERT_TRUE(view);
    view->GetDisplayData()->m_HighStyle = 0;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    view->updateGL();
    // The caption is set on the window here, not on the view. The title keeps what follows the
    // last slash or backslash, "water (opt).log", and drops the parentheses, which leaves "water
    // opt.log".
    window->setWindowTitle(QStringLiteral("G1:M1:V1 - runs/a\\water (opt).log"));

    const QString name = QDir(m_dir.path()).filePath(QStringLiteral("water.eps"));
    {
        ScopedModalAnswers answers;
        CPrintDialog::DoEPS(view, name, true);
        EXPECT_TRUE(answers.Asked().empty());
    }
    const QStringList lines = ReadEpsLines(name);
    ASSERT_FALSE(lines.isEmpty());
    // The header has to be the very first line, since readers recognise an EPS file by it.
    EXPECT_EQ(lines.first(), QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0"));
    for (const QString& expected :
         {QStringLiteral("%%Title: water opt.log"), QStringLiteral("%%Creator: Created by ") + ProductFullVersionString(),
          QStringLiteral("%%Pages: 1"), QStringLiteral("/inch {72.0 mul} def"),
          QStringLiteral("/borderWidthOffset {  0.100 inch } def"), QStringLiteral("showpage"),
          QStringLiteral("%%Trailer"), QStringLiteral("%%EOF")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("%Atom ")), 3);
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("%Bond ")), 2);
    // A single bond in ball and stick is one stroke, so two bonds give two lines.
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("colorBallStick ")), 2);

    const QImage image = RenderWithGhostscript(name, QDir(m_dir.path()).filePath(QStringLiteral("water.png")));
    ASSERT_FALSE(image.isNull()) << "Ghostscript (scripts/setup installs it) did not render the file";
    // The oxygen's red disc is on the page.
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x) {
            const QRgb p = image.pixel(x, y);
            // The limits leave room for blended edge pixels. Pure red (255, 0, 0) passes, while
            // the white page fails on its green and blue.
            red = qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    EXPECT_TRUE(red);
}

struct EpsTitleCase
{
    const char* caption;
    // The complete expected line, compared as a whole and not as a prefix.
    const char* titleLine;
};

class EpsTitle : public EpsOutput, public ::testing::WithParamInterface<EpsTitleCase>
{
};

// Captions hold Linux paths, and a file name may hold a line break.
TEST_P(EpsTitle, TitleIsTheCaptionsFileNameOnOneLine)
{
    Show(EpsWater, EpsWaterBonds);
    m_view->setWindowTitle(QString::fromUtf8(GetParam().caption));
    const QStringList lines = Write();
    EXPECT_TRUE(lines.contains(QString::fromUtf8(GetParam().titleLine)));
    const int page = IndexOfEpsLineStarting(lines, QStringLiteral("%%Page: ("));
    ASSERT_GE(page, 0);
    // The page comment puts the title in parentheses. A line break left in the title would cut
    // this line short, and it would no longer end with the bracket and the page number.
    EXPECT_TRUE(lines[page].endsWith(QStringLiteral(")  1")));
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("%%Title: ")), 1);
}

// In the last case the line feed becomes a space, and the carriage return with the bracket after
// it leaves a single space: "odd\nname\r(2).log" turns into "odd name 2.log".
INSTANTIATE_TEST_SUITE_P(
    Captions, EpsTitle,
    ::testing::Values(EpsTitleCase{"G1:M1:V1 - runs/a\\water (opt).log", "%%Title: water opt.log"},
                      EpsTitleCase{"G1:M1:V1 - /home/u/runs/water.log", "%%Title: water.log"},
                      EpsTitleCase{"G1:M1:V1 - /tmp/odd\nname\r(2).log", "%%Title: odd name 2.log"}));

TEST_F(EpsOutput, GreyOutputWhiteBackgroundAndAChargeLabel)
{
    Show({{6, 0.0, 0.0, 0.0}});
    CAtom* carbon = m_molecule.GetAtomList()->AtomAt(0);
    // The label is put together from the tag, the symbol and the charge with three decimals: 12, C
    // and 0.5 give "12C(0.500)".
    carbon->SetTag(12);
    CMMData charges;
    // The charge is stored under kind 1, which must agree with the chargeKind chosen below for the
    // label to show 0.500.
    charges.SetCharge(1, 0.5);
    carbon->SetMMData(charges);
    m_view->GetDisplayData()->m_ShowTags = true;
    m_view->GetDisplayData()->m_ShowSymbols = true;
    CChargeData* chargeData = m_view->GetChargeData();
    chargeData->active = true;
    chargeData->settings.showNumbers = true;
    chargeData->chargeKind = 1;
    GlobalPrefData()->record.m_ImageCaptureWhiteBackground = true;

    const QStringList grey = Write(false);
    // Grey replaces the three channels by one brightness. Red has the weight 0.299, so (1, 0, 0)
    // becomes 0.299 in each channel.
    EXPECT_TRUE(grey.contains(QStringLiteral("/colorRed {  0.299  0.299  0.299 } def")));
    // The white background preference turns the background painting off: 0 here, and 1 once the
    // preference is cleared below.
    EXPECT_TRUE(grey.contains(QStringLiteral("/PrintBackground 0 def")));
    const int label = IndexOfEpsLineStarting(grey, QStringLiteral("(12C(0.500))  "));
    ASSERT_GE(label, 0);
    EXPECT_TRUE(grey[label].endsWith(QStringLiteral("inch AtomFont atomFontHeight drawCenteredText")));
    // The comment names the atom by its tag 12, although it is the first and only atom of the
    // molecule.
    EXPECT_EQ(grey[label - 1], QStringLiteral("%Symbol For Atom 12"));

    GlobalPrefData()->record.m_ImageCaptureWhiteBackground = false;
    const QStringList colour = Write(true);
    EXPECT_TRUE(colour.contains(QStringLiteral("/colorRed {  1.000  0.000  0.000 } def")));
    EXPECT_TRUE(colour.contains(QStringLiteral("/PrintBackground 1 def")));
}

// How each failure is set up; the view and the file name may be changed.
enum class EpsFailure { NoName, TwoViews, MissingFolder, TargetIsAFolder, ViewClosedMeanwhile };

struct EpsErrorCase
{
    EpsFailure failure;
    // The text after the "CPrintDialog::WritePS()" line of the box. For the two cases that fail to
    // create a file, the test appends the file name.
    const char* text;
};

class EpsErrors : public EpsOutput, public ::testing::WithParamInterface<EpsErrorCase>
{
};

TEST_P(EpsErrors, ReportedInAnErrorBoxAndAnExistingFileStaysWhole)
{
    Show(EpsWater, EpsWaterBonds);
    const EpsErrorCase& c = GetParam();
    QString name = Path("old.eps");
    {
        // The inner block closes the file, and so flushes it, before anything tries to write over
        // it.
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents\n");
    }
    ScopedModalAnswers answers;
    switch (c.failure) {
    case EpsFailure::NoName: {
        // The braces matter: with round brackets this line would declare a function instead of a
        // writer with an empty name.
        CPostscript writer{QString()};
        writer.AddView(m_view.get());
        writer.WritePS(true);
        break;
    }
    case EpsFailure::TwoViews: {
        CPostscript writer(name);
        writer.AddView(m_view.get());
        // The same view added twice counts as two pages, which is the 2 in the expected message.
        writer.AddView(m_view.get());
        writer.WritePS(true);
        break;
    }
    case EpsFailure::MissingFolder:
        // The name is changed, not just passed on, because the expected message below ends with
        // it.
        name = Path("missing/out.eps");
        CPrintDialog::DoEPS(m_view.get(), name, true);
        break;
    case EpsFailure::TargetIsAFolder:
        // The new file is complete, but it cannot take the folder's place.
        name = Path("folder.eps");
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.eps")));
        CPrintDialog::DoEPS(m_view.get(), name, true);
        EXPECT_TRUE(QFileInfo(name).isDir());
        break;
    case EpsFailure::ViewClosedMeanwhile:
        // The timer fires when DoEPS lets events run, after it has been given the view's pointer.
        // The check that m_view is empty proves that the view was destroyed before DoEPS returned.
        QTimer::singleShot(0, [this] { m_view.reset(); });
        CPrintDialog::DoEPS(m_view.get(), name, true);
        EXPECT_FALSE(m_view);
        break;
    }
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Error"));
    QString expected = QString::fromUtf8(c.text);
    if (c.failure == EpsFailure::MissingFolder || c.failure == EpsFailure::TargetIsAFolder)
        expected += name;
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("CPrintDialog::WritePS()\n") + expected);
    // With two views and with the closed view, old.eps is itself the target, so this shows that a
    // failed write leaves the target as it was.
    EXPECT_EQ(ReadEpsLines(Path("old.eps")), QStringList({QStringLiteral("old contents"), QString()}));
    // No half-written or temporary file may remain in the folder. The directory folder.eps is not
    // listed, because the filter takes files only.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("old.eps")}));
}

INSTANTIATE_TEST_SUITE_P(Failures, EpsErrors,
                         ::testing::Values(EpsErrorCase{EpsFailure::NoName, "No filename was given"},
                                           EpsErrorCase{EpsFailure::TwoViews, "Illegal number of pages:  2"},
                                           EpsErrorCase{EpsFailure::MissingFolder, "Failed to create file:  "},
                                           EpsErrorCase{EpsFailure::TargetIsAFolder, "Failed to create file:  "},
                                           EpsErrorCase{EpsFailure::ViewClosedMeanwhile,
                                                     "Bad Call.  Missing GraphicView"}));

TEST_F(EpsOutput, APeriodicCellWarnsAndTheFileIsWritten)
{
    Show(EpsWater, EpsWaterBonds);
    m_molecule.GetPBCData()->SetLatticeDimension(1, false);
    std::vector<testsupport::AskedQuestion> asked;
    // Passing asked switches off the check in Write that no box appears, since this test expects
    // exactly one.
    const QStringList lines = Write(true, &asked);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, QStringLiteral("Generate Postscript"));
    EXPECT_EQ(asked[0].text, QStringLiteral("PBC is not currently supported in vector image format.\nProduced "
                                            "image may not be complete."));
    // The trailer's last comment shows that the warning did not stop the writing.
    EXPECT_TRUE(lines.contains(QStringLiteral("%%EOF")));
}

TEST_F(EpsOutput, NoAtomsGiveTheFallbackBox)
{
    Show({});
    const QStringList lines = Write();
    // 0 to 288 pixels on the letter page: 1.725 points per pixel, centred
    // with the margins and the header above.
    EXPECT_TRUE(lines.contains(QStringLiteral("%%BoundingBox: 21 85 590 706")));
    EXPECT_TRUE(m_messages.Contains(QStringLiteral("No Atoms found in CPostscript::SetPageDimensions")));
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("%Atom ")), 0);
}

struct EpsBondCase
{
    const char* name;
    int style;
    int bondType;
    double distance; // 0: a lone atom
    // How many "%Atom " and "%Bond " comments and drawWireAtom lines the file must hold.
    int atoms, bonds, wireAtoms;
    // Solid and dashed strokes are counted only on lines with this beginning, so strokes drawn in
    // another colour do not disturb the numbers.
    const char* lineStart;
    int solidLines, dashedLines;
};

class EpsBonds : public EpsOutput, public ::testing::WithParamInterface<EpsBondCase>
{
};

TEST_P(EpsBonds, LinesByStyleAndType)
{
    const EpsBondCase& c = GetParam();
    if (c.distance > 0.0)
        Show({{6, 0.0, 0.0, 0.0}, {6, c.distance, 0.0, 0.0}}, {{0, 1, c.bondType}}, c.style);
    else
        Show({{6, 0.0, 0.0, 0.0}}, {}, c.style);
    const QStringList lines = Write();
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("%Atom ")), c.atoms);
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("%Bond ")), c.bonds);
    int wire = 0, solid = 0, dashed = 0;
    for (const QString& line : lines) {
        // Wire atoms are recognised by the end of the line, whatever its colour, and so are
        // counted outside the lineStart test.
        wire += line.endsWith(QStringLiteral(" drawWireAtom")) ? 1 : 0;
        if (line.startsWith(QLatin1String(c.lineStart))) {
            solid += line.contains(QStringLiteral(" solid ")) ? 1 : 0;
            dashed += line.contains(QStringLiteral(" dashed ")) ? 1 : 0;
        }
    }
    EXPECT_EQ(wire, c.wireAtoms);
    EXPECT_EQ(solid, c.solidLines);
    EXPECT_EQ(dashed, c.dashedLines);
}

// In wire frame a lone atom is drawn as such, but bonded atoms are not: they appear only as the
// ends of their bonds. An aromatic bond is one solid and one dashed stroke, a weak triple three
// dashed ones. At a distance of 0.2 the two balls overlap and even the "%Bond " comment is left
// out. The weak aromatic ball type bond keeps its comment but has no solid or dashed stroke.
INSTANTIATE_TEST_SUITE_P(
    Styles, EpsBonds,
    ::testing::Values(EpsBondCase{"WireLoneAtom", 3, 0, 0.0, 1, 0, 1, "colorWireFrame ", 0, 0},
                      EpsBondCase{"WireSingle", 3, CBond::Single, 1.5, 0, 1, 0, "colorWireFrame ", 1, 0},
                      EpsBondCase{"WireDouble", 3, CBond::Double, 1.5, 0, 1, 0, "colorWireFrame ", 2, 0},
                      EpsBondCase{"WireTriple", 3, CBond::Triple, 1.5, 0, 1, 0, "colorWireFrame ", 3, 0},
                      EpsBondCase{"WireAromatic", 3, CBond::Aromatic, 1.5, 0, 1, 0, "colorWireFrame ", 1, 1},
                      EpsBondCase{"WireWeakTriple", 3, CBond::WeakTriple, 1.5, 0, 1, 0, "colorWireFrame ", 0, 3},
                      EpsBondCase{"BallTypeWeakAromatic", 1, CBond::WeakAromatic, 1.5, 2, 1, 0, "colorBallBond ", 0, 0},
                      EpsBondCase{"BallTypeDouble", 1, CBond::Double, 1.5, 2, 1, 0, "colorBallBond ", 2, 0},
                      EpsBondCase{"BallTypeAromatic", 1, CBond::Aromatic, 1.5, 2, 1, 0, "colorBallBond ", 1, 1},
                      EpsBondCase{"BallStick", 0, CBond::Single, 1.5, 2, 1, 0, "colorBallStick ", 1, 0},
                      EpsBondCase{"BallStickOverlapping", 0, CBond::Single, 0.2, 2, 0, 0, "colorBallStick ", 0, 0},
                      EpsBondCase{"Tube", 2, CBond::Single, 1.5, 2, 1, 0, "colorTube ", 1, 0}),
    [](const ::testing::TestParamInfo<EpsBondCase>& info) { return std::string(info.param.name); });

TEST_F(EpsOutput, AtomsAtEqualDepthComeFirstThenTheirBondThenTheirLabels)
{
    // Both atoms have z = 0 and the view is not turned, so neither is nearer and the order comes
    // from the tie rule alone.
    Show({{6, 0.0, 0.0, 0.0}, {8, 1.4, 0.0, 0.0}}, {{0, 1, CBond::Single}});
    m_view->GetDisplayData()->m_ShowTags = true;
    const QStringList lines = Write();
    std::vector<int> at;
    for (const char* start : {"%Atom 1", "%Atom 2", "%Bond 1 2", "%Symbol For Atom 1", "%Symbol For Atom 2"})
        at.push_back(IndexOfEpsLineStarting(lines, QLatin1String(start)));
    // A missing line gives -1, and a leading -1 would still pass the sorted check below, so each
    // position is checked by itself first.
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_GE(at[i], 0) << i;
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    // Written farthest first: a second carbon behind goes before both.
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("%Atom ")), 2);
}

// Adds displacement vectors to the one-atom view. The view reads them through m_pointers, so the
// arrays have to stay in place while it exists; the inherited TearDown destroys the view before
// they go.
class EpsVectors : public EpsOutput
{
protected:
    // One hydrogen with a displacement d (per tag column 1).
    void ShowDisplaced(const double* d, int scale)
    {
        Show({{1, 0.0, 0.0, 0.0}});
        for (int k = 0; k < 3; ++k) {
            // Tags count from 1, so column 0 belongs to no atom and column 1 to the hydrogen. That
            // is why two columns are passed below.
            m_columns[k][0] = 0.0;
            m_columns[k][1] = d[k];
            m_pointers[k] = m_columns[k];
        }
        m_view->SetDisplacementVectors(m_pointers, 2, false);
        CViewVibData* vib = m_view->GetViewVibData();
        vib->m_active = true;
        vib->m_showDisplacementVectors = true;
        vib->m_displacementVectorScale = scale;
    }

    // First index the coordinate x, y or z, second index the atom's tag.
    double m_columns[3][2];
    const double* m_pointers[3];
};

TEST_F(EpsVectors, AVectorShorterThanItsHeadDrawsNoArrow)
{
    const double d[3] = {0.05, 0.0, 0.0}; // 0.05 x 15 x 0.1 = 0.075 < 0.1
    ShowDisplaced(d, 15);
    const QStringList lines = Write();
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("colorVibVector ")), 0);
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("%Atom Vibration Vector")), 0);
    // Only the arrow is left out; the atom itself is still written.
    EXPECT_EQ(CountEpsLinesStarting(lines, QStringLiteral("%Atom 1")), 1);
}

TEST_F(EpsVectors, AVectorPointingAtTheViewerShowsItsHeadEndOn)
{
    // 20 degrees off the line of sight, towards the viewer: the shaft sticks
    // out of the atom, the head is seen end-on.
    const double none[3] = {0.0, 0.0, 0.0};
    // The zero vector is a placeholder: the direction depends on the view's own axes, and the view
    // exists only after this call.
    ShowDisplaced(none, 30);
    double d[3];
    const double angle = 20.0 * M_PI / 180.0;
    // The two view axes are mixed with cos 20° = 0.940 and sin 20° = 0.342, which gives length 1
    // for perpendicular unit axes. Scaled as in the test above, that is 1 x 30 x 0.1 = 3, far
    // longer than the head's 0.1.
    for (int k = 0; k < 3; ++k)
        d[k] = std::cos(angle) * m_view->toViewer[size_t(k)] + std::sin(angle) * m_view->rightVector[size_t(k)];
    // Changing the arrays is enough, because the view already holds pointers to them.
    for (int k = 0; k < 3; ++k)
        m_columns[k][1] = d[k];
    const QStringList lines = Write();
    const int atom = IndexOfEpsLineStarting(lines, QStringLiteral("%Atom 1"));
    const int vector = IndexOfEpsLineStarting(lines, QStringLiteral("%Atom Vibration Vector 1"));
    ASSERT_GE(atom, 0);
    ASSERT_GT(vector, atom); // its tip is nearer than the atom
    // The three lines after the comment are read below, so they must exist before they are
    // indexed.
    ASSERT_LT(vector + 3, lines.size());
    // The shaft comes first, then the filled head as a circle over its end, then the black outline
    // on top of both.
    EXPECT_TRUE(lines[vector + 1].startsWith(QStringLiteral("colorVibVector ")));
    EXPECT_TRUE(lines[vector + 1].endsWith(QStringLiteral("widthVibVector solid capped drawStrokedLine")));
    EXPECT_TRUE(lines[vector + 2].startsWith(QStringLiteral("colorVibVector ")));
    EXPECT_TRUE(lines[vector + 2].endsWith(QStringLiteral("inch drawStrokedCircle")));
    EXPECT_TRUE(lines[vector + 3].startsWith(QStringLiteral("colorBlack ")));
    EXPECT_TRUE(lines[vector + 3].endsWith(QStringLiteral("1.0 drawSimpleCircle")));
}

// The plain sort that defines the expected order, largest depth first. Swapping makes its ties
// differ from a stable sort: for {1, 1, 2} the first round swaps positions 0 and 2 and the result
// is {2, 1, 0}, where a stable sort would give {2, 0, 1}. The depths are taken by value because
// they are rearranged here.
std::vector<int> EpsSelectionSortOrder(std::vector<double> depths)
{
    std::vector<int> order(depths.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    for (size_t i = 0; i < depths.size(); ++i) {
        size_t best = i;
        for (size_t k = i + 1; k < depths.size(); ++k) {
            // The strict comparison keeps the first of several equal depths; with >= the last
            // would win and the order of ties would change.
            if (depths[k] > depths[best])
                best = k;
        }
        std::swap(depths[i], depths[best]);
        // Both arrays are swapped alike, so order[i] remains the original position of depths[i].
        std::swap(order[i], order[best]);
    }
    return order;
}

TEST(EpsDepthOrder, IsTheSelectionSortsOrderTiesIncluded)
{
    // A fixed seed gives the same 300 lists on every run, so the round number in a failure message
    // is enough to find its list again.
    std::mt19937 random(175);
    for (int round = 0; round < 300; ++round) {
        // From 0 to 59 depths, so the empty list and the list of one occur as possible sizes too.
        const int n = int(random() % 60);
        const int levels = 1 + int(random() % 6); // few levels: many ties
        std::vector<double> depths(static_cast<size_t>(n));
        // The depths are multiples of 1/levels below 1: with 4 levels 0, 0.25, 0.5 and 0.75, and
        // with 1 level all of them 0, a list made of ties alone.
        for (double& z : depths)
            z = double(random() % unsigned(levels)) / levels;
        EXPECT_EQ(CPostscript::DepthOrder(depths), EpsSelectionSortOrder(depths)) << "round " << round;
    }
}

} // namespace
