#ifndef VELORIX_TESTS_GRAPHICS_SURFACES_BUILDSUPPORT_H
#define VELORIX_TESTS_GRAPHICS_SURFACES_BUILDSUPPORT_H

#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/jobdialog.h"
#include "graphics/surfaces/cubemap.h"
#include "main/jobs/job.h"
#include "main/jobs/jobcommandcheck.h"

#include "../cubefield.h"
#include "graphics/surfaces/cube.h"

#include "testsupport.h"

#include <QByteArray>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

// A field that rises along x from -1 to 1 over the grid: at isovalue 0.5 one
// flat sheet (or line) at grid x 6.75 of the default 10 points (value +0.5)
// and one at 2.25 (value -0.5).
struct RampCube
{
    static constexpr double BohrToAngstrom = 0.529177249;

    explicit RampCube(int count = 10)
    {
        field.counts[0] = field.counts[1] = field.counts[2] = count;
        const double half = (count - 1) / 2.0;
        field.value = [half](int i, int, int, int) { return (i - half) / half; };
        path = field.Write();
        cube = std::make_unique<CCube>(path, 0);
    }
    // The grid x of a position in Angstrom.
    double GridX(float x) const { return x / BohrToAngstrom / field.step; }

    CubeField field;
    QString path;
    std::unique_ptr<CCube> cube;
};

// Waits for the first Done of a surface or contour; its arguments, or none.
template <class Object>
struct DoneWatch
{
    explicit DoneWatch(Object* object) : spy(object, &Object::Done) {}
    bool Wait() { return spy.count() > 0 || spy.wait(30000); }
    bool Built() const { return spy.count() == 1 && spy.at(0).at(1).toBool(); }

    QSignalSpy spy;
};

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
