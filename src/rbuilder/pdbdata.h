#ifndef VELORIX_RBUILDER_PDBDATA_H
#define VELORIX_RBUILDER_PDBDATA_H

#include "rbuilder/pdbrecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

class CAtom;
class CAtomList;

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

private:
    QStringList m_HeaderRecords[HeaderRecordCount];
};

#endif
