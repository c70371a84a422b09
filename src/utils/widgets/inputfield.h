#ifndef VELORIX_UTILS_WIDGETS_INPUTFIELD_H
#define VELORIX_UTILS_WIDGETS_INPUTFIELD_H

#include <QLineEdit>

// The text-entry field of every dialog, and the editor inside every combo box.
// It remembers the last accepted text: an edit confirmed with Return or Enter,
// by leaving the field or by a drop is checked with the field's validator
// (allowing one fixup); an accepted text stays and is announced by
// textUpdated(), a rejected one is replaced by the last accepted text and the
// validator's explanation is shown once the current event is over. Escape puts
// the last accepted text back. Return, Enter and Escape never reach the
// dialog's default and cancel buttons.
class RInputField : public QLineEdit
{
    Q_OBJECT

public:
    // Results of a text check.
    enum CheckResult { TextAccepted = 0, NoValidator = 1, TextRejected = 2 };

    RInputField(const QString& text, QWidget* parent, int widthInChars = 0, const char* label = nullptr,
                const char* name = nullptr);
    explicit RInputField(QWidget* parent = nullptr, int widthInChars = 0, const char* label = nullptr,
                         const char* name = nullptr);

    // The value a dialog reads: the field's text when the validator accepts it
    // (after a fixup), else the last accepted text when that passes, else a
    // null string.
    QString validText() const;
    // A number in mantissa-exponent form with digits significant digits (at
    // least 2): 1500 with 3 digits shows '1.50e3'.
    void setScientificText(double value, int digits);

    QString lastAcceptedText() const { return m_lastAcceptedText; }
    void setLastAcceptedText(const QString& text) { m_lastAcceptedText = text; }
    void setWidthInChars(int widthInChars) { m_widthInChars = widthInChars; }
    int widthInChars() const { return m_widthInChars; }
    void setLabel(const char* label) { m_label = QString::fromUtf8(label); }
    QString label() const { return m_label; }

    // Checks text with the validator, allowing one fixup; the text and the
    // position keep the validator's rewrites.
    int checkText(QString& text, int& position) const;
    int checkTextCopy(const QString& text) const;

    // Decides an edit: keeps and announces an accepted text, puts the last
    // accepted text back for a rejected one (with the warning after the
    // current event when warn is set). Returns whether the text passed.
    bool validateEdit(bool warn);
    void restoreText();

    QSize sizeHint() const override;

public slots:
    // Shows the text; a text the validator rejects stays but is reported on
    // the debug output. Clears the modified flag.
    void setText(const QString& text);
    void postWarningSlot();

signals:
    void textUpdated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void recordAcceptedText();
    // Whether the popup that has the focus is the field's own context menu or
    // the list of the combo box the field edits for.
    bool ownsActivePopup() const;

    QString m_lastAcceptedText;
    QString m_label;
    int m_widthInChars = 0;
    bool m_restoring = false;
    bool m_validating = false;
};

#endif
