#ifndef VELORIX_UTILS_CORE_MESSAGEBOX_H
#define VELORIX_UTILS_CORE_MESSAGEBOX_H

#include <QString>

// The three message boxes through which the program shows a plain message.
// Each writes its text to the warning output as well, runs modal through the
// modal-answer hook (so tests and non-interactive runs never block) and shows
// the arrow cursor while it waits.

// Result codes of report_warning_mb.
enum MessageBoxResult {
    MessageBoxOk = 0,
    MessageBoxYes = 1,
    MessageBoxNo = 2,
    MessageBoxKillJob = 3,
    MessageBoxCancel = 4,
    MessageBoxYesToAll = 5,
};

// An error with one OK button.
void report_error_mb(const QString& caption, const QString& text);

// A warning with one of six button sets; returns the result code of the button
// pressed, or of a box closed without a button (Escape, the window's close
// button, a hook's "unanswered"):
//   set buttons                  pressed                       closed
//   1   OK                       0                             0
//   2   Yes, No                  Yes 1, No 2                   No 2
//   3   OK, Cancel               OK 0, Cancel 4                Cancel 4
//   4   Yes, Yes to All, No      Yes 1, Yes to All 5, No 2     No 2
//   5   Yes, No, Cancel          Yes 1, No 2, Cancel 4         Cancel 4
//   6   OK, Kill Job, Cancel     OK 0, Kill Job 3, Cancel 4    Cancel 4
// An answer that is no button of the set counts as closed; an unknown set
// shows nothing and gives 0.
int report_warning_mb(const QString& caption, const QString& text, int buttonSet);

// An information with one OK button.
void report_info_mb(const QString& caption, const QString& text);

#endif
