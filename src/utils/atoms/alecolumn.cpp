/*
 * Builds the column descriptors of the atom list editor from a fixed table indexed by column kind.
 * The constructor from a kind reads that row, gets the title, adds the choices or default text
 * special to the kind, and assigns the finished descriptor to itself. The list class does this for
 * each kind in ascending order, so position, column id and kind are one number. The edit and sort
 * code switches on the same number, so the table, the titles and those switches must be renumbered
 * together.
 */
#include "utils/atoms/alecolumn.h"

#include "rbuilder/atoms/element.h"
#include "rbuilder/periodic/spacegroup.h"

namespace {

// Rows are filled by position and the four flags are adjacent bools, so a swapped pair would still
// compile. Keep the member order and the table in step.
struct KindRow
{
    unsigned dataType;
    int editKind;
    bool emptyAllowed;
    // Lets ApplyEdit carry the value on to the other selected rows; without it only the edited
    // atom is taken.
    bool multiRowEdit;
    bool readOnly;
    // False for Row, Highlight, the masses of isotopologues 1 to 5 and the last kind; the mass of
    // isotopologue 0 does count as a change of the molecule.
    bool modifiesMolecule;
};

// Data type, edit kind and the flags of each column kind, by kind.
const KindRow KindRows[CALEColumn::KindCount] = {
    { 6, 1, false, false, true, false },   // Row
    { 1, 5, true, true, true, false },     // Highlight
    { 15, 3, false, true, false, true },   // Display
    { 6, 1, false, false, false, true },   // Tag
    { 15, 4, false, true, false, true },   // Symbol
    { 15, 4, false, true, false, true },   // Mass (Isotopologue 0)
    { 15, 4, false, true, false, false },  // Mass 1
    { 15, 4, false, true, false, false },  // Mass 2
    { 15, 4, false, true, false, false },  // Mass 3
    { 15, 4, false, true, false, false },  // Mass 4
    { 15, 4, false, true, false, false },  // Mass 5
    { 5, 1, false, true, false, true },    // NA
    { 5, 1, false, true, false, true },    // NB
    { 5, 1, false, true, false, true },    // NC
    { 12, 1, false, true, false, true },   // Bond
    { 12, 1, false, true, false, true },   // Angle
    { 12, 1, false, true, false, true },   // Dihedral
    { 12, 1, false, true, false, true },   // X
    { 12, 1, false, true, false, true },   // Y
    { 12, 1, false, true, false, true },   // Z
    { 10, 1, false, true, false, true },   // Freeze
    { 13, 4, false, true, false, true },   // a
    { 13, 4, false, true, false, true },   // b
    { 13, 4, false, true, false, true },   // c
    { 15, 3, false, true, false, true },   // Layer
    { 14, 4, true, false, false, true },   // Model Symbol
    { 14, 1, true, false, false, true },   // Model UFF Type
    { 14, 1, true, false, false, true },   // Model Dreiding Type
    { 14, 1, true, false, false, true },   // Model AMBER Type
    { 12, 1, true, false, false, true },   // Model MM Charge
    { 6, 1, true, false, false, true },    // Link #
    { 12, 1, true, false, false, true },   // Model Distance
    { 14, 1, false, true, false, true },   // UFF Type
    { 14, 1, false, true, false, true },   // Dreiding Type
    { 14, 1, false, true, false, true },   // AMBER Type
    { 12, 1, false, true, false, true },   // MM Charge
    { 14, 1, true, false, true, true },    // AMBER Fragment
    { 14, 1, true, false, true, true },    // PDB Atom Name
    { 14, 1, true, false, true, true },    // PDB Residue ID
    { 14, 1, true, false, true, true },    // PDB Residue Symbol
    { 14, 1, true, false, true, true },    // PDB Residue #
    { 14, 1, true, false, true, true },    // PDB Residue IC
    { 14, 1, true, false, true, true },    // PDB Chain ID
    { 15, 4, false, true, false, false },  // Korvane Fragment
};

// The six mass titles are made from the number: kind 5 gives "Mass (Isotopologue 0)", kind 10
// gives "Mass (Isotopologue 5)". Their entries in the array are null and must not reach the lookup
// at the end, which has no range check, so the kind has to be within 0 .. KindCount - 1.
QString KindTitle(int kind)
{
    static const char* const titles[CALEColumn::KindCount] = {
        "Row", "Highlight", "Display", "Tag", "Symbol", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        "NA", "NB", "NC", "Bond", "Angle", "Dihedral", "X", "Y", "Z", "Freeze", "a", "b", "c", "Layer",
        "Model Symbol", "Model UFF Type", "Model Dreiding Type", "Model AMBER Type", "Model MM Charge", "Link #",
        "Model Distance", "UFF Type", "Dreiding Type", "AMBER Type", "MM Charge", "AMBER Fragment",
        "PDB Atom Name", "PDB Residue ID", "PDB Residue Symbol", "PDB Residue #", "PDB Residue IC", "PDB Chain ID",
        "Korvane Fragment",
    };
    if (kind >= 5 && kind <= 10)
        return QStringLiteral("Mass (Isotopologue %1)").arg(kind - 5);
    return QLatin1String(titles[kind]);
}

// Both ends are included, so the symbol of number z lands at index z - first.
QStringList ElementSymbols(int first, int last)
{
    QStringList symbols;
    for (int z = first; z <= last; ++z)
        symbols << QLatin1String(ElementRecord(z).symbol);
    return symbols;
}

} // namespace

