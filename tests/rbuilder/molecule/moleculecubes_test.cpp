// The molecule's cube, surface and contour lists: whole cube chains, owning
// removal and deletion with the molecule, the orbital look-ups, and the
// results-only refusal while orbitals came from another file.

#include "../resultsupport.h"
#include "testsupport.h"

#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"
#include "rbuilder/molecule/molecule.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using testresults::OpenRecords;
using testresults::Record;

namespace {

// orbitals.cube lists orbitals 5 and 6: index 0 chains index 1 behind it.
QString OrbitalCube()
{
    return testsupport::TestDataPath(QStringLiteral("io/cube/orbitals.cube"));
}

QString DensityCube()
{
    return testsupport::TestDataPath(QStringLiteral("io/cube/density.cube"));
}

// The caller owns the new surface until a molecule's AddSurface accepts it. Number and iso value
// are the two keys FindMOSurface searches by.
CSurface* OrbitalSurface(int number, double isoValue)
{
    auto* surface = new CSurface();
    surface->SetMONumber(number);
    surface->SetIsoValue(isoValue);
    return surface;
}

class MoleculeCubes : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The molecule goes first because it may still refer to a result record of an open
        // connection; closing the connections before it would leave it with that reference while
        // it is destroyed.
        molecule.reset();
        testresults::CloseAllConnections();
    }

    // Attaches a result read from an existing file; surfaces says whether it
    // can make surfaces.
    void AttachResult(bool surfaces)
    {
        CResultData* record = Record({ { 2, 0, 0, 0 } });
        // Set before the record is opened and attached. The last assertion of this helper confirms
        // that the flag decides whether the attached result can make surfaces.
        record->hasSurfaceData = surfaces;
        ASSERT_NE(OpenRecords(6, 0, { record }, OrbitalCube()), nullptr);
        molecule->SetResultData(record, false, true);
        ASSERT_EQ(molecule->ResultData(), record);
        ASSERT_EQ(molecule->ResultData()->CanMakeSurfaces(), surfaces);
    }
    // Orbitals taken from another file of the same structure.
    void SetOrbitalSource()
    {
        molecule->SetOrbitalSource(Record({ { 2, 0, 0, 0 } }), false);
        ASSERT_NE(molecule->OrbitalSource(), nullptr);
    }

    // Declared before the molecule, so it is destroyed after it and still captures messages while
    // the molecule goes away.
    testsupport::ScopedMessageCapture quiet;
    std::unique_ptr<CMolecule> molecule = std::make_unique<CMolecule>();
};

TEST_F(MoleculeCubes, AChainOfThreeCubesBecomesThreeEntriesOwnedByTheList)
{
    // Opening index 0 of the orbital file yields two linked cubes that share one cube file, hence
    // the use count of 2 below. The third cube comes from another file and does not add to that
    // count.
    auto* head = new CCube(OrbitalCube(), 0);
    ASSERT_NE(head->next, nullptr);
    CCube* second = head->next;
    auto* third = new CCube(DensityCube(), 0);
    second->next = third;
    CCubeFile* file = head->CubeFile();
    ASSERT_EQ(CCubeFileFactory::UseCount(file), 2);

    molecule->AddCubeSlot(head);
    ASSERT_EQ(molecule->Cubes().size(), 3u);
    EXPECT_EQ(molecule->Cubes()[0].get(), head);
    EXPECT_EQ(molecule->Cubes()[1].get(), second);
    EXPECT_EQ(molecule->Cubes()[2].get(), third);
    // Each entry stands alone: removing one leaves nothing pointing at it.
    EXPECT_EQ(head->next, nullptr);
    // AddCubeSlot cuts the links as it takes the chain apart. The list then owns each cube singly,
    // and a link left in place would point to a deleted cube once its neighbour is removed.
    EXPECT_EQ(second->next, nullptr);

    // Handing the same chain over again takes nothing twice.
    molecule->AddCubeSlot(head);
    // The chain was cut by the first call, so only the head is offered now, and it is recognised
    // as already listed.
    EXPECT_EQ(molecule->Cubes().size(), 3u);

    molecule->RemoveCube(second);
    EXPECT_EQ(molecule->Cubes().size(), 2u);
    // Each listed orbital cube holds one use of the shared file: 2 at first, 1 after the second
    // cube is removed, 0 once the molecule has deleted the head.
    EXPECT_EQ(CCubeFileFactory::UseCount(file), 1);
    molecule.reset();
    EXPECT_EQ(CCubeFileFactory::UseCount(file), 0);
}

