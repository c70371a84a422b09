#ifndef VELORIX_IO_ENGINE_CONNECTIONKFCHK_H
#define VELORIX_IO_ENGINE_CONNECTIONKFCHK_H

#include "io/engine/connectionduvar.h"

#include <QString>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

class CDuvarResultData;
class CFreqJob;

// The reader of a formatted checkpoint file (".fch", ".fchk"; file-type code
// 8) and, after the conversion utility has turned it into one, of a binary
// checkpoint (".chk"; code 7): one record per structure. A pre-scan counts
// the structures of a multi-geometry file; the parse then reads the label
// sections line by line and their values token by token.
//   connectionkfchk.cpp         construction, file names, tokens, label lines
//   connectionkfchkscan.cpp     the pre-scan and the choice of structures
//   connectionkfchkparse.cpp    the parse: the section table and its end
//   connectionkfchksections.cpp coordinates, cell, gradient, charges, NMR
//   connectionkfchkmodel.cpp    ONIOM, MM types, fragments, frozen atoms, bonds
//   connectionkfchkpdb.cpp      PDB residues and secondary structure
//   connectionkfchkseries.cpp   per-geometry arrays, propagation, sorting
class CConnectionKFCHK : public CConnectionDuvar
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 8;
    static constexpr int BinaryFileTypeCode = 7;

    CConnectionKFCHK(const QString& fileName, const CFileOpenInfo& request, bool binaryCheckpoint,
                     bool warnUnfinished = true);
    ~CConnectionKFCHK() override;

    QString FileName(bool fullPath) const override;
    QString CheckpointFileName(bool fullPath) const override;
    QStringList TempFiles() const override;
    virtual CError* ReadFile();

    CError* CountGeometries();
    CError* Parse_KFCHK();

    // Label-line tests: false when the line does not hold the label;
    // otherwise the number after the skipped fields is stored (0 when none)
    // and a missing or (integers: unexpected, expected != -1) number puts
    // "Missing or bad data:  " and the label into message.
    static bool ReadIntegerLabel(const char* line, const char* label, QString& message, int& value, int skipFields,
                                 int expected);
    static bool ReadRealLabel(const char* line, const char* label, QString& message, double& value, int skipTokens);

    CError* ReadCoordinates(CDuvarResultData* record, bool keepExisting, bool withCellVectors);
    CError* ReadCellVectors(CDuvarResultData* record, bool readOnly);
    CError* ReadGradient(CDuvarResultData* record, bool readOnly, bool withCellVectors);
    CError* Read_Duvar_Charge_Data(CDuvarResultData* record, int kind);
    CError* Read_NMR_data(CDuvarResultData* record);
    CError* ReadGeometryResults(CDuvarResultData* record, bool isCurrent);
    void PropagateResultData();
    void SortRecordsBySeriesCoordinate();

    // What the pre-scan settled (for callers and tests).
    int SeriesKind() const { return m_SeriesKind; }
    int SelectedTrajectory() const { return m_SelectedTrajectory; }
    int CurrentRecordIndex() const { return m_CurrentIndex; }
    // "Post-SCF wavefunction norm" of the file's own structure; HUGE_VAL
    // when the file has none. Kept apart from the RMS gradient it is not.
    double PostSCFNorm() const { return m_PostSCFNorm; }

    // ---- Frequency reanalysis (connectionkfchkvibscan.cpp): the modes of
    // force constants computed by the engine's utility into new vibration
    // sets of isotopologue isotopologueIndex; NewVibDataSignal tells the end.
    virtual bool RunVibScan(const QStringList& isotopeTexts, const std::vector<double>& masses,
                            int isotopologueIndex, bool save, bool nfd, bool select, const QString& selectionInput);
    CError* ReadVibScanOutput(const std::vector<double>& masses, int isotopologueIndex);

signals:
    void NewVibDataSignal(bool read);

public slots:
    void VibScanDoneSlot(CFreqJob* job, int status);

public:

