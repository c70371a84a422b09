// The molecule view's answer to the mouse, the wheel and the keys: drags
// that turn, zoom and move the view (or, with Alt, the atoms of one
// fragment), clicks handed to the molecule's builder mode, hover texts, and
// the keyboard shortcuts. Button states are the codes of ButtonStateFlags,
// so that the tables of drag states read as the user's gestures.

#include "graphics/view/glviewwidget.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/math/mathutil.h"
#include "utils/widgets/listview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QWheelEvent>

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// A drag of 120 pixels turns the view by 90 degrees.
constexpr double DegreesPerPixel = 0.75;
constexpr int HoverTextTimeout = 3000;
constexpr int RotationAndTranslation = 1; // transform mode of CAtom::ApplyMatrix
// The turns below are meant about the window's own axes (x to the right, y
// down, z into the screen). Rotate takes a window axis the other way round,
// so they are made by the opposite angle: the molecule follows the mouse,
// and an arrow key turns it as a drag the same way does.
constexpr double WindowTurn = -1.0;

// The click kinds of the builder: 1 left, 2 middle or Shift+left, 3 right,
// 4 Shift+right, 0 anything else.
int ClickKind(int state)
{
    // The match is exact: a click with Ctrl or Alt, or with two buttons down, gives 0. The F latch
    // does not show up here; HandleClick passes it on separately.
    switch (state) {
    case LeftButtonCode: return 1;
    case MidButtonCode:
    case ShiftCode | LeftButtonCode: return 2;
    case RightButtonCode: return 3;
    case ShiftCode | RightButtonCode: return 4;
    default: return 0;
    }
}

bool IsArrowKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

} // namespace

// Returns whether the molecule made use of the click, which decides in ReleaseHandshake whether a
// context menu may follow.
bool CGLViewWidget::HandleClick(int x, int y, int buttonState)
{
    CMolecule* m = molecule.data();
    if (!m || !graphicView)
        return false;
    // A click can arrive while an earlier one is still being handled, for instance from a nested
    // event loop. It is refused with a beep rather than entering the builder twice.
    if (inClick) {
        Beep();
        return false;
    }
    // The view may be destroyed while the click is handled. The guard keeps inClick from being
    // written into a deleted widget, and mouseReleaseEvent makes the same check after this call.
    QPointer<CGLViewWidget> self(this);
    inClick = true;
    const bool used = m->HandleClick(x, y, 0.0, ClickKind(buttonState), graphicView, altLatch);
    if (self)
        inClick = false;
    return used;
}

// ---- Mouse

void CGLViewWidget::mousePressEvent(QMouseEvent* e)
{
    makeCurrent();
    CMolecule* m = molecule.data();
    // In a window with several molecules, pressing on one makes it the current one before the
    // click or drag begins. Relayed presses leave the choice alone.
    if (!relaying && graphicView && m && graphicView->Molecule() != m) {
        CMolGroup* group = graphicView->MolGroup();
        if (group && group->Contains(m))
            graphicView->SetMolNum(group->MoleculeNumber(m));
    }
    // A press inside a view makes its window the active one, whether or not
    // the windowing system reports an activation: the menus and shortcuts
    // then act on the molecule the user works on.
    if (!relaying && graphicView) {
        CViewCtrl* views = GlobalViewCtrl();
        if (views->ContainsView(graphicView) && views->ActiveView() != graphicView)
            views->SetActiveView(graphicView, false, false);
    }
    // INT_MAX means that no menu point is stored. A pending context request keeps its point, so
    // that the release can match it.
    if (!contextPending)
        menuX = menuY = INT_MAX;
    // A second button pressed during a drag changes nothing: the gesture keeps the state it began
    // with.
    if (dragging || ignoreMouse || menuShowing)
        return;
    if (e->button() == Qt::LeftButton && BeginRubberBand(e->pos()))
        return;
    // The F latch counts as a held Alt key. AltCode is put into the press state as well, so that
    // DragBy finds no view gesture for it and falls through to moving atoms.
    const int state = ButtonStateFlags(e->buttons(), e->modifiers());
    const bool alt = altLatch || (state & AltCode);
    const int pressState = state | (alt ? AltCode : 0);
    // With D held down a drag is already running; the press only restarts it with a real position
    // and button state.
    if (dragArmed) {
        StartDrag(e->x(), e->y(), pressState);
        return;
    }
    // Atoms cannot be dragged while the molecule is being modified, nor through a relayed event.
    if (alt && ((m && m->IsModifying()) || relaying))
        return;
    moveAtoms = alt;
    dragState = pressState;
    // lastX and lastY follow the mouse from event to event, while pressX and pressY stay at the
    // press and later tell a click from a drag.
    lastX = pressX = e->x();
    lastY = pressY = e->y();
    dragging = true;
    if (moveAtoms) {
        if (!m || !graphicView) {
            moveAtoms = false;
        } else {
            // Only the fragment under the press point moves.
            CAtomList* atoms = m->GetAtomList();
            // A mark means that the atom is held, not that it moves. All atoms are marked first,
            // then the fragment of the picked atom is released; a press on empty space leaves them
            // all held.
            atoms->SetFragmentMoveMarks(true);
            const CRepAtom pick = m->PickAtom(e->x(), e->y(), 0.0, graphicView);
            if (pick.atom)
                atoms->SetFragmentMoveMarksFrom(false, pick.atom);
        }
    }
    ComputeRotationCentre(!moveAtoms);
    pressTime.start();
}

