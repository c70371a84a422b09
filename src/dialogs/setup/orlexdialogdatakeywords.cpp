// Writing the second engine's keyword line from the job description, and the
// places that hand the line out: schemes, the input-data writer and its
// extra-data blocks.

#include "dialogs/setup/orlexdialogdata.h"

#include "dialogs/setup/keywordline.h"
#include "dialogs/setup/orlexkeywordtables.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/jfile.h"
#include "utils/text/stringutil.h"
#include "utils/text/textlist.h"

#include <cstring>

namespace K = OrlexKeywords;

namespace {

// Turns the stored job fields into one line of engine keywords. BuildKeywords appends words in a
// fixed order, packs them through CombineKeywords and leaves the result in m_keywordString, which
// KeywordLine and GetJobText then pass on. The template form, used for schemes, leaves out spin
// and charge, which depend on the molecule, and carries a path word instead of path values.
// WriteExtraSections supplies the data that does not fit on the line: path values and reclas text.
// Building overwrites m_keywordString, so these calls are not read-only even when the caller just
// wants text.
constexpr int OrlexLineSize = 512;
constexpr char Quote = '\'';

// A line of blank-separated words; empty words add nothing.
class CWordLine
{
public:
    // Puts the blank in front of the word, so a non-empty line starts with a blank. Callers trim
    // it before nesting one line inside another or handing it out.
    void Append(const QByteArray& word)
    {
        if (!word.isEmpty())
            m_Text += ' ' + word;
    }
    void Append(const char* word) { Append(QByteArray(word)); }
    const QByteArray& Text() const { return m_Text; }

private:
    QByteArray m_Text;
};

} // namespace

// Picks the spin table by electron parity: 10 electrons with charge 1 leave 9, so the word comes
// from OddSpin through m_spin1. Without a molecule the count starts at 0 and the charge alone
// decides. The test compares with 0 because the remainder of a negative odd number is -1, not 1.
QString COrlexDialogData::SpinAndChargeKeywords() const
{
    CWordLine line;
    const int electrons = (Molecule() ? Molecule()->ElectronCount() : 0) - m_charge;
    line.Append(electrons % 2 == 0 ? K::EvenSpin.Text(m_spin0) : K::OddSpin.Text(m_spin1));
    if (m_charge != 0)
        line.Append(K::Fill(K::Option("charge"), { K::Number(m_charge) }));
    return QString::fromLatin1(line.Text());
}

