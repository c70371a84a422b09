#include "dialogs/duvardialog.h"

#include "utils/combobox.h"
#include "utils/inputfield.h"
#include "utils/intvalidator.h"

#include <limits>

namespace {

// The object name of a per-layer control: its pattern with the layer number.
QByteArray LayerName(const char* pattern, int layer)
{
    return QString::asprintf(pattern, layer).toLatin1();
}

} // namespace

CDuvarDialog::CDuvarDialog(QWidget* parent, const char* name)
    : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setModal(false);
}

CDuvarDialog::~CDuvarDialog() = default;

TComboBox* CDuvarDialog::LayerCombo(QWidget* parent, const char* pattern, int layer, const QStringList& items)
{
    auto* combo = new TComboBox(false, parent, LayerName(pattern, layer).constData());
    combo->insertStringList(items, -1);
    return combo;
}

RInputField* CDuvarDialog::LayerIntField(QWidget* parent, const char* pattern, int layer, const QString& text,
                                         const char* label, int bottom)
{
    const QByteArray name = LayerName(pattern, layer);
    auto* field = new RInputField(text, parent, 4, label, name.constData());
    const QByteArray validatorName = name + "_validator";
    field->setValidator(new RIntValidator(field, bottom, std::numeric_limits<int>::max(), true, true,
                                          validatorName.constData()));
    return field;
}

// The behaviour of these slots comes with the transfer between the controls
// and the job description; the pages already connect to them.
void CDuvarDialog::UseSelectedMOsForCASSlot() {}

void CDuvarDialog::InputChkFileEditSlot() {}

void CDuvarDialog::InputChkFileBrowseSlot() {}

void CDuvarDialog::WriteFullPathForInputChkFileSlot() {}

void CDuvarDialog::SolventSelectedSlot(int) {}
