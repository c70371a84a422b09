#ifndef VELORIX_DIALOGS_ATOMLIST_CONNECTIONEDITOR_H
#define VELORIX_DIALOGS_ATOMLIST_CONNECTIONEDITOR_H

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CDisplayData;
class CGraphicView;
class CMolecule;
class CMolGroup;
class QLabel;
class QMenu;
class QPushButton;
class QCheckBox;
class QCloseEvent;
class QSpinBox;
class QStatusBar;

// One entry of the bond table: a bond treated as present (add) or absent in
// one molecule only, so that a bond stretched or moved in one geometry does
// not force a renumbering.
struct bt_str
{
    CMolecule* mol = nullptr; // not owned
    bool add = false;
    int atom1 = 0;
    int atom2 = 0;
};

// One entry of a neighbour list comparing atom A of one molecule with atom B
// of another: a neighbour of element atnum, its tag on A's side (atom1) and
// on B's side (atom2); 0 = none on that side.
struct abt_str
{
    int atnum = 0;
    int atom1 = 0;
    int atom2 = 0;
};

// One entry of the bond list: atom (of element atnum) of mol lacks a
// neighbour of element dest that the atom of the same tag has in the other
// molecule.
struct bl_str
{
    CMolecule* mol = nullptr; // not owned
    int atom = 0;
    int atnum = 0;
    int dest = 0;
};

using CNeighbourList = std::vector<abt_str>;
using CBondTable = std::vector<bt_str>;
using CBondListEntries = std::vector<bl_str>;

// The connection editor: checks that the molecules of a group (geometries of
// one molecule) list the same atoms in one order and, with autofixing,
// renumbers every molecule but the reference one until they agree. In its
// window the user also sets a reference atom and swaps tags by clicking in
// the group's view, and runs a few Z-matrix tools. It works on the group in
// place; Cancel puts back what the molecules held when the group was bound.
// The matching itself works without the window.
//
// Files: connectioneditor.cpp (reference atom, messages),
// connectioneditorwindow.cpp (widgets, caption, showing, help),
// connectioneditorbinding.cpp (group and display binding, OK, Cancel),
// connectioneditortools.cpp (view clicks, Z-matrix tools),
// connectionmatching.cpp (neighbour lists, bond table, tag swaps, element
// index, verdict), connectionbondtable.cpp (the bond-list repair steps),
// connectionrecursive.cpp (graph matching and atom groups),
// connectioncheck.cpp (AutoFix, the check, the click swap).
class CConnectionEditor : public QDialog
{
    Q_OBJECT

public:
    explicit CConnectionEditor(QWidget* parent = nullptr);
    ~CConnectionEditor() override;

    // Binds the group (or none): its molecules go into the editor's click
    // mode and a copy of them is kept for Cancel.
    void SetMolGroup(CMolGroup* group);
    // Binds the view settings whose hydrogens, dummies and tags are shown
    // while the editor is open (or none).
    void SetDisplayData(CDisplayData* data);
    CDisplayData* DisplayData() const;
    // A click in the group's view in the editor's mode; true when an atom was
    // hit.
    bool HandleClick(double x, double y, double z, int clickKind, CGraphicView* view);
    // Invokable, so the group's window group hands it its caption prefix.
    Q_INVOKABLE void setCaption(const QString& text);
    void setVisible(bool visible) override;
    bool IsActive() const { return m_Active; }
    // The largest atom count of the group's molecules, as bound.
    int AtomCount() const { return m_AtomCount; }
    CMolGroup* MolGroup() const { return m_MolGroup; }

    // The check the window runs after every change: its verdict 0..3, with
    // the message on the group message line.
    int CheckConnections(bool autoFix);
    // Exchanges the atom of tag t with the reference atom in the molecule at
    // 0-based group position k (a click swap).
    void SwapWithRef(int k, int tag);
    // Marks the reference atom in every molecule of the group.
    void ApplyRefAtom();
    int RefAtom() const { return m_RefAtom; }

