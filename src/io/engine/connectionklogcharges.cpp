// Population analyses of an engine log: the atomic charges of one analysis
// into the atoms of the current record, and the orbital symmetries and
// eigenvalues into its orbital lists.
#include "io/engine/connectionklog.h"

#include "dialogs/orbitals/molist.h"
#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "utils/core/trace.h"
#include "utils/text/stringutil.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

#include <cstdio>
#include <cstring>

namespace {

// Reads population data of a log into the current record: atomic charges into its atoms, orbital
// symmetries and energies into its alpha and beta lists. Parse_Duvar_Charges recognises the
// analysis by the table heading; the kind found there selects the lines to skip, the column
// layout, the charge slot of the atoms and the flag of the record. Parse_MOData works separately:
// it looks for the first orbital line in its partition, gathers labels and energies in two columns
// and builds the lists at the end. It needs the basis size and electron counts in the record
// beforehand.
struct ChargeKind
{
    int kind;
    const char* name;
    // Unused places are null and IsHeading passes over them. A text may stand anywhere in the
    // line.
    const char* headings[4];
    // Lines between the heading and the first atom row; a wrong number here makes the first row
    // fail the check of its atom number.
    int skipped;
};

// Older engines head the tables "... atomic charges:", current ones
// "Mulliken charges:" (with spin densities for an open shell) and "APT
// charges:"; the tables "... with hydrogens summed into heavy atoms:" are
// other ones.
const ChargeKind ChargeKinds[] = {
    { 0,
      "Mulliken",
      { "Total atomic charges:", "Mulliken atomic charges:", "Mulliken charges:",
        "Mulliken charges and spin densities:" },
      1 },
    { 1, "APT", { "APT atomic charges:", "APT charges:", nullptr, nullptr }, 1 },
    { 2, "ESP", { "Charges from ESP fit", nullptr, nullptr, nullptr }, 2 },
    { 3, "NBO", { "Summary of Natural Population Analysis:", nullptr, nullptr, nullptr }, 4 },
    { 4, "AIM", { nullptr, nullptr, nullptr, nullptr }, 2 },
};

bool IsHeading(const ChargeKind& kind, const char* line)
{
    // This kind has no heading text of its own; its table is known by three column titles that
    // must stand in one line.
    if (kind.kind == 4)
        return std::strstr(line, "Attr.") && std::strstr(line, "Number of electrons") && std::strstr(line, "Charge");
    for (const char* heading : kind.headings) {
        if (heading && std::strstr(line, heading))
            return true;
    }
    return false;
}

// Atom number and charge of a table line in the kind's layout.
bool ScanChargeLine(int kind, const char* line, int* number, double* charge)
{
    // Suppressed columns do not count in the result, so 2 means that both number and charge were
    // read. Kind 3 takes "O 1 -0.96", kind 4 skips two reals after the number, and the others take
    // "1 O -0.78". Further columns, such as spin densities, are ignored.
    switch (kind) {
    case 3:
        return std::sscanf(line, "%*s%d%lf", number, charge) == 2;
    case 4:
        return std::sscanf(line, "%d%*f%*f%lf", number, charge) == 2;
    default:
        return std::sscanf(line, "%d %*s %lf", number, charge) == 2;
    }
}

void SetRecordFlag(CResultData* record, int kind, bool value)
{
    switch (kind) {
    case 0: record->hasMullikenCharges = value; break;
    case 1: record->hasAPTCharges = value; break;
    case 2: record->hasESPCharges = value; break;
    case 3: record->hasNBOCharges = value; break;
    case 4: record->hasAIMCharges = value; break;
    default: break;
    }
}

// Orbital values collected before the lists are made, so that a list never
// holds more entries than values read (and never more than the basis).
struct OrbitalColumn
{
    // Entry i here and entry i of energies describe the same orbital. The lengths may differ until
    // makeList settles them.
    QStringList labels;
    std::vector<double> energies;
};

} // namespace

