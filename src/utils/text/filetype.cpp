/*
 * Maps file names and extensions to small integer codes and back, and rewrites names by swapping
 * extensions. One array of literals, indexed by code, serves both directions: extension lookup
 * scans it, while the reverse lookup reads a QString copy built on first use. Name lookup cuts the
 * suffix from the last path component, tries that array, then a list of alternate spellings. The
 * predicates at the end work on the code alone, so they depend on the numbering staying as it is.
 */
#include "utils/text/filetype.h"

#include <QDir>

#include <array>
#include <string>

namespace {

// Must match the number of entries below: a larger count would leave null pointers at the end,
// which the string comparison in FileTypeFromExtension cannot take.
constexpr int FileTypeCount = 27;

// Canonical extensions by code; entry 0 is the empty text.
constexpr std::array<const char*, FileTypeCount> CanonicalExtensions = {
    "",     ".dat", ".arc", ".out", ".vis", ".com", ".log", ".chk", ".fch",
    ".cub", ".crt", ".pdb", ".geo", ".frg", ".eps", ".jpg", ".tif", ".bmp",
    ".png", ".mol", ".mol2", ".cif", ".jp2", ".gif", ".mng", ".mpg", ".m2v"};

struct FileTypeTable
{
    std::array<QString, FileTypeCount> extensions;
};

const FileTypeTable& Table()
{
    // Built once, on the first call; later calls return the same object, so the reference stays
    // valid until program exit.
    static const FileTypeTable table = [] {
        FileTypeTable built;
        for (int code = 0; code < FileTypeCount; ++code)
            built.extensions[code] = QLatin1String(CanonicalExtensions[code]);
        return built;
    }();
    return table;
}

// Position of the last path separator, either kind, or -1.
int LastSeparator(const QString& name)
{
    return qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
}

QString LastComponent(const QString& name)
{
    // Without a separator the position is -1, so mid(0) returns the whole name; a name ending in a
    // separator gives an empty text.
    return name.mid(LastSeparator(name) + 1);
}

// Name spellings the table does not hold, tried in order after the table.
struct ExtraExtension
{
    const char* extension;
    // Such an entry must be exactly four characters long, dot included, or it can never match.
    bool prefixOnly; // compare the first four characters only
    int fileType;
};

constexpr ExtraExtension ExtraExtensions[] = {
    {".kjf", false, 5},  {".fch", true, 8},   {".cub", true, 9},   {".pdb1", false, 11},
    {".ent", false, 11}, {".ml2", false, 20}, {".rxn", false, 19}, {".sdf", false, 19},
    {".ps", false, 14},  {".eps", true, 14},  {".jpeg", false, 15}, {".tiff", false, 16},
};

} // namespace

void InitFileTypeTable()
{
    Table();
}

int FileTypeFromExtension(const char* extension)
{
    if (!extension)
        return 0;
    std::string lowered(extension);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    InitFileTypeTable();
    // An empty text matches entry 0, so it gives the same 0 as an unknown extension.
    for (int code = 0; code < FileTypeCount; ++code)
        if (lowered == CanonicalExtensions[code])
            return code;
    return 0;
}

QString ExtensionOfFileType(int fileType)
{
    if (fileType < 0 || fileType >= FileTypeCount)
        return QString();
    return Table().extensions[fileType];
}

int FileTypeFromName(const QString& name)
{
    if (name.isEmpty())
        return 0;
    const QString component = LastComponent(name);
    const int dot = component.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : component.mid(dot + 1);
    // "RUN.FCHK " becomes ".fchk", which the table lacks; its first four characters then match the
    // ".fch" entry and give 8. A name without a dot becomes "." and ends at 0.
    const QByteArray extension = (QLatin1Char('.') + suffix.toLower().trimmed()).toLatin1();

    // The second engine's listings share ".out" with engine logs; logs win.
    if (extension == ".out")
        return 6;
    if (const int code = FileTypeFromExtension(extension.constData()))
        return code;
    for (const ExtraExtension& extra : ExtraExtensions) {
        const bool matches = extra.prefixOnly
                                 ? extension.left(4) == extra.extension
                                 : extension == extra.extension;
        if (matches)
            return extra.fileType;
    }
    return 0;
}

bool ChangeFileExtension(QString& name, QString newExtension)
{
    // A dot that starts the last component (".rc") or lies in a directory part
    // is no extension.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // For "dir/.rc" the separator is at 3 and the dot at 4; 4 > 4 fails, so the new extension is
    // appended to the full name.
    if (dot > LastSeparator(name) + 1)
        name.truncate(dot);
    name += newExtension;
    return true;
}

bool ChangeFileExtensionByType(QString& name, int fileType)
{
    return ChangeFileExtension(name, ExtensionOfFileType(fileType));
}

QString FileNameWithExtensionOf(const QString& first, const QString& second, bool keepDirectory)
{
    const QString firstComponent = LastComponent(first);
    // Cuts at the first dot, unlike the suffix lookup: "run.1.log" gives "run". Without a dot,
    // left(-1) keeps the whole component.
    QString result = firstComponent.left(firstComponent.indexOf(QLatin1Char('.')));
    if (keepDirectory) {
        const int separator = LastSeparator(first);
        // For "/a.log" the separator is at 0 and the directory is empty, so the slash added next
        // restores the root.
        const QString directory = separator < 0 ? QStringLiteral(".") : first.left(separator);
        result = directory + QLatin1Char('/') + result;
    }
    const QString secondComponent = LastComponent(second);
    const int dot = secondComponent.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : secondComponent.mid(dot + 1);
    ChangeFileExtension(result, QLatin1Char('.') + suffix);
    return QDir::cleanPath(result);
}

bool IsOrlexFileType(int fileType)
{
    return fileType >= 1 && fileType <= 4;
}

bool IsDuvarFileType(int fileType)
{
    return fileType >= 5 && fileType <= 8;
}

// Overlaps IsDuvarFileType, which also accepts 7 and 8, so the order matters where a caller tests
// both.
bool IsCheckpointFileType(int fileType)
{
    return fileType == CheckpointFileType || fileType == FormattedCheckpointFileType;
}

bool IsViewableFileType(int fileType)
{
    switch (fileType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 11: case 19: case 20: case 21:
        return true;
    default:
        return false;
    }
}

// Each code here is also viewable; 7 and 8 are viewable but not streamable.
bool IsStreamableFileType(int fileType)
{
    switch (fileType) {
    case 1: case 2: case 3: case 5: case 6:
        return true;
    default:
        return false;
    }
}

bool IsStreamableFile(const QString&)
{
    return true;
}
