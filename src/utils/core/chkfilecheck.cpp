/*
 * Settles which checkpoint file a job uses and asks the user when a needed one is missing or
 * cannot be copied. The constructor looks for an existing checkpoint beside the molecule's result
 * file; PrepareForJob then copies it beside the input file or resolves the name set in the job,
 * and last tests the file the guess setting relies on. Without a molecule PrepareForJob refuses.
 */
#include "utils/core/chkfilecheck.h"

#include "dialogs/setup/duvardialogdata.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFileInfo>

namespace {

const int GuessRead = 3;
const int GuessCheck = 4;
const int GuessInput = 5;

QString CleanPath(const QString& path)
{
    return WIN32::GetShortPathName(path, false, false);
}

} // namespace

// If the result's directory holds no checkpoint of the name in the job settings, copying is
// switched off and PrepareForJob uses the named checkpoint instead.
CChkFileCheck::CChkFileCheck(CMolecule* molecule)
    : m_Molecule(molecule)
{
    if (!molecule)
        return;
    m_CopyExisting = molecule->GetDuvarDialogData()->CopiesExistingCheckpoint();
    const CResultData* result = molecule->ResultData();
    if (result && result->AsDuvarResultData()) {
        const QString directory = QFileInfo(result->FileName(true)).absolutePath();
        m_ExistingChkFile
            = CleanPath(directory + QLatin1Char('/') + molecule->GetDuvarDialogData()->CheckpointFileName(false, false));
        if (!FileExists(m_ExistingChkFile))
            m_CopyExisting = false;
    }
}

CChkFileCheck::~CChkFileCheck() = default;

// Drops the molecule too, so PrepareForJob returns false from then on.
void CChkFileCheck::Reset()
{
    m_ChkFile.clear();
    m_ScratchChkFile.clear();
    m_ExistingChkFile.clear();
    m_CopyExisting = false;
    m_Molecule = nullptr;
}

// A set other than 2 or 3 still shows the message but yields false, so an OK-only box ends the
// check.
bool CChkFileCheck::Ask(const QString& title, const QString& text, int buttonSet)
{
    const int answer = report_warning_mb(title, text, buttonSet);
    if (buttonSet == 2)
        return answer == MessageBoxYes;
    if (buttonSet == 3)
        return answer == MessageBoxOk;
    return false;
}

bool CChkFileCheck::PrepareForJob(const QString& inputFile, int fileType, int buttonSet)
{
    if (!m_Molecule)
        return false;
    CDuvarDialogData* job = m_Molecule->GetDuvarDialogData();
    if (m_CopyExisting && fileType != DuvarInputFileType)
        m_CopyExisting = false;
    if (m_CopyExisting)
        job->SetCopyExistingCheckpoint();

    const QString twoBreaks = QStringLiteral("\n\n");
    if (m_CopyExisting) {
        m_ChkFile = inputFile;
        ChangeFileExtensionByType(m_ChkFile, CheckpointFileType);
        job->SetCopyExistingCheckpoint();
        if (!CopyFileIfDifferent(m_ExistingChkFile, m_ChkFile)) {
            const QString text = QStringLiteral("Could not copy the checkpoint file:") + twoBreaks + m_ExistingChkFile
                + twoBreaks + QStringLiteral("to") + twoBreaks + m_ChkFile + twoBreaks
                + QStringLiteral("Continue anyway?");
            // The molecule may have been closed during the question, which clears the QPointer;
            // hence the second test and the fresh job pointer.
            if (!Ask(QStringLiteral("Korvane Checkpoint File"), text, buttonSet) || !m_Molecule)
                return false;
            job = m_Molecule->GetDuvarDialogData();
        }
    } else {
        m_ChkFile = CleanPath(job->CheckpointFileName(false, false).trimmed());
        // A relative name counts from the input file's directory: "w.chk" with input "/d/a.com"
        // becomes "/d/w.chk", and scratch directory "/s" adds "/s/w.chk", before CleanPath.
        // Absolute and empty names skip this and get no scratch name.
        if (!m_ChkFile.isEmpty() && QFileInfo(m_ChkFile).isRelative()) {
            m_ChkFile = CleanPath(QFileInfo(inputFile).absolutePath() + QLatin1Char('/') + m_ChkFile);
            // Without a scratch directory there is no scratch name: a bare
            // "/name" would point at the file-system root.
            const QString scratch = GApp::DuvarScrDir();
            if (!scratch.isEmpty())
                m_ScratchChkFile = CleanPath(scratch + QLatin1Char('/') + QFileInfo(m_ChkFile).fileName());
        }
    }

    // Kept in a local, so the later test for GuessInput need not go through job after a question.
    const int guess = job->m_guessType;
    if ((guess == GuessRead || guess == GuessCheck) && !FileExists(m_ChkFile)) {
        const QString keyword = guess == GuessRead ? QStringLiteral("Guess=Read") : QStringLiteral("Guess=TCheck");
        const QString text = QLatin1Char('"') + keyword + QStringLiteral("\" and \"%chk=") + m_ChkFile
            + QStringLiteral("\"\nwere specified, but the following file does not exist:") + twoBreaks + m_ChkFile
            + twoBreaks + QStringLiteral("Continue anyway?");
        if (!Ask(QStringLiteral("Korvane Checkpoint File"), text, buttonSet))
            return false;
    }
    if (guess == GuessInput) {
        // Tested just as the job returns it; no directory is added here.
        const QString inputChk = job->InputChkFile();
        if (!FileExists(inputChk)) {
            const QString text = QStringLiteral("\"Guess=Input\" was specified, but the following specified input "
                                                "chk file does not exist:")
                + twoBreaks + inputChk + twoBreaks + QStringLiteral("Continue anyway?");
            if (!Ask(QStringLiteral("Korvane Input Checkpoint File"), text, buttonSet))
                return false;
        }
    }
    return true;
}
