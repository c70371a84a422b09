/*
 * Keeps the managed Link 0 commands as option and value pairs and converts between them and the
 * free text in link0Text. ParseLink0String takes each managed value out of the text, leaves the
 * bare keyword behind as a marker, and hands the value to the matching setter. UpdateLink0String
 * goes the other way: it asks each getter for its value and lets SetLink0Command fill, add or drop
 * the line. An empty value from a getter means that the line should not exist. Names resolve
 * against the parent file, so SetParentFile belongs before parsing or building.
 */
#include "dialogs/setup/link0data.h"

#include "utils/text/filetype.h"
#include "utils/widgets/meminputwidget.h"

#include <QDir>
#include <QStringList>

namespace {

// Shared by all objects: Clear copies it into writeFullPath, so a choice made on one object
// reaches another when that one is next cleared or parsed.
bool s_writeFullPathDefault = true;

// The setters look for an exact match with these texts, and the getters put the same texts into
// link0Text. Text saved with one wording would be refused for its braces after a change of
// wording.
const QString ParentCheckpointPlaceholder = QStringLiteral("{parent file name}.chk");
const QString CopyCheckpointPlaceholder = QStringLiteral("{copy existing}.chk");
const QString ParentRwfPlaceholder = QStringLiteral("{parent file name}.rwf");

// Blank lines are lost here, so a rewrite of link0Text that goes through this function also closes
// its gaps.
QStringList Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// File name up to its first ".".
QString BaseNameOf(const QString& path)
{
    return QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
}

// Takes the name by value because ChangeFileExtension edits its argument in place.
QString NameWithoutExtension(QString name)
{
    ChangeFileExtension(name, QString());
    return name;
}

} // namespace

CLink0Data::CLink0Data(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    Clear();
}

CLink0Data::CLink0Data(const CLink0Data& other)
    : QObject(nullptr)
{
    CopyValues(other);
}

CLink0Data& CLink0Data::operator=(const CLink0Data& other)
{
    if (this != &other)
        CopyValues(other);
    return *this;
}

// parentFile stays as it was in the destination while parentBaseName is taken over. A fresh copy
// therefore still builds "water.chk" from the base name, but has no directory for a full path
// until SetParentFile is called.
void CLink0Data::CopyValues(const CLink0Data& other)
{
    parentBaseName = other.parentBaseName;
    link0Text = other.link0Text;
    memoryOption = other.memoryOption;
    memoryLimit = other.memoryLimit;
    checkpointOption = other.checkpointOption;
    checkpointName = other.checkpointName;
    rwfOption = other.rwfOption;
    rwfName = other.rwfName;
    lindaOption = other.lindaOption;
    lindaWorkers = other.lindaWorkers;
    sharedProcOption = other.sharedProcOption;
    sharedProcCount = other.sharedProcCount;
    writeFullPath = other.writeFullPath;
}

// Wipes parentBaseName but not parentFile, which is why ParseLink0String saves the base name
// around its call. The "6MW" is only a starting value: with memoryOption 0 it never reaches the
// text.
void CLink0Data::Clear()
{
    parentBaseName.clear();
    link0Text.clear();
    memoryOption = 0;
    memoryLimit = QStringLiteral("6MW");
    checkpointOption = 0;
    checkpointName.clear();
    rwfOption = 0;
    rwfName.clear();
    lindaOption = 0;
    lindaWorkers.clear();
    sharedProcOption = 0;
    sharedProcCount = 1;
    writeFullPath = s_writeFullPathDefault;
}

void CLink0Data::SetNewJobDefaults()
{
    Clear();
    checkpointOption = 1;
    // The count alone writes no "%nprocshared=" line, since Clear has left sharedProcOption at 0.
    sharedProcCount = 1;
}

// The base name ends at the first dot, so "/jobs/water.gjf" gives "water".
void CLink0Data::SetParentFile(const QString& fileName)
{
    parentFile = QFileInfo(fileName);
    parentBaseName = BaseNameOf(fileName);
}

