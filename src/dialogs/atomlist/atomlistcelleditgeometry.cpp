// Cell edits that move atoms or rewire their Z-matrix rows: the NA, NB and NC
// references, the bond, angle and dihedral values, and the Cartesian and
// fractional coordinates.

#include "dialogs/atomlist/atomlistcelledit.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"
#include "utils/text/textlist.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The pending atom joins the list last, so its rows count it as the next tag.
int TagOf(const CAtomList& list, const CAtom* atom)
{
    // With 12 atoms in the list the pending atom counts as 13, so the tag checks below let its row
    // refer to atoms 1 to 12.
    return atom == list.PendingAtom() ? list.Count() + 1 : atom->Tag();
}

// Hands back the slot itself, so callers can read, assign or swap it in place. Position 0 is the
// row's own atom and 1 to 3 are NA, NB and NC; anything above 3 also lands on NC, so callers keep
// to 0 to 3.
CAtom*& Reference(CInternalCoord& row, int position)
{
    switch (position) {
    case 0:
        return row.m_Atom;
    case 1:
        return row.m_NA;
    case 2:
        return row.m_NB;
    default:
        return row.m_NC;
    }
}

// Whether the atom's row defines the value of a kind: 0 bond, 1 angle,
// 2 dihedral (which must also be measurable).
bool HasInternalValue(const CAtomList& list, const CAtom* atom, int kind)
{
    const CInternalCoord& row = atom->GetInternalCoord();
    // The first atom has no internal values, the second only a bond, the third a bond and an
    // angle. With kind + 2 a bond needs tag 2 or more, an angle 3 and a dihedral 4.
    if (TagOf(list, atom) < kind + 2 || !row.m_Atom || !row.m_NA)
        return false;
    if (kind >= 1 && !row.m_NB)
        return false;
    // HUGE_VAL is the measured value of a dihedral that its four atoms do not define, so such a
    // row counts as having none.
    return kind < 2 || (row.m_NC && row.MeasuredValue(2) != HUGE_VAL);
}

