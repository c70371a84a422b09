/*
 * Extends QAction: the constructors all end in setUp, and the slots set the check state without
 * signals or pass on a click. ButtonToggledSlot stores a state that ButtonClickedSlot later reads
 * to decide whether triggered goes out.
 */
#include "utils/widgets/action.h"

#include <QSignalBlocker>
#include <QWidget>

TAction::TAction(QObject* parent, const char* name)
    : QAction(parent)
{
    setUp(QString(), QString(), QKeySequence(), name, false);
}

TAction::TAction(const QString& menuText, const QKeySequence& accelerator, QObject* parent, const char* name)
    : QAction(parent)
{
    setUp(QString(), menuText, accelerator, name, false);
}

TAction::TAction(const QIcon& icon, const QString& menuText, const QKeySequence& accelerator, QObject* parent,
                 const char* name)
    : QAction(parent)
{
    setIcon(icon);
    setUp(QString(), menuText, accelerator, name, false);
}

TAction::TAction(const QString& text, const QIcon& icon, const QString& menuText,
                 const QKeySequence& accelerator, QObject* parent, const char* name, bool toggle)
    : QAction(parent)
{
    setIcon(icon);
    setUp(text, menuText, accelerator, name, toggle);
}

TAction::TAction(const QString& text, const QString& menuText, const QKeySequence& accelerator,
                 QObject* parent, const char* name, bool toggle)
    : QAction(parent)
{
    setUp(text, menuText, accelerator, name, toggle);
}

TAction::TAction(QObject* parent, const char* name, bool toggle)
    : QAction(parent)
{
    setUp(QString(), QString(), QKeySequence(), name, toggle);
}

void TAction::setUp(const QString& text, const QString& menuText, const QKeySequence& accelerator,
                    const char* name, bool toggle)
{
    setObjectName(QLatin1String(name));
    // An empty text is not set, which leaves Qt free to derive the menu text and the icon text
    // from each other.
    if (!menuText.isEmpty())
        setText(menuText);
    if (!text.isEmpty())
        setIconText(text);
    if (!accelerator.isEmpty())
        setShortcut(accelerator);
    setCheckable(toggle);
}

bool TAction::addTo(QWidget* widget)
{
    if (!widget)
        return false;
    // QWidget::addAction does not take ownership; the action stays with its own parent.
    widget->addAction(this);
    return true;
}

void TAction::SetOn(bool on)
{
    // Holds back toggled and every other signal until the method returns.
    const QSignalBlocker blocker(this);
    setChecked(on);
}

void TAction::ButtonClickedSlot()
{
    // Nothing goes out when the action is checkable and the last stored state is on. The check
    // state is passed on as it is, not toggled.
    if (!(isCheckable() && m_buttonOn))
        emit triggered(isChecked());
}

void TAction::ButtonToggledSlot(bool on)
{
    m_buttonOn = on;
}
