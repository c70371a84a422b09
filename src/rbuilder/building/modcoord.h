#ifndef VELORIX_RBUILDER_BUILDING_MODCOORD_H
#define VELORIX_RBUILDER_BUILDING_MODCOORD_H

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class CAtom;
class CAtomList;
class CMolecule;

// One redundant internal coordinate as the user specifies it for an engine
// optimisation: its atoms (by tag), an optional target value, an action, scan
// and Hessian parameters and a range condition for wildcard coordinates. It
// reads and writes its line of the redundant-coordinate section of an engine
// input, validates and describes itself and measures its present value. Owned
// by the molecule's coordinate list (or by whoever made it); the molecule is
// only watched.
class CModCoord : public QObject
{
    Q_OBJECT

public:
    // How tags become text and back: the engine's atom numbers (dummy atoms
    // not counted), the tags themselves, or engine numbers read back to tags.
    enum Numbering { EngineNumbering = 0, TagNumbering = 1, EngineToTag = 2 };

    // Special tags.
    enum { UnspecifiedTag = 0, LinearBendTag = -1, WildcardTag = -2, InvalidTag = -3 };

    // Unit conversion codes of ConvertUnits.
    enum { AngstromToBohr = 0, BohrToAngstrom = 1, DegreesToRadians = 2, RadiansToDegrees = 3 };

    static constexpr double BohrInAngstrom = 0.529177249;
    static constexpr double AngstromInBohr = 1.8897259885789233;

    CModCoord(CMolecule* molecule, int numbering);
    // Parses the line; ok (when given) receives the result of ParseInputLine.
    CModCoord(CMolecule* molecule, const QString& line, int numbering, bool* ok);
    ~CModCoord() override;

    CMolecule* Molecule() const { return m_Molecule; }
    int Numbering() const { return m_Numbering; }
    int Type() const { return m_Type; }
    int Tag(int i) const { return i >= 0 && i < 4 ? m_Tags[i] : UnspecifiedTag; }
    CAtom* Atom(int i) const { return i >= 0 && i < 4 ? m_Atoms[i] : nullptr; }
    bool HasValue() const { return m_HasValue; }
    bool IsIncremental() const { return m_Incremental; }
    double Value(int i) const { return i >= 0 && i < 3 ? m_Values[i] : 0.0; }
    int Action() const { return m_Action; }
    bool IsScan() const { return m_Action == 'S'; }
    int ScanSteps() const { return m_ScanSteps; }
    double ScanStepSize() const { return m_ScanStepSize; }
    double HessianValue() const { return m_HessianValue; }
    bool HasMinimum() const { return m_HasMinimum; }
    double Minimum(int i) const { return i >= 0 && i < 3 ? m_Minimum[i] : 0.0; }
    bool HasMaximum() const { return m_HasMaximum; }
    double Maximum(int i) const { return i >= 0 && i < 3 ? m_Maximum[i] : 0.0; }
    bool operator==(const CModCoord& other) const;
    bool operator!=(const CModCoord& other) const { return !(*this == other); }

    // Setters announce every change, also an ignored out-of-range index.
    void setType(int type);
    void setAtom(int i, int tag);
    void setHasValue(bool on);
    void setIncremental(bool on);
    void setValue(int i, double value);
    void setAction(int action);
    void setScanSteps(int steps);
    void setScanStepSize(double size);
    void setHessianValue(double value);
    void setHasMinimum(bool on);
    void setMinimum(int i, double value);
    void setHasMaximum(bool on);
    void setMaximum(int i, double value);

    // Used while parsing, without a signal: the upper-cased letter is stored
    // when valid; otherwise the type becomes '?' or the action 'B' and false
    // is returned.
    bool SetTypeFromChar(QChar c);
    bool SetActionFromChar(QChar c);

    void SetNumbering(int numbering);
    void CopyFrom(const CModCoord& other);
    void InferType();
    bool HasWildcard() const;
    void ResolveAtoms();
    bool RenumberTags();
    double CurrentValue(int component);
    QString CurrentValueText(int component);
    void ConvertUnits(int code);

    void AtomAndValueCounts(int& atoms, int& values) const;
    QString TypeName() const;
    QString QuantityName() const;
    QString UnitName() const;
    QString ActionName() const;
    static QString TypeName(int type);
    static QString QuantityName(int type);
    static QString UnitName(int type);
    static QString ActionName(int action);

    QString TagText(int tag) const;
    int ParseTag(const QString& token, bool allowLinearBendTag) const;

    QString ToInputLine() const;
    bool ParseInputLine(const QString& line);
    QString Validate();
    bool IsValid() { return Validate().isEmpty(); }
    QString Description() const;

signals:
    void MCoordChanged();
    void MCoordAtomChanged();

private:
    void Reset();
    CAtomList* Atoms() const;
    int AtomCount() const;
    int ImageCount() const;
    int ReplicaAtomCount() const;
    bool IsValidTagNumber(int tag) const;
    int MapEntry(int index) const;
    void EmitChanged();
    void EmitAtomChanged();

    CMolecule* m_Molecule; // not owned
    // Held only while numbering engine atoms: in tag numbering the map is the
    // identity, so a coordinate at rest costs nothing per atom of the molecule.
    std::vector<int> m_TagMap;
    int m_Numbering = TagNumbering;
    int m_Type = '?';
    int m_Tags[4] = {0, 0, 0, 0};
    CAtom* m_Atoms[4] = {nullptr, nullptr, nullptr, nullptr};
    bool m_HasValue = false;
    bool m_Incremental = false;
    double m_Values[3] = {0, 0, 0};
    int m_Action = ' ';
    int m_ScanSteps = 1;
    double m_ScanStepSize = 1.0;
    double m_HessianValue = 1.0;
    bool m_HasMinimum = false;
    double m_Minimum[3] = {0, 0, 0};
    bool m_HasMaximum = false;
    double m_Maximum[3] = {0, 0, 0};
    // The atom count under which the tags were last set: an image tag
    // (atom + image x count) keeps its image when atoms are added or deleted.
    int m_TagAtomCount = 0;
};

#endif
