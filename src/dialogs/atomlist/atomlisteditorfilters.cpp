// The editor's sublist filter window, made on first use and kept.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/atomlist/atomfilterwidget.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"

void CAtomListEditor::ShowAtomFilterWidgetSlot()
{
    auto* window = findChild<CAtomFilterWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new CAtomFilterWidget(this, "atom_filter_widget",
                                       Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // The caption follows the editor's, which names the molecule.
    window->setCaption(windowTitle());
    if (!windowIcon().isNull())
        window->setWindowIcon(windowIcon());
    window->SetMolecule(m_Molecule);
    window->SetFilterData(m_FilterData);
    PlaceWidgetNear(window, this, 1 | 2 | 4 | 8, 0, true, true);
    window->show();
}
