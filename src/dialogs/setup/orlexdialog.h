#ifndef VELORIX_DIALOGS_SETUP_ORLEXDIALOG_H
#define VELORIX_DIALOGS_SETUP_ORLEXDIALOG_H

#include <QDialog>
#include <QPointer>

#include <memory>

class CCIWidget;
class CMolecule;
class COrlexDialogData;
class COrlexSchemeBox;
class CRCWidget;
class CSchemeDialog;
class CZDDManager;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class RInputField;
class TComboBox;

// The "Orlex Calculation Setup" window of the second engine: it shows one job
// description (a molecule's active one, or the preferences' defaults) in
// seven pages, writes every edit back at once and refreshes all controls
// whenever the description announces a change. Handed out and taken back by
// the dialog pool; it owns its controls, never the description, manager or
// molecule.
class COrlexDialog : public QDialog
{
    Q_OBJECT

public:
    explicit COrlexDialog(QWidget* parent = nullptr, const char* name = nullptr);
    ~COrlexDialog() override;

    // The window-flag code (title bar, system menu, close button only) and
    // its toolkit form.
    static int WindowFlags() { return 0x1B2; }
    static Qt::WindowFlags QtWindowFlags();

    // Binding: the molecule (and its manager), or none to unbind.
    void SetMolecule(CMolecule* molecule);
    void SetManager(CZDDManager* manager);
    void ShowDialog(bool defaultsMode, bool doNotShow);
    void SetDefaultsMode(bool on);
    // Commits the manager; with close announces the closing and accepts.
    void Commit(bool close);
    // The saved settings back (unless another dialog uses the manager).
    void Revert();

    // The caption prefix (a view's) before "Orlex Calculation Setup".
    Q_INVOKABLE void setCaption(const QString& text);

    // Copies every control into data and refreshes it; null gives null.
    COrlexDialogData* GetDialogData(COrlexDialogData* data);
    // Fills the controls from data (null: nothing); with commit they are
    // copied back and the change is announced.
    void SetDialogData(COrlexDialogData* data, bool commit);
    void CommitAndNotify();

    CMolecule* Molecule() const { return m_molecule.data(); }
    CZDDManager* Manager() const { return m_manager.data(); }
    COrlexDialogData* JobData() const { return m_data.data(); }
    bool IsBuilt() const { return m_built; }
    bool IsDefaultsMode() const { return m_defaultsMode; }
    bool NeedsResize() const { return m_needsResize; }
    bool IsBusy() const { return m_busy; }
    bool KeywordsPending() const { return m_keywordsPending; }
    int Spacing() const { return m_spacing; }
    QTabWidget* TabWidget() const { return m_tabWidget; }
    COrlexSchemeBox* SchemeBox() const { return m_schemeBox; }
    QToolButton* SchemeButton() const { return m_schemeButton; }
    // The scheme editor, made on first use.
    CSchemeDialog* SchemeDialog() const { return m_schemeDialog.get(); }
    // A button of the action row by its object name ("submit" ...).
    QPushButton* ActionButton(const char* name) const;
    // The widest the title and comment labels grow, in pixels.
    static constexpr int SummaryWidth = 425;

public slots:
    void showSlot();
    void submitSlot();
    void quickSlot();
    void cancelSlot();
    void editSlot();
    void setDefaultSlot();
    void helpSlot();
    void setEnabled(bool on);

protected slots:
    void done(int result) override;
    void reject() override;
    void MoleculeDestroyedSlot();
    void retainSlot();
    void UpdateAddkeysSlot();
    void GeneralChangedSlot();
    void AddKeyChangedSlot();
    void SignalChanged();
    void SignalChanged(int what);
    void UpdateDialogSlot();
    void UpdateDialogSlot(int what);
    void OrlexSchemeSlot(int id);
    void OrlexSchemeDialogDoneSlot();
    void OrlexSchemeDialogSlot();

signals:
    void OrlexDialogClosing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The font change of the old toolkit arrives here.
    void changeEvent(QEvent* event) override;

private:
    void BuildLayout();
    void BuildHeader(QVBoxLayout* layout);
    void BuildChargeSpinFrame(QFrame* frame);
    void BuildTabs();
    void BuildActionFrame(QFrame* frame);
    void ConnectSignals();
    // The scheme box and button act on the dialog (defaults mode) or on the
    // calculation action.
    void ConnectSchemeReceivers(bool defaultsMode);
    COrlexSchemeBox* NewSchemeBox(QWidget* parent);
    // Submit, or with edit Edit: the input data file, then the job.
    void SubmitOrEdit(bool edit);

    // Pages, each on its own frame.
    void BuildJobTypePage(QFrame* page);
    void BuildOptimizationPanel(QFrame* panel);
    void BuildIRCPanel(QFrame* panel);
    void BuildChainPanel(QFrame* panel);
    void BuildGridPanel(QFrame* panel);
    void BuildAnnealingPanel(QFrame* panel);
    void BuildMethodPage(QFrame* page);
    void BuildTitlePage(QFrame* page);
    void BuildCommentPage(QFrame* page);
    void BuildGeneralPage(QFrame* page);
    void BuildPropertiesPage(QFrame* page);
    void BuildSolventPage(QFrame* page);
    void BuildSolventTable(QWidget* parent);

