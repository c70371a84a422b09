// The result block of a structure in an output listing: the section titles
// that pick a section reader, the short sections read in place (dipole, CI
// orbitals, eigenstate, point group, end of job), the summary lines, and the
// atomic charges.
#include "io/orlex/connectionolxout.h"

#include "io/results/orlexresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "utils/core/trace.h"
#include "utils/math/mathutil.h"
#include "utils/text/markerset.h"
#include "utils/text/stringutil.h"

#include <QtDebug>

#include <cstdio>
#include <cstring>

namespace {

bool ResultHas(const char* line, const char* text)
{
    return std::strstr(line, text) != nullptr;
}

// Every section title of the result block holds one of these; a line with
// none of them, and none of the summary texts, changes nothing.
const CMarkerSet& ResultSectionMarkers()
{
    // Built once, on first use. A new section in Parse_Result needs its title here too, or the
    // line is skipped before the chain of tests sees it, unless the summary test lets it through.
    static const CMarkerSet markers({ "NET ATOMIC CHARGES", "ELECTROSTATIC POTENTIAL CHARGES",
                                      "MULLIKEN POPULATIONS AND CHARGES", "EIGENVECTORS", "EIGENVALUES",
                                      "DIPOLE (DEBYE)", "CI-ACTIVE MOS SPECIFIED BY", "THE EIGENSTATE SELECTED IS NO",
                                      "AND OSC. STRENGTHS FROM STATE", "MOLECULAR POINT GROUP", "NC:NB:NA:I ",
                                      "CARTESIAN X", "TO RESTART,", "FULL COMPUTATION TIME",
                                      "CALCULATION TERMINATED AT THIS POINT", "BOND ORDERS AND VALENCIES" });
    return markers;
}

// A title of averaged potential charges is not taken for a charge table. The three titles here
// have to match those GetOrlexCharges looks for.
bool ResultIsChargeTitle(const char* line)
{
    return ResultHas(line, "NET ATOMIC CHARGES")
        || (ResultHas(line, "ELECTROSTATIC POTENTIAL CHARGES") && !ResultHas(line, "AVERAGED"))
        || ResultHas(line, "MULLIKEN POPULATIONS AND CHARGES");
}

// A beta title does not count, because GetOrlexMOData reads the beta set together with the alpha
// one. Orbitals printed during the iterations are left out.
bool ResultIsOrbitalTitle(const char* line, const char* kind)
{
    return (ResultHas(line, "RHF") || ResultHas(line, "ALPHA")) && ResultHas(line, kind)
        && !ResultHas(line, "ON ITERATION");
}

} // namespace