// Job-specific words come first, then the options shared between job types, then the user's
// additional keywords. On return m_keywordString holds either the whole packed line or nothing.
void COrlexDialogData::BuildKeywords(bool templateForm)
{
    CWordLine line;
    line.Append(K::Model.Text(m_model));
    // Wavefunction 2 has no word of its own here: the CI settings write their own text, and
    // ParseKeywords sets the 2 again when they recognise it.
    if (m_wavefunction == 2)
        line.Append(m_ciData.KeywordText().trimmed().toLatin1());
    else
        line.Append(K::Wavefunction.Text(m_wavefunction));
    if (!templateForm)
        line.Append(SpinAndChargeKeywords().trimmed().toLatin1());
    line.Append(K::JobType.Text(m_jobType));

    switch (m_jobType) {
    case 1:
    case 3:
        if (m_optimizationType != 0) {
            // Algorithms 3 and 4 fall back to entry 0 for a transition-state search. The stored
            // choice stays as it is, so switching back to a minimum search restores it.
            const int algorithm = m_optimizationAlgorithm == 3 || m_optimizationAlgorithm == 4 ? 0 : m_optimizationAlgorithm;
            line.Append(K::TSAlgorithm.Text(algorithm));
        } else {
            line.Append(K::MinimumAlgorithm.Text(m_optimizationAlgorithm));
        }
        if (m_jobType == 3)
            line.Append(K::Frequency.Text(m_frequencyOption));
        break;
    case 2:
        line.Append(K::Frequency.Text(m_frequencyOption));
        break;
    // Templates have no extra-data block to show that this is a path job, so the rxnpath word
    // marks it; the parser maps that word back to job type 4.
    case 4:
        // In an input file the path values follow the molecule instead.
        if (templateForm)
            line.Append(K::Option("rxnpath"));
        break;
    case 5: {
        line.Append(K::AnnealMethod.Text(m_annealMethod));
        if (m_annealMethod == 0) {
            line.Append(K::MinimumQuench.Text(m_annealQuench));
        } else {
            // BFGS and DFP quench minima only: the transition-state search
            // takes the default quench in their place.
            int quench = m_annealQuench;
            if (quench == 2 || quench == 3)
                quench = 0;
            else if (quench == 6 || quench == 7)
                quench = 4;
            // The stored quench is left alone; 3 is written as TSQuench entry 0 and 6 as entry 4.
            line.Append(K::TSQuench.Text(quench));
        }
        line.Append(K::AnnealFrequency.Text(m_annealFrequencyOption));
        line.Append(K::Relaxation.Text(m_annealRelaxation));
        if (m_annealPen1)
            line.Append(K::Option("anneal_pen1"));
        if (m_annealPen2) {
            line.Append(K::Option(m_annealPen2Group ? "anneal_pen2grp" : "anneal_pen2"));
            line.Append(K::Fill(K::Option("anneal_pen2_tol"), { K::Number(m_annealPen2Tolerance) }));
        }
        if (m_annealPenA)
            line.Append(K::Fill(K::Option("anneal_pena_tol"), { K::Number(m_annealPenATolerance) }));
        line.Append(K::Fill(K::Option("anneal_ncheck"), { K::Number(m_annealNCheck) }));
        line.Append(K::Fill(K::Option("anneal_filter"), { K::Number(m_annealFilter) }));
        line.Append(K::Fill(K::Option("anneal_temp"), { K::Number(m_annealTemperature) }));
        line.Append(K::Fill(K::Option("anneal_tlaw"), { K::Number(m_annealTLaw) }));
        line.Append(K::Fill(K::Option("anneal_sigma"), { K::Number(m_annealSigma) }));
        break;
    }
    case 6:
    case 7:
        if (m_ircUsePathStep)
            line.Append(
                K::Fill(K::Option(m_jobType == 6 ? "irc_step" : "path_step"), { K::Number(m_ircPathStep) }));
        // The direction travels as the sign: vector 2 with reverse set is written as -2, and
        // FinishParse splits it again into a positive vector and the reverse flag.
        line.Append(K::Fill(K::Option("tv"),
                            { K::Number(m_ircReverse != 0 ? -m_ircTraverseVector : m_ircTraverseVector) }));
        if (m_jobType == 6 && m_ircThermo)
            line.Append(K::Option("thermo"));
        break;
    case 8: {
        QByteArray chain = K::ChainType.Text(m_chainType);
        // The node count is joined to the chain word without a blank, because the parser looks for
        // the two as one word. Counts below 2, or an empty chain word, write no node count.
        if (!chain.isEmpty() && m_chainSpecifyNodes && m_chainNodes >= 2)
            chain += K::Fill(K::Option("chainnodes"), { K::Number(m_chainNodes) });
        line.Append(chain);
        if (m_chainOptimizeLeft && m_chainOptimizeRight)
            line.Append(K::Option("optilr"));
        else if (m_chainOptimizeLeft)
            line.Append(K::Option("optil"));
        else if (m_chainOptimizeRight)
            line.Append(K::Option("optir"));
        line.Append(K::ChainFrequency.Text(m_chainFrequencyOption));
        break;
    }
    case 9: {
        line.Append(K::Fill(K::Option("rxngrid_step1"), { K::Number(m_reactionGrid[0].StepSize()) }));
        line.Append(K::Fill(K::Option("rxngrid_step2"), { K::Number(m_reactionGrid[1].StepSize()) }));
        // The keywords count grid points while the description counts steps, so 10 steps become 11
        // points. FinishParse takes the 1 off again; the two must change together.
        const int first = m_reactionGrid[0].NumSteps() + 1;
        const int second = m_reactionGrid[1].NumSteps() + 1;
        if (first == second)
            line.Append(K::Fill(K::Option("rxngrid_numstep_square"), { K::Number(first) }));
        else
            line.Append(K::Fill(K::Option("rxngrid_numstep_rect"), { K::Number(first), K::Number(second) }));
        break;
    }
    default:
        break;
    }

    if (m_gnormOption == 1)
        line.Append(K::Fill(K::Option("rmsgnorm"), { K::Number(m_gnorm) }));
    if (m_useQCSCF)
        line.Append(K::Option("qcscf"));
    if (m_solvationMethod != 0)
        line.Append(K::Solvation.Text(m_solvationMethod));
    if (m_solvationMethod == 1) {
        line.Append(K::Fill(K::Option("dielect"), { K::Number(m_cosmoDielectric) }));
        line.Append(K::Fill(K::Option("refract"), { K::Number(m_cosmoRefractiveIndex) }));
        line.Append(K::Fill(K::Option("rsolv"), { K::Number(m_cosmoSolventRadius) }));
    } else if (m_solvationMethod >= 2 && m_solvationMethod <= 5) {
        const std::vector<QByteArray>& solvents = K::Solvent();
        // The index can be unset or come from a longer solvent list, so it is checked before it is
        // used on the table.
        if (m_solvent >= 0 && m_solvent < int(solvents.size()))
            line.Append(solvents[std::size_t(m_solvent)]);
        // Solvent 1 is the general organic entry, which has no fixed properties, so its seven
        // values go on the line with it.
        if (m_solvent == 1) {
            for (int i = 0; i < 7; ++i)
                line.Append(K::Fill(K::SolventProperty.Text(i), { K::Number(m_solventProperties[i]) }));
        }
        if (m_trueSolvation) {
            line.Append(K::Option("truesolvation"));
            line.Append(K::Fill(K::Option("gashof"), { K::Number(m_gasPhaseHeatOfFormation) }));
        }
    }
    if (m_noArchiveFile)
        line.Append(K::Option("noarc"));
    if (m_noOutputFile)
        line.Append(K::Option("noout"));
    // Suppressing the file outranks shrinking it, so novis and minvis are not written together.
    if (m_noVisFile)
        line.Append(K::Option("novis"));
    else if (m_minimizeVisFile)
        line.Append(K::Option("minvis"));
    if (m_bondOrders)
        line.Append(K::Option("bonds"));
    if (m_espCharges)
        line.Append(K::Option("esp"));
    // The word depends on the job type, and FinishParse reads the job type back from it.
    if (m_marluneOutput)
        line.Append(K::Option(m_jobType == 2 ? "marlune_freq" : m_jobType == 3 ? "marlune_optfreq" : "marlune_opt"));
    // Value and unit form one argument, the unit text directly after the number. Other time
    // options are plain table words.
    if (m_timeOption == 2)
        line.Append(K::Fill(K::Option("time"),
                            { K::Number(m_timeValue) + QByteArray(K::TimeUnit.Text(m_timeUnits)) }));
    else
        line.Append(K::Time.Text(m_timeOption));
    line.Append(BalanceParentheses(m_additionalKeywords.toLower(), Quote).trimmed().toLatin1());

    // A line the engine cannot take is refused whole: a line cut word by
    // word would run a different job than the one described.
    m_keywordString.clear();
    const QByteArray& text = line.Text();
    // 511 characters is the most that fits, as the buffer also needs the terminating zero, which
    // the copy below brings along with its + 1.
    if (text.size() >= OrlexLineSize) {
        qWarning("COrlexDialogData::BuildKeywords - the keyword line is longer than 511 characters");
        return;
    }
    char buffer[OrlexLineSize];
    std::memcpy(buffer, text.constData(), std::size_t(text.size()) + 1);
    // A result of 0 from CombineKeywords means failure, and the string cleared above stays empty.
    // A blank line is not an error and skips the call.
    if (!IsBlank(buffer) && CombineKeywords(buffer, sizeof buffer, Quote) == 0)
        return;
    m_keywordString = QString::fromLatin1(buffer);
}

