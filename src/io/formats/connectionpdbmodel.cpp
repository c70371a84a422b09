// One model of a PDB file: its atom lines, header records, crystal cell and
// biological unit, then the residue and CONECT bonding.
#include "io/formats/connectionpdb.h"

#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/pdb/pdbresiduetypes.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Lookup goes by prefix and stops at the first match. The names padded with blanks need all six
// columns to agree, so "HET   " does not claim HETNAM, HETSYN or HETATM lines.
const char* const HeaderNames[] = {
    "HEADER", "CRYST1", "ORIGX1", "ORIGX2", "ORIGX3", "SCALE1", "SCALE2", "SCALE3", "MASTER", "END   ",
    "OBSLTE", "CAVEAT", "COMPND", "SOURCE", "KEYWDS", "EXPDTA", "AUTHOR", "REVDAT", "SPRSDE", "JRNL  ",
    "DBREF ", "SEQADV", "SEQRES", "MODRES", "HET   ", "HETNAM", "HETSYN", "FORMUL", "SSBOND", "LINK",
    "HYDBND", "SLTBRG", "CISPEP", "SITE  ", "MTRIX1", "MTRIX2", "MTRIX3", "TVECT", "MODEL ", "SIGATM",
    "ANISOU", "SIGUIJ", "TER   ", "CONECT", "ENDMDL",
};

bool LineStartsWith(const char* line, const char* word)
{
    return std::strncmp(line, word, std::strlen(word)) == 0;
}

// Looks only at the six record-name columns. The seventh byte stays zero, so the copy is
// terminated even when the line is shorter, and the word may stand anywhere within the six.
bool RecordNameContains(const char* line, const char* word)
{
    char head[7] = {};
    for (int i = 0; i < 6 && line[i]; ++i)
        head[i] = line[i];
    return std::strstr(head, word) != nullptr;
}

// The line test of both passes, so that atom positions agree.
bool IsAtomLine(const char* line)
{
    char head[7];
    int serial = 0;
    // The serial must scan as a number, and at least 50 characters are needed, which reaches into
    // the z field (columns 47-54). HETATM does not contain "ATOM", hence the second name test.
    return std::sscanf(line, "%6c%5d", head, &serial) == 2 && std::strlen(line) > 49
           && (RecordNameContains(line, "ATOM") || RecordNameContains(line, "HETA"));
}

bool IsModelLine(const char* line)
{
    char head[7];
    int serial = 0;
    // The width in %5d counts only after leading blanks are skipped, so "MODEL        1" still
    // gives its number. A MODEL line without a number is not recognised.
    return std::sscanf(line, "%6c%5d", head, &serial) == 2 && !IsAtomLine(line) && RecordNameContains(line, "MODEL");
}

// Hands a line to at most one store of the PDB data: each branch returns, and a line matching no
// name, such as an atom line, is dropped here.
void OfferHeaderLine(const char* line, CPDBData& data)
{
    const QString text = QString::fromLatin1(line);
    if (LineStartsWith(line, "REMARK")) {
        // REMARK 350 lines get a key of their own, apart from the other remarks; the longer prefix
        // has to be tested to tell them apart.
        data.AddHeaderLine(LineStartsWith(line, "REMARK 350") ? QStringLiteral("REMARK 350") : QStringLiteral("REMARK"),
                           text);
        return;
    }
    if (LineStartsWith(line, "TITLE ")) {
        data.AddTitleLine(text);
        return;
    }
    if (LineStartsWith(line, "HELIX ")) {
        data.AddHelixFromPDB(text);
        return;
    }
    if (LineStartsWith(line, "SHEET ")) {
        data.AddSheetStrandFromPDB(text);
        return;
    }
    if (LineStartsWith(line, "TURN ")) {
        data.AddTurnFromPDB(text);
        return;
    }
    for (const char* name : HeaderNames) {
        if (LineStartsWith(line, name)) {
            data.AddHeaderLine(QLatin1String(name), text);
            return;
        }
    }
}

