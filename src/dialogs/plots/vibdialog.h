#ifndef VELORIX_DIALOGS_PLOTS_VIBDIALOG_H
#define VELORIX_DIALOGS_PLOTS_VIBDIALOG_H

#include <QPointer>
#include <QString>
#include <QWidget>

class CGLViewWidget;
class CGraphicView;
class CMolecule;
class CVibData;
class CVibScanDialog;
class CViewVibData;
class CVibSpectra;
class QCheckBox;
class QBoxLayout;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTreeWidget;
class RInputField;
class TComboBox;

// The "Display Vibrations" window of a view window: lists the normal modes of
// the molecule's vibration set, hands the chosen mode's displacement and
// dipole-derivative vectors to the window's GL views, animates the mode or
// holds it at a manual displacement, saves the displaced structure and opens
// the vibrational spectra. The view window creates, binds and deletes it.
//
// Construction and controls live in vibdialogbuild.cpp, binding, the mode
// list and mode loading in vibdialogbinding.cpp, animation, vectors, manual
// displacement and the displaced structure in vibdialoganimation.cpp, and
// showing, closing and the spectra window here; the data-set row (main and
// isotopologue sets, incident light frequencies, new sets from the frequency
// utility) in vibdialogdatasets.cpp; the movie export in vibdialogmovie.cpp.
class CVibDialog : public QWidget
{
    Q_OBJECT

public:
    // Restore flags: what comes back once the molecule has vibrations again.
    enum RestoreFlag { RestoreAnimation = 2, RestoreDisplacementVectors = 4 };

    CVibDialog(CGraphicView* view, QWidget* parent = nullptr, const char* name = nullptr);
    ~CVibDialog() override;
    static Qt::WindowFlags DefaultFlags();

    // Binds the molecule (none unbinds); with adjustVisibility the dialog
    // hides for a molecule without vibrations or with unsaved edits and comes
    // back once it hid itself and the molecule suits again.
    void SetMolecule(CMolecule* molecule, bool adjustVisibility);
    CMolecule* Molecule() const;
    CVibData* VibData() const { return m_VibData; }
    CViewVibData* ViewVibData() const;
    CVibSpectra* Spectra() const;
    bool AutoHidden() const { return m_AutoHidden; }
    bool Animating() const { return m_Animating; }
    // The matrix the views read: 3 rows indexed by atom tag.
    const double* const* DisplacementMatrix() const { return m_Matrix; }
    int DisplacementColumns() const { return m_Matrix ? m_MatrixColumns : 0; }
    const double* DipoleDerivative() const { return m_Dipole; }

    // Quarter-period frame count and amplitude (tenths) of slider positions.
    static int MapFrequencySlider(int position);
    static int MapAmplitudeSlider(int position);

    // Showing builds the controls, switches the display on and brings back
    // the spectra window; hiding hides the spectra window first.
    void setVisible(bool visible) override;

    void StartAnimation();
    void StopAnimation();

    // Data sets: the "New Data..." run waits for the frequency utility's end
    // (it is over once the vibscan dialog's running flag is clear).
    bool ScanPending() const { return m_ScanPending; }
    CVibScanDialog* VibScanDialog() const;
    // The entry text of an incident light frequency in cm-1.
    static QString IncidentFrequencyText(double frequency);

public slots:
    // The caption is the prefix followed by "Display Vibrations"; the spectra
    // window takes the same prefix.
    void setCaption(const QString& prefix);
    void LoadVib(int mode);
    void LoadSelectedVib();
    void AnimationFreqSlot();
    void AnimationAmpSlot();
    void ShowDisplacementVectorsSlot();
    void VibVecScaleSlot();
    void ShowDipoleDerivSlot();
    void DipVecScaleSlot();
    void SetManualDispSlot();
    void DisplacementSlot();
    void DispValueChanged();
    void SaveStructureSlot();
    void CloseSlot();
    void CancelSlot();
    void StartStopSlot();
    void SaveMovieSlot(int id);
    void SpectrumSlot();
    void HelpSlot();
    void DataChangedSlot();
    void MoleculeDestroyedSlot();
    void MoleculeUpdatedSlot() {}
    // Data sets.
    void FreqDependentSlot(int index);
    void FreqDependentSlot() { FreqDependentSlot(0); }
    void VibDataIndexSlot(int entry);
    void GenerateVibDataSlot();
    void EditIsotopologueSlot();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWidgets();
    void ConnectControls();
    void LoadSettings();
    void FillModeList();
    void SelectModeItem(int mode);
    int SelectedMode() const;
    void RestartAnimation();
    void RefreshViews();
    void ResultsShowingChanged();
    bool HasModes() const;
    bool HasTensors() const;
    // The GL view of the bound molecule; null without one.
    CGLViewWidget* MoleculeGLView() const;
    // Drops the view's references to the matrix and the dipole vector.
    void ClearViewVectors(CGLViewWidget* view);
    void AllocateMatrix(int atoms);
    void FreeMatrix();

