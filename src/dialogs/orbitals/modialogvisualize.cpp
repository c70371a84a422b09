// The orbital editor's Visualize tab: its controls, and the lists of orbital
// numbers that name the orbitals whose surfaces are wanted, by type or typed.

#include "dialogs/orbitals/modialog.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/orbitals/moorbitallist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The sets a list text may name: beta orbitals only for unrestricted data.
COrbitalSets SetsOf(const CMOData& data)
{
    // A missing list counts as an empty set. The beta count is filled in even when beta orbitals
    // may not be named.
    COrbitalSets sets;
    sets.alphaCount = data.AlphaList() ? data.AlphaList()->Count() : 0;
    sets.betaCount = data.BetaList() ? data.BetaList()->Count() : 0;
    sets.betaNamed = data.IsUnrestricted() && data.BetaList();
    return sets;
}

// The beta set whose orbitals the types name besides the alpha ones: that of
// unrestricted data, else none.
const CMOList* NamedBetaList(const CMOData& data)
{
    return data.IsUnrestricted() ? data.BetaList() : nullptr;
}

using IndexGetter = void (CMOList::*)(QList<int>&) const;

// The alpha set text of the indices, then the beta one when there is one.
QString TypeText(const CMOData& data, IndexGetter indicesOf)
{
    // The alpha list is used without a check, so the caller has to make sure that it exists. For
    // data that is not unrestricted the beta part stays empty.
    QList<int> alpha;
    (data.AlphaList()->*indicesOf)(alpha);
    QList<int> beta;
    if (const CMOList* betaList = NamedBetaList(data))
        (betaList->*indicesOf)(beta);
    return JoinOrbitalTexts(OrbitalSetText(alpha, QLatin1Char('a')), OrbitalSetText(beta, QLatin1Char('b')));
}

// Turns file indices, which start at 0, into numbers from 1: 0 and 4 become 1 and 5. A null list
// gives an empty result, which then equals the empty beta part of a typed list.
QList<int> NumbersOf(IndexGetter indicesOf, const CMOList* list)
{
    QList<int> numbers;
    if (list) {
        (list->*indicesOf)(numbers);
        for (int& number : numbers)
            ++number;
    }
    return numbers;
}

// Both ends are included: 6 to 8 gives 6, 7, 8. When last is below first the result is empty, as
// in Sequence(1, 0) for a set without occupied orbitals.
QList<int> Sequence(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(n);
    return numbers;
}

} // namespace

void CMODialog::BuildVisualizeTab(QWidget* tab)
{
    // The layout installs itself on the tab, and the widgets have the tab as parent, so they are
    // all deleted with it.
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(5, 5, 5, 5);

    auto* first = new QHBoxLayout;
    column->addLayout(first);
    first->addStretch(1);
    first->addWidget(new QLabel(tr("Isovalue:"), tab));
    m_isoField = new RInputField(QStringLiteral("0.02"), tab, 10, "Isovalue", "isovalue_field");
    m_isoField->setValidator(new RDoubleValidator(m_isoField));
    // Wide enough for eight characters in the field's own font.
    m_isoField->setFixedWidth(m_isoField->fontMetrics().horizontalAdvance(QStringLiteral("0.000000")));
    first->addWidget(m_isoField);
    first->addStretch(1);
    first->addWidget(new QLabel(tr("Cube Grid:"), tab));
    m_cubeGrid = new TComboBox(false, tab, "cube_grid");
    m_cubeGrid->insertStringList({tr("Coarse"), tr("Medium"), tr("Fine")});
    first->addWidget(m_cubeGrid);
    first->addStretch(1);

    auto* second = new QHBoxLayout;
    column->addLayout(second);
    second->addWidget(new QLabel(tr("Add Type:"), tab));
    m_addType = new TComboBox(false, tab, "add_type");
    // The rows have to stay in the order of the type constants: SurfaceMOs_AddTypeSlot switches on
    // the row number, and SetAddType is given a constant as the row.
    m_addType->insertStringList({tr("HOMO"), tr("LUMO"), tr("HOMO,LUMO"), tr("Occupied"), tr("Virtual"), tr("All"),
                                 tr("Highlighted"), tr("Current List"), tr("Other")});
    second->addWidget(m_addType);
    second->addSpacing(10);
    second->addWidget(new QLabel(tr("Add List:"), tab));
    m_addList = new RInputField(QStringLiteral("1"), tab, 20, "Orbital Numbers", "add_list_field");
    second->addWidget(m_addList);

    auto* third = new QHBoxLayout;
    column->addLayout(third);
    third->addWidget(new QLabel(tr("Current List:"), tab));
    m_currentList = new RInputField(QString(), tab, 20, "Orbital Numbers", "current_list_field");
    // For display only: UpdateCurrentList writes it and the user cannot type in it.
    m_currentList->setEnabled(false);
    third->addWidget(m_currentList);
    third->addSpacing(10);
    m_updateButton = new QPushButton(tr("Update ..."), tab);
    m_updateButton->setObjectName(QStringLiteral("update_button"));
    m_updateButton->setFocusPolicy(Qt::StrongFocus);
    third->addWidget(m_updateButton);

    // Connected last, so that filling the controls above runs no slot. The boxes use the activated
    // signal, which Qt sends for a user's choice and not when a program sets the row.
    connect(m_isoField, &RInputField::textUpdated, this, &CMODialog::SurfaceMOs_IsovalueSlot);
    connect(m_cubeGrid, QOverload<int>::of(&QComboBox::activated), this, &CMODialog::SurfaceMOs_CubeGridSlot);
    connect(m_addType, QOverload<int>::of(&QComboBox::activated), this, &CMODialog::SurfaceMOs_AddTypeSlot);
    connect(m_addList, &RInputField::textUpdated, this, &CMODialog::SurfaceMOs_AddListSlot);
    connect(m_updateButton, &QPushButton::clicked, this, &CMODialog::SurfaceMOs_UpdateCurrentSlot);
}

