#ifndef VELORIX_RBUILDER_BUILDING_FRAGMENTFILE_H
#define VELORIX_RBUILDER_BUILDING_FRAGMENTFILE_H

#include <QString>
#include <vector>

class BRUtil_UniqueID;
class CAtomList;
class QIODevice;

// The contents of one builder fragment file (".frg"): a title line, the atom
// count, one line per atom (element number, x, y, z and an optional "hot"
// marker), the bond count, one line per bond (two 1-based atom numbers and a
// bond type) and an optional Z-matrix section of reference atom numbers. The
// molecule's fragment reader parses a file into one of these and builds its
// atoms from it; nothing outlives the read.
class CFragmentFile
{
public:
    enum Status { Read = 0, OpenFailed, ReadFailed };

    // Only this many characters of a line count; the rest of a longer line
    // is dropped, never taken for the next line.
    static constexpr int LineLimit = 80;

    struct Atom
    {
        int element = 0; // open-valence codes and the substitute already applied
        double position[3] = { 0, 0, 0 };
        bool hot = false;
    };
    struct Bond
    {
        int first = 0;  // 1-based, checked against the atom count
        int second = 0;
        int type = 0;   // CBond::BondType 1 to 8, every other value 0
    };
    // A Z-matrix line that counts: the atom and its first, second and third
    // references (1-based, within the atom count; 0 where the row has none).
    struct ZMatrixRow
    {
        int atom = 0;
        int references[3] = { 0, 0, 0 };
    };

    // Opens and parses a file. substituteElement replaces element 0 when it
    // is not 0.
    Status Load(const QString& fileName, int substituteElement);
    Status Parse(QIODevice& device, int substituteElement);

    const std::vector<Atom>& Atoms() const { return m_Atoms; }
    const std::vector<Bond>& Bonds() const { return m_Bonds; }
    const std::vector<ZMatrixRow>& ZMatrixRows() const { return m_ZMatrixRows; }
    bool NamesHotAtom() const { return m_NamesHotAtom; }
    bool SubstitutedElement() const { return m_SubstitutedElement; }

    // Appends the atoms to an (empty) scratch list, each connected to the
    // Z-matrix as it comes, then the bonds and the Z-matrix rows of the file;
    // hot atoms are flagged and marked for hotClient.
    void BuildAtoms(CAtomList& list, const BRUtil_UniqueID& hotClient) const;

    // The element an element number of a file stands for: -1 to -4 the open
    // valences 112 to 115, 0 the substitute when one is given.
    static int MapElement(int fileElement, int substituteElement);
    // CBond::BondType 1 to 8 as they are, every other value None.
    static int MapBondType(int fileType);

private:
    void Clear();
    bool ParseAtomLine(const QByteArray& line, int substituteElement);
    bool ParseBondLine(const QByteArray& line);
    void ParseZMatrixLine(const QByteArray& line, int atomNumber);

    std::vector<Atom> m_Atoms;
    std::vector<Bond> m_Bonds;
    std::vector<ZMatrixRow> m_ZMatrixRows;
    bool m_NamesHotAtom = false;
    bool m_SubstitutedElement = false;
};

#endif
