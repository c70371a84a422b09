/*
 * Takes a run through its states from Starting over Running to Closing. The constructor parses the
 * command line, which fills the file queue; RunApplication either hands the arguments to a running
 * copy or enters the event loop, from which StartUp makes its checks, opens the main window and
 * works the queue. CleanUp then saves the settings and takes the shared objects down, and has to
 * run while the application object still exists. One process-wide record holds the state and the
 * queue, and that state decides whether a file request is queued, worked or dropped.
 */
#include "main/app/gapp.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "dialogs/builder/flexnudgerdialog.h"
#include "dialogs/common/splash.h"
#include "dialogs/common/tipsdialog.h"
#include "dialogs/pdb/pdbsseditor.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/schemes/schemedialog.h"
#include "dialogs/setup/jobdialog.h"
#include "dialogs/surfaces/dataplot3ddialog.h"
#include "graphics/gl/glwidget.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/viewctrl.h"
#include "io/results/nmrrefdata.h"
#include "main/app/appregistry.h"
#include "main/app/gappstate.h"
#include "main/app/product.h"
#include "main/app/singleinstance.h"
#include "main/groups/connctrl.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/perception/mmtypes.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/filestreamviewer.h"

#include <QDir>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <ctime>

namespace {

struct RunStateData
{
    int state = GApp::Starting;
    QList<AppFileItem> queue;
    // Set while LoadOrQueueFile works the queue, so that a nested call only adds its file.
    bool workingQueue = false;
    // Turns null by itself when the splash is deleted elsewhere, so ShowSplash can make a new one
    // and a delete here never hits a dead window.
    QPointer<CSplash> splash;
    std::function<GApp::DisplayFacts()> displayFacts;
};

RunStateData& Run()
{
    static RunStateData run;
    return run;
}

GApp* TheApplication = nullptr;

GApp::DisplayFacts AskTheDisplay()
{
    GApp::DisplayFacts facts;
    QOpenGLContext context;
    // The context is only created to see whether that works; it is gone when the function returns.
    facts.openGL = context.create() && context.isValid();
    // Without a screen the depth stays 0, which StartUp turns down as too low.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        facts.depth = screen->depth();
    return facts;
}

// Only asks the event loop to end, so StartUp has to return by itself after each call.
void FailStartUp(const QString& text)
{
    report_error_mb(QStringLiteral("Error"), text);
    QCoreApplication::exit(1);
}

QString OrNull(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("null") : text;
}

} // namespace

GApp::GApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // Set before the command line is parsed, so Instance already answers during that work.
    TheApplication = this;
    // Seeds the random characters of temporary names and the tip choice.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // QApplication has by now taken the options it knows out of argc and argv, so only the
    // remaining ones are stored and parsed.
    const QStringList arguments = ParseArgs(argc, argv);
    GAppState::SetCommandLine(arguments);
    ParseCommandLine(arguments);
}

GApp::~GApp()
{
    // The splash is a widget and has to go before the QApplication part of this object is
    // destroyed.
    delete Run().splash.data();
    // The run's temporary directory goes with the application object's
    // post routines; the open-file list is one of its children.
    TheApplication = nullptr;
}

GApp* GApp::Instance()
{
    return TheApplication;
}

int GApp::RunState()
{
    return Run().state;
}

QList<AppFileItem> GApp::FileQueue()
{
    return Run().queue;
}

void GApp::SetDisplayFactsSource(std::function<DisplayFacts()> source)
{
    Run().displayFacts = std::move(source);
}

// The display source set by a test stays in place; only the run itself is reset.
void GApp::ForgetRun()
{
    RunStateData& run = Run();
    run.state = Starting;
    run.queue.clear();
    run.workingQueue = false;
    delete run.splash.data();
    GAppState::ForgetCommandLine();
}

void GApp::StartUpSlot()
{
    StartUp();
}

