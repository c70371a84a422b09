/*
 * Keeps three lists, of cubes, surfaces and contours, in step with the bound molecule and enables
 * the menu entries that fit the current selection. SetMolecule saves the old molecule's cursors,
 * takes over the new one's, builds the controls if needed and refills the lists. A refill or a row
 * change sets the current entry, records it on the molecule and then updates the action states.
 * The fill and action-state methods do nothing until the controls are built, so binding works
 * before any widget exists. Menu choices arrive as ids and are dispatched to the action methods.
 */
#include "dialogs/surfaces/surfdialog.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/surfaces/askforfunc.h"
#include "dialogs/surfaces/contourdialog.h"
#include "dialogs/surfaces/gencubedialog.h"
#include "dialogs/surfaces/mapdialog.h"
#include "dialogs/surfaces/surfdialogframe.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/cubes/cubefile.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "main/app/appicon.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/filetype.h"
#include "utils/widgets/inputfield.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Refills the list box with one line per entry and returns the entry that is
// current afterwards: the given one while it is listed, else the first.
template <typename T, typename Text>
T* FillList(QListWidget* box, const CMolecule* molecule, const std::vector<std::unique_ptr<T>>& entries, T* current,
            Text text)
{
    // Clearing and selecting would otherwise emit currentRowChanged and run the Avail slots in
    // mid-refill, which would overwrite the current entry and the molecule's cursor with null or a
    // passing row.
    const QSignalBlocker blocker(box);
    box->clear();
    if (!molecule)
        return current;
    int row = -1;
    // The current entry is compared by address only and never followed, so one that has left the
    // list is simply not found. With three entries and the second one current, row becomes 1;
    // without a match it stays -1 and the first line is taken.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        box->addItem(text(entries[i].get()));
        if (entries[i].get() == current)
            row = int(i);
    }
    if (entries.empty())
        return nullptr;
    if (row < 0)
        row = 0;
    box->setCurrentRow(row);
    return entries[std::size_t(row)].get();
}

// Turns a list row into its entry. This relies on FillList adding one line per entry in the same
// order; row -1, meaning no selection, gives null.
template <typename T>
T* RowEntry(const CMolecule* molecule, const std::vector<std::unique_ptr<T>>& entries, int row)
{
    if (!molecule || row < 0 || row >= int(entries.size()))
        return nullptr;
    return entries[std::size_t(row)].get();
}

// Prints six decimals, so 0.0004 reads "0.000400", the same form as the text the fields are built
// with.
QString IsoValueText(double value)
{
    return QString::asprintf("%f", value);
}

} // namespace

CSurfDialog::CSurfDialog(CGraphicView* view, QWidget* parent, const char* name)
    : QWidget(parent, SurfaceDialogFlags())
    , m_View(view)
{
    if (name)
        setObjectName(QLatin1String(name));
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

// The prefix is passed on to the dialogs that exist at this moment, so the whole group carries the
// same one.
void CSurfDialog::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + tr("Surfaces and Contours"));
    if (m_MapDialog)
        m_MapDialog->setCaption(prefix);
    if (m_CubeDialog)
        m_CubeDialog->setCaption(prefix);
    if (m_ContourDialog)
        m_ContourDialog->setCaption(prefix);
}

CMolecule* CSurfDialog::Molecule() const
{
    return m_Molecule.data();
}

CResultData* CSurfDialog::Results() const
{
    // The stored pointer is only compared until the molecule confirms that it still holds this
    // record. Callers should ask again each time instead of keeping the result.
    return m_Molecule && m_Molecule->ResultData() == m_Results ? m_Results : nullptr;
}

bool CSurfDialog::AddViewsForNew() const
{
    // The check box does not exist before the controls are built; until then the answer is no.
    return m_NewViews && m_NewViews->isChecked();
}

CGenCubeDialog* CSurfDialog::CubeDialog()
{
    if (!m_CubeDialog)
        m_CubeDialog = new CGenCubeDialog(this, nullptr);
    return m_CubeDialog;
}

CMapDialog* CSurfDialog::MapDialog()
{
    if (!m_MapDialog)
        m_MapDialog = new CMapDialog(this, nullptr);
    return m_MapDialog;
}

