#ifndef VELORIX_DIALOGS_LINK0DATA_H
#define VELORIX_DIALOGS_LINK0DATA_H

#include <QObject>
#include <QString>

// The Link 0 commands of an engine job (resources, checkpoint and scratch
// files). For now it keeps the text it is given.
class CLink0Data : public QObject
{
    Q_OBJECT

public:
    explicit CLink0Data(QObject* parent = nullptr, const QString& name = QString());

    // The text; placeholders and fullPath choose the form of file names.
    QString Link0String(bool placeholders, bool fullPath) const;
    void SetLink0String(const QString& text);
    // The absolute checkpoint file that the Link 0 text of an input file
    // names: a relative name (an empty one too) lies in the input file's
    // directory, an absolute one is returned unchanged.
    static QString CheckpointFileOfInput(const QString& link0Text, const QString& inputFile);

private:
    QString m_Link0Text;
};

#endif
