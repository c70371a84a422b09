/*
 * Builds the group box that edits one reaction coordinate and keeps its widgets in step with
 * m_data, the editor's own copy of the settings. A field's slot reads the text and either stores
 * the value in m_data and refreshes everything, or puts the stored value back. The refresh,
 * UpdateWidgets, ends in StepMethodSlot, which switches between parameters and typed list and
 * refills the values editor. That editor has no signal for a finished entry, so an event filter
 * makes one out of Return and the loss of focus.
 */
#include "dialogs/setup/rcwidget.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/text/textlist.h"
#include "utils/validators/doublevalidator.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString RCWidgetNumber(double value)
{
    // Seven significant digits, so the text can be shorter than the stored value: 1.23456789 is
    // shown as 1.234568.
    return QString::number(value, 'g', 7);
}

// A number typed in a field, in the C locale; "nan" and "inf" are none, and
// so is "1,500": read with digit groups it would be a thousand times what a
// decimal comma meant.
bool RCWidgetReadNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

QLabel* RCWidgetBoldLabel(const QString& text, QWidget* parent, const char* name)
{
    QLabel* label = NamedLabel(text, parent, name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QHBoxLayout* RCWidgetRow(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The row is made without a parent; addLayout hands it to the column, which then owns it.
    column->addLayout(row);
    return row;
}

} // namespace

CRCWidget::CRCWidget(const QString& title, QWidget* parent, const char* name)
    : QGroupBox(title, parent)
{
    setObjectName(QLatin1String(name));
    m_data.Reset();
    // Must come before UpdateWidgets, which writes through the widget pointers without testing
    // them.
    BuildWidgets();
    UpdateWidgets();
}

void CRCWidget::BuildWidgets()
{
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("rc_frame"));
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(10, 10, 10, 10);

    QHBoxLayout* typeRow = RCWidgetRow(column);
    typeRow->addWidget(NamedLabel(tr("Type:"), frame, "type_caption"), 0, Qt::AlignVCenter);
    m_typeLabel = RCWidgetBoldLabel(tr("None"), frame, "type_label");
    typeRow->addWidget(m_typeLabel, 0, Qt::AlignVCenter);
    typeRow->addStretch();
    typeRow->addWidget(NamedLabel(tr("Atoms:"), frame, "atoms_caption"), 0, Qt::AlignVCenter);
    m_atomsLabel = RCWidgetBoldLabel(QString(), frame, "atoms_label");
    typeRow->addWidget(m_atomsLabel, 0, Qt::AlignVCenter);
    typeRow->addStretch();

    QHBoxLayout* valueRow = RCWidgetRow(column);
    valueRow->addWidget(NamedLabel(tr("Current Value:"), frame, "value_caption"), 0, Qt::AlignVCenter);
    m_valueLabel = RCWidgetBoldLabel(QString(), frame, "value_label");
    valueRow->addWidget(m_valueLabel, 0, Qt::AlignVCenter);
    valueRow->addStretch();

    QHBoxLayout* methodRow = RCWidgetRow(column);
    methodRow->addWidget(NamedLabel(tr("Path Values:"), frame, "method_caption"), 0, Qt::AlignVCenter);
    m_stepMethodCombo = new TComboBox(frame, "step_method");
    m_stepMethodCombo->insertStringList({tr("Equally Spaced"), tr("Specify")});
    methodRow->addWidget(m_stepMethodCombo, 0, Qt::AlignVCenter);
    methodRow->addStretch();

    m_parameterPanel = new QFrame(frame);
    m_parameterPanel->setObjectName(QStringLiteral("parameter_panel"));
    auto* grid = new QGridLayout(m_parameterPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    // The box title goes into the field names: a title "RC1" gives "RC1, Step Size". Editors with
    // different titles therefore have fields with different names.
    const QString prefix = title();
    auto makeField = [&](const QString& text, const QString& suffix) {
        const QByteArray label = (prefix + suffix).toUtf8();
        return new RInputField(text, m_parameterPanel, 8, label.constData(), label.constData());
    };
    m_numStepsField = makeField(QStringLiteral("10"), QStringLiteral(", # of Steps"));
    const QByteArray stepsValidatorName = (prefix + QStringLiteral(", # of Steps, Validator")).toUtf8();
    // The limits are those SetNumSteps itself holds to, so field and data agree on what a valid
    // count is.
    m_numStepsField->setValidator(new RIntValidator(m_numStepsField, 1, CRCData::MaximumSteps, true, true,
                                                    stepsValidatorName.constData()));
    m_stepSizeField = makeField(QStringLiteral("0.05"), QStringLiteral(", Step Size"));
    // The range includes negative steps, for a path that runs from a larger value down to a
    // smaller one. It also includes zero, which StepSizeSlot refuses.
    m_stepSizeField->setValidator(new RDoubleValidator(m_stepSizeField, -1000000.0, 1000000.0, 0, false, true));
    m_startValueField = makeField(QStringLiteral("1.0"), QStringLiteral(", Start Value"));
    m_endValueField = makeField(QStringLiteral("1.0"), QStringLiteral(", End Value"));
    grid->addWidget(NamedLabel(tr("# of Steps:"), m_parameterPanel, "steps_caption"), 0, 0, Qt::AlignVCenter);
    grid->addWidget(m_numStepsField, 0, 1, Qt::AlignVCenter);
    grid->addWidget(NamedLabel(tr("Step Size:"), m_parameterPanel, "step_caption"), 0, 2, Qt::AlignVCenter);
    grid->addWidget(m_stepSizeField, 0, 3, Qt::AlignVCenter);
    grid->addWidget(NamedLabel(tr("Start Value:"), m_parameterPanel, "start_caption"), 1, 0, Qt::AlignVCenter);
    grid->addWidget(m_startValueField, 1, 1, Qt::AlignVCenter);
    grid->addWidget(NamedLabel(tr("End Value:"), m_parameterPanel, "end_caption"), 1, 2, Qt::AlignVCenter);
    grid->addWidget(m_endValueField, 1, 3, Qt::AlignVCenter);
    column->addWidget(m_parameterPanel);

    m_valuesEditor = new QTextEdit(frame);
    m_valuesEditor->setObjectName(QStringLiteral("values_editor"));
    m_valuesEditor->setAcceptRichText(false);
    // Only a first filling: the constructor's UpdateWidgets replaces it with the values of m_data,
    // as the editor has no focus yet.
    m_valuesEditor->setPlainText(QStringLiteral("1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0"));
    m_valuesEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_valuesEditor->setMinimumWidth(QGroupBox::sizeHint().width() - 30);
    m_valuesEditor->setMinimumHeight(ExtraTextHeight());
    // The filter sees the editor's events before the editor does, which lets it swallow Return
    // before a new paragraph is made.
    m_valuesEditor->installEventFilter(this);
    column->addWidget(m_valuesEditor);

    // Connected last, so that nothing emitted while the fields get their first texts can reach the
    // slots.
    connect(m_endValueField, &RInputField::textUpdated, this, &CRCWidget::EndValueSlot);
    connect(m_startValueField, &RInputField::textUpdated, this, &CRCWidget::StartValueSlot);
    connect(m_numStepsField, &RInputField::textUpdated, this, &CRCWidget::NumStepsSlot);
    connect(m_stepSizeField, &RInputField::textUpdated, this, &CRCWidget::StepSizeSlot);
    // activated reports a choice made by the user, not an item set by code. UpdateWidgets
    // therefore calls StepMethodSlot itself after setting the combo box.
    connect(m_stepMethodCombo, QOverload<int>::of(&QComboBox::activated), this, &CRCWidget::StepMethodSlot);
    // No fixed minimum size: the layouts take minimumSizeHint(), which grows
    // with the labels once a coordinate is shown.
}

int CRCWidget::ExtraTextHeight() const
{
    // One and a half text lines in the editor's font: a line spacing of 16 gives 24 pixels. The
    // box's own font stands in as long as the editor has not been made.
    const QFontMetrics metrics = m_valuesEditor ? m_valuesEditor->fontMetrics() : fontMetrics();
    return qRound(1.5 * metrics.lineSpacing());
}

QSize CRCWidget::sizeHint() const
{
    return QGroupBox::sizeHint() + QSize(0, ExtraTextHeight());
}

QSize CRCWidget::minimumSizeHint() const
{
    // Starts from QWidget's hint, which is the minimum of the layout, and not from QGroupBox's,
    // which also makes room for the title.
    return QWidget::minimumSizeHint() + QSize(0, ExtraTextHeight());
}

void CRCWidget::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    // A step taller and back lets the layout settle on the final sizes.
    const QSize shown = size();
    resize(shown.width(), shown.height() + 5);
    resize(shown);
}

