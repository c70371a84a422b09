// The row editor at work: showing a coordinate and writing each accepted
// edit back into it.

#include "dialogs/setup/mrwidget.h"

#include "rbuilder/building/modcoord.h"
#include "utils/core/beep.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>

namespace {

// Indexed by the position in the type combo, so the order must follow the texts inserted in
// BuildCoordinateFrame.
const char TypeLetters[] = {'X', 'B', 'A', 'D', 'L', 'O', '?'};
// Indexed by the position in the action combo and by the page of the action stack. Letters overlap
// with the type letters but mean other things: 'B' is a bond there and "Build Coordinate" here, so
// the two tables must not be mixed.
const char ActionLetters[] = {' ', 'A', 'F', 'B', 'K', 'R', 'D', 'H', 'S'};
constexpr int UnknownTypePosition = 6;
constexpr int UnknownActionPosition = 6;

QString ShortNumber(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// Searches the table for the letter: 'D' gives 3. A letter that isn't listed gives 6, the same
// position as '?'.
int CMRWidget::TypeIndex(int type)
{
    for (int i = 0; i < int(sizeof TypeLetters); ++i) {
        if (TypeLetters[i] == type)
            return i;
    }
    return UnknownTypePosition;
}

// A position outside 0 to 6, such as the -1 of a combo without a selection, gives '?'.
int CMRWidget::TypeFromIndex(int index)
{
    return index >= 0 && index < int(sizeof TypeLetters) ? TypeLetters[index] : '?';
}

// The result serves as combo position and as stack page: 'H' gives 7 for both, the Hessian entry
// and its page.
int CMRWidget::ActionIndex(int action)
{
    for (int i = 0; i < int(sizeof ActionLetters); ++i) {
        if (ActionLetters[i] == action)
            return i;
    }
    return UnknownActionPosition;
}

// A position outside the table gives ' ', the letter of "Add".
int CMRWidget::ActionFromIndex(int index)
{
    return index >= 0 && index < int(sizeof ActionLetters) ? ActionLetters[index] : ' ';
}

// Edits still pending for the previous coordinate are not stored here; call AcceptAll first to
// keep them. Null is allowed and disables the editor. The pointer is only watched, so it turns
// null by itself if the coordinate is deleted.
void CMRWidget::SetCoordinate(CModCoord* coordinate)
{
    m_coordinate = coordinate;
    BuildWidgets();
    UpdateWidgets();
}

// Before the widget first appears, or appears again, it shrinks to its minimum size for the fields
// now visible. Polishing comes first because the style can change fonts and so the size hint; the
// base call comes last so the widget shows at its final size.
void CMRWidget::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        BuildWidgets();
        ensurePolished();
        resize(minimumSizeHint());
    }
    QWidget::setVisible(visible);
}

// Needs a coordinate; UpdateWidgets checks for one before calling.
void CMRWidget::FillFields()
{
    // Every field mirrors the coordinate, the hidden ones too: AcceptAll
    // reads them all, and a stale text left by an earlier coordinate or type
    // would otherwise be written into this one.
    CModCoord* c = m_coordinate;
    for (int i = 0; i < 4; ++i) {
        const QString text = c->TagText(c->Tag(i));
        Field(AtomField0 + i)->setText(text.isEmpty() ? QStringLiteral("?") : text);
    }
    Field(StepCountField)->setText(QString::number(c->ScanSteps()));
    Field(StepSizeField)->setText(ShortNumber(c->ScanStepSize()));
    Field(HessianField)->setText(ShortNumber(c->HessianValue()));
    for (int i = 0; i < 3; ++i) {
        Field(ValueField0 + i)->setText(ShortNumber(c->Value(i)));
        Field(MinimumField0 + i)->setText(ShortNumber(c->Minimum(i)));
        Field(MaximumField0 + i)->setText(ShortNumber(c->Maximum(i)));
    }
}