// The field is the whole ten-character residue key, not just the residue name, and a match
// anywhere in it counts.
bool ContainsWaterName(const QString& residueField)
{
    return residueField.contains(QLatin1String("HOH"), Qt::CaseInsensitive)
           || residueField.contains(QLatin1String("WAT"), Qt::CaseInsensitive)
           || residueField.contains(QLatin1String("H2O"), Qt::CaseInsensitive);
}

// Reads the data, changes the layer and writes it back, so the atom's other ONIOM values survive.
void SetOniomLayer(CAtom* atom, int layer)
{
    CONIOMData oniom = atom->GetONIOMData();
    oniom.m_Layer = layer;
    atom->SetONIOMData(oniom);
}

const QString CrystalCaption = QStringLiteral("Parsing PDB File\n");

} // namespace

// Fills one record by reading the whole file again for one model. Lines outside MODEL blocks, such
// as the headers and CONECT records, are taken for whichever model is asked for. The steps after
// the loop depend on their order: symmetry copies, removal of atoms without an element, biological
// unit, layers, and bonds last, when the atom list is final.
CError* CConnectionPDB_V2::ReadModel(const Model& model, int modelNumber, bool hasModelLines, bool multiModel,
                                     CResultData* record)
{
    if (!record)
        return GenFatalMessage(QStringLiteral("Invalid atom list detected."), false);
    CAtomList* list = record->atomList.get();
    // One slot per atom line counted in the first pass. ReadAtomLine takes atomic number 0 as the
    // sign of a free slot.
    list->Reset(model.atomCount);
    list->SetCoordinateSource(4);
    record->pbcData.reset();
    CPDBData data;
    QHash<QString, int> residues; // the positions of data's residue keys
    Problems problems;
    int position = 0;
    int spaceGroup = 0;
    double scale[12] = {};
    bool scaleRead[3] = { false, false, false };
    int models = 0;
    bool skipping = false;
    int lineNumber = 0;
    char line[LineBufferSize];
    bool atEnd = false;
    Rewind();
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        ProcessEvents(++lineNumber);
        line[std::strcspn(line, "\r\n")] = '\0';
        if (hasModelLines && IsModelLine(line)) {
            // Models count from 1. For modelNumber 2, the first MODEL line makes the count 1 and
            // starts skipping, the second makes it 2 and reading resumes; a third would skip
            // again.
            skipping = ++models != modelNumber;
            if (skipping)
                continue;
        }
        // Only the end of a skipped model is swallowed. Skipping stops here so that lines after
        // the last model still reach this one.
        if (RecordNameContains(line, "ENDMDL") && skipping) {
            skipping = false;
            continue;
        }
        if (skipping)
            continue;
        // Comes before the parsing branches, so CRYST1 and SCALE lines are both kept as text and
        // evaluated.
        OfferHeaderLine(line, data);
        if (LineStartsWith(line, "CRYST1")) {
            ReadCrystalLine(line, record, spaceGroup);
        } else if (LineStartsWith(line, "SCALE1") || LineStartsWith(line, "SCALE2") || LineStartsWith(line, "SCALE3")) {
            // The prefix tests guarantee a digit from 1 to 3 here, so the row is 0 to 2.
            const int row = line[5] - '1';
            scaleRead[row] = ReadScaleLine(line, row, scale);
            // One unreadable SCALE row discards the cell read so far, as the warning announces;
            // BuildUnitCell then finds no cell and adds no copies.
            if (!scaleRead[row])
                record->pbcData.reset();
        } else if (IsAtomLine(line)) {
            if (CError* error = ReadAtomLine(line, list, data, residues, position, problems))
                return error;
        }
    }
    list->SetPDBData(data);

    QString title = data.TitleText(false).trimmed();
    // Without a title, the last HEADER line serves, less its six-column record name.
    if (title.isEmpty()) {
        const QStringList header = data.HeaderLines(QStringLiteral("HEADER"));
        if (!header.isEmpty())
            title = header.last().mid(6).trimmed();
    }
    if (multiModel)
        title += QLatin1Char('\n') + model.name;
    record->title = title;

    if (CError* error = ReportProblems(problems))
        return error;
    const bool haveScale = scaleRead[0] && scaleRead[1] && scaleRead[2];
    if (CError* error = BuildUnitCell(record, spaceGroup, scale, haveScale))
        return error;
    // Drops the slots left at element 0: unknown symbols, skipped water and rejected alternate
    // locations. This must precede the biological unit, which copies atoms by chain without
    // looking at their element.
    list->RemoveElement(0, false);
    BuildBiologicalUnit(list);
    int low = 0, medium = 0, high = 0;
    list->CountLayers(low, medium, high);
    // With fewer than 500 atoms and none in the high layer, all go to the high layer. A small
    // peptide made only of ATOM records would otherwise lie wholly in the low one.
    if (low > 0 && high == 0 && list->Count() < 500)
        list->SetAllLayers(CONIOMData::High);
    // Taken from the list, not from the local data, because BuildBiologicalUnit may have stored a
    // version extended for the added copies.
    const CPDBData& own = list->HasPDBData() ? list->GetPDBData() : CAtomList::SharedEmptyPDBData();
    own.BondResidues(list, (m_OpenRequest.Flags() & StandardBonding) != 0, true);
    return nullptr;
}