void CGLViewWidget::mouseMoveEvent(QMouseEvent* e)
{
    CMolecule* m = molecule.data();
    if (!m || capturing)
        return;
    makeCurrent();
    if ((e->buttons() & Qt::LeftButton) && MoveRubberBand(e->pos()))
        return;
    // Each event applies only the step since the last one, so the last position must be updated
    // every time.
    if (dragging) {
        DragBy(e->x() - lastX, e->y() - lastY);
        lastX = e->x();
        lastY = e->y();
        menuX = menuY = INT_MIN; // a drag suppresses the context menu
        return;
    }
    if (!graphicView || !hasMouseTracking())
        return;
    Pick(e->x(), e->y(), pickSize);
    const QString text = HoverText();
    // The status bar is touched only when the text changes. A message that has timed out is
    // therefore not shown again while the mouse stays on the same item.
    if (text == statusText)
        return;
    if (QStatusBar* bar = graphicView->statusBar()) {
        if (text.isEmpty())
            bar->clearMessage();
        else
            bar->showMessage(text, HoverTextTimeout);
    }
    statusText = text;
}

void CGLViewWidget::DragBy(int dx, int dy)
{
    const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
    switch (dragState) {
    case LeftButtonCode: {
        // The turn axis lies in the window plane, at right angles to the drag, and the angle comes
        // from the drag's length. Moving 40 pixels to the right gives the axis (0, -40, 0) and -30
        // degrees.
        const double axis[3] = {double(dy), double(-dx), 0.0}; // (dx, dy, 0) x (0, 0, 1)
        Rotate(axis, WindowTurn * DegreesPerPixel * length, true);
        break;
    }
    case RightButtonCode:
    case ControlCode | LeftButtonCode: {
        // One drag does two things: its vertical part zooms and its horizontal part turns the view
        // about the depth axis.
        const double zoomStep[3] = {0.0, 0.0, double(dy)};
        TranslateZoom(zoomStep, true);
        const double depth[3] = {0.0, 0.0, 1.0};
        Rotate(depth, WindowTurn * DegreesPerPixel * dx, true); // clockwise to the right, as an Alt drag
        break;
    }
    case MidButtonCode:
    case ShiftCode | LeftButtonCode: {
        const double shift[3] = {double(dx), double(dy), 0.0};
        TranslateZoom(shift, true);
        break;
    }
    default:
        // Alt gestures end up here because AltCode matches none of the cases above. The molecule
        // is marked as modified only if a matrix was really applied.
        if (moveAtoms && MoveFreeAtoms(dx, dy))
            molecule->SetModified(true, false);
        break;
    }
    // The matrix is read back from OpenGL so that the widget's own copy agrees with it.
    glMatrixMode(GL_MODELVIEW);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    FinishModelViewChange();
}

