#ifndef VELORIX_UTILS_CORE_CHKFILECHECK_H
#define VELORIX_UTILS_CORE_CHKFILECHECK_H

#include <QPointer>
#include <QString>

class CMolecule;

// Makes sure that the checkpoint file an engine job will need is in place
// before the job is written or submitted for a molecule: copies the
// checkpoint of the job that produced the molecule beside the new input, or
// works out where the named checkpoint lies, and asks the user whether to go
// on when a file that the guess setting needs is missing. Built by the
// caller for one submission and used once.
class CChkFileCheck
{
public:
    explicit CChkFileCheck(CMolecule* molecule);
    ~CChkFileCheck();

    void Reset();
    // True when the job may go on. buttonSet is the set of the questions
    // (2 Yes/No for most callers, 1 OK only to inform). A question that is
    // not answered with go-on ends the check with false: no later question
    // can undo the user's No.
    bool PrepareForJob(const QString& inputFile, int fileType, int buttonSet);

    // The job's checkpoint file and the same name in the engine's scratch
    // directory (only for a relative checkpoint name); set by PrepareForJob.
    QString ChkFileName() const { return m_ChkFile; }
    QString AltChkFileName() const { return m_ScratchChkFile; }
    bool CopiesExistingCheckpoint() const { return m_CopyExisting; }
    QString ExistingChkFile() const { return m_ExistingChkFile; }

private:
    // Shows the question; true when the answer means go on.
    static bool Ask(const QString& title, const QString& text, int buttonSet);

    QString m_ChkFile;
    QString m_ScratchChkFile;
    bool m_CopyExisting = false;
    QString m_ExistingChkFile;
    // Not owned; a question lets events run, which may close the molecule.
    QPointer<CMolecule> m_Molecule;
};

#endif
