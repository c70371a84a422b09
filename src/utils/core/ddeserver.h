#ifndef VELORIX_UTILS_CORE_DDESERVER_H
#define VELORIX_UTILS_CORE_DDESERVER_H

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QLocalServer;
class QLocalSocket;

// The program's one message service: other copies of the program and the
// desktop send it "execute" requests (a topic and a text) over a local socket
// that only the user can reach. It answers only on the topics the program has
// registered (names compared without regard to case) and hands each request's
// text to that topic's handler; the sender learns whether it was processed.
class CDDEServer : public QObject
{
    Q_OBJECT

public:
    // Called with the text of an execute request; true when processed.
    using TopicHandler = bool (*)(const QString& text);
    // Reads the user id of a connected peer (see UserRuntime::PeerUserId).
    using PeerUserIdReader = std::function<bool(qintptr socketDescriptor, uint* userId)>;

    // Longest topic name and request text taken; longer requests are
    // answered as not processed.
    static constexpr int MaximumTopicBytes = 256;
    static constexpr int MaximumTextBytes = 1 << 20;

    // Starts serving under the service name in the user's private runtime
    // folder. A failure leaves a server that does nothing and takes no topic.
    explicit CDDEServer(const QString& serviceName);
    ~CDDEServer() override;

    // Registers a topic; nothing happens when the server does not work, the
    // handler is null or the name is empty.
    void AddTopic(TopicHandler handler, const QString& name);

    bool IsWorking() const;
    int TopicCount() const;
    QString ServiceName() const { return m_ServiceName; }

    // Where the service of that name listens (empty without a private
    // runtime folder).
    static QString ServicePath(const QString& serviceName);

    // Whose requests are taken: only those of the user this process runs as.
    // Tests put a reader in place that reports another user.
    static void SetPeerUserIdReader(PeerUserIdReader reader);

private slots:
    void NewConnectionSlot();

private:
    struct Topic
    {
        TopicHandler handler = nullptr;
        QString name;
    };
    void ReadRequest(QLocalSocket* socket);
    const Topic* FindTopic(const QString& name) const;

    QString m_ServiceName;
    QLocalServer* m_Server = nullptr;
    std::vector<Topic> m_Topics;
};

// The single server; one named "Undefined" when none was created.
CDDEServer* GlobalDDEServer();
// Replaces the single server by a new one for the name.
CDDEServer* CreateGlobalDDEServer(const QString& serviceName);
void DeleteGlobalDDEServer();

// The answer to an execute request.
enum class DdeExecuteResult { NotDelivered, Processed, NotProcessed };

// Sends an execute request to the service and waits up to timeoutMs for the
// answer, keeping this thread's events flowing meanwhile (so a server in the
// same process can answer).
DdeExecuteResult DdeExecute(const QString& serviceName, const QString& topic, const QString& text,
                            int timeoutMs);

#endif
