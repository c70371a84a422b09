/*
 * Finds the checkpoint file of an input by parsing its Link 0 text in a temporary CLink0Data whose
 * parent is that input file.
 */
#include "dialogs/setup/link0data.h"

#include <QDir>
#include <QFileInfo>

QString CLink0Data::CheckpointFileOfInput(const QString& link0Text, const QString& inputFile)
{
    CLink0Data data;
    data.SetParentFile(inputFile);
    data.ParseLink0String(link0Text);
    const QString name = data.CheckpointFileName(false, false);
    // Just the file name is kept: "sub/run.chk" for "/jobs/water.gjf" gives "/jobs/run.chk". An
    // empty name counts as relative and gives "/jobs/".
    if (QDir::isRelativePath(name))
        return QFileInfo(inputFile).absolutePath() + QLatin1Char('/') + QFileInfo(name).fileName();
    return name;
}
