#ifndef VELORIX_RBUILDER_MODREDUNDANT_H
#define VELORIX_RBUILDER_MODREDUNDANT_H

#include <QObject>
#include <QStringList>

class CMolecule;

// The ordered list of redundant internal coordinates of one molecule, the
// section that the engine input carries after the geometry. The molecule
// owns one ("mod_redundant"); molecule copies and undo snapshots move it
// through its text lines. For now each coordinate is kept as its input
// line; parsing, validation against the atoms and the unit conversions come
// with the coordinate specifications.
class CModRedundant : public QObject
{
    Q_OBJECT

public:
    CModRedundant(CMolecule* molecule, QObject* parent, const QString& name);

    CMolecule* Molecule() const { return m_Molecule; }
    int Count() const { return int(m_Lines.size()); }
    bool IsEmpty() const { return m_Lines.isEmpty(); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
    bool HasChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }

    // Whether a line reads as a coordinate: for now any line that is not
    // blank.
    bool ValidateString(const QString& line, int numbering) const;
    // Inserts the coordinate of a line at the position (appends for a
    // negative position or one past the end); false when the line does not
    // read.
    bool AddNewCoord(const QString& line, int position, int numbering);
    // Removes the coordinate at the index, or the last one for an index out
    // of range.
    void RemoveCoord(int index);
    void Clear();

    // The input line of every coordinate, in order.
    QStringList ToInputLines() const;
    // Clears the list and reads it from the lines; a line that does not read
    // is reported and dropped.
    void ReadFrom(const QStringList& lines);

signals:
    void ModRedChanged();
    void SelectionChanged();

private:
    void MarkChanged();

    CMolecule* m_Molecule; // not owned
    QStringList m_Lines;
    bool m_Changed = false;
};

#endif
