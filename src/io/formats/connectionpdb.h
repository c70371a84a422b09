#ifndef VELORIX_IO_FORMATS_CONNECTIONPDB_H
#define VELORIX_IO_FORMATS_CONNECTIONPDB_H

#include "io/connection/connection.h"

#include <QHash>
#include <QString>
#include <vector>

class CAtom;
class CPBCData;
class CPDBData;
class CResultData;

// The reader of Protein Data Bank files (".pdb", ".pdb1", ".ent"; file-type
// code 11): one record per chosen model with atoms, per-atom PDB records,
// header records and secondary structure, the crystal cell with its
// symmetry copies or the biological unit on request, and the bonds of
// standard residues and CONECT records. It reads the whole file while it
// is made, once to count the models and once per chosen model.
class CConnectionPDB_V2 : public CConnection
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 11;
    // Open-option flags used here.
    static constexpr int LoadUnitCell = 0x08;
    static constexpr int LoadBiologicalUnit = 0x10;
    static constexpr int StandardBonding = 0x20;
    static constexpr int SkipWater = 0x40;

    CConnectionPDB_V2(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionPDB_V2() override;

    virtual CError* ReadFile();
    CError* Parse_PDB();

    // The element of an atom line from its element field (columns 77-78),
    // atom name (columns 13-14) and residue name; 0 when none is found.
    static int ElementOfAtomLine(const char* elementField, const char* atomName, const QString& residueName);

private:
    struct Model
    {
        QString name;
        int atomCount = 0;
    };
    // Problems of one model's atom lines, reported after its lines.
    struct Problems
    {
        bool badSymbol = false;
        bool alternateLocation = false;
        bool duplicateTag = false;
    };

    CError* CountModels(std::vector<Model>& models, bool& hasModelLines);
    CError* ChooseModels(const std::vector<Model>& models, std::vector<int>& chosen);
    // Pass 2 (connectionpdbmodel.cpp).
    CError* ReadModel(const Model& model, int modelNumber, bool hasModelLines, bool multiModel,
                      CResultData* record);
    CError* ReadAtomLine(const char* line, CAtomList* list, CPDBData& data, QHash<QString, int>& residues,
                         int& position, Problems& problems);
    void ReadCrystalLine(const char* line, CResultData* record, int& spaceGroup);
    bool ReadScaleLine(const char* line, int row, double* scale);
    CError* ReportProblems(const Problems& problems);
    CError* BuildUnitCell(CResultData* record, int spaceGroup, const double* scale, bool haveScale);
    void BuildBiologicalUnit(CAtomList* list);
    void ProcessEvents(int lineNumber);

    QObject* m_Progress = nullptr; // the modal progress window, made on first need
};

#endif
