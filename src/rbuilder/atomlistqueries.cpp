/*
 * Finds the two opposite corners of the axis-aligned box around the atom positions; with no atoms
 * the output is left untouched, so a caller must preset it.
 */
#include "rbuilder/atomlist.h"

#include <algorithm>

// ---- Geometric measures

void CAtomList::GetMinCoordinates(double* out) const
{
    if (!out || m_Atoms.empty())
        return;
    for (int a = 0; a < 3; ++a)
        out[a] = m_Atoms.front()->Position()[a];
    for (const auto& atom : m_Atoms) {
        for (int a = 0; a < 3; ++a)
            out[a] = std::min(out[a], atom->Position()[a]);
    }
}

void CAtomList::GetMaxCoordinates(double* out) const
{
    if (!out || m_Atoms.empty())
        return;
    // Starting from a real atom keeps zero out of the result: x values -5 and -3 give -3, not 0.
    for (int a = 0; a < 3; ++a)
        out[a] = m_Atoms.front()->Position()[a];
    for (const auto& atom : m_Atoms) {
        for (int a = 0; a < 3; ++a)
            out[a] = std::max(out[a], atom->Position()[a]);
    }
}
