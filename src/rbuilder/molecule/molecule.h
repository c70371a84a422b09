#ifndef VELORIX_RBUILDER_MOLECULE_MOLECULE_H
#define VELORIX_RBUILDER_MOLECULE_MOLECULE_H

#include "main/jobs/duvarjob.h"
#include "rbuilder/atoms/bond.h"
#include "utils/core/uniqueid.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class CAtom;
class CAtomList;
class CCleanData;
class CCleanDialog;
class CContour;
class CCube;
class CDuvarDialogData;
class CError;
class CFlexnudgerDialog;
class CGraphicView;
class CKDDManager;
class COrlexDialogData;
class CZDDManager;
class CMOData;
class CMODialog;
class CMOList;
class CModRedundant;
class CModRedDialog;
class CMolGroup;
class CMolecule;
class CPBCData;
class CPointGroupData;
class CResultData;
class CSelectDialog;
class CShowHideGroup;
class CSurface;
class QWidget;
struct CRepAtom;
struct CleanInfo;

// One undo entry: a free-standing snapshot of a molecule (no group, no view)
// and the copy flags it was taken with and is copied back with.
class CMoleculeUndo
{
public:
    CMoleculeUndo(std::unique_ptr<CMolecule> snapshot, int flags);
    ~CMoleculeUndo();

    CMolecule* Snapshot() const { return m_Snapshot.get(); }
    int Flags() const { return m_Flags; }

private:
    std::unique_ptr<CMolecule> m_Snapshot;
    int m_Flags;
};

// The document of one geometry: the atoms and bonds of a structure with
// everything the program keeps about it (undo history, builder action,
// point-group and cell data, orbitals, clean-up settings, redundant
// coordinates, engine job descriptions). A molecule group owns its
// molecules; tool windows follow one through its signals. Every change of
// the model goes through these operations and ends with Update(true), which
// records an undo snapshot of the state after the edit. GUI thread only.
//
// The implementation is spread over files by concern: molecule.cpp
// (lifecycle, accessors, status texts), moleculeedit.cpp (small edits),
// moleculereplica.cpp (replica atom numbers and measures),
// moleculeupdate.cpp (update and change notification), moleculeundo.cpp
// (copies and undo history), moleculeactions.cpp (builder action states),
// moleculesymmetry.cpp (symmetry steps), moleculetools.cpp (orbital data and
// tool windows), moleculejob.cpp (the engine job), moleculeresults.cpp
// (attached results), moleculeresiduebonds.cpp (residue bond repair),
// moleculebusy.cpp (the guard of long edits), moleculebonds.cpp (bond
// perception),
// moleculeclean.cpp (the geometry clean-up), moleculeorder.cpp (atom order),
// moleculeinvert.cpp (inversion), moleculebuildclicks.cpp (picks and build
// clicks), moleculefragmentfile.cpp, moleculehydrogens.cpp,
// moleculeresiduehydrogens.cpp, moleculecarboxyl.cpp and moleculemerge.cpp
// (building edits).
class CMolecule : public QObject
{
    Q_OBJECT

public:
    // Which parts a copy or an undo snapshot takes (CopyFrom).
    enum CopyFlag {
        CopyAtoms = 0x1,
        CopyPointGroup = 0x4,
        CopyCell = 0x8,
        CopyOrbitals = 0x40,
        CopyJobDescription = 0x100,
        CopyRedundantCoordinates = 0x200,
        CopyModifiedState = 0x800,
        UndoCopyFlags = 0xA4D,      // every undo snapshot
        StructureCopyFlags = 0x24D, // structure copies between molecules
        QuickJobCopyFlags = 0x3CD,  // the group copy made for a quick engine job
    };

    // The builder action modes (ActionMode) that other code names.
    enum ActionModeValue {
        NoAction = 0,
        DefaultAction = 1,
        BuildAction = 2,
        ModifyBondAction = 3,
        ModifyAngleAction = 4,
        ModifyDihedralAction = 5,
        InquireAction = 6,
        AddValenceAction = 7,
        DeleteAtomAction = 8,
        ConnectionEditorAction = 9,
        RedundantCoordinateAction = 10,
        InvertAction = 11,
        SetLayerAction = 12,
        ReadOnlyAction = 13,
        HotAtomAction = 14,
        ClickSelectionAction = 15,
        RubberBandSelectionAction = 16,
    };
    // The click kind (clickKind) of a plain left click, as the view sorts clicks.
    static constexpr int PlainLeftClick = 1;
    // The application-wide default mode that a request for mode 1 takes.
    static int DefaultActionMode;
    // Stores the default mode and switches every molecule to it at once.
    static void SetDefaultAction(int mode);

    CMolecule();
    ~CMolecule() override;
    CMolecule(const CMolecule&) = delete;
    CMolecule& operator=(const CMolecule&) = delete;

