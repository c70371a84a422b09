// The geometry blocks of an engine log: the ordered marker list of the line
// loop and the readers of orientation tables, the symbolic Z-matrix with its
// charge lines and scan variables, and the ModRedundant input section.
#include "io/engine/connectionklog.h"

#include "io/connection/loadnote.h"
#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/math/intvectorutil.h"
#include "utils/text/markerset.h"
#include "utils/text/stringutil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The number after skip fields of a copy of the line.
bool NumberAfter(const char* line, int skip, double* value)
{
    // The number reader works on a mutable buffer, so it gets a copy; the caller's line stays
    // intact for whatever tests or reads follow.
    char copy[CConnection::LineBufferSize];
    std::snprintf(copy, sizeof copy, "%s", line);
    return ReadDoubles(copy, value, 1, skip, nullptr) == 1;
}

// The text after marker, cut before a "[" that is not its first character,
// stripped.
QString PointGroupText(const char* line, const char* marker)
{
    // The marker must occur in the line, because the result of strstr is used unchecked;
    // Parse_KLOG calls this only after HasText has found it. A text "C2V[C2(O),SGV(H2)]" comes out
    // as "C2V".
    QString text = QString::fromLatin1(std::strstr(line, marker) + std::strlen(marker)).trimmed();
    // The search starts at index 1, so a text that itself begins with "[" keeps that bracket and
    // is not cut down to nothing. No bracket gives -1 and leaves the text whole.
    const int bracket = text.indexOf(QLatin1Char('['), 1);
    if (bracket > 0)
        text.truncate(bracket);
    return text.trimmed();
}

// Used both in RuleMarkers and in the ECD rule of Parse_KLOG, so the quick test and the rule look
// for the same text. A heading changed here changes for both.
const char* const RotatoryHeadings[] = {
    "<0|del|b> * <b|rxdel|0>  (Au), Rotatory Strengths (R) in",
    "1/2[<0|del|b>*<b|rxdel|0> + (<0|rxdel|b>*<b|del|0>)*]",
    "<0|del|b> * <b|rxdel|0> + <0|del|b> * <b|delr+rdel|0>",
};

// One marker of every rule of the line loop that tests markers (every
// alternative of a rule that has several): a line with none of them matches
// no rule, so the loop skips its tests. A rule added to the loop adds one;
// of a rule that needs several texts, a long one (the shortest marker sets
// how far the search may skip at a time, and one of fewer than four
// characters would keep it from testing many positions at once).
const std::vector<const char*> RuleMarkers = {
    "Symbolic Z-matrix:", "orientation:", "Incident light (cm**-1):", "NorSel:", "AtmSel:", "FndNMo:",
    "and normal coordinates:", "SCF Done:", "Energy=", "Counterpoise: doing", "ONIOM: restoring gridpoint",
    "EUMP2 =", "MaxIt= ", "Total Energy, E(", "Dipole moment (field-independent basis, Debye):",
    "Dipole moment (Debye):", "DE(Corr)=", "Cartesian Forces:", "Job cpu time:", "primitive", "alpha electrons",
    "beta electrons", "The following ModRedundant input section has been read:", "Framework group",
    "Total atomic charges:", "Mulliken atomic charges:", "APT atomic charges:", "Mulliken charges:",
    "Mulliken charges and spin densities:", "APT charges:", "Charges from ESP fit",
    "Summary of Natural Population Analysis:", "Number of electrons", "Population analysis using the",
    "Magnetic properties", "magnetic shielding", RotatoryHeadings[0], RotatoryHeadings[1], RotatoryHeadings[2],
    "Excitation energies and oscillator strengths:", "D2Numr ... symmetry will", "Normal termination of Korvane",
    "Error termination via Lnk1e", "Error termination in NtrErr", "Kjob Termination",
};

// The headings of the orientation tables that hold the structure; other
// tables headed "... orientation:" (a polarizability job's dipole
// orientation) hold no geometry.
bool IsGeometryOrientationHeading(const char* line)
{
    return HasText(line, "Input orientation:") || HasText(line, "Standard orientation:") || HasText(line, "Z-Matrix orientation:");
}

