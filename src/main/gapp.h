#ifndef VELORIX_MAIN_GAPP_H
#define VELORIX_MAIN_GAPP_H

#include <QString>

class QWidget;

// The application object's directories and environment: where the program,
// its data and help files, the run's temporary directory, the engine and the
// engine's scratch area are, which directories hold temporary job files, and
// the values of environment variables. Each location is worked out once, on
// its first request, and kept for the run; a location that could not be found
// stays empty without asking again.
class GApp
{
public:
    // The program directory: "VX_DIR", else the directory of the running
    // executable, else the install path of the machine store. When it does
    // not exist the user is told and the event loop is asked to end with
    // code 1; the result is then empty.
    static QString AppExeDir();
    // Program directory + "/data"; an error and exit code 1 when missing.
    static QString AppDataDir();
    // Program directory + "/help"; a warning when missing.
    static QString AppHelpDir();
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
};

// Tells that code of the switched-off engine support was reached.
void ReportIllegalCall(const QString& name);

// Replaces the references $(NAME), then %NAME%, by the variables' values (an
// unset variable by nothing), rescanning after each replacement so that values
// holding references expand too; stops after 52 replacements.
QString ExpandEnvVars(const QString& text);

// The directory of the running executable, or empty.
QString ExecutableDir();

// The program's debug level: 0 unless a command-line debug option set it.
int DebugLevel();

#endif
