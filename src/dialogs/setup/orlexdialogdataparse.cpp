// Reading the second engine's keyword line and the extra data of its input
// files back into the job description.

#include "dialogs/setup/orlexdialogdata.h"

#include "dialogs/setup/keywordline.h"
#include "dialogs/setup/orlexkeywordtables.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/core/persistentdata.h"
#include "utils/text/stringutil.h"
#include "utils/text/textlist.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace K = OrlexKeywords;

namespace {

// Reads a keyword line back into the job fields. ParseKeywords splits the line into words, marks
// the table entries they match, and lets the table write the fields in one go; the CI settings
// then search what is left, and the remainder becomes the additional keywords. FinishParse settles
// what single words cannot, such as the job type implied by a combination. The code relies on
// unset fields holding -1 (0 for some numbers), so LoadKeywordLine sets the defaults first. Extra
// data is read last, after the keywords. The solvent lookups at the end share one index scheme.
constexpr int ParseLineSize = 512;
constexpr char LineQuote = '\'';

} // namespace

// Fills the table once per object. Entries are given the addresses of this object's fields, so
// processing the marked entries writes straight into the description. A word may be entered more
// than once to feed several fields.
void COrlexDialogData::BuildParseEntries()
{
    if (m_parseEntriesBuilt)
        return;
    CParseData& p = m_parseData;
    p.Reset(QStringLiteral("Orlex Parse Data"), LineQuote);
    p.AddIntEntries(K::JobType, &m_jobType);
    p.AddIntEntries(K::ChainType, &m_chainType);
    p.AddIntEntries(K::ChainFrequency, &m_chainFrequencyOption);
    p.AddIntEntries(K::AnnealMethod, &m_annealMethod);
    // This word is shared: here it stands for quench 4, while the MinimumAlgorithm entries below
    // tie the same word to m_optimizationAlgorithm. The TSAlgorithm word two lines down is doubled
    // in the same way.
    p.AddIntEntry(K::MinimumAlgorithm.Text(2), &m_annealQuench, 4);
    p.AddIntEntries(K::MinimumQuench, &m_annealQuench);
    p.AddIntEntry(K::TSAlgorithm.Text(2), &m_annealQuench, 4);
    p.AddIntEntries(K::TSQuench, &m_annealQuench);
    p.AddIntEntries(K::AnnealFrequency, &m_annealFrequencyOption);
    p.AddIntEntries(K::Relaxation, &m_annealRelaxation);
    p.AddIntEntries(K::Wavefunction, &m_wavefunction);
    p.AddIntEntries(K::Model, &m_model);
    p.AddIntEntries(K::MinimumAlgorithm, &m_optimizationAlgorithm);
    // Goes to a holding field rather than to m_optimizationAlgorithm, so that FinishParse can tell
    // a transition-state word from a minimum one and set the optimization type as well.
    p.AddIntEntries(K::TSAlgorithm, &m_parsedTSAlgorithm);
    p.AddIntEntries(K::Frequency, &m_frequencyOption);
    p.AddIntEntries(K::Solvation, &m_solvationMethod);
    const std::vector<QByteArray>& solvents = K::Solvent();
    for (std::size_t i = 0; i < solvents.size(); ++i) {
        // Unnamed solvents are left out of the table, but the value remains the position in the
        // full list, so skipping one does not shift the others.
        if (!solvents[i].isEmpty())
            p.AddIntEntry(solvents[i].constData(), &m_solvent, int(i));
    }
    p.AddReadDoubleEntries(K::SolventProperty, m_solventProperties);
    p.AddIntEntries(K::Time, &m_timeOption);
    p.AddIntEntries(K::EvenSpin, &m_spin0);
    p.AddIntEntries(K::OddSpin, &m_spin1);
    p.AddReadIntEntry(K::Option("charge"), &m_charge);
    // Matches the joined form that BuildKeywords writes, chain word and node count without a blank
    // between them.
    p.AddReadIntEntries(K::ChainType, K::Option("chainnodes"), &m_chainNodes);
    p.AddBoolEntry(K::Option("optil"), &m_chainOptimizeLeft, true);
    p.AddBoolEntry(K::Option("optir"), &m_chainOptimizeRight, true);
    p.AddReadDoubleEntry(K::Option("rxngrid_step1"), &m_parsedGridStep1);
    p.AddReadDoubleEntry(K::Option("rxngrid_step2"), &m_parsedGridStep2);
    // The square form fills the first count only. The second stays at -1, which FinishParse takes
    // to mean the same as the first.
    p.AddReadIntEntry(K::Option("rxngrid_numstep_square"), &m_parsedGridSteps1);
    p.AddReadTwoIntEntry(K::Option("rxngrid_numstep_rect"), &m_parsedGridSteps1, &m_parsedGridSteps2);
    p.AddIntEntry(K::Option("rxnpath"), &m_jobType, 4);
    p.AddBoolEntry(K::Option("anneal_pen1"), &m_annealPen1, true);
    p.AddBoolEntry(K::Option("anneal_pen2"), &m_annealPen2, true);
    p.AddBoolEntry(K::Option("anneal_pen2grp"), &m_annealPen2Group, true);
    p.AddReadDoubleEntry(K::Option("anneal_pen2_tol"), &m_annealPen2Tolerance);
    p.AddBoolEntry(K::Option("anneal_pena"), &m_annealPenA, true);
    p.AddReadDoubleEntry(K::Option("anneal_pena_tol"), &m_annealPenATolerance);
    p.AddReadIntEntry(K::Option("anneal_ncheck"), &m_annealNCheck);
    p.AddReadDoubleEntry(K::Option("anneal_filter"), &m_annealFilter);
    p.AddReadDoubleEntry(K::Option("anneal_temp"), &m_annealTemperature);
    p.AddReadDoubleEntry(K::Option("anneal_tlaw"), &m_annealTLaw);
    p.AddReadDoubleEntry(K::Option("anneal_sigma"), &m_annealSigma);
    // The three output words also imply a job type, so they set holding flags that FinishParse
    // resolves once the other words are known.
    p.AddBoolEntry(K::Option("marlune_opt"), &m_parsedMarluneOpt, true);
    p.AddBoolEntry(K::Option("marlune_freq"), &m_parsedMarluneFreq, true);
    p.AddBoolEntry(K::Option("marlune_optfreq"), &m_parsedMarluneOptFreq, true);
    p.AddBoolEntry(K::Option("thermo"), &m_ircThermo, true);
    p.AddReadDoubleEntry(K::Option("path_step"), &m_ircPathStep);
    p.AddReadDoubleEntry(K::Option("irc_step"), &m_ircPathStep);
    p.AddReadDoubleEntry(K::Option("dielect"), &m_cosmoDielectric);
    p.AddReadDoubleEntry(K::Option("refract"), &m_cosmoRefractiveIndex);
    p.AddReadDoubleEntry(K::Option("rsolv"), &m_cosmoSolventRadius);
    p.AddBoolEntry(K::Option("bonds"), &m_bondOrders, true);
    p.AddBoolEntry(K::Option("esp"), &m_espCharges, true);
    p.AddBoolEntry(K::Option("truesolvation"), &m_trueSolvation, true);
    p.AddReadIntEntry(K::Option("tv"), &m_ircTraverseVector);
    p.AddReadDoubleEntry(K::Option("gashof"), &m_gasPhaseHeatOfFormation);
    p.AddReadDoubleEntry(K::Option("rmsgnorm"), &m_gnorm);
    // Kept as text because the number and its unit arrive together; FinishParse separates them.
    p.AddReadQStrEntry(K::Option("time"), &m_parsedTimeText);
    p.AddBoolEntry(K::Option("qcscf"), &m_useQCSCF, true);
    p.AddBoolEntry(K::Option("minvis"), &m_minimizeVisFile, true);
    p.AddBoolEntry(K::Option("noarc"), &m_noArchiveFile, true);
    p.AddBoolEntry(K::Option("noout"), &m_noOutputFile, true);
    p.AddBoolEntry(K::Option("novis"), &m_noVisFile, true);
    // What a solvnt='name' word leaves when the name is no table entry.
    p.AddBoolEntry("solvnt", &m_solventWordSeen, true);
    p.SetBuilt(true);
    m_parseEntriesBuilt = true;
}

