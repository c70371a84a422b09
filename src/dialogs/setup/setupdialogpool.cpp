#include "dialogs/setup/setupdialogpool.h"

#include <algorithm>

QObject* CSetupDialogPool::Take()
{
    if (m_count == 0)
        return nullptr;
    --m_count;
    QObject* top = m_dialogs[std::size_t(m_count)];
    m_dialogs[std::size_t(m_count)] = nullptr;
    return top;
}

void CSetupDialogPool::Give(QObject* dialog, QObject* factory)
{
    if (!dialog)
        return;
    const auto end = m_dialogs.begin() + m_count;
    if (std::find(m_dialogs.begin(), end, dialog) != end)
        return;
    if (m_count == Size) {
        // Later, not now: a dialog is handed back from inside its own closing
        // signal, and its closing code still runs after it.
        dialog->disconnect(factory);
        dialog->deleteLater();
        return;
    }
    m_dialogs[std::size_t(m_count++)] = dialog;
}

void CSetupDialogPool::Remove(QObject* dialog)
{
    const auto end = m_dialogs.begin() + m_count;
    const auto kept = std::remove(m_dialogs.begin(), end, dialog);
    std::fill(kept, end, nullptr);
    m_count = int(kept - m_dialogs.begin());
}

void CSetupDialogPool::Clear()
{
    m_dialogs.fill(nullptr);
    m_count = 0;
}