    // ---- Members (molecule.cpp); never null.
    CAtomList* GetAtomList() const { return m_AtomList.get(); }
    CAtomList* GetWorkAtomList() const { return m_WorkAtomList.get(); }
    CAtomList* GetSymmetryReferenceList() const { return m_SymmetryReferenceList.get(); }
    CPointGroupData* GetPointGroupData() const { return m_PointGroupData.get(); }
    CPBCData* GetPBCData() const { return m_PBCData.get(); }
    CCleanData* GetCleanData() const { return m_CleanData; }
    CModRedundant* GetModRedundant() const { return m_ModRedundant; }
    CKDDManager* GetKDDManager() const { return m_KDDManager; }
    // The molecule's tool windows, shown, hidden and raised together.
    CShowHideGroup* GetWindowGroup() const { return m_WindowGroup; }
    // The active engine job description (made on first use).
    CDuvarDialogData* GetDuvarDialogData() const;
    // The second engine's setup manager: none unless one was attached
    // (nothing in the program attaches one while that engine is off).
    CZDDManager* GetZDDManager() const { return m_ZDDManager; }
    // Takes the manager as a child pointing back here; a previous one is
    // deleted. Null detaches and deletes the current one.
    void SetZDDManager(CZDDManager* manager);
    // The active description the manager already holds; never makes one.
    COrlexDialogData* GetOrlexDialogData() const;
    const CBondDistanceFactors& GetBondDistanceFactors() const { return m_BondDistanceFactors; }
    const BRUtil_UniqueID& ID() const { return m_ID; }

    // Orbital data (null while there are none) (moleculetools.cpp).
    CMOData* GetMOData() const { return m_MOData; }
    bool HasMOs() const;
    // Replaces the orbital data by a copy of the source; null deletes them.
    void SetMOData(const CMOData* source);

    // Point-group options.
    bool PointGroupEnabled() const { return m_PointGroupEnabled; }
    void SetPointGroupEnabled(bool on) { m_PointGroupEnabled = on; }
    bool AlwaysTrackPointGroup() const { return m_AlwaysTrackPointGroup; }
    void SetAlwaysTrackPointGroup(bool on);
    bool IgnoreDummiesForPointGroup() const { return m_IgnoreDummies; }
    void SetIgnoreDummiesForPointGroup(bool on) { m_IgnoreDummies = on; }
    bool RebondAfterSymmetrize() const { return m_RebondAfterSymmetrize; }
    void SetRebondAfterSymmetrize(bool on) { m_RebondAfterSymmetrize = on; }
    bool AlwaysTrackPBCSymmetry() const { return m_AlwaysTrackSpaceGroup; }

    // ---- Group, captions and status texts (molecule.cpp)
    CMolGroup* Group() const { return m_Group; }
    void SetGroup(CMolGroup* group);
    QString CaptionPrefix() const;
    QPixmap Icon() const;
    QString SummaryText() const;
    QString StatusText() const { return m_StatusText; }
    // Posts a status message to the views: held (time-out 0 or less) or
    // passing (positive time-out, in ms). Nothing while a job or a clean-up
    // runs.
    void PostStatusMessage(const QString& text, int timeout);
    int ReferenceAtom() const { return m_ReferenceAtom; }
    bool ChangedSinceLoad() const { return m_ChangedSinceLoad; }
    void ClearChangedSinceLoad() { m_ChangedSinceLoad = false; }
    bool DuvarDialogDataChanged() const { return m_DuvarDialogDataChanged != 0; }

    // ---- Small edits (moleculeedit.cpp)
    // Appends the atom (taking it over), with addImages also its symmetry
    // images; marks the molecule modified without an update.
    void InsertAtom(CAtom* atom, bool addImages, bool connect);
    void AssignAtomList(const CAtomList* atoms, bool saveUndo);
    void MoveAtomTo(CAtom* atom, double x, double y, double z);
    // Moves the atom at list position from to position to; atoms that leave
    // the first three places get the optimisation flags of the coordinates
    // they gain. Marks the molecule modified; updates (with undo) only when
    // asked, and the update brings the Z-matrix rows in line with the new
    // order: a caller that makes several moves updates once at the end.
    // False, changing nothing, for equal or out-of-range positions.
    bool MoveAtom(int from, int to, bool update);
    void SetElement(CAtom* atom, int atomicNumber);
    void SetIsotopeMass(CAtom* atom, int isotopologue, double mass);
    void MirrorInvert();
    bool SetBond(int type, CAtom* a, CAtom* b, int cellA, int cellB, bool noImages);
    void RemoveBonds(bool inCell, bool crossCell, bool saveUndo);
    void ShowTools();
    void RaiseTools();
    void HideTools();
    // Shows again the tool windows that the window group hid; hides them
    // (ending a tool's modification when any was visible).
    void ShowDialogs();
    void HideDialogs();

