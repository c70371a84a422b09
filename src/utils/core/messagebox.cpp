#include "utils/core/messagebox.h"

#include "icons/iconfactory.h"
#include "utils/core/modalanswer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A message box that, closed by its window button or Escape, presses none of
// its buttons; report_warning_mb then gives the answer of its set for a box
// closed unanswered.
class PlainCloseMessageBox : public QMessageBox
{
public:
    PlainCloseMessageBox(const QString& caption, const QString& text, const char* name)
    {
        setObjectName(QLatin1String(name));
        setWindowTitle(caption);
        setText(text);
        setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
        setModal(true);
    }

protected:
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

// Keeps a busy cursor set by the caller from hiding a box.
class ArrowCursorOverride
{
public:
    ArrowCursorOverride() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursorOverride() { QApplication::restoreOverrideCursor(); }
    ArrowCursorOverride(const ArrowCursorOverride&) = delete;
    ArrowCursorOverride& operator=(const ArrowCursorOverride&) = delete;
};

void WriteToWarningOutput(const QString& text)
{
    qWarning("%s", qUtf8Printable(text));
}

void ShowPlainBox(const QString& caption, const QString& text, const char* name, const char* iconName)
{
    WriteToWarningOutput(text);
    PlainCloseMessageBox box(caption, text, name);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    const QPixmap icon = GlobalIconFactory()->findPixmapForUse(3, QLatin1String(iconName), 2);
    if (!icon.isNull())
        box.setIconPixmap(icon);
    ArrowCursorOverride arrow;
    ExecModal(box);
}

struct ButtonResult
{
    QMessageBox::StandardButton button;
    int result;
};

// The buttons of a set and the result of each (unused rows are NoButton), and
// the result of a box closed without a button. A question closed unanswered
// must not read as OK: it gives the set's most cautious answer, Cancel where
// the set has one, else No.
struct ButtonSet
{
    QMessageBox::StandardButtons buttons;
    ButtonResult results[3];
    int closed;
};

const ButtonSet WarningButtonSets[] = {
    {QMessageBox::Ok, {}, MessageBoxOk},
    {QMessageBox::Yes | QMessageBox::No,
     {{QMessageBox::Yes, MessageBoxYes}, {QMessageBox::No, MessageBoxNo}},
     MessageBoxNo},
    {QMessageBox::Ok | QMessageBox::Cancel,
     {{QMessageBox::Ok, MessageBoxOk}, {QMessageBox::Cancel, MessageBoxCancel}},
     MessageBoxCancel},
    {QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No,
     {{QMessageBox::Yes, MessageBoxYes}, {QMessageBox::YesToAll, MessageBoxYesToAll},
      {QMessageBox::No, MessageBoxNo}},
     MessageBoxNo},
    {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
     {{QMessageBox::Yes, MessageBoxYes}, {QMessageBox::No, MessageBoxNo},
      {QMessageBox::Cancel, MessageBoxCancel}},
     MessageBoxCancel},
    // The No button, relabelled, asks to kill a running job.
    {QMessageBox::Ok | QMessageBox::No | QMessageBox::Cancel,
     {{QMessageBox::Ok, MessageBoxOk}, {QMessageBox::No, MessageBoxKillJob},
      {QMessageBox::Cancel, MessageBoxCancel}},
     MessageBoxCancel},
};

} // namespace

void report_error_mb(const QString& caption, const QString& text)
{
    ShowPlainBox(caption, text, "report_error_mb", "error");
}

void report_info_mb(const QString& caption, const QString& text)
{
    ShowPlainBox(caption, text, "report_info_mb", "question");
}

int report_warning_mb(const QString& caption, const QString& text, int buttonSet)
{
    WriteToWarningOutput(text);
    ArrowCursorOverride arrow;
    if (buttonSet < 1 || buttonSet > 6)
        return MessageBoxOk;
    const ButtonSet& set = WarningButtonSets[buttonSet - 1];

    PlainCloseMessageBox box(caption, text, "report_warning_mb");
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(set.buttons);
    if (buttonSet == 6)
        box.button(QMessageBox::No)->setText(QStringLiteral("&Kill Job"));

    const int pressed = ExecModal(box);
    for (const ButtonResult& answer : set.results)
        if (answer.button != QMessageBox::NoButton && pressed == answer.button)
            return answer.result;
    return set.closed;
}
