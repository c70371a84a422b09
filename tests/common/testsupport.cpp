// The shared test helpers, apart from the entry point (testmain.cpp), so
// that a test program with a main of its own can use them too.

#include "testsupport.h"

#include "platform/registryhive.h"
#include "utils/core/modalanswer.h"
#include "utils/text/numericlocale.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMessageBox>
#include <QSaveFile>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace testsupport {

// These helpers each swap one piece of process-wide state for the length of a scope or test: the C
// allocator's fill byte, the modal answer hook, the Qt message handler, the locale or the XDG
// config variables. The message handler and the variables go back to what was saved on entry. The
// answer hook goes back to AnswerUnasked and the fill to 0 instead, so an inner scope of those
// kinds also ends the effect of an outer one.
ScopedFreedMemoryFill::ScopedFreedMemoryFill()
{
#if defined(__GLIBC__)
    // Freed bytes become 0xa5; glibc also fills newly allocated memory, with the complement 0x5a,
    // so uninitialised reads show up too.
    mallopt(M_PERTURB, 0xa5);
#endif
}

ScopedFreedMemoryFill::~ScopedFreedMemoryFill()
{
#if defined(__GLIBC__)
    mallopt(M_PERTURB, 0);
#endif
}

int AnswerUnasked(QDialog&)
{
    return 0;
}

ScopedModalAnswers::ScopedModalAnswers(std::deque<int> answers)
    : m_answers(std::move(answers))
{
    SetModalAnswerHook([this](QDialog& dialog) { return Answer(dialog); });
}

ScopedModalAnswers::~ScopedModalAnswers()
{
    SetModalAnswerHook(AnswerUnasked);
}

int ScopedModalAnswers::Answer(QDialog& dialog)
{
    AskedQuestion asked{dialog.objectName(), dialog.windowTitle(), QString()};
    if (auto* box = qobject_cast<QMessageBox*>(&dialog))
        asked.text = box->text();
    // Recorded before the inspector runs, so the inspector already finds this dialog in Asked();
    // it also runs when no answer is queued.
    m_asked.push_back(asked);
    if (m_inspector)
        m_inspector(dialog);
    if (m_answers.empty())
        return 0;
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void GermanDesktopTest::SetUp()
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void GermanDesktopTest::TearDown()
{
    std::setlocale(LC_ALL, "C");
    UseCLocaleForNumbers();
}

namespace {
// A Qt message handler is a plain function without user data, so the static Collect finds its
// object through this pointer.
ScopedMessageCapture* ActiveCapture = nullptr;
} // namespace

ScopedMessageCapture::ScopedMessageCapture()
    : m_previous(qInstallMessageHandler(Collect))
{
    ActiveCapture = this;
}

ScopedMessageCapture::~ScopedMessageCapture()
{
    ActiveCapture = nullptr;
    qInstallMessageHandler(m_previous);
}

void ScopedMessageCapture::Collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Null for a moment at both ends of a capture, while the handler is installed but no object is
    // set; such messages are dropped.
    if (ActiveCapture)
        ActiveCapture->m_messages.append(message);
}

ScopedSettingsStore::ScopedSettingsStore()
    : m_previousHome(qgetenv("XDG_CONFIG_HOME"))
    , m_previousDirs(qgetenv("XDG_CONFIG_DIRS"))
{
    QTemporaryDir dir;
    // The local QTemporaryDir goes at the end of this constructor; the folder has to outlast it
    // and is removed by our destructor.
    dir.setAutoRemove(false);
    m_dir = dir.path();
    QDir().mkpath(UserConfigDir());
    QDir().mkpath(MachineConfigDir());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(UserConfigDir()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(MachineConfigDir()));
}

ScopedSettingsStore::~ScopedSettingsStore()
{
    qputenv("XDG_CONFIG_HOME", m_previousHome);
    qputenv("XDG_CONFIG_DIRS", m_previousDirs);
    QDir(m_dir).removeRecursively();
}

QString ScopedSettingsStore::UserConfigDir() const
{
    return m_dir + QStringLiteral("/user");
}

QString ScopedSettingsStore::MachineConfigDir() const
{
    return m_dir + QStringLiteral("/machine");
}

QString ScopedSettingsStore::UserFile() const
{
    return UserConfigDir() + QStringLiteral("/velorix/settings.json");
}

void ScopedSettingsStore::WriteMachineFile(const QByteArray& json) const
{
    QDir().mkpath(MachineConfigDir() + QStringLiteral("/velorix"));
    QSaveFile file(MachineConfigDir() + QStringLiteral("/velorix/settings.json"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(json);
        file.commit();
    }
}

QStringList ScopedSettingsStore::ValueNames(const QString& keyPathEnd) const
{
    Registry::Flush();
    QFile file(UserFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject keys = QJsonDocument::fromJson(file.readAll()).object();
    // The leading slash makes the match start at a whole path part: "View Format" finds "a\View
    // Format" but not "a\Old View Format". Backslashes are turned only in the stored keys, so
    // callers must pass forward slashes.
    const QString end = QLatin1Char('/') + keyPathEnd.toLower();
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        const QString path = QString(key.key()).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
        if (path.endsWith(end))
            return key.value().toObject().keys();
    }
    return {};
}

QString TestDataPath(const QString& relative)
{
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/") + relative;
}

} // namespace testsupport

