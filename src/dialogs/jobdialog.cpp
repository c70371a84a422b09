#include "dialogs/jobdialog.h"

CJobDialog* GlobalJobDialog(bool)
{
    return nullptr;
}

void DeleteJobDialog()
{
}
