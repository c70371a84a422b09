#ifndef VELORIX_IO_FORMATS_CONNECTIONMDLMOL_H
#define VELORIX_IO_FORMATS_CONNECTIONMDLMOL_H

#include "io/connection/connection.h"

#include <vector>

// The reader of MDL molecule files (".mol", ".sdf", ".rxn"; file-type code
// 19): a Mol file gives one structure, an SD file the molecules the user
// picks, an RXN file every reactant and product in file order. Only
// coordinates, element symbols and bonds are read. It reads the whole file
// while it is made.
class CConnectionMDLMol : public CConnection
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 19;

    CConnectionMDLMol(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionMDLMol() override;

    virtual CError* ReadFile();
    CError* ReadMolecule();

private:
    CError* ReadReaction();
    // The molecules of a Mol or SD file at the chosen indices (ascending).
    CError* ReadChosenMolecules(const QString& firstName);
    // Fills the record from the molecule block whose name line is in line.
    CError* ReadMoleculeBlock(CResultData* record, char* line);
    CError* Failure();
};

#endif
