// The font chooser: only fonts that really load are offered, each setter
// announces a change exactly when its value changes, and the user's choices
// go through the setters.

#include "dialogs/common/glfontwidget.h"

#include "main/app/gapp.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include "testsupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The path ends with a slash because file names are appended to it directly.
const char GLFontDejaVuDir[] = "/usr/share/fonts/truetype/dejavu/";

// A program folder of its own whose data folder holds the given files (the
// DejaVu fonts copied from the system, any other name as a short text). The
// folder's name has letters outside Latin-1, so a font path handed on as
// Latin-1 would not load. Directories and the shared font list are looked
// up afresh inside the scope and after it.
class GLFontDataFolder
{
public:
    // The old value of VX_DIR is saved in the initialisers, before the body overwrites it. The
    // folder is filled first; only then does the variable point to it and are the remembered
    // directories and font list dropped, so the next lookup finds a complete folder.
    explicit GLFontDataFolder(const QStringList& files)
        : m_previous(qgetenv("VX_DIR"))
        , m_hadPrevious(qEnvironmentVariableIsSet("VX_DIR"))
    {
        m_program = m_root.path() + QStringLiteral("/Программа Ω");
        QDir().mkpath(FontsDir());
        for (const QString& name : files)
            Add(name);
        // The environment holds bytes, so the path is written in the encoding that Qt uses for
        // file names, which keeps its non-Latin letters where that encoding has them.
        qputenv("VX_DIR", QFile::encodeName(m_program));
        GApp::ForgetDirectories();
        GLFontWidget::ForgetFontList();
    }
    // The variable is put back before the remembered values are dropped, so a later lookup reads
    // the old setting. The temporary folder is a member and is removed only after this body has
    // run.
    ~GLFontDataFolder()
    {
        // An unset variable must become unset again; writing back an empty value would leave it
        // defined.
        if (m_hadPrevious)
            qputenv("VX_DIR", m_previous);
        else
            qunsetenv("VX_DIR");
        GApp::ForgetDirectories();
        GLFontWidget::ForgetFontList();
    }
    // A copy would restore the environment a second time, so copying is ruled out.
    GLFontDataFolder(const GLFontDataFolder&) = delete;
    GLFontDataFolder& operator=(const GLFontDataFolder&) = delete;

    static bool HaveDejaVu()
    {
        // One font stands for the whole package: if it is present, the other DejaVu files are
        // expected as well.
        return QFileInfo::exists(QLatin1String(GLFontDejaVuDir) + QStringLiteral("DejaVuSansMono.ttf"));
    }

    QString FontsDir() const { return m_program + QStringLiteral("/data/fonts"); }
    // Native separators are used because the chooser's warnings, which are compared word for word,
    // write paths that way.
    QString PathOf(const QString& name) const { return QDir::toNativeSeparators(FontsDir() + QLatin1Char('/') + name); }

    void Add(const QString& name) const
    {
        const QString target = FontsDir() + QLatin1Char('/') + name;
        // The start of the name decides the content. Any name without the "DejaVu" prefix gets
        // plain text, even one ending in ".ttf", which yields a file that looks like a font and
        // fails to load.
        if (name.startsWith(QLatin1String("DejaVu"))) {
            EXPECT_TRUE(QFile::copy(QLatin1String(GLFontDejaVuDir) + name, target)) << qPrintable(name);
            return;
        }
        QFile text(target);
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Fonts for the labels of the views.\n");
    }

private:
    QTemporaryDir m_root;
    QString m_program;
    QByteArray m_previous;
    bool m_hadPrevious;
};

struct GLFontScanCase
{
    const char* name;
    QStringList files;
    // The fonts expected in the list, in the order shown, which need not be the order in which the
    // files were created.
    QStringList offered;
    QStringList warnedFiles; // in the order they are tried
    QString chosen;
};

class GLFontScan : public ::testing::TestWithParam<GLFontScanCase>
{
};

