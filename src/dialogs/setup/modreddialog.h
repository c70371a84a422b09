#ifndef VELORIX_DIALOGS_SETUP_MODREDDIALOG_H
#define VELORIX_DIALOGS_SETUP_MODREDDIALOG_H

#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/uniqueid.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CGraphicView;
class CModRedTableView;
class CMRWidget;
class QLabel;
class QMainWindow;
class QPushButton;
class QToolBar;
class QToolButton;

// The "Redundant Coordinate Editor" of one molecule: edits the molecule's
// list of redundant-coordinate specifications in place, marks the atoms of
// the active coordinate in the views and fills its atoms from clicks in a
// view. OK keeps the edits (one undo step), Cancel or closing the window puts
// back the list as it was attached. The molecule keeps the editor; the list
// is only watched.
class CModRedDialog : public QWidget
{
    Q_OBJECT

public:
    CModRedDialog(QWidget* parent, const char* name);
    ~CModRedDialog() override;

    void SetMolecule(CModRedundant* list);
    bool HandleClick(double x, double y, double z, int clickKind, CGraphicView* view);
    void AtomPicked(int atomNumber);
    // Invokable, so the molecule's window group hands it its caption.
    Q_INVOKABLE void setCaption(const QString& text);
    void setVisible(bool visible) override;

    CModRedundant* List() const { return m_list; }
    CModCoord* ActiveCoordinate() const { return m_activeCoordinate; }
    int ActiveRow() const { return m_activeRow; }
    bool Highlight() const { return m_highlight; }
    const BRUtil_UniqueID& ClientID() const { return m_clientID; }
    CModRedTableView* Table() const { return m_table; }
    CMRWidget* RowEditor() const { return m_rowEditor; }
    QLabel* StatusLabel() const { return m_statusLabel; }

public slots:
    void cancelSlot();
    void setActiveRowSlot(int row);
    void toggleHilightSlot();
    void showSlot();
    void updateSlot();

signals:
    void scanCoordinateAdded();

protected slots:
    void okaySlot();
    void moveUpSlot();
    void moveDownSlot();
    void newCoordSlot();
    void delCoordSlot();
    void helpSlot();
    void destroyedSlot();
    void hilightChangedSlot();
    void updateActiveRowSlot();
    void LoadIcons();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWidgets();
    void RestoreActiveCoordinate();
    void MoveActiveRow(int step);
    void TableUpdate();
    bool ListDiffersFromSavedCopy() const;
    CMolecule* ListMolecule() const;

    QPointer<CModRedundant> m_list;
    QPointer<CModRedundant> m_savedCopy; // owned; a child of the molecule, so watched
    std::unique_ptr<CModCoord> m_snapshot;
    QPointer<CModCoord> m_activeCoordinate;
    QPointer<CMolecule> m_molecule; // the attached list's molecule
    CModRedTableView* m_table = nullptr;
    QMainWindow* m_mainWindow = nullptr;
    QToolBar* m_toolBar = nullptr;
    CMRWidget* m_rowEditor = nullptr;
    QLabel* m_statusLabel = nullptr;
    QToolButton* m_moveUpButton = nullptr;
    QToolButton* m_moveDownButton = nullptr;
    QToolButton* m_newButton = nullptr;
    QToolButton* m_deleteButton = nullptr;
    QPushButton* m_okayButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    int m_activeRow = -1;
    int m_spacing = 5;
    int m_showDepth = 0;
    int m_updateDepth = 0;
    int m_okayDepth = 0;
    int m_cancelDepth = 0;
    int m_setActiveRowDepth = 0;
    bool m_built = false;
    bool m_highlight = true;
    BRUtil_UniqueID m_clientID{true};
};

#endif
