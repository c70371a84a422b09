// Hydrogen addition of the molecule: one valence hydrogen, a number of
// hydrogens on one atom by its electron domains, and every missing hydrogen
// of the molecule after the residue template passes. The geometric rules
// live in CHydrogenPlacement.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/building/hydrogenplacement.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "utils/math/mathutil.h"

#include <QCoreApplication>
#include <QEventLoop>

// Adds one hydrogen, placed and bonded before it enters the atom list. PlaceOnTarget finds the new
// atom as the partner in the last bond of the atom, so the new bond must stay the last one here.
void CMolecule::AddValenceAtom(CAtom* atom, bool markForClean, bool cleanAfter)
{
    if (!atom)
        return;
    // The clean-up lets the event loop run while this holds the new atom.
    CMoleculeBusyGuard busy(this);
    // From release() on no smart pointer owns the atom; InsertAtom hands it to the molecule.
    CAtom* added = CHydrogenPlacement::NewPartnerAtom(atom, 1).release();
    added->SetFlag(CAtom::CleanFixedFlag, markForClean);
    CHydrogenPlacement::PlaceValenceAtom(atom, added);
    CHydrogenPlacement::AddSingleBond(atom, added);
    InsertAtom(added, false, false);
    SeparateCollinearTerminals(atom);
    if (cleanAfter)
        CleanTerminalNeighbours(atom);
    GetAtomList()->ConnectInternalCoordinate(added, 180.0, false);
}

void CMolecule::SeparateCollinearTerminals(CAtom* atom)
{
    CHydrogenPlacement::SeparateCollinearTerminals(atom);
}

// Bonds and inserts the whole set of hydrogens first, then places them together, because their
// directions depend on each other and on the bonds already there. A null atom or a count or domain
// number below 1 changes nothing.
void CMolecule::AddHydrogensToAtom(CAtom* atom, int count, int domains, bool pdbNames, bool copySelections,
                                   bool copyMarks)
{
    if (!atom || count <= 0 || domains <= 0)
        return;
    CMoleculeBusyGuard busy(this);
    // Read before the loop, which adds bonds; afterwards the new hydrogens would count as old
    // neighbours.
    const int previousBondCount = atom->GetBondList().CountBonds(false);
    const double length = CBond::IdealLength(atom->AtomicNumber(), 1, CBond::Single);
    const double* p = atom->Position();
    std::vector<CAtom*> hydrogens;
    for (int i = 0; i < count; ++i) {
        CAtom* hydrogen = CHydrogenPlacement::NewPartnerAtom(atom, 1).release();
        CHydrogenPlacement::AddSingleBond(atom, hydrogen);
        // A provisional spot, the same for each hydrogen of the set. PlaceHydrogens then gets the
        // set together with the ideal length.
        hydrogen->SetPosition(p[0] + CHydrogenPlacement::ValenceBondLength, p[1], p[2]);
        InsertAtom(hydrogen, false, false);
        hydrogens.push_back(hydrogen);
    }
    if (CHydrogenPlacement::PlaceHydrogens(atom, previousBondCount, hydrogens, domains, length))
        CleanTerminalNeighbours(atom);

    if (pdbNames && atom->HasPDBData()) {
        // The total includes hydrogens the atom had before: with one old and two new ones, total
        // is 3, count is 2 and i runs over 0 and 1.
        const int total = atom->GetBondList().CountHydrogens();
        for (int i = 0; i < count; ++i) {
            CPDBAtomData data = atom->GetPDBData();
            data.m_AtomName = CHydrogenPlacement::HydrogenName(atom->GetPDBData().m_AtomName,
                                                               QString::fromLatin1(atom->GetSymbol()), total, count, i);
            hydrogens[size_t(i)]->SetPDBData(data);
        }
    }
    if (copySelections && atom->HasSelectionData()) {
        for (CAtom* hydrogen : hydrogens)
            hydrogen->SetSelectionData(atom->GetSelectionData());
    }
    if (copyMarks && atom->HasMarks()) {
        for (CAtom* hydrogen : hydrogens)
            hydrogen->SetMarks(atom->GetMarks());
    }
}

// The optional residue passes go first; the loop then fills the valences still open on atoms
// without the scratch flag. Atom types, the modified state and the undo step are dealt with once,
// at the end.
void CMolecule::AddHydrogens(bool residuePasses, bool saveUndo)
{
    // The progress steps below let the event loop run; the guard keeps the
    // molecule alive and its undo list still, and user input waits.
    CMoleculeBusyGuard busy(this);
    CAtomList* atoms = GetAtomList();
    // The loop below leaves the flag set on the atoms it visits, so without this reset a second
    // run would skip them.
    for (int i = 0; i < atoms->Count(); ++i)
        atoms->AtomAt(i)->SetFlag(CAtom::HydrogenScratchFlag, false);
    if (residuePasses) {
        AddHydrogens_AA();
        AddHydrogens_Sugar();
    }

    // Whole percentages of the atoms there when this pass starts: in floating
    // point the last of them could come out as 99 and never complete the run.
    const qint64 startCount = atoms->Count();
    int shownPercent = 0;
    int visited = 0;
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        if (!atom->HasFlag(CAtom::HydrogenScratchFlag)) {
            CBondSummary info;
            atom->BondSummary(info);
            int used = info.sigmaCount + info.piCount;
            const CBondList& bonds = atom->GetBondList();
            const int bondCount = bonds.CountBonds(false);
            // The excess pi count is charged against the valence only for an atom with two
            // collinear bonds or with more than three bonds.
            if (info.excessPi > 0
                && ((bondCount == 2
                     && CMathUtil::AreCollinear(bonds.GetBond(0)->m_SecondAtom->Position(), atom->Position(),
                                                bonds.GetBond(1)->m_SecondAtom->Position(), 3))
                    || bondCount > 3))
                used += info.excessPi;
            const int needed = atom->RemainingValence(used);
            // Electrons left over once the new bonds have taken theirs. With loneElectrons 6 and
            // needed 2, 4 remain.
            const int nonBonding = info.loneElectrons - needed;
            atom->SetLoneElectrons(nonBonding);
            if (needed > 0) {
                // Each remaining pair takes a domain of its own: sigmaCount 0, needed 2 and
                // nonBonding 4 give 0 + 2 + 4 / 2 = 4. The test against 2 also keeps a negative
                // remainder from lowering the number.
                const int domains = info.sigmaCount + (nonBonding < 2 ? needed : needed + nonBonding / 2);
                AddHydrogensToAtom(atom, needed, domains, true, true, true);
            }
        }

        ++visited;
        // With three starting atoms this gives 33, 66 and 100. The 64-bit product cannot overflow
        // for large lists, and an empty list never reaches the division. The count is of visited
        // atoms, and the list can grow meanwhile, hence the test for 100 or more.
        const int percent = int(qint64(visited) * 100 / startCount);
        if (percent != shownPercent) {
            shownPercent = percent;
            if (percent >= 100) {
                PostStatusMessage(QString(), 0);
                PostStatusMessage(QStringLiteral("Add Hydrogens Completed"), 2000);
            } else {
                PostStatusMessage(QStringLiteral("Add Hydrogens (Percent Complete:  %1%)").arg(percent), 0);
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        atom->SetFlag(CAtom::HydrogenScratchFlag, true);
    }

    atoms->ResetAtomTypes(false);
    SetModified(true, false);
    Update(saveUndo);
}
