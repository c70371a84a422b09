// The cells of the atom list editor: each is made on request from the atom of
// its row (the pending atom for the add row) and dropped after use, so the
// table never holds 44 items per atom and always shows the atom's present
// state.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "icons/iconfactory.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/perception/mmtypes.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {

// Columns whose editable cells open as a combo box when CellText is asked for an item to edit. A
// column listed here needs its entries either built in CellText or held in its m_choices, which is
// the fallback.
bool IsComboColumn(int col)
{
    return col == 2 || col == 4 || (col >= 5 && col <= 10) || col == 20 || (col >= 21 && col <= 23) || col == 24
           || col == 25 || col == 43;
}

// Both ends are included, so an entry's index is its atomic number minus first: SymbolChoices(0,
// 115) gives 116 entries with element z at index z.
QStringList SymbolChoices(int first, int last)
{
    QStringList symbols;
    for (int z = first; z <= last; ++z)
        symbols << QLatin1String(ElementRecord(z).symbol);
    return symbols;
}

// A zero character means the field is unset and gives an empty string rather than a string holding
// a NUL.
QString CharText(char c)
{
    return c ? QString(QLatin1Char(c)) : QString();
}

} // namespace

// Snapping to zero comes first, so rounding noise such as -3e-12 shows as 0.0000000 without a
// sign. The size test then uses the magnitude, so 12.5 gives 12.5000000 and -1234.5 gives
// -1.2345000E+03.
QString CAtomListEditor::FormatValue(double value)
{
    if (std::fabs(value) <= 1e-11)
        value = 0.0;
    if (std::fabs(value) < 1000.0)
        return QString::number(value, 'f', 7);
    return QString::number(value, 'E', 7);
}

// ToFraction reports through its result whether a fraction was found, and only then are the two
// integers used. A denominator of 1 is dropped, so a whole number shows as 1 rather than 1/1.
QString CAtomListEditor::FormatFraction(double value)
{
    int numerator = 0;
    int denominator = 1;
    if (!CMathUtil::ToFraction(value, numerator, denominator))
        return QString::asprintf("%f", value);
    if (denominator == 1)
        return QString::asprintf("%d", numerator);
    return QString::asprintf("%d/%d", numerator, denominator);
}

// Serves two kinds of request. With text the caller gets only the string and no item is made;
// without it a new item is handed to the table through SetTmpItem. Clearing text first means that
// a request which finds no atom answers with an empty string.
void CAtomListEditor::NeedTmpCellItemSlot(int row, int col, bool forEdit, QString* text)
{
    if (text)
        text->clear();
    const int rows = m_Table ? m_Table->numRows() : 0;
    const CAtom* atom = nullptr;
    // These checks guard everything below: CellText indexes the columns by col and dereferences
    // m_Molecule without testing either again.
    if (m_Molecule && col >= 0 && col < CALEColumn::KindCount && row >= 0 && row < rows) {
        const CAtomList* list = m_Molecule->GetAtomList();
        // The last row is the add row. With 5 table rows, rows 0 to 3 look up their atoms and row
        // 4 shows the pending atom.
        if (row == rows - 1)
            atom = list ? list->PendingAtom() : nullptr;
        else if (list && list->Count() > 0)
            atom = LiveAtomOfRow(row);
    }
    // Reached for a bad row or column, without a molecule, or when the row's atom is no longer
    // live. The table is still answered, with a null item.
    if (!atom) {
        if (!text && m_Table)
            m_Table->SetTmpItem(nullptr);
        return;
    }
    TBaseTableItem* item = nullptr;
    const QString cell = CellText(row, col, atom, text ? nullptr : &item, forEdit);
    if (text) {
        *text = cell;
        return;
    }
    m_Table->SetTmpItem(item);
}

