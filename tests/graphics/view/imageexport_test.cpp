// Image export from a real view: each routine captures the view at the
// resolution and writes a file of its type that reads back at the enlarged
// size with the view's colours; a resolution below 1 is refused.

#include "dialogs/images/printdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "testsupport.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <tiffio.h>
#include <vector>

namespace {

using testsupport::ScopedModalAnswers;
using ExportRoutine = void (*)(CGLViewWidget*, const QString&, int, bool);

// A TIFF file through libtiff (the toolkit has no TIFF reader here), other
// types through the toolkit; format receives the reader's name of the type.
QImage ReadBack(const QString& name, QByteArray* format)
{
    if (!name.endsWith(QLatin1String(".tif"))) {
        // The format is asked for before reading, while the reader still stands at the image it
        // describes.
        QImageReader reader(name);
        *format = reader.format();
        return reader.read();
    }
    *format = "tiff";
    TIFF* tiff = TIFFOpen(QFile::encodeName(name).constData(), "r");
    if (!tiff)
        return QImage();
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // One factor is widened first, so the product is not computed in 32 bits, where it could wrap.
    std::vector<uint32_t> raster(size_t(width) * height);
    QImage image;
    // Top-left orientation puts the first raster row at the top, as QImage has it; the plain
    // libtiff call starts at the bottom. If decoding fails, the image stays null and the file is
    // still closed.
    if (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        image = QImage(int(width), int(height), QImage::Format_RGB32);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t p = raster[y * width + x];
                image.setPixel(int(x), int(y), qRgb(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
            }
    }
    TIFFClose(tiff);
    return image;
}

// The suffix of name decides which reader ReadBack uses, and format is what that reader must
// report. The colour flag goes to the routine and also selects the pixel checks.
struct ExportCase
{
    ExportRoutine routine;
    const char* name;
    const char* format;
    bool colour;
};

class ImageExport : public ::testing::TestWithParam<ExportCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedPrefs = GlobalPrefData()->record;
        // Keeps the red background set below as the colour that reaches the file.
        GlobalPrefData()->record.m_ImageCaptureWhiteBackground = false;
        m_view = std::make_unique<CGLViewWidget>();
        m_view->resize(60, 40);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->GetDisplayData()->m_BackgroundColor = QColor(255, 0, 0);
        m_view->updateGL();
    }
    void TearDown() override
    {
        m_view.reset();
        GlobalPrefData()->record = m_savedPrefs;
    }

    QTemporaryDir m_dir;
    CPrefRecord m_savedPrefs;
    std::unique_ptr<CGLViewWidget> m_view;
};

TEST_P(ImageExport, WritesTheViewEnlargedInItsFormat)
{
    const ExportCase& c = GetParam();
    const QString name = QDir(m_dir.path()).filePath(QLatin1String(c.name));
    // Has to exist before the routine runs, so that a message box would be recorded; an empty
    // record then means the export raised none.
    ScopedModalAnswers answers;
    c.routine(m_view.get(), name, 2, c.colour);
    EXPECT_TRUE(answers.Asked().empty());
    // The routine must end the capture state it set on the view.
    EXPECT_EQ(m_view->CaptureKindValue(), RGLWidget::NoCapture);
    QByteArray format;
    const QImage image = ReadBack(name, &format);
    ASSERT_FALSE(image.isNull()) << c.name;
    EXPECT_EQ(format, QByteArray(c.format));
    // The 60 x 40 view at resolution 2 gives 120 x 80, so (60, 40) below is the middle of the
    // enlarged picture.
    EXPECT_EQ(image.size(), QSize(120, 80));
    // Red, or its luminance 0.299 x 255 in grey.
    const QRgb centre = image.pixel(60, 40);
    // The limits leave room for lossy types: a JPEG need not return exactly 255 and 0.
    if (c.colour) {
        EXPECT_GT(qRed(centre), 240);
        EXPECT_LT(qGreen(centre), 15);
    } else {
        EXPECT_NEAR(qRed(centre), 76, 4);
        EXPECT_NEAR(qGreen(centre), 76, 4);
    }
}

// Grey output is checked for one routine using each reader: TIFF through libtiff and PNG through
// the toolkit.
INSTANTIATE_TEST_SUITE_P(Routines, ImageExport,
                         ::testing::Values(ExportCase{CPrintDialog::DoTIFF, "v.tif", "tiff", true},
                                           ExportCase{CPrintDialog::DoTIFF, "g.tif", "tiff", false},
                                           ExportCase{CPrintDialog::DoJPEG, "v.jpg", "jpeg", true},
                                           ExportCase{CPrintDialog::DoBMP, "v.bmp", "bmp", true},
                                           ExportCase{CPrintDialog::DoPNG, "g.png", "png", false},
                                           ExportCase{CPrintDialog::DoJP2, "v.jp2", "jp2", true},
                                           ExportCase{CPrintDialog::DoGIF, "v.gif", "gif", true}));

// Shares the parameterised fixture but runs once, without a table entry, so neither SetUp nor this
// body may call GetParam.
TEST_F(ImageExport, ResolutionZeroIsBadInput)
{
    const QString name = QDir(m_dir.path()).filePath(QStringLiteral("v.bmp"));
    ScopedModalAnswers answers;
    CPrintDialog::DoBMP(m_view.get(), name, 0, true);
    // Must be fatal, because the next line reads the first entry of the record.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("CPrintDialog::DoBMP()\nBad Input"));
    // The refusal has to come before the file is created, so not even an empty one is left behind.
    EXPECT_FALSE(QFile::exists(name));
}

} // namespace