// The number that follows the first "=" after marker, which must be the whole
// field: a field the engine could not print ("*****") is no number, and the
// numbers further on the line (the cycle count) are no energy.
bool NumberAfterEquals(const char* line, const char* marker, double* value)
{
    // With "SCF Done:  E(RHF) =  -74.96  A.U. after 7 cycles" the search passes the marker, stops
    // at the "=" and takes "-74.96" as the field. How many words the label has does not matter.
    const char* from = std::strstr(line, marker);
    const char* equals = from ? std::strchr(from, '=') : nullptr;
    if (!equals)
        return false;
    // The field is cut and its exponent rewritten in place, which must not reach the caller's
    // line.
    char copy[CConnection::LineBufferSize];
    std::snprintf(copy, sizeof copy, "%s", equals + 1);
    char* field = copy;
    while (*field == ' ' || *field == '\t')
        ++field;
    // Ends the field at its first blank, so the text behind it cannot take part in the conversion.
    field[std::strcspn(field, " \t")] = '\0';
    DExponentsToE(field);
    // The scan must have used up the whole field: text left over after the digits makes the result
    // false, not a shortened number.
    const char* end = ScanDouble(field, value);
    return end && *end == '\0';
}

// Expects a line already trimmed, since only a "%" in the first column counts here. True means no
// more than that some rule may match; false must mean that none can, or Parse_KLOG would pass over
// data.
bool MayMatchRule(const char* line)
{
    // Built on the first call and kept, as the set is asked about each line the loop reads.
    static const CMarkerSet markers(RuleMarkers);
    return line[0] == '%' || markers.FoundIn(line);
}

// The raw lines that may match a rule: those with a marker, and those with a
// "%" (a Link 0 line starts with one once trimmed).
const CMarkerSet& RuleCandidates()
{
    // Accepts a "%" anywhere because raw lines still have their leading blanks. It therefore lets
    // through more than MayMatchRule does: "50 % done" stops the bulk skip and is then dropped by
    // the stricter test.
    static const CMarkerSet markers = [] {
        std::vector<const char*> all = RuleMarkers;
        all.push_back("%");
        return CMarkerSet(all);
    }();
    return markers;
}

} // namespace

