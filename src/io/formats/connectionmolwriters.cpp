// Writing MDL Mol and Sybyl Mol2 files from a molecule's current atoms:
// elements (open valences as hydrogen), coordinates and bonds, dummy atoms
// left out. Both files are written aside and replace the old file only when
// whole, with line feeds.
#include "io/connection/connection.h"
#include "main/app/product.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/fileutil.h"

#include <QByteArray>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// The atoms and bonds a file holds: the non-dummy atoms in list order,
// numbered from 1, and each bond once, from its lower-numbered atom.
struct WrittenMolecule
{
    struct Bond
    {
        int first;
        int second;
        int type;
    };
    std::vector<const CAtom*> atoms;
    std::vector<Bond> bonds;
};

WrittenMolecule CollectWrittenMolecule(const CAtomList* list)
{
    WrittenMolecule written;
    QHash<const CAtom*, int> numbers;
    for (int i = 0; list && i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (atom->AtomicNumber() == DummyAtomElement)
            continue;
        written.atoms.push_back(atom);
        numbers.insert(atom, int(written.atoms.size()));
    }
    for (std::size_t i = 0; i < written.atoms.size(); ++i) {
        const int own = int(i) + 1;
        const CBondList& bondList = written.atoms[i]->GetBondList();
        std::vector<int> partners;
        for (int k = 0; k < bondList.CountBonds(); ++k) {
            const CBond* bond = bondList.GetBond(k);
            const int partner = bond ? numbers.value(bond->m_SecondAtom, 0) : 0;
            // A bond to the atom's own periodic image, or a second record
            // towards the same partner through another cell, would make a
            // bond line that readers refuse or read twice.
            if (partner <= own || std::find(partners.begin(), partners.end(), partner) != partners.end())
                continue;
            partners.push_back(partner);
            written.bonds.push_back({ own, partner, bond->m_Type });
        }
    }
    return written;
}

// printf into a byte array, in the C locale the program runs in.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
QByteArray
Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    QByteArray text;
    if (length > 0) {
        text.resize(length);
        std::vsnprintf(text.data(), std::size_t(length) + 1, format, arguments);
    }
    va_end(arguments);
    return text;
}

std::unique_ptr<CError> WriteError(const QString& text, const char* source)
{
    auto error = std::make_unique<CError>(text, CError::Error);
    error->SetSource(QLatin1String(source));
    error->SetLineNumber(-1);
    return error;
}

// The first line of a title, at most length characters.
QByteArray TitleLine(const QString& title, int length)
{
    return title.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r')).left(length).toLatin1();
}

int MDLBondCode(int type)
{
    switch (type) {
    case CBond::Single:
        return 1;
    case CBond::Double:
    case CBond::WeakDouble:
        return 2;
    case CBond::Triple:
    case CBond::WeakTriple:
        return 3;
    case CBond::Aromatic:
    case CBond::WeakAromatic:
        return 4;
    case CBond::WeakSingle:
        return 9;
    default:
        return 8;
    }
}

const char* Mol2BondText(int type)
{
    switch (type) {
    case CBond::Double:
    case CBond::WeakDouble:
        return "2";
    case CBond::Triple:
    case CBond::WeakTriple:
        return "3";
    case CBond::Aromatic:
    case CBond::WeakAromatic:
        return "Ar";
    case CBond::WeakSingle:
        return "Wk";
    default:
        return "1";
    }
}

// True when every count and coordinate fits its fixed columns, so that the
// file reads back as written.
bool FitsMDLColumns(const WrittenMolecule& written)
{
    if (written.atoms.size() > 999 || written.bonds.size() > 999)
        return false;
    for (const CAtom* atom : written.atoms) {
        // A minus sign takes a column too, so the printed text is measured.
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(atom->Position()[k]) || Format("%10.4f", atom->Position()[k]).size() > 10)
                return false;
        }
    }
    return true;
}

// Replaces the file by the text; false when it cannot be written whole.
bool SaveWhole(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    return !path.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(text) == text.size()
        && CommitSaveFile(file);
}

} // namespace

