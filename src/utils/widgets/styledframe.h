#ifndef VELORIX_UTILS_WIDGETS_STYLEDFRAME_H
#define VELORIX_UTILS_WIDGETS_STYLEDFRAME_H

#include <QFrame>
#include <QTabWidget>

// Tab widget and frame used by the dialogs. On the desktop they once had to
// switch themselves to the classic look when a themed style drew tabs and
// frames badly; the styles available here draw both correctly, so the classes
// keep only their names and constructors, and dialogs need not know the
// difference.
class TTabWidget : public QTabWidget
{
public:
    explicit TTabWidget(QWidget* parent = nullptr, const char* name = nullptr)
        : QTabWidget(parent)
    {
        if (name)
            setObjectName(QString::fromLatin1(name));
    }
};

class TFrame : public QFrame
{
public:
    explicit TFrame(QWidget* parent = nullptr, const char* name = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags())
        : QFrame(parent, flags)
    {
        if (name)
            setObjectName(QString::fromLatin1(name));
    }
};

#endif
