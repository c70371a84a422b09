// Feeds arbitrary bytes as the start of a second-engine input-data or
// archive structure to the connection base: the keyword, title and comment
// blocks, the coordinate block (classified, then again as listing lines with
// the saved data restored), the reaction grid, and every line through the
// summary-line parser. Seeds: fuzz/seeds/orlexblocks. Boxes are answered
// "closed unanswered".
#include "fuzzsupport.h"

#include "io/orlex/connectionorlex.h"
#include "io/results/orlexresultdata.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class COrlexFuzzReader : public CConnectionOrlex
{
public:
    explicit COrlexFuzzReader(const QString& path)
        : CConnectionOrlex(path, CFileOpenInfo(path, 1, 0), false)
    {
        m_FileType = 1;
    }

    void Read()
    {
        if (OpenFile())
            return;
        m_StructureCount = 1;
        if (AllocateResultData())
            return;
        COrlexResultData* record = GetOrlexResultData(0);
        QString title, comment;
        if (!ReadOrlexKeywords(&record->route) && !ReadOrlexTitleAndComment(&title, &comment)
            && !ReadOrlexCoordinates(Undetermined, false) && !ProcessResults(false))
            ReadGridData();
        // The same block as listing lines, internal then Cartesian.
        for (int kind : { OLXOUT_INT, OLXOUT_CART }) {
            Rewind();
            ReadOrlexCoordinates(kind, true);
        }
        Rewind();
        char line[LineBufferSize];
        bool atEnd = false;
        while (ReadLine(LineBufferSize, line, &atEnd))
            ParseOrlexSummaryLine(line, record);
        CloseFile();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<QTemporaryFile> input = WritePrivateFuzzInput(data, size, QStringLiteral(".dat"));
    if (!input)
        return 0;
    COrlexFuzzReader reader(input->fileName());
    reader.Read();
    reader.TakeResultMessage();
    return 0;
}
