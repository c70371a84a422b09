/*
 * Keeps the residue table of a structure and finds the atoms that belong to each entry. Residues
 * are held as parallel lists filled from fixed-form keys, and every position-based getter gives a
 * neutral value when out of range. Positions count from 0, while the residue index stored on atoms
 * counts from 1, so the two differ by one throughout. Atoms are found by walking the atom list or
 * through an index built in one pass, and backbone neighbours by role number and bonds. Residue
 * kinds are a separate list, derived from template codes once the atoms are known.
 */
#include "rbuilder/pdb/pdbdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbresiduetypes.h"

#include <cstdio>

namespace {

// Both a zero byte and a blank mean that the field is not set.
bool HasCharacter(char c)
{
    return c != 0 && c != ' ';
}

// The names-only template records of water and of the two ions.
constexpr int WaterTemplateRecord = 31;
constexpr int SodiumTemplateRecord = 32;
constexpr int ChlorideTemplateRecord = 33;

// The kind of a residue from the residue-template code of its first atom:
// record number (code / 100) and variant (code % 100).
int ResidueKindFromTemplate(int code)
{
    // A negative code means no template, and so no kind.
    if (code < 0)
        return 0;
    // Code 1302 splits into record 13 and variant 2, which gives kind 3.
    const int record = code / 100;
    const int variant = code % 100;
    // Water is its own kind; an ion is neither an amino acid nor water.
    if (record == WaterTemplateRecord)
        return 9;
    if (record == SodiumTemplateRecord || record == ChlorideTemplateRecord)
        return 0;
    // Water and the ions also fall in this range, so they must be tested before this line.
    // Variants 0 to 3 give kinds 1 to 4.
    if (record <= ChlorideTemplateRecord)
        return variant <= 3 ? variant + 1 : 0;
    // Higher records give kinds 5 to 8, with variants 4 to 7 repeating 0 to 3: variant 6 gives 6 %
    // 4 + 5 = 7.
    return variant <= 7 ? variant % 4 + 5 : 0;
}

} // namespace

// With uniqueID only the index counts, padded to seven digits: 12 becomes 0000012. Otherwise chain
// A, number 52, insertion code B and name GLY give A_52[B]_GLY, and without a chain 52[B]_GLY.
QString FormatResidueLabel(int residueIndex, char chainID, char insertionCode, int residueNumber,
                           const QString& residueName, bool uniqueID)
{
    if (uniqueID)
        return QStringLiteral("%1").arg(residueIndex, 7, 10, QLatin1Char('0'));
    QString number = QString::number(residueNumber);
    if (HasCharacter(insertionCode))
        number += QStringLiteral("[%1]").arg(QLatin1Char(insertionCode));
    if (HasCharacter(chainID))
        return QString(QLatin1Char(chainID)) + QLatin1Char('_') + number + QLatin1Char('_') + residueName;
    return number + QLatin1Char('_') + residueName;
}

// Searches all keys on each call, so the cost grows with the table. AppendResidue skips the search
// and suits a key known to be new.
void CPDBData::AddResidue(const QString& key)
{
    if (!m_ResidueKeys.contains(key))
        AppendResidue(key);
}

// Adds one entry to each list filled here, even for a key that cannot be read, because a position
// must mean the same residue in all of them. m_ResidueKinds is not touched and needs
// UpdateResidueKinds afterwards.
void CPDBData::AppendResidue(const QString& key)
{
    m_ResidueKeys.append(key);
    QString name;
    char chainID = 0;
    int number = 0;
    char insertionCode = 0;
    if (!key.isEmpty()) {
        const QByteArray bytes = key.toLatin1();
        char nameBytes[4] = { 0, 0, 0, 0 };
        char chain = 0;
        char code = 0;
        int scanned = 0;
        // The skipped character is not counted, so 4 means that name, chain, number and insertion
        // code were all read. "ALA A  52B" gives ALA, A, 52 and B. A key that ends right after the
        // number scans only 3 and leaves the defaults, so an absent insertion code needs a blank
        // or underscore in its place.
        if (std::sscanf(bytes.constData(), "%3c%*c%c%4d%c", nameBytes, &chain, &scanned, &code) == 4) {
            // The %3c conversion writes no terminator, so the length is given; blanks in the name
            // are kept.
            name = QString::fromLatin1(nameBytes, 3);
            chainID = chain == ' ' ? 0 : chain;
            number = scanned;
            insertionCode = code == ' ' || code == '_' ? 0 : code;
        }
    }
    m_ResidueNames.append(name);
    m_ResidueChainIDs.append(chainID);
    m_ResidueNumbers.append(number);
    m_ResidueInsertionCodes.append(insertionCode);
    m_ResidueTypes.append(ResidueTypeFromName(name));
}