private:
    // ---- Tokens (connectionkfchk.cpp): blank-separated across line ends.
    bool NextToken(std::string& token);
    bool ReadTokenInt(int& value);
    bool ReadTokenReal(double& value);
    void SkipRestOfTokenLine();
    // Fatal "Missing or bad data:  " + label with the line number.
    CError* BadData(const QString& label);
    CError* FatalText(const QString& text);
    // Count items of at least two bytes each fit in the rest of the file.
    bool FitsInFile(qint64 count) const;
    static bool IsValueLine(const char* line);

    // ---- Pre-scan (connectionkfchkscan.cpp)
    CError* ReadGeometriesPerJob(int count, int& jobCount);
    CError* ChooseStructures(int jobCount, int jobOffset);
    CError* AskTrajectory(int first, int last, int* answer);
    // Reads the lines of a character section of n words; false when one is
    // missing. With text the lines are appended without line ends.
    bool ReadCharacterSection(qint64 words, QString* text);

    // ---- Parse (connectionkfchkparse.cpp)
    CError* StartParse();
    CError* DispatchLine(char* line, bool& handled);
    CError* ReadDipoleMoment();
    CError* ReadAtomicNumbers();
    CError* ReadAtomicWeights();
    CError* ReadTranslationVectorCount(int count);
    CError* ReadDipoleDerivatives(const char* line);
    CError* ReadOrbitalEnergies(bool alpha, int count);
    CError* FinishParse();
    std::vector<CDuvarResultData*> AllRecords() const;

    // ---- Molecular-model sections (connectionkfchkmodel.cpp)
    CError* DispatchModelLine(const char* line, bool& handled);
    CError* DispatchPDBLine(const char* line, bool& handled);
    CError* ReadFragmentInfo();
    CError* ReadMicOpt();
    CError* ReadFragmentValues(bool charges);
    CError* ReadAtomTypes(const char* line, bool modified);
    CError* ReadMMCharges();
    CError* ReadAtomLayers();
    CError* ReadAtomModifiers();
    CError* ReadLinkAtoms();
    CError* ReadONIOMTable(const char* label, int count, bool charges);
    CError* ReadBonds();
    CError* ReadBondOrders();
    // count fixed-width items of width characters, 9 to a line.
    bool ReadCharacterItems(int count, int width, std::vector<std::string>& items);
    void BuildPDBData();
    QString ChargeAndMultiplicityText(bool* supported) const;

    // ---- Multi-geometry arrays (connectionkfchkseries.cpp)
    CError* ReadSeriesLine(const char* line);
    CDuvarResultData* SeriesTarget(int point, int k, int g, bool* isCurrent);

    CDuvarResultData* Current() const { return m_Current; }

    // Parse state of the file.
    int m_CurrentIndex = -1;
    int m_SelectedTrajectory = 1;
    int m_ResultsPerGeometry = -1;
    int m_ValuesPerGeometry = -1;
    int m_SeriesKind = 0;
    bool m_UseSeries = false;
    QString m_RouteText;
    int m_AtomCount = 0;
    int m_FragmentCount = 0;
    std::vector<int> m_GeometriesPerJob;
    std::unique_ptr<JFile> m_OpenedCheckpoint;
    QString m_ConvertedFile; // the formatted file a conversion wrote
    bool m_TokenEndedLine = false;

    // Parse scratch: the records not in the array, and what the sections
    // leave for the end of the parse.
    std::unique_ptr<CDuvarResultData> m_Scratch;
    std::unique_ptr<CDuvarResultData> m_PointScratch;
    CDuvarResultData* m_Current = nullptr;
    int m_TranslationVectorCount = 0;
    int m_CASElectrons = 0;
    int m_CASOrbitals = 0;
    bool m_ForceConstants = false;
    double m_PostSCFNorm = HUGE_VAL;
    std::array<int, 16> m_Charges{};
    std::array<int, 16> m_Multiplicities{};
    int m_LayerCount = -1;
    int m_BondSlots = -1;
    qint64 m_BondValueCount = -1;
    qint64 m_NonZeroBonds = 0;
    int m_ResidueCount = 0;
    int m_SecondaryCount = 0;
    std::vector<int> m_AtomResidue;
    std::vector<std::string> m_AtomNames;
    std::vector<std::string> m_ResidueNames;
    std::vector<int> m_ResidueNumbers;
    std::vector<char> m_InsertionCodes;
    std::vector<char> m_ChainIDs;
    std::vector<std::string> m_SecondaryIDs;
    std::vector<int> m_SecondaryTypes;
    std::vector<int> m_SecondaryData;
    std::vector<std::array<int, 4>> m_SecondaryResidues;
    std::vector<std::array<int, 2>> m_SecondaryAtoms;
};

#endif
