#ifndef VELORIX_IO_FORMATS_CONNECTIONSYBYLMOL2_H
#define VELORIX_IO_FORMATS_CONNECTIONSYBYLMOL2_H

#include "io/connection/connection.h"

#include <vector>

// The reader of Sybyl Mol2 files (".mol2", ".ml2"; file-type code 20): the
// molecule, atom and bond sections of the molecules the user picks, one
// structure each; every other section is ignored. An atom's element comes
// from its Tripos type, or from its name when the type is one of another
// force field. Lone pairs become open valences when the open request asks
// for them, else they are dropped. It reads the whole file while it is made.
class CConnectionSybylMol2 : public CConnection
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 20;
    // The open-option flag that keeps lone pairs as open valences.
    static constexpr int LonePairsOption = 0x100;

    CConnectionSybylMol2(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionSybylMol2() override;

    virtual CError* ReadFile();
    CError* ReadMolecule();

private:
    struct AtomLine
    {
        int element;
        double position[3];
    };
    struct BondLine
    {
        int first;
        int second;
        double order;
    };

    CError* ReadChosenMolecule();
    // Moves to the line after the next line holding the marker, within the
    // current molecule; false when the molecule or the file ends first.
    bool FindSection(const char* marker);
    CError* ReadAtomLines(int count, std::vector<AtomLine>* atoms);
    CError* ReadBondLines(int count, int atomCount, std::vector<BondLine>* bonds);
    CError* Failure();

    // Atoms of the chosen molecules whose element neither their type nor
    // their name gives; they are left out, and the user is told how many.
    int m_UnknownElementAtoms = 0;
};

#endif