TEST_F(MoleculeCubes, SurfacesAndContoursAreDeletedOnRemovalAndWithTheMolecule)
{
    // A QPointer turns null when its object is deleted, so isNull below proves a real deletion and
    // not just removal from the list.
    QPointer<CSurface> removed = new CSurface(molecule.get());
    QPointer<CSurface> kept = new CSurface(molecule.get());
    QPointer<CContour> removedContour = new CContour(molecule.get());
    QPointer<CContour> keptContour = new CContour(molecule.get());
    EXPECT_TRUE(molecule->AddSurface(removed, false));
    EXPECT_TRUE(molecule->AddSurface(kept, false));
    // Adding a listed surface again still returns true, but the list keeps its size. A second
    // owning entry would delete the surface twice.
    EXPECT_TRUE(molecule->AddSurface(kept, false)); // listed once, deleted once
    EXPECT_TRUE(molecule->AddContour(removedContour, false));
    EXPECT_TRUE(molecule->AddContour(keptContour, false));
    EXPECT_EQ(molecule->Surfaces().size(), 2u);
    EXPECT_EQ(molecule->Contours().size(), 2u);

    molecule->RemoveSurface(removed);
    molecule->RemoveContour(removedContour);
    EXPECT_TRUE(removed.isNull());
    EXPECT_TRUE(removedContour.isNull());
    ASSERT_EQ(molecule->Surfaces().size(), 1u);
    EXPECT_EQ(molecule->Surfaces()[0].get(), kept.data());
    ASSERT_EQ(molecule->Contours().size(), 1u);

    molecule.reset();
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(keptContour.isNull());
}

TEST_F(MoleculeCubes, NullAndUnlistedEntriesChangeNothing)
{
    // With a result that can make surfaces attached, results-only adds are allowed, so the
    // refusals below can come only from the null pointer.
    AttachResult(true);
    auto* cube = new CCube(DensityCube(), 0);
    molecule->AddCubeSlot(cube);
    CSurface* surface = OrbitalSurface(1, 0.1);
    ASSERT_TRUE(molecule->AddSurface(surface, true));

    molecule->AddCubeSlot(nullptr);
    for (bool resultsOnly : { false, true }) {
        EXPECT_FALSE(molecule->AddCubes(nullptr, resultsOnly));
        EXPECT_FALSE(molecule->AddSurface(nullptr, resultsOnly));
        EXPECT_FALSE(molecule->AddContour(nullptr, resultsOnly));
    }
    molecule->RemoveCube(nullptr);
    molecule->RemoveSurface(nullptr);
    molecule->RemoveContour(nullptr);
    // An entry of no list is not the molecule's to delete.
    CCube stranger(DensityCube(), 0);
    // These objects live on the stack, so deleting one would be an error. The removal functions
    // must find an entry in their own list before they delete it.
    CSurface strangerSurface;
    CContour strangerContour;
    molecule->RemoveCube(&stranger);
    molecule->RemoveSurface(&strangerSurface);
    molecule->RemoveContour(&strangerContour);

    ASSERT_EQ(molecule->Cubes().size(), 1u);
    EXPECT_EQ(molecule->Cubes()[0].get(), cube);
    ASSERT_EQ(molecule->Surfaces().size(), 1u);
    EXPECT_EQ(molecule->Surfaces()[0].get(), surface);
    EXPECT_TRUE(molecule->Contours().empty());
}

