#ifndef VELORIX_TESTS_TESTSUPPORT_H
#define VELORIX_TESTS_TESTSUPPORT_H

#include <QString>
#include <gtest/gtest.h>
#include <QStringList>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace testsupport {

// One modal dialog that a test run was asked to show.
struct AskedQuestion
{
    QString objectName;
    QString caption;
    QString text;   // the message text of a QMessageBox, empty otherwise
};

// While alive, answers the program's modal dialogs in place of a user: the
// queued answers in order, then "closed unanswered" (0). Records every
// dialog asked. Outside such a scope the test main answers 0 and records
// nothing, so no test blocks.
class ScopedModalAnswers
{
public:
    explicit ScopedModalAnswers(std::deque<int> answers = {});
    ~ScopedModalAnswers();
    ScopedModalAnswers(const ScopedModalAnswers&) = delete;
    ScopedModalAnswers& operator=(const ScopedModalAnswers&) = delete;

    const std::vector<AskedQuestion>& Asked() const { return m_asked; }
    // Called with each dialog before it is answered, to look at it while it
    // "runs" (its buttons, icon, flags, the cursor meanwhile).
    void SetInspector(std::function<void(QDialog&)> inspector) { m_inspector = std::move(inspector); }

private:
    int Answer(QDialog& dialog);

    std::deque<int> m_answers;
    std::vector<AskedQuestion> m_asked;
    std::function<void(QDialog&)> m_inspector;
};

// While alive, collects the program's debug and warning output instead of
// printing it.
class ScopedMessageCapture
{
public:
    ScopedMessageCapture();
    ~ScopedMessageCapture();
    ScopedMessageCapture(const ScopedMessageCapture&) = delete;
    ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;

    const QStringList& Messages() const { return m_messages; }
    bool Contains(const QString& text) const { return m_messages.contains(text); }

private:
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_messages;
    QtMessageHandler m_previous;
};

// Puts the process into a decimal-comma locale, as a German desktop would leave
// it, and restores the C numbers afterwards. Skips where the locale is missing.
class GermanDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// Path of a fixture file under tests/data.
QString TestDataPath(const QString& relative);

} // namespace testsupport

#endif
