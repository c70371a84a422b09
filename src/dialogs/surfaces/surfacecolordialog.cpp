/*
 * Edits a positive and a negative material per surface type and hands touched pairs back to the
 * graphic defaults. LoadMaterials copies the pairs into m_entries, and choosing a type gives the
 * scheme editor the addresses of that entry's two materials, so the editor and the entry share
 * them. Colour and style changes lead to updateSphere, which takes the materials from the editor
 * rather than from m_entries. StoreMaterials writes only entries whose edited mark is set, so
 * loading has to come before binding, which sets the mark.
 */
#include "dialogs/surfaces/surfacecolordialog.h"

#include "dialogs/preferences/colordialogsupport.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/preferences/rgbselector.h"
#include "dialogs/surfaces/glcolorscheme.h"
#include "graphics/gl/glprimitives.h"
#include "graphics/gl/glsphere.h"
#include "graphics/view/displaydata.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The position of a name is its surface type number: the list row goes straight to
// setSchemeColorMaterial as an index into m_entries. Row 5, "ESP", therefore edits m_entries[5],
// and reordering the names alone would attach them to the wrong pairs.
const char* const SurfaceTypeNames[CGraphicDefs::SurfaceTypeCount] = {
    "Molecular Orbital", "Total Density", "Alpha Density", "Beta Density", "Spin Density",
    "ESP", "Current Density", "Shielding Density", "Default",
};

} // namespace

SurfaceColorDialog::SurfaceColorDialog(
    QWidget* parent, CGraphicDefs* graphicDefs, const char* name, bool modal, Qt::WindowFlags flags)
    : CMaterialColorDialog(parent, graphicDefs, name, modal, flags, tr("Surface Colors"))
{
    BuildControls();
    LoadMaterials();
}

SurfaceColorDialog::~SurfaceColorDialog() = default;

void SurfaceColorDialog::BuildControls()
{
    // The constructor and each opening of the dialog call this; the flag keeps later calls from
    // adding a second set of widgets and connections.
    if (m_built)
        return;
    m_built = true;
    // The cast is unchecked, so the base dialog must already have installed a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->setObjectName(QStringLiteral("surfacecolordialog_vLayout"));

    QGridLayout* grid = NewPreviewGrid(*this, "surface_gridLayout", &m_sphere);

    m_typeList = new QListWidget(this);
    m_typeList->setObjectName(QStringLiteral("surfType list box"));
    for (const char* type : SurfaceTypeNames)
        m_typeList->addItem(QString::fromLatin1(type));
    // Selected before the signals are connected, so this does not bind a pair yet; setVisible does
    // that when the dialog opens.
    m_typeList->setCurrentRow(0);
    grid->addLayout(ListColumn(*this, "surface Type layout", QStringLiteral("Surface Type:"), *m_typeList), 0, 1);

    m_styleList = new QListWidget(this);
    m_styleList->setObjectName(QStringLiteral("Style list box"));
    m_styleList->addItems({ QStringLiteral("Solid"), QStringLiteral("Wireframe") });
    m_styleList->setCurrentRow(0);
    grid->addLayout(ListColumn(*this, "style type layout", QStringLiteral("Style Type:"), *m_styleList), 0, 2);

    // The fitted height of the type list becomes both sides of the preview, which keeps it square.
    const int side = FitListToContents(*m_typeList).height();
    FitListToContents(*m_styleList);
    m_sphere->setMinimumSize(side, side);
    m_sphere->resize(side, side);

    const SchemeRows rows = InsertSchemeRows(*this, *layout, grid, "Surface Color Scheme");
    m_scheme = rows.scheme;
    m_selectorBox = rows.selectorBox;
    m_selector = rows.selector;

    // Channels of 0 to 255 are scaled to 0 to 1, so 51 becomes 0.2. This needs m_sphere to exist,
    // because the override passes the colour on to it.
    const QColor background = GlobalPrefData()->GetDisplayData()->m_BackgroundColor;
    SetBackgroundColor(float(background.red()) / 255.0f, float(background.green()) / 255.0f,
                       float(background.blue()) / 255.0f, 1.0f);

    DefaultButton()->show();
    connect(DefaultButton(), &QPushButton::clicked, this, &SurfaceColorDialog::defaultSlot);
    connect(m_typeList, &QListWidget::currentRowChanged, this, &SurfaceColorDialog::setSchemeColorMaterial);
    connect(m_styleList, &QListWidget::currentRowChanged, this, &SurfaceColorDialog::updateSphere);
    connect(m_scheme, &CGLColorScheme::colorChanged, this, &SurfaceColorDialog::updateSphere);
    connect(m_selectorBox, &QCheckBox::toggled, this, &SurfaceColorDialog::setColorSelector);
}