// Walks the partition once, line by line, and hands whole blocks to the other readers. Later lines
// overwrite earlier ones, so the record ends with the last energy, dipole or point group found.
// The result is null, the last warning from the ModRedundant section, or the fatal error or
// cancellation that ended the walk. There must be at least one record, and running is only ever
// cleared here, so the caller sets it beforehand.
CError* CConnectionKLOG::Parse_KLOG(const LogPartition& partition, bool& running)
{
    // Values of the current structure go to record; what belongs to the whole job, such as Link 0
    // lines and cpu time, goes to first. The two may be the same object.
    CDuvarResultData* record = DuvarResultData();
    CDuvarResultData* first = m_Records.front()->AsDuvarResultData();
    // Set by the D2Numr line. From there on the rules that test it leave energies, dipoles,
    // charges and orbitals alone, so the values read before that line stay.
    bool numerical = false;
    // Lets only the first natural population summary of the partition through to the charge
    // reader.
    bool npaOnce = true;
    // Once an FndNMo line has been seen, further NorSel lines add no modes.
    bool findNormalModes = false;
    // Stands when the log gives no threshold or one that cannot be read.
    double threshold = 0.5;
    std::vector<int> selectedModes;
    std::vector<int> selectedAtoms;
    CError* result = nullptr;
    char line[LineBufferSize];
    bool atEnd = false;

    const auto fatal = [this]() {
        CError* error = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
        error->SetSource(QStringLiteral("CConnectionKLOG::Parse_KLOG()"));
        return error;
    };
    // Turns a failure of an optional block into a warning and lets the loop go on. The returned
    // message serves only as a sign of failure; the text shown is the one given here.
    const auto warnIf = [this](CError* failed, const char* text) {
        if (failed)
            GenWarningMessage(QLatin1String(text), true);
    };
    // An energy line of the current record: the number after skip fields and
    // the fixed label (none keeps the label).
    const auto energy = [&](int skip, const char* label) -> bool {
        // Energy and label change together and only after the number has been read, so a failed
        // line leaves the former pair in the record.
        double value = 0.0;
        if (!NumberAfter(line, skip, &value))
            return false;
        record->energy = value;
        if (label)
            record->energyLabel = QLatin1String(label);
        return true;
    };
    // Appends the integers of the text to a selection list, never beyond
    // 3N entries together.
    const auto appendSelection = [&](QString text, std::vector<int>& list) {
        // Three atoms allow 9 entries; a list that already holds 7 has room for 2 more. Without an
        // atom list the limit is 0 and nothing is added.
        const int limit = record->atomList ? 3 * record->atomList->Count() : 0;
        // The size is compared with the limit first, because the unsigned subtraction after it
        // would wrap to a huge number if the list were longer than the limit.
        std::vector<int> values;
        if (int(list.size()) < limit
            && StringToBoundedIntVector(text.trimmed(), values, std::size_t(limit) - list.size()))
            list.insert(list.end(), values.begin(), values.end());
    };

    RestorePosition(partition.start);
    // Marks the start of the line about to be read. Block readers receive it as their marker and
    // can go back to the heading, although the loop has already read past it.
    JFile::Position here = SavePosition();
    while (Before(here, partition)) {
        // A line without a rule's marker does nothing: pass over such lines
        // in bulk (as far as the dialog allows), then look in on the dialog
        // as after any line.
        if (SkipLinesWithout(RuleCandidates(), std::min(partition.end.offset, ProgressLimit()))) {
            if (CError* cancel = CheckCancelled())
                return cancel;
            // The skip may have ended exactly at the end of the partition, so the loop condition
            // is tested again before a line is read that belongs to the next one.
            here = SavePosition();
            continue;
        }
        if (!ReadLine(LineBufferSize, line, &atEnd))
            break;
        // Brings a "%" to the first column, where both MayMatchRule and the Link 0 rule look for
        // it.
        Trim(line);
        StripLineEnd(line);
        // The string copy is made only by the rules that edit the line.
        const auto stripped = [&line]() { return QString::fromLatin1(line); };
        // Rules report in two ways: ok turns false when a line that matched lacks its number,
        // which ends the parse, while fatalError carries the message of a geometry reader and is
        // judged by its severity.
        bool ok = true;
        CError* fatalError = nullptr;

        if (!MayMatchRule(line)) {
            // Most lines of a log: none of the tests below can succeed.
        } else if (line[0] == '%') {
            // A new block of "%" lines replaces the one stored before; the lines that follow
            // directly are appended to it.
            first->link0 = stripped() + QLatin1Char('\n');
            for (;;) {
                // Saved before each read so that the first line that is not part of the block can
                // be put back and tested by the rules. A "Will use up to" line in between is
                // dropped without ending the block.
                const JFile::Position before = SavePosition();
                if (!Before(before, partition) || !ReadLine(LineBufferSize, line, &atEnd))
                    break;
                Trim(line);
                StripLineEnd(line);
                if (line[0] == '%') {
                    first->link0 += QString::fromLatin1(line) + QLatin1Char('\n');
                } else if (!HasText(line, "Will use up to")) {
                    RestorePosition(before);
                    break;
                }
            }
        } else if (HasText(line, "Symbolic Z-matrix:")) {
            fatalError = Parse_Sym_ZMatrix(here);
        } else if (IsGeometryOrientationHeading(line) && !HasText(line, "Forces")) {
            fatalError = Parse_Duvar_Coord(here);
        } else if (HasText(line, "Incident light (cm**-1):")) {
            warnIf(Read_Incident_Light(here, 0, false), "Failure reading incident light data");
        } else if (HasText(line, "NorSel:") && !findNormalModes) {
            // With both labels removed only the integers remain, which is the form the selection
            // parser takes.
            QString text = stripped();
            text.remove(QLatin1String("NorSel:")).remove(QLatin1String("MapVib="));
            appendSelection(text, selectedModes);
        } else if (HasText(line, "AtmSel:") && HasText(line, " IVal=")) {
            QString text = stripped();
            appendSelection(text.remove(QLatin1String("AtmSel:")).remove(QLatin1String("IVal=")), selectedModes);
        } else if (HasText(line, "AtmSel:") && HasText(line, " IAtLst=")) {
            QString text = stripped();
            appendSelection(text.remove(QLatin1String("AtmSel:")).remove(QLatin1String("IAtLst=")), selectedAtoms);
        } else if (HasText(line, "FndNMo:") && HasText(line, "Thresh=")) {
            findNormalModes = true;
            QString text = stripped();
            // Qt reads exponents written with E but not with D: "5.0D-01" becomes "5.0E-01", which
            // gives 0.5.
            text.remove(QLatin1String("FndNMo:")).remove(QLatin1String("Thresh=")).replace(QLatin1Char('D'),
                                                                                           QLatin1Char('E'));
            // A failed conversion yields 0.0, so the default has to be put back by hand.
            bool read = false;
            threshold = text.trimmed().toDouble(&read);
            if (!read)
                threshold = 0.5;
        } else if (HasText(line, "and normal coordinates:")) {
            // The selections grow over several lines and may name the same entry twice, hence the
            // clean-up just before they are used.
            RemoveDuplicates(selectedModes);
            RemoveDuplicates(selectedAtoms);
            // Gets the position behind the heading, unlike the readers that are given here, the
            // start of the heading line.
            warnIf(Read_Duvar_Vibrations(SavePosition(), {}, 0, selectedModes, selectedAtoms, threshold),
                   "Failure reading vibrational data");
        } else if (HasText(line, "SCF Done:")) {
            if (!numerical) {
                // The label is whatever stands between the marker and the "=", so it follows the
                // method named in the log, such as E(RHF).
                QString label = QString::fromLatin1(std::strstr(line, "SCF Done:") + 9).trimmed();
                const int equals = label.indexOf(QLatin1Char('='));
                if (equals >= 0)
                    label.truncate(equals);
                record->energyLabel = label;
                double value = 0.0;
                ok = NumberAfterEquals(line, "SCF Done:", &value);
                if (ok)
                    record->energy = value;
            }
        } else if (HasText(line, "Energy=") && HasText(line, "NIter=")) {
            if (!numerical)
                ok = energy(1, nullptr);
        } else if (HasText(line, "Counterpoise: doing") && m_Counterpoise) {
            if (!numerical) {
                // The search for the corrected energy may run to the end of the partition. If it
                // finds nothing, reading resumes here, so the rules still see the lines in
                // between; if it succeeds, those lines are left behind.
                const JFile::Position after = SavePosition();
                bool found = false;
                while (Before(SavePosition(), partition) && ReadLine(LineBufferSize, line, &atEnd)) {
                    // On success the buffer holds the line just found, and the energy helper below
                    // reads from that same buffer.
                    if ((found = HasText(line, "Counterpoise: corrected energy =")))
                        break;
                }
                if (found)
                    ok = energy(3, "Corrected Total Energy");
                else
                    RestorePosition(after);
            }
        } else if (HasText(line, "ONIOM: restoring gridpoint") && m_ONIOM) {
            if (!numerical) {
                // Same look-ahead as for the counterpoise energy: keep the position behind the
                // extrapolated energy if there is one, else come back.
                const JFile::Position after = SavePosition();
                bool found = false;
                while (Before(SavePosition(), partition) && ReadLine(LineBufferSize, line, &atEnd)) {
                    if ((found = HasText(line, "ONIOM: extrapolated energy =")))
                        break;
                }
                if (found)
                    ok = energy(4, "ONIOM Total Energy");
                else
                    RestorePosition(after);
            }
        } else if (HasText(line, "EUMP2 =")) {
            if (!numerical)
                ok = energy(5, "E(MP2)");
        } else if (HasText(line, "ITN=") && HasText(line, "MaxIt= ") && HasText(line, "E=")) {
            if (!numerical)
                ok = energy(5, "E(MCSCF)");
        } else if (HasText(line, "Total Energy, E(TD-HF/TD-KS)")) {
            ok = energy(4, "E(TD-HF/TD-KS)");
        } else if (HasText(line, "Total Energy, E(TD-HF/TD-DFT)")) {
            ok = energy(4, "E(TD-HF/TD-DFT)");
        } else if (HasText(line, "Total Energy, E(CIS)")) {
            ok = energy(4, "E(CIS)");
        } else if (HasText(line, "Total Energy, E(CIS/TDA)")) {
            ok = energy(4, "E(CIS/TDA)");
        } else if (HasText(line, "Total Energy, E(EOM-CCSD)")) {
            ok = energy(4, "E(EOM-CCSD)");
        } else if (HasText(line, "Dipole moment (field-independent basis, Debye):")
                   || HasText(line, "Dipole moment (Debye):") || HasText(line, "ONIOM: Dipole moment (Debye):")) {
            // The components stand on the line after the heading. With numerical set the condition
            // stops before ReadLine, so that line is left to the loop.
            if (!numerical && ReadLine(LineBufferSize, line, &atEnd) && HasText(line, "X=") && HasText(line, "Y=")
                && HasText(line, "Z=")) {
                double xyz[3];
                ok = ReadDoubles(line, xyz, 3, 0, nullptr) == 3;
                // Components are stored only when all three were read, so the dipole is never a
                // mix of old and new values. The magnitude is worked out from them, not taken from
                // the log: 3, 4 and 0 give 5.
                if (ok) {
                    for (std::size_t c = 0; c < 3; ++c)
                        record->dipole[c] = xyz[c];
                    record->dipoleMagnitude = std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
                }
            }
        } else if (HasText(line, "DE(Corr)=") && HasText(line, "E(CORR)=") && HasText(line, "Delta=")) {
            if (!numerical)
                ok = energy(3, "E(CORR)");
        } else if (HasText(line, "Cartesian Forces:")) {
            double value = 0.0;
            // In "Cartesian Forces: Max 0.01 RMS 0.004" five fields precede the RMS value, which
            // is the one wanted here.
            ok = NumberAfter(line, 5, &value);
            if (ok)
                record->rmsGradientNorm = value;
        } else if (HasText(line, "Job cpu time:")) {
            first->cpuTime = stripped();
        } else if (HasText(line, "basis functions") && HasText(line, "primitive")) {
            int count = 0;
            ok = ReadInts(line, &count, 1, 0) == 1;
            if (ok)
                record->numBasisFunctions = count;
        } else if (HasText(line, "alpha electrons") || HasText(line, "beta electrons")) {
            int alpha = 0;
            int beta = 0;
            // In "5 alpha electrons 4 beta electrons" the second count follows three fields. Both
            // must be read before either is stored.
            ok = ReadInts(line, &alpha, 1, 0) == 1 && ReadInts(line, &beta, 1, 3) == 1;
            if (ok) {
                record->numAlphaElectrons = alpha;
                record->numBetaElectrons = beta;
            }
        } else if (HasText(line, "The following ModRedundant input section has been read:")) {
            // The warning is kept and returned at the end, so a bad section does not stop the
            // reading of the rest.
            if (CError* warning = Parse_Duvar_ModRed(here))
                result = warning;
        } else if (HasText(line, "Framework group")) {
            record->pointGroup = PointGroupText(line, "Framework group");
        } else if (HasText(line, "Total atomic charges:") || HasText(line, "Mulliken atomic charges:")
                   || HasText(line, "APT atomic charges:") || HasText(line, "Mulliken charges:")
                   || HasText(line, "Mulliken charges and spin densities:") || HasText(line, "APT charges:")
                   || HasText(line, "Charges from ESP fit")) {
            if (!numerical)
                Parse_Duvar_Charges(here);
        } else if (HasText(line, "Summary of Natural Population Analysis:")) {
            if (!numerical) {
                if (npaOnce)
                    Parse_Duvar_Charges(here);
                npaOnce = false;
            }
        } else if (HasText(line, "Attr.") && HasText(line, "Number of electrons") && HasText(line, "Charge")) {
            if (!numerical)
                Parse_Duvar_Charges(here);
        } else if (HasText(line, "Population analysis using the")) {
            if (!numerical)
                warnIf(Parse_MOData(partition, here), "Failure reading MO Data");
        } else if (HasText(line, "Magnetic properties")
                   || (HasText(line, "magnetic shielding") && HasText(line, "Calculating"))) {
            warnIf(Read_Duvar_NMR(here), "Failure reading NMR data");
        } else if (HasText(line, RotatoryHeadings[0]) || HasText(line, RotatoryHeadings[1])
                   || HasText(line, RotatoryHeadings[2])) {
            warnIf(Parse_Duvar_ECD(here), "Failure reading ECD spectra information.");
        } else if (HasText(line, "Excitation energies and oscillator strengths:")) {
            warnIf(Parse_Duvar_UV_VIS(here), "Failure reading UV-VIS spectra information.");
        } else if (HasText(line, "D2Numr ... symmetry will be used")
                   || HasText(line, "D2Numr ... symmetry will not be used")) {
            numerical = true;
        } else if (HasText(line, "Normal termination of Korvane")) {
            // Clears the flag but does not leave the loop; lines after the termination message are
            // still read as far as the partition goes.
            running = false;
        } else if (HasText(line, "Error termination via Lnk1e")) {
            GenWarningMessage(QStringLiteral("Korvane error detected"), true);
            running = false;
        } else if (HasText(line, "Error termination in NtrErr")) {
            GenWarningMessage(QStringLiteral("Korvane FileIO error detected"), true);
            running = false;
        } else if (HasText(line, "Kjob Termination")) {
            GenWarningMessage(QStringLiteral("KJob termination.\nBe careful interpreting the results."), true);
            running = false;
        }

        if (!ok)
            return fatal();
        // Only messages of severity Error end the parse; a milder one from a geometry reader is
        // passed over.
        if (fatalError && fatalError->Severity() == CError::Error)
            return fatalError;
        if (CError* cancel = CheckCancelled())
            return cancel;
        // Block readers leave the file where they stopped, and the walk goes on from there. A
        // reader that left it at its own heading would make the loop meet that heading again
        // without end.
        here = SavePosition();
    }
    return result;
}

