// Secondary-structure records in the short form the engine's input file
// carries, so that a molecule keeps its helices, strands and turns through a
// calculation: a word, the record's ID and kind, and residues written as
// number, insertion code and chain ("12_A").
#include "rbuilder/pdb/pdbdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbrecords.h"

#include <QStringList>

namespace {

// The pieces after the record word, or none when the line does not begin
// with it.
bool EnginePieces(const QString& line, const QString& word, QStringList* pieces)
{
    // Trimming comes first, so a line with the bare word and nothing after it loses its blank, no
    // longer matches a word such as "HELIX " and is refused.
    QString text = line.trimmed();
    if (text.isEmpty() || !text.startsWith(word, Qt::CaseInsensitive))
        return false;
    text.remove(word, Qt::CaseInsensitive);
    *pieces = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return true;
}

QString PaddedID(const QString& id)
{
    // Restores the three-character width of the ID fields, so "1" becomes two blanks and "1". A
    // longer ID is kept whole.
    return id.rightJustified(3, QLatin1Char(' '));
}

QString ResidueText(int number, char insertionCode, char chainID)
{
    QString text;
    return FormatResidueNumber(text, number, insertionCode, chainID);
}

// The tag of the first atom of the list with this PDB atom name in this
// residue; 0 when there is none.
int RegistrationAtomTag(const CAtomList* list, const QString& atomName, int residueNumber, char chainID,
                        char insertionCode)
{
    // Atom names are compared without outer blanks or case, but number, chain and insertion code
    // must match exactly. A null list ends the loop at once and gives 0.
    const QString wanted = atomName.trimmed().toLower();
    for (int i = 0; list && i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const CPDBAtomData& pdb = atom->GetPDBData();
        if (pdb.m_ResidueNumber == residueNumber && pdb.m_ChainID == chainID && pdb.m_InsertionCode == insertionCode
            && pdb.m_AtomName.trimmed().toLower() == wanted)
            return atom->Tag();
    }
    return 0;
}

// An atom piece: the name, or the PDB name of the atom a tag names.
QString RegistrationAtomName(const QString& piece, const CAtomList* list)
{
    bool isNumber = false;
    const int tag = piece.toInt(&isNumber);
    // A piece such as "17" is taken as a tag only if it is a number and valid in the list.
    // Otherwise the piece itself becomes the atom name.
    if (isNumber && list && list->IsValidTag(tag))
        return list->AtomByTag(tag)->GetPDBData().AtomName(false);
    return piece;
}

} // namespace

bool CPDBHelix::ReadEngineLine(const QString& line)
{
    // Clearing first means valid stays false on each early return. Fields parsed before a failure
    // keep their values, so callers must go by the flag.
    Clear();
    QStringList pieces;
    if (!EnginePieces(line, QStringLiteral("HELIX "), &pieces) || pieces.size() != 4)
        return false;
    helixID = PaddedID(pieces[0]);
    helixClass = HelixClassFromName(pieces[1]);
    if (helixClass == 0 || !ParseResidueNumber(pieces[2], initSeqNum, initICode, initChainID)
        || !ParseResidueNumber(pieces[3], endSeqNum, endICode, endChainID))
        return false;
    // The short form has no comment, so the field is filled with blanks to its usual 30
    // characters. The length is not in the line either and stays 0.
    comment = QString(30, QLatin1Char(' '));
    valid = true;
    return true;
}

QString CPDBHelix::EngineLine(const CAtomList*) const
{
    // The serial number, comment and length are not written, so they do not survive a trip through
    // the engine input.
    if (!valid)
        return QString();
    return QStringLiteral("Helix %1 %2 %3 %4")
        .arg(helixID.trimmed(), HelixClassName(helixClass), ResidueText(initSeqNum, initICode, initChainID),
             ResidueText(endSeqNum, endICode, endChainID));
}

bool CPDBSheetStrand::ReadEngineLine(const QString& line, const CAtomList* list)
{
    Clear();
    QStringList pieces;
    // Four pieces describe the strand alone; eight add the registration.
    if (!EnginePieces(line, QStringLiteral("SHEET "), &pieces) || (pieces.size() != 4 && pieces.size() != 8))
        return false;
    sheetID = PaddedID(pieces[0]);
    sense = SheetSenseFromName(pieces[1]);
    if (sense == -2 || !ParseResidueNumber(pieces[2], initSeqNum, initICode, initChainID)
        || !ParseResidueNumber(pieces[3], endSeqNum, endICode, endChainID))
        return false;
    if (pieces.size() == 8) {
        // The order of the last four pieces is current atom, current residue, previous residue,
        // previous atom, so the atoms stand on the outside at 4 and 7 and the residues between
        // them at 5 and 6.
        curAtom = RegistrationAtomName(pieces[4], list);
        prevAtom = RegistrationAtomName(pieces[7], list);
        if (!ParseResidueNumber(pieces[5], curResSeq, curICode, curChainID)
            || !ParseResidueNumber(pieces[6], prevResSeq, prevICode, prevChainID))
            return false;
        hasRegistration = true;
    }
    valid = true;
    return true;
}

