// The engine job description following its molecule: charge and
// multiplicity, the orbitals, periodic cells, and the queries the setup
// dialog and the writers ask.

#include "dialogs/setup/duvardialogdata.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/setup/keywordline.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/persistentdata.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The index of a multiplicity for the parity it belongs to; out of range 0.
int MultiplicityIndex(int multiplicity)
{
    // Both parities count in steps of two, so 1, 3, 5 and 2, 4, 6 alike give 0, 1, 2. The 0.1
    // keeps the truncation off a whole-number edge: 5 gives (5 - 1 + 0.1) * 0.5 = 2.05, hence 2.
    const bool odd = multiplicity % 2 == 1;
    const int index = int((multiplicity - (odd ? 1 : 2) + 0.1) * 0.5);
    // The highest multiplicities with an index of their own are 19 and 20; 21 would give 10 and
    // falls back to 0.
    return index < 0 || index > 9 ? 0 : index;
}

// A list entry in the form a route word is compared with: split and
// recombined, trimmed.
QString NormalizedEntry(const QString& entry)
{
    const QByteArray bytes = entry.toLatin1();
    char line[512];
    // An entry of up to 511 bytes fits with its terminator; a longer one is compared as it stands.
    if (bytes.size() >= int(sizeof line))
        return entry;
    // The extra byte copies the terminating null that QByteArray keeps behind its data.
    std::memcpy(line, bytes.constData(), std::size_t(bytes.size()) + 1);
    SplitKeywords(line, sizeof line, '"');
    CombineKeywords(line, sizeof line, '"');
    return QString::fromLatin1(line).trimmed();
}

// The entry as listed matches in any case, but its normalized form has to match exactly.
bool MatchesEntry(const QString& text, const QString& entry)
{
    return (text.size() == entry.size() && text.compare(entry, Qt::CaseInsensitive) == 0)
           || text == NormalizedEntry(entry);
}

} // namespace

// The order matters: unset values are filled first, then the settings are made consistent, and
// dataChanged goes out last, so that its listeners see the state after SyncWithMOData.
void CDuvarDialogData::Refresh(bool notify, bool notifyMOs)
{
    FillUnsetDefaults();
    if (m_jobType == 4 || m_solventModel != 0) {
        for (CLayerModel& layer : m_layer) {
            if (layer.m_groundStateModel == 5) {
                layer.m_mp4Triples = 0;
                layer.m_mp4AllElectrons = false;
            }
        }
    }
    // In an IRCMax job the Low layer follows the High layer, so both describe the same charge and
    // spin state.
    if (m_jobType == 4 && m_haveIRCMax) {
        m_layer[3].m_charge = m_layer[1].m_charge;
        m_layer[3].m_oddMultIndex = m_layer[1].m_oddMultIndex;
        m_layer[3].m_evenMultIndex = m_layer[1].m_evenMultIndex;
    }
    if (notifyMOs)
        emit dataForMOsChanged();
    SyncWithMOData();
    if (notify) {
        emit dataChanged();
        emit dataUpdated();
    }
}

void CDuvarDialogData::SetChargeAndMultiplicity(int charge, int multiplicity)
{
    CLayerModel& layer = m_layer[0];
    layer.m_charge = charge;
    // Clearing both indices first leaves the unused parity at its lowest choice. Multiplicity 3
    // gives odd index 1 and even index 0; zero or a negative value leaves both at 0.
    layer.m_oddMultIndex = 0;
    layer.m_evenMultIndex = 0;
    if (multiplicity > 0)
        (multiplicity % 2 == 1 ? layer.m_oddMultIndex : layer.m_evenMultIndex) = MultiplicityIndex(multiplicity);
    Refresh(true, true);
}

int CDuvarDialogData::Multiplicity() const
{
    // The parity of the electron count decides which index is valid. Ten electrons with charge 1
    // leave nine, so even index 0 reads as multiplicity 2. The wide type keeps the subtraction
    // from overflowing.
    const long long electrons = (Molecule() ? Molecule()->ElectronCount() : 0) - (long long)m_layer[0].m_charge;
    return electrons % 2 == 0 ? 2 * m_layer[0].m_oddMultIndex + 1 : 2 * m_layer[0].m_evenMultIndex + 2;
}

void CDuvarDialogData::LayerAtomCounts(int& low, int& medium, int& high) const
{
    low = medium = high = 20;
    if (Molecule())
        Molecule()->GetAtomList()->CountLayers(low, medium, high);
}

void CDuvarDialogData::LayerNuclearCharges(int& real, int& medium, int& high) const
{
    real = medium = high = 20;
    if (Molecule())
        Molecule()->LayerNuclearCharges(real, medium, high, true);
}

