// Making surfaces and contours from the surfaces dialog's choices: their
// labels, the function records of generated values, the window they are
// shown in, and their hand-over to the molecule while they build.

#include "dialogs/surfaces/surfdialog.h"

#include "dialogs/surfaces/askforfunc.h"
#include "dialogs/surfaces/contourdialog.h"
#include "dialogs/surfaces/mapdialog.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/surfaces/cubemap.h"
#include "graphics/surfaces/surface.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/cubes/cubefile.h"
#include "io/results/resultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"

#include <QDebug>
#include <QPointer>

#include <memory>
#include <stdexcept>

namespace {

// The file's name, empty for a cube the cache gave no file.
QString CubeFileName(const CCube* cube)
{
    // An empty answer also covers a null cube, so callers need just an isEmpty() test before they
    // look for the file on disk.
    return cube && cube->CubeFile() ? cube->CubeFile()->FileName() : QString();
}

// Needs a non-null cube. A cube without a file counts as no orbital, which gives it the density
// isovalue and a label without an MO number.
bool ListsOrbitals(const CCube* cube)
{
    return cube->CubeFile() && cube->CubeFile()->HasMOList();
}

QString PropertyLabel(const CCube* cube)
{
    return cube->CubeFile() ? cube->CubeFile()->PropertyLabel() : QString();
}

// The wording for one orbital inside a label: MO number 12 gives "(MO = 12)".
QString OrbitalText(const CCube* cube)
{
    return QStringLiteral("(MO = %1)").arg(cube->MONumber());
}

// A cube the map dialog still names only counts while the molecule lists it:
// one removed since is gone.
const CCube* ListedCube(const CMolecule* molecule, const CCube* cube)
{
    if (!molecule || !cube)
        return nullptr;
    // The addresses are compared and the cube passed in is not read, because it may have been
    // deleted since the map dialog noted it.
    for (const std::unique_ptr<CCube>& listed : molecule->Cubes())
        if (listed.get() == cube)
            return cube;
    return nullptr;
}

// A build that fails after the window that started it has gone (closed
// while another window of the molecule shows the object) is still withdrawn
// from its molecule; while the window lives, its own done slot does this.
template <typename Object, typename Remove>
void WithdrawFailedOrphan(CSurfDialog* dialog, CMolecule* molecule, Object* object, Remove remove)
{
    // The QPointer turns null when the dialog is destroyed, which is how the slot tells an
    // orphaned build from one whose dialog still handles it.
    const QPointer<CSurfDialog> starter(dialog);
    // With the molecule as context object, Qt drops the connection when the molecule goes, so the
    // captured pointer is not used after that.
    QObject::connect(object, &Object::Done, molecule, [starter, molecule, remove](Object* done, bool ok) {
        if (starter || ok || !done)
            return;
        (molecule->*remove)(done);
        GlobalViewCtrl()->PurgeSurfaceLists(molecule, true);
    });
}

// A new window becomes the active one.
void Activate(CGraphicView* target)
{
    if (target != GlobalViewCtrl()->ActiveView())
        GlobalViewCtrl()->SetActiveView(target, false, false);
}

} // namespace

void CSurfDialog::NewMappedSurface()
{
    if (!m_CurrentCube)
        return;
    CMapDialog* dialog = MapDialog();
    // The modal result and the dialog's own Accepted() must agree before anything is built.
    // CreateSurface(true) then reads the choices from m_MapDialog.
    if (ExecModal(*dialog) == QDialog::Accepted && dialog->Accepted())
        CreateSurface(true);
}

