#ifndef VELORIX_RBUILDER_PDB_PDBRECORDS_H
#define VELORIX_RBUILDER_PDB_PDBRECORDS_H

#include <QString>
#include <QtGlobal>

class CAtomList;

// The secondary-structure records of a PDB structure: chains, helices, sheet
// strands and turns. Plain values owned by the structure's PDB data. They
// name residues by chain ID, sequence number and insertion code, never by
// position in the residue table. A chain ID or insertion code is one
// character, 0 when blank; residue names and identifiers keep the characters
// as read (blanks included).

// A chain of the residue table; built from the residues, never read from text.
class CPDBChain
{
public:
    CPDBChain() = default;
    void Clear() { *this = CPDBChain(); }
    bool operator==(const CPDBChain& other) const;
    bool operator!=(const CPDBChain& other) const { return !(*this == other); }

    char chainID = 0;
    QString firstResName;      // the residue with the lowest number
    qint32 firstSeqNum = 0;
    char firstICode = 0;
    QString lastResName;       // the residue with the highest number
    qint32 lastSeqNum = 0;
    char lastICode = 0;
    QString comment;           // always empty
    qint32 residueCount = 0;   // residues with this chain ID
};

// One HELIX record.
class CPDBHelix
{
public:
    CPDBHelix() = default;
    void Clear() { *this = CPDBHelix(); }
    bool operator==(const CPDBHelix& other) const;
    bool operator!=(const CPDBHelix& other) const { return !(*this == other); }
    // The engine-input form, "Helix <id> <class> <first> <last>": the
    // reader clears the record and returns the valid flag; the writer gives
    // the empty text for a record that is not valid.
    bool ReadEngineLine(const QString& line);
    QString EngineLine(const CAtomList* list) const;
    // The fixed-column HELIX record: the reader clears the record and returns
    // the valid flag; the writer formats every field, valid or not.
    bool ReadPDBLine(const QString& line);
    QString PDBLine() const;

    bool valid = false;        // the record was read successfully
    qint32 serNum = 0;
    QString helixID;           // 3 characters as read
    QString initResName;
    char initChainID = 0;
    qint32 initSeqNum = 0;
    char initICode = 0;
    QString endResName;
    char endChainID = 0;
    qint32 endSeqNum = 0;
    char endICode = 0;
    qint32 helixClass = 0;     // 1-10, see HelixClassName
    QString comment;           // 30 characters as read
    qint32 length = 0;         // number of residues
};

// One SHEET record, one strand. The registration fields (current and previous
// atom and residue) belong to the second and later strands.
class CPDBSheetStrand
{
public:
    CPDBSheetStrand() = default;
    void Clear() { *this = CPDBSheetStrand(); }
    bool operator==(const CPDBSheetStrand& other) const;
    bool operator!=(const CPDBSheetStrand& other) const { return !(*this == other); }
    // The engine-input form, "Sheet <id> <sense> <first> <last>" with the
    // registration atoms (as atom tags of the list) when both are found.
    bool ReadEngineLine(const QString& line, const CAtomList* list);
    QString EngineLine(const CAtomList* list) const;
    // The fixed-column SHEET record; the registration columns only for a
    // later strand that has them.
    bool ReadPDBLine(const QString& line);
    QString PDBLine() const;

    bool valid = false;
    qint32 strand = 0;
    QString sheetID;           // 3 characters
    qint32 numStrands = 0;
    bool hasRegistration = false;
    QString initResName;
    char initChainID = 0;
    qint32 initSeqNum = 0;
    char initICode = 0;
    QString endResName;
    char endChainID = 0;
    qint32 endSeqNum = 0;
    char endICode = 0;
    qint32 sense = -2;         // 0 first strand, 1 parallel, -1 antiparallel, -2 unset
    QString curAtom;           // 4 characters
    QString curResName;
    char curChainID = 0;
    qint32 curResSeq = 0;
    char curICode = 0;
    QString prevAtom;          // 4 characters
    QString prevResName;
    char prevChainID = 0;
    qint32 prevResSeq = 0;
    char prevICode = 0;
    qint32 length = 0;
};

// One TURN record.
class CPDBTurn
{
public:
    CPDBTurn() = default;
    void Clear() { *this = CPDBTurn(); }
    bool operator==(const CPDBTurn& other) const;
    bool operator!=(const CPDBTurn& other) const { return !(*this == other); }
    // The engine-input form, "Turn <id> 0 <first> <last>".
    bool ReadEngineLine(const QString& line);
    QString EngineLine(const CAtomList* list) const;
    // The fixed-column TURN record; its comment starts right after the
    // terminal insertion code.
    bool ReadPDBLine(const QString& line);
    QString PDBLine() const;

    bool valid = false;
    qint32 seq = 0;
    QString turnID;            // 3 characters
    QString initResName;
    char initChainID = 0;
    qint32 initSeqNum = 0;
    char initICode = 0;
    QString endResName;
    char endChainID = 0;
    qint32 endSeqNum = 0;
    char endICode = 0;
    QString comment;           // 30 characters as read
    qint32 length = 0;
};

// Helix classes of the HELIX record: 1 "RHAlpha" .. 10 "Polyproline".
// The name of any other code is empty; an unknown name gives 0. Names are
// matched without regard to case.
QString HelixClassName(int helixClass);
int HelixClassFromName(const QString& name);

// Sheet senses: 0 "First", 1 "Parallel", -1 "AntiParallel"; the unset value
// -2 (and any other) has the empty name, and an unknown name gives -2.
QString SheetSenseName(int sense);
int SheetSenseFromName(const QString& name);

#endif