const char* CConnection::WrittenElementSymbol(const CAtom* atom)
{
    return atom->IsOpenValence() ? ElementRecord(1).symbol : atom->GetSymbol();
}

std::unique_ptr<CError> CConnection::WriteMDLMol(
    const QString& path, const QString& title, CMolecule* molecule)
{
    const char* const source = "CConnection::WriteMDLMol()";
    const QString cleanPath = WIN32::GetShortPathName(path, false, false);
    const WrittenMolecule written = CollectWrittenMolecule(molecule ? molecule->GetAtomList() : nullptr);
    if (written.atoms.empty())
        return WriteError(QStringLiteral("Cannot write requested MDL Mol file:  no atoms."), source);
    if (!FitsMDLColumns(written))
        return WriteError(
            QStringLiteral("Cannot write requested MDL Mol file:  more than 999 atoms or bonds, or "
                           "coordinates beyond the file's columns."),
            source);

    QByteArray text = TitleLine(title, 80) + '\n';
    text += '\n';
    text += "Created by " + ProductFullVersionString().toLatin1() + '\n';
    text += Format("%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%5d\n", int(written.atoms.size()),
        int(written.bonds.size()), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const CAtom* atom : written.atoms) {
        const double* position = atom->Position();
        text += Format("%10.4f%10.4f%10.4f %-3s%2d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d\n", position[0],
            position[1], position[2], WrittenElementSymbol(atom), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    for (const WrittenMolecule::Bond& bond : written.bonds)
        text
            += Format("%3d%3d%3d%3d%3d%3d%3d\n", bond.first, bond.second, MDLBondCode(bond.type), 0, 0, 0, 0);
    // Strict readers refuse a block without its end line.
    text += "M  END\n";
    if (!SaveWhole(cleanPath, text))
        return WriteError(
            QStringLiteral("Cannot open file for writing MDL Mol data:\n\n") + cleanPath, source);
    return nullptr;
}

std::unique_ptr<CError> CConnection::WriteSybylMol2(
    const QString& path, const QString& title, CMolecule* molecule)
{
    const char* const source = "CConnection::WriteSybylMol2()";
    const QString cleanPath = WIN32::GetShortPathName(path, false, false);
    const WrittenMolecule written = CollectWrittenMolecule(molecule ? molecule->GetAtomList() : nullptr);
    if (written.atoms.empty())
        return WriteError(QStringLiteral("Cannot write requested Sybyl Mol2 file:  no atoms."), source);

    // A record-type marker in the title would make readers take the comment
    // for the start of a molecule.
    QByteArray text = "# " + TitleLine(title, 78).replace("@<", "@ <") + '\n';
    text += "# Created by " + ProductFullVersionString().toLatin1() + '\n';
    text += "#\n\n#\n#\n\n";
    text += "@<TRIPOS>MOLECULE\nMolecule Name\n";
    text += Format("%d %d\n", int(written.atoms.size()), int(written.bonds.size()));
    text += "SMALL\nNO_CHARGES\n\n\n";
    text += "@<TRIPOS>ATOM\n";
    for (std::size_t i = 0; i < written.atoms.size(); ++i) {
        const CAtom* atom = written.atoms[i];
        const double* position = atom->Position();
        const int number = int(i) + 1;
        const char* symbol = WrittenElementSymbol(atom);
        text += Format("%d %s%d %10.4f %10.4f %10.4f %s\n", number, symbol, number, position[0], position[1],
            position[2], symbol);
    }
    text += "@<TRIPOS>BOND\n";
    for (std::size_t i = 0; i < written.bonds.size(); ++i) {
        const WrittenMolecule::Bond& bond = written.bonds[i];
        text += Format("%d %d %d %s\n", int(i) + 1, bond.first, bond.second, Mol2BondText(bond.type));
    }
    if (!SaveWhole(cleanPath, text))
        return WriteError(
            QStringLiteral("Cannot open file for writing Sybyl Mol2 data:\n\n") + cleanPath, source);
    return nullptr;
}
