#include "dialogs/common/helpdialog.h"

// The word index of the Index tab; its page scan comes separately.

void CHelpDialog::BuildIndexTree()
{
}

void CHelpDialog::BBIndexListSelectionSlot()
{
}

void CHelpDialog::BBIndexStartsWithTextChangedSlot(const QString&)
{
}

void CHelpDialog::BBIndexStartsWithReturnPressedSlot()
{
}
