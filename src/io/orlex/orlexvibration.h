#ifndef VELORIX_IO_ORLEX_ORLEXVIBRATION_H
#define VELORIX_IO_ORLEX_ORLEXVIBRATION_H

#include "utils/core/error.h"

#include <QString>

#include <memory>

class CAtomList;
class CResultData;
class CVibData;

// Vibration sets of the second engine's readers.

// Gives the record one new vibration set for atomCount atoms (source code 0)
// whose modes have their intensities, frequency errors and transition dipoles
// unset (HUGE_VAL), as the second engine's readers start them. The set, or
// null for no atoms.
CVibData* InitOrlexVibData(CResultData* record, int atomCount);
// Marks those values of every mode of the set unset.
void UnsetOrlexModeValues(CVibData* set);

// For the first modeCount modes of the set: a set total transition dipole
// gives the infrared intensity (its square times 42.255). The set's
// infrared flag then says whether every one of these modes has one.
void IRIntensitiesFromDipoles(CVibData* set, int modeCount);

// Reads the output file of the engine's frequency utility for the atoms of
// the list into a new set (vibData, null on failure). Returns null, or the
// fatal error; the caller owns both.
std::unique_ptr<CError> ReadOlxVibtabOutput(const CAtomList* list, const QString& path,
                                            std::unique_ptr<CVibData>* vibData);

#endif
