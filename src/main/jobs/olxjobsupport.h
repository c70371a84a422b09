#ifndef VELORIX_MAIN_JOBS_OLXJOBSUPPORT_H
#define VELORIX_MAIN_JOBS_OLXJOBSUPPORT_H

#include <QString>

// What the second engine's jobs (kinds 0 to 2) add to their command lines.

// The priority word of the kind's built-in script ("/low", "/normal",
// "/high" by the kind's process priority), behind a blank; appended only
// when the kind runs its built-in script template.
void AppendPriorityWord(QString& command, int kind, bool script);

#endif
