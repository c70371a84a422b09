// The controls of JPlotPropDialog.
#include "dialogs/plots/plotpropdialog.h"

#include "utils/plots/dataplotprop.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kSpacing = 5;

// The row comes back without a parent. It gets its owner when the caller passes it to addLayout(),
// so each row made here has to be added to a column, or nothing deletes it.
QHBoxLayout* NamedRow(const char* name)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->setSpacing(kSpacing);
    return row;
}

// Makes an input field for numbers with a lower limit. The upper limit is the largest double, so
// in practice only the lower one restricts the input. The axis scales pass 0.0 as not inclusive,
// which shuts out zero; the tolerance and the half-widths pass 0.0 as inclusive, so zero stays
// allowed there.
RInputField* NumberField(const char* text, QWidget* parent, int width, const char* label, const char* name,
                         double bottom, bool bottomInclusive)
{
    auto* field = new RInputField(QLatin1String(text), parent, width, label, name);
    // The field is the validator's parent, so both go together and nobody has to delete the
    // validator.
    field->setValidator(new RDoubleValidator(field, bottom, std::numeric_limits<double>::max(), 0,
                                             bottomInclusive, true));
    return field;
}

QPushButton* ActionButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

// Fills the passed struct with the controls of one axis and returns the group for the caller to
// place. Only 'y' selects the Y texts, names and slot; another character gives the X axis. The
// struct's pointers do not own anything: the widgets are children of the group, which is a child
// of the dialog.
QWidget* JPlotPropDialog::BuildAxisGroup(AxisControls& c, char axis)
{
    const bool isY = axis == 'y';
    auto* group = new RGroupBox(isY ? tr("<nobr>Y-Axis:") : tr("<nobr>X-Axis:"), this,
                                isY ? "properties_yaxis" : "properties_xaxis");
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(kSpacing, kSpacing * 3, kSpacing, kSpacing);
    column->setSpacing(kSpacing);

    QHBoxLayout* scaleRow = NamedRow(isY ? "scale_yaxis_hbox" : "scale_xaxis_hbox");
    c.unitsLabel = new QLabel(tr("Units ="), group);
    c.chooser = new TComboBox(group, isY ? "scale_units_yaxis" : "scale_units_xaxis");
    c.scale = NumberField("1.0", group, 10, isY ? "Get Y-Axis Scale" : "Get X-Axis Scale",
                          isY ? "scale_yaxis" : "scale_xaxis", 0.0, false);
    scaleRow->addWidget(c.unitsLabel);
    scaleRow->addWidget(c.chooser);
    scaleRow->addWidget(c.scale);
    // An empty label with stretch 1 takes up the spare width, so the chooser and the scale field
    // stay together at the left.
    scaleRow->addWidget(new QLabel(QString(), group), 1);
    column->addLayout(scaleRow);

    QHBoxLayout* originRow = NamedRow(isY ? "origin_yaxis_hbox" : "origin_xaxis_hbox");
    c.originLabel = new QLabel(tr("Origin ="), group);
    // Unlike the scale, the origin gets no lower limit here, since an axis may well start at a
    // negative value.
    c.origin = new RInputField(QStringLiteral("0.0"), group, 0, isY ? "Get Y-Axis Origin" : "Get X-Axis Origin",
                               isY ? "origin_yaxis" : "origin_xaxis");
    c.unitLabel = new QLabel(group);
    c.unitLabel->setTextFormat(Qt::RichText);
    c.current = ActionButton(tr("Current"), group);
    // Push buttons in a QDialog are auto-default, so a focused one would take over the Enter key.
    // With this off, Enter stays with Ok even while Current has the focus.
    c.current->setAutoDefault(false);
    c.current->setDefault(false);
    originRow->addWidget(c.originLabel);
    originRow->addWidget(c.origin);
    originRow->addWidget(c.unitLabel);
    originRow->addWidget(c.current);
    column->addLayout(originRow);

    c.invert = new QCheckBox(tr("Invert Axis"), group);
    c.invert->setObjectName(QLatin1String(isY ? "invert_yaxis" : "invert_xaxis"));
    column->addWidget(c.invert);

    // activated() and, below, clicked() come from the user's own actions, not from
    // setCurrentIndex() or setChecked(). Code that loads the chooser or the box from the record
    // therefore does not run UpdateSlot() through these two connections.
    connect(c.chooser, QOverload<int>::of(&QComboBox::activated), this, &JPlotPropDialog::UpdateSlot);
    connect(c.scale, &RInputField::textUpdated, this, &JPlotPropDialog::UpdateSlot);
    connect(c.origin, &RInputField::textUpdated, this, &JPlotPropDialog::UpdateSlot);
    connect(c.invert, &QCheckBox::clicked, this, &JPlotPropDialog::UpdateSlot);
    connect(c.current, &QPushButton::clicked, this,
            isY ? &JPlotPropDialog::UseCurrentYSlot : &JPlotPropDialog::UseCurrentXSlot);
    return group;
}