// A null source counts as an empty line. The early exits keep the text as additional keywords, in
// its original case, and still call FinishParse so that unset fields get their values.
void COrlexDialogData::ParseKeywords(const char* source)
{
    BuildParseEntries();
    m_parseData.UnmarkEntries();
    const QByteArray text(source ? source : "");
    // A line the engine cannot take is kept whole rather than read in part.
    if (text.size() >= ParseLineSize) {
        qWarning("COrlexDialogData::ParseKeywords - the keyword line is longer than 511 characters; "
                 "it is kept as additional keywords");
        m_additionalKeywords = QString::fromLatin1(text).simplified();
        FinishParse();
        return;
    }
    char line[ParseLineSize];
    std::memcpy(line, text.constData(), std::size_t(text.size()) + 1);
    StrToLower(line);
    // A result of 0 from SplitKeywords on a non-blank line means the split did not work, so no
    // words are read from it.
    if (!IsBlank(line) && SplitKeywords(line, sizeof line, LineQuote) == 0) {
        m_additionalKeywords = QString::fromLatin1(text).simplified();
        FinishParse();
        return;
    }

    char word[ParseLineSize];
    char* position = line;
    for (;;) {
        char* start = SkipWhiteSpace(position);
        char* next = GetNextToken(start, word, sizeof word, LineQuote);
        if (!next)
            break;
        position = next;
        TrimRight(word);
        if (!*word)
            continue;
        // A recognised word is overwritten with blanks of the same length. That keeps the position
        // pointer valid and leaves in the line only the words nobody has claimed yet.
        if (m_parseData.MarkEntries(word) || CheckSolventKeyword(word)) {
            for (char* c = start; c < next; ++c)
                *c = ' ';
        }
    }
    // Fields are written after the loop, not word by word, and before the CI step, so a CI match
    // has the last say on m_wavefunction.
    m_parseData.ProcessEntries();

    // The CI words are the CI settings' own vocabulary; they take theirs
    // out of what is left.
    if (m_ciData.Molecule() != Molecule())
        m_ciData.SetMolecule(Molecule());
    if (m_ciData.ParseKeywords(line))
        m_wavefunction = 2;

    SqueezeWhiteSpace(line, LineQuote);
    TrimRight(line);
    // Four times the line size gives GetFoundKeywords room beyond the 511 characters the line
    // itself can hold.
    char leftover[4 * ParseLineSize];
    std::strcpy(leftover, line);
    m_parseData.GetFoundKeywords(leftover, sizeof leftover);
    QByteArray extra(leftover);
    char combined[ParseLineSize];
    // Packing needs the text to fit the smaller buffer. If it is too long, or CombineKeywords
    // returns 0, extra keeps the unpacked text, so no words are lost.
    if (extra.size() < ParseLineSize) {
        std::memcpy(combined, extra.constData(), std::size_t(extra.size()) + 1);
        if (IsBlank(combined) || CombineKeywords(combined, sizeof combined, LineQuote) > 0)
            extra = QByteArray(combined);
    }
    m_additionalKeywords = QString::fromLatin1(extra).trimmed();
    SortWords(m_additionalKeywords);
    FinishParse();
}

