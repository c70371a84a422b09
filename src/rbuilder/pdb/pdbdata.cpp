/*
 * Holds the comparison, header-record and biological-unit parts of the PDB structure data. Header
 * lines are filed under the position of their record name in one fixed table, which lookup,
 * storage and the single-line rule share. Equality covers the complete value, and emptiness is
 * defined as equality with a default object, so the two change together.
 */
#include "rbuilder/pdb/pdbdata.h"

#include "utils/math/mathutil.h"

// Positions here index m_HeaderRecords, and names are matched exactly, trailing blanks included:
// "END   " is found, "END" is not. The number of entries must agree with HeaderRecordCount.
const char* const CPDBData::HeaderRecordNames[48] = {
    "ANISOU", "AUTHOR", "CAVEAT", "CISPEP", "COMPND", "CONECT", "CRYST1", "DBREF ", "END   ", "ENDMDL",
    "EXPDTA", "FORMUL", "HEADER", "HET   ", "HETNAM", "HETSYN", "HYDBND", "JRNL  ", "KEYWDS", "LINK",
    "MASTER", "MODEL ", "MODRES", "MTRIX1", "MTRIX2", "MTRIX3", "OBSLTE", "ORIGX1", "ORIGX2", "ORIGX3",
    "REMARK 350", "REMARK", "REVDAT", "SCALE1", "SCALE2", "SCALE3", "SEQADV", "SEQRES", "SIGATM", "SIGUIJ",
    "SITE  ", "SLTBRG", "SOURCE", "SPRSDE", "SSBOND", "TER   ", "TITLE ", "TVECT",
};

CPDBBioMatrix::CPDBBioMatrix()
{
    SetIdentity();
}

// Takes twelve numbers row by row, so numbers[7] is the translation of the second row; a null
// pointer gives the identity. The loop fills the matrix itself because SetIdentity would reset
// both chain IDs.
CPDBBioMatrix::CPDBBioMatrix(char newChainID, char sourceChainID, const double* numbers)
    : m_NewChainID(newChainID)
    , m_SourceChainID(sourceChainID)
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            m_Matrix[row][column] = numbers ? numbers[4 * row + column] : (row == column ? 1.0 : 0.0);
    }
}

void CPDBBioMatrix::SetIdentity()
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            m_Matrix[row][column] = row == column ? 1.0 : 0.0;
    }
    m_NewChainID = 0;
    m_SourceChainID = 0;
}

bool CPDBBioMatrix::operator==(const CPDBBioMatrix& other) const
{
    if (m_NewChainID != other.m_NewChainID || m_SourceChainID != other.m_SourceChainID)
        return false;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (!CMathUtil::IsEqual(m_Matrix[row][column], other.m_Matrix[row][column], 1e-11))
                return false;
        }
    }
    return true;
}

// A new member has to be compared here too. Otherwise IsEmpty ignores it, and
// CAtomList::SetPDBData discards data that holds nothing else.
bool CPDBData::operator==(const CPDBData& other) const
{
    if (m_ResidueKeys != other.m_ResidueKeys || m_ResidueNames != other.m_ResidueNames
        || m_ResidueTypes != other.m_ResidueTypes || m_ResidueChainIDs != other.m_ResidueChainIDs
        || m_ResidueNumbers != other.m_ResidueNumbers || m_ResidueKinds != other.m_ResidueKinds
        || m_ResidueInsertionCodes != other.m_ResidueInsertionCodes || m_Chains != other.m_Chains
        || m_Helices != other.m_Helices || m_SheetStrands != other.m_SheetStrands || m_Turns != other.m_Turns
        || m_BioMatrices != other.m_BioMatrices || m_TitleLines != other.m_TitleLines)
        return false;
    for (int i = 0; i < HeaderRecordCount; ++i) {
        if (m_HeaderRecords[i] != other.m_HeaderRecords[i])
            return false;
    }
    return true;
}

bool CPDBData::IsEmpty() const
{
    // Built once, on the first call, and shared by later ones.
    static const CPDBData empty;
    return *this == empty;
}

int CPDBData::HeaderRecordIndex(const QString& recordName)
{
    for (int i = 0; i < HeaderRecordCount; ++i) {
        if (recordName == QLatin1String(HeaderRecordNames[i]))
            return i;
    }
    return -1;
}

bool CPDBData::IsSingleLineRecord(int index)
{
    static const char* const single[] = { "CRYST1", "END   ", "HEADER", "MASTER", "ORIGX1",
                                          "ORIGX2", "ORIGX3", "SCALE1", "SCALE2", "SCALE3" };
    if (index < 0 || index >= HeaderRecordCount)
        return false;
    // Compares names rather than positions, so reordering the table does not affect the answer.
    for (const char* name : single) {
        if (qstrcmp(name, HeaderRecordNames[index]) == 0)
            return true;
    }
    return false;
}

// A line with an unknown record name is dropped without notice. For a single-line record the last
// one wins: a second CRYST1 replaces the first, whereas REMARK lines pile up in order.
void CPDBData::AddHeaderLine(const QString& recordName, const QString& line)
{
    const int index = HeaderRecordIndex(recordName);
    if (index < 0)
        return;
    if (IsSingleLineRecord(index))
        m_HeaderRecords[index].clear();
    m_HeaderRecords[index].append(line);
}

// An unknown name and a known record without lines both give an empty list.
QStringList CPDBData::HeaderLines(const QString& recordName) const
{
    const int index = HeaderRecordIndex(recordName);
    return index < 0 ? QStringList() : m_HeaderRecords[index];
}

// Null pointers skip the parts a caller does not want, and a bad position returns false with
// nothing written. The numbers array needs room for twelve values, laid out as the CPDBBioMatrix
// constructor reads them.
bool CPDBData::GetBioMatrix(int position, char* newChainID, char* sourceChainID, double* numbers) const
{
    if (position < 0 || position >= m_BioMatrices.size())
        return false;
    const CPDBBioMatrix& matrix = m_BioMatrices[position];
    if (newChainID)
        *newChainID = matrix.m_NewChainID;
    if (sourceChainID)
        *sourceChainID = matrix.m_SourceChainID;
    if (numbers) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column)
                numbers[4 * row + column] = matrix.m_Matrix[row][column];
        }
    }
    return true;
}