QString CLink0Data::MemoryLimit() const
{
    return memoryOption == 1 ? memoryLimit : QString();
}

// Empty text changes nothing and counts as valid, so a parse without a "%mem=" value keeps what
// Clear has set. Invalid text falls back to the default option instead of keeping the previous
// limit. Accepted text is stored in upper case: "200mb" becomes "200MB".
bool CLink0Data::SetMemoryLimit(const QString& text)
{
    if (text.isEmpty())
        return true;
    if (IsValidMemString(text)) {
        memoryOption = 1;
        memoryLimit = text.toUpper();
        return true;
    }
    memoryOption = 0;
    memoryLimit = QStringLiteral("6MW");
    return false;
}

// With placeholders set, options 1 and 2 give the placeholder text; otherwise they give the
// parent's name with ".chk", or an empty string while no parent is known. A full path needs
// fullPath, writeFullPath and a parent file together: "/jobs/water.gjf" then gives
// "/jobs/water.chk", and without one of them just "water.chk".
QString CLink0Data::CheckpointFileName(bool placeholders, bool fullPath) const
{
    QString base = parentBaseName;
    const bool absolute = fullPath && writeFullPath && !parentFile.fileName().isEmpty();
    if (absolute) {
        base = parentFile.absoluteFilePath();
        const int dot = base.lastIndexOf(QLatin1Char('.'));
        // Only a dot behind the last slash starts an extension; in "/runs.d/water" the dot belongs
        // to the directory and the path must stay whole.
        if (dot > base.lastIndexOf(QLatin1Char('/')))
            base.truncate(dot);
    }
    const auto named = [&](const QString& placeholder) {
        if (placeholders)
            return placeholder;
        return base.isEmpty() ? QString() : base + QStringLiteral(".chk");
    };
    switch (checkpointOption) {
    case 1:
        return named(ParentCheckpointPlaceholder);
    case 2:
        // Without placeholders this is the job's own checkpoint, the same name as for option 1.
        // The file to copy from stays in checkpointName and is not returned here.
        return named(CopyCheckpointPlaceholder);
    case 3: {
        if (checkpointName.isEmpty())
            return named(ParentCheckpointPlaceholder);
        QString name = checkpointName;
        if (fullPath) {
            name.replace(ParentCheckpointPlaceholder, parentBaseName + QStringLiteral(".chk"));
            // A relative name is taken from the parent's directory, not from the current one:
            // "../chk/a.chk" beside "/jobs/in/water.gjf" becomes "/jobs/chk/a.chk".
            if (writeFullPath && QFileInfo(name).isRelative() && !parentFile.fileName().isEmpty())
                name = QDir::toNativeSeparators(
                    QDir::cleanPath(parentFile.absolutePath() + QLatin1Char('/') + name));
        }
        return name;
    }
    default:
        return QString();
    }
}

// Derives the option from the text: a placeholder selects 1 or 2, empty text 0, and a real name 3.
// An option of 2 set beforehand survives a real name, which then says what to copy. A refused text
// leaves the option alone but the name is already cleared.
bool CLink0Data::SetCheckpointFileName(const QString& text)
{
    checkpointName.clear();
    if (text == ParentCheckpointPlaceholder) {
        checkpointOption = 1;
        return true;
    }
    if (text == CopyCheckpointPlaceholder) {
        checkpointOption = 2;
        return true;
    }
    if (text.isEmpty()) {
        checkpointOption = 0;
        return true;
    }
    // Must follow the placeholder comparisons, because the placeholders contain braces too. What
    // is left here is a damaged or misplaced placeholder, not a file name.
    if (text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}')))
        return false;
    checkpointName = text;
    if (checkpointOption != 2)
        checkpointOption = 3;
    // A name that matches the parent's is treated as the default one, so it follows the parent if
    // that is renamed. With the parent "water", "water.chk" ends as option 1, and checkpointName
    // keeps the text. Without a parent there is nothing to match.
    if (!parentBaseName.isEmpty() && parentBaseName == BaseNameOf(text) && checkpointOption != 2)
        checkpointOption = 1;
    return true;
}

