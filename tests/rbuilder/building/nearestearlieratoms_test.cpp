// The ordered nearest-earlier-atom search must give exactly the answers of a
// fresh scan per question, ties included, and the Z-matrix references chosen
// with it must be those of a plain search that rescans for every candidate.
// Checked on random clouds, lines and flat sheets, with and without the
// partition, and on the rows that a removal re-derives.

#include "../atomlistsupport.h"
#include "rbuilder/atoms/atompartition.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/building/nearestearlieratoms.h"
#include "utils/core/error.h"
#include "utils/math/mathutil.h"

#include <QHash>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <vector>

using testatomlist::AtomRow;

namespace {

// ---- Arrangements

void FillRows(CAtomList& list, const std::vector<AtomRow>& rows)
{
    list.Reset(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        list.AtomAt(int(i))->Set(rows[i].element, rows[i].x, rows[i].y, rows[i].z);
        list.AtomAt(int(i))->SetTag(int(i) + 1);
    }
    list.SetCoordinateSource(4);
}

// Mixed elements (terminal hydrogen and chlorine among them) on a coarse
// lattice, so that many distances are exactly equal and some atoms coincide.
std::vector<AtomRow> Cloud(int count, double box, unsigned seed, double spacing = 0.5)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(0, int(box / spacing));
    const int elements[] = { 6, 6, 7, 8, 1, 1, 17, 18 };
    std::uniform_int_distribution<int> pick(0, 7);
    std::vector<AtomRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({ elements[pick(random)], spacing * step(random), spacing * step(random),
            spacing * step(random) });
    return rows;
}

// A crystal in fractional coordinates crowds one partition cell: a fine
// lattice in the unit cube, with a few atoms far out in cells of their own.
std::vector<AtomRow> CrowdedCell(int count, unsigned seed)
{
    std::vector<AtomRow> rows = Cloud(count, 1.0, seed, 1.0 / 16);
    for (int i = 7; i < count; i += 61)
        rows[size_t(i)] = { 6, 7.0 + i % 3, -4.0, 3.5 };
    return rows;
}

// Atoms along a direction, the spacing given; every third one a hydrogen
// when mixed.
std::vector<AtomRow> Line(int count, double spacing, double dx, double dy, double dz, bool mixed)
{
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    std::vector<AtomRow> rows;
    for (int i = 0; i < count; ++i) {
        const double s = spacing * i / length;
        rows.push_back({ mixed && i % 3 == 2 ? 1 : 18, s * dx, s * dy, s * dz });
    }
    return rows;
}

// A square grid in the plane z = x (tilted), listed row by row.
std::vector<AtomRow> SquareSheet(int side, double spacing)
{
    std::vector<AtomRow> rows;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            rows.push_back({ 6, spacing * i, spacing * j, spacing * i });
    return rows;
}

// A honeycomb of carbons in the xy plane, 1.42 Angstrom bonds.
std::vector<AtomRow> Honeycomb(int cellsX, int cellsY)
{
    const double a = 1.42;
    const double h = a * std::sqrt(3.0) / 2.0;
    std::vector<AtomRow> rows;
    for (int j = 0; j < cellsY; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            const double x = 3.0 * a * i;
            const double y = 2.0 * h * j;
            rows.push_back({ 6, x, y, 0 });
            rows.push_back({ 6, x + a, y, 0 });
            rows.push_back({ 6, x + 1.5 * a, y + h, 0 });
            rows.push_back({ 6, x + 2.5 * a, y + h, 0 });
        }
    }
    return rows;
}

struct Arrangement
{
    const char* name;
    std::vector<AtomRow> rows;
};

void PrintTo(const Arrangement& arrangement, std::ostream* out)
{
    *out << arrangement.name;
}

std::vector<Arrangement> Arrangements()
{
    return {
        { "DenseCloud", Cloud(90, 6.0, 11u) },
        { "SparseCloud", Cloud(70, 30.0, 12u) },
        { "LineAlongX", Line(40, 4.0, 1, 0, 0, false) },
        { "SlantedMixedLine", Line(45, 1.3, 1, 2, -3, true) },
        { "SquareSheet", SquareSheet(9, 1.4) },
        { "Honeycomb", Honeycomb(4, 5) },
        { "CrowdedCell", CrowdedCell(260, 13u) },
        { "CrowdedCoincidentCell", Cloud(150, 1.0, 14u, 0.25) },
    };
}

// ---- The plain search, one full scan per question

double Distance2(const CAtom* a, const CAtom* b)
{
    return CMathUtil::DistanceSquared(a->Position(), b->Position(), 3);
}

