// The File menu's Save Movie: one frame per molecule of the active group,
// written as numbered frame image files, an animated GIF or MNG file, or both.

#include "main/fileaction.h"

#include "dialogs/filedialogsupport.h"
#include "dialogs/prefdata.h"
#include "dialogs/printdialog.h"
#include "dialogs/viewwindowcapture.h"
#include "graphics/glviewwidget.h"
#include "graphics/graphicview.h"
#include "graphics/viewctrl.h"
#include "main/appicon.h"
#include "main/gapp.h"
#include "main/molgroup.h"
#include "rbuilder/molecule.h"
#include "utils/error.h"
#include "utils/filetype.h"
#include "utils/fileutil.h"
#include "utils/messagebox.h"
#include "utils/modalanswer.h"
#include "utils/writemoviethread.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QProgressDialog>

#include <cstdlib>

namespace {

enum MovieKind { MovieFileOnly = 0, FrameFilesOnly = 1, MovieAndFrames = 2 };

// One filter of a movie dialog, the extension it demands and its type.
struct NamedFilter
{
    const char* filter;
    const char* extension;
    int type;
};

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
    return texts.join(QStringLiteral(";;"));
}

// Asks for a file with the filters. False when the command ends: nothing
// chosen, a missing directory, no filter, or a name refused with the message.
// Otherwise name gets the filter's extension when it has none, and type is
// the filter's. Overwriting is asked about later, once the names are whole.
template <size_t N>
bool AskName(const char* objectName, const char* caption, const NamedFilter (&filters)[N], const char* refusal,
             QString* name, int* type)
{
    QFileDialog dialog(nullptr, QLatin1String(caption), QDir::currentPath(), JoinFilters(filters));
    dialog.setObjectName(QLatin1String(objectName));
    PrepareFileDialog(dialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    QString chosen = dialog.selectedFiles().value(0);
    const QString filter = dialog.selectedNameFilter();
    if (chosen.isEmpty() || !FileDirectoryExists(chosen) || filter.isEmpty())
        return false;

    const NamedFilter* match = nullptr;
    for (const NamedFilter& entry : filters) {
        if (filter == QLatin1String(entry.filter))
            match = &entry;
    }
    if (match && !HasExtension(chosen))
        chosen += QLatin1Char('.') + QLatin1String(match->extension);
    // The extension must be the filter's exactly, letter case included.
    if (!match || QFileInfo(chosen).suffix() != QLatin1String(match->extension)) {
        report_error_mb(QStringLiteral("Invalid File Name"), QLatin1String(refusal));
        return false;
    }
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    *name = chosen;
    *type = match->type;
    return true;
}

// Frame k of the pattern: its base name up to the first dot, k with at least
// four digits, and the rest of the name after that dot.
QString FrameFileName(const QString& pattern, int k)
{
    const QFileInfo info(pattern);
    const QString number = QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0'));
    return QDir(info.path()).filePath(info.baseName() + number + QLatin1Char('.') + info.completeSuffix());
}

void ProcessEvents()
{
    QCoreApplication::processEvents();
}

} // namespace

void CFileAction::SaveMovieFileSlot()
{
    SaveMovieSlot(MovieFileOnly);
}

void CFileAction::SaveMovieFrameFilesSlot()
{
    SaveMovieSlot(FrameFilesOnly);
}

void CFileAction::SaveMovieBothSlot()
{
    SaveMovieSlot(MovieAndFrames);
}