int CDuvarDialogData::TranslationVectorCount() const
{
    const CPBCData* cell = Molecule() ? Molecule()->GetPBCData() : nullptr;
    return cell ? cell->LatticeDimension() : 0;
}

// Works in two passes: existing MOs first dictate charge, spin and CAS sizes, then the SCF
// constraint of each layer is fitted to its electron count. The second pass also runs without MOs
// or a molecule.
void CDuvarDialogData::SyncWithMOData()
{
    CMolecule* molecule = Molecule();
    if (molecule && molecule->HasMOs()) {
        const CMOData* mo = molecule->GetMOData();
        if (mo->IsPermuted())
            m_guessPermute = true;
        const int electrons = mo->ElectronCount(true);
        // More beta than alpha electrons is the same spin state; an index
        // beyond the choices is stored as 0, as everywhere else.
        const int unpaired = std::abs(mo->AlphaElectronCount(true) - mo->BetaElectronCount(true));
        const bool openShell = mo->IsOpenShell();
        for (CLayerModel& layer : m_layer) {
            if (mo->WfnType() != 0 && layer.m_useSelectedMOsForCAS) {
                layer.m_casElectrons = mo->SelectedElectronCount();
                layer.m_casOrbitals = mo->SelectedMOCount();
            }
            // The charge comes from the whole atom list and is the same for each layer: nuclear
            // charge 10 with 9 electrons gives 1.
            layer.m_charge = int(molecule->GetAtomList()->TotalNuclearCharge()) - electrons;
            // MOs that are neither restricted nor open shell leave the constraint as it was.
            if (mo->IsRestricted()) {
                if (layer.m_scfConstraint == 2)
                    layer.m_scfConstraint = 1;
            } else if (openShell) {
                layer.m_scfConstraint = 2;
            }
            // Multiplicity is the unpaired count plus one. Five alpha and four beta electrons give
            // 2, stored as even index 0; the index of the other parity is kept.
            if (electrons % 2 == 0)
                layer.m_oddMultIndex = MultiplicityIndex(unpaired + 1);
            else
                layer.m_evenMultIndex = MultiplicityIndex(unpaired + 1);
        }
    }

    int real = 0;
    int medium = 0;
    int high = 0;
    LayerNuclearCharges(real, medium, high);
    // Ordered by layer index: whole system, High, Medium, Low. The Low layer is calculated for the
    // whole system, so it takes the real charge too.
    const int nuclear[4] = { real, high, medium, real };
    for (int i = 0; i < 4; ++i) {
        CLayerModel& layer = m_layer[i];
        const long long n = nuclear[i] - (long long)layer.m_charge;
        const int k = n % 2 == 0 ? layer.m_oddMultIndex : layer.m_evenMultIndex;
        // Constraint 2 is dropped only when the electron count has changed since the last call, so
        // a choice of 2 for a lowest-spin layer survives repeated refreshes.
        if (n != m_lastElectronCount[i] && k == 0 && layer.m_scfConstraint == 2
            && (!molecule || molecule->IsModified()))
            layer.m_scfConstraint = 1;
        m_lastElectronCount[i] = int(n);
        const bool correlated = layer.m_groundStateModel >= 1 && layer.m_groundStateModel <= 7;
        if (!correlated && layer.m_scfConstraint == 3)
            layer.m_scfConstraint = 2;
        // Has to follow the relaxation above: an odd count or a higher spin index puts constraint
        // 2 back. Going from 10 to 9 electrons at index 0 thus passes through 1 and ends at 2.
        if ((k != 0 || n % 2 != 0) && layer.m_scfConstraint == 1)
            layer.m_scfConstraint = 2;
    }
}

void CDuvarDialogData::ApplyPBCDefaults(int previousCount, int newCount, bool notify)
{
    // Acts only when translation vectors first appear: 0 to 2 goes on, 2 to 3 or 2 to 0 returns.
    if (previousCount != 0 || newCount <= 0)
        return;
    if (s_stored && s_stored->m_usePBC)
        m_usePBC = true;
    // These values satisfy SupportsPBC: no ONIOM, no solvent, no excited state method, and ground
    // state model 3.
    if (m_usePBC && !m_pbcDefaultsApplied) {
        m_useONIOM = false;
        m_solventModel = 0;
        CLayerModel& layer = m_layer[0];
        layer.m_excitedMethod = 0;
        layer.m_groundStateModel = 3;
        layer.m_dftMethod = 6;
        layer.m_basis.SetFittingSet(2);
    }
    // Set even when m_usePBC is off, so a cell that appears later does not overwrite the user's
    // choices.
    m_pbcDefaultsApplied = true;
    if (notify)
        NotifyChanged();
}

