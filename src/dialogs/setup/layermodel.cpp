/*
 * Resets and compares the model record of one layer. The reset values come from the member
 * initialisers in the header, so a new field is reset without a change here, whereas IsEqual names
 * each field and has to be extended by hand.
 */
#include "dialogs/setup/layermodel.h"

void CLayerModel::SetLayerDefaults(bool resetCAS)
{
    // A default-constructed record carries every reset value.
    const CLayerModel fresh;
    // The four active space settings are copied out first, because the assignment below overwrites
    // the whole record.
    const int casElectrons = m_casElectrons;
    const int casOrbitals = m_casOrbitals;
    const bool casRFO = m_casRFO;
    const bool useSelected = m_useSelectedMOsForCAS;
    *this = fresh;
    if (!resetCAS) {
        m_casElectrons = casElectrons;
        m_casOrbitals = casOrbitals;
        m_casRFO = casRFO;
        m_useSelectedMOsForCAS = useSelected;
    }
}

bool CLayerModel::IsEqual(const CLayerModel& o) const
{
    // A field left out of this list could change without the two records counting as different.
    // The comparison is exact: a stored value counts even when the switch that goes with it is
    // off, as with m_stateCount and m_findMoreStates.
    return m_scfConstraint == o.m_scfConstraint && m_excitedMethod == o.m_excitedMethod
           && m_excitedStateTypes == o.m_excitedStateTypes && m_findMoreStates == o.m_findMoreStates
           && m_stateCount == o.m_stateCount && m_findStateOfInterest == o.m_findStateOfInterest
           && m_rootOfInterest == o.m_rootOfInterest && m_setStatesPerIrrep == o.m_setStatesPerIrrep
           && m_statesPerIrrep == o.m_statesPerIrrep && m_setInitialCISStates == o.m_setInitialCISStates
           && m_initialCISStates == o.m_initialCISStates && m_newCIS == o.m_newCIS
           && m_readAmplitudes == o.m_readAmplitudes && m_saveAmplitudes == o.m_saveAmplitudes
           && m_groundStateModel == o.m_groundStateModel && m_dftMethod == o.m_dftMethod
           && m_compoundModel == o.m_compoundModel && m_semiEmpiricalMethod == o.m_semiEmpiricalMethod
           && m_mmModel == o.m_mmModel && m_externalJob == o.m_externalJob && m_customMethod == o.m_customMethod
           && m_customMMModel == o.m_customMMModel && m_basis.IsEqual(o.m_basis) && m_qeqAll == o.m_qeqAll
           && m_qeqUntyped == o.m_qeqUntyped && m_qeqUncharged == o.m_qeqUncharged && m_embed == o.m_embed
           && m_sparse == o.m_sparse && m_mp2AllElectrons == o.m_mp2AllElectrons
           && m_mp4Triples == o.m_mp4Triples && m_mp4AllElectrons == o.m_mp4AllElectrons
           && m_ccsdTriples == o.m_ccsdTriples && m_ccsdAllElectrons == o.m_ccsdAllElectrons
           && m_casElectrons == o.m_casElectrons && m_casOrbitals == o.m_casOrbitals && m_casRFO == o.m_casRFO
           && m_charge == o.m_charge && m_oddMultIndex == o.m_oddMultIndex
           && m_evenMultIndex == o.m_evenMultIndex && m_useSelectedMOsForCAS == o.m_useSelectedMOsForCAS;
}