    // Whether automatic fixing is on (the window's toggle).
    bool AutoFixing() const { return m_AutoFixOn; }
    void SetAutoFixing(bool on);
    bool IsValid() const { return m_Valid; }
    bool IsModified() const { return m_Modified; }

    QString GroupMessage() const { return m_GroupMessage; }
    bool GroupMessageBold() const { return m_GroupMessageBold; }
    QString StatusMessage() const { return m_StatusMessage; }
    bool StatusMessageBold() const { return m_StatusBold; }

public slots:
    void CancelSlot();
    void UpdateSlot();
    void MolGroupDestroyedSlot();
    // Runs the check with the toggle's setting; a check that finds nothing to
    // compare resets the matching and switches autofixing off.
    void SetAutoFix();
    void ZMatActionSlot(int id);
    void dataUpdatedSlot();
    void dataDestroyedSlot();
    void SetRefAtomSlot() { SetRefAtomSlot(0); }
    void SetRefAtomSlot(int tag);
    void OkaySlot();
    void HelpSlot();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

    // The two message lines of the window; time 0 or less keeps the status
    // until it is replaced.
    virtual void SetGroupMessage(const QString& text, bool bold);
    virtual void SetStatusMessage(const QString& text, bool bold, int milliseconds);

    // ---- Neighbour lists, bond table, tag swaps (connectionmatching.cpp)
    void SwapAtomTags(CMolecule* molecule, int a, int b);
    void MakeNeighbourList(CNeighbourList& list, CMolecule* m1, CMolecule* m2, int a, int b) const;
    static void SortNeighbourList(CNeighbourList& list);
    void AddBondInfo(CNeighbourList& list, CMolecule* m1, CMolecule* m2, int a, int b) const;
    static int CountUnpaired(const CNeighbourList& list);
    int NeighbourMismatch(CMolecule* m1, CMolecule* m2, int a, int b) const;
    int SwapGain(CMolecule* molecule, CMolecule* reference, int a, int b) const;
    bool SameElementAtTag(int tag) const;
    void ElementIndex(int k);
    int VerifyStructures() const;
    void ResetMatching();

    // ---- Repair steps (connectionbondtable.cpp)
    // The nearest unbonded pair a repair step may bond.
    struct NearestPair
    {
        CMolecule* mol = nullptr;
        int l = 0;
        int v = 0;
        int a = 0;
        int b = 0;
        double distance = 0.0;
        bool found = false;
    };
    void SortElements();
    void MakeBondList(CMolecule* molecule, CMolecule* reference, CBondListEntries& list) const;
    void ScanBondList(CMolecule* molecule, CMolecule* reference, const CBondListEntries& list);
    void FindNearestPair(CMolecule* molecule, int a, int b, NearestPair& candidate) const;
    static bool CheckIR(const CBondListEntries& list, int x, int y, int& i, int& j);
    bool ProcessIR(CMolecule* molecule, CMolecule* reference, int a, int b, int element, int dest1, int dest2);
    void RearrangeIR(CMolecule* molecule, const CNeighbourList& listA, const CNeighbourList& listB, int dest1,
                     int dest2);
    bool ExtractIRInfo(CMolecule* molecule, int a, int b, int dest1, int dest2, const CNeighbourList& listA,
                       const CNeighbourList& listB);
    bool MakeBondTable();

    // ---- Graph matching (connectionrecursive.cpp)
    bool RecursiveCompare(CMolecule* molecule, CMolecule* reference, int a, int b, bool top);
    bool RecursiveMatch(CMolecule* molecule, CMolecule* reference, int tag);
    bool RecursiveSearch(int tag);
    bool GroupAtoms();
    // Gives the matching of one molecule its own allowance of comparisons.
    void StartCompareAllowance();

    // ---- The whole renumbering (connectioncheck.cpp)
    bool AutoFix();

