#ifndef VELORIX_DIALOGS_DUVARDIALOG_H
#define VELORIX_DIALOGS_DUVARDIALOG_H

#include <QDialog>

#include <array>

class CLink0Widget;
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
// description. Its page builders fill the frames of the tab pages once; each
// control is a child of its page and dies with the dialog.
class CDuvarDialog : public QDialog
{
    Q_OBJECT

public:
    enum { LayerCount = 4 };

    explicit CDuvarDialog(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDuvarDialog() override;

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
    void BuildTitlePage(QFrame* page);
    void BuildLink0Page(QFrame* page);
    void BuildGeneralPage(QFrame* page);
    void BuildGuessPage(QFrame* page);
    void BuildNBOPage(QFrame* page);
    void BuildPBCPage(QFrame* page);
    void BuildSolvationPage(QFrame* page);
    void BuildAdditionalInputPage(QFrame* page);

protected slots:
    void UseSelectedMOsForCASSlot();
    void InputChkFileEditSlot();
    void InputChkFileBrowseSlot();
    void WriteFullPathForInputChkFileSlot();
    void SolventSelectedSlot(int index);

private:
    CDuvarLayerControls& Layer(int layer) { return m_layers.at(std::size_t(layer)); }
    // A control of a layer: its read-only combo box, its whole-number field.
    TComboBox* LayerCombo(QWidget* parent, const char* pattern, int layer, const QStringList& items);
    RInputField* LayerIntField(QWidget* parent, const char* pattern, int layer, const QString& text,
                               const char* label, int bottom);

    int m_dialogSpacing = 6;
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
