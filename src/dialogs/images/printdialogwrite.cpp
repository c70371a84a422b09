/*
 * Captures a view and writes it as an image file of the type asked for. TIFF and JPEG exports take
 * raw bottom-up pixels through CaptureAndWritePixels, the other bitmap types take a QImage through
 * CaptureAndWriteImage, and EPS is drawn by CPostscript without a capture. The writers hand back
 * an error or a false result, which the two capture routines report under the name of the export
 * routine. WriteImageFile offers the QImage writers to callers that already have a picture, and
 * there the caller does the reporting.
 */
#include "dialogs/images/printdialog.h"

#include "dialogs/images/jp2imagehandler.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/view/postscript.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/error.h"
#include "utils/core/writemoviethread.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPointer>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <jpeglib.h>
#include <tiffio.h>
#include <unistd.h>

namespace {

const char DescribedProduct[] = "Velorix";

std::unique_ptr<CError> ErrorFrom(const QString& text, const char* source)
{
    // Builds the error without showing it; the caller owns it and decides whether to report it.
    std::unique_ptr<CError> error = CreateError(text, CError::Error);
    error->SetSource(QLatin1String(source));
    return error;
}

void ReportWriteError(const QString& text, const char* source)
{
    ErrorFrom(text, source)->Report();
}

// Sets the view's capture mark around one capture.
class CaptureMark
{
public:
    // The destructor sets NoCapture instead of the former kind, so two marks on one view do not
    // nest: the inner one would end the outer one's capture.
    explicit CaptureMark(CGLViewWidget* view) : m_view(view) { m_view->SetCaptureKind(RGLWidget::ImageCapture); }
    ~CaptureMark() { m_view->SetCaptureKind(RGLWidget::NoCapture); }
    CaptureMark(const CaptureMark&) = delete;
    CaptureMark& operator=(const CaptureMark&) = delete;

private:
    CGLViewWidget* m_view;
};

// Writes through a file opened here; when writing fails the partial file is
// removed (a file that could not be opened is left as it was).
bool WriteThroughFile(const QString& fileName, const std::function<bool(QIODevice*)>& write)
{
    QFile file(fileName);
    // Opening empties an existing file, which is why the callers finish their coding before they
    // come here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool written = write(&file);
    // The flush stands first so that it runs even after a failed write.
    written = file.flush() && written;
    file.close();
    // Closing can bring up a last error, so the file's state is asked for once more afterwards.
    written = written && file.error() == QFileDevice::NoError;
    if (!written)
        file.remove();
    return written;
}

// The toolkit codes into memory first: its PNG coder loses memory when a
// file write fails under it, and a file write of our own can fail cleanly.
bool EncodeWithToolkit(const QImage& image, const char* format, QByteArray* coded)
{
    QBuffer buffer(coded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image);
}

bool WriteAll(QIODevice* device, const QByteArray& bytes)
{
    // A short count means failure, as does the -1 that a device returns on an error.
    return device->write(bytes) == bytes.size();
}

bool WriteWithToolkit(const QImage& image, const QString& fileName, const char* format)
{
    QByteArray coded;
    // A picture the toolkit cannot code ends here, before the target is opened and emptied.
    if (!EncodeWithToolkit(image, format, &coded))
        return false;
    return WriteThroughFile(fileName, [&](QIODevice* device) { return WriteAll(device, coded); });
}

// JPEG 2000 goes through our own handler, whatever other handler the
// toolkit may have found for the format. Coded in memory first, so that an
// image the coder refuses leaves an existing file as it was.
bool WriteJpeg2000(const QImage& image, const QString& fileName)
{
    QByteArray coded;
    QBuffer buffer(&coded);
    buffer.open(QIODevice::WriteOnly);
    // False asks for the JP2 file format; the plugin passes true for the bare "j2k" codestream.
    CJp2ImageHandler handler(false);
    handler.setDevice(&buffer);
    handler.setFormat("jp2");
    if (!handler.write(image))
        return false;
    return WriteThroughFile(fileName, [&](QIODevice* device) { return WriteAll(device, coded); });
}

// ---- JPEG through libjpeg

struct JpegErrorManager
{
    // Must stay the first member: ReturnToCompressor casts libjpeg's pointer to this part back to
    // the whole structure, which holds just for equal addresses.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's own error exit, which would end the program. Such a handler must not return
// to the library, so it prints the message and jumps back into CompressRows.
void ReturnToCompressor(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Only plain C objects live in this function, so the jump of libjpeg's error
// exit passes over no destructor.
bool CompressRows(std::FILE* file, int quality, bool colour, const unsigned char* pixels, int height, int width)
{
    jpeg_compress_struct info;
    JpegErrorManager errors;
    // The error manager has to be in place before the compressor is created, because creation can
    // already raise an error.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ReturnToCompressor;
    // Gives 0 when the jump point is set and 1 when an error comes back to it. The compressor is
    // then released here, while the file stays open for the caller to close.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = colour ? 3 : 1;
    info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on the input colour space set above, and they include a quality, so the
    // caller's quality must come after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Rows lie next to each other without padding: 10 colour pixels take 30 bytes.
    const size_t rowBytes = size_t(width) * size_t(colour ? 3 : 1);
    while (info.next_scanline < info.image_height) {
        // The buffer is bottom-up: the first row written is its last.
        JSAMPROW row = const_cast<unsigned char*>(pixels) + size_t(height - 1 - int(info.next_scanline)) * rowBytes;
        // The call moves next_scanline on, which drives the loop. With a height of 3, the rows are
        // taken from the buffer in the order 2, 1, 0.
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out what the compressor still holds, so a failure here also arrives through the jump
    // above.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// A GIF export's temporary PNG: beside the target, its name with ".png",
// never the target itself nor an existing file ("x" goes before ".png" until
// a name is free). Made exclusively and private, following no link. Empty
// when no name can be made; descriptor receives the open file.
QString CreateTemporaryPng(const QString& target, int* descriptor)
{
    // For "a.gif" the names tried are "a.png", "ax.png", "axx.png" and so on. For a target "a.png"
    // the first name is skipped, as it is the target.
    QString name = target;
    ChangeFileExtension(name, QStringLiteral(".png"));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (!SameFile(name, target) && name != target) {
            // O_EXCL makes the test for an existing file and the creation a single step, so no
            // other process can put a file there in between.
            const int fd = ::open(QFile::encodeName(name).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            // A target that is a link to a missing file resolves only now:
            // writing the target would then overwrite the temporary.
            if (fd >= 0 && !SameFile(name, target)) {
                *descriptor = fd;
                return name;
            }
            if (fd >= 0) {
                ::close(fd);
                // The file just made turned out to be the target itself, so it is taken away again
                // and the search goes on with a longer name.
                QFile::remove(name);
            } else if (errno != EEXIST) {
                // Errors other than an existing name, such as a directory that cannot be written,
                // end the search instead of being met again with further names.
                return QString();
            }
        }
        const int dot = name.lastIndexOf(QLatin1String(".png"));
        if (dot < 0)
            return QString();
        name.insert(dot, QLatin1Char('x'));
    }
    return QString();
}

// Goes through a PNG because the GIF itself is made by ConvertImageFile, which works from file to
// file. The temporary is removed whether the coding, the saving or the conversion fails, or none
// of them.
bool WriteGIF(const QImage& image, const QString& fileName)
{
    int descriptor = -1;
    const QString temporary = CreateTemporaryPng(fileName, &descriptor);
    if (temporary.isEmpty())
        return false;
    QByteArray coded;
    // A failed coding does not return at once: the descriptor must still be closed and the
    // temporary removed below.
    bool saved = EncodeWithToolkit(image, "PNG", &coded);
    {
        QFile file;
        // When the open succeeds, QFile takes over the descriptor and closes it; otherwise it is
        // still ours to close. The inner block makes sure that the file is complete and closed
        // before the converter reads it.
        if (file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            saved = saved && WriteAll(&file, coded) && file.flush();
            file.close();
            saved = saved && file.error() == QFileDevice::NoError;
        } else {
            ::close(descriptor);
        }
    }
    // The formats are named, so neither name is read as a format or a pipe.
    const bool converted = saved && ConvertImageFile(QStringLiteral("png:") + temporary,
                                                     QStringLiteral("gif:") + fileName);
    // The converter has finished with the PNG by now, so its result is already fixed.
    QFile::remove(temporary);
    return converted;
}

using PixelWriter = std::unique_ptr<CError> (*)(const QString&, bool, const unsigned char*, int, int);

void CaptureAndWritePixels(CGLViewWidget* view, const QString& fileName, int resolution, bool colour,
                           PixelWriter write, const char* source)
{
    // A resolution below 1 would give an empty or negative picture size.
    if (!view || fileName.isEmpty() || resolution < 1) {
        ReportWriteError(QStringLiteral("Bad Input"), source);
        return;
    }
    // Taken before the grab, during which events can run and resize the view; the writer needs the
    // size the pixels were read at. A view of 640 by 480 at resolution 2 gives 1280 by 960.
    const int width = resolution * view->viewWidth, height = resolution * view->viewHeight;
    unsigned char* pixels = nullptr;
    {
        // The mark lasts for the grab alone and is gone before a file is written or an error box
        // opens.
        CaptureMark mark(view);
        pixels = view->GrabPixels(resolution, colour, true);
    }
    std::unique_ptr<CError> error;
    if (!pixels) {
        error = CreateError(QStringLiteral("Failure allocating memory for pixel buffer"), CError::Error);
    } else {
        error = write(fileName, colour, pixels, height, width);
        // The buffer is handed over by the grab and comes from malloc, so it is released here
        // after success and failure alike.
        std::free(pixels);
    }
    if (error) {
        // Overwrites the source the writer set: a JPEG failure is reported as from
        // "CPrintDialog::DoJPEG()", not "CPrintDialog::WriteJPEG()".
        error->SetSource(QLatin1String(source));
        error->Report();
    }
}

// Fits WriteJPEG to the PixelWriter signature, which has no room for a quality.
std::unique_ptr<CError> WriteJPEGAt95(const QString& fileName, bool colour, const unsigned char* pixels, int height,
                                      int width)
{
    return CPrintDialog::WriteJPEG(fileName, 95, colour, pixels, height, width);
}

using ImageWriter = bool (*)(const QImage&, const QString&);

// The counterpart of CaptureAndWritePixels for writers that take a QImage. They return just true
// or false, so one general text covers whatever went wrong while writing.
void CaptureAndWriteImage(CGLViewWidget* view, const QString& fileName, int resolution, bool colour,
                          ImageWriter write, const char* source)
{
    if (!view || fileName.isEmpty() || resolution < 1) {
        ReportWriteError(QStringLiteral("Bad Input"), source);
        return;
    }
    QImage image;
    {
        // The image must outlive the block, so it is declared outside, while the mark ends with
        // it.
        CaptureMark mark(view);
        image = view->GrabImage(resolution, colour, false, true);
    }
    if (image.isNull()) {
        ReportWriteError(QStringLiteral("Failure capturing view image"), source);
        return;
    }
    if (!write(image, fileName))
        ReportWriteError(QStringLiteral("Failure writing image file"), source);
}

} // namespace

std::unique_ptr<CError> write_TIFF_file(const QString& fileName, bool colour, const unsigned char* pixels,
                                        int height, int width)
{
    // The error names DoTIFF even when the movie export is the caller, since that caller looks
    // only at whether an error came back.
    const char* source = "CPrintDialog::DoTIFF()";
    const QByteArray encoded = QFile::encodeName(fileName);
    TIFF* tiff = TIFFOpen(encoded.constData(), "w");
    if (!tiff)
        return ErrorFrom(QStringLiteral("Failed to open file:  ") + fileName, source);

    const int samples = colour ? 3 : 1;
    const QByteArray description = QByteArray(DescribedProduct) + " TIFF output";
    TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, description.constData());
    // Grey samples count up from black at 0, as in the captured pixels.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, colour ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Matches the loop below, which turns the bottom-up buffer over and writes the top row first.
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);

    const size_t rowBytes = size_t(width) * size_t(samples);
    bool written = true;
    for (int i = 0; i < height && written; ++i) {
        // With a height of 3, row 0 of the file comes from buffer row 2 and row 2 from buffer row
        // 0.
        auto* row = const_cast<unsigned char*>(pixels) + size_t(height - 1 - i) * rowBytes;
        if (TIFFWriteScanline(tiff, row, uint32_t(i), 0) < 0) {
            std::fprintf(stderr, "write_TIFF_file: error writing a scanline\n");
            written = false;
        }
    }
    // TIFFClose returns no result, so the flush is where a late write error can still be seen. It
    // stands first so that it also runs after a failed row.
    written = TIFFFlush(tiff) == 1 && written;
    // Closing comes before the removal, as it may still write to the file and releases the handle
    // in either case.
    TIFFClose(tiff);
    if (written)
        return nullptr;
    // A picture cut short is not kept as if it were whole.
    std::remove(encoded.constData());
    return ErrorFrom(QStringLiteral("Failure writing image file"), source);
}

std::unique_ptr<CError> CPrintDialog::WriteJPEG(const QString& fileName, int quality, bool colour,
                                                const unsigned char* pixels, int height, int width)
{
    const char* source = "CPrintDialog::WriteJPEG()";
    const QByteArray encoded = QFile::encodeName(fileName);
    std::FILE* file = std::fopen(encoded.constData(), "wb");
    // A file that could not be opened is not removed, because it may be an existing one that is
    // merely write-protected.
    if (!file)
        return ErrorFrom(QStringLiteral("Failed to open file:  ") + fileName, source);
    bool written = CompressRows(file, quality, colour, pixels, height, width);
    // fclose writes out the remaining buffer, so a full disk may show up only here. It stands
    // first because the file has to be closed after a failed compression too.
    written = std::fclose(file) == 0 && written;
    if (written)
        return nullptr;
    std::remove(encoded.constData());
    return ErrorFrom(QStringLiteral("Failure writing JPEG file:  ") + fileName, source);
}

bool CPrintDialog::WriteImageFile(const QImage& image, const QString& fileName, int fileType)
{
    // TIFF has no case because write_TIFF_file takes raw pixels instead of a QImage, and EPS has
    // none because it is not made from a picture.
    switch (fileType) {
    case JPEGImageFileType: return WriteWithToolkit(image, fileName, "JPEG");
    case BMPImageFileType: return WriteWithToolkit(image, fileName, "BMP");
    case PNGImageFileType: return WriteWithToolkit(image, fileName, "PNG");
    case JPEG2000ImageFileType: return WriteJpeg2000(image, fileName);
    case GIFImageFileType: return WriteGIF(image, fileName);
    default: return false;
    }
}

void CPrintDialog::DoTIFF(CGLViewWidget* view, const QString& fileName, int resolution, bool colour)
{
    CaptureAndWritePixels(view, fileName, resolution, colour, write_TIFF_file, "CPrintDialog::DoTIFF()");
}

void CPrintDialog::DoJPEG(CGLViewWidget* view, const QString& fileName, int resolution, bool colour)
{
    // Coded by libjpeg at quality 95, whereas a JPEG from WriteImageFile goes through the toolkit
    // at its default quality.
    CaptureAndWritePixels(view, fileName, resolution, colour, WriteJPEGAt95, "CPrintDialog::DoJPEG()");
}

void CPrintDialog::DoBMP(CGLViewWidget* view, const QString& fileName, int resolution, bool colour)
{
    // ImageWriter is a plain function pointer, so the lambda may capture nothing and names its
    // format itself.
    CaptureAndWriteImage(view, fileName, resolution, colour,
                         [](const QImage& image, const QString& name) { return WriteWithToolkit(image, name, "BMP"); },
                         "CPrintDialog::DoBMP()");
}

void CPrintDialog::DoPNG(CGLViewWidget* view, const QString& fileName, int resolution, bool colour)
{
    CaptureAndWriteImage(view, fileName, resolution, colour,
                         [](const QImage& image, const QString& name) { return WriteWithToolkit(image, name, "PNG"); },
                         "CPrintDialog::DoPNG()");
}

void CPrintDialog::DoJP2(CGLViewWidget* view, const QString& fileName, int resolution, bool colour)
{
    CaptureAndWriteImage(view, fileName, resolution, colour, WriteJpeg2000, "CPrintDialog::DoJP2()");
}

void CPrintDialog::DoGIF(CGLViewWidget* view, const QString& fileName, int resolution, bool colour)
{
    CaptureAndWriteImage(view, fileName, resolution, colour, WriteGIF, "CPrintDialog::DoGIF()");
}

void CPrintDialog::DoEPS(CGLViewWidget* view, const QString& fileName, bool colour)
{
    // Events run below, in which the view may close: the writer then finds
    // no view instead of a deleted one.
    const QPointer<CGLViewWidget> guarded(view);
    CPostscript writer(fileName);
    // The molecule is used for the atom count alone, before events run; afterwards just the
    // resulting flag is needed.
    const CMolecule* molecule = view ? view->Molecule() : nullptr;
    // 500 atoms still pass without a message, 501 bring one.
    const bool large = molecule && molecule->GetAtomList() && molecule->GetAtomList()->Count() > 500;
    if (large && ExistingAppWindow())
        ExistingAppWindow()->StatusMessage(QStringLiteral("Writing EPS file ..."));
    // Gives the status message a chance to be painted before the writing keeps this thread busy.
    QCoreApplication::processEvents();
    writer.AddView(guarded.data());
    writer.WritePS(colour);
    // The window is looked up again because it may have closed while events ran. The flag from
    // before decides, so the message is cleared exactly when one was due.
    if (large && ExistingAppWindow())
        ExistingAppWindow()->StatusMessage(QString());
}
