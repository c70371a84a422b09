#include "main/gapp.h"
#include "utils/numericlocale.h"

int main(int argc, char* argv[])
{
    SetLibraryPaths();
    auto* application = new GApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velorix"));
    UseCLocaleForNumbers();
    // No JPEG 2000 image handler is registered until one exists.
    const int code = RunApplication(*application);
    GApp::CleanUp();
    delete application;
    return code;
}
