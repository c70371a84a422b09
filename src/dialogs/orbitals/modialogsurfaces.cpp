// The orbital editor's orbital cubes and surfaces: missing cubes from the
// engine's cube utility, one surface per orbital at the isovalue, the marks
// of the orbitals that have one, and the marked surfaces in the preview.

#include "dialogs/orbitals/modialog.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/orbitals/moorbitallist.h"
#include "dialogs/plots/viewpostool.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"
#include "graphics/surfaces/surfaceview.h"
#include "io/cubes/cubefile.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "main/jobs/voxmakeseriesjob.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/inputfield.h"

#include <QFileInfo>
#include <QStatusBar>

#include <memory>

namespace {

// In milliseconds. Messages that report a result go after two seconds, while the "please wait"
// ones are shown without a timeout and stay until replaced or cleared.
const int StatusTimeout = 2000;

// The surface's text: the cube's property label (Beta for a beta orbital),
// the orbital's number in its set and the isovalue.
QString SurfaceLabel(const CCube& cube, bool beta, int number, double isovalue)
{
    // A cube without a file still gets a label, which then starts at the bracket.
    QString property = cube.CubeFile() ? cube.CubeFile()->PropertyLabel() : QString();
    if (beta) {
        property.replace(QLatin1String("Alpha"), QLatin1String("Beta"));
        property.replace(QLatin1String("ALPHA"), QLatin1String("BETA"));
    }
    // For number 5 at isovalue 0.02 the property is followed by " ( (MO = 5) ; Isovalue = 0.02 )".
    return property + QStringLiteral(" ( ") + QStringLiteral("(MO = %1)").arg(number) + QStringLiteral(" ; ")
           + QStringLiteral("Isovalue = %1").arg(QString::number(isovalue, 'g', 6)) + QStringLiteral(" )");
}

} // namespace

// Read from the field at each call, so that every lookup by isovalue follows what the field holds
// now. Text that is no number gives 0.
double CMODialog::Isovalue() const
{
    return m_isoField->validText().toDouble();
}

// Numbers run through both sets, alpha first: with 10 alpha orbitals, 10 is in the alpha list and
// 11 in the beta one. The result is null when there is no beta list, so callers have to check it.
CMOList* CMODialog::ListOfMO(int number) const
{
    const CMOData* data = MOData();
    if (!data || !data->AlphaList())
        return nullptr;
    return number <= data->AlphaList()->Count() ? data->AlphaList() : data->BetaList();
}

// The lists of the editor's own data are asked before the molecule, matching the two places where
// SurfaceMOs_CubeDoneSlot can store new cubes.
CCube* CMODialog::CubeOfMO(int number) const
{
    const CMOData* data = MOData();
    if (!data)
        return nullptr;
    for (const CMOList* list : {data->AlphaList(), data->BetaList()}) {
        if (CCube* cube = list ? list->CubeForMO(number) : nullptr)
            return cube;
    }
    return m_Molecule->CubeForMO(number);
}

// A surface counts only at the isovalue now in the field. After a change of the isovalue the
// surfaces made before are no longer found, and marks, current list and preview follow from that.
CSurface* CMODialog::SurfaceOfMO(int number) const
{
    if (!HasMOs())
        return nullptr;
    const CMOList* list = ListOfMO(number);
    if (CSurface* surface = list ? list->FindSurface(number, Isovalue()) : nullptr)
        return surface;
    return m_Molecule->FindMOSurface(number, Isovalue());
}

// Returns numbers that count from 1 within the one set, although the lookup needs the running
// number over both. If the beta set starts at 11, file index 2 is looked up as 13 and returned as
// 3. MatchAddType compares the result in order, so the display order has to be kept.
QList<int> CMODialog::SurfaceNumbersInDisplayOrder(bool beta) const
{
    QList<int> numbers;
    const CMOData* data = MOData();
    int first = 1;
    const CMOList* list = data ? data->SpinList(beta, &first) : nullptr;
    for (int p = 0; list && p < list->Count(); ++p) {
        if (SurfaceOfMO(list->FileIndex(p) + first))
            numbers.append(list->FileIndex(p) + 1);
    }
    return numbers;
}