// Brings the whole editor in line with the coordinate and is the common last step of the slots
// that can change the layout. Later steps override earlier ones, so their order matters: fields
// are filled, then shown and enabled by type and flags, then the condition fields are disabled
// again if no atom is a wildcard.
void CMRWidget::UpdateWidgets()
{
    if (m_acceptingAll)
        return;
    // Without a coordinate the editor is only greyed out; the old texts stay in place.
    setEnabled(m_coordinate != nullptr);
    if (!m_coordinate)
        return;
    CModCoord* c = m_coordinate;
    // Qt moves the focus away from a widget that gets disabled or hidden, which can happen below.
    // It is remembered here and given back at the end.
    QWidget* focus = QApplication::focusWidget();

    int atoms = 0;
    int values = 0;
    c->AtomAndValueCounts(atoms, values);
    m_typeCombo->setCurrentIndex(TypeIndex(c->Type()));
    const int action = c->Action();
    // A killed or removed coordinate can't carry a value. The flag is cleared in the coordinate
    // itself, before HasValue is read below, so the combo then shows "Don't Set".
    if ((action == 'K' || action == 'R') && c->HasValue())
        c->setHasValue(false);
    FillFields();
    for (int i = 0; i < 4; ++i)
        Field(AtomField0 + i)->setVisible(i < atoms);
    m_actionCombo->setCurrentIndex(ActionIndex(action));
    m_actionStack->setCurrentIndex(ActionIndex(action));

    const bool hasValue = c->HasValue();
    const bool increment = c->IsIncremental();
    // Having no value wins over the incremental flag: the position is 2 then, otherwise 1 for an
    // increment and 0 for a plain value.
    m_valueModeCombo->setCurrentIndex(!hasValue ? 2 : increment ? 1 : 0);
    {
        // Showing the flags is no edit of them.
        const QSignalBlocker minimumBlocker(m_minimumCheck);
        const QSignalBlocker maximumBlocker(m_maximumCheck);
        m_minimumCheck->setChecked(c->HasMinimum());
        m_maximumCheck->setChecked(c->HasMaximum());
    }
    const bool known = c->Type() != '?';
    m_valueModeCombo->setEnabled(known && action != 'K' && action != 'R');
    m_minimumCheck->setEnabled(known);
    m_maximumCheck->setEnabled(known);

    for (int i = 0; i < 3; ++i) {
        // With two values, columns 0 and 1 are shown and column 2 is hidden; current values are
        // asked for only within that count.
        const bool shown = i < values;
        RInputField* current = Field(CurrentField0 + i);
        current->setVisible(shown);
        current->setEnabled(false);
        if (shown)
            current->setText(c->CurrentValueText(i));
        Field(ValueField0 + i)->setVisible(shown);
        Field(ValueField0 + i)->setEnabled(known && hasValue);
        Field(MinimumField0 + i)->setVisible(shown);
        Field(MinimumField0 + i)->setEnabled(known && c->HasMinimum());
        Field(MaximumField0 + i)->setVisible(shown);
        Field(MaximumField0 + i)->setEnabled(known && c->HasMaximum());
    }

    const QString noun = c->QuantityName();
    // With the noun "Angle" the caption reads "Angle by" for an increment, and "Angle to" for a
    // plain value or none.
    Label(ValueRowLabel)->setText((hasValue && increment ? tr("%1 by") : tr("%1 to")).arg(noun));

    const int unitLabels[] = {CurrentUnitLabel, ValueUnitLabel, MaximumUnitLabel, MinimumUnitLabel, ScanUnitLabel};
    const QString unit = c->UnitName();
    if (!unit.isEmpty()) {
        for (int index : unitLabels) {
            Label(index)->setText(tr("%1.").arg(unit));
            // An earlier refresh may have disabled the two condition unit labels, so they are
            // enabled again here before the wildcard test below decides anew.
            Label(index)->setEnabled(true);
        }
    }
    if (c->Type() == '?') {
        for (int index : unitLabels)
            Label(index)->clear();
    }

    // A condition only means something for a coordinate with a wildcard atom.
    if (!c->HasWildcard()) {
        // Must come after the loop above, which enables these fields by their flags. Only the
        // widgets are disabled; the flags and limits in the coordinate stay as they are.
        m_minimumCheck->setEnabled(false);
        m_maximumCheck->setEnabled(false);
        for (int i = 0; i < 3; ++i) {
            Field(MinimumField0 + i)->setEnabled(false);
            Field(MaximumField0 + i)->setEnabled(false);
        }
        Label(MinimumUnitLabel)->setEnabled(false);
        Label(MaximumUnitLabel)->setEnabled(false);
    }

    if (focus && QApplication::focusWidget() != focus)
        focus->setFocus();
}

// Position 4 stores 'L', for example. The refresh then asks for the new atom and value counts and
// shows or hides fields to match.
void CMRWidget::CoordTBoxSlot(int position)
{
    if (!m_coordinate)
        return;
    m_coordinate->setType(TypeFromIndex(position));
    UpdateWidgets();
}

// Position 8 stores 'S' and brings up the scan page. The refresh also clears the value flag if the
// new action is 'K' or 'R'.
void CMRWidget::ActionTBoxSlot(int position)
{
    if (!m_coordinate)
        return;
    m_coordinate->setAction(ActionFromIndex(position));
    m_actionStack->setCurrentIndex(position);
    UpdateWidgets();
}

void CMRWidget::ValueTBoxSlot(int position)
{
    if (!m_coordinate)
        return;
    // Position 0 gives a value that isn't incremental, 1 an incremental one, and 2 clears both
    // flags.
    m_coordinate->setHasValue(position == 0 || position == 1);
    m_coordinate->setIncremental(position == 1);
    UpdateWidgets();
}

// The refresh is what enables or disables the minimum fields after the flag has changed.
void CMRWidget::AcceptCheckMin()
{
    if (!m_coordinate)
        return;
    m_coordinate->setHasMinimum(m_minimumCheck->isChecked());
    UpdateWidgets();
}

