/*
 * Moves the atoms of the bound molecule in its 3D views, either as a running animation or by a
 * fixed manual displacement along the selected mode. The two kinds of motion exclude each other:
 * starting one ends the other, and both first have LoadSelectedVib refill the displacement matrix
 * before the views are told to draw. Slider positions are stored unmapped in m_Settings and are
 * mapped to steps and amplitude when they go to the views. The same matrix also serves to write a
 * displaced structure into a new molecule.
 */
#include "dialogs/plots/vibdialog.h"

#include "dialogs/plots/viewvibdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/glmgview.h"
#include "graphics/windows/graphicview.h"
#include "main/actions/fileaction.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// Halves go up, also below zero: 8.5 gives 9 and -1.5 gives -1. A bare cast would cut 15.6 down to
// 15.
int RoundToInt(double x)
{
    return int(std::floor(x + 0.5));
}

} // namespace

void SetWindowDynamicDrawing(CGraphicView* window, bool on, int steps, int amplitude)
{
    if (!window)
        return;
    CGLViewWidget* single = window->SingleGLView();
    // The tile of the window's molecule animates with the single view, so
    // that switching to multi-view shows the same motion.
    TGLMGView* tiled = window->MultiViewWidget();
    CGLViewWidget* shown = tiled && window->Molecule() ? tiled->FindGLView(window->Molecule()) : nullptr;
    CGLViewWidget* active = window->ActiveTileGLView();
    if (single)
        single->SetDynamicDrawing(on, steps, amplitude);
    if (shown && shown != single)
        shown->SetDynamicDrawing(on, steps, amplitude);
    // Stopping reaches one view more than starting does: the active tile, when it is neither the
    // single view nor the molecule's own tile, so that no motion is left running there.
    if (!on && active && active != single && active != shown)
        active->SetDynamicDrawing(false, steps, amplitude);
}

void SetWindowManualDisplacement(CGraphicView* window, bool on, double value)
{
    if (!window)
        return;
    for (CGLViewWidget* view : window->SingleAndActiveTileViews())
        view->SetManualDrawing(on, value);
}

void CVibDialog::RefreshViews()
{
    if (!m_View)
        return;
    for (CGLViewWidget* view : m_View->SingleAndActiveTileViews())
        view->Refresh(false);
}

// The scale runs backwards, since fewer steps per cycle make a faster motion: position 100 gives 1
// step, position 1 gives 30, and position 50 gives 50 x 29 / 99 + 1 = 15.65, rounded to 16.
int CVibDialog::MapFrequencySlider(int position)
{
    const int p = std::clamp(position, 1, 100);
    return RoundToInt((100 - p) / (99.0 / 29.0) + 1.0);
}

// Spreads positions 2 to 100 evenly over amplitudes 2 to 15; position 50 gives 48 x 13 / 98 + 2 =
// 8.37, rounded to 8.
int CVibDialog::MapAmplitudeSlider(int position)
{
    const int p = std::clamp(position, 2, 100);
    return RoundToInt((p - 2) / (98.0 / 13.0) + 2.0);
}

// The button's label serves as the state here, so StartAnimation and StopAnimation must keep it in
// step with m_Animating. The text searched for leaves out the ampersand of the label.
void CVibDialog::StartStopSlot()
{
    if (!m_Built)
        return;
    if (m_StartButton->text().contains(QStringLiteral("Start Animation")))
        StartAnimation();
    else
        StopAnimation();
}

void CVibDialog::StartAnimation()
{
    if (!m_Built)
        return;
    // setChecked does not emit clicked, so the slot is called by hand. It turns the manual drawing
    // off and enables the two animation sliders again.
    if (m_ManualBox->isChecked()) {
        m_ManualBox->setChecked(false);
        SetManualDispSlot();
    }
    m_StartButton->setText(tr("&Stop Animation"));
    LoadSelectedVib();
    SetWindowDynamicDrawing(m_View.data(), true, MapFrequencySlider(m_FrequencySlider->value()),
                            MapAmplitudeSlider(m_AmplitudeSlider->value()));
    m_Animating = true;
    // This has to come after the manual mode is left, because SetManualDispSlot enables the movie
    // button.
    m_MovieButton->setEnabled(false);
}

// Can be called when nothing is running: LoadSettings does so to put the label, the movie button
// and m_Animating into their resting state.
void CVibDialog::StopAnimation()
{
    if (!m_Built)
        return;
    m_StartButton->setText(tr("&Start Animation"));
    SetWindowDynamicDrawing(m_View.data(), false, MapFrequencySlider(m_FrequencySlider->value()),
                            MapAmplitudeSlider(m_AmplitudeSlider->value()));
    m_MovieButton->setEnabled(true);
    m_Animating = false;
}

// While the label offers to stop, the animation is started again without a stop in between, which
// hands the new slider values to the views.
void CVibDialog::RestartAnimation()
{
    if (m_StartButton->text().contains(QStringLiteral("Stop Animation")))
        StartAnimation();
    else
        StopAnimation();
}

void CVibDialog::AnimationFreqSlot()
{
    if (!m_Built || !m_Settings)
        return;
    // The raw slider position is kept, not the number of steps, so that DataChangedSlot can put it
    // straight back on the slider.
    m_Settings->m_framesPerCycle = m_FrequencySlider->value();
    m_Settings->NotifyChanged();
    if (m_Animating)
        RestartAnimation();
}

void CVibDialog::AnimationAmpSlot()
{
    if (!m_Built || !m_Settings)
        return;
    m_Settings->m_displacement = m_AmplitudeSlider->value();
    m_Settings->NotifyChanged();
    if (m_Animating)
        RestartAnimation();
}

