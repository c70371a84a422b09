// The calculation setup pushed into the molecule's orbital data.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/modialog.h"
#include "dialogs/setup/duvardialogdata.h"

void CMolecule::PushSetupToOrbitals()
{
    const CDuvarDialogData* job = GetDuvarDialogData();
    if (!job || !m_MOData || !m_MOData->HasMOs() || m_MOData->SourceType() != 1) {
        // Nothing to push: an open orbital editor shows the setup's values.
        if (CMODialog* dialog = MODialog())
            dialog->UpdateAll(true);
        return;
    }
    // Read once, before the first change: each change signals, and the setup
    // then refreshes itself from the orbitals, which would overwrite the
    // charge, multiplicity and active space just chosen.
    const int electrons = m_ElectronCount - job->Charge();
    const int multiplicity = job->Multiplicity();
    const bool unrestricted = job->IsUnrestricted();
    const bool useSelected = job->UseSelectedMOsForCAS();
    const int casElectrons = job->m_layer[0].m_casElectrons;
    const int casOrbitals = job->m_layer[0].m_casOrbitals;
    m_MOData->SetOpenShell(unrestricted);
    m_MOData->SetElectronCount(electrons, true);
    // A count the orbitals could not take leaves the old parity, and a spin
    // of the other parity would take an electron out of a closed shell.
    if (m_MOData->ElectronCount(true) == electrons)
        m_MOData->SetMultiplicity(multiplicity);
    if (useSelected)
        m_MOData->SelectActiveSpace(casElectrons, casOrbitals);
}

void CMolecule::SelectSetupActiveSpace()
{
    const CDuvarDialogData* job = GetDuvarDialogData();
    if (!m_UndoSnapshot && job && m_MOData && m_MOData->SourceType() == 1 && job->UseSelectedMOsForCAS()
        && m_MOData->WfnType() == 1 && m_MOData->SelectedMOCount() == 0
        && m_MOData->SelectedElectronCount() == 0)
        m_MOData->SelectActiveSpace(job->m_layer[0].m_casElectrons, job->m_layer[0].m_casOrbitals);
}
