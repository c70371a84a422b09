// The second engine's keyword vocabulary, keyed as its job description's
// fields are.

#include "dialogs/setup/orlexkeywordtables.h"

#include "utils/core/persistentdata.h"

#include <cstring>

namespace {

// In these arrays the position is the integer the job description stores, so a row must not be
// inserted or removed in the middle. An empty text keeps the place of a value that has no keyword
// there.
const char* const JobTypeTexts[] = { "1scf", "", "", "", "", "", "irc", "path", "", "" };
const char* const WavefunctionTexts[] = { "rhf", "uhf", "" };
const char* const ModelTexts[] = { "am1", "sam1", "sam1d", "mndod", "mndo", "mndoc", "mindo3", "pm3", "pm6", "rm1" };
const char* const SolvationTexts[] = { "", "cosmo", "sm5.2r", "sm5.2", "sm5cr", "sm5c" };
// "dielec=%g" and "iofr=%g" also stand in OptionRows, as "dielect" and "refract", so a changed
// spelling must be changed in both places.
const char* const SolventPropertyTexts[] = { "alpha=%g", "beta=%g", "dielec=%g", "facarb=%g",
                                             "fehalo=%g", "gamma=%g", "iofr=%g" };
// Row n stands for multiplicity 2n + 1, so row 5 is "11-et"; in the odd table below it is 2n + 2,
// and row 5 is "12-et".
const char* const EvenSpinTexts[] = { "singlet", "triplet", "quintet", "septet", "nonet",
                                      "11-et",   "13-et",   "15-et",   "17-et",  "19-et" };
const char* const OddSpinTexts[] = { "doublet", "quartet", "sextet", "octet", "dectet",
                                     "12-et",   "14-et",   "16-et",  "18-et", "20-et" };
const char* const MinimumAlgorithmTexts[] = { "truste", "ef", "newton", "bfgs", "dfp" };
// BFGS and DFP find minima only.
const char* const TSAlgorithmTexts[] = { "trustg", "ts", "ltrd", "", "" };
const char* const FrequencyTexts[] = { "force", "force thermo", "lforce", "hessei" };
const char* const ChainTypeTexts[] = { "chn", "fullchn", "checkchn", "chain" };
// Row 0 is empty here and in AnnealFrequencyTexts, so the keywords sit one place later than in
// FrequencyTexts: "force" is 0 there and 1 here.
const char* const ChainFrequencyTexts[] = { "", "force", "force thermo", "lforce" };
const char* const AnnealMethodTexts[] = { "anneal", "ganneal", "manneal", "tsanneal" };
// Rows 4 to 7 repeat rows 0 to 3 with "newton" added, so "ef" at 1 becomes "ef newton" at 5.
// TSQuenchTexts keeps this layout with "ltrd" and leaves the bfgs and dfp rows empty, so
// "noquench" is 8 in both.
const char* const MinimumQuenchTexts[] = { "truste", "ef", "bfgs", "dfp", "truste newton",
                                           "ef newton", "bfgs newton", "dfp newton", "noquench" };
const char* const TSQuenchTexts[] = { "trustg", "ts", "", "", "trustg ltrd", "ts ltrd", "", "", "noquench" };
const char* const AnnealFrequencyTexts[] = { "", "force", "force thermo", "lforce", "hessei" };
const char* const RelaxationTexts[] = { "", "whole", "whole=xyz" };
const char* const TimeTexts[] = { "t=auto", "t=unlimited", "" };
const char* const TimeUnitTexts[] = { "s", "m", "h", "d" };
const char* const CILevelTexts[] = { "sc.i.", "sdc.i.", "sdtc.i.", "c.i." };

struct OptionRow
{
    const char* name;
    const char* keyword;
};

// The name on the left is what callers ask for and need not resemble the keyword: "rmsgnorm" gives
// "gnorm=%g". A format may use %d, %g and %s only, as Fill copies other percent sequences as plain
// text.
const OptionRow OptionRows[] = {
    { "qcscf", "qcscf" },
    { "minvis", "minvis" },
    { "bonds", "bonds" },
    { "esp", "esp" },
    { "optil", "optil" },
    { "optir", "optir" },
    { "optilr", "optilr" },
    { "truesolvation", "trues" },
    { "tv", "t.v.=%d" },
    { "charge", "charge=%d" },
    { "time", "t=%s" },
    { "rmsgnorm", "gnorm=%g" },
    { "marlune_opt", "marluscf" },
    { "marlune_freq", "marluthermo" },
    { "marlune_optfreq", "marlune" },
    { "gashof", "hgas=%g" },
    { "chainnodes", "(%d)" },
    { "thermo", "thermo" },
    { "noarc", "noarc" },
    { "noout", "noout" },
    { "novis", "novis" },
    { "path_step", "path=%g" },
    { "irc_step", "irc=%g" },
    { "dielect", "dielec=%g" },
    { "refract", "iofr=%g" },
    { "rsolv", "rsolv=%g" },
    { "rxnpath", "{rxnpath}" },
    { "rxngrid_step1", "step1=%g" },
    { "rxngrid_step2", "step2=%g" },
    { "rxngrid_numstep_square", "grid=%d" },
    { "rxngrid_numstep_rect", "grid(%d,%d)" },
    { "anneal_pen1", "pen1" },
    { "anneal_pen2", "pen2" },
    { "anneal_pen2grp", "pen2grp" },
    { "anneal_pen2_tol", "tol=%g" },
    { "anneal_pena", "pena" },
    { "anneal_pena_tol", "pena=%g" },
    { "anneal_ncheck", "ncheck=%d" },
    { "anneal_filter", "filter=%g" },
    { "anneal_temp", "temp=%g" },
    { "anneal_tlaw", "tlaw=%g" },
    { "anneal_sigma", "std=%g" },
};

const OptionRow CIFormatRows[] = {
    { "ci_bracket", "=%d" },
    { "ci_range", "(%d,%d)" },
    { "ci_cidip", "cidip" },
    { "ci_dynpol", "dynpol" },
    { "ci_esr", "esr" },
    { "ci_root", "root=%d" },
    { "ci_cistate", "cistate=%d" },
    { "ci_cimax", "cimax=%d" },
    { "ci_reclas", "reclas(%d,%d)" },
    { "ci_open", "open(%d,%d)" },
    { "ci_scfci", "scfci(%d,%d,%d,%g)" },
};

// N comes from the array itself, so a new row is found without a count to keep up. The scan stops
// at the first match, so a repeated name would hide the later row.
template <std::size_t N>
const char* Lookup(const OptionRow (&rows)[N], const char* name)
{
    if (!name)
        return nullptr;
    for (const OptionRow& row : rows) {
        if (std::strcmp(row.name, name) == 0)
            return row.keyword;
    }
    return nullptr;
}

} // namespace

