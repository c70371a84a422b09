/*
 * Gives a slider its object name and starting values, and turns it later through a slot.
 */
#include "utils/widgets/slider.h"

TSlider::TSlider(int minimum, int maximum, int pageStep, int value, Qt::Orientation orientation,
                 QWidget* parent, const char* name)
    : QSlider(orientation, parent)
{
    setObjectName(QLatin1String(name));
    setRange(minimum, maximum);
    setPageStep(pageStep);
    // Comes after the range, because setValue clamps to the range in force: within QSlider's
    // default 0 to 99, a value of 150 would become 99.
    setValue(value);
}

TSlider::TSlider(QWidget* parent, const char* name)
    : QSlider(parent)
{
    setObjectName(QLatin1String(name));
}

TSlider::TSlider(Qt::Orientation orientation, QWidget* parent, const char* name)
    : QSlider(orientation, parent)
{
    setObjectName(QLatin1String(name));
}

void TSlider::OrientationChangedSlot(Qt::Orientation orientation)
{
    setOrientation(orientation);
}
