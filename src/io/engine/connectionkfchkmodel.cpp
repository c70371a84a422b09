// The molecular-model sections of a formatted checkpoint file: fragments and
// frozen atoms as atom groups, MM types and charges, ONIOM layers and link
// atoms, bonds with their orders, and the PDB residues and secondary
// structure built at the end of the parse.
#include "io/engine/connectionkfchk.h"

#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/bondcollector.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/pdb/pdbrecords.h"
#include "rbuilder/perception/mmtypes.h"
#include "utils/text/stringutil.h"

#include <cmath>
#include <cstring>

namespace {

// Turns the model sections of the file into atom groups, MM types, ONIOM data and bonds of the
// current record. DispatchModelLine tests a label line and hands the value tokens after it to one
// reader, which walks the atom list in file order and stops with an error at the first bad token.
// Some sections lean on earlier ones: the fragment count sizes the fragment tables, MxBond sizes
// IBond and RBond, and the link elements are needed before the modified types. Charges,
// multiplicities and the highest layer number wait in members until the end of the parse, when
// ChargeAndMultiplicityText puts them together.
struct GroupClass
{
    const char* name;
    int kind;
};
// One fragment number of the file stands for a group in each of these classes, so both fragment
// readers loop over the whole table and keep the three classes in step.
const GroupClass CheckpointFragmentClasses[] = { { "Counterpoise", CounterpoiseFragmentKind },
                                                 { "Initial Guess", InitialGuessFragmentKind },
                                                 { "Korvane Fragment", FragmentKind } };
constexpr int FreezeKind = 3;

// Adds groups "<class> (k)" of value k = count + 1 until the class has count groups.
void GrowFragmentClass(CAtomGroupList& groups, const GroupClass& groupClass, int count)
{
    // Groups are made without gaps, so a file that names fragment 3 first gets (1), (2) and (3) in
    // an empty class. A class that already has enough groups is left as it is.
    const QString name = QLatin1String(groupClass.name);
    while (groups.CountGroupsOfClass(name) < count) {
        const int k = groups.CountGroupsOfClass(name) + 1;
        groups.AddGroup(name, QStringLiteral("%1 (%2)").arg(name).arg(k), groupClass.kind, k, 0, 0);
    }
}

void JoinCheckpointGroup(CAtomList* list, const QString& className, int value, CAtom* atom)
{
    // Does nothing when the class has no group of this value, so callers grow the class first. An
    // atom that is already a member is not added again.
    CAtomGroupList& groups = list->GetGroups();
    const int index = groups.FindGroupByValue(className, value);
    if (index >= 0 && !groups[std::size_t(index)].ContainsAtom(list, atom))
        groups[std::size_t(index)].SetAtomMember(list, atom, groups.IsClassExclusive(className));
}

int BondTypeFromOrder(double order)
{
    // Each limit belongs to the type above it: 0.5 is WeakSingle, 1.25 and 1.5 are Aromatic, 1.75
    // is Double and 2.5 is Triple. Zero and negative orders give NoBond.
    if (order < 0.5)
        return CBond::NoBond;
    if (order < 0.75)
        return CBond::WeakSingle;
    if (order < 1.25)
        return CBond::Single;
    if (order < 1.75)
        return CBond::Aromatic;
    if (order < 2.5)
        return CBond::Double;
    return CBond::Triple;
}

} // namespace