// A mark is 1 for the surface in the preview, 0 for one that exists but is not shown, and -1 for
// none. Orbital numbers start at 1, so passing 0 as shown leaves no orbital marked as shown.
// Without reset, rows that have no surface keep the mark they had.
void CMODialog::MarkSurfaces(int shown, bool reset)
{
    const CMOData* data = MOData();
    if (!data)
        return;
    for (bool beta : {false, true}) {
        int first = 1;
        CMOList* list = data->SpinList(beta, &first);
        for (int p = 0; list && p < list->Count(); ++p) {
            const int number = list->FileIndex(p) + first;
            if (SurfaceOfMO(number))
                list->SetSurfaceMark(p, number == shown ? 1 : 0);
            else if (reset)
                list->SetSurfaceMark(p, -1);
        }
    }
}

// The record the orbitals were read from comes first, and the molecule's own results only stand in
// for it. Null is a possible answer.
const CResultData* CMODialog::OrbitalRecord() const
{
    if (!m_Molecule)
        return nullptr;
    return m_Molecule->OrbitalSource() ? m_Molecule->OrbitalSource() : m_Molecule->ResultData();
}

// First step of an update: it finds which wanted orbitals lack a cube. With none missing it goes
// straight on to the surfaces, otherwise GenerateCubes runs and its job calls the same slot when
// it is done.
void CMODialog::SurfaceMOs_UpdateCurrentSlot()
{
    const CMOData* data = MOData();
    if (!data || !data->AlphaList())
        return;
    const CResultData* record = OrbitalRecord();
    const QString file = record ? record->FileName(true) : QString();
    const int fileType = record ? record->FileType() : 0;
    const int alphaCount = data->AlphaList()->Count();

    QList<int> alpha;
    QList<int> beta;
    // The order of the two tests matters. A false answer from the parsing means this window may be
    // deleted, and then no member may be touched, not even through HasMOs.
    if (!ParseOrbitalList(true, alpha, beta) || !HasMOs())
        return;
    // The lists were asked for as running numbers, so alpha and beta can be joined and looked up
    // by one number.
    QList<int> missing;
    for (int number : alpha + beta) {
        if (!CubeOfMO(number))
            missing.append(number);
    }
    if (missing.isEmpty())
        SurfaceMOs_CubeDoneSlot(nullptr);
    else if (fileType == CheckpointFileType || fileType == FormattedCheckpointFileType)
        GenerateCubes(file, missing, alphaCount);
}

// Starts one utility run per orbital and returns whether the series started. The cubes come later
// through the job's Done signal, so a true result does not mean that they exist.
bool CMODialog::GenerateCubes(const QString& file, const QList<int>& numbers, int alphaCount)
{
    const QFileInfo source(file);
    std::vector<QString> inputs;
    std::vector<QString> outputs;
    std::vector<QString> kinds;
    std::vector<QString> directories;
    for (int i = 0; i < numbers.size(); ++i) {
        inputs.push_back(source.absoluteFilePath());
        // Made exclusively and private to the user: the name is ours alone.
        outputs.push_back(GetUniqueFileName(QString::number(i), QStringLiteral("cub"), GApp::AppTempDir(), false));
        // One entry per orbital in each vector, all in the same order: orbital 7 asks for "mo=7"
        // and writes to the output at the same position.
        kinds.push_back(QStringLiteral("mo=%1").arg(numbers.at(i)));
        directories.push_back(source.absolutePath());
    }
    const std::size_t count = std::size_t(numbers.size());
    auto* job = new CVoxmakeSeriesJob(numbers.size(), {}, inputs, outputs, kinds, directories,
                                      std::vector<int>(count, -2), std::vector<QString>(count),
                                      std::vector<bool>(count, true), alphaCount, false);
    // A series that fails after its first run has handed its cubes over
    // already; they must not be awaited a second time.
    auto delivered = std::make_shared<bool>(false);
    // Connected before Start, so that cubes handed over while it runs are not missed. The flag is
    // shared because the lambda outlives this call.
    connect(job, &CCubeSeriesJob::Done, this, [this, delivered, file](CCube* cube) {
        *delivered = true;
        // Orbitals of another file since (Cancel after a load puts the
        // earlier ones back): these cubes do not show them.
        const CResultData* record = OrbitalRecord();
        if (!record || record->FileName(true) != file) {
            CCube::DeleteChain(cube);
            // Surface builds of an earlier update may still be counted. In that case the last of
            // them gives the controls back.
            if (m_pendingSurfaces == 0)
                SetControlsEnabled(true);
            return;
        }
        SurfaceMOs_CubeDoneSlot(cube);
    });
    if (job->Start()) {
        m_statusLine->showMessage(tr("Generating MO cubes, please wait ..."));
        SetControlsEnabled(false);
        return true;
    }
    // Goes on without new cubes, so that orbitals which already have one still get their surface.
    // The failure message follows after it, or the slot's own messages would replace it.
    if (!*delivered)
        SurfaceMOs_CubeDoneSlot(nullptr);
    m_statusLine->showMessage(tr("Generation of MO cubes failed"), StatusTimeout);
    return false;
}