// Applies one mouse step to the atoms that are not held and returns true if it did so. The view
// stays as it is; window movements are converted to model space to make the matrix.
bool CGLViewWidget::MoveFreeAtoms(int dx, int dy)
{
    CMolecule* m = molecule.data();
    CAtomList* atoms = m ? m->GetAtomList() : nullptr;
    // A drag begun on no atom holds every atom: nothing moves.
    if (!atoms || atoms->HasFragmentMoveMarks(true))
        return false;
    double matrix[16];
    const int turnState = dragState & ~AltCode;
    if (dragState == (AltCode | LeftButtonCode)) {
        const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
        if (length == 0.0)
            return false;
        // The window axis in model space: the atoms turn as the view does.
        const double windowAxis[3] = {double(dy), double(-dx), 0.0};
        const double origin[3] = {0.0, 0.0, 0.0};
        double o[3], p[3];
        // Subtracting the unprojected origin leaves a pure direction, free of the view's shift.
        // Added to the rotation centre, it gives the second point of the axis.
        Unproject(origin, o);
        Unproject(windowAxis, p);
        const double end[3] = {rotationCentre[0] + p[0] - o[0], rotationCentre[1] + p[1] - o[1],
                               rotationCentre[2] + p[2] - o[2]};
        // WindowTurn is left out here, since it only makes up for the sense of Rotate, which is
        // not used for atoms.
        CMathUtil::RotationAboutAxis(DegreesPerPixel * length, end, rotationCentre.data(), matrix);
    } else if (turnState == RightButtonCode || turnState == (ControlCode | LeftButtonCode)) {
        if (dx == 0)
            return false;
        // Turns about the line through the rotation centre along the viewing direction. Only the
        // horizontal step counts, so a purely vertical move returns false and changes nothing.
        const double end[3] = {rotationCentre[0] + viewDir[0], rotationCentre[1] + viewDir[1],
                               rotationCentre[2] + viewDir[2]};
        CMathUtil::RotationAboutAxis(DegreesPerPixel * dx, end, rotationCentre.data(), matrix);
    } else if (turnState == MidButtonCode || turnState == (ShiftCode | LeftButtonCode)) {
        const double origin[3] = {0.0, 0.0, 0.0};
        const double to[3] = {double(dx), double(dy), 0.0};
        double a[3], b[3];
        Unproject(origin, a);
        Unproject(to, b);
        CMathUtil::Identity4x4(matrix);
        // Elements 12 to 14 hold the translation, as in OpenGL's column-major matrices.
        for (int k = 0; k < 3; ++k)
            matrix[12 + k] = b[k] - a[k];
    } else {
        return false;
    }
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        if (!atom->HasFlag(CAtom::FragmentMoveFlag))
            atom->ApplyMatrix(matrix, RotationAndTranslation);
    }
    return true;
}

void CGLViewWidget::mouseReleaseEvent(QMouseEvent* e)
{
    makeCurrent();
    if (e->button() == Qt::LeftButton) {
        const QPoint at = e->pos();
        if (EndRubberBand(&at))
            return;
    }
    ignoreMouse = false;
    if (!dragging)
        return;
    // A drag started with D ends here, without click handling or a context menu.
    if (dragArmed) {
        EndDragFeedback();
        return;
    }
    QPointer<CGLViewWidget> self(this);
    // This is the net distance from the press, horizontal plus vertical, not the path travelled: a
    // drag that returns to its start counts as 0 and is taken as a click.
    const int moved = std::abs(lastX - pressX) + std::abs(lastY - pressY);
    // Small, quick slips still count as clicks. With a double-click interval of 400 ms, 5 pixels
    // within 200 ms are a click, 5 pixels after 250 ms a drag, and 11 pixels a drag at any speed.
    // A relayed release is not treated as a click.
    const bool drag = relaying
                      || (moved != 0 && (moved > 10 || pressTime.elapsed() > QApplication::doubleClickInterval() / 2));
    bool used = false;
    // The click goes to the press point, not the release point. The released button is no longer
    // in buttons(), so it is added back to make the state code complete.
    if (!drag)
        used = HandleClick(pressX, pressY, ButtonStateFlags(e->buttons() | e->button(), e->modifiers()));
    if (!self)
        return;
    CMolecule* m = molecule.data();
    if (moveAtoms && moved != 0 && m) {
        CAtomList* atoms = m->GetAtomList();
        // Nothing moved when every atom was held: no change and no undo step.
        if (!atoms->HasFragmentMoveMarks(true)) {
            if (atoms->HasFragmentMoveMarks(false))
                m->SetModified(true, true);
            m->Update(true);
            used = true;
        }
    }
    // Cleared only now because the block above still needs moveAtoms.
    moveAtoms = false;
    dragState = 0;
    dragging = false;
    if (isVisible())
        update();
    ReleaseHandshake(used, e->pos());
}

