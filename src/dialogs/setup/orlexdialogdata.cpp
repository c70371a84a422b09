/*
 * Holds the settings of one job for the semi-empirical engine, ties them to a molecule and keeps
 * their defaults in the settings store. Changes of job type, charge or multiplicity run through
 * Refresh, which completes unset values, rebinds the flagged reaction atoms and may take charge
 * and spin from the orbitals before dataChanged goes out. Three process-wide records, built on
 * first use, hold the built-in defaults, the stored group, and that group before the last save.
 * One table of keys and member pointers drives both saving and loading. A save shifts the stored
 * record into the previous one, so that a description still equal to the previous record can tell
 * it should follow.
 */
#include "dialogs/setup/orlexdialogdata.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/zddmanager.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/textlist.h"

#include <QRegularExpression>

#include <cmath>
#include <iterator>

namespace {

const QString OrlexDialogGroup = QStringLiteral("Orlex Dialog");

// The three records are created together by EnsureSharedRecords and live until the process ends.
// They are overwritten in place and not replaced, so references handed out by the accessors stay
// valid.
COrlexDialogData* s_orlexDefaultsRecord = nullptr;
COrlexDialogData* s_orlexRegistryRecord = nullptr;
COrlexDialogData* s_orlexPreviousRegistryRecord = nullptr;
// Tells that creation has begun, not that it is finished: it is already true while the records are
// being constructed.
bool s_orlexSharedRecordsStarted = false;

// One value of the group: its key and the one field it stores.
struct OrlexStoredField
{
    // Exactly one of the targets below is set in an entry: a member pointer, a solvent index or a
    // coordinate record. The others stay null or -1, and the read and write functions pick the
    // branch by that.
    const char* key;
    QString COrlexDialogData::*text;
    int COrlexDialogData::*number;
    bool COrlexDialogData::*flag;
    double COrlexDialogData::*real;
    // The unused mark is -1 because 0 is a valid index here and a valid record number below.
    int solventProperty; // index into the solvent properties, or -1
    int rcRecord;        // 0 path, 1 and 2 grid coordinates, or -1
    bool rcStepCount;    // the record's step count, else its step size
};

// These helpers fill the struct by position, so a change in the order of its fields has to be made
// in all six of them.
constexpr OrlexStoredField OrlexText(const char* key, QString COrlexDialogData::*field)
{
    return { key, field, nullptr, nullptr, nullptr, -1, -1, false };
}
constexpr OrlexStoredField OrlexInt(const char* key, int COrlexDialogData::*field)
{
    return { key, nullptr, field, nullptr, nullptr, -1, -1, false };
}
constexpr OrlexStoredField OrlexBool(const char* key, bool COrlexDialogData::*field)
{
    return { key, nullptr, nullptr, field, nullptr, -1, -1, false };
}
constexpr OrlexStoredField OrlexDouble(const char* key, double COrlexDialogData::*field)
{
    return { key, nullptr, nullptr, nullptr, field, -1, -1, false };
}
constexpr OrlexStoredField OrlexSolventProperty(const char* key, int index)
{
    return { key, nullptr, nullptr, nullptr, nullptr, index, -1, false };
}
// The step count is held as an int and the step size as a double, hence the flag that chooses
// between them for the same record.
constexpr OrlexStoredField OrlexCoordinate(const char* key, int record, bool stepCount)
{
    return { key, nullptr, nullptr, nullptr, nullptr, -1, record, stepCount };
}

using OrlexRecord = COrlexDialogData;
// Saving and loading both walk this table, so one entry is enough to make a field persistent. The
// keys are the names in the store: renaming one cuts the field off from values already saved under
// the old name. The CI settings have no entry; they pass between descriptions through CopyFrom
// alone.
const OrlexStoredField OrlexStoredFields[] = {
    OrlexText("Keyword String", &OrlexRecord::m_keywordString),
    OrlexText("Title String", &OrlexRecord::m_title),
    OrlexText("Comment String", &OrlexRecord::m_comment),
    OrlexText("Additional Keyword String", &OrlexRecord::m_additionalKeywords),
    OrlexInt("Charge", &OrlexRecord::m_charge),
    OrlexInt("Spin0", &OrlexRecord::m_spin0),
    OrlexInt("Spin1", &OrlexRecord::m_spin1),
    OrlexInt("Job Type", &OrlexRecord::m_jobType),
    OrlexInt("Optimization Type", &OrlexRecord::m_optimizationType),
    OrlexInt("Optimization Algorithm", &OrlexRecord::m_optimizationAlgorithm),
    OrlexInt("Frequency Options", &OrlexRecord::m_frequencyOption),
    OrlexInt("IRC Traverse Vector Number", &OrlexRecord::m_ircTraverseVector),
    OrlexInt("IRC Direction", &OrlexRecord::m_ircReverse),
    OrlexBool("IRC Use Path Step", &OrlexRecord::m_ircUsePathStep),
    OrlexDouble("IRC Path Step", &OrlexRecord::m_ircPathStep),
    OrlexBool("IRC Thermodynamic Prop", &OrlexRecord::m_ircThermo),
    OrlexInt("Semi-Empirical Model", &OrlexRecord::m_model),
    OrlexInt("SCF Orbital Constraint Method", &OrlexRecord::m_wavefunction),
    OrlexInt("Time Allowed Option", &OrlexRecord::m_timeOption),
    OrlexInt("Time Value", &OrlexRecord::m_timeValue),
    OrlexInt("Time Units", &OrlexRecord::m_timeUnits),
    OrlexInt("RMS Gradient Norm Options", &OrlexRecord::m_gnormOption),
    OrlexDouble("RMS Gradient Norm Tolerance", &OrlexRecord::m_gnorm),
    OrlexBool("Use QCSCF", &OrlexRecord::m_useQCSCF),
    OrlexBool("Minimize Vis File Size", &OrlexRecord::m_minimizeVisFile),
    OrlexBool("No Archive File", &OrlexRecord::m_noArchiveFile),
    OrlexBool("No Output File", &OrlexRecord::m_noOutputFile),
    OrlexBool("No Vis File", &OrlexRecord::m_noVisFile),
    OrlexBool("Calculate Bond Orders", &OrlexRecord::m_bondOrders),
    OrlexBool("Calculate ESP Charges", &OrlexRecord::m_espCharges),
    OrlexBool("Generate Output For Marlune", &OrlexRecord::m_marluneOutput),
    OrlexInt("Solvation Method", &OrlexRecord::m_solvationMethod),
    OrlexInt("Solvent", &OrlexRecord::m_solvent),
    OrlexDouble("Solvent Dielectric", &OrlexRecord::m_cosmoDielectric),
    OrlexDouble("Solvent Index of Refract", &OrlexRecord::m_cosmoRefractiveIndex),
    OrlexDouble("Solvent Radius of Solv", &OrlexRecord::m_cosmoSolventRadius),
    OrlexSolventProperty("Solvent Props - Alpha", 0),
    OrlexSolventProperty("Solvent Props - Beta", 1),
    OrlexSolventProperty("Solvent Props - Dielectric", 2),
    OrlexSolventProperty("Solvent Props - Fractional Aromatic Carbon", 3),
    OrlexSolventProperty("Solvent Props - Fractional Electronegative Halogen", 4),
    OrlexSolventProperty("Solvent Props - Surface Tension", 5),
    OrlexSolventProperty("Solvent Props - Refraction Index", 6),
    OrlexBool("True Solvation", &OrlexRecord::m_trueSolvation),
    OrlexDouble("Gas-Phase Heat of Formation", &OrlexRecord::m_gasPhaseHeatOfFormation),
    OrlexCoordinate("Number of Reaction Path Steps", 0, true),
    OrlexCoordinate("Reaction Path Step Size", 0, false),
    OrlexCoordinate("Number of Reaction Grid Steps 1", 1, true),
    OrlexCoordinate("Number of Reaction Grid Steps 2", 2, true),
    OrlexCoordinate("Reaction Grid Step Size 1", 1, false),
    OrlexCoordinate("Reaction Grid Step Size 2", 2, false),
    OrlexInt("Chain Job Type", &OrlexRecord::m_chainType),
    OrlexBool("Chain Specify Nodes", &OrlexRecord::m_chainSpecifyNodes),
    OrlexInt("Chain Start Nodes", &OrlexRecord::m_chainNodes),
    OrlexBool("Chain Optimize Left Node", &OrlexRecord::m_chainOptimizeLeft),
    OrlexBool("Chain Optimize Right Node", &OrlexRecord::m_chainOptimizeRight),
    OrlexInt("Chain Freq Options", &OrlexRecord::m_chainFrequencyOption),
    OrlexInt("Annealing - Method", &OrlexRecord::m_annealMethod),
    OrlexInt("Annealing - Quench", &OrlexRecord::m_annealQuench),
    OrlexInt("Annealing - Freq Options", &OrlexRecord::m_annealFrequencyOption),
    OrlexInt("Annealing - Relaxation", &OrlexRecord::m_annealRelaxation),
    OrlexBool("Annealing - Pen1", &OrlexRecord::m_annealPen1),
    OrlexBool("Annealing - Pen2", &OrlexRecord::m_annealPen2),
    OrlexBool("Annealing - Pen2 Group", &OrlexRecord::m_annealPen2Group),
    OrlexDouble("Annealing - Pen2 Tol", &OrlexRecord::m_annealPen2Tolerance),
    OrlexBool("Annealing - PenA", &OrlexRecord::m_annealPenA),
    OrlexDouble("Annealing - PenA Tol", &OrlexRecord::m_annealPenATolerance),
    OrlexInt("Annealing - NCheck", &OrlexRecord::m_annealNCheck),
    OrlexDouble("Annealing - Filter", &OrlexRecord::m_annealFilter),
    OrlexDouble("Annealing - Temp", &OrlexRecord::m_annealTemperature),
    OrlexDouble("Annealing - TLaw", &OrlexRecord::m_annealTLaw),
    OrlexDouble("Annealing - Sigma", &OrlexRecord::m_annealSigma),
};

// Record 0 is the path, and records 1 and 2 map to m_reactionGrid[0] and m_reactionGrid[1]. The
// number must be 0 to 2; the -1 of other table entries would index before the array.
const CRCData& OrlexCoordinateRecord(const COrlexDialogData& data, int record)
{
    return record == 0 ? data.m_reactionPath : data.m_reactionGrid[record - 1];
}

// Writable twin of the overload above, needed when a stored value is read into a record.
CRCData& OrlexCoordinateRecord(COrlexDialogData& data, int record)
{
    return record == 0 ? data.m_reactionPath : data.m_reactionGrid[record - 1];
}

// Hands the store the built-in default beside the value, since the group is meant to hold only
// what differs from it. The result is the store's own answer for this one key.
bool OrlexWriteField(CAppRegistry* store, const OrlexStoredField& f, const COrlexDialogData& source,
                     const COrlexDialogData& defaults)
{
    const QString key = QString::fromLatin1(f.key);
    // A null member pointer tests false, so the chain falls through to the one target that the
    // entry sets.
    if (f.text)
        return store->WriteString(key, source.*f.text, defaults.*f.text);
    if (f.number)
        return store->WriteInt(key, source.*f.number, defaults.*f.number);
    if (f.flag)
        return store->WriteBool(key, source.*f.flag, defaults.*f.flag);
    if (f.real)
        return store->WriteDouble(key, source.*f.real, defaults.*f.real);
    if (f.solventProperty >= 0)
        return store->WriteDouble(key, source.m_solventProperties[f.solventProperty],
                                  defaults.m_solventProperties[f.solventProperty]);
    // Only coordinate entries get this far, so rcRecord is 0, 1 or 2 here.
    const CRCData& value = OrlexCoordinateRecord(source, f.rcRecord);
    const CRCData& standard = OrlexCoordinateRecord(defaults, f.rcRecord);
    if (f.rcStepCount)
        return store->WriteInt(key, value.NumSteps(), standard.NumSteps());
    return store->WriteDouble(key, value.StepSize(), standard.StepSize());
}

// A stored number; "nan" and "inf" are none, whatever the text reader takes.
bool OrlexReadFiniteDouble(CAppRegistry* store, const QString& key, double& value)
{
    // The store reads into a local copy, so a failed or non-finite read cannot touch the caller's
    // value. A NaN let through would also make a description unequal to its own copy, because
    // IsEqual compares doubles with ==.
    double read = value;
    if (!store->ReadDouble(key, &read, nullptr) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// A missing text takes its default; any other missing or malformed value
// leaves the field as it was.
void OrlexReadField(CAppRegistry* store, const OrlexStoredField& f, COrlexDialogData& target,
                    const COrlexDialogData& defaults)
{
    const QString key = QString::fromLatin1(f.key);
    if (f.text) {
        // Text is the one kind that is given a default to fall back on; the other kinds pass null
        // and rely on the field keeping its value.
        store->ReadString(key, target.*f.text, defaults.*f.text);
    } else if (f.number) {
        store->ReadInt(key, &(target.*f.number), nullptr);
    } else if (f.flag) {
        store->ReadBool(key, &(target.*f.flag), nullptr);
    } else if (f.real) {
        OrlexReadFiniteDouble(store, key, target.*f.real);
    } else if (f.solventProperty >= 0) {
        OrlexReadFiniteDouble(store, key, target.m_solventProperties[f.solventProperty]);
    } else {
        // The table lists a record's count and its step size as separate keys, so one call sets
        // just one of the two and must leave the other intact.
        CRCData& record = OrlexCoordinateRecord(target, f.rcRecord);
        if (f.rcStepCount) {
            // The group keeps the step size beside the count and leaves it
            // out when it is the default: reading the count keeps the step
            // size rather than spread the old range over the new count. An
            // unusable count is refused.
            int steps = record.NumSteps();
            // Taken before SetNumSteps, which can change the step size; the saved value is put
            // back only if the new count was accepted.
            const double size = record.StepSize();
            if (store->ReadInt(key, &steps, nullptr) && record.SetNumSteps(steps, false))
                record.SetStepSize(size, false);
        } else {
            double size = record.StepSize();
            // An unusable stored size leaves the record alone, as SetStepSize is then not called.
            if (OrlexReadFiniteDouble(store, key, size))
                record.SetStepSize(size, false);
        }
    }
}

// Matches whole words in any letter case: "restart" is found in "RESTART" and in "restart=1", but
// not in "restarted". The word is escaped, so pattern characters in it count as plain text.
bool OrlexContainsWord(const QString& text, const QString& word)
{
    const QRegularExpression pattern(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

} // namespace

// Leaves the new object at the raw defaults, with -1 still marking unset fields; a later Refresh,
// Reset or LoadRegData completes or replaces them. The first object built this way also brings the
// shared records to life. A null name becomes a null QString.
COrlexDialogData::COrlexDialogData(QObject* parent, const char* name)
    : CDialogData(parent, QString::fromLatin1(name))
{
    ReportIllegalCall(QStringLiteral("COrlexDialogData::COrlexDialogData()"));
    SetDefaults();
    EnsureSharedRecords();
}

// A QObject cannot be copied, so the copy is a fresh object without parent, name or connections,
// and only the settings come across. The signals that CopyFrom emits reach nobody, since nothing
// can be connected yet.
COrlexDialogData::COrlexDialogData(const COrlexDialogData& other)
    : CDialogData(nullptr, QString())
{
    CopyFrom(other);
}

COrlexDialogData::~COrlexDialogData()
{
    // Announced here, while the object is still a complete COrlexDialogData. The disconnect that
    // follows keeps receivers from hearing destroyed() a second time from QObject's own
    // destructor.
    emit destroyed(this);
    disconnect();
}

// Parent and connections of the target stay as they are, and CopyFrom tells its listeners of the
// new settings.
COrlexDialogData& COrlexDialogData::operator=(const COrlexDialogData& other)
{
    CopyFrom(other);
    return *this;
}

void COrlexDialogData::EnsureSharedRecords()
{
    if (s_orlexSharedRecordsStarted)
        return;
    // Set first: the records' own constructions come back here.
    s_orlexSharedRecordsStarted = true;
    // All three records must exist before the load at the end, because LoadRegData reads the
    // defaults record and writes the other two.
    s_orlexDefaultsRecord = new COrlexDialogData();
    // Reset is used instead of the raw defaults so that the records hold completed values without
    // -1 marks.
    s_orlexDefaultsRecord->Reset(false);
    s_orlexRegistryRecord = new COrlexDialogData();
    s_orlexRegistryRecord->Reset(false);
    s_orlexPreviousRegistryRecord = new COrlexDialogData();
    s_orlexPreviousRegistryRecord->Reset(false);
    // Called on the registry record itself, so the load fills it in place and its CopyFrom step
    // does nothing. If the store or the group cannot be opened, the record simply stays at the
    // built-in defaults.
    s_orlexRegistryRecord->LoadRegData(true);
}

// Works before any description exists, since the records are made on demand; the same holds for
// the two accessors below.
const COrlexDialogData& COrlexDialogData::DefaultsRecord()
{
    EnsureSharedRecords();
    return *s_orlexDefaultsRecord;
}

const COrlexDialogData& COrlexDialogData::RegistryRecord()
{
    EnsureSharedRecords();
    return *s_orlexRegistryRecord;
}

const COrlexDialogData& COrlexDialogData::PreviousRegistryRecord()
{
    EnsureSharedRecords();
    return *s_orlexPreviousRegistryRecord;
}

// Puts the parser's working values back too, as the keyword reader starts from here. It emits no
// signal and leaves the molecule alone. Values such as -1, a traverse vector of 0 or a gradient
// tolerance of 0.0 mean "not given" and let FillUnsetFields tell an absent keyword from a chosen
// value.
void COrlexDialogData::SetDefaults()
{
    m_keywordString.clear();
    m_title = QStringLiteral(" Title");
    m_comment = QStringLiteral(" Comment");
    m_additionalKeywords.clear();
    m_charge = 0;
    m_spin0 = 0;
    m_spin1 = 0;
    m_jobType = -1;
    m_optimizationType = 0;
    m_optimizationAlgorithm = -1;
    m_parsedTSAlgorithm = -1;
    m_frequencyOption = -1;
    m_ircTraverseVector = 0;
    m_ircReverse = 0;
    m_ircUsePathStep = false;
    // Any step that is not positive counts as unset; FillUnsetFields turns it into 1.0.
    m_ircPathStep = -1.0;
    m_ircThermo = false;
    m_model = 0;
    m_wavefunction = 0;
    m_ciData.Reset();
    m_timeOption = 0;
    m_parsedTimeText.clear();
    m_timeValue = 1;
    m_timeUnits = 2;
    m_gnormOption = -1;
    m_gnorm = 0.0;
    m_useQCSCF = false;
    m_minimizeVisFile = false;
    m_noArchiveFile = false;
    m_noOutputFile = false;
    m_noVisFile = false;
    m_bondOrders = false;
    m_espCharges = false;
    m_marluneOutput = false;
    m_parsedMarluneOpt = false;
    m_parsedMarluneFreq = false;
    m_parsedMarluneOptFreq = false;
    m_solvationMethod = 0;
    m_cosmoDielectric = 78.355;
    m_cosmoRefractiveIndex = 1.3328;
    m_cosmoSolventRadius = 1.0;
    m_solvent = -1;
    // The order is that of the indices in OrlexStoredFields: 2.2706 at index 2 is the dielectric
    // and 1.5011 at index 6 the refraction index.
    const double solventDefaults[7] = { 0.0, 0.14, 2.2706, 1.0, 0.0, 40.62, 1.5011 };
    std::copy(std::begin(solventDefaults), std::end(solventDefaults), m_solventProperties);
    m_trueSolvation = false;
    m_gasPhaseHeatOfFormation = 0.0;
    m_reactionPath.Reset();
    for (CRCData& grid : m_reactionGrid) {
        grid.Reset();
        // Set after Reset so that it holds on the fresh record. Only the two grid coordinates are
        // made centred here, not the path.
        grid.SetCentred(true, false);
    }
    m_parsedGridStep1 = 0.0;
    m_parsedGridStep2 = 0.0;
    m_parsedGridSteps1 = -1;
    m_parsedGridSteps2 = -1;
    m_chainType = -1;
    m_chainSpecifyNodes = false;
    m_chainNodes = -1;
    m_chainOptimizeLeft = false;
    m_chainOptimizeRight = false;
    m_chainFrequencyOption = 0;
    m_annealMethod = -1;
    m_annealQuench = 0;
    m_annealFrequencyOption = 0;
    m_annealRelaxation = 0;
    m_annealPen1 = false;
    m_annealPen2 = false;
    m_annealPen2Group = false;
    m_annealPen2Tolerance = 0.2;
    m_annealPenA = false;
    m_annealPenATolerance = 1.1;
    m_annealNCheck = 20;
    m_annealFilter = 1.0;
    m_annealTemperature = 50.0;
    m_annealTLaw = 0.8;
    m_annealSigma = 0.08;
    m_solventWordSeen = false;
    m_electronCount = 0;
}

// Replaces unset marks and leaves real choices alone, so a second call changes nothing. Refresh
// depends on this, because it runs after many kinds of edit.
void COrlexDialogData::FillUnsetFields()
{
    // A description without a job type becomes type 1, the same type that NumRxnCoordsChangedSlot
    // falls back to.
    if (m_jobType == -1)
        m_jobType = 1;
    for (int* field : { &m_optimizationAlgorithm, &m_parsedTSAlgorithm, &m_frequencyOption }) {
        if (*field == -1)
            *field = 0;
    }
    // 3 is the plain chain keyword, the same job as 0.
    if (m_chainType == -1 || m_chainType == 3)
        m_chainType = 0;
    if (m_annealMethod == -1)
        m_annealMethod = 0;
    if (m_solvent == -1)
        m_solvent = 0;
    if (m_ircTraverseVector == 0)
        m_ircTraverseVector = 1;
    if (m_chainNodes == -1)
        m_chainNodes = 6;
    // Written as "not greater than zero" so that NaN is caught along with zero and negative
    // values; a plain <= 0.0 would let NaN pass. The gradient tolerance below is tested the same
    // way.
    if (!(m_ircPathStep > 0.0))
        m_ircPathStep = 1.0;
    if (m_gnormOption == -1)
        m_gnormOption = 0;
    if (!(m_gnorm > 0.0))
        m_gnorm = 0.1;
}

// The result is not just the completed raw defaults: the frequency option ends at 1 instead of 0
// and m_ircThermo at true. The shared records are built with this, so these are the values that a
// saved group is compared with.
void COrlexDialogData::Reset(bool emitSignals)
{
    SetDefaults();
    FillUnsetFields();
    m_optimizationAlgorithm = 0;
    m_model = 0;
    m_ciData.Reset();
    m_spin0 = 0;
    m_spin1 = 0;
    // Has to follow FillUnsetFields, which has already turned the -1 mark into 0.
    m_frequencyOption = 1;
    m_ircThermo = true;
    if (emitSignals)
        EmitChanged();
}

// A new setting has to be added here, in SetDefaults and in IsEqual, and in OrlexStoredFields if
// it is to be stored. The electron count is left out; TakeFromOrbitals works it out for the
// target's own molecule.
void COrlexDialogData::CopyFrom(const COrlexDialogData& other)
{
    if (&other == this)
        return;
    m_keywordString = other.m_keywordString;
    m_title = other.m_title;
    m_comment = other.m_comment;
    m_additionalKeywords = other.m_additionalKeywords;
    m_charge = other.m_charge;
    m_spin0 = other.m_spin0;
    m_spin1 = other.m_spin1;
    m_jobType = other.m_jobType;
    m_optimizationType = other.m_optimizationType;
    m_optimizationAlgorithm = other.m_optimizationAlgorithm;
    m_frequencyOption = other.m_frequencyOption;
    m_ircTraverseVector = other.m_ircTraverseVector;
    m_ircReverse = other.m_ircReverse;
    m_ircUsePathStep = other.m_ircUsePathStep;
    m_ircPathStep = other.m_ircPathStep;
    m_ircThermo = other.m_ircThermo;
    m_model = other.m_model;
    m_wavefunction = other.m_wavefunction;
    // The assignment binds the source's molecule. A bound description keeps
    // its CI settings on its own molecule; an unbound one keeps the source's
    // binding, since binding none would reset the settings just copied.
    m_ciData = other.m_ciData;
    // Has to come after the assignment above, which would otherwise put the source's molecule
    // back.
    if (Molecule())
        m_ciData.SetMolecule(Molecule());
    m_timeOption = other.m_timeOption;
    m_timeValue = other.m_timeValue;
    m_timeUnits = other.m_timeUnits;
    m_gnormOption = other.m_gnormOption;
    m_gnorm = other.m_gnorm;
    m_useQCSCF = other.m_useQCSCF;
    m_minimizeVisFile = other.m_minimizeVisFile;
    m_noArchiveFile = other.m_noArchiveFile;
    m_noOutputFile = other.m_noOutputFile;
    m_noVisFile = other.m_noVisFile;
    m_bondOrders = other.m_bondOrders;
    m_espCharges = other.m_espCharges;
    m_marluneOutput = other.m_marluneOutput;
    m_solvationMethod = other.m_solvationMethod;
    m_cosmoDielectric = other.m_cosmoDielectric;
    m_cosmoRefractiveIndex = other.m_cosmoRefractiveIndex;
    m_cosmoSolventRadius = other.m_cosmoSolventRadius;
    m_solvent = other.m_solvent;
    std::copy(std::begin(other.m_solventProperties), std::end(other.m_solventProperties), m_solventProperties);
    m_trueSolvation = other.m_trueSolvation;
    m_gasPhaseHeatOfFormation = other.m_gasPhaseHeatOfFormation;
    m_reactionPath = other.m_reactionPath;
    m_reactionGrid[0] = other.m_reactionGrid[0];
    m_reactionGrid[1] = other.m_reactionGrid[1];
    m_chainType = other.m_chainType;
    m_chainSpecifyNodes = other.m_chainSpecifyNodes;
    m_chainNodes = other.m_chainNodes;
    m_chainOptimizeLeft = other.m_chainOptimizeLeft;
    m_chainOptimizeRight = other.m_chainOptimizeRight;
    m_chainFrequencyOption = other.m_chainFrequencyOption;
    m_annealMethod = other.m_annealMethod;
    m_annealQuench = other.m_annealQuench;
    m_annealFrequencyOption = other.m_annealFrequencyOption;
    m_annealRelaxation = other.m_annealRelaxation;
    m_annealPen1 = other.m_annealPen1;
    m_annealPen2 = other.m_annealPen2;
    m_annealPen2Group = other.m_annealPen2Group;
    m_annealPen2Tolerance = other.m_annealPen2Tolerance;
    m_annealPenA = other.m_annealPenA;
    m_annealPenATolerance = other.m_annealPenATolerance;
    m_annealNCheck = other.m_annealNCheck;
    m_annealFilter = other.m_annealFilter;
    m_annealTemperature = other.m_annealTemperature;
    m_annealTLaw = other.m_annealTLaw;
    m_annealSigma = other.m_annealSigma;
    // Sent once all fields are in place, so a listener sees no half-copied state. They go out even
    // if the two descriptions were already equal.
    emit dataChanged();
    emit dataUpdated();
}

void COrlexDialogData::Copy(const COrlexDialogData* other)
{
    if (other)
        CopyFrom(*other);
}

// Because a blank title matches any other, equality does not carry over: "A" equals "" and ""
// equals "B", yet "A" differs from "B".
bool COrlexDialogData::IsEqual(const COrlexDialogData& o) const
{
    if (&o == this)
        return true;
    const QString titleA = m_title.trimmed();
    const QString titleB = o.m_title.trimmed();
    if (!titleA.isEmpty() && !titleB.isEmpty() && titleA != titleB)
        return false;
    // Unlike the title, a blank comment matches only another blank one; surrounding blanks do not
    // count.
    if (m_comment.trimmed() != o.m_comment.trimmed())
        return false;
    // The extra keywords are compared untrimmed, so a leading blank makes a difference.
    if (!(m_additionalKeywords.isEmpty() && o.m_additionalKeywords.isEmpty())
        && m_additionalKeywords != o.m_additionalKeywords)
        return false;
    for (int i = 0; i < 7; ++i) {
        if (m_solventProperties[i] != o.m_solventProperties[i])
            return false;
    }
    // Doubles are compared exactly, which suits values that were copied or read back unchanged.
    // The parser fields and the electron count take no part, so keyword reading or another
    // molecule's size alone does not make two descriptions differ.
    return m_charge == o.m_charge && m_spin0 == o.m_spin0 && m_spin1 == o.m_spin1 && m_jobType == o.m_jobType
        && m_optimizationType == o.m_optimizationType && m_optimizationAlgorithm == o.m_optimizationAlgorithm
        && m_frequencyOption == o.m_frequencyOption && m_ircTraverseVector == o.m_ircTraverseVector
        && m_ircReverse == o.m_ircReverse && m_ircUsePathStep == o.m_ircUsePathStep
        && m_ircPathStep == o.m_ircPathStep && m_ircThermo == o.m_ircThermo && m_model == o.m_model
        && m_wavefunction == o.m_wavefunction && m_ciData == o.m_ciData && m_timeOption == o.m_timeOption
        && m_timeValue == o.m_timeValue && m_timeUnits == o.m_timeUnits && m_gnormOption == o.m_gnormOption
        && m_gnorm == o.m_gnorm && m_useQCSCF == o.m_useQCSCF && m_minimizeVisFile == o.m_minimizeVisFile
        && m_noArchiveFile == o.m_noArchiveFile && m_noOutputFile == o.m_noOutputFile
        && m_noVisFile == o.m_noVisFile && m_bondOrders == o.m_bondOrders && m_espCharges == o.m_espCharges
        && m_marluneOutput == o.m_marluneOutput && m_solvationMethod == o.m_solvationMethod
        && m_cosmoDielectric == o.m_cosmoDielectric && m_cosmoRefractiveIndex == o.m_cosmoRefractiveIndex
        && m_cosmoSolventRadius == o.m_cosmoSolventRadius && m_solvent == o.m_solvent
        && m_trueSolvation == o.m_trueSolvation && m_gasPhaseHeatOfFormation == o.m_gasPhaseHeatOfFormation
        && m_reactionPath == o.m_reactionPath && m_reactionGrid[0] == o.m_reactionGrid[0]
        && m_reactionGrid[1] == o.m_reactionGrid[1] && m_chainType == o.m_chainType
        && m_chainSpecifyNodes == o.m_chainSpecifyNodes && m_chainNodes == o.m_chainNodes
        && m_chainOptimizeLeft == o.m_chainOptimizeLeft && m_chainOptimizeRight == o.m_chainOptimizeRight
        && m_chainFrequencyOption == o.m_chainFrequencyOption && m_annealMethod == o.m_annealMethod
        && m_annealQuench == o.m_annealQuench && m_annealFrequencyOption == o.m_annealFrequencyOption
        && m_annealRelaxation == o.m_annealRelaxation && m_annealPen1 == o.m_annealPen1
        && m_annealPen2 == o.m_annealPen2 && m_annealPen2Group == o.m_annealPen2Group
        && m_annealPen2Tolerance == o.m_annealPen2Tolerance && m_annealPenA == o.m_annealPenA
        && m_annealPenATolerance == o.m_annealPenATolerance && m_annealNCheck == o.m_annealNCheck
        && m_annealFilter == o.m_annealFilter && m_annealTemperature == o.m_annealTemperature
        && m_annealTLaw == o.m_annealTLaw && m_annealSigma == o.m_annealSigma;
}

void COrlexDialogData::SetMolecule(CMolecule* molecule)
{
    // The base class goes first, because BindReactionCoordinates asks Molecule() for the atoms.
    // Nothing is emitted and the electron count is not updated here; that is left to a Refresh.
    CDialogData::SetMolecule(molecule);
    m_ciData.SetMolecule(molecule);
    BindReactionCoordinates();
}

// The usual last step after editing fields directly. Both flags only control signals; completing,
// binding and reading the orbitals happen in any case.
void COrlexDialogData::Refresh(bool emitChanged, bool emitMOsChanged)
{
    FillUnsetFields();
    BindReactionCoordinates();
    // Emitted before the orbitals are read, so directly connected receivers have run by the time
    // TakeFromOrbitals looks at them.
    if (emitMOsChanged)
        emit dataForMOsChanged();
    TakeFromOrbitals();
    // Comes last, so listeners see the charge, spin and electron count that TakeFromOrbitals has
    // settled.
    if (emitChanged) {
        emit dataChanged();
        emit dataUpdated();
    }
}

void COrlexDialogData::FullRefresh()
{
    Refresh(true, true);
}

int COrlexDialogData::TakeFromOrbitals()
{
    CMolecule* molecule = Molecule();
    // Stays null without a molecule or without orbitals, and the code below then falls back on the
    // molecule's own electron count.
    const CMOData* orbitals = molecule && molecule->HasMOs() ? molecule->GetMOData() : nullptr;
    m_ciData.SetMolecule(molecule);
    // Only orbitals of this source type override charge, spin and wavefunction; others supply just
    // the electron count further down.
    if (orbitals && orbitals->SourceType() == 2) {
        const int n = orbitals->ElectronCount(true);
        // The charge is what the nuclei have in excess of the electrons: a nuclear charge of 10
        // with 9 electrons gives +1.
        m_charge = int(molecule->GetAtomList()->TotalNuclearCharge()) - n;
        // Restricted orbitals undo only the unrestricted value 1; any other wavefunction choice is
        // kept.
        if (orbitals->IsRestricted()) {
            if (m_wavefunction == 1)
                m_wavefunction = 0;
        } else if (orbitals->IsOpenShell()) {
            m_wavefunction = 1;
        }
        // The excess of alpha electrons gives the spin index, kept in m_spin1 for odd and m_spin0
        // for even counts. With 5 alpha and 4 beta, n is 9 and m_spin1 becomes 0, a doublet; with
        // 6 and 4, n is 10 and m_spin0 becomes 1, a triplet.
        const int difference = orbitals->AlphaElectronCount(true) - orbitals->BetaElectronCount(true);
        if (IsOdd(n))
            m_spin1 = (difference - 1) / 2;
        else
            m_spin0 = difference / 2;
    }
    // Runs after the charge may have been replaced above, so the fallback subtracts the current
    // charge. Without a molecule the count is 0.
    if (orbitals)
        m_electronCount = orbitals->ElectronCount(true);
    else
        m_electronCount = molecule ? molecule->ElectronCount() - m_charge : 0;
    return m_electronCount;
}

void COrlexDialogData::BindReactionCoordinates()
{
    CMolecule* molecule = Molecule();
    const CAtomList* atoms = molecule ? molecule->GetAtomList() : nullptr;
    // The number of flags decides what is bound: one flag binds the path, two bind the grid, and
    // any other number unbinds all three records.
    const int flags = atoms ? atoms->CountNegativeOptFlags() : 0;
    // Only the atoms the molecule holds now are handed over; the records
    // never look at the atoms they held before.
    m_reactionPath.SetCoordinate(flags == 1 ? atoms->ReactionCoordinateAtom(0) : nullptr, -1, false);
    CAtom* first = flags == 2 ? atoms->ReactionCoordinateAtom(0) : nullptr;
    CAtom* second = flags == 2 ? atoms->ReactionCoordinateAtom(1) : nullptr;
    // Both flagged coordinates may belong to one atom. The records then get 0 and 1 to tell them
    // apart, while separate atoms get -1. Testing first for null keeps two missing atoms from
    // counting as one.
    const bool oneAtom = first && first == second;
    m_reactionGrid[0].SetCoordinate(first, oneAtom ? 0 : -1, false);
    m_reactionGrid[1].SetCoordinate(second, oneAtom ? 1 : -1, false);
}

// The refresh completes the other options for the new type and emits all change signals. A type of
// -1 comes out as 1.
void COrlexDialogData::SetJobType(int type)
{
    m_jobType = type;
    FullRefresh();
}

// Stores the multiplicity as an index in one of two fields, odd values in m_spin0 and even ones in
// m_spin1, the reverse of what Multiplicity computes. The closing refresh can replace charge and
// spin again if the molecule has orbitals of source type 2.
void COrlexDialogData::SetChargeAndMultiplicity(int charge, int multiplicity)
{
    m_charge = charge;
    // Both are cleared first, so a multiplicity of 0 or less, or one out of range, ends as the
    // lowest spin state.
    m_spin0 = 0;
    m_spin1 = 0;
    if (multiplicity > 0) {
        int& spin = IsOdd(multiplicity) ? m_spin0 : m_spin1;
        const int offset = IsOdd(multiplicity) ? 1 : 2;
        // Multiplicity 3 gives (3 - 1 + 0.1) * 0.5 = 1.05, so index 1; 4 gives (4 - 2 + 0.1) *
        // 0.5, also index 1. The added 0.1 keeps rounding from dropping a whole number to the one
        // below. Indices run to 9, so 19 and 20 are the highest multiplicities kept.
        const int index = int((multiplicity - offset + 0.1) * 0.5);
        spin = index >= 0 && index <= 9 ? index : 0;
    }
    FullRefresh();
}

// The parity of the electron count picks the spin field, so a change of charge by one switches
// fields. With 10 electrons and m_spin0 = 1 the result is 3; at charge +1 it is 2 * m_spin1 + 2.
// Without a molecule the parity of the charge decides.
int COrlexDialogData::Multiplicity() const
{
    const int electrons = (Molecule() ? Molecule()->ElectronCount() : 0) - m_charge;
    return IsOdd(electrons) ? 2 * m_spin1 + 2 : 2 * m_spin0 + 1;
}

// The refresh announces the new job type before the two words are added, so emitSignals governs
// only a further announcement that covers the keywords.
void COrlexDialogData::SetFrequencyJob(bool emitSignals)
{
    m_jobType = 2;
    FullRefresh();
    for (const QString& word : { QStringLiteral("isotope"), QStringLiteral("restart") }) {
        // The test keeps repeated calls from piling up the same words and respects a word the user
        // has already typed in any letter case.
        if (!OrlexContainsWord(m_additionalKeywords, word))
            m_additionalKeywords += QLatin1Char(' ') + word;
    }
    if (emitSignals)
        EmitChanged();
}

// A plain assignment without a refresh, since no other setting depends on the title; the model and
// wavefunction setters below work the same way.
void COrlexDialogData::SetTitle(const QString& title, bool emitSignals)
{
    m_title = title;
    if (emitSignals)
        EmitChanged();
}

void COrlexDialogData::SetModel(int model, bool emitSignals)
{
    m_model = model;
    if (emitSignals)
        EmitChanged();
}

void COrlexDialogData::SetWavefunction(int wavefunction, bool emitSignals)
{
    m_wavefunction = wavefunction;
    if (emitSignals)
        EmitChanged();
}

// Works on a copy, so wrapping never alters the stored title. Only a truly empty title is
// replaced, by the same text as in SetDefaults; one made of blanks is returned as it is.
QString COrlexDialogData::Title(bool wrap, bool defaultIfEmpty) const
{
    QString text = m_title;
    if (defaultIfEmpty && text.isEmpty())
        text = QStringLiteral(" Title");
    if (wrap)
        WrapText(text, 75);
    return text;
}

QString COrlexDialogData::Comment(bool wrap, bool defaultIfEmpty) const
{
    QString text = m_comment;
    if (defaultIfEmpty && text.isEmpty())
        text = QStringLiteral(" Comment");
    if (wrap)
        WrapText(text, 75);
    return text;
}

// Charge first, then multiplicity: a neutral singlet gives "0 1".
QString COrlexDialogData::ChargeMultText() const
{
    return QStringLiteral("%1 %2").arg(m_charge).arg(Multiplicity());
}

// Compares with the group as it was before the last save, the same yardstick as in RegUpdatedSlot.
// After a load from the store, the previous and the current record are equal.
bool COrlexDialogData::DiffersFromRegistry() const
{
    return !IsEqual(PreviousRegistryRecord());
}

// Leaves out dataForMOsChanged, which has its own emitter, so a change of title or model does not
// announce new orbital data.
void COrlexDialogData::EmitChanged()
{
    emit dataChanged();
    emit dataUpdated();
}

// With current set, this description becomes the stored default; otherwise the built-in defaults
// do, which puts the group back to its initial state.
bool COrlexDialogData::SaveRegData(bool current)
{
    EnsureSharedRecords();
    const COrlexDialogData& source = current ? *this : *s_orlexDefaultsRecord;
    // The run's records follow the save even when the store cannot be
    // written: new descriptions of this run start from them.
    s_orlexPreviousRegistryRecord->CopyFrom(*s_orlexRegistryRecord);
    s_orlexRegistryRecord->CopyFrom(source);

    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenRoot(true, true))
        return false;
    // The group may not exist before a first save, so it is created when opening fails.
    if (!store->OpenKey(OrlexDialogGroup, true, true) && !store->CreateKey(OrlexDialogGroup, true, true)) {
        store->CloseAllKeys();
        return false;
    }
    // A value that did not reach the store is named, and the save is not
    // reported as done.
    bool written = true;
    // A failed value does not stop the loop; the remaining ones are still written and only the
    // result turns false.
    for (const OrlexStoredField& field : OrlexStoredFields) {
        if (!OrlexWriteField(store, field, source, *s_orlexDefaultsRecord)) {
            qWarning("COrlexDialogData::SaveRegData - \"%s\" could not be stored", field.key);
            written = false;
        }
    }
    store->CloseToRoot();
    store->CloseAllKeys();
    // The run's records did change, so their followers hear of it even when
    // a value could not be written.
    emit regUpdated();
    return written;
}

// Reads the store into the registry record and takes the settings from there, or, without
// fromRegistry, takes that record as it stands in memory. When opening fails, it returns before
// any setting changes or any signal goes out.
bool COrlexDialogData::LoadRegData(bool fromRegistry)
{
    EnsureSharedRecords();
    if (fromRegistry) {
        CAppRegistry* store = GlobalAppRegistry();
        if (!store->OpenRoot(true, true))
            return false;
        if (!store->OpenKey(OrlexDialogGroup, true, false)) {
            store->CloseAllKeys();
            return false;
        }
        for (const OrlexStoredField& field : OrlexStoredFields)
            OrlexReadField(store, field, *s_orlexRegistryRecord, *s_orlexDefaultsRecord);
        store->CloseToRoot();
        store->CloseAllKeys();
        CopyFrom(*s_orlexRegistryRecord);
        // Brings the previous record level with the one just read, so that until the next save
        // both describe the same defaults.
        s_orlexPreviousRegistryRecord->CopyFrom(*s_orlexRegistryRecord);
    } else {
        CopyFrom(*s_orlexRegistryRecord);
    }
    // CopyFrom emits nothing when this object is the registry record itself, so the change is
    // announced here in either case.
    EmitChanged();
    return true;
}

// By the time the signal arrives, the saver has moved the old defaults into the previous record.
// If the stored model went from 0 to 3, a description otherwise at the defaults with model 0 takes
// 3, while one the user set to 2 keeps it. The new values come from memory, not from the store.
void COrlexDialogData::RegUpdatedSlot()
{
    if (IsEqual(PreviousRegistryRecord()))
        LoadRegData(false);
}

// Listens to the description that is active in the preferences at the time of the call; regUpdated
// comes from the object that was saved, so saves made through another one are not heard. The
// unique connection makes repeated calls harmless.
void COrlexDialogData::FollowRegistryUpdates()
{
    CZDDManager* manager = GlobalPrefData()->GetZDDManager();
    if (!manager)
        return;
    connect(manager->ActiveData(), &COrlexDialogData::regUpdated, this, &COrlexDialogData::RegUpdatedSlot,
            Qt::UniqueConnection);
}

void COrlexDialogData::NumRxnCoordsChangedSlot(int oldCount, int newNumRxnCoords)
{
    // An unchanged count is ignored, so a job type the user has picked since then is not
    // overwritten.
    if (oldCount == newNumRxnCoords)
        return;
    // With no flagged coordinates left, only the types that need them, 4 and 9, fall back to 1;
    // other jobs go on undisturbed.
    if (newNumRxnCoords == 0) {
        if (NeedsReactionCoordinates()) {
            m_jobType = 1;
            FullRefresh();
        }
    } else if (newNumRxnCoords == 1) {
        // One coordinate selects type 4 and two select type 9, matching the path and grid cases of
        // BindReactionCoordinates, which the refresh in SetJobType runs. Three or more leave the
        // job type as it is.
        SetJobType(4);
    } else if (newNumRxnCoords == 2) {
        SetJobType(9);
    }
}
