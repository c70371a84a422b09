// The symbols of a molecule section: atom labels (the first field of
// each atom line), the "Variables:" section and the "Constants:" section. The
// section is read twice from one place, once to size the tables and
// once to fill them.
#include "io/engine/connectionduvar.h"

#include "io/results/duvarresultdata.h"
#include "utils/text/stringutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// A pass moves through these in order and never back. An empty line or a "Variables:" header
// leaves the atoms, an empty line or a "Constants:" header leaves the variables, and an empty line
// ends the constants.
enum class Stage { Atoms, Variables, Constants };

// What one pass found; the storing pass fills the record instead.
struct SymbolCounts
{
    // Filled by the first pass only. The counts and longest names size the tables; the lengths are
    // those of the bare names, and one is added where a table is made.
    int labels = 0;
    int labelLength = 0;
    int variables = 0;
    int variableLength = 0;
    int constants = 0;
    int constantLength = 0;
    std::set<std::string> symbolNames; // lower case, without a leading "-"
    std::map<std::string, int> symbolUses; // coordinates using each name
};

// The whole token must be a number; anything else among an atom line's coordinates is taken for a
// symbol.
bool IsNumber(const char* token)
{
    double value = 0.0;
    const char* end = ScanDouble(token, &value);
    return end && IsBlank(end);
}

// A line of the variable and constant stages: trimmed, lower case, commas
// outside quotes as blanks.
void PrepareValueLine(char* line)
{
    StripLineEnd(line);
    // Trimming lets the callers look at the first character directly and see an empty line as an
    // empty string.
    Trim(line);
    StrToLower(line);
    ReplaceCharOutsideQuotes(line, ',', ' ', '"');
}

} // namespace

