// The Colors page of the preferences dialog: the default background colour
// of new views and the four material-colour dialogs, all working on the
// working copy while the user edits.

#include "dialogs/plots/vibrationcolordialog.h"
#include "dialogs/preferences/bondcolordialog.h"
#include "dialogs/preferences/elementcolordialog.h"
#include "dialogs/preferences/prefdialog.h"
#include "dialogs/surfaces/surfacecolordialog.h"
#include "graphics/view/displaydata.h"
#include "graphics/widgets/glperiodicdialog.h"
#include "graphics/widgets/glperiodictable.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "utils/core/modalanswer.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// The colour dialogs stay above the preferences.
Qt::WindowFlags OnTopFlags()
{
    // Adds the hint to the dialog's default flags, so the rest of the window style stays the same
    // as elsewhere in the preferences.
    return CPrefDialog::DefaultFlags() | Qt::WindowStaysOnTopHint;
}

// Asks the icon factory anew at each call instead of keeping the icon, which lets LoadIconsSlot
// fetch a fresh one.
QIcon ColorsHelpIcon()
{
    return GlobalIconFactory()->makeIconSet(
        IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("help"), QString());
}

} // namespace

void CPrefDialog::BuildColorsPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("color_layout"));
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);

    auto* colorBox = new QWidget(frame);
    colorBox->setObjectName(QStringLiteral("dcolor_hbox"));
    auto* colorRow = new QHBoxLayout(colorBox);
    colorRow->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("&Background Color ="), colorBox);
    m_ColorButton = new QToolButton(colorBox);
    m_ColorButton->setObjectName(QStringLiteral("color_button"));
    // The button is a square twice as high as the label's preferred height, so it follows the
    // font: a 17 pixel label gives a 34 pixel button.
    const int side = 2 * label->sizeHint().height();
    m_ColorButton->setFixedSize(side, side);
    // Lets the button take the focus by mouse click as well as by the Tab key.
    m_ColorButton->setFocusPolicy(Qt::StrongFocus);
    label->setBuddy(m_ColorButton);
    colorRow->addWidget(label);
    colorRow->addWidget(m_ColorButton);
    layout->addWidget(colorBox, 0, Qt::AlignHCenter);
    connect(m_ColorButton, &QToolButton::clicked, this, &CPrefDialog::dcolorSlot);

    auto* dialogBox = new QWidget(frame);
    dialogBox->setObjectName(QStringLiteral("color_vbox"));
    auto* dialogColumn = new QVBoxLayout(dialogBox);
    dialogColumn->setContentsMargins(0, 0, 0, 0);
    // Pairs each caption with the slot that opens its dialog. Another colour dialog needs a row
    // here and a slot without arguments.
    const struct
    {
        const char* text;
        void (CPrefDialog::*slot)();
    } buttons[] = { { "&Element Colors", &CPrefDialog::elementColorSlot },
        { "&Surface Colors", &CPrefDialog::surfaceColorSlot },
        { "&Bond Colors", &CPrefDialog::bondColorSlot },
        { "&Vibration Colors", &CPrefDialog::vibrationColorSlot } };
    for (const auto& entry : buttons) {
        auto* button = new QPushButton(tr(entry.text), dialogBox);
        dialogColumn->addWidget(button);
        // clicked carries a checked flag that these slots do not take; Qt drops the extra
        // argument.
        connect(button, &QPushButton::clicked, this, entry.slot);
    }
    layout->addWidget(dialogBox, 0, Qt::AlignHCenter);

    // The stretch pushes the help button to the bottom of the page.
    layout->addStretch();
    m_ColorHelpButton = new QToolButton(frame);
    m_ColorHelpButton->setObjectName(QStringLiteral("color_help"));
    m_ColorHelpButton->setIcon(ColorsHelpIcon());
    layout->addWidget(m_ColorHelpButton, 0, Qt::AlignRight);
    connect(m_ColorHelpButton, &QToolButton::clicked, this, &CPrefDialog::colorHelpSlot);
}

