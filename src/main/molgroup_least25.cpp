// The group checks a multi-geometry engine job needs of its molecules.
#include "main/molgroup.h"

#include "rbuilder/atomlist.h"
#include "rbuilder/molecule.h"
#include "utils/error.h"

#include <algorithm>
#include <memory>

// Counts of 3, 5 and 4 give 5 when differences are allowed; otherwise the loop stops at the second
// molecule with -1. The first molecule is the yardstick for all the others.
int CMolGroup::NumAtoms(bool allowDifferent) const
{
    int largest = 0;
    for (int i = 0; i < MoleculeCount(); ++i) {
        const int count = MoleculeAt(i)->GetAtomList()->Count();
        if (!allowDifferent && i > 0 && count != MoleculeAt(0)->GetAtomList()->Count())
            return -1;
        largest = std::max(largest, count);
    }
    return largest;
}

bool CMolGroup::CheckGeometries(int expected, bool* flag, QString* message)
{
    // An empty problem text means success so far; it also ends the loop below at the first
    // mismatch.
    QString problem;
    if (MoleculeCount() != expected) {
        problem = QString::asprintf("Molecule group does not have %d geometries", expected);
    } else if (expected != 1) {
        // A group of exactly one expected molecule has nothing to compare and passes at once. The
        // atom count is tested before the element order, so a differing count gets its own
        // message.
        const CAtomList* first = MoleculeAt(0)->GetAtomList();
        for (int i = 1; i < MoleculeCount() && problem.isEmpty(); ++i) {
            const CAtomList* atoms = MoleculeAt(i)->GetAtomList();
            if (atoms->Count() != first->Count()) {
                problem = QStringLiteral("Not all molecules of the group have the same number of atoms");
            } else if (!atoms->HasSameElements(*first)) {
                problem = QStringLiteral("Not all molecules of the group have the same atom list order");
            } else if (flag && !*flag) {
                // The trial runs on a copy, so the molecule's own atom list stays as it is. A
                // failure is reported and sets the flag, which stops further trials, but it does
                // not make the check fail.
                CAtomList copy(*atoms);
                if (std::unique_ptr<CError> error = copy.UpdateInternalCoordinateData(false, 0, -1, 180.0, false)) {
                    error->Report();
                    *flag = true;
                }
            }
        }
    }
    if (problem.isEmpty())
        return true;
    // The message is written only on failure and may be null when the caller needs just the
    // result.
    if (message)
        *message = problem;
    return false;
}
