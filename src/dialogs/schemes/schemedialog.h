#ifndef VELORIX_DIALOGS_SCHEMES_SCHEMEDIALOG_H
#define VELORIX_DIALOGS_SCHEMES_SCHEMEDIALOG_H

#include <QColor>
#include <QPointer>
#include <QWidget>

class CDuvarDialogData;
class CListViewSchemeGroupItem;
class CListViewSchemeItem;
class COrlexDialogData;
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
    // caller's setup data of the editor's engine; without any, from the
    // active molecule's.
    virtual void ShowWithSetupData(COrlexDialogData* orlexData, CDuvarDialogData* korvaneData);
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

    // ---- editing and saving ----
    // With a flag: whether the tree, saved, would differ from the stored
    // lists (last-used texts aside); nothing is written. Without: writes the
    // tree into the stored lists; false when the store refused them.
    bool SaveSchemes(bool* differs);
    // Deletes the selected rows (fixed rows refused); with ask, a group with
    // schemes is deleted only after a question. True when rows went.
    bool DeleteSelected(bool ask);
    // Delete one row and give the row to select next.
    QTreeWidgetItem* DeleteSchemeItem(QTreeWidgetItem* row);
    QTreeWidgetItem* DeleteGroupItem(QTreeWidgetItem* group);
    void ReportFixedMainGroup();
    void AdjustColumnWidth(int column);
    // ---- schemes as text (files, clipboard, drag and drop) ----
    // The selected groups and schemes as text; empty with nothing selected.
    QString SchemeText() const;
    // Merges the text's schemes into the tree, or replaces the tree with
    // them; source names where the text came from in the messages.
    void ReadSchemeText(const QString& text, bool merge, const QString& source);
    void OpenSchemeFile(bool merge);

    // The Link 0 column's one-line text as the stored lines, and back.
    static QString Link0Lines(const QString& oneLine);
    static QString Link0OneLine(QString link0);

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
    void NewSchemeGroupSlot();
    void NewSchemeSlot();
    void DeleteSlot();
    void SchemeGroupRenamedSlot(QTreeWidgetItem* row, int column, const QString& oldText, const QString& newText);
    void SchemeRenamedSlot(QTreeWidgetItem* row, int column, const QString& oldText, const QString& newText);
    void OkaySlot();
    void CancelSlot();
    void SaveSlot();
    void CopySlot();
    void CutSlot();
    void PasteMergeSlot();
    void OpenMergeSlot();
    void DragRequestedSlot();
    void DropRequestedSlot(QTreeWidgetItem* row, const QString& text, bool move);

signals:
    void DoneSignal();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    // The engine's stored lists changed (another editor's save, a use
    // stamp).
    void StoredSchemesChangedSlot();

private:
    void BuildLayout();
    void BuildContextMenu();
    void RunMenuChoice(int id);
    void EnableMenuKeys();
    void ApplyStoredLook();
    void ChooseFont();
    void ChooseColor(bool text);
    void ToggleGrid();
    // The texts of the fixed rows: the caller's setup and the defaults.
    void UnnamedSchemeTexts(QString& keywords, QString& link0, QString& title, QString& additionalInput);
    void DefaultSchemeTexts(QString& keywords, QString& link0, QString& title, QString& additionalInput) const;
    void TakeActiveMoleculeSetup();
    // The question and the save or reload of closing; false refuses the
    // close.
    bool CloseAllowed();
    void SelectOnly(QTreeWidgetItem* row);
    bool IsFixedRow(const QTreeWidgetItem* row) const;
    // Rows' scheme box positions after a save: the stored order is the
    // tree's now.
    void NumberStoredRows();
    void SetFixedRowTexts(CListViewSchemeItem* row, const QString& keywords, const QString& link0,
                          const QString& title, const QString& additionalInput);

    // 2 ask on closing, 0 save, 1 discard.
    int m_closeMode = 2;
    int m_engineKind = 1;
    // Not owned: a job description deleted meanwhile is never read.
    QPointer<COrlexDialogData> m_orlexData;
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
    // Set while this editor writes its own lists, and while it closes after
    // that write (the use stamp its caller makes arrives then).
    bool m_savingLists = false;
    bool m_closingAfterSave = false;
    int m_showRequests = 0;
};

#endif