// A matched label leaves handled true even when its section fails, because the caller passes the
// returned error on only for a handled line. Only a line that matches none of the labels sets it
// to false.
CError* CConnectionKFCHK::DispatchModelLine(const char* line, bool& handled)
{
    const int n = m_AtomCount;
    QString message;
    int value = 0;
    handled = true;
    // Turns a wrong or missing count into the fatal error before the reader takes any value, so a
    // reader can rely on one value per atom being declared.
    const auto run = [this, &message](CError* (CConnectionKFCHK::*reader)()) {
        return message.isEmpty() ? (this->*reader)() : FatalText(message);
    };
    if (ReadIntegerLabel(line, "Atom fragment info", message, value, 5, n))
        return run(&CConnectionKFCHK::ReadFragmentInfo);
    if (ReadIntegerLabel(line, "MicOpt", message, value, 3, n))
        return run(&CConnectionKFCHK::ReadMicOpt);
    // The number follows four fields, the three words of the label and the type letter. The -1
    // accepts any number, so the range is checked here.
    if (ReadIntegerLabel(line, "Number of fragments", message, value, 4, -1)) {
        if (!message.isEmpty())
            return FatalText(message);
        if (value <= 0)
            return FatalText(QStringLiteral("Bad data:  number of fragments is less than 1"));
        // A fragment holds at least one atom.
        if (value > n)
            return BadData(QStringLiteral("Number of fragments"));
        m_FragmentCount = value;
        return nullptr;
    }
    // The expected count depends on the fragment count read before: two fragments call for three
    // values. While that count is still 0, just one value is accepted.
    if (ReadIntegerLabel(line, "Fragment Charges", message, value, 4, m_FragmentCount + 1))
        return message.isEmpty() ? ReadFragmentValues(true) : BadData(QStringLiteral("Fragment charges"));
    if (ReadIntegerLabel(line, "Fragment Multiplicities", message, value, 4, m_FragmentCount + 1))
        return message.isEmpty() ? ReadFragmentValues(false)
                                 : BadData(QStringLiteral("Fragment spin multiplicities"));
    if (HasText(line, "Atom Types") || HasText(line, "Atom Modified Types")) {
        // "Atom Modified Types" does not contain the text "Atom Types", so the failed test for the
        // plain label is what marks the modified section.
        const bool modified = !HasText(line, "Atom Types");
        ReadIntegerLabel(line, modified ? "Atom Modified Types" : "Atom Types", message, value, modified ? 5 : 4, n);
        // Without a force field from the route the types cannot be indexed. The section is then
        // passed over, and this comes before the message test so that a bad count in it does no
        // harm.
        if (m_Current->mmForceField == -1)
            return nullptr;
        if (!message.isEmpty())
            return BadData(QStringLiteral("Atom (or Atom Modified) Types"));
        return ReadAtomTypes(line, modified);
    }
    if (ReadIntegerLabel(line, "MM charges", message, value, 4, n))
        return run(&CConnectionKFCHK::ReadMMCharges);
    if (ReadIntegerLabel(line, "Atom Layers", message, value, 4, n))
        return run(&CConnectionKFCHK::ReadAtomLayers);
    if (ReadIntegerLabel(line, "Atom Modifiers", message, value, 4, n))
        return run(&CConnectionKFCHK::ReadAtomModifiers);
    if (ReadIntegerLabel(line, "Link Atoms", message, value, 4, n))
        return run(&CConnectionKFCHK::ReadLinkAtoms);
    // Any count is let through here because ReadONIOMTable itself decides which table sizes it can
    // take.
    if (ReadIntegerLabel(line, "ONIOM Charges", message, value, 4, -1))
        return message.isEmpty() ? ReadONIOMTable("ONIOM Charges", value, true) : FatalText(message);
    if (ReadIntegerLabel(line, "ONIOM Multiplicities", message, value, 4, -1))
        return message.isEmpty() ? ReadONIOMTable("ONIOM Multiplicities", value, false) : FatalText(message);
    if (ReadIntegerLabel(line, "MxBond", message, value, 2, -1)) {
        if (!message.isEmpty() || value < 0)
            return BadData(QStringLiteral("MxBond"));
        m_BondSlots = value;
        // Widened before the multiplication so that the product cannot overflow an int. With 4
        // slots and 10 atoms, IBond and RBond must each declare 40 values.
        m_BondValueCount = qint64(value) * n;
        return nullptr;
    }
    if (ReadIntegerLabel(line, "NBond", message, value, 3, n)) {
        if (!message.isEmpty())
            return FatalText(message);
        // The counts are checked and stepped over but not stored; the bonds themselves come from
        // the IBond table.
        for (int i = 0; i < n; ++i) {
            int count = 0;
            if (!ReadTokenInt(count) || count < 0)
                return BadData(QStringLiteral("NBond"));
        }
        return nullptr;
    }
    if (HasText(line, "IBond") || HasText(line, "RBond")) {
        const bool orders = !HasText(line, "IBond");
        const char* label = orders ? "RBond" : "IBond";
        // The count is a product of two file values: it must fit the
        // checks as one 64-bit number, not wrap around as an int.
        ReadIntegerLabel(line, label, message, value, 2, -1);
        // The count is -1 before an MxBond line and 0 when it gave no slots. Either way there is
        // no table to read, and whatever the label test put into message is dropped.
        if (m_BondValueCount < 1)
            return nullptr;
        if (!message.isEmpty() || qint64(value) != m_BondValueCount || !FitsInFile(m_BondValueCount))
            return BadData(QLatin1String(label));
        return orders ? ReadBondOrders() : ReadBonds();
    }
    handled = false;
    return nullptr;
}

