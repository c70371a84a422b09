#ifndef VELORIX_MAIN_JOBCOMMANDCHECK_H
#define VELORIX_MAIN_JOBCOMMANDCHECK_H

// Whether the engine's command line can be built from the preferences and
// its program found; with report the user is told when not. The check comes
// with the job command lines; until then it passes without a word.
bool CheckKorvaneCommand(bool report, bool recheck);
// Whether the checkpoint-conversion utility's command can be built and its
// program found. Until the job command lines exist it fails, as a missing
// utility would.
bool CheckPtxconvCommand(bool recheck);

#endif
