#ifndef VELORIX_IO_ORLEX_CONNECTIONOLXDAT_H
#define VELORIX_IO_ORLEX_CONNECTIONOLXDAT_H

#include "io/orlex/connectionorlex.h"

// The reader of the second engine's input-data file (".dat", file-type code
// 1): keywords, title and comment, one coordinate block (three for a CHAIN
// job, two or more of equal size for CHN) and the additional input after
// them, one COrlexResultData per block. It reads the whole file while it is
// made; nothing in this configuration makes one.
class CConnectionOlxDat : public CConnectionOrlex
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 1;

    CConnectionOlxDat(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionOlxDat() override;

    virtual CError* ReadFile();

    // The structure count that the keywords ask for; for CHN the blocks are
    // counted and checked, and the file is left where they start.
    CError* ReadNumberGeometries(bool chain, bool chn);
};

#endif
