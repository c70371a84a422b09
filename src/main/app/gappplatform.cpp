#include "main/app/gapp.h"

bool GApp::IsNTPlatform()
{
    // The scripts of this platform take the priority words of the newer
    // family; the older family's "priority_na" never applies.
    return true;
}
