// The row editor's construction: the coordinate frame (type, atoms, action
// and its page) and the value frame (current value, value, condition rows).

#include "dialogs/setup/mrwidget.h"

#include "utils/validators/doublevalidator.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// Gives a borderless container whose only job is to carry a layout. The parent deletes it; the
// name becomes the Qt object name.
QFrame* PlainFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    return frame;
}

// Returns a row without a parent, so the caller must hand it to a widget with setLayout or to
// another layout with addLayout, which then owns it. The one margin value is used on all four
// sides.
QHBoxLayout* SpacedRow(const char* name, int margin, int spacing)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(spacing);
    return row;
}

} // namespace

// Builds the child widgets at once, so the accessors and slots find them in place even before a
// coordinate is set. Until then m_coordinate is null and the slots return without doing anything.
CMRWidget::CMRWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QLatin1String(name));
    BuildWidgets();
}

// Null comes back for an index outside 0 to 24 and also for an entry that holds a label: Field(19)
// is ValueRowLabel, so the cast fails. Callers in this class pass only field indices and use the
// result unchecked.
RInputField* CMRWidget::Field(int index) const
{
    return index >= 0 && index < WidgetCount ? qobject_cast<RInputField*>(m_widgets[index]) : nullptr;
}

// The counterpart of Field for the entries from ValueRowLabel on; Label(0) is null because that
// entry is an input field.
QLabel* CMRWidget::Label(int index) const
{
    return index >= 0 && index < WidgetCount ? qobject_cast<QLabel*>(m_widgets[index]) : nullptr;
}

// Runs its body once. SetCoordinate and setVisible call it again, and m_built turns those calls
// into no-ops; a second pass would add a second set of widgets and connections. Both frames are
// filled before the connections, which need the combo, check box and m_widgets pointers.
void CMRWidget::BuildWidgets()
{
    if (m_built)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(m_spacing);
    QFrame* coordinateFrame = PlainFrame(this, "coordinate frame");
    QFrame* valueFrame = PlainFrame(this, "value frame");
    mainLayout->addWidget(coordinateFrame, 1);
    mainLayout->addWidget(valueFrame, 1);
    BuildCoordinateFrame(coordinateFrame);
    BuildValueFrame(valueFrame);

    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so
    // UpdateWidgets can move the three combos without coming back into these slots.
    connect(m_typeCombo, QOverload<int>::of(&QComboBox::activated), this, &CMRWidget::CoordTBoxSlot);
    connect(m_actionCombo, QOverload<int>::of(&QComboBox::activated), this, &CMRWidget::ActionTBoxSlot);
    connect(m_valueModeCombo, QOverload<int>::of(&QComboBox::activated), this, &CMRWidget::ValueTBoxSlot);
    // Unlike activated, toggled also fires when the code calls setChecked. That is why
    // UpdateWidgets blocks the signals of both boxes while it shows the flags.
    connect(m_minimumCheck, &QCheckBox::toggled, this, &CMRWidget::AcceptCheckMin);
    connect(m_maximumCheck, &QCheckBox::toggled, this, &CMRWidget::AcceptCheckMax);
    using Slot = void (CMRWidget::*)();
    // Pairs each editable field with the slot that stores it. The current-value fields, 7 to 9,
    // are absent because they only display. A new editable field needs an entry here, or its edits
    // reach the coordinate only through AcceptAll, and only if that reads it.
    const std::pair<int, Slot> fieldSlots[] = {
        {AtomField0, &CMRWidget::AcceptCoord0},         {AtomField0 + 1, &CMRWidget::AcceptCoord1},
        {AtomField0 + 2, &CMRWidget::AcceptCoord2},     {AtomField0 + 3, &CMRWidget::AcceptCoord3},
        {StepCountField, &CMRWidget::AcceptNSteps},     {StepSizeField, &CMRWidget::AcceptStep},
        {HessianField, &CMRWidget::AcceptHessian},      {ValueField0, &CMRWidget::AcceptValue0},
        {ValueField0 + 1, &CMRWidget::AcceptValue1},    {ValueField0 + 2, &CMRWidget::AcceptValue2},
        {MinimumField0, &CMRWidget::AcceptMinimum0},    {MinimumField0 + 1, &CMRWidget::AcceptMinimum1},
        {MinimumField0 + 2, &CMRWidget::AcceptMinimum2}, {MaximumField0, &CMRWidget::AcceptMaximum0},
        {MaximumField0 + 1, &CMRWidget::AcceptMaximum1}, {MaximumField0 + 2, &CMRWidget::AcceptMaximum2},
    };
    for (const auto& [index, slot] : fieldSlots)
        connect(Field(index), &RInputField::textUpdated, this, slot);
    m_built = true;
}

