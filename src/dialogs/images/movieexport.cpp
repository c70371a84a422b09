/*
 * Supplies the steps of a movie export: asking for the movie and frame names, asking before files
 * are replaced, showing progress, capturing single frames and joining them into the movie. The
 * frame pattern chosen in the dialog is turned into numbered names by MovieFrameName, which the
 * overwrite check uses too, so a caller must name its frames the same way. The type code that
 * comes with a name selects the writer later on. No state is kept here between calls, apart from
 * the process's current directory, which a successful name dialog changes.
 */
#include "dialogs/images/movieexport.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/images/printdialog.h"
#include "dialogs/images/viewwindowcapture.h"
#include "graphics/view/glviewwidget.h"
#include "main/app/appicon.h"
#include "utils/core/error.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/core/writemoviethread.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QProgressDialog>

#include <cstdlib>

namespace {

// One filter of a movie dialog, the extension it demands and its type.
struct NamedFilter
{
    const char* filter;
    const char* extension;
    int type;
};

// ImageExportFileType has no entry for MNG, hence the plain code.
const NamedFilter MovieFilters[] = {
    {"GIF Movie File (*.gif)", "gif", GIFImageFileType},
    {"MNG Movie File (*.mng)", "mng", 24},
};

const NamedFilter FrameFilters[] = {
    {"PNG Files (*.png)", "png", PNGImageFileType},         {"JPEG Files (*.jpg)", "jpg", JPEGImageFileType},
    {"TIFF Files (*.tif)", "tif", TIFFImageFileType},       {"BMP Files (*.bmp)", "bmp", BMPImageFileType},
    {"JPEG 2000 Files (*.jp2)", "jp2", JPEG2000ImageFileType}, {"GIF Files (*.gif)", "gif", GIFImageFileType},
};

template <size_t N>
QString JoinFilters(const NamedFilter (&filters)[N])
{
    QStringList texts;
    for (const NamedFilter& entry : filters)
        texts << QLatin1String(entry.filter);
    // Qt's file dialog expects its filters separated by two semicolons.
    return texts.join(QStringLiteral(";;"));
}

// Overwriting is asked about later, once the names are whole.
template <size_t N>
bool AskName(const char* objectName, const char* caption, const NamedFilter (&filters)[N], const char* refusal,
             QString* name, int* type)
{
    QFileDialog dialog(nullptr, QLatin1String(caption), QDir::currentPath(), JoinFilters(filters));
    dialog.setObjectName(QLatin1String(objectName));
    PrepareFileDialog(dialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // At this point the extension may still be missing, so the dialog would ask about a different
    // file from the one written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    QString chosen = dialog.selectedFiles().value(0);
    const QString filter = dialog.selectedNameFilter().trimmed();
    if (chosen.isEmpty() || !FileDirectoryExists(chosen) || filter.isEmpty())
        return false;

    const NamedFilter* match = nullptr;
    for (const NamedFilter& entry : filters) {
        // The dialog hands back the filter's text, which leads to the table entry and so to its
        // extension and type.
        if (filter == QLatin1String(entry.filter))
            match = &entry;
    }
    // With the GIF filter "clip" becomes "clip.gif". "clip.GIF" has an extension already, so
    // nothing is added and the comparison below refuses it.
    if (match && !HasExtension(chosen))
        chosen += QLatin1Char('.') + QLatin1String(match->extension);
    // The extension must be the filter's exactly, letter case included.
    if (!match || QFileInfo(chosen).suffix() != QLatin1String(match->extension)) {
        report_error_mb(QStringLiteral("Invalid File Name"), QLatin1String(refusal));
        return false;
    }
    // The next dialog starts in the current directory, so it opens where this name was chosen. The
    // outputs are written from here on, so a refused or cancelled dialog leaves them as they were.
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    *name = chosen;
    *type = match->type;
    return true;
}

} // namespace

bool AskMovieFileName(const char* objectName, const char* caption, QString* name, int* type)
{
    return AskName(objectName, caption, MovieFilters,
                   "Movie file names must have either a \".gif\" or \".mng\" extension", name, type);
}

bool AskFrameFileName(const char* objectName, const char* caption, QString* pattern, int* type)
{
    return AskName(objectName, caption, FrameFilters,
                   "Image file names must have either a \".png\", \".jpg\", \".tif\",\n\".bmp\", \".jp2\" or "
                   "\".gif\" extension",
                   pattern, type);
}

QString MovieFrameName(const QString& pattern, int k)
{
    // "run.png" with frame 7 gives "run0007.png", and frame 12345 simply takes five digits.
    // "a.b.png" with frame 3 gives "a0003.b.png", since the name is split at its first dot.
    const QFileInfo info(pattern);
    const QString number = QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0'));
    return QDir(info.path()).filePath(info.baseName() + number + QLatin1Char('.') + info.completeSuffix());
}

bool MayOverwriteMovieFiles(const QString& caption, const QString& movie, const QString& pattern, int frames)
{
    bool taken = !movie.isEmpty() && QFileInfo::exists(movie);
    // Frames count from 0 and the search ends at the first file found, so the user is asked once
    // however many files exist. An answer other than Yes counts as no.
    for (int k = 0; !pattern.isEmpty() && k < frames && !taken; ++k)
        taken = QFileInfo::exists(MovieFrameName(pattern, k));
    return !taken
           || report_warning_mb(caption, QStringLiteral("File already exists.  Overwrite it?"), 2) == MessageBoxYes;
}

// The caller owns the returned box and has to delete it, as no parent does.
QProgressDialog* NewMovieProgress(const QString& caption, int iconSize, int steps)
{
    auto* progress = new QProgressDialog(QStringLiteral("Capturing Movie Frames"), QStringLiteral("Cancel"), 0, steps);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setWindowTitle(caption);
    progress->setWindowIcon(QIcon(AppIcon(iconSize)));
    progress->setWindowModality(Qt::ApplicationModal);
    // Without this Qt holds the box back until it expects the work to last for some seconds.
    progress->setMinimumDuration(0);
    progress->resize(qMax(progress->width(), 2 * progress->sizeHint().width()), progress->height());
    progress->setValue(0);
    progress->show();
    return progress;
}

bool CaptureMovieFrame(CGraphicView* window, CGLViewWidget* view, const QString& name, int type, int scale,
                       bool colour)
{
    if (type == TIFFImageFileType) {
        // The size the pixels are read at: the grab runs events, and a resize
        // among them changes the view's size before the pixels are written.
        const int width = view->viewWidth * scale, height = view->viewHeight * scale;
        unsigned char* pixels = view->GrabPixels(scale, colour, false);
        if (!pixels)
            return false;
        // The writer's error is the frame's loss, nothing more.
        const bool written = !write_TIFF_file(name, colour, pixels, height, width);
        // The pixel buffer belongs to this function and is released whether or not the file was
        // written.
        std::free(pixels);
        return written;
    }
    // WriteImageFile refuses codes it has no writer for, such as EPS, and the frame then counts as
    // failed.
    const QImage image = GrabCurrentViewImage(window, scale, colour, false, false);
    return !image.isNull() && CPrintDialog::WriteImageFile(image, name, type);
}

void WriteMovieFile(const QStringList& frames, const QString& movie, int type, const char* source)
{
    CWriteMovieThread writer(frames, movie, 5, type);
    QEventLoop wait;
    // The signal comes from the writer's thread while the loop belongs to this one, so the quit is
    // queued. A writer that finishes before exec() starts therefore still ends the loop.
    QObject::connect(&writer, &QThread::finished, &wait, &QEventLoop::quit);
    writer.start();
    wait.exec();
    // The signal is sent shortly before the thread has ended, and destroying a QThread that still
    // runs aborts the program.
    writer.wait();
    // A movie that could not be written is said so, not passed over.
    if (!writer.Succeeded())
        ReportImageFileFailure(source);
}

void ReportImageFileFailure(const char* source)
{
    std::unique_ptr<CError> error = CreateError(QStringLiteral("Failure writing image file"), CError::Error);
    error->SetSource(QLatin1String(source));
    error->Report();
}
