#ifndef VELORIX_DIALOGS_CELL_PBCDIALOG_H
#define VELORIX_DIALOGS_CELL_PBCDIALOG_H

#include "rbuilder/periodic/pbcdata.h"

#include <QPointer>
#include <QWidget>

class CAtomListEditor;
class CMolecule;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class RGroupBox;
class RInputField;
class TComboBox;

// The periodic-cell editor of a view window's molecule: a tool window that
// the view window creates on first use, keeps and binds to its molecule.
// Every edit goes straight to the cell model (there is no cancel), and every
// slot that changes something ends in UpdateControls, which writes all
// controls from the model. Unbound, it edits a cell of its own.
//
// Frame, binding and the central update live in pbcdialog.cpp, the building
// of the window and its help texts in pbcdialogbuild.cpp, the Symmetry page
// in pbcdialogsymmetry.cpp, the whole-cell fits in pbcdialogcell.cpp, the
// Cell page in pbcdialogcellpage.cpp and pbcdialogcellpageslots.cpp, and its
// vertex placement frame in pbcdialogcellpageplace.cpp, the View page in
// pbcdialogviewpage.cpp and pbcdialogviewslots.cpp with its supercells in
// pbcdialogcombine.cpp, the Contents page in pbcdialogcontents.cpp, the
// Reduce page in pbcdialogreducepage.cpp and its reduction in
// pbcdialogreduce.cpp.
class CPBCDialog : public QWidget
{
    Q_OBJECT

public:
    // Tab order of the pages.
    enum Page { SymmetryPage = 0, CellPage = 1, ViewPage = 2, ContentsPage = 3, ReducePage = 4 };
    // Preset entries of the tolerance box; typed values follow them.
    enum { PresetToleranceCount = 7 };

    CPBCDialog(QWidget* parent, const char* name);
    ~CPBCDialog() override;

    // Binds a molecule, or with null unbinds (the editor then edits its own
    // cell).
    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;
    // The cell the controls show and edit: the bound molecule's, else the
    // editor's own.
    CPBCData* CurrentData();

    // Changes the lattice dimension of the current cell; the first change
    // from 0 to a periodic dimension fits the cell to the contents.
    void ApplyLatticeDimension(int dimension);
    // Turns the shown replicas into one larger cell, copies going along the
    // positive axes; false when nothing changed (no periodic cell, a single
    // cell shown, or a result past MaxCombinedAtoms, which is refused with a
    // warning). Needs a bound molecule.
    bool CombineCells();
    // More atoms than int tags and memory can carry.
    static constexpr long long MaxCombinedAtoms = 10000000;
    // Writes every control from the current cell and the bound molecule;
    // changes no model data.
    void UpdateControls();

    // Fits the cell lengths to the contents and centres them (one atom: the
    // cell is sized from its bonding radius and its origin put on the atom);
    // with undo an undo step is recorded. Needs a bound molecule with atoms
    // and a periodic cell.
    void FitCell(bool withUndo);
    // Moves the cell so that its centre lies on the contents' centre of
    // nuclear charge. Needs a bound molecule and a periodic cell.
    void CenterContents();

    // Showing builds the pages when needed; the first showing sizes the
    // window to its size hint.
    void setVisible(bool visible) override;

    // The tolerance that preset entry i (0..6) stands for; the first
    // preset's for any other index.
    static double PresetTolerance(int i);

    QTabWidget* TabWidget() const { return m_pPBCTabWidget; }
    QLabel* TipLabel() const { return m_pTipLabel; }
    QPushButton* OkayButton() const { return m_pOkayButton; }
    QPushButton* HelpButton() const { return m_pHelpButton; }
    QPushButton* UndoButton() const { return m_pUndoButton; }
    QPushButton* RedoButton() const { return m_pRedoButton; }
    QToolButton* WhatsThisButton() const { return m_pWhatsThisButton; }

    // Cell page: the first builder action mode of each vertex placement
    // family (on an atom, between two atoms, at any point), eight vertices
    // each (O, a, b, c, ab, ac, bc, abc).
    enum { PlaceOnAtomMode = 17, PlaceBetweenAtomsMode = 25, PlaceAtPointMode = 33, LastPlaceMode = 40 };
    static bool IsPlacementMode(int mode) { return mode >= PlaceOnAtomMode && mode <= LastPlaceMode; }

    // Contents page: the embedded atom list of the molecule.
    CAtomListEditor* AtomListEditor() const;

public slots:
    // The given text followed by "PBC".
    void setCaption(const QString& text);

    // Frame.
    void OkaySlot();
    void HelpSlot();
    void UndoSlot();
    void RedoSlot();
    void ShowTipSlot(const QString& text);
    void RemoveTipSlot();
    void MoleculeDestroyedSlot();
    void MoleculeUpdatedSlot();
    void CellUpdatedSlot();

