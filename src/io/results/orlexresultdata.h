#ifndef VELORIX_IO_RESULTS_ORLEXRESULTDATA_H
#define VELORIX_IO_RESULTS_ORLEXRESULTDATA_H

#include "io/results/resultdata.h"

// The result record of the second engine's files (whose readers are switched
// off in this configuration): heats of formation, solvation values, reaction
// path and grid positions.
class COrlexResultData : public CResultData
{
public:
    COrlexResultData();

    // Charge and multiplicity from the keyword line; for configuration-
    // interaction and open-shell jobs the orbital lists are fitted whatever
    // multiplicity they give.
    void CheckChargeAndMultiplicity() override;

    bool HasRxnPath() const { return orlexJobType == 5 && hasRxnPath; }
    bool HasRxnGrid() const { return orlexJobType == 11 && hasRxnGrid; }
    void SetRxnGridPoint(int ix, int iy, double x, double y);

    // The fields in the order of the engine's records; doubles HUGE_VAL and
    // counts -1 until a reader sets them.
    QString timeStamp;
    int timeStampNumber = 0; // kept with the time stamp; nothing reads it
    double reactionCoordinate = HUGE_VAL;
    double reactionGradient = HUGE_VAL;
    double gradientNorm = HUGE_VAL;
    double heatOfFormation = HUGE_VAL; // kcal/mol
    double solventSurfaceArea = HUGE_VAL;
    double solventPolarizationEnergy = HUGE_VAL;
    double solventCDSFreeEnergy = HUGE_VAL;
    double dielectricConstant = HUGE_VAL;
    double electronicEnergy = HUGE_VAL;
    double coreCoreRepulsion = HUGE_VAL;
    double ionizationPotential = HUGE_VAL;
    double molecularWeight = HUGE_VAL;
    double computationTime = HUGE_VAL;
    double totalComputationTime = HUGE_VAL; // the whole job's elapsed time
    double fractionalOccupation = HUGE_VAL;
    // Codes of the name tables (orlexnames.h).
    int orlexWaveFunction = 0;
    int orlexJobType = 0; // 5 reaction path, 11 reaction grid
    int orlexMethod = 0;
    int orlexSolvation = 0;
    int scfStatus = -1;
    int optimizationStatus = -1;
    int scfCount = -1;
    int optimizationSteps = -1;
    int jobStatus = -1;
    int unstableModes = -1; // the Hessian index
    int unstableModeKind = -1; // 1 estimate, 2 constrained, 3 accurate, 4 ambiguous
    int selectedEigenstate = -1;
    bool gradientIsRMS = false;
    bool hasRxnPath = false;
    bool hasRxnGrid = false;
    bool hasAnnealing = false;
    bool hasHessian = false;
    bool hasChainCoordinate = false;
    bool hasIRCPath = false;
    bool hasSDPath = false;
    int gridIndexX = -1;
    int gridIndexY = -1;
    double gridValueX = HUGE_VAL;
    double gridValueY = HUGE_VAL;
};

#endif
