// The biological unit: REMARK 350 transformations (BIOMT rows applied to the
// chains named before them) and, once the reader has made the replicate
// atoms, the residues, residue indices and secondary-structure records of
// the new chains.
#include "rbuilder/pdb/pdbdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbresiduetypes.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

// The twelve values are three rows of four, three matrix entries and then a shift, so the ones sit
// at indices 0, 5 and 10 and the shifts at 3, 7 and 11. One value outside the tolerance is enough
// to make the transformation count as a real one.
bool IsIdentityTransform(const double* values)
{
    static const double identity[12] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0 };
    for (int i = 0; i < 12; ++i) {
        if (!CMathUtil::IsEqual(values[i], identity[i], 1e-11))
            return false;
    }
    return true;
}

// One BIOMT row: serial and four numbers after the words are removed.
bool ReadBioRow(QString text, const char* word, double* row)
{
    // text is passed by value, so stripping the words leaves the caller's line intact.
    text.remove(QLatin1String("REMARK 350"), Qt::CaseInsensitive);
    text.remove(QLatin1String(word), Qt::CaseInsensitive);
    const QStringList pieces = text.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // "REMARK 350   BIOMT1   2  0.5 0.0 0.0 12.0" leaves the five pieces 2, 0.5, 0.0, 0.0 and
    // 12.0. A missing or extra number makes the row fail.
    if (pieces.size() != 5)
        return false;
    bool ok = false;
    // The serial must be an integer, but its value is dropped; rows are grouped by their order in
    // the header instead.
    pieces[0].toInt(&ok);
    if (!ok)
        return false;
    for (int i = 0; i < 4; ++i) {
        // Numbers go straight into the caller's row, so a failure at the third one leaves the
        // first two changed. The caller must give up on false, as ReadBioMatrices does.
        row[i] = pieces[i + 1].toDouble(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// Builds the text that identifies a residue, in the same layout as the entries of m_ResidueKeys,
// because both are looked up in one hash. Name "ALA", chain B, number 42 and no insertion code
// give "ALA B  42 ". A zero chain or insertion code becomes a blank, which keeps the columns in
// place.
QString ReplicateResidueKey(const QString& name, char chainID, int number, char insertionCode)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %c%4d%c", chainID ? chainID : ' ', number,
                  insertionCode ? insertionCode : ' ');
    return name.rightJustified(3, QLatin1Char(' ')) + QLatin1String(buffer);
}

// Copies of the records that start on a source chain, for every
// transformation of that chain; records spanning two chains pair every copy
// of the start chain with every copy of the end chain.
template <typename Record, typename Renumber>
void ReplicateRecords(QList<Record>& records, const QList<CPDBBioMatrix>& matrices, Renumber renumber)
{
    // The count is taken before anything is appended, so copies are not themselves copied.
    const int count = records.size();
    for (int i = 0; i < count; ++i) {
        // A copy by value, since append may move the list's storage while the inner loops still
        // need the source.
        const Record source = records[i];
        for (const CPDBBioMatrix& first : matrices) {
            if (first.m_SourceChainID != source.initChainID)
                continue;
            if (source.initChainID == source.endChainID) {
                Record copy = source;
                copy.initChainID = copy.endChainID = first.m_NewChainID;
                // The number is the one-based place the copy is about to take: with 3 records in
                // the list, the first copy gets 4.
                renumber(copy, records.size() + 1);
                records.append(copy);
                continue;
            }
            for (const CPDBBioMatrix& second : matrices) {
                if (second.m_SourceChainID != source.endChainID)
                    continue;
                // Two copies of the start chain and two of the end chain give four records here.
                Record copy = source;
                copy.initChainID = first.m_NewChainID;
                copy.endChainID = second.m_NewChainID;
                renumber(copy, records.size() + 1);
                records.append(copy);
            }
        }
    }
}

} // namespace

