// Input-file sections turned back into the job description: Link 0, route,
// title, the charge and multiplicity line, and the lines of the additional
// input that the setup dialog shows by its own controls.

#include "dialogs/setup/duvardialogdata.h"

#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/text/stringutil.h"
#include "utils/text/textlist.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The size of a read number; the most negative int has none as an int.
long long Magnitude(int value)
{
    // The value widens to long long before the sign is dropped, so -2147483648 gives 2147483648
    // instead of overflowing.
    return std::llabs(value);
}

// The two multiplicity indices of a read multiplicity (its absolute value).
void IndicesOf(int value, int& oddIndex, int& evenIndex)
{
    // Odd and even multiplicities have separate lists of ten choices: 1, 3 ... 19 and 2, 4 ... 20.
    // A 3 gives int(2.1 * 0.5) = 1 in the odd list, a 4 gives 1 in the even list. The index of the
    // other parity stays 0.
    const long long m = Magnitude(value);
    oddIndex = 0;
    evenIndex = 0;
    int index = 0;
    if (m % 2 == 1)
        index = int((m - 1 + 0.1) * 0.5);
    else
        index = int((m - 2 + 0.1) * 0.5);
    // A 21 gives index 10 and falls back to 0. A multiplicity of 0 counts as even and also ends at
    // index 0, because the conversion to int cuts -0.95 to 0.
    if (index < 0 || index > 9) {
        qWarning("CDuvarDialogData::ParseInputSections - multiplicity %lld is beyond the choices and read as the "
                 "lowest of its parity",
                 m);
        index = 0;
    }
    (m % 2 == 1 ? oddIndex : evenIndex) = index;
}

// The sign of the multiplicity is lost here, since IndicesOf works on its size.
void SetLayerPair(CLayerModel& layer, int charge, int multiplicity)
{
    layer.m_charge = charge;
    IndicesOf(multiplicity, layer.m_oddMultIndex, layer.m_evenMultIndex);
}

// Every integer of the line, commas read as blanks; the whole line is read.
std::vector<int> ReadAllInts(const char* line)
{
    QByteArray text(line);
    CommasToSpaces(text.data(), '"');
    // A number needs at least one digit and a separator, so "1 2 3" with 5 characters gets 5 / 2 +
    // 1 = 3 places. The vector is then cut to the count that was read.
    std::vector<int> values(std::size_t(text.size() / 2 + 1));
    values.resize(std::size_t(ReadInts(text.constData(), values.data(), int(values.size()), 0)));
    return values;
}

// Numbers and ranges of a selection line, each kept once in the order
// first met, and only those from 1 to limit: a range is never expanded
// beyond what can exist, whatever the file says.
class CBoundedSelection
{
public:
    // One place more than the limit lets a value index the vector directly. With a limit of 0 the
    // single place is never used, as Add turns every value away.
    explicit CBoundedSelection(int limit)
        : m_limit(limit), m_seen(std::size_t(limit > 0 ? limit + 1 : 1), false)
    {
    }

    // Reads integers and ranges "a-b" of text; other fields go to names.
    void Read(const QString& text, QStringList* names)
    {
        QStringList fields;
        SplitAtSeparators(text, fields, ListSeparators);
        for (const QString& field : fields) {
            // The search starts at the second character, so a leading minus is a sign: "-3" is a
            // plain number, "2-5" a range.
            const int dash = field.indexOf(QLatin1Char('-'), 1);
            bool okFirst = false;
            bool okLast = false;
            int first = 0;
            int last = 0;
            if (dash > 0) {
                first = field.left(dash).toInt(&okFirst);
                last = field.mid(dash + 1).toInt(&okLast);
            } else {
                first = last = field.toInt(&okFirst);
                okLast = okFirst;
            }
            if (!okFirst || !okLast) {
                // Fields that are not numbers are dropped when the caller passes no list for them.
                if (names)
                    *names << field;
                continue;
            }
            // A range written backwards, such as "9-5", is read as 5 to 9.
            if (first > last)
                std::swap(first, last);
            // The ends are cut before the loop runs. With a limit of 30, "25-1000000" walks from
            // 25 to 30 only, and a range wholly outside gives an empty loop.
            first = std::max(first, 1);
            last = std::min(last, m_limit);
            for (int value = first; value <= last; ++value)
                Add(value);
        }
    }

