#ifndef VELORIX_IO_ENGINE_CONNECTIONKCOM_H
#define VELORIX_IO_ENGINE_CONNECTIONKCOM_H

#include "io/engine/connectionduvar.h"

// The reader of an engine input file (".com", ".kjf"; file-type code 5): one
// record per structure (two for QST2, three for QST3) with atoms, symbols, MM
// and ONIOM data, bonds, secondary structure and the texts the job
// description is filled from. It reads the whole file while it is made.
class CConnectionKCOM : public CConnectionDuvar
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 5;

    CConnectionKCOM(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionKCOM() override;

    virtual CError* ReadFile();

    CError* ReadDuvarLink0Route(QString* link0, QString* route);
    CError* ReadDuvarTitleChgMult();
    CError* ReadConnectivity();
    CError* ReadModRedundant();

private:
    CError* ReadStructure(const QString& link0, const QString& route, bool bohr, bool radians);
    void ReadSecondaryStructure();
};

#endif
