// Surfaces and contours drawn and picked in a real view: the colour ramp and
// the map colours, the depth buckets, index runs within the view's limit,
// display lists per style, transparency, the lobe filter and the selection
// names of surfaces and contours.
#include "../cubefield.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/surfaces/cubemesh.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/surfaces/linearray.h"
#include "graphics/surfaces/objectdraw.h"
#include "graphics/surfaces/surface.h"
#include "graphics/surfaces/triindexarray.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// ---- The colour ramp and the bucket count: plain values

struct RampCase
{
    double t;
    float red, green, blue;
};

class RampColorTest : public ::testing::TestWithParam<RampCase>
{
};

TEST_P(RampColorTest, GivesTheRampColourWithAlphaOne)
{
    const RampCase c = GetParam();
    const std::array<float, 4> colour = RampColor(c.t);
    EXPECT_FLOAT_EQ(colour[0], c.red);
    EXPECT_FLOAT_EQ(colour[1], c.green);
    EXPECT_FLOAT_EQ(colour[2], c.blue);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
}

// The ramp has four pieces of 0.25 each, red to yellow, green, cyan and blue, and one channel
// changes linearly in each piece. At 0.125, half-way through the first, green has reached 0.5; at
// 0.625 blue has.
INSTANTIATE_TEST_SUITE_P(Ramp, RampColorTest,
                         ::testing::Values(RampCase{ -0.5, 1, 0, 0 }, RampCase{ 0.0, 1, 0, 0 },
                                           RampCase{ 0.125, 1, 0.5f, 0 }, RampCase{ 0.25, 1, 1, 0 },
                                           RampCase{ 0.375, 0.5f, 1, 0 }, RampCase{ 0.5, 0, 1, 0 },
                                           RampCase{ 0.625, 0, 1, 0.5f }, RampCase{ 0.75, 0, 1, 1 },
                                           RampCase{ 0.875, 0, 0.5f, 1 }, RampCase{ 1.0, 0, 0, 1 },
                                           RampCase{ 7.0, 0, 0, 1 }));

struct BucketCase
{
    double radius;
    double shortestEdge;
    int vertices;
    unsigned int buckets;
};

class BucketCountTest : public ::testing::TestWithParam<BucketCase>
{
};

TEST_P(BucketCountTest, IsTenRadiiPerShortestEdgeWithinTheVertexCount)
{
    const BucketCase c = GetParam();
    EXPECT_EQ(CSurface::BucketCountFor(c.radius, c.shortestEdge, c.vertices), c.buckets);
}

// Worked out: 10 * 2.0 / 0.1 is 200, and 10 * 2.0 / 0.3 is 66.7, cut to 66. An edge of 0.01 would
// give 2000 and is held to 1000 vertices. The edge of 1e-300 gives 1e301, so the limit has to be
// applied before any conversion to an integer.
INSTANTIATE_TEST_SUITE_P(Buckets, BucketCountTest,
                         ::testing::Values(BucketCase{ 2.0, 0.1, 1000, 200 }, BucketCase{ 2.0, 0.3, 1000, 66 },
                                           // Beyond the vertex count, and far beyond any integer.
                                           BucketCase{ 2.0, 0.01, 1000, 1000 },
                                           BucketCase{ 1.0, 1e-300, 1000, 1000 },
                                           // Truncated to 0, or not computable: the vertex count.
                                           BucketCase{ 0.01, 1.0, 50, 50 }, BucketCase{ 0.0, 0.1, 50, 50 },
                                           BucketCase{ 1.0, 0.0, 50, 50 }));

// ---- Drawing in a view

// What reached the driver in one index run, with the GL state at that time.
struct RunCall
{
    GLenum mode;
    int count;
    // Points into the index array of the surface or contour, not to a copy; the tests read it
    // after the frame, so the drawn object must still hold that array.
    const GLuint* indices;
    bool depthWrites;
    float diffuseAlpha;
    int compilingList;
};

// The hook is a plain function without a context argument, so its record has to live in one shared
// place. RecordedRuns and Frame empty it before use.
std::vector<RunCall>& Calls()
{
    static std::vector<RunCall> calls;
    return calls;
}

// Reads the GL state and then makes the real call, so that lists, pictures and picking work as
// without the hook. Queries run at once even while a list is being compiled, but state commands
// stored in the list may not have taken effect yet; depth and alpha are therefore checked for
// directly drawn frames.
void RecordRun(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    GLboolean depth = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth);
    float diffuse[4] = { 0, 0, 0, 0 };
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    Calls().push_back({ mode, int(count), static_cast<const GLuint*>(indices), depth == GL_TRUE, diffuse[3], list });
    glDrawElements(mode, count, type, indices);
}