// Looks ahead through the table without storing anything. The file is back at the marker on either
// result, which Parse_Duvar_Coord relies on when it skips the heading lines itself.
bool CConnectionKLOG::CoordinateTableComplete(const JFile::Position& marker)
{
    RestorePosition(marker);
    bool complete = false;
    // The heading and the column titles with their rules take five lines; the next one is the
    // first atom line. Parse_Duvar_Coord skips the same number, and the two must agree.
    if (SkipLines(5, false)) {
        char line[LineBufferSize];
        bool atEnd = false;
        // The table ends at its closing line (or a blank one) as the
        // geometry reader ends it; a log of a job still running may end
        // before that, even inside an atom line.
        if (SkipBlankLines(&atEnd)) {
            // Runs until a closing line turns up. If the file ends first, complete stays false.
            while (!complete && ReadLine(LineBufferSize, line, &atEnd)) {
                TrimRight(line);
                complete = line[0] == '\0' || IsEndOfGeometryLine(line);
            }
        }
    }
    RestorePosition(marker);
    return complete;
}

// Reads one orientation table into the current record. The completeness check comes first because
// the reader writes straight into the record's atom list, and a table cut short would replace a
// good structure.
CError* CConnectionKLOG::Parse_Duvar_Coord(const JFile::Position& marker)
{
    // A table the file ends in is left out: the record keeps the structure
    // read before it, and the user is told the file ends early. Part of a
    // table is never a structure.
    CError* error = nullptr;
    if (!CoordinateTableComplete(marker)) {
        char line[LineBufferSize];
        bool atEnd = false;
        // Taken before the next read moves on, so that the note names the heading's own line.
        const int heading = CurrentLine();
        // Steps over the heading. Without this the caller would take up the marker position again
        // and find the same table forever.
        ReadLine(LineBufferSize, line, &atEnd);
        // A cut table is forgiven only if the record already holds atoms. With no earlier
        // structure there is nothing to show, and the result is fatal.
        const CAtomList* before = DuvarResultData()->atomList.get();
        if (!before || before->Count() == 0)
            error = GenFatalMessage(QStringLiteral("Failure reading oriented atomic coordinates"), true);
        else
            SetConnectionLoadNote(this, QStringLiteral("File ends early: the coordinate table at line %1 is "
                                                       "incomplete and was left out")
                                            .arg(heading));
    } else if (!SkipLines(5, false)) {
        error = GenFatalMessage(QStringLiteral("Failure reading oriented atomic coordinates"), true);
    } else {
        CError* read = ReadDuvarCoordinates(KLOG_CART, true, false, false);
        CAtomList* list = DuvarResultData()->atomList.get();
        // Only an Error counts as failure here; a warning from the coordinate reader still leaves
        // a usable list.
        bool failed = read && read->Severity() == CError::Error;
        if (!failed && list) {
            list->SetAllOptFlags(true);
            // Lists with source 5 hold internal coordinates and need the conversion; any message
            // it returns makes the read fail.
            if (list->CoordinateSource() == 5)
                failed = list->InternalToCartesian(true, 0, -1) != nullptr;
        }
        if (failed)
            error = GenFatalMessage(QStringLiteral("Failure reading oriented atomic coordinates"), true);
    }
    if (error)
        error->SetSource(QStringLiteral("ConnectionKLOG::Parse_Duvar_Coord()"));
    return error;
}

