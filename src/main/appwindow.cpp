/*
 * Creates, finds and deletes the single main window through one guarded pointer, which turns null
 * when the window is deleted elsewhere. After a deletion, the next GlobalAppWindow call makes a
 * new window.
 */
#include "main/appwindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStatusBar>

namespace {
QPointer<AppWindow>& Instance()
{
    static QPointer<AppWindow> instance;
    return instance;
}
} // namespace

AppWindow::AppWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Velorix"));
    resize(900, 650);
}

void AppWindow::UpdateActions()
{
}

AppWindow* GlobalAppWindow()
{
    static int callDepth = 0;
    if (Instance())
        return Instance();
    qDebug("Creating AppWindow");
    if (!QCoreApplication::instance())
        qWarning("ASSERT: \"%s\" in %s (%d)", "qApp", __FILE__, __LINE__);
    // The pointer is set only after the constructor returns, so a call from inside it arrives here
    // with a depth of 1.
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    Instance() = new AppWindow();
    --callDepth;
    return Instance();
}

void DestroyGlobalAppWindow()
{
    delete Instance().data();
    Instance() = nullptr;
}

AppWindow* ExistingAppWindow()
{
    return Instance().data();
}

void AppWindow::StatusMessage(const QString& text, int timeout)
{
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text, timeout >= 0 ? timeout : 0);
    // Paint now; user input waits until the work that posted the text ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
