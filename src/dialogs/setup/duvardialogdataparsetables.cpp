// The parse tables that tie route words to the job description's settings,
// built once per description from the keyword tables.

#include "dialogs/setup/duvardialogdata.h"

#include "dialogs/setup/keywordtables.h"

namespace {

// Binds route words to the fields they set, by address, so that a parse can mark words first and
// write the values afterwards. One table serves the route as a whole, and four more serve the
// layers with the same set of entries, each pointing into its own layer record. ParseRoute and
// ParseLayerWord do the marking; ApplyParsedRoute later merges fields that several entries
// describe from different sides.
constexpr char TableQuote = '"';

} // namespace

// ParseRoute uses the tables without building them, so this has to run first. The entries hold
// addresses inside this object, so the tables belong to this one description and cannot serve
// another.
void CDuvarDialogData::BuildParseTables()
{
    CParseData& r = m_routeParse;
    // The built flag makes a repeated call harmless; otherwise the entries would be added a second
    // time.
    if (!r.IsBuilt()) {
        r.Reset(QStringLiteral("Korvane Parse Data"), TableQuote);
        // The field receives the position of the matching keyword in its table, which is why the
        // same number can be turned back into text elsewhere, as with
        // FunctionalKeywords.Text(m_dftMethod).
        r.AddIntEntries(JobTypeKeywords, &m_jobType);
        r.AddIntEntries(OptForceConstantKeywords, &m_forceConstantMode);
        r.AddIntEntries(TransitionStateKeywords, &m_tsMethod);
        r.AddIntEntries(RamanKeywords, &m_ramanMethod);
        r.AddIntEntries(ROAKeywords, &m_roaMethod);
        r.AddIntEntries(IRCDirectionKeywords, &m_ircDirection);
        r.AddIntEntries(IRCForceConstantKeywords, &m_ircForceConstantMode);
        r.AddIntEntries(IRCRecorrectKeywords, &m_ircRecorrect);
        r.AddIntEntries(ScanKeywords, &m_scanMethod);
        r.AddIntEntries(NMRKeywords, &m_nmrMethod);
        r.AddIntEntries(GuessKeywords, &m_guessType);
        r.AddIntEntries(NBOKeywords, &m_nboType);
        r.AddIntEntries(NBOSaveKeywords, &m_nboSave);
        r.AddIntEntries(SolvationModelKeywords, &m_solventModel);
        // ParseRoute sets 20 in the same field for a solvent given by name, and puts it back if
        // processing this table leaves 0.
        r.AddIntEntries(SolventKeywords, &m_solvent);
        r.AddIntEntries(ONIOMPCMKeywords, &m_oniomPCM);
        r.AddIntEntries(PBCKeywords, &m_pbcKPointMethod);
        r.AddIntEntries(CPHFKeywords, &m_cphfFrequencyMode);
        r.AddBoolEntry(OptionKeywords("vcd"), &m_computeVCD, true);
        r.AddBoolEntry(OptionKeywords("nodiagfull"), &m_noDiagFullMWFC, true);
        r.AddBoolEntry(OptionKeywords("savenormalmodes"), &m_saveNormalModes, true);
        r.AddBoolEntry(OptionKeywords("selectnormalmodes"), &m_selectNormalModes, true);
        r.AddBoolEntry(OptionKeywords("anharmonic"), &m_anharmonic, true);
        r.AddBoolEntry(OptionKeywords("selectanharmonicmodes"), &m_selectAnharmonicModes, true);
        r.AddBoolEntry(OptionKeywords("freqproj"), &m_computeProjectedFreq, true);
        r.AddBoolEntry(OptionKeywords("tight"), &m_tightConvergence, true);
        r.AddBoolEntry(OptionKeywords("rfo"), &m_useRFO, true);
        r.AddBoolEntry(OptionKeywords("quadmac"), &m_useQuadMacrostep, true);
        r.AddBoolEntry(OptionKeywords("reopt"), &m_reoptimizeStable, true);
        r.AddBoolEntry(OptionKeywords("spinspin"), &m_nmrSpinSpin, true);
        r.AddBoolEntry(OptionKeywords("mixednmr"), &m_nmrMixed, true);
        // A word this entry accepts never reaches ParseRoute's own ONIOM branch, which runs only
        // for words that both tables declined.
        r.AddBoolEntry(OptionKeywords("oniom"), &m_useONIOM, true);
        r.AddBoolEntry(OptionKeywords("nosym"), &m_ignoreSymmetry, true);
        r.AddBoolEntry(OptionKeywords("qcscf"), &m_useQCSCF, true);
        // Two different keywords switch on the same setting, so either one is enough.
        r.AddBoolEntry(OptionKeywords("connect"), &m_writeConnectivity, true);
        r.AddBoolEntry(OptionKeywords("zmconnect"), &m_writeConnectivity, true);
        r.AddBoolEntry(OptionKeywords("polar"), &m_computePolar, true);
        // Only the text is read here. ApplyParsedRoute upper-cases and checks it before
        // m_setMaxDisk is switched on.
        r.AddReadQStrEntry(OptionKeywords("maxdisk"), &m_maxDiskValue);
        r.AddBoolEntry(OptionKeywords("guessMix"), &m_guessMix, true);
        r.AddBoolEntry(OptionKeywords("guessAlways"), &m_guessAlways, true);
        r.AddBoolEntry(OptionKeywords("guessOnly"), &m_guessOnly, true);
        r.AddBoolEntry(OptionKeywords("guessLocal"), &m_guessLocal, true);
        r.AddBoolEntry(OptionKeywords("guessSave"), &m_guessSave, true);
        r.AddBoolEntry(OptionKeywords("guessPermute"), &m_guessPermute, true);
        r.AddBoolEntry(OptionKeywords("moreinp"), &m_readSolventInput, true);
        // The modredundant option can come with the geometry, optimization or frequency keyword;
        // the three entries share one flag.
        r.AddBoolEntry(OptionKeywords("geom_modred"), &m_useModRedundant, true);
        r.AddBoolEntry(OptionKeywords("opt_modred"), &m_useModRedundant, true);
        r.AddBoolEntry(OptionKeywords("freq_modred"), &m_useModRedundant, true);
        // This count and the next two have no switch of their own in the table: ApplyParsedRoute
        // takes a value other than -1 as the sign to set the matching switch or method.
        r.AddReadIntEntry(OptionKeywords("morepnts"), &m_ircPointCount);
        r.AddReadIntEntry(OptionKeywords("irc_recalcfc_n"), &m_ircRecalcFCEvery);
        r.AddReadIntEntry(OptionKeywords("pbc_nkpnts"), &m_pbcKPointCount);
        // Writes the same field as ScanKeywords above, with fixed values 1 and 2 for the two
        // schemes; a value here later makes the job a scan.
        r.AddIntEntry(OptionKeywords("opt_zmat_scheme"), &m_scanMethod, 1);
        r.AddIntEntry(OptionKeywords("opt_modred_scheme"), &m_scanMethod, 2);
        r.AddBoolEntry(OptionKeywords("counterpoise"), &m_useCounterpoise, true);
        r.AddReadIntEntry(OptionKeywords("counterpoisevalue"), &m_counterpoiseCount);
        r.AddReadIntEntry(OptionKeywords("guessFragmentValue"), &m_guessFragmentCount);
        // Kept in one route-wide flag, because the word stands outside the layer lists;
        // ApplyParsedRoute copies it to the layers.
        r.AddBoolEntry(OptionKeywords("embed"), &m_routeEmbed, true);
        r.SetBuilt(true);
    }
    // Layer 0 serves a route without a layer list, and 1 to 3 serve the items of an ONIOM or
    // IRCMax list. Each table has its own built flag, so one that is finished is skipped without
    // holding up the others.
    for (int i = 0; i < 4; ++i) {
        CParseData& t = m_layerRouteParse[i];
        if (t.IsBuilt())
            continue;
        CLayerModel& L = m_layer[i];
        t.Reset(QStringLiteral("Korvane Layer Data %1").arg(i), TableQuote);
        t.AddIntEntries(WavefunctionKeywords, &L.m_scfConstraint);
        t.AddIntEntries(ExcitedStateKeywords, &L.m_excitedMethod);
        // The method families go to separate fields here. ApplyParsedRoute folds them into
        // m_groundStateModel by its own ranking, so a new family needs a step there too.
        t.AddIntEntries(MethodKeywords, &L.m_groundStateModel);
        t.AddIntEntries(MechanicsKeywords, &L.m_mmModel);
        t.AddIntEntries(SemiEmpiricalKeywords, &L.m_semiEmpiricalMethod);
        t.AddIntEntries(FunctionalKeywords, &L.m_dftMethod);
        t.AddIntEntries(CompoundMethodKeywords, &L.m_compoundModel);
        t.AddIntEntries(MP4Keywords, &L.m_mp4Triples);
        t.AddIntEntries(MechanicsKeywords, &L.m_customMMModel);
        t.AddIntEntries(ExcitedStateKeywords, ExcitedStateSpinKeywords, &L.m_excitedStateTypes);
        // The option counts only together with one of these methods. EOM-CCSD follows separately
        // because its option is looked up under another key, yet the number lands in the same
        // field.
        for (const char* method : { "zindo", "cis", "td" })
            t.AddReadIntEntry(method, OptionKeywords("nstates"), &L.m_stateCount);
        t.AddReadIntEntry("eomccsd", OptionKeywords("nstate"), &L.m_stateCount);
        t.AddReadIntEntries(ExcitedStateKeywords, OptionKeywords("root"), &L.m_rootOfInterest);
        t.AddReadIntEntry(OptionKeywords("nstpir"), &L.m_statesPerIrrep);
        t.AddReadIntEntry(OptionKeywords("cisstate"), &L.m_initialCISStates);
        t.AddBoolEntry(OptionKeywords("newcis"), &L.m_newCIS, true);
        for (const char* method : { "eomccsd", "bd", "ccsd" })
            t.AddBoolEntry(method, OptionKeywords("readamp"), &L.m_readAmplitudes, true);
        for (const char* method : { "eomccsd", "bd", "ccsd" })
            t.AddBoolEntry(method, OptionKeywords("saveamp"), &L.m_saveAmplitudes, true);
        // The two ways of handling triples are whole words with fixed values: "ccsd(t)" gives 1
        // and "ccsd(t,e4t)" gives 2.
        t.AddIntEntry("ccsd(t)", &L.m_ccsdTriples, 1);
        t.AddIntEntry("ccsd(t,e4t)", &L.m_ccsdTriples, 2);
        t.AddBoolEntry("ccsd", OptionKeywords("ccsdall"), &L.m_ccsdAllElectrons, true);
        t.AddBoolEntries(MechanicsKeywords, OptionKeywords("qeq_all"), &L.m_qeqAll, true);
        t.AddBoolEntries(MechanicsKeywords, OptionKeywords("qeq_untyped"), &L.m_qeqUntyped, true);
        t.AddBoolEntries(MechanicsKeywords, OptionKeywords("qeq_uncharged"), &L.m_qeqUncharged, true);
        t.AddBoolEntry(OptionKeywords("sparse"), &L.m_sparse, true);
        t.AddBoolEntry(OptionKeywords("mp2all"), &L.m_mp2AllElectrons, true);
        t.AddBoolEntry(OptionKeywords("mp4all"), &L.m_mp4AllElectrons, true);
        t.AddBoolEntry(OptionKeywords("casrfo"), &L.m_casRFO, true);
        // Reads a pair of numbers from one keyword, electrons before orbitals: "casscf(6,5)" means
        // 6 electrons in 5 orbitals.
        t.AddReadTwoIntEntry(OptionKeywords("casscf"), &L.m_casElectrons, &L.m_casOrbitals);
        t.AddReadQStrEntry(OptionKeywords("external"), &L.m_externalJob);
        t.SetBuilt(true);
    }
}