    // ---- Replica atoms and measures (moleculereplica.cpp)
    bool IsValidReplicaAtomNumber(int n) const;
    int ReplicaCellOfAtomNumber(int n) const;
    int HomeAtomNumber(int n) const;
    double ReplicaDistance(const CRepAtom& pick1, const CRepAtom& pick2) const;
    double ReplicaAngle(const CAtom* a1, const CAtom* a2, const CAtom* a3, int cell1, int cell2, int cell3) const;
    double ReplicaDihedral(const CAtom* a1, const CAtom* a2, const CAtom* a3, const CAtom* a4, int cell1,
                           int cell2, int cell3, int cell4) const;
    double PairCoordinateValue(const CAtom* a1, const CAtom* a2, const CAtom* a3, const CAtom* a4, bool sum,
                               int cell1, int cell2, int cell3, int cell4) const;
    // Unit-cell tags and the measures of the property plots (moleculemeasure.cpp); HUGE_VAL for a missing atom.
    int UnitCellTag(int tag) const;
    double AtomDistance(const CAtom* a1, const CAtom* a2, int cell1, int cell2) const;
    double BondAngle(const CAtom* a1, const CAtom* a2, const CAtom* a3, int cell1, int cell2, int cell3) const;
    double DihedralAngle(const CAtom* a1, const CAtom* a2, const CAtom* a3, const CAtom* a4, int cell1, int cell2, int cell3, int cell4) const;

    // ---- Update and change notification (moleculeupdate.cpp)
    void Update(bool saveUndo);
    void UpdateViews(bool rebuild, bool fit);
    bool IsModified() const { return m_Modified != 0; }
    void SetModified(bool modified, bool emitUpdate);
    bool IsModifying() const { return m_Modifying; }
    void SetModifying(bool modifying, bool pass1, bool pass2);
    void UpdateStereochemistry(bool force);
    void RecountElectrons();
    int ElectronCount() const { return m_ElectronCount; }
    void CountLayerElectrons(int& all, int& medium, int& high, bool useOrbitals) const;
    // The nuclear-charge sums of the real system and of the medium and high
    // model systems (link atoms count for the model of their partner); with
    // useMO, orbitals of the high model replace its sum by their electrons.
    void LayerNuclearCharges(int& real, int& medium, int& high, bool useMO) const
    {
        CountLayerElectrons(real, medium, high, useMO);
    }
    double BoundingRadius() const { return m_BoundingRadius; }
    const double* BoundingCentre() const { return m_BoundingCentre; }

    // ---- Copies and undo history (moleculeundo.cpp)
    void CopyFrom(const CMolecule* source, int flags);
    void SaveUndo(int flags);
    // Step one snapshot back or forward; false when nothing was done (at an
    // end of the list, or while a long edit holds the molecule).
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    int UndoCount() const { return int(m_UndoList.size()); }
    int UndoIndex() const { return m_UndoIndex; }
    const CAtomList* UndoSnapshotAtoms(int n) const;

    // ---- Builder action states (moleculeactions.cpp)
    int CurrentActionMode() const { return m_ActionMode; }
    int CurrentActionState() const { return m_ActionState; }
    void SetAction(int mode, bool force);
    void SetActionState(int state);
    QString ActionModeName() const;
    QString ActionPrompt() const;
    void EndActiveTool();
    void UpdateResultsMode(bool raiseTools);
    void SetModRedAction(bool on);

    // ---- Atom order (moleculeorder.cpp)
    bool ReorderAtomsByBonding(int keepCount);
    bool ReorderHydrogensLast();
    void StandardizeZMatrix();
    void SwapAtoms(int first, int second, bool update);
    void SetRefAtom(int number);

    // ---- Inversion (moleculeinvert.cpp)
    void InvertAboutAtom(CAtom* centre);

    // ---- Fragment files (moleculefragmentfile.cpp)
    // Replaces the atoms by those of a fragment file; false (the molecule
    // unchanged, the error shown) when it cannot be opened or read.
    // substituteElement replaces element 0 when it is not 0.
    bool ReadFragmentFile(int substituteElement, const QString& fileName);

    // ---- Hydrogen addition (moleculehydrogens.cpp, moleculeresiduehydrogens.cpp)
    void AddValenceAtom(CAtom* atom, bool markForClean, bool cleanAfter);
    void SeparateCollinearTerminals(CAtom* atom);
    void AddHydrogensToAtom(CAtom* atom, int count, int domains, bool pdbNames, bool copySelections,
                            bool copyMarks);
    void AddHydrogens(bool residuePasses, bool saveUndo);
    // The template passes that AddHydrogens runs first when asked.
    void AddHydrogens_AA();
    void AddHydrogens_Sugar();

    // ---- Carboxyl group (moleculecarboxyl.cpp)
    void MakeCarboxyl(CAtom* carbon, bool pdbNames);

