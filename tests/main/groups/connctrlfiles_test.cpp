// The open connections of the open-file list: the outcomes of LoadFile
// (error texts, generic connections, readers that fail or only warn), the
// recent entry of a failed load, and the current connection after a close.

#include "main/groups/connctrl.h"

#include "io/connection/connection.h"
#include "testsupport.h"
#include "utils/core/error.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::ScopedMessageCapture;
using testsupport::ScopedModalAnswers;

namespace {

// A reader that leaves one message of the given severity (none for 0).
class MessageConnection : public CConnection
{
public:
    // Opens no file itself, so the tests can load bare names such as a.log that need not exist.
    // The severity decides which message is left behind for LoadFile to find.
    MessageConnection(const QString& path, const CFileOpenInfo& info, int severity)
        : CConnection(path, info, true)
    {
        m_StructureCount = 1;
        if (severity == CError::Warning)
            GenWarningMessage(QStringLiteral("only a warning"), false);
        else if (severity == CError::Error)
            GenFatalMessage(QStringLiteral("broken file"), false);
    }
};

class ConnCtrlFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads m_severity at the moment of each load, so a test has to set it before
        // calling Load. The type code is ignored: every connection made here is a
        // MessageConnection.
        m_list.SetReaderFactory([this](int, const QString& name, const CFileOpenInfo& info, bool) {
            return std::unique_ptr<CConnection>(new MessageConnection(name, info, m_severity));
        });
    }

    // Each call overwrites m_loaded, so a test that opens several files has to copy the pointer in
    // between.
    std::unique_ptr<CError> Load(const QString& name, int type, bool generic, bool addToRecent = false)
    {
        return m_list.LoadFile(name, CFileOpenInfo(name, type, 0), type, generic, &m_loaded, addToRecent, true);
    }

    ScopedMessageCapture m_quiet;
    CConnCtrl m_list;
    int m_severity = 0;
    // Starts as a non-null address that is no connection. A null after a failed load then proves
    // that LoadFile cleared the pointer; it must not be followed before a load has set it.
    CConnection* m_loaded = reinterpret_cast<CConnection*>(&m_severity); // "not set"
};

struct ErrorCase
{
    const char* name;
    const char* file;
    int type;
    // With 0 the reader would have nothing to complain about, so the error in those cases comes
    // from LoadFile itself.
    int readerSeverity;
    const char* text;
};

class ConnCtrlLoadErrors : public ConnCtrlFiles, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ConnCtrlLoadErrors, NamesWhatWasMissing)
{
    QSignalSpy created(&m_list, &CConnCtrl::SigNewConnCreated);
    m_severity = GetParam().readerSeverity;
    std::unique_ptr<CError> error = Load(QString::fromLatin1(GetParam().file), GetParam().type, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QString::fromLatin1(GetParam().text));
    EXPECT_EQ(error->Severity(), CError::Error);
    // A failed load must leave nothing behind: no pointer for the caller, no entry in the list and
    // no signal.
    EXPECT_EQ(m_loaded, nullptr);
    EXPECT_EQ(m_list.ConnectionCount(), 0);
    EXPECT_TRUE(created.isEmpty());
}

// The texts are compared whole, including the two spaces after the colon. Codes 12 and 0 differ
// just in the closing full stop. For a failed reader, the reader's own message comes first and a
// line with the file name is added.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConnCtrlLoadErrors,
    ::testing::Values(ErrorCase{ "CodeWithoutReader", "a.xyz", 12, 0, "Failed to load file:  unknown file type" },
                      ErrorCase{ "CodeZero", "a.xyz", 0, 0, "Failed to load file:  unknown file type." },
                      ErrorCase{ "NoName", "", 6, 0, "Failed to load file:  no file name." },
                      ErrorCase{ "ReaderFailed", "a.log", 6, CError::Error, "broken file\nFile:  a.log" }),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(ConnCtrlFiles, GenericWinsOverTheCodeAndOffersOneStructure)
{
    QSignalSpy created(&m_list, &CConnCtrl::SigNewConnCreated);
    EXPECT_EQ(Load(QStringLiteral("a.com"), 5, true), nullptr);
    ASSERT_NE(m_loaded, nullptr);
    // The factory of the fixture would have made a MessageConnection for code 5, so this type
    // shows that the generic flag bypassed it.
    EXPECT_NE(dynamic_cast<CConnectionGEN*>(m_loaded), nullptr);
    EXPECT_EQ(m_loaded->StructureCount(), 1);
    EXPECT_TRUE(m_list.Contains(m_loaded));
    EXPECT_EQ(created.count(), 1);
}

TEST_F(ConnCtrlFiles, AReaderThatOnlyWarnsLoadsAfterShowingTheWarning)
{
    // Stands in for the user at the warning's message box and records what was asked.
    ScopedModalAnswers answers;
    m_severity = CError::Warning;
    EXPECT_EQ(Load(QStringLiteral("a.log"), 6, false), nullptr);
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_list.CurrentConnection(), m_loaded);
    // The warning must appear exactly once, and the load must still succeed and make the
    // connection current.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(answers.Asked()[0].text.contains(QStringLiteral("only a warning")));
}

TEST_F(ConnCtrlFiles, AFailedLoadStillEntersTheRecentFiles)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("broken.log"));
    // The file has to exist, since the recent list does not take in missing files. It can be empty
    // because the reader never looks inside.
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    m_severity = CError::Error;
    EXPECT_NE(Load(name, 6, false, true), nullptr);
    const std::vector<CFileOpenInfo> recent = m_list.RecentFiles();
    ASSERT_FALSE(recent.empty());
    // The list keeps names in cleaned form, so the expected name is cleaned as well.
    EXPECT_EQ(recent.front().Name(), QDir::cleanPath(name));
}

TEST_F(ConnCtrlFiles, ClosingTheCurrentConnectionMakesItsNeighbourCurrent)
{
    // The open order is 1, 2, 3. Closing 2 must leave 3 current; closing 3, which has no
    // connection after it, hands over to 1; closing 1 leaves no current connection.
    Load(QStringLiteral("1.log"), 6, false);
    CConnection* first = m_loaded;
    Load(QStringLiteral("2.log"), 6, false);
    CConnection* second = m_loaded;
    Load(QStringLiteral("3.log"), 6, false);
    CConnection* third = m_loaded;
    QSignalSpy closing(&m_list, &CConnCtrl::ConnClosing);

    m_list.CloseConnection(second, false);
    EXPECT_EQ(closing.count(), 1);
    // The closed pointer is only looked up in the list here; from now on it must not be followed.
    EXPECT_FALSE(m_list.Contains(second));
    EXPECT_EQ(m_list.CurrentConnection(), third);
    m_list.CloseConnection(third, false); // the last one: the one before follows
    EXPECT_EQ(m_list.CurrentConnection(), first);
    m_list.CloseConnection(first, false);
    EXPECT_EQ(m_list.CurrentConnection(), nullptr);
    EXPECT_EQ(m_list.ConnectionCount(), 0);
}

} // namespace
