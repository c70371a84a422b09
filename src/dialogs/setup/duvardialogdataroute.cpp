// The engine job description written as input sections: route, layer
// methods, title, charge and multiplicity, selection lines.

#include "dialogs/setup/duvardialogdata.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/setup/keywordline.h"
#include "dialogs/setup/keywordtables.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/stringutil.h"
#include "utils/text/textlist.h"

#include <QStringList>

#include <cstring>
#include <initializer_list>

namespace {

// Keyword lines are at most this many bytes with their terminator.
constexpr int RouteLineSize = 512;

// Appends a blank and the word; nothing for a null or empty word.
void Append(QByteArray& line, const QByteArray& word)
{
    // Table lookups go straight into this call untested, so a choice without text adds no word and
    // leaves no double blank behind.
    if (word.isEmpty())
        return;
    line += ' ';
    line += word;
}

void Append(QByteArray& line, const char* word)
{
    // A null pointer becomes an empty QByteArray, so the overload above also covers lookups that
    // return null.
    Append(line, QByteArray(word));
}

// prefix followed by text; empty when there is no text.
QByteArray Joined(const QByteArray& prefix, const char* text)
{
    if (!text || !*text)
        return QByteArray();
    return prefix + text;
}

// The named option's format with each "%d" or "%s" filled in order. The
// format is a constant of the tables, and the values are pasted, never read
// as a format.
QByteArray Option(const char* name, std::initializer_list<QByteArray> values = {})
{
    // With a format of "a%db%d" and the values 6 and 5 the result is "a6b5". The caller must give
    // the values in the order of the placeholders, since names and types are not checked.
    const QByteArray format(OptionKeywords(name));
    QByteArray text;
    auto value = values.begin();
    for (int i = 0; i < format.size(); ++i) {
        // The bound test comes before the look at the next character, so a '%' at the very end is
        // copied as it stands, as is one followed by a letter other than d or s.
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's')) {
            if (value != values.end())
                text += *value++;
            // Steps over the letter of the placeholder even when the values have run out, so a
            // placeholder without a value vanishes from the text.
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

QByteArray Number(int value)
{
    return QByteArray::number(value);
}

// Combines a line in a keyword-line buffer; false, with the line emptied,
// when it does not fit.
bool Combine(QByteArray& line)
{
    // 511 characters are the longest that pass, since the terminator takes the last byte of the
    // buffer. The line is emptied on failure so that a cut keyword can't reach the route.
    if (line.size() >= RouteLineSize) {
        qWarning("CombineKeywords:  line to long");
        line.clear();
        return false;
    }
    char buffer[RouteLineSize];
    // The extra byte is the terminator that QByteArray keeps behind its data; the text helpers
    // below need it.
    std::memcpy(buffer, line.constData(), std::size_t(line.size()) + 1);
    // Noted before the buffer is rewritten, because a blank line also gives a length of 0 and must
    // not count as a failure.
    const bool empty = IsBlank(buffer);
    const int length = CombineKeywords(buffer, sizeof buffer, '"');
    line = QByteArray(buffer);
    return length > 0 || empty;
}

} // namespace

// The density-fitting set is not offered with the hybrid functionals
// B3LYP, B3PW91 and MPW1PW91.
bool FunctionalAllowsFitting(int dftMethod)
{
    return dftMethod != 2 && dftMethod != 4 && dftMethod != 5;
}

namespace {

// Builds the method text of one layer in a fixed order: excited state words, ground state method
// with its options, basis set after a slash, fitting set after another. It then combines the line
// and, for layers 1 to 3, turns it into one slash-separated item. The line must come in empty,
// because the basis step tests whether a word precedes it. False means that the text was too long.
bool LayerMethodWords(const CLayerModel& L, int layer, QByteArray& line)
{
    int ex = L.m_excitedMethod;
    // The ground state model counts only without an excited state method or with method 4.
    // Otherwise gs is -1, which matches no case of the switch below but still lets a basis set
    // through.
    int gs = ex == 0 || ex == 4 ? L.m_groundStateModel : -1;
    QByteArray prefix(WavefunctionKeywords.Text(L.m_scfConstraint));
    // Method 4 on top of model 6 is written as the single method 5. Clearing gs keeps the ground
    // state method from being named as well, and the wavefunction prefix is dropped with it.
    if (ex == 4 && gs == 6) {
        ex = 5;
        gs = -1;
        prefix.clear();
    }

    if (ex == 3) {
        Append(line, "sac-ci");
    } else if (ex != 0) {
        // For method 4 the prefix is held back here and goes in front of the ground state method
        // word further down.
        const QByteArray E = Joined(ex == 4 || ex == 5 ? QByteArray() : prefix, ExcitedStateKeywords.Text(ex));
        if (!E.isEmpty()) {
            Append(line, E);
            Append(line, Joined(E, ExcitedStateSpinKeywords.Text(L.m_excitedStateTypes)));
            // The options repeat the keyword E in front of them, so each is a complete word before
            // Combine works on the line. Method 5 has its own format for the state count.
            if (L.m_findMoreStates)
                Append(line, E + Option(ex == 5 ? "nstate" : "nstates", { Number(L.m_stateCount) }));
            if (L.m_findStateOfInterest)
                Append(line, E + Option("root", { Number(L.m_rootOfInterest) }));
            if (ex == 5) {
                // These three options come whole from the table, while reading and saving
                // amplitudes are written as options of E.
                if (L.m_setStatesPerIrrep)
                    Append(line, Option("nstpir", { Number(L.m_statesPerIrrep) }));
                if (L.m_setInitialCISStates)
                    Append(line, Option("cisstate", { Number(L.m_initialCISStates) }));
                if (L.m_newCIS)
                    Append(line, Option("newcis"));
                if (L.m_readAmplitudes)
                    Append(line, E + Option("readamp"));
                if (L.m_saveAmplitudes)
                    Append(line, E + Option("saveamp"));
            }
        }
    }

    // The null word for gs -1 turns into an empty one in Joined, so no prefix is left standing
    // alone. Model 8 takes its word without the prefix.
    const char* methodWord = gs >= 0 ? MethodKeywords.Text(gs) : nullptr;
    Append(line, Joined(gs == 8 ? QByteArray() : prefix, methodWord));

    switch (gs) {
    case 0: {
        const QByteArray M(MechanicsKeywords.Text(L.m_mmModel));
        Append(line, M);
        // The charge options are suffixes of the force field word and would name nothing without
        // it.
        if (!M.isEmpty()) {
            if (L.m_qeqAll)
                Append(line, M + Option("qeq_all"));
            if (L.m_qeqUntyped)
                Append(line, M + Option("qeq_untyped"));
            if (L.m_qeqUncharged)
                Append(line, M + Option("qeq_uncharged"));
        }
        break;
    }
    case 1:
        Append(line, Joined(prefix, SemiEmpiricalKeywords.Text(L.m_semiEmpiricalMethod)));
        break;
    case 3:
        Append(line, Joined(prefix, FunctionalKeywords.Text(L.m_dftMethod)));
        break;
    case 4:
        if (L.m_mp2AllElectrons)
            Append(line, prefix + Option("mp2all"));
        break;
    case 5:
        Append(line, Joined(prefix, MP4Keywords.Text(L.m_mp4Triples)));
        if (L.m_mp4AllElectrons)
            Append(line, prefix + Option("mp4all"));
        break;
    case 6:
        Append(line, prefix + "ccsd" + TriplesKeywords.Text(L.m_ccsdTriples));
        if (L.m_ccsdAllElectrons)
            Append(line, prefix + "ccsd" + Option("ccsdall"));
        break;
    case 8:
        Append(line, Option("casscf", { Number(L.m_casElectrons), Number(L.m_casOrbitals) }));
        if (L.m_casRFO)
            Append(line, Option("casrfo"));
        break;
    case 9:
        Append(line, CompoundMethodKeywords.Text(L.m_compoundModel));
        break;
    case 10: {
        // Quoted also when it holds a keyword-line separator: combining the
        // route would otherwise take "/usr/bin/x" apart as options.
        const QByteArray job = L.m_externalJob.toLatin1();
        // A bare command such as "myscript" takes the unquoted format; one with a blank, such as
        // "myscript -a", takes the quoted one, and the later steps then treat it as a unit.
        const bool quoted = std::strpbrk(job.constData(), " /,()=:") != nullptr;
        Append(line, Option(quoted ? "external" : "external_noquote", { job }));
        break;
    }
    case 11:
        // The text "{No Method}" stands for no choice and must not reach the route as a keyword.
        if (L.m_customMethod != QLatin1String("{No Method}"))
            Append(line, L.m_customMethod.toLatin1());
        break;
    default:
        break;
    }
    // Amplitude options for a plain ground state calculation. A method folded into 5 above has gs
    // -1 here and already wrote its own, so they are not added twice.
    if ((gs == 6 || gs == 7) && methodWord) {
        if (L.m_readAmplitudes)
            Append(line, prefix + methodWord + Option("readamp"));
        if (L.m_saveAmplitudes)
            Append(line, prefix + methodWord + Option("saveamp"));
    }

    // Mechanics, semi-empirical, compound and external models take no basis set from here, nor
    // does excited state method 1. The other excited state methods pass, even with gs at -1.
    if (ex != 1 && gs != 0 && gs != 1 && gs != 9 && gs != 10 && !L.m_basis.IsUnset()) {
        const QByteArray basis = L.m_basis.KeywordText().toLatin1();
        // Without a method word (the engine then takes its default method)
        // the basis is a word of its own: "/6-31g(d)" names no keyword.
        if (!basis.isEmpty())
            line += (IsBlank(line.constData()) ? QByteArray(" ") : QByteArray("/")) + basis;
    }
    // The fitting set follows the basis as a third part, as in method/basis/set. This flag also
    // decides below whether a functional may carry the sparse option.
    const bool fitting = gs == 3 && FunctionalAllowsFitting(L.m_dftMethod);
    if ((ex == 0 || ex == 4) && fitting) {
        const QByteArray set = L.m_basis.FittingSetText().toLatin1();
        if (!set.isEmpty())
            line += '/' + set;
    }
    if (L.m_sparse && ex == 0 && (gs == 1 || fitting))
        Append(line, Option("sparse"));

    // Combining comes before the blanks are replaced below, while blanks still separate the words
    // of the line.
    if (!Combine(line))
        return false;
    // BuildRoute strips the blanks from a layer list, which would run the words of a layer
    // together. So "a b/c" becomes "a/b/c" here, with quoted text left alone. Layer 0 is written
    // straight into the route and keeps its blanks.
    if (layer >= 1) {
        char buffer[RouteLineSize];
        // Combine left at most 511 characters, so the copy with its terminator fits the buffer.
        std::memcpy(buffer, line.constData(), std::size_t(line.size()) + 1);
        SqueezeWhiteSpace(buffer, '"');
        Trim(buffer);
        ReplaceCharOutsideQuotes(buffer, ' ', '/', '"');
        line = QByteArray(buffer);
    }
    return true;
}

} // namespace

QByteArray CDuvarDialogData::LayerMethodText(int layer) const
{
    QByteArray text;
    // The range test comes first and stops the evaluation before m_layer is indexed. An empty
    // result stands for a bad layer number as well as for a method that is too long.
    if (layer < 0 || layer > 3 || !LayerMethodWords(m_layer[layer], layer, text))
        return QByteArray();
    return text;
}

// Puts the route together from the members in a fixed order: print level, job type with its
// options, the method or list of layer methods, then solvent, guess and the remaining options, and
// the user's own keywords last. An empty result means failure, with the reason in m_routeFailure.
// The forScheme flag changes only the words of a scan.
QString CDuvarDialogData::BuildRoute(bool forScheme) const
{
    // Cleared at the start, so the reason for an earlier failure does not outlive a later success.
    m_routeFailure.clear();
    QByteArray line;
    Append(line, Option(m_additionalPrint ? "verbose" : "normal"));
    // A scan with a chosen method is written as a kind of optimization in the switch below, so its
    // own job word is left out.
    if (!(m_jobType == 5 && m_scanMethod != 0))
        Append(line, JobTypeKeywords.Text(m_jobType));

    // Job type 3 passes through both this block and the next, since it optimizes and then computes
    // frequencies. Types 1 and 2 take one block each.
    if (m_jobType == 1 || m_jobType == 3) {
        if (m_forceConstantMode != 0)
            Append(line, OptForceConstantKeywords.Text(m_forceConstantMode));
        if (m_tightConvergence)
            Append(line, Option("tight"));
        if (m_useRFO)
            Append(line, Option("rfo"));
        // The quadratic macrostep is written only when one of the layers 1 to 3 uses model 0, the
        // mechanics model.
        if (m_useQuadMacrostep
            && (m_layer[1].m_groundStateModel == 0 || m_layer[2].m_groundStateModel == 0
                || m_layer[3].m_groundStateModel == 0))
            Append(line, Option("quadmac"));
        if (m_tsMethod != 0)
            Append(line, TransitionStateKeywords.Text(m_tsMethod));
    }
    if (m_jobType == 2 || m_jobType == 3) {
        // With this pair of choices the Raman word is left out and only the ROA word is written.
        if (!(m_ramanMethod == 2 && m_roaMethod == 1))
            Append(line, RamanKeywords.Text(m_ramanMethod));
        Append(line, ROAKeywords.Text(m_roaMethod));
        if (m_computeVCD)
            Append(line, Option("vcd"));
        if (m_noDiagFullMWFC)
            Append(line, Option("nodiagfull"));
        if (m_saveNormalModes)
            Append(line, Option("savenormalmodes"));
        if (m_selectNormalModes)
            Append(line, Option("selectnormalmodes"));
        if (m_anharmonic)
            Append(line, Option("anharmonic"));
        if (m_selectAnharmonicModes)
            Append(line, Option("selectanharmonicmodes"));
        if (m_cphfFrequencyMode == 1 || m_cphfFrequencyMode == 2)
            Append(line, CPHFKeywords.Text(m_cphfFrequencyMode));
        // Held to job type 2, although the rest of this block serves type 3 too.
        if (m_computeProjectedFreq && m_jobType == 2)
            Append(line, Option("freqproj"));
    }
    switch (m_jobType) {
    case 4:
        if (m_ircDirection != 0)
            Append(line, IRCDirectionKeywords.Text(m_ircDirection));
        if (m_moreIRCPoints)
            Append(line, Option("morepnts", { Number(m_ircPointCount) }));
        if (m_ircRecalcFC)
            Append(line, Option("irc_recalcfc_n", { Number(m_ircRecalcFCEvery) }));
        if (m_ircRecorrect != 0)
            Append(line, IRCRecorrectKeywords.Text(m_ircRecorrect));
        Append(line, IRCForceConstantKeywords.Text(m_ircForceConstantMode));
        break;
    case 5:
        if (m_scanMethod == 1) {
            Append(line, Option("opt_zmatrix"));
            if (forScheme)
                Append(line, Option("opt_zmat_scheme"));
        } else if (m_scanMethod == 2) {
            Append(line, Option("opt_modred"));
            if (forScheme)
                Append(line, Option("opt_modred_scheme"));
        }
        break;
    case 6:
        if (m_reoptimizeStable)
            Append(line, Option("reopt"));
        break;
    case 7:
        Append(line, NMRKeywords.Text(m_nmrMethod));
        if (m_nmrSpinSpin) {
            Append(line, Option("spinspin"));
            // The option to read atoms is written only if the NMR groups leave some atoms out;
            // without a molecule it is skipped.
            if (Molecule() && Molecule()->GetAtomList()->GetGroups().HasExcludedNMRAtoms(Molecule()->GetAtomList()))
                Append(line, Option("nmr_spinspin_readatoms"));
        }
        if (m_nmrMixed)
            Append(line, Option("mixednmr"));
        break;
    default:
        break;
    }

    int low = 0;
    int medium = 0;
    int high = 0;
    // Fills the three counts by reference. They decide which layers are named, so a layer without
    // atoms gets no method in the list.
    LayerAtomCounts(low, medium, high);
    // Two kinds of job hold a list of methods: ONIOM, and a reaction path job of type 4 with
    // IRCMax. Both share the separators and the closing parenthesis below.
    const bool multiLayer = m_useONIOM || (m_jobType == 4 && m_haveIRCMax);
    std::vector<int> visited;
    if (m_useONIOM) {
        Append(line, "oniom(");
        // The order is high, medium, low. With 10 high, no medium and 50 low atoms, layers 1 and 3
        // are visited.
        if (high > 0)
            visited.push_back(1);
        if (medium > 0)
            visited.push_back(2);
        if (low > 0)
            visited.push_back(3);
    } else if (multiLayer) {
        Append(line, "irc=(");
        visited = { 1, 3 };
    } else {
        visited = { 0 };
    }
    // Marks where the method list starts, so that the blank removal further down leaves the words
    // before it alone.
    const int listStart = line.size();
    bool embed = false;
    for (int layer : visited) {
        QByteArray method;
        // One method that does not fit gives up the whole route, since a list with a layer missing
        // would shift the meaning of those after it.
        if (!LayerMethodWords(m_layer[layer], layer, method)) {
            qWarning("CDuvarDialogData::BuildRoute - the method of layer %d does not fit a keyword line", layer);
            static const char* const Names[] = { "", " of the High layer", " of the Medium layer", " of the Low layer" };
            m_routeFailure = QStringLiteral("the method%1 does not fit a route").arg(QLatin1String(Names[layer]));
            return QString();
        }
        line += method;
        if (multiLayer)
            line += ':';
        const CLayerModel& L = m_layer[layer];
        // One mechanics layer with embedding is enough. The option is written once, after the list
        // is closed.
        if (m_useONIOM && L.m_groundStateModel == 0 && L.m_excitedMethod == 0 && L.m_embed)
            embed = true;
    }
    if (multiLayer) {
        // Blanks go outside quotes only: an external command keeps its
        // arguments apart.
        QByteArray list = line.mid(listStart);
        // The list is cut off and put back character by character, so " a/b: c/d:" ends as
        // "a/b:c/d" before the closing parenthesis.
        line.truncate(listStart);
        bool quoted = false;
        for (const char c : list) {
            if (c == '"')
                quoted = !quoted;
            if (c != ' ' || quoted)
                line += c;
        }
        // The loop above put a colon after every method, the last one included.
        if (line.endsWith(':'))
            line.chop(1);
        line += ')';
    }
    if (embed)
        Append(line, Option("embed"));

    if (m_solventModel != 0) {
        Append(line, SolvationModelKeywords.Text(m_solventModel));
        // Solvent 20 is the free entry, whose text is pasted in; the other numbers are looked up
        // in the table.
        if (m_solvent == 20)
            Append(line, "scrf=(solvent=" + m_customSolvent.trimmed().toLatin1() + ")");
        else
            Append(line, SolventKeywords.Text(m_solvent));
        // Models 4 and 5 never get the option for additional solvent input, even if it is set.
        if (m_readSolventInput && m_solventModel != 4 && m_solventModel != 5)
            Append(line, Option("moreinp"));
        if (m_useONIOM)
            Append(line, ONIOMPCMKeywords.Text(m_oniomPCM));
    }
    if (m_ignoreSymmetry)
        Append(line, Option("nosym"));
    if (m_guessType != 0)
        Append(line, GuessKeywords.Text(m_guessType));
    if (m_guessMix)
        Append(line, Option("guessMix"));
    if (m_guessAlways)
        Append(line, Option("guessAlways"));
    if (m_guessOnly)
        Append(line, Option("guessOnly"));
    if (m_guessLocal)
        Append(line, Option("guessLocal"));
    if (m_guessSave)
        Append(line, Option("guessSave"));
    // The tests run from left to right, so the orbital data is touched only when there is a
    // molecule that has orbitals.
    if (m_guessPermute && Molecule() && Molecule()->HasMOs() && Molecule()->GetMOData()->IsPermuted())
        Append(line, Option("guessPermute"));
    if (m_nboType != 0)
        Append(line, NBOKeywords.Text(m_nboType));
    if (m_nboSave != 0)
        Append(line, NBOSaveKeywords.Text(m_nboSave));
    if (m_useQCSCF)
        Append(line, Option("qcscf"));
    const CModRedundant* redundant = Molecule() ? Molecule()->GetModRedundant() : nullptr;
    if (m_useModRedundant && redundant && redundant->Count() > 0) {
        // The same coordinate list needs a different keyword for each kind of job. A scan, type 5,
        // gets none here because the switch above chose its words.
        if (m_jobType == 1 || m_jobType == 3)
            Append(line, Option("opt_modred"));
        else if (m_jobType == 2)
            Append(line, Option("freq_modred"));
        else if (m_jobType != 5)
            Append(line, Option("geom_modred"));
    }
    if (m_setMaxDisk)
        Append(line, Option("maxdisk", { m_maxDiskValue.toLatin1() }));
    // The flag alone does not make a job periodic; at least one translation vector must exist. A
    // periodic job leaves out the connectivity option.
    const bool periodic = m_usePBC && TranslationVectorCount() > 0;
    if (m_writeConnectivity && !periodic)
        Append(line, Option("connect"));
    if (m_computePolar)
        Append(line, Option("polar"));
    if (periodic) {
        Append(line, PBCKeywords.Text(m_pbcKPointMethod));
        if (m_pbcKPointMethod == 2)
            Append(line, Option("pbc_nkpnts", { Number(m_pbcKPointCount) }));
    }
    const CAtomList* atoms = Molecule() ? Molecule()->GetAtomList() : nullptr;
    if (m_useCounterpoise && atoms && atoms->Count() > 0) {
        // Only groups in use are counted. A single group has nothing to be set against, so two are
        // the least for which the keywords are written.
        const int n = atoms->GetGroups().CountUsedCounterpoiseGroups(atoms, true);
        if (n > 1) {
            Append(line, Option("counterpoise"));
            Append(line, Option("counterpoisevalue", { Number(n) }));
        }
    }
    if (m_guessFragment && atoms && atoms->Count() > 0) {
        const int n = atoms->GetGroups().CountUsedInitialGuessGroups(atoms, true);
        if (n > 1)
            Append(line, Option("guessFragmentValue", { Number(n) }));
    }
    QByteArray additional = m_additionalKeywords.toLatin1();
    // Works in place on a private copy. Quoted text keeps its case, which matters for file names.
    StrToLowerOutsideQuotes(additional.data(), '"');
    // Parentheses are balanced before the words join the line, so that an unclosed one in the
    // user's text can't swallow its neighbours.
    Append(line, BalanceParentheses(QString::fromLatin1(additional), '"').toLatin1());

    // The limit of 511 characters holds for the whole route too, so layers that fit one by one can
    // still fail together.
    if (!Combine(line)) {
        m_routeFailure = QStringLiteral("route too long");
        return QString();
    }
    return QString::fromLatin1(line).trimmed();
}

QString CDuvarDialogData::Route(bool wrap, bool forScheme) const
{
    // An empty route means it could not be built; it stays empty (not a
    // bare "#") so that no job is written without its method.
    QString route = BuildRoute(forScheme);
    if (wrap)
        WrapText(route, 75, '"');
    return route;
}

QString CDuvarDialogData::Title(bool wrap, bool forWriting) const
{
    // Blanks around the title are dropped in the returned text only; m_title keeps them.
    QString title = m_title.trimmed();
    if (forWriting) {
        // A blank line ends the title section of an input file, so a title
        // of blanks, or one with a line of blanks anywhere (three line
        // breaks in a row too), would leave the sections after it misread.
        if (title.isEmpty())
            title = QStringLiteral("Title Card Required");
        QStringList lines = title.split(QLatin1Char('\n'));
        // A title "a", blank line, "b" is written as "a", "!", "b", which keeps the section in one
        // piece.
        for (QString& line : lines) {
            if (line.trimmed().isEmpty())
                line = QStringLiteral("!");
        }
        title = lines.join(QLatin1Char('\n'));
    }
    // Wrapping comes last and so works on the text with its filled lines.
    if (wrap)
        WrapText(title, 75);
    return title;
}

QString CDuvarDialogData::Link0String(bool placeholders, bool fullPath)
{
    return m_link0.Link0String(placeholders, fullPath);
}

// Hands out copies for a scheme: the route unwrapped and in its scheme form, the title as it was
// typed, without the trimming that Title does. The route is empty if it could not be built.
void CDuvarDialogData::RouteAndTitle(QString& route, CLink0Data& link0, QString& title, QString& additionalInput)
{
    route = Route(false, true);
    link0 = m_link0;
    title = m_title;
    additionalInput = m_additionalInput;
}
