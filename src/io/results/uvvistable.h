#ifndef VELORIX_IO_RESULTS_UVVISTABLE_H
#define VELORIX_IO_RESULTS_UVVISTABLE_H

#include <QHash>
#include <QString>

#include <vector>

class JFile;

// One excited state; a new one has an empty label and all values 0.
struct CUVVisState
{
    QString label; // up to 15 characters
    double energy = 0.0; // eV
    double wavelength = 0.0; // nm
    double oscillatorStrength = 0.0;
    double rotatoryStrength = 0.0;
};

// The excited states of a structure, owned by its result record.
class CUVVisTable
{
public:
    enum Flag { OscillatorStrengths = 0x1, RotatoryStrengths = 0x2, StateLabels = 0x4 };

    explicit CUVVisTable(int count);

    int Count() const { return int(states.size()); }
    // Sorts the rows by ascending energy, once per table.
    void SortByEnergy();
    // One value per row, in row order; extra values are ignored.
    void SetEnergies(const std::vector<double>& values);
    void SetWavelengths(const std::vector<double>& values);
    void SetOscillatorStrengths(const std::vector<double>& values);
    void SetRotatoryStrengths(const std::vector<double>& values);

    bool sorted = false;
    int flags = 0;
    std::vector<CUVVisState> states;
};

// The symbolic variables (or constants) of an input file's molecule section: at most
// a fixed number of entries, names cut to a fixed length.
class CNamedValueTable
{
public:
    CNamedValueTable(int capacity, int maxNameLength);

    int Count() const { return int(m_Names.size()); }
    // The value of the first entry named exactly name; false, with value
    // HUGE_VAL, when there is none.
    bool Find(const QString& name, double& value) const;
    // False when the name is present or the table is full.
    bool Add(const QString& name, double value);
    // "   %-10s  %13.8f\n" per entry, in entry order.
    void Print(JFile& file) const;

private:
    int m_Capacity;
    int m_MaxNameLength;
    std::vector<QString> m_Names;
    std::vector<double> m_Values;
    // The first entry of each stored name: an input's atom labels all come
    // here, and with a fragment number on every atom they are all different.
    QHash<QString, int> m_FirstEntry;
};

#endif
