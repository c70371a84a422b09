#ifndef VELORIX_DIALOGS_SETUP_DUVARDIALOGDATA_H
#define VELORIX_DIALOGS_SETUP_DUVARDIALOGDATA_H

#include "dialogs/setup/dialogdata.h"
#include "dialogs/setup/layermodel.h"
#include "dialogs/setup/link0data.h"
#include "utils/text/parsedata.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The engine job description: every choice the calculation-setup dialog
// offers for one engine job (job type and options, per-layer model
// chemistry and basis sets, charge and multiplicity, solvation, guess,
// population analysis, Link 0 commands, title, extra keywords and additional
// input). The route and the input sections are built from it and parsed back
// into it. Every molecule owns two through its manager (active and saved);
// three class-wide descriptions hold the factory defaults, the stored
// settings and the stored settings before the last store.
//
// Layer 0 is the whole system (used without ONIOM); 1, 2 and 3 are the High,
// Medium and Low ONIOM layers. Integer settings are positions in the setup
// dialog's lists; the keyword tables turn them into route words.
class CDuvarDialogData : public CDialogData
{
    Q_OBJECT

public:
    explicit CDuvarDialogData(QObject* parent = nullptr, const QString& name = QString());
    CDuvarDialogData(const CDuvarDialogData& other);
    CDuvarDialogData& operator=(const CDuvarDialogData& other);
    ~CDuvarDialogData() override;

    // ---- the whole description ----

    void SetDefaults(bool resetCAS, bool resetElectronMemory);
    void InitDefaults();
    void FillUnsetDefaults();
    // Null or this: nothing. Else copies every setting (not the molecule,
    // the parse tables or the per-run memories) and emits dataChanged() and
    // dataUpdated().
    void CopyFrom(const CDuvarDialogData* other);
    void CopyFrom(const CDuvarDialogData& other) { CopyFrom(&other); }
    bool IsEqual(const CDuvarDialogData& other) const;
    void Refresh(bool notify, bool notifyMOs);
    void SetChargeAndMultiplicity(int charge, int multiplicity);
    int Multiplicity() const;
    void SyncWithMOData();
    void ApplyPBCDefaults(int previousCount, int newCount, bool notify);
    void SetScanJob();
    int MMForceField() const;
    int MMChargeOption(int layer) const;
    void SetMMChargeOption(int layer, int option);
    bool IsCASSCF() const { return m_layer[0].m_groundStateModel == 8; }
    bool UseSelectedMOsForCAS() const { return m_layer[0].m_useSelectedMOsForCAS; }
    void SetUseSelectedMOsForCAS(bool on) { m_layer[0].m_useSelectedMOsForCAS = on; }
    bool IsUnrestricted() const { return m_layer[0].m_scfConstraint == 2; }
    bool SupportsPBC() const;
    bool HasSpinSpinAtoms() const;
    bool WritesNormalModeSelection() const;
    bool WritesAnharmonicModeSelection() const;
    bool ExternalJobsSpecified() const;
    void RememberExternalJob(const QString& text);
    bool MatchCustomMethod(const QString& text, int layer);
    QString InputChkFile() const { return m_inputChkFile; }
    void SetInputChkFile(const QString& file) { m_inputChkFile = file; }
    QString AdditionalInput() const { return m_additionalInput; }
    void NotifyChanged();
    void NotifyMOsChanged() { emit dataForMOsChanged(); }
    void EmitChanged(int number) { emit changedSignal(number); }
    // Takes the stored description whenever the preferences save theirs,
    // as long as this one still equals what was stored before.
    void FollowStoredSettings();

    // Whole-system charge, multiplicity indices and title.
    int Charge() const { return m_layer[0].m_charge; }
    int OddMultiplicityIndex() const { return m_layer[0].m_oddMultIndex; }
    int EvenMultiplicityIndex() const { return m_layer[0].m_evenMultIndex; }
    QString TitleText() const { return m_title; }
    void SetTitleText(const QString& title) { m_title = title; }

    // ---- Link 0 data ----