// Option 1, and option 2 without a name, fall back to the parent's name. Unlike the checkpoint,
// that name carries no directory.
QString CLink0Data::RwfFileName(bool placeholders) const
{
    const auto byParent = [&] {
        if (placeholders)
            return ParentRwfPlaceholder;
        return parentBaseName.isEmpty() ? QString() : parentBaseName + QStringLiteral(".rwf");
    };
    if (rwfOption == 1)
        return byParent();
    if (rwfOption == 2)
        return rwfName.isEmpty() ? byParent() : rwfName;
    return QString();
}

// Follows the steps of SetCheckpointFileName without a copy option: the brace test comes after the
// placeholder, and a name matching the parent's turns option 2 into 1.
bool CLink0Data::SetRwfFileName(const QString& text)
{
    rwfName.clear();
    if (text == ParentRwfPlaceholder) {
        rwfOption = 1;
        return true;
    }
    if (text.isEmpty()) {
        rwfOption = 0;
        return true;
    }
    if (text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}')))
        return false;
    rwfOption = 2;
    rwfName = text;
    if (!parentBaseName.isEmpty() && parentBaseName == BaseNameOf(text))
        rwfOption = 1;
    return true;
}

// Linda switched on without a worker list still needs a value, or its line would be dropped, so
// ":1" stands in.
QString CLink0Data::LindaWorkers() const
{
    if (lindaOption != 1)
        return QString();
    return lindaWorkers.isEmpty() ? QStringLiteral(":1") : lindaWorkers;
}

bool CLink0Data::SetLindaWorkers(const QString& text)
{
    lindaWorkers.clear();
    if (text.isEmpty()) {
        lindaOption = 0;
    } else {
        lindaOption = 1;
        lindaWorkers = text;
    }
    return true;
}

QString CLink0Data::SharedProcessors() const
{
    return sharedProcOption == 1 ? QString::number(sharedProcCount) : QString();
}

// Empty text is valid and changes nothing. Text that is not a decimal int, such as "four" or a
// number too large for int, is refused and leaves the earlier option and count in place.
bool CLink0Data::SetSharedProcessors(const QString& text)
{
    if (text.isEmpty())
        return true;
    bool ok = false;
    const int count = text.toInt(&ok, 10);
    if (!ok)
        return false;
    sharedProcOption = 1;
    sharedProcCount = count;
    return true;
}

void CLink0Data::SetWriteFullPath(bool on)
{
    writeFullPath = on;
    s_writeFullPathDefault = on;
}

// Matches the keyword anywhere in a line, ignoring case. A missing command is put on top; an
// existing one is rewritten where it stands, which keeps the user's line order; an empty value
// removes its lines. Setting "%mem=" to 2GB in "%chk=a.chk", "%mem=1GB" changes just the second
// line. The joined result has no final line break, whereas a prepended line ends with one.
void CLink0Data::SetLink0Command(const QString& keyword, const QString& value)
{
    if (!link0Text.contains(keyword, Qt::CaseInsensitive) && !value.isEmpty()) {
        link0Text.prepend(keyword + value + QLatin1Char('\n'));
        return;
    }
    QStringList kept;
    for (const QString& line : Lines(link0Text)) {
        if (!line.contains(keyword, Qt::CaseInsensitive))
            kept << line;
        else if (!value.isEmpty())
            kept << keyword + value;
    }
    link0Text = kept.join(QLatin1Char('\n'));
}