// Holds the hook for one scope. The destructor removes it also when a failed ASSERT leaves the
// test early, and copying is forbidden because a dying copy would remove the hook while the
// original still needs it.
struct RecordedRuns
{
    RecordedRuns()
    {
        Calls().clear();
        objectdraw::SetDrawElementsHook(RecordRun);
    }
    ~RecordedRuns() { objectdraw::SetDrawElementsHook(nullptr); }
    RecordedRuns(const RecordedRuns&) = delete;
    RecordedRuns& operator=(const RecordedRuns&) = delete;
};

const double DrawBohrToAngstrom = 0.529177249;

// A field rising along x over counts[0] planes 0.2 bohr apart, from lowest to
// 1: at isovalue 0.5 a flat sheet of two triangles per cell across y and z.
struct SheetCube
{
    // Plane i holds lowest + (1 - lowest) * i / (nx - 1), so nx must be at least 2. With nx = 10
    // and lowest = -1 the value 0.5 is met at i = 6.75 and -0.5 at 2.25, giving two sheets; with
    // lowest = 0 there is one, at 4.5. The function has to be set before Write, which samples it.
    SheetCube(int nx, int ny, int nz, double lowest)
    {
        field.counts[0] = nx;
        field.counts[1] = ny;
        field.counts[2] = nz;
        const double last = nx - 1;
        field.value = [last, lowest](int i, int, int, int) { return lowest + (1.0 - lowest) * i / last; };
        cube = std::make_unique<CCube>(field.Write(), 0);
    }
    CubeField field;
    std::unique_ptr<CCube> cube;
};

class ObjectDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAtomList atoms;
        atoms.AddAtom(new CAtom(6, 0.0, 0.0, 0.0), false, false);
        atoms.AddAtom(new CAtom(8, 1.2, 1.2, 1.2), false, false);
        molecule.AssignAtomList(&atoms, false);
        molecule.SetModified(false, false);
        view = std::make_unique<CGLViewWidget>();
        view->resize(200, 200);
        view->SetMolecule(&molecule);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->updateGL();
        display = view->GetDisplayData();
    }
    void TearDown() override
    {
        view->RemoveAllSurfaces();
        view->RemoveAllContours();
    }

    // A finished surface of the molecule, built through the real queue.
    std::unique_ptr<CSurface> Surface(const CCube* cube, double isovalue = 0.5)
    {
        auto surface = std::make_unique<CSurface>(&molecule);
        // The spy must exist before the build starts. Done may already have come when
        // BuildFromCube returns, and wait looks for a new signal, so the count is asked first;
        // waiting alone would then run for 30 seconds and fail.
        QSignalSpy done(surface.get(), &CSurface::Done);
        testsupport::ScopedModalAnswers answers;
        EXPECT_TRUE(surface->BuildFromCube(cube, isovalue));
        EXPECT_TRUE(done.count() > 0 || done.wait(30000));
        EXPECT_EQ(surface->BuildState(), CSurface::BuildDone);
        return surface;
    }
    // Draws one frame and returns a copy of its index runs. An empty result means that nothing was
    // drawn or that a list compiled earlier was called, since the hook sees runs as they are
    // issued, not as a list replays them. A RecordedRuns must be alive.
    std::vector<RunCall> Frame()
    {
        Calls().clear();
        view->updateGL();
        return Calls();
    }
    // The selection names of every hit at a model point.
    std::vector<std::vector<GLuint>> HitsAt(const double* point)
    {
        // Picking works on whole pixels, so the model point is projected and rounded first. Hits
        // are then read by index until a null one marks the end; the result may include other
        // kinds of object, which callers skip by the first name.
        double window[3];
        view->Project(point, window);
        view->Pick(int(std::lround(window[0])), int(std::lround(window[1])), 3.0);
        std::vector<std::vector<GLuint>> hits;
        for (int i = 0;; ++i) {
            const CGLHit hit = view->selection.Hit(i);
            if (hit.IsNull())
                break;
            hits.push_back(hit.NameList());
        }
        return hits;
    }

    // Declared before the view, so it is destroyed after it: the view was given a pointer to the
    // molecule.
    CMolecule molecule;
    std::unique_ptr<CGLViewWidget> view;
    CDisplayData* display = nullptr;
};

// One corner stands for the whole triangle: its corners are cut at the same level, so the sign of
// the first tells the lobe.
float Value(const CTriMesh& mesh, const GLuint* triangle)
{
    return mesh.values()[triangle[0]];
}

} // namespace