TEST_P(GLFontScan, OffersTheFontsThatLoadAndWarnsOfTheOthers)
{
    if (!GLFontDataFolder::HaveDejaVu())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const GLFontScanCase& scan = GetParam();
    // The order of these three matters: the folder must be in place before the chooser scans it,
    // and the capture must already run to see the warnings of that scan. They are destroyed in
    // reverse, so the chooser goes first.
    GLFontDataFolder data(scan.files);
    testsupport::ScopedMessageCapture messages;
    GLFontWidget chooser(nullptr, "font_widget");

    EXPECT_EQ(GLFontWidget::FontList(), scan.offered);
    auto* names = chooser.findChild<TComboBox*>(QStringLiteral("name_list"));
    ASSERT_TRUE(names);
    QStringList shown;
    for (int i = 0; i < names->count(); ++i)
        shown << names->itemText(i);
    EXPECT_EQ(shown, scan.offered);
    // The full text of each warning is rebuilt from the file's path, so the check covers the
    // wording, the number and the order of the messages.
    QStringList expected;
    for (const QString& file : scan.warnedFiles)
        expected << QStringLiteral("GLFontWidget:LoadFont( ") + data.PathOf(file) +
                        QStringLiteral(" ) failed, not a valid font!");
    EXPECT_EQ(messages.Messages(), expected);
    EXPECT_EQ(chooser.GetFontFile(), scan.chosen);
    // With no font to offer, the combo is empty while GetFontFile still returns the default name,
    // so the two are compared only when there is a font.
    EXPECT_EQ(names->currentText(), scan.offered.isEmpty() ? QString() : scan.chosen);

    // A second chooser takes the list as it is: nothing is tried again.
    GLFontWidget second(nullptr, "font_widget");
    // The messages are compared with the same list as before, so a second scan would show up as
    // repeated warnings. In a folder without a bad file this check cannot tell.
    EXPECT_EQ(messages.Messages(), expected);
    EXPECT_EQ(second.GetFontFile(), scan.chosen);
}