// Goes through the block line by line and hands each known title to its reader, which starts again
// from the title's position. Returns the last warning or error met and stops at the first of
// severity Error. The two flags are only set to true here, so the caller must initialize them.
// Without a record nothing is read and null is returned.
CError* CConnectionOlxOut::Parse_Result(const JFile::Position& start, const JFile::Position& end,
                                        bool& normalEndSeen, bool& errorReported)
{
    COrlexResultData* record = GetOrlexResultData(-1);
    CError* error = nullptr;
    char line[LineBufferSize];
    RestorePosition(start);
    bool testEnd = true;
    while (record) {
        // The end of the partition is tested before a line is read, except at the start position,
        // so at least one line is handled even if start and end coincide.
        if (!testEnd) {
            testEnd = true;
        } else if (PartitionDone(SavePosition(), end) && SavePosition().offset != start.offset) {
            break;
        }
        // Taken before the line is read, because the section readers expect to find the title line
        // again.
        const JFile::Position section = SavePosition();
        if (!ReadUpperLine(line))
            break;
        // Spares most lines the long chain of tests below.
        if (!ResultSectionMarkers().FoundIn(line) && !OrlexSummaryLineMayApply(line))
            continue;

        CError* result = nullptr;
        if (ResultIsChargeTitle(line)) {
            result = GetOrlexCharges(section);
        } else if (ResultIsOrbitalTitle(line, "EIGENVECTORS")) {
            // Not guarded by alphaMOs as the eigenvalues are, so a later eigenvector section
            // replaces an earlier one.
            result = GetOrlexMOData(section, false);
        } else if (ResultIsOrbitalTitle(line, "EIGENVALUES")) {
            // Eigenvectors, when printed, win over eigenvalues.
            if (!record->alphaMOs)
                result = GetOrlexMOData(section, true);
        } else if (ResultHas(line, "DIPOLE (DEBYE)") && !ResultHas(line, "PERMANENT")) {
            SkipLines(2, true);
            if (!ReadUpperLine(line)) {
                result = GenFatalMessage(QStringLiteral("Unexpected EOF reading dipole moment"), true);
            } else if (ResultHas(line, "SUM ")) {
                // The three components and then the magnitude.
                double values[4];
                if (ReadDoubles(line, values, 4, 1, nullptr) < 4) {
                    // Overwrites a dipole from an earlier section, so a failed reading does not
                    // leave the old values standing.
                    CMathUtil::VectorFill(HUGE_VAL, record->dipole.data(), 3);
                    record->dipoleMagnitude = HUGE_VAL;
                    result = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
                } else {
                    record->dipole = { { values[0], values[1], values[2] } };
                    record->dipoleMagnitude = values[3];
                }
            } else {
                result = GenWarningMessage(QStringLiteral("Error reading dipole moment"), true);
            }
        } else if (ResultHas(line, "CI-ACTIVE MOS SPECIFIED BY \"RECLAS\"")) {
            QString collected;
            bool atEnd = false;
            // Takes the lines up to the first blank one. A single line "3 4" ends up as "$$
            // RECLAS", "3 4" and "$$ END" on three lines.
            while (ReadLine(LineBufferSize, line, &atEnd)) {
                if (Trim(line) == 0)
                    break;
                collected += QString::fromLatin1(line) + QLatin1Char('\n');
            }
            if (collected.isEmpty()) {
                // The line after is handled at once, wherever the partition ends.
                testEnd = false;
                continue;
            }
            record->additionalInput = QStringLiteral("$$ RECLAS\n") + collected + QStringLiteral("$$ END");
        } else if (ResultHas(line, "THE EIGENSTATE SELECTED IS NO")) {
            if (ReadInts(line, &record->selectedEigenstate, 1, 5) != 1)
                result = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
        } else if (ResultHas(line, "TRANSITION DIPOLE (A.U) AND OSC. STRENGTHS FROM STATE")
                   || ResultHas(line, "TRANSITION DIPOLE (A.U.) AND OSC. STRENGTHS FROM STATE")) {
            if (Parse_Orlex_UV_VIS(section))
                result = GenWarningMessage(QStringLiteral("Failure reading UV-VIS spectra information."), true);
        } else if (ResultHas(line, "MOLECULAR POINT GROUP") && ResultHas(line, ":") && !ResultHas(line, "MODULE")) {
            // Four characters and the terminating zero, matching the width in "%4s". The colon was
            // tested for above, so strchr finds it.
            char group[5] = { 0 };
            if (std::sscanf(std::strchr(line, ':') + 1, "%4s", group) != 1)
                result = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
            else
                record->pointGroup = QString::fromLatin1(group).trimmed();
        } else if (ResultHas(line, "NC:NB:NA:I ")) {
            result = ReadResultGeometry();
        } else if (ResultHas(line, "CARTESIAN X") && ResultHas(line, "CARTESIAN Y") && ResultHas(line, "CARTESIAN Z")) {
            SkipLines(1, true);
            result = ReadResultGeometry();
        } else if (ResultHas(line, "TO RESTART,")) {
            // Passed over.
        } else if (ResultHas(line, "FULL COMPUTATION TIME")) {
            // Set before the time is parsed, so an unreadable time still counts as a normal end.
            normalEndSeen = true;
            // The time is for the whole job, so it goes to the first record and not to the one
            // being filled.
            COrlexResultData* first = m_Records.empty() || !m_Records.front() ? nullptr
                                                                               : m_Records.front()->AsOrlexResultData();
            double seconds = HUGE_VAL;
            if (ReadDoubles(line, &seconds, 1, 4, nullptr) != 1)
                result = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
            else if (first)
                first->totalComputationTime = seconds;
        } else if (ResultHas(line, "CALCULATION TERMINATED AT THIS POINT")) {
            errorReported = true;
        } else if (ResultHas(line, "BOND ORDERS AND VALENCIES")) {
            result = GetOrlexBondOrders(section);
        } else {
            // Lines that passed the filter but match no section title end up here, and cannot
            // produce an error.
            ParseOrlexSummaryLine(line, record);
        }
        // A later warning replaces an earlier one; the loop goes on unless the severity is Error.
        if (result)
            error = result;
        if (result && result->Severity() == CError::Error)
            break;
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxOut::Parse_Result()"));
    return error;
}

// ---- Atomic charges

CError* CConnectionOlxOut::GetOrlexCharges(const JFile::Position& position)
{
    // Ties a section title to the slot the charges go to and to the name used in the warning.
    struct ChargeKind
    {
        const char* title;
        int kind;
        const char* name;
    };
    static const ChargeKind kinds[] = { { "NET ATOMIC CHARGES", CMMData::Coulson, "Coulson" },
                                        { "MULLIKEN POPULATIONS AND CHARGES", CMMData::Mulliken, "Mulliken" },
                                        { "ELECTROSTATIC POTENTIAL CHARGES", CMMData::ESP, "ESP" } };
    // Stands for "no title found yet": the search loop and the error test compare against its
    // address. Its kind falls to the default case at the end, so no flag is changed.
    const ChargeKind unidentified = { nullptr, 7, "Unidentified" };
    const ChargeKind* kind = &unidentified;

    COrlexResultData* record = GetOrlexResultData(-1);
    char line[LineBufferSize];
    bool atEnd = false;
    bool failed = false;
    RestorePosition(position);
    while (kind == &unidentified) {
        if (!ReadLine(LineBufferSize, line, &atEnd)) {
            failed = true;
            break;
        }
        for (const ChargeKind& candidate : kinds) {
            if (ResultHas(line, candidate.title)) {
                kind = &candidate;
                break;
            }
        }
    }
    if (!failed) {
        bool titles = false;
        // The column heading must come within ten lines after the title, and the atom rows
        // directly after it.
        for (int i = 0; i < 10 && !titles && ReadLine(LineBufferSize, line, &atEnd); ++i)
            titles = ResultHas(line, "ATOM") && ResultHas(line, "CHARGE");
        if (!titles) {
            qCDebug(VelorixTrace, "GetOrlexCharges:  Failed to find data");
            failed = true;
        }
    }
    CAtomList* list = record ? record->atomList.get() : nullptr;
    if (!failed && (!list || list->Count() == 0)) {
        qCDebug(VelorixTrace, "GetOrlexCharges:  Atomlist not initialized");
        failed = true;
    }
    // Rows must come in list order without gaps, as "3 C -0.12" for index 2. The skipped symbol is
    // not counted by sscanf, so 2 is a full match. Charges set before a bad row stay on their
    // atoms; the record's flag tells whether the set is complete.
    for (int i = 0; !failed && i < list->Count(); ++i) {
        int number = 0;
        double charge = 0.0;
        if (!ReadLine(LineBufferSize, line, &atEnd) || std::sscanf(line, "%d %*s %lf", &number, &charge) < 2
            || number != i + 1) {
            failed = true;
            break;
        }
        CAtom* atom = list->AtomAt(i);
        // Changes one slot in a copy and writes it back, so charges of the other kinds on the atom
        // are kept.
        CMMData charges = atom->GetMMData();
        charges.SetCharge(kind->kind, charge);
        atom->SetMMData(charges);
    }

    CError* error = nullptr;
    if (failed || kind == &unidentified) {
        error = GenWarningMessage(QStringLiteral("Error reading %1 atomic charge data").arg(QLatin1String(kind->name)),
                                  true);
        error->SetSource(QStringLiteral("CConnectionOlxOut::GetOrlexCharges()"));
    }
    if (record) {
        // Written on failure too, so a bad section clears the flag an earlier good one of the same
        // kind had set.
        const bool read = !failed;
        switch (kind->kind) {
        case CMMData::Mulliken:
            record->hasMullikenCharges = read;
            break;
        case CMMData::ESP:
            record->hasESPCharges = read;
            break;
        case CMMData::Coulson:
            record->hasCoulsonCharges = read;
            break;
        default:
            break;
        }
    }
    return error;
}
