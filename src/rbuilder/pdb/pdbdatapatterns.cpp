// Bonding one standard residue from the pattern of its type: the heavy atoms
// in file order are held against the expected elements, and every listed
// pair must lie within bonding distance before any bond of the pattern is
// made. Only elements are tested, never atom names.
#include "rbuilder/pdb/pdbdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/pdb/pdbresiduetypes.h"

#include <cstring>

namespace {

struct PatternPair
{
    const char* first;
    const char* second;
    int type;
};

// One row describes one amino acid by its side chain alone. The caller puts N, CA, C and O in
// front, so the first side-chain name stands at 0-based index 4, and a pair may name a backbone
// atom too, as CD-N does where the ring closes on the nitrogen.
struct AminoAcidPattern
{
    const char* sideChain; // atom names from position 5, blank separated
    const char* pairs;     // "CA-CB 1,CB-CG 1": names and bond type
};

// Types 1-20, the amino acids in alphabetical order of their names. The
// histidine ring bonds a and b depend on the residue name.
const AminoAcidPattern AminoAcidPatterns[20] = {
    { "CB", "CA-CB 1" },
    { "CB CG CD NE CZ NH1 NH2", "CA-CB 1,CB-CG 1,CG-CD 1,CD-NE 1,NE-CZ 4,CZ-NH1 4,CZ-NH2 4" },
    { "CB CG OD1 ND2", "CA-CB 1,CB-CG 1,CG-OD1 2,CG-ND2 4" },
    { "CB CG OD1 OD2", "CA-CB 1,CB-CG 1,CG-OD1 4,CG-OD2 4" },
    { "CB SG", "CA-CB 1,CB-SG 1" },
    { "CB CG CD OE1 NE2", "CA-CB 1,CB-CG 1,CG-CD 1,CD-OE1 2,CD-NE2 4" },
    { "CB CG CD OE1 OE2", "CA-CB 1,CB-CG 1,CG-CD 1,CD-OE1 4,CD-OE2 4" },
    { "", "" },
    { "CB CG ND1 CD2 CE1 NE2", "CA-CB 1,CB-CG 1,CG-ND1 1,CG-CD2 2,ND1-CE1 a,CD2-NE2 1,CE1-NE2 b" },
    { "CB CG1 CG2 CD1", "CA-CB 1,CB-CG1 1,CB-CG2 1,CG1-CD1 1" },
    { "CB CG CD1 CD2", "CA-CB 1,CB-CG 1,CG-CD1 1,CG-CD2 1" },
    { "CB CG CD CE NZ", "CA-CB 1,CB-CG 1,CG-CD 1,CD-CE 1,CE-NZ 1" },
    { "CB CG SD CE", "CA-CB 1,CB-CG 1,CG-SD 1,SD-CE 1" },
    { "CB CG CD1 CD2 CE1 CE2 CZ", "CA-CB 1,CB-CG 1,CG-CD1 4,CG-CD2 4,CD1-CE1 4,CD2-CE2 4,CE1-CZ 4,CE2-CZ 4" },
    { "CB CG CD", "CA-CB 1,CB-CG 1,CG-CD 1,CD-N 1" },
    { "CB OG", "CA-CB 1,CB-OG 1" },
    { "CB OG1 CG2", "CA-CB 1,CB-OG1 1,CB-CG2 1" },
    { "CB CG CD1 CD2 NE1 CE2 CE3 CZ2 CZ3 CH2",
      "CA-CB 1,CB-CG 1,CG-CD1 2,CG-CD2 1,CD1-NE1 1,CD2-CE2 4,CD2-CE3 4,NE1-CE2 1,CE2-CZ2 4,CE3-CZ3 4,CZ2-CH2 4,"
      "CZ3-CH2 4" },
    { "CB CG CD1 CD2 CE1 CE2 CZ OH",
      "CA-CB 1,CB-CG 1,CG-CD1 4,CG-CD2 4,CD1-CE1 4,CD2-CE2 4,CE1-CZ 4,CE2-CZ 4,CZ-OH 1" },
    { "CB CG1 CG2", "CA-CB 1,CB-CG1 1,CB-CG2 1" },
};

// The phosphate ester bond P-O5' is single: with the O3'-P link of the next
// residue a double one would give phosphorus seven bonds; the two free
// oxygens keep their double bonds.
const char* const PhosphatePairs = "P-OP1 2,P-OP2 2,P-O5' 1";
// The names stand in the expected file order, because an atom is matched by its position. The
// phosphate must stay the first three names: they are erased together when a residue begins at
// O5'.
const char* const RiboseAtoms = "P OP1 OP2 O5' C5' C4' O4' C3' O3' C2' O2' C1'";
const char* const DeoxyriboseAtoms = "P OP1 OP2 O5' C5' C4' O4' C3' O3' C2' C1'";
// Holds no phosphate bonds; those are put in front only when the residue starts with phosphorus.
const char* const RibosePairs = "O5'-C5' 1,C5'-C4' 1,C4'-O4' 1,C4'-C3' 1,C3'-O3' 1,C3'-C2' 1,C2'-O2' 1,C2'-C1' 1,C1'-O4' 1";
const char* const DeoxyribosePairs = "O5'-C5' 1,C5'-C4' 1,C4'-O4' 1,C4'-C3' 1,C3'-O3' 1,C3'-C2' 1,C2'-C1' 1,C1'-O4' 1";

// One row describes one base. Its atoms follow the sugar atoms in the name list, and its pairs
// open with the bond from C1' to the base, so that bond is tested as part of the base and not of
// the sugar.
struct BasePattern
{
    const char* atoms;
    const char* pairs;
};

// Adenine, cytosine, guanine, thymine, uracil.
const BasePattern BasePatterns[5] = {
    { "N9 C8 N7 C5 C6 N6 N1 C2 N3 C4",
      "C1'-N9 1,N9-C8 4,C8-N7 2,N7-C5 1,C5-C6 4,C5-C4 2,C6-N6 4,C6-N1 4,N1-C2 4,C2-N3 2,N3-C4 4,C4-N9 4" },
    { "N1 C2 O2 N3 C4 N4 C5 C6", "C1'-N1 1,N1-C2 1,C2-O2 2,C2-N3 4,N3-C4 4,C4-N4 2,C4-C5 4,C5-C6 2,C6-N1 4" },
    { "N9 C8 N7 C5 C6 O6 N1 C2 N2 N3 C4",
      "C1'-N9 1,N9-C8 4,C8-N7 2,N7-C5 1,C5-C6 4,C5-C4 2,C6-O6 2,C6-N1 1,N1-C2 4,C2-N2 4,C2-N3 4,N3-C4 4,C4-N9 4" },
    { "N1 C2 O2 N3 C4 O4 C5 C7 C6",
      "C1'-N1 1,N1-C2 4,C2-O2 2,C2-N3 4,N3-C4 4,C4-O4 2,C4-C5 4,C5-C7 1,C5-C6 2,C6-N1 4" },
    { "N1 C2 O2 N3 C4 O4 C5 C6", "C1'-N1 1,N1-C2 4,C2-O2 2,C2-N3 4,N3-C4 4,C4-O4 2,C4-C5 4,C5-C6 2,C6-N1 4" },
};

// One pair resolved to 0-based positions and elements.
struct ResolvedPair
{
    // Stays -1 when the name is not in the atom list; PairHolds then rejects the pair.
    int first = -1;
    int second = -1;
    int firstElement = 0;
    int secondElement = 0;
    int type = 0;
};

// Goes by the first letter alone, which suits the names in the tables above: CA gives carbon and
// NE gives nitrogen, not calcium or neon. An empty name or another letter gives 0.
int ElementOfName(const QString& name)
{
    switch (name.isEmpty() ? 0 : name[0].toLatin1()) {
    case 'C':
        return 6;
    case 'N':
        return 7;
    case 'O':
        return 8;
    case 'P':
        return 15;
    case 'S':
        return 16;
    default:
        return 0;
    }
}

// Pairs of the text by the positions of their names in atoms; a and b stand
// for the histidine ring types.
QList<ResolvedPair> ResolvePairs(const QStringList& atoms, const QString& pairs, int typeA, int typeB)
{
    QList<ResolvedPair> resolved;
    // Skipping empty parts lets the empty pair text of a residue without a side chain give an
    // empty list, which then holds without a test.
    for (const QString& entry : pairs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // An entry has to read name, hyphen, name, one blank, type. The parts are used without a
        // length check, so a new table row must keep this form exactly.
        const QStringList parts = entry.split(QLatin1Char(' '));
        const QStringList names = parts[0].split(QLatin1Char('-'));
        ResolvedPair pair;
        // With the names N CA C O CB, the entry "CA-CB 1" resolves to positions 1 and 4, both
        // carbon, type 1.
        pair.first = atoms.indexOf(names[0]);
        pair.second = atoms.indexOf(names[1]);
        pair.firstElement = ElementOfName(names[0]);
        pair.secondElement = ElementOfName(names[1]);
        pair.type = parts[1] == QLatin1String("a") ? typeA : parts[1] == QLatin1String("b") ? typeB : parts[1].toInt();
        resolved.append(pair);
    }
    return resolved;
}

// The range test comes first because the positions index the vector directly. The atoms must not
// be null; both callers rule that out with HasNullEntry beforehand.
bool PairHolds(const ResolvedPair& pair, const std::vector<CAtom*>& atoms)
{
    if (pair.first < 0 || pair.second < 0 || pair.first >= int(atoms.size()) || pair.second >= int(atoms.size()))
        return false;
    const CAtom* a = atoms[std::size_t(pair.first)];
    const CAtom* b = atoms[std::size_t(pair.second)];
    return a->AtomicNumber() == pair.firstElement && b->AtomicNumber() == pair.secondElement
           && CBond::BondedByDistance(a, b, false, 1.2, true);
}

// A bond is entered on both atoms, each time with the owner first and the partner second, so that
// a walk from either end finds the other. The list is copied, extended and set back.
void AddPatternBond(CAtom* a, CAtom* b, int type)
{
    CBondList first(a->GetBondList());
    first.AddBond(a, b, type, 0);
    a->SetBondList(first);
    CBondList second(b->GetBondList());
    second.AddBond(b, a, type, 0);
    b->SetBondList(second);
}

// Tests nothing itself: the callers run PairHolds over the whole group of pairs first.
void MakePairBond(const ResolvedPair& pair, const std::vector<CAtom*>& atoms)
{
    AddPatternBond(atoms[std::size_t(pair.first)], atoms[std::size_t(pair.second)], pair.type);
}

bool HasNullEntry(const std::vector<CAtom*>& atoms)
{
    for (const CAtom* atom : atoms) {
        if (!atom)
            return true;
    }
    return false;
}

} // namespace

