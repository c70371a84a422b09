#include "io/connection/moleculeindex.h"

#include "io/connection/connection.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

// A block of the counting pass; lines that cross a block's end are joined.
constexpr qint64 BlockSize = 1000000;
// The part of a line the parsers' line reader sees.
constexpr int LineHead = CConnection::LineBufferSize - 1;

// Calls visit(text, length, start) for every line of the file, where text
// holds the line's first bytes as the line reader gives them: at most
// LineHead bytes, line end included when it fits, cut at a zero byte. False
// when the file cannot be opened.
template <typename Visit> bool ForEachLine(const QString& path, Visit visit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::vector<char> block(static_cast<std::size_t>(BlockSize));
    char head[LineHead];
    int headLength = 0;
    bool pending = false; // a line began in an earlier block
    qint64 blockOffset = 0;
    JFile::Position start { 0, 1, 1 };
    const auto report = [&](const char* text, int length) {
        const void* zero = std::memchr(text, '\0', std::size_t(length));
        visit(text, zero ? int(static_cast<const char*>(zero) - text) : length, start);
    };
    for (;;) {
        const qint64 n = file.read(block.data(), BlockSize);
        if (n <= 0)
            break;
        const char* data = block.data();
        qint64 position = 0;
        while (position < n) {
            const void* found = std::memchr(data + position, '\n', std::size_t(n - position));
            const qint64 end = found ? static_cast<const char*>(found) - data + 1 : n;
            if (!pending && found) {
                report(data + position, int(std::min<qint64>(end - position, LineHead)));
            } else {
                const int take = int(std::min<qint64>(end - position, LineHead - headLength));
                std::memcpy(head + headLength, data + position, std::size_t(take));
                headLength += take;
                if (found)
                    report(head, headLength);
            }
            if (found) {
                start = JFile::Position { blockOffset + end, start.line + 1, 1 };
                headLength = 0;
                pending = false;
            } else {
                pending = true;
            }
            position = end;
        }
        blockOffset += n;
    }
    if (pending)
        report(head, headLength);
    return true;
}

QString Stripped(const char* text, int length)
{
    return QString::fromLatin1(text, length).trimmed();
}

bool IsBlankRun(const char* text, int length)
{
    return std::all_of(
        text, text + length, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

bool IsEndOfSDMolecule(const char* text, int length)
{
    return length >= 4 && std::memcmp(text, "$$$$", 4) == 0 && IsBlankRun(text + 4, length - 4);
}

bool HoldsMol2MoleculeMarker(const char* text, int length)
{
    static const char marker[] = "@<TRIPOS>MOLECULE";
    const int markerLength = int(sizeof(marker)) - 1;
    for (int i = 0; i + markerLength <= length; ++i) {
        int k = 0;
        while (k < markerLength && std::toupper(static_cast<unsigned char>(text[i + k])) == marker[k])
            ++k;
        if (k == markerLength)
            return true;
    }
    return false;
}

} // namespace

CMoleculeIndex IndexSDMolecules(const QString& path, const QString& firstName)
{
    CMoleculeIndex index;
    index.starts.push_back(JFile::Position { 0, 1, 1 });
    index.names << firstName;
    int ends = 0;
    bool nameNext = false;
    // Whether anything but white space follows the last end line: a last
    // molecule whose own end line is missing.
    bool textAfterLastEnd = false;
    ForEachLine(path, [&](const char* text, int length, const JFile::Position& start) {
        if (nameNext) {
            index.starts.push_back(start);
            index.names << Stripped(text, length);
            nameNext = false;
        }
        if (IsEndOfSDMolecule(text, length)) {
            ++ends;
            nameNext = true;
            textAfterLastEnd = false;
        } else if (!IsBlankRun(text, length)) {
            textAfterLastEnd = true;
        }
    });
    // Every end line but the last is followed by the next molecule's name;
    // text after the last one is a molecule too.
    const int count = std::max(1, textAfterLastEnd && ends > 0 ? ends + 1 : ends);
    if (index.Count() > count) {
        index.starts.resize(std::size_t(count));
        index.names = index.names.mid(0, count);
    }
    return index;
}

CMoleculeIndex IndexMol2Molecules(const QString& path)
{
    CMoleculeIndex index;
    bool nameNext = false;
    int lastLine = 0;
    ForEachLine(path, [&](const char* text, int length, const JFile::Position& start) {
        if (nameNext) {
            index.starts.push_back(start);
            index.names << Stripped(text, length);
            nameNext = false;
        }
        if (HoldsMol2MoleculeMarker(text, length))
            nameNext = true;
        lastLine = start.line;
    });
    if (nameNext) {
        // A marker on the last line: the molecule is counted, and reading its
        // missing name line fails.
        index.starts.push_back(JFile::Position { QFile(path).size(), lastLine + 1, 1 });
        index.names << QString();
    }
    return index;
}

bool ReadWholeLine(CConnection& connection, char* buffer, int size)
{
    JFile* file = connection.File();
    if (!file || size < 2) {
        if (size > 0)
            buffer[0] = '\0';
        return false;
    }
    const qint64 read = file->readLine(buffer, size);
    if (read <= 0) {
        buffer[0] = '\0';
        return false;
    }
    if (read == size - 1 && buffer[read - 1] != '\n') {
        char rest[CConnection::LineBufferSize];
        qint64 more = 0;
        do
            more = file->readLine(rest, sizeof(rest));
        while (more > 0 && rest[more - 1] != '\n');
    }
    return true;
}
