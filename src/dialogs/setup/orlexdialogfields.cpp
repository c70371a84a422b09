/*
 * Makes the lists, number fields and check boxes of the setup pages, so that object names, help
 * texts and ranges are set the same way everywhere. Each builder returns a control that is a child
 * of the widget passed in. The two number field builders share one naming rule for validators and
 * attach a validator before they return.
 */
#include "dialogs/setup/orlexdialogfields.h"

#include "utils/validators/doublevalidator.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <cmath>
#include <limits>

namespace {

// Without a name of its own, a validator is called after its field: "gashof" gives
// "gashof_validator".
QByteArray OrlexValidatorName(const char* name, const char* validatorName)
{
    return validatorName ? QByteArray(validatorName) : QByteArray(name) + "_validator";
}

} // namespace

TComboBox* OrlexList(QWidget* parent, const char* name, const QStringList& items, const QString& whatsThis)
{
    auto* list = new TComboBox(false, parent, name);
    list->insertStringList(items, -1);
    if (!whatsThis.isEmpty())
        list->setWhatsThis(whatsThis);
    return list;
}

RInputField* OrlexIntField(QWidget* parent, const char* name, const QString& text, int width,
    const char* label, int bottom, int top, bool bottomInclusive, const char* validatorName)
{
    auto* field = new RInputField(text, parent, width, label, name);
    const QByteArray validator = OrlexValidatorName(name, validatorName);
    field->setValidator(new RIntValidator(field, bottom, top, bottomInclusive, true, validator.constData()));
    return field;
}

RInputField* OrlexRealField(QWidget* parent, const char* name, const QString& text, int width,
    const char* label, double bottom, double top, bool bottomInclusive, const char* validatorName)
{
    auto* field = new RInputField(text, parent, width, label, name);
    const QByteArray validator = OrlexValidatorName(name, validatorName);
    // The validator is given finite limits: a bottom of minus infinity becomes the lowest double
    // and an infinite top the largest one, so an open side still accepts every finite number.
    const double low = std::isinf(bottom) ? std::numeric_limits<double>::lowest() : bottom;
    const double high = std::isinf(top) ? std::numeric_limits<double>::max() : top;
    field->setValidator(
        new RDoubleValidator(field, low, high, 0, bottomInclusive, true, validator.constData()));
    return field;
}

QCheckBox* OrlexCheckBox(QWidget* parent, const char* name, const QString& text, const QString& whatsThis)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    if (!whatsThis.isEmpty())
        box->setWhatsThis(whatsThis);
    return box;
}
