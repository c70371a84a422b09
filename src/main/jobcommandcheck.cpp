/*
 * Both checks give fixed answers without reading their arguments: Korvane passes, Ptxconv fails.
 */
#include "main/jobcommandcheck.h"

bool CheckKorvaneCommand(bool, bool)
{
    return true;
}

bool CheckPtxconvCommand(bool)
{
    return false;
}
