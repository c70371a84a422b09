#include "utils/widgets/spinbox.h"

TSpinBox::TSpinBox(QWidget* parent, const char* name)
    : QSpinBox(parent)
{
    setObjectName(QLatin1String(name));
    // The toolkit's spin box already announces its value on Return, changed
    // or not; connecting ReturnPressedSlot as well would announce it twice.
}

TSpinBox::TSpinBox(int minimum, int maximum, int step, QWidget* parent, const char* name)
    : TSpinBox(parent, name)
{
    setRange(minimum, maximum);
    setSingleStep(step);
}

void TSpinBox::ReturnPressedSlot()
{
    emit valueChanged(value());
}
