/*
 * Shows and hides the charge panel and handles its controls. Most slots copy a control's state
 * into the charge data and then redraw the views; those for display settings also notify the
 * data's listeners. The range slots work on the run-time limits and keep them ordered, or mirrored
 * around zero. Every slot for a control relies on BuildControls() having run, which happens on the
 * first showing.
 */
#include "dialogs/preferences/chargedialog.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/preferences/chargedata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/widgets/glspectrum.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QSlider>

// The controls come first because BuildControls() also sets m_ChargeData. The display is turned on
// before Refresh(), so that the views redraw with it active.
void CChargeDialog::setVisible(bool visible)
{
    if (visible) {
        BuildControls();
        m_ChargeData->active = true;
        Refresh();
        m_AutoHidden = false;
    }
    QWidget::setVisible(visible);
}

// Leaves the charge display active: only the panel goes away, whereas cancelSlot() turns the
// display off too.
void CChargeDialog::closeSlot()
{
    hide();
    ResultsShowingChanged();
}

void CChargeDialog::cancelSlot()
{
    // The charge data is null until the panel has been shown once.
    if (m_ChargeData)
        m_ChargeData->active = false;
    hide();
    Refresh();
    ResultsShowingChanged();
}

void CChargeDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window from its title bar acts as Cancel.
    cancelSlot();
    event->accept();
}

void CChargeDialog::helpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/displaychargedistribution"), true, true);
}

void CChargeDialog::showChargeNumbersSlot()
{
    m_ChargeData->settings.showNumbers = m_ShowNumbers->isChecked();
    m_ChargeData->NotifyChanged();
    Refresh();
}

void CChargeDialog::colorAtomsByChargeSlot()
{
    m_ChargeData->settings.showColors = m_ShowColors->isChecked();
    m_ChargeData->NotifyChanged();
    Refresh();
}

void CChargeDialog::forceSymmChargeRangeSlot()
{
    if (!m_Symmetric->isEnabled())
        return;
    CChargeData* data = m_ChargeData.data();
    data->settings.symmetricRange = m_Symmetric->isChecked();
    if (m_Symmetric->isChecked()) {
        // Takes the limit farther from zero for both sides: -0.3 to 0.5 gives max(0.5, 0.3) = 0.5,
        // so the range becomes -0.5 to 0.5.
        const double m = std::max(data->rangeHigh, -data->rangeLow);
        data->rangeLow = -m;
        data->rangeHigh = m;
        ShowRange();
    } else {
        UpdateRange();
    }
    Refresh();
}

void CChargeDialog::fixedChargeRangeSlot()
{
    m_ChargeData->settings.fixedRange = m_FixedRange->isChecked();
    UpdateRange();
    Refresh();
}

void CChargeDialog::chargeTypeSlot()
{
    m_ChargeData->chargeKind = m_KindList->currentIndex();
    UpdateRange();
    forceSymmChargeRangeSlot();
}

// Text that is no number leaves the old limit, which ShowRange() writes back. With a symmetric
// range, 0.4 typed here becomes -0.4 to 0.4. Otherwise a lower limit above the upper one drags it
// along: 0.8 against 0.5 gives 0.8 to 0.8.
void CChargeDialog::rangeEditFromSlot()
{
    CChargeData* data = m_ChargeData.data();
    bool ok = false;
    const double value = m_LowerField->text().toDouble(&ok);
    if (ok)
        data->rangeLow = value;
    if (m_Symmetric->isChecked()) {
        if (data->rangeLow > 0.0)
            data->rangeLow = -data->rangeLow;
        data->rangeHigh = -data->rangeLow;
    } else if (data->rangeLow > data->rangeHigh) {
        data->rangeHigh = data->rangeLow;
    }
    ShowRange();
    Refresh();
}

void CChargeDialog::rangeEditToSlot()
{
    CChargeData* data = m_ChargeData.data();
    bool ok = false;
    const double value = m_UpperField->text().toDouble(&ok);
    if (ok)
        data->rangeHigh = value;
    if (m_Symmetric->isChecked()) {
        if (data->rangeHigh < 0.0)
            data->rangeHigh = -data->rangeHigh;
        data->rangeLow = -data->rangeHigh;
    } else if (data->rangeHigh < data->rangeLow) {
        data->rangeLow = data->rangeHigh;
    }
    ShowRange();
    Refresh();
}

// The check boxes are connected through clicked, which setChecked() doesn't emit, so this can't
// loop back into their slots.
void CChargeDialog::DataChangedSlot()
{
    const ChargeSettings& s = m_ChargeData->settings;
    m_ShowNumbers->setChecked(s.showNumbers);
    m_ShowColors->setChecked(s.showColors);
    m_Symmetric->setChecked(s.symmetricRange);
    m_FixedRange->setChecked(s.fixedRange);
    m_Spectrum->SetChannels(s.lowColor, s.highColor);
}

void CChargeDialog::ShowDipoleVectorSlot()
{
    m_ChargeData->settings.showDipole = m_ShowVector->isChecked();
    m_ChargeData->NotifyChanged();
    Refresh();
}

void CChargeDialog::DipoleVectorScaleSlot()
{
    m_ChargeData->settings.dipoleScale = m_Scale->value();
    m_ChargeData->NotifyChanged();
    UpdateScaleLabel();
    Refresh();
}

void CChargeDialog::OriginTypeSlot()
{
    m_ChargeData->settings.originType = m_OriginList->currentIndex();
    m_ChargeData->NotifyChanged();
    Refresh();
}

void CChargeDialog::UpdateScaleLabel()
{
    // The percentage becomes a factor: 150 gives 1.50000000001, shown as "x 1.5", because six
    // significant digits hide the small addend.
    const double scale = m_ChargeData->settings.dipoleScale * 0.01 + 1e-11;
    m_ScaleLabel->setText(QStringLiteral("x ") + QString::number(scale, 'g', 6));
}

void CChargeDialog::ShowRange()
{
    m_LowerField->setText(QString::asprintf("%4.3f", m_ChargeData->rangeLow));
    m_UpperField->setText(QString::asprintf("%4.3f", m_ChargeData->rangeHigh));
}

void CChargeDialog::Refresh()
{
    if (!m_View)
        return;
    for (CGLViewWidget* view : m_View->SingleAndActiveTileViews())
        view->Refresh(false);
}

void CChargeDialog::ResultsShowingChanged()
{
    if (CViewCtrl* views = GlobalViewCtrl())
        views->ResultsShowingChanged();
}
