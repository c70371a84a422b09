// The Charge Distribution and Vibrations pages of the preferences dialog:
// how new views show atomic charges, the dipole moment and normal modes.
// Both pages write into the working copy only on OK.

#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdialog.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

namespace {

// Builds, fills and reads back the controls of two preferences pages. For each page a Build method
// creates the widgets and keeps pointers to them in members, a Load method copies the working
// copy's settings into them, and an Apply method writes their state back. Build therefore has to
// run first, as Load and Apply use the pointers untested. Moving the dipole slider also rewrites
// the label beside it. The dipole scale is held in hundredths, so 100 stands for a factor of 1.
QString ScaleText(double scale)
{
    return QStringLiteral("x ") + QString::number(scale, 'g', 6);
}

RInputField* NewLimitField(const QString& text, QWidget* parent, const char* label)
{
    auto* field = new RInputField(text, parent, 7, label);
    field->setValidator(new RDoubleValidator(field));
    return field;
}

// The limit typed in a field; the stored limit stays when the text is not a
// number.
void ReadLimit(const RInputField* field, double& limit)
{
    bool parsed = false;
    const double value = field->validText().toDouble(&parsed);
    if (parsed)
        limit = value;
}

QSlider* NewSlider(QWidget* parent, int minimum, int maximum, int pageStep, int value, const char* name)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    if (name)
        slider->setObjectName(QLatin1String(name));
    // The range has to be set before the value. A new QSlider runs from 0 to 99, so the dipole
    // scale's starting value of 100 would be cut to 99 if it were set first.
    slider->setRange(minimum, maximum);
    slider->setPageStep(pageStep);
    slider->setValue(value);
    return slider;
}

// Hands back two things: the frame, to be used as parent of the row's widgets, and through the
// reference the layout they are added to. The layout belongs to its frame, so a caller may reuse
// one pointer for several rows.
QFrame* NewSliderRow(QWidget* parent, QVBoxLayout* layout, const char* frameName, QHBoxLayout*& row)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(frameName));
    row = new QHBoxLayout(frame);
    layout->addWidget(frame);
    return frame;
}

} // namespace

void CPrefDialog::BuildChargePage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("charge_layout"));
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);

    auto* charges = new QGroupBox(tr("Atomic Charges"), frame);
    auto* chargeColumn = new QVBoxLayout(charges);
    m_ShowChargeNumbers = new QCheckBox(tr("Show Numbers"), charges);
    m_ShowChargeColors = new QCheckBox(tr("Color Atoms by Charge"), charges);
    m_SymmetricChargeRange = new QCheckBox(tr("Symmetric Color Range"), charges);
    for (QCheckBox* box : { m_ShowChargeNumbers, m_ShowChargeColors, m_SymmetricChargeRange })
        chargeColumn->addWidget(box);
    // Created without a parent; addLayout below hands it over to the group's column.
    auto* rangeRow = new QHBoxLayout;
    m_FixedChargeRange = new QCheckBox(tr("Fixed Color Range"), charges);
    m_LowerChargeLimit = NewLimitField(QStringLiteral("-1.0"), charges, "Fixed Color Range Lower Limit");
    m_UpperChargeLimit = NewLimitField(QStringLiteral("1.0"), charges, "Fixed Color Range Upper Limit");
    rangeRow->addWidget(m_FixedChargeRange);
    rangeRow->addWidget(m_LowerChargeLimit);
    rangeRow->addWidget(new QLabel(tr("  to  "), charges));
    rangeRow->addWidget(m_UpperChargeLimit);
    rangeRow->addStretch();
    chargeColumn->addLayout(rangeRow);
    layout->addWidget(charges);

    auto* dipole = new QGroupBox(tr("Dipole Moment (Debye)"), frame);
    auto* dipoleRow = new QHBoxLayout(dipole);
    m_ShowDipoleVector = new QCheckBox(tr("Show Vector"), dipole);
    dipoleRow->addWidget(m_ShowDipoleVector);
    dipoleRow->addSpacing(5);
    dipoleRow->addWidget(new QLabel(tr("Scale:"), dipole));
    // One slider step is a hundredth, so 1 to 300 covers factors from 0.01 to 3, and the start at
    // 100 matches the label's "x 1.00".
    m_DipoleScale = NewSlider(dipole, 1, 300, 1, 100, "dipole_scale");
    dipoleRow->addWidget(m_DipoleScale);
    m_DipoleScaleLabel = new QLabel(QStringLiteral("x 1.00 "), dipole);
    m_DipoleScaleLabel->setObjectName(QStringLiteral("dipole_scale_label"));
    // Reserves the width of the starting text, so that the label does not shrink, and the slider
    // beside it does not change size, when a shorter text such as "x 2" is shown.
    m_DipoleScaleLabel->setMinimumWidth(
        m_DipoleScaleLabel->fontMetrics().horizontalAdvance(m_DipoleScaleLabel->text()));
    dipoleRow->addWidget(m_DipoleScaleLabel);
    dipoleRow->addStretch();
    layout->addWidget(dipole);
    layout->addStretch();
    connect(m_DipoleScale, &QSlider::valueChanged, this, &CPrefDialog::DipoleVectorScaleSlot);
}

