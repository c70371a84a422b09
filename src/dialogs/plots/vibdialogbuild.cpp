/*
 * Creates the dialog's controls on first need, wires them to the slots and loads the stored
 * settings into them. BuildWidgets does this once, when a molecule is bound, and takes the
 * settings object from the graphics window if that has one. Signals are connected after the
 * controls have their starting values, and m_Built is set after that, since the slots and fill
 * methods return early without it. From then on DataChangedSlot copies settings to controls, while
 * the slots of the controls write user changes back to the same object.
 */
#include "dialogs/plots/vibdialog.h"

#include "dialogs/plots/vibspectra.h"
#include "dialogs/plots/viewvibdata.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSizeGrip>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const int Spacing = 5;

// The range must be set before the value, because QSlider limits a value to its current range:
// with the default maximum of 99, a stored 100 would end up as 99.
QSlider* Slider(QWidget* parent, int low, int high, int pageStep, int value)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(low, high);
    slider->setPageStep(pageStep);
    slider->setValue(value);
    return slider;
}

// addLayout makes the parent layout the owner of the row, so callers do not delete it.
QHBoxLayout* VibRow(QBoxLayout* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(Spacing);
    parent->addLayout(row);
    return row;
}

// The object name is more than a label: ConnectControls finds the close, cancel and help buttons
// by it.
QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// Does nothing once built or while no molecule is bound, so callers such as FillModeList and
// FreqDependentSlot can call it freely and then test m_Built.
void CVibDialog::BuildWidgets()
{
    if (m_Built || !m_Molecule)
        return;
    m_Settings = m_View ? m_View->GetViewVibData() : nullptr;
    // Without an object from the window, the dialog makes its own as its child, so m_Settings is
    // set for the rest of the method.
    if (!m_Settings)
        m_Settings = new CViewVibData(this, QStringLiteral("viewvib_data"));
    const CViewVibData& settings = *m_Settings;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    layout->setSpacing(Spacing);

    // Added first, so that the data-set rows stand above the mode list.
    BuildDataSetRows(layout);

    m_ModeList = new QTreeWidget(this);
    m_ModeList->setObjectName(QStringLiteral("vib_listview"));
    m_ModeList->setAllColumnsShowFocus(true);
    m_ModeList->setRootIsDecorated(false);
    m_ModeList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ModeList->header()->setSortIndicatorShown(true);
    m_ModeList->setSortingEnabled(true);
    // Gives the list a defined starting order; FillModeList later keeps whatever sort is in force.
    m_ModeList->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(m_ModeList, 1);

    auto* animate = new RGroupBox(QStringLiteral("<nobr>Animate Vibration:"), this, "animate_vib_rgroupbox");
    auto* animateLayout = new QVBoxLayout(animate);
    animateLayout->setObjectName(QStringLiteral("animate_vib_vlayout"));
    animateLayout->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    animateLayout->setSpacing(Spacing);
    animateLayout->addSpacing(10);
    QHBoxLayout* startRow = VibRow(animateLayout);
    startRow->setObjectName(QStringLiteral("start_button_layout"));
    startRow->addStretch();
    m_StartButton = Button(tr("&Start Animation"), "start_button", animate);
    startRow->addWidget(m_StartButton);
    startRow->addStretch();
    m_MovieButton = Button(tr("Save &Movie..."), "save_movie_button", animate);
    m_MovieMenu = new QMenu(m_MovieButton);
    const QString movieEntries[] = {tr("Save Movie File..."), tr("Save Movie Frame Files..."), tr("Save Both...")};
    for (int id = 0; id < 3; ++id)
        m_MovieMenu->addAction(movieEntries[id])->setData(id);
    m_MovieButton->setMenu(m_MovieMenu);
    m_MovieButton->setMinimumWidth(m_MovieButton->fontMetrics().horizontalAdvance(QStringLiteral("Save Movie ...      ")));
    startRow->addWidget(m_MovieButton);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("animate_vib_grid"));
    grid->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    grid->setSpacing(Spacing);
    m_FrequencyLabel = new QLabel(tr("Animation Frequency:"), animate);
    // The ranges of this slider and of the amplitude slider are those to which MapFrequencySlider
    // and MapAmplitudeSlider clamp; change them together.
    m_FrequencySlider = Slider(animate, 1, 100, 5, settings.m_framesPerCycle);
    m_AmplitudeLabel = new QLabel(tr("Displacement Amplitude:"), animate);
    m_AmplitudeSlider = Slider(animate, 2, 100, 5, settings.m_displacement);
    grid->addWidget(m_FrequencyLabel, 0, 0);
    grid->addWidget(m_FrequencySlider, 0, 1);
    grid->addWidget(m_AmplitudeLabel, 1, 0);
    grid->addWidget(m_AmplitudeSlider, 1, 1);
    animateLayout->addLayout(grid);
    layout->addWidget(animate);

    QHBoxLayout* vectorRow = VibRow(layout);
    m_VectorBox = new QCheckBox(tr("Show Displacement Vectors"), this);
    m_VectorScale = Slider(this, 1, 200, 5, settings.m_displacementVectorScale);
    vectorRow->addWidget(m_VectorBox);
    vectorRow->addSpacing(Spacing);
    vectorRow->addWidget(new QLabel(tr("Scale:"), this));
    vectorRow->addWidget(m_VectorScale);

    QHBoxLayout* dipoleRow = VibRow(layout);
    m_DipoleBox = new QCheckBox(tr("Show Dipole Derivative Unit Vector"), this);
    m_DipoleScaleLabel = new QLabel(tr("Scale:"), this);
    m_DipoleScale = Slider(this, 1, 200, 5, settings.m_dipoleDerivativeVectorScale);
    dipoleRow->addWidget(m_DipoleBox);
    dipoleRow->addSpacing(Spacing);
    dipoleRow->addWidget(m_DipoleScaleLabel);
    dipoleRow->addWidget(m_DipoleScale);
    EqualizeMinimumWidthsOfTwo(m_VectorBox, m_DipoleBox, true);

    QHBoxLayout* manualRow = VibRow(layout);
    m_ManualBox = new QCheckBox(tr("Manual Displacement:"), this);
    // The steps are hundredths, so the tick interval of 25 stands for 0.25 and the slider starts
    // at no displacement.
    m_ManualSlider = Slider(this, -100, 100, 25, 0);
    m_ManualSlider->setTickPosition(QSlider::TicksBelow);
    m_ManualSlider->setTickInterval(25);
    m_ManualField = new RInputField(QStringLiteral("0.00"), this, 6, "Displacement Value", "manual_disp_value");
    // The limits of -1 and 1 match the slider's -100 to 100 divided by 100, so that a typed value
    // has a slider position.
    m_ManualField->setValidator(new RDoubleValidator(m_ManualField, -1.0, 1.0, 0, true, true, "incident_validator"));
    m_SaveStructureButton = Button(tr("Save Structure..."), "save_structure", this);
    manualRow->addWidget(m_ManualBox);
    manualRow->addWidget(m_ManualSlider, 1);
    manualRow->addWidget(m_ManualField);
    manualRow->addWidget(m_SaveStructureButton);
    // The manual box starts unchecked, so its controls start disabled until SetManualDispSlot
    // enables them.
    for (QWidget* control : {static_cast<QWidget*>(m_ManualSlider), static_cast<QWidget*>(m_ManualField),
                             static_cast<QWidget*>(m_SaveStructureButton)})
        control->setEnabled(false);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    QHBoxLayout* buttonRow = VibRow(layout);
    auto* buttons = new RHEBox(this, Spacing, "hequal_boxlayout");
    Button(tr("&Close"), "close_button", buttons);
    Button(tr("C&ancel"), "cancel_button", buttons);
    m_SpectrumButton = Button(tr("S&pectrum"), "spectrum_button", buttons);
    Button(tr("&Help"), "help", buttons);
    buttonRow->addStretch();
    buttonRow->addWidget(buttons);
    buttonRow->addStretch();
    auto* grip = new QSizeGrip(this);
    grip->setObjectName(QStringLiteral("size_grip"));
    buttonRow->addWidget(grip, 0, Qt::AlignBottom | Qt::AlignRight);

    // SetMolecule stores the set before it builds the widgets, so these tests already answer for
    // the molecule being bound.
    m_SpectrumButton->setEnabled(HasModes());
    m_DipoleBox->setEnabled(HasTensors());
    // Whether the dipole scale shows is decided once, by the first set.
    m_DipoleScaleLabel->setVisible(HasTensors());
    m_DipoleScale->setVisible(HasTensors());
    m_DipoleScale->setEnabled(m_DipoleBox->isChecked());

    ConnectControls();
    // Has to come before the calls below: FillIncidentFrequencies, FillDataSets, DataChangedSlot
    // and StopAnimation all return at once while it is false.
    m_Built = true;
    FillIncidentFrequencies();
    FillDataSets();
    ClearViewVectors(MoleculeGLView());
    LoadSettings();
}

