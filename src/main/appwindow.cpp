#include "main/appwindow.h"

AppWindow::AppWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Velorix"));
    resize(900, 650);
}
