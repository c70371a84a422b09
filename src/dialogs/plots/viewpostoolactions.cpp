#include "dialogs/plots/viewpostool.h"

#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/syncview.h"
#include "main/window/windowplacement.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/slider.h"

#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>

namespace {

// One turn of a quick position: axis in window coordinates, degrees.
struct QuickTurn
{
    int id;
    double axis[3];
    double angle;
};

// The "View ... to View ..." entries.
const QuickTurn ViewTurns[] = {
    {12, {0, 0, 1}, 90},  {13, {0, 1, 0}, -90}, {14, {0, 1, 0}, 180}, {15, {0, 0, 1}, -90},
    {16, {0, 1, 0}, 90},  {24, {0, 0, 1}, -90}, {25, {1, 0, 0}, -90}, {26, {0, 0, 1}, 90},
    {27, {0, 0, 1}, 180}, {28, {1, 0, 0}, 90},  {36, {0, 1, 0}, 90},  {37, {1, 0, 0}, 90},
    {38, {0, 1, 0}, -90}, {39, {1, 0, 0}, -90}, {40, {1, 0, 0}, 180},
};

// The "Mol ... to View ..." groups: first id, then the turn after viewing
// along the molecule axis (none for "View Z").
struct MolGroup
{
    int firstId;
    double axis[3];
    double angle;
};

const MolGroup MolGroups[] = {
    {6, {0, 1, 0}, -90},
    {18, {1, 0, 0}, -90},
    {30, {0, 0, 0}, 0},
};

} // namespace

CGLViewWidget* CViewPosTool::SynchronisedView(bool* synchronised) const
{
    CGLViewWidget* view = CurrentGLView();
    const CSyncView* sync = GlobalSyncView();
    *synchronised = view && sync && sync->Contains(view);
    return view;
}

void CViewPosTool::ViewAlong(const double* direction)
{
    bool synchronised = false;
    if (CGLViewWidget* view = SynchronisedView(&synchronised))
        synchronised ? GlobalSyncView()->ViewAlong(direction) : view->ViewAlong(direction);
}

void CViewPosTool::Rotate(const double* axis, double angle, bool windowCoordinates)
{
    bool synchronised = false;
    if (CGLViewWidget* view = SynchronisedView(&synchronised))
        synchronised ? GlobalSyncView()->Rotate(axis, angle, windowCoordinates)
                     : view->Rotate(axis, angle, windowCoordinates);
}

void CViewPosTool::Translate(const double* vector, bool windowCoordinates)
{
    bool synchronised = false;
    if (CGLViewWidget* view = SynchronisedView(&synchronised))
        synchronised ? GlobalSyncView()->TranslateZoom(vector, windowCoordinates)
                     : view->TranslateZoom(vector, windowCoordinates);
}

void CViewPosTool::CentreMolecule(bool horizontal, bool vertical, bool fit)
{
    bool synchronised = false;
    if (CGLViewWidget* view = SynchronisedView(&synchronised))
        synchronised ? GlobalSyncView()->CentreMolecule(horizontal, vertical, fit)
                     : view->CentreMolecule(horizontal, vertical, fit);
}

void CViewPosTool::QuickPosSlot(int id)
{
    if (!CurrentGLView())
        return;
    if (id >= 1 && id <= 4) {
        CentreMolecule(id == 1 || id == 2, id == 1 || id == 3, id == 1 || id == 4);
        return;
    }
    // The quick turns are written about the window's own axes (x to the
    // right, y down, z into the screen). The view's Rotate takes a window axis
    // the other way round, from the axis point back to the window's corner, so
    // each turn is made by the opposite angle; taken as written, "Mol X to
    // View X" would leave the molecule's x pointing left.
    for (const MolGroup& group : MolGroups) {
        const int k = id - group.firstId;
        if (k < 0 || k > 5)
            continue;
        double direction[3] = {0.0, 0.0, 0.0};
        direction[k % 3] = k < 3 ? 1.0 : -1.0;
        ViewAlong(direction);
        if (group.angle != 0.0)
            Rotate(group.axis, -group.angle, true);
        return;
    }
    for (const QuickTurn& turn : ViewTurns) {
        if (turn.id == id) {
            Rotate(turn.axis, -turn.angle, true);
            return;
        }
    }
}

void CViewPosTool::ApplyRotTrans(int mode, int axis, double amount)
{
    if (mode < RotateMode || mode > TranslateMode || axis < 0 || axis > 5)
        return;
    double v[3] = {0.0, 0.0, 0.0};
    v[axis % 3] = mode == RotateMode ? 1.0 : amount;
    // The first three axes are the view's, the others the molecule's.
    const bool windowCoordinates = axis < 3;
    if (mode == RotateMode)
        Rotate(v, amount, windowCoordinates);
    else
        Translate(v, windowCoordinates);
}

void CViewPosTool::RotTransApplySlot()
{
    bool ok = false;
    const double amount = m_pIncrementField->validText().toDouble(&ok);
    if (ok && amount != 0.0)
        ApplyRotTrans(m_pModeBox->currentIndex(), m_pAxisBox->currentIndex(), amount);
}

void CViewPosTool::RotTransSliderSlot()
{
    const int value = m_pSlider->value();
    const int step = value - m_SliderValue;
    m_SliderValue = value;
    if (step != 0)
        ApplyRotTrans(m_pModeBox->currentIndex(), m_pAxisBox->currentIndex(), step);
}

void CViewPosTool::RotTransMode1Slot()
{
    // Bringing the slider home moves no view.
    disconnect(m_pSlider, &QSlider::valueChanged, this, &CViewPosTool::RotTransSliderSlot);
    m_pSlider->setValue(0);
    if (m_pModeBox->currentIndex() == RotateMode) {
        m_pMinLabel->setText(QStringLiteral("-180"));
        m_pMaxLabel->setText(QStringLiteral("180"));
        m_pModeLabel->setText(QStringLiteral("Around"));
        m_pSlider->setRange(-180, 180);
    } else {
        m_pMinLabel->clear();
        m_pMaxLabel->clear();
        m_pModeLabel->setText(QStringLiteral("Along"));
        const int half = DesktopAvailableRect().width() / 2;
        m_pSlider->setRange(-half, half);
    }
    m_pSlider->setValue(0);
    m_SliderValue = 0;
    ConnectSlider();
}

void CViewPosTool::RotTransMode2Slot()
{
}

void CViewPosTool::SetShowFlag(bool on)
{
    auto* window = qobject_cast<CGraphicView*>(parentWidget());
    CDisplayData* data = window ? window->GetDisplayData() : nullptr;
    if (!data)
        return;
    data->m_ShowPositioningTools = on;
    data->NotifyChanged();
}

void CViewPosTool::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    SetShowFlag(true);
}

void CViewPosTool::hideEvent(QHideEvent* event)
{
    QToolBar::hideEvent(event);
    // Only the tool bar's own hiding in a showing window: a window closing,
    // going to an icon or being built hides it too, and must not turn the
    // setting off.
    if (isHidden() && parentWidget() && parentWidget()->isVisible())
        SetShowFlag(false);
}
