#ifndef VELORIX_TESTS_RBUILDER_CELLSUPPORT_H
#define VELORIX_TESTS_RBUILDER_CELLSUPPORT_H

#include "rbuilder/periodic/pbcdata.h"

#include <array>
#include <ostream>

namespace cellsupport {

using Vec = std::array<double, 3>;

inline Vec Add(const Vec& p, const Vec& q) { return {p[0] + q[0], p[1] + q[1], p[2] + q[2]}; }
inline Vec Scale(double s, const Vec& v) { return {s * v[0], s * v[1], s * v[2]}; }

// A cell given by its origin and lattice vectors (those beyond the dimension
// are ignored).
struct CellShape
{
    const char* name;
    int dim;
    Vec origin;
    Vec a, b, c;

    // The Cartesian point of fractional coordinates f.
    Vec PointAt(const Vec& f) const
    {
        Vec p = origin;
        const Vec* vectors[3] = {&a, &b, &c};
        for (int i = 0; i < dim; ++i)
            p = Add(p, Scale(f[i], *vectors[i]));
        return p;
    }
};

// Sets the dimension, places O, a, b and c where the shape puts them and
// lets the cell follow its vertices.
inline void PlaceCell(CPBCData& cell, const CellShape& shape)
{
    cell.SetLatticeDimension(shape.dim, false);
    if (shape.dim == 0)
        return;
    cell.VertexOfType(CPBCVert::O)->SetPos(shape.origin.data());
    const int types[3] = {CPBCVert::A, CPBCVert::B, CPBCVert::C};
    const Vec* vectors[3] = {&shape.a, &shape.b, &shape.c};
    for (int i = 0; i < shape.dim; ++i)
        cell.VertexOfType(types[i])->SetPos(Add(shape.origin, *vectors[i]).data());
    cell.UpdateCell(5, false);
}

// Names a shape in the messages of parameterised tests.
inline void PrintTo(const CellShape& shape, std::ostream* out) { *out << shape.name; }

} // namespace cellsupport

#endif