// Second step of an update: stores the new cubes and starts a surface for each wanted orbital
// without one. A null cube means that there is nothing new to store. This slot takes over the
// chain, which ends with the molecule, with the editor's data, or deleted.
void CMODialog::SurfaceMOs_CubeDoneSlot(CCube* cube)
{
    CMOData* data = MOData();
    if (!data || !data->AlphaList()) {
        // The orbitals went while the utility ran: nobody wants the cubes.
        CCube::DeleteChain(cube);
        if (m_pendingSurfaces == 0)
            SetControlsEnabled(true);
        return;
    }
    if (cube) {
        // The editor's data is offered the chain only when the molecule refuses it, so it never
        // gets two holders.
        if (!m_Molecule->AddCubes(cube, true) && !data->AddCubes(cube))
            CCube::DeleteChain(cube);
        m_statusLine->showMessage(tr("MO cubes updated."), StatusTimeout);
        // GenerateCubes switched the controls off. They come back before the list is parsed,
        // because the early returns below would leave them off.
        SetControlsEnabled(true);
    }

    QList<int> alpha;
    QList<int> beta;
    if (!ParseOrbitalList(true, alpha, beta))
        return;
    // Fetched again because parsing may have run a message box, during which the orbitals can be
    // replaced or go.
    data = MOData();
    if (!data || !data->AlphaList())
        return;
    QList<int> toMake;
    for (int number : alpha + beta) {
        if (!SurfaceOfMO(number))
            toMake.append(number);
    }
    if (!toMake.isEmpty()) {
        m_statusLine->showMessage(tr("Generating MO surfaces, please wait ..."));
        // Added to the count, since earlier builds may still run, and added in full before the
        // first build starts. With three to make and one lacking a cube, the count goes from 3 to
        // 2 and waits for two endings.
        m_pendingSurfaces += toMake.size();
        SetControlsEnabled(false);
    }

    const int alphaCount = data->AlphaList()->Count();
    const int betaCount = data->BetaList() ? data->BetaList()->Count() : 0;
    // Read once, so that all surfaces of this pass are built and labelled with the same value.
    const double isovalue = Isovalue();
    for (int number : toMake) {
        CCube* source = CubeOfMO(number);
        auto* surface = source ? new CSurface(m_Molecule.data()) : nullptr;
        if (surface) {
            connect(surface, &CSurface::Done, this, &CMODialog::SurfaceMOs_SurfaceDoneSlot);
            surface->SetDisplayData(m_viewBox->View()->GetDisplayData());
        }
        // A build that cannot start would never report: it is dropped like
        // an orbital without a cube.
        if (!surface || !surface->BuildFromCube(source, isovalue)) {
            delete surface;
            --m_pendingSurfaces;
            continue;
        }
        // Being in this list means that the build is still counted. Whichever comes first, the
        // Done slot or the destruction, takes the surface out and lowers the count, and the other
        // then finds nothing to remove. The destroyed handler only compares the address and does
        // not use the dying object.
        m_pendingBuilds.append(surface);
        connect(surface, &QObject::destroyed, this, [this, surface] {
            if (m_pendingBuilds.removeOne(surface))
                PendingSurfaceEnded();
        });
        const bool beta = source->MONumber() > alphaCount;
        const int setNumber = beta ? source->MONumber() - betaCount : source->MONumber();
        // Only this thread reads or writes the label.
        surface->SetLabel(SurfaceLabel(*source, beta, setNumber, isovalue));
        // As with the cubes, the molecule is offered the surface first, and the list of the
        // orbital's own set takes it only on refusal.
        if (!m_Molecule->AddSurface(surface, true)) {
            if (CMOList* list = beta ? data->BetaList() : data->AlphaList())
                list->AddSurface(surface);
        }
    }
    if (m_pendingSurfaces == 0) {
        SetControlsEnabled(true);
        // No build started, so none will say it ended: the wait is over.
        if (!toMake.isEmpty())
            m_statusLine->clearMessage();
    }

    // The first of the new orbitals becomes the shown one. With nothing to make, 0 is passed and
    // the preview ends up empty.
    MarkSurfaces(toMake.isEmpty() ? 0 : toMake.first(), true);
    UpdateAll(true);
    ViewMOs_SurfModeChangedSlot();
}