// Reads one atom line into the slot of the same position. Only unreadable coordinates return an
// error; other troubles are noted in problems and loading goes on.
CError* CConnectionPDB_V2::ReadAtomLine(const char* line, CAtomList* list, CPDBData& data,
                                        QHash<QString, int>& residues, int& position, Problems& problems)
{
    // A %c scan with a width writes no terminator, so each buffer is zeroed and one byte longer
    // than its field.
    char record[7] = {};
    char name[5] = {};
    char alternate = ' ';
    char residueField[11] = {};
    char element[3] = {};
    int serial = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    // Eight items reach through z. The element in columns 77-78 is a ninth and optional: on a
    // short line it stays empty and the atom name has to give the element.
    const int items = std::sscanf(line, "%6c%5d%*c%4c%c%10c%*3c%8lf%8lf%8lf%*22c%2c", record, &serial, name,
                                  &alternate, residueField, &x, &y, &z, element);
    // Advanced before any return, so that a rejected line still uses up its slot and later atoms
    // keep the positions counted in the first pass.
    ++position;
    // The coordinates from their own columns: a width-limited scan skips
    // the blanks in front of a number before it counts, so a short number
    // followed by one that fills its field ("   0.000 1000.000") would run
    // into the next field.
    double* const coordinates[3] = { &x, &y, &z };
    const std::size_t length = std::strlen(line);
    for (int k = 0; items >= 8 && k < 3; ++k) {
        char field[9] = {};
        // x starts at offset 30, y at 38 and z at 46. On a line of 50 characters z gets only the
        // four that are there.
        const std::size_t start = std::size_t(30 + 8 * k);
        if (start < length)
            std::memcpy(field, line + start, std::min<std::size_t>(8, length - start));
        char* end = nullptr;
        *coordinates[k] = std::strtod(field, &end);
        // An unmoved end pointer means a blank or non-numeric field. The finite test is needed
        // because strtod also accepts "nan" and "inf".
        if (end == field || !std::isfinite(*coordinates[k]))
            return GenFatalMessage(QStringLiteral("Parsing PDB File\nBad atomic data in PDB file:  load canceled"),
                                   true);
    }
    if (items < 8)
        return GenFatalMessage(QStringLiteral("Parsing PDB File\nBad atomic data in PDB file:  load canceled"), true);
    // Keeps AtomAt within the list when there are more atom lines than slots.
    if (position > list->Count()) {
        problems.duplicateTag = true;
        return nullptr;
    }
    // A location such as 'B' leaves its slot at element 0, to be removed later by ReadModel.
    if (alternate != ' ' && alternate != 'A' && alternate != 'a') {
        problems.alternateLocation = true;
        return nullptr;
    }
    CAtom* atom = list->AtomAt(position - 1);
    if (atom->AtomicNumber() != 0) {
        problems.duplicateTag = true;
        return nullptr;
    }
    // The key spans columns 18-27, thus residue name, chain, number and insertion code, so equal
    // names at different places in a chain stay separate residues.
    const QString residueKey = QString::fromLatin1(residueField, 10);
    const QString residueName = residueKey.left(3);
    int atomicNumber = ElementOfAtomLine(element, name, residueName);
    if (atomicNumber == 0)
        problems.badSymbol = true;
    // Comes after the symbol check, so water left out on request raises no bad-symbol warning.
    // Only its oxygen and hydrogen are zeroed.
    if ((m_OpenRequest.Flags() & SkipWater) && (atomicNumber == 8 || atomicNumber == 1)
        && ContainsWaterName(residueKey))
        atomicNumber = 0;
    atom->SetAtomicNumber(atomicNumber);
    atom->SetBondOptFlag(1);
    if (position >= 2)
        atom->SetAngleOptFlag(1);
    if (position >= 3)
        atom->SetDihedralOptFlag(1);
    const bool standard = RecordNameContains(record, "ATOM") || ResidueTypeFromName(residueName) == 21;
    SetOniomLayer(atom, standard ? CONIOMData::Low : CONIOMData::High);
    atom->SetPosition(x, y, z);

    // The residue table by an index of its keys: a search per atom would cost
    // the square of the atom count on big structures.
    auto found = residues.constFind(residueKey);
    if (found == residues.constEnd()) {
        // The count before appending is the index the new residue will get; inserting after
        // AppendResidue would put every index one too high.
        found = residues.insert(residueKey, data.ResidueCount());
        data.AppendResidue(residueKey);
    }
    CPDBAtomData pdb;
    pdb.m_AtomName = QString::fromLatin1(name, 4);
    pdb.SetSerialNumber(serial);
    // Stored counting from 1, so the first residue, at table position 0, gets 1.
    pdb.m_ResidueIndex = found.value() + 1;
    pdb.SetResidueFromText(residueKey);
    atom->SetPDBData(pdb);
    return nullptr;
}

