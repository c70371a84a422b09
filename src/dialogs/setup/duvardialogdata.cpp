// Construction, copying and comparison of the engine job description.

#include "dialogs/setup/duvardialogdata.h"

#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/kddmanager.h"

#include <memory>

// Builds, resets, copies and compares engine job descriptions, and keeps three class-wide ones
// that the others are measured against. The first construction creates those three through
// EnsureStatics; the pointers here only refer to them, and StaticDescriptions owns them.
// SetDefaults marks some numbers as unset with -1, and FillUnsetDefaults later turns these into
// usable values. When the stored settings change, RegUpdatedSlot uses IsEqual against
// s_previousStored to decide whether a description may take the new ones. SetDefaults, CopyFrom
// and IsEqual list the fields by hand, so a new setting has to be considered in all three.
CDuvarDialogData* CDuvarDialogData::s_defaults = nullptr;
CDuvarDialogData* CDuvarDialogData::s_stored = nullptr;
CDuvarDialogData* CDuvarDialogData::s_previousStored = nullptr;

namespace {

// Owners of the three class-wide descriptions, released at program exit.
struct StaticDescriptions
{
    std::unique_ptr<CDuvarDialogData> defaults;
    std::unique_ptr<CDuvarDialogData> stored;
    std::unique_ptr<CDuvarDialogData> previousStored;
};

// A function-local static is made on the first call, so the owners exist even when a global object
// of another source file constructs a description before main.
StaticDescriptions& Statics()
{
    static StaticDescriptions statics;
    return statics;
}

// Means that making the three has begun, not that it is finished: while they are under
// construction the class-wide pointers are still null.
bool s_staticsStarted = false;

} // namespace

// The fields are set before EnsureStatics, so this object is already complete when the class-wide
// descriptions are made from inside its constructor.
CDuvarDialogData::CDuvarDialogData(QObject* parent, const QString& name)
    : CDialogData(parent, name)
    , m_link0(nullptr, QStringLiteral("link0"))
{
    SetDefaults(true, true);
    EnsureStatics();
}

// QObject cannot be copied, so the copy is built as a new object without parent or name and then
// takes over the settings. Connections of the source are not carried over.
CDuvarDialogData::CDuvarDialogData(const CDuvarDialogData& other)
    : CDuvarDialogData(nullptr, QString())
{
    CopyFrom(&other);
}

// Parent, name and connections of this object stay as they are. Assignment to itself ends at the
// check in CopyFrom and emits nothing.
CDuvarDialogData& CDuvarDialogData::operator=(const CDuvarDialogData& other)
{
    CopyFrom(&other);
    return *this;
}

CDuvarDialogData::~CDuvarDialogData() = default;

// The first construction of any description enters here and constructs three more, each of which
// calls this method again from its own constructor. Those inner calls find the flag set and return
// at once; if it were set after the make_unique calls, the construction would recurse without end.
void CDuvarDialogData::EnsureStatics()
{
    // The flag is set first: the statics are descriptions themselves.
    if (s_staticsStarted)
        return;
    s_staticsStarted = true;
    StaticDescriptions& statics = Statics();
    statics.defaults = std::make_unique<CDuvarDialogData>();
    statics.stored = std::make_unique<CDuvarDialogData>();
    statics.previousStored = std::make_unique<CDuvarDialogData>();
    // The pointers are published only after all three objects exist, and before InitDefaults and
    // LoadRegData run on them.
    s_defaults = statics.defaults.get();
    s_stored = statics.stored.get();
    s_previousStored = statics.previousStored.get();
    s_defaults->InitDefaults();
    s_stored->InitDefaults();
    s_previousStored->InitDefaults();
    // Only s_stored reads the settings store; the other two keep what InitDefaults gave them.
    s_stored->LoadRegData(true);
}

