/*
 * Filters events for the whole application while the object lives, from the constructor's install
 * to the destructor's removal. Painting, timers and other events outside the input list pass;
 * input is judged by the top-level window it is meant for. A true result swallows the event, a
 * false one lets it travel on.
 */
#include "main/jobinputgate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
    // Close counts as input, so a window cannot be closed under the waiting requester.
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

CJobInputGate::CJobInputGate(QWidget* open) : m_Open(open)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

CJobInputGate::~CJobInputGate()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool CJobInputGate::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsUserInput(event->type()))
        return false;
    // Null once that widget is destroyed; from then on all listed input is swallowed.
    const QWidget* open = m_Open.data();
    if (open) {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            return widget->window() != open->window();
        // The window-system window of the open window passes its input on.
        if (auto* window = qobject_cast<QWindow*>(watched))
            return open->window()->windowHandle() != window;
    }
    return true;
}
