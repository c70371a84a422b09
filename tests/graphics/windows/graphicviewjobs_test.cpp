// A view window's ways to the Job Manager: Ctrl+J shows it, and the stream
// button follows the output of the engine job of the window's molecule.

#include "../viewsupport.h"
#include "dialogs/setup/jobdialog.h"
#include "main/jobs/duvarjob.h"
#include "main/window/appwindow.h"
#include "utils/widgets/filestreamviewer.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Adds to the base fixture the removal of what these tests leave behind globally: the job runner,
// the stream viewers and the job dialog.
class GraphicViewJobsTest : public testviews::ViewWindows
{
protected:
    void TearDown() override
    {
        // The runner is set through the class and not through one job, so it would otherwise stay
        // in force for later tests.
        CDuvarJob::SetRunner(nullptr);
        // A viewer takes its own menu window with it, so the windows are
        // gathered before any goes.
        QList<QPointer<CFileStreamViewer>> viewers;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<CFileStreamViewer*>(widget))
                viewers.append(viewer);
        // A viewer destroyed along with an earlier one has turned its QPointer null, and deleting
        // null does nothing. Plain pointers would be deleted twice.
        for (const QPointer<CFileStreamViewer>& viewer : viewers)
            delete viewer.data();
        DeleteGlobalJobDialog();
        testviews::ViewWindows::TearDown();
    }
};

TEST_F(GraphicViewJobsTest, CtrlJOnAViewShowsTheJobManager)
{
    // A dialog left from earlier would let the final checks pass without the key press having done
    // anything.
    DeleteGlobalJobDialog();
    GlobalAppWindow(); // its shortcuts reach every view made after it
    CGraphicView* view = Open(Group(1));
    ASSERT_NE(view, nullptr);
    view->show();
    GlobalViewCtrl()->SetActiveView(view, false, false);
    view->activateWindow();
    // Qt delivers window shortcuts through the active window, so the key press must wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));

    QTest::keyClick(view, Qt::Key_J, Qt::ControlModifier);
    CJobDialog* dialog = GlobalJobDialog(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(GraphicViewJobsTest, TheStreamButtonFollowsTheJobOfTheWindowsMolecule)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = dir.filePath(QStringLiteral("quick.com"));
    const QString log = dir.filePath(QStringLiteral("quick.log"));
    // Both files are created empty. The job is given only the input path, yet the viewer's title
    // must end with the path of quick.log, which shares the input's base name.
    for (const QString& name : { input, log }) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    CGraphicView* view = Open(Group(1));
    ASSERT_NE(view, nullptr);
    // No job belongs to the molecule yet, so the button must bring up the job dialog and not a
    // stream.
    view->StreamButton()->click();
    EXPECT_NE(GlobalJobDialog(false), nullptr);

    // Takes the place of running the engine: the job is registered with its manager and reported
    // as started, with no process launched by this runner.
    CDuvarJob::SetRunner([](CDuvarJob& job) {
        job.Manager()->addJob(&job);
        return true;
    });
    // Held in a QPointer because the job is destroyed after its release, which the last check
    // relies on.
    QPointer<CDuvarJob> job = new CDuvarJob(input, QString(), false, true, view->Molecule(), QStringLiteral("quick"));
    ASSERT_TRUE(job->Start());
    view->StreamButton()->click();

    CFileStreamViewer* viewer = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CFileStreamViewer*>(widget))
            viewer = found;
    ASSERT_NE(viewer, nullptr);
    // With an empty prefix the title comparison below would hold even if the viewer ignored the
    // view's caption.
    ASSERT_FALSE(view->CaptionPrefix().isEmpty());
    EXPECT_EQ(viewer->windowTitle(), view->CaptionPrefix() + QStringLiteral("Korvane Output File Stream:  ") + log);
    EXPECT_EQ(viewer->Placement(), view);
    job->Release();
    QCoreApplication::processEvents();
    EXPECT_TRUE(job.isNull());
}

} // namespace
