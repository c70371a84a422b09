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

// SaveMovieSlot takes these values as a plain int and checks them as a range, so they must stay
// contiguous, with MovieFileOutput first and MovieAndFramesOutput last.
enum MovieOutput { MovieFileOutput = 0, FrameFilesOutput = 1, MovieAndFramesOutput = 2 };

// Handlers run in here can close the window, the group or the progress box, so SaveMovieSlot tests
// its guarded pointers again before it goes on using them.
void PumpEvents()
{
    QCoreApplication::processEvents();
}

} // namespace

void CFileAction::SaveMovieFileSlot()
{
    SaveMovieSlot(MovieFileOutput);
}

void CFileAction::SaveMovieFrameFilesSlot()
{
    SaveMovieSlot(FrameFilesOutput);
}

void CFileAction::SaveMovieBothSlot()
{
    SaveMovieSlot(MovieAndFramesOutput);
}

// Asks for the file names, then steps the window once round the group, captures each molecule and,
// if wanted, joins the frames into a movie. Returns quietly if a dialog is declined or there is
// nothing to capture.
void CFileAction::SaveMovieSlot(int kind)
{
    CViewCtrl* views = GlobalViewCtrl();
    // Dialogs and event handling below can destroy these objects. A QPointer turns null when that
    // happens, where a raw pointer would dangle.
    QPointer<CGraphicView> window = views->ActiveView();
    QPointer<CGLViewWidget> view = window ? window->CurrentGLView() : nullptr;
    CMolecule* molecule = views->ActiveMolecule();
    QPointer<CMolGroup> group = molecule ? molecule->Group() : nullptr;
    if (!window || !view || !group || kind < MovieFileOutput || kind > MovieAndFramesOutput)
        return;
    CheckCurrentDirectory(true, false);

    QString movieName;
    int movieType = 0;
    QString pattern;
    // Keeps its PNG value when only a movie is wanted, because no frame dialog is shown then; the
    // temporary pattern made below uses the same type.
    int frameType = PNGImageFileType;
    if (kind == MovieFileOutput || kind == MovieAndFramesOutput) {
        if (!AskMovieFileName("save molecule group movie file", "Save Molecule Group Movie File", &movieName,
                              &movieType))
            return;
    }
    if (kind == FrameFilesOutput || kind == MovieAndFramesOutput) {
        if (!AskFrameFileName("save molecule group movie frame files", "Save Molecule Group Movie Frame Files",
                              &pattern, &frameType))
            return;
    }
    // The dialogs ran events. The molecule is held by a raw pointer that cannot turn null, so the
    // group is asked whether it still holds it.
    if (!window || !view || !group || !group->Contains(molecule))
        return;

    const CPrefRecord& prefs = GlobalPrefData()->record;
    // Resolution, colour and molecule count are read once, so the whole run uses the same values
    // even if they change while events are handled.
    const int scale = prefs.m_MovieCaptureResolution;
    const bool colour = !prefs.m_MovieCaptureGrayScale;
    const int n = group->MoleculeCount();

    // Files named by the user never replace existing ones unasked.
    if (!MayOverwriteMovieFiles(QStringLiteral("Save Molecule Group Movie"), movieName,
                                kind == MovieFileOutput ? QString() : pattern, n))
        return;
    QString frameDirectory;
    // With only a movie wanted, the frames are intermediate files, so their pattern is made under
    // the temporary directory and the directory is kept for the clean-up at the end.
    if (kind == MovieFileOutput) {
        pattern = GetUniqueFileName(QStringLiteral("molgroup_movie_frames"),
                                    ExtensionOfFileType(PNGImageFileType).mid(1), GApp::AppTempDir(), true);
        if (pattern.isEmpty())
            return;
        frameDirectory = QFileInfo(pattern).absolutePath();
    }

    // The loop adds n steps and the writing stage one more, which leaves the maximum of n + 3 to
    // the last setValue.
    QPointer<QProgressDialog> progress = NewMovieProgress(QStringLiteral("Save Molecule Group Movie"), 0, n + 3);
    PumpEvents();
    if (!window || !view || !group || !progress) {
        delete progress;
        return;
    }

    // Molecule numbers start at 1, while the frame index k starts at 0.
    const int start = group->MoleculeNumber(molecule);
    int i = start;
    view->SetCaptureKind(RGLWidget::MovieCapture);
    if (!view->createPixelContext()) {
        qCDebug(VelorixTrace, "createPixelContext() failed!");
        view->deletePixelContext();
    }

    // Holds only frames that were captured; the movie is built from this list and the clean-up
    // deletes by it. A failed capture still uses up its number, so the files can have a gap.
    QStringList frames;
    // The window, its view, the group or the box went away meanwhile.
    const auto gone = [&]() { return !window || !view || !group || !progress; };
    bool lost = false;
    // k is raised in the body, after the capture. The loop ends by cancelling, by a lost object or
    // by the break after the last frame.
    for (int k = 0; !progress->wasCanceled();) {
        const QString frame = MovieFrameName(pattern, k);
        if (CaptureMovieFrame(window, view, frame, frameType, scale, colour))
            frames << frame;
        // The capture runs events too.
        if ((lost = gone()))
            break;

        ++k;
        // Capture is switched off and the context ended while events run, so a repaint handled
        // there does not find the view in movie capture. Both are resumed afterwards.
        view->SetCaptureKind(RGLWidget::NoCapture);
        view->endPixelContext();
        progress->setValue(progress->value() + 1);
        PumpEvents();
        if ((lost = gone()))
            break;
        view->SetCaptureKind(RGLWidget::MovieCapture);
        view->beginPixelContext();

        // Wraps from the last molecule to the first. With n = 3 and start = 2 the frames show 2, 3
        // and 1, and the third step sets 2 again, so a full run ends on the molecule it began
        // with.
        i = i < n ? i + 1 : 1;
        window->SetMolNum(i);

        // A run cancelled on its last frame writes no movie either.
        if (k >= n && !progress->wasCanceled()) {
            view->SetCaptureKind(RGLWidget::NoCapture);
            view->deletePixelContext();
            if (kind != FrameFilesOutput && progress) {
                progress->setLabelText(QStringLiteral("Writing Movie File"));
                progress->show();
                PumpEvents();
                WriteMovieFile(frames, movieName, movieType, "CFileAction::SaveMovieSlot()");
            } else if (kind == FrameFilesOutput && frames.isEmpty()) {
                // A lost frame is skipped, but a run that wrote none has
                // failed; with a movie, its writer says so.
                ReportImageFileFailure("CFileAction::SaveMovieSlot()");
            }
            if (progress)
                progress->setValue(progress->value() + 1);
            break;
        }
    }

    // A box that was destroyed counts as cancelled, as does any object lost in the loop.
    const bool cancelled = !progress || progress->wasCanceled() || lost;
    if (cancelled) {
        if (view)
            view->SetCaptureKind(RGLWidget::NoCapture);
        // The view goes back to the molecule it showed before the run.
        if (window && group && start <= group->MoleculeCount())
            window->SetMolNum(start);
    }
    // Frames are deleted after a cancelled run of any kind, and after a movie-only run, where they
    // were just a means to the movie.
    if (cancelled || kind == MovieFileOutput) {
        if (progress) {
            progress->setLabelText(QStringLiteral("Removing Movie Frame Files"));
            progress->show();
            PumpEvents();
        }
        for (const QString& frame : frames)
            QFile::remove(frame);
        if (kind == MovieFileOutput) {
            // The name that was made for the pattern, then its directory.
            QFile::remove(pattern);
            // rmdir removes only an empty directory, so the frames and the pattern file have to go
            // first.
            QDir().rmdir(frameDirectory);
        }
    }
    // Runs that left the loop early skipped the deletePixelContext of the last frame, so the view
    // may still be off screen here.
    if (view && view->OffScreenStateValue() != RGLWidget::OnScreen)
        view->deletePixelContext();
    if (progress)
        progress->setValue(progress->maximum());
    // Setting the value can run events when the box is modal; if the box went away there, the
    // QPointer is null and the delete does nothing.
    delete progress;
}