// May be called before the Colors page is built, in which case there is no button to refresh.
void CPrefDialog::LoadIconsSlot()
{
    if (!m_ColorHelpButton)
        return;
    m_ColorHelpButton->setIcon(ColorsHelpIcon());
    // Hiding and showing again makes the button take the new size.
    m_ColorHelpButton->hide();
    m_ColorHelpButton->show();
}

// Draws the button from m_BackgroundColor, so that member has to be set first. LoadColorPage and
// dcolorSlot both follow this order.
void CPrefDialog::PaintColorButton()
{
    QIcon icon;
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int large = style()->pixelMetric(QStyle::PM_LargeIconSize);
    // A swatch in both style sizes gives the icon an exact pixmap for each, with no scaling
    // needed.
    for (int size : { small, large }) {
        QPixmap swatch(size, size);
        swatch.fill(m_BackgroundColor);
        icon.addPixmap(swatch);
    }
    m_ColorButton->setIcon(icon);
    m_ColorButton->setIconSize(QSize(large, large));
}

// Refreshes the page from the working copy. The colour dialogs are made on first use, so those not
// opened yet are skipped, while existing ones reload their materials to match.
void CPrefDialog::LoadColorPage()
{
    m_BackgroundColor = m_WorkingCopy->GetDisplayData()->m_BackgroundColor;
    PaintColorButton();
    if (m_ElementColorDialog)
        m_ElementColorDialog->ReloadMaterials();
    if (m_SurfaceColorDialog)
        m_SurfaceColorDialog->LoadMaterials();
    if (m_BondColorDialog)
        m_BondColorDialog->ReloadMaterials();
    if (m_VibrationColorDialog)
        m_VibrationColorDialog->LoadMaterials();
}

void CPrefDialog::PassBackgroundColor(float colour[4]) const
{
    colour[0] = float(m_BackgroundColor.red()) / 255.0f;
    colour[1] = float(m_BackgroundColor.green()) / 255.0f;
    colour[2] = float(m_BackgroundColor.blue()) / 255.0f;
    colour[3] = 1.0f;
}

void CPrefDialog::dcolorSlot()
{
    if (!m_WorkingCopy || !m_ColorButton)
        return;
    // A default-constructed settings object supplies the built-in colour.
    const QColor builtIn = CDisplaySettings().m_BackgroundColor;
    QColorDialog::setCustomColor(0, builtIn);
    int next = 1;
    // Starting from the built-in colour covers the case without global preferences: the comparison
    // below then finds no difference and adds no swatch.
    QColor global = builtIn;
    if (CPrefData* preferences = GlobalPrefData())
        global = preferences->GetDisplayData()->m_BackgroundColor;
    if (global != builtIn)
        QColorDialog::setCustomColor(next++, global);
    const QColor working = m_WorkingCopy->GetDisplayData()->m_BackgroundColor;
    // Offers the working colour only if it is not among the swatches already. With a global colour
    // that differs from the built-in one it lands in slot 2, otherwise in slot 1.
    if (working != builtIn && working != global)
        QColorDialog::setCustomColor(next, working);

    QColorDialog dialog(m_BackgroundColor, this);
    dialog.setObjectName(QStringLiteral("color_dialog"));
    // Cancelling returns before anything is stored, so the page and the working copy keep their
    // colour.
    if (ExecModal(dialog) != QDialog::Accepted || !dialog.currentColor().isValid())
        return;
    // The member, the button and the working copy are brought into step here. The member is what
    // PassBackgroundColor reads, so a colour dialog opened afterwards gets the new background.
    m_BackgroundColor = dialog.currentColor();
    PaintColorButton();
    m_WorkingCopy->GetDisplayData()->m_BackgroundColor = m_BackgroundColor;
}

