/*
 * Builds the application's main window and keeps the one global instance of it. The constructor
 * creates the action objects, fills the menus and tool bars from them and puts the fragment view
 * in the centre; most later calls are passed on to those actions. GlobalAppWindow creates the
 * window on first use. Showing it loads the preferences and restores the tool bars, and cleanUp
 * saves the tool bars when the application quits. A shutdown flag shared by the whole program is
 * set at the end, so that UpdateActions leaves the builder palette alone.
 */
#include "main/window/appwindow.h"

#include "dialogs/builder/builderdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/widgets/fragmentviewbox.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "io/results/resultdata.h"
#include "main/actions/builderaction.h"
#include "main/actions/calcaction.h"
#include "main/actions/editaction.h"
#include "main/actions/fileaction.h"
#include "main/actions/helpaction.h"
#include "main/actions/resultaction.h"
#include "main/actions/viewaction.h"
#include "main/actions/windowaction.h"
#include "main/app/appicon.h"
#include "main/app/product.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

namespace {

// The QPointer turns null by itself when the window is destroyed, however that happens, so callers
// never get a dead window from it.
QPointer<AppWindow>& AppWindowInstance()
{
    static QPointer<AppWindow> instance;
    return instance;
}

bool& ShuttingDown()
{
    static bool shuttingDown = false;
    return shuttingDown;
}

} // namespace

bool AppShuttingDown()
{
    return ShuttingDown();
}

// Set on quitting and on the window's destruction; it stays set until ForgetAppShuttingDown clears
// it.
void SetAppShuttingDown()
{
    ShuttingDown() = true;
}

void ForgetAppShuttingDown()
{
    ShuttingDown() = false;
}

AppWindow::AppWindow(Qt::WindowFlags flags)
    : QMainWindow(nullptr, flags)
{
    setObjectName(QStringLiteral("app_window"));
    setWindowTitle(QStringLiteral("Velorix"));
    // The actions must exist before the menus and tool bars are built, since these call into them,
    // and the builder action is also needed by the fragment box.
    m_BuilderAction = new CBuilderAction(this, "app_builder_action");
    m_FileAction = new CFileAction(this, "app_file_action");
    m_EditAction = new CEditAction(this, "app_edit_action");
    m_ViewAction = new CViewAction(this, "app_view_action");
    m_WindowAction = new CWindowAction(this, "app_window_action");
    m_CalcAction = new CCalcAction(this, "app_calc_action");
    m_ResultAction = new CResultAction(this, "app_result_action");
    m_HelpAction = new CHelpAction(this, "app_help_action");
    BuildMenuBar();
    BuildToolBars();
    QFont font = statusBar()->font();
    font.setWeight(75);
    statusBar()->setFont(font);
    m_FragmentBox = new CFragmentViewBox(this, "fragment_box");
    m_FragmentBox->SetBuilderAction(m_BuilderAction);
    m_FragmentBox->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setCentralWidget(m_FragmentBox);
    // Changed preferences run LoadPrefs again, so they also move and resize a window that is
    // already open.
    connect(GlobalPrefData(), &CPrefData::dataUpdated, this, &AppWindow::LoadPrefs);
    setWindowIcon(AppIcon(3));
    setAcceptDrops(true);
}

