/*
 * Constructs and tears down the setup dialog and supplies small helpers for its controls. The
 * constructor builds the whole layout once and binds no molecule or manager, so that is left to
 * later calls. The layer helpers derive object names from a pattern and a layer number, which
 * keeps the same control distinct on each layer.
 */
#include "dialogs/setup/duvardialog.h"

#include "dialogs/schemes/schemedialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QPushButton>

#include <limits>

namespace {

// The object name of a per-layer control: its pattern with the layer number.
QByteArray LayerName(const char* pattern, int layer)
{
    // The pattern needs exactly one integer conversion: "charge%d" with layer 2 gives "charge2".
    return QString::asprintf(pattern, layer).toLatin1();
}

} // namespace

CDuvarDialog::CDuvarDialog(QWidget* parent, const char* name)
    : QDialog(parent, QtWindowFlags())
{
    setObjectName(QLatin1String(name));
    setModal(false);
    BuildLayout();
    setCaption(QString());
    setWindowIcon(AppIcon(3));
}

CDuvarDialog::~CDuvarDialog()
{
    // Nothing reaches back into a half-destroyed dialog (a dying molecule or
    // manager, the pool).
    emit destroyed(this);
    // Must follow the emit above: it cuts every receiver off from this dialog, so the later
    // emission from the QObject destructor reaches nobody a second time.
    disconnect();
    // The guarded pointers are null for objects that have already died, hence the checks.
    if (m_manager)
        m_manager->disconnect(this);
    if (m_activeData)
        m_activeData->disconnect(this);
    if (m_molecule)
        m_molecule->disconnect(this);
}

Qt::WindowFlags CDuvarDialog::QtWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

QPushButton* CDuvarDialog::ActionButton(const char* name) const
{
    // The null check lets this run before the action row is built; an unknown name falls through
    // to null.
    for (QPushButton* button : {m_submit, m_quickLaunch, m_cancel, m_edit, m_retain, m_setDefaults, m_help})
        if (button && button->objectName() == QLatin1String(name))
            return button;
    return nullptr;
}

TComboBox* CDuvarDialog::LayerCombo(QWidget* parent, const char* pattern, int layer, const QStringList& items)
{
    auto* combo = new TComboBox(false, parent, LayerName(pattern, layer).constData());
    combo->insertStringList(items, -1);
    return combo;
}

RInputField* CDuvarDialog::LayerIntField(QWidget* parent, const char* pattern, int layer, const QString& text,
                                         const char* label, int bottom)
{
    // Kept in a variable because both the field and its validator take names from it, for example
    // "charge2" and "charge2_validator".
    const QByteArray name = LayerName(pattern, layer);
    auto* field = new RInputField(text, parent, 4, label, name.constData());
    const QByteArray validatorName = name + "_validator";
    // Only the lower bound is chosen by the caller; the upper one is the largest int.
    field->setValidator(new RIntValidator(field, bottom, std::numeric_limits<int>::max(), true, true,
                                          validatorName.constData()));
    return field;
}
