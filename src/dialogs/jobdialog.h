#ifndef VELORIX_DIALOGS_JOBDIALOG_H
#define VELORIX_DIALOGS_JOBDIALOG_H

class CJobDialog;

// The Job Manager window: made on request when create is set, else only
// returned when it exists. It comes with the calculation setup; until then
// there is none.
CJobDialog* GlobalJobDialog(bool create);
// Deletes the Job Manager window and forgets it.
void DeleteJobDialog();

#endif
