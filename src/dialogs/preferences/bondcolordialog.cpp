/*
 * Edits a working array with one material per bond style. The selected row decides which array
 * entry the scheme editor is given, and a color change there is passed on to the sphere. Showing
 * the dialog refills the array from the graphic defaults, and closing it either writes the array
 * back or drops it. The controls are built once, in the constructor, and kept between showings.
 */
#include "dialogs/preferences/bondcolordialog.h"

#include "dialogs/preferences/colordialogsupport.h"
#include "dialogs/preferences/rgbselector.h"
#include "dialogs/surfaces/glcolorscheme.h"
#include "graphics/gl/glsphere.h"
#include "main/app/appicon.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

BondColorDialog::BondColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name, bool modal,
                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_graphicDefs(graphicDefs)
{
    setObjectName(QLatin1String(name));
    setModal(modal);
    setWindowTitle(QStringLiteral("Bond Colors"));
    setWindowIcon(QIcon(AppIcon(0)));
    // Gives the array usable colors even when there are no graphic defaults to load from.
    CGraphicDefs::DefaultBondColors(m_materials);
    BuildControls();
}

BondColorDialog::~BondColorDialog() = default;

void BondColorDialog::BuildControls()
{
    // The constructor has already built the controls, so the call from setVisible() ends here; a
    // second pass would add every widget again.
    if (m_built)
        return;
    m_built = true;
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("bondcolordialog_vLayout"));
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("bond_gridLayout"));
    grid->setSpacing(5);
    grid->setColumnStretch(0, 1);
    m_sphere = new CGLSphere(this, "color_sphere");
    grid->addWidget(m_sphere, 0, 0);

    auto* typeColumn = new QVBoxLayout();
    typeColumn->setObjectName(QStringLiteral("bond Type layout"));
    typeColumn->setSpacing(5);
    typeColumn->addStretch(1);
    auto* typeLabel = new QLabel(QStringLiteral("Bond Type:"), this);
    typeLabel->setObjectName(QStringLiteral("bond type"));
    typeColumn->addWidget(typeLabel);
    m_styleList = new QListWidget(this);
    m_styleList->setObjectName(QStringLiteral("bondType list box"));
    m_styleList->addItems({ QStringLiteral("Ball & Stick"), QStringLiteral("Ball & Bond Type"),
                            QStringLiteral("Tube"), QStringLiteral("Wireframe") });
    // Selected before the signals are connected: setSchemeColorMaterial() would otherwise run
    // while m_scheme is still null. setVisible() loads the row's material later.
    m_styleList->setCurrentRow(1);
    typeLabel->setBuddy(m_styleList);
    typeColumn->addWidget(m_styleList);
    grid->addLayout(typeColumn, 0, 1);
    layout->addLayout(grid);

    // The list is as big as its entries; the ball is a square as tall.
    const int frame = 2 * m_styleList->frameWidth();
    // With a row height of 16 and a frame width of 1, the four rows need 16 * 4 + 2 = 66 pixels,
    // which is also the side of the sphere.
    const QSize listSize(m_styleList->sizeHintForColumn(0) + frame,
                         m_styleList->sizeHintForRow(0) * m_styleList->count() + frame);
    m_styleList->setMinimumSize(listSize);
    m_sphere->setMinimumSize(listSize.height(), listSize.height());
    m_sphere->resize(listSize.height(), listSize.height());

    m_scheme = new CGLColorScheme(this, "Color Scheme");
    m_scheme->RestrictToOneColor();
    layout->addWidget(m_scheme);

    m_selectorBox = new QCheckBox(QStringLiteral("Use RGBSelecor"), this);
    m_selectorBox->setObjectName(QStringLiteral("rgb Check Box"));
    m_selectorBox->setChecked(true);
    layout->addWidget(m_selectorBox);

    m_selector = new RGBSelector(this, "rgbSelector");
    layout->addWidget(m_selector);

    const ColorDialogButtons made = AddColorDialogButtons(*this, *layout);

    // Both buttons end in done(), where the choice between storing and dropping the edits is made.
    connect(made.okay, &QPushButton::clicked, this, &QDialog::accept);
    connect(made.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(made.defaults, &QPushButton::clicked, this, &BondColorDialog::defaultSlot);
    connect(m_styleList, &QListWidget::currentRowChanged, this, &BondColorDialog::setSchemeColorMaterial);
    connect(m_scheme, &CGLColorScheme::colorChanged, this, &BondColorDialog::updateSphere);
    connect(m_selectorBox, &QCheckBox::toggled, this, &BondColorDialog::setColorSelector);
    connect(m_selector, &CGLColorSelector::colorChanged, m_scheme, &CGLColorScheme::updateButtonColor);
}

void BondColorDialog::setVisible(bool visible)
{
    // Only the change from hidden to shown reloads; showing a dialog that is already visible must
    // not throw away edits in progress.
    if (visible && !isVisible()) {
        BuildControls();
        ReloadMaterials();
        // Called directly because the list emits no signal when its row stays the same, and the
        // editor would keep showing the material from before the reload.
        setSchemeColorMaterial(m_styleList->currentRow());
        setColorSelector();
    }
    QDialog::setVisible(visible);
}

// Any result other than Accepted counts as a cancel, Escape included. The materials are stored
// before QDialog::done() emits its signals, so whoever listens to them already finds the new
// colors.
void BondColorDialog::done(int result)
{
    if (result == QDialog::Accepted)
        StoreMaterials();
    else
        ReloadMaterials();
    QDialog::done(result);
}

void BondColorDialog::ReloadMaterials()
{
    if (m_graphicDefs)
        m_graphicDefs->GetBondColors(m_materials);
}

void BondColorDialog::StoreMaterials()
{
    if (m_graphicDefs)
        m_graphicDefs->SetBondColors(m_materials);
}

void BondColorDialog::SetBackgroundColor(float red, float green, float blue, float alpha)
{
    m_sphere->SetBackgroundColor(red, green, blue, alpha);
}

// The list reports row -1 when nothing is current, hence the range check before indexing. The
// editor receives the address of the array entry; nothing here copies edits back, so the array
// must live as long as the editor uses it.
void BondColorDialog::setSchemeColorMaterial(int style)
{
    if (style < 0 || style >= CGraphicDefs::BondStickCount)
        return;
    m_scheme->SetMaterials(&m_materials[style]);
}

void BondColorDialog::updateSphere()
{
    m_sphere->SetMaterial(m_scheme->Material());
}

// Reads the check box instead of taking the toggled state as an argument, so setVisible() can call
// it too.
void BondColorDialog::setColorSelector()
{
    UseColorSelector(*this, m_selectorBox->isChecked(), *m_selector, *m_scheme);
}

// Resets every style, not just the selected one, but only in the working array: OK is still needed
// to keep the defaults and Cancel drops them. The current row is then handed to the editor again
// to show its new values.
void BondColorDialog::defaultSlot()
{
    CGraphicDefs::DefaultBondColors(m_materials);
    setSchemeColorMaterial(m_styleList->currentRow());
}
