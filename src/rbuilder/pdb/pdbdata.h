#ifndef VELORIX_RBUILDER_PDB_PDBDATA_H
#define VELORIX_RBUILDER_PDB_PDBDATA_H

#include "rbuilder/pdb/pdbrecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

class CAtom;
class CAtomList;
class CMolecule;
class CPDBResidueAtomIndex;

// One transformation of the biological unit: three rows of a rotation and a
// translation, the chain ID its copies get and the chain it applies to
// (0 = every chain).
class CPDBBioMatrix
{
public:
    CPDBBioMatrix();
    CPDBBioMatrix(char newChainID, char sourceChainID, const double* numbers);

    void SetIdentity();
    // Chain IDs exactly, the twelve numbers within 1e-11.
    bool operator==(const CPDBBioMatrix& other) const;
    bool operator!=(const CPDBBioMatrix& other) const { return !(*this == other); }

    double m_Matrix[3][4];
    char m_NewChainID = 0;
    char m_SourceChainID = 0;
};

// Everything of a PDB structure that is not an atom: the residue table (keyed
// by columns 18-27 of the atom records), the raw header records, the
// secondary-structure records and the biological-unit transformations. A
// plain value; an atom list keeps one (or none) per geometry, and the atoms'
// own PDB records point into its residue table by 1-based index.
class CPDBData
{
public:
    // The raw header records, one member per record name, in this order.
    static const char* const HeaderRecordNames[48];
    static constexpr int HeaderRecordCount = 48;

    CPDBData() = default;
    CPDBData(const CPDBData& other) = default;
    CPDBData& operator=(const CPDBData& other) = default;
    CPDBData& Assign(const CPDBData& other) { return *this = other; }

    void Clear() { *this = CPDBData(); }
    bool operator==(const CPDBData& other) const;
    bool operator!=(const CPDBData& other) const { return !(*this == other); }
    bool IsEmpty() const;

    // Header records. A record that keeps only its last line (CRYST1, END,
    // HEADER, MASTER, ORIGXn, SCALEn) holds at most one.
    static int HeaderRecordIndex(const QString& recordName);
    static bool IsSingleLineRecord(int index);
    void AddHeaderLine(const QString& recordName, const QString& line);
    QStringList HeaderLines(const QString& recordName) const;

    // Biological unit.
    int BioMatrixCount() const { return m_BioMatrices.size(); }
    void AddBioMatrix(const CPDBBioMatrix& matrix) { m_BioMatrices.append(matrix); }
    bool GetBioMatrix(int position, char* newChainID, char* sourceChainID, double* numbers) const;

    // Residue table. Positions are 0-based, residue indices 1-based; values
    // out of range give a null name, 0 or false.
    void AddResidue(const QString& key);
    // AddResidue for a key the caller knows to be new (a reader that keeps
    // its own index of the keys), without the search.
    void AppendResidue(const QString& key);
    int ResidueCount() const { return m_ResidueKeys.size(); }
    QString ResidueName(int position) const;
    char ResidueChainID(int position) const;
    char ResidueInsertionCode(int position) const;
    QString ResidueChainIDText(int position) const;
    QString ResidueInsertionCodeText(int position) const;
    int ResidueNumber(int position) const;
    int ResidueKind(int position) const;
    bool IsHistidine(int position) const;
    QString ResidueLabel(int position, bool uniqueID) const;

    // Atoms of a residue, by the residue index in their own PDB records.
    CAtom* FirstAtomOfResidue(int residueIndex, const CAtomList* list) const;
    CAtom* ResidueAlphaCarbon(int residueIndex, const CAtomList* list) const;
    CAtom* ResidueBackboneNitrogen(int residueIndex, const CAtomList* list) const;
    CAtom* ResidueCarbonylCarbon(int residueIndex, const CAtomList* list) const;
    CAtom* ResidueFirstCarbonylOxygen(int residueIndex, const CAtomList* list) const;
    CAtom* ResidueSecondCarbonylOxygen(int residueIndex, const CAtomList* list) const;
    CAtom* ResidueBetaCarbon(int residueIndex, const CAtomList* list) const;
    void AtomsOfResidue(int residueIndex, const CAtomList* list, std::vector<CAtom*>& atoms) const;
    // The same lookups on the atoms of one residue in list order (as
    // CPDBResidueAtomIndex gives them).
    static CAtom* AtomWithRole(const std::vector<CAtom*>& residueAtoms, int role);
    static CAtom* CarbonylOxygenOf(const CAtom* carbonylCarbon, int n);
    static CAtom* BetaCarbonOf(const CAtom* alphaCarbon, const CAtom* carbonylCarbon);
    // One kind per residue from the residue template of its first atom.
    void UpdateResidueKinds(const CAtomList* list);
    static bool AtomNamesHavePrimeOrAsterisk(const CAtomList* list);

