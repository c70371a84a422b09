// The factory defaults of the engine job description and its place in the
// settings store: the group "Korvane Dialog" and one sub-group per layer.
// The store holds only what differs from the factory defaults; s_stored
// mirrors it for the run.

#include "dialogs/setup/duvardialogdata.h"

#include "main/app/appregistry.h"

#include <iterator>

namespace {

// Moves the job description between memory and the settings store by walking tables that pair a
// key with a member of the record. The same tables drive loading and saving, so an entry added
// once takes part in both. Link 0 and the basis sets store themselves and are called between two
// tables, while the group they belong to is open. LoadRegData fills s_stored from the store and
// copies it into the description; SaveRegData updates s_stored first and then writes the
// differences from s_defaults. s_previousStored keeps the state before the last save.
const QString DuvarDialogGroup = QStringLiteral("Korvane Dialog");
// The position is the layer number, so the order must match m_layer: 0 for a route without layers,
// then high, medium and low as 1 to 3.
const char* const LayerGroupNames[4] = { "Model Data - Layer 0", "Model Data - Layer H", "Model Data - Layer M",
                                         "Model Data - Layer L" };

// One stored value of a record: its key and the one field of its kind.
template <typename Record>
struct StoredField
{
    // Names the value in the store and in the warning output. After a renaming, values saved under
    // the old key are no longer found.
    const char* key;
    // Exactly one of the three member pointers is set in an entry. Readers and writers test flag,
    // then number, and take the rest as text, so an entry with none set would go through a null
    // member pointer.
    bool Record::*flag;
    int Record::*number;
    QString Record::*text;
};

// Fills the slot for its kind and leaves the other two null, which is what the choice in
// WriteFields and ReadFields depends on. The member pointer type makes the compiler reject a field
// of another kind.
template <typename Record>
constexpr StoredField<Record> StoredFlag(const char* key, bool Record::*field)
{
    return { key, field, nullptr, nullptr };
}

// The same for whole numbers, which include the codes for methods and job types as well as counts,
// with -1 for an unset one.
template <typename Record>
constexpr StoredField<Record> StoredNumber(const char* key, int Record::*field)
{
    return { key, nullptr, field, nullptr };
}

// The same for texts. This kind is the one treated differently on loading, where a missing value
// is replaced by its default.
template <typename Record>
constexpr StoredField<Record> StoredString(const char* key, QString Record::*field)
{
    return { key, nullptr, nullptr, field };
}

using DialogData = CDuvarDialogData;
using LayerData = CLayerModel;

// The group's values up to the title; the Link 0 values follow them.
const StoredField<DialogData> GroupFieldsBeforeLink0[] = {
    StoredFlag<DialogData>("Use ONIOM", &DialogData::m_useONIOM),
    StoredFlag<DialogData>("Have IRCMax", &DialogData::m_haveIRCMax),
    StoredNumber<DialogData>("Method for k Pts for PBC", &DialogData::m_pbcKPointMethod),
    StoredNumber<DialogData>("Number of k Pts for PBC", &DialogData::m_pbcKPointCount),
    StoredNumber<DialogData>("Job Type", &DialogData::m_jobType),
    StoredNumber<DialogData>("When to Calculate Force Constants", &DialogData::m_forceConstantMode),
    StoredFlag<DialogData>("Use tight convergence criteria", &DialogData::m_tightConvergence),
    StoredFlag<DialogData>("Use RFO", &DialogData::m_useRFO),
    StoredFlag<DialogData>("Use Quadratic Macrostep", &DialogData::m_useQuadMacrostep),
    StoredNumber<DialogData>("Transition State Method", &DialogData::m_tsMethod),
    StoredNumber<DialogData>("Transition State Guess Geometry", &DialogData::m_tsGuessGeometry),
    StoredNumber<DialogData>("Raman Intensities Method", &DialogData::m_ramanMethod),
    StoredFlag<DialogData>("Compute VCD", &DialogData::m_computeVCD),
    StoredFlag<DialogData>("Do Not Diagonalize Full MWFC Matrix", &DialogData::m_noDiagFullMWFC),
    StoredFlag<DialogData>("Save Normal Modes", &DialogData::m_saveNormalModes),
    StoredFlag<DialogData>("Select Normal Modes", &DialogData::m_selectNormalModes),
    StoredFlag<DialogData>("Anharmonic", &DialogData::m_anharmonic),
    StoredFlag<DialogData>("Select Anharmonic Modes", &DialogData::m_selectAnharmonicModes),
    StoredNumber<DialogData>("Compute Ramen Optical Activity", &DialogData::m_roaMethod),
    StoredNumber<DialogData>("Read Frequency of Incident Light", &DialogData::m_cphfFrequencyMode),
    StoredFlag<DialogData>("Compute Projected Freq", &DialogData::m_computeProjectedFreq),
    StoredNumber<DialogData>("IRC Direction", &DialogData::m_ircDirection),
    StoredFlag<DialogData>("More IRC Points", &DialogData::m_moreIRCPoints),
    StoredNumber<DialogData>("Number of IRC Points", &DialogData::m_ircPointCount),
    StoredNumber<DialogData>("IRC Force Constant Method", &DialogData::m_ircForceConstantMode),
    StoredNumber<DialogData>("IRC Recorrect", &DialogData::m_ircRecorrect),
    StoredFlag<DialogData>("RecalcFC IRC", &DialogData::m_ircRecalcFC),
    StoredNumber<DialogData>("RecalcFC IRC N", &DialogData::m_ircRecalcFCEvery),
    StoredNumber<DialogData>("PES Scan Method", &DialogData::m_scanMethod),
    StoredFlag<DialogData>("Reoptimize Stable Wavefunction", &DialogData::m_reoptimizeStable),
    StoredNumber<DialogData>("NMR Method", &DialogData::m_nmrMethod),
    StoredFlag<DialogData>("Compute NMR Spin-Spin Couplings", &DialogData::m_nmrSpinSpin),
    StoredFlag<DialogData>("NMR Mixed Job", &DialogData::m_nmrMixed),
    StoredString<DialogData>("Title String", &DialogData::m_title),
};

// Written and read after the Link 0 values but in the same open group, so a key must not repeat
// one from the first table; the two fields would then share a single stored value.
const StoredField<DialogData> GroupFieldsAfterLink0[] = {
    StoredFlag<DialogData>("Use Quadratically Convergent SCF", &DialogData::m_useQCSCF),
    StoredFlag<DialogData>("Use ModRedundant Data", &DialogData::m_useModRedundant),
    StoredFlag<DialogData>("Ignore Symmetry", &DialogData::m_ignoreSymmetry),
    StoredFlag<DialogData>("Additional Print", &DialogData::m_additionalPrint),
    StoredFlag<DialogData>("Write Connectivity", &DialogData::m_writeConnectivity),
    StoredFlag<DialogData>("Compute Polarizabilities", &DialogData::m_computePolar),
    StoredFlag<DialogData>("Write PDB Data", &DialogData::m_writePDBData),
    StoredFlag<DialogData>("Set MaxDisk", &DialogData::m_setMaxDisk),
    StoredString<DialogData>("MaxDisk Value", &DialogData::m_maxDiskValue),
    StoredNumber<DialogData>("Guess Type", &DialogData::m_guessType),
    StoredFlag<DialogData>("Guess Mix", &DialogData::m_guessMix),
    StoredFlag<DialogData>("Guess Always", &DialogData::m_guessAlways),
    StoredFlag<DialogData>("Guess Only", &DialogData::m_guessOnly),
    StoredFlag<DialogData>("Guess Local", &DialogData::m_guessLocal),
    StoredFlag<DialogData>("Guess Save", &DialogData::m_guessSave),
    StoredFlag<DialogData>("Guess Permute", &DialogData::m_guessPermute),
    StoredFlag<DialogData>("Write Full Path For Input Chk File", &DialogData::m_fullPathInputChk),
    StoredNumber<DialogData>("NBO Type", &DialogData::m_nboType),
    StoredNumber<DialogData>("NBO Save", &DialogData::m_nboSave),
    StoredNumber<DialogData>("Solvent Model", &DialogData::m_solventModel),
    StoredNumber<DialogData>("Solvent", &DialogData::m_solvent),
    StoredFlag<DialogData>("Read additional input", &DialogData::m_readSolventInput),
    StoredNumber<DialogData>("ONIOM PCM", &DialogData::m_oniomPCM),
    StoredFlag<DialogData>("Use Counterpoise", &DialogData::m_useCounterpoise),
    StoredFlag<DialogData>("Guess Fragment", &DialogData::m_guessFragment),
    StoredFlag<DialogData>("Write Korvane Fragment Data", &DialogData::m_writeFragmentData),
    StoredString<DialogData>("Additional Keyword String", &DialogData::m_additionalKeywords),
    StoredString<DialogData>("Additional Input", &DialogData::m_additionalInput),
};

// A layer group's values up to the custom force field; the basis-set values
// follow them.
const StoredField<LayerData> LayerFieldsBeforeBasis[] = {
    StoredNumber<LayerData>("SCF Orbital Constraint Method", &LayerData::m_scfConstraint),
    StoredNumber<LayerData>("Excited State Method", &LayerData::m_excitedMethod),
    StoredNumber<LayerData>("Excited State Types", &LayerData::m_excitedStateTypes),
    StoredFlag<LayerData>("Find More Excited States", &LayerData::m_findMoreStates),
    StoredNumber<LayerData>("Number of Excited States", &LayerData::m_stateCount),
    StoredFlag<LayerData>("Find Excited State of Interest", &LayerData::m_findStateOfInterest),
    StoredNumber<LayerData>("Excited State Root of Interest", &LayerData::m_rootOfInterest),
    StoredFlag<LayerData>("Set States Per Symmetry Representation", &LayerData::m_setStatesPerIrrep),
    StoredNumber<LayerData>("Number of States Per Symmetry Representation", &LayerData::m_statesPerIrrep),
    StoredFlag<LayerData>("Set Initial CIS States", &LayerData::m_setInitialCISStates),
    StoredNumber<LayerData>("Number of Initial CIS States", &LayerData::m_initialCISStates),
    StoredFlag<LayerData>("New CIS calculation", &LayerData::m_newCIS),
    StoredFlag<LayerData>("Read Amplitudes", &LayerData::m_readAmplitudes),
    StoredFlag<LayerData>("Save Amplitudes", &LayerData::m_saveAmplitudes),
    StoredNumber<LayerData>("Ground State Model", &LayerData::m_groundStateModel),
    StoredNumber<LayerData>("DFT Method", &LayerData::m_dftMethod),
    StoredNumber<LayerData>("Compound Model", &LayerData::m_compoundModel),
    StoredNumber<LayerData>("Semi-empirical Method", &LayerData::m_semiEmpiricalMethod),
    StoredNumber<LayerData>("Molecular Mechanics Model", &LayerData::m_mmModel),
    StoredString<LayerData>("User Specified External Job", &LayerData::m_externalJob),
    StoredNumber<LayerData>("MM Model in Custom", &LayerData::m_customMMModel),
};

// The second half of a layer group, handled after the basis set while the group is still open. Its
// keys share the group with the first half and must differ from them.
const StoredField<LayerData> LayerFieldsAfterBasis[] = {
    StoredFlag<LayerData>("MP2 - Include All Electrons", &LayerData::m_mp2AllElectrons),
    StoredNumber<LayerData>("MP4 - Triples Handling", &LayerData::m_mp4Triples),
    StoredFlag<LayerData>("MP4 - Include All Electrons", &LayerData::m_mp4AllElectrons),
    StoredNumber<LayerData>("CCSD - Triples Handling", &LayerData::m_ccsdTriples),
    StoredFlag<LayerData>("CCSD - Include All Electrons", &LayerData::m_ccsdAllElectrons),
    StoredNumber<LayerData>("CASSCF - Number of Electrons", &LayerData::m_casElectrons),
    StoredNumber<LayerData>("CASSCF - Number of Orbitals", &LayerData::m_casOrbitals),
    StoredFlag<LayerData>("CASSCF - Do RFO Quadratic Step", &LayerData::m_casRFO),
    StoredNumber<LayerData>("Charge", &LayerData::m_charge),
    StoredNumber<LayerData>("Spin Multiplicity Type - Odd", &LayerData::m_oddMultIndex),
    StoredNumber<LayerData>("Spin Multiplicity Type - Even", &LayerData::m_evenMultIndex),
    StoredFlag<LayerData>("Use Selected MOs For CAS", &LayerData::m_useSelectedMOsForCAS),
};

// Writes the fields, each against its factory default (equal values are
// deleted); false when any write did not reach the store, each such value
// named on the warning output.
template <typename Record, std::size_t Count>
bool WriteFields(CAppRegistry* store, const StoredField<Record> (&fields)[Count], const Record& source,
                 const Record& defaults)
{
    // Starts as true and is only ever lowered, so one failed value does not keep the remaining
    // ones from being written.
    bool written = true;
    for (const StoredField<Record>& f : fields) {
        const QString key = QString::fromLatin1(f.key);
        bool ok = false;
        // source and defaults are read through the same member pointer, which guarantees that a
        // value is compared with the default of its own field.
        if (f.flag)
            ok = store->WriteBool(key, source.*f.flag, defaults.*f.flag);
        else if (f.number)
            ok = store->WriteInt(key, source.*f.number, defaults.*f.number);
        else
            ok = store->WriteString(key, source.*f.text, defaults.*f.text);
        // The key is named here because the caller learns no more than that something in the whole
        // save failed.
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
    // Flags and numbers are passed without a default, so target must already hold sensible values.
    // LoadRegData passes s_stored, where a missing number keeps the value the run had before.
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
    // The names are opened in this order because the layer's sub-group lies inside the dialog
    // group. An empty subGroup stops at the dialog group itself.
    for (const QString& name : { DuvarDialogGroup, subGroup }) {
        if (name.isEmpty())
            continue;
        // Creating is tried only after opening has failed, so an existing group is opened with its
        // values.
        if (!store->OpenKey(name, true, true) && !store->CreateKey(name, true, true)) {
            store->CloseAllKeys();
            return false;
        }
    }
    return true;
}

// The counterpart for loading, which creates nothing: a group that cannot be opened ends the
// attempt. As in OpenForWriting, the keys are closed on failure, so a caller can return at once.
bool OpenForReading(CAppRegistry* store, const QString& subGroup)
{
    for (const QString& name : { DuvarDialogGroup, subGroup }) {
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

// Resets the description for a new job. The ground state model and basis set are assigned after
// FillUnsetDefaults, so these values are the ones that remain whatever the earlier steps chose.
void CDuvarDialogData::InitDefaults()
{
    SetDefaults(true, true);
    m_link0.SetNewJobDefaults();
    FillUnsetDefaults();
    for (CLayerModel& layer : m_layer) {
        // The code 2 is also what ResolveUnknownLayerWords falls back to as the default family
        // when there are no shared defaults yet.
        layer.m_groundStateModel = 2;
        layer.m_basis.SetDefaultBasis();
    }
    // Sent after the last field is set, so listeners do not meet a half-reset description.
    emit dataChanged();
    emit dataUpdated();
}

// With fromStore false the description is copied from s_stored and the store is not opened. With
// true the store is read into s_stored first, and this description changes only after the four
// layers have been read. On an early return it keeps its values and no signal is sent.
bool CDuvarDialogData::LoadRegData(bool fromStore)
{
    // s_stored and s_defaults are dereferenced on both paths below, so they have to exist before
    // anything else happens.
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
    // The three steps run while the dialog group is open. The Link 0 call receives no key, so its
    // place between the tables matters.
    ReadFields(store, GroupFieldsBeforeLink0, *s_stored, *s_defaults);
    s_stored->m_link0.LoadRegData();
    ReadFields(store, GroupFieldsAfterLink0, *s_stored, *s_defaults);
    // OpenForReading opens the dialog group again for each layer, so the position must be back at
    // the root before the loop begins.
    store->CloseToRoot();

    for (int i = 0; i < 4; ++i) {
        if (!OpenForReading(store, QLatin1String(LayerGroupNames[i])))
            return false;
        CLayerModel& layer = s_stored->m_layer[i];
        // Each layer is read against the defaults of the same layer number, since the four records
        // need not have equal defaults.
        ReadFields(store, LayerFieldsBeforeBasis, layer, s_defaults->m_layer[i]);
        layer.m_basis.LoadRegData();
        ReadFields(store, LayerFieldsAfterBasis, layer, s_defaults->m_layer[i]);
        store->CloseToRoot();
    }
    store->CloseAllKeys();

    // Both copies come from the freshly read s_stored, so after a load the previous and the
    // current stored description are the same.
    CopyFrom(s_stored);
    s_previousStored->CopyFrom(s_stored);
    emit dataChanged();
    emit dataUpdated();
    return true;
}

// With toStore true this description is saved. With false the factory defaults are the source:
// each field then equals its default, and because equal values are deleted, the table entries
// disappear from the store. The description itself is not changed in either case.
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
    // The call stands to the left of "&& written" on purpose. The other way round, one earlier
    // failure would skip the call and leave these values unsaved. The same order is kept in the
    // lines below.
    written = source->m_link0.SaveRegData() && written;
    written = WriteFields(store, GroupFieldsAfterLink0, *source, *s_defaults) && written;
    store->CloseToRoot();

    for (int i = 0; i < 4; ++i) {
        if (!OpenForWriting(store, QLatin1String(LayerGroupNames[i])))
            return false;
        // Comes from source and not from this, so that saving the defaults covers the layers as
        // well.
        const CLayerModel& layer = source->m_layer[i];
        written = WriteFields(store, LayerFieldsBeforeBasis, layer, s_defaults->m_layer[i]) && written;
        written = layer.m_basis.SaveRegData() && written;
        written = WriteFields(store, LayerFieldsAfterBasis, layer, s_defaults->m_layer[i]) && written;
        // Returns to the root, since OpenForWriting starts from the dialog group again for the
        // next layer.
        store->CloseToRoot();
    }
    store->CloseAllKeys();
    // The run's stored description did change, so its followers hear of it
    // even when a value could not be written; the result tells the caller.
    emit regUpdated();
    // False here means that at least one value was not stored, while the others were still
    // attempted.
    return written;
}
