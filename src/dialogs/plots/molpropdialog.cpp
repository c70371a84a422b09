/*
 * Lets the user choose what a property plot shows and writes the choice into a descriptor that
 * belongs to the caller. The controls are built once in the constructor, SetMolPropData loads them
 * and takes a backup, and showing the dialog fits them to the kind and to what the plotted
 * geometries supply. Picks change nothing but the controls until OkaySlot has ApplyWidgets copy
 * them into the descriptor; CancelSlot puts the backup back. The descriptor must outlive its
 * binding, because the dialog keeps a plain pointer to it.
 */
#include "dialogs/plots/molpropdialog.h"

#include "dialogs/plots/molpropdata.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/inputfield.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>

namespace {

// Must equal both the number of entries in m_kindBox and the number of PropertyKind values, since
// box indexes and kinds are converted into each other by a cast.
const int PropertyKindCount = 7;
const int ChoosableChargeKinds = 5; // Mulliken to AIM

Qt::WindowFlags ChooserFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

// The dipole moment has nothing to specify and gets an empty prompt through the default case, as
// does -1, the index of a box without a selection.
QString PromptOfKind(int kind)
{
    switch (kind) {
    case CMolPropData::CartesianCoordinate: return QStringLiteral("Specify atom index and direction vector:");
    case CMolPropData::BondLength:
    case CMolPropData::BondAngle:
    case CMolPropData::DihedralAngle: return QStringLiteral("Specify atom indicies:");
    case CMolPropData::AtomicCharge: return QStringLiteral("Select charge type and atom index:");
    case CMolPropData::DipoleVector: return QStringLiteral("Specify direction vector:");
    default: return QString();
    }
}

} // namespace

CMolPropDialog::CMolPropDialog(const QString& caption, QWidget* parent, const char* name, bool modal)
    : QDialog(parent, ChooserFlags())
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    setWindowTitle(caption);
    BuildWidgets();
}

// Defined here, where CMolPropData is a complete type: the header just declares that class, and
// the unique_ptr to the backup needs its full definition to delete it.
CMolPropDialog::~CMolPropDialog() = default;

