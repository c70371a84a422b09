#include "main/jobs/jobinputguard.h"

#include "dialogs/setup/jobdialog.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

CJobInputGuard::CJobInputGuard() : m_modalBefore(QApplication::activeModalWidget())
{
    qApp->installEventFilter(this);
    // Quick runs end unseen; a long or hung one gets its Kill within reach.
    QTimer::singleShot(JobManagerDelay, this, [this] { ShowJobManager(); });
}

CJobInputGuard::~CJobInputGuard()
{
    qApp->removeEventFilter(this);
    if (QWidget* manager = m_madeModal.data()) {
        const bool shown = manager->isVisible();
        manager->hide();
        manager->setWindowModality(Qt::NonModal);
        if (shown)
            manager->show();
    }
}

void CJobInputGuard::ShowJobManager()
{
    CJobDialog* manager = GlobalJobDialog(false);
    if (!manager)
        return;
    // A modal window open meanwhile blocks every other window at the window
    // system, whatever this filter lets through; a modal Job Manager is not.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != manager && manager->windowModality() == Qt::NonModal) {
        manager->hide();
        manager->setWindowModality(Qt::ApplicationModal);
        m_madeModal = manager;
    }
    manager->show();
    manager->raise();
}

bool CJobInputGuard::IsUserInput(int eventType)
{
    switch (eventType) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool CJobInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsUserInput(event->type()))
        return false;
    QWidget* target = qobject_cast<QWidget*>(watched);
    // Window-level events go on to their widget, which is judged then.
    if (!target)
        return false;
    const QWidget* window = target->window();
    if (window == GlobalJobDialog(false)
        || (window == QApplication::activeModalWidget() && window != m_modalBefore.data()))
        return false;
    // Nothing but the window system may close a window meanwhile.
    if (event->type() == QEvent::Close)
        event->ignore();
    return true;
}
