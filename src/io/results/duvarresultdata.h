#ifndef VELORIX_IO_RESULTS_DUVARRESULTDATA_H
#define VELORIX_IO_RESULTS_DUVARRESULTDATA_H

#include "io/results/nmrdata.h"
#include "io/results/resultdata.h"

// The result record of the engine's files: job texts (Link 0, charge and
// multiplicity, method, basis), energies of optimisation, scan, reaction-path
// and trajectory points, density flags, symbolic variables, NMR shieldings
// and the scan coordinates of the point.
class CDuvarResultData : public CResultData
{
public:
    CDuvarResultData();
    ~CDuvarResultData() override;

    // Charge and multiplicity from the file's line; the orbital lists are
    // then fitted to them (frozen core) or dropped with a warning.
    void CheckChargeAndMultiplicity() override;
    bool UnitsAreBohr() const override;
    bool UnitsAreRadians() const override;

    bool HasScan() const { return hasScan; }
    bool HasScanGrid() const { return hasScanGrid; }
    bool IsONIOM() const;

    // Scan coordinates i = 0 .. NumScanVar() - 1; out of range the getters
    // give -1 or HUGE_VAL and the setters change nothing, both with a warning
    // on the debug output.
    int NumScanVar() const { return numScanVar; }
    bool ScanUsesCoordinate() const { return scanUsesCoordinate; }
    void SetNumScanVar(int n);
    int ScanIndex(int i) const;
    int ScanNumSteps(int i) const;
    double ScanValue(int i) const;
    double StepSize(int i) const;
    void SetScanData(int i, double value, int numSteps, double stepSize);
    void SetScanPoint(int i, int index, double value);
    void SetScanGridPoint(int ix, int iy, double x, double y);

    QString link0;
    QString chargeAndMultiplicity;
    QString energyLabel;
    QString cpuTime;
    QString method;
    QString basisSet;
    int jobType = 0;
    int spinDensities = 0;
    int totalDensities = 0;
    int mmForceField = -1;
    int trajectoryNumber = -1;
    double energy = HUGE_VAL;
    double time = HUGE_VAL;
    double seriesCoordinate = HUGE_VAL;
    double nuclearKineticEnergy = HUGE_VAL;
    double electronicKineticEnergy = HUGE_VAL;
    double totalEnergy = HUGE_VAL;
    double totalAngularMomentum = HUGE_VAL;
    double alphaConservation = HUGE_VAL;
    double alphaIdempotencyAverage = HUGE_VAL;
    double alphaIdempotencyRMS = HUGE_VAL;
    double betaConservation = HUGE_VAL;
    double betaIdempotencyAverage = HUGE_VAL;
    double betaIdempotencyRMS = HUGE_VAL;
    double velocityAutocorrelation = HUGE_VAL;
    double rmsGradientNorm = HUGE_VAL;
    bool hasZMatrixScan = false;
    bool hasNMRData = false;
    bool hasOptimization = false;
    bool hasScan = false;
    bool hasIRC = false;
    bool hasGIAODensity = false;
    std::unique_ptr<CNamedValueTable> variables;
    std::unique_ptr<CNamedValueTable> constants;
    // Variables (upper case) that more than one coordinate of the molecule
    // section uses. The atoms keep values only, so a written job gives each
    // coordinate a variable of its own; the user is told so.
    QStringList sharedVariables;
    std::unique_ptr<NmrData> nmrData;
    bool scanUsesCoordinate = false;
    int numScanVar = 0;
    std::vector<int> scanIndex;
    std::vector<int> scanNumSteps;
    std::vector<double> scanValue;
    std::vector<double> scanStepSize;
    bool hasScanGrid = false;

private:
    bool IsScanIndexValid(int i, const char* operation) const;
};

#endif