void CGLViewWidget::ReleaseHandshake(bool used, const QPoint& at)
{
    // Menu point protocol: INT_MIN means suppressed, INT_MAX means empty, anything else is a
    // stored point. A used click suppresses the menu, and a suppressed state is reset to empty
    // without opening one. If (30, 40) is already stored, a release at (30, 40) opens the menu;
    // with no point or a different one, the release only stores its own position.
    if (used) {
        menuX = menuY = INT_MIN;
    } else if (menuX == INT_MIN || menuY == INT_MIN) {
        menuX = menuY = INT_MAX;
    } else if (menuX == INT_MAX || menuY == INT_MAX || menuX != at.x() || menuY != at.y()) {
        menuX = at.x();
        menuY = at.y();
    } else {
        // The point is cleared before the menu opens, so the same point cannot open it a second
        // time.
        menuX = menuY = INT_MAX;
        OpenContextMenu();
    }
    contextPending = false;
}

void CGLViewWidget::wheelEvent(QWheelEvent* e)
{
    // In an active window only the current view takes the wheel; ignoring the event lets Qt offer
    // it to the parent widget.
    if (graphicView && graphicView->isActiveWindow() && graphicView->CurrentGLView() != this && !relaying) {
        e->ignore();
        return;
    }
    // One wheel notch reports 120, which makes a zoom step of 6; turning the wheel the other way
    // reverses the sign.
    const double zoomStep[3] = {0.0, 0.0, -(e->angleDelta().y() * 6.0 / 120.0)};
    TranslateZoom(zoomStep, true);
    e->accept();
}

// ---- Keys

bool CGLViewWidget::ArrowKey(int key, Qt::KeyboardModifiers modifiers, int step)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    // +1 for Down and Right, -1 for Up and Left.
    const double sign = (key == Qt::Key_Down || key == Qt::Key_Right) ? 1.0 : -1.0;
    const double s = step;
    const double xAxis[3] = {1.0, 0.0, 0.0}, yAxis[3] = {0.0, 1.0, 0.0}, zAxis[3] = {0.0, 0.0, 1.0};
    // The key pairs must be tested before the single keys, or Ctrl+Alt would be taken for Ctrl
    // alone. The branches with Alt pass false as the last argument and leave out WindowTurn.
    if (ctrl && alt) {
        if (vertical) {
            const double v[3] = {0.0, 0.0, -sign * s};
            TranslateZoom(v, false);
        } else {
            Rotate(zAxis, sign * s, false);
        }
    } else if (shift && alt) {
        const double v[3] = {vertical ? 0.0 : sign * s, vertical ? -sign * s : 0.0, 0.0};
        TranslateZoom(v, false);
    } else if (ctrl) {
        if (vertical) {
            const double v[3] = {0.0, 0.0, sign < 0 ? 2.0 * s : -s};
            TranslateZoom(v, true);
        } else {
            Rotate(zAxis, WindowTurn * sign * s, true);
        }
    } else if (alt) {
        Rotate(vertical ? xAxis : yAxis, sign * s, false);
    } else if (shift) {
        const double v[3] = {vertical ? 0.0 : sign * 2.0 * s, vertical ? sign * 2.0 * s : 0.0, 0.0};
        TranslateZoom(v, true);
    } else {
        // Agrees with DragBy: with step 1, Right turns by +1 about y, the same sense as a drag to
        // the right, and Down by -1 about x, as a downward drag does.
        Rotate(vertical ? xAxis : yAxis, WindowTurn * (vertical ? sign * s : -sign * s), true);
    }
    return true;
}