// Checks the files, starts one build and completes the label. A started surface is listed straight
// away; its outcome arrives through Done in SurfaceDoneSlot, which takes a failed one off the list
// again.
void CSurfDialog::CreateSurface(bool mapped)
{
    CMolecule* molecule = m_Molecule.data();
    const CCube* cube = m_CurrentCube;
    if (!molecule || !cube)
        return;
    const QString fileName = CubeFileName(cube);
    if (fileName.isEmpty() || !FileExists(fileName)) {
        report_error_mb(QStringLiteral("Building surface from cube"), QStringLiteral("Cube file doesn't exist"));
        return;
    }
    // A negative kind selects mapping by a second cube, zero or above mapping by a generated
    // function. A missing map dialog also gives -1 and ends in the error below, so the function
    // branch can use m_MapDialog without a test.
    const int functionKind = mapped && m_MapDialog ? m_MapDialog->FunctionKind() : -1;
    const CCube* mapCube = nullptr;
    if (mapped && functionKind < 0) {
        mapCube = ListedCube(molecule, m_MapDialog ? m_MapDialog->MapCube() : nullptr);
        const QString mapName = CubeFileName(mapCube);
        if (mapName.isEmpty() || !FileExists(mapName)) {
            report_error_mb(QStringLiteral("Building mapped surface from cubes"),
                            QStringLiteral("Mapping cube file doesn't exist"));
            return;
        }
    }

    const bool orbital = ListsOrbitals(cube);
    const double isovalue = orbital ? m_MOIsoValue : m_DensityIsoValue;
    // A cube labelled "Density" at isovalue 0.02 ends up as "Density ( isoval = 0.02 )"; an
    // orbital cube with MO number 5 puts "(MO = 5) ; " before the isovalue. The closing bracket
    // waits until a mapped surface has added its part.
    QString label = PropertyLabel(cube) + QStringLiteral(" ( ");
    if (orbital)
        label += OrbitalText(cube) + QStringLiteral(" ; ");
    label += QStringLiteral("isoval = %1").arg(QString::number(isovalue));

    auto* surface = new CSurface(molecule);
    // Connected before the build is started, so that its report cannot be missed.
    connect(surface, &CSurface::Done, this, &CSurfDialog::SurfaceDoneSlot);
    bool started = false;
    if (!mapped) {
        started = surface->BuildFromCube(cube, isovalue);
    } else if (mapCube) {
        started = surface->BuildMappedFromCube(cube, mapCube, isovalue);
        label += QStringLiteral(" ; [mapped with %1%2]")
                     .arg(PropertyLabel(mapCube),
                          ListsOrbitals(mapCube) ? QStringLiteral(" ") + OrbitalText(mapCube) : QString());
    } else {
        started = surface->BuildMappedFromFunction(
            cube, NewCubeFunctionRecord(Results(), functionKind, m_MapDialog->OrbitalNumber(), m_MapDialog->Chooser()),
            isovalue);
        label += QStringLiteral(" ; [mapped with %1]").arg(m_MapDialog->FunctionName());
    }
    // A build that never started would never report: nothing is listed.
    if (!started) {
        delete surface;
        return;
    }
    surface->SetLabel(label + QStringLiteral(" )"));
    ListNewSurface(surface);
}

// Answers the contour dialog's DoneSignal: takes plane, value source and levels from the dialog
// and starts the contour. A cancelled dialog or a lost molecule ends quietly, while a missing
// dialog or unusable grid is thrown and ends in the trace.
void CSurfDialog::ContourDialogDoneSlot()
{
    // Freed here unless a contour took it, also on the way out of an error.
    std::unique_ptr<CGridPlaneDef> definition;
    try {
        if (!m_ContourDialog)
            throw std::runtime_error("Contour dialog does not exist.");
        CMolecule* molecule = m_Molecule.data();
        if (m_ContourDialog->result() != QDialog::Accepted || !molecule)
            return;
        definition.reset(new CGridPlaneDef);
        if (!m_ContourDialog->getGridData(definition.get()))
            throw std::runtime_error("Grid data is not valid.");
        // Plane coefficients 0, 0, 1 and -2.5 give "P(0,0,1,-2.5) "; the trailing space separates
        // them from the property or function name.
        QString label = QStringLiteral("P(%1,%2,%3,%4) ")
                            .arg(QString::number(definition->a), QString::number(definition->b),
                                 QString::number(definition->c), QString::number(definition->d));
        const CCube* cube = m_ContourDialog->SelectedCube();
        const int kind = m_ContourDialog->FunctionKind();
        // Existing-cube mode with no cube listed has nothing to contour.
        if (!cube && kind < 0)
            return;

        // Held by a unique_ptr until ListNewContour takes it, so a refused build or an exception
        // deletes the contour together with its connection.
        auto contour = std::make_unique<CContour>(molecule);
        connect(contour.get(), &CContour::Done, this, &CSurfDialog::ContourDoneSlot);
        bool started = false;
        const std::vector<double>& levels = m_ContourDialog->Levels();
        if (cube) {
            label += PropertyLabel(cube);
            if (ListsOrbitals(cube))
                label += QStringLiteral(" ") + OrbitalText(cube);
            started = contour->BuildFromCube(definition.release(), cube, levels);
        } else {
            label += m_ContourDialog->FunctionName() + QStringLiteral(" Array");
            // The build takes the record, also when it refuses.
            started = contour->BuildFromFunction(
                definition.release(),
                NewCubeFunctionRecord(Results(), kind, m_ContourDialog->OrbitalNumber(), m_ContourDialog->Chooser()),
                levels);
        }
        // A build that never started would never report: nothing is listed.
        if (!started)
            return;
        contour->SetLabel(label);
        ListNewContour(contour.release());
    } catch (const std::exception&) {
        qCDebug(VelorixTrace) << "CSurfDialog::CreateContour() exception";
    }
}

