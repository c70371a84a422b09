#ifndef VELORIX_MAIN_APP_ISOTOPES_H
#define VELORIX_MAIN_APP_ISOTOPES_H

#include <QList>
#include <QString>

// Free helpers over the element data: the isotopes of each element, element
// numbers from symbols, core-electron counts, the real element behind a
// pseudo-element and the valence basis size of the semi-empirical models.
// They run on the GUI thread.

// One row of the built-in isotope source data (isotopedata.cpp), indexed by
// element number 0 to 109.
constexpr int MaxIsotopesPerElement = 10;
struct IsotopeRow
{
    int count;
    int massNumbers[MaxIsotopesPerElement];
    double exactMasses[MaxIsotopesPerElement]; // u; infinity = not known
    bool hasExactMasses;
    int defaultIndex; // -1 = no default isotope
};
constexpr int IsotopeRowCount = 110;
extern const IsotopeRow IsotopeRows[IsotopeRowCount];

// The isotope table, built once on first use and kept to the end of the
// process: per element number the isotope count, the mass numbers, the exact
// masses (null for a row of mass numbers only) and the default isotope's
// position. Rows 110 and above stay empty and are never consulted.
class IsotopeTable
{
public:
    static constexpr int Size = 118;

    static const IsotopeTable& Build();
    // Builds the table and hands its argument back; for callers that need the
    // table ready inside an expression.
    template <typename T> static T Ensure(T value)
    {
        Build();
        return value;
    }

    int count[Size];
    const int* massNumbers[Size];
    const double* exactMasses[Size];
    int defaultIndex[Size];

private:
    IsotopeTable();
};

int IsotopeCount(unsigned element);
QList<int> IsotopeMassNumbers(unsigned element);
// Exact mass of the element's isotope at a 0-based position of its row.
double IsotopeMass(unsigned element, int index);
// Exact mass of the isotope with a given mass number (first match).
double IsotopeMassOfNumber(unsigned element, int massNumber);
double DefaultIsotopeMass(unsigned element);
// The mass number of the first isotope whose known exact mass lies within
// 0.0001 of the mass; 0 when none. isDefault tells whether it is the default.
int IsotopeMassNumber(unsigned element, double mass, bool* isDefault = nullptr);

// Element number of a symbol, letter case ignored; a text that is no symbol
// but starts with "du" in any case gives the dummy atom 110; else 0.
int AtomicNumberFromSymbol(const char* symbol);
int AtomicNumberFromSymbol(const QString& symbol);

int RealElementNumber(unsigned element);
int ElementCoreElectronCount(unsigned element);
// Valence atomic orbitals of the element in a semi-empirical model of the
// second engine (model = position in that engine's model list): 1 for
// hydrogen, 4 or 9 for the other elements 1..109, 0 outside.
int ValenceOrbitalCount(unsigned element, int model);

#endif
