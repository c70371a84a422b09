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

// The answer outside every ScopedModalAnswers: "closed unanswered" (0).
int AnswerUnasked(QDialog& dialog);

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

// While alive, memory given back is overwritten (with the C library that
// offers it), so that reading an object already deleted finds no trace of
// its old contents and crashes rather than passing by chance.
class ScopedFreedMemoryFill
{
public:
    ScopedFreedMemoryFill();
    ~ScopedFreedMemoryFill();
    ScopedFreedMemoryFill(const ScopedFreedMemoryFill&) = delete;
    ScopedFreedMemoryFill& operator=(const ScopedFreedMemoryFill&) = delete;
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

// While alive, the settings store lives in a fresh temporary directory: the
// user's file under XDG_CONFIG_HOME and the machine-wide file under
// XDG_CONFIG_DIRS, both empty at the start. The test main already keeps every
// test program away from the user's own settings; this gives one test a
// store of its own.
class ScopedSettingsStore
{
public:
    ScopedSettingsStore();
    ~ScopedSettingsStore();
    ScopedSettingsStore(const ScopedSettingsStore&) = delete;
    ScopedSettingsStore& operator=(const ScopedSettingsStore&) = delete;

    // The folders standing for the user's and the machine's config folders.
    QString UserConfigDir() const;
    QString MachineConfigDir() const;
    // The file that holds the user's settings.
    QString UserFile() const;
    // Writes the machine-wide file (JSON text of the store's format).
    void WriteMachineFile(const QByteArray& json) const;
    // The names of the values the user's file holds in the key whose path
    // ends with the given key path ("View Format", "Builder/Fragment Data"),
    // after pending changes were written.
    QStringList ValueNames(const QString& keyPathEnd) const;

private:
    QString m_dir;
    QByteArray m_previousHome;
    QByteArray m_previousDirs;
};

// Path of a fixture file under tests/data.
QString TestDataPath(const QString& relative);

} // namespace testsupport

#endif
