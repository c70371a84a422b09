// The factory defaults of the engine job description and its place in the
// settings store: the group "Korvane Dialog" and one sub-group per layer.
// The store holds only what differs from the factory defaults; s_stored
// mirrors it for the run.

#include "dialogs/setup/duvardialogdata.h"

#include "main/app/appregistry.h"

#include <iterator>

namespace {

const QString GroupName = QStringLiteral("Korvane Dialog");
const char* const LayerGroupNames[4] = { "Model Data - Layer 0", "Model Data - Layer H", "Model Data - Layer M",
                                         "Model Data - Layer L" };

// One stored value of a record: its key and the one field of its kind.
template <typename Record>
struct StoredField
{
    const char* key;
    bool Record::*flag;
    int Record::*number;
    QString Record::*text;
};

template <typename Record>
constexpr StoredField<Record> Flag(const char* key, bool Record::*field)
{
    return { key, field, nullptr, nullptr };
}

template <typename Record>
constexpr StoredField<Record> Number(const char* key, int Record::*field)
{
    return { key, nullptr, field, nullptr };
}

template <typename Record>
constexpr StoredField<Record> Text(const char* key, QString Record::*field)
{
    return { key, nullptr, nullptr, field };
}

using D = CDuvarDialogData;
using L = CLayerModel;

// The group's values up to the title; the Link 0 values follow them.
const StoredField<D> GroupFieldsBeforeLink0[] = {
    Flag<D>("Use ONIOM", &D::m_useONIOM),
    Flag<D>("Have IRCMax", &D::m_haveIRCMax),
    Number<D>("Method for k Pts for PBC", &D::m_pbcKPointMethod),
    Number<D>("Number of k Pts for PBC", &D::m_pbcKPointCount),
    Number<D>("Job Type", &D::m_jobType),
    Number<D>("When to Calculate Force Constants", &D::m_forceConstantMode),
    Flag<D>("Use tight convergence criteria", &D::m_tightConvergence),
    Flag<D>("Use RFO", &D::m_useRFO),
    Flag<D>("Use Quadratic Macrostep", &D::m_useQuadMacrostep),
    Number<D>("Transition State Method", &D::m_tsMethod),
    Number<D>("Transition State Guess Geometry", &D::m_tsGuessGeometry),
    Number<D>("Raman Intensities Method", &D::m_ramanMethod),
    Flag<D>("Compute VCD", &D::m_computeVCD),
    Flag<D>("Do Not Diagonalize Full MWFC Matrix", &D::m_noDiagFullMWFC),
    Flag<D>("Save Normal Modes", &D::m_saveNormalModes),
    Flag<D>("Select Normal Modes", &D::m_selectNormalModes),
    Flag<D>("Anharmonic", &D::m_anharmonic),
    Flag<D>("Select Anharmonic Modes", &D::m_selectAnharmonicModes),
    Number<D>("Compute Ramen Optical Activity", &D::m_roaMethod),
    Number<D>("Read Frequency of Incident Light", &D::m_cphfFrequencyMode),
    Flag<D>("Compute Projected Freq", &D::m_computeProjectedFreq),
    Number<D>("IRC Direction", &D::m_ircDirection),
    Flag<D>("More IRC Points", &D::m_moreIRCPoints),
    Number<D>("Number of IRC Points", &D::m_ircPointCount),
    Number<D>("IRC Force Constant Method", &D::m_ircForceConstantMode),
    Number<D>("IRC Recorrect", &D::m_ircRecorrect),
    Flag<D>("RecalcFC IRC", &D::m_ircRecalcFC),
    Number<D>("RecalcFC IRC N", &D::m_ircRecalcFCEvery),
    Number<D>("PES Scan Method", &D::m_scanMethod),
    Flag<D>("Reoptimize Stable Wavefunction", &D::m_reoptimizeStable),
    Number<D>("NMR Method", &D::m_nmrMethod),
    Flag<D>("Compute NMR Spin-Spin Couplings", &D::m_nmrSpinSpin),
    Flag<D>("NMR Mixed Job", &D::m_nmrMixed),
    Text<D>("Title String", &D::m_title),
};

const StoredField<D> GroupFieldsAfterLink0[] = {
    Flag<D>("Use Quadratically Convergent SCF", &D::m_useQCSCF),
    Flag<D>("Use ModRedundant Data", &D::m_useModRedundant),
    Flag<D>("Ignore Symmetry", &D::m_ignoreSymmetry),
    Flag<D>("Additional Print", &D::m_additionalPrint),
    Flag<D>("Write Connectivity", &D::m_writeConnectivity),
    Flag<D>("Compute Polarizabilities", &D::m_computePolar),
    Flag<D>("Write PDB Data", &D::m_writePDBData),
    Flag<D>("Set MaxDisk", &D::m_setMaxDisk),
    Text<D>("MaxDisk Value", &D::m_maxDiskValue),
    Number<D>("Guess Type", &D::m_guessType),
    Flag<D>("Guess Mix", &D::m_guessMix),
    Flag<D>("Guess Always", &D::m_guessAlways),
    Flag<D>("Guess Only", &D::m_guessOnly),
    Flag<D>("Guess Local", &D::m_guessLocal),
    Flag<D>("Guess Save", &D::m_guessSave),
    Flag<D>("Guess Permute", &D::m_guessPermute),
    Flag<D>("Write Full Path For Input Chk File", &D::m_fullPathInputChk),
    Number<D>("NBO Type", &D::m_nboType),
    Number<D>("NBO Save", &D::m_nboSave),
    Number<D>("Solvent Model", &D::m_solventModel),
    Number<D>("Solvent", &D::m_solvent),
    Flag<D>("Read additional input", &D::m_readSolventInput),
    Number<D>("ONIOM PCM", &D::m_oniomPCM),
    Flag<D>("Use Counterpoise", &D::m_useCounterpoise),
    Flag<D>("Guess Fragment", &D::m_guessFragment),
    Flag<D>("Write Korvane Fragment Data", &D::m_writeFragmentData),
    Text<D>("Additional Keyword String", &D::m_additionalKeywords),
    Text<D>("Additional Input", &D::m_additionalInput),
};

// A layer group's values up to the custom force field; the basis-set values
// follow them.
const StoredField<L> LayerFieldsBeforeBasis[] = {
    Number<L>("SCF Orbital Constraint Method", &L::m_scfConstraint),
    Number<L>("Excited State Method", &L::m_excitedMethod),
    Number<L>("Excited State Types", &L::m_excitedStateTypes),
    Flag<L>("Find More Excited States", &L::m_findMoreStates),
    Number<L>("Number of Excited States", &L::m_stateCount),
    Flag<L>("Find Excited State of Interest", &L::m_findStateOfInterest),
    Number<L>("Excited State Root of Interest", &L::m_rootOfInterest),
    Flag<L>("Set States Per Symmetry Representation", &L::m_setStatesPerIrrep),
    Number<L>("Number of States Per Symmetry Representation", &L::m_statesPerIrrep),
    Flag<L>("Set Initial CIS States", &L::m_setInitialCISStates),
    Number<L>("Number of Initial CIS States", &L::m_initialCISStates),
    Flag<L>("New CIS calculation", &L::m_newCIS),
    Flag<L>("Read Amplitudes", &L::m_readAmplitudes),
    Flag<L>("Save Amplitudes", &L::m_saveAmplitudes),
    Number<L>("Ground State Model", &L::m_groundStateModel),
    Number<L>("DFT Method", &L::m_dftMethod),
    Number<L>("Compound Model", &L::m_compoundModel),
    Number<L>("Semi-empirical Method", &L::m_semiEmpiricalMethod),
    Number<L>("Molecular Mechanics Model", &L::m_mmModel),
    Text<L>("User Specified External Job", &L::m_externalJob),
    Number<L>("MM Model in Custom", &L::m_customMMModel),
};

const StoredField<L> LayerFieldsAfterBasis[] = {
    Flag<L>("MP2 - Include All Electrons", &L::m_mp2AllElectrons),
    Number<L>("MP4 - Triples Handling", &L::m_mp4Triples),
    Flag<L>("MP4 - Include All Electrons", &L::m_mp4AllElectrons),
    Number<L>("CCSD - Triples Handling", &L::m_ccsdTriples),
    Flag<L>("CCSD - Include All Electrons", &L::m_ccsdAllElectrons),
    Number<L>("CASSCF - Number of Electrons", &L::m_casElectrons),
    Number<L>("CASSCF - Number of Orbitals", &L::m_casOrbitals),
    Flag<L>("CASSCF - Do RFO Quadratic Step", &L::m_casRFO),
    Number<L>("Charge", &L::m_charge),
    Number<L>("Spin Multiplicity Type - Odd", &L::m_oddMultIndex),
    Number<L>("Spin Multiplicity Type - Even", &L::m_evenMultIndex),
    Flag<L>("Use Selected MOs For CAS", &L::m_useSelectedMOsForCAS),
};

// Writes the fields, each against its factory default (equal values are
// deleted); false when any write did not reach the store, each such value
// named on the warning output.
template <typename Record, std::size_t Count>
bool WriteFields(CAppRegistry* store, const StoredField<Record> (&fields)[Count], const Record& source,
                 const Record& defaults)
{
    bool written = true;
    for (const StoredField<Record>& f : fields) {
        const QString key = QString::fromLatin1(f.key);
        bool ok = false;
        if (f.flag)
            ok = store->WriteBool(key, source.*f.flag, defaults.*f.flag);
        else if (f.number)
            ok = store->WriteInt(key, source.*f.number, defaults.*f.number);
        else
            ok = store->WriteString(key, source.*f.text, defaults.*f.text);
        if (!ok) {
            qWarning("CDuvarDialogData::SaveRegData - \"%s\" could not be stored", f.key);
            written = false;
        }
    }
    return written;
}

// Reads the fields: a missing flag or number (or one of another kind) stays
// as it was; a missing text becomes its factory default.
template <typename Record, std::size_t Count>
void ReadFields(CAppRegistry* store, const StoredField<Record> (&fields)[Count], Record& target,
                const Record& defaults)
{
    for (const StoredField<Record>& f : fields) {
        const QString key = QString::fromLatin1(f.key);
        if (f.flag)
            store->ReadBool(key, &(target.*f.flag), nullptr);
        else if (f.number)
            store->ReadInt(key, &(target.*f.number), nullptr);
        else
            store->ReadString(key, target.*f.text, defaults.*f.text);
    }
}

// Opens the group (and a layer's sub-group) for writing, creating what is
// missing; on failure every key is closed.
bool OpenForWriting(CAppRegistry* store, const QString& subGroup)
{
    for (const QString& name : { GroupName, subGroup }) {
        if (name.isEmpty())
            continue;
        if (!store->OpenKey(name, true, true) && !store->CreateKey(name, true, true)) {
            store->CloseAllKeys();
            return false;
        }
    }
    return true;
}

bool OpenForReading(CAppRegistry* store, const QString& subGroup)
{
    for (const QString& name : { GroupName, subGroup }) {
        if (name.isEmpty())
            continue;
        if (!store->OpenKey(name, true, false)) {
            store->CloseAllKeys();
            return false;
        }
    }
    return true;
}

} // namespace

