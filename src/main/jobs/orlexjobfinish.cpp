// The end of a second-engine run: the output check, the output of a failed
// run in the editor and the result files offered for opening.

#include "main/jobs/orlexjob.h"

#include "main/jobs/joboffers.h"
#include "main/jobs/process.h"
#include "utils/core/messagebox.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString OrlexJobCaption = QStringLiteral("Orlex Job");

QString NativeFileName(const QString& name)
{
    return QDir::toNativeSeparators(QDir::cleanPath(name));
}

} // namespace

void COrlexJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("Orlex"), killed);
    if (killed) {
        emit Done(this, Killed);
        Release();
        return;
    }
    const int exitCode = ExitCode();
    // An output left from an earlier run and not rewritten is no output of
    // this one.
    const QFileInfo output(m_OutputFile);
    const QDateTime written = output.exists() ? output.lastModified() : QDateTime();
    if (written.isNull() || (!m_StartTime.isNull() && written <= m_StartTime))
        report_warning_mb(OrlexJobCaption, QStringLiteral("Orlex Job terminated without producing an output file"), 1);
    else if (exitCode != 0 && m_SubmissionMode != 2)
        OfferOutput();
    else if (exitCode == 0 && m_SubmissionMode == OrdinarySubmission)
        OfferResults();

    emit Done(this, exitCode == 0 ? Succeeded : Failed);
    Release();
}

void COrlexJob::OfferOutput()
{
    const OutputOffer offer{OrlexJobCaption,
                            QStringLiteral("Orlex Job terminated with an error for input file:\n\n%1\n\n"
                                           "Would you like to view the output file?")
                                .arg(m_InputFile),
                            QStringLiteral("Select Orlex Output File for Viewing"),
                            QStringLiteral("Orlex Output Files (*.out);;All Files (*.*)")};
    // The editor runs in the output's own directory, not the job's.
    OfferOutputInEditor(offer, m_OutputFile, m_WorkingDirectory, QString());
}

void COrlexJob::OfferResults()
{
    // The output, then its archive (.arc) and visualisation (.vis) files.
    QString archive = m_OutputFile;
    ChangeFileExtensionByType(archive, 2);
    QString visualisation = m_OutputFile;
    ChangeFileExtensionByType(visualisation, 4);
    QStringList files;
    for (const QString& file : { m_OutputFile, archive, visualisation })
        if (FileExists(file))
            files << NativeFileName(file);
    const QString prompt = QStringLiteral("Orlex Job Completed for input file:\n\n%1\n\n"
                                          "Would you like to open the following result file(s)?")
                               .arg(m_InputFile);
    OfferResultFiles(QStringLiteral("Orlex Job Completed"), prompt, files, false);
}