QString CPDBSheetStrand::EngineLine(const CAtomList* list) const
{
    if (!valid)
        return QString();
    QString line = QStringLiteral("Sheet %1 %2 %3 %4")
                       .arg(sheetID.trimmed(), SheetSenseName(sense), ResidueText(initSeqNum, initICode, initChainID),
                            ResidueText(endSeqNum, endICode, endChainID));
    if (hasRegistration) {
        // Atoms are written as tags, which the reader turns back into names through its own list.
        // If either atom is not found, its tag is 0 and the line keeps its plain four-piece form.
        const int current = RegistrationAtomTag(list, curAtom, curResSeq, curChainID, curICode);
        const int previous = RegistrationAtomTag(list, prevAtom, prevResSeq, prevChainID, prevICode);
        if (current > 0 && previous > 0)
            line += QStringLiteral(" %1 %2 %3 %4")
                        .arg(current)
                        .arg(ResidueText(curResSeq, curICode, curChainID),
                             ResidueText(prevResSeq, prevICode, prevChainID))
                        .arg(previous);
    }
    return line;
}

bool CPDBTurn::ReadEngineLine(const QString& line)
{
    Clear();
    QStringList pieces;
    // The second piece must be exactly "0"; it fills the place where helices and strands carry
    // their class or sense.
    if (!EnginePieces(line, QStringLiteral("TURN "), &pieces) || pieces.size() != 4 || pieces[1] != QLatin1String("0"))
        return false;
    turnID = PaddedID(pieces[0]);
    if (!ParseResidueNumber(pieces[2], initSeqNum, initICode, initChainID)
        || !ParseResidueNumber(pieces[3], endSeqNum, endICode, endChainID))
        return false;
    valid = true;
    return true;
}

QString CPDBTurn::EngineLine(const CAtomList*) const
{
    if (!valid)
        return QString();
    return QStringLiteral("Turn %1 0 %2 %3")
        .arg(turnID.trimmed(), ResidueText(initSeqNum, initICode, initChainID),
             ResidueText(endSeqNum, endICode, endChainID));
}

void CPDBData::AddHelixFromEngine(const QString& line)
{
    CPDBHelix helix;
    helix.ReadEngineLine(line);
    // The serial number is the place in the list. The record is appended even if the line could
    // not be read, so it still takes up a number, but its valid flag keeps it out of the written
    // lines.
    helix.serNum = m_Helices.size() + 1;
    m_Helices.append(helix);
}

void CPDBData::AddSheetStrandFromEngine(const QString& line, const CAtomList* list)
{
    CPDBSheetStrand strand;
    strand.ReadEngineLine(line, list);
    // Numbers follow from the strand added before, so lines must be added in sheet order. Senses
    // 0, -1, 1, 0 give strands 1, 2, 3, 1. A strand of another sense that opens the list keeps
    // number 0.
    if (strand.sense == 0)
        strand.strand = 1;
    else if (!m_SheetStrands.isEmpty())
        strand.strand = m_SheetStrands.last().strand + 1;
    m_SheetStrands.append(strand);
}

void CPDBData::AddTurnFromEngine(const QString& line)
{
    CPDBTurn turn;
    turn.ReadEngineLine(line);
    turn.seq = m_Turns.size() + 1;
    m_Turns.append(turn);
}

QStringList CPDBData::SecondaryStructureEngineLines(const CAtomList* list) const
{
    QStringList lines;
    // Helices, strands and turns are written in list order, which the strand numbering relies on
    // when the lines are read back. Records that are not valid are skipped, as their text would be
    // an empty line. Chains are not written because they are built from the residues.
    for (const CPDBHelix& helix : m_Helices) {
        if (helix.valid)
            lines << helix.EngineLine(list);
    }
    for (const CPDBSheetStrand& strand : m_SheetStrands) {
        if (strand.valid)
            lines << strand.EngineLine(list);
    }
    for (const CPDBTurn& turn : m_Turns) {
        if (turn.valid)
            lines << turn.EngineLine(list);
    }
    return lines;
}
