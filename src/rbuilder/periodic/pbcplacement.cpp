// Placing the vertices of a CPBCData cell (translation-vector points) and
// changing lengths to give an intercell distance.

#include "rbuilder/periodic/pbcdata.h"

#include "rbuilder/atoms/atom.h"
#include "utils/math/mathutil.h"

#include <cmath>

bool CPBCData::PlaceTV(int type, double x, double y, double z, bool update, bool emitSignal)
{
    if (type < CPBCVert::O || type > CPBCVert::ABC)
        return IsRightHanded();
    // The list always holds the eight vertices of the initial cell, so a
    // combined vertex (ab in a plane too) can be placed in every dimension.
    if (int(m_vertList.size()) < type)
        return false;
    if (type == CPBCVert::O)
        return SetOrigin(x, y, z, update, emitSignal) && IsRightHanded();

    const double* o = m_vertList[0]->Pos();
    const double* a = m_vertList[1]->Pos();
    const double* b = m_vertList[2]->Pos();
    double p[3] = {x, y, z};
    int written = 0;
    switch (type) {
    case CPBCVert::A: written = 1; break;
    case CPBCVert::B: written = 2; break;
    case CPBCVert::C: written = 3; break;
    case CPBCVert::AB:
    case CPBCVert::AC:
        // The last component moves: p + O - P(a) is where it must stand.
        written = type == CPBCVert::AB ? 2 : 3;
        for (int k = 0; k < 3; ++k)
            p[k] += o[k] - a[k];
        break;
    case CPBCVert::BC:
        written = 3;
        for (int k = 0; k < 3; ++k)
            p[k] += o[k] - b[k];
        break;
    default:   // abc
        written = 3;
        for (int k = 0; k < 3; ++k)
            p[k] += o[k] - a[k] - m_latticeVectors[1][k];
        break;
    }
    m_vertList[size_t(written)]->SetPos(p);
    if (!update)
        return IsRightHanded();

    // A placement that spans no cell is undone here (the vertex goes back).
    if (!VerticesSpanCell()) {
        UpdateVertexGeometry();
        return false;
    }
    ConstrainCellAfterMove(written == 1, written == 2, written == 3);
    UpdateCell(5, emitSignal);
    return IsRightHanded();
}

bool CPBCData::SetOrigin(double x, double y, double z, bool update, bool emitSignal)
{
    if (m_vertList.empty())
        return false;
    CPBCVert* origin = m_vertList[0].get();
    const double previous[3] = {origin->Pos()[0], origin->Pos()[1], origin->Pos()[2]};
    origin->SetPos(x, y, z);
    if (!update)
        return true;
    if (!VerticesSpanCell()) {
        origin->SetPos(previous);
        UpdateVertexGeometry();
        return false;
    }
    ConstrainCellAfterMove(true, true, true);
    return UpdateCell(3, emitSignal);
}

bool CPBCData::SetIntercellDistance(double distance, const CAtom* atomA, const CAtom* atomB, int cellA, int cellB,
                                    bool restoreSaved)
{
    if (m_interCellChangeMode == 2 || cellA == cellB || !atomA || !atomB || !(distance > 0)
        || !std::isfinite(distance))
        return false;

    double pA[3], pB[3], shift[3];
    ReplicaTranslation(cellA, shift, false);
    CMathUtil::VectorAdd(atomA->Position(), shift, pA, 3);
    ReplicaTranslation(cellB, shift, false);
    CMathUtil::VectorAdd(atomB->Position(), shift, pB, 3);
    double v[3];
    CMathUtil::VectorSubtract(pA, pB, v, 3);
    const double d = CMathUtil::VectorLength(v, 3);
    if (d == distance)
        return true;

    const int flags = CellOffsetFlags(cellA, cellB);
    if (flags < 0)
        return false;
    const int plusBits[3] = {PlusA, PlusB, PlusC};
    const int minusBits[3] = {MinusA, MinusB, MinusC};
    int taking = 0;
    double change[3] = {0, 0, 0};
    bool hasChange[3] = {false, false, false};
    for (int i = 0; i < m_latticeDim; ++i) {
        if (!(flags & (plusBits[i] | minusBits[i])))
            continue;
        ++taking;
        change[i] = CMathUtil::LengthChangeForDistance(v, m_latticeVectors[i], distance,
                                                       (flags & minusBits[i]) != 0, distance < d);
        hasChange[i] = change[i] != HUGE_VAL;
    }
    const int usable = int(hasChange[0]) + int(hasChange[1]) + int(hasChange[2]);
    if (taking == 0 || usable == 0)
        return false;
    // One direction changes by its whole step; two or three share the work.
    const double share = usable == 1 ? 1.0 : 0.5;
    double lengths[3] = {m_cellLengths[0], m_cellLengths[1], m_cellLengths[2]};
    for (int i = 0; i < 3; ++i) {
        if (!hasChange[i])
            continue;
        lengths[i] += share * change[i];
        // A step past zero would store a cell of no length.
        if (!(lengths[i] > PBCTolerance))
            return false;
    }

    if (m_interCellChangeMode == 1)
        SaveReferenceCell();
    if (restoreSaved)
        RestoreCellLengths();
    for (int i = 0; i < 3; ++i) {
        if (!hasChange[i] || m_cellLengths[i] == lengths[i])
            continue;
        m_cellLengths[i] = lengths[i];
        ConstrainCellValues();
        UpdateCell(6, true);
    }
    return true;
}
