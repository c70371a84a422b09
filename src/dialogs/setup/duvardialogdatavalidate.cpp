// What the settings alone cannot guarantee before a job is written: enough
// structures for a QST search, something to scan, and a command for every
// external-job layer.

#include "dialogs/setup/duvardialogdata.h"

#include "main/groups/molgroup.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"

namespace {

// True on the user's OK; a box closed without an answer is Cancel.
bool AskOkOrCancel(const QString& caption, const QString& text)
{
    return report_warning_mb(caption, text, 3) == MessageBoxOk;
}

} // namespace

// Checks run in order and the first refusal returns false. A true result may come with a changed
// m_tsMethod, since the user can accept another method on the way.
bool CDuvarDialogData::Validate(bool forEdit)
{
    bool twoOK = false;
    bool threeOK = false;
    bool hasScanCoordinate = false;
    CMolecule* molecule = Molecule();
    CMolGroup* group = molecule ? molecule->Group() : nullptr;
    // Without a molecule or group all three flags stay false, so a QST job is offered TS (Berny)
    // and a redundant coordinate scan is refused.
    if (group) {
        twoOK = group->CheckGeometries(2);
        threeOK = group->CheckGeometries(3);
        hasScanCoordinate = molecule->GetModRedundant() && molecule->GetModRedundant()->HasScan();
    }

    if (m_jobType == 1 || m_jobType == 3) {
        // The new method is held apart until the question is answered, so Cancel returns with
        // m_tsMethod unchanged.
        int newMethod = m_tsMethod;
        // For methods 2 and 3 the number is also the count of matching structures needed. A QST2
        // job with three of them is offered QST3 before TS (Berny) is considered.
        if (m_tsMethod == 2 && !twoOK) {
            const QString caption = QStringLiteral("Invalid QST2 job");
            if (threeOK) {
                if (!AskOkOrCancel(caption, QStringLiteral("QST2 requires exactly two molecules of identical "
                                                           "composition.\nThree molecules detected.  Switch to "
                                                           "QST3 with third molecule\nbeing the guess transition "
                                                           "state?")))
                    return false;
                newMethod = 3;
                // The third structure becomes the transition state guess, as the question has just
                // told the user.
                m_tsGuessGeometry = 3;
            } else {
                if (!AskOkOrCancel(caption, QStringLiteral("QST2 requires exactly two molecules of identical "
                                                           "composition.\nSwitch to TS (Berny) method instead?")))
                    return false;
                // Method 1 is TS (Berny), the choice left when neither two nor three matching
                // structures are available.
                newMethod = 1;
            }
        } else if (m_tsMethod == 3 && !threeOK) {
            const QString caption = QStringLiteral("Invalid QST3 job");
            if (twoOK) {
                if (!AskOkOrCancel(caption, QStringLiteral("QST3 requires exactly three molecules of identical "
                                                           "composition.\nOnly two molecules detected.  Switch to "
                                                           "QST2?")))
                    return false;
                newMethod = 2;
            } else {
                if (!AskOkOrCancel(caption, QStringLiteral("QST3 requires exactly three molecules of identical "
                                                           "composition.\nSwitch to TS (Berny) method instead?")))
                    return false;
                newMethod = 1;
            }
        }
        // Listeners are told only of a real change. Control then goes on to the external job
        // check, and an accepted switch stays in place even if that check fails.
        if (newMethod != m_tsMethod) {
            m_tsMethod = newMethod;
            emit dataChanged();
            emit dataUpdated();
        }
    } else if (m_jobType == 5) {
        // Only scan method 2, the one SetScanJob selects, takes its scan coordinates from the
        // molecule's redundant coordinate list.
        if (m_scanMethod == 2 && !hasScanCoordinate) {
            report_error_mb(QStringLiteral("Redundant Coordinate Scan Error"),
                            tr("Scan requires at least one scan coordinate!\nUse Redundant Coord Editor "
                               "to add one or more scan\ncoordinate(s)."));
            return false;
        }
        // Methods 0 and 1 need scan variables typed into the job file. They pass only when the
        // file is about to be edited and the user agrees; otherwise they are refused without a
        // question.
        if (m_scanMethod == 0 || m_scanMethod == 1) {
            if (forEdit) {
                if (!AskOkOrCancel(QStringLiteral("Scan Message"),
                                   tr("Scan requires additional input. You must add\nscanning variable data to "
                                      "the Korvane job file.\nConsult your Korvane Reference Manual for "
                                      "details.\n\nHit \"OK\" to manually edit the file.")))
                    return false;
            } else {
                report_error_mb(QStringLiteral("Scan Error"),
                                tr("Scan requires additional input. You must add\nscanning variable data to the "
                                   "Korvane job file.\nHit \"OK\" and then choose \"Edit...\" to manually edit "
                                   "job."));
                return false;
            }
        }
    }

    // Applies to every job type, so it stands after the branches above. Layers the route leaves
    // out do not count.
    if (!ExternalJobsSpecified()) {
        report_error_mb(QStringLiteral("External Job Not Specified"),
                        tr("The script and any additional options must\nbe specified for an external job."));
        return false;
    }
    return true;
}
