#ifndef VELORIX_RBUILDER_PERIODIC_SPACEGROUP_H
#define VELORIX_RBUILDER_PERIODIC_SPACEGROUP_H

#include "rbuilder/periodic/symmetryoperation.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>
#include <vector>

// One record of the group database: the null group, a line group, a plane
// group or one setting of a space group, with its symbols, symmetry
// operations, special (Wyckoff) positions and asymmetric unit. The records
// are owned by the database (spacegroupdatabase.cpp), live until the program
// ends and never move, so callers may keep pointers to them. Members are
// read directly by the cell operations.
class CSpaceGroup
{
public:
    // Crystal-system codes (the generic lattice-system codes of the cell).
    enum CrystalSystem3D { Triclinic = 0, Monoclinic = 1, Orthorhombic = 5, Tetragonal = 6, Trigonal = 10,
                           Hexagonal = 11, Cubic = 15 };

    using Point = std::array<double, 3>;

    CSpaceGroup();
    CSpaceGroup(const CSpaceGroup&) = delete;
    CSpaceGroup& operator=(const CSpaceGroup&) = delete;

    // Every text, list and number empty or zero; not loaded, not expanded.
    void Clear();

    // Clears the record and fills it with group id of dimension dim: the
    // null group and the line and plane groups from the built-in tables,
    // space-group settings from the data file. True when complete.
    bool Load(int dim, int id);
    // Reads the record of space-group setting id from the file, searching
    // forward from the file's present position (spacegroupload.cpp). The
    // record need not be cleared first; true when complete.
    bool ReadSpaceGroupRecord(std::FILE* file, int id);

    // Replaces the Wyckoff operators of a space group by all their distinct
    // images under the group; numbers the entries of other groups. Once.
    void ExpandSpecialPositions();

    QString Symbol() const { return m_symbol; }
    QString GetLabel() const { return m_label; }
    // For special-position entry i: its Wyckoff position, that position's
    // multiplicity and site-symmetry index; -1 outside the entries (or when
    // the lists do not reach that far).
    int SpecialPositionWyckoff(int i) const;
    int SpecialPositionMultiplicity(int i) const;
    int SpecialPositionSiteSymmetry(int i) const;
    // The long point-group name of the site symmetry; empty when unknown.
    QString SpecialPositionSiteSymmetryName(int i) const;
    // Texts of operation i from the data file; empty outside the operations.
    QString OriginShiftText(int i) const;
    QString AxisDirectionText(int i) const;
    QString RotationTypeText(int i) const;
    QString ScrewGlideText(int i) const;

    // Operations on fractional points (spacegrouppositions.cpp). A record of
    // dimension d uses the first d coordinates; points hold 3.

    // The distinct images of point under the operations, in operation
    // order, the point itself first; images is emptied and filled. With
    // operationOfImage, the operation that made each image. Two images are
    // one when every coordinate agrees within tolerance modulo whole cells.
    // Returns the number of images; 0 for a null point or images, a group
    // without operations, or more than maxImages images (0: no limit).
    int EquivalentPositions(const double* point, std::vector<Point>* images, bool wrap,
                            std::vector<int>* operationOfImage, double tolerance, int maxImages) const;
    // q = the image of p under operation op, brought into the cell.
    bool ApplyOperation(int op, const double* p, double* q) const;
    // out = the point that operation op maps onto p, brought into the cell
    // (operation 0 gives p unchanged); false for a singular operation.
    bool InverseImage(int op, const double* p, double* out) const;
    // Moves p (brought into the cell) to the mean of its images lying
    // within tolerance of it; unchanged when none does.
    void SymmetrizePoint(double* p, double tolerance) const;
    // Replaces q by the mean of its images under the operations that keep
    // site in place; unchanged when none does.
    void SymmetrizeAtSite(const double* site, double* q, double tolerance) const;
    // One "x',y',z'" text per operation, in the letters a, b, c.
    QStringList OperationTexts() const;
    // One text per special-position image; empty until expanded.
    QStringList SpecialPositionTexts() const;