// Matches the name as a prefix, so a shortened name works; with several hits the first is taken
// and the user is told. An unknown name selects water, index 0. The result is true in either case,
// as the word has been dealt with and must not reach the additional keywords.
bool COrlexDialogData::CheckSolventKeyword(const char* word)
{
    const char* found = word ? std::strstr(word, "solvnt=") : nullptr;
    if (!found)
        return false;
    QString name = QString::fromLatin1(found + 7);
    name.remove(QLatin1Char(LineQuote));
    const QStringList names = GlobalPersistentData()->GetSolventNames(false);
    int first = -1;
    int matches = 0;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].startsWith(name)) {
            if (first < 0)
                first = i;
            ++matches;
        }
    }
    if (matches == 0) {
        m_solvent = 0;
        report_warning_mb(QStringLiteral("Bad Solvent Name"),
                          QStringLiteral("\"%1\"\nis not a recognized solvent name.  Water will be used as the\n"
                                         "solvent.  Please select the correct sovlent in the Orlex dialog.")
                              .arg(name),
                          1);
    } else {
        // Indexes 0 and 1 are water and genorg, so the list starts at 2: a match at list position
        // 3 gives solvent 5. SolventName and SolventIndex use the same offset.
        m_solvent = first + 2;
        if (matches > 1)
            report_warning_mb(QStringLiteral("Bad Solvent Name"),
                              QStringLiteral("Solvent name is ambiguous.  Solvent chosen as:\n     \"%1\"\n"
                                             "If this is not correct, reselect solvent in the Orlex dialog.")
                                  .arg(names[first]),
                              1);
    }
    return true;
}

