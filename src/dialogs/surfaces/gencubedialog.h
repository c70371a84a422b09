#ifndef VELORIX_DIALOGS_SURFACES_GENCUBEDIALOG_H
#define VELORIX_DIALOGS_SURFACES_GENCUBEDIALOG_H

#include <QDialog>

class CAskForFunc;
class CSurfDialog;
class RInputField;
class TComboBox;
class QWidget;

// The "Generate Cubes" dialog of a surfaces dialog: asks for a function of
// the engine's results and a grid, or for arithmetic on the molecule's cubes,
// and starts the utility job that writes the new cube; the molecule takes the
// cube when the job ends. A child of the surfaces dialog, made on its first
// "New Cube" and reused.
class CGenCubeDialog : public QDialog
{
    Q_OBJECT

public:
    CGenCubeDialog(CSurfDialog* owner, const char* name);

    void setCaption(const QString& prefix);
    void setVisible(bool visible) override;

    int Points() const { return m_Points; }
    double Resolution() const { return m_Resolution; }
    bool EngineResults() const { return m_EngineResults; }
    CAskForFunc* Chooser() const { return m_Chooser; }
    TComboBox* GridCombo() const { return m_GridCombo; }
    TComboBox* GridSpecCombo() const { return m_GridSpecCombo; }
    RInputField* GridValueField() const { return m_GridValue; }
    QWidget* GridRow() const { return m_GridRow; }
    // The cube utility's name for the chooser's function ("density=scf").
    QString KindText() const;

public slots:
    void KindFuncSlot();
    void GridTypeSlot(const QString& choice);
    void GridSpecSlot(const QString&) {}
    void GridValSlot(const QString& text);
    void OkaySlot();
    void CancelSlot();
    void HelpSlot();
    void CubeBoundSlot() {}

private:
    void BuildControls();
    bool HasEngineResults() const;
    void ShowGridSpec();
    void MakeCubeJob();
    void MakeArithmeticJob();

    CSurfDialog* m_Owner;
    bool m_EngineResults = false;
    int m_Points = 40;
    double m_Resolution = 0.2;
    bool m_ControlsBuilt = false;
    int m_Margin = 5;

    CAskForFunc* m_Chooser = nullptr;
    QWidget* m_GridRow = nullptr;
    TComboBox* m_GridCombo = nullptr;
    RInputField* m_GridValue = nullptr;
    TComboBox* m_GridSpecCombo = nullptr;
};

#endif