    std::vector<CPosFactors> m_asymVertices[3];
    QString m_asymUnitLimits[3];
    QString m_asymUnitExtra;
    int m_cellChoice = 0;
    bool m_centric = false;
    bool m_chiral = false;
    int m_dimension = 0;
    bool m_enantiomorphic = false;
    QString m_extendedSymbol;
    std::vector<CPosFactors> m_operations[3];
    QStringList m_originShifts;
    QStringList m_axisDirections;
    QStringList m_rotationTypes;
    QStringList m_screwGlides;
    QString m_hallSymbol;
    int m_number = 0;
    int m_crystalSystem = 0;
    int m_latticeType = 0;
    QString m_label;
    int m_asymVertexCount = 0;
    int m_id = 0;
    int m_operationCount = 0;
    int m_latticeTranslationCount = 0;
    int m_representativeCount = 0;
    int m_specialPositionCount = 0;
    int m_totalOperationCount = 0;
    bool m_loaded = false;
    QString m_origin;
    QString m_schoenflies;
    QString m_relationToStandard;
    QString m_symbol;
    std::vector<CPosFactors> m_specialPositions[3];
    std::vector<int> m_multiplicities;
    std::vector<int> m_specialPositionWyckoff;
    bool m_expanded = false;
    std::vector<int> m_siteSymmetries;
    int m_trigonalAxes = 0;
    int m_uniqueAxis = 0;

private:
    bool LoadBuiltInGroup(int dim, int id);
    // The rows of operation op, only when op is one of the operations.
    bool OperationRows(int op, CPosFactors* rows) const;
};

// The 40 crystallographic point-group names, long ("2/m (C2h)") and short
// ("2/m"), parallel; built with the first record, null before.
const QStringList* PointGroupNames();
const QStringList* PointGroupSymbols();
void BuildPointGroupNames();
void FreePointGroupNames();

// Group numbering per lattice dimension: 1 null group, 2 line groups, 17
// plane groups, 530 space-group settings, stored one after the other.
bool IsValidLatticeDim(unsigned dim);
int GroupCount(unsigned dim);
int FirstGroupRecord(unsigned dim);
int LastGroupRecord(unsigned dim);
bool IsValidGroupNumber(int group, unsigned dim);
// The lattice-type names of a dimension; null before the tables are built
// or for a dimension above 3.
const QStringList* LatticeTypeNamesOfDim(unsigned dim);

// The fractions offered by the cell editor, texts and values, parallel (42
// entries once the tables are built, empty before).
const QStringList& FractionTexts();
const std::vector<double>& FractionValues();

// The database (spacegroupdatabase.cpp). The first record; the database is
// built when missing, with all 530 settings when full is asked (a partial
// database then loads the rest into its own records).
CSpaceGroup* SpaceGroupDatabase(bool full);
// The record of group id of dimension dim, or null for an invalid pair.
// Builds the tables first when none exist; settings from 2 need the full
// database.
CSpaceGroup* FindSpaceGroup(int id, unsigned dim);
// First use: registers the exit routine, builds the partial database (the
// built-in groups and setting 1) when there is none, and the tables. An
// existing database is kept, so no record a caller holds is freed.
void InitPBCTables();
// Builds the database (or completes a partial one) under a status message
// when full.
void InitSpaceGroupDatabase(bool full);
void BuildSpaceGroupDatabase(bool full);
// Whether a database exists, and whether it holds every setting.
bool HasSpaceGroupDatabase();
bool IsSpaceGroupDatabaseFull();
// The largest operation count of the loaded records, and the three scratch
// tables (which 0..2) of that many rows of 3 doubles for the structure test.
int MaxSpaceGroupOperationCount();
double* SpaceGroupScratchTable(int which);
void FreeSpaceGroupDatabase();
void FreePBCTables();
void PBCExitRoutine();

#endif
