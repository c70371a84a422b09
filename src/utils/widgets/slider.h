#ifndef VELORIX_UTILS_WIDGETS_SLIDER_H
#define VELORIX_UTILS_WIDGETS_SLIDER_H

#include <QSlider>

// A slider that can turn with the tool bar holding it: the tool bar's
// orientation signal drives OrientationChangedSlot.
class TSlider : public QSlider
{
    Q_OBJECT

public:
    TSlider(int minimum, int maximum, int pageStep, int value, Qt::Orientation orientation,
            QWidget* parent = nullptr, const char* name = nullptr);
    explicit TSlider(QWidget* parent = nullptr, const char* name = nullptr);
    TSlider(Qt::Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void OrientationChangedSlot(Qt::Orientation orientation);
};

#endif
