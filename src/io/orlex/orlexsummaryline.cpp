// One line of the second engine's result summary into a result record.
#include "io/orlex/orlexsummaryline.h"

#include "io/results/orlexresultdata.h"

void ParseOrlexSummaryLine(char*, COrlexResultData*)
{
}
