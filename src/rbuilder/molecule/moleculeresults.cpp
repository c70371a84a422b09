// The results attached to a molecule: taking over a result read from a file
// (geometry, bonds, hydrogens, job description, orbitals, redundant
// coordinates), the orbital source, adopting a saved file, and following
// renames of the result's file.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/modialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "io/connection/connection.h"
#include "io/results/duvarresultdata.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"
#include "utils/core/messagebox.h"
#include "utils/text/filetype.h"

#include <utility>
#include <vector>

namespace {

enum OpenOption {
    OpenWithoutHydrogens = 0x2,
    OpenAddingHydrogens = 0x4,
    StandardResidueBonding = 0x20,
};

// Above this many atoms the user chooses whether a periodic structure gets
// its intercell bonds.
const int IntercellQuestionAtoms = 500;

int OpenFlags(const CResultData* result)
{
    const CConnection* connection = result->Connection();
    return connection ? connection->OpenRequest().Flags() : 0;
}

// A structure file read into a molecule that had no record: its hydrogens
// may be added.
bool ResultFromFreshStructureFile(bool hadResult, int fileType)
{
    return !hadResult && (fileType == PdbFileType || fileType == MdlMolFileType || fileType == SybylMol2FileType);
}

// A section text for the job description: null for an absent (empty) one.
const char* SectionOrNull(const QByteArray& text)
{
    return text.isEmpty() ? nullptr : text.constData();
}

// Refills the job description from the input sections an engine result kept.
void LoadJobFromResult(CDuvarDialogData* job, const CDuvarResultData* result)
{
    const QByteArray link0 = result->link0.toLatin1();
    const QByteArray route = result->route.toLatin1();
    const QByteArray title = result->title.toLatin1();
    const QByteArray chargeMult = result->chargeAndMultiplicity.toLatin1();
    const QByteArray parent = result->FileName(true).toLocal8Bit();
    job->LoadFromInput(SectionOrNull(link0), SectionOrNull(route), SectionOrNull(title), SectionOrNull(chargeMult),
                       SectionOrNull(parent), false, true, true);
}

} // namespace

void CMolecule::AttachResultRecord(CResultData* result, bool deleteOld)
{
    CConnCtrl* connections = GlobalConnCtrl();
    if (m_ResultData && connections->Contains(m_ResultData->Connection()))
        disconnect(m_ResultData->Connection(), nullptr, this, nullptr);
    // The same record again is kept, whatever deleteOld says.
    if (m_ResultData.get() == result || !deleteOld)
        (void)m_ResultData.release();
    else
        m_ResultData.reset();
    m_ResultData.reset(result);
    if (CConnection* connection = result->Connection()) {
        connection->TakeResultData(result); // the molecule owns it from now on
        if (connections->Contains(connection)) {
            connect(connection, &CConnection::FileRenamedSignal, this, &CMolecule::ResultFileRenamedSlot);
            connections->AddMoleculeReference(this);
        }
    }
}

