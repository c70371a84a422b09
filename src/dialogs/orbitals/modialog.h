#ifndef VELORIX_DIALOGS_ORBITALS_MODIALOG_H
#define VELORIX_DIALOGS_ORBITALS_MODIALOG_H

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class CBasisWidget;
class CCube;
class CDuvarJob;
class CMOData;
class CMOList;
class CMOView;
class CMolecule;
class CResultData;
class CSurface;
class CSurfaceViewBox;
class QCloseEvent;
class QMenu;
class QPushButton;
class QShowEvent;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class RInputField;
class TComboBox;

// The window flags of the orbital editor: a dialog with title bar, system
// menu, minimise, maximise and close buttons, kept above other windows while
// the preference "Molecule Dialogs on Top" is set.
Qt::WindowFlags MODialogWindowFlags();

// The orbital editor of one molecule at a time: the surface preview beside
// the energy-level diagram, the charge and spin row with the window's own
// status line, and the tabs that make, show and rearrange the molecule's
// orbitals. The molecule makes it on first use, rebinds it whenever it shows
// it again and deletes it with itself; closing only hides it. It owns two
// copies of the orbital data: what Cancel goes back to, and what the last
// binding or loading held.
class CMODialog : public QMainWindow
{
    Q_OBJECT

public:
    enum Tab { NewMOsTab = 0, VisualizeTab = 1, CalculationTab = 2, DiagramTab = 3 };

    CMODialog(QWidget* parent, const char* name);
    ~CMODialog() override;

    // Binds the window to the molecule (none for null), letting go of the
    // one bound before. With keepRestorePoint the molecule's orbitals become
    // what Cancel returns to.
    void SetMolecule(CMolecule* molecule, bool keepRestorePoint);
    CMolecule* Molecule() const;
    // Every control renewed from the molecule.
    void UpdateAll(bool rebuildDiagram);
    // The tabs, the diagram and the charge and spin controls, held while a
    // job or a surface build runs.
    void SetControlsEnabled(bool enabled);
    void UpdateVisualizeTabEnabled();
    // Renews the list of the orbitals that have surfaces (and, with setMarks,
    // their marks); nothing to list until the orbital lists exist.
    void UpdateCurrentList(bool setMarks);
    // The checkpoint file that new orbitals are read from by default.
    void SetCheckpointFile(const QString& file);
    // The charge and spin row and the calculation setup of a molecule
    // without orbitals.
    void UpdateChargeSpinFromSetup();
    void ApplyChargeSpinToSetup();
    // The Calculation tab's permutation type and text.
    void UpdatePermTypes();
    void UpdatePermList();

    QSize sizeHint() const override;

    // The copies Cancel and "Original" go back to.
    const CMOData* RestoreCopy() const { return m_restoreData.get(); }
    const CMOData* LoadedCopy() const { return m_loadedData.get(); }
    int SpinParity() const { return m_spinParity; }

    // The controls, for the tabs' own code and for checks.
    CSurfaceViewBox* ViewBox() const { return m_viewBox; }
    CMOView* Diagram() const { return m_diagram; }
    RInputField* ChargeField() const { return m_chargeField; }
    QStackedWidget* SpinStack() const { return m_spinStack; }
    TComboBox* OddSpinChoice() const { return m_oddSpin; }
    TComboBox* EvenSpinChoice() const { return m_evenSpin; }
    QStatusBar* StatusLine() const { return m_statusLine; }
    QTabWidget* Tabs() const { return m_tabs; }
    RInputField* DegeneracyField() const { return m_degenField; }
    QMenu* ArrangeMenu() const { return m_arrangeMenu; }
    TComboBox* WfnTypeChoice() const { return m_wfnType; }
    QMenu* AdjustOccupancyMenu() const { return m_adjustOccMenu; }
    TComboBox* PermTypeChoice() const { return m_permType; }
    RInputField* PermListField() const { return m_permList; }

    // ---- New MOs tab: its controls, for checks.
    TComboBox* NewMOsSourceChoice() const { return m_newMOsSource; }
    TComboBox* GuessMethodChoice() const { return m_guessMethod; }
    TComboBox* OrbitalKindChoice() const { return m_orbitalKind; }
    TComboBox* WavefunctionChoice() const { return m_wavefunction; }
    CBasisWidget* BasisChooser() const { return m_basisChooser; }
    RInputField* CheckpointField() const { return m_checkpointField; }
    QPushButton* CheckpointBrowseButton() const { return m_checkpointBrowse; }
    QPushButton* GetButton() const { return m_getButton; }