// Lays out a two by two grid: type combo and atom row on top, action combo and its page below. The
// empty column 2 and row 2 take the stretch, so spare space goes to the right and the bottom.
void CMRWidget::BuildCoordinateFrame(QFrame* frame)
{
    auto* grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("coord__type_layout"));
    grid->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);

    m_typeCombo = new TComboBox(frame, "coordinate_type");
    // The order must match TypeLetters in mrwidgetslots.cpp, since only the position links a text
    // to its letter: "Angle" is at 2, and TypeLetters[2] is 'A'.
    m_typeCombo->insertStringList({tr("Cartesian Coordinate"), tr("Bond"), tr("Angle"), tr("Dihedral"),
                                   tr("Linear Bend"), tr("Out-of-Plane Bend"), tr("Unidentified")});
    // Position 6 is "Unidentified", the state to show while no coordinate is set.
    m_typeCombo->setCurrentItem(6);
    grid->addWidget(m_typeCombo, 0, 0);

    QHBoxLayout* atomRow = SpacedRow("coord layout", 0, m_spacing);
    atomRow->addWidget(NamedLabel(tr("Coordinate: "), frame, "coordiante_label"));
    // All four atom fields are always created; UpdateWidgets later hides those that the type
    // doesn't use.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray("get_coord") + QByteArray::number(i);
        auto* field = new RInputField(QStringLiteral("?"), frame, 4, "Get Coordinate", name.constData());
        auto* validator = new RIntStarValidator(field, "validate_coord");
        // Only the fourth atom may be -1: a linear bend's own marker.
        validator->setBottom(i == 3 ? -1 : 0, true);
        field->setValidator(validator);
        atomRow->addWidget(field);
        m_widgets[AtomField0 + i] = field;
    }
    // The stretch at the end keeps the visible fields packed to the left when some are hidden.
    atomRow->addStretch();
    grid->addLayout(atomRow, 0, 1);

    m_actionCombo = new TComboBox(frame, "action_type");
    // The order must match both ActionLetters and the pages of the stack below, because one
    // position is used for all three.
    m_actionCombo->insertStringList({tr("Add"), tr("Activate"), tr("Freeze Coordinate"), tr("Build Coordinate"),
                                     tr("Kill Coordinate"), tr("Remove Coordinate"), tr("Derivative"), tr("Hessian"),
                                     tr("Scan Coordinate")});
    grid->addWidget(m_actionCombo, 1, 0);

    // Holds one page per action, in combo order. Pages 0 to 6 are blank labels for actions without
    // settings, page 7 is the Hessian and page 8 the scan. Leaving out a blank page would shift
    // the later ones against the combo.
    m_actionStack = new QStackedWidget(frame);
    m_actionStack->setObjectName(QStringLiteral("action_stack"));
    for (const char* name : {"add_blank_label", "activate_blank_label", "freeze_blank_label", "build_blank_label",
                             "kill_blank_label", "remove_blank_label", "derivative_blank_label"})
        m_actionStack->addWidget(NamedLabel(QString(), m_actionStack, name));

    QFrame* hessianFrame = PlainFrame(m_actionStack, "hessian_frame");
    QHBoxLayout* hessianRow = SpacedRow("set_hessian", m_spacing, m_spacing);
    hessianFrame->setLayout(hessianRow);
    hessianRow->addWidget(NamedLabel(tr("Set diagonal Hessian to "), hessianFrame, "hessian_label"));
    auto* hessian = new RInputField(QStringLiteral("0.0"), hessianFrame, 7, "Get Hessian", "get_hessian");
    hessian->setValidator(new RDoubleValidator(hessian, "validate_hessian"));
    hessianRow->addWidget(hessian);
    hessianRow->addWidget(NamedLabel(tr("au."), hessianFrame, "hessian_units"));
    hessianRow->addStretch();
    m_widgets[HessianField] = hessian;
    m_actionStack->addWidget(hessianFrame);

    QFrame* scanFrame = PlainFrame(m_actionStack, "scan_frame");
    QHBoxLayout* scanRow = SpacedRow("scan_layout", m_spacing, m_spacing);
    scanFrame->setLayout(scanRow);
    scanRow->addWidget(NamedLabel(tr("Take"), scanFrame, "take_label"));
    auto* steps = new RInputField(QStringLiteral("1"), scanFrame, 4, "Get Number of Steps", "get_nsteps");
    // A scan needs at least one step, so the lower limit is 1, which is also the field's starting
    // text.
    steps->setValidator(
        new RIntValidator(steps, 1, std::numeric_limits<int>::max(), true, true, "validate_nsteps"));
    scanRow->addWidget(steps);
    scanRow->addWidget(NamedLabel(tr("Step(s) of size"), scanFrame, "steps_label"));
    auto* stepSize = new RInputField(QStringLiteral("0.0"), scanFrame, 7, "Get Scan Step", "get_step");
    stepSize->setValidator(new RDoubleValidator(stepSize, "validate_step"));
    scanRow->addWidget(stepSize);
    // The unit is only a starting text. UpdateWidgets replaces it with the coordinate's unit or
    // clears it for an unidentified type, so the label is kept in m_widgets.
    QLabel* scanUnits = NamedLabel(tr("Angstroms"), scanFrame, "scan_units");
    scanRow->addWidget(scanUnits);
    scanRow->addStretch();
    m_widgets[StepCountField] = steps;
    m_widgets[StepSizeField] = stepSize;
    m_widgets[ScanUnitLabel] = scanUnits;
    m_actionStack->addWidget(scanFrame);
    grid->addWidget(m_actionStack, 1, 1);
}

