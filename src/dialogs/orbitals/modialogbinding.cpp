// The orbital editor bound to a molecule: binding and following it, the
// central refresh, the tabs' enabling and the status line.

#include "dialogs/orbitals/modialog.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/moview.h"
#include "dialogs/plots/viewpostool.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/surfaces/surfaceview.h"
#include "io/results/resultdata.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/filetype.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QStatusBar>
#include <QTabWidget>

namespace {

bool IsCheckpointKind(const CResultData* record)
{
    return record && (record->FileType() == CheckpointFileType || record->FileType() == FormattedCheckpointFileType);
}

// Wider than the checkpoint kinds: a log can be named as the source of orbitals, but
// UpdateVisualizeTabEnabled does not accept it for surfaces.
bool IsOrbitalFileKind(const CResultData* record)
{
    return IsCheckpointKind(record) || (record && record->FileType() == DuvarLogFileType);
}

} // namespace

CMolecule* CMODialog::Molecule() const
{
    return m_Molecule.data();
}

bool CMODialog::HasMOs() const
{
    // The QPointer turns null when the molecule is deleted, so this test also covers a molecule
    // that has gone.
    return m_Molecule && m_Molecule->HasMOs();
}

CMOData* CMODialog::MOData() const
{
    // Null stands for both no molecule and a molecule without orbitals, so callers need only this
    // one check.
    return HasMOs() ? m_Molecule->GetMOData() : nullptr;
}

int CMODialog::NuclearCharge() const
{
    return m_Molecule ? int(m_Molecule->GetAtomList()->TotalNuclearCharge()) : 0;
}

void CMODialog::DisconnectMolecule()
{
    // Only connections to this window are cut; other receivers of the molecule's signals keep
    // theirs.
    if (m_Molecule)
        m_Molecule->disconnect(this);
    // Also data whose orbitals were dropped since: they could come back and
    // would then reach the window twice.
    if (m_connectedData)
        m_connectedData->disconnect(this);
    m_connectedData = nullptr;
}

void CMODialog::SetMolecule(CMolecule* molecule, bool keepRestorePoint)
{
    BuildWidgets();
    // Compared before m_Molecule is overwritten. Binding the same molecule again keeps the restore
    // copy unless keepRestorePoint asks for a new one.
    const bool otherMolecule = molecule != m_Molecule;
    DisconnectMolecule();
    m_Molecule = molecule;
    // The flag tells of a load since the restore point, so it is cleared just when that point is
    // renewed. On a plain rebinding it must survive, or Cancel would put the old orbitals back and
    // keep the newly loaded file as their source.
    if (keepRestorePoint || otherMolecule)
        m_orbitalSourceLoaded = false;
    if (otherMolecule) {
        // Orbitals of the molecule bound before must never be what Cancel or
        // "Original" put into this one.
        *m_restoreData = CMOData();
        *m_loadedData = CMOData();
    }
    if (molecule) {
        if (CMOData* data = MOData()) {
            // Remembered separately because MOData() returns null once the orbitals are dropped,
            // while the object and its connections may live on.
            m_connectedData = data;
            connect(data, &CMOData::occChanged, this, &CMODialog::ViewMOs_OccChangedSlot);
            connect(data, &CMOData::selectedChanged, this, &CMODialog::ViewMOs_SelectedChangedSlot);
            connect(data, &CMOData::surfModeChanged, this, &CMODialog::ViewMOs_SurfModeChangedSlot);
            connect(data, &CMOData::wfnTypeChanged, this, &CMODialog::ViewMOs_WfnTypeChangedSlot);
        }
        connect(molecule, &CMolecule::electronCountChanged, this, &CMODialog::ChargeSlot);
        connect(molecule, &CMolecule::SignalModified, this, &CMODialog::MoleculeModifiedSlot);
    }
    UpdateVisualizeTabEnabled();
    SetCheckpointFile(DefaultCheckpointFile());
    // The loaded copy follows every binding that has orbitals, the restore copy only a new restore
    // point. After a rebinding without keepRestorePoint the two can differ: Cancel goes back to
    // the earlier orbitals, the loaded copy holds the present ones.
    if (const CMOData* data = MOData()) {
        if (keepRestorePoint || otherMolecule)
            *m_restoreData = *data;
        *m_loadedData = *data;
    }
    MakeFirstEnabledTabCurrent();
    // The type chosen for the orbitals bound before means nothing for these;
    // orbitals already selected are what the user means to look at.
    SetAddType(HomoType);
    UpdateAll(true);
    // If orbitals are selected, the changed type needs a second refresh to reach the other
    // controls.
    if (HasHighlightedOrbitals()) {
        SetAddType(HighlightedType);
        UpdateAll(true);
    }
    m_viewBox->ShowMolecule(molecule);
    m_viewBox->View()->RemoveAllSurfaces();
    UpdateCurrentList(true);
    m_viewBox->SetSurfaceName(QString());
    // The empty text makes the slot write the standing message for the newly bound molecule.
    StatusBarMessageChangedSlot(QString());
}