QString CPDBData::ResidueName(int position) const
{
    return position >= 0 && position < m_ResidueNames.size() ? m_ResidueNames[position] : QString();
}

char CPDBData::ResidueChainID(int position) const
{
    return position >= 0 && position < m_ResidueChainIDs.size() ? m_ResidueChainIDs[position] : char(0);
}

char CPDBData::ResidueInsertionCode(int position) const
{
    return position >= 0 && position < m_ResidueInsertionCodes.size() ? m_ResidueInsertionCodes[position] : char(0);
}

QString CPDBData::ResidueChainIDText(int position) const
{
    const char c = ResidueChainID(position);
    return c ? QString(QLatin1Char(c)) : QString();
}

QString CPDBData::ResidueInsertionCodeText(int position) const
{
    const char c = ResidueInsertionCode(position);
    return c ? QString(QLatin1Char(c)) : QString();
}

int CPDBData::ResidueNumber(int position) const
{
    return position >= 0 && position < m_ResidueNumbers.size() ? m_ResidueNumbers[position] : 0;
}

// Gives 0 also for a valid residue as long as the kinds have not been filled.
int CPDBData::ResidueKind(int position) const
{
    return position >= 0 && position < m_ResidueKinds.size() ? m_ResidueKinds[position] : 0;
}

bool CPDBData::IsHistidine(int position) const
{
    return position >= 0 && position < m_ResidueTypes.size() && m_ResidueTypes[position] == 9;
}

QString CPDBData::ResidueLabel(int position, bool uniqueID) const
{
    if (position < 0 || position >= ResidueCount())
        return QString();
    // The label shows the index counted from 1, so position 0 is labelled as residue 1.
    return FormatResidueLabel(position + 1, ResidueChainID(position), ResidueInsertionCode(position),
                              ResidueNumber(position), ResidueName(position), uniqueID);
}

// Takes an index counted from 1, and refuses a null or empty atom list as well.
bool CPDBData::IsResidueIndex(int residueIndex, const CAtomList* list) const
{
    return list && list->Count() > 0 && residueIndex >= 1 && residueIndex <= ResidueCount();
}

// Returns the first match in list order; role 0 accepts any atom of the residue. Each call may
// walk the whole list, so work over many residues should use CPDBResidueAtomIndex.
CAtom* CPDBData::ResidueAtomWithRole(int residueIndex, const CAtomList* list, int role) const
{
    if (!IsResidueIndex(residueIndex, list))
        return nullptr;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (atom->HasPDBData() && atom->GetPDBData().m_ResidueIndex == residueIndex
            && (role == 0 || atom->GetPDBData().m_AtomRole == role))
            return atom;
    }
    return nullptr;
}

CAtom* CPDBData::FirstAtomOfResidue(int residueIndex, const CAtomList* list) const
{
    return ResidueAtomWithRole(residueIndex, list, 0);
}

CAtom* CPDBData::ResidueAlphaCarbon(int residueIndex, const CAtomList* list) const
{
    return ResidueAtomWithRole(residueIndex, list, 1);
}

CAtom* CPDBData::ResidueBackboneNitrogen(int residueIndex, const CAtomList* list) const
{
    return ResidueAtomWithRole(residueIndex, list, 2);
}

CAtom* CPDBData::ResidueCarbonylCarbon(int residueIndex, const CAtomList* list) const
{
    return ResidueAtomWithRole(residueIndex, list, 3);
}

// Reads the PDB data without asking whether it is there, so the vector must come from
// AtomsOfResidue or CPDBResidueAtomIndex, which admit only atoms that have it.
CAtom* CPDBData::AtomWithRole(const std::vector<CAtom*>& residueAtoms, int role)
{
    for (CAtom* atom : residueAtoms) {
        if (role == 0 || atom->GetPDBData().m_AtomRole == role)
            return atom;
    }
    return nullptr;
}

CAtom* CPDBData::CarbonylOxygenOf(const CAtom* carbonylCarbon, int n)
{
    if (!carbonylCarbon)
        return nullptr;
    const CBondList& bonds = carbonylCarbon->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        // The count drops only at an oxygen, because the tests before it cut the expression short.
        // For n = 1 the first oxygen lowers it to 0 and the second is returned.
        if (partner && partner->AtomicNumber() == 8 && n-- == 0)
            return partner;
    }
    return nullptr;
}

