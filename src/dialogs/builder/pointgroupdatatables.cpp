// The tables all molecules share: the 81 group records, filled once by
// CPointGroup::Load, and the 24 standard orientations with their inverses.
// Built by the first CPointGroupData (or the first question about them) and
// released when the application ends; read-only in between.

#include "dialogs/builder/pointgroupdata.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cmath>
#include <vector>

namespace {

// Builds shared lookup tables on demand and hands out entries by number. Each accessor that reads
// them first runs BuildPointGroupTables, which returns at once when the group table exists. The
// orientation list comes from multiplying quarter turns about the three axes and dropping repeats,
// and its inverse list is filled in step, so one index serves both. ReleaseTables resets all three
// pointers, which lets a later question build everything anew.
std::vector<CPointGroup>* GroupTable = nullptr;
std::vector<CPosMatrix>* Orientations = nullptr;
std::vector<CPosMatrix>* InverseOrientations = nullptr;

// Negating the angle flips only the sine terms, which transposes the matrix and so gives the
// inverse rotation; BuildOrientations relies on this.
CPosMatrix AxisRotation(int axis, double degrees)
{
    const double radians = degrees * std::acos(-1.0) / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    CPosMatrix m;
    switch (axis) {
    case 0:
        m.Set(1, 0, 0, 0, c, s, 0, -s, c);
        break;
    case 1:
        m.Set(c, 0, -s, 0, 1, 0, s, 0, c);
        break;
    default:
        m.Set(c, s, 0, -s, c, 0, 0, 0, 1);
        break;
    }
    return m;
}

// Tries 4 * 4 * 4 angle triples in 6 orders, 384 products, of which 24 differ. The first product
// has all angles zero, so index 0 is the identity, and BestGroup, which replaces its result only
// for a higher group, prefers it on ties.
void BuildOrientations()
{
    Orientations = new std::vector<CPosMatrix>;
    InverseOrientations = new std::vector<CPosMatrix>;
    // The six orders in which the three axis rotations are multiplied.
    static const int orders[6][3]
        = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 4; ++c) {
                const double angles[3] = { 90.0 * a, 90.0 * b, 90.0 * c };
                for (const auto& order : orders) {
                    const CPosMatrix product
                        = CPosMatrix::Product(CPosMatrix::Product(AxisRotation(order[0], angles[order[0]]),
                                                  AxisRotation(order[1], angles[order[1]])),
                            AxisRotation(order[2], angles[order[2]]));
                    bool known = false;
                    // The cosine of 90 degrees comes out as a tiny nonzero number, so equal
                    // rotations are matched within a tolerance, not exactly.
                    for (const CPosMatrix& existing : *Orientations)
                        known = known || existing.Equals(product, 0.0001);
                    if (known)
                        continue;
                    // The inverse of A * B * C is C⁻¹ * B⁻¹ * A⁻¹: same axes, reversed order,
                    // negated angles. Both pushes must stay paired to keep the indices aligned.
                    Orientations->push_back(product);
                    InverseOrientations->push_back(
                        CPosMatrix::Product(CPosMatrix::Product(AxisRotation(order[2], -angles[order[2]]),
                                                AxisRotation(order[1], -angles[order[1]])),
                            AxisRotation(order[0], -angles[order[0]])));
                }
            }
}

void BuildPointGroupTables()
{
    if (GroupTable)
        return;
    qAddPostRoutine(CPointGroupData::ReleaseTables);
    // One extra slot lets group n sit at index n; slot 0 is never loaded.
    GroupTable = new std::vector<CPointGroup>(CPointGroup::GroupCount + 1);
    // A record that fails to load stays in the table, so users check IsValid before testing with
    // it.
    for (int n = 1; n <= CPointGroup::GroupCount; ++n)
        if (!(*GroupTable)[size_t(n)].Load(n))
            qWarning("Failed to load point group data (%d):", n);
    if (!Orientations)
        BuildOrientations();
}

} // namespace

// The table keeps ownership: the pointer holds until ReleaseTables. Numbers outside 1 to
// GroupCount give null.
const CPointGroup* CPointGroupData::TableRecord(int n)
{
    if (n < 1 || n > CPointGroup::GroupCount)
        return nullptr;
    BuildPointGroupTables();
    return &(*GroupTable)[size_t(n)];
}

int CPointGroupData::OrientationCount()
{
    BuildPointGroupTables();
    return int(Orientations->size());
}

// An index out of range yields the identity, which leaves coordinates unturned.
CPosMatrix CPointGroupData::StandardOrientation(int i)
{
    BuildPointGroupTables();
    CPosMatrix identity;
    identity.SetIdentity();
    return i >= 0 && i < int(Orientations->size()) ? (*Orientations)[size_t(i)] : identity;
}

CPosMatrix CPointGroupData::InverseOrientation(int i)
{
    BuildPointGroupTables();
    CPosMatrix identity;
    identity.SetIdentity();
    return i >= 0 && i < int(InverseOrientations->size()) ? (*InverseOrientations)[size_t(i)] : identity;
}

void CPointGroupData::ReleaseTables()
{
    delete GroupTable;
    GroupTable = nullptr;
    delete Orientations;
    Orientations = nullptr;
    delete InverseOrientations;
    InverseOrientations = nullptr;
}