// Sliders are connected by valueChanged, which also fires when code moves them, but check boxes by
// clicked, which setChecked does not emit. Code that changes a box and needs the effect must
// therefore call the slot itself, as StartAnimation does. Runs once, from BuildWidgets; a second
// run would double the connections.
void CVibDialog::ConnectControls()
{
    // The search goes through nested children as well, which it must, because these buttons sit
    // inside the button box and not directly in the dialog.
    auto button = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    connect(m_ModeList, &QTreeWidget::itemSelectionChanged, this, &CVibDialog::LoadSelectedVib);
    connect(m_FrequencySlider, &QSlider::valueChanged, this, &CVibDialog::AnimationFreqSlot);
    connect(m_AmplitudeSlider, &QSlider::valueChanged, this, &CVibDialog::AnimationAmpSlot);
    connect(m_StartButton, &QPushButton::clicked, this, &CVibDialog::StartStopSlot);
    connect(m_MovieMenu, &QMenu::triggered, this, [this](QAction* action) { SaveMovieSlot(action->data().toInt()); });
    connect(m_VectorBox, &QCheckBox::clicked, this, &CVibDialog::ShowDisplacementVectorsSlot);
    connect(m_VectorScale, &QSlider::valueChanged, this, &CVibDialog::VibVecScaleSlot);
    connect(m_DipoleBox, &QCheckBox::clicked, this, &CVibDialog::ShowDipoleDerivSlot);
    connect(m_DipoleScale, &QSlider::valueChanged, this, &CVibDialog::DipVecScaleSlot);
    connect(m_ManualBox, &QCheckBox::clicked, this, &CVibDialog::SetManualDispSlot);
    connect(m_ManualSlider, &QSlider::valueChanged, this, &CVibDialog::DisplacementSlot);
    connect(m_ManualField, &RInputField::textUpdated, this, &CVibDialog::DispValueChanged);
    connect(m_SaveStructureButton, &QPushButton::clicked, this, &CVibDialog::SaveStructureSlot);
    connect(button("close_button"), &QPushButton::clicked, this, &CVibDialog::CloseSlot);
    connect(button("cancel_button"), &QPushButton::clicked, this, &CVibDialog::CancelSlot);
    connect(m_SpectrumButton, &QPushButton::clicked, this, &CVibDialog::SpectrumSlot);
    connect(button("help"), &QPushButton::clicked, this, &CVibDialog::HelpSlot);
    connect(m_Settings.data(), &CViewVibData::dataChanged, this, &CVibDialog::DataChangedSlot);
    ConnectDataSetControls();
}

