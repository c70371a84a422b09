#ifndef VELORIX_DIALOGS_SETUP_RCDATA_H
#define VELORIX_DIALOGS_SETUP_RCDATA_H

#include <QList>
#include <QObject>
#include <QString>

class CAtom;

// How one reaction coordinate of a second-engine path or grid job is stepped:
// the internal coordinate flagged "Rxn" (optimisation flag -1) of one atom,
// and its values, equally spaced or typed one by one. The job description
// owns three; the editor works on copies. The atom is only watched: whoever
// deletes it binds none (or another atom) before the next use.
class CRCData : public QObject
{
    Q_OBJECT

public:
    CRCData();
    CRCData(const CRCData& other);
    // Every field but the pending re-centring.
    CRCData& operator=(const CRCData& other);
    // Every field but the pending re-centring; doubles and lists exactly.
    bool operator==(const CRCData& other) const;
    bool operator!=(const CRCData& other) const { return !(*this == other); }

    void Reset();

    // 0 none, 1 bond, 2 angle, 3 dihedral: among the atom's coordinates
    // flagged -1 (bond, angle, dihedral in this order) the first for index
    // -1, the (index+1)-th for index 0 and above.
    int CoordinateType() const;
    bool HasCoordinate() const { return CoordinateType() != 0; }
    // The coordinate measured from the current geometry (Angstrom or
    // degrees); HUGE_VAL without a coordinate or a reference atom.
    double CurrentValue() const;

    // Binds the coordinate and adapts start, steps and step size to it.
    void SetCoordinate(CAtom* atom, int index, bool notify);
    void SetCentred(bool centred, bool notify);
    void SetStepMethod(int method, bool notify);
    void SetStartValue(double value, bool notify);
    void SetEndValue(double value, bool notify);
    void SetStepSize(double value, bool notify);
    // False, changing nothing, for n below 1 or above MaximumSteps, or for a
    // centred start that would leave the coordinate's range.
    bool SetNumSteps(int n, bool notify);
    // The editor's limit, also held against counts from stored settings and
    // files: each step is one more value kept and written.
    static constexpr int MaximumSteps = 1000000;
    // List 0 (equally spaced, the parameters follow it) or 1 (specified).
    void SetValues(int index, const QList<double>& values, bool notify);
    // Values read back from a "$$ rxnpath" block: equally spaced ones become
    // the parameters, any others the specified values.
    void SetValuesFromPath(const QList<double>& values, bool notify);
    void GenerateValues();
    void DeriveFromValues();
    // The "$$ rxnpath" block of list index; empty for an empty list.
    QString RxnPathText(int index) const;

    double EndValue() const { return m_EndValue; }
    bool IsCentred() const { return m_Centred; }
    int CoordinateIndex() const { return m_CoordinateIndex; }
    bool IsRecentrePending() const { return m_RecentrePending; }
    void SetRecentrePending(bool pending) { m_RecentrePending = pending; }
    int NumSteps() const { return m_NumSteps; }
    CAtom* Atom() const { return m_Atom; }
    double StartValue() const { return m_StartValue; }
    int StepMethod() const { return m_StepMethod; }
    double StepSize() const { return m_StepSize; }
    // An empty list for an index other than 0 and 1.
    QList<double> Values(int index) const;

signals:
    void ChangedSignal();

private:
    void Notify(bool notify);

    double m_EndValue = 2.0;
    bool m_Centred = false;
    int m_CoordinateIndex = -1;
    bool m_RecentrePending = false;
    int m_NumSteps = 10;
    CAtom* m_Atom = nullptr;
    double m_StartValue = 1.0;
    int m_StepMethod = 0;
    double m_StepSize = 0.1;
    QList<double> m_Values[2];
    // The coordinate type found at the last binding. The next binding
    // compares with it instead of asking the previous atom again, which the
    // molecule may have deleted meanwhile.
    int m_BoundType = 0;
};

#endif