// Resets the settings in place and emits no signal, so a caller that wants listeners to know must
// follow with NotifyChanged. The two flags let a caller keep the CAS settings of the layers and
// the remembered electron counts.
void CDuvarDialogData::SetDefaults(bool resetCAS, bool resetElectronMemory)
{
    if (resetElectronMemory) {
        for (int& count : m_lastElectronCount)
            count = 0;
    }
    for (CLayerModel& layer : m_layer)
        layer.SetLayerDefaults(resetCAS);
    m_checkpointSource = false;
    m_useONIOM = false;
    m_haveIRCMax = false;
    m_usePBC = true;
    m_pbcKPointMethod = 0;
    // Here and below, -1 means that nothing has been chosen yet. It is not a usable count or list
    // position until FillUnsetDefaults has replaced it.
    m_pbcKPointCount = -1;
    m_jobType = 0;
    m_forceConstantMode = 0;
    m_tightConvergence = false;
    m_useRFO = false;
    m_useQuadMacrostep = false;
    m_tsMethod = 0;
    m_tsGuessGeometry = 3;
    m_ramanMethod = 0;
    m_computeVCD = false;
    m_noDiagFullMWFC = false;
    m_saveNormalModes = false;
    m_selectNormalModes = false;
    m_selectedNormalModes.clear();
    m_anharmonic = false;
    m_selectAnharmonicModes = false;
    // One element of value 1, not an empty list, so AnharmonicModesText has a mode to write from
    // the start.
    m_selectedAnharmonicModes.assign(1, 1);
    m_roaMethod = 0;
    m_cphfFrequencyMode = 0;
    m_computeProjectedFreq = false;
    m_ircDirection = 0;
    m_moreIRCPoints = false;
    m_ircPointCount = -1;
    m_ircForceConstantMode = 0;
    m_ircRecorrect = 0;
    m_ircRecalcFC = false;
    m_ircRecalcFCEvery = -1;
    m_scanMethod = -1;
    m_reoptimizeStable = false;
    m_nmrMethod = 0;
    m_nmrSpinSpin = false;
    m_nmrMixed = false;
    m_ignoreSymmetry = false;
    m_useQCSCF = false;
    m_useModRedundant = true;
    m_additionalPrint = false;
    m_writeConnectivity = true;
    m_computePolar = false;
    m_writePDBData = true;
    m_setMaxDisk = false;
    m_maxDiskValue.clear();
    m_title.clear();
    m_link0.SetDefaults();
    m_guessType = 0;
    m_guessMix = false;
    m_guessAlways = false;
    m_guessOnly = false;
    m_guessLocal = false;
    m_guessSave = false;
    m_guessPermute = false;
    m_inputChkFile.clear();
    m_fullPathInputChk = true;
    m_nboType = 0;
    m_nboSave = 0;
    m_solventModel = 0;
    m_solvent = 0;
    m_customSolvent.clear();
    m_readSolventInput = false;
    m_oniomPCM = 3;
    m_useCounterpoise = false;
    m_counterpoiseCount = 1;
    m_guessFragment = false;
    m_guessFragmentCount = 1;
    m_writeFragmentData = true;
    m_routeEmbed = false;
    m_additionalKeywords.clear();
    m_additionalInput.clear();
}

// Replaces only values still marked as unset and leaves chosen ones alone: an m_ircPointCount of
// -1 becomes 10, while 25 stays 25. A second call therefore finds none of these numbers left to
// change.
void CDuvarDialogData::FillUnsetDefaults()
{
    if (m_ircPointCount == -1)
        m_ircPointCount = 10;
    if (m_ircRecalcFCEvery == -1)
        m_ircRecalcFCEvery = 3;
    if (m_pbcKPointCount == -1)
        m_pbcKPointCount = 1;
    if (m_scanMethod == -1)
        m_scanMethod = 2;
    // The text is filled in only while the limit is switched off. With the limit on, an empty text
    // stays empty.
    if (!m_setMaxDisk && m_maxDiskValue.isEmpty())
        m_maxDiskValue = QStringLiteral("2GB");
    for (CLayerModel& layer : m_layer) {
        if (layer.m_dftMethod == -1)
            layer.m_dftMethod = 2;
        if (layer.m_compoundModel == -1)
            layer.m_compoundModel = 2;
        if (layer.m_semiEmpiricalMethod == -1)
            layer.m_semiEmpiricalMethod = 0;
        if (layer.m_mmModel == -1)
            layer.m_mmModel = 0;
        // The basis depends on the layer's ground-state model: 0, 1 and 9 get the default basis,
        // every other model gets none. The model must be set before this runs, since a basis that
        // is no longer unset is not looked at again.
        if (layer.m_basis.IsUnset()) {
            const int model = layer.m_groundStateModel;
            if (model == 0 || model == 1 || model == 9)
                layer.m_basis.SetDefaultBasis();
            else
                layer.m_basis.SetNoBasis();
        }
        if (layer.m_casOrbitals == -1)
            layer.m_casOrbitals = 2;
        if (layer.m_casElectrons == -1)
            layer.m_casElectrons = 2;
        if (layer.m_stateCount == -1)
            layer.m_stateCount = 6;
        if (layer.m_rootOfInterest == -1)
            layer.m_rootOfInterest = 1;
        if (layer.m_statesPerIrrep == -1)
            layer.m_statesPerIrrep = 2;
        if (layer.m_initialCISStates == -1)
            layer.m_initialCISStates = 1;
    }
}