// Brings controls, animation and spectra window to a common starting state. While the widgets are
// being built the mode list is still empty, so LoadSelectedVib finds no selection and loads
// nothing; the mode is loaded later by FillModeList.
void CVibDialog::LoadSettings()
{
    m_Settings->LoadRegData(false);
    // Called directly, so the controls are filled whether or not loading emits dataChanged.
    DataChangedSlot();
    StopAnimation();
    if (m_Spectra && m_Spectra->isVisible()) {
        m_Spectra->close();
        // The spectra window is told to drop its set as it closes; SetMolecule and UseDataSet hand
        // it the current one again.
        m_Spectra->SetVibData(nullptr);
    }
    LoadSelectedVib();
    RefreshViews();
}

// Moving a slider here runs its slot, which writes the same value back and notifies again. This
// ends by itself, because QSlider emits nothing when the value does not change. The settings are
// read through a reference, so each line sees their present state, also after such a nested call.
void CVibDialog::DataChangedSlot()
{
    if (!m_Built || !m_Settings)
        return;
    const CViewVibData& settings = *m_Settings;
    m_FrequencySlider->setValue(settings.m_framesPerCycle);
    m_AmplitudeSlider->setValue(settings.m_displacement);
    m_VectorBox->setChecked(settings.m_showDisplacementVectors);
    m_DipoleBox->setChecked(settings.m_showDipoleDerivativeVector);
    m_VectorScale->setValue(settings.m_displacementVectorScale);
    m_DipoleScale->setValue(settings.m_dipoleDerivativeVectorScale);
    // The boxes' slots do not run on setChecked, so the scales are enabled or disabled here to
    // match.
    m_VectorScale->setEnabled(m_VectorBox->isChecked());
    m_DipoleScale->setEnabled(m_DipoleBox->isChecked());
}
