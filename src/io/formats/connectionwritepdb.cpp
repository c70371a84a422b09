// Writing a molecule as a PDB file: title, the program's REMARK, secondary
// structure, ATOM/HETATM lines with TER at chain ends, then CONECT records
// before END (readers stop at END, so bonds after it would be lost). The
// file is replaced only when it has been written whole.
#include "io/connection/connection.h"

#include "main/app/product.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/pdb/pdbresiduetypes.h"
#include "utils/text/fileutil.h"

#include <QByteArray>
#include <QHash>
#include <QSaveFile>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// All failures of the writer name the same source, whichever step they come from; the message text
// tells them apart.
const char* const PdbWriteSource = "CConnection::WritePDB()";

std::unique_ptr<CError> PdbWriteError(const QString& text)
{
    auto error = std::make_unique<CError>(text, CError::Error);
    error->SetSource(QLatin1String(PdbWriteSource));
    return error;
}

// Formats in two passes: the first only measures the text, the second writes it. The first pass
// works on a copy of the argument list because vsnprintf uses a list up, and the second pass needs
// it whole. The buffer has one byte more than the size for the closing zero, which is not
// appended. An empty or failed format appends nothing.
void AppendFormatted(QByteArray& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size > 0) {
        std::vector<char> buffer(std::size_t(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.append(buffer.data(), size);
    }
    va_end(args);
}

// Null stands for an atom without PDB data, and the helpers that take this pointer, except
// AppendTer, accept it. The record stays the atom's own.
const CPDBAtomData* RecordOf(const CAtom* atom)
{
    return atom->HasPDBData() ? &atom->GetPDBData() : nullptr;
}

// A zero and a blank identifier both mean no chain, so such atoms get no TER after them.
bool HasChain(const CPDBAtomData* pdb)
{
    return pdb && pdb->m_ChainID != 0 && pdb->m_ChainID != ' ';
}

// A zero character printed with %c would put a zero byte into the line; a blank keeps the column
// filled.
char Blank(char c)
{
    return c == 0 ? ' ' : c;
}

// The field is three characters wide in each case: "A" becomes two blanks and "A", a longer name
// is cut to its first three characters, and no record gives three blanks.
QByteArray ResidueNameField(const CPDBAtomData* pdb)
{
    if (!pdb)
        return QByteArray("   ");
    return pdb->m_ResidueName.left(3).rightJustified(3, QLatin1Char(' ')).toLatin1();
}

// A name that begins with a one-letter element symbol moves one column to the right, so "CA" on a
// carbon gives " CA ". A name of four characters such as "HG11" fills the field and stays where it
// is. Without a name the symbol itself is used, right-justified in the first two columns.
QByteArray AtomNameField(const CAtom* atom, const CPDBAtomData* pdb)
{
    const QString symbol = QString::fromLatin1(CConnection::WrittenElementSymbol(atom));
    QString name = pdb ? pdb->m_AtomName.trimmed() : QString();
    if (name.isEmpty())
        return (symbol.rightJustified(2, QLatin1Char(' ')) + QLatin1String("  ")).toLatin1();
    if (symbol.size() == 1 && name.startsWith(symbol) && name.size() < 4)
        name.prepend(QLatin1Char(' '));
    return name.leftJustified(4, QLatin1Char(' ')).toLatin1();
}

// The last atom's record must not be null; both callers make sure of it with HasChain.
void AppendTer(QByteArray& out, int serial, const CPDBAtomData* last)
{
    AppendFormatted(out, "TER   %5d %4s %3s %c%4d\n", serial, "    ", ResidueNameField(last).constData(),
                    Blank(last->m_ChainID), last->m_ResidueNumber);
}

bool IsStandard(const CPDBAtomData* pdb)
{
    return pdb && IsStandardResidueName(pdb->m_ResidueName);
}

// Bonds inside a standard residue, and peptide-like links between
// neighbouring standard residues of a chain, follow from the residues and
// are not written.
bool IsImpliedBond(const CAtom* a, const CAtom* b)
{
    // Both ends must be in standard residues, so a bond to a ligand is written. Within one chain,
    // residues 41 and 42 count as neighbours, and a bond between 6 and 127 does not.
    const CPDBAtomData* pa = RecordOf(a);
    const CPDBAtomData* pb = RecordOf(b);
    if (!IsStandard(pa) || !IsStandard(pb))
        return false;
    if (pa->ResidueLabel(false) == pb->ResidueLabel(false))
        return true;
    return pa->m_ChainID == pb->m_ChainID
           && (pa->m_ResidueNumber - pb->m_ResidueNumber == 1 || pb->m_ResidueNumber - pa->m_ResidueNumber == 1);
}

// Takes at most four partners; the caller splits longer lists.
void AppendConect(QByteArray& out, int serial, const std::vector<int>& partners)
{
    out.append(QByteArray("CONECT"));
    AppendFormatted(out, "%5d", serial);
    for (int partner : partners)
        AppendFormatted(out, "%5d", partner);
    out.append('\n');
}

} // namespace

