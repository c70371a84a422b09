/*
 * Provides a connection of type 0, which has no file behind it: its read opens nothing and sets
 * one structure and zero result records.
 */
#include "io/connection/connection.h"

CConnectionGEN::CConnectionGEN(const CFileOpenInfo& request, bool warnUnfinished)
    : CConnection(request, warnUnfinished)
{
    m_FileType = 0;
    CConnectionGEN::ReadFile();
}

CConnectionGEN::~CConnectionGEN() = default;

CError* CConnectionGEN::ReadFile()
{
    CError* error = OpenFile(); // nothing to open for code 0
    if (error) {
        error->SetSource(QStringLiteral("CConnectionGEN::ReadFile()"));
        return error;
    }
    m_StructureCount = 1;
    m_RecordCount = 0;
    return nullptr;
}
