// The line and plane groups, built into the program from the standard tables
// of the 2 line groups and 17 plane groups (origin and axes as printed
// there). Operations are the general positions, centring-translated ones
// written out. Special positions are every image of each special Wyckoff
// position, highest letter first, each with its multiplicity and site
// symmetry; the general position is not listed.

#include "rbuilder/periodic/spacegroup.h"

#include <QByteArray>
#include <QList>

namespace {

// One group as text, which LoadBuiltInGroup parses into a record. In the list fields an empty
// string means no entries and is not an error. In these rows crystalSystem runs from 0 to 3 and
// does not use the CrystalSystem3D codes. For the plane groups latticeType follows the order of
// the two-dimensional lattice-type names, so the c groups have 2.
struct BuiltInGroup
{
    const char* symbol;
    const char* extendedSymbol;
    int crystalSystem;
    int latticeType;
    const char* origin;
    const char* xLimit;
    const char* yLimit;
    const char* extra;
    // "x,y;-x,-y": one operation per ";".
    const char* operations;
    // "1/2,y 2 m;...": image, multiplicity, site symmetry per ";".
    const char* specialPositions;
    // "0,0;1/2,0": asymmetric-unit corners.
    const char* vertices;
};

// A row's place is its group number less one, so rows must not be reordered. In p m the operation
// -x maps 1/2 to -1/2, the same point one cell over, so 0 and 1/2 are separate positions of
// multiplicity 1.
const BuiltInGroup LineGroups[] = {
    {"p 1", "p 1", 0, 0, "arbitrary", "0<=x<1", "", "", "x", "", ""},
    {"p m", "p m", 0, 0, "m", "0<=x<1/2", "", "", "x;-x", "0 1 m;1/2 1 m", ""},
};

// Rows stand in the order of group numbers 1 to 17. A position of multiplicity n takes n entries
// in a row, each repeating n and the site symmetry: p 4 lists 1/2,0 and 0,1/2, both with "2 2".
// Where a list is split over several literals, each piece but the last has to end in a semicolon,
// or two entries would run together when the literals are joined.
const BuiltInGroup PlaneGroups[] = {
    {"p 1", "p 1", 0, 0, "arbitrary", "0<=x<1", "0<=y<1", "", "x,y", "", ""},
    {"p 2", "p 2", 0, 0, "2", "0<=x<1/2", "0<=y<1", "", "x,y;-x,-y",
     "1/2,1/2 1 2;1/2,0 1 2;0,1/2 1 2;0,0 1 2", ""},
    {"p m", "p 1 m 1", 1, 1, "m", "0<=x<1/2", "0<=y<1", "", "x,y;-x,y", "1/2,y 1 m;0,y 1 m", ""},
    {"p g", "p 1 g 1", 1, 1, "g", "0<=x<1/2", "0<=y<1", "", "x,y;-x,y+1/2", "", ""},
    {"c m", "c 1 m 1", 1, 2, "m", "0<=x<1/2", "0<=y<1/2", "", "x,y;-x,y;x+1/2,y+1/2;-x+1/2,y+1/2",
     "0,y 2 m;1/2,y+1/2 2 m", ""},
    {"p 2 m m", "p 2 m m", 1, 1, "2mm", "0<=x<1/2", "0<=y<1/2", "", "x,y;-x,-y;-x,y;x,-y",
     "1/2,y 2 m;1/2,-y 2 m;0,y 2 m;0,-y 2 m;x,1/2 2 m;-x,1/2 2 m;x,0 2 m;-x,0 2 m;"
     "1/2,1/2 1 mm2;1/2,0 1 mm2;0,1/2 1 mm2;0,0 1 mm2",
     ""},
    {"p 2 m g", "p 2 m g", 1, 1, "21g", "0<=x<1/4", "0<=y<1", "", "x,y;-x,-y;-x+1/2,y;x+1/2,-y",
     "1/4,y 2 m;3/4,-y 2 m;0,1/2 2 2;1/2,1/2 2 2;0,0 2 2;1/2,0 2 2", ""},
    {"p 2 g g", "p 2 g g", 1, 1, "2", "0<=x<1/2", "0<=y<1/2", "", "x,y;-x,-y;-x+1/2,y+1/2;x+1/2,-y+1/2",
     "1/2,0 2 2;0,1/2 2 2;0,0 2 2;1/2,1/2 2 2", ""},
    {"c 2 m m", "c 2 m m", 1, 2, "2mm", "0<=x<1/4", "0<=y<1/2", "",
     "x,y;-x,-y;-x,y;x,-y;x+1/2,y+1/2;-x+1/2,-y+1/2;-x+1/2,y+1/2;x+1/2,-y+1/2",
     "0,y 4 m;0,-y 4 m;1/2,y+1/2 4 m;1/2,-y+1/2 4 m;x,0 4 m;-x,0 4 m;x+1/2,1/2 4 m;-x+1/2,1/2 4 m;"
     "1/4,1/4 4 2;3/4,1/4 4 2;3/4,3/4 4 2;1/4,3/4 4 2;0,1/2 2 mm2;1/2,0 2 mm2;0,0 2 mm2;1/2,1/2 2 mm2",
     ""},
    {"p 4", "p 4", 2, 3, "4", "0<=x<1/2", "0<=y<1/2", "", "x,y;-x,-y;-y,x;y,-x",
     "1/2,0 2 2;0,1/2 2 2;1/2,1/2 1 4;0,0 1 4", ""},
    {"p 4 m m", "p 4 m m", 2, 3, "4mm", "0<=x<1/2", "0<=y<1/2", "x<=y",
     "x,y;-x,-y;-y,x;y,-x;-x,y;x,-y;y,x;-y,-x",
     "x,1/2 4 m;-x,1/2 4 m;1/2,x 4 m;1/2,-x 4 m;x,0 4 m;-x,0 4 m;0,x 4 m;0,-x 4 m;"
     "x,x 4 m;-x,-x 4 m;-x,x 4 m;x,-x 4 m;1/2,0 2 mm2;0,1/2 2 mm2;1/2,1/2 1 4mm;0,0 1 4mm",
     ""},
    {"p 4 g m", "p 4 g m", 2, 3, "41g", "0<=x<1/2", "0<=y<1/2", "y<=-x+1/2",
     "x,y;-x,-y;-y,x;y,-x;-x+1/2,y+1/2;x+1/2,-y+1/2;y+1/2,x+1/2;-y+1/2,-x+1/2",
     "x,x+1/2 4 m;-x,-x+1/2 4 m;-x+1/2,x 4 m;x+1/2,-x 4 m;1/2,0 2 mm2;0,1/2 2 mm2;0,0 2 4;1/2,1/2 2 4",
     ""},
    {"p 3", "p 3", 3, 4, "3", "0<=x<2/3", "0<=y<2/3", "x<=(1+y)/2;y<=min(1-x,(1+x)/2)",
     "x,y;-y,x-y;-x+y,-x", "2/3,1/3 1 3;1/3,2/3 1 3;0,0 1 3", "0,0;1/2,0;2/3,1/3;1/3,2/3;0,1/2"},
    {"p 3 m 1", "p 3 m 1", 3, 4, "3m1", "0<=x<2/3", "0<=y<2/3", "x<=2y;y<=min(1-x,2x)",
     "x,y;-y,x-y;-x+y,-x;-y,-x;-x+y,y;x,x-y",
     "x,-x 3 m;x,2x 3 m;-2x,-x 3 m;2/3,1/3 1 3m;1/3,2/3 1 3m;0,0 1 3m", "0,0;2/3,1/3;1/3,2/3"},
    {"p 3 1 m", "p 3 1 m", 3, 4, "31m", "0<=x<2/3", "0<=y<1/2", "x<=(1+y)/2;y<=min(1-x,x)",
     "x,y;-y,x-y;-x+y,-x;y,x;x-y,-y;-x,-x+y",
     "x,0 3 m;0,x 3 m;-x,-x 3 m;1/3,2/3 2 3;2/3,1/3 2 3;0,0 1 3m", "0,0;1/2,0;2/3,1/3;1/2,1/2"},
    {"p 6", "p 6", 3, 4, "6", "0<=x<2/3", "0<=y<1/2", "x<=(1+y)/2;y<=min(1-x,x)",
     "x,y;-y,x-y;-x+y,-x;-x,-y;y,-x+y;x-y,x",
     "1/2,0 3 2;0,1/2 3 2;1/2,1/2 3 2;1/3,2/3 2 3;2/3,1/3 2 3;0,0 1 6", "0,0;1/2,0;2/3,1/3;1/2,1/2"},
    {"p 6 m m", "p 6 m m", 3, 4, "6mm", "0<=x<2/3", "0<=y<1/3", "x<=(1+y)/2;y<=x/2",
     "x,y;-y,x-y;-x+y,-x;-x,-y;y,-x+y;x-y,x;-y,-x;-x+y,y;x,x-y;y,x;x-y,-y;-x,-x+y",
     "x,0 6 m;0,x 6 m;-x,-x 6 m;-x,0 6 m;0,-x 6 m;x,x 6 m;"
     "x,-x 6 m;x,2x 6 m;-2x,-x 6 m;-x,x 6 m;-x,-2x 6 m;2x,x 6 m;"
     "1/2,0 3 mm2;0,1/2 3 mm2;1/2,1/2 3 mm2;1/3,2/3 2 3m;2/3,1/3 2 3m;0,0 1 6mm",
     "0,0;1/2,0;2/3,1/3"},
};

// Splitting an empty text still gives one empty piece. Dropping such pieces makes an empty list
// yield no entries, where ParseRows would otherwise reject the piece and fail the whole group.
QList<QByteArray> Entries(const char* list)
{
    QList<QByteArray> entries;
    for (const QByteArray& entry : QByteArray(list).split(';'))
        if (!entry.isEmpty())
            entries.append(entry);
    return entries;
}

// "x,-y" as rows of dimension dim; the rows beyond it stay zero.
bool ParseRows(const QByteArray& text, int dim, CPosFactors* rows)
{
    const QList<QByteArray> words = text.split(',');
    // The number of coordinates must match dim exactly, so "x,y" is refused for a line group
    // instead of losing its y.
    if (words.size() != dim)
        return false;
    for (int k = 0; k < dim; ++k)
        if (!StrToPosFactors(words[k].constData(), &rows[k]))
            return false;
    return true;
}

} // namespace