// New commands are prepended, so the last one set here comes out first. From an empty text,
// "water.chk" and "water.rwf" give "%rwf=water.rwf", "%nosave", "%chk=water.chk".
void CLink0Data::UpdateLink0String(bool placeholders, bool fullPath)
{
    SetLink0Command(QStringLiteral("%nprocshared="), SharedProcessors());
    SetLink0Command(QStringLiteral("%lindaworkers="), LindaWorkers());
    SetLink0Command(QStringLiteral("%chk="), QDir::toNativeSeparators(CheckpointFileName(placeholders, fullPath)));
    SetLink0Command(QStringLiteral("%mem="), MemoryLimit());
    SetLink0Command(QStringLiteral("%rwf="), QDir::toNativeSeparators(RwfFileName(placeholders)));

    // The scratch file is kept only while asked for: "%nosave" goes on the
    // line after the first "%rwf=" unless one already follows it there.
    const int rwf = link0Text.indexOf(QLatin1String("%rwf="), 0, Qt::CaseInsensitive);
    if (rwf < 0)
        return;
    const int lineEnd = link0Text.indexOf(QLatin1Char('\n'), rwf);
    if (lineEnd < 0)
        return;
    // The search starts at the "%rwf=" line, so a "%nosave" above it does not count, while one on
    // any lower line does. A match inside the "%rwf=" line itself is part of the file name and is
    // ignored.
    const int nosave = link0Text.indexOf(QLatin1String("%nosave"), rwf, Qt::CaseInsensitive);
    if (nosave < 0 || nosave <= lineEnd)
        link0Text.insert(lineEnd + 1, QStringLiteral("%nosave\n"));
}

// Not const, because the rebuilt text replaces link0Text. After a call with placeholders the
// stored text holds them until the next rebuild.
QString CLink0Data::Link0String(bool placeholders, bool fullPath)
{
    UpdateLink0String(placeholders, fullPath);
    return link0Text;
}

// Returns the first value and leaves the bare keyword in its line, so that SetLink0Command can
// later put the value back in the same place. Further lines with the keyword are dropped:
// "%mem=1GB", "%foo", "%mem=2GB" returns "1GB" and leaves "%mem=", "%foo". An absent command and
// one without a value both return an empty string.
QString CLink0Data::TakeLink0Command(const QString& keyword)
{
    QString value;
    bool taken = false;
    QStringList kept;
    for (const QString& line : Lines(link0Text)) {
        if (!line.contains(keyword, Qt::CaseInsensitive)) {
            kept << line;
        } else if (!taken) {
            taken = true;
            value = QString(line).remove(keyword, Qt::CaseInsensitive).trimmed();
            kept << keyword;
        }
    }
    link0Text = kept.join(QLatin1Char('\n'));
    return value;
}

// Tries the value as written, then the checkpoint named after the parent, then the value's file
// name in the parent's directory. For "/old/run.chk" with the parent "/jobs/water.gjf" that means
// "/jobs/water.chk" before "/jobs/run.chk". When none exists the value comes back unchanged, so a
// checkpoint yet to be created keeps its name.
QString CLink0Data::FindCheckpointFile(const QString& value) const
{
    if (value.isEmpty() || QFileInfo::exists(value) || parentFile.fileName().isEmpty())
        return value;
    const QString directory = parentFile.absolutePath();
    const QString byParent = QDir::cleanPath(directory + QLatin1Char('/') + parentBaseName + QStringLiteral(".chk"));
    if (QFileInfo::exists(byParent))
        return byParent;
    const QString byName = QDir::cleanPath(directory + QLatin1Char('/') + QFileInfo(value).fileName());
    if (QFileInfo::exists(byName))
        return byName;
    return value;
}