// Takes the first carbon on the alpha carbon that is not the carbonyl carbon. That one must be
// known, or it could be mistaken for the beta carbon; a glycine has no other and gives null.
CAtom* CPDBData::BetaCarbonOf(const CAtom* alphaCarbon, const CAtom* carbonylCarbon)
{
    if (!alphaCarbon || !carbonylCarbon)
        return nullptr;
    const CBondList& bonds = alphaCarbon->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (partner && partner->AtomicNumber() == 6 && partner != carbonylCarbon)
            return partner;
    }
    return nullptr;
}

CAtom* CPDBData::ResidueCarbonylOxygen(int residueIndex, const CAtomList* list, int n) const
{
    return CarbonylOxygenOf(ResidueCarbonylCarbon(residueIndex, list), n);
}

CAtom* CPDBData::ResidueFirstCarbonylOxygen(int residueIndex, const CAtomList* list) const
{
    return ResidueCarbonylOxygen(residueIndex, list, 0);
}

CAtom* CPDBData::ResidueSecondCarbonylOxygen(int residueIndex, const CAtomList* list) const
{
    return ResidueCarbonylOxygen(residueIndex, list, 1);
}

CAtom* CPDBData::ResidueBetaCarbon(int residueIndex, const CAtomList* list) const
{
    return BetaCarbonOf(ResidueAlphaCarbon(residueIndex, list), ResidueCarbonylCarbon(residueIndex, list));
}

// The output is cleared first, so a bad index yields an empty vector and not the atoms of an
// earlier call.
void CPDBData::AtomsOfResidue(int residueIndex, const CAtomList* list, std::vector<CAtom*>& atoms) const
{
    atoms.clear();
    if (!IsResidueIndex(residueIndex, list))
        return;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (atom->HasPDBData() && atom->GetPDBData().m_ResidueIndex == residueIndex)
            atoms.push_back(atom);
    }
}

void CPDBData::UpdateResidueKinds(const CAtomList* list)
{
    m_ResidueKinds.clear();
    // The first atom of every residue from one pass over the atoms: a search
    // per residue would cost residues times atoms on a large protein.
    std::vector<const CAtom*> firstAtoms(std::size_t(ResidueCount()) + 1, nullptr);
    for (int i = 0; list && i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const int index = atom->GetPDBData().m_ResidueIndex;
        // The range test protects the vector from indices outside the table. The vector has one
        // slot more than there are residues, so the index is used as it stands and slot 0 stays
        // empty.
        if (IsResidueIndex(index, list) && !firstAtoms[std::size_t(index)])
            firstAtoms[std::size_t(index)] = atom;
    }
    for (int index = 1; index <= ResidueCount(); ++index) {
        const CAtom* first = firstAtoms[std::size_t(index)];
        // A residue without atoms still gets an entry, 0, which keeps the kinds aligned with the
        // other lists.
        m_ResidueKinds.append(first ? ResidueKindFromTemplate(first->GetResidueTemplateCode()) : 0);
    }
}

// Looks for the marks used in sugar atom names, such as O5' or O5*, and stops at the first name
// that has one.
bool CPDBData::AtomNamesHavePrimeOrAsterisk(const CAtomList* list)
{
    if (!list)
        return false;
    for (int i = 0; i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const QString name = atom->GetPDBData().AtomName(false);
        if (name.contains(QLatin1Char('\'')) || name.contains(QLatin1Char('*')))
            return true;
    }
    return false;
}

// The index is a snapshot of atom pointers. After atoms are deleted or their residue indices
// change it no longer fits and has to be built again.
CPDBResidueAtomIndex::CPDBResidueAtomIndex(const CPDBData& data, const CAtomList* list)
    : m_Atoms(std::size_t(data.ResidueCount()) + 1)
{
    for (int i = 0; list && i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const int index = atom->GetPDBData().m_ResidueIndex;
        if (index >= 1 && index <= data.ResidueCount())
            m_Atoms[std::size_t(index)].push_back(atom);
    }
}

const std::vector<CAtom*>& CPDBResidueAtomIndex::Atoms(int residueIndex) const
{
    // A shared empty vector lets the function return a reference for an index out of range too.
    // Other references live only as long as the index object.
    static const std::vector<CAtom*> none;
    return residueIndex >= 1 && residueIndex < int(m_Atoms.size()) ? m_Atoms[std::size_t(residueIndex)] : none;
}