    // Data sets.
    void BuildDataSetRows(QBoxLayout* layout);
    void ConnectDataSetControls();
    void FillDataSets();
    void FillIncidentFrequencies();
    // Shows the incident-frequency row and fills it, or hides and empties it.
    void UpdateIncidentRow();
    // Whether the row is offered: a checkpoint-type result file that still
    // exists, vibrations or force constants, and a usable vibscan command.
    bool CanGenerateData() const;
    // The set of an "Active Data:" entry at an incident-frequency index;
    // null where the position holds none.
    CVibData* ChosenSet(int entry, int incidentIndex) const;
    int IncidentIndex() const;
    // The set becomes the dialog's: dipole controls, mode list, spectra.
    void UseDataSet(CVibData* set);
    // Whether the set held is still one of the record's (none held: whether
    // the record has none either).
    bool HoldsCurrentSet() const;
    // The data-set steps of showing: reload the chosen set, finish a pending
    // run, or ask for one when the results need it.
    void ShowDataSets();
    // The run has ended: its set (the last entry) becomes current.
    void FinishScan();

    QPointer<CGraphicView> m_View;
    QPointer<CMolecule> m_Molecule;
    QPointer<CViewVibData> m_Settings;
    QPointer<CVibSpectra> m_Spectra;
    CVibData* m_VibData = nullptr; // the result record owns it
    double** m_Matrix = nullptr;
    int m_MatrixColumns = 0;
    double m_Dipole[3] = {0.0, 0.0, 0.0};
    int m_RestoreFlags = 0;
    bool m_RestoreDipole = false;
    bool m_AutoHidden = false;
    bool m_Animating = false;
    bool m_Built = false;

    QTreeWidget* m_ModeList = nullptr;
    QPushButton* m_StartButton = nullptr;
    QPushButton* m_MovieButton = nullptr;
    QMenu* m_MovieMenu = nullptr;
    QLabel* m_FrequencyLabel = nullptr;
    QSlider* m_FrequencySlider = nullptr;
    QLabel* m_AmplitudeLabel = nullptr;
    QSlider* m_AmplitudeSlider = nullptr;
    QCheckBox* m_VectorBox = nullptr;
    QSlider* m_VectorScale = nullptr;
    QCheckBox* m_DipoleBox = nullptr;
    QLabel* m_DipoleScaleLabel = nullptr;
    QSlider* m_DipoleScale = nullptr;
    QCheckBox* m_ManualBox = nullptr;
    QSlider* m_ManualSlider = nullptr;
    RInputField* m_ManualField = nullptr;
    QPushButton* m_SaveStructureButton = nullptr;
    QPushButton* m_SpectrumButton = nullptr;

    // Data sets.
    QFrame* m_DataSetFrame = nullptr;
    TComboBox* m_DataSetChooser = nullptr;
    QLabel* m_DataSetLabel = nullptr;
    QLabel* m_IncidentLabel = nullptr;
    TComboBox* m_IncidentChooser = nullptr;
    CVibScanDialog* m_VibScan = nullptr; // a child: lives as long as the dialog
    bool m_ScanPending = false;
};

// The window's single GL view and the one showing its molecule animate the
// vibration (on) or stop; stopping also stops the active view.
void SetWindowDynamicDrawing(CGraphicView* window, bool on, int steps, int amplitude);
// The window's single and active GL views hold the vibration at value.
void SetWindowManualDisplacement(CGraphicView* window, bool on, double value);

#endif
