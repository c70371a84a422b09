// The bonds of a freshly read PDB structure: standard residues from their
// patterns, peptide and phosphodiester links between consecutive residues
// of a chain, and the CONECT records (once for the asymmetric unit and once
// for each replicate of the biological unit). Atoms left without bonds are
// bonded from distances when the structure reaches a molecule.
#include "rbuilder/pdb/pdbdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/bondcollector.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbresiduetypes.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/math/mathutil.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace {

// Atoms without PDB data share one default record, so callers can read fields without testing
// first. The result is a reference and must not outlive the atom's data.
const CPDBAtomData& PDBOf(const CAtom* atom)
{
    static const CPDBAtomData none;
    return atom->HasPDBData() ? atom->GetPDBData() : none;
}

// The name is compared without padding or case, and the element must be oxygen as well, so another
// element named OXT does not match.
bool IsTerminalOxygen(const CAtom* atom)
{
    return atom->AtomicNumber() == 8 && PDBOf(atom).m_AtomName.trimmed().toLower() == QLatin1String("oxt");
}

// The name is part of the identity, so two residues that share chain, number and insertion code
// but differ in name are kept apart.
bool SameResidue(const CPDBAtomData& a, const CPDBAtomData& b)
{
    return a.m_ResidueNumber == b.m_ResidueNumber && a.m_ResidueName == b.m_ResidueName
           && a.m_ChainID == b.m_ChainID && a.m_InsertionCode == b.m_InsertionCode;
}

// A bond is stored in the lists of both atoms, so both are copied, extended and put back. This
// writes to the atoms at once, whereas the CONECT bonds wait in a collector.
void MakeBond(CAtom* a, CAtom* b, int type)
{
    CBondList first(a->GetBondList());
    first.AddBond(a, b, type, 0);
    a->SetBondList(first);
    CBondList second(b->GetBondList());
    second.AddBond(b, a, type, 0);
    b->SetBondList(second);
}

// The flag belongs to the caller, so a structure with hundreds of odd residues brings up one
// message box per kind of problem.
void WarnOnce(bool& shown, const char* caption, const char* text)
{
    if (shown)
        return;
    shown = true;
    report_warning_mb(QLatin1String(caption), QLatin1String(text), 1);
}

// Element numbers outside 1 to 116 use entry 0 of the radius table.
double BondRadius(int element)
{
    return ElementBondRadius(element >= 1 && element <= 116 ? element : 0);
}

// The type a CONECT bond gets from its length, capped by what the two
// atoms can form; open valences decide for themselves.
int ConectBondType(const CAtom* a, const CAtom* b)
{
    static const CBondDistanceFactors factors;
    const double sum = BondRadius(a->AtomicNumber()) + BondRadius(b->AtomicNumber());
    const double distance = CMathUtil::Distance(a->Position(), b->Position(), 3);
    int type = CBond::Single;
    // The bands are tested from the shortest up and the first match wins, so a very short bond is
    // not taken for a double or aromatic one. A length beyond the aromatic band stays single.
    if (distance <= factors[CBondDistanceFactors::TripleBand] * sum)
        type = CBond::Triple;
    else if (distance <= factors[CBondDistanceFactors::DoubleBand] * sum)
        type = CBond::Double;
    else if (distance <= factors[CBondDistanceFactors::AromaticBand] * sum)
        type = CBond::Aromatic;

    const int maxA = a->MaxBondType();
    const int maxB = b->MaxBondType();
    // The atom with the lower maximum order sets the cap: a triple length between an atom that
    // allows triple and one that allows double becomes double.
    const int cap = CBond::BondOrderForType(maxA) < CBond::BondOrderForType(maxB) ? maxA : maxB;
    // Aromatic is kept out of the order comparison. It falls back to single if one atom can form
    // nothing higher, and otherwise stays.
    if (type == CBond::Aromatic) {
        if (cap == CBond::Single)
            type = CBond::Single;
    } else if (CBond::BondOrderForType(type) > CBond::BondOrderForType(cap)) {
        type = cap;
    }

    auto either = [a, b](int element) { return a->AtomicNumber() == element || b->AtomicNumber() == element; };
    // These element numbers override both length and cap. They are tested in turn, so a pair of
    // 112 and 113 becomes single.
    if (either(112))
        type = CBond::Single;
    else if (either(113))
        type = CBond::Double;
    else if (either(114))
        type = CBond::Triple;
    else if (either(115))
        type = CBond::Aromatic;
    return type;
}