TEST_F(ObjectDraw, SolidOneLobeSurfaceGoesOutInRunsBelowTheIndexLimit)
{
    // 20 x 25 cells across the sheet, two triangles each.
    SheetCube sheet(10, 21, 26, 0.0);
    std::unique_ptr<CSurface> surface = Surface(sheet.cube.get());
    ASSERT_EQ(surface->CubeMesh()->Mesh().triangleCount(), 1000);
    view->AddSurface(surface.get(), false);
    display->m_SurfaceStyle = 1;
    view->maxElementsIndices = 1000;
    RecordedRuns runs;
    const std::vector<RunCall> calls = Frame();
    std::vector<int> counts;
    for (const RunCall& call : calls) {
        EXPECT_EQ(call.mode, GLenum(GL_TRIANGLES));
        counts.push_back(call.count);
    }
    // 1000 triangles need 3000 indices. The limit of 1000 is rounded down to 999, a multiple of
    // three, so that no triangle is split; three such runs carry 2997 and the last one the
    // remaining triangle.
    EXPECT_EQ(counts, (std::vector<int>{ 999, 999, 999, 3 }));
    EXPECT_EQ(surface->IndexLimit(), 1000);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ObjectDraw, EachStyleChangeRecompilesTheEntrysOneList)
{
    SheetCube sheet(10, 10, 10, -1.0);
    std::unique_ptr<CSurface> surface = Surface(sheet.cube.get());
    view->AddSurface(surface.get(), false);
    RecordedRuns runs;
    GLuint firstList = 0;
    int compiles = 0;
    // Style, and whether the frame compiles the list.
    const std::pair<int, bool> frames[] = { { 1, true }, { 1, false }, { 0, true }, { 0, false }, { 1, true } };
    // Five frames, three compiles: the repeated styles reuse the list, while going back to style 1
    // compiles again, because the entry has one list and it held style 0 by then.
    for (const auto& frame : frames) {
        display->m_SurfaceStyle = frame.first;
        const std::vector<RunCall> calls = Frame();
        const CGLObjectEntry& entry = view->surfaces.front();
        ASSERT_NE(entry.list, 0u);
        if (firstList == 0)
            firstList = entry.list;
        EXPECT_EQ(entry.list, firstList);
        EXPECT_TRUE(entry.listValid);
        EXPECT_EQ(entry.listStyle, frame.first);
        EXPECT_EQ(!calls.empty(), frame.second) << frame.first;
        for (const RunCall& call : calls)
            EXPECT_EQ(call.compilingList, int(firstList));
        compiles += !calls.empty();
    }
    EXPECT_EQ(compiles, 3);

    // A setting changed while the view is hidden (one of a window's views
    // while another is shown) still reaches the list once it is shown again.
    view->hide();
    display->m_SurfaceIsoValue = 2;
    display->NotifyChanged();
    // Emptied before show, because the list may be compiled by a paint that showing brings about,
    // ahead of the updateGL below; clearing later could lose those runs.
    Calls().clear();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    for (int wait = 0; wait < 200 && !view->testAttribute(Qt::WA_Mapped); ++wait)
        QTest::qWait(10);
    view->updateGL();
    const CTriMesh& mesh = surface->CubeMesh()->Mesh();
    EXPECT_FALSE(Calls().empty()) << "the list compiled before the change was called";
    for (const RunCall& call : Calls())
        for (int t = 0; t < call.count / 3; ++t)
            EXPECT_LT(Value(mesh, call.indices + 3 * t), 0.0f);
    display->m_SurfaceIsoValue = 0;

    // Off screen and transparent: drawn directly every frame.
    view->capturing = true;
    // The entry still has a list from the frames before, so runs with list number 0 show that it
    // is passed over and the surface drawn directly.
    std::vector<RunCall> calls = Frame();
    view->capturing = false;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().compilingList, 0);
    display->m_SurfaceStyle = 2;
    for (int frame = 0; frame < 2; ++frame) {
        calls = Frame();
        ASSERT_FALSE(calls.empty());
        EXPECT_TRUE(std::all_of(calls.begin(), calls.end(), [](const RunCall& c) { return c.compilingList == 0; }));
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ObjectDraw, TransparentDrawsFarthestFirstWithoutDepthWritesAtTheBlendAlpha)
{
    SheetCube sheet(10, 10, 10, -1.0);
    std::unique_ptr<CSurface> surface = Surface(sheet.cube.get());
    view->AddSurface(surface.get(), false);
    // The sheets lie across x. An oblique view gives the triangles within a sheet different
    // depths, so their order can be checked; looking along x those depths would be equal.
    const double oblique[3] = { 1.0, 0.4, -0.7 };
    view->ViewAlong(oblique);
    display->m_SurfaceStyle = 2;
    display->m_AlphaBlend = 0.5;
    RecordedRuns runs;
    const std::vector<RunCall> calls = Frame();
    ASSERT_FALSE(calls.empty());

    const CTriMesh& mesh = surface->CubeMesh()->Mesh();
    const double* d = view->viewDir.data();
    bool positive = false, negative = false;
    // Starts at infinity so the first triangle passes, and is not reset between runs: the order
    // has to hold across the whole frame, from one run to the next.
    double previous = HUGE_VAL;
    int drawn = 0;
    for (const RunCall& call : calls) {
        EXPECT_FALSE(call.depthWrites);
        EXPECT_FLOAT_EQ(call.diffuseAlpha, 0.5f);
        for (int t = 0; t < call.count / 3; ++t) {
            const GLuint* triangle = call.indices + 3 * t;
            (Value(mesh, triangle) >= 0 ? positive : negative) = true;
            double low = HUGE_VAL, high = -HUGE_VAL;
            for (int c = 0; c < 3; ++c) {
                const float* p = mesh.positions() + 3 * triangle[c];
                const double depth = p[0] * d[0] + p[1] * d[1] + p[2] * d[2];
                low = std::min(low, depth);
                high = std::max(high, depth);
            }
            // The key is the middle of the triangle's depth range, not the mean of its corners:
            // depths 1, 2 and 4 give 2.5. Larger is farther along the view direction. The margin
            // of 1e-5 absorbs rounding between float positions and this double sum.
            const double key = (low + high) / 2.0;
            EXPECT_LE(key, previous + 1e-5);
            previous = key;
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, mesh.triangleCount());
    EXPECT_TRUE(positive && negative);
    const double centre[3] = { 0, 0, 0 };
    EXPECT_EQ(surface->BucketCount(), CSurface::BucketCountFor(surface->BoundingRadius(centre), mesh.shortestEdge(),
                                                               mesh.vertexCount()));

    // The defaults keep alpha 1, and the view its depth writes.
    CGraphicDefs::SurfacePair pair = GlobalPrefData()->GetGraphicDefs()->SurfaceMaterials(surface->ColourIndex());
    // The pair is fetched after the frame, so a blend alpha of 0.5 written into the shared
    // defaults instead of a copy would show here.
    EXPECT_EQ(pair.positive.diffuse[3], 1.0f);
    EXPECT_EQ(pair.negative.diffuse[3], 1.0f);
    view->makeCurrent();
    GLboolean depth = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth);
    EXPECT_EQ(depth, GLboolean(GL_TRUE));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ObjectDraw, UnfinishedSurfaceDrawsAndPicksNothing)
{
    CSurface idle(&molecule);
    view->AddSurface(&idle, false);
    RecordedRuns runs;
    EXPECT_TRUE(Frame().empty());
    // Without a finished build there is nothing to compile, so the entry keeps list number 0. The
    // pick below may still meet other things, which is why the hits are checked by their first
    // name and not by their count.
    EXPECT_EQ(view->surfaces.front().list, 0u);
    const double middle[3] = { 0.25, 0.25, 0.25 };
    for (const std::vector<GLuint>& hit : HitsAt(middle))
        EXPECT_NE(hit.front(), GLuint(GLNameSurface));
}

