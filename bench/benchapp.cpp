/*
 * Prepares the process for benchmarks that use widgets: first the environment, then the
 * application, then the number locale, type index and dialog hook. A static flag makes later calls
 * return at once, whatever platform they pass.
 */
#include "benchapp.h"

#include "rbuilder/perception/mmtypes.h"
#include "utils/core/modalanswer.h"
#include "utils/text/numericlocale.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

void PrepareBenchApplication(const char* defaultPlatform)
{
    static QTemporaryDir settings;
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path() + QStringLiteral("/user")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(settings.path() + QStringLiteral("/machine")));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", defaultPlatform);
    // QApplication keeps referring to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "velorix_bench";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    UseCLocaleForNumbers();
    BuildMMTypeIndex();
    SetModalAnswerHook([](QDialog&) { return 0; });
}
