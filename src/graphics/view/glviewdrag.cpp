// Dragging a molecule, or with Alt one fragment, from one view into
// another: D arms the drag, the next press starts it from the atom under the
// cursor (the hot atom), and the target view copies or cuts it into its own
// molecule or molecule group. Drops the view does not take go on to its
// window, which opens dropped files.

#include "graphics/view/glviewwidget.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/popupmenu.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace {

// These texts are what marks a drag as one of ours: AcceptsDrag compares the mime text with them
// exactly, so StartDrag and AcceptsDrag must use the same constants.
const char* const MoleculeDragText = "Molecule Drag";
const char* const FragmentDragText = "Fragment Drag";

// One hook serves all views. As a static inside the function it is built on first use and does not
// depend on the start-up order of other globals.
CGLViewWidget::DragHook& ViewDragHook()
{
    static CGLViewWidget::DragHook hook;
    return hook;
}

// The guarded pointer turns null by itself if the source view is deleted while its drag is
// running.
QPointer<CGLViewWidget>& RunningDragSource()
{
    static QPointer<CGLViewWidget> source;
    return source;
}

// The button states that start or take a drag: left, right and Ctrl+left,
// each also with Alt (a fragment).
bool IsDragState(int state)
{
    // Alt is masked out first, so each case also covers its fragment variant. Ctrl+right, or two
    // buttons at once, matches no case.
    switch (state & ~AltCode) {
    case LeftButtonCode:
    case RightButtonCode:
    case ControlCode | LeftButtonCode:
        return (state & ~(AltCode | ControlCode | LeftButtonCode | RightButtonCode)) == 0;
    default:
        return false;
    }
}

// Right and Ctrl+left ask what to do with the drop.
bool AsksForDropMode(int state)
{
    const int buttons = state & ~AltCode;
    return buttons == RightButtonCode || buttons == (ControlCode | LeftButtonCode);
}

} // namespace

// A hook that is set runs in place of the toolkit's own drag loop; an empty one brings that loop
// back.
void CGLViewWidget::SetDragHook(DragHook hook)
{
    ViewDragHook() = std::move(hook);
}

CGLViewWidget* CGLViewWidget::DragSource()
{
    return RunningDragSource().data();
}

// Does not return until the drag is over, because exec runs its own event loop. The view may be
// deleted in that time, so after it members are used only behind the guarded pointer.
void CGLViewWidget::StartDrag(int x, int y, int buttonState)
{
    CMolecule* m = molecule.data();
    if (!dragArmed || !IsDragState(buttonState) || !m || m->GetAtomList()->Count() == 0)
        return;
    const bool fragment = buttonState & AltCode;
    CAtomList* atoms = m->GetAtomList();
    // Negative coordinates mean that there is no cursor position, so nothing is picked. A whole
    // molecule then falls back on its default hot atom, but a fragment cannot start without an
    // atom.
    CAtom* hot = (x >= 0 && y >= 0) ? PickPoint(x, y, nullptr).atom : nullptr;
    if (!hot && fragment)
        return;
    atoms->SetHotAtom(hot ? hot : atoms->FindDefaultHotAtom());
    // Repaints at once rather than by a queued update, so that the hot atom is marked before the
    // drag loop takes over.
    if (isVisible())
        updateGL();

    auto* data = new QMimeData;
    data->setText(QLatin1String(fragment ? FragmentDragText : MoleculeDragText));
    float clear[4];
    ClearColor(clear);
    QPixmap image(10, 10);
    image.fill(QColor::fromRgbF(clear[0], clear[1], clear[2]));
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // With a one-pixel pen a rectangle of 9 by 9 covers pixels 0 to 9, which is the whole edge
        // of the 10 by 10 image.
        painter.drawRect(0, 0, 9, 9);
    }
    // The view is passed as the drag's source, and AcceptsDrag finds it again through the event.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    QPointer<CGLViewWidget> self(this);
    RunningDragSource() = this;
    // The toolkit deletes its drag object when the drag ends.
    if (ViewDragHook()) {
        ViewDragHook()(*drag);
        // The hook does not hand the drag to the toolkit, so it is deleted here. If the view is
        // gone, the drag went with it as its child.
        if (self)
            drag->deleteLater();
    } else {
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }
    // Cleared only while it still names this view, so a drag started meanwhile from another view
    // keeps its entry.
    if (self && RunningDragSource() == self)
        RunningDragSource() = nullptr;
    // A drag begun by D while a mouse button is held takes that button's
    // release: the gesture (a view turn, zoom or shift) ends here, or the
    // view would ignore every press until a stray release.
    if (self && dragging) {
        dragState = 0;
        dragging = false;
    }
}

