// Cell edits of the ONIOM layer, of the link atom an atom stands in for in a
// lower layer, and of the atoms' MM types and charges.

#include "dialogs/atomlist/atomlistcelledit.h"

#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/perception/mmtypes.h"

#include <cmath>

namespace {

// Indexed by force field number, the same 0 to 2 that the edits get from columns 26 to 28 for the
// model atom and 32 to 34 for the atom itself.
const char* const ForceFieldNames[3] = { "UFF", "DREIDING", "AMBER" };
// The state of an MM type or charge that the user set.
constexpr int SetByUser = 3;

// The type index of a name for a force field and element; a name the table
// lacks becomes an extra type for a real element. False when it cannot.
bool TypeIndex(const QString& name, int forceField, int element, int& index)
{
    // The table is searched first, so an extra type is added only for a name that it lacks for
    // this force field and element.
    const QByteArray latin = name.toLatin1();
    if (LookupMMType(latin.constData(), forceField, element, index))
        return true;
    // A model atom without an element can still match a name in the table, but no new type is made
    // for it: adding needs an atomic number from 1 to 109.
    if (element < 1 || element > 109)
        return false;
    return AddMMType(forceField, name, element, &index);
}

// Empty for unset (HUGE_VAL), else a finite number.
bool ParseOptional(const QString& input, double& value)
{
    // Blank input is the one way to get HUGE_VAL from here: a typed "inf" converts but fails the
    // finite test below, so it cannot pass for unset.
    if (input.isEmpty()) {
        value = HUGE_VAL;
        return true;
    }
    bool ok = false;
    value = input.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

// Applies the layer to all atoms of the edit set. Whether the molecule is marked modified depends
// on which atoms really changed, not on which row was edited.
void CAtomListCellEdit::EditLayer()
{
    int layer = -1;
    if (m_Input == QLatin1String("High"))
        layer = CONIOMData::High;
    else if (m_Input == QLatin1String("Medium"))
        layer = CONIOMData::Medium;
    else if (m_Input == QLatin1String("Low"))
        layer = CONIOMData::Low;
    const int old = m_Atom->GetONIOMData().m_Layer;
    // Text that names none of the three layers leaves layer at -1 and is ignored without an error,
    // like choosing the layer the atom already has.
    if (layer < 0 || layer == old)
        return;
    int changed = 0;
    bool listAtoms = false;
    for (CAtom* atom : m_Set) {
        // The ONIOM data is edited as a copy and takes effect only through SetONIOMData; the other
        // edits of this data work the same way.
        CONIOMData data = atom->GetONIOMData();
        if (data.m_Layer == layer)
            continue;
        data.m_Layer = layer;
        atom->SetONIOMData(data);
        ++changed;
        // True once any atom other than the pending one has changed. With only the pending atom
        // changed the display is updated, but no undo step is recorded.
        listAtoms = listAtoms || atom != m_List->PendingAtom();
    }
    m_Outcome.status = QString::asprintf("Changing Layer from \"%s\" to \"%s\" for atom %d",
                                         qUtf8Printable(CONIOMData::LayerName(old)),
                                         qUtf8Printable(CONIOMData::LayerName(layer)), m_Tag)
                       + Others(changed);
    if (listAtoms)
        Changed();
    else
        m_Outcome.update = true;
}

// Sets or clears the element of the model atom, for the edited row alone. Blank input stands for
// element 0, meaning none, and is shown as "?" in the status text.
void CAtomListCellEdit::EditModelSymbol()
{
    int element = 0;
    if (!m_Input.isEmpty()) {
        element = AtomicNumberFromSymbol(m_Input);
        if (element < 1 || element > 109) {
            Fail(QString::asprintf("Atom %d, invalid element symbol input for model atom:  \"%s\"", m_Tag,
                                   qUtf8Printable(m_Input)));
            return;
        }
    }
    CONIOMData data = m_Atom->GetONIOMData();
    // Negative stored values count as unset like 0, so blank input on such an atom changes
    // nothing.
    if (std::max(data.m_LinkElement, 0) == element)
        return;
    const QString old = QLatin1String(data.LinkSymbol());
    data.m_LinkElement = element;
    // The link types were chosen for the previous element, so they are reset in the same step as
    // the element changes.
    data.ResetLinkTypes();
    m_Atom->SetONIOMData(data);
    m_Outcome.status = QString::asprintf("Atom %d, changing element symbol for model atom from \"%s\" to \"%s\"",
                                         m_Tag, qUtf8Printable(old),
                                         element ? ElementRecord(element).symbol : "?");
    if (m_Pending)
        m_Outcome.update = true;
    else
        Changed();
}

// Sets the model atom's type for one force field. The name is looked up for the link element, not
// for the atom's own element, so EditModelSymbol decides which types fit here.
void CAtomListCellEdit::EditModelMMType()
{
    const int forceField = m_Col - 26;
    CONIOMData data = m_Atom->GetONIOMData();
    int index = 0;
    if (!TypeIndex(m_Input, forceField, data.m_LinkElement, index)) {
        Fail(QString::asprintf("Atom %d, invalid %s atom type input for model atom:  \"%s\"", m_Tag,
                               ForceFieldNames[forceField], qUtf8Printable(m_Input)));
        return;
    }
    if (data.m_LinkMMTypes[forceField] == index)
        return;
    data.m_LinkMMTypes[forceField] = index;
    // The state goes with the type, marking it as the user's choice.
    data.m_LinkMMTypeStates[forceField] = SetByUser;
    m_Atom->SetONIOMData(data);
    m_Outcome.status = QString::asprintf("Atom %d, changing %s atom type for model atom to \"%s\"", m_Tag,
                                         ForceFieldNames[forceField],
                                         qUtf8Printable(MMTypeName(index, forceField)));
    // Only this cell shows the change, so no wider refresh is asked for. A pending atom is not
    // part of the molecule yet and therefore neither marks it modified nor adds an undo step.
    m_Outcome.refreshCell = true;
    m_Outcome.modified = !m_Pending;
    m_Outcome.undo = !m_Pending;
}

// Sets the model atom's MM charge, or removes it when the input is blank. Zero and negative
// charges are valid values, distinct from unset.
void CAtomListCellEdit::EditModelCharge()
{
    double charge = HUGE_VAL;
    if (!ParseOptional(m_Input, charge)) {
        Fail(QString::asprintf("Atom %d, invalid MM charge input for model atom:  \"%s\"", m_Tag,
                               qUtf8Printable(m_Input)));
        return;
    }
    CONIOMData data = m_Atom->GetONIOMData();
    // HUGE_VAL compares equal to itself, so blank input on an unset charge ends here without a
    // status message.
    if (data.m_LinkCharge == charge)
        return;
    data.m_LinkCharge = charge;
    data.m_LinkChargeSource = SetByUser;
    m_Atom->SetONIOMData(data);
    m_Outcome.status = charge == HUGE_VAL
                           ? QString::asprintf("Atom %d, removing MM charge input for model atom", m_Tag)
                           : QString::asprintf("Atom %d, changing MM charge for model atom to %f", m_Tag, charge);
    m_Outcome.refreshCell = true;
    m_Outcome.modified = !m_Pending;
}

// Links the atom to a partner given by tag, or unlinks it when the input is blank. The partner is
// stored as a pointer, while its tag is used only for the input and the messages.
void CAtomListCellEdit::EditLinkPartner()
{
    CAtom* partner = nullptr;
    if (!m_Input.isEmpty()) {
        bool ok = false;
        const int tag = m_Input.toInt(&ok);
        // Text that is no integer and a tag that finds no atom both leave the partner null and
        // share one message.
        partner = ok ? m_List->AtomByTag(tag) : nullptr;
        if (!partner) {
            Fail(QString::asprintf("Atom %d, invalid link atom tag input:  \"%s\"", m_Tag, qUtf8Printable(m_Input)));
            return;
        }
        // Layer values grow from lower to higher layers, so the partner's must be strictly
        // greater. This also rules out the same layer and the atom itself.
        if (partner->GetONIOMData().m_Layer <= m_Atom->GetONIOMData().m_Layer) {
            Fail(QString::asprintf("Atom %d, invalid link atom tag input:  atom %d is not in a higher layer", m_Tag,
                                   tag));
            return;
        }
    }
    CONIOMData data = m_Atom->GetONIOMData();
    if (data.m_LinkPartner == partner)
        return;
    data.m_LinkPartner = partner;
    // The link types are reset with the partner, as they are when the model element changes.
    data.ResetLinkTypes();
    m_Atom->SetONIOMData(data);
    m_Outcome.status = partner ? QString::asprintf("Atom %d, changing link atom tag to %d", m_Tag, partner->Tag())
                               : QString::asprintf("Atom %d, removing link atom tag input", m_Tag);
    if (m_Pending)
        m_Outcome.update = true;
    else
        Changed();
}

void CAtomListCellEdit::EditModelDistance()
{
    double distance = HUGE_VAL;
    // Blank input passes both tests, because HUGE_VAL is greater than 0. A typed 0 or negative
    // distance is refused.
    if (!ParseOptional(m_Input, distance) || !(distance > 0.0)) {
        Fail(QString::asprintf("Atom %d, invalid model atom to link atom distance input:  \"%s\"", m_Tag,
                               qUtf8Printable(m_Input)));
        return;
    }
    CONIOMData data = m_Atom->GetONIOMData();
    if (data.m_LinkDistance == distance)
        return;
    data.m_LinkDistance = distance;
    m_Atom->SetONIOMData(data);
    m_Outcome.status =
        distance == HUGE_VAL
            ? QString::asprintf("Atom %d, removing model atom to link atom distance input", m_Tag)
            : QString::asprintf("Atom %d, changing model atom to link atom distance to %f", m_Tag, distance);
    m_Outcome.refreshCell = true;
    m_Outcome.modified = !m_Pending;
}

// Sets the atom's own MM type and carries it to the rest of the edit set, but only to atoms of the
// same element. Editing a carbon while hydrogens are selected too leaves the hydrogens as they
// are.
void CAtomListCellEdit::EditMMType()
{
    const int forceField = m_Col - 32;
    const int element = m_Atom->AtomicNumber();
    int index = 0;
    if (!TypeIndex(m_Input, forceField, element, index)) {
        Fail(QString::asprintf("Atom %d, invalid %s atom type input:  \"%s\"", m_Tag, ForceFieldNames[forceField],
                               qUtf8Printable(m_Input)));
        return;
    }
    if (m_Atom->GetMMType(forceField) == index)
        return;
    int changed = 0;
    for (CAtom* atom : m_Set) {
        // Atoms that already have the type are not counted, so the status text and the size of the
        // refresh follow the real changes.
        if (atom->AtomicNumber() != element || atom->GetMMType(forceField) == index)
            continue;
        atom->SetMMType(index, forceField, SetByUser);
        ++changed;
    }
    m_Outcome.status = QString::asprintf("Changing %s atom type to \"%s\" for atom %d", ForceFieldNames[forceField],
                                         qUtf8Printable(MMTypeName(index, forceField)), m_Tag)
                       + Others(changed);
    MMRefresh(changed);
}

// Gives the whole edit set one charge, whatever the elements, or clears it for all of them when
// the input is blank.
void CAtomListCellEdit::EditMMCharge()
{
    double charge = HUGE_VAL;
    if (!ParseOptional(m_Input, charge)) {
        Fail(QString::asprintf("Atom %d, invalid MM charge input:  \"%s\"", m_Tag, qUtf8Printable(m_Input)));
        return;
    }
    if (m_Atom->GetMMCharge() == charge)
        return;
    int changed = 0;
    for (CAtom* atom : m_Set) {
        if (atom->GetMMCharge() == charge)
            continue;
        atom->SetMMCharge(charge, SetByUser, true);
        ++changed;
    }
    m_Outcome.status = (charge == HUGE_VAL ? QString::asprintf("Removing MM charge input for atom %d", m_Tag)
                                           : QString::asprintf("Changing MM charge to %f for atom %d", charge, m_Tag))
                       + Others(changed);
    MMRefresh(changed);
}

// Picks the smallest refresh that covers the edit: one changed atom redraws its cell, several
// redraw the column. For a pending atom, 1 change leaves the molecule unmodified and without an
// undo step, while 3 changes must include listed atoms and so set both.
void CAtomListCellEdit::MMRefresh(int changed)
{
    const bool several = changed > 1;
    m_Outcome.refreshColumn = several;
    m_Outcome.refreshCell = !several;
    m_Outcome.modified = !m_Pending || several;
    m_Outcome.undo = m_Outcome.modified;
}
