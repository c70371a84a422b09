#ifndef VELORIX_DIALOGS_SETUP_LAYERMODEL_H
#define VELORIX_DIALOGS_SETUP_LAYERMODEL_H

#include "dialogs/setup/basisdata.h"

#include <QString>

// The model chemistry of one ONIOM layer (or of the whole system without
// ONIOM): a plain record owned by value by the engine job description. The
// multiplicity is kept as two indices, one for each parity of the layer's
// electron count; -1 marks a value not chosen yet.
struct CLayerModel
{
    // Every field to its reset value; the CAS space only with resetCAS.
    void SetLayerDefaults(bool resetCAS);
    bool IsEqual(const CLayerModel& other) const;

    int m_scfConstraint = 0;
    int m_excitedMethod = 0;
    int m_excitedStateTypes = 3;
    bool m_findMoreStates = false;
    int m_stateCount = -1;
    bool m_findStateOfInterest = false;
    int m_rootOfInterest = -1;
    bool m_setStatesPerIrrep = false;
    int m_statesPerIrrep = -1;
    bool m_setInitialCISStates = false;
    int m_initialCISStates = -1;
    bool m_newCIS = false;
    bool m_readAmplitudes = false;
    bool m_saveAmplitudes = false;
    int m_groundStateModel = 11;
    int m_dftMethod = -1;
    int m_compoundModel = -1;
    int m_semiEmpiricalMethod = -1;
    int m_mmModel = -1;
    QString m_externalJob = QStringLiteral("{Unspecified}");
    QString m_customMethod = QStringLiteral("{No Method}");
    int m_customMMModel = -1;
    CBasisData m_basis;
    bool m_qeqAll = false;
    bool m_qeqUntyped = false;
    bool m_qeqUncharged = false;
    bool m_embed = false;
    bool m_sparse = false;
    bool m_mp2AllElectrons = false;
    int m_mp4Triples = 1;
    bool m_mp4AllElectrons = false;
    int m_ccsdTriples = 0;
    bool m_ccsdAllElectrons = false;
    int m_casElectrons = -1;
    int m_casOrbitals = -1;
    bool m_casRFO = false;
    int m_charge = 0;
    int m_oddMultIndex = 0;
    int m_evenMultIndex = 0;
    bool m_useSelectedMOsForCAS = true;
};

#endif