    // ---- Fragment merge (moleculemerge.cpp)
    // targetBondAtoms, bondTypes and previousOrders are parallel lists.
    void MergeFragment(CAtomList* fragmentAtoms, bool update, CAtom* hotAtom, QList<CAtom*>* targetBondAtoms,
                       QList<CBond::BondType>* bondTypes, bool optimizeDihedral, bool addHydrogens,
                       bool deleteValenceAtoms, bool deleteTerminals, double hotPreviousOrder,
                       QList<double>* previousOrders, bool cleanHot);

    // ---- Picking and the build clicks (moleculebuildclicks.cpp)
    // The atom under a window point of a view (z is not used).
    CRepAtom PickAtom(double x, double y, double z, CGraphicView* view);
    // Click handlers of the Add Valence and Invert About Atom modes; true
    // when the click was consumed.
    bool AddValenceClick(double x, double y, double z, int clickKind, CGraphicView* view);
    bool InvertClick(double x, double y, double z, int clickKind, CGraphicView* view);

    // ---- Symmetry steps (moleculesymmetry.cpp): inert while symmetry is off.
    void ApplyPointGroupConstraints();
    void ApplySpaceGroupConstraints();
    void UpdatePointGroup(bool detect, bool approximate, bool quick);
    void UpdateSpaceGroup(bool detect, bool approximate, bool quick);
    void SaveSymmetryReference(bool force);
    // Empties the reference at the end of an edit. The form with atoms is
    // for an edit that names every atom it moved since its save: while a
    // command holds the reference, only their entries are brought up to date.
    void ClearSymmetryReference();
    void ClearSymmetryReference(const std::vector<CAtom*>& moved);
    // A command that moves many atoms by one edit after another (an atom
    // list edit over many rows) holds the symmetry reference while it runs
    // (CSymmetryReferenceHold): between its edits the reference stays, so
    // that each save costs what the edits before it moved rather than a copy
    // of every atom; it is emptied when the last hold ends. Meanwhile atoms
    // are to move only through the molecule's edits.
    void HoldSymmetryReference();
    void ReleaseSymmetryReference();
    // Adds the point-group, then the space-group images of an atom.
    void AddPointGroupImages(CAtom* atom, bool connect);
    void AddSpaceGroupImages(CAtom* atom, bool connect);
    // Makes the same bond change between the images of the pair.
    void SetPointGroupImageBonds(int type, CAtom* a, CAtom* b, int cellA, int cellB);
    void SetSpaceGroupImageBonds(int type, CAtom* a, CAtom* b, int cellA, int cellB);
    // The atom that a symmetry image was made from (the atom itself when
    // none); and whether element changes propagate over the images.
    CAtom* PointGroupSource(CAtom* atom) const;
    CAtom* SpaceGroupSource(CAtom* atom) const;
    bool PointGroupPropagates(const CAtom* atom) const;
    bool SpaceGroupPropagates() const;
    // Point-group state and symmetrisation (moleculesymmetrize.cpp); the
    // plain stores above serve copies, these refresh and report.
    QString SymmetryStatusText() const;
    void SetPointGroupSymmetry(bool on);
    void SetIgnoreDummyAtoms(bool on);
    void SetRebondAfterSymmetrizing(bool on);
    void SetPointGroupData(const CPointGroupData* source);
    void SymmetrizePointGroup();
    void SymmetrizeAtoms(bool useDefaultTolerance);
    void ClearPointGroupSources();
    // The space-group half (moleculespacegroup.cpp, moleculespacegroupimages.cpp):
    // a chosen group above the trivial one, the same with its record (in force),
    // and the summary of the cell's groups.
    bool SpaceGroupChosen() const;
    bool SpaceGroupInForce() const;
    QString SpaceGroupStatusText() const;
    void SetAlwaysTrackSpaceGroup(bool on);
    void SymmetrizeSpaceGroup();
    void SymmetrizeCellAtoms(bool useDefaultTolerance);
    void ClearSpaceGroupSources();

    // ---- The engine job (moleculejob.cpp)
    // Starts an engine job on the molecule's own engine input file; true
    // when it started.
    bool SubmitJob(const QString& jobName);
    // With kill false lets go of the running job, which runs on.
    void DetachJob(bool kill);
    void KillJob();
    bool JobStatusText(QString& text) const;
    bool HasJob() const { return m_RunningJob != nullptr; }
    CDuvarJob* RunningJob() const { return m_RunningJob.data(); }

