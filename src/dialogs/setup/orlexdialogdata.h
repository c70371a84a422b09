#ifndef VELORIX_DIALOGS_SETUP_ORLEXDIALOGDATA_H
#define VELORIX_DIALOGS_SETUP_ORLEXDIALOGDATA_H

#include "dialogs/setup/cidata.h"
#include "dialogs/setup/dialogdata.h"
#include "dialogs/setup/rcdata.h"
#include "utils/text/parsedata.h"

#include <QString>

class CMolecule;
class JFile;

// The job description of the second (semi-empirical) engine: job type and
// its options, model and wavefunction, charge and spin, solvation, limits,
// output switches, CI settings, title, comment and extra keywords. Per
// molecule a manager holds an active and a saved one. The settings are plain
// fields: the setup dialog and the keyword reader fill them, then call
// Refresh. Fields marked "parser" are working fields of the keyword reader:
// never copied, compared or stored.
class COrlexDialogData : public CDialogData
{
    Q_OBJECT

public:
    COrlexDialogData(QObject* parent = nullptr, const char* name = nullptr);
    // Not reported as an illegal call: copies come from existing objects.
    COrlexDialogData(const COrlexDialogData& other);
    ~COrlexDialogData() override;
    COrlexDialogData& operator=(const COrlexDialogData& other);

    // Every stored field (not the parser's, not the molecule), then
    // dataChanged() and dataUpdated(); nothing at all for itself.
    void CopyFrom(const COrlexDialogData& other);
    void Copy(const COrlexDialogData* other);
    // A blank title matches any title; keywordString is not compared.
    bool IsEqual(const COrlexDialogData& other) const;

    // Raw defaults, with -1 marking fields that FillUnsetFields completes.
    void SetDefaults();
    void FillUnsetFields();
    void Reset(bool emitSignals);

    // Binds the description, its CI settings and reaction coordinates.
    void SetMolecule(CMolecule* molecule) override;
    void Refresh(bool emitChanged, bool emitMOsChanged);
    // Electron count (and, for second-engine orbitals, charge, spin and
    // wavefunction) from the molecule's orbitals.
    int TakeFromOrbitals();
    // Ties path and grid coordinates to the atoms flagged "Rxn".
    void BindReactionCoordinates();

    void SetJobType(int type);
    void SetChargeAndMultiplicity(int charge, int multiplicity);
    int Multiplicity() const;
    void SetFrequencyJob(bool emitSignals);
    void SetTitle(const QString& title, bool emitSignals);
    void SetModel(int model, bool emitSignals);
    void SetWavefunction(int wavefunction, bool emitSignals);

    QString Title(bool wrap, bool defaultIfEmpty) const;
    QString Comment(bool wrap, bool defaultIfEmpty) const;
    int Charge() const { return m_charge; }
    int Model() const { return m_model; }
    bool IsUnrestricted() const { return m_wavefunction == 1; }
    bool NeedsReactionCoordinates() const { return m_jobType == 4 || m_jobType == 9; }
    QString ChargeMultText() const;
    bool DiffersFromRegistry() const;

    // ---- the keyword line ----

    // The line, at most 511 characters, into m_keywordString; a longer one
    // is refused whole and leaves it empty. The template form (schemes)
    // leaves out the molecule's spin and charge and marks a reaction path.
    void BuildKeywords(bool templateForm);
    QString SpinAndChargeKeywords() const;
    // The built line without surrounding blanks, wrapped at 75 columns.
    QString KeywordLine(bool wrap, bool templateForm);
    virtual void RouteAndTitle(QString& route, QString& title);
    // The keyword line and title of the stored defaults.
    static void DefaultScheme(QString& keywords, QString& title);
    // Copies for the input-data writer; null pointers are skipped.
    void GetJobText(QString* keywords, QString* title, QString* comment, int* charge, int* multiplicity);
    QString ModelKeyword() const;
    // Whether a word of text names a model, in any letter case.
    static bool HasModelKeyword(const QString& text);
    // The extra-data blocks that follow the molecule in an input-data file.
    void WriteExtraSections(JFile& file);

    // ---- reading a keyword line ----

    void BuildParseEntries();
    // Reads a line into settings prepared by SetDefaults; words no setting
    // covers become the additional keywords. A line longer than 511
    // characters is not read: it is kept whole as additional keywords.
    void ParseKeywords(const char* line);
    void FinishParse();
    // True when word was a solvnt= word (a warning box for a name not in
    // the solvent list, or for one that is ambiguous).
    bool CheckSolventKeyword(const char* word);
    void SetFromKeywordLine(const char* keywords, const char* title, const char* comment, const char* extra);
    void LoadKeywordLine(const char* keywords, const char* title, const char* comment, const char* extra,
                         bool emitSignals);
    // The "$$ rxnpath" and "$$ reclas" blocks after an input file's molecule.
    void ReadExtraSections(const QString& text);
    // Expands abbreviated keywords in place; quoted text is left as it is.
    static void ExpandAbbreviations(QString& line);
    // Whether the job may be written or submitted: the keyword line fits
    // the engine, and the job type fits the molecule's "Rxn" flags and its
    // group. Interactive, a job type that does not fit may still be taken
    // for editing by hand (OK); otherwise every refusal is an error box.
    // Changes no setting.
    bool ValidateJobType(bool interactive);
    static QString SolventName(int index);
    static int SolventIndex(const char* name);

