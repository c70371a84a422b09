#ifndef VELORIX_DIALOGS_SURFACES_PLANESELECTOR_H
#define VELORIX_DIALOGS_SURFACES_PLANESELECTOR_H

#include <QDialog>
#include <QPointer>

class CGLViewWidget;
class CMolecule;
class QFrame;
class QLabel;
class RDoubleValidator;
class RInputField;
class TComboBox;
class TSlider;

// The "Define Plane" dialog of the contour dialog: the plane as four points,
// the origin O, two in-plane points P and Q and the normal point N, typed,
// averaged from atoms, or moved and turned with a slider, and drawn in the
// molecule view while open. The coordinate fields are the working state.
// Modeless; the contour dialog owns it and reads O and N after DoneSignal.
//
// The controls live in planeselector.cpp, the point geometry in
// planeselectorgeometry.cpp.
class CPlaneSelector : public QDialog
{
    Q_OBJECT

public:
    enum Vertex { OriginVertex = 0, PVertex = 1, QVertex = 2, NormalVertex = 3 };
    enum Method { ThreePointsMethod = 0, NormalVectorMethod = 1 };

    explicit CPlaneSelector(QWidget* parent = nullptr);

    Q_INVOKABLE void setCaption(const QString& prefix);
    // Showing draws the outline.
    void setVisible(bool visible) override;
    // Cancel puts back the plane last loaded; either way the outline goes and
    // view and molecule are unbound.
    void done(int result) override;

    void SetMolecule(CMolecule* molecule);
    void SetView(CGLViewWidget* view);
    void SetExtents(double sFrom, double sTo, double tFrom, double tTo);
    // Loads a plane: origin and normal vector.
    void SetOriginAndNormal(const double* origin, const double* normal);
    void SetPlane(const double* origin, const double* normal, double sFrom, double sTo, double tFrom, double tTo);
    bool GetNormalVertices(double* origin, double* normalPoint) const;
    bool GetThreePoints(double* origin, double* p, double* q) const;

    CMolecule* Molecule() const;
    CGLViewWidget* View() const;
    TComboBox* MethodCombo() const { return m_MethodCombo; }
    QFrame* VertexFrame(int vertex) const { return m_Frames[vertex]; }
    // axis 0, 1, 2 for x, y, z.
    RInputField* CoordinateField(int vertex, int axis) const { return m_Coordinates[vertex][axis]; }
    RInputField* AtomListField(int vertex) const { return m_AtomLists[vertex]; }
    TComboBox* SliderModeCombo() const { return m_SliderModeCombo; }
    RInputField* AmountField() const { return m_Amount; }
    TSlider* Slider() const { return m_Slider; }
    QLabel* UnitLabel() const { return m_UnitLabel; }
    QLabel* TipLabel() const { return m_TipLabel; }

public slots:
    void HelpSlot();
    void ModeSlot(int method);
    void MoleculeDestroyedSlot();
    void OriginChangedSlot();
    void PlaneSliderSlot(int value);
    void PlaneSliderEditSlot();
    void PlaneSliderModeSlot(int mode);
    void RemoveTipSlot();
    void ShowTipSlot(const QString& tip);
    void Vertex0EditCoordsSlot();
    void Vertex1EditCoordsSlot();
    void Vertex2EditCoordsSlot();
    void Vertex3EditCoordsSlot();
    void Vertex0EditAtomsSlot();
    void Vertex1EditAtomsSlot();
    void Vertex2EditAtomsSlot();
    void Vertex3EditAtomsSlot();

signals:
    void DoneSignal();

protected:
    // The long texts of the controls go to the tip label while the pointer
    // is over them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A saved plane: O, N, P, Q.
    struct PlaneRecord
    {
        double origin[3] = {0.0, 0.0, 0.0};
        double normal[3] = {0.0, 0.0, 0.0};
        double p[3] = {0.0, 0.0, 0.0};
        double q[3] = {0.0, 0.0, 0.0};
    };

    void BuildControls();
    QFrame* BuildVertexFrame(int vertex, const QString& name, const QString& nameTip, QLabel*& nameLabel);
    void SetTip(QWidget* widget, const QString& tip);
    void ResetVertices();
    void UpdateDependentVertices(bool threePoints);
    bool AverageAtomPosition(int vertex);
    bool MovePlane(double amount);
    void UpdateOutline();
    bool ReadVertex(int vertex, double* out) const;
    void WriteVertex(int vertex, const double* point);
    void ClearAtomList(int vertex);
    // What every vertex edit ends with: the outline and a zeroed slider.
    void FinishEdit();
    void EditThreePointVertex(int vertex);
    void EditAtomsOfDependent(int vertex, bool threePoints);
    void SetSliderQuietly(int value);
    double SliderStep() const;

    QPointer<CMolecule> m_Molecule;
    QPointer<CGLViewWidget> m_View;
    double m_Extents[4] = {5.0, 5.0, 5.0, 5.0};
    double m_PreviousOrigin[3] = {0.0, 0.0, 0.0};
    int m_PreviousSliderValue = 0;
    bool m_Updating = false;
    PlaneRecord m_PlaneRecord;

    TComboBox* m_MethodCombo = nullptr;
    QFrame* m_Frames[4] = {};
    RInputField* m_Coordinates[4][3] = {};
    RInputField* m_AtomLists[4] = {};
    TComboBox* m_SliderModeCombo = nullptr;
    RInputField* m_Amount = nullptr;
    RDoubleValidator* m_AmountValidator = nullptr;
    QLabel* m_UnitLabel = nullptr;
    TSlider* m_Slider = nullptr;
    QLabel* m_TipLabel = nullptr;
};

#endif
