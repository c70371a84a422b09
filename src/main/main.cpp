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

    AppWindow window;
    window.show();
    return app.exec();
}
