/*
 * Runs an external cube utility once as a job and turns its output file into a cube for whoever
 * listens to Done. Start checks the inputs, fills the command template for this operation, cuts it
 * into a command line and the text for standard input, and passes both to Launch. Finished takes
 * over when the child has ended: it reports a failure or reads the output file, emits Done and
 * releases the job. Start failures leave through Fail or FailWithBox instead.
 */
#include "main/jobs/voxmixjob.h"

#include "graphics/surfaces/cube.h"
#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/jobinputguard.h"
#include "main/jobs/process.h"
#include "main/jobs/utilityjobsettings.h"
#include "main/jobs/voxmakejob.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QFile>
#include <QMetaMethod>

#include <memory>
#include <vector>

// Stores the request only; files and directories are checked in Start. There is no QObject parent,
// so no other object deletes the job through Qt ownership.
CVoxMixJob::CVoxMixJob(const QString& firstInputFile, const QString& secondInputFile, const QString& outputFile,
                       const QString& workingDirectory, int operation, double scaleFactor, bool waited)
    : QObject(nullptr)
    , CJob(QStringLiteral("Starting VoxMix Job..."), waited)
    , m_FirstInputFile(firstInputFile)
    , m_SecondInputFile(secondInputFile)
    , m_OutputFile(outputFile)
    , m_WorkingDirectory(workingDirectory)
    , m_Operation(operation)
    , m_ScaleFactor(scaleFactor)
{
}

int CVoxMixJob::Kind() const
{
    return JobKind::VoxMix;
}

// The word returned here replaces @KIND in the template and also appears in the job label.
QString CVoxMixJob::OperationName(int operation)
{
    switch (operation) {
    case Subtract:
        return QStringLiteral("subtract");
    case Add:
        return QStringLiteral("add");
    case Scale:
        return QStringLiteral("scale");
    case Square:
        return QStringLiteral("square");
    default:
        return QString();
    }
}

// Log line only, for failures where there is no file to name; FailWithBox adds a message box that
// names the file.
bool CVoxMixJob::Fail(const QString& line)
{
    return FailStart(QStringList(line));
}

bool CVoxMixJob::FailWithBox(const QString& line, const QString& text)
{
    return FailStart(QStringList(line), QStringLiteral("VoxMix Job"), text);
}