// Disarms the drag and removes the hot atom marks. A drop calls it for source and target alike; on
// a view that was not armed it does nothing.
void CGLViewWidget::EndDragFeedback()
{
    CMolecule* m = molecule.data();
    if (!dragArmed || !m || preview)
        return;
    dragArmed = false;
    m->GetAtomList()->UpdateHotAtomMarks(false);
    if (isVisible())
        update();
}

// Relies on dropButtons as recorded when the drag entered, because the button may already be
// released at the drop. The source is written even when the answer is false, and it can then be
// null.
bool CGLViewWidget::AcceptsDrag(const QDropEvent* e, CGLViewWidget** source) const
{
    CGLViewWidget* from = qobject_cast<CGLViewWidget*>(e->source());
    if (!from)
        from = RunningDragSource().data();
    *source = from;
    if (!molecule || preview || !from || !from->molecule || from->molecule->GetAtomList()->Count() == 0)
        return false;
    const QString text = e->mimeData() ? e->mimeData()->text() : QString();
    return IsDragState(dropButtons) && (text == QLatin1String(MoleculeDragText) || text == QLatin1String(FragmentDragText));
}

void CGLViewWidget::PassDragOn(QDropEvent* e)
{
    QWidget* window = graphicView ? static_cast<QWidget*>(graphicView) : ExistingAppWindow();
    // The same event object is delivered synchronously, so whether the window accepts or ignores
    // it is what the drag's sender sees.
    if (window)
        QCoreApplication::sendEvent(window, e);
    else
        e->ignore();
}

void CGLViewWidget::dragEnterEvent(QDragEnterEvent* e)
{
    // A latched Alt counts as a held key, so a fragment drag is recognised without it.
    dropButtons = ButtonStateFlags(e->mouseButtons(), e->keyboardModifiers()) | (altLatch ? AltCode : 0);
    CGLViewWidget* source = nullptr;
    if (AcceptsDrag(e, &source)) {
        e->acceptProposedAction();
        return;
    }
    PassDragOn(e);
}

void CGLViewWidget::DropPoint(int x, int y, double* out)
{
    double centre[3] = {0.0, 0.0, 0.0};
    if (CMolecule* m = molecule.data())
        m->GetAtomList()->GetCenter(centre, 3, true);
    // A cursor position has no depth, so the depth of the molecule's centre is borrowed: the
    // centre is projected, and the cursor is unprojected with that depth. Without a molecule the
    // origin serves as the centre.
    double window[3];
    Project(centre, window);
    const double point[3] = {double(x), double(y), window[2]};
    Unproject(point, out);
}

