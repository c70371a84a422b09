// The scheme row and the actions that start an engine job. Submit, Quick
// Launch, Edit, the schemes, the status line and the scheme box's refresh
// are not built yet: they do nothing, which is all this configuration asks,
// since the engine is off and no molecule has its settings.

#include "dialogs/schemes/orlexschemebox.h"
#include "dialogs/setup/orlexdialog.h"

COrlexSchemeBox* COrlexDialog::NewSchemeBox(QWidget* parent)
{
    return new COrlexSchemeBox(parent);
}

void COrlexDialog::submitSlot() { }

void COrlexDialog::quickSlot() { }

void COrlexDialog::editSlot() { }

void COrlexDialog::OrlexSchemeSlot(int) { }

void COrlexDialog::OrlexSchemeDialogSlot() { }

void COrlexDialog::OrlexSchemeDialogDoneSlot() { }

void COrlexDialog::UpdateStatusLine() { }

void COrlexDialog::UpdateSchemeBox() { }
