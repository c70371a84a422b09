#ifndef VELORIX_MAIN_JOBS_HELPPAGES_H
#define VELORIX_MAIN_JOBS_HELPPAGES_H

#include <QString>

// The pages that the help jobs hand to the browser: a help page installed with
// the engine when there is one, else an online address (a setting of ours).

// The engine's help page or, without one, the first valid online address;
// empty when none is valid.
QString EngineHelpPage();
// The same for the second engine's manual.
QString OrlexManualPage();

#endif