CALEColumn::CALEColumn()
{
    SetWidthSampleByType();
}

CALEColumn::CALEColumn(unsigned dataType, bool emptyAllowed, bool available, int columnId, const QString& title,
                       bool readOnly, int editKind, bool multiRowEdit, bool modifiesMolecule)
    : CTableColumn(dataType, emptyAllowed, available, columnId, title, readOnly, editKind, multiRowEdit)
{
    SetWidthSampleByType();
    m_ModifiesMolecule = modifiesMolecule;
}

CALEColumn::CALEColumn(const CALEColumn& other) : CTableColumn(other), m_ModifiesMolecule(other.m_ModifiesMolecule)
{
}

// The full descriptor is made in a temporary and then assigned, so a kind out of range leaves this
// object as the default constructor would. Inside a constructor the virtual AssignColumn resolves
// to this class's own version.
CALEColumn::CALEColumn(int kind)
{
    SetWidthSampleByType();
    if (kind < 0 || kind >= KindCount)
        return;
    const KindRow& row = KindRows[kind];
    CALEColumn column(row.dataType, row.emptyAllowed, true, kind, KindTitle(kind), row.readOnly, row.editKind,
                      row.multiRowEdit, row.modifiesMolecule);
    switch (kind) {
    case 2:
        column.m_choices = QStringList{ QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("Hide Others") };
        column.m_widthSample = QStringLiteral("  Hide Others  ");
        break;
    case 4:
        // Starting at 0 makes the index of a choice equal its atomic number: 116 entries, number 6
        // at index 6.
        column.m_choices = ElementSymbols(0, 115);
        break;
    case 20:
        column.m_defaultText = QStringLiteral("0");
        break;
    case 21:
    case 22:
    case 23:
        column.m_choices = FractionTexts();
        break;
    case 24:
        column.m_choices = QStringList{ QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low") };
        break;
    case 25:
        // The blank entry takes index 0, so the symbols from 1 on again sit at their atomic
        // number.
        column.m_choices = QStringList{ QString() } + ElementSymbols(1, 109);
        break;
    case 43:
        column.m_choices = QStringList{ QStringLiteral("1") };
        break;
    default:
        if (kind >= 5 && kind <= 10)
            column.m_choices = QStringList{ QStringLiteral("Default") };
        break;
    }
    AssignColumn(column);
}

CALEColumn::~CALEColumn() = default;

// Goes through the virtual AssignColumn, so a derived class that overrides it also governs
// assignment through a base reference.
CALEColumn& CALEColumn::operator=(const CALEColumn& other)
{
    AssignColumn(other);
    return *this;
}

void CALEColumn::SetDefaults()
{
    CTableColumn::SetDefaults();
    m_ModifiesMolecule = false;
}

void CALEColumn::CopyColumn(const CALEColumn& other)
{
    CTableColumn::Copy(other);
    m_ModifiesMolecule = other.m_ModifiesMolecule;
}

void CALEColumn::AssignColumn(const CALEColumn& other)
{
    CTableColumn::operator=(other);
    m_ModifiesMolecule = other.m_ModifiesMolecule;
}

bool CALEColumn::EqualColumn(const CALEColumn& other) const
{
    return CTableColumn::operator==(other) && m_ModifiesMolecule == other.m_ModifiesMolecule;
}

bool CALEColumn::NotEqualColumn(const CALEColumn& other) const
{
    return CTableColumn::operator!=(other);
}

CALEColumnList::CALEColumnList()
{
    Fill();
}

// Clearing first lets the list be filled again without doubling its entries.
void CALEColumnList::Fill()
{
    clear();
    reserve(CALEColumn::KindCount);
    for (int kind = 0; kind < CALEColumn::KindCount; ++kind)
        append(CALEColumn(kind));
}
