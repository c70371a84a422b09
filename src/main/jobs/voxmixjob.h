#ifndef VELORIX_MAIN_JOBS_VOXMIXJOB_H
#define VELORIX_MAIN_JOBS_VOXMIXJOB_H

#include "main/jobs/job.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class CCube;

// One run of the engine's cube arithmetic utility: the difference or sum of
// two cubes, a scaled cube or a squared one, read back as a new cube. The
// utility asks for its operation and files on its standard input.
class CVoxMixJob : public QObject, public CJob
{
    Q_OBJECT

public:
    enum Operation { Subtract = 0, Add = 1, Scale = 2, Square = 3 };

    CVoxMixJob(const QString& firstInputFile, const QString& secondInputFile, const QString& outputFile,
               const QString& workingDirectory, int operation, double scaleFactor, bool waited);

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;

    // The utility's name of an operation; empty for an unknown one.
    static QString OperationName(int operation);

signals:
    // The new cube, which the receiver takes over, or none on failure.
    void Done(CCube* cube);

private:
    bool Fail(const QString& line);
    bool FailWithBox(const QString& line, const QString& text);
    // Emits Done with the cube, unless nobody is connected any longer (the
    // requester went during the run, a molecule closed meanwhile): the cube
    // then goes here, and its temporary file with it.
    void HandOver(CCube* cube);

    QString m_FirstInputFile;
    QString m_SecondInputFile;
    QString m_OutputFile;
    QString m_WorkingDirectory;
    int m_Operation;
    double m_ScaleFactor;
    QByteArray m_AnswerText; // fed to the child; kept until it has started
};

#endif