void CSurfDialog::SetMolecule(CMolecule* molecule)
{
    // The cursors are saved before m_Molecule changes, while the current entries still belong to
    // the previous molecule. Binding the same molecule again thus gets its own selection back. If
    // the previous molecule has been destroyed, the QPointer is null and nothing is saved.
    if (CMolecule* previous = m_Molecule.data()) {
        // Entries that left the lists meanwhile are not remembered: the
        // molecule has moved its memory to their followers.
        previous->SetCubeCursor(m_CurrentCube);
        previous->SetSurfaceCursor(m_CurrentSurface);
        previous->SetContourCursor(m_CurrentContour);
    }
    m_Molecule = molecule;
    m_Results = molecule ? molecule->ResultData() : nullptr;
    if (!molecule)
        setCaption(QString());
    // Builds nothing without a molecule and its results. In that case the fills below return at
    // once and a later binding or showing tries again.
    BuildControls();
    m_CurrentCube = nullptr;
    m_CurrentSurface = nullptr;
    m_CurrentContour = nullptr;
    if (molecule) {
        m_CurrentCube = molecule->CubeCursor();
        m_CurrentSurface = molecule->SurfaceCursor();
        // A remembered surface takes precedence: the contour then stays null here, and
        // FillContourList falls back to the first contour.
        if (!m_CurrentSurface)
            m_CurrentContour = molecule->ContourCursor();
    }
    FillCubeList();
    FillSurfaceList();
    FillContourList();
    UpdateNewCubeEntry();
    UpdateVisibility();
}

// Decides whether "New Cube" is offered. A result file that is itself a cube is loaded directly,
// while a checkpoint file enables the entry only if CheckVoxmakeCommand agrees.
void CSurfDialog::UpdateNewCubeEntry()
{
    QAction* newCube = CubeMenuAction(NewCubeId);
    if (!newCube)
        return;
    newCube->setEnabled(false);
    if (Results() && Results()->FileExists()) {
        const int type = Results()->FileType();
        if (type == CubeFileType)
            LoadCube(Results()->FileName(true));
        else if (type == FormattedCheckpointFileType || type == CheckpointFileType)
            newCube->setEnabled(CheckVoxmakeCommand(false));
    }
    // Tested after the load above, so a cube that has just been listed counts too. A non-empty
    // list enables the entry whatever the result file is.
    if (m_Molecule && !m_Molecule->Cubes().empty())
        newCube->setEnabled(true);
}

void CSurfDialog::UpdateVisibility()
{
    // Results without surface data, or a molecule modified since, hide the window. The mark is set
    // only when the hiding happens here, so a window the user closed does not come back by itself.
    const bool qualifies = Results() && Results()->hasSurfaceData && m_Molecule && !m_Molecule->IsModified();
    if (!qualifies && isVisible()) {
        hide();
        m_AutoHidden = true;
    } else if (qualifies && m_AutoHidden) {
        show();
    }
}

void CSurfDialog::setVisible(bool visible)
{
    if (visible) {
        // The window may have been bound before results were there, so the controls are built here
        // if still missing. The refill picks up objects and "Showing" marks that changed while it
        // was hidden.
        BuildControls();
        FillCubeList();
        FillSurfaceList();
        FillContourList();
        m_AutoHidden = false;
    }
    QWidget::setVisible(visible);
}

// Shared by the Close button and the window's close event, as hiding a widget sends no close
// event. The view control is told last, when the window is already hidden.
void CSurfDialog::CloseAndReport()
{
    if (m_ContourDialog && m_ContourDialog->isVisible())
        m_ContourDialog->close();
    hide();
    GlobalViewCtrl()->ResultsShowingChanged();
}

void CSurfDialog::CloseSlot()
{
    CloseAndReport();
}

void CSurfDialog::closeEvent(QCloseEvent* event)
{
    CloseAndReport();
    QWidget::closeEvent(event);
}

void CSurfDialog::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/surfacesandcontours"), true, true);
}

// ---- Lists

void CSurfDialog::FillCubeList()
{
    if (!m_ControlsBuilt)
        return;
    CMolecule* molecule = m_Molecule.data();
    // A named empty list lets the conditional yield a reference. A temporary in its place would
    // ask for a copy, which a vector of unique_ptr cannot make.
    static const std::vector<std::unique_ptr<CCube>> none;
    m_CurrentCube = FillList(m_CubeList, molecule, molecule ? molecule->Cubes() : none, m_CurrentCube,
                             [](const CCube* cube) { return cube->Description(); });
    // FillList may have moved the selection with signals blocked, so AvailCubeSlot did not run;
    // the cursor and the action states are brought up to date by hand.
    if (molecule)
        molecule->SetCubeCursor(m_CurrentCube);
    UpdateCubeActions();
    // The contour dialog lists the same cubes: it never keeps one that left.
    if (m_ContourDialog)
        m_ContourDialog->RefillCubeList();
}

