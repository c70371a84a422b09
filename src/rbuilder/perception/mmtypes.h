#ifndef VELORIX_RBUILDER_PERCEPTION_MMTYPES_H
#define VELORIX_RBUILDER_PERCEPTION_MMTYPES_H

#include <QString>

// The molecular-mechanics atom types of the three force fields: constant
// type tables, the per-element index over them built at start-up, and the
// process-wide lists of extra types that files and users introduce. A type
// index is a table row (0 = no type) or, from 10000 on, an extra type.
// Used on the GUI thread only.

enum MMForceField { UFFForceField = 0, DreidingForceField = 1, AMBERForceField = 2 };

constexpr int ExtraMMTypeBase = 10000;
constexpr int UFFTypeCount = 143;
constexpr int DreidingTypeCount = 40;
constexpr int AMBERTypeCount = 83;
constexpr int MMElementIndexSize = 110; // element numbers 0 to 109

// A UFF type row. The force-field parameters are not kept: nothing reads them.
struct CUFFType
{
    const char* name;
    int geometry;        // 0 matches any geometry in the typing rule
    int oxidationNumber; // 0 matches any oxidation number
    int atomicNumber;
};

struct CDreidingType
{
    const char* name;
    int geometry;
    int resonance;
    int implicitHydrogens;
    int atomicNumber;
};

// Where an element's types start in a type table and how many follow.
struct CMMElementIndex
{
    int firstRow;
    int rowCount;
};

extern const CUFFType UFFTypeTable[UFFTypeCount];
extern const CDreidingType DreidingTypeTable[DreidingTypeCount];
extern const char* const AMBERTypeNames[AMBERTypeCount];
extern CMMElementIndex UFFElementTable[MMElementIndexSize];
extern CMMElementIndex DreidingElementTable[MMElementIndexSize];

// A type introduced by a file or the user, kept exactly as given.
struct MMTypeEntry
{
    QString name;
    int atomicNumber;
};

// Finds the type index of a name for a force field and element; index is
// set to 0 first. True for a null or empty name (index 0).
bool LookupMMType(const char* name, int forceField, int atomicNumber, int& index);
QString MMTypeName(int index, int forceField);
bool AddMMType(int forceField, const QString& name, int atomicNumber, int* index = nullptr);
bool FindExtraMMType(int forceField, const char* name, int atomicNumber, int& index);
// Fills the first-row and row-count columns of the UFF and Dreiding element
// tables; the start-up runs it once before any typing.
void BuildMMTypeIndex();

#endif