// Reads the charge lines first, then goes over the text behind them three times: for scan
// variables, for symbols and for the atoms. Each pass starts from the same remembered position.
CError* CConnectionKLOG::Parse_Sym_ZMatrix(const JFile::Position& marker)
{
    CDuvarResultData* first = m_Records.front()->AsDuvarResultData();
    RestorePosition(marker);
    SkipLines(1, false);
    // The charges of a Z-matrix read earlier are replaced, not extended.
    first->chargeAndMultiplicity.clear();
    char line[LineBufferSize];
    bool atEnd = false;
    CError* error = nullptr;
    JFile::Position remembered = SavePosition();
    for (;;) {
        // Allows the first line that is no charge line to be put back, since it already belongs to
        // the matrix.
        const JFile::Position before = SavePosition();
        if (!ReadLine(LineBufferSize, line, &atEnd)) {
            error = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
            break;
        }
        if (!HasText(line, "Charge") || !HasText(line, "Multiplicity")) {
            RestorePosition(before);
            break;
        }
        // The words on the charge lines tell the kind of job. These two flags switch on the ONIOM
        // and counterpoise energy rules of Parse_KLOG, so this block has to be read before those
        // lines come.
        if (HasText(line, "real") || HasText(line, "model"))
            m_ONIOM = true;
        if (HasText(line, "supermolecule") || HasText(line, "fragment"))
            m_Counterpoise = true;
        int charge = 0;
        int multiplicity = 0;
        // In "Charge = 0 Multiplicity = 1" the charge follows two fields and the multiplicity
        // five. Each line adds a pair, so two such lines give "0 1 0 1 ".
        if (ReadInts(line, &charge, 1, 2) != 1 || ReadInts(line, &multiplicity, 1, 5) != 1) {
            error = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
            break;
        }
        first->chargeAndMultiplicity += QStringLiteral("%1 %2 ").arg(charge).arg(multiplicity);
        remembered = SavePosition();
    }
    if (!error) {
        // Must follow the last charge line, as it takes its sections from there.
        ReadZMatrixVariables(remembered);
        RestorePosition(remembered);
        CError* message = StoreDuvarSymbols();
        if (!message || message->Severity() != CError::Error) {
            // The symbol pass has moved the file, and the coordinate reader needs the start of the
            // matrix again.
            RestorePosition(remembered);
            if (CError* read = ReadDuvarCoordinates(KCOM, true, false, false))
                message = read;
        }
        if (message && message->Severity() == CError::Error) {
            error = message;
        } else {
            // An Error is passed on as it came. Anything less, even a warning, or a failed
            // conversion is turned into a fatal message here, which is stricter than
            // Parse_Duvar_Coord.
            CAtomList* list = DuvarResultData()->atomList.get();
            // Nothing to convert counts as success: no list, or a source other than 5.
            // InternalToCartesian reports success with null.
            const bool converted = !list || list->CoordinateSource() != 5 || !list->InternalToCartesian(true, 0, -1);
            if (message || !converted)
                error = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
        }
    }
    if (error)
        error->SetSource(QStringLiteral("ConnectionKLOG::Parse_Sym_ZMatrix()"));
    return error;
}

