#ifndef VELORIX_DIALOGS_SCHEMES_SUMDIALOG_H
#define VELORIX_DIALOGS_SCHEMES_SUMDIALOG_H

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class CMolecule;
class QPushButton;
class QTableWidget;

// One cell of a calculation summary: its row, its column code (-1 a
// full-width row, 0 label, 1 value, 2 units) and its text.
class CSummaryItem : public QObject
{
    Q_OBJECT

public:
    CSummaryItem(int row, int columnCode, const QString& text, QObject* parent, const char* name);
    CSummaryItem(QObject* parent, const char* name);

    int Row() const { return m_row; }
    int ColumnCode() const { return m_columnCode; }
    const QString& Text() const { return m_text; }

private:
    int m_row = 0;
    int m_columnCode = 0;
    QString m_text;
};

// The calculation-summary window of a view window's molecule: a read-only
// table of rows that an engine's subclass builds from its result record. The
// view window owns it; closing only hides it, and hiding tells the view
// manager, since a visible summary keeps the molecule read-only.
class CSumDialog : public QWidget
{
    Q_OBJECT

public:
    CSumDialog(QWidget* parent, const char* name);
    ~CSumDialog() override;

    void BuildLayout();
    // Binds the molecule (may be null) and rebuilds the rows from its
    // record; hides a visible window whose molecule has no results or is
    // modified, and shows it again once a later molecule has them.
    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const { return m_molecule.data(); }
    QTableWidget* Table() const { return m_table; }
    QPushButton* OkButton() const { return m_okButton; }
    const std::vector<std::unique_ptr<CSummaryItem>>& Items() const { return m_items; }
    bool HiddenWithoutResults() const { return m_hiddenWithoutResults; }

    virtual void SetResultData() = 0;
    virtual void BuildSummary() = 0;
    // Rebuilds the table from the items; an item set that asks for no row,
    // or for more than three columns, leaves it as it is.
    virtual void FillTable();

    void setVisible(bool visible) override;

public slots:
    void OkaySlot();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Replaces the items by the new ones.
    void SetItems(std::vector<std::unique_ptr<CSummaryItem>> items);

    QPointer<CMolecule> m_molecule;

private:
    bool m_layoutBuilt = false;
    bool m_hiddenWithoutResults = false;
    std::vector<std::unique_ptr<CSummaryItem>> m_items;
    QTableWidget* m_table = nullptr;
    QPushButton* m_okButton = nullptr;
};

#endif
