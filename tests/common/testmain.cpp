#include "testsupport.h"

#include "dialogs/images/jp2imagehandler.h"
#include "rbuilder/perception/mmtypes.h"
#include "utils/core/modalanswer.h"
#include "utils/core/trace.h"
#include "utils/text/numericlocale.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // No test reads or writes the settings of the user running it.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path() + QStringLiteral("/user")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(settings.path() + QStringLiteral("/machine")));
    // Nor makes fragment libraries in the user's data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(settings.path() + QStringLiteral("/data")));
    // Nor registers file types for the whole computer (tests may run as
    // root); the system folders still follow for everything read there.
    const QByteArray systemData = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(settings.path() + QStringLiteral("/system")) + ':'
                                 + (systemData.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : systemData));
    QApplication app(argc, argv);
    UseCLocaleForNumbers();
    BuildMMTypeIndex();
    RegisterJpeg2000ImageHandler();
    SetModalAnswerHook(testsupport::AnswerUnasked);
    // Tests read the developer's trace lines, which the program keeps off.
    SetVelorixTraceOn(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
