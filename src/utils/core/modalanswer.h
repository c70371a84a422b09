#ifndef VELORIX_UTILS_CORE_MODALANSWER_H
#define VELORIX_UTILS_CORE_MODALANSWER_H

#include <functional>

class QDialog;

// Every modal question the program asks runs through ExecModal. With no hook
// set the user answers it; a hook (set by tests and non-interactive runs)
// answers instead, so nothing ever blocks without a person at the screen.
// The hook returns what exec() would have returned for the dialog: for a
// QMessageBox the standard button code pressed, 0 for "closed unanswered".
using ModalAnswerHook = std::function<int(QDialog& dialog)>;

void SetModalAnswerHook(ModalAnswerHook hook);
bool HasModalAnswerHook();
int ExecModal(QDialog& dialog);

#endif
