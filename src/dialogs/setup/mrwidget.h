#ifndef VELORIX_DIALOGS_SETUP_MRWIDGET_H
#define VELORIX_DIALOGS_SETUP_MRWIDGET_H

#include "rbuilder/building/modcoord.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QStackedWidget;
class RInputField;
class TComboBox;

// The row editor of the redundant-coordinate editor: type, atoms, action,
// value, condition, scan and Hessian fields of one coordinate, laid out for
// its type and action. Every accepted edit goes straight into the coordinate,
// whose own signals tell the editor window. It never owns the coordinate.
class CMRWidget : public QWidget
{
    Q_OBJECT

public:
    // The 25 fields and labels in their fixed order.
    enum WidgetIndex {
        AtomField0 = 0, // to 3
        StepCountField = 4,
        StepSizeField = 5,
        HessianField = 6,
        CurrentField0 = 7, // to 9
        ValueField0 = 10,  // to 12
        MinimumField0 = 13, // to 15
        MaximumField0 = 16, // to 18
        ValueRowLabel = 19,
        CurrentUnitLabel = 20,
        ValueUnitLabel = 21,
        MaximumUnitLabel = 22,
        MinimumUnitLabel = 23,
        ScanUnitLabel = 24,
        WidgetCount = 25
    };

    CMRWidget(QWidget* parent, const char* name, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetCoordinate(CModCoord* coordinate);
    CModCoord* Coordinate() const { return m_coordinate; }
    void AcceptAll();
    void UpdateWidgets();

    // Combo positions and the letters they stand for.
    static int TypeIndex(int type);
    static int TypeFromIndex(int index);
    static int ActionIndex(int action);
    static int ActionFromIndex(int index);

    TComboBox* TypeCombo() const { return m_typeCombo; }
    TComboBox* ActionCombo() const { return m_actionCombo; }
    TComboBox* ValueModeCombo() const { return m_valueModeCombo; }
    QCheckBox* MinimumCheckBox() const { return m_minimumCheck; }
    QCheckBox* MaximumCheckBox() const { return m_maximumCheck; }
    QStackedWidget* ActionStack() const { return m_actionStack; }
    RInputField* Field(int index) const;
    QLabel* Label(int index) const;

    void setVisible(bool visible) override;

public slots:
    void CoordTBoxSlot(int position);
    void ActionTBoxSlot(int position);
    void ValueTBoxSlot(int position);
    void AcceptCheckMin();
    void AcceptCheckMax();
    void AcceptCoord0() { AcceptCoord(0); }
    void AcceptCoord1() { AcceptCoord(1); }
    void AcceptCoord2() { AcceptCoord(2); }
    void AcceptCoord3() { AcceptCoord(3); }
    void AcceptNSteps();
    void AcceptStep();
    void AcceptHessian();
    void AcceptValue0() { AcceptValue(0); }
    void AcceptValue1() { AcceptValue(1); }
    void AcceptValue2() { AcceptValue(2); }
    void AcceptMinimum0() { AcceptMinimum(0); }
    void AcceptMinimum1() { AcceptMinimum(1); }
    void AcceptMinimum2() { AcceptMinimum(2); }
    void AcceptMaximum0() { AcceptMaximum(0); }
    void AcceptMaximum1() { AcceptMaximum(1); }
    void AcceptMaximum2() { AcceptMaximum(2); }

private:
    void BuildWidgets();
    void BuildCoordinateFrame(QFrame* frame);
    void BuildValueFrame(QFrame* frame);
    void AcceptCoord(int slot);
    void AcceptValue(int i);
    void AcceptMinimum(int i);
    void AcceptMaximum(int i);
    void FillFields();

    bool m_built = false;
    bool m_acceptingAll = false;
    int m_spacing = 5;
    QPointer<CModCoord> m_coordinate;
    TComboBox* m_typeCombo = nullptr;
    TComboBox* m_actionCombo = nullptr;
    TComboBox* m_valueModeCombo = nullptr;
    QCheckBox* m_minimumCheck = nullptr;
    QCheckBox* m_maximumCheck = nullptr;
    QStackedWidget* m_actionStack = nullptr;
    QWidget* m_widgets[WidgetCount] = {};
};

#endif