// Sets the record's cell and the space group only when the whole line is usable. Each failure
// warns and returns before the cell is handed over, so no half-built cell is stored.
void CConnectionPDB_V2::ReadCrystalLine(const char* line, CResultData* record, int& spaceGroup)
{
    double values[6] = {};
    const int numbers = std::sscanf(line, "%*6c%9lf%9lf%9lf%7lf%7lf%7lf", &values[0], &values[1], &values[2],
                                    &values[3], &values[4], &values[5]);
    // The space-group symbol fills columns 56-66 ("P 21 21 21" reaches
    // column 65); a line whose trailing blanks were cut may end inside them.
    const std::size_t length = std::strlen(line);
    const bool hasSymbolField = length > 55;
    const QByteArray symbolField = hasSymbolField ? QByteArray(line + 55, int(std::min<std::size_t>(length - 55, 11)))
                                                  : QByteArray();
    // Lengths of 1 and angles of 90 are what PDB files carry when there is no crystal. Testing
    // this before validity lets such a line pass without a warning.
    bool placeholder = numbers == 6;
    for (int i = 0; placeholder && i < 6; ++i)
        placeholder = CMathUtil::IsEqual(values[i], i < 3 ? 1.0 : 90.0, 1e-11);
    if (placeholder)
        return;
    auto cell = std::make_unique<CPBCData>();
    bool valid = numbers == 6 && hasSymbolField;
    if (valid) {
        cell->SetLatticeDimension(3, false);
        for (int i = 0; i < 3; ++i)
            valid = cell->SetCellLength(i, values[i], false, false) && valid;
        for (int i = 0; i < 3; ++i)
            cell->SetCellAngle(i, values[i + 3], false, false);
        valid = valid && cell->UpdateCell(4, false);
    }
    if (!valid) {
        report_warning_mb(CrystalCaption,
                          QStringLiteral("Invalid crystal data line (CRYST1 ...)\nCrystal data will be ignored"), 1);
        return;
    }
    const QString symbol = QString::fromLatin1(symbolField).trimmed();
    if (symbol.isEmpty()) {
        report_warning_mb(
            CrystalCaption,
            QStringLiteral("No space group symbol on crystal data line (CRYST1 ...)\nCrystal data will be ignored"), 1);
        return;
    }
    if (!cell->SetActiveSpaceGroupBySymbol(symbol, 3, false) && !cell->SetActiveSpaceGroupBySymbol(symbol, 2, false)) {
        report_warning_mb(CrystalCaption,
                          QStringLiteral("Invalid space group symbol on crystal data line (CRYST1 ...)\n"
                                         "Crystal data will be ignored"),
                          1);
        return;
    }
    spaceGroup = cell->ActiveSpaceGroup(3);
    cell->SetActivePossibleSpaceGroupByNumber(spaceGroup, false, 3);
    record->pbcData = std::move(cell);
}