// Works in two stages, backbone first and side chain second, each tested in full before its bonds
// are made. A false result with backbone set means that the backbone bonds exist and the side
// chain has none from here.
bool CPDBData::BondAminoAcidResidue(int type, const std::vector<CAtom*>& atoms, bool& backbone,
                                    const QString& lowerName) const
{
    backbone = false;
    if (type < 1 || type > 20 || atoms.size() < 4)
        return false;
    const std::size_t m = std::size_t(ResidueHeavyAtomCount(type, true));
    // One atom more than expected is accepted if it is the last and an oxygen, as at a chain end.
    // With m = 5, six atoms pass when the sixth is oxygen. The pattern has no name for it, so it
    // gets no bond here.
    const bool extraOxygen = atoms.size() == m + 1 && atoms.back() && atoms.back()->AtomicNumber() == 8;
    if ((atoms.size() != m && !extraOxygen) || HasNullEntry(atoms))
        return false;

    const AminoAcidPattern& pattern = AminoAcidPatterns[type - 1];
    // The order fixes the positions: N 0, CA 1, C 2, O 3, side chain from 4. For type 2 this puts
    // CB at 4 and NH2 at 10.
    QStringList names = { QStringLiteral("N"), QStringLiteral("CA"), QStringLiteral("C"), QStringLiteral("O") };
    names += QString::fromLatin1(pattern.sideChain).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QList<ResolvedPair> backbonePairs =
        ResolvePairs(names, QStringLiteral("N-CA 1,CA-C 1,C-O 2"), CBond::Single, CBond::Single);
    // Testing every pair before bonding keeps a mismatch in the last one from leaving a
    // half-bonded backbone.
    for (const ResolvedPair& pair : backbonePairs) {
        if (!PairHolds(pair, atoms))
            return false;
    }
    for (const ResolvedPair& pair : backbonePairs)
        MakePairBond(pair, atoms);
    backbone = true;

    // These two types reach only the histidine row, the one with the letters a and b. By default
    // ND1-CE1 is double and CE1-NE2 single; "hid" swaps them and "hip" makes both aromatic. The
    // name must already be in lower case.
    int ringA = CBond::Double;
    int ringB = CBond::Single;
    if (lowerName == QLatin1String("hip")) {
        ringA = ringB = CBond::Aromatic;
    } else if (lowerName == QLatin1String("hid")) {
        ringA = CBond::Single;
        ringB = CBond::Double;
    }
    const QList<ResolvedPair> sidePairs = ResolvePairs(names, QString::fromLatin1(pattern.pairs), ringA, ringB);
    // A failure here returns with the backbone bonds in place and backbone still true.
    for (const ResolvedPair& pair : sidePairs) {
        if (!PairHolds(pair, atoms))
            return false;
    }
    for (const ResolvedPair& pair : sidePairs)
        MakePairBond(pair, atoms);
    return true;
}