void CRCWidget::SetData(const CRCData& data)
{
    // The refresh replaces text typed but not yet confirmed in the four parameter fields. Text in
    // the values editor stays while the editor has the focus.
    m_data = data;
    UpdateWidgets();
}

void CRCWidget::UpdateWidgets()
{
    // With a centred coordinate the start, end, method and list are locked. The number of steps
    // and the step size stay open, since they set how far the path reaches around its centre.
    const bool editable = !m_data.IsCentred();
    for (QWidget* widget : {static_cast<QWidget*>(m_endValueField), static_cast<QWidget*>(m_startValueField),
                            static_cast<QWidget*>(m_stepMethodCombo), static_cast<QWidget*>(m_valuesEditor)})
        widget->setEnabled(editable);

    const int type = m_data.CoordinateType();
    if (type == 0) {
        m_typeLabel->setText(tr("None"));
        m_atomsLabel->setText(tr("None"));
        m_valueLabel->setText(tr("None"));
    } else {
        static const char* const typeNames[] = {"Bond", "Angle", "Dihedral"};
        m_typeLabel->setText(tr(typeNames[type - 1]));
        // A type other than 0 means that a coordinate of a bound atom was found, so the atom is
        // used without a null test.
        const CAtom* atom = m_data.Atom();
        const CInternalCoord& row = atom->GetInternalCoord();
        QStringList tags{QString::number(atom->Tag())};
        const CAtom* references[] = {row.m_NA, row.m_NB, row.m_NC};
        // The type is also the number of reference atoms: a bond adds m_NA, an angle m_NA and
        // m_NB, a dihedral all three. An angle of atom 7 with references 3 and 1 reads "7,3,1". A
        // reference that is not set is left out of the list.
        for (int i = 0; i < type; ++i) {
            if (references[i])
                tags << QString::number(references[i]->Tag());
        }
        m_atomsLabel->setText(tags.join(QLatin1Char(',')));
        const QString unit = type == 1 ? tr("Angstroms") : tr("Degrees");
        m_valueLabel->setText(RCWidgetNumber(m_data.CurrentValue()) + QLatin1Char(' ') + unit);
    }

    m_stepMethodCombo->setCurrentItem(m_data.StepMethod());
    m_numStepsField->setText(QString::number(m_data.NumSteps()));
    m_stepSizeField->setText(RCWidgetNumber(m_data.StepSize()));
    m_startValueField->setText(RCWidgetNumber(m_data.StartValue()));
    m_endValueField->setText(RCWidgetNumber(m_data.EndValue()));
    // Comes last because it takes the method as stored, sets which panel is visible and fills the
    // values editor from m_data.
    StepMethodSlot(m_data.StepMethod());
}