    // Symmetry page.
    void LatticeDimSlot(int dimension);
    void LatticeSystemSlot(int item);
    void SymmEnabledSlot();
    void AlwaysTrackPBCSymmSlot();
    void ActiveSpaceGroupSlot(int item);
    void SymmConstraintModeSlot();
    void PossibleSpaceGroupSlot(int item);
    void ToleranceSlot();
    void SymmetrizeSlot();
    void ActiveSpaceGroupChangedSlot();
    void ActivePossibleSpaceGroupChangedSlot();
    void PBCTabChangedSlot(int page);
    void LoadIconsSlot();
    void MoleculeActionChangedSlot();

    // Cell page.
    void CellChangeModeSlot(int item);
    void CellChangeAddRemoveSlot();
    void LockCellAngleSlot();
    void FitCellSlot();
    void CenterMoleculeInCellSlot();
    void AlignCellAxesSlot();
    void SwitchCellAxesSlot(int pair);
    void TrimContentsSlot(int mode);

    // Vertex placement frame of the Cell page.
    void PlaceTVSlot();
    void PlaceTVComponentSlot();
    void PlaceTVPreserveCellSlot();
    void PlaceTVMethodSlot();
    void PlaceTVWithCoordsApplySlot();

    // View page.
    void CellRepSlot_a();
    void CellRepSlot_b();
    void CellRepSlot_c();
    void CellRepSlot_ma();
    void CellRepSlot_mb();
    void CellRepSlot_mc();
    void CombineCellsSlot();
    void ShowCellEdgesSlot();
    void ShowRepCellEdgesSlot();
    void ShowRepBoundaryAtomsSlot();
    void RepContentsViewSlot(int mode);
    void AsymmetricUnitSlot(int operation);
    void ViewAsymmetricUnitSlot(int mode);
    void SpecialPositionsSlot(int entry);
    void ViewSpecialPositionsSlot(int mode);
    void ViewAlongSlot(int axis);

    // Reduce page.
    void HighlightReducedSlot();
    void MillerIndexSlot();
    void MillerMultipleSlot();
    // Reduces the bound molecule's lattice by one dimension along the chosen
    // plane (line); source 0 gathers images from the neighbour cells, 1 from
    // the other visible cells, anything else none.
    void ReduceSlot(int source);

    // Contents page.
    void InterCellChangeModeSlot(int mode);
    // Ids 0-2 rebond all, intracell or intercell bonds; 3-5 remove them.
    void BondsSlot(int id);

protected:
    // Status tips of the controls under the mouse reach the window here and
    // go to the tip line.
    bool event(QEvent* event) override;
    // The embedded atom list's status tips go to the tip line as well.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bound molecule, or null; a molecule or cell that has gone is
    // forgotten first.
    CMolecule* BoundMolecule();
    // Falls back to the own cell when the bound molecule or its cell has
    // gone (the cell goes first while a molecule is being destroyed).
    void CheckBinding();

    void BuildPages();
    // Whether a page may be built now; warns when not.
    bool CanBuildPage() const;
    QWidget* BuildSymmetryPage();
    void BuildButtonRow(QVBoxLayout* layout);
    void AddWhatsThis();
    void AddToolTips();
    void AddSymmetryPageHelp();

    void UpdateSymmetryPage();

    // Cell page and its vertex placement frame.
    QWidget* BuildCellPage();
    QWidget* BuildPlacementFrame(QWidget* parent);
    void AddCellPageHelp();
    void AddPlacementFrameHelp();
    void UpdateCellPage();
    void UpdatePlacementFrame();
    // Applies the typed length (angle) i; an unreadable text, or an angle
    // that leaves no real cell, puts the stored value back instead.
    void ApplyCellLength(int i);
    void ApplyCellAngle(int i);
    // Scales length i by fraction entry k of the box, or by its typed text
    // when k is not an entry.
    void ScaleCellLength(int i, int k);
    void ValidateScaleText(int i, const QString& text);
    void CellAngleChangeModeSlot(int angle, int mode);
    // After the cell changed: the contents follow, the molecule updates and
    // one undo step is recorded.
    void FinishCellChange();
    // The coordinate boxes show the fractional coordinates of the chosen
    // vertex.
    void PresetVertexCoordinates();
    void CheckCoordinateText(int i, const QString& text);
    void EnablePlacementControls(bool enable);
    // Shows the entry that stands for the tolerance; appends one (made
    // current) when none does.
    void ShowTolerance(double tolerance);

    // View page.
    QWidget* BuildViewPage();
    void AddViewPageHelp();
    void UpdateViewPage();
    // Applies the text of replication box k (+a, +b, +c, -a, -b, -c); an
    // unreadable or too small entry puts the stored count back.
    void CellRepChanged(int k);

    // Reduce page.
    QWidget* BuildReducePage();
    void UpdateReducePage();

    // Contents page: its share of binding, of a dimension change (fitted:
    // the first fit of a new periodic cell; grew: the dimension rose) and
    // of a tab change.
    QWidget* BuildContentsPage();
    void AddContentsPageHelp();
    void UpdateContentsPage();
    void BindContentsPage(CMolecule* molecule);
    void ContentsPageDimensionChanged(bool fitted, bool grew);
    void ContentsPageShown(int page);

