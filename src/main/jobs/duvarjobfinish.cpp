// The end of an engine run: the log check, the error question with the log
// in the editor, and the result files offered for opening.

#include "main/jobs/duvarjob.h"

#include "main/jobs/joboffers.h"
#include "main/jobs/process.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString DuvarJobCaption = QStringLiteral("Korvane Job");

// Tidies a path for the result list: /a/./b//c.log becomes /a/b/c.log, with the platform's
// separators.
QString ShownName(const QString& name)
{
    return QDir::toNativeSeparators(QDir::cleanPath(name));
}

} // namespace

// Done hands out the pointer to this job, so on both paths it is emitted before Release, after
// which an unwaited job is gone. A killed run skips the log check and the offers.
void CDuvarJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("Korvane"), killed);
    if (killed) {
        emit Done(this, Killed);
        Release();
        return;
    }
    const int exitCode = ExitCode();
    // A log left from an earlier run and not rewritten is no log of this one.
    const QFileInfo log(m_OutputFile);
    const QDateTime written = log.exists() ? log.lastModified() : QDateTime();
    // With a recorded time of 10:00:00, a log still dated 10:00:00 brings the warning and one
    // dated 10:00:05 counts as new; with no recorded time, an existing log is enough. This test
    // comes before the exit code because without a new log there is nothing to show. Quiet jobs
    // skip only the result offer, not the warning or the error question.
    if (written.isNull() || (!m_StartTime.isNull() && written <= m_StartTime))
        report_warning_mb(DuvarJobCaption, QStringLiteral("Korvane Job terminated without producing a log file"), 1);
    else if (exitCode != 0)
        OfferLog();
    else if (!m_Quiet)
        OfferResults();

    // The status follows the exit code alone: a run that ends with 0 but wrote no log is warned
    // about and still reported as Succeeded.
    emit Done(this, exitCode == 0 ? Succeeded : Failed);
    Release();
}

void CDuvarJob::OfferLog()
{
    const OutputOffer offer{DuvarJobCaption,
                            QStringLiteral("Korvane Job terminated with an error for input file:\n\n%1\n\n"
                                           "Would you like to view the log file?")
                                .arg(m_InputFile),
                            QStringLiteral("Select Korvane Output File for Viewing"),
                            QStringLiteral("Korvane Output Files (*.out *.log);;All Files (*.*)")};
    OfferOutputInEditor(offer, m_OutputFile, m_WorkingDirectory, m_WorkingDirectory);
}

void CDuvarJob::OfferResults()
{
    QStringList files;
    // At most one checkpoint file is listed; the alternative counts only when the first does not
    // exist.
    if (FileExists(m_ChkFile))
        files << ShownName(m_ChkFile);
    else if (FileExists(m_AltChkFile))
        files << ShownName(m_AltChkFile);
    if (FileExists(m_OutputFile))
        files << ShownName(m_OutputFile);
    const QString prompt = QStringLiteral("Korvane Job Completed for input file:\n\n%1\n\n"
                                          "Would you like to open the following result file(s)?")
                               .arg(ShownName(m_InputFile));
    OfferResultFiles(QStringLiteral("Korvane Job Completed"), prompt, files, true);
}