// The steps run in order of rising priority, and a later one may replace the job type an earlier
// one chose. They test for -1 to see what the line left open, so FillUnsetFields has to come last.
void COrlexDialogData::FinishParse()
{
    if (m_parsedTSAlgorithm != -1) {
        m_optimizationType = 1;
        m_optimizationAlgorithm = m_parsedTSAlgorithm;
        // Cleared so that a later parse does not take the old word for a new one.
        m_parsedTSAlgorithm = -1;
    }
    if (m_optimizationAlgorithm != -1) {
        if (m_jobType == 2 || m_jobType == 3)
            m_jobType = 3;
        else if (m_jobType == -1)
            m_jobType = 1;
    }
    // Follows the algorithm step on purpose: with both kinds of word and no job type, -1 becomes 1
    // above and then 3 here, an optimization followed by frequencies. A frequency word alone turns
    // -1 into 2.
    if (m_frequencyOption != -1) {
        if (m_jobType == 1 || m_jobType == 3)
            m_jobType = 3;
        else if (m_jobType == -1 || m_jobType == 0)
            m_jobType = 2;
    }
    if (m_chainType != -1)
        m_jobType = 8;
    if (m_annealMethod != -1)
        m_jobType = 5;
    // Atoms flagged in the molecule outrank the job words read so far: one negative optimization
    // flag means a path job, two mean a grid job.
    if (CMolecule* molecule = Molecule()) {
        const int flags = molecule->GetAtomList() ? molecule->GetAtomList()->CountNegativeOptFlags() : 0;
        if (flags == 1)
            m_jobType = 4;
        else if (flags == 2)
            m_jobType = 9;
    }
    if (m_parsedMarluneOpt) {
        if (m_jobType != 0)
            m_jobType = 1;
        m_marluneOutput = true;
    } else if (m_parsedMarluneFreq) {
        m_jobType = 2;
        m_marluneOutput = true;
    } else if (m_parsedMarluneOptFreq) {
        m_jobType = 3;
        m_marluneOutput = true;
    }
    // Undoes the sign BuildKeywords writes: -2 becomes vector 2 with reverse set. A positive value
    // leaves m_ircReverse unchanged.
    if (m_ircTraverseVector < 0) {
        m_ircReverse = 1;
        m_ircTraverseVector = -m_ircTraverseVector;
    }
    if (m_chainNodes != -1)
        m_chainSpecifyNodes = true;
    if (m_parsedGridSteps1 != -1) {
        // Keywords give points, the grid stores steps: 11 becomes 10. With the square form both
        // directions use the first count.
        m_reactionGrid[0].SetNumSteps(m_parsedGridSteps1 - 1, false);
        m_reactionGrid[1].SetNumSteps((m_parsedGridSteps2 != -1 ? m_parsedGridSteps2 : m_parsedGridSteps1) - 1, false);
        m_jobType = 9;
        m_reactionGrid[0].SetRecentrePending(true);
        m_reactionGrid[1].SetRecentrePending(true);
    }
    const double steps[2] = { m_parsedGridStep1, m_parsedGridStep2 };
    for (int i = 0; i < 2; ++i) {
        // 0.0 stands for a step size that was not given, so only sizes found on the line replace
        // the stored ones and select the grid job.
        if (steps[i] != 0.0) {
            m_reactionGrid[i].SetStepSize(steps[i], false);
            m_jobType = 9;
            m_reactionGrid[i].SetRecentrePending(true);
        }
    }
    // The unit text is cut out and the rest must be a whole number: 30 followed by the text of
    // unit 1 gives value 30, unit 1 and time option 2. Without a unit, entry 0 applies. If the
    // number cannot be read, value 1 and unit 2 are stored and the time option is not changed.
    if (!m_parsedTimeText.isEmpty()) {
        QString time = m_parsedTimeText;
        m_timeUnits = 0;
        for (int unit = 0; unit < K::TimeUnit.Count(); ++unit) {
            const QString text = QString::fromLatin1(K::TimeUnit.Text(unit));
            if (time.contains(text, Qt::CaseInsensitive)) {
                m_timeUnits = unit;
                time.remove(text, Qt::CaseInsensitive);
            }
        }
        bool ok = false;
        const int value = time.trimmed().toInt(&ok, 10);
        m_parsedTimeText.clear();
        if (ok) {
            m_timeValue = value;
            m_timeOption = 2;
        } else {
            m_timeValue = 1;
            m_timeUnits = 2;
        }
    }
    if (m_gnormOption == -1 && m_gnorm > 0.0)
        m_gnormOption = 1;
    if (m_ircPathStep > 0.0)
        m_ircUsePathStep = true;
    // BuildKeywords writes the group word in place of anneal_pen2, so the group word alone has to
    // switch the penalty on.
    if (m_annealPen2Group)
        m_annealPen2 = true;
    FillUnsetFields();
}

