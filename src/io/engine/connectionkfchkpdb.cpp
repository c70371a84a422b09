// The PDB sections of a formatted checkpoint file (residues, atom names and
// secondary structure) and the PDB data built from them at the end of the
// parse.
#include "io/engine/connectionkfchk.h"

#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/pdb/pdbrecords.h"

#include <climits>
#include <cstring>

// Reads fixed-width text and integer sections one labelled line at a time into parallel member
// vectors, then joins those vectors by index into residue, atom and secondary-structure PDB data.
// DispatchPDBLine stores the residue and structure counts and checks later sections against them,
// so the count lines must come before the arrays. ReadCharacterItems serves the text sections.
// BuildPDBData must run after the sections are read and needs a current structure with an atom
// list. It compares vector sizes with the counts, so a section that is absent leads to less PDB
// data rather than an error.
bool CConnectionKFCHK::ReadCharacterItems(int count, int width, std::vector<std::string>& items)
{
    items.clear();
    // The product is formed in 64 bits because 300,000,000 items of width 8 already exceed an int.
    // The test comes before reserve, so an implausible count allocates nothing.
    if (!FitsInFile(qint64(count) * width / 2))
        return false;
    items.reserve(std::size_t(count));
    // Consumes the line break as well, leaving the file at the start of the next line; end of file
    // before a break counts as failure.
    const auto skipLine = [this]() {
        for (int c = m_File->getch(); c != '\n'; c = m_File->getch()) {
            if (c < 0)
                return false;
        }
        return true;
    };
    for (int i = 0; i < count; ++i) {
        std::string item;
        for (int k = 0; k < width; ++k) {
            const int c = m_File->getch();
            if (c < 0)
                return false;
            item += char(c);
        }
        items.push_back(item);
        // Nine items fill a line. With 20 items the rest of the line is skipped after items 9 and
        // 18, and the check below the loop ends the line holding the last two. With 18 items the
        // second skip here has already ended the last line, so skipping again would lose the line
        // that follows.
        if ((i + 1) % 9 == 0 && !skipLine())
            return false;
    }
    // The rest of a short last line holds no label.
    if (count % 9 != 0 && !skipLine())
        return false;
    return true;
}

