#ifndef VELORIX_IO_ORLEX_CONNECTIONORLEX_H
#define VELORIX_IO_ORLEX_CONNECTIONORLEX_H

#include "io/connection/connection.h"
#include "io/orlex/orlexnames.h"
#include "io/orlex/orlexsummaryline.h"
#include "io/orlex/orlexvibration.h"

#include <QString>

class COrlexResultData;

// The common base of the second engine's file readers (input data, archive,
// output listing, visualisation file; switched off in this configuration):
// the readers of the keyword, title and coordinate blocks, the atom lines of
// the engine's four geometry layouts and the reaction-grid ordering. Never
// made on its own; every record it makes is a COrlexResultData owned by the
// connection's record array.
//   connectionorlex.cpp       construction, records, the three text blocks
//   connectionorlexlines.cpp  atom lines and the coordinate-block hooks
//   connectionorlexgrid.cpp   the reaction grid
class CConnectionOrlex : public CConnection
{
    Q_OBJECT

public:
    // Lengths in Bohr are multiplied by this on reading.
    static constexpr double BohrToAngstrom = 0.529177249;
    // The longest title or comment line, after trimming.
    static constexpr int MaxTitleLength = 200;

    // Both report the call of switched-off code and go on.
    CConnectionOrlex(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    explicit CConnectionOrlex(const CFileOpenInfo& request);
    ~CConnectionOrlex() override;

    // One COrlexResultData per structure (StructureCount), numbered from 1.
    CError* AllocateResultData() override;
    CError* ReadGeoLine_OLXDAT_INT(char* line, CAtom* atom, CAtomList* list, bool bohr, bool radians) override;
    CError* ReadGeoLine_OLXDAT_CART(char* line, CAtom* atom, bool bohr, bool radians) override;
    CError* ReadGeoLine_OLXOUT_INT(char* line, CAtom* atom, CAtomList* list, bool bohr, bool radians) override;
    CError* ReadGeoLine_OLXOUT_CART(char* line, CAtom* atom, bool bohr, bool radians) override;
    // Restores the charges, bonds, internal coordinates and optimisation
    // flags of the list that a re-read replaced.
    void CopyAtomListData(CAtomList* newList, CAtomList* oldList) override;
    bool IsEndOfGeometry(const QString& line) override;
    int MapAtomicNumber(int number) override;
    void FixAtomSymbol(char* symbol) override;
    // An isotope mass may follow the symbol directly ("C13.003").
    double ParseAtomParameters(const char* field, int atomNumber, CAtomList* list, CPDBAtomData* pdb,
                               bool* hasPDBData, int* fragmentNumber, bool* success) override;
    int ClassifyGeoLine(const char* line) override;

    // When every record's structure has exactly two reaction coordinates,
    // orders the records row by row and gives each its grid indices and
    // values.
    virtual void ReadGridData();

    // The blocks at the file position: each returns null, or the fatal error
    // (owned by the error list) with its source set.
    CError* ReadOrlexKeywords(QString* keywords);
    CError* ReadOrlexTitleAndComment(QString* title, QString* comment);
    CError* ReadOrlexCoordinates(int kind, bool restore);

    // The 0-based record's second-engine view becomes current (null for a
    // record of another kind); any other index changes nothing.
    void SelectOrlexResultData(int index);
    // The same selection (-1 keeps the current record); the current record,
    // null when there is none or it left the connection.
    COrlexResultData* GetOrlexResultData(int index = -1);

    // The angle (degrees) moved by a turn into [low, high] when that lands
    // inside; -180 counts as 180. An unbounded window (either end HUGE_VAL)
    // only turns -180 into 180.
    static double NormalizeGridAngle(double angle, double low, double high);

private:
    // The current record is looked up again when the array changed (records
    // validated away or taken by a molecule), so that it never dangles.
    COrlexResultData* m_CurrentOrlexRecord = nullptr; // not owned
    std::size_t m_CurrentOrlexIndex = 0;
};

#endif
