/*
 * Builds a voxmake command line from its template, runs it as a child process and turns the cube
 * file it leaves into a cube chain. Start validates the inputs, fills in the variables and
 * launches; Finished runs after the child's end, reads the cube through ReadCube and passes it on
 * through HandOver, then releases the job. Points mode differs at both ends: Start also supplies
 * the list of points, and a successful Finished reads no cube and emits no Done.
 */
#include "main/jobs/voxmakejob.h"

#include "graphics/surfaces/cube.h"
#include "io/cubes/cubefile.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/jobinputguard.h"
#include "main/jobs/process.h"
#include "main/jobs/utilityjobsettings.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QFile>
#include <QMetaMethod>

#include <memory>

// Counts a file as unreadable when the cube has no cube file, no atoms or no points. The caller
// owns the returned chain and must hand it on or free it with CCube::DeleteChain.
CCube* ReadGeneratedCube(const QString& file)
{
    auto* cube = new CCube(file, 0);
    CCubeFile* cubeFile = cube->CubeFile();
    if (!cubeFile || cubeFile->AtomCount() == 0 || cubeFile->PointCount1() == 0) {
        CCube::DeleteChain(cube);
        report_error_mb(QStringLiteral("Reading Cube File"), QStringLiteral("Failed reading cube file"));
        return nullptr;
    }
    // Set only after the check, so a file that did not read is never marked temporary.
    cubeFile->SetTemporary(true);
    return cube;
}

CVoxmakeJob::CVoxmakeJob(const QString& inputFile, const QString& outputFile, const QString& workingDirectory,
                         const QString& kind, int npts, int basisCount, bool waited, bool header,
                         const QString& pointsFile)
    : QObject(nullptr)
    , CJob(QStringLiteral("Starting Voxmake Job..."), waited)
    , m_InputFile(inputFile)
    , m_OutputFile(outputFile)
    , m_Kind(kind)
    , m_WorkingDirectory(workingDirectory)
    , m_Npts(npts)
    , m_PointsFile(pointsFile)
    , m_Header(header)
    , m_BasisCount(basisCount)
{
}

int CVoxmakeJob::Kind() const
{
    return JobKind::Voxmake;
}

// Reports through the log line alone, while FailWithBox adds a message box; both return the result
// of FailStart so that Start can end with it.
bool CVoxmakeJob::Fail(const QString& line)
{
    return FailStart(QStringList(line));
}

bool CVoxmakeJob::FailWithBox(const QString& line, const QString& text)
{
    return FailStart(QStringList(line), QStringLiteral("Voxmake Job"), text);
}