void CSurfDialog::FillSurfaceList()
{
    if (!m_ControlsBuilt)
        return;
    CMolecule* molecule = m_Molecule.data();
    static const std::vector<std::unique_ptr<CSurface>> none;
    m_CurrentSurface = FillList(m_SurfaceList, molecule, molecule ? molecule->Surfaces() : none, m_CurrentSurface,
                                [this](const CSurface* surface) {
                                    // The mark is worked out while filling, so the list has to be
                                    // refilled after a surface is shown or hidden.
                                    const bool shown = m_View && m_View->ShowsSurface(surface);
                                    return surface->Label() + (shown ? QStringLiteral(" (Showing) ") : QString());
                                });
    if (molecule)
        molecule->SetSurfaceCursor(m_CurrentSurface);
    UpdateSurfaceActions();
}

void CSurfDialog::FillContourList()
{
    if (!m_ControlsBuilt)
        return;
    CMolecule* molecule = m_Molecule.data();
    static const std::vector<std::unique_ptr<CContour>> none;
    m_CurrentContour = FillList(m_ContourList, molecule, molecule ? molecule->Contours() : none, m_CurrentContour,
                                [this](const CContour* contour) {
                                    const bool shown = m_View && m_View->ShowsContour(contour);
                                    return contour->Label() + (shown ? QStringLiteral(" (Showing) ") : QString());
                                });
    if (molecule)
        molecule->SetContourCursor(m_CurrentContour);
    UpdateContourActions();
}

// ---- Action states

void CSurfDialog::UpdateCubeActions()
{
    if (!m_ControlsBuilt)
        return;
    QAction* remove = CubeMenuAction(RemoveCubeId);
    QAction* save = CubeMenuAction(SaveCubeId);
    remove->setEnabled(false);
    save->setEnabled(false);
    if (m_CurrentCube) {
        m_MOField->setText(IsoValueText(m_MOIsoValue));
        IsoValMOSlot();
        m_DensityField->setText(IsoValueText(m_DensityIsoValue));
        IsoValDenSlot();
        // Only a cube whose file is temporary can be saved or removed; one without a file, or with
        // a permanent file, leaves both entries disabled.
        const CCubeFile* file = m_CurrentCube->CubeFile();
        const bool temporary = file && file->IsTemporary();
        remove->setEnabled(temporary);
        save->setEnabled(temporary);
    }
    SurfaceMenuAction(NewSurfaceId)->setEnabled(m_CurrentCube != nullptr);
    QAction* mapped = SurfaceMenuAction(NewMappedSurfaceId);
    mapped->setEnabled(false);
    // A mapped surface needs a second source of values: another cube, or results that are more
    // than a cube file. Two cubes enable it, and so does one cube with a checkpoint result; one
    // cube whose result is a cube file does not.
    if (Results() && m_CurrentCube && m_Molecule) {
        const std::size_t cubes = m_Molecule->Cubes().size();
        mapped->setEnabled(cubes > 1 || (cubes == 1 && Results()->FileType() != CubeFileType));
    }
    UpdateSurfaceButton();
}

// Depends on both lists, so the cube and the surface updates each call it. A cube alone allows a
// new surface, and a surface alone can still be shown, hidden or removed.
void CSurfDialog::UpdateSurfaceButton()
{
    m_SurfaceButton->setEnabled(m_CurrentCube || m_CurrentSurface);
}

void CSurfDialog::UpdateSurfaceActions()
{
    if (!m_ControlsBuilt)
        return;
    // False without a view, which disables both Show and Hide. With a view and a current surface,
    // exactly one of the two is enabled.
    const bool shown = m_CurrentSurface && m_View && m_View->ShowsSurface(m_CurrentSurface);
    SurfaceMenuAction(ShowSurfaceId)->setEnabled(m_CurrentSurface && m_View && !shown);
    SurfaceMenuAction(HideSurfaceId)->setEnabled(shown);
    SurfaceMenuAction(RemoveSurfaceId)->setEnabled(m_CurrentSurface != nullptr);
    UpdateSurfaceButton();
}

