#ifndef VELORIX_IO_ORLEX_CONNECTIONOLXARC_H
#define VELORIX_IO_ORLEX_CONNECTIONOLXARC_H

#include "io/orlex/connectionorlex.h"

// The reader of the second engine's archive file (".arc", file-type code 2):
// per structure its summary results, the final geometry in input-data form
// and the engine's "$$" data sections, one COrlexResultData each. It reads
// the whole file while it is made; nothing in this configuration makes one.
class CConnectionOlxArc : public CConnectionOrlex
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 2;

    CConnectionOlxArc(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionOlxArc() override;

    virtual CError* ReadFile();

    // The structure count: the number of final-geometry marker lines.
    CError* ReadNumberGeometries();
    CError* ReadOrlexResults();

private:
    // The data sections after the structure's coordinate block into the
    // current record; the file position is kept.
    void ReadDataSections();
};

#endif
