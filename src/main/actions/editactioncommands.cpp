// The Edit menu's structure commands, the entries that open the editors of
// the active molecule or view window, and Image Capture.

#include "main/actions/editaction.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/molecule/symmetrizecommand.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

namespace {

// The flag of m_Flags that keeps a second PBC request out while the cell
// editor opens.
const int PBCOpeningFlag = 0;

// Both constants are the arguments of FindPointGroup in Reorient.
const double ReorientTolerance = 0.0001;
const int ReorientAtomFlags = 3;

} // namespace

// For commands that open something in the view window; those that act on the molecule alone use
// Allowed. Allowed is tested first, so a disabled action ends the check.
bool CEditAction::ViewAllowed(const QAction* action)
{
    return Allowed(action) && ActiveView();
}

// Allowed has already established that there is an active molecule, so the result of
// ActiveMolecule is used without a null test. The other commands here rely on the same guard.
void CEditAction::Clean()
{
    if (Allowed(m_Clean))
        ActiveMolecule()->CleanStructure();
}

void CEditAction::UpdateBonds()
{
    if (Allowed(m_Rebond))
        ActiveMolecule()->UpdateBonds(true, true, true, true, false);
}

void CEditAction::Symmetrize()
{
    if (!Allowed(m_Symmetrize))
        return;
    SymmetrizeStructure(*ActiveMolecule());
}

void CEditAction::Reorient()
{
    if (!Allowed(m_Reorient))
        return;
    CMolecule* molecule = ActiveMolecule();
    // Called for its effect on the molecule, as no result is read here; the update has to follow
    // it to show the outcome.
    molecule->FindPointGroup(ReorientTolerance, ReorientAtomFlags);
    molecule->Update(true);
}

void CEditAction::MirrorInvert()
{
    if (Allowed(m_Mirror))
        ActiveMolecule()->MirrorInvert();
}

void CEditAction::MO()
{
    if (Allowed(m_MO))
        ActiveMolecule()->OpenMODialog();
}

void CEditAction::RedundantCoord()
{
    if (Allowed(m_RedundantCoord))
        ActiveMolecule()->OpenModRedDialog();
}

void CEditAction::SelectLayer()
{
    if (Allowed(m_SelectLayer))
        ActiveMolecule()->OpenSelectDialog();
}

void CEditAction::ConnectionEditor()
{
    if (!Allowed(m_Connection))
        return;
    // The connection editor is opened through the group, so a molecule without one opens nothing.
    if (CMolGroup* group = ActiveMolecule()->Group())
        group->ShowConnectionEditor();
}

void CEditAction::AtomList()
{
    // Column view 8: the columns the user saved last.
    if (ViewAllowed(m_AtomList))
        ActiveView()->ShowAtomListEditor(8);
}

void CEditAction::AtomSelectionEditorSlot()
{
    if (ViewAllowed(m_AtomSelection))
        ActiveView()->ShowAtomSelectionEditor();
}

void CEditAction::AtomGroupsEditorSlot()
{
    if (ViewAllowed(m_AtomGroups))
        ActiveView()->ShowAtomGroupsEditor();
}

void CEditAction::PBC()
{
    if (!ViewAllowed(m_PBC) || m_Flags[PBCOpeningFlag])
        return;
    // Set for the whole of ShowPBCDialog, so a request arriving while that call is still running
    // stops at the test above. It must be cleared afterwards, or the command would stay blocked.
    m_Flags[PBCOpeningFlag] = true;
    ActiveView()->ShowPBCDialog();
    m_Flags[PBCOpeningFlag] = false;
}

void CEditAction::PointGroup()
{
    if (ViewAllowed(m_PointGroup))
        ActiveView()->ShowPointGroupDialog();
}

void CEditAction::PDBResidueEditorSlot()
{
    if (ViewAllowed(m_PDBResidue))
        ActiveView()->ShowPDBResidueEditor();
}

void CEditAction::PDBSecondaryStructureEditorSlot()
{
    if (ViewAllowed(m_PDBSecondaryStructure))
        ActiveView()->ShowPDBSecondaryStructureEditor();
}

void CEditAction::CompareMoleculesSlot()
{
    if (ViewAllowed(m_CompareMolecules))
        ActiveView()->ShowCompareMolecules();
}

// The view may have no current GL view; CaptureToClipboard accepts null and does nothing.
void CEditAction::ImageCaptureSlot()
{
    if (ViewAllowed(m_ImageCapture))
        CaptureToClipboard(ActiveView()->CurrentGLView());
}

void CEditAction::StandardizeZMat()
{
}

void CEditAction::CaptureToClipboard(CGLViewWidget* view)
{
    if (!view)
        return;
    // Read at each capture, so changed preferences take effect with the next image.
    const CPrefRecord& record = GlobalPrefData()->record;
    view->SetCaptureKind(RGLWidget::ImageCapture);
    const QImage image
        = view->GrabImage(record.m_ImageCaptureResolution, !record.m_ImageCaptureGrayScale, false, true);
    // The capture kind is reset before the image is examined, so a failed grab does not leave the
    // view in capture mode.
    view->SetCaptureKind(RGLWidget::NoCapture);
    // A null image leaves the previous contents of the system clipboard alone.
    if (!image.isNull())
        QApplication::clipboard()->setImage(image);
}
