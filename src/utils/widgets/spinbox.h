#ifndef VELORIX_UTILS_WIDGETS_SPINBOX_H
#define VELORIX_UTILS_WIDGETS_SPINBOX_H

#include <QSpinBox>

// A spin box that announces its value when Return is pressed in it, even when
// the value did not change.
class TSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit TSpinBox(QWidget* parent = nullptr, const char* name = nullptr);
    TSpinBox(int minimum, int maximum, int step, QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    // Announces the current value.
    void ReturnPressedSlot();
};

#endif