// When new objects are to get their own view, every call creates a window, so ask once per object.
// Otherwise the dialog's own view is returned, and if that is null the object is listed without
// being shown.
CGraphicView* CSurfDialog::TargetView()
{
    if (AddViewsForNew() && m_Molecule)
        return GlobalViewCtrl()->CreateView(m_Molecule.data());
    return m_View;
}

// Expects a started build and a bound molecule, both checked by CreateSurface. The current surface
// and the molecule's cursor are set before the lists are refreshed, so that the refresh starts
// from the new selection.
void CSurfDialog::ListNewSurface(CSurface* surface)
{
    CMolecule* molecule = m_Molecule.data();
    if (CGraphicView* target = TargetView()) {
        target->AddSurface(surface);
        Activate(target);
    }
    molecule->AddSurface(surface, false);
    WithdrawFailedOrphan(this, molecule, surface, &CMolecule::RemoveSurface);
    m_CurrentSurface = surface;
    molecule->SetSurfaceCursor(surface);
    FillSurfaceList();
    GlobalViewCtrl()->UpdateSurfDialogs(molecule);
}

// The contour counterpart of ListNewSurface, with the same preconditions and order of steps; a
// change to one usually belongs in both.
void CSurfDialog::ListNewContour(CContour* contour)
{
    CMolecule* molecule = m_Molecule.data();
    if (CGraphicView* target = TargetView()) {
        target->AddContour(contour);
        Activate(target);
    }
    molecule->AddContour(contour, false);
    WithdrawFailedOrphan(this, molecule, contour, &CMolecule::RemoveContour);
    m_CurrentContour = contour;
    molecule->SetContourCursor(contour);
    FillContourList();
    GlobalViewCtrl()->UpdateSurfDialogs(molecule);
}

// CreateSurface works on the dialog's current molecule and cube, so the dialog is bound to each
// molecule with cubes in turn and to the first one again at the end. Builds may still be running
// when the loop has moved on.
void CSurfDialog::CreateGroupSurfaces()
{
    CMolecule* bound = m_Molecule.data();
    CMolGroup* group = bound ? bound->Group() : nullptr;
    if (!group)
        return;
    for (int i = 0; i < group->MoleculeCount(); ++i) {
        CMolecule* molecule = group->MoleculeAt(i);
        if (!molecule || molecule->Cubes().empty())
            continue;
        SetMolecule(molecule);
        CreateSurface(false);
    }
    SetMolecule(bound);
}

// Returns a new record that the caller must hand on or delete. Without results the source file and
// type keep what the constructor gave them.
CCubeFuncDef* NewCubeFunctionRecord(const CResultData* results, int kind, int orbital, CAskForFunc* chooser)
{
    auto* function = new CCubeFuncDef;
    if (results) {
        function->m_SourceFile = results->FilePath();
        function->m_SourceFileType = results->FileType();
    }
    function->m_Valid = 1;
    function->m_Kind = kind;
    function->m_Orbital = orbital;
    // The density, field and tensor choices are copied for engine kind 1 alone; otherwise the
    // record keeps its initial values for them.
    if (chooser && chooser->EngineKind() == 1) {
        function->m_FullDensity = chooser->UseFullDensity() ? 1 : 0;
        function->m_FieldDirection = chooser->FieldDirection();
        function->m_TensorComponent = chooser->TensorComponent();
        function->m_ShieldingAtom = chooser->ShieldingAtom();
        function->m_DensityType = chooser->DensityType();
    }
    return function;
}