void CRCWidget::StepMethodSlot(int index)
{
    // Anything but 1 counts as equally spaced, also the -1 of a combo box without a current item.
    const int method = index == 1 ? 1 : 0;
    m_data.SetStepMethod(method, false);
    m_parameterPanel->setVisible(method == 0);
    // Equally spaced values are shown in the editor too, but only to be read; they are changed
    // through the parameter fields.
    m_valuesEditor->setReadOnly(method == 0);
    // While the user is in the editor its text is left alone, so a refresh cannot wipe a
    // half-typed list.
    if (!m_valuesEditor->hasFocus())
        ShowStoredValues();
}

void CRCWidget::ShowStoredValues()
{
    QStringList texts;
    for (double value : m_data.Values(m_data.StepMethod()))
        texts << RCWidgetNumber(value);
    m_valuesEditor->setPlainText(texts.join(QStringLiteral("  ")));
}

bool CRCWidget::ValueInRange(double value) const
{
    switch (m_data.CoordinateType()) {
    case 1:
        return value >= 0.1;
    case 2:
        return value >= 0.0 && value <= 180.0;
    // A dihedral of 190 passes where an angle of 190 is refused. Without a coordinate there is no
    // range to hold to.
    default:
        return true;
    }
}

void CRCWidget::EndValueSlot()
{
    double value = 0.0;
    // The tests run in this order because value means something only once the text was read. The
    // end may lie below the start, but not within 1e-8 of it, which would leave a path without
    // length.
    if (!RCWidgetReadNumber(m_endValueField->text(), value) || !ValueInRange(value)
        || std::fabs(value - m_data.StartValue()) <= 1e-8) {
        m_endValueField->setText(RCWidgetNumber(m_data.EndValue()));
        return;
    }
    m_data.SetEndValue(value, false);
    // Refreshes all the fields, not just this one: end = start + step size * number of steps ties
    // the four parameters together.
    UpdateWidgets();
}

