#ifndef VELORIX_TESTS_MAIN_STUBJOB_H
#define VELORIX_TESTS_MAIN_STUBJOB_H

#include "childstub.h"
#include "main/jobs/job.h"
#include "utils/widgets/statuswindow.h"

#include <QListWidget>
#include <QObject>

// What the tests learn of a stub job's end; kept apart from the job, which
// may be gone when they look.
struct StubJobRecord
{
    int finished = 0;
    bool killed = false;
    int exitCode = -2;
    bool listedAtFinish = false;
};

// A job kind of the tests' own, composed as the kinds with signals are: it
// runs the stand-in child in the given mode and logs its end.
class StubJob : public QObject, public CJob
{
public:
    static constexpr int StubKind = 100;

    StubJob(const QString& command, bool waited, StubJobRecord& record)
        : CJob(QStringLiteral("Starting Stub Job..."), waited), m_command(command), m_record(record)
    {
    }

    bool Start() override
    {
        return Launch(m_command, QString(), QStringLiteral("Executing Stub =>"),
                      QStringLiteral("Stub Execution Failed!"), QStringLiteral("Stub"), RunArguments());
    }

    int Kind() const override { return StubKind; }

    void Finished(bool killed) override
    {
        ++m_record.finished;
        m_record.killed = killed;
        m_record.exitCode = ExitCode();
        m_record.listedAtFinish = listWidget() != nullptr;
        Log()->AppendText(killed ? QStringLiteral("Stub Job Killed") : QStringLiteral("Stub Job Completed"));
        Release();
    }

private:
    QString m_command;
    StubJobRecord& m_record;
};

#endif