// Collects only the scan definitions of the matrix; values of ordinary variables are checked for
// form but not stored. The file is returned to start for the passes that follow.
void CConnectionKLOG::ReadZMatrixVariables(const JFile::Position& start)
{
    CDuvarResultData* record = DuvarResultData();
    RestorePosition(start);
    // 0 is the atom part, 1 the variables, 2 the constants. A blank line moves on by one, a
    // heading sets the number directly, and a blank line after the constants ends the read.
    int section = 0;
    int scans = 0;
    char line[LineBufferSize];
    bool atEnd = false;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        Trim(line);
        // Headings and the word "scan" are compared in lower case below.
        StrToLower(line);
        StripLineEnd(line);
        // Commas and equals signs become blanks, so "R=1.0" and "R 1.0" both match the "name
        // value" pattern used below.
        CommasToSpaces(line, '"');
        BlankCharOutsideQuotes(line, '=', '"');
        if (IsBlank(line)) {
            if (++section > 2)
                break;
            continue;
        }
        if (HasText(line, "variables:") || HasText(line, "variable:")) {
            section = 1;
            continue;
        }
        if (HasText(line, "constants:") || HasText(line, "constant:")) {
            section = 2;
            continue;
        }
        if (HasText(line, "-----"))
            break;
        // The width in "%511s" needs a buffer of at least 512 characters; keep the two in step if
        // LineBufferSize changes.
        char name[LineBufferSize];
        double value = 0.0;
        if (section > 0 && std::sscanf(line, "%511s %lf", name, &value) != 2)
            break;
        if (HasText(line, "scan")) {
            int steps = 0;
            double stepSize = 0.0;
            // A step count that cannot be one more is no count.
            if (std::sscanf(line, "%511s %lf scan %d %lf", name, &value, &steps, &stepSize) != 4 || steps < 0
                || steps == INT_MAX)
                break;
            // The count is raised before the data is set, so that the slot with index scans
            // exists. The log gives steps, the record holds points: "r 1.0 scan 5 0.1" has 6
            // points, from 1.0 to 1.5.
            record->SetNumScanVar(scans + 1);
            record->SetScanData(scans, value, steps + 1, stepSize);
            ++scans;
        }
    }
    // Reached on each way out of the loop, so the caller finds the file where it was.
    RestorePosition(start);
}

