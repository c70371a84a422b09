// Reading MDL Mol, SD and RXN files: the molecule blocks' name, counts, atom
// and bond lines in their fixed columns. An SD file is indexed first, so that
// only the molecules the user picks are parsed.
#include "io/formats/connectionmdlmol.h"

#include "dialogs/common/selectfromlist.h"
#include "io/connection/moleculeindex.h"
#include "io/results/resultdata.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/bondcollector.h"
#include "utils/text/stringutil.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char* const MdlFailureText = "Failure reading molecule(s) from MDL file";

// Smallest atom line: three ten-column coordinates and a one-letter symbol;
// smallest bond line: two atom numbers and a type digit.
constexpr qint64 MdlAtomLineBytes = 31;
constexpr qint64 MdlBondLineBytes = 7;
// Smallest molecule of a reaction: "$mol", three header lines, a counts
// line and one atom line.
constexpr qint64 ReactionMoleculeBytes = 5 + 3 + 5 + MdlAtomLineBytes;

// The columns start .. start + width - 1 (0-based) of a line without its
// line end, zero-terminated in field; false when the line ends before them.
bool ColumnField(const char* line, int start, int width, char* field)
{
    const int length = int(std::strlen(line));
    if (start >= length)
        return false;
    const int taken = std::min(width, length - start);
    std::memcpy(field, line + start, std::size_t(taken));
    field[taken] = '\0';
    return true;
}

// A three-column number, read as "%d" reads it.
bool IntColumn(const char* line, int start, int* value)
{
    char field[4];
    return ColumnField(line, start, 3, field) && ScanInt(field, value);
}

// A ten-column coordinate, read as "%lf" reads it; infinite values are no
// coordinates.
bool CoordinateColumn(const char* line, int start, double* value)
{
    char field[11];
    return ColumnField(line, start, 10, field) && ScanDouble(field, value) && std::isfinite(*value);
}

// The bond order of an MDL bond type; 0 for a type outside the table.
double OrderOfBondType(int type)
{
    switch (type) {
    case 1:
    case 6:
    case 8:
        return 1.0;
    case 2:
    case 7:
        return 2.0;
    case 3:
        return 3.0;
    case 4:
    case 5:
        return 1.5;
    case 9:
        return 0.5;
    default:
        return 0.0;
    }
}

bool IsKeyword(char* line, const char* keyword)
{
    TrimRight(line);
    return std::strlen(line) == 4 && QByteArray(line).toLower() == keyword;
}

} // namespace

