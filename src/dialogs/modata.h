#ifndef VELORIX_DIALOGS_MODATA_H
#define VELORIX_DIALOGS_MODATA_H

#include <QObject>

#include <memory>

class CMOList;

// The molecular orbitals of one molecule as a calculation left them, with
// the wave-function type that says how they are read. Owned by the molecule
// document, which drops the orbitals (type 0) when its geometry changes. For
// now only the "no orbitals" state and the wave-function type exist; the
// orbital lists come with the orbital editor.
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
    // The alpha (or only) list while the type is not 0; the list of the beta
    // electrons (beta orbitals for type 2, spin occupations for type 3).
    CMOList* AlphaList() const;
    CMOList* BetaList() const;
    bool IsOpenShell() const { return m_WfnType == 2 || m_WfnType == 3; }
    // The engine code of the alpha list; 0 while no list is held.
    int SourceType() const;
    // Copies threshold, type and the three lists; no signal.
    CMOData& operator=(const CMOData& other);
    bool operator==(const CMOData& other) const;
    bool operator!=(const CMOData& other) const { return !(*this == other); }

    // 0 none, 1 restricted, 2 unrestricted, 3 unrestricted on the alpha
    // orbitals.
    int WfnType() const { return m_WfnType; }
    // Stores the type and emits wfnTypeChanged().
    void SetWfnType(int type);
    bool HasMOs() const { return m_WfnType != 0; }
    bool HasData() const { return HasMOs(); }
    int ElectronCount(bool withFrozen) const;

    // Orbital counts read by the engine job description.
    bool IsPermuted() const;
    bool IsRestricted() const;
    int AlphaElectronCount(bool withFrozen) const;
    int BetaElectronCount(bool withFrozen) const;
    int SelectedElectronCount() const;
    int SelectedMOCount() const;

    double DegeneracyThreshold() const { return m_DegeneracyThreshold; }
    void SetDegeneracyThreshold(double threshold) { m_DegeneracyThreshold = threshold; }

signals:
    void occChanged(bool rebuild);
    void selectedChanged(bool rebuild);
    void wfnTypeChanged();

private:
    double m_DegeneracyThreshold = 0.0;
    std::unique_ptr<CMOList> m_AlphaList;
    std::unique_ptr<CMOList> m_SpinList; // beta occupations over the alpha orbitals
    std::unique_ptr<CMOList> m_BetaList;
    int m_WfnType = 0;
};

#endif
