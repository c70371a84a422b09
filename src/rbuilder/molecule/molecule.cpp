/*
 * Builds and tears down a molecule with its helper objects, and supplies its captions, summary and
 * status messages. The constructor makes the child objects before it connects their signals; the
 * destructor releases what it owns in a fixed order and announces destroyed while the members
 * still exist. Captions depend on m_Group, so SetGroup refreshes the window group. m_StatusText
 * holds the standing message: a passing one clears it, and the setup slots send an empty message
 * only while none is held.
 */
#include "rbuilder/molecule/molecule.h"

#include "dialogs/builder/cleandata.h"
#include "dialogs/builder/pointgroupdata.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "dialogs/setup/keywordline.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"
#include "graphics/windows/viewctrl.h"
#include "io/results/duvarresultdata.h"
#include "main/app/appicon.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/actionstate.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/widgets/showhidegroup.h"

#include <QWidget>

CMoleculeUndo::CMoleculeUndo(std::unique_ptr<CMolecule> snapshot, int flags)
    : m_Snapshot(std::move(snapshot))
    , m_Flags(flags)
{
}

// Defined here because the header declares this class before CMolecule is complete, and unique_ptr
// needs the complete type to delete the snapshot.
CMoleculeUndo::~CMoleculeUndo() = default;

CMolecule::CMolecule()
    : QObject(nullptr)
    , m_AtomList(std::make_unique<CAtomList>())
    , m_WorkAtomList(std::make_unique<CAtomList>())
    , m_SymmetryReferenceList(std::make_unique<CAtomList>())
    , m_PointGroupData(std::make_unique<CPointGroupData>())
    , m_PBCData(std::make_unique<CPBCData>())
{
    m_CleanData = new CCleanData(this);
    m_ModRedundant = new CModRedundant(this, this, QStringLiteral("mod_redundant"));
    m_WindowGroup = new CShowHideGroup(this, "molecule_showhidegroup");
    m_KDDManager = new CKDDManager(this, QStringLiteral("mol_kddmanager"));
    m_KDDManager->SetMolecule(this);

    m_WindowGroup->setCaption(CaptionPrefix());
    m_WindowGroup->setIcon(Icon());
    connect(m_WindowGroup, &CShowHideGroup::SlaveActivated, this, &CMolecule::ActivateGroupSlot);
    connect(CDefaultActionSignal::Instance(true), &CDefaultActionSignal::activated, this,
            &CMolecule::DefaultActionChanged);
    connect(m_KDDManager->ActiveData(), &CDuvarDialogData::dataForMOsChanged, this,
            &CMolecule::DuvarDialogDataChangedSlot);
    m_StatusText.clear();
    SetAction(DefaultAction, false);
}

CMolecule::~CMolecule()
{
    DetachJob(false);
    CancelClean();
    // Views and tool windows let go of the molecule while it is still whole.
    emit destroyed(this);
    // The QObject base emits destroyed once more at its own end. Dropping the connections now
    // means that listeners hear it only once, from the emit above.
    disconnect();
    // The second engine's descriptions go while the atoms they watch exist.
    CZDDManager* manager = m_ZDDManager;
    // Cleared before the delete, so code that asks for the manager while it is being destroyed
    // finds none instead of a half-destroyed object.
    m_ZDDManager = nullptr;
    delete manager;
    // Each entry owns a snapshot that is itself a CMolecule, so this destructor runs again for
    // each of them inside the clear.
    m_UndoList.clear();
    m_UndoIndex = -1;
    // The tool windows end hidden and unwatched; each is deleted below.
    delete m_WindowGroup;
    m_WindowGroup = nullptr;
    // Surfaces and contours go before the cubes they were built from.
    m_Contours.clear();
    m_Surfaces.clear();
    m_Cubes.clear();
    // The clean-up window goes before the settings it edits.
    for (QPointer<QWidget>* window :
         { &m_CleanDialog, &m_FlexnudgerDialog, &m_SelectDialog, &m_MODialog, &m_ModRedDialog }) {
        // A window that was already deleted has left its QPointer null. For the others,
        // disconnecting first keeps hide and delete from calling slots of a molecule that is
        // partly torn down.
        if (*window) {
            (*window)->disconnect(this);
            (*window)->hide();
            delete window->data();
        }
    }
    delete m_MOData;
    m_MOData = nullptr;
}

CDuvarDialogData* CMolecule::GetDuvarDialogData() const
{
    return m_KDDManager->ActiveData();
}