CConnectionMDLMol::CConnectionMDLMol(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnection(path, request, warnUnfinished)
{
    m_FileType = FileTypeCode;
    CConnectionMDLMol::ReadFile();
}

CConnectionMDLMol::~CConnectionMDLMol() = default;

CError* CConnectionMDLMol::ReadFile()
{
    return ReadSingleMoleculeFile([this] { return ReadMolecule(); }, QStringLiteral("CConnectionMDLMol::ReadFile()"));
}

CError* CConnectionMDLMol::ReadMolecule()
{
    char line[LineBufferSize];
    CError* error = nullptr;
    if (!ReadWholeLine(*this, line, LineBufferSize))
        error = Failure();
    else if (IsKeyword(line, "$rxn"))
        error = ReadReaction();
    else
        error = ReadChosenMolecules(QString::fromLatin1(line));
    if (error)
        error->SetSource(QStringLiteral("CConnectionMDLMol::ReadMolecule()"));
    return error;
}

CError* CConnectionMDLMol::Failure()
{
    return GenFatalMessage(QLatin1String(MdlFailureText), true);
}

CError* CConnectionMDLMol::ReadReaction()
{
    char line[LineBufferSize];
    for (int header = 2; header <= 5; ++header) {
        if (!ReadWholeLine(*this, line, LineBufferSize))
            return Failure();
    }
    TrimRight(line);
    int reactants = 0;
    int products = 0;
    if (!IntColumn(line, 0, &reactants) || !IntColumn(line, 3, &products) || reactants < 0 || products < 0
        || reactants + products <= 0)
        return Failure();
    if (CError* error = CheckCount(reactants + products, ReactionMoleculeBytes, QLatin1String(MdlFailureText)))
        return error;
    m_RecordCount = m_StructureCount = reactants + products;
    if (CError* error = AllocateResultData())
        return error;
    for (int r = 0; r < m_StructureCount; ++r) {
        // The header is followed by "$mol" at once; a molecule's property
        // lines (its "M  END" at least) lie between it and the next one.
        bool found = false;
        do
            found = ReadWholeLine(*this, line, LineBufferSize) && IsKeyword(line, "$mol");
        while (!found && r > 0 && !File()->atEnd());
        if (!found || !ReadWholeLine(*this, line, LineBufferSize))
            return Failure();
        if (CError* error = ReadMoleculeBlock(m_Records[std::size_t(r)], line))
            return error;
    }
    return nullptr;
}

CError* CConnectionMDLMol::ReadChosenMolecules(const QString& firstName)
{
    const CMoleculeIndex index = IndexSDMolecules(m_FilePath, firstName);
    std::vector<int> chosen { 0 };
    if (index.Count() > 1) {
        const QString prompt = QStringLiteral("The MDL File:  \"") + FileName(true)
            + QStringLiteral(
                "\" contains %1 molecules.\n\nPlease specify which molecules you would like to load.")
                  .arg(index.Count());
        CSelectFromList window(true, QStringLiteral("Reading MDL SDF File"), prompt, index.names,
            QStringLiteral("molecule"), false);
        window.SetTargetIndex(1);
        const bool accepted = window.exec();
        chosen = window.GetSelectedIndices();
        if (!accepted || chosen.empty())
            return GenCancelMessage(QStringLiteral("Canceled reading molecule(s) from MDL file"));
        SetLoadTarget(window.GetTargetIndex());
    }

    m_RecordCount = m_StructureCount = 1;
    if (CError* error = AllocateResultData())
        return error;
    char line[LineBufferSize];
    for (std::size_t r = 0; r < chosen.size(); ++r) {
        if (chosen[r] < 0 || chosen[r] >= index.Count())
            return Failure();
        // Records are made one at a time, as their molecules are reached.
        if (r > 0) {
            AppendResultData(1);
            ++m_StructureCount;
        }
        if (!RestorePosition(index.starts[std::size_t(chosen[r])])
            || !ReadWholeLine(*this, line, LineBufferSize))
            return Failure();
        if (CError* error = ReadMoleculeBlock(m_Records[r], line))
            return error;
    }
    return nullptr;
}

CError* CConnectionMDLMol::ReadMoleculeBlock(CResultData* record, char* line)
{
    // Every name line loses its line end and trailing blanks, so that a
    // title saved again does not push the header down a line.
    TrimRight(line);
    record->title = QString::fromLatin1(line);

    char text[LineBufferSize];
    if (!ReadWholeLine(*this, text, LineBufferSize) || !ReadWholeLine(*this, text, LineBufferSize)
        || !ReadWholeLine(*this, text, LineBufferSize))
        return Failure();
    TrimRight(text);
    int atoms = 0;
    int bonds = 0;
    if (!IntColumn(text, 0, &atoms) || !IntColumn(text, 3, &bonds) || atoms < 1)
        return Failure();
    const qint64 bytesNeeded = atoms * MdlAtomLineBytes + std::max(bonds, 0) * MdlBondLineBytes;
    if (CError* error = CheckCount(bytesNeeded, 1, QLatin1String(MdlFailureText)))
        return error;

    CAtomList* list = record->atomList.get();
    list->Reset(atoms);
    for (int i = 0; i < atoms; ++i) {
        if (!ReadWholeLine(*this, text, LineBufferSize))
            return Failure();
        TrimRight(text);
        double position[3];
        for (int k = 0; k < 3; ++k) {
            if (!CoordinateColumn(text, 10 * k, &position[k]))
                return Failure();
        }
        char symbol[LineBufferSize];
        symbol[0] = '\0';
        if (std::strlen(text) > 30)
            GetNextToken(text + 30, symbol, sizeof(symbol), '\0');
        const int element = symbol[0] ? AtomicNumberFromSymbol(symbol) : 0;
        if (element <= 0)
            return Failure();
        list->AtomAt(i)->Set(element, position[0], position[1], position[2]);
    }
    // Setting an atom blanks its tag; views and editors find bond partners
    // by tag, so the list numbers its atoms again.
    list->RenumberTags();

    CBondCollector bondLists; // stores what was read however the block ends
    for (int i = 0; i < bonds; ++i) {
        if (!ReadWholeLine(*this, text, LineBufferSize))
            return Failure();
        TrimRight(text);
        int first = 0;
        int second = 0;
        int type = 0;
        if (!IntColumn(text, 0, &first) || !IntColumn(text, 3, &second) || !IntColumn(text, 6, &type))
            return Failure();
        const double order = OrderOfBondType(type);
        if (first < 1 || first > atoms || second < 1 || second > atoms || first == second || order == 0.0)
            return Failure();
        CAtom* a = list->AtomAt(first - 1);
        CAtom* b = list->AtomAt(second - 1);
        bondLists.AddBondByOrder(a, b, order, 0);
        bondLists.AddBondByOrder(b, a, order, 0);
    }
    bondLists.Store();
    list->SetCoordinateSource(4);
    list->SetAllOptFlags(true);
    return nullptr;
}