void CDuvarDialogData::InitDefaults()
{
    SetDefaults(true, true);
    m_link0.SetNewJobDefaults();
    FillUnsetDefaults();
    for (CLayerModel& layer : m_layer) {
        layer.m_groundStateModel = 2;
        layer.m_basis.SetDefaultBasis();
    }
    emit dataChanged();
    emit dataUpdated();
}

bool CDuvarDialogData::LoadRegData(bool fromStore)
{
    EnsureStatics();
    if (!fromStore) {
        CopyFrom(s_stored);
        emit dataChanged();
        emit dataUpdated();
        return true;
    }

    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenRoot(true, true))
        return false;
    if (!OpenForReading(store, QString()))
        return false;
    ReadFields(store, GroupFieldsBeforeLink0, *s_stored, *s_defaults);
    s_stored->m_link0.LoadRegData();
    ReadFields(store, GroupFieldsAfterLink0, *s_stored, *s_defaults);
    store->CloseToRoot();

    for (int i = 0; i < 4; ++i) {
        if (!OpenForReading(store, QLatin1String(LayerGroupNames[i])))
            return false;
        CLayerModel& layer = s_stored->m_layer[i];
        ReadFields(store, LayerFieldsBeforeBasis, layer, s_defaults->m_layer[i]);
        layer.m_basis.LoadRegData();
        ReadFields(store, LayerFieldsAfterBasis, layer, s_defaults->m_layer[i]);
        store->CloseToRoot();
    }
    store->CloseAllKeys();

    CopyFrom(s_stored);
    s_previousStored->CopyFrom(s_stored);
    emit dataChanged();
    emit dataUpdated();
    return true;
}

