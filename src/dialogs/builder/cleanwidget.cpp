/*
 * Shows a clean-up record in ten input fields and two check boxes and writes edits back on
 * request. UpdateFields() fills the controls and remembers each field's resulting text;
 * ApplyFields() compares against that text, so a value rounded for display is not written over the
 * exact one. The data object belongs to someone else and has to outlive its use here or be
 * replaced through SetCleanData(). The field table, the weight arrays and the Field enum share one
 * order.
 */
#include "dialogs/builder/cleanwidget.h"

#include "dialogs/builder/cleandata.h"
#include "utils/validators/doublevalidator.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/inputfield.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <climits>
#include <limits>

namespace {

// Chooses the validator of a field: a real number from 0 up, a real number under the stricter
// validator settings, or a whole number from 0 to INT_MAX.
enum CleanFieldKind { WeightField, PositiveRealField, CountField };

struct FieldEntry
{
    const char* label;
    const char* name;
    const char* warningLabel;
    const char* initialText;
    CleanFieldKind kind;
};

// Indexed by CCleanWidget::Field, so rows and enumerators have to be moved or added together;
// otherwise a value appears under another field's label. The initial text is what a field shows
// until data is set.
const FieldEntry CleanFields[CCleanWidget::FieldCount] = {
    { "Bond:", "bond", "Bond Weight", "0", WeightField },
    { "NonBond:", "nonbond", "NonBond Weight", "0", WeightField },
    { "Hard Angle:", "ang1", "Hard Angle Weight", "0", WeightField },
    { "Soft Angle:", "ang2", "Soft Angle Weight", "0", WeightField },
    { "1-Ctr Dihed:", "dih1", "1-Center Dihedral Weight", "0", WeightField },
    { "2-Ctr Dihed:", "dih2", "2-Center Dihedral Weight", "0", WeightField },
    { "Tolerance:", "abstol", "Tolerance", "0.1", PositiveRealField },
    { "View Updates:", "update", "View Update", "0", CountField },
    { "Max Cycles:", "evlmax", "Max Cycles", "0", CountField },
    { "Max Time:", "tmax", "Max Time", "10", PositiveRealField },
};

// The weights and times with one decimal; the fixed-width padding of the
// format is left out, since the fields take no blanks.
QString OneDecimal(double value)
{
    // The format pads to four characters: 5.0 becomes " 5.0" and is trimmed to "5.0", while 30.0
    // already fills the width.
    return QString::asprintf("%4.1f", value).trimmed();
}

QString Integer(int value)
{
    return QString::number(value);
}

// The field's accepted text as a number; false when it is none or when it
// is still the text the field was refilled with: that text is the value
// rounded for display (a weight of 0.04 shows as "0.0"), and writing it back
// would change a value the user never touched.
bool CleanReadReal(const RInputField* field, const QString& shown, double& value)
{
    const QString text = field->validText();
    if (text == shown)
        return false;
    bool parsed = false;
    const double read = text.toDouble(&parsed);
    if (parsed)
        value = read;
    return parsed;
}

// Follows the same rule as CleanReadReal() for whole numbers: text such as "1.5" fails to parse
// and leaves the value alone. It returns nothing, since no other value is derived from these
// fields.
void CleanReadInteger(const RInputField* field, const QString& shown, int& value)
{
    const QString text = field->validText();
    if (text == shown)
        return;
    bool parsed = false;
    const int read = text.toInt(&parsed, 10);
    if (parsed)
        value = read;
}

} // namespace

CCleanWidget::CCleanWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    BuildWidget();
}

// The guard lets the constructor and setVisible() both call this without making a second set of
// controls.
void CCleanWidget::BuildWidget()
{
    if (m_Built)
        return;
    m_Built = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_Margin, m_Margin, m_Margin, m_Margin);
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    RGroupBox* boxes[2] = { new RGroupBox(tr("<nobr><b>Rel. Weights:"), this),
        new RGroupBox(tr("<nobr><b>Opt. Controls:"), this) };
    QVBoxLayout* boxLayouts[2];
    for (int i = 0; i < 2; ++i) {
        groups->addWidget(boxes[i]);
        boxLayouts[i] = new QVBoxLayout(boxes[i]);
    }
    for (int i = 0; i < FieldCount; ++i) {
        const FieldEntry& entry = CleanFields[i];
        // The enumerators before Tolerance are the six weights and go into the left box; Tolerance
        // and the three after it go into the right one. A new weight therefore belongs before
        // Tolerance in the enum.
        RGroupBox* box = boxes[i < Tolerance ? 0 : 1];
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(tr(entry.label), box));
        row->addStretch();
        auto* field
            = new RInputField(QLatin1String(entry.initialText), box, 6, entry.warningLabel, entry.name);
        switch (entry.kind) {
        case WeightField:
            // The validator is a child of its field and the field a child of its box, so Qt
            // deletes them together with this widget.
            field->setValidator(new RDoubleValidator(field, 0.0, std::numeric_limits<double>::max()));
            break;
        case PositiveRealField:
            field->setValidator(
                new RDoubleValidator(field, 0.0, std::numeric_limits<double>::max(), 0, false, true));
            break;
        case CountField:
            field->setValidator(new RIntValidator(field, 0, INT_MAX));
            break;
        }
        row->addWidget(field);
        boxLayouts[i < Tolerance ? 0 : 1]->addLayout(row);
        m_Fields[i] = field;
    }
    m_DoubleLinearAngles = new QCheckBox(tr("Double the weight for linear angles"), this);
    m_OneDihedralPerBond = new QCheckBox(tr("Use one 2-center dihedral per bond"), this);
    layout->addWidget(m_DoubleLinearAngles);
    layout->addWidget(m_OneDihedralPerBond);
    setMinimumWidth(300);
}