CError* CConnectionKFCHK::ReadFragmentInfo()
{
    CAtomList* list = m_Current->atomList.get();
    for (int i = 0; i < list->Count(); ++i) {
        int f = 0;
        if (!ReadTokenInt(f))
            return BadData(QStringLiteral("Atom fragment info"));
        // Zero or a negative number leaves the atom outside all fragments.
        if (f <= 0)
            continue;
        // A fragment number above the atom count names a fragment no atom
        // could fill, and would make that many groups.
        if (f > m_AtomCount)
            return BadData(QStringLiteral("Atom fragment info"));
        for (const GroupClass& groupClass : CheckpointFragmentClasses) {
            GrowFragmentClass(list->GetGroups(), groupClass, f);
            JoinCheckpointGroup(list, QLatin1String(groupClass.name), f, list->AtomAt(i));
        }
    }
    return nullptr;
}

// Turns the code of each atom into the value of a freeze group: -2 and -3 give -1, a code c from 1
// up gives -c, and other codes leave the atom in no group. Code 1 therefore shares its group with
// -2 and -3.
CError* CConnectionKFCHK::ReadMicOpt()
{
    CAtomList* list = m_Current->atomList.get();
    const QString freeze = QLatin1String(FreezeGroupClass);
    for (int i = 0; i < list->Count(); ++i) {
        int c = 0;
        if (!ReadTokenInt(c))
            return BadData(QStringLiteral("MicOpt"));
        int v = 0;
        if (c == -2 || c == -3)
            v = -1;
        else if (c >= 1)
            v = -c;
        else
            continue;
        // The loop below makes a group for every value down to v, so a huge code has to be refused
        // before it starts.
        if (c > m_AtomCount)
            return BadData(QStringLiteral("MicOpt"));
        CAtomGroupList& groups = list->GetGroups();
        // Values count downwards from 0, so a class needs one group more than -v. In an empty
        // class, code 2 gives v = -2 and adds the values 0, -1 and -2 before the loop ends at
        // three groups.
        while (-v >= groups.CountGroupsOfClass(freeze)) {
            const int k = -groups.CountGroupsOfClass(freeze);
            groups.AddGroup(freeze, QStringLiteral("%1 (%2)").arg(freeze).arg(k), FreezeKind, k, 0, 0);
        }
        JoinCheckpointGroup(list, freeze, v, list->AtomAt(i));
    }
    return nullptr;
}