// Turns the header lines into one matrix per source chain and non-identity transformation, each
// with a chain ID of its own. The residues must have been read before, because their chain IDs are
// the ones to avoid. Malformed rows or chain names, or a lack of free IDs, empty the whole list,
// and ReplicateForBioUnit then does nothing.
void CPDBData::ReadBioMatrices(bool report)
{
    m_BioMatrices.clear();
    const QStringList lines = HeaderLines(QStringLiteral("REMARK 350"));
    if (lines.isEmpty())
        return;
    static const QLatin1String apply("APPLY THE FOLLOWING TO CHAINS:");
    static const QRegularExpression separators(QStringLiteral("[ ,]"));
    std::vector<char> used;
    for (char chain : m_ResidueChainIDs) {
        if (std::find(used.begin(), used.end(), chain) == used.end())
            used.push_back(chain);
    }
    QList<char> chains;
    bool afterBiomt3 = false;
    double values[12] = {};
    for (const QString& line : lines) {
        if (line.contains(apply, Qt::CaseInsensitive)) {
            if (afterBiomt3)
                chains.clear();
            QString rest = line;
            rest.remove(QLatin1String("REMARK 350"), Qt::CaseInsensitive);
            rest.remove(apply, Qt::CaseInsensitive);
            rest = rest.trimmed();
            // NULL adds no chain name. If the list is still empty when a transformation is
            // complete, chain 0 is used as the source.
            if (rest.size() == 4 && rest.contains(QLatin1String("NULL"), Qt::CaseInsensitive))
                continue;
            for (const QString& piece : rest.split(separators, Qt::SkipEmptyParts)) {
                const QString chain = piece.trimmed();
                if (chain.size() != 1) {
                    m_BioMatrices.clear();
                    return;
                }
                // A character beyond 255 does not fit the one-byte chain ID and is stored as 0.
                const ushort code = chain[0].unicode();
                chains.append(code > 255 ? char(0) : char(code));
            }
            continue;
        }
        int row = -1;
        if (line.contains(QLatin1String("BIOMT1"), Qt::CaseInsensitive))
            row = 0;
        else if (line.contains(QLatin1String("BIOMT2"), Qt::CaseInsensitive))
            row = 1;
        else if (line.contains(QLatin1String("BIOMT3"), Qt::CaseInsensitive))
            row = 2;
        if (row < 0)
            continue;
        const char* const words[3] = { "BIOMT1", "BIOMT2", "BIOMT3" };
        // Row r fills values[4r] to values[4r + 3], so BIOMT2 goes to indices 4 to 7.
        if (!ReadBioRow(line, words[row], values + 4 * row)) {
            m_BioMatrices.clear();
            return;
        }
        // A transformation is taken as complete at BIOMT3, so the three rows have to arrive in
        // order.
        if (row != 2)
            continue;
        afterBiomt3 = true;
        // The identity would place copies exactly on the atoms that are already there, so it uses
        // up no chain ID.
        if (IsIdentityTransform(values))
            continue;
        const QList<char> sources = chains.isEmpty() ? QList<char>{ char(0) } : chains;
        // The chain list outlives a transformation, so several BIOMT triples under one heading
        // apply to the same chains. Chains A and B with the identity and one other transformation
        // give two matrices.
        for (char source : sources) {
            bool ok = false;
            const char newChain = NextFreeChainID(used, &ok);
            if (!ok) {
                if (report)
                    report_warning_mb(QStringLiteral("Generating Biological Unit from PDB File"),
                                      QStringLiteral("Ran out of Chain IDs to represent the replicate chains.  "
                                                     "Will only load the asymmetric unit."),
                                      1);
                m_BioMatrices.clear();
                return;
            }
            m_BioMatrices.append(CPDBBioMatrix(newChain, source, values));
        }
    }
}

// Expects the replicate atoms to be in the list already, carrying their new chain ID and operation
// number. Residues are added first, because the atoms then look up their index by key; the
// secondary-structure records need just the matrices.
void CPDBData::ReplicateForBioUnit(CAtomList* list)
{
    if (m_BioMatrices.isEmpty())
        return;
    // AppendResidue extends the residue data during the loops, so the original count keeps new
    // residues from serving as sources.
    const int residues = ResidueCount();
    QHash<QString, int> positions;
    for (int i = 0; i < residues; ++i)
        positions.insert(m_ResidueKeys[i], i);
    for (const CPDBBioMatrix& matrix : m_BioMatrices) {
        for (int i = 0; i < residues; ++i) {
            if (m_ResidueChainIDs[i] != matrix.m_SourceChainID)
                continue;
            const QString key = ReplicateResidueKey(m_ResidueNames[i], matrix.m_NewChainID, m_ResidueNumbers[i],
                                                    m_ResidueInsertionCodes[i]);
            if (!positions.contains(key)) {
                // The index must be taken before the append: with 120 residues, the new one gets
                // index 120.
                positions.insert(key, ResidueCount());
                AppendResidue(key);
            }
        }
    }
    // Without a list the atoms are skipped, but residues and records are still replicated.
    for (int i = 0; list && i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        // A negative operation marks an atom of the asymmetric unit, which keeps its index.
        if (!atom->HasPDBData() || atom->GetPDBData().m_BioUnitOperation < 0)
            continue;
        CPDBAtomData pdb = atom->GetPDBData();
        const QString key =
            ReplicateResidueKey(pdb.m_ResidueName, pdb.m_ChainID, pdb.m_ResidueNumber, pdb.m_InsertionCode);
        const auto found = positions.constFind(key);
        if (found == positions.constEnd())
            continue;
        // Atoms hold a one-based residue index, so position 120 is stored as 121.
        pdb.m_ResidueIndex = found.value() + 1;
        pdb.SetResidueFromText(key);
        atom->SetPDBData(pdb);
    }
    ReplicateRecords(m_Helices, m_BioMatrices, [](CPDBHelix& helix, int number) { helix.serNum = number; });
    // Strands are copied with their numbering unchanged, unlike helices and turns.
    ReplicateRecords(m_SheetStrands, m_BioMatrices, [](CPDBSheetStrand&, int) {});
    ReplicateRecords(m_Turns, m_BioMatrices, [](CPDBTurn& turn, int number) { turn.seq = number; });
}
