// The process-wide group database: 550 records in the order null group, line
// groups, plane groups, space-group settings, built lazily, plus the tables
// built with it (lattice-type names, fractions) and the numbering of groups.

#include "rbuilder/periodic/spacegroup.h"
#include "rbuilder/periodic/spacegroupgeneration.h"

#include "main/window/appwindow.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>

namespace {

constexpr int RecordCount = 550;

struct Database
{
    // Allocated once and never resized while it exists, so that pointers
    // to records stay valid when the partial database is completed.
    std::unique_ptr<CSpaceGroup[]> records;
    bool full = false;
    int maxOperationCount = 0;
    std::vector<double> scratch[3];
};
Database g_database;
// Counts every change of the records (a load, a free), so that results kept
// about them can tell that they are out of date.
int g_databaseGeneration = 0;

struct Tables
{
    bool built = false;
    QStringList latticeTypeNames[4];
    QStringList fractionTexts;
    std::vector<double> fractionValues;
};
Tables g_tables;

bool g_exitRoutineRegistered = false;

const char* const LatticeTypes2D[] = {
    "Oblique / Primitive (P)", "Rectangular / Primitive (P)", "Rectangular / Centered (C)",
    "Square / Primitive (P)", "Hexagonal / Primitive (P)",
};
const char* const LatticeTypes3D[] = {
    "Triclinic / Primitive (P)", "Monoclinic / Primitive (P)", "Monoclinic / Side-Centered (A)",
    "Monoclinic / Side-Centered (B)", "Monoclinic / Side-Centered (C)", "Monoclinic / Body-Centered (I)",
    "Orthorhombic / Primitive (P)", "Orthorhombic / Side-Centered (A)", "Orthorhombic / Side-Centered (B)",
    "Orthorhombic / Side-Centered (C)", "Orthorhombic / Body-Centered (I)", "Orthorhombic / Face-Centered (F)",
    "Tetragonal / Primitive (P)", "Tetragonal / Body-Centered (I)", "Trigonal / Primitive (P)",
    "Trigonal / (R:R)", "Trigonal / (R:H)", "Hexagonal / Primitive (P)", "Cubic / Primitive (P)",
    "Cubic / Body-Centered (I)", "Cubic / Face-Centered (F)",
};
const char* const Fractions[] = {
    "0", "1/2", "1", "1/8", "1/6", "1/4", "1/3", "3/8", "8/15", "6/11", "4/7", "3/5", "8/13", "5/8",
    "2/3", "8/11", "3/4", "4/5", "5/6", "6/7", "7/8", "8/9", "9/8", "8/7", "7/6", "6/5", "5/4", "4/3",
    "11/8", "3/2", "8/5", "13/8", "5/3", "7/4", "11/6", "15/8", "2", "8/3", "3", "4", "6", "8",
};

void BuildSpaceGroupTables()
{
    g_tables = Tables();
    g_tables.latticeTypeNames[0] = QStringList{QString()};
    g_tables.latticeTypeNames[1] = QStringList{QStringLiteral("Line")};
    for (const char* name : LatticeTypes2D)
        g_tables.latticeTypeNames[2].append(QString::fromLatin1(name));
    for (const char* name : LatticeTypes3D)
        g_tables.latticeTypeNames[3].append(QString::fromLatin1(name));
    for (const char* text : Fractions) {
        const QString fraction = QString::fromLatin1(text);
        const double numerator = fraction.section(QLatin1Char('/'), 0, 0).toDouble();
        const QString denominator = fraction.section(QLatin1Char('/'), 1, 1);
        g_tables.fractionTexts.append(fraction);
        g_tables.fractionValues.push_back(denominator.isEmpty() ? numerator : numerator / denominator.toDouble());
    }
    g_tables.built = true;
}

const char* const FailureMessages[] = {
    "Failed to load null group data (%d):", "Failed to load line group data (%d):",
    "Failed to load plane group data (%d):", "Failed to load space group data (%d):",
};

void LoadRecord(int dim, int id)
{
    CSpaceGroup& record = g_database.records[FirstGroupRecord(unsigned(dim)) + id - 1];
    ++g_databaseGeneration;
    if (!record.Load(dim, id))
        qWarning(FailureMessages[dim], id);
}

// The operation count and scratch tables for what is loaded now.
void SizeScratchTables()
{
    int largest = 0;
    for (int i = 0; i < RecordCount; ++i)
        if (g_database.records[i].m_loaded)
            largest = std::max(largest, g_database.records[i].m_operationCount);
    g_database.maxOperationCount = largest;
    for (std::vector<double>& table : g_database.scratch)
        table.assign(3 * std::size_t(largest), 0.0);
}

// Loads settings 2 to 530 into the records of a partial database.
void CompleteDatabase()
{
    for (int id = 2; id <= GroupCount(3); ++id)
        LoadRecord(3, id);
    CloseSpaceGroupFile();
    g_database.full = true;
    SizeScratchTables();
}

} // namespace

