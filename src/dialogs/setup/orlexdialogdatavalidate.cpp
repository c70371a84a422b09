// What the settings alone cannot guarantee before a second-engine job is
// written: a keyword line the engine can take, and a job type that fits the
// molecule's "Rxn" flags and its group.

#include "dialogs/setup/orlexdialogdata.h"

#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"

namespace {

// Interactive: OK takes the job for editing by hand, Cancel (or a box
// closed without an answer) refuses it. Otherwise the error box refuses.
bool OrlexValidateRefuseOrAsk(bool interactive, const QString& caption, const QString& question,
                              const QString& error)
{
    // The box's answer is returned as it comes: nothing is corrected here, and the caller passes
    // true on as its own verdict.
    if (interactive)
        return report_warning_mb(caption, question, 3) == MessageBoxOk;
    report_error_mb(caption, error);
    return false;
}

} // namespace

// Returns true when the job may be written. The keyword line is tested first, whatever the job
// type, and then m_jobType picks one test. The interactive flag matters only where the fault is a
// wrong number of reaction coordinates, which the user may set right by hand in the file. A
// refused keyword line or a bad Chain group ends in an error box and false in both modes.
bool COrlexDialogData::ValidateJobType(bool interactive)
{
    // The line is built here rather than taken as it stands: one never built
    // yet is empty without being refused.
    BuildKeywords(false);
    // Empty after a fresh build means the line was refused for its length, so the switch below is
    // never reached with an unusable line.
    if (m_keywordString.isEmpty()) {
        report_error_mb(QStringLiteral("Keyword Line Error"),
                        QStringLiteral("The keyword line is longer than 511 characters."));
        return false;
    }

    // Either pointer may be null: there may be no molecule, or a molecule outside any group. Then
    // geometries is -1 and consistent is false, which fails the Chain test but leaves the other
    // job types to their own rules.
    CMolecule* molecule = Molecule();
    CMolGroup* group = molecule ? molecule->Group() : nullptr;
    const int geometries = group ? group->MoleculeCount() : -1;
    // The test of group comes first so that CheckGeometries is not called through a null pointer.
    // The count passed is that of the whole group.
    const bool consistent = group && group->CheckGeometries(geometries);

    switch (m_jobType) {
    case 4:
        // The coordinate is looked up in the job's own reaction path data, not in the molecule's
        // flags.
        if (m_reactionPath.HasCoordinate())
            return true;
        return OrlexValidateRefuseOrAsk(
            interactive, QStringLiteral("Reaction Path Error"),
            QStringLiteral("This is not a valid Reaction Path job!\n"
                           "Reaction Path jobs require exactly one reaction coordinate.\n"
                           "Select \"Cancel\" and use the Atom List Editor to set exactly\n"
                           "one of the optimization flags to \"Rxn\".\n"
                           "                     -- or --\n"
                           "Select \"OK\" and manually edit the file by setting one of the\n"
                           "optimization flags to -1 and by entering the desired reaction path\n"
                           "values at the bottom of the file."),
            QStringLiteral("This is not a valid Reaction Path job!\n"
                           "Reaction Path jobs require exactly 1 reaction coordinate.\n"
                           "Use the Atom List Editor to set exactly 1 of the optimization\n"
                           "flags to \"Rxn\"."));
    case 8:
        // Both conditions are needed. A group of one molecule fails because 1 > 1 is false, and no
        // group at all fails with -1. Two or more geometries still fail when CheckGeometries finds
        // that they do not match.
        if (geometries > 1 && consistent)
            return true;
        report_error_mb(QStringLiteral("Chain Error"),
                        QStringLiteral("This is not a valid molecule group for a Chain calculation!\n"
                                       "Chain requires a mimimum of two input geometries.  Each input "
                                       "geometry must have\nthe same composition and atom ordering."));
        return false;
    case 9:
        // The grid has two axes, and each needs its coordinate. With only the first one set, the
        // second call returns false and the job goes to the question or the error box.
        if (m_reactionGrid[0].HasCoordinate() && m_reactionGrid[1].HasCoordinate())
            return true;
        return OrlexValidateRefuseOrAsk(
            interactive, QStringLiteral("Reaction Grid Error"),
            QStringLiteral("This is not a valid Reaction Grid job!\n"
                           "Reaction Grid jobs require exactly two reaction coordinates.\n"
                           "Select \"Cancel\" and use the Atom List Editor to set exactly\n"
                           "two of the optimization flags to \"Rxn\".\n"
                           "                     -- or --\n"
                           "Select \"OK\" and manually edit the file by setting two of the\n"
                           "optimization flags to -1."),
            QStringLiteral("This is not a valid Reaction Grid job!\n"
                           "Reaction Grid jobs require exactly two reaction coordinates.\n"
                           "Use the Atom List Editor to set exactly two of the optimization\n"
                           "flags to \"Rxn\"."));
    default:
        // Any other job type must have no flag set to "Rxn", which is stored as a negative number.
        // Without a molecule there is nothing to count and the job passes. A single flagged atom
        // gives a count of 1 and leads to the question or the error.
        if (!molecule || molecule->GetAtomList()->CountNegativeOptFlags() == 0)
            return true;
        return OrlexValidateRefuseOrAsk(
            interactive, QStringLiteral("Job Type Error"),
            QStringLiteral("One or more reaction coordinates are defined for this molecule,\n"
                           "invalidating this job type!  Select \"Cancel\" and use the\n"
                           "Atom List Editor to set exactly zero of the optimization flags to \"Rxn\".\n"
                           "                     -- or --\n"
                           "Select \"OK\" and manually edit the file by setting zero of the\n"
                           "optimization flags to -1."),
            QStringLiteral("One or more reaction coordinates are defined for this molecule,\n"
                           "invalidating this job type!  Use the Atom List Editor to set exactly\n"
                           "zero of the optimization flags to \"Rxn\"."));
    }
}
