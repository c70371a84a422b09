#ifndef VELORIX_IO_FORMATS_CONNECTIONCIF_H
#define VELORIX_IO_FORMATS_CONNECTIONCIF_H

#include "io/connection/connection.h"

#include <QString>
#include <QStringList>
#include <vector>

class CPosFactors;
class CResultData;

// The reader of small-molecule crystallographic information files (".cif";
// file-type code 21): for every chosen data block one record with the cell,
// its space group and every atom of the cell, symmetry images included, in
// Cartesian coordinates. Macromolecular files are recognised and refused.
class CConnectionCIF : public CConnection
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 21;

    CConnectionCIF(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionCIF() override;

    virtual CError* ReadFile();
    CError* ReadMolecule();

private:
    // What one block gives; every block starts from the empty state.
    struct BlockValues
    {
        int tableNumber = 0;
        QString hermannMauguin;
        QString hall;
        double cell[6] = { 0, 0, 0, 90, 90, 90 };
        bool lengthRead[3] = { false, false, false };
        std::vector<std::vector<CPosFactors>> operators; // x, y and z components
        int rowCount = 0;
    };

    CError* ScanBlocks(QStringList& usable);
    CError* ChooseBlocks(const QStringList& usable, QStringList& chosen);
    CError* ReadBlock(const QString& name, CResultData* record);
    CError* ReadSymmetryLoop(const QString& firstLine, BlockValues& values);
    CError* ReadLoop(CResultData* record, BlockValues& values);
    CError* BuildStructure(CResultData* record, BlockValues& values);
    CError* Fail(const QString& secondLine);
    bool ReadCifLine(QString& line);

    bool m_Macromolecular = false;
    // Where the line last read ended when it had no line feed (the end of a
    // cut file, or a line longer than the buffer); -1 otherwise.
    qint64 m_OpenLineEnd = -1;
};

#endif