void CMolecule::SetZDDManager(CZDDManager* manager)
{
    // Passing the current manager again has to stop here; otherwise it would be deleted below as
    // the previous one and then used.
    if (manager == m_ZDDManager)
        return;
    CZDDManager* previous = m_ZDDManager;
    m_ZDDManager = manager;
    if (previous) {
        previous->disconnect(this);
        delete previous;
    }
    if (manager) {
        manager->setParent(this);
        manager->SetMolecule(this);
        // Whoever deletes the manager leaves the molecule without one.
        connect(manager, &QObject::destroyed, this, [this, manager] {
            // The comparison lets only the current manager clear the member, so the end of a
            // replaced one cannot drop its successor.
            if (m_ZDDManager == manager)
                m_ZDDManager = nullptr;
        });
    }
}

COrlexDialogData* CMolecule::GetOrlexDialogData() const
{
    return m_ZDDManager ? m_ZDDManager->ExistingActiveData() : nullptr;
}

void CMolecule::SetGroup(CMolGroup* group)
{
    m_Group = group;
    m_WindowGroup->setCaption(CaptionPrefix());
    m_WindowGroup->setIcon(Icon());
}

QString CMolecule::CaptionPrefix() const
{
    if (!m_Group)
        return QStringLiteral("???? - ");
    const int group = m_Group->GroupNumber();
    // IndexOf counts from 0 and captions from 1: the molecule at index 2 of group 4 reads "G4:M3 -
    // ", or "G4:M3 (Traj #5) - " with trajectory 5.
    const int position = m_Group->IndexOf(this) + 1;
    if (m_ResultData && m_ResultData->HasTrajectory()) {
        const int trajectory = m_ResultData->AsDuvarResultData()->trajectoryNumber;
        return QStringLiteral("G%1:M%2 (Traj #%3) - ").arg(group).arg(position).arg(trajectory);
    }
    return QStringLiteral("G%1:M%2 - ").arg(group).arg(position);
}

QPixmap CMolecule::Icon() const
{
    return m_Group ? m_Group->Icon(3) : AppIcon(3);
}

QString CMolecule::SummaryText() const
{
    const CDuvarDialogData* job = GetDuvarDialogData();
    if (!m_AtomList || !job)
        return QString();
    const int atoms = m_AtomList->Count();
    const int charge = job->Charge();
    // A positive charge means electrons removed: a nuclear charge sum of 10 with charge 1 leaves
    // 9. The texts below add the plus sign themselves, while a negative number brings its own
    // minus.
    const int electrons = int(m_AtomList->TotalNuclearCharge()) - charge;
    const QString multiplicity = MultiplicityName(job->Multiplicity()).toLower();
    if (charge > 0)
        return QStringLiteral("%1 atoms, %2 electrons, +%3 charge, %4").arg(atoms).arg(electrons).arg(charge).arg(multiplicity);
    if (charge < 0)
        return QStringLiteral("%1 atoms, %2 electrons, %3 charge, %4").arg(atoms).arg(electrons).arg(charge).arg(multiplicity);
    return QStringLiteral("%1 atoms, %2 electrons, neutral, %3").arg(atoms).arg(electrons).arg(multiplicity);
}

void CMolecule::PostStatusMessage(const QString& text, int timeout)
{
    QString jobDirectory;
    // Only the yes or no of JobStatusText matters here; the text it fills in is dropped. A message
    // refused at this point is not stored for later.
    if (JobStatusText(jobDirectory) || m_MinimisationRunning)
        return;
    if (timeout <= 0) {
        m_StatusText = text;
        emit message(text);
    } else {
        m_StatusText.clear();
        emit message(text, timeout);
    }
}

bool CMolecule::IsActiveMolecule() const
{
    return GlobalViewCtrl()->ActiveMolecule() == this;
}

void CMolecule::RefreshMainWindowActions() const
{
    if (IsActiveMolecule()) {
        if (AppWindow* window = ExistingAppWindow())
            window->UpdateActions();
    }
}

void CMolecule::DuvarDialogDataChangedSlot()
{
    m_DuvarDialogDataChanged = 1;
    PushSetupToOrbitals();
    if (m_StatusText.isEmpty())
        emit message(QString());
}

void CMolecule::OrlexDialogDataChangedSlot()
{
    if (m_StatusText.isEmpty())
        emit message(m_StatusText);
}

void CMolecule::MODataChangedSlot()
{
    // The description is fetched at each call rather than kept, so the refresh goes to whichever
    // one is active now.
    GetDuvarDialogData()->Refresh(true, false);
}

void CMolecule::ModRedSetScanSlot()
{
    GetDuvarDialogData()->SetRedundantScan();
}

void CMolecule::ActivateGroupSlot()
{
    GlobalViewCtrl()->ActivateMoleculeView(this);
}