CError* CConnectionKFCHK::DispatchPDBLine(const char* line, bool& handled)
{
    // These counts are taken as they stand before this line is handled; an array that precedes its
    // count line is checked against the old value.
    const int n = m_AtomCount;
    const int r = m_ResidueCount;
    const int s = m_SecondaryCount;
    QString message;
    int value = 0;
    // Stays true on errors too. A null result alone does not show that the line was recognised, so
    // the caller has to look at this flag.
    handled = true;
    std::vector<std::string> items;
    // The size test precedes resize so that a huge count cannot force a huge allocation. The old
    // contents are dropped even when reading then fails.
    const auto readInts = [this](const QString& label, int count, std::vector<int>& values) -> CError* {
        values.clear();
        if (!FitsInFile(count))
            return BadData(label);
        values.resize(std::size_t(count));
        for (int& v : values) {
            if (!ReadTokenInt(v))
                return BadData(label);
        }
        return nullptr;
    };
    // For 600,000,000 structures the residue numbers would need 2,400,000,000 values, above
    // INT_MAX, so -2 is passed as the expected count.
    const auto labelled = [&](const char* label, int skip, qint64 expected) {
        // A count past an int (four values per structure of a huge count)
        // matches no count the file can give; as an int it would wrap.
        return ReadIntegerLabel(line, label, message, value, skip, expected > INT_MAX ? -2 : int(expected));
    };
    if (labelled("Number of residues", 4, -1)) {
        if (!message.isEmpty() || value < 0)
            return BadData(QStringLiteral("Number of residues"));
        m_ResidueCount = value;
    } else if (labelled("Number of secondary structures", 5, -1)) {
        if (!message.isEmpty() || value < 0)
            return BadData(QStringLiteral("Number of secondary structures"));
        m_SecondaryCount = value;
    } else if (labelled("Atom residue num", 5, n)) {
        return message.isEmpty() ? readInts(QStringLiteral("Atom residue num"), n, m_AtomResidue) : FatalText(message);
    } else if (labelled("PDB Atom names", 5, n)) {
        if (!message.isEmpty() || !ReadCharacterItems(n, 8, items))
            return BadData(QStringLiteral("PDB Atom names"));
        // Items are 8 characters wide, but only the first 4 form the atom name; residue names
        // below keep 3.
        m_AtomNames.clear();
        for (const std::string& item : items)
            m_AtomNames.push_back(item.substr(0, 4));
    } else if (labelled("Residue names", 4, r)) {
        if (!message.isEmpty() || !ReadCharacterItems(r, 8, items))
            return BadData(QStringLiteral("Residue names"));
        m_ResidueNames.clear();
        for (const std::string& item : items)
            m_ResidueNames.push_back(item.substr(0, 3));
    } else if (labelled("Residue numbers", 4, r)) {
        return message.isEmpty() ? readInts(QStringLiteral("Residue numbers"), r, m_ResidueNumbers) : FatalText(message);
    } else if (labelled("Res insertion codes", 5, r) || labelled("Res chain info", 5, r)) {
        // Both labels share this branch, so the line is searched again to learn which of them
        // matched.
        const bool chain = std::strstr(line, "Res insertion codes") == nullptr;
        const QString label = chain ? QStringLiteral("Res chain info") : QStringLiteral("Res insertion codes");
        if (!message.isEmpty() || !ReadCharacterItems(r, 8, items))
            return BadData(label);
        std::vector<char>& target = chain ? m_ChainIDs : m_InsertionCodes;
        target.clear();
        // A successful read gives each item exactly 8 characters, so the first one exists even
        // when it is blank.
        for (const std::string& item : items)
            target.push_back(item[0]);
    } else if (labelled("Secondary structure identifiers", 5, s)) {
        if (!message.isEmpty() || !FitsInFile(s))
            return BadData(QStringLiteral("Secondary structure identifiers"));
        m_SecondaryIDs.clear();
        std::string token;
        for (int j = 0; j < s; ++j) {
            if (!NextToken(token) || token.empty())
                return BadData(QStringLiteral("Secondary structure identifiers"));
            m_SecondaryIDs.push_back(token);
        }
    } else if (labelled("Secondary structure type", 5, s)) {
        if (!message.isEmpty())
            return FatalText(message);
        if (CError* error = readInts(QStringLiteral("Secondary structure type"), s, m_SecondaryTypes))
            return error;
        // BuildPDBData treats whatever is not 1, 2 or 3 as a turn, so the range has to be enforced
        // here.
        for (int type : m_SecondaryTypes) {
            if (type < 1 || type > 4)
                return BadData(QStringLiteral("Secondary structure type"));
        }
    } else if (labelled("Secondary structure data", 5, s)) {
        return message.isEmpty() ? readInts(QStringLiteral("Secondary structure data"), s, m_SecondaryData)
                                 : FatalText(message);
    } else if (labelled("Secondary structure residue numbers", 6, 4 * qint64(s))) {
        std::vector<int> values;
        if (!message.isEmpty())
            return FatalText(message);
        if (CError* error = readInts(QStringLiteral("Secondary structure residue numbers"), 4 * s, values))
            return error;
        m_SecondaryResidues.assign(std::size_t(s), {});
        // The flat array holds four residue indices per structure: the two ends, then the two
        // registration residues of a sheet. Structure j = 1 takes values 4 to 7.
        for (std::size_t j = 0; j < std::size_t(s); ++j)
            m_SecondaryResidues[j] = { values[4 * j], values[4 * j + 1], values[4 * j + 2], values[4 * j + 3] };
    } else if (labelled("Secondary structure atom numbers", 6, 2 * qint64(s))) {
        std::vector<int> values;
        if (!message.isEmpty())
            return FatalText(message);
        if (CError* error = readInts(QStringLiteral("Secondary structure atom numbers"), 2 * s, values))
            return error;
        m_SecondaryAtoms.assign(std::size_t(s), {});
        for (std::size_t j = 0; j < std::size_t(s); ++j)
            m_SecondaryAtoms[j] = { values[2 * j], values[2 * j + 1] };
    } else {
        handled = false;
    }
    return nullptr;
}

