#ifndef VELORIX_GRAPHICS_FRAGMENTVIEWBOX_H
#define VELORIX_GRAPHICS_FRAGMENTVIEWBOX_H

#include <QFrame>

// The frame in the main window that holds the builder's fragment preview.
// For now an empty box; the preview comes with the builder palette.
class CFragmentViewBox : public QFrame
{
    Q_OBJECT

public:
    explicit CFragmentViewBox(QWidget* parent = nullptr, const char* name = nullptr)
        : QFrame(parent)
    {
        if (name)
            setObjectName(QLatin1String(name));
    }
};

#endif
