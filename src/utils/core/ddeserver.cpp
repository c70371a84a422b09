#include "utils/core/ddeserver.h"

#include "platform/userruntime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

namespace {

// A request is the topic and the text, each as UTF-8 after its length in
// four bytes (big-endian); the answer is one byte, 1 when processed.
constexpr char ProcessedAnswer = 1;
constexpr char NotProcessedAnswer = 0;
// A peer that sends nothing complete in this time is dropped.
constexpr int RequestTimeoutMs = 10000;
const char* const RequestProperty = "ddeRequest";

CDDEServer::PeerUserIdReader& PeerReader()
{
    static CDDEServer::PeerUserIdReader reader = UserRuntime::PeerUserId;
    return reader;
}

CDDEServer*& DdeServerInstance()
{
    static CDDEServer* server = nullptr;
    return server;
}

void AppendField(QByteArray& request, const QByteArray& field)
{
    char length[4];
    qToBigEndian<quint32>(static_cast<quint32>(field.size()), length);
    request.append(length, 4);
    request.append(field);
}

// Takes one length-prefixed field from data at offset; false while it is
// incomplete, and sets tooLong when it exceeds the limit.
bool TakeField(const QByteArray& data, int& offset, int limit, QByteArray* field, bool* tooLong)
{
    if (data.size() - offset < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(data.constData() + offset);
    if (length > static_cast<quint32>(limit)) {
        *tooLong = true;
        return false;
    }
    if (static_cast<quint32>(data.size() - offset - 4) < length)
        return false;
    *field = data.mid(offset + 4, static_cast<int>(length));
    offset += 4 + static_cast<int>(length);
    return true;
}

void Answer(QLocalSocket* socket, char answer)
{
    socket->write(&answer, 1);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace

CDDEServer::CDDEServer(const QString& serviceName)
    : m_ServiceName(serviceName)
{
    const QString path = ServicePath(serviceName);
    if (serviceName.isEmpty() || path.isEmpty())
        return;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        // A socket file left by a copy that died is removed; one that still
        // answers belongs to a live server and stays.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) {
            delete server;
            return;
        }
        QLocalServer::removeServer(path);
        if (!server->listen(path)) {
            qWarning("CDDEServer failed to serve %s: %s", qUtf8Printable(path), qUtf8Printable(server->errorString()));
            delete server;
            return;
        }
    }
    m_Server = server;
    connect(m_Server, &QLocalServer::newConnection, this, &CDDEServer::NewConnectionSlot);
}

CDDEServer::~CDDEServer()
{
    if (m_Server)
        m_Server->close();
}

QString CDDEServer::ServicePath(const QString& serviceName)
{
    const QString directory = UserRuntime::PrivateDirectory();
    if (directory.isEmpty() || serviceName.contains(QLatin1Char('/')))
        return QString();
    return directory + QLatin1Char('/') + serviceName;
}

void CDDEServer::SetPeerUserIdReader(PeerUserIdReader reader)
{
    PeerReader() = reader ? std::move(reader) : PeerUserIdReader(UserRuntime::PeerUserId);
}

bool CDDEServer::IsWorking() const
{
    return m_Server != nullptr;
}

int CDDEServer::TopicCount() const
{
    return static_cast<int>(m_Topics.size());
}

void CDDEServer::AddTopic(TopicHandler handler, const QString& name)
{
    if (!IsWorking() || !handler || name.isEmpty())
        return;
    m_Topics.push_back(Topic{handler, name});
}

const CDDEServer::Topic* CDDEServer::FindTopic(const QString& name) const
{
    for (const Topic& topic : m_Topics)
        if (topic.name.compare(name, Qt::CaseInsensitive) == 0)
            return &topic;
    return nullptr;
}

void CDDEServer::NewConnectionSlot()
{
    while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Requests act as the user's own command line, so only the user's own
        // processes may send them.
        uint peer = 0;
        if (!PeerReader()(socket->socketDescriptor(), &peer) || peer != UserRuntime::CurrentUserId()) {
            qWarning("CDDEServer dropped a connection from another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QPointer<QLocalSocket> watched(socket);
        QTimer::singleShot(RequestTimeoutMs, socket, [watched]() {
            if (watched)
                watched->abort();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { ReadRequest(socket); });
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void CDDEServer::ReadRequest(QLocalSocket* socket)
{
    if (socket->property(RequestProperty).toBool())
        return; // answered already; anything more is ignored
    QByteArray data = socket->property("ddeData").toByteArray() + socket->readAll();
    int offset = 0;
    QByteArray topicName;
    QByteArray text;
    bool tooLong = false;
    const bool complete = TakeField(data, offset, MaximumTopicBytes, &topicName, &tooLong)
                          && TakeField(data, offset, MaximumTextBytes, &text, &tooLong);
    if (!complete && !tooLong) {
        socket->setProperty("ddeData", data);
        return;
    }
    socket->setProperty("ddeData", QVariant());
    socket->setProperty(RequestProperty, true);
    const Topic* topic = complete ? FindTopic(QString::fromUtf8(topicName)) : nullptr;
    // A handler may wait in a modal box, and the sender may give up (or time
    // out) meanwhile: its socket is then gone and nobody is answered.
    QPointer<QLocalSocket> watched(socket);
    // Unknown topics and empty requests are not processed.
    const bool processed = topic && !text.isEmpty() && topic->handler(QString::fromUtf8(text));
    if (watched)
        Answer(socket, processed ? ProcessedAnswer : NotProcessedAnswer);
}

CDDEServer* GlobalDDEServer()
{
    if (!DdeServerInstance())
        DdeServerInstance() = new CDDEServer(QStringLiteral("Undefined"));
    return DdeServerInstance();
}

CDDEServer* CreateGlobalDDEServer(const QString& serviceName)
{
    DeleteGlobalDDEServer();
    DdeServerInstance() = new CDDEServer(serviceName);
    return DdeServerInstance();
}

void DeleteGlobalDDEServer()
{
    delete DdeServerInstance();
    DdeServerInstance() = nullptr;
}

DdeExecuteResult DdeExecute(const QString& serviceName, const QString& topic, const QString& text, int timeoutMs)
{
    const QString path = CDDEServer::ServicePath(serviceName);
    const QByteArray topicBytes = topic.toUtf8();
    const QByteArray textBytes = text.toUtf8();
    if (path.isEmpty() || topicBytes.size() > CDDEServer::MaximumTopicBytes
        || textBytes.size() > CDDEServer::MaximumTextBytes)
        return DdeExecuteResult::NotDelivered;

    QByteArray request;
    AppendField(request, topicBytes);
    AppendField(request, textBytes);

    QLocalSocket socket;
    socket.connectToServer(path);
    if (socket.state() != QLocalSocket::ConnectedState && socket.state() != QLocalSocket::ConnectingState)
        return DdeExecuteResult::NotDelivered;
    socket.write(request);

    // Events keep flowing while waiting, so that a server of this very
    // process (or this thread) can answer; the timer bounds each wait. Not a
    // nested event loop: one would end at once after an exit request.
    QTimer wake;
    wake.start(50);
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesAvailable() == 0 && clock.elapsed() < timeoutMs
           && socket.state() != QLocalSocket::UnconnectedState)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (socket.bytesAvailable() == 0)
        return DdeExecuteResult::NotDelivered;
    char answer = NotProcessedAnswer;
    socket.getChar(&answer);
    return answer == ProcessedAnswer ? DdeExecuteResult::Processed : DdeExecuteResult::NotProcessed;
}
