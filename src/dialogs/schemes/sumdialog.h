#ifndef VELORIX_DIALOGS_SCHEMES_SUMDIALOG_H
#define VELORIX_DIALOGS_SCHEMES_SUMDIALOG_H

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class CMolecule;
class CSizeGrip;
class QFrame;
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

    // Builds the window once: the table, Ok / View File / Save Data, the
    // size grip, and Ctrl+A / Ctrl+C for selecting and copying cells.
    void BuildLayout();
    // Binds the molecule (may be null) and rebuilds the rows from its
    // record; hides a visible window whose molecule has no results or is
    // modified, and shows it again once a later molecule has them.
    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const { return m_molecule.data(); }
    QTableWidget* Table() const { return m_table; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* ViewFileButton() const { return m_viewFileButton; }
    QPushButton* SaveDataButton() const { return m_saveDataButton; }
    const std::vector<std::unique_ptr<CSummaryItem>>& Items() const { return m_items; }
    bool HiddenWithoutResults() const { return m_hiddenWithoutResults; }

    virtual void SetResultData() = 0;
    virtual void BuildSummary() = 0;
    // Rebuilds the table from the items; an item set that asks for no row,
    // or for more than three columns, leaves it as it is.
    virtual void FillTable();
    // Appends the summary as text lines. The whole summary starts with the
    // record's file name and an empty line, and writes "label = value
    // units"; the selected cells only are joined by tabs.
    virtual void SummaryLines(QStringList& lines, bool selectedOnly) const;

    // Gives every column its widest cell and spreads the spare width of the
    // table (or of width, when 1 or more) equally over the columns; fits the
    // full-width rows' heights to their wrapped texts.
    void AdjustColumns(int width);

    void setVisible(bool visible) override;
    QSize sizeHint() const override;

public slots:
    void OkaySlot();
    void ViewFileSlot();
    void SelectAllSlot();
    void CopyToClipboardSlot();
    void SaveDataSlot();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The table's viewport also narrows or widens when its scroll bar comes
    // or goes; the columns follow that too.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Replaces the items by the new ones.
    void SetItems(std::vector<std::unique_ptr<CSummaryItem>> items);

    QPointer<CMolecule> m_molecule;

private:
    // Whether the cell is a full-width row's, which ends its row.
    bool SpansRow(int row, int column) const;
    // The width a cell asks; a spanning cell's wrapped text asks at most
    // the available width.
    int PreferredCellWidth(int row, int column, int available) const;
    // Per column, its widest single-column cell; a spanning cell that is
    // still wider than its columns adds the difference in equal shares.
    std::vector<int> PreferredColumnWidths(int available) const;
    // The height a full-width row needs for its text wrapped in the width.
    int FullWidthRowHeight(int row, int width) const;

    bool m_layoutBuilt = false;
    bool m_adjusting = false;
    int m_margin = 5;
    std::vector<std::unique_ptr<CSummaryItem>> m_items;
    bool m_hiddenWithoutResults = false;
    QFont m_boldFont;
    // Per table row: false for a full-width row, whose height follows its text.
    std::vector<bool> m_rowStretchable;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_viewFileButton = nullptr;
    QPushButton* m_saveDataButton = nullptr;
    QTableWidget* m_table = nullptr;
    QFrame* m_line = nullptr;
    CSizeGrip* m_sizeGrip = nullptr;
};

#endif