QString CMODialog::DefaultCheckpointFile() const
{
    if (!m_Molecule)
        return QString();
    // Sources are tried in order: the loaded orbital file, the molecule's results, then the
    // checkpoint name of the calculation setup.
    const CResultData* orbitals = m_Molecule->OrbitalSource();
    if (IsOrbitalFileKind(orbitals))
        return orbitals->FileName(true);
    const CResultData* result = m_Molecule->ResultData();
    // Results of a molecule that has been or is being modified belong to the earlier structure and
    // are passed over.
    if (!m_Molecule->IsModified() && !m_Molecule->IsModifying() && IsOrbitalFileKind(result))
        return result->FileName(true);
    return m_Molecule->GetDuvarDialogData()->CheckpointFileName(false, false);
}

void CMODialog::UpdateVisualizeTabEnabled()
{
    bool enabled = false;
    if (m_Molecule) {
        const CResultData* orbitals = m_Molecule->OrbitalSource();
        const CResultData* result = m_Molecule->ResultData();
        // A loaded orbital source decides before the results do. With a log loaded, the tab stays
        // off even if the results are a checkpoint, since that file is not where the present
        // orbitals came from.
        if (IsCheckpointKind(orbitals))
            enabled = CheckVoxmakeCommand(false);
        else if (orbitals && orbitals->FileType() == DuvarLogFileType)
            enabled = false;
        else if (!m_Molecule->IsModified() && !m_Molecule->IsModifying() && IsCheckpointKind(result))
            enabled = CheckVoxmakeCommand(false);
    }
    m_tabs->setTabEnabled(VisualizeTab, enabled);
}

void CMODialog::MakeFirstEnabledTabCurrent()
{
    // The order is one of preference: the first enabled tab wins, and with none enabled the
    // current tab stays.
    for (int tab : {CalculationTab, VisualizeTab, NewMOsTab, DiagramTab}) {
        if (m_tabs->isTabEnabled(tab)) {
            m_tabs->setCurrentIndex(tab);
            return;
        }
    }
}

// Sets the tabs and controls by whether there are orbitals, then runs the refreshes common to both
// cases. Without rebuildDiagram the diagram keeps the data it was last given.
void CMODialog::UpdateAll(bool rebuildDiagram)
{
    if (CMOData* data = MOData()) {
        m_tabs->setTabEnabled(NewMOsTab, true);
        UpdateVisualizeTabEnabled();
        m_tabs->setTabEnabled(CalculationTab, true);
        m_tabs->setTabEnabled(DiagramTab, true);
        if (rebuildDiagram)
            m_diagram->SetMOData(data);
        const int type = data->WfnType();
        // Types 2 and 3 are items 1 and 2; any other type shows item 0.
        m_wfnType->setCurrentIndex(type == 2 ? 1 : type == 3 ? 2 : 0);
        // Item 1 stands for type 2, which can be chosen only when there are beta orbitals.
        m_wfnType->setSelectable(1, data->HasBetaOrbitals());
        ShowDegeneracyThreshold();
    } else {
        // New orbitals can be made for any bound molecule, so this tab needs only the molecule,
        // while the other three need orbitals.
        m_tabs->setTabEnabled(NewMOsTab, m_Molecule != nullptr);
        for (int tab : {VisualizeTab, CalculationTab, DiagramTab})
            m_tabs->setTabEnabled(tab, false);
        if (m_Molecule)
            m_tabs->setCurrentIndex(NewMOsTab);
        if (rebuildDiagram)
            m_diagram->SetMOData(nullptr);
        // The occupation refresh below skips a molecule without orbitals: the
        // permutation list of orbitals just dropped would stay on show.
        UpdatePermTypes();
        m_statusLine->showMessage(tr("No MOs available."));
    }
    // These run in both cases, so that values of a molecule bound before do not stay on show.
    UpdateSpin();
    SurfaceMOs_AddTypeSlot();
    ViewMOs_OccChangedSlot(true);
    NewMOs_MethodSlot_Duvar();
}

void CMODialog::ViewMOs_WfnTypeChangedSlot()
{
    UpdateAll(true);
}

void CMODialog::StatusBarMessageChangedSlot(const QString& text)
{
    // A message still on show is left alone; only an emptied line gets the standing text. A call
    // caused by the showMessage below therefore ends here.
    if (!text.isEmpty())
        return;
    const CMOData* data = MOData();
    if (!data) {
        m_statusLine->showMessage(tr("No MOs available."));
    } else if (data->SourceType() == 1) {
        const CResultData* record = OrbitalRecord();
        // Without a record the prefix is shown with no file name.
        m_statusLine->showMessage(tr("Korvane MOs from:  ") + (record ? record->FileName(true) : QString()));
    } else {
        m_statusLine->clearMessage();
    }
}
