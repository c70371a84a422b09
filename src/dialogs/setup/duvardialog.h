#ifndef VELORIX_DIALOGS_SETUP_DUVARDIALOG_H
#define VELORIX_DIALOGS_SETUP_DUVARDIALOG_H

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>

class CAtomTagEditor;
class CBasisWidget;
class CDuvarDialogData;
class CSchemeDialog;
struct CDuvarRuleFacts;
class CKDDManager;
class CKorvaneSchemeBox;
class CLink0Widget;
class CMolecule;
class QTabWidget;
class QToolButton;
class CMemInputWidget;
class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class RGroupBox;
class RInputField;
class TComboBox;

// The controls of one model layer of the "Method" tab (layer 0 the whole
// system, 1 to 3 the High, Medium and Low ONIOM layers). The dialog owns them
// through the widget tree; these are only the handles to reach them by layer.
struct CDuvarLayerControls
{
    // Method row.
    QLabel* methodLabel = nullptr;
    TComboBox* excited = nullptr;
    TComboBox* method = nullptr;
    TComboBox* ruo = nullptr;
    TComboBox* mmech = nullptr;
    TComboBox* semi = nullptr;
    TComboBox* dftmeth = nullptr;
    TComboBox* compound = nullptr;
    TComboBox* externalJob = nullptr;
    TComboBox* customMethod = nullptr;
    CBasisWidget* basis = nullptr;
    // Charge and spin row.
    QLabel* chargeLabel = nullptr;
    RInputField* charge = nullptr;
    QLabel* spinLabel = nullptr;
    QStackedWidget* spinStack = nullptr;
    TComboBox* spinOdd = nullptr;
    TComboBox* spinEven = nullptr;
    // Molecular mechanics options.
    TComboBox* qeq = nullptr;
    QCheckBox* embed = nullptr;
    // Sparse, MP2 and MP4 options.
    QCheckBox* sparse = nullptr;
    QCheckBox* mp2All = nullptr;
    TComboBox* mp4Triples = nullptr;
    QCheckBox* mp4All = nullptr;
    // CASSCF options.
    QLabel* elecsLabel = nullptr;
    RInputField* elecs = nullptr;
    QCheckBox* useMOsForCas = nullptr;
    QLabel* orbsLabel = nullptr;
    RInputField* orbs = nullptr;
    QCheckBox* casRFO = nullptr;
    // CCSD and excited-state options.
    TComboBox* ccsdTriples = nullptr;
    QCheckBox* ccsdAll = nullptr;
    QLabel* statesLabel = nullptr;
    TComboBox* states = nullptr;
    QCheckBox* nstatesCheck = nullptr;
    QLabel* nstatesLabel = nullptr;
    RInputField* nstates = nullptr;
    QCheckBox* rootCheck = nullptr;
    QLabel* rootLabel = nullptr;
    RInputField* root = nullptr;
    QCheckBox* nstpirCheck = nullptr;
    QLabel* nstpirLabel = nullptr;
    RInputField* nstpir = nullptr;
    QCheckBox* cisstateCheck = nullptr;
    QLabel* cisstateLabel = nullptr;
    RInputField* cisstate = nullptr;
    QCheckBox* readAmp = nullptr;
    QCheckBox* saveAmp = nullptr;
    QCheckBox* newCIS = nullptr;
};

// The "Korvane Calculation Setup" window, which edits one engine job
// description: in normal mode a molecule's active one, in defaults mode the
// preferences' one. Built once by the dialog pool and then rebound as often as
// needed; each control is a child of its page and dies with the dialog.
class CDuvarDialog : public QDialog
{
    Q_OBJECT

public:
    enum { LayerCount = 4 };