    // ---- Attached results (moleculeresults.cpp)
    // The result read from a file that this geometry shows, and the result
    // whose orbitals were loaded from another file; both owned, may be null.
    CResultData* ResultData() const { return m_ResultData.get(); }
    CResultData* OrbitalSource() const { return m_OrbitalSource.get(); }
    // Takes over the result: its geometry and cell, bonds, hydrogens, job
    // description, orbitals and redundant coordinates, with a fresh undo
    // history. Null only drops the present result. deleteOld deletes the
    // result replaced, else its owner keeps it.
    void SetResultData(CResultData* result, bool keepBonds, bool deleteOld);
    void SetOrbitalSource(CResultData* result, bool takeGeometry);
    // After a save: reads the saved file back and makes its structures the
    // files of the group's molecules (structure i to molecule i when the
    // counts agree, else the first to this molecule only), so that names and
    // captions refer to it. The molecules keep their atoms, bonds, cell and
    // everything else, as the file may hold less (open valences are written
    // as hydrogen, a Mol file has no cell), unless takeContents is set: a file
    // the user changed in the editor after saving is taken as it is. Nothing
    // happens when the file yields no structure.
    void AdoptSavedFile(const QString& fileName, int fileType, bool takeContents);
    // The orbital data from the orbital lists of a result (null drops them).
    void SetMODataFromSource(const CMOList* alpha, const CMOList* beta);
    void PushSetupToOrbitals(); // charge, spin and active space of the setup into the orbitals
    void SelectSetupActiveSpace(); // the setup's CAS space on freshly assigned orbitals
    // The cell becomes a copy of source (a fresh cell for null).
    void SetPBCData(const CPBCData* source);
    // The client identities whose atom marks the views draw for this
    // molecule; false when there are none.
    bool MarkClients(std::vector<BRUtil_UniqueID>& clients) const;

    // ---- Residue bond repair (moleculeresiduebonds.cpp)
    void FixAminoAcidBonds();
    void FixNucleotideBonds();

    // ---- Bond perception (moleculebonds.cpp)
    // Recomputes bonds from the atom positions: with replace the kinds
    // recomputed are removed first and every atom is searched, else only
    // atoms still waiting for bonds; inCell bonds within the cell, interCell
    // bonds to the periodic images of a cell of dimension 1 to 3;
    // residueBonds lets atoms of one PDB residue bond a little farther.
    void UpdateBonds(bool replace, bool inCell, bool interCell, bool saveUndo, bool residueBonds);

    // ---- Geometry clean-up (moleculeclean.cpp)
    // Minimises the clean-up force field over every atom (allAtoms) or the
    // atoms carrying the clean-up mark, with the settings data (the
    // molecule's own when null); interactive runs redraw the views, can be
    // cancelled and end with an undo step. True when cancelled; failed
    // (may be null) tells a run that could not get its memory and changed
    // nothing, which has been reported to the user.
    bool Clean(bool allAtoms, bool interactive, CCleanData* data, bool* failed = nullptr);
    // The force field's energy at the coordinates of the running clean-up's
    // movable atoms, and its gradient when asked.
    double CleanEnergy(const double* coordinates, double* gradient, int viewUpdateCycle);
    // The Clean command: all atoms, interactive, restored on cancel, with
    // its status texts.
    void CleanStructure();
    // After a fragment was read with a substitute element of this number.
    void CleanFragment(int atomicNumber);
    // After an atom got new terminal neighbours: only those move.
    void CleanTerminalNeighbours(CAtom* atom);

    // ---- Clean-up run flag
    bool MinimisationRunning() const { return m_MinimisationRunning; }
    void SetMinimisationRunning(bool running) { m_MinimisationRunning = running; }
    // Asks a running interactive clean-up (one that marked the molecule as
    // being modified) to stop; gets through also while the molecule is busy.
    void CancelClean()
    {
        if (m_MinimisationRunning && m_Modifying)
            m_MinimisationRunning = false;
    }

    // ---- The guard of long edits (moleculebusy.cpp)
    // While a long edit (one that lets the event loop run, such as a
    // clean-up or hydrogen addition) holds atom pointers, the molecule is
    // busy: undo and redo are refused, and deletion waits until it ends.
    bool IsBusy() const { return m_BusyDepth > 0; }
    // Deletes the molecule now, or when the last long edit ends.
    void DeleteWhenIdle();
    bool DeletionPending() const { return m_DeletionPending; }

    // Turns a periodic structure into the standard cell orientation
    // (moleculecellaxes.cpp).
    void AlignCellAxes();
    // Inserts copies of the list's atoms and bonds (moleculeinsert.cpp); with
    // shift they start 3 Angstrom beyond the molecule along x; with update
    // the molecule ends with an update and an undo snapshot.
    void InsertAtomList(const CAtomList* atoms, bool shift, bool update);