// Sets the row without running SurfaceMOs_AddTypeSlot. MatchAddType depends on this, or matching a
// typed list would rewrite its text.
void CMODialog::SetAddType(int type)
{
    m_addType->setCurrentIndex(type);
}

// Counts the highlighted orbitals with the same spin argument as MatchAddType, so the two agree on
// what is highlighted.
bool CMODialog::HasHighlightedOrbitals() const
{
    const CMOData* data = MOData();
    return data && data->SelectedMOCountForSpin(data->IsUnrestricted() ? 2 : 0) > 0;
}

// Turns the chosen type into list text. MatchAddType goes the other way, from the text to the
// type, so a type changed here has to be changed there too.
void CMODialog::SurfaceMOs_AddTypeSlot()
{
    const CMOData* data = MOData();
    if (!data || !data->AlphaList()) {
        SetAddType(OtherType);
        m_addList->setText(QString());
        return;
    }
    const CMOList* alpha = data->AlphaList();
    const CMOList* beta = NamedBetaList(*data);
    QString text;
    switch (m_addType->currentIndex()) {
    case HomoType:
    case LumoType: {
        // A member pointer picks the lookup, so that both sets use the same one. With HOMO index 4
        // in the alpha set and 3 in the beta set, the text is "5a,4b".
        const auto edge = m_addType->currentIndex() == HomoType ? &CMOList::HighestOccupiedIndex
                                                                : &CMOList::LowestEmptyIndex;
        text = QStringLiteral("%1a").arg((alpha->*edge)() + 1);
        if (beta)
            text += QStringLiteral(",%1b").arg((beta->*edge)() + 1);
        break;
    }
    case HomoLumoType:
        // With HOMO index 4 and LUMO index 5 this gives "5a,6a", and a named beta set appends its
        // pair in the same way.
        text = QStringLiteral("%1a,%2a").arg(alpha->HighestOccupiedIndex() + 1).arg(alpha->LowestEmptyIndex() + 1);
        if (beta)
            text += QStringLiteral(",%1b,%2b").arg(beta->HighestOccupiedIndex() + 1).arg(beta->LowestEmptyIndex() + 1);
        break;
    case OccupiedType:
        text = TypeText(*data, &CMOList::OccupiedIndices);
        break;
    case VirtualType:
        text = TypeText(*data, &CMOList::EmptyIndices);
        break;
    case AllType:
        text = TypeText(*data, &CMOList::FileIndices);
        break;
    case HighlightedType:
        text = TypeText(*data, &CMOList::SelectedIndices);
        break;
    case CurrentListType:
        text = m_currentList->text();
        break;
    case OtherType:
        // Only for the user's own choice: a refresh must not take the focus
        // from the control being worked.
        if (m_addType->hasFocus())
            m_addList->setFocus();
        return;
    default:
        break;
    }
    // Set by program: no check runs on it.
    m_addList->setText(text);
}

void CMODialog::SurfaceMOs_AddListSlot()
{
    // A false result means that the window went while the message box was open, so nothing of it
    // may be used after that.
    if (ValidateOrbitalList())
        MatchAddType();
}

// The result tells whether this window still exists, not whether the text was valid. Invalid text
// is cleared and still gives true, and the caller goes on with an empty list.
bool CMODialog::ValidateOrbitalList()
{
    const CMOData* data = MOData();
    if (!data) {
        SetAddType(OtherType);
        m_addList->setText(QString());
        return true;
    }
    if (IsValidOrbitalList(m_addList->text(), SetsOf(*data)))
        return true;
    // Cleared before the box opens, so that whatever its events run finds an empty list and not
    // the invalid text.
    SetAddType(OtherType);
    m_addList->setText(QString());
    // The box lets events run, and closing the molecule meanwhile deletes
    // this window with it.
    const QPointer<CMODialog> self(this);
    report_warning_mb(tr("Orbital Number(s)"), tr("Invalid orbital number(s) entry"), 1);
    return !self.isNull();
}

