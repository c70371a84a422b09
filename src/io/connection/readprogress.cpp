/*
 * Reports a read's progress, and passes back a cancel, through a modal dialog or through a hook
 * that takes its place.
 */
#include "io/connection/readprogress.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

CReadProgress::Hook& TheHook()
{
    static CReadProgress::Hook hook;
    return hook;
}

} // namespace

void CReadProgress::SetHook(Hook hook)
{
    TheHook() = std::move(hook);
}

// A total of zero or less becomes 1 because Refresh divides by it. For 16 MiB the step is 16777216
// / 200 = 83886 bytes.
CReadProgress::CReadProgress(const QString& label, qint64 totalBytes)
    : m_Total(totalBytes > 0 ? totalBytes : 1), m_Step(std::max<qint64>(m_Total / 200, 64 * 1024))
{
    if (TheHook() || totalBytes < LargeFileBytes || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_Dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 1000);
    m_Dialog->setWindowModality(Qt::ApplicationModal);
    m_Dialog->setMinimumDuration(0);
    m_Dialog->setAutoClose(false);
    m_Dialog->setAutoReset(false);
    m_Dialog->setValue(0);
}

// Defined here because deleting the dialog needs the full QProgressDialog type, which the header
// only declares.
CReadProgress::~CReadProgress() = default;

void CReadProgress::Refresh(qint64 done)
{
    m_NextUpdate = done + m_Step;
    if (TheHook()) {
        m_Cancelled = TheHook()(done, m_Total);
        return;
    }
    if (!m_Dialog)
        return;
    // A modal dialog processes the pending events itself when its value
    // changes; input reaches only the dialog.
    m_Dialog->setValue(int(std::min<qint64>(1000, done * 1000 / m_Total)));
    m_Cancelled = m_Dialog->wasCanceled();
}
