// The slider window's controls, made once on the first slide.

#include "dialogs/builder/flexnudgerdialog.h"
#include "icons/iconfactory.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/slider.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString DisplacementTitle = QStringLiteral("<nobr>Displacement:");

// "Atom 1:" combo, a gap, a stretch, "Atom 2:" combo: the row of two ends.
QHBoxLayout* EndsRow(const QString& firstLabel, QWidget* first, const QString& secondLabel, QWidget* second)
{
    // The labels are made without a parent. They get one when the caller adds this row to the
    // layout of its group box, which then owns and deletes them.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(firstLabel));
    row->addWidget(first);
    row->addSpacing(15);
    row->addStretch();
    row->addWidget(new QLabel(secondLabel));
    row->addWidget(second);
    return row;
}

QFrame* PageFrame(QWidget* parent, const char* name)
{
    auto* page = new QFrame(parent);
    page->setObjectName(QLatin1String(name));
    return page;
}

} // namespace

// An item's index is the code that the displacement table and the settings hold, so the order of
// texts must agree with FixedCode and with the digit limits in ReadRegData; a new item put before
// Fixed would shift its code. The connected signal comes from a user's choice and not from
// setCurrentIndex, so SetCombos has to apply the fixed rule itself.
TComboBox* CFlexnudgerDialog::MakeDisplacementCombo(
    QWidget* parent, const char* name, const QStringList& texts)
{
    auto* combo = new TComboBox(parent, name);
    combo->insertStringList(texts);
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, &CFlexnudgerDialog::DisplacementSlot);
    return combo;
}

QFrame* CFlexnudgerDialog::BuildBondPage()
{
    QFrame* page = PageFrame(this, "bond page");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* typeBox = new RGroupBox(QStringLiteral("Bond Type:"), page, "bond type");
    auto* typeRow = new QHBoxLayout(typeBox);
    m_BondType = new QButtonGroup(typeBox);
    m_BondType->setExclusive(true);
    // Indexed by button id. The null at 0 makes that button show the text None; ids 1 to 5 get a
    // picture each.
    static const char* const icons[]
        = { nullptr, "singlebond", "doublebond", "triplebond", "aromaticbond", "weaksinglebond" };
    // The ids run from 0 to 5, the same range Initialize accepts for a bond type before it looks
    // up the button; a longer list needs both limits raised.
    for (int id = 0; id < 6; ++id) {
        auto* button = new QRadioButton(typeBox);
        button->setObjectName(QStringLiteral("bond type %1").arg(id));
        if (icons[id]) {
            const QPixmap picture
                = GlobalIconFactory()->findPixmapForUse(IconFactory::PaletteUse, QLatin1String(icons[id]), 0);
            button->setIcon(QIcon(picture));
            button->setIconSize(picture.size());
        } else {
            button->setText(QStringLiteral("None"));
        }
        m_BondType->addButton(button, id);
        typeRow->addWidget(button);
    }
    // A click by the user is reported here, but setChecked is not, so Initialize can select the
    // starting type without calling slotBondTypeChanged.
    connect(m_BondType, &QButtonGroup::idClicked, this, &CFlexnudgerDialog::slotBondTypeChanged);
    layout->addWidget(typeBox);

    // Fixed stands at index 2, which is what FixedCode gives for a bond. A stored text of 02 thus
    // means that atom 1 translates its group and atom 2 stays.
    const QStringList choices
        = { QStringLiteral("Translate group"), QStringLiteral("Translate atom"), QStringLiteral("Fixed") };
    auto* box = new RGroupBox(DisplacementTitle, page);
    m_BondAtom1 = MakeDisplacementCombo(box, "bond atom 1", choices);
    m_BondAtom2 = MakeDisplacementCombo(box, "bond atom 2", choices);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(
        EndsRow(QStringLiteral("Atom 1:"), m_BondAtom1, QStringLiteral("Atom 2:"), m_BondAtom2));
    layout->addWidget(box);
    return page;
}

QFrame* CFlexnudgerDialog::BuildAnglePage()
{
    QFrame* page = PageFrame(this, "angle page");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new RGroupBox(DisplacementTitle, page);
    const QStringList ends = { QStringLiteral("Rotate group"), QStringLiteral("Rotate atom"),
        QStringLiteral("Fixed"), QStringLiteral("Translate group") };
    // The middle atom has its own list of three, with Fixed at 2 as in the list of the ends, so
    // one fixed code serves all three combos. With nothing stored, ReadRegData gives 0, 2, 0: both
    // ends rotate their groups and atom 2 is fixed.
    const QStringList vertex
        = { QStringLiteral("Translate group"), QStringLiteral("Translate atom"), QStringLiteral("Fixed") };
    m_AngleAtom1 = MakeDisplacementCombo(box, "angle atom 1", ends);
    m_AngleAtom2 = MakeDisplacementCombo(box, "angle atom 2", vertex);
    m_AngleAtom3 = MakeDisplacementCombo(box, "angle atom 3", ends);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(
        EndsRow(QStringLiteral("Atom 1:"), m_AngleAtom1, QStringLiteral("Atom 3:"), m_AngleAtom3));
    auto* vertexRow = new QHBoxLayout;
    vertexRow->addStretch();
    vertexRow->addWidget(new QLabel(QStringLiteral("Atom 2:")));
    vertexRow->addWidget(m_AngleAtom2);
    vertexRow->addStretch();
    boxLayout->addLayout(vertexRow);
    layout->addWidget(box);
    return page;
}