    // The secondary-structure items (pdbdatastructure.cpp): chains, helices,
    // sheet strands and turns numbered 1..count in that order. Item numbers
    // are positions and change whenever a record comes or goes. Kinds are
    // 1 chain, 2 helix, 3 sheet strand, 4 turn, 0 outside the list; values
    // of an item outside the list are empty, 0 or -1.
    enum SecondaryStructureKinds { NoItem = 0, ChainItem, HelixItem, SheetStrandItem, TurnItem };
    int SecondaryStructureCount() const;
    bool IsValidSecondaryStructure(int item) const;
    int SecondaryStructureKind(int item) const;
    QString SecondaryStructureKindName(int item) const;
    int SecondaryStructureNumber(int position) const;
    QString SecondaryStructureID(int item) const;
    int SecondaryStructureSerial(int item) const;
    QString SecondaryStructureClassText(int item) const;
    QString SecondaryStructureStartLabel(int item, bool uniqueID) const;
    QString SecondaryStructureEndLabel(int item, bool uniqueID) const;
    int SecondaryStructureLength(int item) const;
    QString SecondaryStructureComment(int item) const;
    // Registration of a later sheet strand; empty for any other item.
    QString RegistrationAtom(int item) const;
    QString RegistrationResidueLabel(int item, bool uniqueID) const;
    QString RegistrationPreviousAtom(int item) const;
    QString RegistrationPreviousResidueLabel(int item, bool uniqueID) const;
    // Appends the 1-based indices of the residues the item at the 0-based
    // position covers: a chain by its ID, the others by the initial chain
    // and the sequence-number range (insertion codes not compared).
    bool ResiduesOfSecondaryStructure(int position, QVector<int>& residues, bool clear) const;
    // Atoms whose own PDB records list the item number, in list order.
    CAtom* FirstAtomOfSecondaryStructure(int item, const CAtomList* list) const;
    void AtomsOfSecondaryStructure(int item, const CAtomList* list, std::vector<CAtom*>& atoms) const;
    // Removes the residue at the 0-based position and the items it makes
    // stale: its chain's record and, with that record present, every item
    // starting on its chain, else those whose range holds its number. The
    // removed item numbers (of the numbering before the call, ascending)
    // are appended for CPDBAtomData::RemoveStructureItems. The atoms are the
    // caller's.
    bool RemoveResidue(int position, QVector<int>& removedItems, bool clear);
    // Chain records from the residue table, missing residue names and the
    // lengths of the other records, and every atom's item numbers anew
    // (pdbdatachains.cpp).
    void RebuildChainRecords(CAtomList* list);

    // Protonation states of amino-acid residues (pdbdataprotonation.cpp).
    // Parts: 1 N terminus, 2 C terminus, 3 side chain. States: 0 not
    // applicable, 1 deprotonated, 2 protonated, 3 HIE, 4 HID, 5 HIP. Read
    // from the atoms' AMBER types, residue templates and bonds, so after a
    // change the molecule's update must have run before reading again.
    enum ProtonationPart { NTerminusPart = 1, CTerminusPart = 2, SideChainPart = 3 };
    int ProtonationState(const CAtomList* list, int part, int position) const;
    // For callers that read many residues: the residue's atoms from an index
    // of the same list instead of a search through it.
    int ProtonationState(const CPDBResidueAtomIndex& index, int part, int position) const;
    // Adds or removes the hydrogen that makes the wanted state, on the
    // molecule's own atoms; false, with nothing changed, when the residue
    // has no such part, is in that state already or lacks the atoms.
    bool SetProtonationState(CMolecule* molecule, int part, int position, int state) const;

