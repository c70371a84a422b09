/*
 * Runs the frequency-reanalysis utility with answers made from the job's public options. Start
 * resolves the program, fills the template in one pass and splits the result at its first line
 * break: the first line is the command, the rest the answers. A direct run gets the answers as its
 * input and has its output sent to the report file, while a script run gets them in an argument
 * file. The options must be set before Start, since they are read there once. Finished reports the
 * outcome through Done, unless the job is waited.
 */
#include "main/jobs/freqjob.h"

#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/process.h"
#include "main/jobs/utilityjobsettings.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// An infinite value marks an option that was not set and is answered with "0". Other values keep
// six significant digits: 298.15 stays "298.15", while 1234567 becomes "1.23457e+06".
QString NumberAnswer(double value)
{
    return std::isinf(value) ? QStringLiteral("0") : QString::number(value, 'g', 6);
}

} // namespace

// The three numbers start at HUGE_VAL, so whichever of them the requester leaves alone is answered
// with "0" by NumberAnswer.
CFreqJob::CFreqJob(const QString& inputFile_, const QString& workingDirectory, bool waited)
    : QObject(), CJob(QStringLiteral("Starting Vibscan Job..."), waited), inputFile(inputFile_),
      workingDir(workingDirectory), temperature(HUGE_VAL), pressure(HUGE_VAL), scaleFactor(HUGE_VAL)
{
    // Made now, private to us: two runs on one input never share a report.
    const QString tempDir = GApp::AppTempDir();
    // Without a temporary directory the report name stays empty, which Start refuses.
    if (!tempDir.isEmpty())
        outputFile = GetUniqueFileName(QString(), QStringLiteral("frq"), tempDir, false);
}

CFreqJob::~CFreqJob() = default;

int CFreqJob::Kind() const
{
    return JobKind::VibScan;
}

bool CFreqJob::Fail(const QString& line)
{
    return FailStart(QStringList(line));
}

// Isotope lines "13" and "" give "n\n13\n": the first atom gets mass 13 and the empty line leaves
// the second at its default. The switches vanish from the command when their flags are off,
// whereas the numbers, the projection and the masses always yield an answer.
std::vector<JobVariable> CFreqJob::OptionVariables() const
{
    // Default masses, or "n" and then one mass line per atom (empty: that
    // atom's default).
    const QString isotopes = isotopeLines.isEmpty()
        ? QStringLiteral("y")
        : QStringLiteral("n\n") + isotopeLines.join(QLatin1Char('\n'));
    // "@SEL" is also the beginning of "@SELINPUT", so the longer name is kept first: a search that
    // took the first fitting name would otherwise leave "INPUT" behind in the text.
    return {TextVariable(QStringLiteral("@SELINPUT"), selectModesFlag ? selectionText : QString()),
            TextVariable(QStringLiteral("@SEL"), selectModesFlag ? QStringLiteral("-sel") : QString()),
            TextVariable(QStringLiteral("@SAVE"), saveModesFlag ? QStringLiteral("-save") : QString()),
            TextVariable(QStringLiteral("@NFD"), skipDiagFlag ? QStringLiteral("-nfd") : QString()),
            TextVariable(QStringLiteral("@TEMP"), NumberAnswer(temperature)),
            TextVariable(QStringLiteral("@PRESS"), NumberAnswer(pressure)),
            TextVariable(QStringLiteral("@SCALE"), NumberAnswer(scaleFactor)),
            TextVariable(QStringLiteral("@PROJ"), projectFlag ? QStringLiteral("y") : QStringLiteral("n")),
            TextVariable(QStringLiteral("@ISO"), isotopes)};
}