namespace OrlexKeywords {

const CKeywordTable JobType(JobTypeTexts);
const CKeywordTable Wavefunction(WavefunctionTexts);
const CKeywordTable Model(ModelTexts);
const CKeywordTable Solvation(SolvationTexts);
const CKeywordTable SolventProperty(SolventPropertyTexts);
const CKeywordTable EvenSpin(EvenSpinTexts);
const CKeywordTable OddSpin(OddSpinTexts);
const CKeywordTable MinimumAlgorithm(MinimumAlgorithmTexts);
const CKeywordTable TSAlgorithm(TSAlgorithmTexts);
const CKeywordTable Frequency(FrequencyTexts);
const CKeywordTable ChainType(ChainTypeTexts);
const CKeywordTable ChainFrequency(ChainFrequencyTexts);
const CKeywordTable AnnealMethod(AnnealMethodTexts);
const CKeywordTable MinimumQuench(MinimumQuenchTexts);
const CKeywordTable TSQuench(TSQuenchTexts);
const CKeywordTable AnnealFrequency(AnnealFrequencyTexts);
const CKeywordTable Relaxation(RelaxationTexts);
const CKeywordTable Time(TimeTexts);
const CKeywordTable TimeUnit(TimeUnitTexts);
const CKeywordTable CILevel(CILevelTexts);

// An unknown name comes back as null, which Fill turns into an empty text, so a misspelt name
// drops its keyword without any error.
const char* Option(const char* name)
{
    return Lookup(OptionRows, name);
}

const char* CIFormat(const char* key)
{
    return Lookup(CIFormatRows, key);
}

// Puts the next value in place of each field: "grid(%d,%d)" with "5" and "7" gives "grid(5,7)",
// and with "5" alone "grid(5,)". The field letter is not checked against the value, and surplus
// values are ignored.
QByteArray Fill(const char* format, std::initializer_list<QByteArray> values)
{
    QByteArray text;
    if (!format)
        return text;
    const QByteArray* value = values.begin();
    for (const char* c = format; *c; ++c) {
        if (c[0] == '%' && (c[1] == 'd' || c[1] == 'g' || c[1] == 's')) {
            if (value != values.end())
                text += *value++;
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

QByteArray Number(int value)
{
    return QByteArray::number(value);
}

// Digits past the sixth are lost and large numbers turn to exponents: 1234567.0 becomes
// "1.23457e+06".
QByteArray Number(double value)
{
    return QByteArray::number(value, 'g', 6);
}

const std::vector<QByteArray>& Solvent()
{
    // Built once and kept until the program ends, so the solvent names must be loaded before the
    // first call. The first name of the list lands in row 2.
    static const std::vector<QByteArray> rows = [] {
        std::vector<QByteArray> texts = { "solvnt='water'", "solvnt='genorg'" };
        const QStringList names = GlobalPersistentData()->GetSolventNames(false);
        for (const QString& name : names) {
            // Names come from a data file: one that cannot fit a keyword
            // line gets no keyword rather than a cut one.
            const QByteArray text = "solvnt='" + name.toLatin1() + "'";
            // The fixed text takes 9 characters, so a name of up to 502 still passes, at 511 in
            // all.
            texts.push_back(text.size() < 512 ? text : QByteArray());
        }
        return texts;
    }();
    return rows;
}

} // namespace OrlexKeywords
