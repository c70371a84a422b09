#ifndef VELORIX_MAIN_DUVARJOB_H
#define VELORIX_MAIN_DUVARJOB_H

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
//
// For now the job holds its fields, derives its log file name and can be
// killed, but runs nothing itself: the child processes and the Job Manager
// come with the external jobs. Until then Start fails as a missing engine
// would, unless a runner has been set (tests set one that stands for the
// engine).
class CDuvarJob : public QObject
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
    bool IsWaited() const { return m_Waited; }
    bool IsQuiet() const { return m_Quiet; }
    // The molecule that asked for the job; null once it is destroyed.
    QObject* Molecule() const { return m_Molecule.data(); }
    int Kind() const { return 4; }

    // Starts the engine; false when it could not. A job that fails to start
    // is deleted (from the event loop) unless it is waited.
    bool Start();
    // What runs a job whose input exists and whose log name is derived:
    // true when it started. None set: no engine can be run.
    using Runner = std::function<bool(CDuvarJob& job)>;
    static void SetRunner(Runner runner);
    // The log file of an input file: the part from the last "." of the whole
    // name (at most four characters) replaced by ".log", or ".log" appended
    // when there is no ".".
    static QString LogFileName(const QString& inputFile);
    // Ends the job: Done(this, 2) is emitted and the job is released.
    void Kill();

signals:
    void Done(CDuvarJob* job, int status);

public slots:
    void MoleculeDestroyedSlot();

protected:
    // An unwaited job goes once the event loop runs again.
    void Release();

private:
    QString m_InputFile;
    QString m_OutputFile;
    QString m_ChkFile;
    QString m_AltChkFile;
    QString m_WorkingDirectory;
    QDateTime m_StartTime;
    bool m_Waited;
    bool m_Quiet;
    QPointer<QObject> m_Molecule;
    QString m_Label;
    bool m_Ended = false;
};

#endif