bool CVoxmakeJob::Start()
{
    if (!CheckVoxmakeCommand(false))
        return Fail(QStringLiteral("Can't execute Korvane voxmake utility"));
    // Script mode decides how the points reach the child: as a file name at the end of the
    // command, or, in direct mode, as text on its standard input.
    const bool script = JobScriptMode(JobKind::Voxmake);
    if (m_Kind.isEmpty())
        return Fail(QStringLiteral("Bad voxmake input:  m_kind"));
    if (!FileExists(m_InputFile))
        return FailWithBox(QStringLiteral("Bad Voxmake input:  input file does not exist"),
                           QStringLiteral("%1 does not exist").arg(m_InputFile));
    if (!FileDirectoryExists(m_OutputFile))
        return FailWithBox(QStringLiteral("Bad Voxmake input:  output file directory does not exist"),
                           QStringLiteral("Cannot create %1").arg(m_OutputFile));
    const bool pointsMode = m_Npts == PointsMode;
    if (pointsMode && !FileExists(m_PointsFile))
        return FailWithBox(QStringLiteral("Bad Voxmake input:  points file does not exist"),
                           QStringLiteral("%1 does not exist").arg(m_PointsFile));

    // Words and separators are kept apart so that single words can be replaced before the command
    // is joined again.
    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(JobCommandTemplate(JobKind::Voxmake), words, separators);
    // The check above is the guard: a word that does not resolve stays.
    MakeVoxmakeCommand(words, messages, true, true);
    QString command = JoinJobCommand(words, separators);

    // File names go in absolute and quoted, as one argument each; a name that
    // cannot be one argument is refused rather than split.
    const QString header = m_Header ? QStringLiteral("h") : QStringLiteral("n");
    // In points mode @NPTS becomes "-5", the value of PointsMode, and the points themselves follow
    // separately below.
    if (!FillJobVariables(command,
                          {TextVariable(QStringLiteral("@KIND"), m_Kind),
                           TextVariable(QStringLiteral("@MEMORY"), UtilityMemoryText(JobKind::Voxmake)),
                           FileVariable(QStringLiteral("@INFILE"), m_InputFile, true),
                           FileVariable(QStringLiteral("@OUTFILE"), m_OutputFile, true),
                           TextVariable(QStringLiteral("@NPTS"), QString::number(m_Npts)),
                           TextVariable(QStringLiteral("@HEADER"), header)}))
        return Fail(QStringLiteral("Execution Failed!"));

    // Drops the text of an earlier Start, so that only points read in this one can be fed to the
    // child.
    m_PointsText.clear();
    if (pointsMode) {
        if (script) {
            QString points;
            if (!PrepareFileArgument(m_PointsFile, true, points))
                return Fail(QStringLiteral("Execution Failed!"));
            command += QLatin1Char(' ') + points;
        } else {
            QFile file(m_PointsFile);
            if (!file.open(QIODevice::ReadOnly))
                return FailWithBox(QStringLiteral("Bad Voxmake input:  points file cannot be opened"),
                                   QStringLiteral("%1 cannot be opened").arg(m_PointsFile));
            command += QLatin1Char('\n');
            // Held in a member because arguments.input is a bare pointer into these bytes: they
            // must neither change nor go before the child has been given them.
            m_PointsText = file.readAll();
        }
    }

    const QString directory = UtilityWorkingDirectory(m_WorkingDirectory);
    // Comes after the last check that can refuse the start, so a refusal above leaves the
    // environment alone, and before Launch, because the child gets the environment as it stands
    // when it starts.
    SetUtilityMemoryEnvironment(JobKind::Voxmake);
    RunArguments arguments;
    arguments.hidden = script;
    arguments.priority = UtilityJobPriority(JobKind::Voxmake);
    // The points text ends at its first NUL, the end the utility reads to.
    arguments.input = pointsMode && !script ? m_PointsText.constData() : nullptr;
    // The requester that waits must not be re-entered by user commands.
    std::unique_ptr<CJobInputGuard> guard;
    // The guard is a local of Start, so it still holds while Launch runs and is lifted when Start
    // returns, whichever way Launch ends.
    if (IsWaited())
        guard = std::make_unique<CJobInputGuard>();
    return Launch(command, directory, QStringLiteral("Executing Korvane Voxmake =>"),
                  QStringLiteral("Execution Failed!"),
                  QStringLiteral("Voxmake  ") + m_InputFile + QLatin1Char(' ') + m_OutputFile, arguments);
}

CCube* ReadGeneratedOrbitalCube(const QString& file, int basisCount)
{
    CCube* cube = ReadGeneratedCube(file);
    if (!cube)
        return nullptr;
    CCubeFile* cubeFile = cube->CubeFile();
    // With a basis count of 20, beta orbital 5 gets an offset of 20, while a number such as 25
    // lies beyond the alpha range already and is left alone. A negative basis count leaves the
    // numbering as it is, as do a cube without an orbital list and a label without "beta".
    if (basisCount >= 0 && cubeFile->HasMOList()
        && cubeFile->PropertyLabel().contains(QLatin1String("beta"), Qt::CaseInsensitive)
        && cube->MONumber() <= basisCount)
        cubeFile->SetOrbitalOffset(basisCount);
    return cube;
}

CCube* CVoxmakeJob::ReadCube() const
{
    return ReadGeneratedOrbitalCube(m_OutputFile, m_BasisCount);
}

// A null cube, from a file that did not read, skips the connection check and goes out as the sign
// of failure.
void CVoxmakeJob::HandOver(CCube* cube)
{
    if (cube && !isSignalConnected(QMetaMethod::fromSignal(&CVoxmakeJob::Done))) {
        CCube::DeleteChain(cube);
        cube = nullptr;
    }
    emit Done(cube);
}

// A killed run emits an empty Done without a box, as the end was asked for; a nonzero exit code
// shows the log and a box first, then emits the same. Only exit code 0 outside points mode leads
// to a cube. Release comes last on each path, after the final use of the members.
void CVoxmakeJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("Voxmake"), killed);
    if (killed) {
        emit Done(nullptr);
    } else {
        if (ExitCode() != 0) {
            // A run may have no log, and the box is shown either way.
            if (Log())
                Log()->showSlot();
            report_info_mb(QStringLiteral("Voxmake Job"),
                           QStringLiteral("The Cube Generator Failed.\nCheck the Job Log Window for further "
                                          "information!"));
            emit Done(nullptr);
        } else if (m_Npts != PointsMode) {
            HandOver(ReadCube());
        }
    }
    Release();
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_voxmakejob.cpp"
