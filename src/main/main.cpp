#include "main/appwindow.h"
#include "rbuilder/mmtypes.h"
#include "utils/numericlocale.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velorix"));
    UseCLocaleForNumbers();
    BuildMMTypeIndex();

    // The one main window, which services reach through GlobalAppWindow.
    GlobalAppWindow()->show();
    const int code = app.exec();
    DestroyGlobalAppWindow();
    return code;
}
