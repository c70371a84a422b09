// The editor's sublist filter window, made on first use and kept.

#include "dialogs/atomlisteditor.h"

#include "dialogs/atomfilterwidget.h"
#include "main/windowplacement.h"
#include "rbuilder/molecule.h"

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
