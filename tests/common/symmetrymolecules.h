#ifndef VELORIX_TESTS_COMMON_SYMMETRYMOLECULES_H
#define VELORIX_TESTS_COMMON_SYMMETRYMOLECULES_H

// Molecules of known point group, built from their symmetry with textbook
// bond lengths (not read back from the program), and the means to place them
// anywhere in space: shared by the tests of the point-group data and of the
// molecule's standard orientation.

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <array>
#include <cmath>
#include <vector>

namespace symmetrymolecules {

struct Site
{
    int element;
    double x, y, z;
};
using Sites = std::vector<Site>;

inline double Radians(double degrees)
{
    return degrees * std::acos(-1.0) / 180.0;
}

// n atoms of one element on a circle of radius r at height z, the first at
// azimuth start (degrees from +x towards +y).
inline void Ring(Sites& sites, int element, int n, double r, double z, double start)
{
    for (int k = 0; k < n; ++k) {
        const double a = Radians(start + 360.0 * k / n);
        sites.push_back({ element, r * std::cos(a), r * std::sin(a), z });
    }
}

inline Sites Water()
{
    return { { 8, 0, 0, 0.1173 }, { 1, 0, 0.7572, -0.4692 }, { 1, 0, -0.7572, -0.4692 } };
}

inline Sites Methane()
{
    const double a = 1.09 / std::sqrt(3.0);
    return { { 6, 0, 0, 0 }, { 1, a, a, a }, { 1, a, -a, -a }, { 1, -a, a, -a }, { 1, -a, -a, a } };
}

inline Sites Ammonia()
{
    Sites s = { { 7, 0, 0, 0.1 } };
    Ring(s, 1, 3, 0.94, -0.27, 90);
    return s;
}

inline Sites Benzene()
{
    Sites s;
    Ring(s, 6, 6, 1.39, 0, 0);
    Ring(s, 1, 6, 2.48, 0, 0);
    return s;
}

// Octahedral SF6: S, the F atoms on +z and -z, then four F in the xy plane
// turned by the given angle from the x and y axes.
inline Sites SulfurHexafluoride(double turn = 0)
{
    Sites s = { { 16, 0, 0, 0 }, { 9, 0, 0, 1.56 }, { 9, 0, 0, -1.56 } };
    Ring(s, 9, 4, 1.56, 0, turn);
    return s;
}

inline Sites Ethylene()
{
    return { { 6, 0.665, 0, 0 }, { 6, -0.665, 0, 0 }, { 1, 1.23, 0.92, 0 }, { 1, 1.23, -0.92, 0 },
        { 1, -1.23, 0.92, 0 }, { 1, -1.23, -0.92, 0 } };
}

// Ethane with the far methyl group turned by twist degrees: 60 staggered
// (D3d), 0 eclipsed (D3h).
inline Sites Ethane(double twist)
{
    Sites s = { { 6, 0, 0, 0.765 }, { 6, 0, 0, -0.765 } };
    Ring(s, 1, 3, 1.02, 1.16, 0);
    Ring(s, 1, 3, 1.02, -1.16, twist);
    return s;
}

inline Sites Allene()
{
    return { { 6, 0, 0, 0 }, { 6, 0, 0, 1.31 }, { 6, 0, 0, -1.31 }, { 1, 0.93, 0, 1.87 },
        { 1, -0.93, 0, 1.87 }, { 1, 0, 0.93, -1.87 }, { 1, 0, -0.93, -1.87 } };
}

// Hydrogen peroxide-like: a two-fold axis along z and nothing else.
inline Sites SkewPeroxide()
{
    return { { 8, 0.7, 0, 0 }, { 8, -0.7, 0, 0 }, { 1, 0.9, 0.9, 0.3 }, { 1, -0.9, -0.9, 0.3 } };
}

// trans-1,2-dichloroethylene: planar, with a two-fold axis along z.
inline Sites TransDichloroethylene()
{
    return { { 6, 0.67, 0, 0 }, { 6, -0.67, 0, 0 }, { 17, 1.5, 1.4, 0 }, { 17, -1.5, -1.4, 0 },
        { 1, 1.2, -0.95, 0 }, { 1, -1.2, 0.95, 0 } };
}

// Bromochlorofluoromethane: no symmetry, chiral.
inline Sites Bromochlorofluoromethane()
{
    return { { 6, 0, 0, 0 }, { 1, 0.63, 0.63, 0.63 }, { 9, 0.78, -0.78, -0.78 }, { 17, -1.02, 1.02, -1.02 },
        { 35, -1.12, -1.12, 1.12 } };
}

// Hypochlorous acid: planar, the plane its only symmetry.
inline Sites HypochlorousAcid()
{
    return { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 17, -0.41, 1.64, 0 } };
}

// A centre and the images of two general points under S4 about z. One
// orbit alone would be a tetragonal disphenoid (D2d); the second, at another
// azimuth, leaves S4 only.
inline Sites FourfoldRotoreflection()
{
    return { { 6, 0, 0, 0 }, { 6, 1, 0.3, 0.5 }, { 6, -0.3, 1, -0.5 }, { 6, -1, -0.3, 0.5 },
        { 6, 0.3, -1, -0.5 }, { 1, 0.5, 1.2, 0.2 }, { 1, -1.2, 0.5, -0.2 }, { 1, -0.5, -1.2, 0.2 },
        { 1, 1.2, -0.5, -0.2 } };
}

inline Sites HydrogenCyanide()
{
    return { { 1, 0, 0, -1.06 }, { 6, 0, 0, 0 }, { 7, 0, 0, 1.16 } };
}

inline Sites CarbonDioxide()
{
    return { { 8, 0, 0, -1.16 }, { 6, 0, 0, 0 }, { 8, 0, 0, 1.16 } };
}