    // ---- Ray pick, rubber band and Inquire (moleculepick.cpp); view may be null.
    CRepAtom PickAtomOnRay(CGraphicView* view, const double* origin, const double* direction);
    QList<CRepAtom> AtomsInRubberBand(CGraphicView* view, const double* c1, const double* c2, const double* c3,
                                      const double* c4, const double* direction);
    bool Inquire(double x, double y, double z, int clickKind, CGraphicView* view);
    // ---- Click dispatch and placement of a dropped atom list (moleculeclick.cpp)
    bool HandleClick(double x, double y, double z, int clickKind, CGraphicView* view, bool fragmentFlag);
    bool PlaceFragment(double x, double y, double z, int clickKind, CGraphicView* view, const CAtomList* fragmentAtoms);
    void SymmetryEquivalentTargets(CAtom* target, std::vector<CAtom*>& targets) const;
    // Atom deletion (moleculedelete.cpp); deleted receives the removed atoms' addresses, never to be followed.
    bool DeleteAtomClick(double x, double y, double z, int clickKind, CGraphicView* view);
    void DeleteAtomWithImages(CAtom* atom, bool replaceWithValences, QList<CAtom*>* deleted = nullptr);
    CAtom* DeleteAtom(CAtom* atom, bool replaceWithValences, QList<CAtom*>* deleted = nullptr);
    // Point-group orientation (moleculepointgroup.cpp).
    int FindPointGroup(double tolerance, int weighting);
    void OrientToPointGroupFrame(double tolerance, int weighting);
    // ---- The layer selection tool (moleculelayerselect.cpp); its window (moleculetools.cpp).
    void OpenSelectDialog();
    CSelectDialog* SelectDialog() const;
    void BeginLayerSelection();
    bool LayerSelectionClick(double x, double y, double z, int clickKind, CGraphicView* view);
    void ExpandLayerSelection(int value, int mode);
    void ClearExpandedSelection();
    void SelectLayerAtoms(int layer);
    void SelectAllAtoms();
    void ClearLayerSelection();
    void SelectResidueAtoms(const QString& residue, const QString& chain, int number);
    void ApplyLayer(int layer);
    void EndLayerSelection();
    void CancelLayerSelection();
    bool HasPendingLayerChanges(int layer) const;
    // Periodic cell edits (moleculecellclick.cpp, moleculecellcontents.cpp, moleculecellbonds.cpp).
    static bool IsCellVertexModeValid(int mode, int latticeDimension);
    bool PlaceCellVertexOnAtom(double x, double y, double z, int clickKind, CGraphicView* view);
    bool PlaceCellVertexBetweenAtoms(double x, double y, double z, int clickKind, CGraphicView* view);
    bool PlaceCellVertexAtPoint(double x, double y, double z, int clickKind, CGraphicView* view);
    // Places vertex type at point, or moves the whole cell there; restartMode > 0 restarts that mode once the cell changed or was refused. False when refused.
    bool PlaceCellVertex(int type, const double* point, int restartMode);
    bool AdjustCellContents(int mode);
    bool TrimCellContents(unsigned mode);
    void ConvertCellBonds(const CPBCData& oldCell);
    // The window point at mid depth of a view in model space; false without a GL view. Tests put their own in place.
    using WindowPointUnprojector = bool (*)(CGraphicView* view, double x, double y, double* point);
    static WindowPointUnprojector SetCellPointUnprojector(WindowPointUnprojector unprojector);
    // The redundant-coordinate editor kept by the molecule, and its clicks (moleculemodredclick.cpp).
    CModRedDialog* ModRedDialog() const;
    void SetModRedDialog(CModRedDialog* dialog);
    bool ModRedClick(double x, double y, double z, int clickKind, CGraphicView* view);
    // ---- Cubes, surfaces and contours (moleculecubes.cpp). The lists own their entries; every change renews the
    // surfaces dialogs of the molecule's views. resultsOnly refuses (false) unless KeepsResultSurfaces().
    const std::vector<std::unique_ptr<CCube>>& Cubes() const { return m_Cubes; }
    const std::vector<std::unique_ptr<CSurface>>& Surfaces() const { return m_Surfaces; }
    const std::vector<std::unique_ptr<CContour>>& Contours() const { return m_Contours; }
    // True when the result data can make surfaces and no orbitals came from another file.
    bool KeepsResultSurfaces() const;
    bool AddCubes(CCube* cube, bool resultsOnly);
    void RemoveCube(CCube* cube);
    CCube* CubeForMO(int number) const;
    bool AddSurface(CSurface* surface, bool resultsOnly);
    void RemoveSurface(CSurface* surface);
    CSurface* FindMOSurface(int number, double isoValue) const;
    bool AddContour(CContour* contour, bool resultsOnly);
    void RemoveContour(CContour* contour);
    // The surfaces dialogs' remembered entry of each list: the first entry until one is remembered, none for an
    // empty list. An entry that is not listed is not remembered; when the remembered entry leaves its list the
    // memory moves to the entry that followed it (the new last one when it was last), so it never points to a
    // removed object.
    CCube* CubeCursor() const;
    CSurface* SurfaceCursor() const;
    CContour* ContourCursor() const;
    void SetCubeCursor(const CCube* cube);
    void SetSurfaceCursor(const CSurface* surface);
    void SetContourCursor(const CContour* contour);
    // ---- The orbital, redundant-coordinate and clean-up settings windows (moleculetoolwindows.cpp): made on first
    // use, shown beside the molecule's view in its window group.
    void OpenMODialog();
    void OpenModRedDialog();
    CMODialog* MODialog() const;
    // "Clean Function Setup" of this molecule; later calls show the same window again.
    void ShowCleanDialog();
    CCleanDialog* CleanDialog() const;
    // ---- Bond length, bond angle and dihedral changes (moleculebondlength.cpp, moleculebondangle.cpp,
    // moleculedihedral.cpp): null on success, else the refusal, with the atoms as they were.
    std::unique_ptr<CError> ChangeBondLength(double length, const CRepAtom& pick1, const CRepAtom& pick2, int code1, int code2, bool commit);
    std::unique_ptr<CError> ChangeBondAngle(double degrees, const CRepAtom& pick1, const CRepAtom& pick2, const CRepAtom& pick3, int code1, int code2, int code3, const double* axis, bool commit);
    std::unique_ptr<CError> ChangeDihedral(double degrees, const CRepAtom& pick1, const CRepAtom& pick2, const CRepAtom& pick3, const CRepAtom& pick4, int code1, int code4, bool commit);
    // ---- The Modify Bond, Angle and Dihedral clicks (moleculemodify.cpp) and their slider (moleculeflexnudger.cpp).
    bool ModifyBondClick(double x, double y, double z, int clickKind, CGraphicView* view);
    bool ModifyAngleClick(double x, double y, double z, int clickKind, CGraphicView* view);
    bool ModifyDihedralClick(double x, double y, double z, int clickKind, CGraphicView* view);
    void OpenFlexnudger(int kind, int value1, int value2, double low, double high, double current, CGraphicView* view);
    // kind 0 live change (HUGE_VAL: the bond type changed), 1 OK, 2 Cancel.
    void ApplyFlexnudgerValue(double value, int kind);
    CFlexnudgerDialog* Flexnudger() const;
    // The atoms of the current undo step's snapshot, for edits that must survive undo and redo (moleculeundosnapshot.cpp).
    CAtomList* CurrentUndoSnapshotAtoms();

signals:
    void signalUpdate(CMolecule* molecule);
    void SignalModified();
    void ModifyingSignal(bool modifying, bool readOnly, bool pass1, bool pass2);
    void message(const QString& text);
    void message(const QString& text, int timeout);
    void actionMessage(const QString& text);
    void nextStepMessage(const QString& text);
    void currentActionChanged();
    void electronCountChanged();
    void symmMessage(const QString& text);
    // Emitted when the last long edit ends.
    void BusyEnded();

public slots:
    void DefaultActionChanged();
    void DuvarDialogDataChangedSlot();
    void OrlexDialogDataChangedSlot();
    void MODataChangedSlot();
    void ModRedSetScanSlot();
    void KorvaneJobDoneSlot(CDuvarJob* job, int status);
    void ResultFileRenamedSlot(const QString& oldName, const QString& newName);
    void ActivateGroupSlot();
    void SelectDialogDestroyedSlot();
    void ModRedDialogDestroyedSlot();
    void MODialogDestroyedSlot();
    // Takes the cube and every cube chained behind it (moleculecubes.cpp).
    void AddCubeSlot(CCube* cube);
    void FlexnudgerAdjustedSlot(double value);
    void FlexnudgerBondTypeChangedSlot();
    void FlexnudgerOKSlot();
    void FlexnudgerCancelSlot();

protected:
    // Defers a deleteLater() that arrives while the molecule is busy.
    bool event(QEvent* event) override;

private:
    friend class CMoleculeBusyGuard;

