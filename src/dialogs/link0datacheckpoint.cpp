#include "dialogs/link0data.h"

#include "utils/filetype.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The value of the first line holding the keyword (letter case ignored), with
// every occurrence of the keyword removed and the ends stripped; empty when no
// line holds it.
QString CommandValue(const QString& text, const QString& keyword)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.contains(keyword, Qt::CaseInsensitive))
            return line.remove(keyword, Qt::CaseInsensitive).trimmed();
    }
    return QString();
}

} // namespace

QString CLink0Data::CheckpointFileOfInput(const QString& link0Text, const QString& inputFile)
{
    const QFileInfo input(inputFile);
    const QString directory = input.absolutePath();
    const QString baseName = input.fileName().section(QLatin1Char('.'), 0, 0);

    QString name = CommandValue(link0Text, QStringLiteral("%chk="));
    if (!name.isEmpty() && !name.contains(QLatin1Char('.')))
        ChangeFileExtensionByType(name, 7);
    if (name == QLatin1String("{parent file name}.chk")) {
        name = baseName + QStringLiteral(".chk");
    } else if (name.contains(QLatin1Char('{')) || name.contains(QLatin1Char('}'))) {
        name.clear(); // a placeholder that names no file
    }

    if (QDir::isRelativePath(name))
        return directory + QLatin1Char('/') + QFileInfo(name).fileName();
    return name;
}
