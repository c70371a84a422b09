#include "testsupport.h"

#include "utils/modalanswer.h"
#include "rbuilder/mmtypes.h"
#include "utils/numericlocale.h"

#include <QApplication>
#include <QLocale>
#include <clocale>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
int AnswerUnasked(QDialog&)
{
    return 0;
}
} // namespace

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
    if (ActiveCapture)
        ActiveCapture->m_messages.append(message);
}

QString TestDataPath(const QString& relative)
{
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/") + relative;
}

} // namespace testsupport

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    UseCLocaleForNumbers();
    BuildMMTypeIndex();
    SetModalAnswerHook(testsupport::AnswerUnasked);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