// Creates all controls once; a second call returns at the guard. The Enable and Show methods below
// use the control pointers without a null check, so this has to run before them.
void JPlotPropDialog::BuildWidgets()
{
    if (m_built)
        return;
    m_built = true;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    column->setSpacing(kSpacing);

    QHBoxLayout* subtitleRow = NamedRow("subtitle_hlayout");
    m_subtitle = new QLabel(this);
    QFont bold = m_subtitle->font();
    bold.setBold(true);
    m_subtitle->setFont(bold);
    // Equal stretches on both sides keep the subtitle centred at any dialog width.
    subtitleRow->addStretch(1);
    subtitleRow->addWidget(m_subtitle);
    subtitleRow->addStretch(1);
    column->addLayout(subtitleRow);

    // The Y group stands above the X group. Each call also fills the member struct that the Enable
    // methods work on.
    column->addWidget(BuildAxisGroup(m_y, 'y'));
    column->addWidget(BuildAxisGroup(m_x, 'x'));

    QHBoxLayout* nmrRow = NamedRow("degen_tol_hlayout");
    m_nmrLabel = new QLabel(tr("NMR Degeneracy Tolerance: "), this);
    m_nmrTolerance = NumberField("0.05", this, 10, "Get NMR Degeneracy Tol", "get_degen_tol", 0.0, true);
    nmrRow->addWidget(m_nmrLabel);
    nmrRow->addWidget(m_nmrTolerance);
    nmrRow->addStretch(1);
    column->addLayout(nmrRow);

    QHBoxLayout* irRow = NamedRow("ir_peak_width_hlayout");
    m_irLabel = new QLabel(tr("IR Peak Half-Width at Half Height: "), this);
    m_irHalfWidth = NumberField("4", this, 10, "Get IR Peak Width", "get_ir_peak_width", 0.0, true);
    // The unit label starts without text, and ShowIRHalfWidth() keeps it hidden as long as it is
    // empty.
    m_irUnitLabel = new QLabel(this);
    m_irUnitLabel->setTextFormat(Qt::RichText);
    irRow->addWidget(m_irLabel);
    irRow->addWidget(m_irHalfWidth);
    irRow->addWidget(m_irUnitLabel);
    irRow->addStretch(1);
    column->addLayout(irRow);

    QHBoxLayout* uvRow1 = NamedRow("uv_peak_width_hlayout1");
    m_uvLabel = new QLabel(tr("UV-VIS Peak Half-Width at Half Height: "), this);
    uvRow1->addWidget(m_uvLabel);
    uvRow1->addStretch(1);
    column->addLayout(uvRow1);
    QHBoxLayout* uvRow2 = NamedRow("uv_peak_width_hlayout2");
    // This field and the next hold the same width in two units. At about 8065.54 cm-1 per eV, the
    // starting 0.333 eV gives the 2685.83 cm-1 of the other field, so change the two texts
    // together.
    m_uvHalfWidthEV = NumberField("0.333", this, 10, "Get UV Peak Width in eV", "get_uv_peak_width_ev", 0.0, true);
    m_uvEVLabel = new QLabel(tr("eV or "), this);
    m_uvHalfWidthCM =
        NumberField("2685.83", this, 10, "Get UV Peak Width in cm**-1", "get_uv_peak_width_cm", 0.0, true);
    m_uvCMLabel = new QLabel(tr("cm<sup>-1</sup>"), this);
    m_uvCMLabel->setTextFormat(Qt::RichText);
    uvRow2->addWidget(m_uvHalfWidthEV);
    uvRow2->addWidget(m_uvEVLabel);
    uvRow2->addWidget(m_uvHalfWidthCM);
    uvRow2->addWidget(m_uvCMLabel);
    uvRow2->addStretch(1);
    column->addLayout(uvRow2);

    QHBoxLayout* actionRow = NamedRow("action_hlayout");
    m_ok = ActionButton(tr("&Ok"), this);
    m_ok->setDefault(true);
    m_cancel = ActionButton(tr("&Cancel"), this);
    m_default = ActionButton(tr("&Default"), this);
    actionRow->addWidget(m_ok);
    actionRow->addWidget(m_cancel);
    actionRow->addWidget(m_default);
    column->addLayout(actionRow);

    connect(m_nmrTolerance, &RInputField::textUpdated, this, &JPlotPropDialog::UpdateSlot);
    connect(m_irHalfWidth, &RInputField::textUpdated, this, &JPlotPropDialog::UpdateSlot);
    // The two UV fields have slots of their own, so the handler knows which unit was edited and
    // which field has to follow.
    connect(m_uvHalfWidthEV, &RInputField::textUpdated, this, &JPlotPropDialog::UpdateSlotUV_HPW_EV);
    connect(m_uvHalfWidthCM, &RInputField::textUpdated, this, &JPlotPropDialog::UpdateSlotUV_HPW_CM);
    connect(m_ok, &QPushButton::clicked, this, &JPlotPropDialog::OkaySlot);
    connect(m_cancel, &QPushButton::clicked, this, &JPlotPropDialog::CancelSlot);
    connect(m_default, &QPushButton::clicked, this, &JPlotPropDialog::DefaultSlot);

    // The three optional rows start hidden, and a plot that needs one turns it on. These calls
    // must come after the rows are created, because they use their widgets directly.
    ShowNMRTolerance(false);
    ShowIRHalfWidth(false);
    ShowUVHalfWidth(false);
    m_ok->setFocus();
}