// Scans into a local array first, so a bad line leaves the row in scale untouched. Row 1, for
// example, fills elements 4 to 7: three matrix terms, then the shift.
bool CConnectionPDB_V2::ReadScaleLine(const char* line, int row, double* scale)
{
    double values[4] = {};
    if (std::sscanf(line, "%*10c%lf%lf%lf%lf", &values[0], &values[1], &values[2], &values[3]) == 4) {
        for (int i = 0; i < 4; ++i)
            scale[4 * row + i] = values[i];
        return true;
    }
    report_warning_mb(CrystalCaption,
                      QStringLiteral("Invalid crystal data line (SCALE%1 ...)\nCrystal data will be ignored").arg(row + 1),
                      1);
    return false;
}

CError* CConnectionPDB_V2::ReportProblems(const Problems& problems)
{
    struct Kind
    {
        bool noted;
        const char* warning;
        const char* fatal;
    };
    const Kind kinds[] = {
        { problems.badSymbol, "Bad atomic symbol(s) specified in PDB file.  Atom(s) will be ignored.",
          "Parsing PDB File\nBad atomic symbol(s) specified in PDB file.  User cancelled load." },
        { problems.alternateLocation, "Alternate atom location specified in PDB file.  Will keep only the 'A' atom.",
          "Parsing PDB File\nUndesired alternate atom location specified in PDB file:  user cancels load" },
        { problems.duplicateTag, "Two atoms with duplicate tags specified in PDB file.  Will keep only the first atom.",
          "Parsing PDB File\nTwo atoms with duplicate tags specified in PDB file:  user cancels load" },
    };
    for (const Kind& kind : kinds) {
        // The box appears only for problems that were noted, and the first cancel ends the load
        // without asking about the rest.
        if (kind.noted && report_warning_mb(QStringLiteral("Parsing PDB File"), QLatin1String(kind.warning), 3)
                              == MessageBoxCancel)
            return GenFatalMessage(QLatin1String(kind.fatal), true);
    }
    return nullptr;
}