TEST_F(MoleculeCubes, OrbitalLookUpsMatchTheNumberAndTheIsoValueExactly)
{
    AttachResult(true);
    molecule->AddCubeSlot(new CCube(OrbitalCube(), 0)); // orbitals 5 and 6
    CSurface* otherOrbital = OrbitalSurface(6, 0.02);
    // Added before the exact match and only 0.0000001 away from it, so a search with a tolerance
    // would stop here and return the wrong surface for 0.02.
    CSurface* nearly = OrbitalSurface(5, 0.0200001);
    CSurface* wanted = OrbitalSurface(5, 0.02);
    for (CSurface* surface : { otherOrbital, nearly, wanted })
        ASSERT_TRUE(molecule->AddSurface(surface, true));

    EXPECT_EQ(molecule->FindMOSurface(5, 0.02), wanted);
    EXPECT_EQ(molecule->FindMOSurface(5, 0.0200001), nearly);
    EXPECT_EQ(molecule->FindMOSurface(5, 0.03), nullptr);
    EXPECT_EQ(molecule->FindMOSurface(7, 0.02), nullptr);
    ASSERT_EQ(molecule->Cubes().size(), 2u);
    // The cubes keep the order of the chain: index 0 holds orbital 5 and index 1 holds orbital 6.
    EXPECT_EQ(molecule->CubeForMO(5), molecule->Cubes()[0].get());
    EXPECT_EQ(molecule->CubeForMO(6), molecule->Cubes()[1].get());
    EXPECT_EQ(molecule->CubeForMO(7), nullptr);
}

// What the results-only operations do for each state of the molecule's
// results: none, a result that cannot make surfaces, one that can, and one
// that can while the orbitals came from another file.
struct ResultsOnlyCase
{
    const char* name;
    bool result;
    bool surfaces;
    bool orbitalSource;
    // The answer expected from KeepsResultSurfaces and from each results-only operation. It is
    // true only with a result that can make surfaces and no orbital source.
    bool kept;
};

class MoleculeResultsOnly : public MoleculeCubes, public ::testing::WithParamInterface<ResultsOnlyCase>
{
};

// Runs the same steps in each state: results-only adds first, then plain adds where those were
// refused, so that the lists are filled before the look-ups are tried.
TEST_P(MoleculeResultsOnly, ResultsOnlyAddsAndLookUpsNeedResultsThatCanMakeSurfacesAndNoOrbitalSource)
{
    const ResultsOnlyCase& c = GetParam();
    if (c.result)
        AttachResult(c.surfaces);
    if (c.orbitalSource)
        SetOrbitalSource();
    EXPECT_EQ(molecule->KeepsResultSurfaces(), c.kept);

    auto* cube = new CCube(OrbitalCube(), 0);
    // Remembered before the call, because an accepted chain is cut and a refused one must come
    // back with this link intact.
    CCube* chained = cube->next;
    EXPECT_EQ(molecule->AddCubes(cube, true), c.kept);
    if (!c.kept) {
        EXPECT_TRUE(molecule->Cubes().empty());
        // Refused: the chain is still the caller's.
        EXPECT_EQ(cube->next, chained);
        EXPECT_TRUE(molecule->AddCubes(cube, false));
    }
    // Both routes end with two cubes: the results-only call took the chain, or the plain call
    // after the refusal did.
    EXPECT_EQ(molecule->Cubes().size(), 2u);

    // The pointers keep ownership while it is open whether the molecule accepts the objects. They
    // are released only when a list has taken them or is about to, so neither side deletes twice.
    std::unique_ptr<CSurface> surface(OrbitalSurface(5, 0.02));
    std::unique_ptr<CContour> contour(new CContour(molecule.get()));
    EXPECT_EQ(molecule->AddSurface(surface.get(), true), c.kept);
    EXPECT_EQ(molecule->AddContour(contour.get(), true), c.kept);
    if (c.kept) {
        surface.release();
        contour.release();
    } else {
        EXPECT_TRUE(molecule->Surfaces().empty());
        EXPECT_TRUE(molecule->Contours().empty());
        EXPECT_TRUE(molecule->AddSurface(surface.release(), false));
        EXPECT_TRUE(molecule->AddContour(contour.release(), false));
    }
    // The look-ups answer only when results-only surfaces are kept.
    EXPECT_EQ(molecule->CubeForMO(5) != nullptr, c.kept);
    // By now the surface and the cubes are listed in every case. A null answer therefore comes
    // from the state of the results, not from an empty list.
    EXPECT_EQ(molecule->FindMOSurface(5, 0.02) != nullptr, c.kept);
}