void CRCWidget::StartValueSlot()
{
    double value = 0.0;
    // The mirror image of EndValueSlot: the new start is held against the stored end, and a
    // refusal leaves m_data as it was.
    if (!RCWidgetReadNumber(m_startValueField->text(), value) || !ValueInRange(value)
        || std::fabs(value - m_data.EndValue()) <= 1e-8) {
        m_startValueField->setText(RCWidgetNumber(m_data.StartValue()));
        return;
    }
    m_data.SetStartValue(value, false);
    UpdateWidgets();
}

void CRCWidget::NumStepsSlot()
{
    bool ok = false;
    const int steps = m_numStepsField->validText().toInt(&ok);
    if (!ok || steps < 1) {
        m_numStepsField->setText(QString::number(m_data.NumSteps()));
        return;
    }
    // The result is not needed here. SetNumSteps can still refuse, as when a centred start would
    // leave the coordinate's range; it then changes nothing, and the refresh puts the old count
    // back into the field.
    m_data.SetNumSteps(steps, false);
    UpdateWidgets();
}

void CRCWidget::StepSizeSlot()
{
    double step = 0.0;
    bool refused = !RCWidgetReadNumber(m_stepSizeField->text(), step) || std::fabs(step) <= 1e-8;
    if (!refused) {
        const double start = m_data.StartValue();
        // The end is tested as well as the step. A bond starting at 1.0 with 10 steps of -0.1
        // would end at 0.0, below the 0.1 allowed, so the step is refused. The length is measured
        // again after the addition because a tiny step can vanish in rounding beside a large
        // start.
        const double end = start + step * m_data.NumSteps();
        refused = std::fabs(end - start) <= 1e-8 || !ValueInRange(end);
    }
    if (refused) {
        m_stepSizeField->setText(RCWidgetNumber(m_data.StepSize()));
        return;
    }
    m_data.SetStepSize(step, false);
    UpdateWidgets();
}

void CRCWidget::ValuesEditorSlot()
{
    // The filter also calls this when the read-only editor loses the focus. Without the test the
    // equally spaced values on show would be stored as the specified list.
    if (m_stepMethodCombo->currentIndex() != 1)
        return;
    QList<double> values;
    // An emptied editor is no list: leaving it must not wipe the values.
    bool accepted
        = StringToDoubleList(m_valuesEditor->toPlainText(), values, ListSeparators) && !values.isEmpty();
    // The list is taken whole or not at all: for an angle, "90 120 190" is refused because of its
    // last value, and the stored list comes back.
    for (int i = 0; accepted && i < values.size(); ++i)
        accepted = ValueInRange(values[i]);
    if (accepted)
        m_data.SetValues(1, values, false);
    else
        ShowStoredValues();
}

bool CRCWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_valuesEditor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Modifier keys are not looked at, so Shift+Return confirms the list too instead of
            // breaking the line.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ValuesEditorSlot();
                return true; // the list is one paragraph; Return confirms it
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Not swallowed: the event goes on to the editor, which needs it to end its own focus
            // state.
            ValuesEditorSlot();
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