    // Steps 1 to 3, 5 and 6 of SetModified(true, false), for the edits that
    // mark the molecule themselves.
    void MarkModified();
    void RefreshMainWindowActions() const;
    bool IsActiveMolecule() const;
    void ComputeBoundingSphere();
    void RunAtomListAnalysis();
    // UpdateBonds; the update after a change runs only with refresh (the
    // modified mark is set in any case). True when any bond changed.
    bool RebondAtoms(bool replace, bool inCell, bool interCell, bool saveUndo, bool residueBonds, bool refresh);
    void EnterBusy();
    void LeaveBusy();
    void ForgetToolWindow(QPointer<QWidget>& window);
    // Clean with, when movable is given, just those atoms movable in place
    // of the marked ones (allAtoms then unused).
    bool RunClean(bool allAtoms, const std::vector<CAtom*>* movable, bool interactive, CCleanData* data, bool* failed);
    std::unique_ptr<CError> ChangeIntercellBondLength(double length, const CRepAtom& pick1, const CRepAtom& pick2, bool commit);
    // Appends the atoms it turns or moves to moved.
    void RotateAngleEnd(const CRepAtom& end, const CRepAtom& vertex, const CRepAtom& other, int code, double angle,
                        const double* axis, std::vector<CAtom*>& moved);
    void RestoreSavedAtoms();
    // Makes the record the molecule's result (the record's reader hands it
    // over and counts this molecule); the record replaced is deleted when
    // deleteOld is set, else its owner keeps it.
    void AttachResultRecord(CResultData* result, bool deleteOld);

