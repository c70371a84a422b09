// The cell editor's Cell page: its controls, their tips and What's This
// texts, and the lock icons.

#include "dialogs/cell/pbcdialog.h"
#include "dialogs/cell/pbcdialogwidgets.h"

#include "icons/iconfactory.h"
#include "rbuilder/periodic/spacegroup.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using namespace PBCDialogWidgets;

namespace {

// Builds the page on which the cell's lengths and angles are typed, scaled and locked, and
// supplies its help texts and lock icons. BuildCellPage creates and fills its controls first and
// connects them last, so that filling them reaches no slot. Rows run from 0 to 2, and that number
// ties together the fields, boxes, lock buttons and text tables and goes along to the handlers for
// lengths, angles and scales. AddCellPageHelp writes into finished controls and therefore has to
// run after BuildCellPage, while LoadIconsSlot may be called again whenever the icon size changes.
const int CellPageMargin = 5;
const int FieldChars = 10;
const int FieldDigits = 8;

// The four tables share one index, so a change of order in one must be made in all. Row 1, for
// instance, is Beta: it lies between a and c, its other angles are Alpha and Gamma, and its
// choices turn a, c or both.
const char* const AngleNames[3] = {"Alpha", "Beta", "Gamma"};
// The axes each angle lies between, for the help texts.
const char* const AngleAxes[3][2] = {{"b", "c"}, {"a", "c"}, {"a", "b"}};
// The other two angles of each angle, for the help texts.
const char* const OtherAngles[3][2] = {{"Beta", "Gamma"}, {"Alpha", "Gamma"}, {"Alpha", "Beta"}};
// The position in a row is the mode number that CellAngleChangeModeSlot receives. Picking "Rotate
// c" for Alpha arrives there as angle 0, mode 1, so reordering a row changes what a choice means.
const char* const RotateItems[3][3] = {{"Rotate b", "Rotate c", "Rotate b and c"},
                                       {"Rotate a", "Rotate c", "Rotate a and c"},
                                       {"Rotate a", "Rotate b", "Rotate a and b"}};

RInputField* CellNumberField(QWidget* parent, const QString& name, double top)
{
    // Kept in a local variable because the field is handed bare pointers into it; the bytes have
    // to stay alive until the constructor returns.
    const QByteArray label = name.toLatin1();
    auto* field = new RInputField(parent, FieldChars, label.constData(), label.constData());
    // The range starts at 0, and the caller sets its upper end: 180 for an angle, the largest
    // double for a length, which in effect leaves lengths without a limit. Up to eight decimals
    // are accepted. The field is the validator's parent and deletes it.
    field->setValidator(new RDoubleValidator(field, 0, top, FieldDigits, false, false));
    return field;
}

QPushButton* AddButton(QHBoxLayout* row, const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // The object name is separate from the caption, which callers pass translated, so a lookup by
    // name works in any language.
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

// The width of the Cell page's menu buttons.
const QString MenuButtonWidthText = QStringLiteral("Switch Axes ...      ");

} // namespace

QWidget* CPBCDialog::BuildCellPage()
{
    CanBuildPage();
    // The fraction texts fill the scale boxes further down. If there are none yet, the space group
    // database is asked for first, and the list is read again when the boxes are made.
    if (FractionTexts().isEmpty())
        SpaceGroupDatabase(false);
    auto* page = new QWidget(m_pPBCTabWidget);
    page->setObjectName(QStringLiteral("cell_page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(CellPageMargin, CellPageMargin, CellPageMargin, CellPageMargin);

    auto* changes = new QHBoxLayout;
    layout->addLayout(changes);
    AddLabel(changes, tr("Cell Changes:  "), page);
    m_pCellChangeModeBox = AddBox(changes, "cell_change_mode_box", page);
    // The order of the two entries matters, since the box reports a choice to CellChangeModeSlot
    // by its index: 0 for fixed Cartesian, 1 for fixed fractional coordinates.
    m_pCellChangeModeBox->insertStringList(
        {tr("Fix Contents' Cartesian Coordinates"), tr("Fix Contents' Fractional Coordinates")});
    changes->addStretch();
    m_pAddRemoveAtomsBox = new QCheckBox(tr("Add / Remove Atoms"), page);
    m_pAddRemoveAtomsBox->setObjectName(QStringLiteral("add_remove_atoms_box"));
    changes->addWidget(m_pAddRemoveAtomsBox);
    changes->addStretch();
    layout->addSpacing(CellPageMargin);

    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    auto* lengths = new RGroupBox(tr("<nobr>Cell Lengths:"), page, "cell_lengths_group");
    auto* lengthGrid = new QGridLayout(lengths);
    QStringList scaleTexts = FractionTexts();
    // The first text gives way to a caption, so index 0 is a prompt and not a factor. Replacing it
    // rather than inserting in front keeps the other entries at their positions in FractionTexts.
    // An empty list is left alone, as it has no element 0 to write to.
    if (!scaleTexts.isEmpty())
        scaleTexts[0] = tr("Scale By");
    for (int i = 0; i < 3; ++i) {
        lengthGrid->addWidget(new QLabel(QString::fromLatin1(AxisNames[i]) + QStringLiteral(":  "), lengths), i, 0);
        m_pCellLengthField[i] = CellNumberField(lengths, QStringLiteral("Cell Length ") + QLatin1String(AxisNames[i]),
                                                std::numeric_limits<double>::max());
        lengthGrid->addWidget(m_pCellLengthField[i], i, 1);
        // The temporary byte array lives until the end of the whole statement, so the pointer
        // stays valid while the constructor runs. Storing that pointer first and using it in a
        // later statement would leave it dangling.
        m_pScaleByBox[i] = new TComboBox(true, lengths, QByteArray("scale_by_box_").append(AxisNames[i]).constData());
        // Typed factors are applied, never kept as entries.
        m_pScaleByBox[i]->setInsertPolicy(QComboBox::NoInsert);
        m_pScaleByBox[i]->insertStringList(scaleTexts);
        // Shows the caption at the start. The box is not connected yet, so the change of text does
        // not reach ValidateScaleText.
        m_pScaleByBox[i]->setCurrentIndex(0);
        lengthGrid->addWidget(m_pScaleByBox[i], i, 2);
    }
    groups->addWidget(lengths);

    auto* angles = new RGroupBox(tr("<nobr>Cell Angles:"), page, "cell_angles_group");
    auto* angleGrid = new QGridLayout(angles);
    QLabel* angleLabels[3];
    for (int i = 0; i < 3; ++i) {
        angleLabels[i] = new QLabel(QString::fromLatin1(AngleNames[i]) + QStringLiteral(":  "), angles);
        angleGrid->addWidget(angleLabels[i], i, 0);
        m_pCellAngleField[i]
            = CellNumberField(angles, QStringLiteral("Cell Angle ") + QLatin1String(AngleNames[i]), 180);
        angleGrid->addWidget(m_pCellAngleField[i], i, 1);
        m_pLockAngleButton[i] = new QToolButton(angles);
        m_pLockAngleButton[i]->setObjectName(QStringLiteral("lockangle%1_button").arg(i));
        m_pLockAngleButton[i]->setAutoRaise(true);
        m_pLockAngleButton[i]->setCheckable(true);
        angleGrid->addWidget(m_pLockAngleButton[i], i, 2);
        // The cast turns the sum back into a character: '0' + 1 is the integer 49, which becomes
        // '1' and gives the name angle_change_mode_box_1. This works for single digits, which the
        // three rows stay within.
        m_pAngleChangeModeBox[i]
            = new TComboBox(false, angles, QByteArray("angle_change_mode_box_").append(char('0' + i)).constData());
        for (const char* text : RotateItems[i])
            m_pAngleChangeModeBox[i]->insertItem(tr(text));
        angleGrid->addWidget(m_pAngleChangeModeBox[i], i, 3);
    }
    // Twice the width of the Alpha label is given to all three, leaving a gap before the fields.
    // If that label asks for 40 pixels, the column is at least 80 wide. The labels are kept in an
    // array because this happens after the loop.
    const int labelWidth = 2 * angleLabels[0]->sizeHint().width();
    for (QLabel* label : angleLabels)
        label->setMinimumWidth(labelWidth);
    groups->addWidget(angles);
    layout->addSpacing(CellPageMargin);

    layout->addWidget(BuildPlacementFrame(page));

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    m_pTrimButton = AddButton(buttons, tr("Trim Contents"), QStringLiteral("Trim Contents"), page);
    // The button gets no clicked connection here. Its work starts from the menu's triggered
    // signal, connected below, and the same goes for Switch Axes.
    m_pTrimMenu = IdMenu({tr("Delete All Atoms Outside Cell"), tr("Translate All Atoms Inside Cell")},
                         QStringLiteral("Trim Contents Menu"), m_pTrimButton, MenuButtonWidthText);
    m_pFitCellButton = AddButton(buttons, tr("Resize to Fit Contents"), QStringLiteral("Resize to Fit Contents"), page);
    buttons->addSpacing(10);
    m_pCenterContentsButton = AddButton(buttons, tr("Center Contents"), QStringLiteral("Center Contents"), page);
    buttons->addSpacing(10);
    m_pAlignAxesButton = AddButton(buttons, tr("Align Axes"), QStringLiteral("Align Axes"), page);
    buttons->addSpacing(10);
    m_pSwitchAxesButton = AddButton(buttons, tr("Switch Axes"), QStringLiteral("Switch Axes Button"), page);
    m_pSwitchAxesMenu = IdMenu({tr("a <-> b"), tr("a <-> c"), tr("b <-> c")}, QStringLiteral("Switch Axes Menu"),
                               m_pSwitchAxesButton, MenuButtonWidthText);
    buttons->addStretch();
    // The lock buttons need their first icons now, as BuildPages connects the factory's
    // sizeChanged signal only after the pages are made.
    LoadIconsSlot();

    // The signal is picked by its int argument, because activated may be overloaded. It is emitted
    // when the user picks an entry, even the current one, but not when code sets the index, so
    // refreshing a box does not count as a change.
    const auto activated = QOverload<int>::of(&TComboBox::activated);
    connect(m_pCellChangeModeBox, activated, this, &CPBCDialog::CellChangeModeSlot);
    connect(m_pAddRemoveAtomsBox, &QCheckBox::clicked, this, &CPBCDialog::CellChangeAddRemoveSlot);
    for (int i = 0; i < 3; ++i) {
        // The row number is captured by value, since the loop variable is gone by the time the
        // signal fires. Passing the dialog as context ends the connection when the dialog is
        // destroyed.
        connect(m_pCellLengthField[i], &RInputField::textUpdated, this, [this, i] { ApplyCellLength(i); });
        connect(m_pCellAngleField[i], &RInputField::textUpdated, this, [this, i] { ApplyCellAngle(i); });
        connect(m_pAngleChangeModeBox[i], activated, this, [this, i](int mode) { CellAngleChangeModeSlot(i, mode); });
        // Unlike clicked, toggled is also emitted when code changes the checked state. All three
        // buttons share this slot, and the connection hands over no row number.
        connect(m_pLockAngleButton[i], &QToolButton::toggled, this, &CPBCDialog::LockCellAngleSlot);
        TComboBox* box = m_pScaleByBox[i];
        // A picked entry arrives as activated, a typed text (which is no
        // entry) on Enter or on leaving the field.
        const auto scaleBy = [this, i, box](const QString& text) { ScaleCellLength(i, box->findText(text)); };
        connect(box, &QComboBox::textActivated, this, scaleBy);
        connect(box, &TComboBox::textUpdated, this, scaleBy);
        // Emitted on every change of the text, including each keystroke, so this connection checks
        // the text while it is still being typed. Scaling waits for the two signals above.
        connect(box, &QComboBox::editTextChanged, this, [this, i](const QString& text) { ValidateScaleText(i, text); });
    }
    connect(m_pFitCellButton, &QPushButton::clicked, this, &CPBCDialog::FitCellSlot);
    connect(m_pCenterContentsButton, &QPushButton::clicked, this, &CPBCDialog::CenterMoleculeInCellSlot);
    connect(m_pAlignAxesButton, &QPushButton::clicked, this, &CPBCDialog::AlignCellAxesSlot);
    // The action carries its number in its data, so the handler depends neither on the translated
    // caption nor on the action's place in the menu.
    connect(m_pTrimMenu, &QMenu::triggered, this, [this](QAction* action) { TrimContentsSlot(action->data().toInt()); });
    connect(m_pSwitchAxesMenu, &QMenu::triggered, this,
            [this](QAction* action) { SwitchCellAxesSlot(action->data().toInt()); });
    return page;
}

void CPBCDialog::LoadIconsSlot()
{
    IconFactory* icons = GlobalIconFactory();
    // Serves both the first load from BuildCellPage and later changes of icon size. Buttons that
    // do not exist yet are skipped, and replacing an icon leaves a button's checked state as it
    // was.
    for (QToolButton* button : m_pLockAngleButton)
        if (button)
            button->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("unlock"),
                                               QStringLiteral("lock")));
}

void CPBCDialog::AddCellPageHelp()
{
    SetHelp(m_pCellChangeModeBox,
            tr("Specify what should happen to the cell contents when the cell parameters are changed."),
            tr("<p>Specify what should happen to the cell contents when the cell parameters are changed.<br><br>When "
               "<em>Fix Contents' Cartesian Coordinates</em> is selected, the contents of the cell and their "
               "Cartesian coordinates after a change are the same as before the change, at least if the atoms are "
               "still within the cell boundaries.  Atoms will be added or removed from the cell contents, as "
               "necessary, if the <em>Add / Remove Atoms</em> checkbox of the <em>Cell</em> tab is checked.<br><br>"
               "When <em>Fix Contents' Fractional Coordinates</em> is selected, the contents of the cell and their "
               "Fractional coordinates after a change are the same as before the change.  For example, if there is "
               "one atom in the cell with fractional coordinates (1/2,1/2,1/2) and the length of <b>a</b> is then "
               "doubled, the contents of the cell will still be one atom with fractional coordinates "
               "(1/2,1/2,1/2).<br><br>See also:  the <em>Add / Remove Atoms</em> checkbox of the <em>Cell</em> "
               "tab.</p>"));
    // The fractions in this text follow from a fixed Cartesian position. With a of length 10, an
    // atom at 1/2 sits at 5; after doubling, 5 / 20 is 1/4. The neighbouring cell's copy at 15 now
    // lies inside as well, at 15 / 20 or 3/4, which is the second atom when the box is checked.
    SetHelp(m_pAddRemoveAtomsBox, tr("Add and / or remove atoms from the cell as it changes."),
            tr("<p>Add and / or remove atoms from the cell when it changes.<br><br>This checkbox is only available "
               "when <em>Fix Contents' Cartesian Coordinates</em> is selected in the <em>Cell Changes</em> listbox "
               "of the <em>Cell</em> tab.<br><br>When this box IS NOT checked, the contents of the cell and their "
               "Cartesian coordinates after a change are the same as before the change.  For example, if there is "
               "one atom in the cell with fractional coordinates (1/2,1/2,1/2) and the length of <b>a</b> is then "
               "doubled, the contents of the cell will still be one atom, but with fractional coordinates "
               "(1/4,1/2,1/2).<br><br>When this box IS checked, the contents of the cell after a change is defined "
               "as whatever atoms are in it from the crystal prior to the change.  For example, if there is one atom "
               "in the cell with fractional coordinates (1/2,1/2,1/2) and the length of <b>a</b> is then doubled, "
               "the contents of the cell will be two atoms, with fractional coordinates (1/4,1/2,1/2) and "
               "(3/4,1/2,1/2).<br><br>See also:  the <em>Cell Changes</em> listbox of the <em>Cell</em> tab.</p>"));
    for (int i = 0; i < 3; ++i) {
        const QString axis = QLatin1String(AxisNames[i]);
        const QString angle = QLatin1String(AngleNames[i]);
        const QString first = QLatin1String(AngleAxes[i][0]);
        const QString second = QLatin1String(AngleAxes[i][1]);
        // Filled in here so that the sentence below can take both names as one piece. For row 0 it
        // reads "Beta and Gamma".
        const QString others = tr("<em>%1</em> and <em>%2</em>").arg(QLatin1String(OtherAngles[i][0]),
                                                                       QLatin1String(OtherAngles[i][1]));
        SetHelp(m_pCellLengthField[i],
                tr("Set the length (in Angstroms) of the <b>%1</b> cell vector (|<b>%1</b>| &gt 0).").arg(axis));
        SetHelp(m_pScaleByBox[i],
                tr("Scale the length of the <b>%1</b> cell vector by a positive number.  List box is editable.")
                    .arg(axis));
        // Passing the three values in one arg call replaces the markers in a single pass, so
        // inserted text is not searched for markers again. Row 0 yields the angle between b and c,
        // with Alpha inside the limits.
        const QString angleTip = tr("Set the angle (in degrees) between the <b>%1</b> and <b>%2</b> cell axes "
                                    "(0 &lt <em>%3</em> &lt 180).")
                                     .arg(first, second, angle);
        // Shared by the angle field and the rotation box of the row, so both describe the
        // constraint in the same words.
        const QString constrained = tr("Even for non-orthogonal cells, the rotation(s) used to change the <em>%1</em> "
                                       "angle are constrained to not change the %2 angles.")
                                        .arg(angle, others);
        SetHelp(m_pCellAngleField[i], angleTip,
                QStringLiteral("<p>") + angleTip
                    + tr("<br><br>The <em>%1</em> angle is changed by rotating one or both of the <b>%2</b> and "
                         "<b>%3</b> cell axes, as specified in the corresponding <em>Rotate by ...</em> listbox.")
                          .arg(angle, first, second)
                    + QStringLiteral("<br><br>") + constrained + QStringLiteral("</p>"));
        const QString lockTip = tr("Freeze the <em>%1</em> angle at its current value.").arg(angle);
        SetHelp(m_pLockAngleButton[i], lockTip,
                QStringLiteral("<p>") + lockTip
                    + tr("<br><br>When this button is ON, not only does the <em>%1</em> input field becomes "
                         "non-editable, but the <em>%1</em> angle is also constrained to its current value during "
                         "vertex placement.</p>")
                          .arg(angle));
        const QString rotateTip = tr("Specify the axes to rotate when the <em>%1</em> angle is changed.").arg(angle);
        SetHelp(m_pAngleChangeModeBox[i], rotateTip,
                QStringLiteral("<p>") + rotateTip + QStringLiteral("<br><br>") + constrained + QStringLiteral("</p>"));
    }
    // The condition quoted here is half open: a coordinate of 0 is inside and 1 is outside, so an
    // atom on a shared face belongs to one cell and not to two. A coordinate of 1.25 has its
    // equivalent inside at 0.25.
    SetHelp(m_pTrimButton, tr("Change the cell contents using the specified method."),
            tr("<p>Change the cell contents using the specified method.<br><br>If <em>Delete All Atoms Outside "
               "Cell</em> is selected, then all atoms outside the cell boundary are deleted.<br><br>If <em>Translate "
               "All Atoms Inside Cell</em> is selected, then all atoms outside the cell boundary are translated  to "
               "the equivalent position inside the cell boundary.  Redundant atoms are deleted.<br><br>An atom is "
               "outside the cell boundary if one more of its fractional coordinates f satisfies the condition:  (f "
               "&lt 0 or f &ge 1).</p>"));
    // The 0.5 repeats FitCushion, which FitCell adds at both ends when there are two or more
    // atoms, so the text and the constant must change together. Atoms spanning 3.0 along an axis
    // get a length of 3.0 + 2 x 0.5 = 4.0. A single atom gets its bonding diameter instead.
    SetHelp(m_pFitCellButton, tr("Change the cell lengths to \"fit\" the cell contents, then center the contents."),
            tr("<p>Change the cell lengths to \"fit\" the cell contents, then center the contents.<br><br>A 0.5 "
               "Angstrom \"cushion\" is added to each side of the cell</p>"));
    // CenterContents shifts the cell by the contents' centre minus the cell's centre: contents
    // centred at x = 3 in a cell centred at x = 5 call for a shift of -2. Contents without nuclear
    // charge, such as dummy atoms alone, are centred by position instead.
    SetHelp(m_pCenterContentsButton, tr("Translate the cell so that its center (1/2,1/2,1/2) coincides with the "
                                        "contents' center of nuclear charge."));
    SetHelp(m_pAlignAxesButton, tr("Align the Cartesian origin and axes with those of the cell."),
            tr("<p>Align the Cartesian origin and axes with those of the cell.<br><br>The cell origin (0,0,0) is first "
               "translated to the Cartesian origin.<br><br>The cell is then orthogonally rotated so that the <b>c</b> "
               "cell axis is aligned with the Cartesian z-axis.<br><br>The cell is then orthogonally rotated so that "
               "the <b>b</b> cell axis is aligned with the Cartesian y-axis.<br><br>The cell is then orthogonally "
               "rotated so that the <b>a</b> cell axis is aligned with the Cartesian x-axis.</p>"));
    SetHelp(m_pSwitchAxesButton, tr("Switch the specified pair of cell axes."),
            tr("<p>Switch the specified pair of cell axes.<br><br>For example, if <em>a &lt - &gt b</em> is selected, "
               "then the <b>a</b> vector becomes the <b>b</b> vector and vice-versa.</p>"));
}
