#ifndef VELORIX_DIALOGS_SETUP_CIDATA_H
#define VELORIX_DIALOGS_SETUP_CIDATA_H

#include "utils/text/parsedata.h"

#include <QList>
#include <QObject>

#include <cstddef>

class CMolecule;

// True for an odd number other than zero.
bool IsOdd(int n);

// The configuration-interaction settings of one second-engine job: CI level,
// the CI-active orbitals (a bracket around the Fermi level, a range or a
// selection), micro-states, roots and the open-shell SCF before the CI. Every
// orbital rule is checked against the bound molecule's electron and orbital
// counts, and binding repairs what no longer fits; without a molecule the
// counts take small fixed values and every molecule rule accepts. Owned by a
// job description; the molecule is only watched.
class CCIData : public QObject
{
    Q_OBJECT

public:
    CCIData();
    CCIData(const CCIData& other);
    ~CCIData() override;
    // Every setting, then binds the source's molecule (which re-checks).
    CCIData& operator=(const CCIData& other);
    // Every setting and the molecule; not the parse data.
    bool operator==(const CCIData& other) const;
    bool operator!=(const CCIData& other) const { return !(*this == other); }

    // The defaults; the molecule stays bound.
    void Reset();

    // The level word of a CI level 0..3; empty for any other.
    static QString LevelWord(int level);

    bool ChargeAndDipole() const { return m_ChargeAndDipole; }
    bool DynamicPolarizability() const { return m_DynamicPolarizability; }
    bool ESR() const { return m_ESR; }
    int MaxMicroStates() const { return m_MaxMicroStates; }
    int MaxMicroStatesMethod() const { return m_MaxMicroStatesMethod; }
    int Level() const { return m_Level; }
    int Bracket() const { return m_Bracket; }
    int RangeLower() const { return m_RangeLower; }
    int RangeUpper() const { return m_RangeUpper; }
    const QList<int>& SelectedMOs() const { return m_SelectedMOs; }
    int MOListType() const { return m_MOListType; }
    int NumEigenStates() const { return m_NumEigenStates; }
    int NumOpenElectrons() const { return m_NumOpenElectrons; }
    int NumOpenMOs() const { return m_NumOpenMOs; }
    CParseData& ParseData() { return m_ParseData; }
    int ReclasFirst() const { return m_ReclasFirst; }
    int ReclasLast() const { return m_ReclasLast; }
    CMolecule* Molecule() const { return m_Molecule; }
    int Root() const { return m_Root; }
    int SCFCINumOccMOs() const { return m_SCFCINumOccMOs; }
    int SCFCINumVirtMOs() const { return m_SCFCINumVirtMOs; }
    double SCFCIOccupancyRatio() const { return m_SCFCIOccupancyRatio; }
    int OpenRHFMethod() const { return m_OpenRHFMethod; }

    // Counts from the bound molecule.
    int NumValenceElectrons() const;
    int NumClosedShellMOs() const;
    int NumOccupiedMOs() const;
    int NumVirtualMOs() const;
    int NumMOs() const;
    int LowestVirtualMO() const;
    int NumCIActiveMOs() const;
    int NumCIActiveClosedShellMOs() const;
    int NumCIActiveElectrons() const;
    int NumCIActiveOccupiedMOs() const;
    int NumCIActiveVirtualMOs() const;

    bool IsValidNumOpenElectrons(int n) const;
    bool IsValidNumOpenMOs(int n) const;
    bool IsValidBracket(int n) const;
    bool IsValidRange(int lower, int upper) const;
    bool IsValidRangeLower(int lower) const { return IsValidRange(lower, m_RangeUpper); }
    bool IsValidRangeUpper(int upper) const { return IsValidRange(m_RangeLower, upper); }
    bool IsValidSelection(const QList<int>& list) const;
    bool IsValidReclas(int first, int last) const;
    bool IsValidReclasFirst(int first) const { return IsValidReclas(first, m_ReclasLast); }
    bool IsValidReclasLast(int last) const { return IsValidReclas(m_ReclasFirst, last); }
    bool IsMOListTypeAllowed(int type) const;
    static bool IsValidMaxMicroStates(int n) { return n >= 0; }
    static bool IsValidLevel(int level) { return level != 4; }
    static bool IsValidNumEigenStates(int n) { return n > 0; }
    static bool IsValidRoot(int n) { return n > 0; }
    static bool IsValidSCFCI(int, int, int, double) { return true; }

