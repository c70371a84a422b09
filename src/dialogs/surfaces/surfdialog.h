#ifndef VELORIX_DIALOGS_SURFACES_SURFDIALOG_H
#define VELORIX_DIALOGS_SURFACES_SURFDIALOG_H

#include <QPointer>
#include <QWidget>

class CAskForFunc;
class CContour;
class CContourDialog;
class CCube;
struct CCubeFuncDef;
class CGenCubeDialog;
class CGraphicView;
class CMapDialog;
class CMolecule;
class CResultData;
class CSurface;
class QAction;
class QCheckBox;
class QListWidget;
class QMenu;
class QPushButton;
class RInputField;

// The "Surfaces and Contours" tool window of a view window: lists the cubes,
// surfaces and contours of the molecule the view shows and offers every
// action on them. The molecule owns those objects; the dialog keeps only its
// current entry of each list, remembered on the molecule between bindings.
// The view window creates, binds and deletes it.
//
// Construction lives in surfdialogbuild.cpp, the cube actions in
// surfdialogcubes.cpp, the surface and contour actions in
// surfdialogobjects.cpp.
class CSurfDialog : public QWidget
{
    Q_OBJECT

public:
    // Menu ids of the three action buttons.
    enum CubeAction { NewCubeId = 0, LoadCubeId = 1, SaveCubeId = 2, RemoveCubeId = 3 };
    enum SurfaceAction { NewSurfaceId = 0, NewMappedSurfaceId = 1, ShowSurfaceId = 2, HideSurfaceId = 3,
                         RemoveSurfaceId = 4 };
    enum ContourAction { NewContourId = 0, ShowContourId = 1, HideContourId = 2, RemoveContourId = 3 };

    CSurfDialog(CGraphicView* view, QWidget* parent, const char* name);

    // Invokable, so that the view window's group of tool windows gives the
    // caption its prefix.
    Q_INVOKABLE void setCaption(const QString& prefix);
    void SetMolecule(CMolecule* molecule);

    CGraphicView* View() const { return m_View; }
    CMolecule* Molecule() const;
    // The record taken at binding, while it is still the molecule's: a job
    // that hands the molecule a new one deletes it before the next binding.
    CResultData* Results() const;
    CCube* CurrentCube() const { return m_CurrentCube; }
    CSurface* CurrentSurface() const { return m_CurrentSurface; }
    CContour* CurrentContour() const { return m_CurrentContour; }
    double MOIsoValue() const { return m_MOIsoValue; }
    double DensityIsoValue() const { return m_DensityIsoValue; }
    bool AddViewsForNew() const;
    bool AutoHidden() const { return m_AutoHidden; }
    // The cube and map dialogs, made on first use.
    CGenCubeDialog* CubeDialog();
    CMapDialog* MapDialog();
    // The contour dialog once "New Contour" has made it, else none.
    CContourDialog* ContourDialog() const { return m_ContourDialog; }

    QMenu* CubeMenu() const { return m_CubeMenu; }
    QMenu* SurfaceMenu() const { return m_SurfaceMenu; }
    QMenu* ContourMenu() const { return m_ContourMenu; }
    QAction* CubeMenuAction(int id) const;
    QAction* SurfaceMenuAction(int id) const;
    QAction* ContourMenuAction(int id) const;
    QPushButton* SurfaceActionsButton() const { return m_SurfaceButton; }
    QListWidget* CubeList() const { return m_CubeList; }
    QListWidget* SurfaceList() const { return m_SurfaceList; }
    QListWidget* ContourList() const { return m_ContourList; }
    RInputField* MOIsoValueField() const { return m_MOField; }
    RInputField* DensityIsoValueField() const { return m_DensityField; }

