// Reading the second engine's input-data file: keywords, title and comment
// once, then one coordinate block per structure (the keywords decide how
// many), then the additional input that every record shares.
#include "io/orlex/connectionolxdat.h"

#include "dialogs/setup/orlexdialogdata.h"
#include "io/results/orlexresultdata.h"
#include "main/app/gapp.h"
#include "utils/core/messagebox.h"
#include "utils/text/stringutil.h"

#include <cstring>
#include <utility>

namespace {

// Null and mere warnings are not fatal, which lets the reading go on after them.
bool OlxDatIsFatal(const CError* error)
{
    return error && error->Severity() == CError::Error;
}

} // namespace

// The file type is set before the file is read. A virtual call in a constructor runs this class's
// ReadFile, even for an object of a derived class.
CConnectionOlxDat::CConnectionOlxDat(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnectionOrlex(path, request, warnUnfinished)
{
    ReportIllegalCall(QStringLiteral("CConnectionOlxDat::CConnectionOlxDat()"));
    m_FileType = FileTypeCode;
    ReadFile();
}

CConnectionOlxDat::~CConnectionOlxDat() = default;

CError* CConnectionOlxDat::ReadFile()
{
    QString keywords;
    QString title;
    QString comment;
    CError* error = OpenFile();
    // Up to the allocation, a message of whatever severity ends the reading; from the coordinate
    // blocks on, most steps stop only for a fatal one.
    if (!error)
        error = ReadOrlexKeywords(&keywords);
    if (!error)
        error = ReadOrlexTitleAndComment(&title, &comment);
    // Both tests look at the keywords as the file has them, before the abbreviations are expanded,
    // and match inside longer words too. "chain" does not contain "chn", so one keyword does not
    // set off the other.
    const bool chain = keywords.contains(QLatin1String("chain"), Qt::CaseInsensitive);
    const bool chn = keywords.contains(QLatin1String("chn"), Qt::CaseInsensitive);
    if (!error)
        error = ReadNumberGeometries(chain, chn);
    if (!error) {
        m_RecordCount = m_StructureCount;
        error = AllocateResultData();
    }
    if (!error) {
        COrlexDialogData::ExpandAbbreviations(keywords);
        for (int i = 0; i < m_RecordCount; ++i) {
            SelectOrlexResultData(i);
            COrlexResultData* record = GetOrlexResultData(-1);
            if (!record) {
                error = GenFatalMessage(QStringLiteral("Invalid atom list detected."), false);
                break;
            }
            record->route = keywords;
            record->title = title;
            record->comment = comment;
            // Each call goes on where the last block's end line was read, so the records must be
            // filled in file order.
            error = ReadOrlexCoordinates(Undetermined, false);
            if (OlxDatIsFatal(error))
                break;
            error = nullptr;
            // The block's end line; another structure must follow it.
            char line[LineBufferSize];
            bool atEnd = false;
            const bool read = ReadLine(LineBufferSize, line, &atEnd);
            // Only the blocks before the last need a successor: with four CHN structures the test
            // applies after the first three. A file that ends there has fewer blocks than were
            // counted or asked for.
            const bool another = (chain || chn) && i < m_RecordCount - 1;
            if (another && (!read || atEnd || File()->atEnd())) {
                error = GenFatalMessage(QStringLiteral("Error reading a chain input structure"), true);
                break;
            }
        }
    }
    if (!error) {
        CError* validated = ValidateResults();
        if (OlxDatIsFatal(validated))
            error = validated;
    }
    if (!error) {
        CError* processed = ProcessResults(false);
        if (OlxDatIsFatal(processed))
            error = processed;
    }
    if (!error) {
        // The file now stands behind the last block's end line, where the additional input starts;
        // reading it earlier would take in coordinates.
        error = ReadTrailingText();
        CopyTrailingText();
    }
    // The size is tested as well as the count because the swap needs all three records to be
    // present.
    if (!error && m_RecordCount == 3 && m_Records.size() == 3
        && keywords.contains(QLatin1String("chain"), Qt::CaseInsensitive)) {
        report_warning_mb(QStringLiteral("Chain"),
                          QStringLiteral("Old chain molecule ordering will be converted to new"), 1);
        // The file's order 1, 2, 3 becomes 2, 1, 3. The two numbers are set again so that they
        // follow the new positions.
        std::swap(m_Records[0], m_Records[1]);
        m_Records[0]->structureNumber = 1;
        m_Records[1]->structureNumber = 2;
    }
    // This comes after the swap, so for a chain job the record selected is the one that was second
    // in the file.
    if (!error)
        GetResultData(1);
    CloseFile();
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxDat::ReadFile()"));
    return error;
}

// CHAIN wins when both keywords are given. Its count of three, and the one of a plain job, are set
// without reading a line, so only the CHN scan has a position to restore.
CError* CConnectionOlxDat::ReadNumberGeometries(bool chain, bool chn)
{
    if (chain) {
        m_StructureCount = 3;
        return nullptr;
    }
    if (!chn) {
        m_StructureCount = 1;
        return nullptr;
    }
    const JFile::Position start = SavePosition();
    int structures = 0;
    int firstBlock = -1;
    int inBlock = 0;
    bool failed = false;
    char line[LineBufferSize];
    bool atEnd = false;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        if (!IsEndOfGeometryLine(line)) {
            ++inBlock;
            continue;
        }
        if (inBlock == 0) {
            // An end line right after an end line closes the list.
            failed = structures < 2;
            break;
        }
        // The first block sets the size that all later ones must have: blocks of 5, 5 and 4 lines
        // fail at the third.
        if (firstBlock < 0) {
            firstBlock = inBlock;
        } else if (inBlock != firstBlock) {
            failed = true;
            break;
        }
        ++structures;
        inBlock = 0;
        // A blank end line or one starting with "$$" closes the whole list, while other end lines
        // only part two structures.
        const int length = Trim(line);
        if (length == 0 || (length > 1 && line[0] == '$' && line[1] == '$'))
            break;
    }
    // Lines left in an open block mean that the file ended before the block's end line.
    if (failed || structures < 2 || inBlock > 0) {
        CError* error = GenFatalMessage(QStringLiteral("Error reading chain geometry input"), true);
        error->SetSource(QStringLiteral("CConnectionOlxDat::ReadNumberGeometries()"));
        return error;
    }
    m_StructureCount = structures;
    // The scan has passed over the blocks, and ReadFile has yet to read their coordinates from
    // here.
    RestorePosition(start);
    return nullptr;
}