void CPrefDialog::DipoleVectorScaleSlot()
{
    // The factor lies a trace above 0.01 to keep products from falling just below the wanted
    // decimal. A slider at 57 gives 0.57000000057, which six significant digits show as "x 0.57".
    if (m_DipoleScale && m_DipoleScaleLabel)
        m_DipoleScaleLabel->setText(ScaleText(m_DipoleScale->value() * 0.01000000001));
}

void CPrefDialog::LoadChargePage()
{
    // The charge data is used without a null check, so the working copy must exist and hold it
    // before this page is loaded.
    const ChargeSettings& s = m_WorkingCopy->GetChargeData()->settings;
    m_ShowChargeNumbers->setChecked(s.showNumbers);
    m_ShowChargeColors->setChecked(s.showColors);
    m_SymmetricChargeRange->setChecked(s.symmetricRange);
    m_FixedChargeRange->setChecked(s.fixedRange);
    m_LowerChargeLimit->setText(QString::number(s.lowerLimit, 'g', 6));
    m_UpperChargeLimit->setText(QString::number(s.upperLimit, 'g', 6));
    m_ShowDipoleVector->setChecked(s.showDipole);
    {
        // Without the blocker, setValue would run DipoleVectorScaleSlot while the page is still
        // being loaded. The label is set separately below, from the stored scale.
        const QSignalBlocker quiet(m_DipoleScale);
        // Bounded first: a damaged stored scale has no integer part.
        const double scale = qBound(double(m_DipoleScale->minimum()), s.dipoleScale,
                                    double(m_DipoleScale->maximum()));
        // The small addend keeps a scale stored a trace too low from losing a whole step:
        // 56.99999999999 becomes 57 instead of 56.
        m_DipoleScale->setValue(int(scale + 2e-11));
    }
    // Taken from the stored scale and not from the slider, which holds whole steps. A stored 57.5
    // puts the slider at 57 while the label reads "x 0.575".
    m_DipoleScaleLabel->setText(ScaleText(s.dipoleScale * 0.01 + 1e-11));
}

void CPrefDialog::ApplyChargePage()
{
    ChargeSettings& s = m_WorkingCopy->GetChargeData()->settings;
    s.showNumbers = m_ShowChargeNumbers->isChecked();
    s.showColors = m_ShowChargeColors->isChecked();
    s.symmetricRange = m_SymmetricChargeRange->isChecked();
    s.fixedRange = m_FixedChargeRange->isChecked();
    // Both limits are read even when the fixed range is switched off, so values typed earlier are
    // still there when it is switched on again.
    ReadLimit(m_LowerChargeLimit, s.lowerLimit);
    ReadLimit(m_UpperChargeLimit, s.upperLimit);
    s.showDipole = m_ShowDipoleVector->isChecked();
    // Stored in slider steps, not as the factor on the label: "x 1.5" is saved as 150.
    s.dipoleScale = double(m_DipoleScale->value());
}

