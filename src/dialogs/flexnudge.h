#ifndef VELORIX_DIALOGS_FLEXNUDGE_H
#define VELORIX_DIALOGS_FLEXNUDGE_H

// Stores the Flexnudge slider's displacement choices; nothing to store until
// the slider exists.
void SaveFlexnudgeSettings();

#endif
