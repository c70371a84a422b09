#ifndef VELORIX_UTILS_CORE_BEEP_H
#define VELORIX_UTILS_CORE_BEEP_H

// The short audible signal with which widgets refuse a keystroke or a
// command. Every beep is counted, so that a test can tell that a refusal was
// signalled without hearing it.
void Beep();

// The number of beeps since the program started.
int BeepCount();

#endif
