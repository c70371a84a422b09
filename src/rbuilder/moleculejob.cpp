// The engine job that runs for a molecule. Jobs are attached by the job
// submission, which comes with the external jobs; until then a molecule
// never has one, and these find nothing to do.

#include "rbuilder/molecule.h"

void CMolecule::DetachJob(bool kill)
{
    if (!m_RunningJob)
        return;
    if (kill) {
        KillJob();
        return;
    }
    // The job runs on; its end no longer reaches this molecule.
    m_RunningJob = nullptr;
}

void CMolecule::KillJob()
{
    if (!m_RunningJob)
        return;
    m_RunningJob = nullptr;
    SetModifying(false, false, false);
    SetAction(DefaultAction, false);
    PostStatusMessage(QString(), 0);
}

bool CMolecule::JobStatusText(QString& text) const
{
    if (!m_RunningJob)
        return false;
    text.clear();
    return true;
}