// Tests phosphate, sugar and base as one list and makes bonds only when the whole list holds. The
// flag sugar tells how far the test got, not that bonds were made.
bool CPDBData::BondNucleotideResidue(int type, const std::vector<CAtom*>& atoms, bool& all, bool& sugar) const
{
    all = false;
    sugar = false;
    if (type < 22 || type > 31 || atoms.size() < 16 || HasNullEntry(atoms))
        return false;
    const bool deoxy = IsDeoxyNucleotideResidueType(type);
    // Types 22-26 and 27-31 run through the same five bases, so type 29 gives (29 - 22) % 5 = 2,
    // guanine.
    const BasePattern& base = BasePatterns[(type - 22) % 5];
    QStringList names = QString::fromLatin1(deoxy ? DeoxyriboseAtoms : RiboseAtoms).split(QLatin1Char(' '));
    names += QString::fromLatin1(base.atoms).split(QLatin1Char(' '));
    QString pairs = QString::fromLatin1(deoxy ? DeoxyribosePairs : RibosePairs);
    std::size_t m = std::size_t(ResidueHeavyAtomCount(type, true));
    // The element of the first atom decides whether a phosphate is expected. Names and expected
    // count must shrink together, or the positions of all later atoms would be off by three.
    if (atoms.front()->AtomicNumber() == 8) {
        // No phosphate: O5' comes first.
        names.erase(names.begin(), names.begin() + 3);
        m -= 3;
    } else if (atoms.front()->AtomicNumber() == 15) {
        // Placed in front so that the phosphate pairs are counted with the sugar pairs below.
        pairs.prepend(QLatin1String(PhosphatePairs) + QLatin1Char(','));
    } else {
        return false;
    }
    if (atoms.size() != m)
        return false;
    // Must be counted before the base pairs are joined on. Ribose has 9 pairs, so with the 3
    // phosphate pairs the text holds 11 commas and the result is 12.
    const int sugarPairs = int(pairs.count(QLatin1Char(',')) + 1);
    const QList<ResolvedPair> resolved =
        ResolvePairs(names, pairs + QLatin1Char(',') + QString::fromLatin1(base.pairs), 0, 0);
    for (int k = 0; k < resolved.size(); ++k) {
        // Reaching index sugarPairs means that all pairs before it held. With 12 such pairs the
        // flag is set at k = 12, just before the first base pair is tested.
        if (k >= sugarPairs)
            sugar = true;
        if (!PairHolds(resolved[k], atoms))
            return false;
    }
    for (const ResolvedPair& pair : resolved)
        MakePairBond(pair, atoms);
    all = true;
    sugar = true;
    return true;
}