// The layers and settings are assigned one by one, and a field missing from this list silently
// keeps its old value in the target.
void CDuvarDialogData::CopyFrom(const CDuvarDialogData* other)
{
    if (!other || other == this)
        return;
    for (int i = 0; i < 4; ++i)
        m_layer[i] = other->m_layer[i];
    m_useONIOM = other->m_useONIOM;
    m_haveIRCMax = other->m_haveIRCMax;
    m_usePBC = other->m_usePBC;
    m_pbcKPointMethod = other->m_pbcKPointMethod;
    m_pbcKPointCount = other->m_pbcKPointCount;
    m_jobType = other->m_jobType;
    m_forceConstantMode = other->m_forceConstantMode;
    m_tightConvergence = other->m_tightConvergence;
    m_useRFO = other->m_useRFO;
    m_useQuadMacrostep = other->m_useQuadMacrostep;
    m_tsMethod = other->m_tsMethod;
    m_tsGuessGeometry = other->m_tsGuessGeometry;
    m_ramanMethod = other->m_ramanMethod;
    m_computeVCD = other->m_computeVCD;
    m_noDiagFullMWFC = other->m_noDiagFullMWFC;
    m_saveNormalModes = other->m_saveNormalModes;
    m_selectNormalModes = other->m_selectNormalModes;
    m_selectedNormalModes = other->m_selectedNormalModes;
    m_anharmonic = other->m_anharmonic;
    m_selectAnharmonicModes = other->m_selectAnharmonicModes;
    m_selectedAnharmonicModes = other->m_selectedAnharmonicModes;
    m_roaMethod = other->m_roaMethod;
    m_cphfFrequencyMode = other->m_cphfFrequencyMode;
    m_computeProjectedFreq = other->m_computeProjectedFreq;
    m_ircDirection = other->m_ircDirection;
    m_moreIRCPoints = other->m_moreIRCPoints;
    m_ircPointCount = other->m_ircPointCount;
    m_ircForceConstantMode = other->m_ircForceConstantMode;
    m_ircRecorrect = other->m_ircRecorrect;
    m_ircRecalcFC = other->m_ircRecalcFC;
    m_ircRecalcFCEvery = other->m_ircRecalcFCEvery;
    m_scanMethod = other->m_scanMethod;
    m_reoptimizeStable = other->m_reoptimizeStable;
    m_nmrMethod = other->m_nmrMethod;
    m_nmrSpinSpin = other->m_nmrSpinSpin;
    m_nmrMixed = other->m_nmrMixed;
    m_ignoreSymmetry = other->m_ignoreSymmetry;
    m_useQCSCF = other->m_useQCSCF;
    m_useModRedundant = other->m_useModRedundant;
    m_additionalPrint = other->m_additionalPrint;
    m_writeConnectivity = other->m_writeConnectivity;
    m_computePolar = other->m_computePolar;
    m_writePDBData = other->m_writePDBData;
    m_setMaxDisk = other->m_setMaxDisk;
    m_maxDiskValue = other->m_maxDiskValue;
    m_title = other->m_title;
    m_link0 = other->m_link0;
    m_guessType = other->m_guessType;
    m_guessMix = other->m_guessMix;
    m_guessAlways = other->m_guessAlways;
    m_guessOnly = other->m_guessOnly;
    m_guessLocal = other->m_guessLocal;
    m_guessSave = other->m_guessSave;
    m_guessPermute = other->m_guessPermute;
    m_inputChkFile = other->m_inputChkFile;
    m_fullPathInputChk = other->m_fullPathInputChk;
    m_nboType = other->m_nboType;
    m_nboSave = other->m_nboSave;
    m_solventModel = other->m_solventModel;
    m_solvent = other->m_solvent;
    m_customSolvent = other->m_customSolvent;
    m_readSolventInput = other->m_readSolventInput;
    m_oniomPCM = other->m_oniomPCM;
    m_useCounterpoise = other->m_useCounterpoise;
    m_counterpoiseCount = other->m_counterpoiseCount;
    m_guessFragment = other->m_guessFragment;
    m_guessFragmentCount = other->m_guessFragmentCount;
    m_writeFragmentData = other->m_writeFragmentData;
    m_additionalKeywords = other->m_additionalKeywords;
    m_additionalInput = other->m_additionalInput;
    m_checkpointSource = other->m_checkpointSource;
    // Emitted after the last assignment, so that a directly connected slot sees the complete copy
    // and not a mixture of old and new settings.
    emit dataChanged();
    emit dataUpdated();
}