// Walks the atom list and the table rows in step. If a row fails midway, the atoms before it keep
// their new charges, and the cleared record flag is what marks the set as incomplete.
CError* CConnectionKLOG::Parse_Duvar_Charges(const JFile::Position& marker)
{
    CDuvarResultData* record = DuvarResultData();
    RestorePosition(marker);
    char line[LineBufferSize];
    bool atEnd = false;
    const ChargeKind* kind = nullptr;
    bool failed = false;
    while (!kind && ReadLine(LineBufferSize, line, &atEnd)) {
        for (const ChargeKind& candidate : ChargeKinds) {
            if (IsHeading(candidate, line)) {
                kind = &candidate;
                break;
            }
        }
    }
    // The order of the two tests matters: without a heading kind is null and must not be followed.
    failed = !kind || !SkipLines(kind->skipped, true);
    CAtomList* list = record->atomList.get();
    if (!failed && (!list || list->Count() == 0)) {
        qCDebug(VelorixTrace, "Parse_Duvar_Charges:  Atomlist not initialized");
        failed = true;
    }
    for (int i = 0, k = 0; !failed && i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        CMMData data = atom->GetMMData();
        // Atoms of number 110 have no row in the table. They get charge 0 and use up no line.
        if (atom->AtomicNumber() == 110) {
            data.SetCharge(kind->kind, 0.0);
            atom->SetMMData(data);
            continue;
        }
        // k is the row number expected next, counted without atoms of number 110. In a list of O,
        // a 110 atom and H, the H has i = 2 but must match row 2. Any other number means that
        // table and atoms are out of step.
        ++k;
        bool read = false;
        while ((read = ReadLine(LineBufferSize, line, &atEnd)) && IsBlank(line)) {
        }
        int number = 0;
        double charge = 0.0;
        if (!read || !ScanChargeLine(kind->kind, line, &number, &charge) || number != k) {
            failed = true;
            break;
        }
        data.SetCharge(kind->kind, charge);
        atom->SetMMData(data);
    }
    if (kind)
        SetRecordFlag(record, kind->kind, !failed);
    if (!failed && kind)
        return nullptr;
    CError* warning = GenWarningMessage(
        QStringLiteral("Error reading %1 atomic charge data").arg(QLatin1String(kind ? kind->name : "Unidentified")),
        true);
    warning->SetSource(QStringLiteral("ConnectionKLOG::Parse_Duvar_Charges()"));
    return warning;
}