// In the second case "profont.ttf" exists but holds plain text: it is warned of, not offered, and
// the choice falls to "DejaVuSans.ttf". In the empty folder the default name remains chosen, with
// no warning.
INSTANTIATE_TEST_SUITE_P(
    Folders, GLFontScan,
    ::testing::Values(
        // Only the lower-case read-me is passed over; the upper-case one is
        // tried like any file. The default name is missing, so the first
        // font of the case-sensitive order is chosen.
        GLFontScanCase{"ReadMes",
                       {QStringLiteral("readme.txt"), QStringLiteral("DejaVuSansMono.ttf"), QStringLiteral("README.TXT"),
                        QStringLiteral("DejaVuSans.ttf")},
                       {QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSansMono.ttf")},
                       {QStringLiteral("README.TXT")},
                       QStringLiteral("DejaVuSans.ttf")},
        GLFontScanCase{"DefaultNamePresent",
                       {QStringLiteral("DejaVuSans.ttf"), QStringLiteral("profont.ttf")},
                       {QStringLiteral("DejaVuSans.ttf")},
                       {QStringLiteral("profont.ttf")}, // a text under the font's name
                       QStringLiteral("DejaVuSans.ttf")},
        GLFontScanCase{"Empty", {}, {}, {}, QStringLiteral("profont.ttf")}),
    [](const ::testing::TestParamInfo<GLFontScanCase>& info) { return std::string(info.param.name); });

TEST(GLFontScanLater, AnEmptyFolderIsScannedAgainUntilItYieldsAFont)
{
    if (!GLFontDataFolder::HaveDejaVu())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    GLFontDataFolder data({});
    GLFontWidget chooser(nullptr, "font_widget");
    QSignalSpy changed(&chooser, &GLFontWidget::Changed);
    // There is no font to match or to fall back on, so the default name stays and no change is
    // announced.
    chooser.SetFontFile(QStringLiteral("DejaVuSans.ttf"));
    EXPECT_EQ(chooser.GetFontFile(), QStringLiteral("profont.ttf"));
    EXPECT_EQ(changed.count(), 0);

    // The font list is not forgotten here, so finding the new file shows that an empty result is
    // not kept. The name asked for is still missing, and the only font present is taken instead,
    // which counts as one change.
    data.Add(QStringLiteral("DejaVuSansMono.ttf"));
    chooser.SetFontFile(QStringLiteral("DejaVuSans.ttf"));
    EXPECT_EQ(GLFontWidget::FontList(), QStringList{QStringLiteral("DejaVuSansMono.ttf")});
    EXPECT_EQ(chooser.GetFontFile(), QStringLiteral("DejaVuSansMono.ttf"));
    EXPECT_EQ(chooser.findChild<TComboBox*>(QStringLiteral("name_list"))->currentText(),
              QStringLiteral("DejaVuSansMono.ttf"));
    EXPECT_EQ(changed.count(), 1);
}

// A chooser over two fonts; its controls must always show the stored values.
class GLFontChooserTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body. TearDown still runs and then resets two null
        // pointers, which does nothing.
        if (!GLFontDataFolder::HaveDejaVu())
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        // The folder has to exist before the chooser, which looks for its fonts there.
        data = std::make_unique<GLFontDataFolder>(
            QStringList{QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSansMono.ttf")});
        chooser = std::make_unique<GLFontWidget>(nullptr, "font_widget");
    }
    void TearDown() override
    {
        // The chooser goes first, while its folder and the environment are still in place.
        chooser.reset();
        data.reset();
    }

    template <typename T>
    T* Child(const char* name) const
    {
        auto* child = chooser->findChild<T*>(QLatin1String(name));
        // An ASSERT cannot be used in a function that returns a value, so a missing control is
        // reported by name and null is returned.
        EXPECT_TRUE(child) << name;
        return child;
    }

    void ExpectShown() const
    {
        EXPECT_EQ(Child<TComboBox>("name_list")->currentText(), chooser->GetFontFile());
        EXPECT_EQ(Child<TComboBox>("fontsize_list")->currentText(), QString::number(chooser->GetFontSize()));
        // The texts are indexed by render mode: 0 is Bitmap, 2 Outline, 3 Polygon and 5 Texture.
        // Position 4 is blank to keep Texture at 5.
        const char* const texts[] = {"Bitmap", "Pixmap", "Outline", "Polygon", "", "Texture"};
        EXPECT_EQ(Child<TComboBox>("fontrender_list")->currentText(),
                  QLatin1String(texts[chooser->GetRenderMode()]));
        const QImage swatch = Child<QToolButton>("fontcolor_button")->icon().pixmap(16, 16).toImage();
        // The middle pixel of the 16 by 16 icon is taken, away from any edge the icon may have.
        EXPECT_EQ(swatch.pixelColor(8, 8), chooser->GetColor());
    }

    std::unique_ptr<GLFontDataFolder> data;
    std::unique_ptr<GLFontWidget> chooser;
};

TEST_F(GLFontChooserTest, StartsWithTheDefaultsShown)
{
    // The default "profont.ttf" is not in this folder, so the first of the two fonts is chosen.
    EXPECT_EQ(chooser->GetFontFile(), QStringLiteral("DejaVuSans.ttf"));
    EXPECT_EQ(chooser->GetFontSize(), 18);
    EXPECT_EQ(chooser->GetRenderMode(), int(GLFontWidget::Texture));
    EXPECT_EQ(chooser->GetColor(), QColor(Qt::black));
    ExpectShown();
}

struct GLFontSetterCase
{
    const char* name;
    std::function<void(GLFontWidget&)> before; // not watched
    std::function<void(GLFontWidget&)> act;
    // This and the next three fields give the state after the action, including the values that it
    // must leave alone.
    QString file;
    int size;
    int mode;
    QColor colour;
    // How often Changed must be emitted by the action alone.
    int changes;
};

class GLFontSetter : public GLFontChooserTest, public ::testing::WithParamInterface<GLFontSetterCase>
{
};

TEST_P(GLFontSetter, StoresShowsAndAnnouncesOnlyRealChanges)
{
    const GLFontSetterCase& step = GetParam();
    if (step.before)
        step.before(*chooser);
    // The spy is created after the preparation, so signals from that step are not counted.
    QSignalSpy changed(chooser.get(), &GLFontWidget::Changed);
    step.act(*chooser);
    EXPECT_EQ(chooser->GetFontFile(), step.file);
    EXPECT_EQ(chooser->GetFontSize(), step.size);
    EXPECT_EQ(chooser->GetRenderMode(), step.mode);
    EXPECT_EQ(chooser->GetColor(), step.colour);
    EXPECT_EQ(changed.count(), step.changes);
    ExpectShown();
}

const QString GLFontSans = QStringLiteral("DejaVuSans.ttf");
const QString GLFontMono = QStringLiteral("DejaVuSansMono.ttf");

// A name that is not found, which includes one differing only in case, selects the first font;
// that is a change only if another font was chosen before. Size 3 is stored as 6 and announced
// once, and setting 6 afterwards is no change. Mode 9 is tried after Outline, so keeping 2 shows
// that the old mode stays rather than the default 5 coming back.
INSTANTIATE_TEST_SUITE_P(
    Values, GLFontSetter,
    ::testing::Values(
        GLFontSetterCase{"PathTakesItsFileName", nullptr,
                         [](GLFontWidget& w) { w.SetFontFile(QStringLiteral("/usr/x/DejaVuSansMono.ttf")); },
                         GLFontMono, 18, 5, Qt::black, 1},
        GLFontSetterCase{"NameDiffersInCase", nullptr,
                         [](GLFontWidget& w) { w.SetFontFile(QStringLiteral("dejavusansmono.ttf")); }, GLFontSans,
                         18, 5, Qt::black, 0},
        GLFontSetterCase{"UnknownNameKeepsTheFirstFontChosen", nullptr,
                         [](GLFontWidget& w) { w.SetFontFile(QStringLiteral("none.ttf")); }, GLFontSans, 18, 5,
                         Qt::black, 0},
        GLFontSetterCase{"UnknownNameFallsBackToTheFirstFont",
                         [](GLFontWidget& w) { w.SetFontFile(GLFontMono); },
                         [](GLFontWidget& w) { w.SetFontFile(QStringLiteral("none.ttf")); }, GLFontSans, 18, 5,
                         Qt::black, 1},
        GLFontSetterCase{"SizeBelowSixIsRaised", nullptr, [](GLFontWidget& w) { w.SetFontSize(3); }, GLFontSans, 6, 5,
                         Qt::black, 1},
        GLFontSetterCase{"RaisedSizeSetAgain", [](GLFontWidget& w) { w.SetFontSize(3); },
                         [](GLFontWidget& w) { w.SetFontSize(6); }, GLFontSans, 6, 5, Qt::black, 0},
        GLFontSetterCase{"ExtrudedIsNeverTaken", nullptr,
                         [](GLFontWidget& w) { w.SetRenderMode(GLFontWidget::Extruded); }, GLFontSans, 18, 5,
                         Qt::black, 0},
        GLFontSetterCase{"UnknownModeIsNeverTaken", [](GLFontWidget& w) { w.SetRenderMode(GLFontWidget::Outline); },
                         [](GLFontWidget& w) { w.SetRenderMode(9); }, GLFontSans, 18, 2, Qt::black, 0},
        GLFontSetterCase{"Bitmap", nullptr, [](GLFontWidget& w) { w.SetRenderMode(GLFontWidget::Bitmap); },
                         GLFontSans, 18, 0, Qt::black, 1},
        GLFontSetterCase{"InvalidColourIsIgnored", nullptr, [](GLFontWidget& w) { w.SetColor(QColor()); }, GLFontSans,
                         18, 5, Qt::black, 0},
        GLFontSetterCase{"Colour", nullptr, [](GLFontWidget& w) { w.SetColor(QColor(0, 128, 255)); }, GLFontSans, 18,
                         5, QColor(0, 128, 255), 1},
        GLFontSetterCase{"EveryValueAgain", nullptr,
                         [](GLFontWidget& w) {
                             // All four setters get the value already stored, and together they
                             // must emit nothing.
                             w.SetFontFile(QStringLiteral("DejaVuSans.ttf"));
                             w.SetFontSize(18);
                             w.SetRenderMode(GLFontWidget::Texture);
                             w.SetColor(Qt::black);
                         },
                         GLFontSans, 18, 5, Qt::black, 0}),
    [](const ::testing::TestParamInfo<GLFontSetterCase>& info) { return std::string(info.param.name); });

struct GLFontUserCase
{
    const char* name;
    // The action also receives the scripted answers, so a case can look at the questions asked
    // right after its input.
    std::function<void(GLFontChooserTest&, testsupport::ScopedModalAnswers&)> act;
    // The results given to the dialogs that the action raises; empty where no answer is scripted.
    std::deque<int> answers;
    int size;
    int mode;
    QColor colour;
    int changes;
    QStringList asked; // the dialogs the chooser raised
};

class GLFontUser : public GLFontChooserTest, public ::testing::WithParamInterface<GLFontUserCase>
{
public:
    void TypeSize(const QString& text) const
    {
        RInputField* field = Child<RInputField>("font_size");
        field->setFocus();
        // Selecting the old text first makes the typing replace it: "20" over "18" gives 20 and
        // not a longer number. Return then commits the entry.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents(); // the refusal's warning is deferred
    }
};

TEST_P(GLFontUser, ChoicesGoThroughTheSetters)
{
    const GLFontUserCase& use = GetParam();
    testsupport::ScopedModalAnswers answers(use.answers);
    // The inspector sees the colour dialog before it is answered. It checks that the dialog opens
    // on the current colour and then picks red in both colour cases, so the cancelled one shows
    // that a picked colour is dropped.
    answers.SetInspector([](QDialog& dialog) {
        if (auto* colours = qobject_cast<QColorDialog*>(&dialog)) {
            EXPECT_EQ(colours->currentColor(), QColor(Qt::black));
            colours->setCurrentColor(Qt::red);
        }
    });
    QSignalSpy changed(chooser.get(), &GLFontWidget::Changed);
    use.act(*this, answers);
    EXPECT_EQ(chooser->GetFontSize(), use.size);
    EXPECT_EQ(chooser->GetRenderMode(), use.mode);
    EXPECT_EQ(chooser->GetColor(), use.colour);
    EXPECT_EQ(changed.count(), use.changes);
    QStringList asked; // a message box by its caption, other dialogs by name
    for (const testsupport::AskedQuestion& question : answers.Asked())
        asked << (question.text.isEmpty() ? question.objectName : question.caption);
    EXPECT_EQ(asked, use.asked);
    ExpectShown();
}

INSTANTIATE_TEST_SUITE_P(
    Controls, GLFontUser,
    ::testing::Values(
        GLFontUserCase{"SizeTyped",
                       [](GLFontChooserTest& t, testsupport::ScopedModalAnswers&) {
                           // The case type is declared before GLFontUser, so its actions take the
                           // base fixture. The cast is valid because the test body passes itself,
                           // and it gives access to TypeSize.
                           static_cast<GLFontUser&>(t).TypeSize(QStringLiteral("20"));
                       },
                       {}, 20, 5, Qt::black, 1, {}},
        GLFontUserCase{"SizeBelowSixRefused",
                       [](GLFontChooserTest& t, testsupport::ScopedModalAnswers& answers) {
                           // A size typed by the user is refused when below six and the old 18
                           // stays, unlike SetFontSize, which raises such a value to 6.
                           static_cast<GLFontUser&>(t).TypeSize(QStringLiteral("4"));
                           // A fatal check, because the next line reads the first question and
                           // there must be one.
                           ASSERT_EQ(answers.Asked().size(), 1u);
                           EXPECT_TRUE(answers.Asked()[0].text.contains(QLatin1String("\"Font Size\"")))
                               << qPrintable(answers.Asked()[0].text);
                       },
                       {}, 18, 5, Qt::black, 0, {QStringLiteral("Invalid Field Entry")}},
        GLFontUserCase{"SizeFromTheList",
                       [](GLFontChooserTest& t, testsupport::ScopedModalAnswers&) {
                           auto* sizes = t.Child<TComboBox>("fontsize_list");
                           sizes->setCurrentIndex(sizes->findText(QStringLiteral("36")));
                           // Setting the index from code does not emit activated, which Qt keeps
                           // for choices made by the user, so it is emitted by hand.
                           emit sizes->activated(sizes->currentIndex());
                       },
                       {}, 36, 5, Qt::black, 1, {}},
        GLFontUserCase{"PolygonChosen",
                       [](GLFontChooserTest& t, testsupport::ScopedModalAnswers&) {
                           auto* render = t.Child<TComboBox>("fontrender_list");
                           render->setFocus();
                           // The key press counts as a user's choice, so no signal has to be
                           // emitted by hand. The list is not in the order of the mode values:
                           // Polygon, mode 3, comes right after Texture, mode 5.
                           QTest::keyClick(render, Qt::Key_Down); // from "Texture" to the next entry
                       },
                       {}, 18, 3, Qt::black, 1, {}},
        GLFontUserCase{"ColourAccepted",
                       [](GLFontChooserTest& t, testsupport::ScopedModalAnswers&) {
                           QTest::mouseClick(t.Child<QToolButton>("fontcolor_button"), Qt::LeftButton);
                       },
                       {QDialog::Accepted}, 18, 5, Qt::red, 1, {QStringLiteral("color_dialog")}},
        GLFontUserCase{"ColourCancelled",
                       [](GLFontChooserTest& t, testsupport::ScopedModalAnswers&) {
                           // The dialog is left with red selected but rejected, so the colour must
                           // stay black and nothing may be announced.
                           QTest::mouseClick(t.Child<QToolButton>("fontcolor_button"), Qt::LeftButton);
                       },
                       {QDialog::Rejected}, 18, 5, Qt::black, 0, {QStringLiteral("color_dialog")}}),
    [](const ::testing::TestParamInfo<GLFontUserCase>& info) { return std::string(info.param.name); });

// Each label's mnemonic leads to the control behind it.
TEST_F(GLFontChooserTest, LabelsLeadToTheirControls)
{
    // Each pair holds a label's text, with its mnemonic sign, and the object name of the control
    // it must lead to.
    const std::vector<std::pair<QString, const char*>> buddies = {
        {QStringLiteral("&Font File:"), "name_list"},
        {QStringLiteral("&Size:"), "fontsize_list"},
        {QStringLiteral("&Render:"), "fontrender_list"},
        {QStringLiteral("&Color ="), "fontcolor_button"},
    };
    const QList<QLabel*> labels = chooser->findChildren<QLabel*>();
    for (const auto& buddy : buddies) {
        QLabel* found = nullptr;
        for (QLabel* label : labels) {
            if (label->text() == buddy.first)
                found = label;
        }
        // Stops here if no label has this text, since the next line reads the label's buddy.
        ASSERT_TRUE(found) << qPrintable(buddy.first);
        EXPECT_EQ(found->buddy(), chooser->findChild<QWidget*>(QLatin1String(buddy.second))) << buddy.second;
    }
}

} // namespace
