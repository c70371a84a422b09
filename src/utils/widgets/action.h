#ifndef VELORIX_UTILS_WIDGETS_ACTION_H
#define VELORIX_UTILS_WIDGETS_ACTION_H

#include <QAction>
#include <QIcon>
#include <QKeySequence>

// An action whose check state can be brought in line with a state changed
// elsewhere without running the action: SetOn changes the state and the look of
// its menu entries and buttons but emits nothing.
class TAction : public QAction
{
    Q_OBJECT

public:
    // The forms of the toolkit's action constructors: text is the tool-button
    // text, menuText the menu entry, toggle makes the action checkable.
    explicit TAction(QObject* parent = nullptr, const char* name = nullptr);
    TAction(const QString& menuText, const QKeySequence& accelerator, QObject* parent,
            const char* name = nullptr);
    TAction(const QIcon& icon, const QString& menuText, const QKeySequence& accelerator, QObject* parent,
            const char* name = nullptr);
    TAction(const QString& text, const QIcon& icon, const QString& menuText, const QKeySequence& accelerator,
            QObject* parent, const char* name = nullptr, bool toggle = false);
    TAction(const QString& text, const QString& menuText, const QKeySequence& accelerator, QObject* parent,
            const char* name = nullptr, bool toggle = false);
    TAction(QObject* parent, const char* name, bool toggle);

    // Adds the action to a menu or tool bar; false for a null widget.
    bool addTo(QWidget* widget);

public slots:
    void SetOn(bool on);
    void ButtonClickedSlot();
    void ButtonToggledSlot(bool on);

private:
    void setUp(const QString& text, const QString& menuText, const QKeySequence& accelerator,
               const char* name, bool toggle);

    bool m_buttonOn = false;
};

#endif