bool ParseNumber(const QString& input, double& value)
{
    bool ok = false;
    value = input.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

// Sets one reference of the edited row and of the other rows in the edit set. The input is checked
// first against the edited atom and then against the lowest tag in the set; the new rows are built
// as copies and stored together at the end.
void CAtomListCellEdit::EditReference()
{
    // Columns 11, 12 and 13 give positions 1, 2 and 3, the numbering that Reference uses.
    const int position = m_Col - 10;
    const char* name = position == 1 ? "NA" : position == 2 ? "NB" : "NC";
    const char* coordinate = position == 1 ? "bond" : position == 2 ? "angle" : "dihedral";
    const int tag = TagOf(*m_List, m_Atom);
    // Atom 2 may have an NA (2 > 1) but no NB (2 <= 2), since a row refers only to atoms before
    // it. The edited atom gets an error for this, while other rows of the set are dropped silently
    // below.
    if (tag <= position) {
        Fail(QString::asprintf("Invalid %s change for atom %d:  \"%s\".  Atom has no Z-Matrix %s coordinate", name, tag,
                               qUtf8Printable(m_Input), coordinate));
        return;
    }
    m_Set.erase(std::remove_if(m_Set.begin(), m_Set.end(),
                               [this, position](const CAtom* atom) { return TagOf(*m_List, atom) <= position; }),
                m_Set.end());
    // One reference has to suit all rows, and each row may name only atoms with lower tags. For
    // rows 5, 8 and 12 the limit is 5, so the input may run from 1 to 4.
    int smallest = tag;
    for (const CAtom* atom : m_Set)
        smallest = std::min(smallest, TagOf(*m_List, atom));

    bool ok = false;
    const int reference = m_Input.toInt(&ok);
    if (!ok) {
        Fail(QString::asprintf("Invalid %s change for atom %d:  \"%s\".  Valid %s input is an integer in the range:  "
                               "[1, %d]",
                               name, tag, qUtf8Printable(m_Input), name, smallest - 1));
        return;
    }
    // Entering the reference the row already has ends quietly before the range check. With rows 5
    // and 8 selected and 6 as the NA of atom 8, typing 6 again there is no error, although 6 is
    // out of range for row 5.
    CInternalCoord own = m_Atom->GetInternalCoord();
    if (Reference(own, position) && Reference(own, position)->Tag() == reference)
        return;
    if (reference < 1 || reference >= smallest) {
        Fail(QString::asprintf("Invalid %s change for atom %d:  \"%d\".  A valid %s is in the range:  [1, %d]", name,
                               tag, reference, name, smallest - 1));
        return;
    }
    CAtom* target = m_List->AtomByTag(reference);

    // Every row is checked before any is stored, so a refused change leaves
    // all of them as they were.
    std::vector<std::pair<CAtom*, CInternalCoord>> changes;
    for (CAtom* atom : m_Set) {
        CInternalCoord row = atom->GetInternalCoord();
        if (Reference(row, position) == target)
            continue;
        // The copy's own slot is set before IndexOf searches it and UpdateFromGeometry works from
        // it.
        row.m_Atom = atom;
        // A row must not name the same atom twice, so a target already held in another slot trades
        // places with the old reference. A row with NA 4, NB 2 and NC 1 whose NA is set to 2
        // becomes NA 2, NB 4, NC 1.
        const int held = row.IndexOf(target);
        if (held >= 0 && held != position)
            std::swap(Reference(row, held), Reference(row, position));
        else
            Reference(row, position) = target;
        if (!row.UpdateFromGeometry()) {
            Fail(QString::asprintf("Invalid %s change for atom %d:  \"%d\".  Leads to undefined Z-Matrix coordinate(s).",
                                   name, TagOf(*m_List, atom), reference));
            return;
        }
        changes.emplace_back(atom, row);
    }
    for (const auto& change : changes)
        change.first->SetInternalCoord(change.second);

    m_Outcome.status =
        QString::asprintf("Changing %s to %d for atom %d", name, reference, tag) + Others(int(m_Set.size()));
    // With the pending atom alone in the set no listed atom has changed, so redrawing its row is
    // enough; otherwise the molecule's own rows changed and need an undo step.
    if (m_Pending && m_Set.size() == 1)
        m_Outcome.refreshRow = true;
    else
        Changed();
}

// Sets a bond, angle or dihedral by moving atoms through the molecule. Other atoms of the set that
// lack the value or already have it are passed over without a message; only the edited atom is
// reported for lacking it. The pending atom takes its own path, which leaves the rest of the set
// alone.
void CAtomListCellEdit::EditInternalValue()
{
    // Columns 14, 15 and 16 give kinds 0, 1 and 2, which also index the message tables.
    const int kind = m_Col - 14;
    const int tag = TagOf(*m_List, m_Atom);
    const QByteArray input = m_Input.toUtf8();
    static const char* const missing[3] = {
        "Invalid Z-Matrix bond coordinate change for atom %d:  \"%s\".  Atom has no Z-Matrix bond coordinate",
        "Atom %d, invalid angle coordinate change:  \"%s\".  Atom has no angle coordinate",
        "Atom %d, invalid dihedral coordinate change:  \"%s\".  Atom has no valid dihedral coordinate",
    };
    static const char* const notNumber[3] = {
        "Invalid Z-Matrix bond coordinate change for atom %d:  \"%s\".  Valid Z-Matrix bond coordinate input is a "
        "positive number",
        "Atom %d, invalid angle coordinate change:  \"%s\".  Valid angle coordinate input is a number",
        "Atom %d, invalid dihedral coordinate change:  \"%s\".  Valid dihedral coordinate input is a number",
    };
    if (!HasInternalValue(*m_List, m_Atom, kind)) {
        Fail(QString::asprintf(missing[kind], tag, input.constData()));
        return;
    }
    double value = 0.0;
    // Only a bond has a sign limit: 0 and negative lengths are refused, while angles and dihedrals
    // pass here with any finite number.
    if (!ParseNumber(m_Input, value) || (kind == 0 && !(value > 0.0))) {
        Fail(QString::asprintf(notNumber[kind], tag, input.constData()));
        return;
    }
    const double old = m_Atom->GetInternalCoord().MeasuredValue(kind);
    if (old == value)
        return;
    if (m_Pending) {
        EditPendingInternalValue(kind, value);
        return;
    }

    int changed = 0;
    // One reference for the whole edit, brought up to date atom by atom.
    const CSymmetryReferenceHold hold(m_Molecule);
    for (CAtom* atom : m_Set) {
        if (!HasInternalValue(*m_List, atom, kind))
            continue;
        // The row is measured anew in each pass, because moving an earlier atom of the set can
        // have changed this atom's value.
        const CInternalCoord& row = atom->GetInternalCoord();
        if (row.MeasuredValue(kind) == value)
            continue;
        // NB and NC may be null here for the lower kinds. HasInternalValue has checked the
        // references its kind needs, and the branches below pass on only those.
        const CRepAtom self{ atom }, na{ row.m_NA }, nb{ row.m_NB }, nc{ row.m_NC };
        std::unique_ptr<CError> error;
        if (kind == 0)
            error = m_Molecule->ChangeBondLength(value, self, na, 1, 2, false);
        else if (kind == 1)
            error = m_Molecule->ChangeBondAngle(value, self, na, nb, 1, 2, 2, nullptr, false);
        else
            error = m_Molecule->ChangeDihedral(value, self, na, nb, nc, 2, 3, false);
        // The first refusal ends the loop, so later atoms of the set keep their positions.
        if (error) {
            Fail(error->GetFullText());
            break;
        }
        ++changed;
    }
    // Atoms moved before a refusal stay moved: record them as a step of
    // their own, also when the refusal is what the user reads.
    if (changed > 0)
        Changed();
    if (!m_Outcome.error.isEmpty())
        return;
    static const char* const names[3] = { "bond", "angle", "dihedral" };
    m_Outcome.status = QString::asprintf("Changing Z-Matrix %s coordinate from %f to %f for atom %d", names[kind], old,
                                         value, tag)
                       + Others(changed);
}

// Moves the pending atom by writing its internal coordinates and placing it from them, without the
// molecule's change calls. If the placement fails or gives a coordinate that is not finite, both
// the old row and the old position are put back.
void CAtomListCellEdit::EditPendingInternalValue(int kind, double value)
{
    const CInternalCoord old = m_Atom->GetInternalCoord();
    // The numbers are copied out, because the placement overwrites the atom's position and a
    // refusal has to restore it.
    const double* p = m_Atom->Position();
    const double position[3] = { p[0], p[1], p[2] };

    // The cells show the values measured from the current position; the
    // others keep those while the edited one changes.
    CInternalCoord row = old;
    row.m_Atom = m_Atom;
    row.m_BondLength = row.MeasuredValue(0);
    row.m_Angle = row.MeasuredValue(1);
    row.m_ThirdValue = row.MeasuredValue(2);
    (kind == 0 ? row.m_BondLength : kind == 1 ? row.m_Angle : row.m_ThirdValue) = value;
    m_Atom->SetInternalCoord(row);
    const std::unique_ptr<CError> error = m_Atom->PlaceFromInternalCoord();
    const double* placed = m_Atom->Position();
    if (error || !std::isfinite(placed[0]) || !std::isfinite(placed[1]) || !std::isfinite(placed[2])) {
        m_Atom->SetInternalCoord(old);
        m_Atom->SetPosition(position);
        static const char* const names[3] = { "bond", "angle", "dihedral" };
        Fail(QString::asprintf("Invalid Z-Matrix %s coordinate change for atom %d:  \"%f\".  Leads to undefined "
                               "Z-Matrix coordinate(s).",
                               names[kind], TagOf(*m_List, m_Atom), value));
        return;
    }
    m_Outcome.refreshRow = true;
}

// Sets one Cartesian component and keeps the other two. Columns 17, 18 and 19 give axes 0, 1 and
// 2, and adding the axis to 'X' gives the letter for the messages.
void CAtomListCellEdit::EditCartesian()
{
    const int axis = m_Col - 17;
    const char letter = char('X' + axis);
    double value = 0.0;
    if (!ParseNumber(m_Input, value)) {
        Fail(QString::asprintf("Atom %d, invalid Cartesian %c coordinate change:  \"%s\".  Valid Cartesian %c "
                               "coordinate input is a number",
                               m_Tag, letter, qUtf8Printable(m_Input), letter));
        return;
    }
    const double old = m_Atom->Position()[axis];
    if (old == value)
        return;
    // The pending atom is set directly and alone: MoveAtomTo is kept for the atoms of the edit
    // set, and no undo step is asked for.
    if (m_Pending) {
        double position[3] = { m_Atom->Position()[0], m_Atom->Position()[1], m_Atom->Position()[2] };
        position[axis] = value;
        m_Atom->SetPosition(position);
        m_Outcome.refreshRow = true;
        return;
    }
    int changed = 0;
    // Held for the whole loop, as in EditInternalValue, so the moves of one edit share one
    // symmetry reference.
    const CSymmetryReferenceHold hold(m_Molecule);
    for (CAtom* atom : m_Set) {
        double position[3] = { atom->Position()[0], atom->Position()[1], atom->Position()[2] };
        if (position[axis] == value)
            continue;
        position[axis] = value;
        m_Molecule->MoveAtomTo(atom, position[0], position[1], position[2]);
        ++changed;
    }
    m_Outcome.status =
        QString::asprintf("Changing Cartesian %c coordinate from %f to %f for atom %d", letter, old, value, m_Tag)
        + Others(changed);
    Changed();
}

// Sets one fractional component by shifting each atom along the cell. Columns 21, 22 and 23 give
// axes 0, 1 and 2, labelled a, b and c.
void CAtomListCellEdit::EditFractional()
{
    const int axis = m_Col - 21;
    const char letter = char('a' + axis);
    const CPBCData* cell = m_Molecule->GetPBCData();
    // Axis c is number 2 and needs three lattice vectors, so a cell with two accepts edits of a
    // and b but refuses c.
    if (!cell || cell->LatticeDimension() < axis + 1) {
        Fail(QString::asprintf("Atom %d, invalid fractional coordinate %c change:  \"%s\".  The cell has no lattice "
                               "vector %c",
                               m_Tag, letter, qUtf8Printable(m_Input), letter));
        return;
    }
    double value = 0.0;
    if (!ParseNumber(m_Input, value)) {
        bool ok = false;
        value = ParseFraction(m_Input, &ok);
        if (!ok) {
            Fail(QString::asprintf("Atom %d, invalid fractional coordinate %c change:  \"%s\".  Valid fractional "
                                   "coordinate input is a number or a fraction",
                                   m_Tag, letter, qUtf8Printable(m_Input)));
            return;
        }
    }
    double own[3] = { 0.0, 0.0, 0.0 };
    cell->CartesianToFractional(m_Atom->Position(), own, false);
    const double old = own[axis];
    if (old == value)
        return;

    std::vector<CAtom*> atoms = m_Set;
    // A pending atom is edited alone, whatever else is selected, so the set is replaced by that
    // one atom.
    if (m_Pending)
        atoms = { m_Atom };
    int changed = 0;
    const CSymmetryReferenceHold hold(m_Molecule);
    for (CAtom* atom : atoms) {
        double from[3] = { 0.0, 0.0, 0.0 };
        cell->CartesianToFractional(atom->Position(), from, false);
        if (from[axis] == value)
            continue;
        double to[3] = { from[0], from[1], from[2] };
        to[axis] = value;
        double start[3], end[3];
        cell->FractionalToCartesian(from, start, false);
        cell->FractionalToCartesian(to, end, false);
        const double* p = atom->Position();
        // The atom moves by the difference of two converted points rather than to the converted
        // target, so what the conversion there and back does not reproduce stays in the position.
        // If x is 2.01, start 2.00 and end 3.50, the new x is 3.51.
        const double position[3] = { p[0] + end[0] - start[0], p[1] + end[1] - start[1], p[2] + end[2] - start[2] };
        if (m_Pending)
            atom->SetPosition(position);
        else
            m_Molecule->MoveAtomTo(atom, position[0], position[1], position[2]);
        ++changed;
    }
    if (changed == 0)
        return;
    m_Outcome.status = QString::asprintf("Changing fractional coordinate %c from %f to %f for atom %d", letter, old,
                                         value, m_Tag)
                       + Others(changed);
    if (m_Pending)
        m_Outcome.refreshRow = true;
    else
        Changed();
}