// Compares the settings that describe the job and tolerates differences in outer blanks and in a
// missing title. Unset markers are not resolved: an m_ircPointCount of -1 differs from 10, so a
// description that went through FillUnsetDefaults can differ from one that did not.
bool CDuvarDialogData::IsEqual(const CDuvarDialogData& o) const
{
    if (this == &o)
        return true;
    if ((!m_additionalKeywords.isEmpty() || !o.m_additionalKeywords.isEmpty())
        && m_additionalKeywords != o.m_additionalKeywords)
        return false;
    // Blanks and line breaks around the additional input do not count, whereas the additional
    // keywords above must match exactly.
    if ((!m_additionalInput.isEmpty() || !o.m_additionalInput.isEmpty())
        && m_additionalInput.trimmed() != o.m_additionalInput.trimmed())
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!m_layer[i].IsEqual(o.m_layer[i]))
            return false;
    }
    if (m_jobType != o.m_jobType || m_useONIOM != o.m_useONIOM || m_haveIRCMax != o.m_haveIRCMax
        || m_usePBC != o.m_usePBC || m_pbcKPointMethod != o.m_pbcKPointMethod
        || m_pbcKPointCount != o.m_pbcKPointCount || m_forceConstantMode != o.m_forceConstantMode
        || m_tightConvergence != o.m_tightConvergence || m_useRFO != o.m_useRFO
        || m_useQuadMacrostep != o.m_useQuadMacrostep || m_tsMethod != o.m_tsMethod
        || m_tsGuessGeometry != o.m_tsGuessGeometry || m_ramanMethod != o.m_ramanMethod
        || m_computeVCD != o.m_computeVCD || m_noDiagFullMWFC != o.m_noDiagFullMWFC
        || m_saveNormalModes != o.m_saveNormalModes || m_selectNormalModes != o.m_selectNormalModes
        || m_selectedNormalModes != o.m_selectedNormalModes || m_anharmonic != o.m_anharmonic
        || m_selectAnharmonicModes != o.m_selectAnharmonicModes
        || m_selectedAnharmonicModes != o.m_selectedAnharmonicModes)
        return false;
    if (m_roaMethod != o.m_roaMethod || m_cphfFrequencyMode != o.m_cphfFrequencyMode
        || m_computeProjectedFreq != o.m_computeProjectedFreq || m_ircDirection != o.m_ircDirection
        || m_moreIRCPoints != o.m_moreIRCPoints || m_ircPointCount != o.m_ircPointCount
        || m_ircForceConstantMode != o.m_ircForceConstantMode || m_ircRecorrect != o.m_ircRecorrect
        || m_ircRecalcFC != o.m_ircRecalcFC || m_ircRecalcFCEvery != o.m_ircRecalcFCEvery
        || m_scanMethod != o.m_scanMethod || m_reoptimizeStable != o.m_reoptimizeStable
        || m_nmrMethod != o.m_nmrMethod || m_nmrSpinSpin != o.m_nmrSpinSpin || m_nmrMixed != o.m_nmrMixed)
        return false;

    // "Title Card Required" is what an empty title is written as; an empty
    // title matches any other.
    const auto plainTitle = [](const QString& title) {
        const QString trimmed = title.trimmed();
        return trimmed == QLatin1String("Title Card Required") ? QString() : trimmed;
    };
    const QString title = plainTitle(m_title);
    const QString otherTitle = plainTitle(o.m_title);
    // Titles count only when both are given. Equality is therefore not transitive: "A" matches an
    // empty title and so does "B", yet "A" and "B" differ. Do not use it to sort or group
    // descriptions.
    if (!title.isEmpty() && !otherTitle.isEmpty() && title != otherTitle)
        return false;

    // Both Link 0 strings are updated with the same arguments before the comparison. This happens
    // on copies, since the method is const and must leave both descriptions unchanged.
    CLink0Data link0(m_link0);
    CLink0Data otherLink0(o.m_link0);
    link0.UpdateLink0String(true, false);
    otherLink0.UpdateLink0String(true, false);
    if (!link0.IsEqual(otherLink0))
        return false;

    // Plain field comparison, also for values whose switch is off: a disk limit text of "2GB"
    // differs from an empty one even if m_setMaxDisk is false on both sides.
    return m_ignoreSymmetry == o.m_ignoreSymmetry && m_useQCSCF == o.m_useQCSCF
           && m_useModRedundant == o.m_useModRedundant && m_additionalPrint == o.m_additionalPrint
           && m_writeConnectivity == o.m_writeConnectivity && m_computePolar == o.m_computePolar
           && m_writePDBData == o.m_writePDBData && m_setMaxDisk == o.m_setMaxDisk
           && m_maxDiskValue == o.m_maxDiskValue && m_guessType == o.m_guessType && m_guessMix == o.m_guessMix
           && m_guessAlways == o.m_guessAlways && m_guessOnly == o.m_guessOnly && m_guessLocal == o.m_guessLocal
           && m_guessSave == o.m_guessSave && m_guessPermute == o.m_guessPermute
           && m_inputChkFile == o.m_inputChkFile && m_fullPathInputChk == o.m_fullPathInputChk
           && m_nboType == o.m_nboType && m_nboSave == o.m_nboSave && m_solventModel == o.m_solventModel
           && m_solvent == o.m_solvent && m_customSolvent == o.m_customSolvent
           && m_readSolventInput == o.m_readSolventInput && m_oniomPCM == o.m_oniomPCM
           && m_useCounterpoise == o.m_useCounterpoise && m_counterpoiseCount == o.m_counterpoiseCount
           && m_guessFragment == o.m_guessFragment && m_guessFragmentCount == o.m_guessFragmentCount
           && m_writeFragmentData == o.m_writeFragmentData;
}

