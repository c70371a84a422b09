/*
 * Exercises a local service that takes a text under a topic and passes it to the handler
 * registered for that topic. DdeExecute sends the request and tells three outcomes apart:
 * processed, not processed when the handler refuses or none is reached, and not delivered when no
 * server takes the request. The handlers note their texts in one shared list, which shows whether
 * a request got through. The fixture points the runtime directory at a temporary folder before a
 * server is made and removes the global server afterwards.
 */
#include "utils/core/ddeserver.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The handlers are free functions with no state of their own, so they collect here. The list
// outlives a single test, which is why SetUp clears it.
QStringList& Received()
{
    static QStringList received;
    return received;
}

bool Accept(const QString& text)
{
    Received().append(text);
    return true;
}

// Records the text before refusing, so a test can tell a refusal from a handler that was never
// called.
bool Refuse(const QString& text)
{
    Received().append(text);
    return false;
}

// Stands for a handler that waits in a modal box: events keep flowing
// while it runs.
bool AcceptAfterANestedLoop(const QString& text)
{
    Received().append(text);
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

// One field on the wire is a four-byte big-endian length followed by the bytes: "t" becomes 0, 0,
// 0, 1 and then the letter. A request is two such fields, topic first and then text.
QByteArray Field(const QByteArray& bytes)
{
    char length[4];
    qToBigEndian<quint32>(static_cast<quint32>(bytes.size()), length);
    return QByteArray(length, 4) + bytes;
}

// Each test serves in a runtime folder of its own.
class DdeServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = qgetenv("XDG_RUNTIME_DIR");
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        Received().clear();
    }
    void TearDown() override
    {
        // The server goes while the variable still names the folder it was started in. The user id
        // reader is static, so one left in place would affect later tests.
        DeleteGlobalDDEServer();
        CDDEServer::SetPeerUserIdReader(nullptr);
        qputenv("XDG_RUNTIME_DIR", m_previous);
    }

    QTemporaryDir m_runtime;
    QByteArray m_previous;
};

TEST_F(DdeServerTest, RegistersNothingWithoutAWorkingServerANameOrAHandler)
{
    // Braces are needed: with round brackets this line would declare a function taking a function,
    // not create a server.
    CDDEServer unnamed{QString()};
    EXPECT_FALSE(unnamed.IsWorking());
    unnamed.AddTopic(Accept, QStringLiteral("System"));
    EXPECT_EQ(unnamed.TopicCount(), 0);

    CDDEServer server(QStringLiteral("Velorix Test"));
    ASSERT_TRUE(server.IsWorking());
    server.AddTopic(Accept, QString());
    server.AddTopic(nullptr, QStringLiteral("System"));
    EXPECT_EQ(server.TopicCount(), 0);
    server.AddTopic(Accept, QStringLiteral("System"));
    EXPECT_EQ(server.TopicCount(), 1);
}

TEST_F(DdeServerTest, AnswersByTopicInAnyCaseAndByWhatTheHandlerReturns)
{
    CDDEServer* server = CreateGlobalDDEServer(QStringLiteral("Velorix Test"));
    server->AddTopic(Accept, QStringLiteral("Command Line Arguments"));
    server->AddTopic(Refuse, QStringLiteral("System"));
    const QString service = QStringLiteral("Velorix Test");

    EXPECT_EQ(DdeExecute(service, QStringLiteral("COMMAND line arguments"), QStringLiteral("dir_;_a"), 3000),
              DdeExecuteResult::Processed);
    EXPECT_EQ(DdeExecute(service, QStringLiteral("system"), QStringLiteral("[open(\"x\")]"), 3000),
              DdeExecuteResult::NotProcessed);
    EXPECT_EQ(DdeExecute(service, QStringLiteral("Unknown"), QStringLiteral("text"), 3000),
              DdeExecuteResult::NotProcessed);
    // An empty request reaches no handler.
    EXPECT_EQ(DdeExecute(service, QStringLiteral("System"), QString(), 3000), DdeExecuteResult::NotProcessed);
    // Four requests were sent and only two texts arrived: the unknown topic and the empty text
    // were turned away before a handler ran.
    EXPECT_EQ(Received(), (QStringList{QStringLiteral("dir_;_a"), QStringLiteral("[open(\"x\")]")}));
    // Nobody serves another name.
    EXPECT_EQ(DdeExecute(QStringLiteral("Velorix 9.9"), QStringLiteral("System"), QStringLiteral("t"), 300),
              DdeExecuteResult::NotDelivered);
}

