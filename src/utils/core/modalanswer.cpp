#include "utils/core/modalanswer.h"

#include <QDialog>

namespace {
ModalAnswerHook& Hook()
{
    static ModalAnswerHook hook;
    return hook;
}
} // namespace

void SetModalAnswerHook(ModalAnswerHook hook)
{
    Hook() = std::move(hook);
}

bool HasModalAnswerHook()
{
    return static_cast<bool>(Hook());
}

int ExecModal(QDialog& dialog)
{
    if (Hook())
        return Hook()(dialog);
    return dialog.exec();
}
