/*
 * Carries values between the controls and the bound display settings, and keeps a snapshot to
 * return to. A user's edit runs setDataSlot, which writes the controls into the settings and then
 * notifies; a change from elsewhere comes back through dataUpdatedSlot, which refills the
 * controls. m_Writing keeps the first path from setting off the second. The background colour has
 * no readable control, so the methods that change it write it to the settings directly.
 */
#include "dialogs/preferences/vfwidget.h"

#include "dialogs/common/glfontwidget.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/displaydata.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QPalette>
#include <QSlider>
#include <QTabWidget>

#include <cmath>

void CVFWidget::SetDisplayData(CDisplayData* data)
{
    // The old settings are cut off first, or their later changes would still refill the controls.
    // Binding none leaves the snapshot as it was and shows it.
    if (m_Data)
        m_Data->disconnect(this);
    m_Data = data;
    if (data) {
        connect(data, &CDisplayData::dataChanged, this, &CVFWidget::dataUpdatedSlot);
        connect(data, &QObject::destroyed, this, &CVFWidget::dataDestroyedSlot);
        m_Snapshot->CopyFrom(data);
    }
    FillControls(data);
}

void CVFWidget::ApplyChanges()
{
    // Writing first lets the snapshot include text still standing in a field.
    setDataSlot();
    if (m_Data)
        m_Snapshot->CopyFrom(m_Data.data());
}

void CVFWidget::RevertChanges()
{
    CopyEditedValues(m_Snapshot);
}

// Unlike ApplyChanges this does not write the controls first; the refill replaces whatever they
// held with the bound values.
void CVFWidget::ResetSnapshot()
{
    BuildControls();
    if (m_Data)
        m_Snapshot->CopyFrom(m_Data.data());
    FillControls(m_Data.data());
}

void CVFWidget::SetDefaults()
{
    BuildControls();
    CDisplayData defaults;
    defaults.LoadDefaultData();
    FillControls(&defaults);
    // setDataSlot does not write the background, so it is copied here, ahead of the notification
    // that setDataSlot sends.
    if (m_Data)
        m_Data->m_BackgroundColor = defaults.m_BackgroundColor;
    setDataSlot();
}

// QWidget::setFont is not virtual, so a call through a QWidget pointer skips the resizing of the
// pages.
void CVFWidget::setFont(const QFont& font)
{
    QWidget::setFont(font);
    EqualizePageSizes();
    updateGeometry();
}

void CVFWidget::CopyEditedValues(const CDisplayData* source)
{
    // Every edited value and the background: the whole stored record.
    if (m_Data && source)
        m_Data->CopyFrom(source);
}