bool IsValidLatticeDim(unsigned dim)
{
    return dim < 4;
}

int GroupCount(unsigned dim)
{
    static const int counts[] = {1, 2, 17, 530};
    return dim < 4 ? counts[dim] : 0;
}

int FirstGroupRecord(unsigned dim)
{
    static const int first[] = {0, 1, 3, 20};
    return dim < 4 ? first[dim] : -1;
}

int LastGroupRecord(unsigned dim)
{
    static const int last[] = {0, 2, 19, 549};
    return dim < 4 ? last[dim] : -1;
}

bool IsValidGroupNumber(int group, unsigned dim)
{
    return group >= 1 && group <= GroupCount(dim);
}

const QStringList* LatticeTypeNamesOfDim(unsigned dim)
{
    return g_tables.built && dim < 4 ? &g_tables.latticeTypeNames[dim] : nullptr;
}

const QStringList& FractionTexts()
{
    return g_tables.fractionTexts;
}

const std::vector<double>& FractionValues()
{
    return g_tables.fractionValues;
}

void BuildSpaceGroupDatabase(bool full)
{
    g_database.records.reset(new CSpaceGroup[RecordCount]);
    g_database.full = false;
    LoadRecord(0, 1);
    for (int id = 1; id <= GroupCount(1); ++id)
        LoadRecord(1, id);
    for (int id = 1; id <= GroupCount(2); ++id)
        LoadRecord(2, id);
    const int lastSetting = full ? GroupCount(3) : 1;
    for (int id = 1; id <= lastSetting; ++id)
        LoadRecord(3, id);
    CloseSpaceGroupFile();
    SizeScratchTables();
}

void InitSpaceGroupDatabase(bool full)
{
    AppWindow* window = full ? ExistingAppWindow() : nullptr;
    if (window)
        window->StatusMessage(QStringLiteral("Initializing PBC ..."));
    // Looked at after the message: painting it runs events, and a lookup
    // among them may have built the database meanwhile.
    if (!g_database.records)
        BuildSpaceGroupDatabase(full);
    else if (full && !g_database.full)
        CompleteDatabase();
    g_database.full = g_database.full || full;
    if (window)
        window->StatusMessage(QString());
}

CSpaceGroup* SpaceGroupDatabase(bool full)
{
    if (!g_database.records)
        InitSpaceGroupDatabase(full);
    else if (full && !g_database.full)
        InitSpaceGroupDatabase(true);
    return &g_database.records[0];
}

void InitPBCTables()
{
    if (!g_exitRoutineRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(PBCExitRoutine);
        g_exitRoutineRegistered = true;
    }
    // An existing database is kept: callers may hold pointers to its
    // records, which a rebuild would free.
    if (!g_database.records)
        InitSpaceGroupDatabase(false);
    if (!g_tables.built)
        BuildSpaceGroupTables();
}

CSpaceGroup* FindSpaceGroup(int id, unsigned dim)
{
    if (!IsValidGroupNumber(id, dim))
        return nullptr;
    // A lookup may come before any cell has set the module up.
    if (!g_database.records || !g_tables.built)
        InitPBCTables();
    SpaceGroupDatabase(dim == 3 && id >= 2);
    return &g_database.records[FirstGroupRecord(dim) + id - 1];
}

bool HasSpaceGroupDatabase()
{
    return bool(g_database.records);
}

bool IsSpaceGroupDatabaseFull()
{
    return g_database.records && g_database.full;
}

int MaxSpaceGroupOperationCount()
{
    return g_database.maxOperationCount;
}

double* SpaceGroupScratchTable(int which)
{
    if (which < 0 || which > 2 || g_database.scratch[which].empty())
        return nullptr;
    return g_database.scratch[which].data();
}

int SpaceGroupDatabaseGeneration()
{
    return g_databaseGeneration;
}

void FreeSpaceGroupDatabase()
{
    ++g_databaseGeneration;
    g_database.records.reset();
    g_database.full = false;
    g_database.maxOperationCount = 0;
    for (std::vector<double>& table : g_database.scratch)
        std::vector<double>().swap(table);
}

void FreePBCTables()
{
    FreeSpaceGroupDatabase();
    g_tables = Tables();
}

void PBCExitRoutine()
{
    FreePBCTables();
    FreePointGroupNames();
}
