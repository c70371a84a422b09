/*
 * Runs the cube utility with the creator's options and hands the cube it wrote to whoever is
 * connected to Done. Start checks the command, the input file and the output directory, fills the
 * template's variables and launches. Finished reads the output file back, or emits a null cube
 * when the run was killed or failed. Where Done is emitted, this happens before Release.
 */
#include "main/jobs/olxvoxmakejob.h"

#include "graphics/surfaces/cube.h"
#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/jobinputguard.h"
#include "main/jobs/olxjobsupport.h"
#include "main/jobs/process.h"
#include "main/jobs/utilityjobsettings.h"
#include "main/jobs/voxmakejob.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QMetaMethod>

#include <memory>

// The values are only stored; file names are first looked at in Start. The basis count never
// reaches the command line: it is kept for reading the cube back in Finished.
COlxVoxmakeJob::COlxVoxmakeJob(const QString& options, const QString& kind, int geometry, const QString& inputFile,
                               const QString& outputFile, const QString& npts, double cutOff,
                               const QString& workingDirectory, int basisCount, bool waited)
    : QObject(nullptr)
    , CJob(QStringLiteral("Starting OlxVoxmake Job..."), waited)
    , m_Options(options)
    , m_Kind(kind)
    , m_Geometry(geometry)
    , m_InputFile(inputFile)
    , m_OutputFile(outputFile)
    , m_Npts(npts)
    , m_CutOff(cutOff)
    , m_WorkingDirectory(workingDirectory)
    , m_BasisCount(basisCount)
{
    ReportIllegalCall(QStringLiteral("COlxVoxmakeJob::COlxVoxmakeJob()"));
}

int COlxVoxmakeJob::Kind() const
{
    return JobKind::OlxVoxmake;
}

// Looks for the text anywhere in the options and ignores case, so "-ARRAY" counts, and so does a
// longer word such as "-arrays".
bool COlxVoxmakeJob::IsPointsMode() const
{
    return m_Options.contains(QLatin1String("-array"), Qt::CaseInsensitive);
}

bool COlxVoxmakeJob::Fail(const QString& line)
{
    return FailStart(QStringList(line));
}

bool COlxVoxmakeJob::FailWithBox(const QString& line, const QString& text)
{
    return FailStart(QStringList(line), QStringLiteral("OlxVoxmake Job"), text);
}

bool COlxVoxmakeJob::Start()
{
    if (!CheckOlxVoxmakeCommand(false))
        return Fail(QStringLiteral("Can't execute Orlex olxvoxmake utility"));
    const bool script = JobScriptMode(JobKind::OlxVoxmake);
    if (!FileExists(m_InputFile))
        return FailWithBox(QStringLiteral("Bad OlxVoxmake input:  input file does not exist"),
                           QStringLiteral("%1 does not exist").arg(m_InputFile));
    // Only the directory has to be there; the output file itself may be missing, as the utility is
    // to write it.
    if (!FileDirectoryExists(m_OutputFile))
        return FailWithBox(QStringLiteral("Bad OlxVoxmake input:  output file directory does not exist"),
                           QStringLiteral("Cannot create %1").arg(m_OutputFile));

    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(JobCommandTemplate(JobKind::OlxVoxmake), words, separators);
    // The check above is the guard: a word that does not resolve stays.
    MakeOlxVoxmakeCommand(words, messages, true, true);
    // With a cut-off of 0.05 and geometry 3, "@CUT" becomes "0.050000" and "@GEO" becomes "3". Six
    // decimals are also the limit: a cut-off of 0.0000001 goes in as "0.000000".
    QString command = JoinJobCommand(words, separators);

    // File names go in absolute and quoted, as one argument each; a name that
    // cannot be one argument is refused rather than split. The cut-off has six
    // decimals with a point, whatever the user's locale.
    if (!FillJobVariables(command, {TextVariable(QStringLiteral("@OPT"), m_Options),
                                    TextVariable(QStringLiteral("@KIND"), m_Kind),
                                    TextVariable(QStringLiteral("@GEO"), QString::number(m_Geometry)),
                                    FileVariable(QStringLiteral("@INFILE"), m_InputFile, true),
                                    FileVariable(QStringLiteral("@OUTFILE"), m_OutputFile, true),
                                    TextVariable(QStringLiteral("@NPTS"), m_Npts),
                                    TextVariable(QStringLiteral("@CUT"), QString::number(m_CutOff, 'f', 6))}))
        return Fail(QStringLiteral("Execution Failed!"));
    AppendPriorityWord(command, JobKind::OlxVoxmake, script);

    const QString directory = UtilityWorkingDirectory(m_WorkingDirectory);
    RunArguments arguments;
    arguments.hidden = script;
    arguments.priority = UtilityJobPriority(JobKind::OlxVoxmake);
    // The requester that waits must not be re-entered by user commands.
    std::unique_ptr<CJobInputGuard> guard;
    // The pointer is declared outside this branch so that the guard lasts until Start returns,
    // which is after Launch. A guard local to the branch would be gone before the run began. An
    // unwaited job makes none.
    if (IsWaited())
        guard = std::make_unique<CJobInputGuard>();
    return Launch(command, directory, QStringLiteral("Executing Orlex OlxVoxmake =>"),
                  QStringLiteral("Execution Failed!"),
                  QStringLiteral("OlxVoxmake  ") + m_InputFile + QLatin1Char(' ') + m_OutputFile, arguments);
}

void COlxVoxmakeJob::HandOver(CCube* cube)
{
    // The test must come before the emit: with no receiver, nobody would take over the chain and
    // it would leak. A null cube needs no clearing up and goes straight to the emit.
    if (cube && !isSignalConnected(QMetaMethod::fromSignal(&COlxVoxmakeJob::Done))) {
        CCube::DeleteChain(cube);
        cube = nullptr;
    }
    emit Done(cube);
}

void COlxVoxmakeJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("OlxVoxmake"), killed);
    // A killed run is reported without a message box, and its output file is not read.
    if (killed) {
        emit Done(nullptr);
    } else {
        if (ExitCode() != 0) {
            // The log window is brought up first because the message box sends the user to it.
            if (Log())
                Log()->showSlot();
            report_info_mb(QStringLiteral("OlxVoxmake Job"),
                           QStringLiteral("The Orlex Cube Generator Failed.\nCheck the Job Log Window for further "
                                          "information!"));
            emit Done(nullptr);
        } else if (!IsPointsMode()) {
            HandOver(ReadGeneratedOrbitalCube(m_OutputFile, m_BasisCount));
        }
    }
    Release();
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_olxvoxmakejob.cpp"