// Six atoms at radius 1: azimuths 20 + 120k at z 0.7 and -20 + 120k at
// z -0.7, all turned about z by turn degrees: a twisted prism, D3 and chiral.
inline Sites TwistedPrism(double turn = 0)
{
    Sites s;
    Ring(s, 6, 3, 1, 0.7, 20 + turn);
    Ring(s, 6, 3, 1, -0.7, -20 + turn);
    return s;
}

// A flat hexagon of six C at radius 1.39, turned about z.
inline Sites Hexagon(double turn = 0)
{
    Sites s;
    Ring(s, 6, 6, 1.39, 0, turn);
    return s;
}

// Buckminsterfullerene: the even permutations of (0, +-1, +-3f),
// (+-1, +-(2 + f), +-2f) and (+-f, +-2, +-(2f + 1)), f the golden ratio,
// scaled to a C-C edge of 1.4 (the unit edge of these points is 2).
inline Sites Fullerene()
{
    const double f = (1 + std::sqrt(5.0)) / 2;
    const std::array<std::array<double, 3>, 3> bases
        = { { { 0, 1, 3 * f }, { 1, 2 + f, 2 * f }, { f, 2, 2 * f + 1 } } };
    Sites s;
    for (const auto& base : bases) {
        for (int shift = 0; shift < 3; ++shift) {
            for (int signs = 0; signs < 8; ++signs) {
                double p[3];
                bool repeated = false;
                for (int i = 0; i < 3; ++i) {
                    const double value = base[size_t(i)];
                    const bool negative = (signs >> i) & 1;
                    if (value == 0 && negative)
                        repeated = true;
                    p[(i + shift) % 3] = negative ? -value : value;
                }
                if (!repeated)
                    s.push_back({ 6, 0.7 * p[0], 0.7 * p[1], 0.7 * p[2] });
            }
        }
    }
    return s;
}

// A block of nx x ny x nz atoms of one element, 1.5 apart, with a corner
// at the origin: Oh for a cube, D4h for a square block of another height.
// Most of its atoms lie off the four-fold axes.
inline Sites Block(int nx, int ny, int nz)
{
    Sites s;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k)
                s.push_back({ 6, 1.5 * i, 1.5 * j, 1.5 * k });
    return s;
}

inline Sites CubicBlock(int n)
{
    return Block(n, n, n);
}

// Square-planar XeF4.
inline Sites XenonTetrafluoride()
{
    Sites s = { { 54, 0, 0, 0 } };
    Ring(s, 9, 4, 1.95, 0, 0);
    return s;
}

// Square-planar tetracyanonickelate: Ni-C 1.86, C-N 1.16 along the x and y
// axes.
inline Sites Tetracyanonickelate()
{
    Sites s = { { 28, 0, 0, 0 } };
    Ring(s, 6, 4, 1.86, 0, 0);
    Ring(s, 7, 4, 3.02, 0, 0);
    return s;
}

// The 24 images of the point (1.2, 0.5, 0.2) under the rotations of the
// cube (the signed permutations of the coordinates with determinant +1) and
// an atom at the centre: O, chiral, with every atom off the symmetry axes.
inline Sites ChiralOctahedralCluster()
{
    const double p[3] = { 1.2, 0.5, 0.2 };
    // Even permutations first, then odd ones.
    const int permutations[6][3]
        = { { 0, 1, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 1, 0, 2 }, { 0, 2, 1 }, { 2, 1, 0 } };
    Sites s = { { 26, 0, 0, 0 } };
    for (int q = 0; q < 6; ++q) {
        const int parity = q < 3 ? 1 : -1;
        for (int signs = 0; signs < 8; ++signs) {
            int sign[3];
            for (int i = 0; i < 3; ++i)
                sign[i] = (signs >> i) & 1 ? -1 : 1;
            if (parity * sign[0] * sign[1] * sign[2] < 0)
                continue;
            s.push_back({ 6, sign[0] * p[permutations[q][0]], sign[1] * p[permutations[q][1]],
                sign[2] * p[permutations[q][2]] });
        }
    }
    return s;
}

// A rotation matrix (rows) about the unit axis by angle degrees.
inline std::array<double, 9> RotationMatrix(const double* axis, double degrees)
{
    const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const double x = axis[0] / n, y = axis[1] / n, z = axis[2] / n;
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees)), t = 1 - c;
    return { t * x * x + c, t * x * y - s * z, t * x * z + s * y, t * x * y + s * z, t * y * y + c,
        t * y * z - s * x, t * x * z - s * y, t * y * z + s * x, t * z * z + c };
}

// Fills the molecule with the sites, each turned by the rotation and then
// shifted.
inline void Place(
    CMolecule& molecule, const Sites& sites, const std::array<double, 9>& rotation, const double* shift)
{
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(int(sites.size()));
    for (size_t i = 0; i < sites.size(); ++i) {
        const double p[3] = { sites[i].x, sites[i].y, sites[i].z };
        double q[3];
        for (int r = 0; r < 3; ++r)
            q[r] = rotation[size_t(3 * r)] * p[0] + rotation[size_t(3 * r + 1)] * p[1]
                + rotation[size_t(3 * r + 2)] * p[2] + shift[r];
        CAtom* atom = atoms.AtomAt(int(i));
        atom->Set(sites[i].element, q[0], q[1], q[2]);
        atom->SetTag(int(i) + 1);
    }
}

inline void Place(CMolecule& molecule, const Sites& sites)
{
    const double axis[3] = { 0, 0, 1 };
    const double none[3] = { 0, 0, 0 };
    Place(molecule, sites, RotationMatrix(axis, 0), none);
}

} // namespace symmetrymolecules

#endif
