#ifndef VELORIX_TESTS_RBUILDER_CRYSTALSUPPORT_H
#define VELORIX_TESTS_RBUILDER_CRYSTALSUPPORT_H

// Real crystals built from their textbook cells and sites (worked out by hand
// from each group's positions, not from the program): rutile, rock salt in
// one cubic cell of n x n x n conventional cells, and a monoclinic P 21/c
// cell; with the means to blur them by a little random noise.

#include "cellsupport.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include <cmath>
#include <ostream>
#include <random>
#include <vector>

namespace crystalsupport {

using cellsupport::CellShape;
using cellsupport::Vec;

struct CrystalAtom
{
    int element;
    Vec f;
};

struct Crystal
{
    const char* name;
    CellShape shape;
    std::vector<CrystalAtom> atoms;
};

// Names a crystal in the messages of parameterised tests.
inline void PrintTo(const Crystal& crystal, std::ostream* out) { *out << crystal.name; }

// TiO2, P 42/m n m: Ti on 2a, O on 4f with u = 0.3048.
inline Crystal Rutile()
{
    const double u = 0.3048;
    return { "rutile",
             { "tetragonal", 3, { 0, 0, 0 }, { 4.594, 0, 0 }, { 0, 4.594, 0 }, { 0, 0, 2.959 } },
             { { 22, { 0, 0, 0 } },
               { 22, { 0.5, 0.5, 0.5 } },
               { 8, { u, u, 0 } },
               { 8, { 1 - u, 1 - u, 0 } },
               { 8, { 0.5 + u, 0.5 - u, 0.5 } },
               { 8, { 0.5 - u, 0.5 + u, 0.5 } } } };
}

// NaCl in one cubic cell of n x n x n conventional cells (edge 5.64 A),
// sodium where the half-cell indices sum to an even number.
inline Crystal RockSalt(int n)
{
    const double edge = 5.64 * n;
    Crystal crystal{ "rock_salt", { "cubic", 3, { 0, 0, 0 }, { edge, 0, 0 }, { 0, edge, 0 }, { 0, 0, edge } }, {} };
    for (int element : { 11, 17 })
        for (int i = 0; i < 2 * n; ++i)
            for (int j = 0; j < 2 * n; ++j)
                for (int k = 0; k < 2 * n; ++k)
                    if ((i + j + k) % 2 == (element == 11 ? 0 : 1))
                        crystal.atoms.push_back({ element, { i / (2.0 * n), j / (2.0 * n), k / (2.0 * n) } });
    return crystal;
}

// P 1 21/c 1 (unique axis b, beta 100 degrees): three general sites, each
// with its images (x, y, z), (-x, y + 1/2, -z + 1/2), (-x, -y, -z) and
// (x, -y + 1/2, z + 1/2).
inline Crystal MonoclinicP21c()
{
    const double beta = 100 * std::acos(-1.0) / 180;
    Crystal crystal{ "monoclinic_P21c",
                     { "monoclinic", 3, { 0, 0, 0 }, { 5.1, 0, 0 }, { 0, 6.3, 0 },
                       { 7.2 * std::cos(beta), 0, 7.2 * std::sin(beta) } },
                     {} };
    const CrystalAtom sites[] = { { 6, { 0.12, 0.21, 0.33 } }, { 8, { 0.31, 0.07, 0.18 } }, { 7, { 0.41, 0.38, 0.09 } } };
    auto wrap = [](double x) { return x - std::floor(x); };
    for (const CrystalAtom& s : sites) {
        const double x = s.f[0], y = s.f[1], z = s.f[2];
        crystal.atoms.push_back(s);
        crystal.atoms.push_back({ s.element, { wrap(-x), wrap(y + 0.5), wrap(-z + 0.5) } });
        crystal.atoms.push_back({ s.element, { wrap(-x), wrap(-y), wrap(-z) } });
        crystal.atoms.push_back({ s.element, { x, wrap(-y + 0.5), wrap(z + 0.5) } });
    }
    return crystal;
}

// Every fractional coordinate moved by up to amount, the same for a seed.
inline Crystal Blurred(Crystal crystal, double amount, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> offset(-amount, amount);
    for (CrystalAtom& atom : crystal.atoms)
        for (double& x : atom.f)
            x += offset(generator);
    return crystal;
}

inline void FillCrystal(CAtomList& list, const Crystal& crystal)
{
    for (const CrystalAtom& atom : crystal.atoms) {
        const Vec p = crystal.shape.PointAt(atom.f);
        list.AddAtom(new CAtom(atom.element, p[0], p[1], p[2]), false, false);
    }
}

} // namespace crystalsupport

#endif