void GApp::ShowSplash()
{
    RunStateData& run = Run();
    if (!run.splash)
        run.splash = new CSplash(nullptr, nullptr, true,
                                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    run.splash->show();
}

CSplash* GApp::Splash()
{
    return Run().splash.data();
}

void GApp::StartUp()
{
    qCDebug(VelorixTrace, "GApp::StartUp()");
    // The display is checked first, before any directory is made or any window is shown.
    const DisplayFacts facts = Run().displayFacts ? Run().displayFacts() : AskTheDisplay();
    if (!facts.openGL) {
        FailStartUp(QStringLiteral("OpenGL is not available"));
        return;
    }
    qCDebug(VelorixTrace, "Screen Depth = %d", facts.depth);
    // A depth of 15 is refused and 16 is accepted.
    if (facts.depth < 16) {
        FailStartUp(QStringLiteral("Screen depth is less than 16 bits.  Display\n"
                                   "color palette settings must be at least \"High Color\""));
        return;
    }
    CAppRegistry* registry = GlobalAppRegistry();
    const bool opened = registry->OpenRoot(true, true);
    // The keys are closed whether or not the root opened; the opening itself was only a test.
    registry->CloseAllKeys();
    if (!opened) {
        FailStartUp(QStringLiteral("Failed to open %1 registry key").arg(ProductName()));
        return;
    }
    // Each reports its own failure and asks for exit code 1.
    if (AppExeDir().isEmpty() || AppDataDir().isEmpty() || AppTempDir().isEmpty())
        return;
    qCDebug(VelorixTrace, "AppExeDir() = %s", qUtf8Printable(AppExeDir()));
    qCDebug(VelorixTrace, "AppDataDir() = %s", qUtf8Printable(AppDataDir()));
    qCDebug(VelorixTrace, "AppTempDir() = %s", qUtf8Printable(AppTempDir()));
    // The help and engine directories may be missing: their lookups can warn, but the start-up
    // goes on.
    qCDebug(VelorixTrace, "AppHelpDir() = %s", qUtf8Printable(OrNull(AppHelpDir())));
    qCDebug(VelorixTrace, "DuvarExeDir() = %s", qUtf8Printable(OrNull(DuvarExeDir())));
    CheckKorvaneCommand(true, false);
    qCDebug(VelorixTrace, "DuvarScrDir() = %s", qUtf8Printable(OrNull(DuvarScrDir())));
    qCDebug(VelorixTrace, "DuvarRoot() = %s", qUtf8Printable(OrNull(DuvarRoot())));

    const QString version = AppDataDir() + QStringLiteral("/version.txt");
    if (!QFileInfo::exists(version)) {
        FailStartUp(QStringLiteral("Failed to locate %1").arg(version));
        return;
    }
    ShowSplash();
    BuildMMTypeIndex();
    AppWindow* window = GlobalAppWindow();
    window->setWindowTitle(ProductFullVersionString());
    qCDebug(VelorixTrace, "About to show application window");
    window->show();
    qCDebug(VelorixTrace, "Showing application window");

    // The preference comes first, then the directory that CleanUp stored at the end of an earlier
    // run.
    QString start = ExpandEnvVars(GlobalPrefData()->StartDirectory());
    if (start.isEmpty())
        start = GlobalAppRegistry()->ReadFinalDirectory();
    // The directory is changed inside the condition. If that fails, the run simply stays in its
    // current directory.
    if (!start.isEmpty() && DirectoryExists(start, false) && QDir::setCurrent(start))
        qCDebug(VelorixTrace, "StartDir() = %s", qUtf8Printable(start));
    else
        qCDebug(VelorixTrace, "StartDir() = null");

    // Has to come before the call below, which would otherwise only add to the queue and return.
    Run().state = Running;
    // The empty name loads nothing; the call is there to work the files queued so far and to reach
    // the new-window and tips steps after them.
    LoadOrQueueFile(QString(), QString(), false);
    GlobalAppRegistry()->MarkVersionUsed();
    GlobalAppRegistry()->WriteLastVersion();
}

void GApp::LoadOrQueueFile(const QString& fileName, const QString& directory, bool print)
{
    RunStateData& run = Run();
    if (run.state != Closing)
        run.queue.append(AppFileItem{fileName, directory, print});
    // A load may let a request from another copy in; its file waits in the
    // queue for the loop already working it.
    if (run.state != Running || run.workingQueue)
        return;
    run.workingQueue = true;
    const QString remembered = QDir::currentPath();
    while (!run.queue.isEmpty()) {
        // Taken out before loading, so files added during the load join the end of the queue and
        // this same loop reaches them.
        const AppFileItem item = run.queue.takeFirst();
        if (item.fileName.isEmpty())
            continue;
        // A relative name is resolved against the directory it was queued with: "a.dat" queued
        // from "/w" is looked for as "/w/a.dat".
        QDir::setCurrent(item.directory.isEmpty() ? remembered : item.directory);
        QString shown = item.fileName;
        AppWindow::AddInputFileExtension(shown);
        AppWindow* window = GlobalAppWindow();
        window->StatusMessage((item.print ? QStringLiteral("Printing:  ") : QStringLiteral("Loading:  ")) + shown, -1);
        QString absolute = QFileInfo(item.fileName).absoluteFilePath();
        AppWindow::AddInputFileExtension(absolute);
        if (item.print)
            window->LoadAndPrint(absolute, CFileOpenInfo(), 0, 0);
        else
            window->LoadFile(absolute, CFileOpenInfo(), 0, 0);
    }
    // The items may have changed the current directory, so the one from before the loop is put
    // back.
    QDir::setCurrent(remembered);
    run.workingQueue = false;

    // Counted before a new window is made, so the tips still appear next to that empty window, but
    // not when a view was already open.
    const int views = GlobalViewCtrl()->ViewCount();
    if (views == 0 && GlobalPrefData()->record.m_NewWindowOnStartup)
        GlobalAppWindow()->NewMolGroup();
    CTipsDialog* tips = GlobalTipsDialog();
    if (tips->ShowOnStartupValue() == 1 && views == 0) {
        tips->show();
        tips->raise();
    }
}

void GApp::CleanUp()
{
    RunStateData& run = Run();
    // After a failed start-up, or on a second call, this block is skipped and only the steps below
    // it run.
    if (run.state == Running) {
        if (GlobalJobDialog(false))
            DeleteGlobalJobDialog();
        // Set before anything is taken down, so a file request arriving from now on is neither
        // queued nor loaded into a window that is going away.
        run.state = Closing;
        // The settings are written first, while the views, the main window and the settings store
        // they may draw on still exist.
        GlobalAppRegistry()->WriteFinalDirectory();
        GlobalConnCtrl()->WriteRecentFiles();
        GlobalViewCtrl()->CloseViews(nullptr);
        CAtomListEditor::SaveSettings();
        CPDBResidueEditor::WriteSettings();
        CPDBSecondaryStructureEditor::WriteSettings();
        CFlexnudgerDialog::WriteRegData();
        CGLViewWidget::DeleteSharedDefaults();
        RGLWidget::CleanUp();
        CFileStreamViewer::SaveSettings();
        CCustomFragmentDialog::SaveCustomFragmentWindowGeometry();
        CSchemeDialog::SaveGeometry();
        CDataPlot3dDialog::SaveGeometry();
        DestroyGlobalAppWindow();
        // Has to stay behind the calls that save to the store, and behind the end of the main
        // window.
        DeleteAppRegistry();
        CDisplayData::FreeSharedRecords();
        ReleaseNmrRefData();
    }
    run.state = Closing;
    ClearHiddenParents();
    ReleaseInstanceMutex();
    // Comes last so that messages from the steps above can still reach the debug file.
    GAppState::CloseDebugFile();
}

int RunApplication(GApp& application)
{
    // A standalone run neither looks for another copy nor registers to take requests from one.
    if (!GApp::IsStandalone()) {
        // Started in "/w" with the argument "a.dat", this sends "/w_;_a.dat"; the directory lets
        // the other copy resolve relative names.
        QString text = QDir::currentPath();
        const QStringList arguments = GApp::CommandLine();
        for (int i = 1; i < arguments.size(); ++i)
            text += QStringLiteral("_;_") + arguments.at(i);
        // The other copy has taken the arguments, so this process ends with code 0 and never
        // enters its event loop.
        if (SendToRunningInstance(text))
            return 0;
        RegisterDdeTopics();
    }
    // The start-up waits for the event loop because its failures call exit, which has no effect
    // before the loop runs.
    QTimer::singleShot(0, &application, &GApp::StartUpSlot);
    return application.exec();
}

QStringList LibraryPathsWith(const QString& directory, const QStringList& paths)
{
    // With "/a" in front of the paths "/a" and "/q" the result is "/a", "/a/plugins", "/q"; the
    // repeated entry is left out.
    QStringList result{directory, directory + QStringLiteral("/plugins")};
    for (const QString& path : paths)
        if (!result.contains(path))
            result.append(path);
    return result;
}

void SetLibraryPaths()
{
    static bool done = false;
    if (done)
        return;
    // Also set when no directory is found below, so a failed attempt is not repeated.
    done = true;
    // In front of the toolkit's own paths, never in their place: those hold
    // the platform plugins without which no window opens.
    const QString directory = ExecutableDir();
    if (!directory.isEmpty())
        QCoreApplication::setLibraryPaths(LibraryPathsWith(directory, QCoreApplication::libraryPaths()));
}