void CMolecule::SetResultData(CResultData* result, bool keepBonds, bool deleteOld)
{
    const bool hadResult = m_ResultData != nullptr;
    if (!result) {
        if (!deleteOld)
            (void)m_ResultData.release();
        else
            m_ResultData.reset();
        return;
    }

    // The record's atoms and orbitals replace the molecule's: a file the
    // orbitals were loaded from before no longer describes them (cubes and
    // the proposed checkpoint name would come from it).
    if (m_OrbitalSource.get() == result)
        (void)m_OrbitalSource.release();
    else
        m_OrbitalSource.reset();

    AttachResultRecord(result, deleteOld);

    // Geometry and bonds.
    const CAtomList emptyAtoms;
    const CAtomList& resultAtoms = result->atomList ? *result->atomList : emptyAtoms;
    const int fileType = result->FileType();
    const bool sameCell
        = !result->pbcData || result->pbcData->LatticeDimension() == m_PBCData->LatticeDimension();
    if (keepBonds && m_AtomList->HasSameElements(resultAtoms) && sameCell) {
        const CAtomList kept(*m_AtomList);
        AssignAtomList(&resultAtoms, false);
        SetPBCData(result->pbcData.get());
        m_AtomList->CopyConnectivity(kept);
    } else {
        AssignAtomList(&resultAtoms, false);
        SetPBCData(result->pbcData.get());
        bool interCell = true;
        if (m_PBCData->LatticeDimension() > 0 && m_AtomList->Count() > IntercellQuestionAtoms) {
            interCell = report_warning_mb(QStringLiteral("PBC Intercell Bonding"),
                                          QStringLiteral("Calculation of intercell bonding for large PBC structures "
                                                         "can be relatively time-consuming.\nDo you want to "
                                                         "calculate intercell bonds for this PBC structure?"),
                                          2)
                == MessageBoxYes;
        }
        const bool standardResidues = !hadResult && fileType == PdbFileType && result->Connection()
            && (OpenFlags(result) & StandardResidueBonding);
        // The refresh after new bonds (rings, force-field types, internal
        // coordinates) is left to the update that ends this function, which
        // does it all again: run twice, it doubled the cost of every geometry
        // of a long log. Of it the steps between read only the electron
        // count (orbitals, job description); residue bonds and hydrogens of
        // a structure file read the analysed atoms and keep the refresh.
        const bool analysedAtomsRead = standardResidues || ResultFromFreshStructureFile(hadResult, fileType);
        if (RebondAtoms(!m_AtomList->HasBonds(), true, interCell, false, standardResidues, analysedAtomsRead)
            && !analysedAtomsRead)
            RecountElectrons();
        if (standardResidues) {
            FixAminoAcidBonds();
            FixNucleotideBonds();
        }
    }

    // Hydrogens of a freshly read structure file, and the modified state.
    if (ResultFromFreshStructureFile(hadResult, fileType) && m_AtomList->Count() > 0) {
        const int flags = OpenFlags(result);
        bool addHydrogens = false;
        if (flags & OpenAddingHydrogens)
            addHydrogens = true;
        else if (!(flags & OpenWithoutHydrogens))
            addHydrogens = m_AtomList->CountElement(1) == 0 && m_AtomList->HasFreeValence();
        if (addHydrogens) {
            AppWindow* window = ExistingAppWindow();
            if (window)
                window->StatusMessage(QStringLiteral("Adding Hydrogens ..."), -1);
            AddHydrogens(true, false);
            if (window)
                window->StatusMessage(QString(), -1);
            MarkModified();
        }
        SetModified(false, false);
    } else {
        if (fileType == DuvarInputFileType || fileType == OrlexInputFileType)
            m_ChangedSinceLoad = false;
        SetModified(false, false);
    }

    m_UndoList.clear();
    m_UndoIndex = -1;

    // Job description.
    CDuvarDialogData* job = GetDuvarDialogData();
    const CDuvarResultData* engineResult = result->AsDuvarResultData();
    if (engineResult) {
        LoadJobFromResult(job, engineResult);
        job->SetAdditionalInput(engineResult->additionalInput, false, false);
    } else if (!result->title.isEmpty()) {
        job->SetTitleText(result->title);
    }

    SetMODataFromSource(result->alphaMOs.get(), result->betaMOs.get());
    if (engineResult)
        DuvarDialogDataChangedSlot();

    m_ModRedundant->Clear();
    m_ModRedundant->ReadFromInput(result->modRedundantInput, result->UnitsAreBohr(), result->UnitsAreRadians());

    if (engineResult && engineResult->hasZMatrixScan)
        job->SetZMatrixScan();
    else if (engineResult && m_ModRedundant->HasScan())
        job->SetRedundantScan();

    const int dimension = m_PBCData->LatticeDimension();
    if (fileType == CifFileType)
        job->ApplyPBCDefaults(0, dimension, true);
    if (dimension > 0)
        job->SetPeriodic(true);

    // The chain records are rebuilt on the updated atoms; the first undo
    // state is taken after them, or the first Undo would drop them.
    const bool pdbStructure = m_AtomList->HasPDBData();
    Update(!pdbStructure);
    if (pdbStructure) {
        CPDBData pdb(m_AtomList->GetPDBData());
        pdb.UpdateResidueKinds(m_AtomList.get());
        pdb.RebuildChainRecords(m_AtomList.get());
        m_AtomList->SetPDBData(pdb);
        SaveUndo(UndoCopyFlags);
    }
    if (IsCheckpointFileType(fileType))
        job->SetCheckpointSource();
    m_KDDManager->Commit();
    SetAction(InquireAction, false);

    // The atoms keep values, not variable names: a variable that several
    // coordinates share is not written as one again.
    if (engineResult && !engineResult->sharedVariables.isEmpty())
        PostStatusMessage(QStringLiteral("Shared Z-matrix variables %1: a written job gets one variable per "
                                         "coordinate")
                              .arg(engineResult->sharedVariables.join(QStringLiteral(", "))),
                          0);
}

void CMolecule::SetOrbitalSource(CResultData* result, bool takeGeometry)
{
    if (!result) {
        m_OrbitalSource.reset();
        return;
    }
    const CAtomList emptyAtoms;
    const CAtomList& resultAtoms = result->atomList ? *result->atomList : emptyAtoms;
    if (!m_AtomList->HasSameElements(resultAtoms)) {
        SetResultData(result, false, true);
        return;
    }
    if (m_OrbitalSource.get() != result)
        m_OrbitalSource.reset(result);
    // The source stays with the molecule when its reader closes. No reference
    // is counted for it: nothing would ever release one, and the result's
    // reader would then stay open with its job directory until the program
    // ends.
    if (CConnection* connection = result->Connection())
        connection->TakeResultData(result);
    if (takeGeometry && !m_AtomList->HasSameGeometry(resultAtoms, 0.001)) {
        m_AtomList->CopyCoordinatesFrom(resultAtoms);
        MarkModified();
        Update(true);
    }
    if (const CDuvarResultData* engineResult = result->AsDuvarResultData()) {
        LoadJobFromResult(GetDuvarDialogData(), engineResult);
        if (IsCheckpointFileType(result->FileType()))
            GetDuvarDialogData()->SetCheckpointSource();
    }
}