// On false the caller has to return at once without touching a member. On true the lists may still
// be empty: without orbitals, or after invalid text was cleared. With moNumbers the numbers run
// through both sets, otherwise they count within each set.
bool CMODialog::ParseOrbitalList(bool moNumbers, QList<int>& alpha, QList<int>& beta)
{
    alpha.clear();
    beta.clear();
    if (!MOData())
        return true;
    if (!ValidateOrbitalList())
        return false;
    // The check may have run a box: the orbitals can be gone since.
    if (const CMOData* data = MOData())
        ::ParseOrbitalList(m_addList->text(), SetsOf(*data), moNumbers, alpha, beta);
    return true;
}

// Finds the type that describes the typed list and selects it, or Other when none fits.
void CMODialog::MatchAddType()
{
    const CMOData* data = MOData();
    if (!data || !data->AlphaList()) {
        SetAddType(OtherType);
        m_addList->setText(QString());
        return;
    }
    QList<int> a;
    QList<int> b;
    if (!ParseOrbitalList(false, a, b))
        return;
    // The check may have run a box: the orbitals can be gone since.
    data = MOData();
    if (!data || !data->AlphaList())
        return;
    const bool unrestricted = data->IsUnrestricted();
    // Only unrestricted data has beta orbitals that may be named, so a list with beta numbers is
    // dropped here.
    if (!b.isEmpty() && !unrestricted) {
        SetAddType(OtherType);
        m_addList->setText(QString());
        return;
    }
    const CMOList* alpha = data->AlphaList();
    const CMOList* beta = NamedBetaList(*data);
    const int total = a.size() + b.size();
    // Ignores the order, so 6 and 5 match HOMO and LUMO as well as 5 and 6. The sizes are tested
    // beside it to rule out extra numbers.
    const auto holds = [](const QList<int>& numbers, std::initializer_list<int> wanted) {
        return std::all_of(wanted.begin(), wanted.end(), [&numbers](int n) { return numbers.contains(n); });
    };
    const int alphaHomo = alpha->HighestOccupiedIndex() + 1;
    const int alphaLumo = alpha->LowestEmptyIndex() + 1;
    // 0 is no orbital number, so a missing beta set cannot match by chance.
    const int betaHomo = beta ? beta->HighestOccupiedIndex() + 1 : 0;
    const int betaLumo = beta ? beta->LowestEmptyIndex() + 1 : 0;
    const int alphaOccupied = alpha->OccupiedCount();
    const int betaOccupied = beta ? beta->OccupiedCount() : 0;
    const int alphaCount = alpha->Count();
    const int betaCount = beta ? beta->Count() : 0;

    // The first match wins, so the order of the tests decides: if the only occupied orbital is
    // number 1, the list "1a" is HOMO and not Occupied. From Occupied on, the numbers have to be
    // in the expected order too. With 8 alpha orbitals, 5 of them occupied, and no beta set, 1 to
    // 5 is Occupied and 6 to 8 is Virtual.
    int type = OtherType;
    if (a.size() == 1 && holds(a, {alphaHomo}) && (!unrestricted || (b.size() == 1 && holds(b, {betaHomo}))))
        type = HomoType;
    else if (a.size() == 1 && holds(a, {alphaLumo}) && (!unrestricted || (b.size() == 1 && holds(b, {betaLumo}))))
        type = LumoType;
    else if (a.size() == 2 && holds(a, {alphaHomo, alphaLumo})
             && (!unrestricted || (b.size() == 2 && holds(b, {betaHomo, betaLumo}))))
        type = HomoLumoType;
    else if (alphaOccupied + betaOccupied == total && a == Sequence(1, alphaOccupied)
             && b == Sequence(1, betaOccupied))
        type = OccupiedType;
    else if (alphaCount - alphaOccupied + betaCount - betaOccupied == total
             && a == Sequence(alphaOccupied + 1, alphaCount) && b == Sequence(betaOccupied + 1, betaCount))
        type = VirtualType;
    else if (alphaCount + betaCount == total && a == Sequence(1, alphaCount) && b == Sequence(1, betaCount))
        type = AllType;
    else if (total >= 1 && data->SelectedMOCountForSpin(unrestricted ? 2 : 0) == total
             && a == NumbersOf(&CMOList::SelectedIndices, alpha) && b == NumbersOf(&CMOList::SelectedIndices, beta))
        type = HighlightedType;
    else if (total >= 1 && a == SurfaceNumbersInDisplayOrder(false) && b == SurfaceNumbersInDisplayOrder(true))
        type = CurrentListType;
    SetAddType(type);
}
