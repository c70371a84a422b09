#ifndef VELORIX_IO_ORLEX_CONNECTIONOLXOUT_H
#define VELORIX_IO_ORLEX_CONNECTIONOLXOUT_H

#include "io/orlex/connectionorlex.h"

#include <QString>

#include <cmath>
#include <functional>
#include <vector>

// What a partition of the output listing holds.
enum OlxOutPartitionKind {
    OlxOutHeader = 0,
    OlxOutGeom = 1,
    OlxOutAnnealGeom = 2,
    OlxOutRelaxation = 3,
    OlxOutIRC = 4,
    OlxOutForce = 5,
    OlxOutLForce = 6,
    OlxOutRxnGridCenterPoint = 7,
    OlxOutRxnGridStationaryPoint = 8,
    OlxOutRestart = 9, // never produced
    OlxOutFullCompTime = 10,
    OlxOutUnidentified = 11,
    OlxOutEnd = 12,
};

// A stretch of lines of the listing that begins at a marker line and belongs
// to one structure (geom, 1-based; -1 while the table is built marks one to
// drop). end is the start of the next partition.
struct olxout_partition
{
    JFile::Position start;
    JFile::Position end;
    int kind = OlxOutHeader;
    int geom = 0;
};

// One isotope request of the listing's header.
struct OlxOutIsotope
{
    int atom = 0;       // 1-based; 0 when none was read
    int massNumber = 0; // 0 when none
    double mass = HUGE_VAL; // explicit mass; HUGE_VAL when none
};

// The reader of the second engine's output listing (".out", file-type code 3;
// switched off in this configuration): single points, optimisations, anneal,
// IRC and reaction-grid runs with their results and normal modes, one record
// per structure. A first pass cuts the file into partitions, a second hands
// each to the parser of its kind with its structure's record current. The
// records belong to the connection; the reader owns its partition table and
// isotope list.
//   connectionolxout.cpp          reading order, partitions, completion, IRC order
//   connectionolxoutgeometry.cpp  header, geometries, anneal, IRC and grid partitions
//   connectionolxoutresult.cpp    result block: charges, dipole, point group, ...
//   connectionolxoutorbitals.cpp  orbitals, bond orders, excited states
//   connectionolxoutfreq.cpp      force-constant partitions and normal modes
class CConnectionOlxOut : public CConnectionOrlex
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 3;

    // Reports the call of switched-off code, then reads the whole file; the
    // outcome stays in the error list.
    CConnectionOlxOut(const QString& path, CFileOpenInfo request, bool warnUnfinished = true);
    ~CConnectionOlxOut() override;

    virtual CError* ReadFile();

    // ---- The two passes (connectionolxout.cpp)
    int IdentifyMethod();
    CError* CountGeometries();
    void AddPartition(const JFile::Position& position, int kind, int geom);
    CError* Parse_OLXOUT_Multigeom();
    void CompleteResultData();
    void SortIRCPoints();
    static QString PartitionKindName(int kind);
    // A diagnostic of the partition table on the debug output.
    void DumpPartitions(int tag);

    const std::vector<olxout_partition>& Partitions() const { return m_OutFilePartition; }
    const std::vector<OlxOutIsotope>& Isotopes() const { return m_Isotopes; }
    int Method() const { return m_Method; }
    int JobType() const { return m_JobType; }

    // ---- Header and geometries (connectionolxoutgeometry.cpp)
    CError* Parse_Header(const JFile::Position& start, const JFile::Position& end);
    CError* ReadResultGeometry();
    CError* ReadOrientedCoordinates(const JFile::Position& position);
    CError* Parse_Anneal(const JFile::Position& start, const JFile::Position& end);
    CError* Parse_IRC(const JFile::Position& start, const JFile::Position& end);
    CError* Parse_RxnGrid(const JFile::Position& start, const JFile::Position& end);

    // ---- The result block (connectionolxoutresult.cpp, connectionolxoutorbitals.cpp)
    CError* Parse_Result(const JFile::Position& start, const JFile::Position& end, bool& normalEndSeen,
                         bool& errorReported);
    CError* GetOrlexCharges(const JFile::Position& position);
    CError* GetOrlexMOData(const JFile::Position& position, bool valuesOnly);
    CError* GetOrlexBondOrders(const JFile::Position& position);
    CError* Parse_Orlex_UV_VIS(const JFile::Position& position);

    // ---- Force-constant partitions (connectionolxoutfreq.cpp)
    CError* Parse_Freq(const JFile::Position& start, const JFile::Position& end);
    // modesToRead 0 reads 3n modes.
    CError* GetOrlexVibrationData(const JFile::Position& position, long long modesToRead);

private:
    // Reads the next line of a partition into line, upper-cased; false at
    // the end of the file.
    bool ReadUpperLine(char* line);
    // Whether the position has reached the partition's end.
    static bool PartitionDone(const JFile::Position& position, const JFile::Position& end);

    // Reads what a line of a run's partition starts into the record, leaving
    // an error or warning in result; false when the line is none of its own.
    using RunLineReader = std::function<bool(char* line, COrlexResultData& record, CError*& result)>;
    // Reads an anneal, IRC or reaction-grid partition line by line into the
    // current record: each line through readLine, and one it leaves that
    // titles a geometry table as the structure's geometry when readsTables.
    // Stops after an error or at the partition's end; returns the last
    // error or warning, from source.
    CError* ParseRunPartition(const JFile::Position& start, const JFile::Position& end, const QString& source,
                              bool readsTables, const RunLineReader& readLine);

    int m_Method = 0;
    int m_JobType = 0;
    std::vector<olxout_partition> m_OutFilePartition;
    std::vector<OlxOutIsotope> m_Isotopes;
};

#endif
