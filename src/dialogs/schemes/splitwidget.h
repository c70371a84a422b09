#ifndef VELORIX_DIALOGS_SCHEMES_SPLITWIDGET_H
#define VELORIX_DIALOGS_SCHEMES_SPLITWIDGET_H

#include <QDialog>

#include <vector>

class QPushButton;
class QTableWidget;

// "Split Across": an empty list of up to five files or directories, each
// with a "Keep" check box, its disk space and units, above Ok / Cancel /
// Help. Nothing fills the list or reads it back yet.
class CSplitWidget : public QDialog
{
    Q_OBJECT

public:
    CSplitWidget(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    void BuildLayout();
    void setVisible(bool visible) override;

    QTableWidget* Table() const { return m_table; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }
    QPushButton* HelpButton() const { return m_helpButton; }

public slots:
    void OkaySlot();
    void CancelSlot();
    void HelpSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupTable();
    // Fits every column to its heading and cells, and keeps those widths.
    void FitColumns();
    // Gives every column its fitted width and an equal share of the spare.
    void SpreadColumns();

    int m_margin = 5;
    bool m_layoutBuilt = false;
    bool m_sizedToColumns = false;
    QTableWidget* m_table = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    std::vector<int> m_fittedWidths;
};

#endif
