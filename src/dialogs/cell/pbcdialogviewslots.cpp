// The slots of the cell editor's View page: replication counts, display
// settings of the cell model and turning the view along an axis. None of
// them records an undo step: they change how the cell is shown only.

#include "dialogs/cell/pbcdialog.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Carries the user's choices from the View page into the current cell data and then redraws the
// bound molecule, if there is one. Slots whose change can affect other controls also call
// UpdateControls. The six replication slots differ only in the index they pass to CellRepChanged,
// which validates the number. Turning the view along an axis changes no cell data and acts on the
// molecule's graphic view instead.
void Redraw(CMolecule* molecule)
{
    if (molecule)
        molecule->UpdateViews(true, false);
}

} // namespace

// Takes the number from the box's text, not from the signal's argument. If box 0 reads 4, the
// model gets 5, because the stored count is one higher than the number shown.
void CPBCDialog::CellRepChanged(int k)
{
    QSpinBox* box = m_pCellRepSpin[k];
    CPBCData* data = CurrentData();
    const int minimum = k < 3 ? 1 : 0;
    bool ok = false;
    const int number = box->cleanText().trimmed().toInt(&ok, 10);
    // Empty or non-numeric text, or a number below the minimum, puts the model's value back. The
    // signal is blocked so that this does not enter the slot again.
    if (!ok || number < minimum) {
        const QSignalBlocker blocker(box);
        box->setValue(data->RepCount(k) - 1);
        return;
    }
    // An unchanged count ends here, which avoids a needless redraw and update.
    if (number + 1 == data->RepCount(k))
        return;
    data->SetReplicationCount(k, number + 1);
    Redraw(BoundMolecule());
    UpdateControls();
}

void CPBCDialog::CellRepSlot_a()
{
    CellRepChanged(0);
}

void CPBCDialog::CellRepSlot_b()
{
    CellRepChanged(1);
}

void CPBCDialog::CellRepSlot_c()
{
    CellRepChanged(2);
}

// The minus directions use the index of their plus direction plus 3.
void CPBCDialog::CellRepSlot_ma()
{
    CellRepChanged(3);
}

void CPBCDialog::CellRepSlot_mb()
{
    CellRepChanged(4);
}

void CPBCDialog::CellRepSlot_mc()
{
    CellRepChanged(5);
}

void CPBCDialog::ShowCellEdgesSlot()
{
    CurrentData()->SetShowCellEdges(m_pShowCellEdgesBox->isChecked());
    Redraw(BoundMolecule());
}

void CPBCDialog::ShowRepCellEdgesSlot()
{
    CurrentData()->SetShowRepCellEdges(m_pShowRepCellEdgesBox->isChecked());
    Redraw(BoundMolecule());
}

void CPBCDialog::ShowRepBoundaryAtomsSlot()
{
    CurrentData()->SetShowRepBoundaryAtoms(m_pShowRepBoundaryAtomsBox->isChecked());
    Redraw(BoundMolecule());
}

void CPBCDialog::RepContentsViewSlot(int mode)
{
    CurrentData()->SetRepContentsView(mode);
    Redraw(BoundMolecule());
}

void CPBCDialog::AsymmetricUnitSlot(int operation)
{
    CurrentData()->SetAsymUnitMode(operation);
    UpdateControls();
    Redraw(BoundMolecule());
}

void CPBCDialog::ViewAsymmetricUnitSlot(int mode)
{
    CurrentData()->SetViewAsymUnitMode(mode);
    Redraw(BoundMolecule());
    UpdateControls();
}

void CPBCDialog::SpecialPositionsSlot(int entry)
{
    // The site points are recomputed before the views draw them.
    CPBCData* data = CurrentData();
    data->SetSpecialPosEntry(entry);
    data->UpdateSpecialPositions();
    Redraw(BoundMolecule());
    UpdateControls();
}

void CPBCDialog::ViewSpecialPositionsSlot(int mode)
{
    CPBCData* data = CurrentData();
    data->SetViewSpecialPosMode(mode);
    // The display mode goes through the same recomputation as a new entry, again ahead of the
    // redraw.
    data->UpdateSpecialPositions();
    Redraw(BoundMolecule());
    UpdateControls();
}

// Axes 0 to 2 take the lattice vector's components as they are, without normalising; 3 to 5 give a
// unit Cartesian vector, so 4 becomes (0, 1, 0).
void CPBCDialog::ViewAlongSlot(int axis)
{
    CMolecule* molecule = BoundMolecule();
    // Checked before a view is activated, so an invalid id or an unbound dialog has no effect.
    if (!molecule || axis < 0 || axis > 5)
        return;
    CGraphicView* view = GlobalViewCtrl()->ActivateMoleculeView(molecule);
    CGLViewWidget* glView = view ? view->CurrentGLView() : nullptr;
    if (!glView)
        return;
    double direction[3] = { 0, 0, 0 };
    if (axis < 3) {
        const double* v = CurrentData()->LatticeVector(axis);
        // A lattice vector may be absent; the view then keeps its direction.
        if (!v)
            return;
        for (int i = 0; i < 3; ++i)
            direction[i] = v[i];
    } else {
        direction[axis - 3] = 1;
    }
    glView->ViewAlong(direction);
}