// Sends the same two signals in the same order as CopyFrom, for code that has changed the public
// fields directly.
void CDuvarDialogData::NotifyChanged()
{
    emit dataChanged();
    emit dataUpdated();
}

// Without preferences or a manager no connection is made, and the description then does not follow
// later changes unless this is called again.
void CDuvarDialogData::FollowStoredSettings()
{
    CPrefData* preferences = GlobalPrefData();
    CKDDManager* manager = preferences ? preferences->GetKDDManager() : nullptr;
    if (!manager)
        return;
    // Called once per description (when its manager makes it): a unique
    // connection would search every molecule's connection to the stored
    // data each time, which grows with the square of the molecules.
    connect(manager->ActiveData(), &CDuvarDialogData::regUpdated, this, &CDuvarDialogData::RegUpdatedSlot);
}

// A description that still equals the settings before the last store is taken as unedited and
// reloaded; one that differs keeps its own choices. This works only if s_previousStored already
// holds the earlier settings when regUpdated arrives. Through the title rule of IsEqual, a job
// titled "water" still counts as unedited if the earlier stored title is empty.
void CDuvarDialogData::RegUpdatedSlot()
{
    if (s_previousStored && IsEqual(*s_previousStored))
        LoadRegData(false);
}

void CDuvarDialogData::GetDefaultSections(QString& route, CLink0Data& link0, QString& title,
                                          QString& additionalInput)
{
    // A static method can be called before any description has been constructed, when s_stored
    // would still be null.
    EnsureStatics();
    // The route comes back unwrapped and built for a scheme. It is empty if it could not be built,
    // and "#" if no keyword applies.
    route = s_stored->Route(false, true);
    link0.SetLink0String(s_stored->m_link0.Link0String(true, false));
    title = s_stored->Title(false, false);
    additionalInput = s_stored->m_additionalInput;
}
