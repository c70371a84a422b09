#ifndef VELORIX_TESTS_GRAPHICS_BUILDSUPPORT_H
#define VELORIX_TESTS_GRAPHICS_BUILDSUPPORT_H

#include "dialogs/jobdialog.h"
#include "dialogs/prefdata.h"
#include "graphics/cubemap.h"
#include "main/job.h"
#include "main/jobcommandcheck.h"

#include "testsupport.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// The cube utility played by the points-mode stand-in of tests/data/graphics
// (value x + 2y + 3z), run through a custom command, optionally after a pause
// of delay seconds or, gated, only once OpenGate was called; preferences and
// variables come back afterwards.
class VoxmakeStandIn
{
public:
    explicit VoxmakeStandIn(int delay = 0, bool gated = false) : m_preferences(GlobalPrefData()->record)
    {
        if (!GlobalJobDialog(true)->List())
            GlobalJobDialog(true)->Construct();
        const QString stub = testsupport::TestDataPath(QStringLiteral("graphics/stubvoxarray.sh"));
        const QString script = m_dir.filePath(QStringLiteral("slow.sh"));
        m_gate = m_dir.filePath(QStringLiteral("gate"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        if (gated)
            file.write("while [ ! -e \"" + QFile::encodeName(m_gate) + "\" ]; do sleep 0.05; done\n");
        file.write("sleep " + QByteArray::number(delay) + "\nexec /bin/sh \"" + QFile::encodeName(stub) + "\" \"$@\"\n");
        file.close();
        GlobalPrefData()->record.m_ExecutionMode[JobKind::Voxmake] = CustomExecution;
        GlobalPrefData()->record.m_CustomCommandLine[JobKind::Voxmake]
            = QStringLiteral("/bin/sh \"%1\" @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER").arg(script);
        CheckVoxmakeCommand(true);
        qunsetenv("VX_TEST_RECORD");
        qunsetenv("VX_TEST_DROP_LAST");
        QFile source(m_dir.filePath(QStringLiteral("result.fchk")));
        source.open(QIODevice::WriteOnly);
        source.write("checkpoint\n");
        m_sourceFile = source.fileName();
    }
    ~VoxmakeStandIn()
    {
        GlobalPrefData()->record = m_preferences;
        qunsetenv("VX_TEST_DROP_LAST");
        CheckVoxmakeCommand(true);
    }
    VoxmakeStandIn(const VoxmakeStandIn&) = delete;
    VoxmakeStandIn& operator=(const VoxmakeStandIn&) = delete;

    // A new orbital description for the stand-in; the receiver owns it.
    CCubeFuncDef* Function() const
    {
        auto* function = new CCubeFuncDef;
        function->m_SourceFile = m_sourceFile;
        function->m_Valid = 1;
        function->m_Kind = 0;
        function->m_Orbital = 27;
        return function;
    }
    // The stand-in leaves out its last answer line, so every mapping fails.
    static void DropLastLine() { qputenv("VX_TEST_DROP_LAST", "1"); }
    // Lets every waiting and later run of a gated stand-in go on.
    void OpenGate() const
    {
        QFile gate(m_gate);
        gate.open(QIODevice::WriteOnly);
    }

private:
    QTemporaryDir m_dir;
    CPrefRecord m_preferences;
    QString m_sourceFile;
    QString m_gate;
};

#endif
