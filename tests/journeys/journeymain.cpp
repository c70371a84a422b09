// The journeys' entry point: the program starts as its own main starts it
// (the application object, its start-up with the splash and the main
// window), in settings, data and runtime folders of its own, with every
// modal question answered by the journey that runs.

#include "journeydriver.h"

#include "dialogs/common/splash.h"
#include "dialogs/images/jp2imagehandler.h"
#include "main/app/gapp.h"
#include "testsupport.h"
#include "utils/core/modalanswer.h"
#include "utils/text/numericlocale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

#include <dlfcn.h>

int main(int argc, char** argv)
{
    // The test options come off the command line first: the application
    // object would queue what is left as files to open.
    ::testing::InitGoogleTest(&argc, argv);
    JourneyTest::WatchForFailures();
    // A failed journey's pictures go beside the test output: the folder the
    // run starts in (the last run's pictures go first), unless one is given.
    if (qEnvironmentVariableIsEmpty("VELORIX_JOURNEY_PICTURES")) {
        const QString pictures = QDir::current().filePath(QStringLiteral("journey-pictures"));
        QDir(pictures).removeRecursively();
        qputenv("VELORIX_JOURNEY_PICTURES", QFile::encodeName(pictures));
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder for the program's settings\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/user")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home.path() + QStringLiteral("/machine")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    // Saved preferences register file types for the whole computer when run
    // as root: in the run's folder, with the system folders still read after.
    const QByteArray systemData = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home.path() + QStringLiteral("/system")) + ':'
                                 + (systemData.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : systemData));
    // The single-instance lock and the run's sockets stay in the run's folder.
    const QString runtime = home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    SetModalAnswerHook(testsupport::AnswerUnasked);
    // The GL loader unloads the software driver when its last screen goes,
    // so that the driver's once-per-process allocations would be reported
    // from an unknown module no leak suppression can name. Kept mapped, they
    // stay attributed to the driver.
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
        if (dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL))
            break;

    SetLibraryPaths();
    auto* application = new GApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velorix"));
    UseCLocaleForNumbers();
    RegisterJpeg2000ImageHandler();
    // The start-up the event loop would run first.
    GApp::StartUp();
    // The user clicks the splash away rather than wait for it.
    if (CSplash* splash = GApp::Splash())
        if (auto* picture = splash->findChild<QFrame*>())
            QTest::mouseClick(picture, Qt::LeftButton);
    int code = 1;
    if (GApp::RunState() == GApp::Running)
        code = RUN_ALL_TESTS();
    else
        std::fprintf(stderr, "the program did not start: no journey ran\n");
    GApp::CleanUp();
    delete application;
    return code;
}
