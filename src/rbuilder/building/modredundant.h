#ifndef VELORIX_RBUILDER_BUILDING_MODREDUNDANT_H
#define VELORIX_RBUILDER_BUILDING_MODREDUNDANT_H

#include "rbuilder/building/modcoord.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CMolecule;
class JFile;

// The ordered redundant-coordinate specifications of one molecule. It keeps
// them on their atoms when atoms are renumbered or removed, reads them from an
// engine result, writes them as the redundant-coordinate section of an engine
// input, copies itself with the molecule and offers the list operations of the
// coordinate editor. The molecule owns one ("mod_redundant"); the list owns
// its coordinates and only watches the molecule. GUI thread only.
class CModRedundant : public QObject
{
    Q_OBJECT

public:
    CModRedundant(CMolecule* molecule, QObject* parent, const QString& name);
    ~CModRedundant() override;

    CMolecule* Molecule() const { return m_Molecule; }
    int Count() const { return int(m_Coords.size()); }
    bool IsValidIndex(int i) const { return i >= 0 && i < Count(); }
    bool IsEmpty() const { return m_Coords.empty(); }
    CModCoord* CoordAt(int i) const { return IsValidIndex(i) ? m_Coords[size_t(i)].get() : nullptr; }
    bool Contains(const CModCoord* coord) const;
    bool IsValidAt(int i) const;
    bool HasScan() const { return ScanCount() > 0; }
    int ScanCount() const;
    CModCoord* ScanAt(int n) const;

    // Set by every change of the list or of its coordinates' atoms; cleared
    // by the users who read it.
    bool HasChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }

    CModCoord* AddCoord(int position, int numbering);
    bool AddNewCoord(const QString& line, int position, int numbering);
    bool ValidateString(const QString& line, int numbering) const;
    void RemoveCoord(int index);
    void MoveCoord(int from, int to);
    void Clear();

    void ResolveAll();
    void SetNumberingAll(int numbering) const;
    void ConvertUnitsAll(int code);
    void RemoveInvalid(int numbering);
    bool AllValid(int numbering);

    // The engine input section, in the engine's numbering and the units the
    // flags ask for, ended by a blank line. The list itself is not changed.
    void WriteTo(JFile& file, bool bohr, bool radians);
    // Pairs of lines of an engine result: the number of the input line, then
    // the coordinate line. Invalid coordinates are reported and skipped.
    void ReadFromInput(const QString& text, bool bohr, bool radians);
    // The lines by which a molecule copy carries the list, in tag numbering.
    QStringList ToInputLines() const;
    void ReadFrom(const QStringList& lines);

signals:
    void ModRedChanged();
    void SelectionChanged();

public slots:
    void UpdateAll();
    void CoordWasChanged();

private:
    void Insert(std::unique_ptr<CModCoord> coord, int position);
    void MarkChanged();
    static void WarnInvalid(const QString& text);

    CMolecule* m_Molecule; // not owned
    std::vector<std::unique_ptr<CModCoord>> m_Coords;
    bool m_Changed = false;
};

// Makes target's coordinates copies of source's; nothing when either is
// missing.
void CopyMCoordAll(const CModRedundant* source, CModRedundant* target);
// A new list of source's molecule (which owns it), named "copymodcoord", for
// an editor to work on.
CModRedundant* CopyModRedundant(const CModRedundant* source);

#endif
