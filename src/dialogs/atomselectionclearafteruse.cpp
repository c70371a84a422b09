#include "dialogs/atomselectionwidget.h"

// The editor's "Clear Selections After Use" box is on until the editor has
// its widgets and the user can switch it off.
bool CAtomSelectionWidget::ClearSelectionsAfterUse() const
{
    return true;
}