// An empty or null keyword line loads the stored registry settings instead of parsing. Empty title
// and comment arguments leave the present texts alone. Extra data comes after
// BindReactionCoordinates, so the path values it holds are set last.
void COrlexDialogData::SetFromKeywordLine(const char* keywords, const char* title, const char* comment,
                                          const char* extra)
{
    if (keywords && *keywords) {
        m_keywordString = QString::fromLatin1(keywords);
        BuildParseEntries();
        ParseKeywords(keywords);
    } else {
        LoadRegData(false);
    }
    if (title && *title)
        m_title = QString::fromLatin1(title);
    if (comment && *comment)
        m_comment = QString::fromLatin1(comment);
    BindReactionCoordinates();
    if (extra)
        ReadExtraSections(QString::fromLatin1(extra));
}

// Defaults come first so that a word absent from the new line does not leave the previous job's
// value behind. The signals go out once, after the last field is set, and listeners never see a
// half-read job.
void COrlexDialogData::LoadKeywordLine(const char* keywords, const char* title, const char* comment,
                                       const char* extra, bool emitSignals)
{
    SetDefaults();
    SetFromKeywordLine(keywords, title, comment, extra);
    if (emitSignals) {
        emit dataChanged();
        emit dataUpdated();
    }
}

// Works line by line with the current section as its state. A $$ line switches section, an unknown
// name switches to none and its lines are skipped, and a name starting with "end" stops the
// reading. Values from several lines are gathered and stored together at the end.
void COrlexDialogData::ReadExtraSections(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    // Splitting at either character and dropping empty parts handles both line-ending styles
    // without producing blank lines.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    QList<double> path;
    QList<int> reclas;
    int section = 0; // 0 none, 1 rxnpath, 2 reclas
    for (const QString& raw : lines) {
        const QString line = raw.simplified().toLower();
        if (line.startsWith(QLatin1String("$$"))) {
            const QString name = line.mid(2).trimmed();
            if (name.startsWith(QLatin1String("end")))
                break;
            section = name.startsWith(QLatin1String("rxnpath")) ? 1 : name.startsWith(QLatin1String("reclas")) ? 2 : 0;
            continue;
        }
        if (section == 1) {
            QList<double> values;
            if (StringToDoubleList(line, values, ListSeparators))
                path += values;
        } else if (section == 2) {
            QList<int> values;
            if (m_ciData.ReadMOList(line, values))
                reclas += values;
        }
    }
    // An absent or unreadable section leaves the present values in place rather than emptying
    // them.
    if (!path.isEmpty())
        m_reactionPath.SetValuesFromPath(path, false);
    if (!reclas.isEmpty())
        m_ciData.SetReclasList(reclas);
}

// An index outside the list, negative ones included, gives a null string.
QString COrlexDialogData::SolventName(int index)
{
    if (index == 0)
        return QStringLiteral("water");
    if (index == 1)
        return QStringLiteral("genorg");
    const QStringList names = GlobalPersistentData()->GetSolventNames(false);
    return index >= 2 && index - 2 < names.size() ? names[index - 2] : QString();
}

// Reverse of SolventName, ignoring quotes, case and outer blanks. Water and genorg are found
// anywhere in the text, but list names must match in full, unlike the prefix match in
// CheckSolventKeyword. Null or unknown names give -1.
int COrlexDialogData::SolventIndex(const char* name)
{
    if (!name)
        return -1;
    const auto normal = [](QString text) { return text.remove(QLatin1Char(LineQuote)).trimmed().toLower(); };
    const QString wanted = normal(QString::fromLatin1(name));
    if (wanted.contains(QLatin1String("water")))
        return 0;
    if (wanted.contains(QLatin1String("genorg")))
        return 1;
    const QStringList names = GlobalPersistentData()->GetSolventNames(false);
    for (int i = 0; i < names.size(); ++i) {
        if (normal(names[i]) == wanted)
            return i + 2;
    }
    return -1;
}