void AppWindow::BuildMenuBar()
{
    if (!m_FileAction)
        return;
    // Each menu has the menu bar as its parent because addMenu does not take ownership; the menus
    // are then deleted with the bar.
    auto* fileMenu = new QMenu(QStringLiteral("&File"), menuBar());
    fileMenu->setObjectName(QStringLiteral("file_menu"));
    m_FileAction->AddToMenu(fileMenu, true);
    menuBar()->addMenu(fileMenu);
    auto* editMenu = new QMenu(QStringLiteral("&Edit"), menuBar());
    editMenu->setObjectName(QStringLiteral("edit_menu"));
    m_EditAction->AddToMenu(editMenu);
    menuBar()->addMenu(editMenu);
    auto* viewMenu = new QMenu(QStringLiteral("&View"), menuBar());
    viewMenu->setObjectName(QStringLiteral("view_menu"));
    m_ViewAction->AddToMenu(viewMenu);
    menuBar()->addMenu(viewMenu);
    auto* calcMenu = new QMenu(QStringLiteral("&Calculate"), menuBar());
    calcMenu->setObjectName(QStringLiteral("calc_menu"));
    m_CalcAction->AddToMenu(calcMenu);
    menuBar()->addMenu(calcMenu);
    auto* resultMenu = new QMenu(QStringLiteral("&Results"), menuBar());
    resultMenu->setObjectName(QStringLiteral("result_menu"));
    m_ResultAction->AddToMenu(resultMenu);
    menuBar()->addMenu(resultMenu);
    auto* windowsMenu = new QMenu(QStringLiteral("&Windows"), menuBar());
    windowsMenu->setObjectName(QStringLiteral("windows_menu"));
    m_WindowAction->AddToMenu(windowsMenu, true);
    menuBar()->addMenu(windowsMenu);
    auto* helpMenu = new QMenu(QStringLiteral("&Help"), menuBar());
    helpMenu->setObjectName(QStringLiteral("help_menu"));
    m_HelpAction->AddToMenu(helpMenu);
    menuBar()->addMenu(helpMenu);
}

void AppWindow::BuildToolBars()
{
    QToolBar* builderBar = addToolBar(QStringLiteral("Builder"));
    // saveState and restoreState identify tool bars by object name. Changing one of these names
    // makes the saved position of that bar unusable.
    builderBar->setObjectName(QStringLiteral("builder_toolbar"));
    m_BuilderAction->AddToToolBar(builderBar);
    if (!m_FileAction)
        return;
    QToolBar* fileBar = addToolBar(QStringLiteral("File"));
    fileBar->setObjectName(QStringLiteral("file_toolbar"));
    m_FileAction->AddToToolBar(fileBar);
    QToolBar* moleculeBar = addToolBar(QStringLiteral("Molecule"));
    moleculeBar->setObjectName(QStringLiteral("edit_molecule_toolbar"));
    m_EditAction->AddToToolBar(moleculeBar);
    QToolBar* coordinateBar = addToolBar(QStringLiteral("Coordinates"));
    coordinateBar->setObjectName(QStringLiteral("edit_coordinate_toolbar"));
    // The edit action fills two bars: its commands go to the molecule bar and its editors to this
    // one.
    m_EditAction->AddEditorsToToolBar(coordinateBar);
    QToolBar* viewBar = addToolBar(QStringLiteral("View"));
    viewBar->setObjectName(QStringLiteral("view_toolbar"));
    m_ViewAction->AddToToolBar(viewBar);
    // The result commands have no bar of their own; they follow the view commands behind a
    // separator.
    viewBar->addSeparator();
    m_ResultAction->AddToToolBar(viewBar);
    QToolBar* calcBar = addToolBar(QStringLiteral("Calculate"));
    calcBar->setObjectName(QStringLiteral("calc_toolbar"));
    m_CalcAction->AddToToolBar(calcBar);
    QToolBar* windowsBar = addToolBar(QStringLiteral("Windows"));
    windowsBar->setObjectName(QStringLiteral("windows_toolbar"));
    m_WindowAction->AddToToolBar(windowsBar);
}

QSize AppWindow::minimumSizeHint() const
{
    return QMainWindow::minimumSizeHint();
}

// Brings the enabled and checked state of the actions up to date and tolerates missing ones. The
// builder palette is not even asked for during shutdown.
void AppWindow::UpdateActions()
{
    if (m_BuilderAction)
        m_BuilderAction->Update();
    if (m_CalcAction)
        m_CalcAction->UpdateSlot();
    if (m_EditAction)
        m_EditAction->Update();
    if (m_FileAction)
        m_FileAction->Update();
    if (m_HelpAction)
        m_HelpAction->Update();
    if (m_ResultAction)
        m_ResultAction->Update();
    if (m_ViewAction)
        m_ViewAction->Update();
    if (m_WindowAction)
        m_WindowAction->Update();
    if (!AppShuttingDown())
        if (RBuilderDialog* palette = GlobalBuilderDialog())
            palette->Update();
}