// Finds the section first, then reads the symmetry labels, if present, and the energies. Finding
// neither leaves the record's lists as they were, whereas the end of the file inside a section
// discards both lists.
CError* CConnectionKLOG::Parse_MOData(const LogPartition& partition, const JFile::Position& marker)
{
    CDuvarResultData* record = DuvarResultData();
    // Upper limit for the labels and energies accepted per spin; surplus entries are dropped.
    const int basis = record ? record->numBasisFunctions : 0;
    const auto warn = [&](const char* text) {
        record->alphaMOs.reset();
        record->betaMOs.reset();
        CError* warning = GenWarningMessage(QLatin1String(text), true);
        warning->SetSource(QStringLiteral("ConnectionKLOG::Parse_MOData()"));
        return warning;
    };
    if (!record || basis <= 0 || record->numAlphaElectrons + record->numBetaElectrons < 1)
        return warn("Uninitialized Geometry or missing electronic information");

    char line[LineBufferSize];
    bool atEnd = false;
    RestorePosition(marker);
    bool symmetries = false;
    bool eigenvalues = false;
    JFile::Position sectionStart;
    while (Before(SavePosition(), partition)) {
        // Kept from before the line is read, so that the section loops below see the heading or
        // the first row of energies again.
        sectionStart = SavePosition();
        if (!ReadLine(LineBufferSize, line, &atEnd))
            break;
        Trim(line);
        StripLineEnd(line);
        StrToLower(line);
        if (std::strstr(line, "alpha orbitals:") || std::strstr(line, "beta  orbitals:")
            || std::strstr(line, "orbital symmetries:")) {
            symmetries = true;
            break;
        }
        if (std::strstr(line, "occ. eigenvalues --")) {
            eigenvalues = true;
            break;
        }
        // These lines belong to later parts of the output, so the search stops there instead of
        // running on to the end of the partition.
        if (std::strstr(line, "condensed to atoms") || std::strstr(line, "electronic spatial extent")
            || std::strstr(line, "charges"))
            break;
    }
    if (!symmetries && !eigenvalues)
        return nullptr;

    OrbitalColumn alpha;
    OrbitalColumn beta;
    bool unrestricted = false;
    RestorePosition(sectionStart);
    if (symmetries) {
        // Labels count as alpha until a beta heading appears, which covers closed shells, where no
        // spin heading is printed.
        OrbitalColumn* selected = &alpha;
        for (;;) {
            const JFile::Position before = SavePosition();
            if (!Before(before, partition))
                break;
            if (!ReadLine(LineBufferSize, line, &atEnd))
                return warn("Unexpected end of file");
            Trim(line);
            StripLineEnd(line);
            StrToLower(line);
            if (std::strstr(line, "eigenvalues --")) {
                // The first line of energies is given back, because the loop for the energies has
                // to read it itself.
                RestorePosition(before);
                eigenvalues = true;
                break;
            }
            if (std::strstr(line, "orbital symmetries:") || std::strstr(line, "the electronic state is"))
                continue;
            if (std::strstr(line, "alpha orbitals:")) {
                selected = &alpha;
                selected->labels.clear();
                continue;
            }
            if (std::strstr(line, "beta  orbitals:")) {
                selected = &beta;
                selected->labels.clear();
                unrestricted = true;
                continue;
            }
            // Takes "occupied (a1) (b2)" apart into "a1" and "b2". The line was put in lower case
            // before, so the stored labels are lower case too.
            QString text = QString::fromLatin1(line);
            text.replace(QLatin1String("occupied"), QLatin1String(" ")).replace(QLatin1String("virtual"),
                                                                                  QLatin1String(" "));
            text.replace(QLatin1Char('('), QLatin1Char(' ')).replace(QLatin1Char(')'), QLatin1Char(' '));
            for (const QString& label : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (selected->labels.size() < basis)
                    selected->labels.append(label);
            }
        }
    }
    if (eigenvalues) {
        OrbitalColumn* selected = &alpha;
        selected->energies.clear();
        for (;;) {
            const JFile::Position before = SavePosition();
            if (!Before(before, partition))
                break;
            if (!ReadLine(LineBufferSize, line, &atEnd))
                return warn("Unexpected end of file");
            // Tested before the line is put in lower case, so the capital letters count. The first
            // line without either word ends the table and is given back.
            if (!std::strstr(line, "Alpha") && !std::strstr(line, "Beta")) {
                RestorePosition(before);
                break;
            }
            StrToLower(line);
            // The change to beta happens once, at the first beta line; later ones add to the same
            // column.
            if (selected == &alpha && std::strstr(line, "beta")) {
                selected = &beta;
                selected->energies.clear();
                unrestricted = true;
            }
            QString text = QString::fromLatin1(line);
            for (const char* heading : { "alpha  occ. eigenvalues --", "alpha virt. eigenvalues --",
                                         "beta  occ. eigenvalues --", "beta virt. eigenvalues --" })
                text.replace(QLatin1String(heading), QLatin1String(" "));
            // Negative values may touch the previous one: "-10.1-10.2".
            text.replace(QLatin1Char('-'), QLatin1String(" -"));
            // A field is stored only if the whole of it is a number, so leftover words do not
            // become energies.
            for (const QString& field : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                double value = 0.0;
                const QByteArray bytes = field.toLatin1();
                const char* end = ScanDouble(bytes.constData(), &value);
                if (end && *end == '\0' && int(selected->energies.size()) < basis)
                    selected->energies.push_back(value);
            }
        }
    }

    const int na = int(alpha.energies.size());
    const int nb = int(beta.energies.size());
    // A section without usable content also clears lists from an earlier reading.
    if (na == 0 && nb == 0 && alpha.labels.isEmpty() && beta.labels.isEmpty()) {
        record->alphaMOs.reset();
        record->betaMOs.reset();
        return nullptr;
    }
    const auto makeList = [basis](const OrbitalColumn& column, int occupied, int occupation) {
        const int read = int(column.energies.size());
        // Labels without an energy are dropped: with a basis of 13, 13 labels and 10 energies the
        // list has 10 entries. When all energies are there, the labels cannot exceed them, since
        // both are limited to the basis size.
        int count = std::max(read, int(column.labels.size()));
        if (read < basis)
            count = read;
        auto list = std::make_unique<CMOList>(count, 1);
        for (int i = 0; i < count; ++i) {
            if (i < column.labels.size())
                list->SetSymmetry(i, column.labels[i]);
            if (i < read)
                list->SetEnergy(i, column.energies[std::size_t(i)]);
            if (i < occupied)
                list->SetOccupation(i, occupation);
        }
        return list;
    };
    // Any beta heading or beta energy line leads to two lists with single occupation, filled from
    // the front by their own electron counts. Otherwise one list carries double occupation: with
    // five alpha electrons, its first five entries are marked.
    if (unrestricted) {
        record->alphaMOs = makeList(alpha, record->numAlphaElectrons, CMOList::Single);
        record->betaMOs = makeList(beta, record->numBetaElectrons, CMOList::Single);
    } else {
        record->alphaMOs = makeList(alpha, record->numAlphaElectrons, CMOList::Double);
        record->betaMOs.reset();
    }
    return nullptr;
}
