#ifndef VELORIX_TESTS_MAIN_JOBRUNFIXTURE_H
#define VELORIX_TESTS_MAIN_JOBRUNFIXTURE_H

#include "childstub.h"
#include "commandfixture.h"
#include "dialogs/setup/jobdialog.h"
#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "utils/widgets/statuswindow.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>

// Jobs run on the recording stand-in utility (its arguments and directory
// go to a record file) with an empty Job Manager list and job log.
class JobRunFixture : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        GlobalStatusWindow()->SetText(QString());
        if (!GlobalJobDialog(true)->List())
            GlobalJobDialog(true)->Construct();
        m_list = GlobalJobDialog(true)->List();
        ASSERT_EQ(m_list->count(), 0);
        m_record = m_dir.filePath(QStringLiteral("record.txt"));
        qputenv("VX_TEST_RECORD", QFile::encodeName(m_record));
    }

    void TearDown() override
    {
        // Destroying the main window takes the Job Manager with it.
        EXPECT_TRUE(WaitUntil([this] { return !m_list || m_list->count() == 0; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CommandFixture::TearDown();
    }

    // The command running a stand-in script of tests/data/main.
    static QString Stub(const char* script)
    {
        return QStringLiteral("/bin/sh \"%1\"")
            .arg(testsupport::TestDataPath(QStringLiteral("main/") + QLatin1String(script)));
    }
    static QString Logged() { return GlobalStatusWindow()->TextArea()->toPlainText(); }

    QString MakeFile(const QString& relative, const QByteArray& content = QByteArray())
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // An engine directory with its settings file and scratch directory, so
    // that looking for the engine's scratch or temporary directory (a cube's
    // cache, say) raises no warning.
    void UseEngineDirectory()
    {
        qputenv("DUVAR_EXEDIR", QFile::encodeName(Dir(QStringLiteral("engine"))));
        MakeFile(QStringLiteral("engine/enginew.ini"),
                 "ScratchDir_Path=" + QFile::encodeName(Dir(QStringLiteral("scratch"))) + "\n");
        GApp::ForgetDirectories();
    }

    // The recording stand-in's lines: its directory, then one "<argument>"
    // line per argument.
    QStringList Recorded() const
    {
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool WaitForRecord() const
    {
        return WaitUntil([this] { return QFileInfo::exists(m_record); });
    }

    QPointer<QListWidget> m_list;
    QString m_record;
};

#endif
