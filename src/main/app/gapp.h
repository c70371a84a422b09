#ifndef VELORIX_MAIN_APP_GAPP_H
#define VELORIX_MAIN_APP_GAPP_H

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CSplash;
class QWidget;

// One file waiting in the start-up queue: its name, the directory its name
// is relative to (empty: the one current when the queue is worked), and
// whether it is to be printed rather than loaded.
struct AppFileItem
{
    QString fileName;
    QString directory;
    bool print = false;
};

// The application object: made once by main, it reads the command line,
// runs the start-up and the shutdown, and keeps the start-up file queue.
// Its directories and environment: where the program, its data and help
// files, the run's temporary directory, the engine and the engine's scratch
// area are, which directories hold temporary job files, and the values of
// environment variables. Each location is worked out once, on its first
// request, and kept for the run; a location that could not be found stays
// empty without asking again. The run's state is process-wide, so that the
// operations below also work under a plain QApplication (as in tests).
class GApp : public QApplication
{
    Q_OBJECT

public:
    // The run states.
    enum { Starting = 0, Running = 1, Closing = 2 };

    GApp(int& argc, char** argv);
    ~GApp() override;
    // The one application object; null before it is made and after it is
    // gone.
    static GApp* Instance();

    // The program's arguments as text, the program path first.
    static QStringList ParseArgs(int argc, char** argv);
    // Reads the options "-debugfile", "-debug", "-standalone" (in any case)
    // from the second item on; reports other "-" items; queues the rest as
    // files relative to the directory current now.
    static void ParseCommandLine(const QStringList& arguments);
    // The arguments given to this process (the program path first).
    static QStringList CommandLine();
    static bool IsStandalone();
    static int RunState();

    // The start-up, once, from the event loop: checks the display, the
    // settings store and the directories, shows the splash and the main
    // window, applies the start directory and works the file queue. A
    // failure asks the event loop to end with code 1.
    static void StartUp();
    // Queues a file (not while closing) and, once running, loads or prints
    // every queued file.
    static void LoadOrQueueFile(const QString& fileName, const QString& directory, bool print);
    // The orderly shutdown before the application object goes.
    static void CleanUp();
    // Makes the splash window once and shows it.
    static void ShowSplash();
    static CSplash* Splash();
    // The files waiting in the queue.
    static QList<AppFileItem> FileQueue();

    // What the start-up learns of the display: whether OpenGL works and
    // the desktop's colour depth in bits per pixel. Tests put their own
    // source in place; an empty source asks the display.
    struct DisplayFacts
    {
        bool openGL = false;
        int depth = 0;
    };
    static void SetDisplayFactsSource(std::function<DisplayFacts()> source);
    // Back to a run that has not started (for tests): state, queue, splash,
    // options and debug output.
    static void ForgetRun();

    // The program directory: "VX_DIR", else the directory of the running
    // executable, else the install path of the machine store. When it does
    // not exist the user is told and the event loop is asked to end with
    // code 1; the result is then empty.
    static QString AppExeDir();
    // Program directory + "/data"; an error and exit code 1 when missing.
    static QString AppDataDir();
    // Program directory + "/help"; a warning when missing.
    static QString AppHelpDir();
    // Where the help browsers look up pages and pictures: the help directory,
    // or nothing without one.
    static QStringList HelpMimeSourceFactory();
    // Program directory + "/bin" (not kept); empty without a program
    // directory.
    static QString AppBinDir();

    // The run's temporary directory under TempBaseDir of the scratch
    // preference, named "vx-" and a time stamp, made exclusively and private
    // to the user; removed with everything in it at exit. Empty (after an
    // error box and a request to end with code 1) when it cannot be made.
    static QString AppTempDir();
    // The base for the run's temporary directory: the preferred base when it
    // is a readable and writable directory, else the engine scratch
    // directory, "TEMP", "TMP", "TMPDIR", the system's temporary directory,
    // then ".", taken as the steps of the rule go.
    static QString TempBaseDir(const QString& preferredBase);
    // Whether dir names the run's temporary directory.
    static bool IsAppTempDir(const QString& dir);
    // Makes a new run temporary directory of the same name under the new
    // base and uses it from now on; false when there is none or it cannot be
    // made.
    static bool MoveAppTempDir(const QString& preferredBase);
    // The directory that holds the run's temporary directory.
    static QString AppTempParentDir();

    // The engine's executable directory: the last ":"-separated part of
    // "DUVAR_EXEDIR", else the engine's install path, else the first line of
    // the data file "kpath.txt".
    static QString DuvarExeDir();
    // The engine directory's name in lower case with every "w" removed.
    static QString DuvarRoot();
    // The engine's scratch directory: "ScratchDir_Path=" of the engine's ini
    // file, else "DUVAR_SCRDIR"; only the part before the first ",".
    static QString DuvarScrDir();
    // The second engine's directory (switched off here: each call reports an
    // illegal call first).
    static QString OrlexExeDir();
    // Whether the platform takes the priority words of the NT family ("/low" ...); always here.
    static bool IsNTPlatform();

    // The directories made for temporary jobs, whose files count as temporary.
    static void AddTempJobDir(const QString& dir);
    static void RemoveTempJobDir(const QString& dir);
    static bool IsTempJobDir(const QString& dir);
    // Whether the file exists and lies directly in a temporary job directory.
    static bool IsInTempJobDir(const QString& fileName);

    // The variable's value; empty when it is unset or empty.
    static QString EnvironmentVariable(const QString& name);

    // Forgets every location found so far, so that the next requests look
    // again (for tests, which change the environment between cases). The
    // temporary directories made so far are still removed at exit.
    static void ForgetDirectories();

    // The mouse buttons and keys held now, in the program's button-state
    // codes (left 1, right 2, middle 4, Shift 0x100, Ctrl 0x200, Alt 0x400).
    static int ButtonState();
    // A new invisible top-level widget to parent a top-level window; hidden
    // parents left without children go first.
    static QWidget* NewHiddenParent();
    // Deletes every hidden parent.
    static void ClearHiddenParents();

public slots:
    void StartUpSlot();
    // A command line from elsewhere: the directory, then "_;_" and each
    // argument, acted on as the "Command Line Arguments" message is.
    void handleMessage(const QString& message);
};

// Hands the command line to a running copy, or else serves as the running
// copy; then runs the start-up from the event loop. The event loop's code.
int RunApplication(GApp& application);

// Puts the program directory and its "plugins" folder before the toolkit's
// own library paths; once per process.
void SetLibraryPaths();
// The library paths with directory and directory/plugins in front.
QStringList LibraryPathsWith(const QString& directory, const QStringList& paths);

// The message handler of "-debug" and "-debugfile": prefixed lines to the
// debug file, else to the standard error stream; a fatal message aborts.
void DebugMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Tells that code of the switched-off engine support was reached.
void ReportIllegalCall(const QString& name);

// Replaces the references $(NAME), then %NAME%, by the variables' values (an
// unset variable by nothing), rescanning after each replacement so that values
// holding references expand too; stops after 52 replacements.
QString ExpandEnvVars(const QString& text);

// The directory of the running executable, or empty.
QString ExecutableDir();

// The debug level: 0 unless "-debug" or "-debugfile" set it to 1.
int DebugLevel();

#endif