    // The steps of the refresh cycle.
    void UpdateSummaries();
    void UpdateStatusLine();
    void UpdateSchemeBox();
    void UpdateSpinAndCI();
    void UpdateJobTypePage();
    void UpdateModelAndSolvation();
    void UpdateSolventPage();
    void UpdateGeneralPage();
    void StoreAndSignal(int what);
    // The blocks of extra data that no keyword carries, as an input file
    // holds them after the molecule.
    static QString ExtraDataOf(COrlexDialogData& data);
    void DisconnectManager();

    QPointer<CZDDManager> m_manager;
    QPointer<COrlexDialogData> m_data;
    bool m_built = false;
    int m_spacing = 6;
    bool m_needsResize = true;
    bool m_loading = false;
    bool m_defaultsMode = false;
    bool m_busy = false;
    bool m_keywordsPending = false;
    QPointer<CMolecule> m_molecule;
    int m_updateDepth = 0;
    std::unique_ptr<CSchemeDialog> m_schemeDialog;

    // Frame.
    QLabel* m_titleLabel = nullptr;
    QLabel* m_commentLabel = nullptr;
    QLabel* m_keywordsLabel = nullptr;
    RInputField* m_charge = nullptr;
    QStackedWidget* m_spinStack = nullptr;
    TComboBox* m_spinOdd = nullptr;
    TComboBox* m_spinEven = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    RInputField* m_addKeys = nullptr;
    QPushButton* m_updateAddKeys = nullptr;
    COrlexSchemeBox* m_schemeBox = nullptr;
    QToolButton* m_schemeButton = nullptr;
    QLabel* m_statusLine = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_quickLaunch = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_retain = nullptr;
    QPushButton* m_setDefaults = nullptr;
    QPushButton* m_help = nullptr;

    // Job Type page.
    TComboBox* m_jobType = nullptr;
    QStackedWidget* m_jobTypeStack = nullptr;
    QLabel* m_optTypeLabel = nullptr;
    TComboBox* m_optType = nullptr;
    QLabel* m_optAlgorithmLabel = nullptr;
    TComboBox* m_optAlgorithm = nullptr;
    TComboBox* m_frequencyOption = nullptr;
    CRCWidget* m_reactionPath = nullptr;
    RInputField* m_traverseVector = nullptr;
    TComboBox* m_direction = nullptr;
    QCheckBox* m_usePathStep = nullptr;
    RInputField* m_pathStep = nullptr;
    QCheckBox* m_ircThermo = nullptr;
    QButtonGroup* m_chainType = nullptr;
    QCheckBox* m_chainNodesCheck = nullptr;
    RInputField* m_chainNodes = nullptr;
    QCheckBox* m_chainOptimizeFirst = nullptr;
    QCheckBox* m_chainOptimizeLast = nullptr;
    TComboBox* m_chainFrequencyOption = nullptr;
    CRCWidget* m_reactionGrid[2] = { nullptr, nullptr };
    // Annealing panel.
    TComboBox* m_annealMethod = nullptr;
    TComboBox* m_annealQuench = nullptr;
    TComboBox* m_annealFrequencyOption = nullptr;
    TComboBox* m_annealRelaxation = nullptr;
    RInputField* m_annealNCheck = nullptr;
    RInputField* m_annealFilter = nullptr;
    QCheckBox* m_annealPen1 = nullptr;
    QCheckBox* m_annealPen2 = nullptr;
    QWidget* m_annealPen2Box = nullptr;
    QCheckBox* m_annealPen2Group = nullptr;
    RInputField* m_annealPen2Tolerance = nullptr;
    QCheckBox* m_annealPenA = nullptr;
    QWidget* m_annealPenABox = nullptr;
    RInputField* m_annealPenATolerance = nullptr;
    RInputField* m_annealTemperature = nullptr;
    RInputField* m_annealTLaw = nullptr;
    RInputField* m_annealSigma = nullptr;

    // Method page.
    TComboBox* m_model = nullptr;
    TComboBox* m_wavefunction = nullptr;
    QStackedWidget* m_ciStack = nullptr;
    CCIWidget* m_ciWidget = nullptr;
    // Title and Comment pages.
    QLineEdit* m_titleEdit = nullptr;
    QLineEdit* m_commentEdit = nullptr;

    // General page.
    TComboBox* m_timeOption = nullptr;
    QWidget* m_timeBox = nullptr;
    RInputField* m_timeValue = nullptr;
    TComboBox* m_timeUnits = nullptr;
    TComboBox* m_gnormOption = nullptr;
    QWidget* m_gnormBox = nullptr;
    RInputField* m_gnorm = nullptr;
    QCheckBox* m_qcscf = nullptr;
    QCheckBox* m_minimizeVis = nullptr;
    QCheckBox* m_noArchive = nullptr;
    QCheckBox* m_noOutput = nullptr;
    QCheckBox* m_noVis = nullptr;
    // Properties page.
    QCheckBox* m_bondOrders = nullptr;
    QCheckBox* m_espCharges = nullptr;
    QCheckBox* m_marlune = nullptr;
    // Solvent page.
    TComboBox* m_solvation = nullptr;
    QStackedWidget* m_solvationStack = nullptr;
    RInputField* m_cosmoDielectric = nullptr;
    RInputField* m_cosmoRefraction = nullptr;
    RInputField* m_cosmoRadius = nullptr;
    TComboBox* m_solvent = nullptr;
    QTableWidget* m_solventTable = nullptr;
    RInputField* m_solventProperty[7] = {};
    QCheckBox* m_trueSolvation = nullptr;
    QLabel* m_gasHofLabel = nullptr;
    RInputField* m_gasHof = nullptr;
};

#endif