void AppWindow::AddAccelerators(TAccel* accelerators)
{
    if (m_FileAction)
        m_FileAction->AddAccelerators(accelerators);
    if (m_HelpAction)
        m_HelpAction->AddAccelerators(accelerators);
    if (m_ViewAction)
        m_ViewAction->AddAccelerators(accelerators);
    if (m_WindowAction)
        m_WindowAction->AddAccelerators(accelerators);
    if (m_CalcAction)
        m_CalcAction->AddAccelerators(accelerators);
    if (m_EditAction)
        m_EditAction->AddAccelerators(accelerators);
}

// An empty text clears the bar. A negative timeout counts as 0, which in Qt keeps the message
// until it is replaced or cleared.
void AppWindow::StatusMessage(const QString& text, int timeout)
{
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text, timeout >= 0 ? timeout : 0);
    // Paint now; user input waits until the work that posted the text ends,
    // so that nothing re-enters it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
}

bool AppWindow::LoadFile(const QString& name, CFileOpenInfo info, int fileType, int target)
{
    return m_FileAction && m_FileAction->LoadFile(name, info, fileType, target, true);
}

// True means that the file was loaded, not that it was printed.
bool AppWindow::LoadAndPrint(const QString& name, CFileOpenInfo info, int fileType, int target)
{
    if (!LoadFile(name, info, fileType, target))
        return false;
    // Only the file just loaded is printed, not whatever else is active.
    const CMolecule* molecule = GlobalViewCtrl()->ActiveMolecule();
    const CResultData* result = molecule ? molecule->ResultData() : nullptr;
    // The result's full name must equal the given name exactly. LoadFile has returned true by now,
    // so m_FileAction is known to be set.
    if (result && result->FileExists() && result->FileType() != 0 && result->FileName(true) == name)
        m_FileAction->PrintSlot();
    return true;
}

void AppWindow::AddInputFileExtension(QString& name)
{
    // Any suffix counts, even an unknown one: "run.1" is left as it is.
    if (!QFileInfo(name).suffix().isEmpty())
        return;
    // The order decides when both files exist: "water" becomes water.kjf. If neither exists, the
    // name stays unchanged.
    for (const char* extension : {".kjf", ".com"}) {
        const QString candidate = name + QLatin1String(extension);
        if (FileExists(candidate)) {
            name = candidate;
            return;
        }
    }
}

void AppWindow::ActiveViewChanged(CGraphicView*)
{
}

void AppWindow::setVisible(bool visible)
{
    // Worked out before the base call, after which isVisible would already be true. Showing a
    // window that is already visible therefore repeats none of the set-up.
    const bool showing = visible && !isVisible();
    if (showing) {
        // Position and size are set while the window is still hidden, so it does not appear in one
        // place and then jump.
        LoadPrefs();
        UpdateActions();
        StatusMessage(QStringLiteral("Welcome to ") + ProductFullVersionString(), -1);
    }
    QMainWindow::setVisible(visible);
    if (showing) {
        m_BuilderAction->Elements();
        // The saved text is base64, as cleanUp writes it. It is restored after the show, when the
        // tool bars have been laid out.
        restoreState(QByteArray::fromBase64(GlobalPrefData()->AppWindowToolBarData().toLatin1()));
        setWindowIcon(AppIcon(3));
    }
}

void AppWindow::LoadPrefs()
{
    // The tool bars take their icon size first: the default height follows
    // from them.
    IconSizeChangeSlot();
    const CPrefRecord& record = GlobalPrefData()->record;
    const QRect area = DesktopAvailableRect();
    // A stored position is used only if it lies inside the desktop area. With an area of 0 to
    // 1919, an x of 2500 falls back to the left edge, and so does a negative, unset one.
    const int x = record.m_AppX >= 0 && record.m_AppX < area.right() ? record.m_AppX : area.left();
    const int y = record.m_AppY >= 0 && record.m_AppY < area.bottom() ? record.m_AppY : area.top();
    move(x, y);
    // The default width is two thirds of the area: for 0 to 1919 it is (1919 * 2 + 2) / 3 = 1280.
    // Adding 2 before the division rounds up and makes good the pixel that QRect::right leaves
    // out.
    const int width = record.m_AppWidth >= 0 ? record.m_AppWidth : ((area.right() - area.left()) * 2 + 2) / 3;
    const int height = record.m_AppHeight >= 0 ? record.m_AppHeight : sizeHint().height();
    resize(width, height);
    if (m_ViewAction)
        m_ViewAction->ShowBuilder(record.m_ShowBuilder);
    // The GL caches are renewed once they exist.
}