bool CVoxMixJob::Start()
{
    if (!CheckVoxMixCommand(false))
        return Fail(QStringLiteral("Can't execute Korvane VoxMix utility"));
    const bool script = JobScriptMode(JobKind::VoxMix);
    if (!FileExists(m_FirstInputFile))
        return FailWithBox(QStringLiteral("Bad VoxMix input:  first input file does not exist"),
                           QStringLiteral("%1 does not exist").arg(m_FirstInputFile));
    // Scaling and squaring work on one cube, so the second file has to exist only for the
    // difference and the sum.
    const bool twoCubes = m_Operation == Subtract || m_Operation == Add;
    if (twoCubes && !FileExists(m_SecondInputFile))
        return FailWithBox(QStringLiteral("Bad VoxMix input:  second input file does not exist"),
                           QStringLiteral("%1 does not exist").arg(m_SecondInputFile));
    // The output file itself need not exist yet, but its directory must, since the utility creates
    // the file there.
    if (!FileDirectoryExists(m_OutputFile))
        return FailWithBox(QStringLiteral("Bad VoxMix input:  output file directory does not exist"),
                           QStringLiteral("Cannot create %1").arg(m_OutputFile));
    const QString operation = OperationName(m_Operation);
    // An empty string means "no factor" in all the steps below. Six significant digits are passed
    // on, so 1.23456789 becomes 1.23457; a factor of 0 becomes "0", which is not empty and is
    // therefore still passed.
    const QString scale = m_Operation == Scale ? QString::number(m_ScaleFactor, 'g', 6) : QString();

    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(JobCommandTemplate(JobKind::VoxMix), words, separators);
    MakeVoxMixCommand(words, messages, true, true);
    QString text = JoinJobCommand(words, separators);

    // A missing second file or factor takes its line (and its answer line)
    // or its word out, so that no placeholder reaches the utility.
    if (m_SecondInputFile.isEmpty())
        text.remove(script ? QStringLiteral("@INFILE2") : QStringLiteral("@INFILE2\ny\n"));
    // Outside script mode the line break goes together with the word. If it stayed, the utility
    // would read an empty answer there and each later answer would meet the wrong question.
    if (scale.isEmpty())
        text.remove(script ? QStringLiteral("@SCALE") : QStringLiteral("@SCALE\n"));

    // The first line is the command; the rest are the answers fed to the
    // child, whole (a long file name is not cut).
    QString command = text;
    QString answers;
    // For "voxmix\nscale\n" the break is at 6: the command is the first 6 characters and the
    // answers start at 7. Without a break the whole text is the command and the answers stay
    // empty.
    const int lineBreak = text.indexOf(QLatin1Char('\n'));
    if (lineBreak > 0) {
        command = text.left(lineBreak);
        answers = text.mid(lineBreak + 1);
    }
    // A unique name is made only when one of the two parts mentions @TMPFILE; otherwise the
    // variable stays empty.
    const QString temporaryFile =
        command.contains(QLatin1String("@TMPFILE")) || answers.contains(QLatin1String("@TMPFILE"))
        ? GetUniqueFileName(QStringLiteral("voxmix"), QStringLiteral("inp"), GApp::AppTempDir(), false)
        : QString();
    // Every file goes in absolute: quoted as one argument on the command
    // line, plain as a whole answer line.
    const auto variables = [&](bool quote) {
        // The list is built anew for each call because the same files need quotes in the command
        // but none in the answers.
        std::vector<JobVariable> listed{FileVariable(QStringLiteral("@TMPFILE"), temporaryFile, quote),
                                        TextVariable(QStringLiteral("@KIND"), operation),
                                        FileVariable(QStringLiteral("@INFILE1"), m_FirstInputFile, quote),
                                        FileVariable(QStringLiteral("@OUTFILE"), m_OutputFile, quote)};
        // The optional variables follow the same emptiness tests that removed their placeholders
        // above; the two places must stay in step.
        if (!m_SecondInputFile.isEmpty())
            listed.push_back(FileVariable(QStringLiteral("@INFILE2"), m_SecondInputFile, quote));
        if (!scale.isEmpty())
            listed.push_back(TextVariable(QStringLiteral("@SCALE"), scale));
        return listed;
    };
    if (!FillJobVariables(command, variables(true)) || !FillJobVariables(answers, variables(false)))
        return Fail(QStringLiteral("Execution Failed!"));
    m_AnswerText = QFile::encodeName(answers);

    const QString directory = UtilityWorkingDirectory(m_WorkingDirectory);
    // Comes before Launch because a child process receives its environment when it is created.
    SetUtilityMemoryEnvironment(JobKind::VoxMix);
    RunArguments arguments;
    arguments.hidden = script;
    arguments.priority = UtilityJobPriority(JobKind::VoxMix);
    // This is a pointer into m_AnswerText, not a copy, so the member must not change while the
    // child is being started. In script mode, or with a one-line template, there is no input at
    // all.
    arguments.input = lineBreak > 0 && !script ? m_AnswerText.constData() : nullptr;
    // Declared outside the if so that the guard of a waited job lasts through Launch until Start
    // returns.
    std::unique_ptr<CJobInputGuard> guard;
    if (IsWaited())
        guard = std::make_unique<CJobInputGuard>();
    const QString label = QStringLiteral("VoxMix  ") + operation + QLatin1Char(' ') + m_FirstInputFile
        + QLatin1Char(' ') + m_SecondInputFile + QLatin1Char(' ') + m_OutputFile + QLatin1Char(' ') + scale;
    return Launch(command, directory, QStringLiteral("Executing Korvane VoxMix =>"),
                  QStringLiteral("Execution Failed!"), label, arguments);
}

// The connection is tested when the cube is ready, not at the start, since the listener can
// disappear during the run. The pointer is cleared after the deletion so that Done never carries a
// dead cube.
void CVoxMixJob::HandOver(CCube* cube)
{
    if (cube && !isSignalConnected(QMetaMethod::fromSignal(&CVoxMixJob::Done))) {
        CCube::DeleteChain(cube);
        cube = nullptr;
    }
    emit Done(cube);
}

// Each path emits Done once, with null for a killed or failed run, so a requester can rely on an
// answer. A killed run shows no message box; a nonzero exit code brings up the log and a box.
void CVoxMixJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("VoxMix"), killed);
    if (killed) {
        emit Done(nullptr);
    } else {
        if (ExitCode() != 0) {
            if (Log())
                Log()->showSlot();
            report_info_mb(QStringLiteral("VoxMix Job"),
                           QStringLiteral("The VoxMix Utility Failed.\nCheck the Job Log Window for further "
                                          "information!"));
            emit Done(nullptr);
        } else {
            HandOver(ReadGeneratedCube(m_OutputFile));
        }
    }
    // Must stay last: the job may be gone afterwards, so no member can be used after it.
    Release();
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_voxmixjob.cpp"