bool CFreqJob::Start()
{
    if (!CheckVibscanCommand(false))
        return Fail(QStringLiteral("Can't execute Korvane vibscan utility"));
    const bool script = JobScriptMode(JobKind::VibScan);
    if (!FileExists(inputFile)) {
        report_error_mb(QStringLiteral("Vibscan Job"), QStringLiteral("%1 does not exist").arg(inputFile));
        return Fail(QStringLiteral("Bad Vibscan input:  input file does not exist"));
    }
    if (outputFile.isEmpty() || !FileDirectoryExists(outputFile)) {
        report_error_mb(QStringLiteral("Vibscan Job"), QStringLiteral("Cannot create %1").arg(outputFile));
        return Fail(QStringLiteral("Bad Vibscan input:  output file directory does not exist"));
    }

    QString text = JobCommandTemplate(JobKind::VibScan);
    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(text, words, separators);
    MakeVibscanCommand(words, messages, true, true);
    text = JoinJobCommand(words, separators);

    QString argumentFile;
    // A script cannot be given the answers as input here, so it needs a file for them. In a direct
    // run the name is made only if the template asks for it.
    if (script || text.contains(QLatin1String("@TMPFILE")))
        argumentFile = GetUniqueFileName(QStringLiteral("vibscan"), QStringLiteral("inp"), GApp::AppTempDir(), false);
    // One pass, each value put in once and never scanned again, so a selection
    // or mass text cannot bring in another variable; file names go in as one
    // whole argument each.
    std::vector<JobVariable> variables = OptionVariables();
    variables.push_back(FileVariable(QStringLiteral("@TMPFILE"), argumentFile, true));
    variables.push_back(FileVariable(QStringLiteral("@INFILE"), inputFile, true));
    variables.push_back(FileVariable(QStringLiteral("@OUTFILE"), outputFile, true));
    if (!FillJobVariables(text, variables)) {
        qWarning("CFreqJob::Start: a file name cannot be passed on a command line: %s", qUtf8Printable(inputFile));
        return Fail(QStringLiteral("Execution Failed!"));
    }

    // The first line is the command, the rest the answers, whole: a large
    // molecule's masses must all arrive.
    QString command = text;
    m_Answers.clear();
    // The search starts at 1, so a line break at the very beginning does not cut off an empty
    // command; trimmed removes it later. For "vibscan a b\n0\ny" the break is at 11, the command
    // is "vibscan a b" and the answers are "0\ny".
    const int lineEnd = text.indexOf(QLatin1Char('\n'), 1);
    if (lineEnd > 0) {
        m_Answers = text.mid(lineEnd + 1).toLocal8Bit();
        command = text.left(lineEnd).trimmed();
    }

    if (script) {
        // The file must be complete before Launch, because the script may read it as soon as it
        // starts.
        if (argumentFile.isEmpty() || !WriteMadeFile(argumentFile, m_Answers)) {
            const QString line =
                QStringLiteral("Cannot create temporary argument file for vibscan submission through a script");
            report_error_mb(QStringLiteral("Vibscan Job"), line);
            return Fail(line);
        }
    }
    qCDebug(VelorixTrace, "CFreqJob::Start: %s", qUtf8Printable(command));

    QString directory = workingDir;
    if (!DirectoryExists(directory, false) || GApp::IsAppTempDir(directory) || GApp::IsTempJobDir(directory)) {
        CheckCurrentDirectory(true, true);
        directory = QDir::currentPath();
    }
    SetUtilityMemoryEnvironment(JobKind::VibScan);

    RunArguments arguments;
    arguments.hidden = script;
    if (!script) {
        // Both pointers refer to byte arrays held as members, so they remain valid after Start has
        // returned for an unwaited job. Local arrays would be gone by then.
        arguments.input = m_Answers.isEmpty() ? nullptr : m_Answers.constData();
        m_OutputArgument = QFile::encodeName(outputFile);
        arguments.outputFile = m_OutputArgument.constData();
    }
    return Launch(command, directory, QStringLiteral("Executing Vibscan =>"), QStringLiteral("Execution Failed!"),
                  QStringLiteral("Vibscan  ") + inputFile + QLatin1Char(' ') + outputFile, arguments);
}

void CFreqJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("Vibscan"), killed);
    // A kill outranks the exit code, so a killed child is reported as Killed even if its code is
    // 0.
    const int status = killed ? Killed : (ExitCode() == 0 ? Succeeded : Failed);
    // A waited requester learns of the end when Start returns. For the others Done goes out before
    // Release, while the job still belongs to itself and its report name can be read.
    if (!IsWaited())
        emit Done(this, status);
    Release();
}

// Compiled here: its header and the preferences name the job kinds
// differently, so the two cannot share the combined moc file.
#include "moc_freqjob.cpp"