// "Surface IsoValue": which lobes are drawn and picked.
struct LobeCase
{
    int setting;
    bool positive;
    bool negative;
};

// ObjectDraw is already a fixture for the tests without a parameter; WithParamInterface adds
// GetParam to it without bringing in a second Test base.
class SurfaceLobes : public ObjectDraw, public ::testing::WithParamInterface<LobeCase>
{
};

TEST_P(SurfaceLobes, OnlyTheChosenLobesAreDrawnAndPicked)
{
    const LobeCase c = GetParam();
    SheetCube sheet(10, 10, 10, -1.0);
    std::unique_ptr<CSurface> surface = Surface(sheet.cube.get());
    view->AddSurface(surface.get(), false);
    display->m_SurfaceIsoValue = c.setting;
    display->m_SurfaceStyle = 1;
    const CTriMesh& mesh = surface->CubeMesh()->Mesh();

    RecordedRuns runs;
    bool drawn[2] = { false, false };
    for (const RunCall& call : Frame())
        for (int t = 0; t < call.count / 3; ++t)
            drawn[Value(mesh, call.indices + 3 * t) >= 0] = true;
    EXPECT_EQ(drawn[1], c.positive);
    EXPECT_EQ(drawn[0], c.negative);

    // Looking along x the two sheets (x 6.75 and 2.25 grid steps) cover the
    // same pixels.
    const double along[3] = { 1.0, 0.0, 0.0 };
    view->ViewAlong(along);
    const double step = 0.2 * DrawBohrToAngstrom;
    // x = 4.5 lies half-way between the sheets; looking along x, both are under its pixel. 4.3 and
    // 4.6 keep the line of sight away from the grid lines.
    const double point[3] = { 4.5 * step, 4.3 * step, 4.6 * step };
    bool hit[2] = { false, false };
    for (const std::vector<GLuint>& names : HitsAt(point)) {
        if (names.front() != GLuint(GLNameSurface))
            continue;
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(names[1], 1u);
        ASSERT_GE(names[2], 1u);
        // The names are the kind, the surface's position in the view and the triangle, both
        // counted from 1. IsoValueAt takes that triangle number, and the sign of its level tells
        // which lobe was hit.
        hit[surface->IsoValueAt(int(names[2])) > 0] = true;
    }
    EXPECT_EQ(hit[1], c.positive);
    EXPECT_EQ(hit[0], c.negative);
}