void SurfaceColorDialog::setVisible(bool visible)
{
    // Only a change from hidden to shown reloads. Showing an already visible dialog again keeps
    // the edits made so far.
    if (visible && !isVisible()) {
        BuildControls();
        LoadMaterials();
        // Binding comes after loading because LoadMaterials clears the marks; the current row's
        // pair then ends up marked.
        setSchemeColorMaterial(m_typeList->currentRow());
        setColorSelector();
    }
    // Not the shared frame's showing: its second load would clear the mark
    // that binding the shown pair has just set.
    QDialog::setVisible(visible);
}

void SurfaceColorDialog::LoadMaterials()
{
    if (!GraphicDefs())
        return;
    for (int type = 0; type < CGraphicDefs::SurfaceTypeCount; ++type) {
        Entry& entry = m_entries[type];
        entry.edited = false;
        GraphicDefs()->GetSurfaceColors(type, entry.positive, entry.negative);
    }
}

void SurfaceColorDialog::StoreMaterials()
{
    if (!GraphicDefs())
        return;
    for (int type = 0; type < CGraphicDefs::SurfaceTypeCount; ++type) {
        Entry& entry = m_entries[type];
        if (!entry.edited)
            continue;
        // With the mark cleared, a second store writes nothing until a pair is bound or reset
        // again.
        entry.edited = false;
        GraphicDefs()->SetSurfaceColors(type, entry.positive, entry.negative);
    }
}

void SurfaceColorDialog::SetBackgroundColor(float red, float green, float blue, float alpha)
{
    CMaterialColorDialog::SetBackgroundColor(red, green, blue, alpha);
    m_sphere->SetBackgroundColor(red, green, blue, alpha);
}

void SurfaceColorDialog::setSchemeColorMaterial(int type)
{
    // Qt reports row -1 when no row is current; it must not reach the array index.
    if (type < 0 || type >= CGraphicDefs::SurfaceTypeCount)
        return;
    Entry& entry = m_entries[type];
    // Binding re-imposes the scheme's fixed colours, so the pair counts as
    // edited even when the user only looked at it.
    m_scheme->SetMaterials(&entry.positive, &entry.negative);
    entry.edited = true;
}

void SurfaceColorDialog::updateSphere()
{
    m_sphere->SetTwoSpheres(true);
    m_sphere->SetMaterial(m_scheme->Material());
    m_sphere->SetSecondMaterial(m_scheme->SecondMaterial());
    m_sphere->SetDrawStyle(m_styleList->currentRow() == 0 ? GLU_FILL : GLU_LINE);
}

void SurfaceColorDialog::setColorSelector()
{
    UseColorSelector(*this, m_selectorBox->isChecked(), *m_selector, *m_scheme);
}

// Resets the dialog's copies only; the graphic defaults change when StoreMaterials runs. Each
// entry is marked, including types never selected, so that the store writes them all.
void SurfaceColorDialog::defaultSlot()
{
    for (int type = 0; type < CGraphicDefs::SurfaceTypeCount; ++type) {
        Entry& entry = m_entries[type];
        CGraphicDefs::DefaultSurfaceColor(type, true, entry.positive);
        CGraphicDefs::DefaultSurfaceColor(type, false, entry.negative);
        entry.edited = true;
    }
    // The editor still works on the bound entry, whose values have just been replaced, so it is
    // bound again to take up the new colours.
    setSchemeColorMaterial(m_typeList->currentRow());
}
