#ifndef VELORIX_MAIN_GROUPS_MOLGROUP_H
#define VELORIX_MAIN_GROUPS_MOLGROUP_H

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <vector>

class CConnectionEditor;
class CMolecule;
class CResultData;
class CShowHideGroup;

// A molecule group: the document that view windows show, an ordered list of
// molecules that belong together (the geometries of one file or job) with one
// current molecule, a number, a name and a colour. The molecule-group list
// makes and owns the groups; a group owns its molecules.
class CMolGroup : public QObject
{
    Q_OBJECT

public:
    explicit CMolGroup(int number);
    ~CMolGroup() override;

    int GroupNumber() const { return m_Number; }
    QString Name() const { return m_Name; }
    // Stores the name and renews the captions of the group's view windows.
    void SetName(const QString& name);
    // "G<number> - ".
    QString CaptionPrefix() const;
    QColor Color() const { return m_Color; }
    // A valid colour becomes the group's (its icons are made again); the
    // window group takes the small icon in any case.
    void SetColor(const QColor& color);
    // The group picture in the group's colour at size 0, 1 or 2 (16, 32, 48
    // pixels); 3 counts as 0, any other size gives an empty pixmap.
    QPixmap Icon(int size);
    bool IsVisible() const { return m_Visible; }
    CShowHideGroup* WindowGroup() const { return m_WindowGroup; }
    // Every molecule ever created in or added to the group.
    int MoleculesAdded() const { return m_MoleculesAdded; }

    int MoleculeCount() const { return int(m_Molecules.size()); }
    // The molecule at the 0-based index, or null outside the list.
    CMolecule* MoleculeAt(int index) const;
    // 0-based position of the molecule, -1 when it is not in the group.
    int IndexOf(const CMolecule* molecule) const;
    // 1-based position of the molecule, 0 for a molecule of another group.
    int MoleculeNumber(const CMolecule* molecule) const { return IndexOf(molecule) + 1; }
    bool Contains(const CMolecule* molecule) const { return IndexOf(molecule) >= 0; }
    CMolecule* CurrentMolecule() const { return m_Current; }
    // True when the molecule is (now) the current one; false for null or a
    // molecule of another group.
    bool SetCurrentMolecule(CMolecule* molecule);

    // Makes a molecule with its first undo snapshot, after the current one
    // (or at the end) and current; with a result record the molecule takes
    // that structure. Only an announced molecule tells the views.
    CMolecule* NewMolecule(bool insertAfterCurrent = true, bool announce = true, CResultData* result = nullptr);
    // Moves an existing molecule in; false for null or a member.
    bool AddMolecule(CMolecule* molecule, bool afterActiveViewMolecule);
    // Takes the molecule out of the group and deletes it (once no long edit
    // holds it); false for a stranger.
    bool DeleteMolecule(CMolecule* molecule);
    // Takes the molecule out of the group without deleting it: the caller
    // owns it then, and its group is none.
    bool RemoveMolecule(CMolecule* molecule);
    // Puts the new molecule after the active view's molecule and takes the
    // old one out, deleting it when asked.
    bool ReplaceMolecule(CMolecule* oldMolecule, CMolecule* newMolecule, bool deleteOld);

    // 0 for an empty group, else the largest atom count; -1 when counts
    // differ and that is not allowed.
    int NumAtoms(bool allowDifferent) const;
    // Whether the group holds the expected number of geometries of the same
    // atoms in the same order. The internal-coordinate test of the geometries
    // runs while *coordinateErrorShown is false and sets it once it showed an
    // error; the reason for a false result goes to *message.
    bool CheckGeometries(int expected, bool* coordinateErrorShown = nullptr, QString* message = nullptr);

    // Loops over the molecules.
    void SetModifying(bool modifying);
    void ReorderHydrogensLast();
    void ReorderAtomsByBonding();
    void UpdateInternalCoordinates();
    void SetOptimizationFlags(bool on);
    void UpdateAll(bool saveUndo);
    void SetConnectionEditorMode(bool on);
    void ClearConnectionEditorMarks();
    // The text of the first running engine job among the molecules.
    bool RunningJobText(QString& text) const;
    void DetachJobs(bool kill);

    // Copies the source molecule into the target (then modified and updated).
    static bool CopyMolecule(CMolecule* source, CMolecule* target, int copyFlags);
    // Copies molecule by molecule where both groups have one.
    static void CopyGroup(CMolGroup* source, CMolGroup* target, int copyFlags);
    // A new unlisted group (number 0) holding a copy of every molecule.
    static CMolGroup* CloneGroup(CMolGroup* source, int copyFlags);

    // The group's windows and the molecules' tool windows follow the flag.
    void ShowViews();
    void HideViews();
    void SetVisible(bool visible);
    // Opens the group's connection editor beside a view of the group, binding it first unless it is still open.
    void ShowConnectionEditor();
    CConnectionEditor* ConnectionEditor() const;

signals:
    void Updated();
    void SigNewMolCreated(CMolecule* molecule);
    void MolClosing(CMolecule* molecule);

protected slots:
    void ActivateGroupSlot();
    void ConnEditDestroyedSlot();

private:
    void Insert(CMolecule* molecule, int position);
    // Takes the molecule out of the list, then tells the views.
    bool TakeOut(CMolecule* molecule, bool deleting);
    void ShowInActiveView(int number);
    void DeleteConnectionEditor();

    int m_Number;
    QString m_Name;
    QColor m_Color = Qt::white;
    QPixmap m_Icons[3];
    int m_MoleculesAdded = 0;
    bool m_Visible = true;
    CMolecule* m_Current = nullptr;
    std::vector<CMolecule*> m_Molecules;       // owned
    CShowHideGroup* m_WindowGroup = nullptr;   // child
    QPointer<CConnectionEditor> m_ConnectionEditor; // owned, made on first use
};

// The plain group picture at size 0, 1 or 2 (16, 32, 48 pixels; 3 counts as
// 0): a page with a ball-and-stick drawing whose tab and corner mark are white
// for a group to paint its colour in. Made once.
QPixmap MolGroupPixmap(int size);
// Drops the shared group pictures.
void FreeMolGroupPixmaps();

#endif