// Walks the atom list once, cuts it into runs of atoms of one residue and bonds each recognised
// run. Between runs it remembers the residue type and the atom that can link to the next residue,
// so atoms of a residue must be adjacent and residues must follow chain order. The state suits a
// single walk; use a new object for another list.
class ResiduePass
{
public:
    void Run(CAtomList* list, const CPDBData& data)
    {
        const int count = list->Count();
        int i = 0;
        while (i < count) {
            CAtom* first = list->AtomAt(i);
            const CPDBAtomData& pdb = PDBOf(first);
            const int type = ResidueTypeFromName(pdb.m_ResidueName);
            const bool amino = IsAminoAcidResidueType(type);
            const bool nucleotide = IsNucleotideResidueType(type);
            // An unrecognised residue gets no pattern bonds, and setting the previous type to 0
            // keeps its neighbours from being linked across it.
            if (type == 0) {
                m_PreviousType = 0;
                ++i;
                continue;
            }
            // Leading hydrogens and terminal oxygens are passed over so that the group starts with
            // a heavy atom of the pattern. The code below takes the first atom as the nitrogen or
            // phosphorus.
            if ((amino || nucleotide) && (first->AtomicNumber() < 2 || (amino && IsTerminalOxygen(first)))) {
                ++i;
                continue;
            }
            std::vector<CAtom*> group{ first };
            int j = i + 1;
            for (; j < count; ++j) {
                CAtom* next = list->AtomAt(j);
                // The run ends at the first atom of another residue or without PDB data; that atom
                // then starts the next round.
                if (!next->HasPDBData() || !SameResidue(pdb, next->GetPDBData()))
                    break;
                // Skipped atoms do not end the run. They are left out because the patterns and the
                // fixed positions used later count heavy atoms.
                if ((amino || nucleotide) && next->AtomicNumber() < 2)
                    continue;
                if (amino && IsTerminalOxygen(next))
                    continue;
                group.push_back(next);
            }
            // Jumps past the whole run, including the atoms left out of the group.
            i = j;
            if (amino)
                AminoAcid(data, type, group, pdb.m_ResidueName.trimmed().toLower());
            else if (nucleotide)
                Nucleotide(data, type, group);
            else
                m_PreviousCarbon = m_PreviousO3 = nullptr;
            // Set after the calls, because they still need the type of the residue before this
            // one.
            m_PreviousType = type;
        }
    }

private:
    void AminoAcid(const CPDBData& data, int type, const std::vector<CAtom*>& group, const QString& name)
    {
        // The pattern match reports in two parts: a false result with backbone set means that just
        // the side chain failed. Such a residue can still be linked to its neighbours.
        bool backbone = false;
        const bool ok = data.BondAminoAcidResidue(type, group, backbone, name);
        static const char caption[] = "Generate Amino Acid Intra-residue Bonding from PDB Data";
        if (!ok && !backbone)
            WarnOnce(m_BackboneShown, caption,
                     "One or more amino acid residues has an unrecognizable backbone pattern.  Will assign\n"
                     "bonding for atoms in those residues using a bootstrapping method.");
        else if (!ok)
            WarnOnce(m_SideChainShown, caption,
                     "One or more amino acid residues has an unrecognizable sidechain pattern.  Will assign\n"
                     "bonding for the sidechain atoms of those residues using a boostrapping method.");
        CAtom* nitrogen = group.front();
        // A link needs the same chain and consecutive numbers: 41 to 42 qualifies, 41 to 43 is a
        // gap. The type test also rules out a carbon remembered from before a nucleotide, since
        // Nucleotide does not clear it.
        if (backbone && IsAminoAcidResidueType(m_PreviousType) && m_PreviousCarbon
            && PDBOf(nitrogen).m_ChainID == PDBOf(m_PreviousCarbon).m_ChainID
            && PDBOf(nitrogen).m_ResidueNumber == PDBOf(m_PreviousCarbon).m_ResidueNumber + 1) {
            // Consecutive numbers do not prove that the residues touch, so the distance has to
            // agree before the bond is made.
            if (CBond::BondedByDistance(nitrogen, m_PreviousCarbon, false, 1.2, true))
                MakeBond(nitrogen, m_PreviousCarbon, CBond::Single);
            else
                qCDebug(VelorixTrace,
                    "A pair of consecutive amino acid residues of a chain would have an unreasonably long "
                    "amino "
                    "bond distance.  Not forming an amino bond for that pair.");
        }
        // With a matched backbone the heavy atoms run N, CA, C, so index 2 is the carbon that the
        // next nitrogen bonds to. It is remembered whether or not this residue was linked
        // backwards. A failed backbone clears it, which also breaks the link to the next residue.
        m_PreviousCarbon = backbone ? group[2] : nullptr;
    }