void CVFWidget::setDataSlot()
{
    CDisplayData* data = m_Data.data();
    if (!data || !m_Built)
        return;
    // While this is set, dataUpdatedSlot ignores dataChanged, so a notification cannot refill
    // controls the user is still editing.
    m_Writing = true;
    CDisplaySettings& s = *data;
    s.m_StaticQuality = m_StaticQuality->value();
    s.m_StaticSmoothing = m_StaticSmooth->isChecked();
    s.m_StaticLighting = m_StaticLight->isChecked();
    s.m_DynamicQuality = m_DynamicQuality->value();
    s.m_DynamicSmoothing = m_DynamicSmooth->isChecked();
    s.m_DynamicLighting = m_DynamicLight->isChecked();
    s.m_UseFog = m_UseFog->isChecked();
    // Zero, negative or unreadable text keeps the stored range and puts it back in the field.
    bool ok = false;
    const double fog = m_FogRange->text().toDouble(&ok);
    if (ok && fog > 0.0)
        s.m_FogRange = fog;
    else
        m_FogRange->setText(QString::number(s.m_FogRange, 'g', 6));
    s.m_ShowHydrogens = m_ShowHydrogens->isChecked();
    s.m_ShowDummies = m_ShowDummies->isChecked();
    s.m_ShowTags = m_ShowTags->isChecked();
    s.m_ShowSymbols = m_ShowSymbols->isChecked();
    s.m_ShowBonds = m_ShowBonds->isChecked();
    s.m_ShowCartesianAxes = m_ShowAxes->isChecked();
    s.m_ShowStereochemistry = m_ShowStereochemistry->isChecked();
    s.m_ShowPositioningTools = m_ShowPositioningTools->isChecked();
    s.m_HighStyle = m_HighLayer->currentIndex();
    s.m_MediumStyle = m_MediumLayer->currentIndex();
    s.m_LowStyle = m_LowLayer->currentIndex();
    s.m_UseVanDerWaalsRadii = m_VanDerWaals->isChecked();
    s.m_UseBondColor = m_UseBondColor->isChecked();
    const int delay = m_AnimationDelay->text().toInt(&ok);
    if (ok && delay >= 0)
        s.m_AnimationDelay = delay;
    // The field holds a percentage and the setting a factor: 75 is stored as 0.75.
    const int percent = m_SphereScale->text().toInt(&ok);
    if (ok && percent > 0)
        s.m_SphereScale = percent / 100.0;
    else
        m_SphereScale->setText(QString::number(std::lround(s.m_SphereScale * 100.0)));
    s.m_MoleculeClipping = m_MoleculeClip->value();
    s.m_FontFilename = m_FontWidget->GetFontFile();
    s.m_FontStyle = m_FontWidget->GetRenderMode();
    // QColor::rgb() sets the top byte to 0xFF; the mask drops it, so pure red is stored as
    // 0xFF0000.
    s.m_FontColor = m_FontWidget->GetColor().rgb() & 0xFFFFFFu;
    s.m_FontSize = m_FontWidget->GetFontSize();
    s.m_TagMask = m_TagExclude->currentIndex();
    s.m_SymbolMask = m_SymbolExclude->currentIndex();
    s.m_SurfaceStyle = m_SurfaceStyle->currentIndex();
    s.m_AlphaBlend = m_Transparency->value() / 100.0;
    s.m_FadeTransparent = m_Fade->isChecked();
    s.m_SurfaceIsoValue = m_IsoValues->currentIndex();
    s.m_CullBackfaces = m_Cull->isChecked();
    s.m_SurfaceClipping = m_SurfaceClip->value();
    data->NotifyChanged();
    m_Writing = false;
}

void CVFWidget::dataUpdatedSlot()
{
    if (!m_Writing)
        FillControls(m_Data.data());
}

void CVFWidget::dataDestroyedSlot()
{
    m_Data = nullptr;
    FillControls(m_Snapshot);
}

void CVFWidget::transparentSlot()
{
    if (!m_Built)
        return;
    // Index 2 is "Transparent" in the list made by BuildSurfacePage.
    const bool wanted = alwaysShowTransparent || m_SurfaceStyle->currentIndex() == 2;
    m_TransparentBox->setEnabled(wanted);
    m_Transparency->setEnabled(wanted);
    m_Fade->setEnabled(wanted);
    m_TransparentBox->setVisible(wanted);
}

// Fills the dialog's custom colours without repeats. With a black built-in, a black preference and
// a blue current colour, black takes slot 0 and blue slot 1. The slots are shared by the whole
// application, and those not written keep their earlier colours.
void CVFWidget::PrepareCustomColors(const QColor& current) const
{
    if (m_ViewKind == 1) {
        const QColor fragmentDefault = QApplication::palette().color(QPalette::Active, QPalette::Dark);
        QColorDialog::setCustomColor(0, fragmentDefault);
        if (current != fragmentDefault)
            QColorDialog::setCustomColor(1, current);
        return;
    }
    const QColor builtIn = CDisplaySettings().m_BackgroundColor;
    QColorDialog::setCustomColor(0, builtIn);
    int next = 1;
    QColor preferred = builtIn;
    if (CPrefData* preferences = GlobalPrefData()) {
        if (const CDisplayData* prefs = preferences->GetDisplayData())
            preferred = prefs->m_BackgroundColor;
    }
    if (preferred != builtIn)
        QColorDialog::setCustomColor(next++, preferred);
    if (current != builtIn && current != preferred)
        QColorDialog::setCustomColor(next, current);
}

void CVFWidget::BackgroundColorSlot()
{
    const CDisplayData* shown = m_Data ? m_Data.data() : m_Snapshot;
    const QColor current = shown->m_BackgroundColor;
    PrepareCustomColors(current);
    QColorDialog dialog(current, this);
    // m_Data is tested after the dialog because the settings may be destroyed while it is open.
    if (ExecModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid() || !m_Data)
        return;
    m_Data->m_BackgroundColor = dialog.selectedColor();
    m_Data->NotifyChanged();
    FillBackgroundButton(m_Data->m_BackgroundColor);
}