    // ---- Visualize tab: the Add Type choice's entries, its controls, and the
    // surfaces still being built.
    enum AddType {
        HomoType = 0,
        LumoType = 1,
        HomoLumoType = 2,
        OccupiedType = 3,
        VirtualType = 4,
        AllType = 5,
        HighlightedType = 6,
        CurrentListType = 7,
        OtherType = 8
    };
    RInputField* IsovalueField() const { return m_isoField; }
    TComboBox* CubeGridChoice() const { return m_cubeGrid; }
    TComboBox* AddTypeChoice() const { return m_addType; }
    RInputField* AddListField() const { return m_addList; }
    RInputField* CurrentListField() const { return m_currentList; }
    QPushButton* UpdateButton() const { return m_updateButton; }
    int PendingSurfaceCount() const { return m_pendingSurfaces; }

public slots:
    // The window group's caption: the window shows it followed by "MOs".
    void setCaption(const QString& text);

protected slots:
    void CancelSlot();
    void ChargeSlot();
    void HelpSlot();
    void MoleculeModifiedSlot();
    void NewMOs_MethodSlot_Duvar();
    void OkaySlot();
    void SpinSlot();
    void StatusBarMessageChangedSlot(const QString& text);
    void SurfaceMOs_AddListSlot();
    void SurfaceMOs_AddTypeSlot();
    void SurfaceMOs_CubeDoneSlot(CCube* cube);
    void SurfaceMOs_CubeGridSlot();
    void SurfaceMOs_IsovalueSlot();
    void SurfaceMOs_SurfaceDoneSlot(CSurface* surface, bool built);
    void SurfaceMOs_UpdateCurrentSlot();
    void UpdateSpin();
    void ViewMOs_AdjustOccSlot(int id);
    void ViewMOs_ArrangeSlot(int id);
    void ViewMOs_DegenThreshSlot();
    void ViewMOs_OccChangedSlot(bool rebuild);
    void ViewMOs_PermListSlot();
    void ViewMOs_PermTypeSlot();
    void ViewMOs_SelectedChangedSlot(bool rebuild);
    void ViewMOs_SurfModeChangedSlot();
    void ViewMOs_WfnTypeChangedSlot();
    void ViewMOs_WfnTypeSlot();

    // ---- New MOs tab
    void NewMOs_FileBrowseSlot_Duvar();
    void NewMOs_FileEditSlot_Duvar();
    void NewMOs_GetSlot_Duvar();
    // The end of the guess job (status 1 completed, 0 failed, 2 cancelled);
    // with no job and status 1 it loads the named file.
    void NewMOs_JobDoneSlot_Duvar(CDuvarJob* job, int status);
    // The second engine's counterparts, without that engine: they do nothing.
    void NewMOs_FileBrowseSlot_Orlex();
    void NewMOs_FileEditSlot_Orlex();
    void NewMOs_GetSlot_Orlex();
    void NewMOs_MethodSlot_Orlex();
    void NewMOs_JobDoneSlot_Orlex();

protected:
    // Closing is Cancel: the window hides and stays with its molecule.
    void closeEvent(QCloseEvent* event) override;
    // Every showing, also through the window group, starts from the
    // molecule's present state.
    void showEvent(QShowEvent* event) override;

private:
    void BuildWidgets();
    QWidget* BuildChargeSpinRow(QWidget* parent);
    void BuildDiagramTab(QWidget* tab);
    void BuildCalculationTab(QWidget* tab);
    void BuildButtonRow(QWidget* parent);

    bool HasMOs() const;
    CMOData* MOData() const;
    // The record the orbitals come from: a loaded checkpoint's, else the
    // molecule's results; its file is the one the cube utility reads.
    const CResultData* OrbitalRecord() const;
    // The molecule's nuclear charge (real atoms), as the charge is counted.
    int NuclearCharge() const;
    // The multiplicity the shown spin choice stands for.
    int ShownMultiplicity() const;
    // Shows multiplicity m in the spin choices (m below 1: both first items).
    void ShowMultiplicity(int multiplicity);
    void ShowDegeneracyThreshold();
    void MakeFirstEnabledTabCurrent();
    QString DefaultCheckpointFile() const;
    void DisconnectMolecule();