INSTANTIATE_TEST_SUITE_P(, MoleculeResultsOnly,
                         ::testing::Values(ResultsOnlyCase{ "NoResult", false, false, false, false },
                                           ResultsOnlyCase{ "ResultWithoutSurfaces", true, false, false, false },
                                           ResultsOnlyCase{ "ResultWithSurfaces", true, true, false, true },
                                           ResultsOnlyCase{ "OrbitalsFromAnotherFile", true, true, true, false }),
                         [](const ::testing::TestParamInfo<ResultsOnlyCase>& info) { return info.param.name; });

// The remembered entry of a list of "a", "b", "c" (none: the first) after
// one entry is removed.
struct CursorCase
{
    // Index into the labels a, b, c; with -1 the cursor is never set and ContourCursor falls back
    // to the first entry.
    int remembered; // -1: none
    int removed;
    const char* expected; // "" for none
};

class MoleculeCursor : public ::testing::TestWithParam<CursorCase>
{
};

TEST_P(MoleculeCursor, TheMemoryMovesToTheFollowerOrTheNewLastAndNeverToARemovedEntry)
{
    testsupport::ScopedMessageCapture quiet;
    CMolecule molecule;
    std::vector<CContour*> contours;
    for (const char* label : { "a", "b", "c" }) {
        // The molecule owns the contours once added. The vector only keeps their addresses, so
        // that a case can name them by index.
        contours.push_back(new CContour(&molecule, QLatin1String(label)));
        molecule.AddContour(contours.back(), false);
    }
    const CursorCase c = GetParam();
    if (c.remembered >= 0)
        molecule.SetContourCursor(contours[std::size_t(c.remembered)]);
    molecule.RemoveContour(contours[std::size_t(c.removed)]);
    CContour* cursor = molecule.ContourCursor();
    // Compared by label, since the removed contour's address no longer refers to an object. A
    // cursor still pointing at it would be read after deletion.
    EXPECT_EQ(cursor ? cursor->Label() : QString(), QLatin1String(c.expected));
}

// With b remembered and removed, its follower c takes over; with c removed there is no follower,
// so the new last entry b does. Removing a while c is remembered leaves c. With nothing
// remembered, removing a makes b the first entry.
INSTANTIATE_TEST_SUITE_P(Cases, MoleculeCursor,
                         ::testing::Values(CursorCase{ 1, 1, "c" }, CursorCase{ 2, 2, "b" }, CursorCase{ 2, 0, "c" },
                                           CursorCase{ 0, 2, "a" }, CursorCase{ -1, 0, "b" },
                                           CursorCase{ -1, 1, "a" }));

TEST(MoleculeCursors, AnUnlistedEntryIsNotRememberedAndAnEmptyListHasNone)
{
    testsupport::ScopedMessageCapture quiet;
    CMolecule molecule;
    EXPECT_EQ(molecule.SurfaceCursor(), nullptr);
    auto* first = new CSurface(&molecule, QStringLiteral("a"));
    auto* second = new CSurface(&molecule, QStringLiteral("b"));
    molecule.AddSurface(first, false);
    molecule.AddSurface(second, false);
    molecule.SetSurfaceCursor(second);
    // Declared after the molecule, so it is destroyed before it. A cursor that accepted it would
    // outlive the surface it points to.
    CSurface unlisted(&molecule, QStringLiteral("x"));
    molecule.SetSurfaceCursor(&unlisted);
    EXPECT_EQ(molecule.SurfaceCursor(), second);
    // Removing the remembered last entry moves the cursor to the first surface, and removing that
    // one leaves nothing to move to, so the cursor is null.
    molecule.RemoveSurface(second);
    molecule.RemoveSurface(first);
    EXPECT_EQ(molecule.SurfaceCursor(), nullptr);
    molecule.AddSurface(new CSurface(&molecule, QStringLiteral("c")), false);
    // An emptied list works again afterwards: nothing is remembered, so the new surface is
    // returned as the first entry.
    EXPECT_EQ(molecule.SurfaceCursor()->Label(), QStringLiteral("c"));
}

} // namespace
