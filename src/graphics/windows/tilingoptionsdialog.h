#ifndef VELORIX_GRAPHICS_WINDOWS_TILINGOPTIONSDIALOG_H
#define VELORIX_GRAPHICS_WINDOWS_TILINGOPTIONSDIALOG_H

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

// The twelve tiling options of a tiled multi-view.
struct CTilingOptions
{
    int margin = 5, horizontalSpacing = 5, verticalSpacing = 5;
    int visibleRows = 3, visibleColumns = 3;
    bool scrollVertically = true, scrollHorizontally = false, autoFit = false;
    bool borders = true, captions = true, titles = true, numbers = true;
    bool operator==(const CTilingOptions& o) const;
};

// "MultiView Options": the non-modal dialog of a tiled view whose every
// change applies at once; "Cancel" returns to the values of the last "Ok".
// A child of the tiled view.
class CTilingOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CTilingOptionsDialog(QWidget* parent);

    // Fills the widgets without emitting ApplySignal; the values become the
    // remembered ones when the dialog is not showing.
    void SetOptions(const CTilingOptions& options);
    CTilingOptions GetOptions() const;
    CTilingOptions RememberedOptions() const { return m_Remembered; }
    QPushButton* MoreButton() const { return m_More; }
    QList<QWidget*> MoreWidgets() const { return m_MoreWidgets; }

signals:
    void ApplySignal();

public slots:
    void ApplySlot();
    void CancelSlot();
    void HelpSlot();
    void OkaySlot();
    void MoreOrLessSlot(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CTilingOptions m_Remembered;
    QSpinBox* m_Rows;
    QSpinBox* m_Columns;
    QComboBox* m_Scrolling;
    QCheckBox* m_AutoFit;
    QPushButton* m_More;
    QSpinBox* m_Margin;
    QSpinBox* m_HSpacing;
    QSpinBox* m_VSpacing;
    QCheckBox* m_Borders;
    QCheckBox* m_Captions;
    QCheckBox* m_Titles;
    QCheckBox* m_Numbers;
    QList<QWidget*> m_MoreWidgets;
    bool m_Filling = false;
};

#endif