// The nearest earlier atom as the partition's rules describe it, written
// without the partition's shortcuts: the atom's own NA first; then heavy
// atoms, then hydrogen and halogens; each from the atom's cell and, unless
// that cell's best lies within its nearest face, the adjacent cells, found by
// testing every non-empty cell; else from all atoms up to last.
CAtom* PlainNearest(
    const CAtomList& list, double* distance, CAtom* atom, int last, const CAtomPointerList& excluded)
{
    *distance = std::sqrt(DBL_MAX);
    CAtom* na = atom->GetInternalCoord().m_NA;
    if (na && !excluded.contains(na))
        return na;
    const CALPartitionVector& partition = list.Partitions();
    const CALPartition* own = partition.NonEmptyCount() > 0 ? partition.CellOfAtom(atom) : nullptr;
    for (bool terminal : { false, true }) {
        double best2 = DBL_MAX;
        CAtom* best = nullptr;
        auto examine = [&](CAtom* candidate, int position) {
            if (candidate == atom || position > last || candidate->IsHalogen(true) != terminal
                || excluded.contains(candidate))
                return;
            if (Distance2(atom, candidate) < best2) {
                best2 = Distance2(atom, candidate);
                best = candidate;
            }
        };
        if (own) {
            for (CAtom* candidate : own->Atoms())
                examine(candidate, candidate->Tag() - 1);
            if (own->FaceDistanceSquared(atom) < best2) {
                for (int i = 0; i < partition.NonEmptyCount(); ++i) {
                    const CALPartition* cell = partition.NonEmptyCell(i);
                    if (!CALPartitionVector::AreAdjacent(own, cell) || cell->m_MinTag - 1 > last)
                        continue;
                    for (CAtom* candidate : cell->Atoms())
                        examine(candidate, candidate->Tag() - 1);
                }
            }
        }
        if (!best) {
            for (int i = 0; i <= last && i < list.Count(); ++i)
                examine(list.AtomAt(i), i);
        }
        if (best) {
            *distance = std::sqrt(best2);
            return best;
        }
    }
    return nullptr;
}

struct PlainReferences
{
    CAtom* na = nullptr;
    CAtom* nb = nullptr;
    CAtom* nc = nullptr;
    bool found = false;
};

// The reference search of one row by geometry alone, asking a fresh scan
// for every candidate. byDistance drops the angle limit as the reordering's
// update does.
PlainReferences PlainSearch(const CAtomList& list, CAtom* atom, double limit, bool byDistance)
{
    const int earlier = atom->Tag() - 1;
    const int last = atom->Tag() - 2;
    PlainReferences refs;
    auto nearest = [&](CAtom* to, const CAtomPointerList& excluded, double* distance) {
        double unused = 0.0;
        return PlainNearest(list, distance ? distance : &unused, to, last, excluded);
    };
    auto collinear = [](const CAtom* p, const CAtom* q, const CAtom* r) {
        return CMathUtil::AreCollinear(p->Position(), q->Position(), r->Position(), 3);
    };
    auto acceptsNB = [&](CAtom* na, CAtom* c) {
        const double angle = CMathUtil::AngleDegrees(atom->Position(), na->Position(), c->Position(), 3);
        return !collinear(atom, na, c) && (byDistance || (angle >= 180.0 - limit && angle <= limit));
    };
    auto acceptsNC = [&](CAtom* c) {
        CInternalCoord trial;
        trial.m_Atom = atom;
        trial.m_NA = refs.na;
        trial.m_NB = refs.nb;
        trial.m_NC = c;
        return !collinear(refs.na, refs.nb, c) && trial.UpdateFromGeometry()
            && (byDistance || !trial.HasBadAngles(limit));
    };

    CAtomPointerList triedA;
    while (triedA.size() < earlier) {
        double distance = 0.0;
        CAtom* na = nearest(atom, triedA, &distance);
        if (!na)
            return refs;
        if (distance < 1e-11) {
            triedA.append(na);
            continue;
        }
        refs = { na, nullptr, nullptr, false };
        CAtomPointerList triedB { na };
        while (triedB.size() < earlier) {
            CAtom* nb = nearest(na, triedB, nullptr);
            if (!nb)
                break;
            if (!acceptsNB(na, nb)) {
                triedB.append(nb);
                continue;
            }
            refs.nb = nb;
            refs.nc = nullptr;
            CAtomPointerList triedC { na, nb };
            while (triedC.size() < earlier) {
                CAtom* nc = nearest(nb, triedC, nullptr);
                if (!nc)
                    break;
                refs.nc = nc;
                if (acceptsNC(nc)) {
                    refs.found = true;
                    return refs;
                }
                triedC.append(nc);
            }
            triedB.append(nb);
        }
        triedA.append(na);
    }
    return refs;
}

// ---- Tests

class NearestEarlierAtoms : public ::testing::TestWithParam<Arrangement>
{
protected:
    void SetUp() override { FillRows(list, GetParam().rows); }

    CAtomList list;
};

