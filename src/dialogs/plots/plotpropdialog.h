#ifndef VELORIX_DIALOGS_PLOTS_PLOTPROPDIALOG_H
#define VELORIX_DIALOGS_PLOTS_PLOTPROPDIALOG_H

#include <QDialog>

#include <memory>

class JPlotPropData;
class QCheckBox;
class QLabel;
class QPushButton;
class RInputField;
class TComboBox;

// The modeless "Plot Properties" window of a 2-D data plot. It edits the
// plot's JPlotPropData in place and live, announcing each change with
// DialogChanged(); Cancel and the close button put back the record as it was
// when it was bound. Created once by the plot, as its child.
class JPlotPropDialog : public QDialog
{
    Q_OBJECT

public:
    JPlotPropDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);
    ~JPlotPropDialog() override;

    // The caption becomes the text followed by "Plot Properties".
    void setCaption(const QString& text);
    void SetSubtitle(const QString& text);
    // Binds the record to edit (owned by the plot), or none.
    void SetPlotPropData(JPlotPropData* record);
    JPlotPropData* PlotPropData() const { return m_record; }

    void EnableXUnits(bool on);
    void EnableYUnits(bool on);
    void EnableXOrigin(bool on);
    void EnableYOrigin(bool on);
    void EnableXInvert(bool on);
    void EnableYInvert(bool on);
    void ShowNMRTolerance(bool on);
    void ShowIRHalfWidth(bool on);
    void ShowUVHalfWidth(bool on);

    // The last clicked point, in the shown units with the origins added.
    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }

    void BuildWidgets();
    void ApplyWidgets();
    void LoadWidgets();

public slots:
    void UpdateSlot();
    void UpdateSlotUV_HPW_EV();
    void UpdateSlotUV_HPW_CM();
    void CurrentPointSlot(double x, double y);
    void UseCurrentYSlot();
    void UseCurrentXSlot();
    void OkaySlot();
    void CancelSlot();
    void DefaultSlot();
    // Escape, "&Cancel" and the close button all restore the record.
    void reject() override;

signals:
    void DialogChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls of one axis's group.
    struct AxisControls
    {
        QLabel* unitsLabel = nullptr;
        TComboBox* chooser = nullptr;
        RInputField* scale = nullptr;
        QLabel* originLabel = nullptr;
        RInputField* origin = nullptr;
        QLabel* unitLabel = nullptr;
        QPushButton* current = nullptr;
        QCheckBox* invert = nullptr;
    };

    QWidget* BuildAxisGroup(AxisControls& controls, char axis);
    void ReloadUnitLists();
    void UpdateAxisLabels();

    JPlotPropData* m_record = nullptr;
    std::unique_ptr<JPlotPropData> m_savedRecord;
    double m_currentX = 0.0;
    double m_currentY = 0.0;
    bool m_built = false;
    bool m_irShown = false;

    QLabel* m_subtitle = nullptr;
    AxisControls m_x;
    AxisControls m_y;
    QLabel* m_nmrLabel = nullptr;
    RInputField* m_nmrTolerance = nullptr;
    QLabel* m_irLabel = nullptr;
    RInputField* m_irHalfWidth = nullptr;
    QLabel* m_irUnitLabel = nullptr;
    QLabel* m_uvLabel = nullptr;
    RInputField* m_uvHalfWidthEV = nullptr;
    QLabel* m_uvEVLabel = nullptr;
    RInputField* m_uvHalfWidthCM = nullptr;
    QLabel* m_uvCMLabel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_default = nullptr;
};

#endif