// Counts one build as ended and stops at zero. The controls come back only with the last one.
void CMODialog::PendingSurfaceEnded()
{
    if (m_pendingSurfaces > 0)
        --m_pendingSurfaces;
    if (m_pendingSurfaces == 0)
        SetControlsEnabled(true);
}

void CMODialog::SurfaceMOs_SurfaceDoneSlot(CSurface* surface, bool built)
{
    if (!surface)
        return;
    // Taken out before anything else: removing a failed surface below may delete it, and its
    // destroyed handler would then count the same build again.
    const bool pending = m_pendingBuilds.removeOne(surface);
    CMOData* data = MOData();
    if (data) {
        if (built) {
            // Each finished surface takes over the shown mark and the others drop to 0, so after
            // several builds the one that finished last is in the preview.
            MarkSurfaces(surface->MONumber(), false);
        } else {
            // Out of the preview first: the list's release may delete it.
            m_viewBox->View()->RemoveSurface(surface);
            CMOList* holder = nullptr;
            for (CMOList* list : {data->AlphaList(), data->BetaList()}) {
                if (!holder && list && list->ContainsSurface(surface))
                    holder = list;
            }
            if (holder) {
                holder->RemoveSurface(surface);
                UpdateCurrentList(true);
            } else {
                m_Molecule->RemoveSurface(surface);
            }
        }
        UpdateAll(true);
        ViewMOs_SurfModeChangedSlot();
    }
    // The count is kept also without orbitals, so that the controls come back.
    if (!pending)
        return;
    // The message belongs only to the build that ended the wait, not to a call that finds the
    // count at zero already.
    const int before = m_pendingSurfaces;
    PendingSurfaceEnded();
    if (before == 1 && m_pendingSurfaces == 0)
        m_statusLine->showMessage(tr("MO surfaces updated."), StatusTimeout);
}

// Lists the orbitals that have a surface at the current isovalue. With setMarks it also marks them
// anew and refreshes the preview, which calls back here with false, so the recursion ends after
// one round.
void CMODialog::UpdateCurrentList(bool setMarks)
{
    const CMOData* data = MOData();
    if (!data || !data->AlphaList()) {
        m_currentList->setText(QString());
        return;
    }
    if (setMarks)
        MarkSurfaces(0, true);
    QString texts[2];
    bool shown = false;
    for (bool beta : {false, true}) {
        int first = 1;
        CMOList* list = data->SpinList(beta, &first);
        QList<int> indices;
        for (int p = 0; list && p < list->Count(); ++p) {
            if (!SurfaceOfMO(list->FileIndex(p) + first))
                continue;
            indices.append(list->FileIndex(p));
            if (setMarks) {
                // The flag runs across both sets, so one orbital in all is marked as shown: the
                // first alpha one with a surface, or else the first beta one.
                list->SetSurfaceMark(p, shown ? 0 : 1);
                shown = true;
            }
        }
        texts[beta ? 1 : 0] = OrbitalSetText(indices, QLatin1Char(beta ? 'b' : 'a'));
    }
    m_currentList->setText(JoinOrbitalTexts(texts[0], texts[1]));
    if (setMarks) {
        UpdateAll(true);
        ViewMOs_SurfModeChangedSlot();
    }
}

// Builds nothing. It only marks and lists the surfaces that already exist at the new isovalue.
void CMODialog::SurfaceMOs_IsovalueSlot()
{
    UpdateCurrentList(true);
}

void CMODialog::SurfaceMOs_CubeGridSlot()
{
    // The grid choice has no effect: cubes are always asked for with the
    // utility's default grid.
}

// Fills the preview from the marks, so the marks have to be set before this is called.
void CMODialog::ViewMOs_SurfModeChangedSlot()
{
    const CMOData* data = MOData();
    if (!data || !data->AlphaList())
        return;
    CSurfaceView* view = m_viewBox->View();
    view->RemoveAllSurfaces();
    m_viewBox->SetSurfaceName(QString());
    for (bool beta : {false, true}) {
        int first = 1;
        const CMOList* list = data->SpinList(beta, &first);
        for (int p = 0; list && p < list->Count(); ++p) {
            // A row marked 1 whose surface is not found at the current isovalue is passed over,
            // and the search goes on in that set.
            CSurface* surface = list->SurfaceMark(p) == 1 ? SurfaceOfMO(list->FileIndex(p) + first) : nullptr;
            if (surface) {
                view->AddSurface(surface, true);
                // At most one surface per set is shown. When both sets have one, the name of the
                // beta surface stays.
                m_viewBox->SetSurfaceName(surface->Label());
                break;
            }
        }
    }
    UpdateCurrentList(false);
}
