#include "main/gapp.h"

// No command-line debug options are read yet.
int DebugLevel()
{
    return 0;
}
