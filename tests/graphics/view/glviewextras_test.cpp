// Attached surfaces and contours, vector inputs and the label font of a view.

#include "graphics/gl/glfont.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/surface.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test starts with a fresh, exposed and once drawn view of a carbon and an oxygen atom, hands
// it an object or input, and reads back its lists, captions, display data or fonts. The tests own
// the surfaces and contours; the view is given bare pointers and has to cope when one is deleted.
// Captions and shown flags depend on which entries are alive and belong to the view's molecule,
// not just on the length of the lists.
class GLViewExtras : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAtomList atoms;
        atoms.AddAtom(new CAtom(6, 0.0, 0.0, 0.0), false, false);
        atoms.AddAtom(new CAtom(8, 1.2, 0.0, 0.0), false, false);
        molecule.AssignAtomList(&atoms, false);
        molecule.SetModified(false, false);
        view = std::make_unique<CGLViewWidget>();
        view->resize(120, 120);
        view->SetMolecule(&molecule);
        view->show();
        // A failed assertion here also skips the test body, so no test draws into a window that
        // never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->updateGL();
    }

    CMolecule molecule;
    // Declared after the molecule so that it is destroyed first, while the molecule it shows still
    // exists.
    std::unique_ptr<CGLViewWidget> view;
};

TEST_F(GLViewExtras, SameSurfaceTwiceIsListedTwiceAndCaptionsFollowTheCount)
{
    CSurface surface(&molecule, QStringLiteral("MO 5"));
    QSignalSpy changed(view.get(), &CGLViewWidget::SurfListChanged);
    view->AddSurface(&surface, true);
    EXPECT_EQ(view->SurfaceCaption(), QStringLiteral("MO 5"));
    view->AddSurface(&surface, true);
    EXPECT_EQ(view->surfaces.size(), 2u);
    EXPECT_EQ(changed.count(), 2);
    // The caption counts entries, not distinct surfaces, so one surface listed twice already reads
    // as multiple.
    EXPECT_EQ(view->SurfaceCaption(), QStringLiteral("Multiple Surfaces"));
    EXPECT_TRUE(view->ShowsSurface(&surface));
    EXPECT_TRUE(view->GetDisplayData()->m_SurfacesShown);

    // A single removal takes out both entries of the surface.
    view->RemoveSurface(&surface);
    EXPECT_TRUE(view->surfaces.empty());
    EXPECT_FALSE(view->ShowsAnySurface());
    EXPECT_FALSE(view->GetDisplayData()->m_SurfacesShown);
    EXPECT_TRUE(view->SurfaceCaption().isEmpty());
}

TEST_F(GLViewExtras, MappedSurfaceSetsASymmetricMapRange)
{
    CSurface surface(&molecule, QStringLiteral("ESP"));
    // The larger magnitude sets both ends: max(0.02, 0.05) = 0.05 gives -0.05 to 0.05, which keeps
    // zero in the middle.
    surface.SetMapping(true, -0.02, 0.05);
    view->AddSurface(&surface, false);
    EXPECT_DOUBLE_EQ(view->GetDisplayData()->m_MapRangeMin, -0.05);
    EXPECT_DOUBLE_EQ(view->GetDisplayData()->m_MapRangeMax, 0.05);
    EXPECT_EQ(view->MappedSurfaceLabels(), QStringList{QStringLiteral("ESP")});
}

TEST_F(GLViewExtras, RemovingADeletedObjectPurgesEveryDeadEntry)
{
    auto first = std::make_unique<CContour>(&molecule, QStringLiteral("A"));
    auto second = std::make_unique<CContour>(&molecule, QStringLiteral("B"));
    CContour kept(&molecule, QStringLiteral("C"));
    view->AddContour(first.get(), false);
    view->AddContour(second.get(), false);
    view->AddContour(&kept, false);
    first.reset();
    second.reset();
    EXPECT_EQ(view->contours.size(), 3u); // dead entries wait for the next removal
    // Dead entries don't count for the caption; otherwise three entries would not yield the single
    // name C.
    EXPECT_EQ(view->ContourCaption(), QStringLiteral("C"));
    // Null matches no living contour, so this call only sweeps out the two dead entries.
    view->RemoveContour(nullptr);
    ASSERT_EQ(view->contours.size(), 1u);
    EXPECT_EQ(view->contours[0].Contour(), &kept);
}

TEST_F(GLViewExtras, ObjectsOfAnotherMoleculeAreNotShown)
{
    CMolecule other;
    CSurface surface(&other, QStringLiteral("S"));
    view->AddSurface(&surface, false);
    EXPECT_FALSE(view->ShowsAnySurface());
    EXPECT_TRUE(view->SurfaceCaption().isEmpty());
}

TEST_F(GLViewExtras, DisplacementBeyondTheColumnsIsNone)
{
    // Indexed by tag: column 0 stands for no atom.
    const double x[3] = {9.0, 0.1, 0.2}, y[3] = {9.0, 0.0, 0.0}, z[3] = {9.0, 0.0, 0.3};
    // Axis first, then tag: tag 2 reads x[2] = 0.2 and z[2] = 0.3. The count of 3 includes column
    // 0, so the valid tags are 1 and 2.
    const double* columns[3] = {x, y, z};
    view->SetDisplacementVectors(columns, 3, false);
    double d[3];
    ASSERT_TRUE(view->Displacement(2, d));
    EXPECT_DOUBLE_EQ(d[0], 0.2);
    EXPECT_DOUBLE_EQ(d[2], 0.3);
    ASSERT_TRUE(view->Displacement(1, d));
    EXPECT_DOUBLE_EQ(d[0], 0.1);
    EXPECT_FALSE(view->Displacement(3, d));
    // Tag 0 is refused even though its column holds 9.0.
    EXPECT_FALSE(view->Displacement(0, d));
    view->SetDisplacementVectors(nullptr, 0, false);
    EXPECT_FALSE(view->Displacement(1, d));
}

TEST_F(GLViewExtras, LabelFontComesFromTheDataDirectory)
{
    // GL calls act on the current context, so the view's own is selected before the font is
    // requested.
    view->makeCurrent();
    GLFont* font = view->LabelFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->filePath.endsWith(QStringLiteral("/fonts/profont.ttf")));
    // Comparing two widths avoids tying the test to exact glyph metrics.
    EXPECT_GT(font->Advance(QStringLiteral("C12")), font->Advance(QStringLiteral("C")));
    EXPECT_GT(font->Height(), 0);
    // A missing file gives a cached record without a font.
    GLFont* missing = view->GetFont(3, 12, QStringLiteral("no-such-font.ttf"), 0, 0, 0.0);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->HasFont());
    EXPECT_EQ(missing->Advance(QStringLiteral("C")), 0.0);
    EXPECT_EQ(view->GetFont(3, 12, QStringLiteral("no-such-font.ttf"), 0, 0, 0.0), missing);
}

} // namespace