QFrame* CFlexnudgerDialog::BuildDihedralPage()
{
    QFrame* page = PageFrame(this, "dihedral page");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new RGroupBox(DisplacementTitle, page);
    // This list has Fixed at 3, unlike those of the other pages, and FixedCode treats dihedrals
    // apart for that reason.
    const QStringList ends = { QStringLiteral("Rotate groups"), QStringLiteral("Rotate group"),
        QStringLiteral("Rotate atom"), QStringLiteral("Fixed") };
    // Just the two outer atoms get a choice. They stay at table positions 0 and 3, and Combo
    // returns null for 1 and 2, which the loops over positions skip.
    m_DihedralAtom1 = MakeDisplacementCombo(box, "dihedral atom 1", ends);
    m_DihedralAtom4 = MakeDisplacementCombo(box, "dihedral atom 4", ends);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(
        EndsRow(QStringLiteral("Atom 1:"), m_DihedralAtom1, QStringLiteral("Atom 4:"), m_DihedralAtom4));
    layout->addWidget(box);
    return page;
}

// All three pages go into one layout, one below the other; the SetMode call that Initialize makes
// straight after this picks the page for the slide.
void CFlexnudgerDialog::BuildDialog()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    m_BondPage = BuildBondPage();
    m_AnglePage = BuildAnglePage();
    m_DihedralPage = BuildDihedralPage();
    layout->addWidget(m_BondPage);
    layout->addWidget(m_AnglePage);
    layout->addWidget(m_DihedralPage);

    // The members still hold the values from before this slide; Initialize sets the new ones after
    // the build. Slider positions are hundredths of the value, as slotSliderChanged divides by
    // 100: 154 stands for 1.54.
    m_Slider = new TSlider(Position(m_Minimum), Position(m_Maximum), Position(m_PageStep), Position(m_Value),
        Qt::Horizontal, this, "slider");
    connect(m_Slider, &QSlider::valueChanged, this, &CFlexnudgerDialog::slotSliderChanged);
    layout->addWidget(m_Slider);

    auto* valueRow = new QHBoxLayout;
    m_MinimumLabel = new QLabel(this);
    m_MinimumLabel->setObjectName(QStringLiteral("minimum label"));
    m_MaximumLabel = new QLabel(this);
    m_MaximumLabel->setObjectName(QStringLiteral("maximum label"));
    m_ValueField = new RInputField(this, 10, nullptr, "value field");
    m_Validator = new RDoubleValidator(m_ValueField);
    m_ValueField->setValidator(m_Validator);
    // Set before the connection below, so that this first text can't reach slotSliderLabelChanged,
    // which would mark a change and emit an adjusted value.
    m_ValueField->setText(QString::asprintf("%.5f", m_Value));
    connect(m_ValueField, &RInputField::textUpdated, this, &CFlexnudgerDialog::slotSliderLabelChanged);
    ShowRange();
    valueRow->addWidget(m_MinimumLabel);
    valueRow->addStretch();
    valueRow->addWidget(m_ValueField);
    valueRow->addStretch();
    valueRow->addWidget(m_MaximumLabel);
    layout->addLayout(valueRow);

    layout->addStretch();
    m_StatusBar = new QStatusBar(this);
    m_StatusBar->setObjectName(QStringLiteral("status bar"));
    m_StatusBar->setSizeGripEnabled(false);
    layout->addWidget(m_StatusBar);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);

    auto* buttons = new QHBoxLayout;
    m_ViewAlongButton = new QPushButton(QStringLiteral("View Along"), this);
    m_ViewAlongButton->setObjectName(QStringLiteral("view along"));
    // Buttons in a dialog are auto-default, and Enter could then press View Along while the user
    // is typing a value.
    m_ViewAlongButton->setAutoDefault(false);
    m_ViewAlongMenu = new QMenu(this);
    // The data is the item number ViewAlongAxis expects: 0 centres on the second atom and 1 on the
    // third, looking the opposite way.
    m_ViewAlongMenu->addAction(QStringLiteral("2,3 Internuclear Axis"))->setData(0);
    m_ViewAlongMenu->addAction(QStringLiteral("3,2 Internuclear Axis"))->setData(1);
    connect(m_ViewAlongButton, &QPushButton::clicked, this, &CFlexnudgerDialog::ViewAlongMenuSlot);
    buttons->addWidget(m_ViewAlongButton);
    buttons->addStretch();
    buttons->addSpacing(15);
    m_OkButton = new QPushButton(QStringLiteral("Ok"), this);
    m_OkButton->setObjectName(QStringLiteral("ok"));
    m_CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_CancelButton->setObjectName(QStringLiteral("cancel"));
    m_HelpButton = new QPushButton(QStringLiteral("Help"), this);
    m_HelpButton->setObjectName(QStringLiteral("help"));
    for (QPushButton* button : { m_OkButton, m_CancelButton, m_HelpButton }) {
        button->setFocusPolicy(Qt::StrongFocus);
        buttons->addWidget(button);
    }
    connect(m_OkButton, &QPushButton::clicked, this, &CFlexnudgerDialog::slotOk);
    connect(m_CancelButton, &QPushButton::clicked, this, &CFlexnudgerDialog::slotCancel);
    connect(m_HelpButton, &QPushButton::clicked, this, &CFlexnudgerDialog::slotHelp);
    buttons->addStretch();
    buttons->addWidget(new CSizeGrip(this, "size grip"), 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(buttons);
    m_OkButton->setFocus();
    // Set last, when the controls exist: ApplyFixedRule uses the combos without a null check once
    // this is true, and Initialize builds the window while it is false.
    m_Built = true;
}
