#include "main/calcaction.h"

// The setup dialog hands over the scheme its box shows after each change, so
// that the menu's own scheme box follows it; that box comes with the scheme
// store's window, and until then there is nothing to follow.
void CCalcAction::ApplySchemeIfChanged(int) {}