// Stores the section as text for later use; ReadModRedundantScan hands such text to CModRedundant.
// If the heading cannot be passed, the old text is dropped and a warning returned.
CError* CConnectionKLOG::Parse_Duvar_ModRed(const JFile::Position& marker)
{
    CDuvarResultData* first = m_Records.front()->AsDuvarResultData();
    RestorePosition(marker);
    if (!SkipLines(1, true)) {
        first->modRedundantInput.clear();
        CError* warning = GenWarningMessage(QStringLiteral("Failure reading redundant coordinate data"), true);
        warning->SetSource(QStringLiteral("CConnectionKLOG::Parse_Duvar_ModRed"));
        return warning;
    }
    first->modRedundantInput.clear();
    // Must be taken before the line is read, as it is the number of the line to come.
    int lineNumber = CurrentLine();
    char line[LineBufferSize];
    bool atEnd = false;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        TrimRight(line);
        if (line[0] == '\0' || HasText(line, "Iteration") || HasText(line, "Isotopes")
            || HasText(line, "Fast transformation") || HasText(line, "------") || HasText(line, "Input orientation"))
            break;
        first->modRedundantInput += QString::asprintf("%d\n%s\n", lineNumber, line);
        lineNumber = CurrentLine();
    }
    return nullptr;
}