    void EmitChanged();
    void EmitMOsChanged() { emit dataForMOsChanged(); }
    void EmitChangedSignal(int code) { emit changedSignal(code); }

    // The group "Orlex Dialog" of the settings store holds what differs
    // from the built-in defaults. False when the store could not be opened.
    bool SaveRegData(bool current);
    bool LoadRegData(bool fromRegistry);
    // Follows the preferences' description when they save a new one.
    void FollowRegistryUpdates();

    // The process-wide records: built-in defaults, the store's group as last
    // read or written, and the group before the last save.
    static const COrlexDialogData& DefaultsRecord();
    static const COrlexDialogData& RegistryRecord();
    static const COrlexDialogData& PreviousRegistryRecord();

    QString m_keywordString;
    QString m_title;
    QString m_comment;
    QString m_additionalKeywords;
    int m_charge = 0;
    int m_spin0 = 0;
    int m_spin1 = 0;
    int m_jobType = -1;
    int m_optimizationType = 0;
    int m_optimizationAlgorithm = -1;
    int m_parsedTSAlgorithm = -1; // parser
    int m_frequencyOption = -1;
    int m_ircTraverseVector = 0;
    int m_ircReverse = 0;
    bool m_ircUsePathStep = false;
    double m_ircPathStep = -1.0;
    bool m_ircThermo = false;
    int m_model = 0;
    int m_wavefunction = 0;
    CCIData m_ciData;
    int m_timeOption = 0;
    QString m_parsedTimeText; // parser
    int m_timeValue = 1;
    int m_timeUnits = 2;
    int m_gnormOption = -1;
    double m_gnorm = 0.0;
    bool m_useQCSCF = false;
    bool m_minimizeVisFile = false;
    bool m_noArchiveFile = false;
    bool m_noOutputFile = false;
    bool m_noVisFile = false;
    bool m_bondOrders = false;
    bool m_espCharges = false;
    bool m_marluneOutput = false;
    bool m_parsedMarluneOpt = false;     // parser
    bool m_parsedMarluneFreq = false;    // parser
    bool m_parsedMarluneOptFreq = false; // parser
    int m_solvationMethod = 0;
    double m_cosmoDielectric = 78.355;
    double m_cosmoRefractiveIndex = 1.3328;
    double m_cosmoSolventRadius = 1.0;
    int m_solvent = -1;
    double m_solventProperties[7] = { 0.0, 0.14, 2.2706, 1.0, 0.0, 40.62, 1.5011 };
    bool m_trueSolvation = false;
    double m_gasPhaseHeatOfFormation = 0.0;
    CRCData m_reactionPath;
    CRCData m_reactionGrid[2];
    double m_parsedGridStep1 = 0.0; // parser
    double m_parsedGridStep2 = 0.0; // parser
    int m_parsedGridSteps1 = -1;    // parser
    int m_parsedGridSteps2 = -1;    // parser
    int m_chainType = -1;
    bool m_chainSpecifyNodes = false;
    int m_chainNodes = -1;
    bool m_chainOptimizeLeft = false;
    bool m_chainOptimizeRight = false;
    int m_chainFrequencyOption = 0;
    int m_annealMethod = -1;
    int m_annealQuench = 0;
    int m_annealFrequencyOption = 0;
    int m_annealRelaxation = 0;
    bool m_annealPen1 = false;
    bool m_annealPen2 = false;
    bool m_annealPen2Group = false;
    double m_annealPen2Tolerance = 0.2;
    bool m_annealPenA = false;
    double m_annealPenATolerance = 1.1;
    int m_annealNCheck = 20;
    double m_annealFilter = 1.0;
    double m_annealTemperature = 50.0;
    double m_annealTLaw = 0.8;
    double m_annealSigma = 0.08;
    bool m_solventWordSeen = false; // parser
    CParseData m_parseData;         // parser
    bool m_parseEntriesBuilt = false;
    int m_electronCount = 0;

signals:
    void dataChanged();
    void dataForMOsChanged();
    void dataUpdated();
    void changedSignal(int code);
    void regUpdated();

public slots:
    // Takes the new stored defaults when this one still equals the old.
    void RegUpdatedSlot();
    void NumRxnCoordsChangedSlot(int oldCount, int newNumRxnCoords);

private:
    void FullRefresh();
    static void EnsureSharedRecords();
};

#endif
