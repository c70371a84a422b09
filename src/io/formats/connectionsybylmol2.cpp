// Reading Sybyl Mol2 files: the file is indexed by its molecule record-type
// lines first, then each chosen molecule's counts, atom and bond sections are
// read from its name line on.
#include "io/formats/connectionsybylmol2.h"

#include "dialogs/common/selectfromlist.h"
#include "io/connection/moleculeindex.h"
#include "io/results/resultdata.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/bondcollector.h"
#include "rbuilder/atoms/element.h"
#include "utils/text/stringutil.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

const char* const Mol2FailureText = "Failure reading molecule(s) from Sybyl Mol2 file";
const char* const MoleculeMarker = "@<TRIPOS>MOLECULE";

// Smallest atom line: id, name, three coordinates and a type ("1 a 0 0 0C");
// smallest bond line: id, two atom numbers and a type.
constexpr qint64 Mol2AtomLineBytes = 9;
constexpr qint64 Mol2BondLineBytes = 6;

// The element a text names when it is written as element symbols are: a
// capital and at most one small letter ("C", "Cl"); 0 for any other text.
int ElementOfSymbolCase(const QByteArray& text)
{
    const bool symbolCase = (text.size() == 1 || text.size() == 2)
        && std::isupper(static_cast<unsigned char>(text[0]))
        && (text.size() == 1 || std::islower(static_cast<unsigned char>(text[1])));
    return symbolCase ? std::max(AtomicNumberFromSymbol(text.constData()), 0) : 0;
}

// The element the leading letters of an atom name give, 0 when they give no
// real element. Two letters written as a symbol is ("Cl1", "Fe") give that
// element; otherwise a name mostly starts with a one-letter element ("CA"
// an alpha carbon, "HO2" a hydroxyl hydrogen), so two letters give the
// element only for chlorine, bromine and iron ("CL1"), which no such reading
// can mean, or when the first letter alone is no element ("ZN1").
int ElementOfAtomName(const QByteArray& name)
{
    int letters = 0;
    while (letters < name.size() && std::isalpha(static_cast<unsigned char>(name[letters])))
        ++letters;
    const auto real = [](const QByteArray& symbol) {
        const int element = AtomicNumberFromSymbol(symbol.constData());
        return element >= 1 && element < DummyAtomElement ? element : 0;
    };
    const QByteArray first = name.left(1);
    if (letters >= 2) {
        const QByteArray two = name.left(2);
        const QByteArray capitals = two.toUpper();
        const bool asSymbol = std::isupper(static_cast<unsigned char>(two[0]))
            && std::islower(static_cast<unsigned char>(two[1]));
        if (asSymbol || capitals == "CL" || capitals == "BR" || capitals == "FE" || !real(first)) {
            if (const int element = real(two))
                return element;
        }
    }
    return letters >= 1 ? real(first) : 0;
}

// The element of an atom line. Tripos's own types ("C.ar", "Ca", "Cl", "LP",
// "Du") name it, as do element symbols in the same letter case; a
// force-field type of another set ("ca", "c3", "hc", "CT", "OH") says
// nothing about the element ("ca" is no calcium), which then comes from the
// atom name. 0 for a lone pair left out and, with unknown set, when neither
// gives an element; -1 for Tripos's generic types, which no atom can be read
// as.
int ElementOfMol2Atom(
    const QByteArray& type, const QByteArray& name, bool lonePairsAsOpenValences, bool* unknown)
{
    *unknown = false;
    QByteArray head = type.trimmed();
    const int point = head.indexOf('.');
    if (point >= 0)
        head.truncate(point);
    const QByteArray upper = head.toUpper();
    if (upper == "LP")
        return lonePairsAsOpenValences ? FirstOpenValenceElement : 0;
    if (upper == "DU")
        return DummyAtomElement;
    if (head == "Any" || head == "Hal" || head == "Het" || head == "Hev")
        return -1;
    if (const int element = ElementOfSymbolCase(head))
        return element;
    const int element = ElementOfAtomName(name.trimmed());
    *unknown = element == 0;
    return element;
}

