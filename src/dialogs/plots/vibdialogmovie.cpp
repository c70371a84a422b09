// The vibration dialog's "Save Movie...": one period of the loaded mode,
// recorded off screen frame by frame, as an animated file, numbered frame
// images or both.

#include "dialogs/plots/vibdialog.h"

#include "dialogs/images/movieexport.h"
#include "dialogs/images/printdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "main/app/gapp.h"
#include "utils/core/trace.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QSlider>

#include <cmath>

namespace {

enum MovieKind { MovieFileOnly = 0, FrameFilesOnly = 1, MovieAndFrames = 2 };

const double Period = 2.0 * M_PI;

// The phase of each frame follows from adding the step, so the count is
// found the same way the capture loop finds its end.
bool PhaseBeforeEnd(double phase)
{
    return phase + 1e-11 < Period;
}

int FrameCount(double step)
{
    int frames = 0;
    for (double phase = 0.0; PhaseBeforeEnd(phase); phase += step)
        ++frames;
    return frames;
}

void ProcessEvents()
{
    QCoreApplication::processEvents();
}

// Shows the box's next stage at once.
void ShowStage(QProgressDialog* progress, const QString& label)
{
    progress->setLabelText(label);
    progress->hide();
    progress->show();
    ProcessEvents();
}

} // namespace

void CVibDialog::SaveMovieSlot(int id)
{
    if (!m_Built || id < MovieFileOnly || id > MovieAndFrames)
        return;
    CheckCurrentDirectory(true, false);
    // Dialogs, boxes and the progress box run events: any of these may go.
    const QPointer<CVibDialog> self(this);
    const QPointer<CGraphicView> window = m_View;
    const QPointer<CGLViewWidget> view = window ? window->CurrentGLView() : nullptr;
    if (!view)
        return;

    QString movieName;
    int movieType = 0;
    QString pattern;
    int frameType = PNGImageFileType;
    if (id != FrameFilesOnly
        && !AskMovieFileName("save vibration movie file", "Save Vibration Movie File", &movieName, &movieType))
        return;
    if (id != MovieFileOnly
        && !AskFrameFileName("save vibration movie frame files", "Save Vibration Movie Frame Files", &pattern,
                             &frameType))
        return;
    if (!self || !window || !view)
        return;

    const CPrefRecord& prefs = GlobalPrefData()->record;
    const int scale = prefs.m_MovieCaptureResolution;
    const bool colour = !prefs.m_MovieCaptureGrayScale;
    const int steps = MapFrequencySlider(m_FrequencySlider->value());
    const double amplitude = MapAmplitudeSlider(m_AmplitudeSlider->value()) / 10.0;
    const double step = (M_PI / 2.0) / steps;

    // Frame names the user chose never replace existing files unasked.
    if (!MayOverwriteMovieFiles(QStringLiteral("Save Vibration Movie"), movieName,
                                id == MovieFileOnly ? QString() : pattern, FrameCount(step))
        || !self || !window || !view)
        return;
    QString frameDirectory;
    if (id == MovieFileOnly) {
        pattern = GetUniqueFileName(QStringLiteral("vibration_movie_frames"),
                                    ExtensionOfFileType(PNGImageFileType).mid(1), GApp::AppTempDir(), true);
        if (pattern.isEmpty())
            return;
        frameDirectory = QFileInfo(pattern).absolutePath();
    }

    const int total = 4 - int(std::trunc(-Period / step));
    QPointer<QProgressDialog> progress = NewMovieProgress(QStringLiteral("Save Vibration Movie"), 3, total);
    ProcessEvents();
    const auto lost = [&]() { return !self || !window || !view || !progress; };

    QStringList frames;
    bool gone = lost();
    if (!gone) {
        view->SetCaptureKind(RGLWidget::MovieCapture);
        if (!view->createPixelContext()) {
            qCDebug(VelorixTrace, "createPixelContext() failed!");
            view->deletePixelContext();
        }
    }
    double phase = 0.0;
    for (int k = 0; !gone && !progress->wasCanceled();) {
        SetWindowManualDisplacement(window, true, std::sin(phase) * amplitude);
        RefreshViews();
        const QString frame = MovieFrameName(pattern, k);
        if (CaptureMovieFrame(window, view, frame, frameType, scale, colour))
            frames << frame;
        // The capture runs events too.
        if ((gone = lost()))
            break;

        phase += step;
        ++k;
        view->SetCaptureKind(RGLWidget::NoCapture);
        view->endPixelContext();
        progress->setValue(progress->value() + 1);
        ProcessEvents();
        if ((gone = lost()))
            break;
        view->SetCaptureKind(RGLWidget::MovieCapture);
        view->beginPixelContext();

        if (!PhaseBeforeEnd(phase)) {
            view->SetCaptureKind(RGLWidget::NoCapture);
            view->deletePixelContext();
            // A run cancelled on its last frame writes no movie either.
            if (!progress->wasCanceled()) {
                if (id != FrameFilesOnly) {
                    ShowStage(progress, QStringLiteral("Writing Movie File"));
                    if (progress)
                        WriteMovieFile(frames, movieName, movieType, "CVibDialog::SaveMovieSlot()");
                } else if (frames.isEmpty()) {
                    // A frame that fails is skipped, but a run that wrote
                    // none of them has failed; with a movie, its writer
                    // says so.
                    ReportImageFileFailure("CVibDialog::SaveMovieSlot()");
                }
            }
            if (progress) {
                progress->setValue(progress->value() + 1);
                ProcessEvents();
            }
            gone = lost();
            break;
        }
    }

    const bool cancelled = gone || !progress || progress->wasCanceled();
    if (cancelled || id == MovieFileOnly) {
        if (progress)
            ShowStage(progress, QStringLiteral("Removing Movie Frame Files"));
        for (const QString& frame : frames)
            QFile::remove(QFileInfo(frame).absoluteFilePath());
        // The directory was made for this run alone; it also holds the
        // empty file whose name the frame names came from.
        if (id == MovieFileOnly)
            QDir(frameDirectory).removeRecursively();
        if (progress) {
            progress->setValue(progress->value() + 1);
            ProcessEvents();
        }
    }
    if (progress)
        progress->setValue(progress->maximum());
    delete progress;
    if (self)
        StopAnimation();
    if (window)
        SetWindowManualDisplacement(window, false, 0.0);
    if (view) {
        view->SetCaptureKind(RGLWidget::NoCapture);
        // A run that ended between frames is back on screen but still holds
        // its off-screen target; this does nothing when there is none.
        view->deletePixelContext();
    }
    if (self)
        RefreshViews();
}
