// The engine's route vocabulary, keyed as the setup dialog's lists are.

#include "dialogs/setup/keywordtables.h"

#include <QByteArray>

namespace {

// The position in each array is the key, so an entry may not be moved or removed without changing
// what the others mean. Empty texts hold the place of a choice that writes nothing. Key 3 holds
// two words.
const char* const JobTypeTexts[] = { "", "opt", "freq", "opt freq", "irc", "scan", "stable", "nmr", "" };
// Each text repeats its keyword so that it can stand alone in a line; CombineKeywords then turns
// "opt opt=ts opt=calcfc" into "opt=(ts,calcfc)".
const char* const OptForceConstantTexts[] = { "", "opt=calcfc", "opt=calcall", "opt=rcfc" };
const char* const TransitionStateTexts[] = { "", "opt=ts", "opt=qst2", "opt=qst3" };
// Key 0 is the bare keyword, which adds no option: merged, "freq freq=raman" is just "freq=raman".
const char* const RamanTexts[] = { "freq", "freq=noraman", "freq=raman" };
const char* const ROATexts[] = { "freq", "freq=roa" };
// Key 1 has the same text as the named option "readilfreq" below.
const char* const CPHFTexts[] = { "", "cphf=rdfreq", "cphf=noread" };
// Both directions (key 0) is written as no keyword at all.
const char* const IRCDirectionTexts[] = { nullptr, "irc=forward", "irc=reverse" };
// There is no empty entry here, so each of the three keys writes a force constant option.
const char* const IRCForceConstantTexts[] = { "irc=calcfc", "irc=calcall", "irc=rcfc" };
// The inner option has an "=" of its own, hence the parentheses. Merged with "irc=calcfc", key 1
// gives "irc=(calcfc,recorrect=never)".
const char* const IRCRecorrectTexts[] = { "irc", "irc=(recorrect=never)", "irc=(recorrect=yes)",
                                          "irc=(recorrect=always)", "irc=(recorrect=test)" };
const char* const ScanTexts[] = { "scan", "", "" };
const char* const NMRTexts[] = { "nmr=giao", "nmr=csgt", "nmr=igaim", "nmr=all" };
// These are prefixes to a method name rather than words of their own, as in "ub3lyp".
const char* const WavefunctionTexts[] = { "", "r", "u", "ro" };
const char* const ExcitedStateTexts[] = { "", "zindo", "cis", "sac-ci", "td", "eomccsd" };
// The texts begin with "=" because they continue an excited state keyword, as in "td=triplets".
// Key 3, the value m_excitedStateTypes of CLayerModel starts with, is the empty one.
const char* const ExcitedStateSpinTexts[] = { "=singlets", "=triplets", "=50-50", "" };
// The empty entries keep the later keys in place: "hf" is 2, "mp2" is 4 and "casscf" is 8. Key 11,
// the starting value of m_groundStateModel in CLayerModel, has no text.
const char* const MethodTexts[] = { "", "", "hf", "", "mp2", "mp4", "ccsd", "bd", "casscf", "", "", "" };
const char* const MechanicsTexts[] = { "uff", "dreiding", "amber" };
// "pm3" is also the beginning of "pm3mm", so a search for these names has to compare whole words.
const char* const SemiEmpiricalTexts[] = { "pm6", "pddg", "am1", "pm3", "pm3mm", "indo", "cndo" };
// Key 2 is contained in key 3; the check for a preceding "-" in MergeKeywordOptions keeps the two
// apart.
const char* const FunctionalTexts[] = { "lsda",     "bvp86",  "b3lyp", "cam-b3lyp", "b3pw91", "mpw1pw91",
                                        "pbepbe",   "hseh1pbe", "hcth", "tpsstpss", "wb97xd" };
const char* const CompoundMethodTexts[] = { "cbs-4m", "cbs-q", "cbs-qb3", "cbs-apno", "w1bd", "w1u",
                                            "w1ro",   "k1",    "k2",      "k3",       "k3s",  "k4" };
// Spelled with parentheses and no "=", which is the form ClassifyKeywordOption picks for options
// made of these letters.
const char* const MP4Texts[] = { "mp4(sdq)", "mp4(sdtq)" };
// Suffixes to a method name, giving for example "ccsd(t)"; key 0 adds nothing.
const char* const TriplesTexts[] = { "", "(t)", "(t,e4t)" };
const char* const GuessTexts[] = { "", "guess=core", "guess=huckel", "guess=read", "guess=tcheck", "guess=input" };
const char* const NBOTexts[] = { "", "pop=nbo", "pop=npa" };
// Shares the keyword "pop" with the table above, so keys 1 and 2 merge as in "pop=(nbo,savenbo)".
const char* const NBOSaveTexts[] = { "", "pop=savenlmo", "pop=savenbo", "pop=savemixed" };
const char* const SolvationModelTexts[] = { "", "scrf", "scrf=iefpcm", "scrf=smd", "scrf=ipcm", "scrf=scipcm",
                                            "scrf=cpcm", "scrf=check" };
// Key 0 names no solvent and leaves a bare "scrf", whereas key 20 writes nothing at all. The rest
// merge with a model, "scrf=smd" and key 1 giving "scrf=(smd,solvent=water)".
const char* const SolventTexts[] = { "scrf",
                                     "scrf=(solvent=water)",
                                     "scrf=(solvent=dmso)",
                                     "scrf=(solvent=nitromethane)",
                                     "scrf=(solvent=acetonitrile)",
                                     "scrf=(solvent=methanol)",
                                     "scrf=(solvent=ethanol)",
                                     "scrf=(solvent=acetone)",
                                     "scrf=(solvent=dichloromethane)",
                                     "scrf=(solvent=dichloroethane)",
                                     "scrf=(solvent=thf)",
                                     "scrf=(solvent=aniline)",
                                     "scrf=(solvent=chlorobenzene)",
                                     "scrf=(solvent=chloroform)",
                                     "scrf=(solvent=diethylether)",
                                     "scrf=(solvent=toluene)",
                                     "scrf=(solvent=benzene)",
                                     "scrf=(solvent=ccl4)",
                                     "scrf=(solvent=cyclohexane)",
                                     "scrf=(solvent=heptane)",
                                     "" };
const char* const ONIOMPCMTexts[] = { "scrf=(oniompcm=a)", "scrf=(oniompcm=b)", "scrf=(oniompcm=c)",
                                      "scrf=(oniompcm=x)" };
const char* const PBCTexts[] = { "", "pbc=gammaonly", "" };

// One entry of the lookup by name, used for texts that do not belong to a numbered list.
struct NamedOption
{
    const char* name;
    const char* text;
};

// Texts with "%d" or "%s" are formats, and the caller must supply arguments of matching number and
// type: "casscf" takes two integers, 6 and 4 giving "casscf(6,4)", and "maxdisk" takes a string.
// Texts starting with "=" or "(" are to be attached to a keyword. Names must differ by more than
// letter case, because the lookup ignores case and stops at the first match.
const NamedOption OptionTexts[] = {
    { "qeq_all", "=qeq" },
    { "qeq_untyped", "=untyped" },
    { "qeq_uncharged", "=uncharged" },
    { "embed", "oniom=embed" },
    { "sparse", "sparse" },
    { "mp2all", "mp2=full" },
    { "mp4all", "mp4(full)" },
    { "ccsdall", "(full)" },
    { "casscf", "casscf(%d,%d)" },
    { "casrfo", "casscf(rfo)" },
    { "nstates", "=(nstates=%d)" },
    { "nstate", "=(nstate=%d)" },
    { "root", "=(root=%d)" },
    { "nstpir", "eomccsd=(nstpir=%d)" },
    { "cisstate", "eomccsd=(ncisstate=%d)" },
    { "newcis", "eomccsd=newcis" },
    { "readamp", "=readamplitudes" },
    { "saveamp", "=saveamplitudes" },
    { "vcd", "freq=vcd" },
    { "nodiagfull", "freq=nodiagfull" },
    { "savenormalmodes", "freq=savenormalmodes" },
    { "selectnormalmodes", "freq=selectnormalmodes" },
    { "anharmonic", "freq=anharmonic" },
    { "selectanharmonicmodes", "freq=selectanharmonicmodes" },
    { "readilfreq", "cphf=rdfreq" },
    { "freqproj", "freq=projected" },
    { "tight", "opt=tight" },
    { "rfo", "opt=rfo" },
    { "quadmac", "opt=quadmac" },
    { "reopt", "stable=opt" },
    { "spinspin", "nmr=spinspin" },
    { "nmr_spinspin_readatoms", "nmr=readatoms" },
    { "mixednmr", "nmr=mixed" },
    { "morepnts", "irc=(maxpoints=%d)" },
    { "irc_recalcfc_n", "irc=(recalc=%d)" },
    { "pbc_nkpnts", "pbc=nkpoints=%d" },
    { "oniom", "oniom" },
    { "nosym", "nosymm" },
    { "qcscf", "scf=qc" },
    { "geom_modred", "geom=modredundant" },
    { "opt_modred", "opt=modredundant" },
    { "freq_modred", "freq=modredundant" },
    { "opt_zmatrix", "opt=z-matrix" },
    { "verbose", "#p" },
    { "normal", "#" },
    { "connect", "geom=connectivity" },
    { "zmconnect", "geom=zmconnectivity" },
    { "polar", "polar" },
    { "maxdisk", "maxdisk=%s" },
    { "guessMix", "guess=mix" },
    { "guessAlways", "guess=always" },
    { "guessOnly", "guess=only" },
    { "guessLocal", "guess=local" },
    { "guessSave", "guess=save" },
    { "guessPermute", "guess=permute" },
    { "guessFragmentValue", "guess=fragment=%d" },
    { "moreinp", "scrf=read" },
    { "opt_zmat_scheme", "{scan_zmat}" },
    { "opt_modred_scheme", "{scan_modred}" },
    { "counterpoise", "counterpoise" },
    { "counterpoisevalue", "counterpoise=%d" },
    { "external", "external=\"%s\"" },
    { "external_noquote", "external=%s" },
};

} // namespace

