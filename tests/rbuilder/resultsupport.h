#ifndef VELORIX_TESTS_RBUILDER_RESULTSUPPORT_H
#define VELORIX_TESTS_RBUILDER_RESULTSUPPORT_H

#include "atomlistsupport.h"

#include "io/connection/connection.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "main/groups/connctrl.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace testresults {

// A reader that offers ready-made records as the structures of a file of
// the given type, with the open options it was asked for.
class CTestConnection : public CConnection
{
public:
    CTestConnection(const QString& path, const CFileOpenInfo& info, int fileType, std::vector<CResultData*> records)
        : CConnection(path, info, true)
    {
        m_FileType = fileType;
        m_Records.resize(records.size(), nullptr);
        for (std::size_t i = 0; i < records.size(); ++i)
            InstallRecord(i, records[i]);
        m_RecordCount = m_StructureCount = int(records.size());
    }
};

// A plain record (or an engine record) holding the atoms.
inline CResultData* Record(std::initializer_list<testatomlist::AtomRow> atoms)
{
    auto* record = new CResultData();
    testatomlist::Fill(*record->atomList, atoms);
    return record;
}

inline CDuvarResultData* EngineRecord(std::initializer_list<testatomlist::AtomRow> atoms)
{
    auto* record = new CDuvarResultData();
    testatomlist::Fill(*record->atomList, atoms);
    return record;
}

// While alive, the open-file list reads files with the given factory.
class ScopedReaders
{
public:
    explicit ScopedReaders(CConnCtrl::ReaderFactory factory) { GlobalConnCtrl()->SetReaderFactory(std::move(factory)); }
    ~ScopedReaders() { GlobalConnCtrl()->SetReaderFactory(nullptr); }
    ScopedReaders(const ScopedReaders&) = delete;
    ScopedReaders& operator=(const ScopedReaders&) = delete;
};

// Opens the records as a file of the type through the open-file list, as a
// file the user opened with the open options flags; the listed connection.
inline CConnection* OpenRecords(int fileType, int flags, std::vector<CResultData*> records,
                                const QString& path = QStringLiteral("/nonexistent/structure.file"))
{
    ScopedReaders readers([&records](int type, const QString& name, const CFileOpenInfo& info, bool) {
        return std::unique_ptr<CConnection>(new CTestConnection(name, info, type, records));
    });
    CConnection* connection = nullptr;
    std::unique_ptr<CError> error = GlobalConnCtrl()->LoadFile(path, CFileOpenInfo(path, fileType, flags), fileType,
                                                               false, &connection, false, true);
    return connection;
}

// Closes every connection the open-file list still holds.
inline void CloseAllConnections()
{
    CConnCtrl* connections = GlobalConnCtrl();
    while (connections->CurrentConnection())
        connections->CloseConnection(connections->CurrentConnection(), false);
}

} // namespace testresults

#endif
