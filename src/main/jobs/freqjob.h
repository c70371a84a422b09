#ifndef VELORIX_MAIN_JOBS_FREQJOB_H
#define VELORIX_MAIN_JOBS_FREQJOB_H

#include "main/jobs/job.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

struct JobVariable;

// One run of the engine's frequency-reanalysis utility on a formatted
// checkpoint: the options become the answers it reads from its standard
// input, its report goes to a new file of ours. The formatted-checkpoint
// reader makes it, fills in the options and reads the report on Done.
class CFreqJob : public QObject, public CJob
{
    Q_OBJECT

public:
    // Status of Done.
    enum { Failed = 0, Succeeded = 1, Killed = 2 };

    CFreqJob(const QString& inputFile, const QString& workingDirectory, bool waited);
    ~CFreqJob() override;

    QString OutputFileName() const { return outputFile; }
    void SetAtomMasses(const std::vector<double>& masses) { atomMasses = masses; }
    void SetVibDataCount(int count) { vibDataCount = count; }
    const std::vector<double>& AtomMasses() const { return atomMasses; }
    int VibDataCount() const { return vibDataCount; }

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

    QString inputFile;
    QString outputFile;
    QString workingDir;
    double temperature;
    double pressure;
    double scaleFactor;
    QStringList isotopeLines;
    bool projectFlag = false;
    bool skipDiagFlag = false;
    bool saveModesFlag = false;
    bool selectModesFlag = false;
    QString selectionText;

signals:
    void Done(CFreqJob* job, int status);

private:
    bool Fail(const QString& line);
    // The option variables with their answers (the file names are Start's).
    std::vector<JobVariable> OptionVariables() const;

    std::vector<double> atomMasses;
    int vibDataCount = 0;
    QByteArray m_Answers;
    QByteArray m_OutputArgument;
};

#endif
