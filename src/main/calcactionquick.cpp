#include "main/calcaction.h"

// Quick launch into a temporary input file. The setup dialog's button stays
// disabled until this writes and submits the job; until then it does nothing.
void CCalcAction::KorvaneQuickTempFileSlot()
{
}
