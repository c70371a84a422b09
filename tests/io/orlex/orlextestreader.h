#ifndef VELORIX_TESTS_IO_ORLEX_ORLEXTESTREADER_H
#define VELORIX_TESTS_IO_ORLEX_ORLEXTESTREADER_H

// A reader on the second engine's connection base for the tests of the
// blocks, atom lines and grid: its file holds the given text and is open at
// its start; the tests call the block readers themselves. It needs no
// Q_OBJECT, so it stays a header.

#include "../textfile.h"
#include "io/orlex/connectionorlex.h"
#include "io/results/orlexresultdata.h"
#include "rbuilder/atoms/atomlist.h"

#include <QByteArray>

#include <memory>

class COrlexTestReader : public CConnectionOrlex
{
public:
    explicit COrlexTestReader(const QByteArray& text = QByteArray())
        : COrlexTestReader(std::make_unique<TextFile>(text, QStringLiteral("input.dat")))
    {
    }

    // Makes n records; the first becomes current.
    void MakeRecords(int n)
    {
        m_StructureCount = n;
        AllocateResultData();
        SelectOrlexResultData(0);
    }

    // The one structure of an input-data file: keywords, title, comment and
    // the coordinate block, then internal coordinates made Cartesian. Null
    // or the error that stopped it.
    CError* ReadInputStructure()
    {
        MakeRecords(1);
        COrlexResultData* record = GetOrlexResultData(-1);
        CError* error = ReadOrlexKeywords(&record->route);
        if (!error)
            error = ReadOrlexTitleAndComment(&record->title, &record->comment);
        if (!error)
            error = ReadOrlexCoordinates(Undetermined, false);
        if (!error)
            error = ProcessResults(false);
        return error;
    }

    CAtomList* Atoms(int index = 0) { return GetOrlexResultData(index)->atomList.get(); }
    std::vector<CResultData*>& Records() { return m_Records; }

private:
    explicit COrlexTestReader(std::unique_ptr<TextFile> file)
        : CConnectionOrlex(file->Path(), CFileOpenInfo(file->Path(), 1, 0), true)
        , m_Text(std::move(file))
    {
        m_FileType = 1;
        OpenFile();
    }

    std::unique_ptr<TextFile> m_Text;
};

#endif