void CVibDialog::ShowDisplacementVectorsSlot()
{
    if (!m_Built || !m_Settings)
        return;
    m_Settings->m_showDisplacementVectors = m_VectorBox->isChecked();
    m_VectorScale->setEnabled(m_VectorBox->isChecked());
    LoadSelectedVib();
    RefreshViews();
}

void CVibDialog::ShowDipoleDerivSlot()
{
    if (!m_Built || !m_Settings || !HasTensors())
        return;
    m_Settings->m_showDipoleDerivativeVector = m_DipoleBox->isChecked();
    m_DipoleScale->setEnabled(m_DipoleBox->isChecked());
    LoadSelectedVib();
    RefreshViews();
}

void CVibDialog::VibVecScaleSlot()
{
    if (!m_Built || !m_Settings)
        return;
    const int value = m_VectorScale->value();
    if (value >= 1 && value <= 200) {
        m_Settings->m_displacementVectorScale = value;
        m_Settings->NotifyChanged();
    }
    LoadSelectedVib();
    RefreshViews();
}

void CVibDialog::DipVecScaleSlot()
{
    if (!m_Built || !m_Settings)
        return;
    const int value = m_DipoleScale->value();
    // The bounds are those of the slider's own range; a value outside them leaves the stored scale
    // as it was, but the mode is still redrawn.
    if (value >= 1 && value <= 200) {
        m_Settings->m_dipoleDerivativeVectorScale = value;
        m_Settings->NotifyChanged();
    }
    LoadSelectedVib();
    RefreshViews();
}

// Switches between manual displacement and animation. The mode is loaded before DisplacementSlot
// runs, so that the views displace by the current matrix. With the box unchecked, the same path
// turns manual drawing off.
void CVibDialog::SetManualDispSlot()
{
    if (!m_Built)
        return;
    const bool manual = m_ManualBox->isChecked();
    if (manual && m_Animating)
        StopAnimation();
    for (QWidget* control : {static_cast<QWidget*>(m_ManualSlider), static_cast<QWidget*>(m_ManualField),
                             static_cast<QWidget*>(m_SaveStructureButton)})
        control->setEnabled(manual);
    for (QWidget* control : {static_cast<QWidget*>(m_FrequencyLabel), static_cast<QWidget*>(m_FrequencySlider),
                             static_cast<QWidget*>(m_AmplitudeLabel), static_cast<QWidget*>(m_AmplitudeSlider)})
        control->setEnabled(!manual);
    LoadSelectedVib();
    DisplacementSlot();
    // Set last, because StopAnimation above has just enabled the button, which must stay disabled
    // in manual mode.
    m_MovieButton->setEnabled(!manual);
}

void CVibDialog::DisplacementSlot()
{
    if (!m_Built)
        return;
    // The slider counts hundredths: -100 to 100 stands for -1.00 to 1.00 times the mode's
    // displacement.
    const double value = m_ManualSlider->value() / 100.0;
    SetWindowManualDisplacement(m_View.data(), m_ManualBox->isChecked(), value);
    m_ManualField->setText(QString::asprintf("%.2f", value));
    RefreshViews();
}

void CVibDialog::DispValueChanged()
{
    if (!m_Built)
        return;
    bool ok = false;
    // The C locale matches the point that asprintf writes in the field under Qt, whatever the
    // user's locale is.
    const double value = QLocale::c().toDouble(m_ManualField->validText().trimmed(), &ok);
    if (!ok) {
        m_ManualField->setText(QString::asprintf("%.2f", m_ManualSlider->value() / 100.0));
        return;
    }
    // Rounded, not truncated: 0.29 x 100 lies just below 29 in floating
    // point, and truncation would show the user 0.28 for a typed 0.29.
    const int position = int(std::lround(value * 100.0));
    // A slider set to the value it already has emits nothing, so the slot is called directly; it
    // also rewrites a typed 0.5 as 0.50. Otherwise valueChanged leads to DisplacementSlot.
    if (position == m_ManualSlider->value())
        DisplacementSlot();
    else
        m_ManualSlider->setValue(position);
    RefreshViews();
}

// Copies the molecule into a new group and moves the copy's atoms along the mode loaded last; the
// source stays as it is. Without a source molecule or a new group, nothing is saved.
void CVibDialog::SaveStructureSlot()
{
    CMolecule* source = m_Molecule.data();
    if (!source)
        return;
    AppWindow* window = ExistingAppWindow();
    CMolecule* copy = window && window->FileAction() ? window->FileAction()->NewMolGroup() : nullptr;
    if (!copy)
        return;
    copy->CopyFrom(source, CMolecule::StructureCopyFlags);
    const double value = m_ManualSlider ? m_ManualSlider->value() / 100.0 : 0.0;
    CAtomList* atoms = copy->GetAtomList();
    if (value != 0.0 && m_Matrix && atoms) {
        for (int i = 0; i < atoms->Count(); ++i) {
            CAtom* atom = atoms->AtomAt(i);
            const int tag = atom ? atom->Tag() : 0;
            // Tags count from 1 and select the matrix column. An atom without a usable tag keeps
            // its copied position.
            if (tag <= 0 || tag >= m_MatrixColumns)
                continue;
            const double* p = atom->Position();
            // The matrix rows are x, y and z. With the slider at 50, an x of 1.0 and a matrix
            // entry of 0.2 give 1.0 + 0.5 x 0.2 = 1.1.
            atom->SetPosition(p[0] + value * m_Matrix[0][tag], p[1] + value * m_Matrix[1][tag],
                              p[2] + value * m_Matrix[2][tag]);
        }
    }
    copy->Update(false);
}
