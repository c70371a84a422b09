#ifndef VELORIX_RBUILDER_ATOMS_MASSDATA_H
#define VELORIX_RBUILDER_ATOMS_MASSDATA_H

#include <QString>
#include <QVector>

// The isotope masses of one atom, one value per isotopologue (a numbered set
// of atomic masses used by a frequency calculation). A value v > 0 is a mass
// number, v < 0 an explicit mass of |v| u, HUGE_VAL none. Every atom embeds
// one; its element number follows the atom's.
class CMassData
{
public:
    explicit CMassData(int atomicNumber = 0);

    bool operator==(const CMassData& other) const;
    bool operator!=(const CMassData& other) const { return !(*this == other); }

    int AtomicNumber() const { return m_AtomicNumber; }
    bool IsEmpty() const { return m_AtomicNumber == 0 && m_Masses.isEmpty(); }
    int MassCount() const { return m_Masses.size(); }
    bool HasMass(int isotopologue) const;

    // The mass of an isotopologue. Without a value: with isotopic the exact
    // mass of the default isotope (0 when the table has none), else the
    // element's average mass. With raw the stored coding comes back as it
    // is; otherwise a mass number becomes, with isotopic, the isotope's
    // exact mass where the table knows it, and an explicit mass its absolute
    // value.
    double GetMass(int isotopologue, bool raw, bool isotopic) const;
    // The value as text: an explicit mass with 6 significant digits, a mass
    // number as the number. Without a value by mode: 0 the default mass,
    // 1 "Default", otherwise empty.
    QString MassText(int isotopologue, int mode, bool isotopic) const;

    void SetMass(int isotopologue, double value);
    void RemoveMass(int isotopologue);
    void ClearMasses();
    void Reset(int atomicNumber);

private:
    int IndexOf(int isotopologue) const;
    double DefaultMass(bool isotopic) const;

    int m_AtomicNumber;
    QVector<double> m_Masses;
    QVector<int> m_Isotopologues;
};

#endif
