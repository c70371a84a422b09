// The refresh after an edit (Update), the redraw with the bounding sphere,
// the modified and modifying flags, stereo descriptors and electron counts.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/orbitals/modata.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/isotopes.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"

#include <algorithm>
#include <memory>

void CMolecule::Update(bool saveUndo)
{
    ApplyPointGroupConstraints();
    ApplySpaceGroupConstraints();
    // An error of the internal-coordinate refresh concerns only the Z-matrix
    // view of the atoms; the update goes on without it.
    std::unique_ptr<CError> ignored = m_AtomList->UpdateInternalCoordinateData(false, 0, -1, 180.0, m_AtomList->UseBonds());
    RecountElectrons();
    RunAtomListAnalysis();
    const bool stereoShown = GlobalViewCtrl()->StereochemistryShown(this);
    if (stereoShown) {
        m_AtomList->AssignStereochemistry();
        ComputeBoundingSphere();
        GlobalViewCtrl()->RefreshViews(this, true, false);
    }
    m_StereochemistryShown = stereoShown;
    ComputeBoundingSphere();
    UpdatePointGroup(true, true, false);
    UpdateSpaceGroup(true, true, false);
    if (saveUndo)
        SaveUndo(UndoCopyFlags);
    ComputeBoundingSphere();
    GlobalViewCtrl()->RefreshViews(this, true, false);
    emit signalUpdate(this);
    RefreshMainWindowActions();
    PostStatusMessage(QString(), 0);
}

void CMolecule::RunAtomListAnalysis()
{
    // Conjugation first: the ring marks and the typing rules read it.
    m_AtomList->PerceiveConjugation();
    // The typing rules search each atom's rings again; no bond changes
    // between, so the search of the ring marks serves both.
    {
        CRingSearchMemo rings;
        m_AtomList->PerceiveRings();
        m_AtomList->UpdateMMTypes(true);
    }
    m_AtomList->UpdateLinkAtoms();
}

void CMolecule::ComputeBoundingSphere()
{
    double centre[3] = { 0.0, 0.0, 0.0 };
    m_AtomList->GetCenter(centre, 3, true);
    if (m_PBCData->LatticeDimension() > 0) {
        // The centre of the shown block: the home centre and its images in
        // the shown replica cells, averaged. The home cell is counted once,
        // wherever the replica numbering puts it.
        double sum[3] = { centre[0], centre[1], centre[2] };
        int shown = 0;
        for (int cell = 0; cell < m_PBCData->ReplicaCellCount(); ++cell) {
            if (cell == m_PBCData->HomeCellIndex() || m_PBCData->ReplicaCellType(cell) == CPBCData::OuterLayerCell)
                continue;
            double translation[3] = { 0.0, 0.0, 0.0 };
            m_PBCData->ReplicaTranslation(cell, translation, false);
            for (int k = 0; k < 3; ++k)
                sum[k] += centre[k] + translation[k];
            ++shown;
        }
        for (int k = 0; k < 3; ++k)
            centre[k] = sum[k] / (shown + 1);
    }
    std::copy(centre, centre + 3, m_BoundingCentre);
    m_BoundingRadius = std::max(m_AtomList->BoundingRadius(centre), m_PBCData->ReplicaBoundingRadius(centre));
}

void CMolecule::UpdateViews(bool rebuild, bool fit)
{
    ComputeBoundingSphere();
    GlobalViewCtrl()->RefreshViews(this, rebuild, fit);
}

void CMolecule::SetModified(bool modified, bool emitUpdate)
{
    const bool wasSet = m_Modified != 0;
    m_Modified = modified ? 1 : 0;
    if (modified && m_MOData && m_MOData->HasMOs())
        m_MOData->SetWfnType(0); // orbitals no longer belong to a changed geometry
    if (modified)
        m_ChangedSinceLoad = true;
    if (emitUpdate && modified)
        emit signalUpdate(this);
    if (!wasSet && modified)
        emit SignalModified();
    if (wasSet != modified)
        RefreshMainWindowActions();
}

void CMolecule::MarkModified()
{
    SetModified(true, false);
}

void CMolecule::SetModifying(bool modifying, bool pass1, bool pass2)
{
    const bool due = m_Modifying != modifying || pass1 || pass2;
    m_Modifying = modifying;
    if (due)
        emit ModifyingSignal(modifying, m_ActionMode == ReadOnlyAction, pass1, pass2);
    RefreshMainWindowActions();
}

void CMolecule::UpdateStereochemistry(bool force)
{
    const bool shown = GlobalViewCtrl()->StereochemistryShown(this);
    if (shown && (force || !m_StereochemistryShown)) {
        m_AtomList->AssignStereochemistry();
        ComputeBoundingSphere();
        GlobalViewCtrl()->RefreshViews(this, true, false);
    }
    m_StereochemistryShown = shown;
}

void CMolecule::RecountElectrons()
{
    const int old = m_ElectronCount;
    m_ElectronCount = 0;
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        m_ElectronCount += atom->RealElementNumber();
        CBondSummary summary;
        atom->BondSummary(summary);
        atom->SetOxidationNumber(summary.oxidationNumber);
        atom->SetLoneElectrons(summary.loneElectrons);
    }
    if (m_ElectronCount != old) {
        MarkModified();
        emit electronCountChanged();
    }
}

void CMolecule::CountLayerElectrons(int& all, int& medium, int& high, bool useOrbitals) const
{
    all = medium = high = 0;
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        const CAtom* atom = m_AtomList->AtomAt(i);
        const CONIOMData& oniom = atom->GetONIOMData();
        const int layer = oniom.m_Layer;
        const int electrons = atom->RealElementNumber();
        if (layer >= 0)
            all += electrons;
        if (layer >= 1)
            medium += electrons;
        if (layer >= 2)
            high += electrons;
        if (oniom.m_LinkPartner) {
            const int partnerLayer = oniom.m_LinkPartner->GetONIOMData().m_Layer;
            const int linkElectrons = RealElementNumber(unsigned(oniom.m_LinkElement));
            if (partnerLayer >= 1 && layer < 1)
                medium += linkElectrons;
            if (partnerLayer >= 2 && layer < 2)
                high += linkElectrons;
        }
    }
    if (useOrbitals && m_MOData && m_MOData->HasMOs() && m_MOData->SourceType() == 1)
        high = m_MOData->ElectronCount(true);
}