    void Nucleotide(const CPDBData& data, int type, const std::vector<CAtom*>& group)
    {
        bool all = false;
        bool sugar = false;
        const bool ok = data.BondNucleotideResidue(type, group, all, sugar);
        static const char caption[] = "Generate Nucleoside Intra-residue Bonding from PDB Data";
        if (!ok) {
            // The two flags are tested separately, so one residue can bring up both warnings.
            if (!all)
                WarnOnce(m_BaseShown, caption,
                         "One or more nucleoside residues has an unrecognizable base pattern.Will assign\n"
                         "bonding for atoms in those residues using a boostrapping method.");
            if (!sugar)
                WarnOnce(m_SugarShown, caption,
                         "One or more nucleoside residues has an unrecognizable sugar pattern.  Will assign\n"
                         "bonding for the sugar atoms of those residues using a bootstrapping method.");
        }
        // A residue at the start of a strand may have no phosphate; its first atom is then not
        // phosphorus and no backward link is tried.
        CAtom* phosphorus = sugar && group.front()->AtomicNumber() == 15 ? group.front() : nullptr;
        if (phosphorus && IsNucleotideResidueType(m_PreviousType) && m_PreviousO3
            && PDBOf(phosphorus).m_ChainID == PDBOf(m_PreviousO3).m_ChainID
            && PDBOf(phosphorus).m_ResidueNumber == PDBOf(m_PreviousO3).m_ResidueNumber + 1) {
            if (CBond::BondedByDistance(phosphorus, m_PreviousO3, false, 1.2, true))
                MakeBond(phosphorus, m_PreviousO3, CBond::Single);
            else
                qCDebug(VelorixTrace,
                    "A pair of consecutive nucleoside residues of a chain would have an unreasonably long "
                    "phosphodiester bond distance.  Not forming phosphodiester bond for that pair.");
        }
        // In the usual atom order P, two phosphate oxygens, O5', C5', C4', O4', C3', O3', the last
        // has index 8. Without the three phosphate atoms it moves to 5. The size test below covers
        // groups that stop short of it.
        const std::size_t o3 = phosphorus ? 8 : 5;
        m_PreviousO3 = sugar && group.size() > o3 ? group[o3] : nullptr;
    }

    // Zero and the null pointers mean that there is no residue to link to, which is how the first
    // residue starts.
    int m_PreviousType = 0;
    // Both pointers refer to atoms owned by the list, so the list must not lose atoms during the
    // walk.
    CAtom* m_PreviousCarbon = nullptr;
    CAtom* m_PreviousO3 = nullptr;
    bool m_BackboneShown = false;
    bool m_SideChainShown = false;
    bool m_BaseShown = false;
    bool m_SugarShown = false;
};

// The serial numbers of each CONECT line that has at least two.
std::vector<std::vector<int>> ConectSerials(const QStringList& lines)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<std::vector<int>> serials;
    // Each line is copied because the record name is cut out of it.
    for (QString line : lines) {
        line.remove(QLatin1String("CONECT"), Qt::CaseInsensitive);
        const QStringList pieces = line.trimmed().split(blanks, Qt::SkipEmptyParts);
        if (pieces.size() < 2)
            continue;
        std::vector<int> numbers;
        for (const QString& piece : pieces) {
            bool ok = false;
            const int number = piece.toInt(&ok, 10);
            // A piece that is not an integer is dropped while the rest of the line is kept, so the
            // count has to be checked again below.
            if (ok)
                numbers.push_back(number);
        }
        if (numbers.size() >= 2)
            serials.push_back(std::move(numbers));
    }
    return serials;
}