bool CGLViewWidget::SelectionKey(QKeyEvent* e)
{
    CAtomSelectionWidget* editor = graphicView ? graphicView->AtomSelectionWidget() : nullptr;
    // The keypad flag is ignored, so only real modifier keys turn these shortcuts off.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!editor || !plain)
        return false;
    switch (e->key()) {
    case Qt::Key_C:
        // C and R switch a mouse selection mode on for as long as the key is held; keyReleaseEvent
        // sets it back to 0. If the mode is already on, the key is reported as not handled.
        if (editor->MouseSelectionMode() == 1)
            return false;
        editor->SetMouseSelectionMode(1);
        return true;
    case Qt::Key_R:
        // The mode for R is not entered in the middle of a drag.
        if (dragging || editor->MouseSelectionMode() == 2)
            return false;
        editor->SetMouseSelectionMode(2);
        return true;
    case Qt::Key_A:
        editor->SelectAllAtomsSlot();
        return true;
    case Qt::Key_N:
        editor->DeselectAllAtomsSlot();
        return true;
    default:
        return false;
    }
}

void CGLViewWidget::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // Auto-repeats of other keys are swallowed here, so holding A, for instance, selects all atoms
    // once and not again and again.
    const bool repeatable = IsArrowKey(key) || key == Qt::Key_C || key == Qt::Key_D || key == Qt::Key_F;
    if (e->isAutoRepeat() && !repeatable) {
        e->accept();
        return;
    }
    if (IsArrowKey(key)) {
        // A held arrow key moves in steps of 4 instead of 1. The keypad flag is removed because
        // arrow keys may carry it.
        ArrowKey(key, e->modifiers() & ~Qt::KeypadModifier, e->isAutoRepeat() ? 4 : 1);
        e->accept();
        return;
    }
    // A preview knows only the arrow keys and Home; D, F and the selection keys go on to the base
    // class.
    if (!preview) {
        if (key == Qt::Key_D) {
            if (!dragArmed) {
                // D starts a drag without a mouse button. No press point is known yet, hence -1,
                // -1; a later press calls StartDrag again with the real one.
                dragArmed = true;
                e->accept();
                StartDrag(-1, -1, dragState);
            }
            return;
        }
        if (key == Qt::Key_F) {
            if (!altLatch) {
                altLatch = true;
                e->accept();
            }
            return;
        }
        if (SelectionKey(e)) {
            e->accept();
            return;
        }
    }
    if (key == Qt::Key_Home) {
        FitToWindow(true, false);
        e->accept();
        return;
    }
    RGLWidget::keyPressEvent(e);
}

void CGLViewWidget::keyReleaseEvent(QKeyEvent* e)
{
    // While a key is held down, Qt may send releases marked as auto-repeat. Acting on them would
    // end the drag, the latch or the selection mode although the key is still down.
    if (e->isAutoRepeat() || preview) {
        RGLWidget::keyReleaseEvent(e);
        return;
    }
    CAtomSelectionWidget* editor = graphicView ? graphicView->AtomSelectionWidget() : nullptr;
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = e->key();
    // D and F do not ask for plain, so they are let go even if a modifier key was pressed in the
    // meantime.
    if (key == Qt::Key_D && dragArmed) {
        EndDragFeedback();
    } else if (key == Qt::Key_F && altLatch) {
        altLatch = false;
    } else if (key == Qt::Key_C && plain && editor && editor->MouseSelectionMode() == 1) {
        editor->SetMouseSelectionMode(0);
    } else if (key == Qt::Key_R && plain && editor && editor->MouseSelectionMode() == 2) {
        // The null pointer stands for no release point: the band is ended by the key, before its
        // mode goes off.
        EndRubberBand(nullptr);
        editor->SetMouseSelectionMode(0);
    } else {
        RGLWidget::keyReleaseEvent(e);
        return;
    }
    e->accept();
}

void CGLViewWidget::focusInEvent(QFocusEvent* e)
{
    // The release of D or F may have gone to another widget while this one was without focus, so
    // both states are cleared on return too.
    if (dragArmed)
        EndDragFeedback();
    altLatch = false;
    RGLWidget::focusInEvent(e);
}

void CGLViewWidget::focusOutEvent(QFocusEvent* e)
{
    // Once the focus is gone, the key's release no longer arrives here. Without this, the drag or
    // the Alt latch would stay on after the key was let go.
    if (dragArmed)
        EndDragFeedback();
    altLatch = false;
    RGLWidget::focusOutEvent(e);
}