    std::unique_ptr<CAtomList> m_AtomList;
    std::unique_ptr<CAtomList> m_WorkAtomList;
    std::unique_ptr<CAtomList> m_SymmetryReferenceList;
    // Holds of the reference by commands; while held, whether the reference
    // list is the atoms as they are (kept up to date by each edit's clear).
    int m_SymmetryReferenceHolds = 0;
    bool m_SymmetryReferenceCurrent = false;
    std::vector<std::unique_ptr<CMoleculeUndo>> m_UndoList;
    int m_UndoIndex = -1;
    int m_ActionMode = 1;
    int m_ActionState = 0;
    std::unique_ptr<CPointGroupData> m_PointGroupData;
    bool m_PointGroupEnabled = false;
    bool m_AlwaysTrackPointGroup = false;
    bool m_IgnoreDummies = false;
    bool m_RebondAfterSymmetrize = false;
    std::unique_ptr<CPBCData> m_PBCData;
    bool m_AlwaysTrackSpaceGroup = true;
    CCleanData* m_CleanData = nullptr; // child
    bool m_MinimisationRunning = false;
    CleanInfo* m_CleanInfo = nullptr; // the running clean-up's force field, not owned
    QPointer<QWidget> m_CleanDialog;
    QPointer<QWidget> m_MODialog;
    CMOData* m_MOData = nullptr; // owned
    QPointer<QWidget> m_SelectDialog;
    CAtom* m_LayerCentreAtom = nullptr; // not owned
    int m_LayerExpansion = 1;
    bool m_LayersChanged = false;
    QPointer<QWidget> m_ModRedDialog;
    CModRedundant* m_ModRedundant = nullptr;  // child
    CShowHideGroup* m_WindowGroup = nullptr;  // child
    CKDDManager* m_KDDManager = nullptr;      // child
    CZDDManager* m_ZDDManager = nullptr;      // child; not carried by copies
    QPointer<CDuvarJob> m_RunningJob;         // not owned
    std::unique_ptr<CResultData> m_ResultData;
    std::unique_ptr<CResultData> m_OrbitalSource;
    CMolGroup* m_Group = nullptr;             // not owned
    QPointer<QWidget> m_FlexnudgerDialog;
    CBondDistanceFactors m_BondDistanceFactors;
    int m_Modified = 0;
    double m_BoundingRadius = 0.0;
    double m_BoundingCentre[3] = { 0.0, 0.0, 0.0 };
    int m_ElectronCount = 0;
    bool m_StereochemistryShown = false;
    bool m_Modifying = false;
    int m_ReferenceAtom = 0;
    bool m_ChangedSinceLoad = true;
    int m_DuvarDialogDataChanged = 0;
    QString m_StatusText;
    BRUtil_UniqueID m_ID{ true };
    int m_BusyDepth = 0;
    bool m_EndingBusy = false; // BusyEnded is going out
    bool m_DeletionPending = false;
    std::vector<std::unique_ptr<CCube>> m_Cubes;
    std::vector<std::unique_ptr<CSurface>> m_Surfaces;
    std::vector<std::unique_ptr<CContour>> m_Contours;
    // Positions of the remembered entries in the lists above; -1 for the first entry.
    int m_CubeCursor = -1;
    int m_SurfaceCursor = -1;
    int m_ContourCursor = -1;
    bool m_UndoSnapshot = false; // an undo entry's copy: keeps its orbitals as they were
};

// Holds a molecule's symmetry reference for the length of a command that
// moves many atoms one edit after another (CMolecule::HoldSymmetryReference).
class CSymmetryReferenceHold
{
public:
    explicit CSymmetryReferenceHold(CMolecule* molecule);
    ~CSymmetryReferenceHold();
    CSymmetryReferenceHold(const CSymmetryReferenceHold&) = delete;
    CSymmetryReferenceHold& operator=(const CSymmetryReferenceHold&) = delete;

private:
    QPointer<CMolecule> m_Molecule;
};

// Marks a molecule busy for the length of a long edit (one that processes
// events while it holds atom pointers). Nested guards count; when the last
// one ends, a deletion asked for meanwhile runs from the event loop.
class CMoleculeBusyGuard
{
public:
    explicit CMoleculeBusyGuard(CMolecule* molecule);
    ~CMoleculeBusyGuard();
    CMoleculeBusyGuard(const CMoleculeBusyGuard&) = delete;
    CMoleculeBusyGuard& operator=(const CMoleculeBusyGuard&) = delete;

private:
    QPointer<CMolecule> m_Molecule;
};

#endif
