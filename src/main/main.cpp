#include "dialogs/images/jp2imagehandler.h"
#include "main/app/gapp.h"
#include "utils/core/trace.h"
#include "utils/text/numericlocale.h"

#include <QByteArray>

int main(int argc, char* argv[])
{
    // The options that turn the developer's trace on count from the first
    // line: the application object writes some before it reads them.
    for (int i = 1; i < argc; ++i) {
        const QByteArray option = QByteArray(argv[i]).toLower();
        if (option == "-debug" || option == "-debugfile")
            SetVelorixTraceOn(true);
    }
    SetLibraryPaths();
    auto* application = new GApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velorix"));
    UseCLocaleForNumbers();
    RegisterJpeg2000ImageHandler();
    const int code = RunApplication(*application);
    GApp::CleanUp();
    delete application;
    return code;
}