    // ---- New MOs tab
    void BuildNewMOsTab(QWidget* tab);
    // A checkpoint name that can become the engine input's "%chk=" line: no
    // character that would end the line there or start another, and a
    // directory that exists.
    static bool UsableCheckpointName(const QString& name);
    void UpdateGetButton();
    // Writes the guess-only input and starts its engine job.
    void GenerateNewMOs();
    // The named checkpoint file's orbitals into the molecule; false when the
    // file could not be read or the window has gone meanwhile.
    bool LoadNewMOs(const QString& file);

    // ---- Visualize tab (modialogvisualize.cpp, modialogsurfaces.cpp)
    void BuildVisualizeTab(QWidget* tab);
    // Both refuse a list that names no existing orbitals with a box; false
    // when this window has gone meanwhile (closed with its molecule).
    bool ValidateOrbitalList();
    bool ParseOrbitalList(bool moNumbers, QList<int>& alpha, QList<int>& beta);
    void MatchAddType();
    void SetAddType(int type);
    // Selected orbitals among the sets the Add List names.
    bool HasHighlightedOrbitals() const;
    double Isovalue() const;
    // The orbital list that MO number belongs to (beta above the alpha
    // count), null without one.
    CMOList* ListOfMO(int number) const;
    CCube* CubeOfMO(int number) const;
    // The surface of the MO at the isovalue, from its list or the molecule.
    CSurface* SurfaceOfMO(int number) const;
    // The orbital numbers of a set that have a surface at the isovalue, in
    // display order.
    QList<int> SurfaceNumbersInDisplayOrder(bool beta) const;
    bool GenerateCubes(const QString& file, const QList<int>& numbers, int alphaCount);
    // Sets each orbital's mark that has a surface at the isovalue: 1 for the
    // MO numbered shown, 0 for the others; with reset the others get -1.
    void MarkSurfaces(int shown, bool reset);
    // A surface whose build was counted as pending has reported or gone.
    void PendingSurfaceEnded();

    bool m_built = false;
    int m_spinParity = 0;
    int m_pendingSurfaces = 0;
    // A load since the restore point made the molecule's orbital source:
    // Cancel, which puts other orbitals back, lets go of it too.
    bool m_orbitalSourceLoaded = false;
    std::unique_ptr<CMOData> m_restoreData;
    std::unique_ptr<CMOData> m_loadedData;
    QPointer<CMolecule> m_Molecule;
    // The orbital data whose signals reach the window, whatever their state.
    QPointer<CMOData> m_connectedData;

    CSurfaceViewBox* m_viewBox = nullptr;
    CMOView* m_diagram = nullptr;
    RInputField* m_chargeField = nullptr;
    QStackedWidget* m_spinStack = nullptr;
    TComboBox* m_oddSpin = nullptr;
    TComboBox* m_evenSpin = nullptr;
    QStatusBar* m_statusLine = nullptr;
    QTabWidget* m_tabs = nullptr;
    RInputField* m_degenField = nullptr;
    QPushButton* m_arrangeButton = nullptr;
    QMenu* m_arrangeMenu = nullptr;
    TComboBox* m_wfnType = nullptr;
    QPushButton* m_adjustOccButton = nullptr;
    QMenu* m_adjustOccMenu = nullptr;
    TComboBox* m_permType = nullptr;
    RInputField* m_permList = nullptr;

    // ---- New MOs tab
    TComboBox* m_newMOsSource = nullptr;
    TComboBox* m_guessMethod = nullptr;
    TComboBox* m_orbitalKind = nullptr;
    TComboBox* m_wavefunction = nullptr;
    CBasisWidget* m_basisChooser = nullptr;
    RInputField* m_checkpointField = nullptr;
    QPushButton* m_checkpointBrowse = nullptr;
    QPushButton* m_getButton = nullptr;

    // ---- Visualize tab
    RInputField* m_isoField = nullptr;
    TComboBox* m_cubeGrid = nullptr;
    TComboBox* m_addType = nullptr;
    RInputField* m_addList = nullptr;
    RInputField* m_currentList = nullptr;
    QPushButton* m_updateButton = nullptr;
    // The builds counted in m_pendingSurfaces, so that a surface deleted
    // before it reports still gives the controls back.
    QList<const CSurface*> m_pendingBuilds;
};

#endif