    // Setters take a notify flag; an invalid value changes nothing, and
    // those returning a result return false for it.
    void SetChargeAndDipole(bool on, bool notify);
    void SetDynamicPolarizability(bool on, bool notify);
    void SetESR(bool on, bool notify);
    void SetMaxMicroStates(int n, bool notify);
    void SetMaxMicroStatesMethod(int method, bool notify);
    void SetLevel(int level, bool notify);
    void SetNumEigenStates(int n, bool notify);
    void SetRoot(int n, bool notify);
    bool SetNumOpenElectrons(int n, bool notify);
    bool SetNumOpenMOs(int n, bool notify);
    void SetOpenRHFMethod(int method, bool notify);
    void SetSCFCINumOccMOs(int n, bool notify);
    void SetSCFCINumVirtMOs(int n, bool notify);
    void SetSCFCIOccupancyRatio(double ratio, bool notify);
    bool SetBracket(int n, bool notify);
    bool SetRangeLower(int lower, bool notify);
    bool SetRangeUpper(int upper, bool notify);
    bool SetSelectedMOs(const QList<int>& list, bool notify);
    bool SetMOListType(int type, bool notify);
    bool SetReclasFirst(int first, bool notify);
    bool SetReclasLast(int last, bool notify);
    // Binds the molecule and repairs every setting that no longer fits it.
    // Never notifies.
    void SetMolecule(CMolecule* molecule);

    // ---- keyword-line words and the "$$ reclas" block ----

    // The CI words of the second engine's keyword line.
    QString KeywordText() const;
    // The block that renumbers the selected MOs into one contiguous range;
    // empty when the selection needs none.
    QString ReclasText(bool withHeader) const;

    // Reads the CI words of a keyword line (at most 511 characters, in a
    // buffer of capacity bytes) into the settings, which start from the
    // defaults, and removes them from the line; the other words stay, split
    // and joined again. True when the line asks for a CI: a level word, or
    // open-shell words on a molecule with open-shell MOs. A longer line is
    // not read: false, the line unchanged.
    bool ParseKeywords(char* line, std::size_t capacity);
    template <std::size_t N>
    bool ParseKeywords(char (&line)[N])
    {
        return ParseKeywords(line, N);
    }
    // Registers the CI words with the parse data, once.
    void DefineParseEntries();
    // Derives the MO list type, the range's selection and the micro-states
    // method from freshly parsed values; returns the micro-states method.
    int Normalize();
    // Whether a word, or a word of a blank-separated line, is a CI keyword.
    static bool IsCIKeyword(const QString& word);
    static bool HasCIKeyword(const QString& line);

    // Takes the selection from the MO numbers of a "$$ reclas" block; false,
    // changing nothing, for numbers that do not fit the parsed range and
    // reclassification bounds.
    bool SetReclasList(const QList<int>& numbers);
    // The most MOs a list or range may name without a molecule.
    static constexpr int MaxMOsWithoutMolecule = 1000000;
    // The MO numbers of a list text ("3,5-8"), none past the bound
    // molecule's MOs (MaxMOsWithoutMolecule without one); false, with values
    // empty, for a text that cannot be read or reaches further.
    bool ReadMOList(const QString& text, QList<int>& values) const;

    // CI settings are not kept in the settings store: both return false and
    // change nothing.
    bool ReadRegistry() { return false; }
    bool WriteRegistry(const CCIData&) { return false; }

public slots:
    void MoleculeUpdatedSlot(CMolecule* molecule);
    void MoleculeDestroyedSlot();

signals:
    void ChangedSignal();

private:
    void ResetSettings();
    void CopySettings(const CCIData& other);
    void ApplyMicroStatesDefault();
    void SelectRange();
    // After the range changed: no reclassification, the range's orbitals
    // selected, the default micro-states, then the notice.
    void RangeChanged(bool notify);
    void Notify(bool notify);
    // Charge and model of the molecule's second-engine job description;
    // without one (the program makes none while that engine is off) the
    // counts use charge 0 and model 0.
    int JobCharge() const;
    int JobModel() const;

    bool m_ChargeAndDipole = false;
    bool m_DynamicPolarizability = false;
    bool m_ESR = false;
    int m_MaxMicroStates = 1200;
    int m_MaxMicroStatesMethod = 0;
    int m_Level = 3;
    int m_Bracket = 2;
    int m_RangeLower = 0;
    int m_RangeUpper = 0;
    QList<int> m_SelectedMOs;
    int m_MOListType = 0;
    int m_NumEigenStates = 1;
    int m_NumOpenElectrons = 0;
    int m_NumOpenMOs = 0;
    CParseData m_ParseData;
    int m_ReclasFirst = 0;
    int m_ReclasLast = 0;
    CMolecule* m_Molecule = nullptr;
    int m_Root = 1;
    int m_SCFCINumOccMOs = 0;
    int m_SCFCINumVirtMOs = 0;
    double m_SCFCIOccupancyRatio = 0.0;
    int m_OpenRHFMethod = 0;
};

#endif