void CDuvarDialogData::SetScanJob()
{
    m_jobType = 5;
    m_scanMethod = 2;
}

int CDuvarDialogData::MMForceField() const
{
    // The layers are asked from High down to Low and layer 0 last; the first one with a force
    // field wins. A custom method counts only if its MM model is not -1.
    for (int i : { 1, 2, 3, 0 }) {
        const CLayerModel& layer = m_layer[i];
        if (layer.m_groundStateModel == 0)
            return layer.m_mmModel;
        if (layer.m_groundStateModel == 11 && layer.m_customMMModel != -1)
            return layer.m_customMMModel;
    }
    return -1;
}

int CDuvarDialogData::MMChargeOption(int layer) const
{
    const CLayerModel& model = m_layer[layer];
    if (model.m_qeqAll)
        return 1;
    if (model.m_qeqUntyped)
        return 2;
    return model.m_qeqUncharged ? 3 : 0;
}

void CDuvarDialogData::SetMMChargeOption(int layer, int option)
{
    CLayerModel& model = m_layer[layer];
    // At most one flag ends up set, and option 0 clears all three, so MMChargeOption reads back
    // the option stored here.
    model.m_qeqAll = option == 1;
    model.m_qeqUntyped = option == 2;
    model.m_qeqUncharged = option == 3;
}

bool CDuvarDialogData::SupportsPBC() const
{
    const CLayerModel& layer = m_layer[0];
    return (layer.m_groundStateModel == 2 || layer.m_groundStateModel == 3) && m_solventModel == 0
           && layer.m_excitedMethod == 0 && !m_useONIOM;
}

bool CDuvarDialogData::HasSpinSpinAtoms() const
{
    if (m_jobType != 7 || !m_nmrSpinSpin || !Molecule())
        return false;
    const CAtomList* atoms = Molecule()->GetAtomList();
    return atoms->GetGroups().HasExcludedNMRAtoms(atoms);
}

bool CDuvarDialogData::WritesNormalModeSelection() const
{
    return (m_jobType == 2 || m_jobType == 3) && m_selectNormalModes && Molecule();
}

bool CDuvarDialogData::WritesAnharmonicModeSelection() const
{
    return (m_jobType == 2 || m_jobType == 3) && m_selectAnharmonicModes && Molecule();
}

bool CDuvarDialogData::ExternalJobsSpecified() const
{
    int low = 0;
    int medium = 0;
    int high = 0;
    LayerAtomCounts(low, medium, high);
    // The layers the route writes (see BuildRoute): the ONIOM layers that
    // hold atoms, the IRCMax High and Low layers whatever their atoms, or
    // layer 0.
    std::vector<int> written;
    if (m_useONIOM) {
        const int counts[4] = { 0, high, medium, low };
        for (int i = 1; i < 4; ++i)
            if (counts[i] > 0)
                written.push_back(i);
    } else if (m_jobType == 4 && m_haveIRCMax) {
        written = { 1, 3 };
    } else {
        written = { 0 };
    }
    for (int i : written) {
        // A layer that is not written may keep its placeholder; only model 10 uses the external
        // command.
        if (m_layer[i].m_groundStateModel != 10)
            continue;
        const QString& job = m_layer[i].m_externalJob;
        // A brace marks a placeholder such as {unspecified} that still has to be replaced.
        if (job.contains(QLatin1Char('{')) || job.contains(QLatin1Char('}')))
            return false;
    }
    return true;
}

void CDuvarDialogData::RememberExternalJob(const QString& text)
{
    if (text.toLower() == QLatin1String("{unspecified}"))
        return;
    const QStringList list = GlobalPersistentData()->GetExternalJobCommands(false);
    for (const QString& entry : list) {
        if (MatchesEntry(text, entry))
            return;
    }
    // Taken for this run only: a command read from a file is never stored.
    GlobalPersistentData()->AddUnsavedExternalJobCommand(text);
}

bool CDuvarDialogData::MatchCustomMethod(const QString& text, int layer)
{
    if (text.isNull())
        return false;
    const QStringList list = GlobalPersistentData()->GetCustomMethods(false);
    for (const QString& entry : list) {
        if (MatchesEntry(text, entry)) {
            // The list's own spelling is stored, not the text that matched it. Without a match the
            // layer is left untouched.
            m_layer[layer].m_customMethod = entry;
            m_layer[layer].m_groundStateModel = 11;
            return true;
        }
    }
    return false;
}

void CDuvarDialogData::SetRedundantScan()
{
    SetScanJob();
}
