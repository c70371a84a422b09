/*
 * Presents chains, helices, sheet strands and turns as one sequence of items numbered from 1,
 * taken from four record lists in that order, and removes residues together with the items that
 * depend on them. A query on an item first finds its kind, then its index in the list of that
 * kind, and reads the record there. Residues of an item are found by chain ID and number range,
 * while its atoms are found by the item numbers held in their PDB data. Item numbers are not
 * stored in the records, so dropping a record shifts the number of every item after it.
 */
#include "rbuilder/pdb/pdbdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbatomdata.h"

namespace {

// The residue an item names at one of its ends.
struct PDBStructureEnd
{
    // The brace lists in this file fill these fields by position, so their order must stay name,
    // chain, number, insertion code.
    QString name;
    char chainID = 0;
    int number = 0;
    char insertionCode = 0;
};

// Works for helices, strands and turns, which share the init and end field names. A chain record
// names its ends differently, so the label methods fill its end by hand.
template <class Record>
PDBStructureEnd PDBStructureInitialEnd(const Record& record)
{
    return { record.initResName, record.initChainID, record.initSeqNum, record.initICode };
}

template <class Record>
PDBStructureEnd PDBStructureTerminalEnd(const Record& record)
{
    return { record.endResName, record.endChainID, record.endSeqNum, record.endICode };
}

// Helices, strands and turns cover the residues of their initial chain in
// their number range; insertion codes and the terminal chain do not count.
template <class Record>
bool PDBStructureCovers(const Record& record, char chainID, int number)
{
    // Both bounds are included. For a record from A 10 to A 20, residues A 10, A 20 and one
    // numbered 10 with an insertion code are covered, while B 15 is not. A record whose first
    // number is above its last covers nothing.
    return chainID == record.initChainID && number >= record.initSeqNum && number <= record.endSeqNum;
}

template <class Record>
void PDBStructureAppendCovered(const CPDBData& data, const Record& record, QVector<int>& residues)
{
    // Scans the whole residue table, so the results come in table order. Table index 0 is reported
    // as residue 1, and the entries are added behind whatever the vector already holds.
    for (int i = 0; i < data.ResidueCount(); ++i) {
        if (PDBStructureCovers(record, data.m_ResidueChainIDs[i], data.m_ResidueNumbers[i]))
            residues.append(i + 1);
    }
}

char PDBStructureKeyCharacter(char c)
{
    // Residue keys have fixed columns, so a blank chain ID or insertion code, held as 0, must
    // become a space rather than a null character.
    return c ? c : ' ';
}

} // namespace

int CPDBData::SecondaryStructureCount() const
{
    // This sum sets the upper limit of valid item numbers. A further kind of record would have to
    // be added here, in the kind lookup and in the record position together.
    return m_Chains.size() + m_Helices.size() + m_SheetStrands.size() + m_Turns.size();
}

bool CPDBData::IsValidSecondaryStructure(int item) const
{
    return item >= 1 && item <= SecondaryStructureCount();
}

int CPDBData::SecondaryStructureKind(int item) const
{
    if (!IsValidSecondaryStructure(item))
        return NoItem;
    // The variable holds the last item number of the kinds passed so far. With 2 chains, 3
    // helices, 4 strands and 1 turn it goes 2, 5, 9, so item 6 is a strand and item 10 a turn. The
    // validity check above is what lets the last line take everything beyond the strands as a
    // turn.
    int first = m_Chains.size();
    if (item <= first)
        return ChainItem;
    first += m_Helices.size();
    if (item <= first)
        return HelixItem;
    first += m_SheetStrands.size();
    return item <= first ? SheetStrandItem : TurnItem;
}

QString CPDBData::SecondaryStructureKindName(int item) const
{
    switch (SecondaryStructureKind(item)) {
    case ChainItem:
        return QStringLiteral("Chain");
    case HelixItem:
        return QStringLiteral("Helix");
    case SheetStrandItem:
        return QStringLiteral("Sheet Strand");
    case TurnItem:
        return QStringLiteral("Turn");
    default:
        return QString();
    }
}

int CPDBData::SecondaryStructureNumber(int position) const
{
    // Converts a 0-based position to an item number, and gives -1 outside the range.
    return position >= 0 && position < SecondaryStructureCount() ? position + 1 : -1;
}

