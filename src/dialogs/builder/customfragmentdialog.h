#ifndef VELORIX_DIALOGS_BUILDER_CUSTOMFRAGMENTDIALOG_H
#define VELORIX_DIALOGS_BUILDER_CUSTOMFRAGMENTDIALOG_H

#include "dialogs/builder/fragmentdata.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <memory>

class CMolecule;
class QAction;
class QMenu;
class QPoint;
class QToolButton;
class QTreeWidgetItem;
class TComboBox;
class TListView;

// The "Custom Fragments" window: one of the user's custom fragment libraries
// (directories of fragment files sorted into groups, with order files) shown
// as groups and their fragments, and the builder's source of custom fragments.
// Made once by the builder action on first use and kept for the run.
class CCustomFragmentDialog : public QWidget
{
    Q_OBJECT

public:
    CCustomFragmentDialog(QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~CCustomFragmentDialog() override;

    // ---- The builder's questions about the current fragment
    QStringList FragmentNames(bool withGroup) const;
    QStringList ItemNames() const { return FragmentNames(true); }
    void SelectFragment(int index);
    QString CurrentFragmentName(bool withGroup) const;
    QString CurrentFragmentDescription() const;
    QString CurrentFragmentPath() const;
    QString CurrentFragmentLabel() const;
    QString CurrentItemName(bool withGroup) const { return CurrentFragmentName(withGroup); }
    QString CurrentItemTitle() const { return CurrentFragmentDescription(); }
    QString CurrentItemText() const { return CurrentFragmentPath(); }
    QString CurrentItemLabel() const { return CurrentFragmentLabel(); }
    QAction* CurrentItemAction() const { return nullptr; }
    bool CurrentItemHasPixmap() const { return false; }
    QPixmap CurrentItemPixmap() const { return QPixmap(); }

    // ---- The library store (customfragmentdialoglibrary.cpp)
    void InitLibraryPaths();
    void SaveLibraryPaths();
    void LoadLibrary();
    // true: writes the shown library's order files; false: puts freshly read
    // lists into the order the files give.
    void SyncOrderFiles(bool write);
    bool HasValidLibrary() const;
    int FragmentIndex(QTreeWidgetItem* row) const;
    int CurrentFragmentIndex() const;
    // Reads a library root into group paths (the root first) and records in
    // row order, as its order files give them.
    static void ReadLibrary(const QString& root, QStringList& groupPaths, QList<CFragmentData>& records);
    static void ApplyOrderFiles(QStringList& groupPaths, QList<CFragmentData>& records);
    static void WriteOrderFiles(const QStringList& groupPaths, const QList<CFragmentData>& records);

    // ---- Libraries of the old layout and writing fragments
    // (customfragmentdialogconvert.cpp)
    static bool IsUnconvertedLibrary(const QString& path);
    static bool ConvertOldLibrary(const QString& path);
    static void WriteMoleculeFragment(CMolecule* molecule, const QString& path, const QString& name,
                                      const QString& description, const QString& label);
    // The folder in which a library is made when the user has none.
    static QString DefaultLibraryParent();

    // ---- Library edits (customfragmentdialogrows.cpp, ...new.cpp,
    // ...rename.cpp, ...delete.cpp, ...drop.cpp, ...browse.cpp)
    // One line per selected row: "G_;_index_;_text" or
    // "F_;_record_;_name_;_description"; empty when nothing is selected.
    QString SelectionText() const;
    void DeleteSelection(bool confirm);
    static void ReportTopGroupChange();
    QTreeWidgetItem* AddGroupRow(QTreeWidgetItem* after, const QString& text);
    QTreeWidgetItem* AddFragmentRow(QTreeWidgetItem* group, QTreeWidgetItem* after, const QString& name,
                                    const QString& description);

    // Stores the window's last place and size; called at program exit.
    static void SaveCustomFragmentWindowGeometry();
    // Returns the run-wide place and size to unset, as at program start.
    static void ForgetWindowGeometry();

    QSize sizeHint() const override;

    const QStringList& GroupPaths() const { return m_GroupPaths; }
    const QList<CFragmentData>& Records() const { return m_Records; }
    TListView* ListView() const { return m_ListView; }
    TComboBox* LibraryBox() const { return m_LibraryBox; }
    QToolButton* PinButton() const { return m_PinButton; }
    QMenu* ContextMenu() const { return m_ContextMenu; }
    // The context menu's entry of that id (1 New Group ... 18 Help).
    QAction* MenuAction(int id) const;

    bool m_OpenedByBuilder = false;
    bool m_StaysUp = false;

public slots:
    void show();
    void AutoShowSlot(bool on);
    void ClipboardMolChangedSlot(CMolecule* molecule);
    void ContextMenuSlot(QTreeWidgetItem* row, const QPoint& point, int column);
    void CopySlot();
    void CutSlot();
    void DeleteSlot();
    void DragRequestedSlot();
    void DropRequestedSlot(QTreeWidgetItem* target, const QString& text, bool move);
    void GroupRenamedSlot(QTreeWidgetItem* row, int column, const QString& oldText, const QString& newText);
    void GroupToggledSlot() {}
    void HelpSlot();
    void LibsBrowseSlot();
    void LibsSlot(int index);
    void LoadIconsSlot();
    void MemberEditedSlot(QTreeWidgetItem* row, int column, const QString& oldText, const QString& newText);
    void NewGroupSlot();
    void NewMemberSlot();
    void OkaySlot();
    void OpenMergeSlot() {}
    void PasteMergeSlot();
    void SaveActiveMoleculeSlot();
    void SaveSlot() {}
    void SelectionSlot();

signals:
    void DoneSignal();
    void FragmentChangedSignal();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum MenuId { NewGroupId = 1, NewFragmentId = 2, EditCellId = 7, DeleteId = 13, FontId = 14,
                  TextColorId = 15, BackgroundColorId = 16, ShowGridId = 17, HelpId = 18 };

    void BuildWidgets();
    void BuildContextMenu();
    void ReadWindowGeometry();
    void ApplyStoredLook();
    void StoreWindowGeometry();
    // Enables the menu entries for the clicked row and the selection.
    void PrepareContextMenu(QTreeWidgetItem* row);
    void RunMenuChoice(int id, QTreeWidgetItem* row, int column);
    void ChooseFont();
    void ChooseColor(bool text);
    void ToggleGrid();
    void BuildRows();
    // Selects the row alone; with the guard set no change is announced.
    void SelectOnly(QTreeWidgetItem* row, bool guard);
    QTreeWidgetItem* FragmentRow(int index) const;
    // The number of fragments in the top group: the records come first.
    int TopGroupCount() const;

    // Helpers of the library edits.
    QList<QTreeWidgetItem*> SelectedRows() const;
    // The group row to act on: the last selected group row, else the group of
    // the last selected fragment row, else the last group row.
    QTreeWidgetItem* TargetGroupRow() const;
    void FitColumn(int column, int extra);
    // Takes the row out of the list while it is whole, then deletes it.
    void RemoveRow(QTreeWidgetItem* row);
    // The builder writes back and forgets the fragment it holds, before its
    // file may be renamed, moved or deleted.
    static void ReleaseBuilderFragment();
    // A path for a new fragment file in directory that names no file yet and
    // no fragment of the list (a row not yet written has a path, no file).
    QString FreeFragmentPath(const QString& directory, const QString& baseName) const;
    // Makes a group directory with its empty order file; reports failures.
    static bool MakeGroupDirectory(const QString& path);
    bool OwnDragRunning() const;
    // Drop helpers (customfragmentdialogdrop.cpp).
    struct DropState;
    void DropGroup(DropState& state, QTreeWidgetItem* group);
    void DropFragment(DropState& state, QTreeWidgetItem* row);

    QStringList m_GroupPaths;
    bool m_SelectionGuard = false;
    QList<CFragmentData> m_Records;
    QToolButton* m_PinButton = nullptr;
    QMenu* m_ContextMenu = nullptr;
    TComboBox* m_LibraryBox = nullptr;
    QToolButton* m_BrowseButton = nullptr;
    TListView* m_ListView = nullptr;
    std::unique_ptr<CMolecule> m_ScratchMolecule;
    QColor m_DefaultBaseColor;
    QColor m_DefaultTextColor;
};

#endif