    void SetParentFile(const QString& fileName) { m_link0.SetParentFile(fileName); }
    QString ParentBaseName() const { return m_link0.ParentBaseName(); }
    QString CheckpointFileName(bool placeholders, bool fullPath) const
    {
        return m_link0.CheckpointFileName(placeholders, fullPath);
    }
    bool SetCheckpointFileName(const QString& text) { return m_link0.SetCheckpointFileName(text); }
    void SetDefaultCheckpoint() { m_link0.checkpointOption = 1; }
    void SetCopyExistingCheckpoint() { m_link0.checkpointOption = 2; }
    bool CopiesExistingCheckpoint() const { return m_link0.CopiesExistingCheckpoint(); }

    // ---- route building ----

    // The route keywords; empty, with a warning, when they do not fit a
    // keyword line.
    QString BuildRoute(bool forScheme) const;
    // The method text of one layer ("rob3lyp/6-31g(d)").
    QByteArray LayerMethodText(int layer) const;
    // BuildRoute, "#" when nothing applies; empty when the route could not be
    // built, so that no job is written from it.
    QString Route(bool wrap, bool forScheme) const;
    // Why the last route built came out empty ("route too long", "the method
    // of the High layer does not fit a route"); empty after a route was built.
    QString RouteFailure() const { return m_routeFailure; }
    QString Title(bool wrap, bool forWriting) const;
    QString Link0String(bool placeholders, bool fullPath);
    QString ChargeMultLine() const;
    virtual void RouteAndTitle(QString& route, CLink0Data& link0, QString& title, QString& additionalInput);
    QString SpinSpinAtomsText() const;
    QString NormalModeSelectionText(bool withModes, bool withAtoms, bool atomsPrefix) const;
    QString AnharmonicModesText() const;

    // ---- route parsing ----

    void BuildParseTables();
    void ParseRoute(const QString& route);
    bool ParseLayerWord(const char* word, int layer);
    void TakeCustomMethodsAndBases(char* text, int layer);
    void ResolveUnknownLayerWords(const QByteArray& words, int layer);
    void ApplyParsedRoute();
    void SetZMatrixScan();

    // ---- settings store ----

    // False when the store could not be opened or a value could not be
    // written (each such value is named on the warning output).
    bool SaveRegData(bool toStore);
    bool LoadRegData(bool fromStore);

    // ---- validation ----

    // Whether the job may be written (forEdit: for editing its input file)
    // with the molecule group and coordinates at hand; a fixable QST method
    // is changed on the user's OK. Every refusal shows one box.
    bool Validate(bool forEdit);

    // ---- input sections ----

    // Null texts are absent sections.
    void LoadFromInput(const char* link0, const char* route, const char* title, const char* chargeMult,
                       const char* parentFile, bool notify, bool resetCAS, bool resetElectronMemory);
    void ParseInputSections(const char* link0, const char* route, const char* title, const char* chargeMult,
                            const char* parentFile);
    void SetAdditionalInput(const QString& text, bool notify, bool parse);

    // The route, Link 0 data, title and additional input of the stored
    // settings, for the default calculation scheme.
    static void GetDefaultSections(QString& route, CLink0Data& link0, QString& title, QString& additionalInput);

    // ---- set from an attached result ----

    // A relaxed scan along the redundant coordinates (job type 5, scan type 2).
    void SetRedundantScan();
    // Marks the description as filled from a checkpoint file.
    void SetCheckpointSource() { m_checkpointSource = true; }
    bool IsCheckpointSource() const { return m_checkpointSource; }
    // The periodic flag: periodic-boundary keywords for a molecule with a
    // lattice.
    void SetPeriodic(bool on) { m_usePBC = on; }
    bool IsPeriodic() const { return m_usePBC; }

    // The factory defaults, the stored settings and those before the last
    // store; made by the first construction.
    static CDuvarDialogData* s_defaults;
    static CDuvarDialogData* s_stored;
    static CDuvarDialogData* s_previousStored;