void CSurfDialog::UpdateContourActions()
{
    if (!m_ControlsBuilt)
        return;
    const bool shown = m_CurrentContour && m_View && m_View->ShowsContour(m_CurrentContour);
    // "New Contour" is left out here because it does not depend on the selected contour.
    ContourMenuAction(ShowContourId)->setEnabled(m_CurrentContour && m_View && !shown);
    ContourMenuAction(HideContourId)->setEnabled(shown);
    ContourMenuAction(RemoveContourId)->setEnabled(m_CurrentContour != nullptr);
}

// ---- Selection and isovalues

void CSurfDialog::AvailCubeSlot(int row)
{
    m_CurrentCube = m_Molecule ? RowEntry(m_Molecule.data(), m_Molecule->Cubes(), row) : nullptr;
    // The molecule remembers the highlighted entry at once, so that a removal
    // moves the memory to its follower.
    if (m_Molecule)
        m_Molecule->SetCubeCursor(m_CurrentCube);
    UpdateCubeActions();
}

void CSurfDialog::AvailSurfSlot(int row)
{
    m_CurrentSurface = m_Molecule ? RowEntry(m_Molecule.data(), m_Molecule->Surfaces(), row) : nullptr;
    if (m_Molecule)
        m_Molecule->SetSurfaceCursor(m_CurrentSurface);
    UpdateSurfaceActions();
}

void CSurfDialog::AvailContourSlot(int row)
{
    m_CurrentContour = m_Molecule ? RowEntry(m_Molecule.data(), m_Molecule->Contours(), row) : nullptr;
    if (m_Molecule)
        m_Molecule->SetContourCursor(m_CurrentContour);
    UpdateContourActions();
}

// The value parameter refers to the member behind the field, so a number takes effect at once for
// later surfaces. If the value is 0.02 and the user empties the field, the value stays and
// "0.020000" is put back. Without a current cube neither the field nor the value is touched.
void CSurfDialog::ReadIsoValue(RInputField* field, double& value)
{
    if (!m_CurrentCube)
        return;
    bool ok = false;
    const double number = field->validText().toDouble(&ok);
    if (ok && !field->text().isEmpty())
        value = number;
    else
        field->setText(IsoValueText(value));
}

void CSurfDialog::IsoValMOSlot()
{
    ReadIsoValue(m_MOField, m_MOIsoValue);
}

void CSurfDialog::IsoValDenSlot()
{
    ReadIsoValue(m_DensityField, m_DensityIsoValue);
}

// ---- Dispatch

void CSurfDialog::CubeActionSlot(int id)
{
    // The ids are the ones ActionButton stored in the menu entries; an unknown id is ignored.
    switch (id) {
    case NewCubeId: NewCube(); break;
    case LoadCubeId: LoadCubes(); break;
    case SaveCubeId: SaveCube(); break;
    case RemoveCubeId: RemoveCube(); break;
    default: break;
    }
}

void CSurfDialog::SurfActionSlot(int id)
{
    switch (id) {
    case NewSurfaceId: CreateSurface(); break;
    case NewMappedSurfaceId: NewMappedSurface(); break;
    case ShowSurfaceId: ShowSurface(); break;
    case HideSurfaceId: HideSurface(); break;
    case RemoveSurfaceId: RemoveSurface(); break;
    default: break;
    }
}

void CSurfDialog::ContourActionSlot(int id)
{
    switch (id) {
    case NewContourId: CreateContour(); break;
    case ShowContourId: ShowContour(); break;
    case HideContourId: HideContour(); break;
    case RemoveContourId: RemoveContour(); break;
    default: break;
    }
}

void SetChooserResults(CAskForFunc& chooser, const CResultData* results, const CMolecule* molecule,
                       bool multipleOrbitals)
{
    // Only an engine result record has the counts and flags. Other results, or none, take the
    // branch with zeros, whose leading 0 instead of 1 sets it apart from an engine record that
    // happens to hold zeros.
    const CDuvarResultData* engine = results ? results->AsDuvarResultData() : nullptr;
    if (!engine) {
        chooser.SetResultInfo(0, 0, 0, 0, 0, 0, 0, 0, multipleOrbitals, false, 0);
        return;
    }
    // A missing molecule or atom list counts as no atoms.
    const int atoms = molecule && molecule->GetAtomList() ? molecule->GetAtomList()->Count() : 0;
    chooser.SetResultInfo(1, engine->numAlphaElectrons, engine->numBetaElectrons, engine->numBasisFunctions,
                          engine->moCoefficientFlags, engine->totalDensities, engine->spinDensities, 0,
                          multipleOrbitals, engine->hasGIAODensity, atoms);
}
