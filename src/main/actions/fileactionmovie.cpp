// The File menu's Save Movie: one frame per molecule of the active group,
// written as numbered frame image files, an animated GIF or MNG file, or both.

#include "main/actions/fileaction.h"

#include "dialogs/images/movieexport.h"
#include "dialogs/images/printdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/gapp.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

namespace {

enum MovieKind { MovieFileOnly = 0, FrameFilesOnly = 1, MovieAndFrames = 2 };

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
        if (!AskMovieFileName("save molecule group movie file", "Save Molecule Group Movie File", &movieName,
                              &movieType))
            return;
    }
    if (kind == FrameFilesOnly || kind == MovieAndFrames) {
        if (!AskFrameFileName("save molecule group movie frame files", "Save Molecule Group Movie Frame Files",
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
    if (!MayOverwriteMovieFiles(QStringLiteral("Save Molecule Group Movie"), movieName,
                                kind == MovieFileOnly ? QString() : pattern, n))
        return;
    QString frameDirectory;
    if (kind == MovieFileOnly) {
        pattern = GetUniqueFileName(QStringLiteral("molgroup_movie_frames"),
                                    ExtensionOfFileType(PNGImageFileType).mid(1), GApp::AppTempDir(), true);
        if (pattern.isEmpty())
            return;
        frameDirectory = QFileInfo(pattern).absolutePath();
    }

    QPointer<QProgressDialog> progress = NewMovieProgress(QStringLiteral("Save Molecule Group Movie"), 0, n + 3);
    ProcessEvents();
    if (!window || !view || !group || !progress) {
        delete progress;
        return;
    }

    const int start = group->MoleculeNumber(molecule);
    int i = start;
    view->SetCaptureKind(RGLWidget::MovieCapture);
    if (!view->createPixelContext()) {
        qCDebug(VelorixTrace, "createPixelContext() failed!");
        view->deletePixelContext();
    }

    QStringList frames;
    // The window, its view, the group or the box went away meanwhile.
    const auto gone = [&]() { return !window || !view || !group || !progress; };
    bool lost = false;
    for (int k = 0; !progress->wasCanceled();) {
        const QString frame = MovieFrameName(pattern, k);
        if (CaptureMovieFrame(window, view, frame, frameType, scale, colour))
            frames << frame;
        // The capture runs events too.
        if ((lost = gone()))
            break;

        ++k;
        view->SetCaptureKind(RGLWidget::NoCapture);
        view->endPixelContext();
        progress->setValue(progress->value() + 1);
        ProcessEvents();
        if ((lost = gone()))
            break;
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
                WriteMovieFile(frames, movieName, movieType, "CFileAction::SaveMovieSlot()");
            } else if (kind == FrameFilesOnly && frames.isEmpty()) {
                // A lost frame is skipped, but a run that wrote none has
                // failed; with a movie, its writer says so.
                ReportImageFileFailure("CFileAction::SaveMovieSlot()");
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
