#ifndef VELORIX_RBUILDER_ATOMS_ELEMENT_H
#define VELORIX_RBUILDER_ATOMS_ELEMENT_H

// The constant description of the chemical elements and of the program's
// pseudo-elements, indexed directly by the element number every atom carries.
// The table lives in static storage and is never written, so any thread may
// read it.
struct CElementData
{
    int atomicNumber;           // equals the record's index
    const char* symbol;
    const char* name;
    double mass;                // average atomic mass, u
    double bondRadius;          // covalent bonding radius, Angstrom
    double electronegativity;   // Allred-Rochow; kept for completeness, nothing reads it
    int electronegativityOrder; // 1 = fluorine; a lower number is more electronegative
    int valenceElectrons;
    int paletteRow;             // -1 = not shown in the periodic-table palette
    int paletteColumn;          // -1 = not shown
    unsigned paletteBorders;    // 1 top, 2 left, 4 bottom, 8 right, 16 bottom
    double displayRadius;       // default ball radius in the views, Angstrom
    double red, green, blue;    // default colour, each 0..1
};

// Number of records: 0 ("?"), the elements 1 to 109 and the pseudo-elements
// 110 to 116.
constexpr int ElementTableSize = 117;

// Pseudo-element numbers.
constexpr int DummyAtomElement = 110;       // "X"
constexpr int GhostAtomElement = 111;       // "Bq"
constexpr int FirstOpenValenceElement = 112; // "?s", "?d", "?t", "?r"
constexpr int LastOpenValenceElement = 115;
constexpr int TranslationVectorElement = 116; // "Tv"

extern const CElementData ElementTable[ElementTableSize];

// The one way to read the table: 1 to 116 read their own record, every other
// number (0, negative, 117 or more) reads record 0.
const CElementData& ElementRecord(int atomicNumber);

int ElementValenceElectrons(int atomicNumber);
double ElementBondRadius(int atomicNumber);

#endif
