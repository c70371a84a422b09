#ifndef VELORIX_DIALOGS_BUILDER_CLEANWIDGET_H
#define VELORIX_DIALOGS_BUILDER_CLEANWIDGET_H

#include <QWidget>

class CCleanData;
class QCheckBox;
class RInputField;

// Edits one set of clean-up parameters (not owned): the force-field weights
// and the minimiser's limits. The molecule's clean-up window and the
// preferences' "Clean Controls" page embed it; the owner sets the data
// before showing and decides when the fields are written back.
class CCleanWidget : public QWidget
{
    Q_OBJECT

public:
    // The input fields in layout order.
    enum Field {
        Bond,
        NonBond,
        HardAngle,
        SoftAngle,
        OneCentreDihedral,
        TwoCentreDihedral,
        Tolerance,
        ViewUpdates,
        MaxCycles,
        MaxTime,
        FieldCount
    };

    explicit CCleanWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Builds the controls once.
    void BuildWidget();
    // Keeps the pointer and refills the controls from it.
    void SetCleanData(CCleanData* data);
    CCleanData* CleanData() const { return m_Data; }
    // The record into the controls.
    void UpdateFields();
    // The controls into the record; emits nothing. Only fields the user
    // changed since the last refill are written: a field still showing its
    // refilled (rounded) text, or one whose text is not a number, leaves its
    // value as it was.
    void ApplyFields();

    RInputField* InputField(int field) const { return m_Fields[field]; }
    QCheckBox* DoubleLinearAnglesBox() const { return m_DoubleLinearAngles; }
    QCheckBox* OneDihedralPerBondBox() const { return m_OneDihedralPerBond; }

    // Nothing while no data is set.
    void setVisible(bool visible) override;

private:
    bool m_Built = false;
    const int m_Margin = 5;
    CCleanData* m_Data = nullptr;
    RInputField* m_Fields[FieldCount] = {};
    QString m_Shown[FieldCount]; // each field's text as last refilled
    QCheckBox* m_DoubleLinearAngles = nullptr;
    QCheckBox* m_OneDihedralPerBond = nullptr;
};

#endif
