#ifndef VELORIX_DIALOGS_PLOTS_MOLPROPDIALOG_H
#define VELORIX_DIALOGS_PLOTS_MOLPROPDIALOG_H

#include <QDialog>

#include <memory>

class CMolPropData;
class QLabel;
class QPushButton;
class RIntValidator;
class RInputField;
class TComboBox;

// The property chooser: lets the user pick the kind of a property plot, the
// atoms it uses, the charge kind and the component, offering only what the
// plotted geometries supply. It edits a descriptor in place (not owned) and
// keeps a copy to put back on Cancel. The plot window makes one on the stack
// for one modal run.
class CMolPropDialog : public QDialog
{
    Q_OBJECT

public:
    CMolPropDialog(const QString& caption, QWidget* parent = nullptr, const char* name = nullptr,
                   bool modal = true);
    ~CMolPropDialog() override;

    // Binds the descriptor to edit, loads the controls from it and keeps a
    // fresh backup; null unbinds and drops the backup.
    void SetMolPropData(CMolPropData* data);
    CMolPropData* MolPropData() const { return m_data; }

public slots:
    void MolPropTBoxSlot(int kind);
    void ChargeTBoxSlot(int chargeKind);
    void XYZSlot(int component);
    void OkaySlot();
    void CancelSlot();

protected:
    // The steps of showing: minimum size, the controls of the kind, limits.
    void showEvent(QShowEvent* event) override;

private:
    void BuildWidgets();
    void LoadWidgets();
    void ApplyWidgets();
    void UpdateLimits();

    bool m_built = false;
    QLabel* m_prompt = nullptr;
    TComboBox* m_kindBox = nullptr;
    TComboBox* m_chargeBox = nullptr;
    int m_spacing = 5;
    RInputField* m_atomFields[4] = { nullptr, nullptr, nullptr, nullptr };
    RIntValidator* m_atomValidators[4] = { nullptr, nullptr, nullptr, nullptr };
    TComboBox* m_componentBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    CMolPropData* m_data = nullptr; // not owned
    std::unique_ptr<CMolPropData> m_backup;
};

#endif