INSTANTIATE_TEST_SUITE_P(Settings, SurfaceLobes,
                         ::testing::Values(LobeCase{ 0, true, true }, LobeCase{ 1, true, false },
                                           LobeCase{ 2, false, true }));

TEST_F(ObjectDraw, TwoSurfacesPickByPositionAndStoredTriangle)
{
    SheetCube sheet(10, 10, 10, -1.0);
    std::unique_ptr<CSurface> first = Surface(sheet.cube.get());
    // At 0.25 the sheets lie at x 5.625 and 3.375 grid steps, between those of the first surface
    // at 6.75 and 2.25, so the slanting line of sight through the picked point can meet both
    // surfaces.
    std::unique_ptr<CSurface> second = Surface(sheet.cube.get(), 0.25);
    view->AddSurface(first.get(), false);
    view->AddSurface(second.get(), false);
    // The transparent depth order must not leak into the names.
    display->m_SurfaceStyle = 2;
    const double oblique[3] = { 1.0, 0.3, -0.6 };
    view->ViewAlong(oblique);
    view->updateGL();
    const double step = 0.2 * DrawBohrToAngstrom;
    const double point[3] = { 6.75 * step, 4.3 * step, 4.6 * step };
    double window[3];
    view->Project(point, window);
    bool seen[2] = { false, false };
    const std::vector<std::vector<GLuint>> hits = HitsAt(point);
    for (const std::vector<GLuint>& names : hits) {
        if (names.front() != GLuint(GLNameSurface))
            continue;
        ASSERT_EQ(names.size(), 3u);
        ASSERT_TRUE(names[1] == 1u || names[1] == 2u);
        const CSurface* surface = names[1] == 1u ? first.get() : second.get();
        seen[names[1] - 1] = true;
        // The stored triangle of that number covers the picked pixel.
        const CTriMesh& mesh = surface->CubeMesh()->Mesh();
        ASSERT_GE(int(names[2]), 1);
        ASSERT_LE(int(names[2]), mesh.triangleCount());
        // The window box around the projected corners must hold the pixel. It is a necessary test,
        // not an exact one; the margin of 2 allows for the rounding in HitsAt and the extent it
        // passes to Pick.
        double low[2] = { HUGE_VAL, HUGE_VAL }, high[2] = { -HUGE_VAL, -HUGE_VAL };
        for (int c = 0; c < 3; ++c) {
            const float* p = mesh.positions() + 3 * mesh.triangles()[3 * (names[2] - 1) + c];
            const double model[3] = { p[0], p[1], p[2] };
            double corner[3];
            view->Project(model, corner);
            for (int k = 0; k < 2; ++k) {
                low[k] = std::min(low[k], corner[k]);
                high[k] = std::max(high[k], corner[k]);
            }
        }
        for (int k = 0; k < 2; ++k) {
            EXPECT_GE(window[k], low[k] - 2.0);
            EXPECT_LE(window[k], high[k] + 2.0);
        }
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    // The hover text names the nearest hit's level.
    const QString text = view->HoverText();
    EXPECT_TRUE(text == QStringLiteral("Surface IsoValue = 0.5") || text == QStringLiteral("Surface IsoValue = 0.25")
                || text == QStringLiteral("Surface IsoValue = -0.5") || text == QStringLiteral("Surface IsoValue = -0.25"))
        << text.toStdString();
}

// SetMapColor under the view's map range and transparency settings.
struct MapColourCase
{
    double minimum, maximum;
    int style;
    bool fade;
    double value;
    float rgba[4];
};

class MapColour : public ObjectDraw, public ::testing::WithParamInterface<MapColourCase>
{
};

TEST_P(MapColour, FollowsTheRampOverTheMapRange)
{
    const MapColourCase c = GetParam();
    CSurface surface(&molecule);
    display->m_MapRangeMin = c.minimum;
    display->m_MapRangeMax = c.maximum;
    display->m_SurfaceStyle = c.style;
    display->m_FadeTransparent = c.fade;
    display->m_AlphaBlend = 0.5;
    // SetMapColor needs the range and transparency settings but no built mesh, so an idle surface
    // with display data is enough. It sets the current GL colour, which is why the context is made
    // current first and the result read back from GL.
    surface.SetDisplayData(display);
    view->makeCurrent();
    surface.SetMapColor(c.value);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(colour[k], c.rgba[k], 1e-6) << k;
}

// The value becomes (value - minimum) / (maximum - minimum): 1.0 over -2 to 2 is 0.75, cyan. With
// fading, the blend alpha is scaled by the distance from the middle: -1.0 is half-way from the
// middle to the end, so 0.5 becomes 0.25.
INSTANTIATE_TEST_SUITE_P(
    Ranges, MapColour,
    ::testing::Values(MapColourCase{ -2, 2, 1, false, 0.0, { 0, 1, 0, 1 } },
                      MapColourCase{ -2, 2, 1, false, -2.0, { 1, 0, 0, 1 } },
                      MapColourCase{ -2, 2, 1, false, 2.0, { 0, 0, 1, 1 } },
                      MapColourCase{ -2, 2, 1, false, 1.0, { 0, 1, 1, 1 } },
                      // An empty range paints everything red.
                      MapColourCase{ 3, 3, 1, false, 2.0, { 1, 0, 0, 1 } },
                      MapColourCase{ 3, 3, 1, false, 9.0, { 1, 0, 0, 1 } },
                      // Transparent: the blend alpha, faded to 0 in the middle.
                      MapColourCase{ -2, 2, 2, false, 0.0, { 0, 1, 0, 0.5f } },
                      MapColourCase{ -2, 2, 2, true, 0.0, { 0, 1, 0, 0 } },
                      MapColourCase{ -2, 2, 2, true, 2.0, { 0, 0, 1, 0.5f } },
                      MapColourCase{ -2, 2, 2, true, -1.0, { 1, 1, 0, 0.25f } }));

// ---- Contours

TEST_F(ObjectDraw, ContourShowsAndPicksOnlyNegativeLinesUnderSetting2)
{
    SheetCube ramp(10, 10, 10, -1.0);
    auto* plane = new CGridPlaneDef;
    plane->c = 1.0;
    plane->rowLast = plane->columnLast = 16;
    plane->rowSpacing = plane->columnSpacing = 0.05;
    // 16 steps of 0.05 from 0.1 take the plane to 0.9. The field reaches 0.5 and -0.5 near x =
    // 0.714 and 0.238, so lines of both signs lie within it.
    plane->origin[0] = plane->origin[1] = plane->origin[2] = 0.1;
    CContour contour(&molecule);
    QSignalSpy done(&contour, &CContour::Done);
    {
        testsupport::ScopedModalAnswers answers;
        ASSERT_TRUE(contour.BuildFromCube(plane, ramp.cube.get(), { 0.5 }));
        ASSERT_TRUE(done.count() > 0 || done.wait(30000));
    }
    ASSERT_EQ(contour.BuildState(), CContour::BuildDone);
    const CLineArray& lines = contour.CubeGrid()->Lines();
    ASSERT_GT(lines.lineCount(), 1);
    view->AddContour(&contour, false);
    view->maxElementsIndices = 3;

    RecordedRuns runs;
    int positive = 0, negative = 0;
    for (int setting : { 0, 2 }) {
        display->m_SurfaceIsoValue = setting;
        // Reset for each setting, so after the loop the counters describe the frame under setting
        // 2. As a run holds one line there, negative can be compared with the number of stored
        // negative lines.
        positive = negative = 0;
        for (const RunCall& call : Frame()) {
            EXPECT_EQ(call.mode, GLenum(GL_LINES));
            // A limit of 3 indices leaves one line per run.
            EXPECT_EQ(call.count, 2);
            (lines.values()[call.indices[0]] >= 0 ? positive : negative) += 1;
        }
        EXPECT_GT(negative, 0);
        EXPECT_EQ(positive > 0, setting == 0);
    }
    int negativeLines = 0;
    for (int l = 0; l < lines.lineCount(); ++l)
        negativeLines += lines.values()[lines.lines()[2 * l]] < 0;
    EXPECT_EQ(negative, negativeLines);

    // A click on the middle of each line: [3, 1, l] for a negative line,
    // nothing of the contour for a positive one.
    for (int l = 1; l <= lines.lineCount(); ++l) {
        const float* a = lines.positions() + 3 * lines.lines()[2 * (l - 1)];
        const float* b = lines.positions() + 3 * lines.lines()[2 * (l - 1) + 1];
        const double middle[3] = { (a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0 };
        const bool wanted = contour.IsoValueAt(l) < 0;
        bool found = false;
        for (const std::vector<GLuint>& names : HitsAt(middle)) {
            if (names.front() != GLuint(GLNameContour))
                continue;
            ASSERT_EQ(names.size(), 3u);
            EXPECT_EQ(names[1], 1u);
            EXPECT_LT(contour.IsoValueAt(int(names[2])), 0.0);
            // A pick can return neighbouring lines too, so the wanted one is looked for among the
            // hits, while each contour hit must be negative. The setting is still 2 from the loop
            // above.
            found = found || int(names[2]) == l;
        }
        EXPECT_EQ(found, wanted) << l;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

namespace {

using Colour = std::array<float, 4>;

// The ramp colours a mapped surface's corners should take over a map range,
// sorted; under lobe setting 1 only those of positive-lobe triangles.
std::vector<Colour> RampColours(const CSurface& surface, double minimum, double maximum, int setting)
{
    // Counts corners and not vertices, because a vertex shared by several triangles is sent once
    // for each. Maximum must exceed minimum, as the range is the divisor.
    const CTriMesh& mesh = surface.CubeMesh()->Mesh();
    const std::vector<float>& mapped = surface.CubeMap()->Values();
    std::vector<Colour> colours;
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        const int* triangle = mesh.triangles() + 3 * t;
        if (setting == 1 && mesh.values()[triangle[0]] < 0)
            continue;
        for (int c = 0; c < 3; ++c)
            colours.push_back(RampColor((mapped[size_t(triangle[c])] - minimum) / (maximum - minimum)));
    }
    std::sort(colours.begin(), colours.end());
    return colours;
}

// The corner colours a surface sends for its entry, from its list if it
// calls one, read back through GL feedback and sorted. Lighting is off
// during the call, so the colours are those sent.
std::vector<Colour> SentColours(CGLViewWidget& view, CGLObjectEntry& entry)
{
    CSurface* surface = entry.Surface();
    view.makeCurrent();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // In this format a triangle takes 23 floats, a token, a vertex count and three corners of
    // seven, so 24 each plus a reserve is enough. The buffer must be named before feedback mode is
    // entered. Should it overflow, the size comes back negative, the loop is skipped and the
    // comparison fails on the count.
    std::vector<GLfloat> buffer(size_t(surface->CubeMesh()->Mesh().triangleCount()) * 3 * 8 + 1024);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    surface->Draw(&view, entry);
    const GLint size = glRenderMode(GL_RENDER);
    std::vector<Colour> sent;
    for (GLint i = 0; i < size;) {
        // A triangle clipped at the view's edge could return with more than three corners. The
        // reading stops there, since the fixed steps of 2 and then 7 floats would no longer fit;
        // in each corner x, y, z come before the four colour values.
        if (buffer[size_t(i)] != GLfloat(GL_POLYGON_TOKEN) || int(buffer[size_t(i) + 1]) != 3) {
            ADD_FAILURE() << "not a triangle at " << i;
            break;
        }
        i += 2;
        for (int c = 0; c < 3; ++c, i += 7)
            sent.push_back({ buffer[size_t(i) + 3], buffer[size_t(i) + 4], buffer[size_t(i) + 5],
                             buffer[size_t(i) + 6] });
    }
    std::sort(sent.begin(), sent.end());
    return sent;
}

void ExpectSameColours(const std::vector<Colour>& sent, const std::vector<Colour>& expected)
{
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t v = 0; v < sent.size(); ++v)
        for (size_t k = 0; k < 4; ++k)
            ASSERT_NEAR(sent[v][k], expected[v][k], 1e-3) << v << ' ' << k;
}

void BuildMapped(CSurface& surface, const CCube* cube, const CCube* mapCube)
{
    QSignalSpy done(&surface, &CSurface::Done);
    testsupport::ScopedModalAnswers answers;
    ASSERT_TRUE(surface.BuildMappedFromCube(cube, mapCube, 0.5));
    ASSERT_TRUE(done.count() > 0 || done.wait(30000));
    ASSERT_EQ(surface.BuildState(), CSurface::BuildDone);
    ASSERT_TRUE(surface.IsMapped());
}

// A map along y through the sheet, from -4.5 to 4.5 times scale.
std::unique_ptr<CCube> MapAlongY(CubeField& field, double scale)
{
    // With ten rows, j - 4.5 runs from -4.5 to 4.5: scale 0.2 gives -0.9 to 0.9 and scale 2.0
    // gives -9 to 9.
    field.value = [scale](int, int j, int, int) { return scale * (j - 4.5); };
    return std::make_unique<CCube>(field.Write(QStringLiteral("map.cube")), 0);
}

} // namespace

// A mapped surface drawn in a view: every vertex sent takes the ramp colour
// of its own mapped value over the view's map range, and the lobe filter
// holds for mapped triangles too.
TEST_F(ObjectDraw, MappedSurfaceColoursEachVertexByItsValueOverTheViewsRange)
{
    SheetCube sheet(10, 10, 10, -1.0);
    CubeField mapField;
    const std::unique_ptr<CCube> mapCube = MapAlongY(mapField, 0.2);
    auto surface = std::make_unique<CSurface>(&molecule);
    BuildMapped(*surface, sheet.cube.get(), mapCube.get());
    view->AddSurface(surface.get(), false);
    display->m_SurfaceStyle = 1;
    const double minimum = display->m_MapRangeMin, maximum = display->m_MapRangeMax;
    ASSERT_LT(minimum, maximum);
    ASSERT_EQ(int(surface->CubeMap()->Values().size()), surface->CubeMesh()->Mesh().vertexCount());

    view->capturing = true; // drawn directly, no list
    for (int setting : { 0, 1 }) {
        SCOPED_TRACE(setting);
        display->m_SurfaceIsoValue = setting;
        ExpectSameColours(SentColours(*view, view->surfaces.front()),
                          RampColours(*surface, minimum, maximum, setting));
    }
    view->capturing = false;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A mapped build that ends while the view is hidden widens the view's map
// range; the list another mapped surface compiled under the old range must
// not come back with the old colours once the view is shown again.
TEST_F(ObjectDraw, AMappedBuildEndingWhileTheViewIsHiddenRecoloursTheOtherMappedSurfaces)
{
    SheetCube sheet(10, 10, 10, -1.0);
    CubeField smallField, largeField;
    const std::unique_ptr<CCube> smallMap = MapAlongY(smallField, 0.2);
    // Ten times the other map's values, so this build has to widen the range; the check after
    // PurgeSurfaces makes sure that it did, as the test would prove nothing otherwise.
    const std::unique_ptr<CCube> largeMap = MapAlongY(largeField, 2.0);
    auto shown = std::make_unique<CSurface>(&molecule);
    BuildMapped(*shown, sheet.cube.get(), smallMap.get());
    view->AddSurface(shown.get(), false);
    display->m_SurfaceStyle = 1;
    view->updateGL();
    ASSERT_TRUE(view->surfaces.front().listValid) << "the list under the small range";
    const double smallRange = display->m_MapRangeMax;

    view->hide();
    // Shown while it builds, so the build's end sets the view's range.
    auto building = std::make_unique<CSurface>(&molecule);
    view->AddSurface(building.get(), false);
    BuildMapped(*building, sheet.cube.get(), largeMap.get());
    view->PurgeSurfaces(true); // as the surfaces window does when a build ends
    ASSERT_GT(display->m_MapRangeMax, smallRange);

    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    for (int wait = 0; wait < 200 && !view->testAttribute(Qt::WA_Mapped); ++wait)
        QTest::qWait(10);
    view->updateGL();
    // SentColours calls the entry's list if it is valid, so a stale list would show. For a value
    // of 0.9, a range of -0.9 to 0.9 gives blue at 1, while -9 to 9 gives 9.9 / 18 = 0.55, close
    // to green.
    ExpectSameColours(SentColours(*view, view->surfaces.front()),
                      RampColours(*shown, display->m_MapRangeMin, display->m_MapRangeMax, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