    // Loads a cube file into the molecule's list (once per file name).
    void LoadCube(const QString& fileName);
    // A surface of the current cube of every molecule of the bound
    // molecule's group that has cubes; the bound molecule is bound again
    // afterwards.
    void CreateGroupSurfaces();

public slots:
    void CubeActionSlot(int id);
    void SurfActionSlot(int id);
    void ContourActionSlot(int id);
    void AvailCubeSlot(int row);
    void AvailSurfSlot(int row);
    void AvailContourSlot(int row);
    void IsoValMOSlot();
    void IsoValDenSlot();
    void CloseSlot();
    void HelpSlot();
    void SurfaceDoneSlot(CSurface* surface, bool ok);
    void ContourDoneSlot(CContour* contour, bool ok);
    void ContourDialogDoneSlot();

    void NewCube();
    void LoadCubes();
    void SaveCube();
    void RemoveCube();
    // A surface of the current cube, coloured by the map dialog's choice
    // when mapped.
    void CreateSurface(bool mapped = false);
    void NewMappedSurface();
    void ShowSurface();
    void HideSurface();
    void RemoveSurface();
    void CreateContour();
    void ShowContour();
    void HideContour();
    void RemoveContour();

public:
    // show() builds the controls when needed, refills the lists and clears
    // the auto-hidden mark.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QPushButton* ActionButton(const QString& text, const QStringList& entries, QMenu*& menu,
                              void (CSurfDialog::*slot)(int));
    void FillCubeList();
    void FillSurfaceList();
    void FillContourList();
    void UpdateCubeActions();
    void UpdateSurfaceActions();
    void UpdateContourActions();
    void UpdateSurfaceButton();
    void UpdateNewCubeEntry();
    void UpdateVisibility();
    void CloseAndReport();
    // Reads an isovalue field back: a number becomes the value, anything
    // else puts the value back in the field.
    void ReadIsoValue(RInputField* field, double& value);
    // The cube file's new name after the user agreed; empty when the save
    // ends here.
    QString AskSaveName(const CCube* cube);
    // Creation of surfaces and contours (surfdialogcreate.cpp): the window a
    // new object is shown in, and handing a started object to it, to the
    // molecule and to the lists.
    CGraphicView* TargetView();
    void ListNewSurface(CSurface* surface);
    void ListNewContour(CContour* contour);
    // Whether another listed cube, or the program's temporary folder, holds
    // the name; reports the refusal.
    bool RefuseSaveName(const CCube* cube, const QString& name);

    CGraphicView* m_View;
    bool m_ControlsBuilt = false;
    int m_Margin = 5;
    bool m_AutoHidden = false;
    double m_MOIsoValue = 0.02;
    double m_DensityIsoValue = 0.0004;
    QPointer<CMolecule> m_Molecule;
    CResultData* m_Results = nullptr;
    CMapDialog* m_MapDialog = nullptr;
    CGenCubeDialog* m_CubeDialog = nullptr;
    CContourDialog* m_ContourDialog = nullptr;
    CCube* m_CurrentCube = nullptr;
    CSurface* m_CurrentSurface = nullptr;
    CContour* m_CurrentContour = nullptr;

    QMenu* m_CubeMenu = nullptr;
    QMenu* m_SurfaceMenu = nullptr;
    QMenu* m_ContourMenu = nullptr;
    QPushButton* m_SurfaceButton = nullptr;
    QListWidget* m_CubeList = nullptr;
    QListWidget* m_SurfaceList = nullptr;
    QListWidget* m_ContourList = nullptr;
    RInputField* m_MOField = nullptr;
    RInputField* m_DensityField = nullptr;
    QCheckBox* m_NewViews = nullptr;
};

// Gives the function chooser the counts and flags of an engine result record
// (the molecule's atom count with it), or zeros without one.
void SetChooserResults(CAskForFunc& chooser, const CResultData* results, const CMolecule* molecule,
                       bool multipleOrbitals);

// A new record of the function chosen in generate mode, for the cube utility
// to evaluate on the result record's file; the chooser's engine options only
// while it offers them. The build that receives it owns it.
CCubeFuncDef* NewCubeFunctionRecord(const CResultData* results, int kind, int orbital, CAskForFunc* chooser);

#endif
