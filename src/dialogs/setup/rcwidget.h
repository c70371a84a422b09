#ifndef VELORIX_DIALOGS_SETUP_RCWIDGET_H
#define VELORIX_DIALOGS_SETUP_RCWIDGET_H

#include "dialogs/setup/rcdata.h"

#include <QGroupBox>

class QFrame;
class QLabel;
class QTextEdit;
class RInputField;
class TComboBox;

// The editor of one reaction coordinate in the second engine's setup dialog:
// type, atoms and current value of the coordinate, and its values, equally
// spaced or typed as a list. It edits its own copy of the settings, never
// notifies, and the dialog reads the copy back when it collects its data.
class CRCWidget : public QGroupBox
{
    Q_OBJECT

public:
    CRCWidget(const QString& title, QWidget* parent, const char* name);

    void SetData(const CRCData& data);
    const CRCData& Data() const { return m_data; }
    void UpdateWidgets();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QLabel* TypeLabel() const { return m_typeLabel; }
    QLabel* AtomsLabel() const { return m_atomsLabel; }
    QLabel* ValueLabel() const { return m_valueLabel; }
    TComboBox* StepMethodCombo() const { return m_stepMethodCombo; }
    QFrame* ParameterPanel() const { return m_parameterPanel; }
    RInputField* NumStepsField() const { return m_numStepsField; }
    RInputField* StepSizeField() const { return m_stepSizeField; }
    RInputField* StartValueField() const { return m_startValueField; }
    RInputField* EndValueField() const { return m_endValueField; }
    QTextEdit* ValuesEditor() const { return m_valuesEditor; }

public slots:
    void EndValueSlot();
    void StartValueSlot();
    void NumStepsSlot();
    void StepSizeSlot();
    void StepMethodSlot(int index);
    void ValuesEditorSlot();

protected:
    // The values editor acts on Return and when it loses the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildWidgets();
    int ExtraTextHeight() const;
    // Values by the coordinate's range: bond from 0.1, angle 0 to 180.
    bool ValueInRange(double value) const;
    void ShowStoredValues();

    CRCData m_data;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_atomsLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    TComboBox* m_stepMethodCombo = nullptr;
    QFrame* m_parameterPanel = nullptr;
    RInputField* m_numStepsField = nullptr;
    RInputField* m_stepSizeField = nullptr;
    RInputField* m_startValueField = nullptr;
    RInputField* m_endValueField = nullptr;
    QTextEdit* m_valuesEditor = nullptr;
};

#endif
