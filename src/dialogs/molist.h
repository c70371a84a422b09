#ifndef VELORIX_DIALOGS_MOLIST_H
#define VELORIX_DIALOGS_MOLIST_H

#include <QString>
#include <QStringList>

#include <vector>

// One set of molecular orbitals of a calculation (the alpha, beta or only
// orbitals): per orbital its energy, occupation, symmetry label and active-space
// selection, and for the list the frozen-core electrons that the listed orbitals
// do not describe. The file readers create and fill lists and hand them to a
// result record, which owns them; the orbital data of a molecule keeps copies.
// Orbitals are addressed by display position, which right after construction
// is the orbital's index.
class CMOList
{
public:
    enum OccTypeEnum { Empty = 0, Single = 1, Double = 2 };

    CMOList(int count, int engineCode);

    // 1 first engine, 2 second engine.
    int EngineCode() const { return m_EngineCode; }
    int Count() const { return int(m_Energies.size()); }
    int LastIndex() const { return Count() - 1; }

    // Out-of-range positions: getters return +infinity, 0, empty text, false
    // and -1; setters do nothing.
    double Energy(int position) const;
    void SetEnergy(int position, double energy);
    int Occupation(int position) const;
    void SetOccupation(int position, int kind);
    QString Symmetry(int position) const;
    void SetSymmetry(int position, const QString& label);
    bool IsSelected(int position) const;
    void SetSelected(int position, bool selected);
    int FileIndex(int position) const;

    int FrozenCoreElectrons() const { return m_FrozenCoreElectrons; }
    void SetFrozenCoreElectrons(int electrons) { m_FrozenCoreElectrons = electrons; }

    // Electrons of the listed orbitals (1 per singly, 2 per doubly occupied
    // one), frozen core not included.
    int ElectronCount() const;
    int OccupiedCount() const;
    int DoublyOccupiedCount() const;
    int SinglyOccupiedCount() const;
    int EmptyCount() const;
    int SelectedCount() const;

    // Keeps the first count orbitals; nothing when count is not below Count().
    void Truncate(int count);

    static int ElectronsOf(int kind) { return kind == Single ? 1 : kind == Double ? 2 : 0; }

private:
    bool IsValidPosition(int position) const { return position >= 0 && position < Count(); }
    int CountOccupation(int kind) const;

    int m_EngineCode;
    std::vector<double> m_Energies;
    std::vector<int> m_FileIndices;
    int m_FrozenCoreElectrons = 0;
    std::vector<int> m_Occupations;
    std::vector<bool> m_Selected;
    std::vector<int> m_DisplayOrder;
    QStringList m_Symmetries;
};

#endif