// The 0-based position of an item within the record list of its kind.
static int PDBStructureRecordPosition(const CPDBData& data, int item)
{
    // Subtracts the sizes of the lists that come before the item's own. With 2 chains and 3
    // helices, item 6 gives 6 - 1 - 2 - 3 = 0, the first strand. An invalid item gives -1, which
    // must not be used as an index.
    switch (data.SecondaryStructureKind(item)) {
    case CPDBData::ChainItem:
        return item - 1;
    case CPDBData::HelixItem:
        return item - 1 - data.m_Chains.size();
    case CPDBData::SheetStrandItem:
        return item - 1 - data.m_Chains.size() - data.m_Helices.size();
    case CPDBData::TurnItem:
        return item - 1 - data.m_Chains.size() - data.m_Helices.size() - data.m_SheetStrands.size();
    default:
        return -1;
    }
}

QString CPDBData::SecondaryStructureID(int item) const
{
    // The position is -1 for an invalid item, but the switch then takes its default branch and no
    // list is indexed. The other accessors rely on the same pairing.
    const int i = PDBStructureRecordPosition(*this, item);
    switch (SecondaryStructureKind(item)) {
    case ChainItem:
        // A blank chain ID is stored as 0 and gives an empty text, not a text holding a null
        // character.
        return m_Chains[i].chainID ? QString(QLatin1Char(m_Chains[i].chainID)) : QString();
    case HelixItem:
        return m_Helices[i].helixID;
    case SheetStrandItem:
        return m_SheetStrands[i].sheetID;
    case TurnItem:
        return m_Turns[i].turnID;
    default:
        return QString();
    }
}

int CPDBData::SecondaryStructureSerial(int item) const
{
    const int i = PDBStructureRecordPosition(*this, item);
    switch (SecondaryStructureKind(item)) {
    case ChainItem:
        // Chains come first in the numbering, so the item number is also the chain's place in its
        // list.
        return item;
    case HelixItem:
        return m_Helices[i].serNum;
    case SheetStrandItem:
        return m_SheetStrands[i].strand;
    case TurnItem:
        // Counted from the place in the turn list; the record's own seq field is not used here.
        return i + 1;
    default:
        return 0;
    }
}

QString CPDBData::SecondaryStructureClassText(int item) const
{
    // Only helices and strands have a class text; chains and turns give the empty text, as does an
    // invalid item.
    const int i = PDBStructureRecordPosition(*this, item);
    switch (SecondaryStructureKind(item)) {
    case HelixItem:
        return HelixClassName(m_Helices[i].helixClass);
    case SheetStrandItem:
        return SheetSenseName(m_SheetStrands[i].sense);
    default:
        return QString();
    }
}

// The label of a residue named by an item: with uniqueID the index of the
// residue whose key matches, 0 when there is none.
static QString PDBStructureEndLabel(const CPDBData& data, const PDBStructureEnd& end, bool uniqueID)
{
    int index = 0;
    if (uniqueID) {
        // The key must match the table's format character by character. Name "ALA", chain A,
        // number 12 and no insertion code give "ALA A  12 ", with the number padded to four places
        // and a space at the end for the blank code.
        const QString key = QString::asprintf("%s %c%4d%c", end.name.toLatin1().constData(),
                                              PDBStructureKeyCharacter(end.chainID), end.number,
                                              PDBStructureKeyCharacter(end.insertionCode));
        // A failed search returns -1, so adding 1 gives 0 for no match and a 1-based residue
        // number otherwise. If a key occurs twice, the first one counts.
        index = data.m_ResidueKeys.indexOf(key) + 1;
    }
    return FormatResidueLabel(index, end.chainID, end.insertionCode, end.number, end.name, uniqueID);
}

QString CPDBData::SecondaryStructureStartLabel(int item, bool uniqueID) const
{
    const int i = PDBStructureRecordPosition(*this, item);
    PDBStructureEnd end;
    switch (SecondaryStructureKind(item)) {
    case ChainItem: {
        // The first residue of a chain is the one with the lowest number, which need not be the
        // first in the table.
        const CPDBChain& chain = m_Chains[i];
        end = { chain.firstResName, chain.chainID, chain.firstSeqNum, chain.firstICode };
        break;
    }
    case HelixItem:
        end = PDBStructureInitialEnd(m_Helices[i]);
        break;
    case SheetStrandItem:
        end = PDBStructureInitialEnd(m_SheetStrands[i]);
        break;
    case TurnItem:
        end = PDBStructureInitialEnd(m_Turns[i]);
        break;
    default:
        return QString();
    }
    return PDBStructureEndLabel(*this, end, uniqueID);
}