void CMRWidget::AcceptCheckMax()
{
    if (!m_coordinate)
        return;
    m_coordinate->setHasMaximum(m_maximumCheck->isChecked());
    UpdateWidgets();
}

// Stores one atom, or beeps and puts the stored atom's text back if the input can't be parsed. The
// linear bend marker is accepted only in the fourth field, and only for a linear bend or an
// unidentified type; elsewhere it isn't stored and the refresh shows the old atom again.
void CMRWidget::AcceptCoord(int slot)
{
    if (!m_coordinate)
        return;
    const int type = m_coordinate->Type();
    const bool allow = (type == 'L' || type == '?') && slot == 3;
    RInputField* field = Field(AtomField0 + slot);
    const int tag = m_coordinate->ParseTag(field->validText(), allow);
    if (tag <= CModCoord::InvalidTag) {
        Beep();
        const QString old = m_coordinate->TagText(m_coordinate->Tag(slot));
        field->setText(old.isEmpty() ? QStringLiteral("?") : old);
    } else if (allow || tag != CModCoord::LinearBendTag) {
        m_coordinate->setAtom(slot, tag);
    }
    // The new atom may add or remove a wildcard, which decides whether the condition fields are
    // usable.
    UpdateWidgets();
}

// Needs no refresh, since the step count doesn't affect what is shown or enabled. Text that isn't
// an integer is replaced by the stored count.
void CMRWidget::AcceptNSteps()
{
    if (!m_coordinate)
        return;
    bool ok = false;
    const int steps = Field(StepCountField)->validText().toInt(&ok);
    if (ok)
        m_coordinate->setScanSteps(steps);
    else
        Field(StepCountField)->setText(QString::number(m_coordinate->ScanSteps()));
}

namespace {

// Reads a field's number into the coordinate, or shows the coordinate's
// value again when the text does not read.
template <typename Setter>
void AcceptNumber(RInputField* field, double current, Setter set)
{
    bool ok = false;
    // Empty or unreadable text leaves ok false, so nothing is stored.
    const double value = field->validText().toDouble(&ok);
    if (ok)
        set(value);
    else
        field->setText(ShortNumber(current));
}

} // namespace

void CMRWidget::AcceptStep()
{
    // The watched pointer is copied once, so the test, the read and the setter all use the same
    // object. The lambda runs only inside AcceptNumber and doesn't outlive the call.
    if (CModCoord* c = m_coordinate)
        AcceptNumber(Field(StepSizeField), c->ScanStepSize(), [c](double v) { c->setScanStepSize(v); });
}

void CMRWidget::AcceptHessian()
{
    if (CModCoord* c = m_coordinate)
        AcceptNumber(Field(HessianField), c->HessianValue(), [c](double v) { c->setHessianValue(v); });
}

// i is 0 to 2 and picks both the field and the component: i = 2 reads Field(12) and stores
// Value(2).
void CMRWidget::AcceptValue(int i)
{
    if (CModCoord* c = m_coordinate)
        AcceptNumber(Field(ValueField0 + i), c->Value(i), [c, i](double v) { c->setValue(i, v); });
}

// Stores the limit whether or not the condition is switched on; the flag is stored separately,
// from the check box.
void CMRWidget::AcceptMinimum(int i)
{
    if (CModCoord* c = m_coordinate)
        AcceptNumber(Field(MinimumField0 + i), c->Minimum(i), [c, i](double v) { c->setMinimum(i, v); });
}

void CMRWidget::AcceptMaximum(int i)
{
    if (CModCoord* c = m_coordinate)
        AcceptNumber(Field(MaximumField0 + i), c->Maximum(i), [c, i](double v) { c->setMaximum(i, v); });
}

// Stores the texts still pending in the fields, hidden ones included. The combos aren't read,
// because each choice in them was stored when it was made.
void CMRWidget::AcceptAll()
{
    if (!m_coordinate)
        return;
    // The fields are shown again only at the end: a refresh after the first
    // accepted field would overwrite the texts of the others still pending.
    m_acceptingAll = true;
    AcceptNSteps();
    AcceptStep();
    AcceptHessian();
    // The flags are taken straight from the boxes; a disabled box still reports the state shown by
    // the last refresh.
    m_coordinate->setHasMinimum(m_minimumCheck->isChecked());
    m_coordinate->setHasMaximum(m_maximumCheck->isChecked());
    // The pointer is tested again before each slot because storing an atom can send signals, and
    // it turns null if the coordinate is deleted meanwhile.
    for (int slot = 0; slot < 4 && m_coordinate; ++slot)
        AcceptCoord(slot);
    for (int i = 0; i < 3 && m_coordinate; ++i) {
        AcceptValue(i);
        AcceptMinimum(i);
        AcceptMaximum(i);
    }
    // Must be reset before the refresh, which returns at once while the flag is set.
    m_acceptingAll = false;
    UpdateWidgets();
}
