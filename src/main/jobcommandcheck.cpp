#include "main/jobcommandcheck.h"

bool CheckKorvaneCommand(bool, bool)
{
    return true;
}
