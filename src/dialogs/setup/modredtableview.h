#ifndef VELORIX_DIALOGS_SETUP_MODREDTABLEVIEW_H
#define VELORIX_DIALOGS_SETUP_MODREDTABLEVIEW_H

#include <QPixmap>
#include <QPushButton>
#include <QPointer>
#include <QTableWidget>
#include <QVector>

class CModRedundant;
class QTableWidgetItem;

// The status pictures of the coordinate table, shared by every editor: made
// when the first table or editor is made, released at application exit.
struct ModRedPixmaps
{
    QPixmap empty;   // a valid coordinate
    QPixmap gray;    // a row header
    QPixmap aqua;    // the header of the highlighted active row
    QPixmap warning; // an invalid coordinate
    QPixmap editing; // the active row
};
void LoadModRedPixmaps();
// Null until LoadModRedPixmaps has run.
const ModRedPixmaps* SharedModRedPixmaps();

// The coordinate list of the redundant-coordinate editor: a status picture and
// a one-line description per coordinate, and a last row whose "Add" button
// asks for a new one. Clicks choose the active row or, on the active row,
// toggle its marks in the views. Owned by the editor; the list is only
// watched.
class CModRedTableView : public QTableWidget
{
    Q_OBJECT

public:
    CModRedTableView(QWidget* parent, const char* name);

    void SetList(CModRedundant* list) { m_list = list; }
    CModRedundant* List() const { return m_list; }
    void SetHighlight(bool on) { m_highlight = on; }
    bool Highlight() const { return m_highlight; }
    int ActiveRow() const { return m_activeRow; }
    QPushButton* AddButton() const { return m_addButton; }

    void Rebuild();
    void SetActiveRow(int row);
    void RefreshRows();
    QString RowText(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void tableClickedSlot(int row, int column, int button);
    void verticalHeaderClickedSlot(int row);
    void addNewCoordSlot();

signals:
    void rowChanged(int row);
    void toggleHilight();
    void addNewCoord();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize SizeForRows(int rows) const;
    void ClearItems();
    void SelectRow(int row);

    int m_setActiveRowDepth = 0;
    int m_rowHeight = 0;
    int m_activeRow = 0;
    bool m_highlight = false;
    QVector<QTableWidgetItem*> m_statusItems;
    QVector<QTableWidgetItem*> m_coordItems;
    QPointer<QPushButton> m_addButton; // a cell widget, deleted by the table
    QPointer<CModRedundant> m_list;
    int m_releasedButton = 0;
};

#endif