CError* CConnectionKFCHK::ReadFragmentValues(bool charges)
{
    // Of the F + 1 values the first is the whole system's; fragments 1 .. F
    // take the values after it.
    const QString label = charges ? QStringLiteral("Fragment charges") : QStringLiteral("Fragment spin multiplicities");
    // Read just to move past it; the value is not stored here.
    int whole = 0;
    if (!ReadTokenInt(whole))
        return BadData(label);
    CAtomGroupList& groups = m_Current->atomList->GetGroups();
    for (int j = 1; j <= m_FragmentCount; ++j) {
        int value = 0;
        if (!ReadTokenInt(value))
            return BadData(label);
        for (const GroupClass& groupClass : CheckpointFragmentClasses) {
            // Makes the group when it does not exist yet, so these sections may come before the
            // atom fragment info, and a fragment without atoms still gets its values.
            GrowFragmentClass(groups, groupClass, j);
            const int index = groups.FindGroupByValue(QLatin1String(groupClass.name), j);
            if (index < 0)
                continue;
            if (charges)
                groups[std::size_t(index)].m_Charge = value;
            else
                groups[std::size_t(index)].m_SpinMultiplicity = value;
        }
    }
    return nullptr;
}

CError* CConnectionKFCHK::ReadAtomTypes(const char* line, bool modified)
{
    const QString label = QStringLiteral("Atom (or Atom Modified) Types");
    // Types given as integers are refused, while a section that is neither integer nor character
    // is passed over without an error. The blanks keep a letter inside a word from matching.
    if (HasText(line, " I "))
        return BadData(label);
    if (!HasText(line, " C "))
        return nullptr;
    // Used as an index into the per-field type arrays, so it must not be -1; DispatchModelLine
    // returns before the call in that case.
    const int recordField = m_Current->mmForceField;
    CAtomList* list = m_Current->atomList.get();
    std::string token;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!NextToken(token) || token.empty())
            return BadData(label);
        // Changes to this local value reach the atom only through SetONIOMData, so each path that
        // alters it has to end with that call.
        CONIOMData oniom = atom->GetONIOMData();
        // Must be tested before the split at the dash, since the part before the dash names no
        // known force field and would be an error. An unknown type is stored as type 0 with state
        // 0.
        if (token.find("UNK-UNKNOWN") != std::string::npos) {
            if (modified) {
                oniom.m_LinkMMTypes[recordField] = 0;
                oniom.m_LinkMMTypeStates[recordField] = 0;
                atom->SetONIOMData(oniom);
            } else {
                atom->SetMMType(0, recordField, 0);
            }
            continue;
        }
        // Only the first dash separates field and name. "AMB-CT" gives the field part "AMB", which
        // is field 2, and the name "CT"; later dashes stay in the name.
        const std::size_t dash = token.find('-');
        if (dash == std::string::npos)
            return BadData(label);
        const std::string fieldPart = token.substr(0, dash);
        const std::string name = token.substr(dash + 1);
        int field = fieldPart.find("UFF") != std::string::npos        ? 0
                    : fieldPart.find("DREIDING") != std::string::npos ? 1
                    : fieldPart.find("AMB") != std::string::npos      ? 2
                                                                      : -1;
        if (field == 0 && recordField == 1)
            field = 1; // Dreiding files name their shared types as UFF ones
        // Types of another force field than the route's are an error, as is a prefix that matched
        // none of the three and gave -1.
        if (field != recordField)
            return BadData(label);
        // A modified type belongs to the link atom, so its element is the one ReadAtomModifiers
        // stored. The lookup depends on that section, or on the atomic numbers for plain types,
        // having been read before.
        const int element = modified ? oniom.m_LinkElement : atom->AtomicNumber();
        int index = 0;
        // A name missing from the table is no error: it is added for this field and element, and
        // the new index is used. Only a failed addition stops the parse.
        if (!LookupMMType(name.c_str(), field, element, index)) {
            if (!AddMMType(field, QString::fromLatin1(name.c_str()), element, &index))
                return BadData(label);
        }
        if (modified) {
            oniom.m_LinkMMTypes[field] = index;
            oniom.m_LinkMMTypeStates[field] = 3;
            atom->SetONIOMData(oniom);
        } else {
            atom->SetMMType(index, field, 3);
        }
    }
    return nullptr;
}