    void Add(int value)
    {
        // The range is tested before m_seen is indexed. Callers may therefore pass numbers from
        // elsewhere, such as atom tags, without checking them.
        if (value < 1 || value > m_limit || m_seen[std::size_t(value)])
            return;
        m_seen[std::size_t(value)] = true;
        m_values.push_back(value);
    }

    const std::vector<int>& Values() const { return m_values; }

private:
    int m_limit;
    std::vector<bool> m_seen;
    std::vector<int> m_values;
};

QStringList SplitLines(QString text)
{
    // The pair must be replaced before the single carriage return, or each Windows line end would
    // count as two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

QString JoinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

// Removes from the first block of lines (ending at the first blank line
// after a line that holds one of markers) the lines holding modes= or
// atoms=, handing each to take with its marker cut out.
template <typename Take>
QStringList TakeSelectionLines(const QStringList& lines, const QStringList& markers, Take take)
{
    QStringList kept;
    bool inBlock = true;
    bool recognised = false;
    for (const QString& line : lines) {
        // Blank lines before the first marker do not end the block. Once it has ended, the
        // remaining lines are kept untouched, even those holding a marker.
        if (inBlock && recognised && line.trimmed().isEmpty())
            inBlock = false;
        if (!inBlock) {
            kept << line;
            continue;
        }
        bool removed = false;
        for (const QString& marker : markers) {
            const int at = line.indexOf(marker, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            recognised = true;
            // A threshold line shows that the block is a selection, but it has no control to go to
            // and stays in the text.
            if (marker != QLatin1String("thresh=")) {
                take(marker, QString(line).remove(at, marker.size()));
                removed = true;
            }
            // The first marker of the list found in a line decides where it goes; later markers
            // are not tried on that line.
            break;
        }
        if (!removed)
            kept << line;
    }
    return kept;
}

} // namespace

void CDuvarDialogData::LoadFromInput(const char* link0, const char* route, const char* title,
                                     const char* chargeMult, const char* parentFile, bool notify, bool resetCAS,
                                     bool resetElectronMemory)
{
    // Defaults come first, so a section passed as null leaves no setting of an earlier job behind.
    // Listeners are told once, after the sections are read.
    SetDefaults(resetCAS, resetElectronMemory);
    ParseInputSections(link0, route, title, chargeMult, parentFile);
    if (notify)
        NotifyChanged();
}

void CDuvarDialogData::ParseInputSections(const char* link0, const char* route, const char* title,
                                          const char* chargeMult, const char* parentFile)
{
    const auto fileSections = [&] {
        if (parentFile)
            m_link0.SetParentFile(QString::fromLocal8Bit(parentFile));
        if (link0)
            m_link0.SetLink0String(QString::fromLatin1(link0));
        if (title && *title)
            m_title = QString::fromLatin1(title);
    };
    // Runs ahead of the route, so Link 0 data and title are already in place while it is parsed.
    fileSections();
    if (route) {
        // The tables are built before ParseRoute is called, which looks up the words of the route.
        BuildParseTables();
        ParseRoute(QString::fromLatin1(route));
    } else {
        // Without a route the stored settings are loaded instead. The sections of the file are
        // then set a second time, so that they win over what was stored.
        LoadRegData(false);
        fileSections();
    }
    // Comes last, so the charges and multiplicities of the file stand over those set by the steps
    // before.
    if (chargeMult)
        ParseChargeMultLine(chargeMult);
}

// Reads pairs of charge and multiplicity. The first pair goes to every layer; what further pairs
// mean depends on the molecule: group or fragment values if it has more than one such group in
// use, otherwise values for the ONIOM layers.
void CDuvarDialogData::ParseChargeMultLine(const char* line)
{
    const std::vector<int> c = ReadAllInts(line);
    const std::size_t n = c.size();
    if (n >= 2) {
        for (CLayerModel& layer : m_layer)
            SetLayerPair(layer, c[0], c[1]);
    }

    bool fragmentLine = false;
    CAtomList* atoms = Molecule() ? Molecule()->GetAtomList() : nullptr;
    if (atoms) {
        CAtomGroupList& groups = atoms->GetGroups();
        // Pairs from the third number on belong to group numbers 1, 2, ...
        const auto assignPairs = [&](const char* className, bool withSpinFlag) {
            if (n < 4)
                return;
            // In "0 1 1 2 -1 2" group 1 gets charge 1 and multiplicity 2, group 2 gets -1 and 2.
            // An odd number left at the end is ignored.
            for (std::size_t k = 1; 2 * k + 1 < n; ++k) {
                for (CAtomGroup& group : groups) {
                    if (group.GetClassName() != QLatin1String(className) || group.m_Value != int(k))
                        continue;
                    group.m_Charge = c[2 * k];
                    // The size of the most negative int is one too large for an int, hence the
                    // cap.
                    group.m_SpinMultiplicity = int(std::min<long long>(Magnitude(c[2 * k + 1]), INT_MAX));
                    // A negative multiplicity marks unpaired beta electrons; the sign is kept in
                    // this flag because the stored multiplicity is positive.
                    if (withSpinFlag)
                        group.m_BetaUnpaired = c[2 * k + 1] < 0;
                }
            }
        };
        if (groups.CountUsedCounterpoiseGroups(atoms, true) > 1) {
            fragmentLine = true;
            assignPairs("Counterpoise", false);
        }
        if (groups.CountUsedInitialGuessGroups(atoms, true) > 1) {
            fragmentLine = true;
            assignPairs("Initial Guess", true);
        }
        if (groups.CountUsedFragments(atoms) > 1) {
            assignPairs("Korvane Fragment", true);
            return;
        }
    }
    // The further pairs were meant for groups here, and reading them as layers would overwrite the
    // values that the first pair gave.
    if (fragmentLine)
        return;

    bool mismatch = false;
    const auto samePair = [&](std::size_t a, std::size_t b) {
        // Signs of the multiplicities are ignored, in line with SetLayerPair, which does not store
        // them.
        return c[a] == c[b] && Magnitude(c[a + 1]) == Magnitude(c[b + 1]);
    };
    // The second pair serves the high and medium layers until a fourth pair replaces the high one.
    // In "0 1 1 2 1 2 -1 1" the low layer has 0 1, the medium 1 2 and the high -1 1. Pairs 3, 5
    // and 6 have no place of their own and must repeat pair 2 or pair 4.
    if (n >= 4) {
        SetLayerPair(m_layer[1], c[2], c[3]);
        SetLayerPair(m_layer[2], c[2], c[3]);
    }
    if (n >= 6 && !samePair(4, 2))
        mismatch = true;
    if (n >= 8)
        SetLayerPair(m_layer[1], c[6], c[7]);
    if (n >= 10 && !samePair(8, 6))
        mismatch = true;
    if (n >= 12 && !samePair(10, 6))
        mismatch = true;
    // One message covers the whole line, however many pairs differ. The values already stored
    // stay.
    if (mismatch)
        report_warning_mb(QStringLiteral("Read Input File"),
                          QStringLiteral("Some specified charge/multiplcity data is not fully supported.\n"
                                         "User may need to edit the charge/multiplicity of the final job file"),
                          1);
}

// Stores the text and, if asked to parse, moves the parts with controls of their own into members
// and groups. Which parts are taken depends on the guess type and the two selection flags, so the
// route must have been read before.
void CDuvarDialogData::SetAdditionalInput(const QString& text, bool notify, bool parse)
{
    m_additionalInput = text;
    if (parse) {
        if (m_guessType == 5) {
            QStringList lines = SplitLines(m_additionalInput);
            bool seenText = false;
            for (int i = 0; i < lines.size(); ++i) {
                QString name = lines[i].trimmed();
                name.remove(QLatin1Char('"'));
                name.remove(QLatin1Char('\''));
                if (name.endsWith(QLatin1String(".chk"), Qt::CaseInsensitive)) {
                    m_inputChkFile = name;
                    lines.removeAt(i);
                    m_additionalInput = JoinLines(lines);
                    // The search has to stop here, because removing the line shifts those behind
                    // it. Only the first checkpoint name is taken.
                    break;
                }
                // The first blank line after some text ends the search, so a name ending in .chk
                // in a later section stays where it is.
                if (name.isEmpty() && seenText)
                    break;
                if (!name.isEmpty())
                    seenText = true;
            }
        }

        // Selections are taken out only for a molecule, whose atom count
        // bounds them: at most N atoms and 3N modes.
        CAtomList* atoms = Molecule() ? Molecule()->GetAtomList() : nullptr;
        const int atomCount = atoms ? atoms->Count() : 0;
        if (m_selectNormalModes && atoms) {
            CBoundedSelection selectedAtoms(atomCount);
            CBoundedSelection modes(3 * atomCount);
            const QStringList markers{ QStringLiteral("atoms="), QStringLiteral("modes="), QStringLiteral("thresh=") };
            const QStringList kept = TakeSelectionLines(
                SplitLines(m_additionalInput), markers, [&](const QString& marker, const QString& rest) {
                    // What is not a modes line here is an atoms line, since threshold lines are
                    // never handed over.
                    if (marker == QLatin1String("modes=")) {
                        modes.Read(rest, nullptr);
                        return;
                    }
                    QStringList elements;
                    // In "1-3 O" the range is read as numbers and "O" is collected as an element,
                    // whose atoms are looked up and added below. Atoms named both ways are kept
                    // once.
                    selectedAtoms.Read(rest, &elements);
                    std::vector<int> tags;
                    if (!elements.isEmpty())
                        atoms->GetTagsByElement(elements, tags);
                    for (int tag : tags)
                        selectedAtoms.Add(tag);
                });
            m_additionalInput = JoinLines(kept);
            // Replaces the earlier selection, with an empty one if the text holds no modes line.
            m_selectedNormalModes = modes.Values();
            CAtomGroupList& groups = atoms->GetGroups();
            const int index = groups.FindGroup(QStringLiteral("Select Normal Modes"),
                                               QStringLiteral("Select Normal Modes (Yes)"));
            // A negative index means that no such group exists, and it must not reach the
            // conversion to an unsigned size.
            if (index >= 0)
                groups.at(std::size_t(index))
                    .SetAtomsMember(atoms, selectedAtoms.Values(),
                                    groups.IsClassExclusive(QStringLiteral("Select Normal Modes")));
        }
        // Works on the text that the step above left over. With both flags set, the first block's
        // modes are already gone, and as blank lines ahead of a marker end nothing, the next modes
        // line further down is read here.
        if (m_selectAnharmonicModes && atoms) {
            CBoundedSelection modes(3 * atomCount);
            const QStringList kept = TakeSelectionLines(SplitLines(m_additionalInput), { QStringLiteral("modes=") },
                                                        [&](const QString&, const QString& rest) {
                                                            modes.Read(rest, nullptr);
                                                        });
            m_additionalInput = JoinLines(kept);
            m_selectedAnharmonicModes = modes.Values();
        }
    }
    // Sent after the fields are set, so listeners don't see a half-parsed state.
    if (notify)
        NotifyChanged();
}
