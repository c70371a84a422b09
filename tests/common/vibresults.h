#ifndef VELORIX_TESTS_COMMON_VIBRESULTS_H
#define VELORIX_TESTS_COMMON_VIBRESULTS_H

// Molecules with vibration results whose numbers tell where they came from:
// the displacement of atom j (0-based) in mode m along axis k is
// 100 (m + 1) + 10 (j + 1) + k.

#include "io/results/resultdata.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <memory>
#include <vector>

namespace vibtest {

inline double Displacement(int mode, int atom, int axis)
{
    return 100.0 * (mode + 1) + 10.0 * (atom + 1) + axis;
}

// Carbon atoms 1.5 apart along x.
inline void AddAtoms(CAtomList* atoms, int count)
{
    for (int i = 0; i < count; ++i)
        atoms->AddAtomCopy(CAtom(6, 1.5 * i, 0.0, 0.0), false, false);
}

// Gives the molecule a result record of resultAtoms atoms whose first set, made for setAtoms atoms, holds the
// frequencies as modes (numbered from 1) with the flags, then leaves the
// molecule with moleculeAtoms atoms. Returns the set.
inline CVibData* GiveVibrations(CMolecule* molecule, const std::vector<double>& frequencies, int flags = 0x1,
                                int moleculeAtoms = 3, int resultAtoms = 3, int setAtoms = 3)
{
    auto* result = new CResultData;
    result->atomList = std::make_unique<CAtomList>();
    AddAtoms(result->atomList.get(), resultAtoms);
    result->ResetVibData(setAtoms, 0);
    CVibData* set = result->VibData(0);
    set->flags = flags;
    set->numModes = int(frequencies.size());
    if (set->modes.size() < frequencies.size())
        set->modes.resize(frequencies.size());
    for (size_t m = 0; m < frequencies.size(); ++m) {
        CVibMode& mode = set->modes[m];
        mode.frequency = frequencies[m];
        mode.modeNumber = int(m) + 1;
        mode.irIntensity = 1.0 + double(m);
        mode.displacements.assign(size_t(3 * setAtoms), 0.0);
        for (int j = 0; j < setAtoms; ++j) {
            for (int k = 0; k < 3; ++k)
                mode.displacements[size_t(3 * j + k)] = Displacement(int(m), j, k);
        }
    }
    result->vibState = 1;
    molecule->SetResultData(result, false, true);
    // The record's geometry became the molecule's; edits may change its size.
    CAtomList* atoms = molecule->GetAtomList();
    while (atoms->Count() > moleculeAtoms)
        atoms->RemoveAtomAt(atoms->Count() - 1, false);
    AddAtoms(atoms, moleculeAtoms - atoms->Count());
    return molecule->ResultData()->VibData(0);
}

// A record whose vibrations still wait for the frequency utility.
inline void GiveForceConstantsOnly(CMolecule* molecule)
{
    auto* result = new CResultData;
    result->vibState = 2;
    molecule->SetResultData(result, false, true);
}

} // namespace vibtest

#endif