    // The group's molecules in order (none without a group).
    std::vector<CMolecule*> Molecules() const;
    // Element of the molecule's atom at the tag, -1 when there is none.
    static int ElementAt(const CMolecule* molecule, int tag);
    // The tags of one element class of the element index (empty outside it).
    std::vector<int> ElementClass(int element) const;
    // The bond table on the debug output.
    void PrintBondTable() const;
    // Exchanges a and b in every bond-table entry of the molecule.
    void RenumberBondTable(const CMolecule* molecule, int a, int b);

    // ---- Matching state
    QPointer<CMolGroup> m_MolGroup;
    CMolecule* m_RefMolecule = nullptr; // not owned
    CBondTable m_BondTable;
    std::vector<int> m_ElementStart; // maxZ+2 entries
    std::vector<int> m_ElementTags;  // n tags, by element class
    std::vector<int> m_GroupNumbers; // per tag 0..n, -1 = none
    std::vector<int> m_Visited1;     // tags in the molecule compared
    std::vector<int> m_Visited2;     // the corresponding reference tags
    int m_Depth = 0;
    // Comparisons the matching of one molecule to the reference may make (its
    // renumbering, then its atom groups) on molecules of up to 400 atoms, more
    // on larger ones: in large ring systems the matching can otherwise run for
    // hours. Each molecule gets its own, so a long trajectory of alike
    // geometries is not cut short.
    long m_CompareLimit = 4000000;
    long m_ComparesLeft = 4000000;
    int m_SwapCount = 0;
    bool m_Valid = false;
    bool m_Modified = false;

private:
    void BuildWidgets();
    void ReleaseDisplayData();
    // Puts every molecule taken into the saved copy back, each into the
    // molecule it was taken from.
    void RestoreSavedCopy();
    void DeleteSavedCopy();
    // Lets go of the bound group: editor flags and click mode off.
    void UnbindGroup();
    // The current molecule, for a Z-matrix tool on it alone.
    std::vector<CMolecule*> ToolMolecules() const;

    // What one repair step computes many times over while the molecules stay
    // as they are (connectionbondtable.cpp).
    struct ScanCache;
    void FindNearestPairCached(CMolecule* molecule, int a, int b, NearestPair& candidate, ScanCache* cache) const;
    static bool CheckIRIndexed(const CBondListEntries& list, int x, int y, int& i, int& j, const ScanCache* cache);

    // Membership of the visited lists by tag, kept in step with them so the
    // recursion never scans the lists.
    void ClearVisited(int atomCount);
    void AppendVisited(int tag1, int tag2);
    void TruncateVisited(size_t length);
    void SetVisitedAt(size_t position, int tag1, int tag2);
    bool InVisited1(int tag) const;
    bool InVisited2(int tag) const;
    std::vector<int> m_VisitedCount1;
    std::vector<int> m_VisitedCount2;

    // The copy of the group taken when bound (owned) and, position by
    // position, the molecule each copy was taken from: molecules may join or
    // leave the group while the editor is open.
    std::unique_ptr<CMolGroup> m_SavedCopy;
    std::vector<QPointer<CMolecule>> m_SavedFrom;
    QPointer<CDisplayData> m_DisplayData;
    bool m_SavedShowHydrogens = true;
    bool m_SavedShowDummies = true;
    bool m_SavedShowTags = false;
    int m_AtomCount = 0;
    bool m_Built = false;
    bool m_Active = false;
    int m_BindDepth = 0;
    int m_Spacing = 5;

    QSpinBox* m_AtomSelector = nullptr;
    QLabel* m_AtomCountLabel = nullptr;
    QPushButton* m_AutoFixButton = nullptr;
    QPushButton* m_ZMatButton = nullptr;
    QMenu* m_ZMatMenu = nullptr;
    QCheckBox* m_GroupFlag = nullptr;
    QStatusBar* m_GroupMessageLine = nullptr;
    QStatusBar* m_StatusLine = nullptr;

    int m_RefAtom = 0;
    bool m_AutoFixOn = false;
    QString m_GroupMessage;
    bool m_GroupMessageBold = false;
    QString m_StatusMessage;
    bool m_StatusBold = false;
};

#endif