void CPrefDialog::BuildVibrationsPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("vib_layout"));
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);
    // Filled anew by each NewSliderRow call below; the earlier rows stay alive through their
    // frames.
    QHBoxLayout* row = nullptr;

    QFrame* rowFrame = NewSliderRow(frame, layout, "vib_fpc_frame", row);
    row->setObjectName(QStringLiteral("vib_freq_layout"));
    row->addWidget(new QLabel(tr("Animation Frequency:"), rowFrame));
    m_FramesPerCycle = NewSlider(rowFrame, 1, 100, 5, 50, "vib_frames");
    row->addWidget(m_FramesPerCycle);

    rowFrame = NewSliderRow(frame, layout, "vib_dis_frame", row);
    row->setObjectName(QStringLiteral("vib_dis_layout"));
    row->addWidget(new QLabel(tr("Displacement Amplitude:"), rowFrame));
    // This slider starts at 2, unlike the others on the page, so a displacement of 0 or 1 cannot
    // be chosen.
    m_Displacement = NewSlider(rowFrame, 2, 100, 5, 50, "vib_displace");
    row->addWidget(m_Displacement);

    rowFrame = NewSliderRow(frame, layout, "vib_vec_frame", row);
    m_ShowDisplacementVectors = new QCheckBox(tr("Displacement Vectors"), rowFrame);
    m_ShowDisplacementVectors->setObjectName(QStringLiteral("vib_vectors"));
    row->addWidget(m_ShowDisplacementVectors);
    row->addWidget(new QLabel(tr("Scale:"), rowFrame));
    m_DisplacementVectorScale = NewSlider(rowFrame, 1, 200, 5, 15, "vib_vectors_scale");
    row->addWidget(m_DisplacementVectorScale);
    row->addSpacing(5);

    rowFrame = NewSliderRow(frame, layout, "dip_vec_frame", row);
    m_ShowDipoleDerivative = new QCheckBox(tr("Dipole Derivative Unit Vector"), rowFrame);
    m_ShowDipoleDerivative->setObjectName(QStringLiteral("vib_dipvec"));
    row->addWidget(m_ShowDipoleDerivative);
    row->addWidget(new QLabel(tr("Scale:"), rowFrame));
    m_DipoleDerivativeScale = NewSlider(rowFrame, 1, 200, 5, 15, "vib_dipvec_scale");
    row->addWidget(m_DipoleDerivativeScale);
    row->addSpacing(5);

    // The two rows are built alike, so giving their check boxes a common minimum width lines up
    // the scale labels and sliders that follow them.
    EqualizeMinimumWidthsOfTwo(m_ShowDisplacementVectors, m_ShowDipoleDerivative, true);
    layout->addStretch();
}

// Stored numbers outside a slider's range are cut to it by setValue, and OK then saves the cut
// number. A stored displacement of 0, for example, is shown as 2 and written back as 2.
void CPrefDialog::LoadVibrationsPage()
{
    const CViewVibData* v = m_WorkingCopy->GetViewVibData();
    m_FramesPerCycle->setValue(v->m_framesPerCycle);
    m_Displacement->setValue(v->m_displacement);
    m_ShowDisplacementVectors->setChecked(v->m_showDisplacementVectors);
    m_DisplacementVectorScale->setValue(v->m_displacementVectorScale);
    m_ShowDipoleDerivative->setChecked(v->m_showDipoleDerivativeVector);
    m_DipoleDerivativeScale->setValue(v->m_dipoleDerivativeVectorScale);
}

void CPrefDialog::ApplyVibrationsPage()
{
    CViewVibData* v = m_WorkingCopy->GetViewVibData();
    v->m_framesPerCycle = m_FramesPerCycle->value();
    v->m_displacement = m_Displacement->value();
    v->m_showDisplacementVectors = m_ShowDisplacementVectors->isChecked();
    v->m_showDipoleDerivativeVector = m_ShowDipoleDerivative->isChecked();
    // Repeats the range of 1 to 200 given to both vector scale sliders in BuildVibrationsPage.
    // Change the two together: if just the sliders were widened, a choice of 250 would be dropped
    // on OK and the old scale kept.
    const auto inRange = [](int value) { return value >= 1 && value <= 200; };
    if (inRange(m_DisplacementVectorScale->value()))
        v->m_displacementVectorScale = m_DisplacementVectorScale->value();
    if (inRange(m_DipoleDerivativeScale->value()))
        v->m_dipoleDerivativeVectorScale = m_DipoleDerivativeScale->value();
}