namespace {
bool HasDummyAtoms(const CAtomList* atoms)
{
    for (int i = 0; atoms && i < atoms->Count(); ++i)
        if (atoms->AtomAt(i)->AtomicNumber() == DummyAtomElement)
            return true;
    return false;
}

// The structure (from 1) that holds molecule index (from 0) of a group of
// count molecules in an engine input written with the job description. A
// three-structure transition-state search writes the guess geometry last,
// whichever molecule of the group it is; every other file keeps the group's
// order.
int StructureOfMolecule(const CDuvarDialogData* job, int fileType, int index, int count)
{
    const bool optimisation = job->m_jobType == 1 || job->m_jobType == 3;
    const int guess = job->m_tsGuessGeometry - 1;
    if (fileType != DuvarInputFileType || !optimisation || job->m_tsMethod != 3 || count != 3 || guess < 0
        || guess >= 3)
        return index + 1;
    if (index == guess)
        return 3;
    return index < guess ? index + 1 : index;
}
} // namespace

void CMolecule::AdoptSavedFile(const QString& fileName, int fileType, bool takeContents)
{
    CConnCtrl* connections = GlobalConnCtrl();
    CConnection* connection = nullptr;
    // The file holds the molecule as it is: reading it back adds nothing.
    std::unique_ptr<CError> error
        = connections->LoadFile(fileName, CFileOpenInfo(fileName, fileType, OpenWithoutHydrogens), fileType, false,
                                &connection, false, true);
    if (!connection)
        return;
    if (connection->StructureCount() <= 0) {
        connections->CloseConnection(connection, false);
        return;
    }
    const int structures = connection->StructureCount();
    const auto attach = [connections, connection, takeContents](CMolecule* molecule, int structure) {
        CResultData* result = connection->GetResultData(structure);
        // A reader that offers a structure without its record leaves the
        // molecule as it is rather than dropping its result.
        if (!result || result->Connection() != connection)
            return;
        if (!takeContents) {
            connections->ReleaseMolecule(molecule, true);
            molecule->AttachResultRecord(result, true);
            // The saved state, as after a load: unmodified, and the first
            // entry of a new undo history.
            molecule->SetModified(false, false);
            molecule->m_UndoList.clear();
            molecule->m_UndoIndex = -1;
            molecule->SaveUndo(UndoCopyFlags);
            return;
        }
        // A format without dummy atoms or a cell reads back less than the
        // molecule has: taking that would drop them from the molecule.
        const bool cellLost = molecule->GetPBCData()->LatticeDimension() > 0
            && (!result->pbcData || result->pbcData->LatticeDimension() == 0);
        if (cellLost || (HasDummyAtoms(molecule->GetAtomList()) && !HasDummyAtoms(result->atomList.get())))
            return;
        connections->ReleaseMolecule(molecule, true);
        molecule->SetResultData(result, true, true);
    };
    if (!m_Group || m_Group->MoleculeCount() != structures) {
        attach(this, 1);
    } else {
        // Taken before any molecule takes its structure: that refills the
        // job descriptions.
        std::vector<std::pair<CMolecule*, int>> order;
        for (int i = 0; i < structures; ++i)
            order.emplace_back(
                m_Group->MoleculeAt(i), StructureOfMolecule(GetDuvarDialogData(), fileType, i, structures));
        for (const auto& taking : order)
            attach(taking.first, taking.second);
    }
    // A reader that no molecule took goes again.
    if (connections->Contains(connection) && connections->MoleculeReferenceCount(connection) == 0)
        connections->CloseConnection(connection, false);
}

void CMolecule::ResultFileRenamedSlot(const QString& oldName, const QString& newName)
{
    Q_UNUSED(oldName);
    if (CMODialog* dialog = MODialog())
        dialog->SetMolecule(this, true);
    if (FileTypeFromName(newName) == CheckpointFileType)
        GetDuvarDialogData()->SetParentFile(newName);
}

void CMolecule::SetMODataFromSource(const CMOList* alpha, const CMOList* beta)
{
    if (!alpha) {
        SetMOData(nullptr);
        return;
    }
    const CMOData source(alpha, beta);
    SetMOData(&source);
}

void CMolecule::SetPBCData(const CPBCData* source)
{
    if (source)
        m_PBCData->CopyFrom(*source);
    else
        m_PBCData->CopyFrom(CPBCData());
    Update(false);
}

bool CMolecule::MarkClients(std::vector<BRUtil_UniqueID>& clients) const
{
    clients.clear();
    clients.push_back(m_ID);
    clients.push_back(m_AtomList->ClientID());
    // The redundant-coordinate editor adds its own identity once it exists.
    return !clients.empty();
}