// Drives one ordered search as a reference search would: mostly the answer
// is tried and excluded, now and then another atom is excluded first (a
// bonded partner tried before the nearest ones), and now and then the answer
// is kept and the same question asked again (an atom's own NA is returned
// until the search moves on from it).
void CompareSequences(
    const CAtomList& list, CAtom* to, int last, CAtomPointerList excluded, std::mt19937& random)
{
    CNearestEarlierAtoms ordered(list, to, last);
    std::uniform_int_distribution<int> anyAtom(0, list.Count() - 1);
    for (int step = 0; step <= 3 * list.Count(); ++step) {
        if (step % 4 == 3)
            excluded.append(list.AtomAt(anyAtom(random)));
        double expectedDistance = 0.0;
        double distance = 0.0;
        CAtom* expected = PlainNearest(list, &expectedDistance, to, last, excluded);
        CAtom* scanned = list.NearestEarlierAtom(&distance, to, last, excluded);
        ASSERT_EQ(scanned, expected) << "tag " << to->Tag() << " last " << last << " step " << step;
        ASSERT_EQ(distance, expectedDistance);
        CAtom* answer = ordered.Next(&distance, excluded);
        ASSERT_EQ(answer, expected) << "tag " << to->Tag() << " last " << last << " step " << step;
        ASSERT_EQ(distance, expectedDistance);
        if (!answer)
            return;
        if (step % 5 != 0)
            excluded.append(answer);
    }
}

