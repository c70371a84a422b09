#ifndef VELORIX_IO_ENGINE_CONNECTIONDUVAR_H
#define VELORIX_IO_ENGINE_CONNECTIONDUVAR_H

#include "io/connection/connection.h"

#include <QString>

#include <string>
#include <vector>

class CDuvarResultData;
class CMolecule;
class CNamedValueTable;

// The common base of the engine's file readers (input, log, formatted
// checkpoint): the engine's atom-field grammar and atom-line readers, the
// symbolic variables of a molecule section, translation vectors as a
// periodic cell, and the input-file writer. Never made on its own; every
// record it makes is a CDuvarResultData owned by the connection.
//   connectionduvar.cpp         records, hooks, cells, job-type names
//   connectionduvarlines.cpp    atom lines, ONIOM fields, value lookup
//   connectionduvarsymbols.cpp  labels, "Variables:" and "Constants:"
//   connectionduvarwrite.cpp    the input-file writer
//   connectionduvarvib.cpp      vibration sections and incident light
class CConnectionDuvar : public CConnection
{
    Q_OBJECT

public:
    // Force-field index of MMForceField: -1 none, else the MM type slot.
    static constexpr int NoForceField = -1;
    // Lengths in a file with units=bohr are multiplied by this on reading.
    static constexpr double BohrToAngstrom = 0.529177249;
    // ... and by this on writing.
    static constexpr double AngstromToBohr = 1.8897259885789233;

    explicit CConnectionDuvar(const CFileOpenInfo& request, bool warnUnfinished = true);
    CConnectionDuvar(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionDuvar() override;

    CError* AllocateResultData() override;
    // The 0-based record becomes current when it exists.
    void SetCurrentResultData(int index);
    // The same selection (-1 keeps the current record); the current record.
    CDuvarResultData* DuvarResultData(int index = -1);

    CError* ReadGeoLine_KCOM(char* line, CAtom* atom, CAtomList* list, bool bohr, bool radians) override;
    CError* ReadGeoLine_KLOG_CART(char* line, CAtom* atom, bool bohr, bool radians) override;
    CError* ParseAtomTypeAndCharge(const char* typeText, CAtom* atom, bool* hasMMCharges) override;
    void CopyAtomListData(CAtomList* newList, CAtomList* oldList) override;
    bool IsEndOfGeometry(const QString& line) override;
    bool IsEndOfGeometryLine(const char* line) override;
    int MapAtomicNumber(int number) override;
    void FixAtomSymbol(char* symbol) override;
    double ParseAtomParameters(const char* field, int atomNumber, CAtomList* list, CPDBAtomData* pdb,
                               bool* hasPDBData, int* fragmentNumber, bool* success) override;

    // Labels, variables and constants of the molecule section at the
    // file position, into the current record; the file is left after the
    // last line accepted.
    CError* StoreDuvarSymbols();
    // A number, or a label, constant or variable of the current record with
    // an optional sign; kind 1 for a variable, else 0.
    bool LookupValue(const char* token, double* value, int* kind);
    CError* ReadGeoLine_KCOM_CART(char* line, CAtom* atom, CAtomList* list, bool bohr, bool radians);
    CError* ReadGeoLine_KCOM_INT(char* line, CAtom* atom, CAtomList* list, bool bohr, bool radians);
    // The fields after the coordinates: fragment number, or layer and link
    // atom.
    CError* ReadONIOMData(const char* rest, CAtom* atom, CAtomList* list);
    CError* ReadDuvarCoordinates(int kind, bool keepPreviousAtoms, bool bohr, bool radians);
    // "Tv" atoms of the current record become its periodic cell.
    CError* ReadTranslationVectors();
    // The force field the first record's route names.
    int MMForceField();

    // ---- Vibration sections (connectionduvarvib.cpp)
    // The harmonic-frequency section at start into the vibration sets of
    // isotopologue k of the current record; masses empty: the atoms' own.
    CError* Read_Duvar_Vibrations(const JFile::Position& start, const std::vector<double>& masses, int isotopologue,
                                  const std::vector<int>& selectedModes, const std::vector<int>& selectedAtoms,
                                  double threshold);
    CError* Read_Incident_Light(const JFile::Position& start, int isotopologue, bool baseStored);
    void ShareVibrationSets(int isotopologue);
    // Whether sets count vibration sets of atomCount atoms may be made: each
    // holds 9 N^2 values, so a file too short to describe them cannot ask
    // for them.
    bool VibrationSetsFit(qint64 count, qint64 atomCount) const;

    // ---- Writer (connectionduvarwrite.cpp)
    // Writes the molecule's engine input (with its group's other geometries
    // for QST2 and QST3) to fileName. The file is replaced only when the
    // whole input was written: a refused or failed write leaves any old file
    // as it was. The caller owns and shows the error.
    static std::unique_ptr<CError> WriteKCOM(const char* fileName, bool cartesian, const QString& additionalInput,
                                             CMolecule* molecule);
    static CError* WriteDuvarCoords(JFile& file, CAtomList* list, bool cartesian, bool oniom, CMolecule* molecule,
                                    bool bohr, bool radians, bool pdb, bool counterpoise, bool initialGuess,
                                    bool fragment);
    static std::string AtomFieldText(const CAtomList* list, const CAtom* atom, int forceField, bool pdb,
                                     bool counterpoise, bool initialGuess, bool fragment);
    static QString FormatCoordinateValue(double value, bool symbolic, char letter, CNamedValueTable* table,
                                         bool* ok);
    static void WriteConnectivity(JFile& file, const CAtomList* list);

private:
    // Adds the atom to the group of value n of the three fragment classes,
    // making groups 1 .. n where missing.
    static void JoinFragmentGroups(CAtomList* list, CAtom* atom, int n);
};

// Job-type names of the engine's archive entries: code 0 "UNKNOWN" to 13
// "IRC". The code of the first name found in the text (0 for none or null),
// and the name of a code (empty out of range).
int DuvarJobTypeFromText(const char* text);
QString DuvarJobTypeName(int code);

// Integers and ranges "a-b" separated by blanks or commas, as
// StringToIntVector reads them, but false (values empty) when the expansion
// would hold more than limit entries or a field is no number.
bool StringToBoundedIntVector(const QString& text, std::vector<int>& values, std::size_t limit);

#endif