std::unique_ptr<CError> CConnection::WritePDB(const char* fileName, const QString& title, CMolecule* molecule)
{
    const QString path = WIN32::GetShortPathName(QString::fromLocal8Bit(fileName ? fileName : ""), false, false);
    CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    // This test comes before the target is opened, so an empty molecule leaves an existing file
    // alone.
    if (!list || list->AtomCount(true) == 0)
        return PdbWriteError(QStringLiteral("Cannot write requested PDB file:  no atoms."));
    QSaveFile target(path);
    if (path.isEmpty() || !target.open(QIODevice::WriteOnly))
        return PdbWriteError(QStringLiteral("Cannot open file for writing PDB data:\n\n") + path);

    QByteArray out;
    if (!title.isEmpty()) {
        CPDBData titleData;
        for (const QString& piece : title.split(QLatin1Char('\n')))
            titleData.AddTitleLine(piece);
        out.append(titleData.TitleText(true).toLatin1());
        out.append('\n');
    }
    AppendFormatted(out, "REMARK   1 File created by %s\n", ProductFullVersionString().toLatin1().constData());
    // With no PDB data the shared empty object stands in, and the loop below needs no case of its
    // own.
    const CPDBData& data = list->HasPDBData() ? list->GetPDBData() : CAtomList::SharedEmptyPDBData();
    for (const QString& line : data.SecondaryStructurePDBLines(list)) {
        out.append(line.toLatin1());
        out.append('\n');
    }

    // The serials are kept here, not in the atoms: saving leaves the
    // molecule as it is.
    QHash<const CAtom*, int> serials;
    // Atoms and TER lines draw from the same counter: with three atoms in chain A, the TER is 4
    // and chain B starts at 5. CONECT therefore has to look serials up and cannot use list
    // positions.
    int serial = 0;
    const CPDBAtomData* previous = nullptr;
    bool havePrevious = false;
    for (int i = 0; i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (atom->AtomicNumber() == DummyAtomElement)
            continue;
        const CPDBAtomData* pdb = RecordOf(atom);
        // A chain ends where the next written atom has another chain or no PDB data. Dummy atoms
        // were skipped above and do not end one.
        if (havePrevious && HasChain(previous) && (!pdb || pdb->m_ChainID != previous->m_ChainID))
            AppendTer(out, ++serial, previous);
        ++serial;
        const double* p = atom->Position();
        // The fields have fixed columns, so widths and blanks must stay as they are. An atom
        // without PDB data becomes a HETATM with a blank residue name and chain and residue number
        // 0.
        AppendFormatted(out, "%s%5d %4s %3s %c%4d%c   %8.3f%8.3f%8.3f                      %2s\n",
                        IsStandard(pdb) ? "ATOM  " : "HETATM", serial, AtomNameField(atom, pdb).constData(),
                        ResidueNameField(pdb).constData(), pdb ? Blank(pdb->m_ChainID) : ' ',
                        pdb ? pdb->m_ResidueNumber : 0, pdb ? Blank(pdb->m_InsertionCode) : ' ', p[0], p[1], p[2],
                        WrittenElementSymbol(atom));
        serials.insert(atom, serial);
        previous = pdb;
        havePrevious = true;
    }
    // The loop closes a chain only when another atom follows, so the last chain is closed here.
    if (havePrevious && HasChain(previous))
        AppendTer(out, ++serial, previous);

    for (int i = 0; i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (atom->AtomicNumber() == DummyAtomElement || !atom->HasBondList())
            continue;
        const CBondList& bonds = atom->GetBondList();
        std::vector<int> partners;
        for (int k = 0; k < bonds.CountBonds(false); ++k) {
            const CAtom* partner = bonds.GetBond(k)->m_SecondAtom;
            // Dummy atoms were given no serial, and a lookup would return 0 for them.
            if (!partner || partner->AtomicNumber() == DummyAtomElement || IsImpliedBond(atom, partner))
                continue;
            partners.push_back(serials.value(partner));
            // A full record is written at once and the list begins anew: six partners give one
            // record of four and one of two.
            if (partners.size() == 4) {
                AppendConect(out, serials.value(atom), partners);
                partners.clear();
            }
        }
        if (!partners.empty())
            AppendConect(out, serials.value(atom), partners);
    }
    out.append("END\n");

    // The commit runs only after all bytes were taken; leaving before it keeps the old file.
    if (target.write(out) != out.size() || !CommitSaveFile(target))
        return PdbWriteError(QStringLiteral("Cannot open file for writing PDB data:\n\n") + path);
    return nullptr;
}
