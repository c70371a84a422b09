/*
 * Edits the colours of two vector materials on private copies, one at a time. The list row decides
 * which copy the scheme editor is bound to, and each colour change it signals is passed on to the
 * preview ball. The copies are filled from the graphic defaults at construction and whenever the
 * hidden dialog is shown, and go back only through StoreMaterials(). The controls must exist
 * before a copy is bound or a background colour is set.
 */
#include "dialogs/plots/vibrationcolordialog.h"

#include "dialogs/preferences/colordialogsupport.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/preferences/rgbselector.h"
#include "dialogs/surfaces/glcolorscheme.h"
#include "graphics/gl/glsphere.h"
#include "graphics/view/displaydata.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLayoutItem>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

VibrationColorDialog::VibrationColorDialog(
    QWidget* parent, CGraphicDefs* graphicDefs, const char* name, bool modal, Qt::WindowFlags flags)
    : CMaterialColorDialog(parent, graphicDefs, name, modal, flags, tr("Vibration Colors"))
{
    // LoadMaterials() leaves the copies alone when there are no graphic defaults, so they get
    // their colours here first.
    CGraphicDefs::DefaultVectorColors(m_displacement, m_dipole);
    BuildControls();
    LoadMaterials();
}

VibrationColorDialog::~VibrationColorDialog() = default;

void VibrationColorDialog::BuildControls()
{
    if (m_built)
        return;
    m_built = true;
    // The cast is unchecked and relies on the base class having installed a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->setObjectName(QStringLiteral("vibrationcolordialog_vLayout"));

    QGridLayout* grid = NewPreviewGrid(*this, "vibration_gridLayout", &m_sphere);

    m_typeList = new QListWidget(this);
    m_typeList->setObjectName(QStringLiteral("vectorType list box"));
    m_typeList->addItems({ QStringLiteral("Displacement"), QStringLiteral("Dipole Derivative") });
    // Selected before the signal is connected: the slot uses m_scheme, which is still null here.
    m_typeList->setCurrentRow(Displacement);
    QVBoxLayout* column = ListColumn(*this, "vector Type layout", QStringLiteral("Vector Type:"), *m_typeList);
    if (QWidget* label = column->itemAt(1)->widget())
        label->setObjectName(QStringLiteral("vector type"));
    grid->addLayout(column, 0, 1);

    // The ball is a square as tall as the list.
    const int side = FitListToContents(*m_typeList).height();
    m_sphere->setMinimumSize(side, side);
    m_sphere->resize(side, side);

    const SchemeRows rows = InsertSchemeRows(*this, *layout, grid, "Vibration Color Scheme");
    m_scheme = rows.scheme;
    m_scheme->RestrictToOneColor();
    m_selectorBox = rows.selectorBox;
    m_selector = rows.selector;

    // Scales 0 to 255 down to 0.0 to 1.0, so 51 becomes 0.2. The call also reaches m_sphere, which
    // NewPreviewGrid() has to set first.
    const QColor background = GlobalPrefData()->GetDisplayData()->m_BackgroundColor;
    SetBackgroundColor(float(background.red()) / 255.0f, float(background.green()) / 255.0f,
                       float(background.blue()) / 255.0f, 1.0f);

    DefaultButton()->show();
    connect(DefaultButton(), &QPushButton::clicked, this, &VibrationColorDialog::defaultSlot);
    connect(m_typeList, &QListWidget::currentRowChanged, this, &VibrationColorDialog::setSchemeColorMaterial);
    connect(m_scheme, &CGLColorScheme::colorChanged, this, &VibrationColorDialog::updateSphere);
    connect(m_selectorBox, &QCheckBox::toggled, this, &VibrationColorDialog::setColorSelector);
}

void VibrationColorDialog::setVisible(bool visible)
{
    // Only a change from hidden to shown reloads, so showing an already visible dialog keeps the
    // edits in progress.
    if (visible && !isVisible()) {
        BuildControls();
        LoadMaterials();
        // Called directly because reloading does not change the row, so currentRowChanged is not
        // emitted.
        setSchemeColorMaterial(m_typeList->currentRow());
        setColorSelector();
    }
    // The copies are already fresh and bound; the shared frame would load them again.
    QDialog::setVisible(visible);
}

void VibrationColorDialog::LoadMaterials()
{
    if (!GraphicDefs())
        return;
    GraphicDefs()->GetVibVectorColor(m_displacement);
    GraphicDefs()->GetDipVectorColor(m_dipole);
}

// Writes both copies, whichever is selected; without graphic defaults the edits stay in the
// dialog.
void VibrationColorDialog::StoreMaterials()
{
    if (!GraphicDefs())
        return;
    GraphicDefs()->SetVibVectorColor(m_displacement);
    GraphicDefs()->SetDipVectorColor(m_dipole);
}

void VibrationColorDialog::SetBackgroundColor(float red, float green, float blue, float alpha)
{
    CMaterialColorDialog::SetBackgroundColor(red, green, blue, alpha);
    m_sphere->SetBackgroundColor(red, green, blue, alpha);
}

// The editor gets the member's address, so its edits land in the copy that StoreMaterials()
// writes. Any row but Displacement, including the -1 of a list with no current row, selects the
// dipole material.
void VibrationColorDialog::setSchemeColorMaterial(int type)
{
    m_scheme->SetMaterials(type != Displacement ? &m_dipole : &m_displacement);
}

void VibrationColorDialog::updateSphere()
{
    m_sphere->SetMaterial(m_scheme->Material());
}

// Reads the box instead of taking the signal's argument, so setVisible() can call it too.
void VibrationColorDialog::setColorSelector()
{
    UseColorSelector(*this, m_selectorBox->isChecked(), *m_selector, *m_scheme);
}

// Resets both materials, not just the selected one, then binds again so the editor takes up the
// new values.
void VibrationColorDialog::defaultSlot()
{
    CGraphicDefs::DefaultVectorColors(m_displacement, m_dipole);
    setSchemeColorMaterial(m_typeList->currentRow());
}