// A const object at namespace scope is normally private to its source file. The extern
// declarations in the included header give these tables external linkage, so a new table needs its
// declaration there as well.
const CKeywordTable JobTypeKeywords(JobTypeTexts);
const CKeywordTable OptForceConstantKeywords(OptForceConstantTexts);
const CKeywordTable TransitionStateKeywords(TransitionStateTexts);
const CKeywordTable RamanKeywords(RamanTexts);
const CKeywordTable ROAKeywords(ROATexts);
const CKeywordTable CPHFKeywords(CPHFTexts);
const CKeywordTable IRCDirectionKeywords(IRCDirectionTexts);
const CKeywordTable IRCForceConstantKeywords(IRCForceConstantTexts);
const CKeywordTable IRCRecorrectKeywords(IRCRecorrectTexts);
const CKeywordTable ScanKeywords(ScanTexts);
const CKeywordTable NMRKeywords(NMRTexts);
const CKeywordTable WavefunctionKeywords(WavefunctionTexts);
const CKeywordTable ExcitedStateKeywords(ExcitedStateTexts);
const CKeywordTable ExcitedStateSpinKeywords(ExcitedStateSpinTexts);
const CKeywordTable MethodKeywords(MethodTexts);
const CKeywordTable MechanicsKeywords(MechanicsTexts);
const CKeywordTable SemiEmpiricalKeywords(SemiEmpiricalTexts);
const CKeywordTable FunctionalKeywords(FunctionalTexts);
const CKeywordTable CompoundMethodKeywords(CompoundMethodTexts);
const CKeywordTable MP4Keywords(MP4Texts);
const CKeywordTable TriplesKeywords(TriplesTexts);
const CKeywordTable GuessKeywords(GuessTexts);
const CKeywordTable NBOKeywords(NBOTexts);
const CKeywordTable NBOSaveKeywords(NBOSaveTexts);
const CKeywordTable SolvationModelKeywords(SolvationModelTexts);
const CKeywordTable SolventKeywords(SolventTexts);
const CKeywordTable ONIOMPCMKeywords(ONIOMPCMTexts);
const CKeywordTable PBCKeywords(PBCTexts);

const char* OptionKeywords(const char* name)
{
    if (!name)
        return nullptr;
    // A linear search from the top; the returned pointer refers to constant text that the caller
    // must not free.
    for (const NamedOption& option : OptionTexts) {
        if (qstricmp(option.name, name) == 0)
            return option.text;
    }
    return nullptr;
}
