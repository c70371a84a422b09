// Primitive caches: derived sphere stacks, disk sectors and sweeps, the
// scratch record of context-less requests, one record per shape and
// context, and freeing by context.

#include "graphics/gl/glprimitives.h"
#include "graphics/gl/glwidget.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One row of the table: a slice count and the stacks expected for it. Two thirds are cut to a
// whole number, an even result drops by one, and 3 is the minimum: 12 gives 8, then 7; 25 gives
// 16, then 15; 3 gives 2, then 1, raised to 3.
struct StacksCase
{
    int slices;
    int stacks;
};

class SphereStacks : public ::testing::TestWithParam<StacksCase>
{
};

TEST_P(SphereStacks, AreTwoThirdsOfTheSlicesMadeOddAndAtLeastThree)
{
    EXPECT_EQ(GLSphereFactory::DerivedStacks(GetParam().slices), GetParam().stacks);
    // A stack count of 0 asks the factory to derive it, so the record must hold the same number as
    // the direct call.
    EXPECT_EQ(GLSphereFactory::Get(nullptr, 1.0, GetParam().slices, 0, GLU_FILL)->stacks, GetParam().stacks);
}

INSTANTIATE_TEST_SUITE_P(Table, SphereStacks,
                         ::testing::Values(StacksCase{12, 7}, StacksCase{10, 5}, StacksCase{3, 3},
                                           StacksCase{25, 15}, StacksCase{5, 3}));

// A shown GL widget whose context is current for the drawing tests.
class GLPrimitives : public ::testing::Test
{
protected:
    // The context is made current last, since the tests call GL directly and the window must be
    // exposed first.
    void SetUp() override
    {
        widget = std::make_unique<RGLWidget>();
        widget->resize(64, 64);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        widget->makeCurrent();
    }
    void TearDown() override
    {
        // A null context empties a whole cache. This happens while the widget still exists,
        // because records may own display lists in its contexts, and it lets the next test count
        // from zero.
        GLDiskFactory::Free(nullptr);
        GLSphereFactory::Free(nullptr);
        GLCylinderFactory::Free(nullptr);
        widget.reset();
    }

    std::unique_ptr<RGLWidget> widget;
};

TEST_F(GLPrimitives, ColouredDiskDrawsOneEqualSectorPerColour)
{
    GLDiskParams params(nullptr, 0.2, 0.5, 20, 2);
    params.colors = {Qt::red, Qt::green, Qt::blue};
    params.colorCount = 3;
    GLDisk* disk = GLDiskFactory::Get(params);
    disk->Draw(true);
    ASSERT_EQ(disk->lastSectors.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Three colours split the circle at 0, 120 and 240 degrees, and the 20 slices are divided
        // without remainder, so each sector gets 6.
        EXPECT_DOUBLE_EQ(disk->lastSectors[i].start, 120.0 * i);
        EXPECT_DOUBLE_EQ(disk->lastSectors[i].sweep, 120.0);
        EXPECT_EQ(disk->lastSectors[i].slices, 6);
    }

    params.slices = 60;
    params.colors = {Qt::red, Qt::green};
    params.colorCount = 2;
    // Changed parameters take effect only through a new request, which refills the record;
    // lastSectors then describes the latest Draw.
    disk = GLDiskFactory::Get(params);
    disk->Draw(true);
    ASSERT_EQ(disk->lastSectors.size(), 2);
    EXPECT_EQ(disk->lastSectors[0].slices, 30);
    EXPECT_EQ(disk->lastSectors[1].slices, 30);
}

