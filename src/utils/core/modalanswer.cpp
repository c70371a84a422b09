/*
 * Keeps one answer hook for the whole process and lets it stand in for exec(); setting an empty
 * hook gives the questions back to the user.
 */
#include "utils/core/modalanswer.h"

#include <QDialog>

namespace {
ModalAnswerHook& InstalledAnswerHook()
{
    static ModalAnswerHook hook;
    return hook;
}
} // namespace

void SetModalAnswerHook(ModalAnswerHook hook)
{
    InstalledAnswerHook() = std::move(hook);
}

bool HasModalAnswerHook()
{
    return static_cast<bool>(InstalledAnswerHook());
}

int ExecModal(QDialog& dialog)
{
    if (InstalledAnswerHook())
        return InstalledAnswerHook()(dialog);
    return dialog.exec();
}
