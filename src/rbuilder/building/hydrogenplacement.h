#ifndef VELORIX_RBUILDER_BUILDING_HYDROGENPLACEMENT_H
#define VELORIX_RBUILDER_BUILDING_HYDROGENPLACEMENT_H

#include <QString>
#include <memory>
#include <vector>

class CAtom;

// Where the molecule's hydrogen addition puts new atoms: fixed-angle rules by
// the number of electron domains, the 0.2 Angstrom nudges that pull apart
// atoms left on one line, and the PDB names of new hydrogens. Works on atoms
// that are already bonded; the molecule creates, bonds and appends them and
// runs the local clean-up afterwards.
class CHydrogenPlacement
{
public:
    static constexpr double ValenceBondLength = 1.0; // also the provisional +x offset
    static constexpr double NudgeStep = 0.2;
    static constexpr double ParallelCosine = 0.9999;
    static constexpr double ShortVectorSquared = 0.01;

    // Puts a valence atom that is not bonded yet 1.0 Angstrom from atom,
    // opposite its bonds; with one partner and two or more non-bonding
    // electrons it is nudged off the line through the partner.
    static void PlaceValenceAtom(const CAtom* atom, CAtom* newAtom);

    // Nudges terminal partners of atom that point the same way until no two
    // lie on one line with it.
    static void SeparateCollinearTerminals(CAtom* atom);

    // Places the new hydrogens of atom (already bonded, after its
    // previousBondCount older partners) by the rules for its domain count,
    // each length Angstrom from it. True when the local clean-up of atom
    // must follow.
    static bool PlaceHydrogens(CAtom* atom, int previousBondCount, const std::vector<CAtom*>& hydrogens,
                               int domains, double length);

    // The PDB atom name of new hydrogen number index (0-based) of count new
    // ones on an atom named atomName of element symbol, which carries
    // hydrogenTotal hydrogens in all: "1HB ", " HA ", ...
    static QString HydrogenName(const QString& atomName, const QString& symbol, int hydrogenTotal, int count,
                                int index);

    // A new atom bonded to atom takes atom's ONIOM layer when atom has data
    // of its own with another layer.
    static void TakeLayer(const CAtom* atom, CAtom* newAtom);
    // A new atom of an element, to be bonded to atom: at the origin, with
    // atom's layer as TakeLayer gives it.
    static std::unique_ptr<CAtom> NewPartnerAtom(const CAtom* atom, int element);
    // Stores a single bond in both atoms' bond lists.
    static void AddSingleBond(CAtom* a, CAtom* b);

private:
    // Adds the nudge step to coordinate x, y, z, x, ... (step counts from 0)
    // of a position.
    static void Nudge(CAtom* atom, int step);
};

#endif