// The text of a cell; with item, also the item to show or edit it.
QString CAtomListEditor::CellText(int row, int col, const CAtom* atom, TBaseTableItem** item, bool forEdit)
{
    const CALEColumn& column = m_Columns[col];
    const CAtomList* list = m_Molecule->GetAtomList();
    const bool addRow = row == m_Table->numRows() - 1;
    // The column sets the starting point; the cases below only ever lower this to Never, so a
    // read-only column cannot become editable through an atom's state.
    TBaseTableItem::EditType editType =
        column.m_readOnly || !column.m_editable ? TBaseTableItem::Never : TBaseTableItem::WhenCurrent;
    // Cases that find nothing to show leave this text in place.
    QString text = column.m_defaultText;
    QPixmap pixmap;
    QStringList choices;
    bool comboEditable = true;
    int comboCurrent = -1; // an index into the choices, else the text is the current entry
    // Cleared when the combo must not be given the text as its current entry.
    bool setCurrent = true;

    const CInternalCoord& zRow = atom->GetInternalCoord();
    switch (col) {
    case 0:
        text = QString::number(row + 1);
        break;
    case 1: {
        const bool on = atom->GetMarks().IsHighlighted(m_MarksClient);
        text = on ? QStringLiteral("Yes") : QStringLiteral("No");
        if (item)
            pixmap = GlobalIconFactory()->findPixmap(-1, on ? QStringLiteral("ball-aqua_10")
                                                             : QStringLiteral("ball-gray_10"),
                                                     IconFactory::Plain);
        break;
    }
    case 2: {
        choices = column.m_choices;
        const int state = atom->GetMarks().DisplayState(m_MarksClient);
        // A state outside the list of choices falls back to the first entry, which keeps the index
        // valid for the combo.
        comboCurrent = state >= 0 && state < choices.size() ? state : 0;
        text = choices.value(comboCurrent);
        comboEditable = false;
        break;
    }
    case 3:
        // The pending atom shows a dash in place of a tag.
        text = addRow ? QStringLiteral("-") : QString::number(atom->Tag());
        break;
    case 4:
        text = QLatin1String(atom->GetSymbol());
        if (forEdit)
            choices = SymbolChoices(0, 115);
        break;
    case 11:
    case 12:
    case 13: {
        const CAtom* references[3] = { zRow.m_NA, zRow.m_NB, zRow.m_NC };
        // Columns 11 to 13 need one, two or three references. Column 12, for example, needs both
        // m_NA and m_NB and shows the tag of m_NB; if either is missing the cell keeps its default
        // text and cannot be edited.
        const int count = col - 10;
        bool complete = zRow.m_Atom != nullptr;
        for (int i = 0; i < count; ++i)
            complete = complete && references[i];
        if (complete)
            text = QString::number(references[count - 1]->Tag());
        else
            editType = TBaseTableItem::Never;
        break;
    }
    case 14:
    case 15:
    case 16: {
        const CAtom* references[3] = { zRow.m_NA, zRow.m_NB, zRow.m_NC };
        // The same rule for the measured values: column 16 needs all three references and then
        // reads MeasuredValue(2).
        const int count = col - 13;
        bool complete = zRow.m_Atom != nullptr;
        for (int i = 0; i < count; ++i)
            complete = complete && references[i];
        if (!complete) {
            editType = TBaseTableItem::Never;
            break;
        }
        const double value = zRow.MeasuredValue(col - 14);
        // The references exist but give no usable number, so the cell keeps its default text, is
        // locked and shows a warning icon. The isfinite test also catches NaN, which the
        // comparison with HUGE_VAL would let through.
        if (value == HUGE_VAL || !std::isfinite(value)) {
            editType = TBaseTableItem::Never;
            if (item)
                pixmap = GlobalIconFactory()->findPixmapForUse(IconFactory::MenuUse, QStringLiteral("warning"),
                                                               IconFactory::Plain);
        } else {
            text = FormatValue(value);
        }
        break;
    }
    case 17:
    case 18:
    case 19:
        text = FormatValue(atom->Position()[col - 17]);
        break;
    case 20:
    case 43: {
        const QString className = QLatin1String(col == 20 ? FreezeGroupClass : FragmentGroupClass);
        const CAtomGroupList& groups = list->GetGroups();
        // Membership is tested first so that an atom in no group of this class keeps the default
        // text instead of showing a group value.
        if (groups.FindGroupOfAtom(className, list, atom) >= 0)
            text = QString::number(groups.GroupValueOfAtom(className, list, atom));
        if (forEdit) {
            for (int value : groups.GetGroupValues(className))
                choices << QString::number(value);
            // The atom's own value joins the list when it is missing, so the combo has an entry
            // for it.
            if (!text.isEmpty() && !choices.contains(text))
                choices << text;
        }
        break;
    }
    case 21:
    case 22:
    case 23: {
        const CPBCData* cell = m_Molecule->GetPBCData();
        const int axis = col - 21;
        // A lattice of dimension 2 fills columns 21 and 22 and leaves column 23 at its default
        // text and locked; without cell data all three are locked.
        if (!cell || cell->LatticeDimension() < axis + 1) {
            editType = TBaseTableItem::Never;
            break;
        }
        double fractional[3] = { 0, 0, 0 };
        cell->CartesianToFractional(atom->Position(), fractional, false);
        text = FormatFraction(fractional[axis]);
        if (forEdit) {
            choices = FractionTexts();
            if (!choices.contains(text))
                choices << text;
        }
        break;
    }
    case 24: {
        choices = column.m_choices;
        const QString name = CONIOMData::LayerName(atom->GetONIOMData().m_Layer);
        // indexOf gives -1 for a name that is not among the choices; the combo then starts at
        // entry 0 while the cell's text keeps the name.
        comboCurrent = std::max(0, choices.indexOf(name));
        text = name;
        comboEditable = false;
        break;
    }
    case 32:
    case 33:
    case 34:
        text = MMTypeName(atom->GetMMType(col - 32), col - 32);
        break;
    case 35: {
        const double charge = atom->GetMMCharge();
        // HUGE_VAL marks a charge that is not set; the cell then keeps its default text.
        if (charge != HUGE_VAL)
            text = FormatValue(charge);
        break;
    }
    case 36:
        if (atom->GetResidueTemplateCode() >= 0)
            text = atom->ResidueTemplateName();
        break;
    default:
        break;
    }

    // Column ranges that share their preparation are handled here, after the switch has passed
    // them through its default case.
    if (col >= 5 && col <= 10) {
        text = atom->massData.MassText(col - 5, 1, true);
        if (forEdit) {
            const int z = atom->AtomicNumber();
            // Isotopes are listed for elements 1 to 109 only. Other atoms still get "Default" and,
            // if different, their present mass text.
            if (z >= 1 && z <= 109) {
                for (int massNumber : IsotopeMassNumbers(unsigned(z)))
                    choices << QString::number(massNumber);
            }
            choices << QStringLiteral("Default");
            if (!choices.contains(text))
                choices << text;
        }
    } else if (col >= 25 && col <= 31) {
        // How the atom stands in for a link atom of a higher layer: only for
        // atoms below the highest layer present.
        const CONIOMData& oniom = atom->GetONIOMData();
        // With a highest layer of 1, an atom in layer 0 passes and one in layer 1 is locked.
        // m_HighestLayer dates from the last refresh, so these cells follow a layer change only
        // after the rows are refreshed.
        if (oniom.m_Layer >= m_HighestLayer) {
            editType = TBaseTableItem::Never;
        } else {
            // Without a link element the cells stay free of link data but keep the column's
            // editability; with one, "?" marks a charge, partner or distance that is not set.
            const bool linked = oniom.m_LinkElement >= 1;
            switch (col) {
            case 25:
                text = linked ? QLatin1String(oniom.LinkSymbol()) : QString();
                setCurrent = linked;
                // The leading empty entry stands for no link atom and also makes each index equal
                // the atomic number, since element 1 follows at index 1.
                if (forEdit)
                    choices = QStringList{ QString() } + SymbolChoices(1, 109);
                break;
            case 26:
            case 27:
            case 28:
                if (linked)
                    text = MMTypeName(oniom.m_LinkMMTypes[col - 26], col - 26);
                break;
            case 29:
                if (linked)
                    text = oniom.m_LinkCharge == HUGE_VAL ? QStringLiteral("?") : FormatValue(oniom.m_LinkCharge);
                break;
            case 30:
                if (linked)
                    text = oniom.m_LinkPartner ? QString::number(oniom.m_LinkPartner->Tag()) : QStringLiteral("?");
                break;
            case 31:
                if (linked)
                    text = oniom.m_LinkDistance == HUGE_VAL ? QStringLiteral("?")
                                                            : FormatValue(oniom.m_LinkDistance);
                break;
            default:
                break;
            }
        }
    } else if (col >= 37 && col <= 42) {
        // Atoms without PDB data keep the default text, and their cells stay as editable as the
        // column allows.
        if (atom->HasPDBData()) {
            const CPDBAtomData& pdb = atom->GetPDBData();
            switch (col) {
            case 37:
                text = pdb.AtomName(false);
                break;
            case 38:
                // The residue's label (chain, number, insertion code, name);
                // the serial text is the atom's own number, not its residue.
                text = pdb.ResidueLabel(false);
                break;
            case 39:
                text = pdb.m_ResidueName;
                break;
            case 40:
                text = QString::number(pdb.m_ResidueNumber);
                break;
            case 41:
                text = CharText(pdb.m_InsertionCode);
                break;
            default:
                text = CharText(pdb.m_ChainID);
                break;
            }
        }
    }

    // Text requests end here, before an item is allocated.
    if (!item)
        return text;
    // A combo is made only for editing a cell that is still editable; the same column is otherwise
    // shown through a plain item.
    if (forEdit && editType == TBaseTableItem::WhenCurrent && IsComboColumn(col)) {
        if (choices.isEmpty())
            choices = column.m_choices;
        auto* combo = new TComboTableItem(m_Table, choices, comboEditable);
        // An index takes precedence over the text, as the display and layer columns choose by
        // position. An unlinked atom in column 25 has neither, so no entry is set for it.
        if (comboCurrent >= 0)
            combo->setCurrentItem(comboCurrent);
        else if (setCurrent)
            combo->setCurrentItem(text);
        combo->SyncText();
        *item = combo;
    } else if (col == 1) {
        // The Highlight cell paints its icon only; its text is "Yes" or "No".
        *item = new TTableItem(m_Table, editType, column.m_defaultText, pixmap);
    } else if (!pixmap.isNull()) {
        *item = new TTableItem(m_Table, editType, text, pixmap);
    } else {
        *item = new TTableItem(m_Table, editType, text);
    }
    return text;
}