TEST_P(NearestEarlierAtoms, AnswersAsAFreshScanForEveryQuestion)
{
    std::mt19937 random(7u);
    // Some atoms carry a first reference of their own, which comes first.
    for (int i = 5; i < list.Count(); i += 7) {
        CInternalCoord row;
        row.m_Atom = list.AtomAt(i);
        row.m_NA = list.AtomAt(i / 2);
        list.AtomAt(i)->SetInternalCoord(row);
    }
    for (bool partitioned : { true, false }) {
        SCOPED_TRACE(partitioned ? "with partition" : "linear");
        if (partitioned)
            list.RebuildPartitions();
        else
            list.ClearPartitions();
        for (int i = 0; i < list.Count(); i += 3) {
            CAtom* to = list.AtomAt(i);
            CompareSequences(list, to, i - 1, {}, random);
            CompareSequences(list, to, list.Count() - 1, { to }, random);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_P(NearestEarlierAtoms, AStartAgainAfterAShorterExclusionListForgetsNothing)
{
    list.RebuildPartitions();
    CAtom* to = list.AtomAt(list.Count() - 1);
    const int last = list.Count() - 2;
    CNearestEarlierAtoms ordered(list, to, last);
    CAtomPointerList excluded;
    double distance = 0.0;
    for (int i = 0; i < 20; ++i)
        excluded.append(ordered.Next(&distance, excluded));
    const CAtomPointerList shorter { excluded.at(0) };
    double expectedDistance = 0.0;
    CAtom* expected = PlainNearest(list, &expectedDistance, to, last, shorter);
    EXPECT_EQ(ordered.Next(&distance, shorter), expected);
    EXPECT_EQ(distance, expectedDistance);
}

TEST_P(NearestEarlierAtoms, ChosenReferencesAreThoseOfThePlainSearch)
{
    for (double limit : { 180.0, 160.0, 0.0 }) {
        const bool byDistance = limit == 0.0;
        SCOPED_TRACE(byDistance ? "by distance" : "angle limit " + std::to_string(limit));
        const std::unique_ptr<CError> warning = byDistance
            ? list.UpdateInternalCoordinateDataByDistance(true, 0, -1)
            : list.UpdateInternalCoordinateData(true, 0, -1, limit, false);
        int firstFailure = 0;
        list.RebuildPartitions();
        for (int i = 3; i < list.Count(); ++i) {
            CAtom* atom = list.AtomAt(i);
            const CInternalCoord kept = atom->GetInternalCoord();
            // The search ran while the atom's own row was empty.
            CInternalCoord empty;
            empty.m_Atom = atom;
            atom->SetInternalCoord(empty);
            double open = limit - 1e-6;
            PlainReferences refs = PlainSearch(list, atom, open, byDistance);
            CInternalCoord final;
            final.m_Atom = atom;
            final.m_NA = refs.na;
            final.m_NB = refs.nb;
            final.m_NC = refs.nc;
            if (!byDistance && open < 179.999998 && !final.UpdateFromGeometry())
                refs = PlainSearch(list, atom, 179.999999, false);
            atom->SetInternalCoord(kept);
            ASSERT_EQ(kept.m_NA, refs.na) << "atom " << i + 1;
            ASSERT_EQ(kept.m_NB, refs.nb) << "atom " << i + 1;
            ASSERT_EQ(kept.m_NC, refs.nc) << "atom " << i + 1;
            if (!refs.found && firstFailure == 0)
                firstFailure = i + 1;
        }
        list.ClearPartitions();
        if (firstFailure == 0) {
            EXPECT_EQ(warning, nullptr);
        } else {
            ASSERT_NE(warning, nullptr);
            EXPECT_EQ(warning->Text(),
                QString::asprintf(
                    "Bad dihedral angle coordinate for atom %d, consider reordering atoms.", firstFailure));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Arrangements, NearestEarlierAtoms, ::testing::ValuesIn(Arrangements()),
    [](const ::testing::TestParamInfo<Arrangement>& info) { return info.param.name; });

// ---- Rows re-derived after a removal

// Three zigzag chains A, B, C of five carbons and a hydrogen, 13 Angstrom
// apart in z: an atom whose earlier neighbours are removed finds its new
// references in cells beyond the adjacent ones. Chain C is shifted so that
// its first atom is exactly as far from B1 as from B3, and from A1 as from
// A3.
std::vector<AtomRow> ThreeDistantChains()
{
    std::vector<AtomRow> rows;
    for (int c = 0; c < 3; ++c) {
        const double shift = c == 2 ? 1.25 : 0.0;
        const double side = c == 2 ? -5.0 : 0.0;
        for (int i = 0; i < 6; ++i)
            rows.push_back({ i == 5 ? 1 : 6, shift + 1.25 * i, side + 0.9 * (i % 2), 13.0 * c });
    }
    return rows;
}

struct RowRemovalCase
{
    const char* name;
    std::vector<int> positions; // A1..A6 are 0..5, B1 is 6, C1 is 12; in the order asked
};

void PrintTo(const RowRemovalCase& removal, std::ostream* out)
{
    *out << removal.name;
}

class RemovalRows : public ::testing::TestWithParam<RowRemovalCase>
{
};

// A row that named a removed atom is searched afresh over the remaining
// atoms, as the plain search does it; every other row stays as it was.
TEST_P(RemovalRows, RowsThatLostAReferenceAreThoseOfThePlainSearch)
{
    CAtomList list;
    FillRows(list, ThreeDistantChains());
    ASSERT_EQ(list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
    QHash<const CAtom*, CInternalCoord> before;
    for (int i = 0; i < list.Count(); ++i)
        before.insert(list.AtomAt(i), list.AtomAt(i)->GetInternalCoord());
    CAtomPointerList removed;
    for (int position : GetParam().positions)
        removed.append(list.AtomAt(position));

    list.RemoveAtoms(removed, false, false);
    ASSERT_EQ(list.Count(), 18 - removed.size());

    int searched = 0;
    list.RebuildPartitions();
    for (int i = 3; i < list.Count(); ++i) {
        CAtom* atom = list.AtomAt(i);
        const CInternalCoord old = before.value(atom);
        const CInternalCoord kept = atom->GetInternalCoord();
        if (!removed.contains(old.m_NA) && !removed.contains(old.m_NB) && !removed.contains(old.m_NC)) {
            EXPECT_EQ(kept.m_NA, old.m_NA) << "atom " << i + 1;
            EXPECT_EQ(kept.m_NB, old.m_NB) << "atom " << i + 1;
            EXPECT_EQ(kept.m_NC, old.m_NC) << "atom " << i + 1;
            continue;
        }
        ++searched;
        CInternalCoord empty;
        empty.m_Atom = atom;
        atom->SetInternalCoord(empty);
        const PlainReferences refs = PlainSearch(list, atom, 180.0 - 1e-6, false);
        atom->SetInternalCoord(kept);
        EXPECT_TRUE(refs.found) << "atom " << i + 1;
        EXPECT_EQ(kept.m_NA, refs.na) << "atom " << i + 1;
        EXPECT_EQ(kept.m_NB, refs.nb) << "atom " << i + 1;
        EXPECT_EQ(kept.m_NC, refs.nc) << "atom " << i + 1;
    }
    list.ClearPartitions();
    EXPECT_GT(searched, 0);
}

INSTANTIATE_TEST_SUITE_P(AtomList, RemovalRows,
    ::testing::Values(RowRemovalCase { "StartOfAChain", { 6, 7 } },
        // C1 reaches down 26 Angstrom, to A1 and A3 equally far.
        RowRemovalCase { "WholeMiddleChain", { 6, 7, 8, 9, 10, 11 } },
        RowRemovalCase { "OneAtomOfEachChain", { 1, 10, 14 } }, RowRemovalCase { "LeadingAtoms", { 0, 1, 2 } },
        RowRemovalCase { "UnorderedRequest", { 12, 11, 3 } }),
    [](const ::testing::TestParamInfo<RowRemovalCase>& info) { return info.param.name; });

} // namespace