// The target takes its copy before anything is cut from the source, since both may be the same
// molecule. The popup menu runs an event loop, and the calls that follow can replace molecules, so
// views and molecules are held by guarded pointers.
void CGLViewWidget::dropEvent(QDropEvent* e)
{
    CGLViewWidget* source = nullptr;
    if (!AcceptsDrag(e, &source)) {
        PassDragOn(e);
        return;
    }
    QPointer<CGLViewWidget> self(this);
    QPointer<CGLViewWidget> sourceView(source);
    QPointer<CMolecule> sourceMolecule(source->molecule.data());
    QPointer<CMolecule> target(molecule.data());
    CAtomList* sourceAtoms = sourceMolecule->GetAtomList();
    const bool fragment = dropButtons & AltCode;

    CAtomPointerList fragmentAtoms;
    std::unique_ptr<CAtomList> fragmentCopy;
    if (fragment) {
        if (CAtom* hot = sourceAtoms->FindHotAtom())
            sourceAtoms->CollectConnected(hot, fragmentAtoms, true, nullptr);
        if (fragmentAtoms.isEmpty())
            return;
        // The chosen atoms are found in the copy by their index: atoms 2 and 5 of the source are
        // atoms 2 and 5 of the copy. This needs the copied list to keep the source's order.
        fragmentCopy = std::make_unique<CAtomList>(*sourceAtoms);
        CAtomPointerList kept;
        for (CAtom* atom : fragmentAtoms)
            kept.append(fragmentCopy->AtomAt(sourceAtoms->IndexOf(atom, false)));
        fragmentCopy->KeepOnlyAtoms(kept, false);
    }

    int choice = 0;
    if (AsksForDropMode(dropButtons)) {
        QMenu menu(this);
        const char* const items[] = {"Copy and append to this molecule", "Copy and replace this molecule",
                                     "Copy and add to this molecule group", "Cut and append to this molecule",
                                     "Cut and replace this molecule", "Cut and add to this molecule group"};
        // The order of the items is their meaning: 0 to 2 copy, 3 to 5 cut, and the remainder by 3
        // gives append, replace or add. Choice 4 is thus cut and replace. A plain left drag skips
        // the menu and keeps 0, copy and append.
        for (int id = 0; id < 6; ++id)
            menu.addAction(QLatin1String(items[id]))->setData(id);
        QAction* chosen = ExecPopupMenu(menu, QCursor::pos());
        if (!chosen || !self || !target || !sourceMolecule)
            return;
        choice = chosen->data().toInt();
    }
    const bool cut = choice >= 3;
    const int mode = choice % 3;
    e->acceptProposedAction();

    const QPoint at = e->pos();
    const bool selfMove = cut && mode == 0 && !fragment && sourceMolecule == target;
    if (selfMove) {
        // A whole molecule cut and appended onto itself moves: it keeps the
        // dropped copy only, which is the molecule at the drop point.
        CAtomList* atoms = target->GetAtomList();
        CAtom* hot = atoms->FindHotAtom();
        if (!hot)
            hot = atoms->FindDefaultHotAtom();
        if (hot) {
            double point[3];
            DropPoint(at.x(), at.y(), point);
            const double* h = hot->Position();
            // Brings the hot atom to the drop point and the rest along with it: from (1, 0, 0) to
            // (4, 2, 0) the whole molecule moves by (3, 2, 0).
            const double shift[3] = {point[0] - h[0], point[1] - h[1], point[2] - h[2]};
            atoms->Translate(shift);
            target->SetModified(true, false);
            target->Update(true);
        }
    } else if (mode == 0) {
        target->PlaceFragment(at.x(), at.y(), 0.0, 1, graphicView, fragment ? fragmentCopy.get() : sourceAtoms);
    } else {
        CMolGroup* group = target->Group();
        if (group) {
            auto* added = new CMolecule();
            if (fragment)
                added->AssignAtomList(fragmentCopy.get(), false);
            else
                added->CopyFrom(sourceMolecule, CMolecule::StructureCopyFlags);
            added->GetAtomList()->ClearAllMarks();
            added->SaveUndo(CMolecule::UndoCopyFlags);
            const bool placed = mode == 1 ? group->ReplaceMolecule(target, added, true) : group->AddMolecule(added, false);
            // The group owns the new molecule only if it took it; otherwise it is still ours to
            // delete.
            if (!placed)
                delete added;
            GlobalViewCtrl()->UpdateGroupViews(group);
        }
    }

    // When the target just replaced was also the source, the original is already out of the group
    // and nothing is left to cut.
    const bool replacedSource = mode == 1 && sourceMolecule == target;
    if (cut && !replacedSource && !selfMove && sourceMolecule) {
        if (fragment) {
            sourceMolecule->GetAtomList()->RemoveAtoms(fragmentAtoms, true, true);
            sourceMolecule->SetModified(true, false);
            sourceMolecule->Update(true);
        } else if (CMolGroup* sourceGroup = sourceMolecule->Group()) {
            // A whole molecule that is cut is exchanged for an empty one, not taken out, so the
            // source group keeps its place for it.
            auto* empty = new CMolecule();
            empty->SaveUndo(CMolecule::UndoCopyFlags);
            if (!sourceGroup->ReplaceMolecule(sourceMolecule, empty, true))
                delete empty;
        }
    }

    if (sourceView)
        sourceView->EndDragFeedback();
    if (!self)
        return;
    EndDragFeedback();
    if (graphicView)
        GlobalViewCtrl()->SetActiveView(graphicView, false, false);
    Refresh(true);
}