// The casts give the braced list one element type; with the different widget classes the loop
// could not deduce it.
void JPlotPropDialog::EnableXUnits(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(m_x.unitsLabel), static_cast<QWidget*>(m_x.chooser),
                       static_cast<QWidget*>(m_x.scale)})
        w->setEnabled(on);
}

void JPlotPropDialog::EnableYUnits(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(m_y.unitsLabel), static_cast<QWidget*>(m_y.chooser),
                       static_cast<QWidget*>(m_y.scale)})
        w->setEnabled(on);
}

// The Current button is switched together with the origin field and its labels. Scale and
// inversion have switches of their own.
void JPlotPropDialog::EnableXOrigin(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(m_x.originLabel), static_cast<QWidget*>(m_x.origin),
                       static_cast<QWidget*>(m_x.unitLabel), static_cast<QWidget*>(m_x.current)})
        w->setEnabled(on);
}

void JPlotPropDialog::EnableYOrigin(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(m_y.originLabel), static_cast<QWidget*>(m_y.origin),
                       static_cast<QWidget*>(m_y.unitLabel), static_cast<QWidget*>(m_y.current)})
        w->setEnabled(on);
}

void JPlotPropDialog::EnableXInvert(bool on)
{
    m_x.invert->setEnabled(on);
}

void JPlotPropDialog::EnableYInvert(bool on)
{
    m_y.invert->setEnabled(on);
}

void JPlotPropDialog::ShowNMRTolerance(bool on)
{
    m_nmrLabel->setVisible(on);
    m_nmrTolerance->setVisible(on);
}

// The wish is kept in m_irShown because the unit label can stay hidden although the row is on, and
// isVisible() is false for all of them while the dialog is hidden. Turned on with an empty unit
// text, the row shows only its label and field.
void JPlotPropDialog::ShowIRHalfWidth(bool on)
{
    m_irShown = on;
    m_irLabel->setVisible(on);
    m_irHalfWidth->setVisible(on);
    m_irUnitLabel->setVisible(on && !m_irUnitLabel->text().isEmpty());
}

// Both UV lines switch as one, so the eV and cm-1 fields are never offered singly.
void JPlotPropDialog::ShowUVHalfWidth(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(m_uvLabel), static_cast<QWidget*>(m_uvHalfWidthEV),
                       static_cast<QWidget*>(m_uvEVLabel), static_cast<QWidget*>(m_uvHalfWidthCM),
                       static_cast<QWidget*>(m_uvCMLabel)})
        w->setVisible(on);
}