void CMolPropDialog::BuildWidgets()
{
    // The flag is set as the last step of building, so a second call adds no second set of
    // controls, and MolPropTBoxSlot does nothing while the controls it touches do not exist yet.
    if (m_built)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_vlayout"));
    mainLayout->setContentsMargins(5, 5, 5, 5);
    mainLayout->setSpacing(m_spacing);

    m_prompt = new QLabel(QStringLiteral("Specify atom indicies for property"), this);
    mainLayout->addWidget(m_prompt);

    auto* propertyLayout = new QHBoxLayout;
    propertyLayout->setObjectName(QStringLiteral("mol_property_layout"));
    propertyLayout->setSpacing(m_spacing);
    mainLayout->addLayout(propertyLayout);

    m_kindBox = new TComboBox(this, "mol_property_type");
    // The position of an entry is its PropertyKind value, so a new kind must go into the same
    // place in both lists.
    m_kindBox->insertStringList({ QStringLiteral("Cartesian Coord"), QStringLiteral("Bond"), QStringLiteral("Angle"),
                                  QStringLiteral("Dihedral"), QStringLiteral("Atomic Charge"),
                                  QStringLiteral("Dipole Magnitude"), QStringLiteral("Dipole Vector") });
    propertyLayout->addWidget(m_kindBox);

    m_chargeBox = new TComboBox(this, "charge_type");
    // These positions are the charge kinds 0 to 4 and serve as chargeKind without conversion.
    m_chargeBox->insertStringList({ QStringLiteral("Mulliken"), QStringLiteral("APT"), QStringLiteral("ESP"),
                                    QStringLiteral("NBO"), QStringLiteral("AIM") });
    m_chargeBox->hide();
    propertyLayout->addWidget(m_chargeBox);

    for (int i = 0; i < 4; ++i) {
        const QByteArray fieldName = QStringLiteral("get_atom%1").arg(i).toLatin1();
        const QByteArray validatorName = QStringLiteral("validate_atom%1").arg(i).toLatin1();
        m_atomFields[i] = new RInputField(QString::number(i + 1), this, 4, "Get Atom Index", fieldName.constData());
        m_atomValidators[i] = new RIntValidator(m_atomFields[i], validatorName.constData());
        // Tags are 1-based, so the lower limit is fixed here. The upper one depends on the
        // geometries and is set in UpdateLimits.
        m_atomValidators[i]->setBottom(1, true);
        m_atomFields[i]->setValidator(m_atomValidators[i]);
        propertyLayout->addWidget(m_atomFields[i]);
    }

    m_componentBox = new TComboBox(this, "xyz_tbox");
    m_componentBox->insertStringList({ QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z") });
    m_componentBox->setCurrentItem(0);
    m_componentBox->hide();
    propertyLayout->addWidget(m_componentBox);
    propertyLayout->addStretch();

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    mainLayout->addWidget(line);

    auto* actionLayout = new QHBoxLayout;
    actionLayout->setObjectName(QStringLiteral("action_hlayout"));
    mainLayout->addLayout(actionLayout);
    actionLayout->addStretch();
    auto* buttons = new RHEBox(this, m_spacing, "hequal_boxlayout");
    m_okButton = new QPushButton(QStringLiteral("&Ok"), buttons);
    m_okButton->setDefault(true);
    m_okButton->setFocusPolicy(Qt::StrongFocus);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), buttons);
    m_cancelButton->setFocusPolicy(Qt::StrongFocus);
    actionLayout->addWidget(buttons);
    actionLayout->addStretch();

    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so loading the
    // controls runs none of these slots.
    connect(m_kindBox, QOverload<int>::of(&QComboBox::activated), this, &CMolPropDialog::MolPropTBoxSlot);
    connect(m_chargeBox, QOverload<int>::of(&QComboBox::activated), this, &CMolPropDialog::ChargeTBoxSlot);
    connect(m_componentBox, QOverload<int>::of(&QComboBox::activated), this, &CMolPropDialog::XYZSlot);
    connect(m_okButton, &QPushButton::clicked, this, &CMolPropDialog::OkaySlot);
    connect(m_cancelButton, &QPushButton::clicked, this, &CMolPropDialog::CancelSlot);
    m_built = true;
}

// The old backup is dropped first, so that CancelSlot cannot write the values of an earlier
// descriptor into the new one.
void CMolPropDialog::SetMolPropData(CMolPropData* data)
{
    m_backup.reset();
    // Nothing stays bound to a descriptor whose copy is gone.
    m_data = data;
    if (!m_data)
        return;
    LoadWidgets();
    // Loading just reads the descriptor, so the backup holds the values the caller passed in. It
    // shares the position list through its shared_ptr: putting it back does not undo a refill of
    // that list.
    m_backup = std::make_unique<CMolPropData>(*m_data);
}

void CMolPropDialog::LoadWidgets()
{
    if (!m_data)
        return;
    m_kindBox->setCurrentIndex(int(m_data->kind) < PropertyKindCount ? int(m_data->kind) : -1);
    // A charge kind without an entry, such as 6 for Coulson, shows as no selection instead of as a
    // wrong one.
    m_chargeBox->setCurrentIndex(m_data->chargeKind >= 0 && m_data->chargeKind < ChoosableChargeKinds
                                     ? m_data->chargeKind
                                     : -1);
    for (int i = 0; i < 4; ++i)
        m_atomFields[i]->setText(QString::number(m_data->atoms[i]));
    m_componentBox->setCurrentIndex(m_data->component >= 0 && m_data->component <= 2 ? m_data->component : -1);
}

void CMolPropDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window brought back from the task bar keeps its state.
    if (event->spontaneous())
        return;
    setMinimumSize(sizeHint());
    // LoadWidgets triggers no slot, so the prompt and the visible controls are brought in line
    // with the loaded kind here.
    MolPropTBoxSlot(m_kindBox->currentIndex());
    UpdateLimits();
}

void CMolPropDialog::MolPropTBoxSlot(int kind)
{
    if (!m_built)
        return;
    m_prompt->setText(PromptOfKind(kind));
    m_chargeBox->setVisible(kind == CMolPropData::AtomicCharge);
    const int current = m_kindBox->currentIndex();
    // Without a selection there is no kind to ask about, and the atom fields all stay hidden.
    const int shown = current < 0 ? 0 : CMolPropData::AtomCountOfKind(unsigned(current));
    // Hiding the four fields first makes the result independent of the kind before: going from a
    // dihedral angle to a bond leaves the first two.
    for (int i = 0; i < 4; ++i)
        m_atomFields[i]->hide();
    for (int i = 0; i < shown; ++i)
        m_atomFields[i]->show();
    m_componentBox->setVisible(current == CMolPropData::CartesianCoordinate || current == CMolPropData::DipoleVector);
}

void CMolPropDialog::ChargeTBoxSlot(int)
{
}

void CMolPropDialog::XYZSlot(int)
{
}

// Runs as the dialog is shown, so the limits come from the geometries plotted at that moment. Tags
// are limited by the largest geometry; a smaller one may lack the atom and then yields no value.
void CMolPropDialog::UpdateLimits()
{
    if (!m_data)
        return;
    const int count = m_data->MaxAtomCount();
    for (RIntValidator* validator : m_atomValidators)
        validator->setTop(count, true);
    for (int kind = 0; kind < PropertyKindCount; ++kind)
        m_kindBox->setSelectable(kind, m_data->IsKindAvailable(unsigned(kind)));
    // The same test that SetMolGroup uses for its default decides here which charge kinds can be
    // picked.
    for (int chargeKind = 0; chargeKind < ChoosableChargeKinds; ++chargeKind)
        m_chargeBox->setSelectable(chargeKind, m_data->IsChargeKindAvailable(chargeKind));
}

void CMolPropDialog::ApplyWidgets()
{
    if (!m_data)
        return;
    const int count = m_data->MaxAtomCount();
    const int kind = m_kindBox->currentIndex();
    // With no selection, -1 becomes the largest unsigned value, a kind for which Measure returns
    // HUGE_VAL.
    m_data->kind = unsigned(kind);
    m_data->chargeKind = m_chargeBox->currentIndex();
    // The defaults 1 to 4 are clipped to the atom count, so with 3 atoms they are 1, 2, 3, 3. They
    // replace the old tags in unused places too: a bond with 5 and 7 typed in, over geometries of
    // 10 atoms, ends as 5, 7, 3, 4.
    for (int i = 0; i < 4; ++i)
        m_data->atoms[i] = unsigned(i + 1 < count ? i + 1 : count);
    // Hidden fields may hold text from another kind, so just the fields the kind uses are read.
    const int shown = kind < 0 ? 0 : CMolPropData::AtomCountOfKind(unsigned(kind));
    for (int i = 0; i < shown; ++i) {
        // Only a tag the field's validator passes is taken: a text the
        // program put there beyond the atom count keeps the clipped default.
        bool ok = false;
        const int tag = m_atomFields[i]->validText().toInt(&ok);
        if (ok && tag > 0)
            m_data->atoms[i] = unsigned(tag);
    }
    m_data->component = m_componentBox->currentIndex();
}

void CMolPropDialog::OkaySlot()
{
    // The descriptor has to be filled before accept() ends a modal run, because the caller may
    // read it right after.
    ApplyWidgets();
    accept();
}

void CMolPropDialog::CancelSlot()
{
    // The whole descriptor is put back, its group pointer and position list included. With nothing
    // bound there is no backup either, and the dialog merely closes.
    if (m_data && m_backup)
        *m_data = *m_backup;
    reject();
}