// This and the next four methods only pass the call on and do nothing when the action is missing.
void AppWindow::ShowBuilder(bool show)
{
    if (m_ViewAction)
        m_ViewAction->ShowBuilder(show);
}

void AppWindow::CenterView()
{
    if (m_ViewAction)
        m_ViewAction->Center();
}

void AppWindow::UpdateBonds()
{
    if (m_EditAction)
        m_EditAction->UpdateBonds();
}

void AppWindow::Clean()
{
    if (m_EditAction)
        m_EditAction->Clean();
}

void AppWindow::NewMolGroup()
{
    if (m_FileAction)
        m_FileAction->NewMolGroup();
}

void AppWindow::IconSizeChangeSlot()
{
    const int pixels = GlobalIconFactory()->LargeIconPixels();
    setIconSize(QSize(pixels, pixels));
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hiding and showing makes a bar lay itself out in the new size. Bars the user has hidden
        // stay hidden, and before the window is first shown no bar counts as visible, so nothing
        // flickers then.
        if (bar->isVisible()) {
            bar->hide();
            bar->show();
        }
    }
}

// The event is ignored in every case, so closing the window by its frame takes the same path as
// the menu command.
void AppWindow::closeEvent(QCloseEvent* event)
{
    // The File menu's Exit decides; the window never closes by itself.
    if (m_FileAction)
        m_FileAction->Exit();
    event->ignore();
}

void AppWindow::cleanUp()
{
    CPrefData* preferences = GlobalPrefData();
    // The tool bar state goes into the record before SaveRegData writes the record out; in the
    // other order the old layout would be stored.
    preferences->record.m_AppToolBarData = QString::fromLatin1(saveState().toBase64());
    preferences->SaveRegData(true);
    SetAppShuttingDown();
    FreeAppIcons();
}

void AppWindow::globalDestroyed()
{
    qCDebug(VelorixTrace, "Destroying AppWindow");
    SetAppShuttingDown();
    AppWindowInstance() = nullptr;
}

// Returns the existing window or creates it, so a caller that must not bring up a window uses
// ExistingAppWindow.
AppWindow* GlobalAppWindow()
{
    static int callDepth = 0;
    if (AppWindowInstance())
        return AppWindowInstance();
    qCDebug(VelorixTrace, "Creating AppWindow");
    if (!QCoreApplication::instance())
        qWarning("ASSERT: \"%s\" in %s (%d)", "qApp", __FILE__, __LINE__);
    // The instance is recorded only after the constructor returns, so a call from inside the
    // constructor would not find it. The counter makes such a nested call show up as a warning.
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    // The stay-on-top preference is read here because it goes in as a window flag at construction.
    const bool onTop = GlobalPrefData()->record.m_AppOnTop;
    auto* window = new AppWindow(onTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags());
    --callDepth;
    AppWindowInstance() = window;
    // The window is half gone when destroyed() arrives: only the global
    // state is touched then.
    QObject::connect(window, &QObject::destroyed, []() {
        qCDebug(VelorixTrace, "Destroying AppWindow");
        SetAppShuttingDown();
    });
    // The window is the receiver, so the connection ends with it: a window deleted before the
    // application quits does not run cleanUp from here.
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, window, &AppWindow::cleanUp);
    return window;
}

void DestroyGlobalAppWindow()
{
    // Deleting a null pointer does nothing, so this may be called without a window or twice. The
    // destroyed handler sets the shutdown flag on the way.
    delete AppWindowInstance().data();
    AppWindowInstance() = nullptr;
}

// Null before the first GlobalAppWindow call and after the window's destruction.
AppWindow* ExistingAppWindow()
{
    return AppWindowInstance().data();
}