    CPBCData m_ownPBCData;
    QPointer<CPBCData> m_pCurrentData;
    QPointer<CMolecule> m_pMolecule;
    bool m_built = false;
    bool m_firstPeriodic = true;
    bool m_shownOnce = false;

    QTabWidget* m_pPBCTabWidget = nullptr;
    QLabel* m_pTipLabel = nullptr;
    QPushButton* m_pOkayButton = nullptr;
    QPushButton* m_pHelpButton = nullptr;
    QPushButton* m_pUndoButton = nullptr;
    QPushButton* m_pRedoButton = nullptr;
    QToolButton* m_pWhatsThisButton = nullptr;

    // Symmetry page.
    TComboBox* m_pLatticeDimBox = nullptr;
    QStackedWidget* m_pLatticeSystemStack = nullptr;
    QLabel* m_pLatticeSystemLabel = nullptr;
    TComboBox* m_pLatticeSystemBox = nullptr;
    QCheckBox* m_pSymmEnabledBox = nullptr;
    QCheckBox* m_pAlwaysTrackBox = nullptr;
    RGroupBox* m_pCurrentGroupFrame = nullptr;
    QLabel* m_pCurrentGroupLabel = nullptr;
    QLabel* m_pConstrainToLabel = nullptr;
    TComboBox* m_pConstrainToBox = nullptr;
    TComboBox* m_pConstraintKindBox = nullptr;
    RGroupBox* m_pApproxGroupsFrame = nullptr;
    TComboBox* m_pToleranceBox = nullptr;
    TComboBox* m_pApproxGroupBox = nullptr;
    QPushButton* m_pSymmetrizeButton = nullptr;

    // Cell page.
    TComboBox* m_pCellChangeModeBox = nullptr;
    QCheckBox* m_pAddRemoveAtomsBox = nullptr;
    RInputField* m_pCellLengthField[3] = {nullptr, nullptr, nullptr};
    TComboBox* m_pScaleByBox[3] = {nullptr, nullptr, nullptr};
    RInputField* m_pCellAngleField[3] = {nullptr, nullptr, nullptr};
    QToolButton* m_pLockAngleButton[3] = {nullptr, nullptr, nullptr};
    TComboBox* m_pAngleChangeModeBox[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_pTrimButton = nullptr;
    QMenu* m_pTrimMenu = nullptr;
    QPushButton* m_pFitCellButton = nullptr;
    QPushButton* m_pCenterContentsButton = nullptr;
    QPushButton* m_pAlignAxesButton = nullptr;
    QPushButton* m_pSwitchAxesButton = nullptr;
    QMenu* m_pSwitchAxesMenu = nullptr;

    // Vertex placement frame.
    QPushButton* m_pPlaceTVButton = nullptr;
    TComboBox* m_pTVComponentBox = nullptr;
    TComboBox* m_pPlaceTVMovingBox = nullptr;
    TComboBox* m_pPlaceTVMethodBox = nullptr;
    QStackedWidget* m_pPlaceTVStack = nullptr;
    TComboBox* m_pPlaceTVLocationBox = nullptr;
    TComboBox* m_pPlaceTVCoordBox[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_pPlaceTVApplyButton = nullptr;

    // View page: replication boxes +a, +b, +c, -a, -b, -c.
    QSpinBox* m_pCellRepSpin[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    QPushButton* m_pCombineButton = nullptr;
    QCheckBox* m_pShowCellEdgesBox = nullptr;
    QCheckBox* m_pShowRepCellEdgesBox = nullptr;
    QCheckBox* m_pShowRepBoundaryAtomsBox = nullptr;
    QPushButton* m_pViewAlongButton = nullptr;
    QMenu* m_pViewAlongMenu = nullptr;
    TComboBox* m_pRepContentsViewBox = nullptr;
    TComboBox* m_pGeneralPositionsBox = nullptr;
    TComboBox* m_pViewAsymUnitBox = nullptr;
    TComboBox* m_pSpecialPositionsBox = nullptr;
    TComboBox* m_pViewSpecialPositionsBox = nullptr;

    // Reduce page.
    QSpinBox* m_pMillerIndexBox[3] = {nullptr, nullptr, nullptr};
    QSpinBox* m_pMillerMultipleBox[3] = {nullptr, nullptr, nullptr};
    QCheckBox* m_pHighlightReducedBox = nullptr;
    QPushButton* m_pReduceButton = nullptr;
    QMenu* m_pReduceMenu = nullptr;

    // Contents page.
    TComboBox* m_pInterCellChangeModeBox = nullptr;
    QPushButton* m_pBondsButton = nullptr;
    QMenu* m_pBondsMenu = nullptr;
    CAtomListEditor* m_pAtomListEditor = nullptr;
};

#endif