// Uses one grid for four rows so that their columns line up: control in column 0, caption in 1, up
// to three numbers in 2 to 4, unit in 5. Column 6 is empty and takes the spare width.
void CMRWidget::BuildValueFrame(QFrame* frame)
{
    auto* grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("coord_value_layout"));
    grid->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);
    grid->setColumnStretch(6, 1);
    const Qt::Alignment rightCentred = Qt::AlignRight | Qt::AlignVCenter;

    // The current-value row has nothing to choose, so an empty label fills its control cell.
    auto* blank = NamedLabel(QString(), frame, "blank_label");
    blank->setAlignment(rightCentred);
    grid->addWidget(blank, 0, 0);
    m_valueModeCombo = new TComboBox(frame, "set_inc");
    // ValueTBoxSlot and UpdateWidgets rely on these positions: 0 sets, 1 increments, 2 leaves the
    // value alone.
    m_valueModeCombo->insertStringList({tr("Set"), tr("Increment"), tr("Don't Set")});
    grid->addWidget(m_valueModeCombo, 1, 0);
    // The box has no text of its own; the caption in column 1 of the same row explains it.
    m_minimumCheck = new QCheckBox(frame);
    m_minimumCheck->setObjectName(QStringLiteral("minimum check box"));
    grid->addWidget(m_minimumCheck, 2, 0, rightCentred);
    m_maximumCheck = new QCheckBox(frame);
    m_maximumCheck->setObjectName(QStringLiteral("maximum check box"));
    grid->addWidget(m_maximumCheck, 3, 0, rightCentred);

    struct Row
    {
        QString text;
        const char* labelName;
        const char* fieldName; // followed by 1 to 3
        const char* warning;   // followed by 1 to 3
        int firstField;
        const char* unitName;
        int unitIndex;
        // False only for the current-value row, which the user can't edit.
        bool validated;
    };
    // The array index is also the grid row, so the order must agree with the controls placed in
    // column 0 above. The enum puts MaximumUnitLabel before MinimumUnitLabel, the reverse of the
    // fields, so unit indices can't be derived from the row number.
    const Row rows[] = {
        {tr("Current value"), "show_current_label", "show_current", "Show Current", CurrentField0, "unit_label1",
         CurrentUnitLabel, false},
        {tr("Bond Length to"), "bond_length_label", "get_value", "Get Value", ValueField0, "unit_label2",
         ValueUnitLabel, true},
        {tr("Apply if greater than"), "set_min_label", "get_minimum", "Get Minimum", MinimumField0, "unit_label3",
         MinimumUnitLabel, true},
        {tr("Apply if less than"), "set_max_label", "get_maximum", "Get Maximum", MaximumField0, "unit_label4",
         MaximumUnitLabel, true},
    };
    for (int r = 0; r < 4; ++r) {
        const Row& row = rows[r];
        QLabel* label = NamedLabel(row.text, frame, row.labelName);
        grid->addWidget(label, r, 1);
        // Only this caption changes later, with the quantity's name and "to" or "by", so only this
        // one is stored.
        if (row.firstField == ValueField0)
            m_widgets[ValueRowLabel] = label;
        // For the minimum row (r = 2) and i = 1, the object name is "get_minimum2", the grid
        // column is 3 and the entry is m_widgets[14].
        for (int i = 0; i < 3; ++i) {
            const QByteArray suffix = QByteArray::number(i + 1);
            const QByteArray name = row.fieldName + suffix;
            const QByteArray warning = row.warning + suffix;
            auto* field = new RInputField(QStringLiteral("0.0"), frame, 12, warning.constData(), name.constData());
            if (row.validated)
                field->setValidator(new RDoubleValidator(field, (QByteArray("validate_") + name).constData()));
            grid->addWidget(field, r, 2 + i);
            m_widgets[row.firstField + i] = field;
        }
        QLabel* unit = NamedLabel(tr("Angstroms"), frame, row.unitName);
        grid->addWidget(unit, r, 5);
        m_widgets[row.unitIndex] = unit;
    }
}
