/*
 * Builds the palette's widgets and keeps the chosen element and fragment in step with the fragment
 * table. Clicks arrive through two button groups whose ids are the atomic number and the fragment
 * position, so the slots need no lookup. Buttons and slots count positions within one element,
 * while m_CurrentItem is an index into the table; ItemIndex and PositionOf convert between the
 * two. The fragment buttons are made once and then relabelled, shown or hidden by SetElement for
 * each element.
 */
#include "dialogs/builder/periodictable.h"

#include "dialogs/builder/fragmenttable.h"
#include "rbuilder/atoms/element.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int LastPaletteElement = 115;
const int FragmentColumns = 9;

} // namespace

CPeriodicTable::CPeriodicTable(const QString& tablePath, QWidget* parent, const char* name, bool modal,
                               Qt::WindowFlags flags)
    : CAbstractFragDialog(tablePath, parent, name, modal, flags)
    , m_Spacing(style()->pixelMetric(QStyle::PM_ButtonDefaultIndicator))
{
    // Inside a constructor this virtual call runs this class's own version, even when the object
    // belongs to a derived class. It comes after the initializers because the layouts use
    // m_Spacing.
    BuildPalette();
}

void CPeriodicTable::BuildPalette()
{
    // A second run would add another set of buttons and connections.
    if (m_Built)
        return;
    m_Table->Load();
    m_ElementGroup = new QButtonGroup(this);
    m_ElementGroup->setObjectName(QStringLiteral("element_group"));
    m_ElementGroup->setExclusive(true);
    connect(m_ElementGroup, &QButtonGroup::idClicked, this, &CPeriodicTable::elementSelectedSlot);

    QHBoxLayout* topRow = nullptr;
    auto* mainLayout = NewMainLayout(m_Spacing, "r1_layout", topRow);
    topRow->addStretch();

    auto* elementGrid = new QGridLayout;
    elementGrid->setObjectName(QStringLiteral("element_grid"));
    elementGrid->setSpacing(m_Spacing);
    mainLayout->addLayout(elementGrid);
    QFont font = this->font();
    font.setPointSize(10);
    int side = 0;
    for (int z = 1; z <= LastPaletteElement; ++z) {
        const CElementData& element = ElementRecord(z);
        // An element with a negative row or column gets no button, though SetElement still accepts
        // its number.
        if (element.paletteRow < 0 || element.paletteColumn < 0)
            continue;
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(element.name));
        button->setFont(font);
        button->setText(QLatin1String(element.symbol));
        button->setCheckable(true);
        button->setToolTip(QLatin1String(element.name));
        // The first button made sets the size for the whole grid. With a spacing of 6 and a hint
        // height of 32 the side is max(30, 38) = 38; a hint height of 20 gives 24, so the lower
        // bound of 30 applies.
        if (side == 0)
            side = std::max(m_Spacing + 24, int(1.2 * button->sizeHint().height()));
        button->setFixedSize(side, side);
        m_ElementGroup->addButton(button, z);
        elementGrid->addWidget(button, element.paletteRow, element.paletteColumn, Qt::AlignTop | Qt::AlignVCenter);
    }

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    mainLayout->addWidget(line);
    m_FragmentLabel = new QLabel(this);
    m_FragmentLabel->setObjectName(QStringLiteral("fragment_label"));
    m_FragmentLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mainLayout->addWidget(m_FragmentLabel);

    m_FragmentGroup = new QButtonGroup(this);
    m_FragmentGroup->setObjectName(QStringLiteral("fragment_group"));
    m_FragmentGroup->setExclusive(true);
    connect(m_FragmentGroup, &QButtonGroup::idClicked, this, &CPeriodicTable::fragmentSelectedSlot);
    auto* fragmentGrid = new QGridLayout;
    fragmentGrid->setObjectName(QStringLiteral("frag_grid"));
    fragmentGrid->setSpacing(m_Spacing);
    mainLayout->addLayout(fragmentGrid, 1);
    // Sized by the table's extent rather than by the current element, so that switching elements
    // never has to create buttons.
    const int count = m_Table->ColumnExtent() + 1;
    for (int p = 0; p < count; ++p) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("button%1").arg(p));
        button->setCheckable(true);
        m_FragmentGroup->addButton(button, p);
        // Fills row by row: position 11 lands in row 1, column 2.
        fragmentGrid->addWidget(button, p / FragmentColumns, p % FragmentColumns);
        m_FragmentButtons.push_back(button);
    }
    // Pressing the hidden button releases every fragment button.
    auto* none = new QToolButton(this);
    none->setObjectName(QStringLiteral("button%1").arg(count));
    none->setCheckable(true);
    none->hide();
    // Its id equals m_FragmentButtons.size(), which is how ShowCurrentItem finds it. An exclusive
    // group does not let its checked button simply be unchecked, so another member has to take the
    // check. It stays out of m_FragmentButtons, so FragmentButton cannot return it.
    m_FragmentGroup->addButton(none, count);

    // LoadIconsSlot does nothing until this is set.
    m_Built = true;
    ConnectIconSize(SLOT(LoadIconsSlot()));
    // setChecked does not emit idClicked, so the fragments have to be filled by the explicit
    // SetElement call below.
    if (QAbstractButton* button = m_ElementGroup->button(m_CurrentElement))
        button->setChecked(true);
    SetElement(m_CurrentElement);
}