// Applies the same CONECT lines to the asymmetric unit and to each replicate, looking serial
// numbers up within one of them at a time. A bond therefore joins atoms of the same replicate.
// Bonds are entered from the first atom's side; RepairPass supplies the other side where the file
// does not.
void ConectPass(CAtomList* list, const CPDBData& data, CBondCollector& bonds)
{
    const std::vector<std::vector<int>> lines = ConectSerials(data.HeaderLines(QStringLiteral("CONECT")));
    if (lines.empty())
        return;
    // One index of serial numbers per replicate (0 the asymmetric unit, K + 1
    // replicate K); the first atom in list order holds a serial.
    const int replicates = data.BioMatrixCount();
    std::vector<QHash<int, CAtom*>> index(std::size_t(replicates) + 1);
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const CPDBAtomData& pdb = atom->GetPDBData();
        // Operation -1 goes to slot 0, operation 0 to slot 1 and so on; two replicates need three
        // slots. Higher operations than the header has matrices for are ignored.
        const int slot = pdb.m_BioUnitOperation < 0 ? 0 : pdb.m_BioUnitOperation + 1;
        if (slot <= replicates && !index[std::size_t(slot)].contains(pdb.m_SerialNumber))
            index[std::size_t(slot)].insert(pdb.m_SerialNumber, atom);
    }
    // Starts at -1 so that replicate + 1 is the slot, with the asymmetric unit first.
    for (int replicate = -1; replicate < replicates; ++replicate) {
        const QHash<int, CAtom*>& serials = index[std::size_t(replicate + 1)];
        for (const std::vector<int>& numbers : lines) {
            std::vector<CAtom*> atoms;
            for (int number : numbers) {
                const auto found = serials.constFind(number);
                if (found != serials.constEnd())
                    atoms.push_back(found.value());
            }
            // Serials without an atom were dropped, so a line may have no pair left.
            if (atoms.size() < 2)
                continue;
            if (replicate >= 0)
                qCDebug(VelorixTrace, "CONECTing atoms of a replicate chain");
            CAtom* a = atoms.front();
            for (std::size_t k = 1; k < atoms.size(); ++k) {
                CAtom* b = atoms[k];
                // A partner named twice, or again on a later line, keeps the bond type it got
                // first.
                if (b == a || bonds.BondsOf(a).FindBond(b, 0))
                    continue;
                // A long distance is merely traced and the bond is still made, because the file
                // asks for it. The peptide and phosphodiester links are refused in the same case.
                if (!CBond::BondedByDistance(a, b, false, 1.2, true))
                    qCDebug(VelorixTrace,
                        "A CONECT record specifies a bond with an unreasonably large bond distance.");
                bonds.AddBond(a, b, ConectBondType(a, b), 0);
            }
        }
    }
}

// Bonds that CONECT records give from one side only, or with two types.
// The lists are read as repaired so far: a record retyped from one side is
// consistent when its partner's turn comes.
void RepairPass(CAtomList* list, CBondCollector& bonds)
{
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* a = list->AtomAt(i);
        // Only partners' lists grow here, never the one being walked.
        const CBondList& own = bonds.BondsOf(a);
        // The bond pointer and own are used while partners' lists change, so the collector must
        // keep them valid through AddBond.
        for (int k = 0; k < own.CountBonds(false); ++k) {
            const CBond* bond = own.GetBond(k);
            CAtom* partner = bond->m_SecondAtom;
            if (!partner || partner == a)
                continue;
            const CBond* back = bonds.BondsOf(partner).FindBond(a, 0);
            // Where two sides disagree, the atom earlier in the list wins: if atom 3 has a double
            // bond to atom 8 and atom 8 a single one back, atom 8's becomes double.
            if (back && back->m_Type == bond->m_Type)
                continue;
            qCDebug(VelorixTrace, back ? "Inconsistent CONECT records" : "Incomplete CONECT records");
            bonds.AddBond(partner, a, bond->m_Type, 0);
        }
    }
}

} // namespace

// Returns false for a missing list and true otherwise, even if some residues matched no pattern.
// The bonds go into the atoms; the PDB data itself is not changed.
bool CPDBData::BondResidues(CAtomList* list, bool intraResidue, bool conect) const
{
    if (!list)
        return false;
    // With fewer than two atoms there is nothing to bond, and the list is left as it is.
    if (list->Count() < 2)
        return true;
    // Has to come before both passes, since they add to the lists it resets.
    list->RemoveBonds(true, true, CBondList::Unbonded);
    // A temporary object gives each call fresh link state and warning flags.
    if (intraResidue)
        ResiduePass().Run(list, *this);
    if (conect) {
        // Each atom's list is gathered whole and stored once: a file whose
        // CONECT lines all name one atom would otherwise copy its list back
        // for every line.
        CBondCollector bonds;
        // The order matters: the repair compares both sides once the CONECT lines are in, and the
        // atoms receive the result at Store.
        ConectPass(list, *this, bonds);
        RepairPass(list, bonds);
        bonds.Store();
    }
    list->RemoveBonds(false, false, CBondList::Derived);
    return true;
}
