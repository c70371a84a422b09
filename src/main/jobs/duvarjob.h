#ifndef VELORIX_MAIN_JOBS_DUVARJOB_H
#define VELORIX_MAIN_JOBS_DUVARJOB_H

#include "main/jobs/job.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// One run of the Korvane engine on an input file that another part of the
// program has written: the setup dialog, the orbital editor, or a molecule
// that runs a calculation for itself. Its end is announced by Done with a
// completion code (1 the engine ended with exit code 0, 0 any other exit code,
// 2 killed). The requester that connected to Done must not keep the pointer
// after its slot ran: an unwaited job is deleted after its end.
class CDuvarJob : public QObject, public CJob
{
    Q_OBJECT

public:
    static constexpr int Killed = 2;
    static constexpr int Succeeded = 1;
    static constexpr int Failed = 0;

    CDuvarJob(const QString& inputFile, const QString& workingDirectory, bool waited, bool quiet,
              QObject* molecule, const QString& label);
    ~CDuvarJob() override;

    void SetChkFile(const QString& name) { m_ChkFile = name; }
    void SetAltChkFile(const QString& name) { m_AltChkFile = name; }
    QString ChkFile() const { return m_ChkFile; }
    QString AltChkFile() const { return m_AltChkFile; }
    QString InputFile() const { return m_InputFile; }
    // The log file; empty until Start derives it from the input file.
    QString OutputFile() const { return m_OutputFile; }
    QString WorkingDirectory() const { return m_WorkingDirectory; }
    QString Label() const { return m_Label; }
    bool IsQuiet() const { return m_Quiet; }
    // The molecule that asked for the job; null once it is destroyed.
    QObject* Molecule() const { return m_Molecule.data(); }

    // Runs the engine; false when it could not. A job that fails to start
    // is deleted at once unless it is waited.
    bool Start() override;
    int Kind() const override;
    // The engine has ended: the log check, the offers of the log or the
    // result files, then Done and the release.
    void Finished(bool killed) override;

    // Stands in for the engine check and the child (tests of requesters that
    // need a started job but no engine): true when it "started".
    using Runner = std::function<bool(CDuvarJob& job)>;
    static void SetRunner(Runner runner);
    // The log file of an input file: its extension replaced by ".log", or
    // ".log" appended when it has none.
    static QString LogFileName(const QString& inputFile);
    // Puts the engine directory in front of the process's search path once,
    // so that the engine finds its own programs (inherited by every child).
    static void PutEngineDirectoryInPath();

signals:
    void Done(CDuvarJob* job, int status);

public slots:
    void MoleculeDestroyedSlot();

private:
    // Fails the start: the log lines, and an unwaited job deletes itself
    // (the caller returns at once).
    bool Fail(const QStringList& lines);
    // After an error: the log in the editor when the user wants it.
    void OfferLog();
    // After success: the result files opened where the user chooses.
    void OfferResults();

    QString m_InputFile;
    QString m_OutputFile;
    QString m_ChkFile;
    QString m_AltChkFile;
    QString m_WorkingDirectory;
    QDateTime m_StartTime;
    bool m_Quiet;
    QPointer<QObject> m_Molecule;
    QString m_Label;
};

#endif
