/*
 * Keeps a tool bar with a colour spectrum between two number fields in step with the range of the
 * mapped surface. The bar is built when the GL view first has mapped surface labels, and later
 * only hidden or shown. Values travel both ways through m_DisplayData: SpecEditSlot writes what
 * the user typed into the range and notifies, while UpdateSpecEdit copies the range back into the
 * fields.
 */
#include "graphics/windows/graphicview.h"

#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/widgets/glspectrum.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/inputfield.h"

#include <QToolBar>

void CGraphicView::surfaceDataUpdatedSlot()
{
    if (m_GLView->MappedSurfaceLabels().isEmpty()) {
        if (m_SurfaceMapToolBar)
            m_SurfaceMapToolBar->hide();
    } else {
        // The bar must exist before it is shown and before UpdateSpecEdit, which returns at once
        // while the two fields are null.
        CreateSurfaceMapToolBar();
        m_SurfaceMapToolBar->show();
        UpdateSpecEdit();
    }
    // The caption's title names the shown surface.
    if (m_Group)
        GlobalViewCtrl()->UpdateCaptions(m_Group.data());
}

void CGraphicView::CreateSurfaceMapToolBar()
{
    // Later calls keep the first bar and its fields, so the fields are created and connected only
    // once.
    if (m_SurfaceMapToolBar)
        return;
    m_SurfaceMapToolBar = addToolBar(QStringLiteral("Surface Map"));
    m_SurfaceMapToolBar->setObjectName(QStringLiteral("smaptool"));
    auto newField = [this]() {
        auto* field = new RInputField(QStringLiteral("0.0"), m_SurfaceMapToolBar, 10);
        field->setValidator(new RDoubleValidator(field));
        field->setFocusPolicy(Qt::StrongFocus);
        connect(field, &RInputField::textUpdated, this, &CGraphicView::SpecEditSlot);
        return field;
    };
    m_MapMinField = newField();
    m_SurfaceMapToolBar->addWidget(m_MapMinField);
    m_Spectrum = new CGLSpectrum(m_SurfaceMapToolBar, "spectrum", true);
    m_Spectrum->SetNumColors(80);
    m_Spectrum->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The spectrum turns with the bar when the user docks it at another edge of the window.
    connect(m_SurfaceMapToolBar, &QToolBar::orientationChanged, m_Spectrum, &CGLSpectrum::setOrientation);
    m_SurfaceMapToolBar->addWidget(m_Spectrum);
    m_MapMaxField = newField();
    m_SurfaceMapToolBar->addWidget(m_MapMaxField);
}

void CGraphicView::SpecEditSlot()
{
    if (!m_DisplayData || !m_MapMinField || !m_MapMaxField)
        return;
    bool ok = false;
    const double minimum = m_MapMinField->text().toDouble(&ok);
    // Text that is no number leaves the stored limit alone, and the field is then rewritten from
    // it. With a stored minimum of -0.05, an emptied field goes back to showing -0.05.
    if (ok)
        m_DisplayData->m_MapRangeMin = minimum;
    m_MapMinField->setScientificText(m_DisplayData->m_MapRangeMin, 4);
    const double maximum = m_MapMaxField->text().toDouble(&ok);
    if (ok)
        m_DisplayData->m_MapRangeMax = maximum;
    m_MapMaxField->setScientificText(m_DisplayData->m_MapRangeMax, 4);
    m_DisplayData->NotifyChanged();
}

void CGraphicView::UpdateSpecEdit()
{
    if (!m_DisplayData || !m_MapMinField || !m_MapMaxField)
        return;
    // A field that already shows the value keeps the user's own text.
    bool ok = false;
    const double minimum = m_MapMinField->text().toDouble(&ok);
    // The comparison is by value, not by text: with 0.05 stored, a typed 0.050 stays as it is,
    // while a stored 0.1 replaces it.
    if (!ok || minimum != m_DisplayData->m_MapRangeMin)
        m_MapMinField->setScientificText(m_DisplayData->m_MapRangeMin, 4);
    const double maximum = m_MapMaxField->text().toDouble(&ok);
    if (!ok || maximum != m_DisplayData->m_MapRangeMax)
        m_MapMaxField->setScientificText(m_DisplayData->m_MapRangeMax, 4);
}
