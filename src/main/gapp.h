#ifndef VELORIX_MAIN_GAPP_H
#define VELORIX_MAIN_GAPP_H

#include <QString>

// The application object's directories and environment: where the program and
// the run's temporary directory are, which directories hold temporary job
// files, and the values of environment variables. Each location is worked out
// once, on its first request, and kept for the run.
class GApp
{
public:
    // The program directory: "VX_DIR", else the directory of the running
    // executable. When it does not exist the user is told and the event loop
    // is asked to end with code 1; the result is then empty.
    static QString AppExeDir();
    // The run's temporary directory, made on first request under the system's
    // temporary directory, private to the user, emptied and removed when the
    // application object goes; empty (after an error box and a request to end
    // the event loop with code 1) when it cannot be made.
    static QString AppTempDir();
    // Whether dir names the run's temporary directory.
    static bool IsAppTempDir(const QString& dir);

    // The directories made for temporary jobs, whose files count as temporary.
    static void AddTempJobDir(const QString& dir);
    static void RemoveTempJobDir(const QString& dir);
    static bool IsTempJobDir(const QString& dir);

    // The variable's value; empty when it is unset or empty.
    static QString EnvironmentVariable(const QString& name);
};

// Replaces the references $(NAME), then %NAME%, by the variables' values (an
// unset variable by nothing), rescanning after each replacement so that values
// holding references expand too; stops after 52 replacements.
QString ExpandEnvVars(const QString& text);

// The directory of the running executable, or empty.
QString ExecutableDir();

#endif
