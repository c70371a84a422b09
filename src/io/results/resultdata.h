#ifndef VELORIX_IO_RESULTS_RESULTDATA_H
#define VELORIX_IO_RESULTS_RESULTDATA_H

#include "io/connection/connection.h"
#include "io/results/uvvistable.h"
#include "io/results/vibdata.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

class CAtomList;
class CDuvarResultData;
class CMOList;
class COrlexResultData;
class CPBCData;
class JFile;

// What a file says about one structure beyond its bare atoms: job texts,
// charge and multiplicity, charges, dipole, orbital lists, excited states and
// vibration sets. Made by a connection, one per structure, and owned by it
// until a molecule takes it over; HUGE_VAL marks an unset real value. The
// engine records (CDuvarResultData, COrlexResultData) add their own fields.
class CResultData
{
public:
    CResultData();
    virtual ~CResultData();
    CResultData(const CResultData&) = delete;
    CResultData& operator=(const CResultData&) = delete;

    virtual void CheckChargeAndMultiplicity() {}
    virtual CUVVisTable* UVVisData() const { return uvVisTable.get(); }
    // Replaces the table by n default rows (none for n <= 0).
    virtual void AllocUVVisData(int n);
    virtual bool UnitsAreBohr() const { return false; }
    virtual bool UnitsAreRadians() const { return false; }

    CDuvarResultData* AsDuvarResultData();
    const CDuvarResultData* AsDuvarResultData() const;
    COrlexResultData* AsOrlexResultData();
    const COrlexResultData* AsOrlexResultData() const;
    CConnection* Connection() const { return connection; }
    // Sets the connection the record came from (null when released). A record
    // that leaves its connection leaves the connection's array too, so that
    // the connection never keeps a pointer to a record it no longer knows.
    void SetConnection(CConnection* owner);
    QString Title() const { return title; }

    // Vibration sets of isotopologue 0 and of the others; null out of range.
    int VibDataCount() const { return int(vibDataSets.size()); }
    CVibData* VibData(int i) const;
    CVibData* IsotopologueVibData(int i) const;

    // Questions to the connection; false, empty, 0 or null without one.
    bool FileExists() const;
    bool CanViewFile() const;
    bool CanStreamFile() const;
    bool HasRelatedFiles() const;
    QStringList RelatedFiles() const;
    bool IsTempFile() const;
    bool HasTempFiles() const;
    QStringList TempFiles() const;
    QString FileName(bool fullPath) const;
    QString FilePath() const;
    int FileType() const;
    JFile* File() const;

    // Predicates of menu entries, plots and dialogs.
    bool HasCharges() const;
    bool HasDipoleMoment() const { return dipoleMagnitude != HUGE_VAL; }
    bool HasDipoleVector() const;
    bool NeedsVibScan() const { return vibState == 2; }
    bool HasVibrations() const { return vibState == 1 && !vibDataSets.empty(); }
    bool HasIncidentFrequencySets() const;
    bool HasUVVis() const { return hasExcitedStates && uvVisTable; }
    bool HasOptimization() const;
    bool HasIRC() const;
    bool HasTrajectory() const;
    bool HasSDPath() const;
    bool HasAnnealing() const;
    bool HasChainCoordinate() const;
    bool HasSummary() const;
    bool CanMakeSurfaces() const;

    // Vibration sets (see resultdatavib.cpp for the list layout).
    void ResetVibData(int atomCount, int sourceCode);
    void SetIncidentFrequencies(const std::vector<double>& frequencies, int atomCount, int sourceCode);
    void DropStaticLimitSet();
    void AddIsotopologueIncidentSets(const std::vector<double>& frequencies, int atomCount, int maxIsotopologues,
                                     bool baseStored, int sourceCode);
    void AddIsotopologueBaseSet(std::unique_ptr<CVibData> set);
    int IncidentSetsPerIsotopologue() const;
    bool HasIsotopologueIncidentSets() const;
    void PruneIsotopologueSets();

    std::unique_ptr<CAtomList> atomList;
    QPointer<CConnection> connection; // not owned; cleared when it goes
    int resultType = 0; // 0 plain, 1 CDuvarResultData, 2 COrlexResultData
    QString comment;
    QString route;
    QString pointGroup;
    bool hasCoulsonCharges = false;
    bool hasMullikenCharges = false;
    bool hasAPTCharges = false;
    bool hasESPCharges = false;
    bool hasNBOCharges = false;
    bool hasMMCharges = false;
    bool hasAIMCharges = false;
    int vibState = 0; // 0 none, 1 read, 2 to be computed by the frequency utility
    int numVibModes = 0; // modes read
    bool hasExcitedStates = false;
    bool hasSurfaceData = false;
    int numElectrons = 0;
    int numAlphaElectrons = 0;
    int numBetaElectrons = 0;
    int numOpenShellOrbitals = 0;
    int numClosedShellOrbitals = 0;
    int numBasisFunctions = 0;
    int moCoefficientFlags = 0;
    bool isOpenShell = false;
    int structureNumber = 0;
    QString modRedundantInput;
    QString additionalInput;
    std::unique_ptr<CPBCData> pbcData;
    std::unique_ptr<CMOList> alphaMOs;
    std::unique_ptr<CMOList> betaMOs;
    std::array<double, 3> dipole{{HUGE_VAL, HUGE_VAL, HUGE_VAL}};
    double dipoleMagnitude = HUGE_VAL;
    std::array<double, 3> nuclearChargeSum{{HUGE_VAL, HUGE_VAL, HUGE_VAL}};
    double nuclearChargeSumLength = HUGE_VAL;
    std::array<double, 3> dipoleMinusNuclear{{HUGE_VAL, HUGE_VAL, HUGE_VAL}};
    double dipoleMagnitudeMinusNuclear = HUGE_VAL;
    int charge = 0;
    int multiplicity = 1;
    std::vector<std::unique_ptr<CVibData>> vibDataSets;
    std::unique_ptr<CUVVisTable> uvVisTable;
    std::vector<std::unique_ptr<CVibData>> isotopologueVibDataSets; // entries may be null
    QString title;

protected:
    // The electrons the atoms and charge need minus those the orbital lists
    // hold, and the multiplicity the lists' occupations give.
    qint64 MissingOrbitalElectrons(int* listMultiplicity) const;
    // Records missing electrons as frozen core: with a beta list half to
    // each, the odd one to alpha.
    void SetFrozenCore(int missingElectrons);
    // Shows the warning (caption "MO Data") and drops both orbital lists.
    void DropOrbitals(const QString& warning);
};

#endif
