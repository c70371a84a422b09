#include "dialogs/images/jp2imagehandler.h"
#include "main/app/gapp.h"
#include "utils/text/numericlocale.h"

int main(int argc, char* argv[])
{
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