// Appends to the vectors and counts up from their present state, so the record must be cleared
// first. The caller has to pass dim 1 or 2 and an id from 1 to that dimension's group count. A
// malformed entry ends the load with false and leaves what was read before it in the record.
bool CSpaceGroup::LoadBuiltInGroup(int dim, int id)
{
    const BuiltInGroup& group = dim == 1 ? LineGroups[id - 1] : PlaneGroups[id - 1];
    m_symbol = QString::fromLatin1(group.symbol);
    m_extendedSymbol = QString::fromLatin1(group.extendedSymbol);
    m_crystalSystem = group.crystalSystem;
    m_latticeType = group.latticeType;
    m_origin = QString::fromLatin1(group.origin);
    m_asymUnitLimits[0] = QString::fromLatin1(group.xLimit);
    m_asymUnitLimits[1] = QString::fromLatin1(group.yLimit);
    m_asymUnitExtra = QString::fromLatin1(group.extra);

    for (const QByteArray& text : Entries(group.operations)) {
        CPosFactors rows[3];
        if (!ParseRows(text, dim, rows))
            return false;
        // All three rows are stored even for one or two dimensions, which keeps the three vectors
        // equally long and in step with the count.
        for (int k = 0; k < 3; ++k)
            m_operations[k].push_back(rows[k]);
        ++m_operationCount;
    }
    // The short symbols are searched because the tables write "m", not "m (Cs)": "m" gives 3 and
    // "mm2" gives 6. An unknown symbol, or a null list, gives -1, for which
    // SpecialPositionSiteSymmetryName returns an empty text.
    const QStringList* symbols = PointGroupSymbols();
    for (const QByteArray& entry : Entries(group.specialPositions)) {
        // "-x+1/2,x 4 m" splits into the image, 4 and m, so an image has to be written without
        // blanks.
        const QList<QByteArray> fields = entry.split(' ');
        CPosFactors rows[3];
        if (fields.size() != 3 || !ParseRows(fields[0], dim, rows))
            return false;
        for (int k = 0; k < 3; ++k)
            m_specialPositions[k].push_back(rows[k]);
        // Stored once per image, not once per Wyckoff position, which is what lets
        // ExpandSpecialPositions number these entries by themselves.
        m_multiplicities.push_back(fields[1].toInt());
        m_siteSymmetries.push_back(symbols ? int(symbols->indexOf(QString::fromLatin1(fields[2]))) : -1);
        ++m_specialPositionCount;
    }
    // Groups that list no corners keep a count of 0; p 3 gets five and p 3 m 1 three.
    for (const QByteArray& text : Entries(group.vertices)) {
        CPosFactors rows[3];
        if (!ParseRows(text, dim, rows))
            return false;
        for (int k = 0; k < 3; ++k)
            m_asymVertices[k].push_back(rows[k]);
        ++m_asymVertexCount;
    }
    return true;
}
