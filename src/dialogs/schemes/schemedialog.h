#ifndef VELORIX_DIALOGS_SCHEMES_SCHEMEDIALOG_H
#define VELORIX_DIALOGS_SCHEMES_SCHEMEDIALOG_H

#include <QColor>
#include <QPointer>
#include <QWidget>

class CDuvarDialogData;
class CListViewSchemeGroupItem;
class CListViewSchemeItem;
class QMenu;
class QTreeWidgetItem;
class TListView;

// The window of one engine's named calculation schemes (kind 1 Korvane, 2
// Orlex): a tree of groups, "Main" first, with one row per scheme and one
// column per scheme text. "Main" always starts with "(Unnamed Scheme)" (the
// caller's current setup) and "(Default Scheme)". Its callers (the setup
// dialogs and the Calculate menu) make it once, select the scheme of their
// scheme box in it, show it and hear through DoneSignal() when the user is
// done. Font, colours and grid of the tree and the window's place are kept
// in the settings, the place shared by the editors of both engines.
class CSchemeDialog : public QWidget
{
    Q_OBJECT

public:
    CSchemeDialog(int engineKind, QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~CSchemeDialog() override;

    int EngineKind() const { return m_engineKind; }
    // Refills the tree from the stored lists.
    void Reload();
    void LoadSchemes();
    // The position of the selected scheme over all groups (hidden rows
    // counted); a selected group without any selected scheme gives its first
    // scheme. -1 for none.
    int CurrentSchemeIndex() const;
    // Selects only the scheme at the position; "(Unnamed Scheme)" is
    // offered only when it is the one (a negative index counts as 0).
    void SetCurrentSchemeIndex(int index);
    // Places and shows the editor with "(Unnamed Scheme)" taken from the
    // caller's setup data; without any, from the active molecule's. The Orlex
    // job description is a plain object here.
    virtual void ShowWithSetupData(QObject* orlexData, CDuvarDialogData* korvaneData);
    QSize sizeHint() const override;
    // Writes the place and size of the editor last closed (at program exit).
    static void SaveGeometry();

    // ---- the tree (a null group stands for the whole tree) ----
    TListView* SchemeTree() const { return m_tree; }
    CListViewSchemeGroupItem* FirstGroup() const;
    CListViewSchemeGroupItem* LastGroup() const;
    CListViewSchemeGroupItem* FindGroup(const QString& name) const;
    CListViewSchemeItem* FirstScheme(QTreeWidgetItem* group) const;
    CListViewSchemeItem* LastScheme(QTreeWidgetItem* group) const;
    CListViewSchemeItem* LastSelectedScheme(QTreeWidgetItem* group) const;
    CListViewSchemeItem* FindScheme(const QString& name, QTreeWidgetItem* group) const;
    int SelectedSchemeCount(QTreeWidgetItem* group) const;
    int SelectedItemCount() const;
    int SelectedNonEmptyGroupCount() const;
    void CountItems(int* groups, int* schemes, int* items, int* selectedGroups, int* selectedSchemes,
                    int* selectedItems) const;
    CListViewSchemeGroupItem* CreateGroupItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& name);
    CListViewSchemeItem* CreateSchemeItem(QTreeWidgetItem* group, QTreeWidgetItem* after, const QString& groupText,
                                          const QString& name, const QString& keywords, const QString& link0,
                                          const QString& title, const QString& additionalInput,
                                          const QString& lastUsed);
    void ResetTree();
    void UpdateDefaultSchemeItem();
    CListViewSchemeItem* UnnamedSchemeItem() const { return m_unnamedItem; }
    CListViewSchemeItem* DefaultSchemeItem() const { return m_defaultItem; }
    QMenu* ContextMenu() const { return m_contextMenu; }
    // The context menu's entry with the id (submenus searched too).
    QAction* MenuAction(int id) const;

    // What the callers asked for: how many shows, and the Korvane setup data
    // of the last one.
    int ShowRequests() const { return m_showRequests; }
    CDuvarDialogData* RequestedKorvaneData() const;

public slots:
    void show();
    // Runs the menu for the row and column at the point; the window's own
    // look (font, colours, grid) and help are chosen here.
    void ContextMenuSlot(QTreeWidgetItem* row, const QPoint& point, int column);
    void HelpSlot();
    void SchemeGroupToggledSlot() {}
    void SelectionSlot() {}

signals:
    void DoneSignal();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void OkaySlot();
    void CancelSlot();

private:
    void BuildLayout();
    void BuildContextMenu();
    void RunMenuChoice(int id);
    void ApplyStoredLook();
    void ChooseFont();
    void ChooseColor(bool text);
    void ToggleGrid();
    // The texts of the fixed rows: the caller's setup and the defaults.
    void UnnamedSchemeTexts(QString& keywords, QString& link0, QString& title, QString& additionalInput);
    void DefaultSchemeTexts(QString& keywords, QString& link0, QString& title, QString& additionalInput) const;
    void TakeActiveMoleculeSetup();
    void SetFixedRowTexts(CListViewSchemeItem* row, const QString& keywords, const QString& link0,
                          const QString& title, const QString& additionalInput);

    // 2 ask on closing, 0 save, 1 discard.
    int m_closeMode = 2;
    int m_engineKind = 1;
    // Not owned: a job description deleted meanwhile is never read.
    QPointer<QObject> m_orlexData;
    QPointer<CDuvarDialogData> m_korvaneData;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_openMenu = nullptr;
    QMenu* m_pasteMenu = nullptr;
    CListViewSchemeItem* m_defaultItem = nullptr;
    CListViewSchemeGroupItem* m_mainGroup = nullptr;
    TListView* m_tree = nullptr;
    CListViewSchemeItem* m_unnamedItem = nullptr;
    QColor m_defaultBaseColor;
    QColor m_defaultTextColor;
    bool m_menuRunning = false;
    int m_showRequests = 0;
};

#endif