QString CPDBData::SecondaryStructureEndLabel(int item, bool uniqueID) const
{
    // Mirrors the start label with the terminal fields. For helices, strands and turns the label
    // carries the terminal chain ID, although the coverage test looks only at the initial one.
    const int i = PDBStructureRecordPosition(*this, item);
    PDBStructureEnd end;
    switch (SecondaryStructureKind(item)) {
    case ChainItem: {
        const CPDBChain& chain = m_Chains[i];
        end = { chain.lastResName, chain.chainID, chain.lastSeqNum, chain.lastICode };
        break;
    }
    case HelixItem:
        end = PDBStructureTerminalEnd(m_Helices[i]);
        break;
    case SheetStrandItem:
        end = PDBStructureTerminalEnd(m_SheetStrands[i]);
        break;
    case TurnItem:
        end = PDBStructureTerminalEnd(m_Turns[i]);
        break;
    default:
        return QString();
    }
    return PDBStructureEndLabel(*this, end, uniqueID);
}

int CPDBData::SecondaryStructureLength(int item) const
{
    // Returns the length stored in the record; nothing is counted from the residue table here.
    const int i = PDBStructureRecordPosition(*this, item);
    switch (SecondaryStructureKind(item)) {
    case ChainItem:
        return m_Chains[i].residueCount;
    case HelixItem:
        return m_Helices[i].length;
    case SheetStrandItem:
        return m_SheetStrands[i].length;
    case TurnItem:
        return m_Turns[i].length;
    default:
        return 0;
    }
}

QString CPDBData::SecondaryStructureComment(int item) const
{
    const int i = PDBStructureRecordPosition(*this, item);
    switch (SecondaryStructureKind(item)) {
    case ChainItem:
        return m_Chains[i].comment;
    case HelixItem:
        return m_Helices[i].comment;
    case TurnItem:
        return m_Turns[i].comment;
    // Strand records have no comment field, so they share the empty text with invalid items.
    default:
        return QString();
    }
}

// The strand an item is when it carries registration (a later strand of its
// sheet), else null.
static const CPDBSheetStrand* PDBStructureRegisteredStrand(const CPDBData& data, int item)
{
    // The kind is checked before indexing, so an invalid item ends here with null too. The
    // returned pointer refers into the strand list and must not be kept across a change to that
    // list.
    if (data.SecondaryStructureKind(item) != CPDBData::SheetStrandItem)
        return nullptr;
    const CPDBSheetStrand& strand = data.m_SheetStrands[PDBStructureRecordPosition(data, item)];
    return strand.sense == 0 ? nullptr : &strand;
}

QString CPDBData::RegistrationAtom(int item) const
{
    const CPDBSheetStrand* strand = PDBStructureRegisteredStrand(*this, item);
    return strand ? strand->curAtom : QString();
}

QString CPDBData::RegistrationResidueLabel(int item, bool uniqueID) const
{
    const CPDBSheetStrand* strand = PDBStructureRegisteredStrand(*this, item);
    if (!strand)
        return QString();
    // The current residue goes through the same label code as the ends of items, so uniqueID has
    // the same effect here.
    return PDBStructureEndLabel(
        *this, { strand->curResName, strand->curChainID, strand->curResSeq, strand->curICode }, uniqueID);
}

QString CPDBData::RegistrationPreviousAtom(int item) const
{
    const CPDBSheetStrand* strand = PDBStructureRegisteredStrand(*this, item);
    return strand ? strand->prevAtom : QString();
}

QString CPDBData::RegistrationPreviousResidueLabel(int item, bool uniqueID) const
{
    const CPDBSheetStrand* strand = PDBStructureRegisteredStrand(*this, item);
    if (!strand)
        return QString();
    return PDBStructureEndLabel(
        *this, { strand->prevResName, strand->prevChainID, strand->prevResSeq, strand->prevICode }, uniqueID);
}

bool CPDBData::ResiduesOfSecondaryStructure(int position, QVector<int>& residues, bool clear) const
{
    // The argument is a 0-based position, unlike the item number most queries take, while the
    // residues returned count from 1. A bad position returns false before the clear, leaving the
    // vector as it was.
    const int item = position + 1;
    if (!IsValidSecondaryStructure(item))
        return false;
    if (clear)
        residues.clear();
    const int i = PDBStructureRecordPosition(*this, item);
    switch (SecondaryStructureKind(item)) {
    case ChainItem:
        for (int r = 0; r < ResidueCount(); ++r) {
            // A chain takes each residue with its ID wherever it stands in the table; its first
            // and last numbers play no part.
            if (m_ResidueChainIDs[r] == m_Chains[i].chainID)
                residues.append(r + 1);
        }
        break;
    case HelixItem:
        PDBStructureAppendCovered(*this, m_Helices[i], residues);
        break;
    case SheetStrandItem:
        PDBStructureAppendCovered(*this, m_SheetStrands[i], residues);
        break;
    // The item was found valid above, so what remains here can only be a turn.
    default:
        PDBStructureAppendCovered(*this, m_Turns[i], residues);
        break;
    }
    return true;
}