// Without the unit-cell option the cell is dropped and the atoms stay as read. With it, each atom
// moves to its first equivalent position and the other positions become new atoms.
CError* CConnectionPDB_V2::BuildUnitCell(CResultData* record, int spaceGroup, const double* scale, bool haveScale)
{
    Q_UNUSED(spaceGroup);
    if (!(m_OpenRequest.Flags() & LoadUnitCell)) {
        record->pbcData.reset();
        return nullptr;
    }
    CPBCData* cell = record->pbcData.get();
    if (!cell)
        return nullptr;
    cell->UpdateCell(4, false);
    const CSpaceGroup* group = cell->ActiveSpaceGroupRecord(3);
    if (!group)
        return GenFatalMessage(QStringLiteral("Parsing PDB File\nUnknown space group"), true);
    CAtomList* list = record->atomList.get();
    // Fixed before the loop, since the copies are appended to the same list and must not be
    // expanded themselves.
    const int count = list->Count();
    std::vector<CSpaceGroup::Point> images;
    std::vector<int> operations;
    for (int i = 0; i < count; ++i) {
        CAtom* atom = list->AtomAt(i);
        if (atom->AtomicNumber() == 0)
            continue;
        const double* p = atom->Position();
        double f[3];
        if (haveScale) {
            // The file's own SCALE matrix takes precedence over the cell's conversion. With a row
            // of 0.02 0 0 0, an x of 10 becomes the fraction 0.2.
            for (int r = 0; r < 3; ++r)
                f[r] = scale[4 * r] * p[0] + scale[4 * r + 1] * p[1] + scale[4 * r + 2] * p[2] + scale[4 * r + 3];
        } else {
            cell->CartesianToFractional(p, f, false);
        }
        if (group->EquivalentPositions(f, &images, true, &operations, 0.01, 0) == 0)
            continue;
        double cartesian[3];
        cell->FractionalToCartesian(images[0].data(), cartesian, false);
        atom->SetPosition(cartesian);
        // Image 0 is the atom itself, already moved, so copies start at 1. Four images, as for a
        // general position in P 21 21 21, add three atoms.
        for (std::size_t j = 1; j < images.size(); ++j) {
            cell->FractionalToCartesian(images[j].data(), cartesian, false);
            auto* copy = new CAtom(atom->AtomicNumber(), cartesian[0], cartesian[1], cartesian[2]);
            CSymmetryOrigin origin;
            origin.m_FirstSource = atom;
            origin.m_FirstOperation = operations[j];
            origin.m_FirstImage = int(j);
            copy->SetSymmetryOrigin(origin);
            SetOniomLayer(copy, atom->GetONIOMData().m_Layer);
            list->AddAtom(copy, false, false);
        }
    }
    return nullptr;
}

// Copies each chain named by a matrix, moves the copy and gives it the new chain identifier. Atoms
// without PDB data are passed over, and BuildUnitCell gives its copies none.
void CConnectionPDB_V2::BuildBiologicalUnit(CAtomList* list)
{
    CPDBData data = list->HasPDBData() ? list->GetPDBData() : CPDBData();
    const bool wanted = (m_OpenRequest.Flags() & LoadBiologicalUnit) != 0;
    data.ReadBioMatrices(wanted);
    list->SetPDBData(data);
    if (!wanted || data.BioMatrixCount() == 0)
        return;
    // Taken once for all matrices, so a copy is never copied again, even if its new chain is the
    // source chain of a later matrix.
    const int count = list->Count();
    for (int t = 0; t < data.BioMatrixCount(); ++t) {
        char newChain = 0;
        char sourceChain = 0;
        double m[12];
        data.GetBioMatrix(t, &newChain, &sourceChain, m);
        for (int i = 0; i < count; ++i) {
            const CAtom* atom = list->AtomAt(i);
            if (!atom->HasPDBData() || atom->GetPDBData().m_ChainID != sourceChain)
                continue;
            const double* p = atom->Position();
            // The twelve numbers are three rows of four, the shift last. Rows -1 0 0 0, 0 -1 0 0
            // and 0 0 1 0 take (3, 4, 5) to (-3, -4, 5).
            auto* copy = new CAtom(atom->AtomicNumber(), m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3],
                                   m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7],
                                   m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]);
            SetOniomLayer(copy, atom->GetONIOMData().m_Layer);
            CPDBAtomData pdb = atom->GetPDBData();
            pdb.m_ChainID = newChain;
            pdb.m_BioUnitOperation = t;
            pdb.m_SourceChainID = sourceChain;
            copy->SetPDBData(pdb);
            list->AddAtom(copy, false, false);
        }
    }
    // Runs once all copies are in the list; the result must be stored again because data is a
    // local copy.
    data.ReplicateForBioUnit(list);
    list->SetPDBData(data);
}
