#ifndef VELORIX_MAIN_ACTIONS_EDITACTION_H
#define VELORIX_MAIN_ACTIONS_EDITACTION_H

#include <QObject>

#include <array>
#include <memory>

class CAtomSelectionWidget;
class CGLViewWidget;
class CGraphicView;
class CMolecule;
class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class TAccel;

// The Edit menu: undo and redo of the active molecule, a private edit
// clipboard (Copy, Cut and three ways of pasting), Delete, Image Capture,
// the structure commands and the entries that open the molecule's editors.
// One instance, a child of the main window; the view's context menu is
// filled from it as well. The clipboard molecule belongs to this object and
// to no group; only Image Capture writes to the system clipboard.
class CEditAction : public QObject
{
    Q_OBJECT

public:
    CEditAction(QObject* parent, const char* name);
    ~CEditAction() override;

    void AddToMenu(QMenu* menu);
    void AddToToolBar(QToolBar* toolBar);
    void AddEditorsToToolBar(QToolBar* toolBar);
    void AddAccelerators(TAccel* accelerators);

    QAction* Action(const char* objectName) const;
    QActionGroup* PasteGroup() const { return m_PasteGroup; }
    CMolecule* ClipboardMolecule() const { return m_Clipboard.get(); }

    void Copy(bool clearSelection);
    // Reduces the clipboard to the atoms generally selected in the active
    // molecule when it holds the same elements in the same order.
    void KeepSelectedAtoms();
    // Grabs the view off screen and puts the image on the system clipboard.
    void CaptureToClipboard(CGLViewWidget* view);

public slots:
    void AtomList();
    void Clean();
    void ConnectionEditor();
    void CopySlot();
    void Cut();
    void Delete();
    void ImageCaptureSlot();
    void LoadIcons();
    void MirrorInvert();
    void MO();
    void Paste0();
    void Paste1();
    void Paste2();
    void PBC();
    void PDBResidueEditorSlot();
    void PDBSecondaryStructureEditorSlot();
    void CompareMoleculesSlot();
    void PointGroup();
    void Redo();
    void RedundantCoord();
    void Reorient();
    void SelectLayer();
    void AtomSelectionEditorSlot();
    void AtomGroupsEditorSlot();
    void StandardizeZMat();
    void Symmetrize();
    void Undo();
    void Update();
    void UpdateBonds();

signals:
    void ClipboardMolChangedSignal(CMolecule* molecule);

private:
    QAction* NewAction(const char* objectName, const char* menuText, const char* toolTip, const char* shortcut,
                       void (CEditAction::*slot)(), QObject* owner = nullptr);
    // The action is enabled (as the last Update left it) and there is an
    // active molecule; ViewAllowed also wants the active view.
    static bool Allowed(const QAction* action);
    static bool ViewAllowed(const QAction* action);
    static CGraphicView* ActiveView();
    static CMolecule* ActiveMolecule();
    // The active view's selection editor when it is bound to the active
    // molecule and at least one of its atoms is generally selected.
    static CAtomSelectionWidget* ActiveSelection();
    static void ClearSelectionAfterUse();
    // What Paste pastes: the builder fragment's molecule, else the clipboard.
    CMolecule* PasteSource() const;
    // A new clipboard; the previous one is deleted.
    void TakeClipboard(CMolecule* molecule);
    void ReleaseClipboard();
    // The steps that end Copy and Cut: the Custom Fragment switch and the
    // signal.
    void AnnounceClipboard();
    bool PastePreconditions() const;
    // Gives the molecule a generic result record (when one can be had) and
    // a copy of the paste source, its marks cleared.
    void FillPasted(CMolecule* molecule) const;
    // Puts a new empty molecule in the place of the only molecule of a group.
    static bool ReplaceByEmpty(CMolecule* molecule, bool deleteOld);

    std::unique_ptr<CMolecule> m_Clipboard;
    std::array<bool, 25> m_Flags{};
    QActionGroup* m_PasteGroup = nullptr;
    std::unique_ptr<QMenu> m_PasteMenu;
    QAction* m_PasteMenuAction = nullptr;
    QAction* m_AtomList = nullptr;
    QAction* m_Clean = nullptr;
    QAction* m_Connection = nullptr;
    QAction* m_Copy = nullptr;
    QAction* m_Cut = nullptr;
    QAction* m_Delete = nullptr;
    QAction* m_ImageCapture = nullptr;
    QAction* m_Mirror = nullptr;
    QAction* m_MO = nullptr;
    QAction* m_Paste2 = nullptr;
    QAction* m_Paste0 = nullptr;
    QAction* m_Paste1 = nullptr;
    QAction* m_PBC = nullptr;
    QAction* m_PDBResidue = nullptr;
    QAction* m_PDBSecondaryStructure = nullptr;
    QAction* m_CompareMolecules = nullptr;
    QAction* m_PointGroup = nullptr;
    QAction* m_Rebond = nullptr;
    QAction* m_RedundantCoord = nullptr;
    QAction* m_Redo = nullptr;
    QAction* m_SelectLayer = nullptr;
    QAction* m_AtomSelection = nullptr;
    QAction* m_AtomGroups = nullptr;
    QAction* m_Symmetrize = nullptr;
    QAction* m_Reorient = nullptr;
    QAction* m_Undo = nullptr;
};

#endif