CAtom* CPDBData::FirstAtomOfSecondaryStructure(int item, const CAtomList* list) const
{
    if (!list || !IsValidSecondaryStructure(item))
        return nullptr;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        // Membership is read from the item numbers in the atom's PDB data, not worked out from the
        // ranges, so those numbers must match the current numbering. Atoms without PDB data are
        // passed over before their data is asked for.
        if (atom->HasPDBData() && atom->GetPDBData().HasStructureItem(item))
            return atom;
    }
    return nullptr;
}

void CPDBData::AtomsOfSecondaryStructure(int item, const CAtomList* list, std::vector<CAtom*>& atoms) const
{
    // Cleared before the checks, so a null list or an invalid item yields an empty result instead
    // of old atoms.
    atoms.clear();
    if (!list || !IsValidSecondaryStructure(item))
        return;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (atom->HasPDBData() && atom->GetPDBData().HasStructureItem(item))
            atoms.push_back(atom);
    }
}

template <class Record>
static void PDBStructureMarkStale(const QList<Record>& records, char chainID, int number, bool wholeChain,
                                  int& item, QVector<int>& removedItems, std::vector<int>& stale)
{
    // The item counter is shared by reference and moves on for records that stay as well, so
    // successive calls carry on the numbering. They must therefore run in the order helices,
    // strands, turns.
    for (int i = 0; i < records.size(); ++i, ++item) {
        const Record& record = records[i];
        if (record.initChainID == chainID && (wholeChain || PDBStructureCovers(record, chainID, number))) {
            removedItems.append(item);
            stale.push_back(i);
        }
    }
}

template <class Record>
static void PDBStructureRemoveStale(QList<Record>& records, const std::vector<int>& stale)
{
    // Indexes were noted in rising order and are removed from the back, so those still to come
    // stay right. With 1 and 3 stale, removing 1 first would move the record at 3 to 2.
    for (auto i = stale.rbegin(); i != stale.rend(); ++i)
        records.removeAt(*i);
}

bool CPDBData::RemoveResidue(int position, QVector<int>& removedItems, bool clear)
{
    if (position < 0 || position >= ResidueCount())
        return false;
    // Copied now because the removals below take these entries out of the table, and the search
    // for stale items still needs them.
    const char chainID = m_ResidueChainIDs[position];
    const int number = m_ResidueNumbers[position];
    m_ResidueKeys.removeAt(position);
    m_ResidueNames.removeAt(position);
    m_ResidueTypes.removeAt(position);
    m_ResidueChainIDs.removeAt(position);
    m_ResidueNumbers.removeAt(position);
    m_ResidueInsertionCodes.removeAt(position);
    // This list may be shorter than the other residue lists, so it is checked on its own.
    if (position < m_ResidueKinds.size())
        m_ResidueKinds.removeAt(position);
    if (clear)
        removedItems.clear();

    // Every number is noted before any record goes, so they all belong to the
    // numbering the caller knew.
    int item = 1;
    std::vector<int> staleChains;
    for (int i = 0; i < m_Chains.size(); ++i, ++item) {
        if (m_Chains[i].chainID == chainID) {
            removedItems.append(item);
            staleChains.push_back(i);
        }
    }
    // Without its chain record the chain no longer exists as an item, so
    // only the items holding the residue lose their meaning.
    const bool wholeChain = !staleChains.empty();
    // Reported item numbers run across all lists, but removal needs indexes within one list, so
    // each list keeps its own.
    std::vector<int> staleHelices, staleStrands, staleTurns;
    PDBStructureMarkStale(m_Helices, chainID, number, wholeChain, item, removedItems, staleHelices);
    PDBStructureMarkStale(m_SheetStrands, chainID, number, wholeChain, item, removedItems, staleStrands);
    PDBStructureMarkStale(m_Turns, chainID, number, wholeChain, item, removedItems, staleTurns);

    PDBStructureRemoveStale(m_Chains, staleChains);
    PDBStructureRemoveStale(m_Helices, staleHelices);
    PDBStructureRemoveStale(m_SheetStrands, staleStrands);
    PDBStructureRemoveStale(m_Turns, staleTurns);
    return true;
}
