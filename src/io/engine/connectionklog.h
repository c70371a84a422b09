#ifndef VELORIX_IO_ENGINE_CONNECTIONKLOG_H
#define VELORIX_IO_ENGINE_CONNECTIONKLOG_H

#include "io/engine/connectionduvar.h"

#include <QString>

#include <array>
#include <vector>

class CReadProgress;

// Kinds of the ranges a log is cut into; also the kinds of work of a job step
// (4 plain up to 11 relaxed scan).
enum LogPartitionKind {
    LogStart = 0,
    LogLink1 = 1,
    LogKeyword = 2,
    LogInternalLink1 = 3,
    LogGeometry = 4,
    LogBOMD = 5,
    LogADMP = 6,
    LogOpt = 7,
    LogIRC = 8,
    LogIRCMax = 9,
    LogScan = 10,
    LogOptScan = 11,
    LogArchive = 12,
    LogEnd = 13,
};

// One range of lines of a log, of one kind; group, trajectory and step are
// rewritten by the grouping and numbering (step -1: dropped).
struct LogPartition
{
    JFile::Position start;
    JFile::Position end;
    int kind = LogStart;
    int jobType = LogStart;
    int group = 0;
    int trajectory = 0;
    int step = 0;
};

// The reader of an engine log (".log", ".out"; file-type code 6): one record
// per structure. A first pass cuts the file into partitions and numbers the
// structures; a second reads each partition into the record of its number.
//   connectionklog.cpp          reading order, the second pass, finishing
//   connectionklogscan.cpp      partitions, grouping, numbering, trajectory question
//   connectionkloggeometry.cpp  the geometry-block line loop and its section readers
//   connectionklogcharges.cpp   atomic charges and orbital energies
//   connectionklogarchive.cpp   archive entries, dipole-derivative orientation
//   connectionklogspectra.cpp   excited states, rotatory strengths, NMR
//   connectionklogpaths.cpp     reaction paths, scans, trajectories
class CConnectionKLOG : public CConnectionDuvar
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 6;

    CConnectionKLOG(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionKLOG() override;

    virtual CError* ReadFile();

    // ---- The partition scan (connectionklogscan.cpp)
    CError* CountGeometries();
    void AddPartition(const JFile::Position& position, int kind, int group, int trajectory, int step);
    static QString PartitionKindName(int kind);
    int FindStepLine(const char* marker1, const char* marker2, const char* countedMarker, const char* closingMarker,
                     QString* kept);
    bool SkipToMarker(const char* marker);
    static bool IsArchiveStart(const char* line, char separator);
    const std::vector<LogPartition>& Partitions() const { return m_LogFilePartition; }
    int JobType() const { return m_JobType; }
    int LastGroup() const { return m_LastGroup; }
    int SelectedTrajectory() const { return m_SelectedTrajectory; }

    // ---- The second pass (connectionklog.cpp)
    CError* Parse_KLOG_MultiGeom();
    CError* ReadRouteSection(const LogPartition& partition);
    void FinishRecords();

    // ---- Geometry blocks (connectionkloggeometry.cpp)
    CError* Parse_KLOG(const LogPartition& partition, bool& running);
    CError* Parse_Duvar_Coord(const JFile::Position& marker);
    // Whether the orientation table headed at marker reaches its closing
    // line before the file ends; the position is back at marker.
    bool CoordinateTableComplete(const JFile::Position& marker);
    CError* Parse_Sym_ZMatrix(const JFile::Position& marker);
    void ReadZMatrixVariables(const JFile::Position& start);
    CError* Parse_Duvar_ModRed(const JFile::Position& marker);

    // ---- Charges and orbitals (connectionklogcharges.cpp)
    CError* Parse_Duvar_Charges(const JFile::Position& marker);
    CError* Parse_MOData(const LogPartition& partition, const JFile::Position& marker);

    // ---- Archive entries (connectionklogarchive.cpp)
    CError* Parse_BINK(const LogPartition& partition);
    // Returns 1 when the pattern ended the field, 2 when the stop character
    // did (0: none), 0 at the end of the file or with the buffer full.
    int ReadArchiveField(int size, char* buffer, const char* pattern, char stop = 0);
    CError* Orient_Dipole_Derivative();

    // ---- Excited states and NMR (connectionklogspectra.cpp)
    CError* Parse_Duvar_UV_VIS(const JFile::Position& marker);
    CError* Parse_Duvar_ECD(const JFile::Position& marker);
    CError* Read_Duvar_NMR(const JFile::Position& marker);

    // ---- Paths, scans, trajectories (connectionklogpaths.cpp)
    CError* Parse_IRC(const LogPartition& partition);
    void FinishIRC(bool ircMax);
    void ReadRigidScanTable(const LogPartition& partition);
    void ReadModRedundantScan(bool bohr, bool radians);
    void ProcessScan1D();
    void ProcessScanGrid();
    CError* Parse_BOMD(const LogPartition& partition);
    CError* Parse_ADMP(const LogPartition& partition);
    CError* Parse_Coord();

private:
    // Group, select, drop repeated steps and number: the rest of CountGeometries.
    CError* GroupPartitions();
    CError* AskTrajectory(int tmin, int tmax, int* answer);
    void DropRepeatedSteps();
    void NumberStructures();
    // Sorts the records by key ascending (selection sort moving the record
    // objects, as the path and grid finishers want).
    void SortRecords(const std::vector<double>& keys);
    void SortRecords(const std::vector<std::pair<int, int>>& keys);
    // True while the position lies before the end of the partition.
    static bool Before(const JFile::Position& position, const LogPartition& partition);
    // The read was cancelled from the progress dialog: the cancel message.
    CError* CheckCancelled();
    // How far a scan may move on over lines before the progress dialog wants
    // to hear of it (SkipLinesWithout stops there).
    qint64 ProgressLimit() const;

    int m_LastGroup = 0;
    int m_JobType = LogGeometry;
    int m_SelectedTrajectory = 0;
    bool m_ONIOM = false;
    bool m_Counterpoise = false;
    bool m_WindowsArchive = false;
    std::vector<LogPartition> m_LogFilePartition;
    CReadProgress* m_Progress = nullptr; // lives in ReadFile
};

// The rotation R (rows) that maps the positions A onto B (n atoms, both
// already centred), by the least-squares fit of the two sets; true when it
// maps them with an RMS deviation below 0.001.
bool GetRotMat(int n, const std::array<double, 3>* a, const std::array<double, 3>* b, double r[3][3]);

#endif