int BondTypeOfText(const char* type)
{
    const QByteArray text = QByteArray(type).toUpper();
    if (text.contains("AR"))
        return CBond::Aromatic;
    if (text.contains("AM"))
        return CBond::Single;
    if (text.contains("WK"))
        return CBond::WeakSingle;
    int number = 0;
    if (ScanInt(text.constData(), &number) && (number == 2 || number == 3))
        return number == 2 ? CBond::Double : CBond::Triple;
    return CBond::Single;
}

} // namespace

CConnectionSybylMol2::CConnectionSybylMol2(
    const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnection(path, request, warnUnfinished)
{
    m_FileType = FileTypeCode;
    CConnectionSybylMol2::ReadFile();
}

CConnectionSybylMol2::~CConnectionSybylMol2() = default;

CError* CConnectionSybylMol2::ReadFile()
{
    return ReadSingleMoleculeFile([this] { return ReadMolecule(); }, QStringLiteral("CConnectionSybylMol2::ReadFile()"));
}

CError* CConnectionSybylMol2::Failure()
{
    return GenFatalMessage(QLatin1String(Mol2FailureText), true);
}

CError* CConnectionSybylMol2::ReadMolecule()
{
    CError* error = nullptr;
    m_RecordCount = m_StructureCount = 0;
    m_UnknownElementAtoms = 0;
    error = AllocateResultData();
    const CMoleculeIndex index = error ? CMoleculeIndex() : IndexMol2Molecules(m_FilePath);
    std::vector<int> chosen { 0 };
    if (!error && index.Count() == 0) {
        error = Failure();
    } else if (!error && index.Count() > 1) {
        const QString prompt = QStringLiteral("The Sybyl MOL2 File:  \"") + FileName(true)
            + QStringLiteral(
                "\" contains %1 molecules.\n\nPlease specify which molecules you would like to load.")
                  .arg(index.Count());
        CSelectFromList window(true, QStringLiteral("Reading Sybyl MOL2 File"), prompt, index.names,
            QStringLiteral("molecule"), false);
        window.SetTargetIndex(1);
        const bool accepted = window.exec();
        chosen = window.GetSelectedIndices();
        if (!accepted || chosen.empty())
            error = GenCancelMessage(QStringLiteral("Canceled reading molecule(s) from Sybyl Mol2 file"));
        else
            SetLoadTarget(window.GetTargetIndex());
    }
    for (std::size_t s = 0; !error && s < chosen.size(); ++s) {
        if (chosen[s] < 0 || chosen[s] >= index.Count()
            || !RestorePosition(index.starts[std::size_t(chosen[s])]))
            error = Failure();
        else
            error = ReadChosenMolecule();
    }
    if (!error && m_UnknownElementAtoms > 0) {
        error = GenWarningMessage(m_UnknownElementAtoms == 1
                ? QStringLiteral(
                    "1 atom was left out: neither its atom type nor its atom name gives an element.")
                : QStringLiteral(
                    "%1 atoms were left out: neither their atom types nor their atom names give an "
                    "element.")
                      .arg(m_UnknownElementAtoms),
            false);
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionSybylMol2::ReadMolecule()"));
    return error;
}

bool CConnectionSybylMol2::FindSection(const char* marker)
{
    char line[LineBufferSize];
    while (ReadWholeLine(*this, line, LineBufferSize)) {
        StrToUpper(line);
        if (std::strstr(line, marker))
            return true;
        // A section of the next molecule is never this one's.
        if (std::strstr(line, MoleculeMarker))
            return false;
    }
    return false;
}

CError* CConnectionSybylMol2::ReadChosenMolecule()
{
    char name[LineBufferSize];
    if (!ReadWholeLine(*this, name, LineBufferSize))
        return Failure();
    const JFile::Position afterName = SavePosition();
    TrimRight(name);

    char line[LineBufferSize];
    int atomCount = 0;
    int bondCount = 0;
    const char* rest = ReadWholeLine(*this, line, LineBufferSize) ? ScanInt(line, &atomCount) : nullptr;
    if (!rest || atomCount < 1 || !ScanInt(rest, &bondCount) || bondCount < 0)
        return Failure();
    for (int i = 0; i < 4; ++i) {
        if (!ReadWholeLine(*this, line, LineBufferSize))
            return Failure();
    }
    if (CError* error = CheckCount(atomCount, Mol2AtomLineBytes, QLatin1String(Mol2FailureText)))
        return error;
    if (CError* error = CheckCount(bondCount, Mol2BondLineBytes, QLatin1String(Mol2FailureText)))
        return error;

    // The lines are read before the atoms are made, so that a count the file
    // does not hold allocates nothing.
    std::vector<AtomLine> atoms;
    std::vector<BondLine> bonds;
    RestorePosition(afterName);
    if (!FindSection("@<TRIPOS>ATOM"))
        return Failure();
    if (CError* error = ReadAtomLines(atomCount, &atoms))
        return error;
    RestorePosition(afterName);
    if (bondCount > 0) {
        if (!FindSection("@<TRIPOS>BOND"))
            return Failure();
        if (CError* error = ReadBondLines(bondCount, atomCount, &bonds))
            return error;
    }

    AppendResultData(1);
    ++m_StructureCount;
    CResultData* record = m_Records.back();
    record->title = QString::fromLatin1(name);
    CAtomList* list = record->atomList.get();
    list->Reset(atomCount);
    list->SetCoordinateSource(4);
    for (int i = 0; i < atomCount; ++i) {
        const AtomLine& atom = atoms[std::size_t(i)];
        list->AtomAt(i)->Set(atom.element, atom.position[0], atom.position[1], atom.position[2]);
    }
    // Setting an atom blanks its tag; views and editors find bond partners
    // by tag, so the list numbers its atoms again.
    list->RenumberTags();
    CBondCollector bondLists;
    for (const BondLine& bond : bonds) {
        CAtom* a = list->AtomAt(bond.first - 1);
        CAtom* b = list->AtomAt(bond.second - 1);
        bondLists.AddBondByOrder(a, b, bond.order, 0);
        bondLists.AddBondByOrder(b, a, bond.order, 0);
    }
    bondLists.Store();
    list->RemoveElement(0, false);
    list->SetAllOptFlags(true);
    return nullptr;
}

CError* CConnectionSybylMol2::ReadAtomLines(int count, std::vector<AtomLine>* atoms)
{
    const bool lonePairs = (m_OpenRequest.Flags() & LonePairsOption) != 0;
    char line[LineBufferSize];
    char name[LineBufferSize];
    char type[LineBufferSize];
    for (int i = 0; i < count; ++i) {
        if (!ReadWholeLine(*this, line, LineBufferSize))
            return Failure();
        int id = 0;
        const char* p = ScanInt(line, &id);
        p = p ? GetNextToken(p, name, sizeof(name), '\0') : nullptr;
        AtomLine atom { 0, { 0.0, 0.0, 0.0 } };
        for (int k = 0; p && k < 3; ++k) {
            p = ScanDouble(p, &atom.position[k]);
            if (p && !std::isfinite(atom.position[k]))
                p = nullptr;
        }
        if (!p || !GetNextToken(p, type, sizeof(type), '\0'))
            return Failure();
        bool unknown = false;
        atom.element = ElementOfMol2Atom(QByteArray(type), QByteArray(name), lonePairs, &unknown);
        if (atom.element < 0)
            return Failure();
        if (unknown)
            ++m_UnknownElementAtoms;
        atoms->push_back(atom);
    }
    return nullptr;
}

CError* CConnectionSybylMol2::ReadBondLines(int count, int atomCount, std::vector<BondLine>* bonds)
{
    char line[LineBufferSize];
    char type[LineBufferSize];
    for (int i = 0; i < count; ++i) {
        if (!ReadWholeLine(*this, line, LineBufferSize))
            return Failure();
        int id = 0;
        BondLine bond { 0, 0, 0.0 };
        const char* p = ScanInt(line, &id);
        p = p ? ScanInt(p, &bond.first) : nullptr;
        p = p ? ScanInt(p, &bond.second) : nullptr;
        if (!p || !GetNextToken(p, type, sizeof(type), '\0'))
            return Failure();
        // A bond must name two different atoms of the molecule.
        if (bond.first < 1 || bond.first > atomCount || bond.second < 1 || bond.second > atomCount
            || bond.first == bond.second)
            return Failure();
        bond.order = CBond::BondOrderForType(BondTypeOfText(type));
        bonds->push_back(bond);
    }
    return nullptr;
}