void CConnectionKFCHK::BuildPDBData()
{
    // Residues exist only where their names and numbers were read; a
    // missing insertion-code or chain section leaves those blank.
    const std::size_t residues = std::size_t(m_ResidueCount);
    // A negative count becomes a huge size_t here and matches neither vector, so it also ends the
    // build.
    if (m_ResidueNames.size() != residues || m_ResidueNumbers.size() != residues)
        return;
    const auto insertion = [this](std::size_t k) { return k < m_InsertionCodes.size() ? m_InsertionCodes[k] : ' '; };
    const auto chain = [this](std::size_t k) { return k < m_ChainIDs.size() ? m_ChainIDs[k] : ' '; };
    std::vector<QString> keys(residues);
    CAtomList* list = m_Current->atomList.get();
    CPDBData pdb = list->GetPDBData();
    for (std::size_t k = 0; k < residues; ++k) {
        // Residue ALA 12 in chain A without an insertion code gives "ALA A  12 ". The same text is
        // given to the atoms below, so both sides must use this one key.
        keys[k] = QString::asprintf("%s %c%4d%c", m_ResidueNames[k].c_str(), chain(k), m_ResidueNumbers[k],
                                    insertion(k));
        pdb.AddResidue(keys[k]);
    }
    // Stored before the secondary-structure checks, so the residues remain when those checks end
    // the method early.
    list->SetPDBData(pdb);

    // An atom whose residue index the file did not give, or gave outside
    // the residues, keeps no PDB data.
    for (int a = 0; a < list->Count() && std::size_t(a) < m_AtomResidue.size(); ++a) {
        // The file counts residues from 1: r = 1 belongs to keys[0]. The atom data keeps the
        // 1-based value.
        const int r = m_AtomResidue[std::size_t(a)];
        if (r < 1 || std::size_t(r) > residues)
            continue;
        CAtom* atom = list->AtomAt(a);
        CPDBAtomData data = atom->GetPDBData();
        data.SetSerialNumber(atom->Tag());
        data.m_ResidueIndex = r;
        data.SetResidueFromText(keys[std::size_t(r - 1)]);
        if (std::size_t(a) < m_AtomNames.size())
            data.m_AtomName = QString::fromLatin1(m_AtomNames[std::size_t(a)].c_str());
        atom->SetPDBData(data);
    }

    const std::size_t structures = std::size_t(m_SecondaryCount);
    // Atom numbers are not required here, because only the optional registration of a sheet uses
    // them.
    if (m_SecondaryIDs.size() != structures || m_SecondaryTypes.size() != structures
        || m_SecondaryData.size() != structures || m_SecondaryResidues.size() != structures)
        return;
    // Takes a 1-based index; when it is outside the residues, the text is left untouched and false
    // is returned.
    const auto residueText = [&](int index, QString& text) {
        if (index < 1 || std::size_t(index) > residues)
            return false;
        const std::size_t k = std::size_t(index - 1);
        FormatResidueNumber(text, m_ResidueNumbers[k], insertion(k), chain(k));
        return true;
    };
    // Starts from the list's present data, which includes the residues added above; a fresh object
    // would drop them at the final store.
    CPDBData withStructures = list->GetPDBData();
    for (std::size_t j = 0; j < structures; ++j) {
        const std::array<int, 4>& indices = m_SecondaryResidues[j];
        QString first;
        QString last;
        // A structure whose ends name no residue is left out.
        if (m_SecondaryTypes[j] == 1 || !residueText(indices[0], first) || !residueText(indices[1], last))
            continue;
        const QString id = QString::fromLatin1(m_SecondaryIDs[j].c_str());
        if (m_SecondaryTypes[j] == 2) {
            withStructures.AddHelixFromEngine(QStringLiteral("Helix ") + id + QLatin1Char(' ')
                                              + HelixClassName(m_SecondaryData[j]) + QLatin1Char(' ') + first
                                              + QLatin1Char(' ') + last);
        } else if (m_SecondaryTypes[j] == 3) {
            QString text = QStringLiteral("Sheet ") + id + QLatin1Char(' ') + SheetSenseName(m_SecondaryData[j])
                + QLatin1Char(' ') + first + QLatin1Char(' ') + last;
            QString register1;
            QString register2;
            // A zero for either atom means the strand has no registration, and the strand is then
            // added with its two ends only.
            const bool atoms = j < m_SecondaryAtoms.size() && m_SecondaryAtoms[j][0] != 0
                && m_SecondaryAtoms[j][1] != 0;
            // Atom numbers enclose the residues: atoms 5 and 9 give " 5 ", the first residue, the
            // second residue, then " 9".
            if (atoms && residueText(indices[2], register1) && residueText(indices[3], register2))
                text += QStringLiteral(" %1 %2 %3 %4")
                            .arg(m_SecondaryAtoms[j][0])
                            .arg(register1, register2)
                            .arg(m_SecondaryAtoms[j][1]);
            withStructures.AddSheetStrandFromEngine(text, list);
        } else {
            // Only type 4 arrives here. A literal 0 fills the place that the class name has in the
            // helix text.
            withStructures.AddTurnFromEngine(QStringLiteral("Turn ") + id + QStringLiteral(" 0 ") + first
                                             + QLatin1Char(' ') + last);
        }
    }
    list->SetPDBData(withStructures);
}