void CPrefDialog::surfaceColorSlot()
{
    if (!m_WorkingCopy)
        return;
    // Made at the first click and reused later, so the title and window icon are set just once.
    if (!m_SurfaceColorDialog) {
        m_SurfaceColorDialog = new SurfaceColorDialog(
            this, m_WorkingCopy->GetGraphicDefs(), "surface color dialog - prefs", true, OnTopFlags());
        m_SurfaceColorDialog->setWindowTitle(tr("Surface Colors"));
        m_SurfaceColorDialog->setWindowIcon(QIcon(AppIcon(3)));
    }
    // Passed at each opening, not only at creation, because the user may have picked another
    // background since the last time.
    float colour[4];
    PassBackgroundColor(colour);
    m_SurfaceColorDialog->SetBackgroundColor(colour[0], colour[1], colour[2], colour[3]);
    m_SurfaceColorDialog->show();
}

// Works like surfaceColorSlot: create once on the working copy's graphic definitions, refresh the
// background, then show.
void CPrefDialog::bondColorSlot()
{
    if (!m_WorkingCopy)
        return;
    if (!m_BondColorDialog) {
        m_BondColorDialog = new BondColorDialog(
            this, m_WorkingCopy->GetGraphicDefs(), "bond color dialog - prefs", true, OnTopFlags());
        m_BondColorDialog->setWindowTitle(tr("Bond Colors"));
        m_BondColorDialog->setWindowIcon(QIcon(AppIcon(3)));
    }
    float colour[4];
    PassBackgroundColor(colour);
    m_BondColorDialog->SetBackgroundColor(colour[0], colour[1], colour[2], colour[3]);
    m_BondColorDialog->show();
}

void CPrefDialog::vibrationColorSlot()
{
    if (!m_WorkingCopy)
        return;
    if (!m_VibrationColorDialog) {
        m_VibrationColorDialog = new VibrationColorDialog(
            this, m_WorkingCopy->GetGraphicDefs(), "vibration color dialog - prefs", true, OnTopFlags());
        m_VibrationColorDialog->setWindowTitle(tr("Vibration Colors"));
        m_VibrationColorDialog->setWindowIcon(QIcon(AppIcon(3)));
    }
    float colour[4];
    PassBackgroundColor(colour);
    m_VibrationColorDialog->SetBackgroundColor(colour[0], colour[1], colour[2], colour[3]);
    m_VibrationColorDialog->show();
}

// Two windows work together here. This slot shows the periodic table, and choosing an element
// there signals the colour dialog, which is prepared but not shown by this slot.
void CPrefDialog::elementColorSlot()
{
    if (!m_WorkingCopy)
        return;
    if (!m_ElementPicker) {
        // Gets the default flags without the stay-on-top hint, unlike the colour dialog, so that
        // one can stay above the table.
        m_ElementPicker = new CGLPeriodicDialog(this, "element selector", true, DefaultFlags());
        m_ElementPicker->setWindowTitle(tr("Color PeriodicTable"));
        m_ElementPicker->setWindowIcon(QIcon(AppIcon(3)));
    }
    if (!m_ElementColorDialog) {
        m_ElementColorDialog = new ElementColorDialog(
            this, m_WorkingCopy->GetGraphicDefs(), "element color dialog - prefs", true, OnTopFlags());
        m_ElementColorDialog->setWindowTitle(tr("Element Colors"));
        m_ElementColorDialog->setWindowIcon(QIcon(AppIcon(3)));
        // The picker must exist before this line. Connecting inside the creation branch keeps it
        // to one connection; doing it at each click would run the slot several times per
        // selection.
        connect(m_ElementPicker, &CGLPeriodicDialog::elementSelected, m_ElementColorDialog,
            &ElementColorDialog::elementSelectedSlot);
    }
    float colour[4];
    PassBackgroundColor(colour);
    m_ElementColorDialog->SetBackgroundColor(colour[0], colour[1], colour[2], colour[3]);
    // Points the table at the working copy's definitions, the same ones the colour dialog was
    // created with, so both work from the same element colours.
    m_ElementPicker->Table()->SetGraphicDefs(m_WorkingCopy->GetGraphicDefs());
    m_ElementPicker->Table()->SetBackgroundColor(colour[0], colour[1], colour[2], colour[3]);
    m_ElementPicker->show();
}
