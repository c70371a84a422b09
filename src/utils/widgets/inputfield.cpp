/*
 * Decides when typed text becomes the field's value. Before a key, focus change or drop is
 * handled, recordAcceptedText takes an unmodified text as the one to fall back to; from then on
 * the modified flag marks the content as the user's. Return, Enter, a drop or leaving the field
 * runs validateEdit, which either stores and announces the text or restores the old one. Every
 * restore goes through setText, which clears the modified flag, so one edit is not decided twice.
 */
#include "utils/widgets/inputfield.h"

#include "utils/core/beep.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/text/textlist.h"
#include "utils/validators/validator.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>

RInputField::RInputField(const QString& text, QWidget* parent, int widthInChars, const char* label,
                         const char* name)
    : RInputField(parent, widthInChars, label, name)
{
    // No validator is set yet, so the text is not checked here. It becomes the accepted text at
    // the next key, focus or drop event, because setText leaves the field unmodified.
    setText(text);
}

RInputField::RInputField(QWidget* parent, int widthInChars, const char* label, const char* name)
    : QLineEdit(parent)
    , m_lastAcceptedText(QLineEdit::text())
    , m_label(QString::fromUtf8(label))
    , m_widthInChars(widthInChars)
{
    setObjectName(QLatin1String(name));
}

int RInputField::checkText(QString& text, int& position) const
{
    const QValidator* checker = validator();
    if (!checker)
        return NoValidator;
    // Intermediate is not enough: the text must be Acceptable, before or after the fixup. Both
    // arguments may come back rewritten even when the result is TextRejected.
    if (checker->validate(text, position) == QValidator::Acceptable)
        return TextAccepted;
    checker->fixup(text);
    return checker->validate(text, position) == QValidator::Acceptable ? TextAccepted : TextRejected;
}

int RInputField::checkTextCopy(const QString& text) const
{
    QString copy = text;
    int position = 0;
    return checkText(copy, position);
}

void RInputField::recordAcceptedText()
{
    // Until the user edits it, whatever the program put in the field counts as
    // accepted.
    if (!isModified())
        m_lastAcceptedText = text();
}

bool RInputField::validateEdit(bool warn)
{
    // A receiver of textUpdated may move the focus and so come back here; the nested call reports
    // success without checking anything.
    if (m_validating)
        return true;
    m_validating = true;
    QString tested = text();
    int position = cursorPosition();
    const bool ok = checkText(tested, position) != TextRejected;
    if (isModified()) {
        if (!ok) {
            if (warn)
                QTimer::singleShot(0, this, &RInputField::postWarningSlot);
            // The warning is only queued above, so the old text is back before a message box can
            // take the focus. The timer is bound to the field and is dropped if the field goes
            // first.
            restoreText();
        } else if (tested != m_lastAcceptedText) {
            // setText moves the cursor to the end, so the validator's position is set after it.
            // The accepted text is stored before the signal, so receivers already read the new
            // value.
            setText(tested);
            setCursorPosition(position);
            m_lastAcceptedText = text();
            const QPointer<RInputField> alive(this);
            emit textUpdated();
            if (!alive)
                return ok; // a receiver deleted the field
        } else {
            // The edit led back to the accepted text, say "10" changed to "12" and back to "10":
            // nothing is announced, but the modified flag is cleared.
            restoreText();
        }
    }
    m_validating = false;
    return ok;
}

void RInputField::restoreText()
{
    // setText emits textChanged, and a receiver could ask for a restore again.
    if (m_restoring)
        return;
    m_restoring = true;
    setText(m_lastAcceptedText);
    m_restoring = false;
}

void RInputField::setText(const QString& text)
{
    QLineEdit::setText(text);
    // The line edit's own text is checked, not the argument, because a maximum length may have cut
    // it.
    if (checkTextCopy(QLineEdit::text()) == TextRejected)
        qCDebug(VelorixTrace, "[%s] RInputField::setText(%s): text is invalid", qUtf8Printable(objectName()),
               qUtf8Printable(QLineEdit::text()));
}

QString RInputField::validText() const
{
    if (!validator())
        return text();
    // Each candidate is a copy, since checkText rewrites it; the field itself keeps its text.
    for (QString candidate : {text(), m_lastAcceptedText}) {
        int position = 0;
        if (checkText(candidate, position) == TextAccepted)
            return candidate;
    }
    return QString();
}

void RInputField::setScientificText(double value, int digits)
{
    // One significant digit stands before the point, so 3 digits pass 2 decimals, while 0 or 1
    // digits are raised to 2 and pass 1.
    setText(FormatScientific(value, 0, qMax(digits, 2) - 1, 0));
}

void RInputField::postWarningSlot()
{
    // An RValidator can explain itself; with another validator, or with none by the time this
    // runs, the user just hears a beep.
    const auto* explainer = qobject_cast<const RValidator*>(validator());
    if (!explainer) {
        Beep();
        return;
    }
    QString message;
    if (!m_label.isEmpty())
        message = QStringLiteral("Error modifying \"%1\"!\n\n").arg(m_label);
    message += explainer->Message();
    report_warning_mb(QStringLiteral("Invalid Field Entry"), message, 1);
}

void RInputField::keyPressEvent(QKeyEvent* event)
{
    recordAcceptedText();
    const int key = event->key();
    const bool confirms = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The line edit's own Return handling may fix the text up and so clear the
    // modified flag; the edit must still count as the user's.
    const bool wasModified = isModified();
    QLineEdit::keyPressEvent(event);
    if (confirms) {
        if (wasModified && !isModified())
            setModified(true);
        // A receiver of textUpdated may delete the field in this call, so nothing after it may
        // touch a member on this path.
        validateEdit(true);
    } else if (key == Qt::Key_Escape) {
        restoreText();
    }
    if (confirms || key == Qt::Key_Escape)
        event->accept();
}

void RInputField::focusInEvent(QFocusEvent* event)
{
    recordAcceptedText();
    QLineEdit::focusInEvent(event);
}

bool RInputField::ownsActivePopup() const
{
    // With no popup open, as when the focus moves to another field, the answer is false and the
    // edit is decided.
    const QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !popup->parentWidget())
        return false;
    const QWidget* owner = popup->parentWidget();
    if (owner == this)
        return true;
    // The popup list of the combo box this field edits for.
    const auto* combo = qobject_cast<const QComboBox*>(parentWidget());
    return combo && combo == owner && combo->lineEdit() == this;
}

void RInputField::focusOutEvent(QFocusEvent* event)
{
    recordAcceptedText();
    // The field's own context menu or its combo box's list takes the focus
    // for a moment while the user is still editing: the edit is decided only
    // when the field is really left, so a half-typed entry is not thrown away.
    if (!ownsActivePopup()) {
        const QPointer<RInputField> alive(this);
        validateEdit(true);
        if (!alive)
            return; // a receiver of textUpdated deleted the field
    }
    QLineEdit::focusOutEvent(event);
}

void RInputField::dropEvent(QDropEvent* event)
{
    // This must come before the drop is inserted, which marks the text as modified.
    recordAcceptedText();
    QLineEdit::dropEvent(event);
    validateEdit(true);
}

QSize RInputField::sizeHint() const
{
    if (m_widthInChars <= 0)
        return QLineEdit::sizeHint();
    // The font from the style must be in place before it is measured. With 10 characters, a "0" 7
    // pixels wide and a frame of 1, the width is 1 + 70 + 4 = 75.
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QSize hint(frame + m_widthInChars * metrics.horizontalAdvance(QLatin1Char('0')) + 4,
                     metrics.height() + frame + 4);
    return hint.expandedTo(QApplication::globalStrut());
}
