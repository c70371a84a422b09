// The view window's way to the Job Manager: the stream button follows the
// output of the job that runs for the window's molecule.

#include "graphics/windows/graphicview.h"

#include "dialogs/setup/jobdialog.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::StreamFileSlot()
{
    if (!m_Molecule)
        return;
    if (CJobDialog* manager = GlobalJobDialog(true))
        manager->StreamJobOutputFor(this, m_Molecule, CaptionPrefix());
}
