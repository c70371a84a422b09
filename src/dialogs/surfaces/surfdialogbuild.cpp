/*
 * Creates the dialog's widgets once and ties them to its slots. BuildControls lays out the cube,
 * surface and contour sections from top to bottom, with the isovalue fields below the surfaces and
 * the closing buttons last. ActionButton gives each section a menu whose entries carry their
 * position as id, and the MenuAction getters find an entry again by that id. The built flag is set
 * at the very end, and the dialog's fill and update methods wait for it.
 */
#include "dialogs/surfaces/surfdialog.h"

#include "dialogs/surfaces/surfdialogframe.h"
#include "rbuilder/molecule/molecule.h"

#include "utils/validators/doublevalidator.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/sizegrip.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <limits>

namespace {

// The bounds run from 0 upward because the fields hold the absolute isovalue. The field is the
// validator's parent and deletes it along with itself.
RInputField* IsoValueField(const QString& text, QWidget* parent, const char* label, const char* name)
{
    auto* field = new RInputField(text, parent, 10, label, name);
    field->setValidator(new RDoubleValidator(field, 0.0, std::numeric_limits<double>::max(), 0, true, true));
    return field;
}

// Before the controls are built the menu is null and so is the result. An entry without data would
// read as 0 and pass for id 0, so each entry needs its id set.
QAction* ActionWithId(QMenu* menu, int id)
{
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

} // namespace

// The position of a text is its id, so the texts must follow the order of the matching enum:
// "Remove Cube" is the fourth text, gets id 3 and equals RemoveCubeId. The new menu is returned
// through the reference, which lets the caller keep it in a member.
QPushButton* CSurfDialog::ActionButton(const QString& text, const QStringList& entries, QMenu*& menu,
                                       void (CSurfDialog::*slot)(int))
{
    auto* button = new QPushButton(text, this);
    // The button is made the parent because setMenu does not take ownership of the menu.
    menu = new QMenu(button);
    for (int id = 0; id < entries.size(); ++id)
        menu->addAction(entries[id])->setData(id);
    button->setMenu(menu);
    connect(menu, &QMenu::triggered, this, [this, slot](QAction* action) { (this->*slot)(action->data().toInt()); });
    return button;
}

QAction* CSurfDialog::CubeMenuAction(int id) const
{
    return ActionWithId(m_CubeMenu, id);
}

QAction* CSurfDialog::SurfaceMenuAction(int id) const
{
    return ActionWithId(m_SurfaceMenu, id);
}

QAction* CSurfDialog::ContourMenuAction(int id) const
{
    return ActionWithId(m_ContourMenu, id);
}

void CSurfDialog::BuildControls()
{
    // Called at each binding and showing, so a first call without results is made up for later.
    // Once built, the controls stay, even for a molecule without results.
    if (m_ControlsBuilt || !m_Molecule || !Results())
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_Margin, m_Margin, m_Margin, m_Margin);
    layout->setSpacing(m_Margin);

    auto header = [this, layout](const QString& label, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->setSpacing(m_Margin);
        row->addWidget(BoldLabel(label, this));
        row->addStretch();
        row->addWidget(button);
        layout->addLayout(row);
    };
    auto list = [this, layout](const char* name, void (CSurfDialog::*slot)(int)) {
        auto* box = new QListWidget(this);
        box->setObjectName(QLatin1String(name));
        // Reports the user's row changes; FillList blocks this signal during its own refills.
        connect(box, &QListWidget::currentRowChanged, this, slot);
        layout->addWidget(box);
        return box;
    };

    QPushButton* cubeButton = ActionButton(tr("Cube Actions"),
                                           {tr("New Cube"), tr("Load Cube"), tr("Save Cube"), tr("Remove Cube")},
                                           m_CubeMenu, &CSurfDialog::CubeActionSlot);
    header(tr("Cubes Available:   "), cubeButton);
    m_CubeList = list("cube_list", &CSurfDialog::AvailCubeSlot);
    layout->addWidget(SeparatorLine(this));

    // Kept in a member, unlike the other two buttons, because UpdateSurfaceButton enables and
    // disables it later.
    m_SurfaceButton = ActionButton(tr("Surface Actions"),
                                   {tr("New Surface"), tr("New Mapped Surface"), tr("Show Surface"),
                                    tr("Hide Surface"), tr("Remove Surface")},
                                   m_SurfaceMenu, &CSurfDialog::SurfActionSlot);
    header(tr("Surfaces Available:"), m_SurfaceButton);
    m_SurfaceList = list("surface_list", &CSurfDialog::AvailSurfSlot);

    auto* isoRow = new QHBoxLayout;
    isoRow->setSpacing(m_Margin);
    isoRow->addWidget(new QLabel(tr("|Isovalue| for new surfaces:  MO = "), this));
    // The starting texts here and below repeat the member defaults 0.02 and 0.0004 with six
    // decimals. A changed default needs its text changed too, as UpdateCubeActions rewrites the
    // fields only while there is a current cube.
    m_MOField = IsoValueField(QStringLiteral("0.020000"), this, "Isovalue MO", "isoval_mo");
    isoRow->addWidget(m_MOField);
    isoRow->addWidget(new QLabel(tr(" Density = "), this));
    m_DensityField = IsoValueField(QStringLiteral("0.000400"), this, "Isovalue Den", "isoval_den");
    isoRow->addWidget(m_DensityField);
    isoRow->addStretch();
    layout->addLayout(isoRow);
    connect(m_MOField, &RInputField::textUpdated, this, &CSurfDialog::IsoValMOSlot);
    connect(m_DensityField, &RInputField::textUpdated, this, &CSurfDialog::IsoValDenSlot);
    layout->addWidget(SeparatorLine(this));

    QPushButton* contourButton = ActionButton(
        tr("Contour Actions"), {tr("New Contour"), tr("Show Contour"), tr("Hide Contour"), tr("Remove Contour")},
        m_ContourMenu, &CSurfDialog::ContourActionSlot);
    header(tr("Contours Available:"), contourButton);
    m_ContourList = list("contour_list", &CSurfDialog::AvailContourSlot);
    // The contour button's natural width becomes the minimum for the other two, which lines the
    // three up; a longer translated text can still make one wider.
    const int buttonWidth = contourButton->sizeHint().width();
    cubeButton->setMinimumWidth(buttonWidth);
    m_SurfaceButton->setMinimumWidth(buttonWidth);

    m_NewViews = new QCheckBox(tr("Add views for new surfaces/contours"), this);
    layout->addWidget(m_NewViews);
    layout->addWidget(SeparatorLine(this));

    auto* buttons = new RHEBox(this, m_Margin, "hequal_boxlayout");
    auto* close = new QPushButton(tr("&Close"), buttons);
    close->setObjectName(QStringLiteral("close_button"));
    buttons->boxLayout()->addWidget(close);
    auto* help = new QPushButton(tr("&Help"), buttons);
    help->setObjectName(QStringLiteral("help_button"));
    buttons->boxLayout()->addWidget(help);
    connect(close, &QPushButton::clicked, this, &CSurfDialog::CloseSlot);
    connect(help, &QPushButton::clicked, this, &CSurfDialog::HelpSlot);
    // The stretches on both sides centre the buttons in the space left of the size grip, which
    // stays in the bottom right corner.
    auto* lastRow = new QHBoxLayout;
    lastRow->addStretch();
    lastRow->addWidget(buttons);
    lastRow->addStretch();
    lastRow->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(lastRow);
    // Set last because the fill and update methods use the lists, fields and menu entries without
    // checking them once this is true.
    m_ControlsBuilt = true;
}