    // Secondary-structure records in the engine-input form
    // (pdbrecordsengine.cpp): each adder parses a line, numbers the record
    // after those stored and appends it; the lines are those of the valid
    // helices, then strands, then turns.
    void AddHelixFromEngine(const QString& line);
    void AddSheetStrandFromEngine(const QString& line, const CAtomList* list);
    void AddTurnFromEngine(const QString& line);
    QStringList SecondaryStructureEngineLines(const CAtomList* list) const;

    // Secondary-structure records in the fixed-column form of the file
    // (pdbrecordspdb.cpp): appended valid or not; only valid ones are
    // written.
    void AddHelixFromPDB(const QString& line);
    void AddSheetStrandFromPDB(const QString& line);
    void AddTurnFromPDB(const QString& line);
    QStringList SecondaryStructurePDBLines(const CAtomList* list) const;

    // The title (pdbdatatitle.cpp): a TITLE record loses its first ten
    // columns and line ends, any other text is kept as it is. With records
    // the lines are TITLE records with continuation numbers, else plain.
    void AddTitleLine(const QString& line);
    QString TitleText(bool withRecords) const;
    const QStringList& TitleLines() const { return m_TitleLines; }

    // Biological unit (pdbdatabiounit.cpp): the transformations of the
    // REMARK 350 lines (the identity never stored), and the residues,
    // residue indices and secondary-structure records of the replicate
    // chains once their atoms exist.
    void ReadBioMatrices(bool report);
    void ReplicateForBioUnit(CAtomList* list);

    // Bonding (pdbdatapatterns.cpp, pdbdatabonding.cpp): the pattern of one
    // standard residue from its heavy atoms in file order, and the bonds of
    // a freshly read structure. BondResidues is false only for a null list.
    bool BondAminoAcidResidue(int type, const std::vector<CAtom*>& atoms, bool& backbone,
                              const QString& lowerName) const;
    bool BondNucleotideResidue(int type, const std::vector<CAtom*>& atoms, bool& all, bool& sugar) const;
    bool BondResidues(CAtomList* list, bool intraResidue, bool conect) const;

    // Residue table: parallel lists, one entry per residue (the kinds only
    // after UpdateResidueKinds).
    QStringList m_ResidueKeys;
    QStringList m_ResidueNames;
    QVector<qint32> m_ResidueTypes;
    QVector<char> m_ResidueChainIDs;
    QVector<qint32> m_ResidueNumbers;
    QVector<qint32> m_ResidueKinds;
    QVector<char> m_ResidueInsertionCodes;

    QList<CPDBChain> m_Chains;
    QList<CPDBHelix> m_Helices;
    QList<CPDBSheetStrand> m_SheetStrands;
    QList<CPDBTurn> m_Turns;
    QList<CPDBBioMatrix> m_BioMatrices;
    QStringList m_TitleLines;

private:
    bool IsResidueIndex(int residueIndex, const CAtomList* list) const;
    CAtom* ResidueAtomWithRole(int residueIndex, const CAtomList* list, int role) const;
    CAtom* ResidueCarbonylOxygen(int residueIndex, const CAtomList* list, int n) const;

    QStringList m_HeaderRecords[HeaderRecordCount];
};

// The atoms of every residue of a list, in list order, gathered in one pass:
// a caller visiting many residues looks them up here rather than searching
// the whole list per residue. A snapshot: rebuild it after the atoms change.
class CPDBResidueAtomIndex
{
public:
    CPDBResidueAtomIndex(const CPDBData& data, const CAtomList* list);
    // Empty for a residue index outside the table.
    const std::vector<CAtom*>& Atoms(int residueIndex) const;

private:
    std::vector<std::vector<CAtom*>> m_Atoms; // by 1-based residue index
};

// The label of a residue: its index padded to 7 digits with uniqueID, else
// "A_12[B]_ALA" (chain, number, insertion code, name) or "12_ALA".
QString FormatResidueLabel(int residueIndex, char chainID, char insertionCode, int residueNumber,
                           const QString& residueName, bool uniqueID);

#endif