QString CLink0Data::ParseLink0String(const QString& text)
{
    // Clear would wipe the base name, which SetCheckpointFileName and SetRwfFileName need to
    // recognise names that follow the parent.
    const QString baseName = parentBaseName;
    Clear();
    parentBaseName = baseName;
    link0Text = text;
    // Both spellings become one, so that a single lookup finds either. The "=" in the search text
    // keeps "%nprocshared=" itself from matching.
    link0Text.replace(QLatin1String("%nproc="), QLatin1String("%nprocshared="), Qt::CaseInsensitive);
    link0Text.replace(QLatin1String("%lindaprocessors="), QLatin1String("%lindaworkers="), Qt::CaseInsensitive);

    QStringList failed;
    if (!SetMemoryLimit(TakeLink0Command(QStringLiteral("%mem="))))
        failed << QStringLiteral("mem");

    QString checkpoint = TakeLink0Command(QStringLiteral("%chk=")).trimmed();
    // The extension has to be there before FindCheckpointFile runs, since that tests for files
    // under their full name.
    if (!checkpoint.isEmpty() && !checkpoint.contains(QLatin1Char('.')))
        ChangeFileExtensionByType(checkpoint, 7);
    if (!SetCheckpointFileName(FindCheckpointFile(checkpoint)))
        failed << QStringLiteral("chk");

    if (!SetRwfFileName(TakeLink0Command(QStringLiteral("%rwf="))))
        failed << QStringLiteral("rwf");

    SetLindaWorkers(TakeLink0Command(QStringLiteral("%lindaworkers=")));

    const QString processors = TakeLink0Command(QStringLiteral("%nprocshared="));
    if (!processors.isEmpty() && !SetSharedProcessors(processors))
        failed << QStringLiteral("nprocshared");

    // A bad field does not stop the others from being read, so the message can name them all. This
    // return comes before the line filter, and link0Text still holds lines of any kind.
    if (!failed.isEmpty())
        return failed.join(QStringLiteral(", ")) + QStringLiteral(" field(s) contain invalid data.");

    // The managed lines are down to their bare keywords by now and pass this test. Any other line
    // without a leading '%' or '!' is removed from the text as well as reported.
    QStringList kept;
    bool dropped = false;
    for (const QString& line : Lines(link0Text)) {
        if (line.startsWith(QLatin1Char('%')) || line.startsWith(QLatin1Char('!')))
            kept << line;
        else
            dropped = true;
    }
    link0Text = kept.join(QLatin1Char('\n'));
    return dropped ? QStringLiteral("All link0 fields must begin with a '%' or a '!'.") : QString();
}

// The scratch object has no parent file, so the verdict does not depend on any job and nothing
// outside the scratch object changes.
QString CLink0Data::CheckLink0String(const QString& text)
{
    CLink0Data scratch;
    return scratch.ParseLink0String(text);
}

// Compares meaning for the two file names and plain values for the rest. The texts are compared
// literally, so both sides should have been built with the same flags. The parent files themselves
// are not compared.
bool CLink0Data::IsEqual(const CLink0Data& other) const
{
    if (this == &other)
        return true;
    if (link0Text != other.link0Text || memoryOption != other.memoryOption || memoryLimit != other.memoryLimit)
        return false;

    // A name typed out in full equals the default if it is the parent's: option 3 with "water.chk"
    // and the parent "water" agrees with option 1 on the other side.
    const auto namedAfterParent = [](const CLink0Data& side, int option, const QString& name) {
        return side.checkpointOption == option && NameWithoutExtension(name) == side.parentBaseName;
    };
    // Two copy options agree whatever file they copy from. Two default options agree if either
    // name is empty, because SetCheckpointFileName may have left a typed name behind.
    const bool sameCheckpoint = checkpointOption == other.checkpointOption
                                && (checkpointOption == 2 || checkpointName == other.checkpointName
                                    || (checkpointOption == 1
                                        && (checkpointName.isEmpty() || other.checkpointName.isEmpty())));
    const bool checkpointAgrees = sameCheckpoint
                                  || (namedAfterParent(*this, 3, checkpointName) && other.checkpointOption == 1)
                                  || (namedAfterParent(other, 3, other.checkpointName) && checkpointOption == 1);
    if (!checkpointAgrees)
        return false;

    const auto rwfAfterParent = [](const CLink0Data& side) {
        return side.rwfOption == 2 && NameWithoutExtension(side.rwfName) == side.parentBaseName;
    };
    const bool rwfAgrees = (rwfOption == other.rwfOption && rwfName == other.rwfName)
                           || (rwfAfterParent(*this) && other.rwfOption == 1)
                           || (rwfAfterParent(other) && rwfOption == 1);
    if (!rwfAgrees)
        return false;

    return lindaOption == other.lindaOption && lindaWorkers == other.lindaWorkers
           && sharedProcOption == other.sharedProcOption && sharedProcCount == other.sharedProcCount
           && writeFullPath == other.writeFullPath;
}