TEST_F(GLPrimitives, NegativeSweepStartsEarlierAndBadParametersDrawNothing)
{
    GLDiskParams params(nullptr, 0.0, 1.0, 12, 2);
    params.startAngle = 30.0;
    params.sweepAngle = -90.0;
    GLDisk* disk = GLDiskFactory::Get(params);
    disk->Draw(true);
    ASSERT_EQ(disk->lastSectors.size(), 1);
    // A sweep of -90 from 30 covers the same arc as +90 from -60, and the sector is stored in the
    // positive form.
    EXPECT_DOUBLE_EQ(disk->lastSectors[0].start, -60.0);
    EXPECT_DOUBLE_EQ(disk->lastSectors[0].sweep, 90.0);

    params.innerRadius = 2.0; // inside beyond outside
    disk = GLDiskFactory::Get(params);
    // With an inner radius of 2 and an outer radius of 1, gluDisk reports false instead of
    // drawing.
    EXPECT_FALSE(disk->gluDisk(Qt::red, 0.0, 360.0, 12));
    EXPECT_FALSE(disk->gluDisk(Qt::red, 0.0, 360.0, 1));
}

TEST_F(GLPrimitives, RequestsWithoutContextShareTheScratchRecord)
{
    GLSphere* a = GLSphereFactory::Get(nullptr, 0.5, 10, 0, GLU_FILL);
    GLSphere* b = GLSphereFactory::Get(nullptr, 0.7, 12, 0, GLU_FILL);
    // The second request overwrites the first, so a pointer obtained without a context describes
    // its shape only until the next such request. The scratch record is not part of Count().
    EXPECT_EQ(a, b);
    EXPECT_DOUBLE_EQ(b->radius, 0.7);
    EXPECT_EQ(GLSphereFactory::Count(), 0);
}

TEST_F(GLPrimitives, OneRecordPerShapeAndContextAndFreeByContext)
{
    const QGLContext* share = RGLWidget::GetShareContext(widget->context());
    RGLWidget other;
    const QGLContext* own = other.context(); // any distinct key will do
    GLCylinder* first = GLCylinderFactory::Get(share, 0.1, 0.1, 1.0, 8, 1, GLU_FILL, 0);
    EXPECT_EQ(GLCylinderFactory::Get(share, 0.1, 0.1, 1.0, 8, 1, GLU_FILL, 0), first);
    EXPECT_NE(GLCylinderFactory::Get(share, 0.1, 0.1, 1.0, 9, 1, GLU_FILL, 0), first);
    GLCylinderFactory::Get(own, 0.1, 0.1, 1.0, 8, 1, GLU_FILL, 0);
    // The three records are 8 slices and 9 slices under the share context, and 8 slices under the
    // other key. The repeated request added none.
    EXPECT_EQ(GLCylinderFactory::Count(), 3);

    GLCylinderFactory::Free(own);
    EXPECT_EQ(GLCylinderFactory::Count(), 2);
    // Freeing one context leaves the records of the others in place, so pointers to them stay
    // valid.
    EXPECT_EQ(GLCylinderFactory::Get(share, 0.1, 0.1, 1.0, 8, 1, GLU_FILL, 0), first);
    GLCylinderFactory::Free(nullptr);
    EXPECT_EQ(GLCylinderFactory::Count(), 0);
}

TEST_F(GLPrimitives, SharedContextCompilesOnceAndReplays)
{
    ASSERT_TRUE(widget->context()->isSharing());
    // The widget supplies the context for the request, so this is a cached record that can keep a
    // display list, unlike the scratch record.
    GLSphere* sphere = widget->GetSphere(0.5, 10, 0, GLU_FILL);
    ASSERT_NE(sphere, nullptr);
    sphere->Draw();
    EXPECT_TRUE(sphere->compiled);
    EXPECT_NE(sphere->list, 0u);
    EXPECT_TRUE(glIsList(sphere->list));
    const GLuint list = sphere->list;
    sphere->Draw();
    // The second Draw replays the list; a new number here would mean that the sphere was compiled
    // again.
    EXPECT_EQ(sphere->list, list);
    GLSphereFactory::Free(nullptr);
    // The widget's context is still current, so glIsList can tell that freeing the record also
    // deleted its list.
    EXPECT_FALSE(glIsList(list));
}

} // namespace
