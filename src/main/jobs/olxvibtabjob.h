#ifndef VELORIX_MAIN_JOBS_OLXVIBTABJOB_H
#define VELORIX_MAIN_JOBS_OLXVIBTABJOB_H

#include "main/jobs/job.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One run of the second engine's frequency utility on a visualisation file:
// the items go to an input file of the utility, which writes the frequency
// file. An unwaited job announces its end by Done with a completion code (1
// exit code 0, 0 any other exit code, 2 killed); a waited one's requester
// reads the frequency file itself.
class COlxVibtabJob : public QObject, public CJob
{
    Q_OBJECT

public:
    static constexpr int Killed = 2;
    static constexpr int Succeeded = 1;
    static constexpr int Failed = 0;

    // Makes the input and the frequency file, new and private to the user,
    // in the program's temporary directory.
    COlxVibtabJob(const QString& visualisationFile, const QString& workingDirectory, bool waited);
    ~COlxVibtabJob() override;

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

    QString InputFile() const { return m_InputFile; }
    QString FrequencyFile() const { return m_FrequencyFile; }
    // The texts written into the input file, in order.
    void SetItems(const QStringList& items) { m_Items = items; }
    QList<double>& Values() { return m_Values; }

    // The input file's text: the items separated by ", ", a line break after
    // every twentieth one (counted from zero) instead, nothing after the last.
    static QByteArray InputText(const QStringList& items);

signals:
    void Done(COlxVibtabJob* job, int status);

private:
    bool Fail(const QString& line, const QString& text = QString());

    QString m_InputFile;
    QString m_VisualisationFile;
    QString m_FrequencyFile;
    QString m_WorkingDirectory;
    QStringList m_Items;
    QList<double> m_Values;
};

#endif
