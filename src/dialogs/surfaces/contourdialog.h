#ifndef VELORIX_DIALOGS_SURFACES_CONTOURDIALOG_H
#define VELORIX_DIALOGS_SURFACES_CONTOURDIALOG_H

#include <QDialog>

#include <vector>

class CAskForFunc;
class CCube;
class CPlaneSelector;
class CSurfDialog;
class QButtonGroup;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class RDoubleListWidget;
class RDoubleValidator;
class RInputField;
class RIntValidator;
class TComboBox;
struct CGridPlaneDef;

// The "Generate Contours" dialog of a surfaces dialog: collects the plane,
// the 2-D grid on it, the contour levels and the source of the values (a cube
// of the molecule or a function the cube utility evaluates). Modeless, made on
// the first "New Contour" and kept with its choices; a child of its owner.
// The plane and grid live only in the fields and are read on request.
//
// The controls and the cube source live in contourdialog.cpp, the grid and
// plane reading in contourdialoggrid.cpp.
class CContourDialog : public QDialog
{
    Q_OBJECT

public:
    enum GridUnit { AngstromUnit = 0, PointUnit = 1 };
    enum SourceMode { ExistingCubeMode = 0, GenerateMode = 1 };

    explicit CContourDialog(CSurfDialog* owner);

    Q_INVOKABLE void setCaption(const QString& prefix);
    // Showing re-evaluates the sources the results allow and refills the cube
    // list from the first cube.
    void setVisible(bool visible) override;
    // Closes the plane selector, finishes the dialog and emits DoneSignal,
    // whatever the result: the receiver tests result().
    void done(int result) override;

    bool getGridData(CGridPlaneDef* definition);
    bool IsPlaneValid();
    bool IsGridValid();
    void setGridData(const CGridPlaneDef& definition);

    // The cube the values come from; none in generate mode with a function,
    // and none once the cube has left the owner's molecule.
    CCube* SelectedCube() const;
    int FunctionKind() const;
    int OrbitalNumber() const;
    QString FunctionName() const;
    // The levels, ascending; each is drawn at plus and minus its value.
    const std::vector<double>& Levels() const;
    // Refills the cube list after the owner's molecule or cube list changed,
    // keeping the chosen cube while it is listed; an open plane selector
    // takes the owner's molecule.
    void RefillCubeList();

    CAskForFunc* Chooser() const { return m_Chooser; }
    CPlaneSelector* PlaneSelector() const { return m_PlaneSelector; }
    TComboBox* UnitCombo() const { return m_UnitCombo; }
    // Left, right, bottom, top.
    RInputField* BoundField(int i) const { return m_Bounds[i]; }
    RInputField* ResolutionField() const { return m_Resolution; }
    RInputField* NormalField(int axis) const { return m_Normal[axis]; }
    RInputField* OriginField(int axis) const { return m_Origin[axis]; }
    RDoubleListWidget* LevelList() const { return m_Levels; }
    QRadioButton* ExistingCubeButton() const { return m_ExistingButton; }
    QRadioButton* GenerateButton() const { return m_GenerateButton; }
    QListWidget* CubeList() const { return m_CubeList; }
    QStackedWidget* SourceStack() const { return m_Stack; }

public slots:
    void GridModeSlot(int mode);
    void GridDimEditedSlot();
    void PlaneDefEditedSlot();
    void SelectPlaneSlot();
    void PlaneSelectorDoneSlot();
    void ModeSlot(int id);
    void AvailCubeSlot(int row);
    void OkaySlot();
    void HelpSlot();

signals:
    void DoneSignal();

private:
    void BuildControls();
    void FillCubeList(bool keepSelection);
    // The fields' plane and grid as a definition and the four extents of the
    // plane selector's outline.
    bool ReadGrid(CGridPlaneDef& definition, double extents[4]);
    bool ReadVector(RInputField* const fields[3], double* out) const;

    CSurfDialog* m_Owner;
    CCube* m_SelectedCube = nullptr;
    CPlaneSelector* m_PlaneSelector = nullptr;
    RDoubleValidator* m_RealValidator = nullptr;
    RIntValidator* m_IntValidator = nullptr;
    bool m_ControlsBuilt = false;
    int m_Margin = 5;

    TComboBox* m_UnitCombo = nullptr;
    RInputField* m_Bounds[4] = {};
    RInputField* m_Resolution = nullptr;
    RInputField* m_Normal[3] = {};
    RInputField* m_Origin[3] = {};
    RDoubleListWidget* m_Levels = nullptr;
    QButtonGroup* m_Modes = nullptr;
    QRadioButton* m_ExistingButton = nullptr;
    QRadioButton* m_GenerateButton = nullptr;
    QStackedWidget* m_Stack = nullptr;
    QListWidget* m_CubeList = nullptr;
    CAskForFunc* m_Chooser = nullptr;
};

#endif
