#ifndef VELORIX_DIALOGS_ORBITALS_MODATA_H
#define VELORIX_DIALOGS_ORBITALS_MODATA_H

#include <QObject>

#include <memory>

class CCube;
class CMOList;

// The molecular orbitals of one molecule as a calculation left them: up to
// three orbital lists and the wave-function type that says how they are read.
// Owned by the molecule document, which drops the orbitals (type 0) when its
// geometry changes and pushes its calculation setup into them; the orbital
// editor and the energy-level diagram follow every change through the
// signals.
class CMOData : public QObject
{
    Q_OBJECT

public:
    CMOData();
    CMOData(const CMOData&) = delete;
    // Orbital lists: a copy of alpha as alpha list and as spin-occupation
    // list, a copy of beta as beta orbital list; type 2 with beta, 1 without,
    // 0 (no lists) without alpha.
    CMOData(const CMOList* alpha, const CMOList* beta);
    ~CMOData() override;
    // Copies threshold, type and the three lists; no signal.
    CMOData& operator=(const CMOData& other);
    // Threshold, type and the contents of the three lists.
    bool operator==(const CMOData& other) const;
    bool operator!=(const CMOData& other) const { return !(*this == other); }

    // 0 none, 1 restricted, 2 unrestricted, 3 unrestricted on the alpha
    // orbitals (beta occupations in the spin-occupation list).
    int WfnType() const { return m_WfnType; }
    bool HasMOs() const { return m_WfnType != 0; }
    bool HasData() const { return HasMOs(); }
    bool IsRestricted() const { return m_WfnType == 1; }
    bool IsUnrestricted() const { return m_WfnType == 2; }
    bool IsUnrestrictedOnAlpha() const { return m_WfnType == 3; }
    bool IsOpenShell() const { return m_WfnType == 2 || m_WfnType == 3; }
    bool HasBetaOrbitals() const { return m_BetaList != nullptr; }
    bool IsRestrictedOpenShell() const;
    // The alpha (or only) list while the type is not 0; the list of the beta
    // electrons (beta orbitals for type 2, spin occupations for type 3).
    CMOList* AlphaList() const;
    CMOList* BetaList() const;
    CMOList* UnrestrictedBetaList() const;
    CMOList* SpinOccupationList() const;
    // The alpha list (first orbital number 1) or the list of the beta
    // electrons (first number its count + 1); null without one.
    CMOList* SpinList(bool beta, int* firstNumber) const;
    // The engine code of the alpha list; 0 while no list is held.
    int SourceType() const;
    double DegeneracyThreshold() const { return m_DegeneracyThreshold; }
    void SetDegeneracyThreshold(double threshold) { m_DegeneracyThreshold = threshold; }
    int Multiplicity() const;
    // Whether the engine needs an orbital permutation to start from these
    // lists' occupancy or active-space order.
    bool IsPermuted() const;

    // Electron and selection counts, frozen-core electrons with withFrozen.
    int AlphaElectronCount(bool withFrozen) const;
    int BetaElectronCount(bool withFrozen) const;
    int ElectronCount(bool withFrozen) const;
    int SelectedMOCount() const;
    // 0 alpha list, 1 the list of the beta electrons, else both.
    int SelectedMOCountForSpin(int which) const;
    int SelectedElectronCount() const;
    int SelectedOccupiedMOCount() const;
    int SelectedEmptyMOCount() const;

    // Type conversions; an unchanged type emits nothing, anything else emits
    // wfnTypeChanged(), also when a missing list kept the type.
    void SetWfnType(int type);
    void SetOpenShell(bool open);
    // Electrons in, out or across the lists; both lists change or neither.
    // occChanged(true) for any change asked, also when it could not be made.
    void SetElectronCount(int count, bool withFrozen);
    void SetMultiplicity(int multiplicity);
    void SelectActiveSpace(int electrons, int orbitals);
    // Every held list; no signal.
    void OrderByEnergy();
    void OrderByOccupancy();
    void OrderByCI();
    void AufbauOccupations();
    void UpdateLevels();
    // Files each cube of the chain with the list its orbital number belongs
    // to and deletes the cubes that belong to none. False, leaving the chain
    // to the caller, while no alpha list is held.
    bool AddCubes(CCube* chain);

    void EmitOccChanged(bool rebuild) { emit occChanged(rebuild); }
    void EmitSelectedChanged(bool rebuild) { emit selectedChanged(rebuild); }
    void EmitSurfModeChanged() { emit surfModeChanged(); }

signals:
    void changed();
    void occChanged(bool rebuild);
    void selectedChanged(bool rebuild);
    void surfModeChanged();
    void wfnTypeChanged();

private:
    // The conversions of SetWfnType and SetOpenShell, without the signal.
    void ConvertTo(int type);
    // Each held list, for the operations that apply to all of them.
    template <typename Operation>
    void ForEachList(Operation operation);

    double m_DegeneracyThreshold = 0.0;
    std::unique_ptr<CMOList> m_AlphaList;
    std::unique_ptr<CMOList> m_SpinList; // beta occupations over the alpha orbitals
    std::unique_ptr<CMOList> m_BetaList;
    int m_WfnType = 0;
};

#endif