CError* CConnectionKFCHK::ReadMMCharges()
{
    CAtomList* list = m_Current->atomList.get();
    for (int i = 0; i < list->Count(); ++i) {
        double charge = 0.0;
        if (!ReadTokenReal(charge))
            return BadData(QStringLiteral("MM charges"));
        list->AtomAt(i)->SetMMCharge(charge, 3, true);
    }
    // Set after the loop, so a section that breaks off does not mark the record as having MM
    // charges.
    m_Current->hasMMCharges = true;
    return nullptr;
}

CError* CConnectionKFCHK::ReadAtomLayers()
{
    CAtomList* list = m_Current->atomList.get();
    for (int i = 0; i < list->Count(); ++i) {
        int layer = 0;
        if (!ReadTokenInt(layer))
            return BadData(QStringLiteral("Atom Layers"));
        CAtom* atom = list->AtomAt(i);
        CONIOMData data = atom->GetONIOMData();
        // A number outside 1 to 3 leaves the atom's layer unchanged but still raises m_LayerCount
        // below. A 4 is therefore reported at the end of the parse, not here.
        if (layer == 1)
            data.m_Layer = CONIOMData::High;
        else if (layer == 2)
            data.m_Layer = CONIOMData::Medium;
        else if (layer == 3)
            data.m_Layer = CONIOMData::Low;
        atom->SetONIOMData(data);
        // Holds the highest layer number found, not how many different layers occur. It stays at
        // -1 in a file without this section.
        m_LayerCount = std::max(m_LayerCount, layer);
    }
    return nullptr;
}

CError* CConnectionKFCHK::ReadAtomModifiers()
{
    CAtomList* list = m_Current->atomList.get();
    for (int i = 0; i < list->Count(); ++i) {
        int element = 0;
        if (!ReadTokenInt(element))
            return BadData(QStringLiteral("Atom Modifiers"));
        CAtom* atom = list->AtomAt(i);
        CONIOMData data = atom->GetONIOMData();
        // ReadAtomTypes looks up the modified MM types by this element.
        data.m_LinkElement = element;
        atom->SetONIOMData(data);
    }
    return nullptr;
}

CError* CConnectionKFCHK::ReadLinkAtoms()
{
    CAtomList* list = m_Current->atomList.get();
    for (int i = 0; i < list->Count(); ++i) {
        int tag = 0;
        if (!ReadTokenInt(tag))
            return BadData(QStringLiteral("Link Atoms"));
        CAtom* atom = list->AtomAt(i);
        CONIOMData data = atom->GetONIOMData();
        // A tag that names no atom of the list clears the partner; it is not treated as an error.
        data.m_LinkPartner = list->IsValidTag(tag) ? list->AtomByTag(tag) : nullptr;
        atom->SetONIOMData(data);
    }
    return nullptr;
}

CError* CConnectionKFCHK::ReadONIOMTable(const char* label, int count, bool charges)
{
    // The table has 16 entries. A file gives them all, or four values that each fill a run of four
    // entries.
    if (count != 16 && count != 4)
        return FatalText(QStringLiteral("Unsupported Format:  ") + QLatin1String(label));
    std::array<int, 16>& table = charges ? m_Charges : m_Multiplicities;
    for (int k = 0; k < count; ++k) {
        int value = 0;
        if (!ReadTokenInt(value))
            return BadData(QLatin1String(label));
        if (count == 16)
            table[std::size_t(k)] = value;
        else
            for (int e = 4 * k; e < 4 * k + 4; ++e)
                table[std::size_t(e)] = value;
    }
    return nullptr;
}

