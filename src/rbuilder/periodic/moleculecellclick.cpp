// Placing a vertex of the periodic cell with the mouse: on an atom, midway
// between two atoms, or at a point of the view. After the cell changed, the
// contents follow it as the cell editor's contents mode says.

#include "rbuilder/molecule/molecule.h"

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/beep.h"
#include "utils/core/messagebox.h"

#include <QPointer>
#include <QString>

namespace {

// Turns a mouse click into a new place for one vertex of the periodic cell. The click handlers
// find the point in different ways, but each checks the action mode against the lattice dimension,
// saves the reference cell and then hands the point to PlaceCellVertex. That method shifts or
// reshapes the cell, undoes a refused shape, and after a success has AdjustCellContents bring the
// atoms along before it saves the undo state. Picking between two atoms takes two clicks, so its
// progress is held in the action state and in the atom list's replica picks.
constexpr int FirstOnAtomMode = 17;
constexpr int FirstBetweenAtomsMode = 25;
constexpr int FirstGeneralMode = 33;
constexpr int LastGeneralMode = 40;
// The two ranges lie eight apart without overlapping, so adding 8 to a first-pick state gives its
// second-pick partner: 38 becomes 46.
constexpr int FirstPickStates[2] = {37, 44};
constexpr int SecondPickStates[2] = {45, 52};
constexpr double PointDepth = 0.5;

bool UnprojectInGLView(CGraphicView* view, double x, double y, double* point)
{
    CGLViewWidget* glView = view ? view->CurrentGLView() : nullptr;
    if (!glView)
        return false;
    // A click has no depth of its own, so the point is taken at a fixed window depth, halfway
    // through OpenGL's default range of 0 to 1.
    const double window[3] = {x, y, PointDepth};
    glView->Unproject(window, point);
    return true;
}

// Returns a reference to the function-local static, so SetCellPointUnprojector can replace the
// function by assigning through it.
CMolecule::WindowPointUnprojector& PointUnprojector()
{
    static CMolecule::WindowPointUnprojector unprojector = &UnprojectInGLView;
    return unprojector;
}

void ShowCellPickNumber(CAtomList* atoms, CAtom* atom, int number)
{
    CAtomMarkMap marks = atom->GetMarks();
    marks.SetPickNumberShown(true, atoms->ClientID());
    marks.SetPickNumber(number, atoms->ClientID());
    atom->SetMarks(marks);
}

// The image of a picked atom in its replica cell.
void PickPosition(const CPBCData* cell, const CRepAtom& pick, double* point)
{
    double shift[3];
    cell->ReplicaTranslation(pick.replica, shift, false);
    for (int k = 0; k < 3; ++k)
        point[k] = pick.atom->Position()[k] + shift[k];
}

} // namespace

// Passing null brings back the OpenGL default, so the stored pointer is never null when a click
// calls it. The previous function is returned so that a caller can put it back later.
CMolecule::WindowPointUnprojector CMolecule::SetCellPointUnprojector(WindowPointUnprojector unprojector)
{
    WindowPointUnprojector previous = PointUnprojector();
    PointUnprojector() = unprojector ? unprojector : &UnprojectInGLView;
    return previous;
}

bool CMolecule::IsCellVertexModeValid(int mode, int latticeDimension)
{
    if (mode < FirstOnAtomMode || mode > LastGeneralMode)
        return false;
    // Within each family of eight the vertices run O, a, b, c, ab, ac, bc, abc.
    const int type = (mode - FirstOnAtomMode) % 8 + CPBCVert::O;
    // Only vertices spanned by existing lattice vectors are allowed. Mode 28 gives (28 - 17) % 8 =
    // 3, vertex c, which is refused in two dimensions; mode 29 gives 4, vertex ab, which is
    // accepted there.
    switch (latticeDimension) {
    case 1: return type == CPBCVert::O || type == CPBCVert::A;
    case 2: return type == CPBCVert::O || type == CPBCVert::A || type == CPBCVert::B || type == CPBCVert::AB;
    case 3: return true;
    default: return false;
    }
}

// Returns true only if the cell was changed. The caller must have saved the reference cell
// beforehand, because AdjustCellContents compares the new cell with the saved one.
bool CMolecule::PlaceCellVertex(int type, const double* point, int restartMode)
{
    CPBCData* cell = GetPBCData();
    bool placed = false;
    if (cell->MoveWholeCell()) {
        if (const CPBCVert* vertex = cell->VertexOfType(type)) {
            // The whole cell shifts by the difference between target and vertex: a vertex at x = 1
            // sent to x = 3 moves the cell by 2 along x.
            cell->TranslateCell(point[0] - vertex->Pos()[0], point[1] - vertex->Pos()[1], point[2] - vertex->Pos()[2],
                                true, true);
            placed = true;
        }
    } else {
        const CPBCData before(*cell);
        if (cell->PlaceTV(type, point[0], point[1], point[2], true, true)) {
            placed = true;
        } else {
            // Also a placement that spans no cell at all goes back whole.
            // The molecule may be closed while the report waits, and its
            // cell with it.
            const QPointer<CMolecule> self(this);
            report_error_mb(QStringLiteral("Changing Cell Vertex"),
                            QStringLiteral("The lattice vectors do not correspond to a right-handed system!  "
                                           "Cancelling last change."));
            // Once the molecule is gone, cell and every member are gone too, so nothing below may
            // run.
            if (!self)
                return false;
            cell->CopyFrom(before);
            cell->UpdateCell(0, true);
        }
    }
    // Runs before the result is looked at, so a refused placement restarts the mode as well; 0
    // leaves the action alone.
    if (restartMode > 0)
        SetAction(restartMode, false);
    if (!placed) {
        Update(false);
        return false;
    }
    // For contents modes other than 1 and 2 this does nothing and the atoms stay put. The undo
    // state is saved last, after the contents have followed the cell.
    AdjustCellContents(cell->CellChangeContentsMode());
    Update(false);
    SaveUndo(UndoCopyFlags);
    return true;
}

