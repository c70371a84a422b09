#ifndef VELORIX_DIALOGS_MODATA_H
#define VELORIX_DIALOGS_MODATA_H

#include <QObject>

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
    // Copies threshold and type; no signal.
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
    // The engine code of the alpha list; 0 while no list is held.
    int SourceType() const { return 0; }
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
    int m_WfnType = 0;
};

#endif