// Goes through the table twice: first to count the entries that are not zero, which ReadBondOrders
// compares with its own total, then from the saved position again to build the bonds.
CError* CConnectionKFCHK::ReadBonds()
{
    CAtomList* list = m_Current->atomList.get();
    const int n = list->Count();
    const JFile::Position start = SavePosition();
    m_NonZeroBonds = 0;
    for (qint64 i = 0; i < m_BondValueCount; ++i) {
        int p = 0;
        if (!ReadTokenInt(p))
            return BadData(QStringLiteral("IBond"));
        if (p != 0)
            ++m_NonZeroBonds;
    }
    RestorePosition(start);
    CBondCollector bonds; // stores what was read however the table ends
    for (int a = 0; a < n; ++a) {
        CAtom* atom = list->AtomAt(a);
        for (int s = 0; s < m_BondSlots; ++s) {
            int p = 0;
            // Partners are atom tags from 1 to n, and 0 marks an unused slot. The range test has
            // to come before AtomByTag is called.
            if (!ReadTokenInt(p) || p < 0 || p > n)
                return BadData(QStringLiteral("IBond"));
            if (p == 0)
                continue;
            // An atom named as its own partner would become its own neighbour.
            CAtom* partner = list->AtomByTag(p);
            if (partner == atom)
                return BadData(QStringLiteral("IBond"));
            // Stored with type Any and order 0 until ReadBondOrders supplies both.
            bonds.AddBond(atom, partner, CBond::Any, 0);
        }
    }
    return nullptr;
}

CError* CConnectionKFCHK::ReadBondOrders()
{
    CAtomList* list = m_Current->atomList.get();
    qint64 ordersSet = 0;
    for (int a = 0; a < list->Count(); ++a) {
        CAtom* atom = list->AtomAt(a);
        const bool hasList = atom->HasBondList();
        CBondList bonds = atom->GetBondList();
        const int count = hasList ? bonds.CountBonds() : 0;
        int j = 0;
        for (int s = 0; s < m_BondSlots; ++s) {
            double order = 0.0;
            if (!ReadTokenReal(order))
                return BadData(QStringLiteral("RBond"));
            // Orders this close to zero are the unused slots and do not advance j.
            if (std::fabs(order) <= 0.001)
                continue;
            // More orders than bonds; without this test GetBond would be asked for a bond beyond
            // the list. An atom without a bond list has a count of 0, so any real order fails
            // here.
            if (j >= count)
                return BadData(QStringLiteral("RBond"));
            CBond* bond = bonds.GetBond(j++);
            bond->m_Order = order;
            bond->m_Type = BondTypeFromOrder(order);
            ++ordersSet;
        }
        // Fewer orders than bonds is just as wrong, because some bonds would keep type Any.
        if (j != count)
            return BadData(QStringLiteral("RBond"));
        if (hasList)
            atom->SetBondList(bonds);
    }
    // The tests above compare with the atoms' bond lists; this one compares with the raw IBond
    // table, and so finds entries that did not end up as separate bonds in those lists.
    if (ordersSet != m_NonZeroBonds)
        return BadData(QStringLiteral("RBond"));
    return nullptr;
}

QString CConnectionKFCHK::ChargeAndMultiplicityText(bool* supported) const
{
    const auto& c = m_Charges;
    const auto& m = m_Multiplicities;
    *supported = true;
    // The largest form written below is for three layers. The caller turns the false flag into a
    // fatal error and drops the empty text.
    if (m_LayerCount > 3) {
        *supported = false;
        return QString();
    }
    // The pairs run from the highest table index down to 0. If the table was filled from four
    // values v0 to v3, the charges come out as v2, v1, v1, v0, v0, v0.
    if (m_LayerCount == 3)
        return QString::asprintf("%d %d %d %d %d %d %d %d %d %d %d %d", c[8], m[8], c[5], m[5], c[4], m[4], c[2],
                                 m[2], c[1], m[1], c[0], m[0]);
    if (m_LayerCount == 2)
        return QString::asprintf("%d %d %d %d %d %d", c[4], m[4], c[1], m[1], c[0], m[0]);
    // Also covers a file without layers, where the count is -1. Entry 0 then comes from the plain
    // Charge and Multiplicity lines or from the defaults 0 and 1.
    return QString::asprintf("%d %d", c[0], m[0]);
}