// The first pass counts and collects the names the atom lines use, the second fills the tables
// made from those counts. Labels go into the constants table with their atom line number as value,
// which lets LookupValue resolve them like any constant. Without a current record the section is
// still read and the file positioned, but nothing is stored.
CError* CConnectionDuvar::StoreDuvarSymbols()
{
    bool atEnd = false;
    CError* error = nullptr;
    // Blank lines must go first: in the atom stage an empty line means the end of the atoms.
    if (!SkipBlankLines(&atEnd)) {
        error = GenFatalMessage(atEnd ? QStringLiteral("Unexpected EOF reading molecule section")
                                      : QStringLiteral("Failure reading molecule section"),
                                true);
        error->SetSource(QStringLiteral("CConnectionDuvar::StoreDuvarSymbols()"));
        return error;
    }
    CDuvarResultData* record = DuvarResultData();
    const JFile::Position start = SavePosition();
    SymbolCounts counts;
    // The position after the last line taken. The file is put back there at the end, so a line
    // that stopped the reading is still there for the next reader.
    JFile::Position accepted = start;

    // An error in the first pass prevents the second, so the record keeps the tables it had.
    for (int pass = 0; pass < 2 && !error; ++pass) {
        const bool storing = pass == 1;
        if (storing && record) {
            // One table for labels and constants, hence the sum of the counts and the larger of
            // the lengths.
            record->constants = std::make_unique<CNamedValueTable>(counts.labels + counts.constants,
                                                                   std::max(counts.labelLength, counts.constantLength)
                                                                       + 1);
            record->variables = std::make_unique<CNamedValueTable>(counts.variables, counts.variableLength + 1);
            record->sharedVariables.clear();
        }
        // Both passes start from the same line with fresh stage and counters, so the second makes
        // the same decisions as the first. The counts themselves are kept.
        RestorePosition(start);
        accepted = start;
        Stage stage = Stage::Atoms;
        int atomLine = 0;
        int acceptedInStage = 0;
        char line[LineBufferSize];
        char name[LineBufferSize];
        while (ReadLine(LineBufferSize, line, &atEnd)) {
            // Comments are accepted in every stage and do not count as atom lines, so they cannot
            // shift the label numbers.
            if (IsCommentLine(line)) {
                accepted = SavePosition();
                continue;
            }
            if (stage == Stage::Atoms) {
                StripLineEnd(line);
                Trim(line);
                StrToLower(line);
                ReplaceCharOutsideQuotes(line, ',', ' ', '"');
                ReplaceCharOutsideQuotes(line, '\t', ' ', '"');
                // Such a line is no atom: reading stops in front of it and nothing after it is
                // searched for variables.
                if (std::strstr(line, "leave link"))
                    break;
                // The header is recognized anywhere in the line, already in lower case. The line
                // itself is consumed.
                if (line[0] == '\0' || std::strstr(line, "variables:") || std::strstr(line, "variable:")) {
                    stage = Stage::Variables;
                    acceptedInStage = 0;
                    accepted = SavePosition();
                    continue;
                }
                char field[LineBufferSize];
                const char* position = GetNextToken(line, field, LineBufferSize, '"');
                // Counts from 1 in both passes. The number becomes the value of the label, so it
                // has to match the atom's place in the list.
                ++atomLine;
                const QString label = QString::fromLatin1(field).toUpper();
                if (storing) {
                    if (record)
                        record->constants->Add(label, atomLine);
                } else {
                    ++counts.labels;
                    counts.labelLength = std::max(counts.labelLength, int(std::strlen(field)));
                    // Every further field that is no number counts as a symbol, atom labels used
                    // as references among them. The leading minus is dropped, so "d1" and "-d1"
                    // are one name with two uses.
                    while (position && (position = GetNextToken(position, field, LineBufferSize, '"'))) {
                        if (field[0] != '\0' && !IsNumber(field)) {
                            const char* symbol = field[0] == '-' ? field + 1 : field;
                            counts.symbolNames.insert(symbol);
                            ++counts.symbolUses[symbol];
                        }
                    }
                }
                accepted = SavePosition();
                continue;
            }

            PrepareValueLine(line);
            const bool variables = stage == Stage::Variables;
            // An empty line after the variables does not end the section yet, as constants may
            // follow.
            if (line[0] == '\0' || (variables && (std::strstr(line, "constants:") || std::strstr(line, "constant:")))) {
                if (!variables)
                    break; // an empty line ends the constants silently
                stage = Stage::Constants;
                acceptedInStage = 0;
                accepted = SavePosition();
                continue;
            }
            // A "Variables:" header after the empty line that ended the atoms.
            if (variables && acceptedInStage == 0 && (std::strstr(line, "variables:") || std::strstr(line, "variable:"))) {
                accepted = SavePosition();
                continue;
            }
            // Dashes or a line that starts like a number cannot define a symbol. They belong to
            // whatever follows the section, so this is a normal end and not an error.
            if (std::strstr(line, "-----") || StartsWithInteger(line) || line[0] == '.'
                || ((line[0] == '+' || line[0] == '-') && line[1] == '.'))
                break;
            // Makes "r1=1.09" and "r1 1.09" the same to the token reader.
            ReplaceCharOutsideQuotes(line, '=', ' ', '"');
            double value = 0.0;
            char third[LineBufferSize];
            third[0] = '\0';
            const char* position = GetNextToken(line, name, LineBufferSize, '"');
            char valueText[LineBufferSize];
            valueText[0] = '\0';
            if (position)
                position = GetNextToken(position, valueText, LineBufferSize, '"');
            // A line without a name or a readable number also ends the section quietly, even after
            // accepted ones.
            if (name[0] == '\0' || !ScanDouble(valueText, &value))
                break;
            if (position)
                GetNextToken(position, third, LineBufferSize, '"');
            // A name no atom line uses is judged by where it stands. As the first line of a stage
            // it is taken to belong to something else, and the reading just stops; after accepted
            // lines it is an error.
            if (!counts.symbolNames.count(name)) {
                if (acceptedInStage > 0) {
                    error = GenFatalMessage(variables
                                                ? QStringLiteral("Failure reading molecule section variables")
                                                : QStringLiteral("Failure reading molecule section constants"),
                                            true);
                }
                break;
            }
            ++acceptedInStage;
            const QString upper = QString::fromLatin1(name).toUpper();
            const int length = int(std::strlen(name));
            if (storing && record) {
                if (variables) {
                    record->variables->Add(upper, value);
                    // A variable used by two or more coordinates is noted once, for example one
                    // bond length shared by both hydrogens of water.
                    if (counts.symbolUses[name] > 1 && !record->sharedVariables.contains(upper))
                        record->sharedVariables << upper;
                    // A third field "s", as in "r1 1.0 s 10 0.1", marks a scan. The flag is only
                    // ever set here, not cleared.
                    if (std::strcmp(third, "s") == 0)
                        record->hasZMatrixScan = true;
                } else {
                    record->constants->Add(upper, value);
                }
            } else if (variables) {
                ++counts.variables;
                counts.variableLength = std::max(counts.variableLength, length);
            } else {
                ++counts.constants;
                counts.constantLength = std::max(counts.constantLength, length);
            }
            accepted = SavePosition();
        }
    }
    RestorePosition(accepted);
    if (error)
        error->SetSource(QStringLiteral("CConnectionDuvar::StoreDuvarSymbols()"));
    return error;
}
