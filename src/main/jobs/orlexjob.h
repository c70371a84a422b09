#ifndef VELORIX_MAIN_JOBS_ORLEXJOB_H
#define VELORIX_MAIN_JOBS_ORLEXJOB_H

#include "main/jobs/job.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

// One run of the second engine on an input file. That engine's support is
// switched off in this program: constructing the job reports an illegal
// call, and the job then works as the engine job does, given a custom
// command line. Its end is announced by Done with a completion code (1 exit
// code 0, 0 any other exit code, 2 killed).
class COrlexJob : public QObject, public CJob
{
    Q_OBJECT

public:
    static constexpr int Killed = 2;
    static constexpr int Succeeded = 1;
    static constexpr int Failed = 0;

    // Submission modes: an ordinary submission offers the result files of a
    // good run; a requester's own run (modes 1 and 2) does not, and mode 2
    // is not offered the output of a failed one either.
    static constexpr int OrdinarySubmission = 0;

    // text is the creator's own; the job does not read it.
    COrlexJob(const QString& inputFile, const QString& workingDirectory, bool waited, int submissionMode,
              QObject* molecule, const QString& text);
    ~COrlexJob() override;

    bool Start() override;
    int Kind() const override;
    // The engine has ended: the output check, the offers of the output or
    // the result files, then Done and the release.
    void Finished(bool killed) override;

    QString InputFile() const { return m_InputFile; }
    // Empty until Start derives it from the input file.
    QString OutputFile() const { return m_OutputFile; }
    QString WorkingDirectory() const { return m_WorkingDirectory; }
    int SubmissionMode() const { return m_SubmissionMode; }
    QString Text() const { return m_Text; }
    // The molecule the job belongs to; null once it is destroyed.
    QObject* Molecule() const { return m_Molecule.data(); }

    // The output file of an input file: its extension replaced by ".out", or
    // ".out" appended when it has none.
    static QString OutputFileName(const QString& inputFile);

signals:
    void Done(COrlexJob* job, int status);

public slots:
    void MoleculeDestroyedSlot();

private:
    bool Fail(const QStringList& lines);
    void OfferOutput();
    void OfferResults();

    QString m_InputFile;
    QString m_OutputFile;
    QString m_WorkingDirectory;
    QDateTime m_StartTime;
    int m_SubmissionMode;
    QPointer<QObject> m_Molecule;
    QString m_Text;
};

#endif