// The result tells whether the click was consumed, not whether a vertex moved: false is returned
// only for other click kinds, true even when no atom was hit or the placement was refused.
bool CMolecule::PlaceCellVertexOnAtom(double x, double y, double z, int clickKind, CGraphicView* view)
{
    if (clickKind != PlainLeftClick)
        return false;
    const int mode = CurrentActionMode();
    CPBCData* cell = GetPBCData();
    if (!IsCellVertexModeValid(mode, cell->LatticeDimension())) {
        SetAction(DefaultAction, false);
        return true;
    }
    const CRepAtom pick = PickAtom(x, y, z, view);
    if (!pick.atom)
        return true;
    double point[3];
    PickPosition(cell, pick, point);
    cell->SaveReferenceCell();
    PlaceCellVertex(mode - FirstOnAtomMode + CPBCVert::O, point, 0);
    return true;
}

bool CMolecule::PlaceCellVertexBetweenAtoms(double x, double y, double z, int clickKind, CGraphicView* view)
{
    if (clickKind != PlainLeftClick)
        return false;
    const int mode = CurrentActionMode();
    CPBCData* cell = GetPBCData();
    if (!IsCellVertexModeValid(mode, cell->LatticeDimension())) {
        SetAction(DefaultAction, false);
        return true;
    }
    CAtomList* atoms = GetAtomList();
    const int state = CurrentActionState();
    // First pick: the atom is stored and numbered 1, and the state moves on to wait for the
    // second. A miss only beeps, leaving the state for another try.
    if (state >= FirstPickStates[0] && state <= FirstPickStates[1]) {
        const CRepAtom pick = PickAtom(x, y, z, view);
        if (!pick.atom) {
            Beep();
        } else {
            atoms->AddRepAtom(pick);
            ShowCellPickNumber(atoms, pick.atom, 1);
            SetActionState(state + 8);
        }
    } else if (state >= SecondPickStates[0] && state <= SecondPickStates[1] && !atoms->RepAtoms().isEmpty()) {
        // Held by value, so it stays usable after AddRepAtom below changes the list it came from.
        const CRepAtom first = atoms->RepAtoms().first();
        const CRepAtom pick = PickAtom(x, y, z, view);
        // The same atom in another replica cell is a valid partner, giving the midpoint between an
        // atom and its own periodic image; only the identical pick is refused.
        if (!pick.atom || (pick.atom == first.atom && pick.replica == first.replica)) {
            Beep();
        } else {
            cell->SaveReferenceCell();
            atoms->AddRepAtom(pick);
            ShowCellPickNumber(atoms, pick.atom, 2);
            double p1[3], p2[3], point[3];
            PickPosition(cell, first, p1);
            PickPosition(cell, pick, p2);
            for (int k = 0; k < 3; ++k)
                point[k] = 0.5 * (p1[k] + p2[k]);
            // The mode starts again for the next pair, also when the
            // placement is refused.
            const QPointer<CMolecule> self(this);
            PlaceCellVertex(mode - FirstBetweenAtomsMode + CPBCVert::O, point, mode);
            // The views belong to a molecule that no longer exists, so the update below must be
            // skipped.
            if (!self)
                return true;
        }
    } else {
        // Reached when the state fits neither pick, or when a second pick is due but the first is
        // no longer in the list; the pair starts over.
        Beep();
        SetAction(mode, false);
    }
    UpdateViews(false, false);
    return true;
}

bool CMolecule::PlaceCellVertexAtPoint(double x, double y, double, int clickKind, CGraphicView* view)
{
    if (clickKind != PlainLeftClick)
        return false;
    double point[3];
    // Without a current OpenGL view, point is never filled in, so the click is consumed before
    // anything reads it.
    if (!PointUnprojector()(view, x, y, point))
        return true;
    const int mode = CurrentActionMode();
    CPBCData* cell = GetPBCData();
    if (!IsCellVertexModeValid(mode, cell->LatticeDimension())) {
        SetAction(DefaultAction, false);
        return true;
    }
    cell->SaveReferenceCell();
    PlaceCellVertex(mode - FirstGeneralMode + CPBCVert::O, point, 0);
    return true;
}
