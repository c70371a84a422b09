#ifndef VELORIX_IO_RESULTS_NMRDATA_H
#define VELORIX_IO_RESULTS_NMRDATA_H

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// Eigenvalues and eigenvectors (row by row) of the symmetric part of one
// atom's shielding tensor.
struct NmrTensor
{
    std::array<double, 3> eigenvalues{};
    std::array<std::array<double, 3>, 3> eigenvectors{};
};

// The shielding of one atom in one set; empty (no tensor, all 0) for atoms
// without data such as dummy atoms.
struct NmrAtomData
{
    NmrTensor* tensor = nullptr; // in the same set, not owned
    double isotropic = 0.0;      // ppm
    int atomicNumber = 0;
    int atomNumber = 0;          // 1-based
};

// One shielding calculation of a structure: an entry per atom number (entry 0
// stays empty) with the tensors indexed alike, and the method text that also
// titles the set's spectrum.
class NmrDataSet
{
public:
    NmrDataSet(int atomCount, const QString& method);
    NmrDataSet(const NmrDataSet&) = delete;
    NmrDataSet& operator=(const NmrDataSet&) = delete;

    int AtomCount() const { return int(atoms.size()) - 1; }
    // Atom numbers of the non-empty entries of the element (every element
    // for element <= 0), ascending by atom number, or with byShielding by
    // isotropic shielding and then atom number.
    std::vector<int> AtomOrder(int element, bool byShielding) const;
    // The distinct symbols of the non-empty entries, sorted; "?" for an
    // atomic number outside 1 .. 116.
    QStringList ElementSymbols() const;

    std::vector<NmrAtomData> atoms;
    std::vector<NmrTensor> tensors;
    QString method;
};

// The shielding sets of a record, in reading order; owns its sets.
using NmrData = std::vector<std::unique_ptr<NmrDataSet>>;

// Entries of a set to sort (not owned): ascending or descending, by
// isotropic shielding (ties by atom number) or by atom number.
class CNmrAtomDataList : public QList<NmrAtomData*>
{
public:
    CNmrAtomDataList(int direction, bool byShielding)
        : m_Direction(direction), m_ByShielding(byShielding)
    {
    }
    void Sort();
    // Negative, 0 or positive as a sorts before, with or after b.
    int Compare(const NmrAtomData* a, const NmrAtomData* b) const;

private:
    int m_Direction;
    bool m_ByShielding;
};

#endif
