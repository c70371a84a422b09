/*
 * Lets the user edit element colours on private copies and writes them to the graphic definitions
 * only on acceptance. Showing the hidden dialog reloads the copies. Picking an element hands the
 * address of its copy to the scheme panel and marks it changed, and the panel's colorChanged
 * signal passes its material to the preview sphere. done() writes the marked copies back on
 * acceptance and otherwise reloads them. Entry k of the element list stands for atomic number k +
 * 1.
 */
#include "dialogs/preferences/elementcolordialog.h"

#include "dialogs/preferences/colordialogsupport.h"
#include "dialogs/preferences/rgbselector.h"
#include "dialogs/surfaces/glcolorscheme.h"
#include "graphics/gl/glsphere.h"
#include "main/app/appicon.h"
#include "rbuilder/atoms/element.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog offers the elements and pseudo-elements up to the last open
// valence; the translation vector has no colour of its own.
constexpr int LastOfferedElement = CGraphicDefs::ElementCount - 1;

} // namespace

ElementColorDialog::ElementColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name, bool modal,
                                       Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_graphicDefs(graphicDefs)
{
    setObjectName(QLatin1String(name));
    setModal(modal);
    setWindowTitle(QStringLiteral("Element Colors"));
    setWindowIcon(QIcon(AppIcon(0)));
    // Fills every copy, also those that the reload skips, so they hold colours even when there are
    // no graphic definitions.
    for (int n = 0; n < CGraphicDefs::ElementCount; ++n)
        CGraphicDefs::DefaultElementColor(n, m_entries[n].material);
    BuildControls();
}

ElementColorDialog::~ElementColorDialog() = default;

void ElementColorDialog::BuildControls()
{
    // The constructor and each showing call this; a second run would add the controls twice.
    if (m_built)
        return;
    m_built = true;
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("elementcolordialog_vlayout"));
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("element_gridLayout"));
    grid->setSpacing(5);
    grid->setColumnStretch(0, 1);
    m_sphere = new CGLSphere(this, "color_sphere");
    // The preview may shrink to 80% of its hint: 200 by 200 gives a minimum of 160 by 160.
    m_sphere->setMinimumSize(int(0.8 * m_sphere->sizeHint().width()), int(0.8 * m_sphere->sizeHint().height()));
    grid->addWidget(m_sphere, 0, 0);
    auto* typeLabel = new QLabel(QStringLiteral("Element Type:"), this);
    typeLabel->setObjectName(QStringLiteral("element type"));
    grid->addWidget(typeLabel, 0, 1);
    m_elementList = new TComboBox(this, "elementSelector");
    QStringList symbols;
    for (int n = 1; n <= LastOfferedElement; ++n)
        symbols << (m_graphicDefs ? m_graphicDefs->ElementSymbol(n)
                                  : QString::fromLatin1(ElementRecord(n).symbol).left(3));
    m_elementList->insertStringList(symbols);
    m_elementList->setCurrentIndex(0);
    typeLabel->setBuddy(m_elementList);
    grid->addWidget(m_elementList, 0, 2);
    layout->addLayout(grid);

    m_scheme = new CGLColorScheme(this, "element color scheme");
    m_scheme->RestrictToOneColor();
    layout->addWidget(m_scheme);

    m_selectorBox = new QCheckBox(QStringLiteral("Use RGBSelector"), this);
    m_selectorBox->setObjectName(QStringLiteral("rgb check box"));
    m_selectorBox->setChecked(true);
    layout->addWidget(m_selectorBox);

    m_selector = new RGBSelector(this, "RGBSelector");
    layout->addWidget(m_selector);

    const ColorDialogButtons made = AddColorDialogButtons(*this, *layout);

    connect(made.okay, &QPushButton::clicked, this, &QDialog::accept);
    connect(made.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(made.defaults, &QPushButton::clicked, this, &ElementColorDialog::defaultSlot);
    connect(m_elementList, QOverload<int>::of(&QComboBox::activated), this,
            &ElementColorDialog::setSchemeColorMaterial);
    connect(m_scheme, &CGLColorScheme::colorChanged, this, &ElementColorDialog::updateSphere);
    connect(m_selectorBox, &QCheckBox::toggled, this, &ElementColorDialog::setColorSelector);
    connect(m_selector, &CGLColorSelector::colorChanged, m_scheme, &CGLColorScheme::updateButtonColor);
}