// Rebuilds the line on each call, so it follows the current fields. A refused line comes back
// empty. Wrapping is done on the returned copy and leaves m_keywordString in one piece.
QString COrlexDialogData::KeywordLine(bool wrap, bool templateForm)
{
    BuildKeywords(templateForm);
    QString line = m_keywordString.trimmed();
    if (wrap)
        WrapText(line, 75, Quote);
    return line;
}

void COrlexDialogData::RouteAndTitle(QString& route, QString& title)
{
    route = KeywordLine(false, true);
    title = m_title;
}

void COrlexDialogData::DefaultScheme(QString& keywords, QString& title)
{
    // A copy: building the line writes into the description.
    COrlexDialogData record(RegistryRecord());
    keywords = record.KeywordLine(false, true);
    title = record.Title(false, false);
}

// Null pointers are skipped. The line is rebuilt only when keywords is asked for; otherwise
// m_keywordString keeps its previous content.
void COrlexDialogData::GetJobText(QString* keywords, QString* title, QString* comment, int* charge,
                                  int* multiplicity)
{
    if (keywords) {
        BuildKeywords(false);
        *keywords = m_keywordString;
    }
    if (title)
        *title = m_title;
    if (comment)
        *comment = m_comment;
    if (charge)
        *charge = m_charge;
    if (multiplicity)
        *multiplicity = Multiplicity();
}

QString COrlexDialogData::ModelKeyword() const
{
    return QString::fromLatin1(K::Model.Text(m_model));
}

// Compares whole words split at blanks, so a model name that is just part of a longer word does
// not count. Only the text is lowered, which means the table entries have to be lower case to
// match.
bool COrlexDialogData::HasModelKeyword(const QString& text)
{
    const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        for (int i = 0; i < K::Model.Count(); ++i) {
            if (word == QLatin1String(K::Model.Text(i)))
                return true;
        }
    }
    return false;
}

// The closing line is written only after at least one section, since ReadExtraSections stops at a
// $$ line whose name starts with "end". Without a molecule nothing is written.
void COrlexDialogData::WriteExtraSections(JFile& file)
{
    if (!Molecule())
        return;
    bool wrote = false;
    if (m_jobType == 4) {
        const QString path = m_reactionPath.RxnPathText(m_reactionPath.StepMethod());
        if (!path.isEmpty()) {
            file.WriteLine(path);
            wrote = true;
        }
    }
    if (m_wavefunction == 2 && m_ciData.IsValidReclas(m_ciData.ReclasFirst(), m_ciData.ReclasLast())) {
        const QString reclas = m_ciData.ReclasText(true);
        if (!reclas.isEmpty()) {
            file.WriteLine(reclas);
            wrote = true;
        }
    }
    if (wrote) {
        file.WriteLine(QStringLiteral("$$ end of extra data"));
        file.NewLine();
    }
}