    explicit CDuvarDialog(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDuvarDialog() override;

    // The window-flag code of the dialog and of a view that reparents it; in
    // the toolkit's terms (QtWindowFlags): a dialog with title, system menu
    // and close button only.
    static int WindowFlags() { return 434; }
    static Qt::WindowFlags QtWindowFlags();

    // Binds to the molecule and its manager; null unbinds both.
    void SetMolecule(CMolecule* molecule);
    // Binds to the manager's active description; the same manager again
    // re-reads it.
    void SetKDDManager(CKDDManager* manager);
    void ShowDialog(bool defaultsMode, bool doNotShow);
    void SetDefaultsMode(bool mode);
    // Invokable: the show-hide group of a view gives its caption prefix here.
    Q_INVOKABLE void setCaption(const QString& prefix);

    CMolecule* Molecule() const;
    CKDDManager* Manager() const;
    CDuvarDialogData* ActiveData() const;
    bool IsBuilt() const { return m_built; }
    bool IsDefaultsMode() const { return m_defaultsMode; }
    bool NeedsSizing() const { return m_needsSizing; }
    bool IsEditing() const { return m_editing; }
    QTabWidget* TabWidget() const { return m_tabWidget; }
    CKorvaneSchemeBox* SchemeBox() const { return m_schemeBox; }
    QToolButton* SchemeButton() const { return m_schemeButton; }
    // The button of the action row by its object name ("submit" ...).
    QPushButton* ActionButton(const char* name) const;

    int DialogSpacing() const { return m_dialogSpacing; }
    const CDuvarLayerControls& LayerControls(int layer) const { return m_layers.at(std::size_t(layer)); }

    // Method tab, per layer, in the order the layer frame is filled.
    void BuildMethodRow(QFrame* frame, int layer);
    void BuildChargeSpinRow(QFrame* frame, int layer);
    void BuildMMOptions(QFrame* frame, int layer);
    void BuildSparseOptions(QFrame* frame, int layer);
    void BuildMP2Options(QFrame* frame, int layer);
    void BuildMP4Options(QFrame* frame, int layer);
    void BuildCASOptions(QFrame* frame, int layer);
    void BuildExcitedStateOptions(QFrame* frame, int layer);

    // The other tab pages, each once on its own frame.
    void BuildJobTypePage(QFrame* page);
    void BuildTitlePage(QFrame* page);
    void BuildLink0Page(QFrame* page);
    void BuildGeneralPage(QFrame* page);
    void BuildGuessPage(QFrame* page);
    void BuildNBOPage(QFrame* page);
    void BuildPBCPage(QFrame* page);
    void BuildSolvationPage(QFrame* page);
    void BuildAdditionalInputPage(QFrame* page);

    // Copies every control into the description (none: nothing happens) and
    // refreshes it.
    void StoreWidgets(CDuvarDialogData* data);
    // Fills the controls from the description (none: nothing changes); with
    // notify the description is stored back and announced.
    void LoadWidgets(CDuvarDialogData* data, bool notify);
    // The scheme editor once the scheme button has made it.
    CSchemeDialog* SchemeDialog() const { return m_schemeDialog.get(); }
    // The end of a successful action: commit, with close announce the closing
    // and accept, then store and re-bind.
    void CommitAndClose(bool close);

public slots:
    void setDefaultSlot();
    void setEnabled(bool enable);
    void done(int result) override;
    void reject() override;

protected slots:
    void submitSlot();
    void quickSlot();
    void cancelSlot();
    void editSlot();
    void helpSlot();
    void retainSlot();
    void UpdateAddkeysSlot();
    void MoleculeDestroyedSlot();
    void GeneralChangedSlot();
    void AddKeyChangedSlot();
    void UpdateDialogSlot();
    void UpdateDialogSlot(int value);
    void CustomMethodsActivatedSlot();
    void UpdateCustomMethodsSlot();
    void ExternalJobsActivatedSlot();
    void UpdateExternalJobSlot();
    void KorvaneSchemeSlot(int id);
    void KorvaneSchemeDialogSlot();
    void CurrentTabChangedSlot();
    void SelectedNormalModes_AtomSlot();
    void UseSelectedMOsForCASSlot();
    void InputChkFileEditSlot();
    void InputChkFileBrowseSlot();
    void WriteFullPathForInputChkFileSlot();
    void SolventSelectedSlot(int index);
    void SignalChanged();
    void SignalChanged(int number);
    void KorvaneSchemeDialogDoneSlot();
    void CustomMethodsChangedSlot(const QStringList& list);
    void ExternalJobsChangedSlot(const QStringList& list);

signals:
    void DuvarDialogClosing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildLayout();
    void BuildTabs();
    void BuildMethodPage(QFrame* page);
    void BuildActionFrame(QFrame* frame);
    void ConnectSignals();
    // Lets the labels, boxes and fields take their natural sizes and keeps
    // the tab widget's preferred width plus the margins as minimum width.
    void AdjustSizes();
    // Moves the scheme box's and button's receivers to the dialog (defaults
    // mode) or to the calculation action.
    void ConnectSchemeReceivers(bool defaultsMode);
    // The status line, the scheme box and the summaries at the top, run by
    // the change loop.
    void UpdateStatusLine();
    void UpdateSchemeBox();
    void UpdateTitleSummary();
    void UpdateKeywordsSummary();
    // The page rules, run by the change loop in this order after loading.
    void UpdateLayerTabs();
    void UpdateJobTypePage();
    void UpdateIRCForceConstants(bool computable);
    void UpdateMethodRow();
    void UpdateSolvationPage();
    void UpdateBasisChooser();
    void UpdateChargeSpin();
    void UpdateExcitedMethods();
    void UpdatePBCPage();
    void UpdateCounterpoise();
    void UpdateGuessFragment();
    void UpdateFragmentData();
    void UpdateOrbitalControls();
    void UpdateGeneralPage();
    CDuvarRuleFacts RuleFacts() const;
    QTabWidget* LayerTabs() const;
    // The two shared lists: a combo's list into the shared one, the shared
    // one into the combos (with the warning about a lost entry).
    void TakeSharedList(bool customMethods);
    void ShowSharedList(bool customMethods);
    // Store and announce a change of the description unless loading.
    void StoreAndEmitChanged(int number);
    void StoreAndNotify();
    void StoreLayer(CDuvarDialogData& data, int layer);
    void LoadLayer(const CDuvarDialogData& data, int layer);
    // Reloading sections starts from the defaults: puts back into data what
    // no route word carries, as the user left it in from.
    static void KeepUnroutedSettings(CDuvarDialogData& data, const CDuvarDialogData& from);
    // LoadFromInput without its notification, for sections made from the
    // settings in from; keeps what their words do not carry.
    static void ReloadOwnSections(CDuvarDialogData& data, const CDuvarDialogData& from, const char* link0,
                                  const char* route, const char* title, const char* chargeMult, const char* parent,
                                  bool resetCAS);
    void DisconnectManager();
    // Cancel's and reject's shared path: the saved description back unless
    // another dialog still edits it, then the controls re-read.
    void RevertAndReload();
    // Submit's and Edit's shared road from the description to an engine job.
    void SubmitOrEdit(bool edit);

    CDuvarLayerControls& Layer(int layer) { return m_layers.at(std::size_t(layer)); }
    // A control of a layer: its read-only combo box, its whole-number field.
    TComboBox* LayerCombo(QWidget* parent, const char* pattern, int layer, const QStringList& items);
    RInputField* LayerIntField(QWidget* parent, const char* pattern, int layer, const QString& text,
                               const char* label, int bottom);

    QPointer<CKDDManager> m_manager;
    QPointer<CDuvarDialogData> m_activeData;
    bool m_built = false;
    int m_dialogSpacing = 6;
    bool m_needsSizing = true;
    bool m_loading = false;
    int m_currentLayer = 0;
    bool m_defaultsMode = false;
    bool m_editing = false;
    bool m_addKeysPending = false;
    QPointer<CMolecule> m_molecule;
    int m_updateNesting = 0;
    QLabel* m_jobTitle = nullptr;
    QLabel* m_jobKeywords = nullptr;
    QLabel* m_jobCharge = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QStackedWidget* m_jobTypeStack = nullptr;
    QStackedWidget* m_oniomStack = nullptr;
    QFrame* m_pbcPage = nullptr;
    QFrame* m_addInputPage = nullptr;
    QCheckBox* m_oniom = nullptr;
    RInputField* m_addKeys = nullptr;
    QPushButton* m_updateAddKeys = nullptr;
    CKorvaneSchemeBox* m_schemeBox = nullptr;
    QToolButton* m_schemeButton = nullptr;
    QLabel* m_statusLine = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_quickLaunch = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_retain = nullptr;
    QPushButton* m_setDefaults = nullptr;
    QPushButton* m_help = nullptr;
    // Top-level, so owned here rather than by the widget tree.
    std::unique_ptr<CSchemeDialog> m_schemeDialog;

    // Job Type page.
    TComboBox* m_jobType = nullptr;
    TComboBox* m_optMethod = nullptr;
    QCheckBox* m_rfo = nullptr;
    QCheckBox* m_quadMacrostep = nullptr;
    TComboBox* m_optForceConstants = nullptr;
    QCheckBox* m_tight = nullptr;
    TComboBox* m_raman = nullptr;
    QCheckBox* m_vcd = nullptr;
    QCheckBox* m_saveModes = nullptr;
    TComboBox* m_roa = nullptr;
    QFrame* m_rdfreqFrame = nullptr;
    TComboBox* m_rdfreq = nullptr;
    QCheckBox* m_skipDiag = nullptr;
    QCheckBox* m_selModes = nullptr;
    CAtomTagEditor* m_selModesModes = nullptr;
    CAtomTagEditor* m_selModesAtoms = nullptr;
    QCheckBox* m_anharm = nullptr;
    QCheckBox* m_anharmSelect = nullptr;
    CAtomTagEditor* m_anharmModes = nullptr;
    QCheckBox* m_freqProj = nullptr;
    RInputField* m_tsGuess = nullptr;
    TComboBox* m_ircDirection = nullptr;
    QCheckBox* m_ircMax = nullptr;
    TComboBox* m_ircForceConstants = nullptr;
    QCheckBox* m_morePoints = nullptr;
    RInputField* m_ircPoints = nullptr;
    QCheckBox* m_recalcFC = nullptr;
    RInputField* m_recalcFCEvery = nullptr;
    TComboBox* m_recorrect = nullptr;
    TComboBox* m_scan = nullptr;
    QCheckBox* m_reopt = nullptr;
    TComboBox* m_nmrMethod = nullptr;
    QCheckBox* m_spinSpin = nullptr;
    QLabel* m_spinSpinLabel = nullptr;
    QCheckBox* m_mixedNMR = nullptr;

    std::array<CDuvarLayerControls, LayerCount> m_layers;

    // Title and additional input.
    QPlainTextEdit* m_titleEdit = nullptr;
    QPlainTextEdit* m_addInputEdit = nullptr;
    CLink0Widget* m_link0Widget = nullptr;
    // General page.
    QCheckBox* m_qcscf = nullptr;
    QCheckBox* m_modred = nullptr;
    QCheckBox* m_nosym = nullptr;
    QCheckBox* m_counterpoise = nullptr;
    QCheckBox* m_fragdata = nullptr;
    QCheckBox* m_verbose = nullptr;
    QCheckBox* m_connectivity = nullptr;
    QCheckBox* m_polar = nullptr;
    QCheckBox* m_pdbdata = nullptr;
    QCheckBox* m_useMaxdisk = nullptr;
    CMemInputWidget* m_maxdisk = nullptr;
    // Guess page.
    TComboBox* m_guessmeth = nullptr;
    QFrame* m_inputchkFrame = nullptr;
    RInputField* m_inputchk = nullptr;
    QPushButton* m_inputchkBrowse = nullptr;
    QCheckBox* m_inputchkFullpath = nullptr;
    RGroupBox* m_guessOptions = nullptr;
    QCheckBox* m_guessMix = nullptr;
    QCheckBox* m_guessAlways = nullptr;
    QCheckBox* m_guessOnly = nullptr;
    QCheckBox* m_guessLocal = nullptr;
    QCheckBox* m_guessSave = nullptr;
    QCheckBox* m_guessPermute = nullptr;
    QCheckBox* m_guessFragment = nullptr;
    // NBO page.
    TComboBox* m_nbotype = nullptr;
    TComboBox* m_nbosave = nullptr;
    // PBC page.
    QCheckBox* m_usepbc = nullptr;
    QLabel* m_kpointMethodLabel = nullptr;
    TComboBox* m_kpointMethod = nullptr;
    QLabel* m_kpointCountLabel = nullptr;
    RInputField* m_kpointCount = nullptr;
    // Solvation page.
    QLabel* m_solventModelLabel = nullptr;
    TComboBox* m_solvmod = nullptr;
    QStackedWidget* m_solventStack = nullptr;
    QLabel* m_solventLabel = nullptr;
    TComboBox* m_solvent = nullptr;
    RInputField* m_otherSolvent = nullptr;
    QCheckBox* m_moreinp = nullptr;
    QLabel* m_oniompcmLabel = nullptr;
    TComboBox* m_oniompcm = nullptr;
};

#endif
