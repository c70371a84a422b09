#ifndef VELORIX_DIALOGS_ORBITALS_MOLIST_H
#define VELORIX_DIALOGS_ORBITALS_MOLIST_H

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class CCube;
class CSurface;

// One set of molecular orbitals of a calculation (the alpha, beta or only
// orbitals): per orbital its energy, occupation, symmetry label, active-space
// selection, surface mark and the cubes and surfaces made for it; for the list
// a display order, level numbers and the frozen-core electrons that the listed
// orbitals do not describe. The file readers create and fill lists and hand
// them to a result record, which owns them; the orbital data of a molecule
// keeps copies. Cubes and surfaces are shared between copies by their
// reference counts: every list holds one reference per entry and gives it back
// when it drops the entry, is assigned over or goes; the last one deletes.
// Orbitals are addressed by display position, which right after construction
// is the orbital's index.
class CMOList
{
public:
    enum OccTypeEnum { Empty = 0, Single = 1, Double = 2 };
    // 1 natural, 2 by energy, 3 by occupancy, 4 by active space.
    enum OrderMode { NaturalOrder = 1, EnergyOrder = 2, OccupancyOrder = 3, CIOrder = 4 };

    CMOList(int count, int engineCode);
    CMOList(const CMOList& other);
    CMOList& operator=(const CMOList& other);
    ~CMOList();
    // Every member but the cubes, surfaces and level numbers (which follow
    // from the rest).
    bool operator==(const CMOList& other) const;
    bool operator!=(const CMOList& other) const { return !(*this == other); }

    // 1 first engine, 2 second engine.
    int EngineCode() const { return m_EngineCode; }
    int Count() const { return int(m_Energies.size()); }
    int LastIndex() const { return Count() - 1; }
    int LevelCount() const { return m_LevelCount; }
    int OrderMode() const { return m_OrderMode; }

    // Out-of-range positions: getters return +infinity, 0, empty text,
    // false, -1, -1 and -1; setters do nothing.
    double Energy(int position) const;
    void SetEnergy(int position, double energy);
    int Occupation(int position) const;
    void SetOccupation(int position, int kind);
    QString Symmetry(int position) const;
    void SetSymmetry(int position, const QString& label);
    bool IsSelected(int position) const;
    void SetSelected(int position, bool selected);
    // -1 no surface at the editor's isovalue, 0 one exists, 1 it is shown.
    int SurfaceMark(int position) const;
    void SetSurfaceMark(int position, int mark);
    int FileIndex(int position) const;
    int LevelOf(int position) const;
    // Empty to singly to doubly occupied and back; the order stays.
    void AddElectron(int position);
    void RemoveElectron(int position);

    int FrozenCoreElectrons() const { return m_FrozenCoreElectrons; }
    void SetFrozenCoreElectrons(int electrons) { m_FrozenCoreElectrons = electrons; }

    // Counts and searches over the orbitals in natural order. Electrons: 1
    // per singly, 2 per doubly occupied one, frozen core not included.
    int ElectronCount() const;
    int OccupiedCount() const;
    int DoublyOccupiedCount() const;
    int SinglyOccupiedCount() const;
    int EmptyCount() const;
    int SelectedCount() const;
    int SelectedElectrons() const;
    int SelectedOccupiedCount() const;
    int SelectedEmptyCount() const;
    // File indices of all, the selected, the occupied, the empty orbitals.
    void FileIndices(QList<int>& indices) const;
    void SelectedIndices(QList<int>& indices) const;
    void OccupiedIndices(QList<int>& indices) const;
    void EmptyIndices(QList<int>& indices) const;
    // -1 when there is none.
    int FirstIndexWithOccupation(int kind) const;
    int LastIndexWithOccupation(int kind) const;
    int HighestOccupiedIndex() const;
    int LowestEmptyIndex() const;
    double LargestAbsEnergy() const;
    QString LongestSymmetry() const;
    // The position of the highest orbital not above 0 (the diagram's zero
    // line); 0 for an empty list.
    int HighestNonPositivePosition() const;

    // Display orders; SetOrderMode ignores values other than 1 to 4 and the
    // current mode.
    void OrderNatural();
    void OrderByEnergy();
    void OrderByOccupancy();
    void OrderByCI();
    void SetOrderMode(int mode);
    // Level numbers along the display order: a new level where two
    // neighbours' energies differ by threshold or more.
    void UpdateLevels(double threshold);

    // Electrons into the lowest-energy orbitals with room, out of the
    // highest-energy occupied ones; paired: two per orbital. False, changing
    // nothing, for 0 or a change the list cannot carry.
    bool ChangeElectronCount(int change, bool paired);
    // Changes the singly occupied orbitals of a restricted list by change,
    // on natural indices; an odd change removes (or adds) one electron.
    bool ChangeUnpairedCount(int change);
    // Refills the present doubly and singly occupied orbitals by energy.
    void AufbauOccupations();
    // Selects occupied orbitals from the top until the electrons are
    // reached, then empty ones from the bottom until the orbitals are.
    void SelectActiveSpace(int electrons, int orbitals);
    // Occupation transfers between lists of equal count, position by
    // position; nothing for a missing list or another count.
    void SplitOccupations(CMOList* other);
    void MergeSpinOccupations(const CMOList* other);
    void CopySinglesTo(CMOList* other) const;

    // File indices + 1 in active-space or occupancy order, runs as "a-b";
    // the engine's orbital permutation input.
    QString CIPermutationList() const;
    QString OccupancyPermutationList() const;
    bool IsPermutedForCI() const;
    bool IsPermutedForOccupancy() const;

    // Keeps the first count orbitals; nothing when count is not below Count().
    void Truncate(int count);

    // Cubes and surfaces, one reference each. A cube or surface listed
    // already is not taken twice.
    void AddCubeChain(CCube* cube);
    const QList<CCube*>& Cubes() const { return m_Cubes; }
    CCube* CubeForMO(int number) const;
    void AddSurface(CSurface* surface);
    // Drops the entry and its reference; the last reference deletes it.
    void RemoveSurface(CSurface* surface);
    const QList<CSurface*>& Surfaces() const { return m_Surfaces; }
    CSurface* FindSurface(int number, double isovalue) const;
    bool ContainsSurface(const CSurface* surface) const;

    static int ElectronsOf(int kind) { return kind == Single ? 1 : kind == Double ? 2 : 0; }

private:
    bool IsValidPosition(int position) const { return position >= 0 && position < Count(); }
    int CountOccupation(int kind) const;
    // The natural indices in the order of mode (1 to 4), computed afresh
    // from the energies, occupations and selection; sorted orders are stable.
    std::vector<int> OrderFor(int mode) const;
    // Recomputes the display order in mode and makes it the list's mode.
    void ApplyOrder(int mode);
    QString PermutationList(int mode) const;
    bool IsPermutedFor(int mode) const;
    void ReleaseHoldings();

    int m_EngineCode;
    std::vector<double> m_Energies;
    std::vector<int> m_FileIndices;
    int m_FrozenCoreElectrons = 0;
    int m_LevelCount = 0;
    std::vector<int> m_Occupations;
    std::vector<bool> m_Selected;
    std::vector<int> m_DisplayOrder;
    int m_OrderMode = NaturalOrder;
    std::vector<int> m_SurfaceMarks;
    QStringList m_Symmetries;
    std::vector<int> m_Levels;
    QList<CCube*> m_Cubes;
    QList<CSurface*> m_Surfaces;
};

#endif