QToolButton* CPeriodicTable::FragmentButton(int position) const
{
    if (position < 0 || position >= int(m_FragmentButtons.size()))
        return nullptr;
    return m_FragmentButtons[size_t(position)];
}

// Stores the pick of the element being left, switches the table and the buttons, then restores the
// pick remembered for z. Choosing the current element again runs the same steps and refreshes the
// buttons.
void CPeriodicTable::SetElement(int z)
{
    if (z < 1 || z > LastPaletteElement)
        return;
    // Painting and layout are held back while the buttons change, so that the grid is arranged
    // once, by activate() at the end.
    setUpdatesEnabled(false);
    if (layout())
        layout()->setEnabled(false);
    // Must run before m_CurrentElement changes, or the old pick would be filed under the new
    // element. A negative item means there is no pick to store.
    if (m_CurrentItem >= 0 && m_CurrentElement > 0)
        m_Table->SetCurrentItem(m_CurrentElement, m_CurrentItem);
    m_CurrentElement = z;
    m_Table->SetElement(z);
    m_FragmentLabel->setText(QStringLiteral("Select ") + QLatin1String(ElementRecord(z).name)
                             + QStringLiteral(" Fragment:"));
    for (int p = 0; p < int(m_FragmentButtons.size()); ++p) {
        QToolButton* button = m_FragmentButtons[size_t(p)];
        CFragmentTableItem* item = m_Table->Item(z, p);
        // ItemNames applies the same test, so its list matches the buttons shown here.
        if (item && item->m_AtomicNumber == z) {
            SetButtonLook(button, item);
            button->show();
        } else {
            button->hide();
        }
    }
    // A negative remembered position falls back to the element's first fragment, position 0.
    m_CurrentItem = m_Table->ItemIndex(z, std::max(0, m_Table->CurrentPosition(z)));
    // Comes after m_CurrentItem is set, because the button to check is worked out from it.
    ShowCurrentItem(m_ShowCurrent);
    emit fragmentChanged();
    setUpdatesEnabled(true);
    if (layout()) {
        layout()->setEnabled(true);
        layout()->activate();
    }
}

void CPeriodicTable::elementSelectedSlot(int z)
{
    // SetElement emits fragmentChanged itself, so listeners hear of the new fragment before
    // elementChanged.
    SetElement(z);
    emit elementChanged();
}

void CPeriodicTable::fragmentSelectedSlot(int position)
{
    if (!m_Built)
        BuildPalette();
    m_CurrentItem = m_Table->ItemIndex(m_CurrentElement, position);
    emit fragmentChanged();
    HideUnlessPinned();
}

// Does in code what a click does. Checking the button does not emit idClicked, so
// fragmentSelectedSlot does not run and its steps are repeated here.
void CPeriodicTable::SelectItem(int position)
{
    if (QToolButton* button = FragmentButton(position))
        button->setChecked(true);
    m_CurrentItem = m_Table->ItemIndex(m_CurrentElement, position);
    emit fragmentChanged();
    HideUnlessPinned();
}

QStringList CPeriodicTable::ItemNames()
{
    QStringList names;
    for (int p = 0; p < int(m_FragmentButtons.size()); ++p) {
        CFragmentTableItem* item = m_Table->Item(m_CurrentElement, p);
        if (item && item->m_AtomicNumber == m_CurrentElement)
            names << item->Name();
    }
    return names;
}

QPixmap CPeriodicTable::CurrentItemPixmap()
{
    QToolButton* button = FragmentButton(m_Table->PositionOf(m_CurrentElement, m_CurrentItem));
    CFragmentTableItem* item = m_Table->ItemAt(m_CurrentItem);
    // A button without an icon gives a null pixmap, so a caller sees a picture only when the
    // palette shows one too.
    if (!button || !item || button->icon().isNull())
        return QPixmap();
    return item->Pixmap();
}

void CPeriodicTable::ShowCurrentItem(bool show)
{
    // Kept even before the groups exist; SetElement applies it when the palette has been built.
    m_ShowCurrent = show;
    if (!m_FragmentGroup)
        return;
    QAbstractButton* button
        = show ? m_FragmentGroup->button(m_Table->PositionOf(m_CurrentElement, m_CurrentItem)) : nullptr;
    // Reached when nothing is to be shown or the current item has no button; the hidden button
    // then takes the check from the others.
    if (!button)
        button = m_FragmentGroup->button(int(m_FragmentButtons.size()));
    if (button)
        button->setChecked(true);
}

void CPeriodicTable::LoadIconsSlot()
{
    if (m_Built)
        LoadPinIcons();
}

void CPeriodicTable::CloseSlot()
{
    close();
}