TEST_F(DdeServerTest, TextsBeyondTheLimitAreNotSent)
{
    CreateGlobalDDEServer(QStringLiteral("Velorix Test"))->AddTopic(Accept, QStringLiteral("System"));
    // One byte over the limit, as "a" takes a single byte in UTF-8.
    const QString huge(CDDEServer::MaximumTextBytes + 1, QLatin1Char('a'));
    EXPECT_EQ(DdeExecute(QStringLiteral("Velorix Test"), QStringLiteral("System"), huge, 3000),
              DdeExecuteResult::NotDelivered);
    EXPECT_TRUE(Received().isEmpty());
}

TEST_F(DdeServerTest, APeerOfAnotherUserIsDropped)
{
    CreateGlobalDDEServer(QStringLiteral("Velorix Test"))->AddTopic(Accept, QStringLiteral("System"));
    // Stands in for the system's answer: it reports a fixed foreign user id, and true says that
    // the id could be read.
    CDDEServer::SetPeerUserIdReader([](qintptr, uint* userId) {
        *userId = 4242424u;
        return true;
    });
    EXPECT_EQ(DdeExecute(QStringLiteral("Velorix Test"), QStringLiteral("System"), QStringLiteral("t"), 2000),
              DdeExecuteResult::NotDelivered);
    EXPECT_TRUE(Received().isEmpty());
}

TEST_F(DdeServerTest, ASenderThatLeavesWhileTheHandlerRunsIsNotAnswered)
{
    CreateGlobalDDEServer(QStringLiteral("Velorix Test"))->AddTopic(AcceptAfterANestedLoop, QStringLiteral("System"));
    QLocalSocket sender;
    sender.connectToServer(CDDEServer::ServicePath(QStringLiteral("Velorix Test")));
    ASSERT_TRUE(sender.waitForConnected(2000));
    sender.write(Field("System") + Field("t"));
    ASSERT_TRUE(sender.waitForBytesWritten(2000));
    // The sender gives up while the handler still waits.
    QTimer::singleShot(50, &sender, [&sender]() { sender.abort(); });
    QEventLoop loop;
    // The times must keep their order: the sender aborts at 50 ms, the handler's own loop ends 300
    // ms after it starts, and this loop runs for 800 ms. The handler thus returns to a connection
    // that is already gone, while the test is still watching.
    QTimer::singleShot(800, &loop, &QEventLoop::quit);
    loop.exec();
    // Delivers pending deferred deletions now, so objects released with deleteLater are destroyed
    // within this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Received(), QStringList{QStringLiteral("t")});
}

TEST_F(DdeServerTest, TheGlobalServerWithoutACreatedOneIsUndefined)
{
    // Asking for the global server before one is created yields a placeholder object, not null,
    // and a later creation takes its place.
    EXPECT_EQ(GlobalDDEServer()->ServiceName(), QStringLiteral("Undefined"));
    EXPECT_EQ(CreateGlobalDDEServer(QStringLiteral("Velorix Test"))->ServiceName(), QStringLiteral("Velorix Test"));
    EXPECT_EQ(GlobalDDEServer()->ServiceName(), QStringLiteral("Velorix Test"));
}

TEST_F(DdeServerTest, WithoutAPrivateRuntimeFolderNothingIsServed)
{
    // A runtime folder others may enter is refused.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The outer folder stays private to its owner; it is the "velorix" folder inside, prepared
    // with read and enter rights for others, that makes the server refuse to work.
    QDir(m_runtime.path()).mkdir(QStringLiteral("velorix"));
    QFile::setPermissions(m_runtime.path() + QStringLiteral("/velorix"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                              | QFile::ExeOther);
    testsupport::ScopedMessageCapture quiet;
    CDDEServer server(QStringLiteral("Velorix Test"));
    EXPECT_FALSE(server.IsWorking());
}

} // namespace