// With null, the controls keep their text, ApplyFields() writes nothing and setVisible(true) does
// not show the widget.
void CCleanWidget::SetCleanData(CCleanData* data)
{
    m_Data = data;
    if (m_Built)
        UpdateFields();
}

void CCleanWidget::UpdateFields()
{
    if (!m_Data || !m_Built)
        return;
    const CCleanRecord& r = m_Data->record;
    // In the order of the enum from Bond to TwoCentreDihedral, since the loop uses one index for
    // both arrays.
    const double weights[] = { r.bondWeight, r.nonBondWeight, r.hardAngleWeight, r.softAngleWeight,
        r.oneCentreDihedralWeight, r.twoCentreDihedralWeight };
    for (int i = Bond; i <= TwoCentreDihedral; ++i)
        m_Fields[i]->setText(OneDecimal(weights[i]));
    // One decimal would show the default tolerance of 1e-8 as "0.0", hence the scientific form.
    m_Fields[Tolerance]->setScientificText(r.tolerance, 2);
    m_Fields[ViewUpdates]->setText(Integer(r.viewUpdates));
    m_Fields[MaxCycles]->setText(Integer(r.maximumCycles));
    m_Fields[MaxTime]->setText(OneDecimal(r.maximumTime));
    m_DoubleLinearAngles->setChecked(r.doubleLinearAngles != 0);
    m_OneDihedralPerBond->setChecked(r.oneDihedralPerBond != 0);
    // Done after all fields are set, and through validText(), the same call the comparison in
    // ApplyFields() uses. A field left out here would look edited and have its rounded text
    // written back.
    for (int i = 0; i < FieldCount; ++i)
        m_Shown[i] = m_Fields[i]->validText();
}

void CCleanWidget::ApplyFields()
{
    if (!m_Data || !m_Built)
        return;
    CCleanRecord& r = m_Data->record;
    double* weights[] = { &r.bondWeight, &r.nonBondWeight, &r.hardAngleWeight, &r.softAngleWeight,
        &r.oneCentreDihedralWeight, &r.twoCentreDihedralWeight };
    for (int i = Bond; i <= TwoCentreDihedral; ++i)
        CleanReadReal(m_Fields[i], m_Shown[i], *weights[i]);
    // The two derived tolerances follow only a tolerance that was really read: entering 1e-6 sets
    // them to 1e-6 and 1e-7, an untouched field leaves all three alone.
    if (CleanReadReal(m_Fields[Tolerance], m_Shown[Tolerance], r.tolerance)) {
        r.relativeTolerance = r.tolerance;
        r.gradientTolerance = r.tolerance / 10.0;
    }
    CleanReadInteger(m_Fields[ViewUpdates], m_Shown[ViewUpdates], r.viewUpdates);
    CleanReadInteger(m_Fields[MaxCycles], m_Shown[MaxCycles], r.maximumCycles);
    CleanReadReal(m_Fields[MaxTime], m_Shown[MaxTime], r.maximumTime);
    // The boxes lose nothing to rounding, so they are written without a comparison. A stored flag
    // of 2 shows as checked and comes back as 1.
    r.doubleLinearAngles = m_DoubleLinearAngles->isChecked() ? 1 : 0;
    r.oneDihedralPerBond = m_OneDihedralPerBond->isChecked() ? 1 : 0;
}

// Without data the base class is not called, so the widget stays hidden. Each call that shows it
// refills the controls from the record, which replaces typed text not yet applied.
void CCleanWidget::setVisible(bool visible)
{
    if (visible) {
        if (!m_Data)
            return;
        BuildWidget();
        UpdateFields();
    }
    QWidget::setVisible(visible);
}
