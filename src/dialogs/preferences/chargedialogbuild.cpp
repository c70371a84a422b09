/*
 * Builds the charge panel on demand. The constructor sets only the window's name, icon and
 * caption; the first showing calls BuildControls(), which finds the charge data, creates the
 * widgets, connects them and finally loads the settings into them. That order matters, because
 * connecting needs both the widgets and the charge data, and loading notifies through connections
 * that must already exist. Later showings reuse the same controls.
 */
#include "dialogs/preferences/chargedialog.h"

#include "dialogs/preferences/chargedata.h"
#include "graphics/widgets/glspectrum.h"
#include "graphics/windows/graphicview.h"
#include "main/app/appicon.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

const int ChargeDialogMargin = 5;

// The parent layout takes ownership of the row, so callers only fill it.
QHBoxLayout* ChargeRow(QBoxLayout* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(ChargeDialogMargin);
    parent->addLayout(row);
    return row;
}

// The object name is more than a label: ConnectControls() finds the buttons by it, so a name
// changed here must be changed there as well.
QPushButton* ChargeButton(const QString& text, const char* name, RHEBox* box)
{
    auto* button = new QPushButton(text, box);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::StrongFocus);
    box->boxLayout()->addWidget(button);
    return button;
}

} // namespace

// No control or charge data exists yet; those pointers stay null until BuildControls() runs.
CChargeDialog::CChargeDialog(CGraphicView* view, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_View(view)
{
    if (name)
        setObjectName(QLatin1String(name));
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

Qt::WindowFlags CChargeDialog::DefaultFlags()
{
    // A dialog-type window with title bar and system menu, without minimise
    // and maximise buttons.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

// The prefix is joined without a separator, so it has to bring its own, as in "Name: ".
void CChargeDialog::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + tr("Display Charge Distribution"));
}

void CChargeDialog::BuildControls()
{
    if (m_Built)
        return;
    // The view window's object is shared, so edits here act on the settings its views use. The
    // QPointer doesn't own it and turns null if it is deleted.
    m_ChargeData = m_View ? m_View->GetChargeData() : nullptr;
    // Without one from a window the panel makes its own as a child, which is deleted with it.
    if (!m_ChargeData)
        m_ChargeData = new CChargeData(this, QStringLiteral("charge_data"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ChargeDialogMargin, ChargeDialogMargin, ChargeDialogMargin, ChargeDialogMargin);
    layout->setSpacing(ChargeDialogMargin);

    auto* charges = new QGroupBox(tr("Atomic Charges"), this);
    auto* chargeLayout = new QVBoxLayout(charges);
    chargeLayout->setContentsMargins(ChargeDialogMargin, ChargeDialogMargin, ChargeDialogMargin, ChargeDialogMargin);
    chargeLayout->setSpacing(ChargeDialogMargin);
    QHBoxLayout* kindRow = ChargeRow(chargeLayout);
    auto* typeLabel = new QLabel(tr("Type:"), charges);
    m_KindList = new TComboBox(charges, "charge_type");
    // chargeTypeSlot() stores the index of the chosen entry as the charge kind, so the order of
    // these texts is part of its meaning: APT, for instance, is kind 1.
    m_KindList->insertStringList({tr("Mulliken"), tr("APT"), tr("ESP"), tr("NBO"), tr("AIM"), tr("MM")});
    kindRow->addWidget(typeLabel);
    kindRow->addWidget(m_KindList);
    kindRow->addStretch();
    QHBoxLayout* rangeRow = ChargeRow(chargeLayout);
    auto* rangeLabel = new QLabel(tr("Color Range:     "), charges);
    rangeLabel->setMinimumWidth(typeLabel->sizeHint().width());
    m_LowerField = new RInputField(QStringLiteral("-1.0"), charges, 7, "Charge Min", "charge_min");
    // Each validator is a child of its field and goes away with it.
    m_LowerField->setValidator(new RDoubleValidator(m_LowerField));
    m_UpperField = new RInputField(QStringLiteral("1.0"), charges, 7, "Charge Max", "charge_max");
    m_UpperField->setValidator(new RDoubleValidator(m_UpperField));
    rangeRow->addWidget(rangeLabel);
    rangeRow->addWidget(m_LowerField);
    rangeRow->addWidget(new QLabel(tr("to"), charges));
    rangeRow->addWidget(m_UpperField);
    rangeRow->addStretch();
    m_Spectrum = new CGLSpectrum(charges, "charge_spectrum", false);
    m_Spectrum->setFixedHeight(20);
    m_Spectrum->SetNumColors(80);
    m_Spectrum->SetChannels(m_ChargeData->settings.lowColor, m_ChargeData->settings.highColor);
    chargeLayout->addWidget(m_Spectrum);
    m_ShowNumbers = new QCheckBox(tr("Show Numbers"), charges);
    m_ShowColors = new QCheckBox(tr("Color Atoms by Charge"), charges);
    m_Symmetric = new QCheckBox(tr("Symmetric Color Range"), charges);
    m_FixedRange = new QCheckBox(tr("Fixed Color Range (from Preferences)"), charges);
    for (QCheckBox* box : {m_ShowNumbers, m_ShowColors, m_Symmetric, m_FixedRange})
        chargeLayout->addWidget(box);
    layout->addWidget(charges);

    auto* dipole = new QGroupBox(tr("Dipole Moment (Debye)"), this);
    auto* dipoleLayout = new QVBoxLayout(dipole);
    dipoleLayout->setContentsMargins(ChargeDialogMargin, ChargeDialogMargin, ChargeDialogMargin, ChargeDialogMargin);
    dipoleLayout->setSpacing(ChargeDialogMargin);
    auto* grid = new QGridLayout;
    grid->setSpacing(ChargeDialogMargin);
    grid->addWidget(new QLabel(tr("Magnitude:  "), dipole), 0, 0);
    // "NA" stands in the magnitude and the three components until a value is set.
    m_Magnitude = new QLabel(QStringLiteral("NA"), dipole);
    grid->addWidget(m_Magnitude, 0, 1);
    grid->addWidget(new QLabel(tr("Vector:  "), dipole), 1, 0);
    for (int i = 0; i < 3; ++i) {
        m_Components[i] = new QLabel(QStringLiteral("NA"), dipole);
        grid->addWidget(m_Components[i], 1, i + 1);
    }
    dipoleLayout->addLayout(grid);
    QHBoxLayout* vectorRow = ChargeRow(dipoleLayout);
    m_ShowVector = new QCheckBox(tr("Show Vector"), dipole);
    vectorRow->addWidget(m_ShowVector);
    vectorRow->addSpacing(ChargeDialogMargin);
    vectorRow->addWidget(new QLabel(tr("Scale:"), dipole));
    m_Scale = new QSlider(Qt::Horizontal, dipole);
    // The slider counts in percent, so 1 to 300 means factors from 0.01 to 3. Range and value are
    // set before the signal is connected, so they don't reach the settings.
    m_Scale->setRange(1, 300);
    m_Scale->setPageStep(1);
    m_Scale->setValue(100);
    vectorRow->addWidget(m_Scale);
    m_ScaleLabel = new QLabel(QStringLiteral("x 1.00 "), dipole);
    // Reserves the width of "x 1.00 ", so that a shorter text such as "x 1" doesn't shrink the
    // label and shift the slider beside it.
    m_ScaleLabel->setMinimumWidth(m_ScaleLabel->fontMetrics().horizontalAdvance(m_ScaleLabel->text()));
    vectorRow->addWidget(m_ScaleLabel);
    QHBoxLayout* originRow = ChargeRow(dipoleLayout);
    originRow->addWidget(new QLabel(tr("Origin:"), dipole));
    m_OriginList = new TComboBox(dipole, "origin_type");
    // The index is stored as originType, so the order must match its codes: 0 origin, 1 center of
    // mass, 2 nuclear and 3 electronic charge.
    m_OriginList->insertStringList(
        {tr("Default"), tr("Center of Mass"), tr("Center of Nuclear Charge"), tr("Center of Electronic Charge")});
    originRow->addWidget(m_OriginList);
    originRow->addStretch();
    layout->addWidget(dipole);

    auto* buttonRow = new QHBoxLayout;
    auto* buttons = new RHEBox(this, -1, "hequal_boxlayout");
    ChargeButton(tr("&Close"), "close_button", buttons);
    ChargeButton(tr("C&ancel"), "cancel_button", buttons);
    ChargeButton(tr("&Help"), "help_button", buttons);
    buttonRow->addStretch();
    buttonRow->addWidget(buttons);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    UpdateChargeKinds();
    ConnectControls();
    // Set once the widgets and connections are complete; from then on BuildControls() returns at
    // once and can't add a second layout or connect a slot twice.
    m_Built = true;
    InitFromSettings();
}

// Check boxes and lists use clicked and activated, which only the user triggers, so code can set
// them without running the slots. The slider uses valueChanged, which setValue() also emits; code
// that sets it must block its signals.
void CChargeDialog::ConnectControls()
{
    // The search goes through all descendants, which is needed because the buttons are children of
    // the button box and not of the panel itself.
    connect(findChild<QPushButton*>(QStringLiteral("close_button")), &QPushButton::clicked, this,
            &CChargeDialog::closeSlot);
    connect(findChild<QPushButton*>(QStringLiteral("cancel_button")), &QPushButton::clicked, this,
            &CChargeDialog::cancelSlot);
    connect(findChild<QPushButton*>(QStringLiteral("help_button")), &QPushButton::clicked, this,
            &CChargeDialog::helpSlot);
    connect(m_ShowNumbers, &QCheckBox::clicked, this, &CChargeDialog::showChargeNumbersSlot);
    connect(m_ShowColors, &QCheckBox::clicked, this, &CChargeDialog::colorAtomsByChargeSlot);
    connect(m_Symmetric, &QCheckBox::clicked, this, &CChargeDialog::forceSymmChargeRangeSlot);
    connect(m_FixedRange, &QCheckBox::clicked, this, &CChargeDialog::fixedChargeRangeSlot);
    connect(m_KindList, QOverload<int>::of(&QComboBox::activated), this, &CChargeDialog::chargeTypeSlot);
    connect(m_LowerField, &RInputField::textUpdated, this, &CChargeDialog::rangeEditFromSlot);
    connect(m_UpperField, &RInputField::textUpdated, this, &CChargeDialog::rangeEditToSlot);
    // Also runs after the panel's own slots notify; the controls are then just set to the values
    // they already have.
    connect(m_ChargeData.data(), &CChargeData::dataChanged, this, &CChargeDialog::DataChangedSlot);
    connect(m_ShowVector, &QCheckBox::clicked, this, &CChargeDialog::ShowDipoleVectorSlot);
    connect(m_Scale, &QSlider::valueChanged, this, &CChargeDialog::DipoleVectorScaleSlot);
    connect(m_OriginList, QOverload<int>::of(&QComboBox::activated), this, &CChargeDialog::OriginTypeSlot);
}

void CChargeDialog::InitFromSettings()
{
    CChargeData* data = m_ChargeData.data();
    // Takes the stored settings without reading the settings group again, replacing what the
    // object held. The notification reaches DataChangedSlot(), so it needs the finished controls.
    data->LoadRegData(false);
    data->chargeKind = m_ChargeKind;
    // A kind without an entry clears the selection: with six entries, kind 2 selects the third,
    // while NoChargeKind (7) gives -1.
    m_KindList->setCurrentIndex(m_ChargeKind >= 0 && m_ChargeKind < m_KindList->count() ? m_ChargeKind : -1);
    const ChargeSettings& s = data->settings;
    m_ShowNumbers->setChecked(s.showNumbers);
    m_ShowColors->setChecked(s.showColors);
    m_Symmetric->setChecked(s.symmetricRange);
    m_FixedRange->setChecked(s.fixedRange);
    m_ShowVector->setChecked(s.showDipole);
    {
        // The slider holds whole numbers only. Unblocked, a stored scale of 33.7 would set it to
        // 33, and DipoleVectorScaleSlot() would write 33 back over the setting.
        const QSignalBlocker blocker(m_Scale);
        // The small addend keeps a value a rounding error below a whole number from dropping by
        // one: 99.99999999999 still gives 100. The slider itself limits the result to its range.
        m_Scale->setValue(int(std::floor(s.dipoleScale + 2e-11)));
    }
    m_OriginList->setCurrentItem(s.originType);
    // Needed here because the blocked slider signal didn't update the label. It uses the setting
    // and not the slider, so 33.7 shows as "x 0.337".
    UpdateScaleLabel();
    // Called as if the box had been clicked: it writes back the value just loaded and brings the
    // color range in line with it.
    fixedChargeRangeSlot();
    UpdateRange();
    UpdateDipole();
    Refresh();
}