bool CDuvarDialogData::SaveRegData(bool toStore)
{
    EnsureStatics();
    const CDuvarDialogData* source = toStore ? this : s_defaults;
    // The run's stored description follows the save even when the store
    // cannot be written: new descriptions of this run start from it.
    s_previousStored->CopyFrom(s_stored);
    s_stored->CopyFrom(source);

    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenRoot(true, true))
        return false;
    if (!OpenForWriting(store, QString()))
        return false;
    bool written = WriteFields(store, GroupFieldsBeforeLink0, *source, *s_defaults);
    written = source->m_link0.SaveRegData() && written;
    written = WriteFields(store, GroupFieldsAfterLink0, *source, *s_defaults) && written;
    store->CloseToRoot();

    for (int i = 0; i < 4; ++i) {
        if (!OpenForWriting(store, QLatin1String(LayerGroupNames[i])))
            return false;
        const CLayerModel& layer = source->m_layer[i];
        written = WriteFields(store, LayerFieldsBeforeBasis, layer, s_defaults->m_layer[i]) && written;
        written = layer.m_basis.SaveRegData() && written;
        written = WriteFields(store, LayerFieldsAfterBasis, layer, s_defaults->m_layer[i]) && written;
        store->CloseToRoot();
    }
    store->CloseAllKeys();
    // The run's stored description did change, so its followers hear of it
    // even when a value could not be written; the result tells the caller.
    emit regUpdated();
    return written;
}