    CLayerModel m_layer[4];
    bool m_useONIOM = false;
    bool m_haveIRCMax = false;
    bool m_usePBC = true;
    int m_pbcKPointMethod = 0;
    int m_pbcKPointCount = -1;
    int m_jobType = 0;
    int m_forceConstantMode = 0;
    bool m_tightConvergence = false;
    bool m_useRFO = false;
    bool m_useQuadMacrostep = false;
    int m_tsMethod = 0;
    int m_tsGuessGeometry = 3;
    int m_ramanMethod = 0;
    bool m_computeVCD = false;
    bool m_noDiagFullMWFC = false;
    bool m_saveNormalModes = false;
    bool m_selectNormalModes = false;
    std::vector<int> m_selectedNormalModes;
    bool m_anharmonic = false;
    bool m_selectAnharmonicModes = false;
    std::vector<int> m_selectedAnharmonicModes{ 1 };
    int m_roaMethod = 0;
    int m_cphfFrequencyMode = 0;
    bool m_computeProjectedFreq = false;
    int m_ircDirection = 0;
    bool m_moreIRCPoints = false;
    int m_ircPointCount = -1;
    int m_ircForceConstantMode = 0;
    int m_ircRecorrect = 0;
    bool m_ircRecalcFC = false;
    int m_ircRecalcFCEvery = -1;
    int m_scanMethod = -1;
    bool m_reoptimizeStable = false;
    int m_nmrMethod = 0;
    bool m_nmrSpinSpin = false;
    bool m_nmrMixed = false;
    bool m_ignoreSymmetry = false;
    bool m_useQCSCF = false;
    bool m_useModRedundant = true;
    bool m_additionalPrint = false;
    bool m_writeConnectivity = true;
    bool m_computePolar = false;
    bool m_writePDBData = true;
    bool m_setMaxDisk = false;
    QString m_maxDiskValue;
    QString m_title;
    CLink0Data m_link0;
    int m_guessType = 0;
    bool m_guessMix = false;
    bool m_guessAlways = false;
    bool m_guessOnly = false;
    bool m_guessLocal = false;
    bool m_guessSave = false;
    bool m_guessPermute = false;
    QString m_inputChkFile;
    bool m_fullPathInputChk = true;
    int m_nboType = 0;
    int m_nboSave = 0;
    int m_solventModel = 0;
    int m_solvent = 0;
    QString m_customSolvent;
    bool m_readSolventInput = false;
    int m_oniomPCM = 3;
    bool m_useCounterpoise = false;
    int m_counterpoiseCount = 1;
    bool m_guessFragment = false;
    int m_guessFragmentCount = 1;
    bool m_writeFragmentData = true;
    bool m_routeEmbed = false;
    QString m_additionalKeywords;
    QString m_additionalInput;
    CParseData m_routeParse;
    CParseData m_layerRouteParse[4];
    int m_lastElectronCount[4] = { 0, 0, 0, 0 };
    bool m_pbcDefaultsApplied = false;
    bool m_checkpointSource = false;

signals:
    void dataChanged();
    void dataForMOsChanged();
    void dataUpdated();
    void changedSignal(int number);
    void regUpdated();

public slots:
    void RegUpdatedSlot();

private:
    mutable QString m_routeFailure;
    static void EnsureStatics();
    // The atom counts of the Low, Medium and High layers (20 each without a
    // molecule).
    void LayerAtomCounts(int& low, int& medium, int& high) const;
    // The nuclear-charge sums of the real system, medium and high models.
    void LayerNuclearCharges(int& real, int& medium, int& high) const;
    void ParseMultiMethod(const char* text);
    void ParseChargeMultLine(const char* line);
    int TranslationVectorCount() const;
};

// Rewrites a route in the program's canonical form ("CP SVWN/6-31G
// counter=2" gives " admp lsda 6-31g counterpoise=2"). A route that does not
// fit a keyword line is left unchanged, with a warning.
void NormalizeKeywords(QString& route);

// Whether the functional at a DFT list position takes the chooser's
// density-fitting set (the route builder and the setup dialog agree on it).
bool FunctionalAllowsFitting(int dftMethod);

#endif