void CFileAction::SaveMovieSlot(int kind)
{
    CViewCtrl* views = GlobalViewCtrl();
    QPointer<CGraphicView> window = views->ActiveView();
    QPointer<CGLViewWidget> view = window ? window->CurrentGLView() : nullptr;
    CMolecule* molecule = views->ActiveMolecule();
    QPointer<CMolGroup> group = molecule ? molecule->Group() : nullptr;
    if (!window || !view || !group || kind < MovieFileOnly || kind > MovieAndFrames)
        return;
    CheckCurrentDirectory(true, false);

    QString movieName;
    int movieType = 0;
    QString pattern;
    int frameType = PNGImageFileType;
    if (kind == MovieFileOnly || kind == MovieAndFrames) {
        if (!AskName("save molecule group movie file", "Save Molecule Group Movie File", MovieFilters,
                     "Movie file names must have either a \".gif\" or \".mng\" extension", &movieName, &movieType))
            return;
    }
    if (kind == FrameFilesOnly || kind == MovieAndFrames) {
        if (!AskName("save molecule group movie frame files", "Save Molecule Group Movie Frame Files", FrameFilters,
                     "Image file names must have either a \".png\", \".jpg\", \".tif\",\n\".bmp\", \".jp2\" or "
                     "\".gif\" extension",
                     &pattern, &frameType))
            return;
    }
    if (!window || !view || !group || !group->Contains(molecule))
        return;

    const CPrefRecord& prefs = GlobalPrefData()->record;
    const int scale = prefs.m_MovieCaptureResolution;
    const bool colour = !prefs.m_MovieCaptureGrayScale;
    const int n = group->MoleculeCount();

    // Files named by the user never replace existing ones unasked.
    bool taken = !movieName.isEmpty() && QFileInfo::exists(movieName);
    for (int k = 0; kind != MovieFileOnly && k < n && !taken; ++k)
        taken = QFileInfo::exists(FrameFileName(pattern, k));
    if (taken
        && report_warning_mb(QStringLiteral("Save Molecule Group Movie"),
                             QStringLiteral("File already exists.  Overwrite it?"), 2)
               != MessageBoxYes)
        return;
    QString frameDirectory;
    if (kind == MovieFileOnly) {
        pattern = GetUniqueFileName(QStringLiteral("molgroup_movie_frames"),
                                    ExtensionOfFileType(PNGImageFileType).mid(1), GApp::AppTempDir(), true);
        if (pattern.isEmpty())
            return;
        frameDirectory = QFileInfo(pattern).absolutePath();
    }

    // No parent: a window deleted during the box's own event pass in
    // setValue() would take the box along while that call still uses it.
    QPointer<QProgressDialog> progress
        = new QProgressDialog(QStringLiteral("Capturing Movie Frames"), QStringLiteral("Cancel"), 0, n + 3);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setWindowTitle(QStringLiteral("Save Molecule Group Movie"));
    progress->setWindowIcon(QIcon(AppIcon(0)));
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(0);
    progress->resize(qMax(progress->width(), 2 * progress->sizeHint().width()), progress->height());
    progress->setValue(0);
    progress->show();
    ProcessEvents();
    if (!window || !view || !group || !progress) {
        delete progress;
        return;
    }

    const int start = group->MoleculeNumber(molecule);
    int i = start;
    view->SetCaptureKind(RGLWidget::MovieCapture);
    if (!view->createPixelContext()) {
        qDebug("createPixelContext() failed!");
        view->deletePixelContext();
    }

    QStringList frames;
    bool lost = false; // the window or its view went away meanwhile
    for (int k = 0; !progress->wasCanceled();) {
        unsigned char* pixels = nullptr;
        QImage image;
        if (frameType == TIFFImageFileType)
            pixels = view->GrabPixels(scale, colour, false);
        else
            image = GrabCurrentViewImage(window, scale, colour, false, false);
        if (pixels || !image.isNull()) {
            const QString frame = FrameFileName(pattern, k);
            if (pixels) {
                if (!write_TIFF_file(frame, colour, pixels, view->viewHeight * scale, view->viewWidth * scale))
                    frames << frame;
            } else if (CPrintDialog::WriteImageFile(image, frame, frameType)) {
                frames << frame;
            }
        }
        std::free(pixels);

        ++k;
        view->SetCaptureKind(RGLWidget::NoCapture);
        view->endPixelContext();
        progress->setValue(progress->value() + 1);
        ProcessEvents();
        if (!window || !view || !group || !progress) {
            lost = true;
            break;
        }
        view->SetCaptureKind(RGLWidget::MovieCapture);
        view->beginPixelContext();

        i = i < n ? i + 1 : 1;
        window->SetMolNum(i);

        // A run cancelled on its last frame writes no movie either.
        if (k >= n && !progress->wasCanceled()) {
            view->SetCaptureKind(RGLWidget::NoCapture);
            view->deletePixelContext();
            if (kind != FrameFilesOnly && progress) {
                progress->setLabelText(QStringLiteral("Writing Movie File"));
                progress->show();
                ProcessEvents();
                CWriteMovieThread writer(frames, movieName, 5, movieType);
                QEventLoop wait;
                QObject::connect(&writer, &QThread::finished, &wait, &QEventLoop::quit);
                writer.start();
                wait.exec();
                writer.wait();
                // A movie that could not be written is said so, not passed over.
                if (!writer.Succeeded()) {
                    std::unique_ptr<CError> error
                        = CreateError(QStringLiteral("Failure writing image file"), CError::Error);
                    error->SetSource(QStringLiteral("CFileAction::SaveMovieSlot()"));
                    error->Report();
                }
            }
            if (progress)
                progress->setValue(progress->value() + 1);
            break;
        }
    }

    const bool cancelled = !progress || progress->wasCanceled() || lost;
    if (cancelled) {
        if (view)
            view->SetCaptureKind(RGLWidget::NoCapture);
        // The view goes back to the molecule it showed before the run.
        if (window && group && start <= group->MoleculeCount())
            window->SetMolNum(start);
    }
    if (cancelled || kind == MovieFileOnly) {
        if (progress) {
            progress->setLabelText(QStringLiteral("Removing Movie Frame Files"));
            progress->show();
            ProcessEvents();
        }
        for (const QString& frame : frames)
            QFile::remove(frame);
        if (kind == MovieFileOnly) {
            // The name that was made for the pattern, then its directory.
            QFile::remove(pattern);
            QDir().rmdir(frameDirectory);
        }
    }
    if (view && view->OffScreenStateValue() != RGLWidget::OnScreen)
        view->deletePixelContext();
    if (progress)
        progress->setValue(progress->maximum());
    delete progress;
}
