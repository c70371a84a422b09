// Libraries of the old layout (a fragment table beside a "fragments" folder)
// made into libraries of groups, and molecules written as custom fragments.

#include "dialogs/builder/customfragmentdialog.h"

#include "dialogs/builder/customfragmentstore.h"
#include "dialogs/builder/fragment.h"
#include "dialogs/builder/fragmentwriter.h"
#include "main/actions/builderaction.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/text/textlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString TableName = QStringLiteral("customfrag.ftb");
const QString FragmentsName = QStringLiteral("fragments");
const qint64 MaxTableLine = 1 << 16;

// A name from the table may only name a file in the fragments folder itself.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QStringLiteral(".."));
}

// The next line of the table; false at its end.
bool NextLine(QFile& file, QString& line)
{
    if (file.atEnd())
        return false;
    line = QString::fromUtf8(file.readLine(MaxTableLine));
    return true;
}

} // namespace

bool CCustomFragmentDialog::IsUnconvertedLibrary(const QString& path)
{
    const QString fragments = path + QLatin1Char('/') + FragmentsName;
    return QFileInfo(path + QLatin1Char('/') + TableName).isFile() && QFileInfo(fragments).isDir()
           && !QFileInfo::exists(fragments + QLatin1Char('/') + CustomFragmentOrderFile);
}

bool CCustomFragmentDialog::ConvertOldLibrary(const QString& path)
{
    QFile table(path + QLatin1Char('/') + TableName);
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // From now on the folder is a library, converted or not.
    QFile marker(path + QLatin1Char('/') + FragmentsName + QLatin1Char('/') + CustomFragmentOrderFile);
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    marker.close();

    QString line;
    int count = 0;
    for (;;) {
        if (!NextLine(table, line))
            return false;
        const QByteArray text = line.trimmed().toLatin1();
        int defaultItem = 0;
        if (!text.isEmpty() && std::sscanf(text.constData(), "nItems =%d defaultItem =%d", &count, &defaultItem) == 2)
            break;
    }

    QList<CFragmentData> records;
    for (int item = 0; item < count; ++item) {
        if (!NextLine(table, line))
            return false;
        line.replace(QLatin1Char('\''), QStringLiteral("__sqm__"));
        QStringList words = SplitQuoted(line, false);
        for (QString& word : words)
            word.replace(QStringLiteral("__sqm__"), QStringLiteral("'"));
        if (words.size() < 3)
            continue;
        const QString fileName = StripQuotes(words.at(2));
        // A name that leaves the fragments folder is refused like a missing
        // file, so no header line outside the library is ever rewritten.
        if (!IsPlainFileName(fileName))
            return false;
        const QString filePath =
            QDir::cleanPath(path + QLatin1Char('/') + FragmentsName + QLatin1Char('/') + fileName.trimmed());
        QFile fragment(filePath);
        if (!QFileInfo(filePath).isFile() || !fragment.open(QIODevice::ReadOnly))
            return false;
        const QString description = QString::fromUtf8(fragment.readLine(MaxTableLine)).trimmed();
        records << CFragmentData(StripQuotes(words.at(1)), filePath, StripQuotes(words.at(0)), description);
    }
    for (const CFragmentData& record : records)
        record.WriteHeaderLine();
    return true;
}

void CCustomFragmentDialog::WriteMoleculeFragment(CMolecule* molecule, const QString& path, const QString& name,
                                                  const QString& description, const QString& label)
{
    if (!molecule)
        return;
    const QString prepared = QDir::cleanPath(QDir::fromNativeSeparators(path.trimmed()));
    const QByteArray text = CFragmentWriter::Text(*molecule->GetAtomList(), description, name, label,
                                                  CFragmentWriter::FirstAtom);
    if (!CFragmentWriter::Save(prepared, text, false)) {
        report_error_mb(tr("Saving Custom Fragment"),
                        tr("Cannot open the following custom fragment file for writing:\n\n     %1").arg(prepared));
        return;
    }
    // The builder reads its fragment again when we rewrote its file.
    AppWindow* window = ExistingAppWindow();
    CBuilderAction* builder = window ? window->BuilderAction() : nullptr;
    if (builder && SameFile(builder->Fragment()->GetFileName(), prepared))
        builder->Fragment()->Invalidate();
}
