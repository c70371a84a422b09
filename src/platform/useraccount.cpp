#include "platform/useraccount.h"

#include <unistd.h>

bool IsUserAdministrator()
{
    return geteuid() == 0;
}