void ElementColorDialog::setVisible(bool visible)
{
    // Only the change from hidden to shown reloads the copies; hiding the dialog goes straight to
    // QDialog.
    if (visible && !isVisible()) {
        BuildControls();
        ReloadMaterials();
        // Follows the reload, which clears the marks: the current element is marked again and its
        // fresh material goes to the scheme.
        setSchemeColorMaterial(m_elementList->currentIndex());
        setColorSelector();
    }
    QDialog::setVisible(visible);
}

void ElementColorDialog::done(int result)
{
    // QDialog's accept and reject both end in done, so this is the one place where edits are kept
    // or dropped. Without graphic definitions neither happens, and the copies and marks stay as
    // they are.
    if (result == QDialog::Accepted) {
        if (m_graphicDefs) {
            for (int n = 1; n <= LastOfferedElement; ++n) {
                if (!m_entries[n].changed)
                    continue;
                m_graphicDefs->SetElementMaterial(n, m_entries[n].material);
                m_entries[n].changed = false;
            }
        }
    } else {
        ReloadMaterials();
    }
    // Comes last, so slots on the accepted or finished signals find the new materials already in
    // place.
    QDialog::done(result);
}

void ElementColorDialog::ReloadMaterials()
{
    if (!m_graphicDefs)
        return;
    // The copies equal the graphic defaults again, so no mark is left to
    // write back.
    for (int n = 1; n <= LastOfferedElement; ++n) {
        m_graphicDefs->GetElementMaterial(n, m_entries[n].material);
        m_entries[n].changed = false;
    }
}

void ElementColorDialog::SetBackgroundColor(float red, float green, float blue, float alpha)
{
    m_sphere->SetBackgroundColor(red, green, blue, alpha);
}

void ElementColorDialog::elementSelectedSlot(int atomicNumber)
{
    if (atomicNumber < 1 || atomicNumber > LastOfferedElement)
        return;
    // The list is set first, because show() leads to setVisible, which takes the element to load
    // from the list's current entry.
    m_elementList->setCurrentItem(atomicNumber - 1);
    // Showing again would reload the copies and lose the edits in progress.
    if (isVisible()) {
        setSchemeColorMaterial(atomicNumber - 1);
        raise();
        return;
    }
    show();
}

void ElementColorDialog::setSchemeColorMaterial(int entry)
{
    const int atomicNumber = entry + 1;
    // Also turns away entry -1, the index of a list without a selection, which would give atomic
    // number 0.
    if (atomicNumber < 1 || atomicNumber > LastOfferedElement)
        return;
    // The mark is set on selection, before any edit, so acceptance also writes elements that were
    // only looked at, with their unchanged material.
    m_entries[atomicNumber].changed = true;
    m_scheme->SetMaterials(&m_entries[atomicNumber].material);
}

void ElementColorDialog::updateSphere()
{
    m_sphere->SetMaterial(m_scheme->Material());
}

void ElementColorDialog::setColorSelector()
{
    // Reads the box instead of taking the state as an argument, so it serves both the toggled
    // signal and setVisible.
    UseColorSelector(*this, m_selectorBox->isChecked(), *m_selector, *m_scheme);
}

// Resets the copies alone. The marks make done() write all offered elements on acceptance, while
// cancelling reloads the copies from the graphic definitions.
void ElementColorDialog::defaultSlot()
{
    for (int n = 0; n < CGraphicDefs::ElementCount; ++n) {
        CGraphicDefs::DefaultElementColor(n, m_entries[n].material);
        m_entries[n].changed = true;
    }
    // Hands the current element's replaced material to the scheme, which was last given it before
    // the reset.
    setSchemeColorMaterial(m_elementList->currentIndex());
}
