// The molecule's redundant-coordinate list: reading an engine result with its
// warnings and units, writing the engine input section without touching the
// list, copies in order, list edits and their signals, and keeping the
// coordinates on their atoms through renumbering and deletion.
#include "rbuilder/building/modredundant.h"

#include "../atomlistsupport.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"
#include "utils/text/jfile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

using testsupport::ScopedMessageCapture;
using testsupport::ScopedModalAnswers;

// Atoms C, C, a dummy, O, H: the engine numbers them 1, 2, -, 3, 4.
class ModRedundantTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // From the dummy on, tags and engine numbers differ: the oxygen is tag 4 and engine 3, the
        // hydrogen tag 5 and engine 4.
        testatomlist::Fill(*molecule.GetAtomList(),
                           {{6, 0, 0, 0}, {6, 1.5, 0, 0}, {110, 1.5, 1, 0}, {8, 3, 0, 0}, {1, 3, 1, 0}});
    }

    CModRedundant& List() { return *molecule.GetModRedundant(); }

    // The text uses each coordinate's own numbering and follows list order, so one comparison
    // checks content, order and numbering.
    QStringList Lines() { return List().ToInputLines(); }

    // Index -1 appends, so the list keeps the order given. A failed ASSERT_TRUE leaves only this
    // helper, not the calling test, which goes on with a shorter list.
    void AddAll(const QStringList& lines)
    {
        for (const QString& line : lines)
            ASSERT_TRUE(List().AddNewCoord(line, -1, CModCoord::TagNumbering)) << line.toStdString();
    }

    // What WriteTo puts into a file.
    QByteArray Written(bool bohr, bool radians)
    {
        // Every call reuses the same name; truncating on open keeps the tail of a longer earlier
        // section out of the result.
        const QString name = dir.filePath(QStringLiteral("section.txt"));
        JFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        List().WriteTo(file, bohr, radians);
        // Closing flushes what was written before the file is opened again for reading.
        file.close();
        QFile in(name);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    // Sets new tags (old tag -> new tag) and puts the atoms in that order.
    void Renumber(const std::vector<int>& newTags)
    {
        // Entry i of newTags is the new tag of the atom whose tag was i + 1, so the vector needs
        // an entry for every atom.
        CAtomList* atoms = molecule.GetAtomList();
        std::vector<CAtom*> old;
        // All pointers are collected before any tag changes. With {5, 4, 3, 2, 1}, setting tag 1
        // to 5 first would leave two atoms with tag 5, and a later lookup could return the wrong
        // one.
        for (int tag = 1; tag <= atoms->Count(); ++tag)
            old.push_back(atoms->AtomByTag(tag));
        for (size_t i = 0; i < old.size(); ++i)
            old[i]->SetTag(newTags[i]);
        // Neither the new tags nor the sorting makes the list follow its atoms; a test has to send
        // the signal or call the update itself.
        atoms->SortByTag();
    }

    CMolecule molecule;
    // The directory is removed with the fixture, so nothing written by Written is left on disk.
    QTemporaryDir dir;
};

// Heap bytes in use, where the C library tells (0 elsewhere, and under a
// sanitizer's allocator, which makes the check below pass trivially).
size_t HeapInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped separately by the C library and are not part of uordblks, so both
    // figures are needed to see one big table.
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

// A coordinate costs the same whatever the size of its molecule: a long
// section read from a file and every undo snapshot's copy of the list would
// otherwise hold memory for each coordinate times each atom of every image.
TEST(ModRedundantMemory, CoordinatesHoldNothingPerAtomOfTheMolecule)
{
    CMolecule molecule;
    CAtomList* atoms = molecule.GetAtomList();
    const int atomCount = 1000;
    atoms->Reset(atomCount);
    for (int i = 0; i < atomCount; ++i) {
        atoms->AtomAt(i)->Set(6, 1.5 * i, 0, 0);
        // AtomAt counts from 0 and tags from 1.
        atoms->AtomAt(i)->SetTag(i + 1);
    }
    // Three periodic dimensions give 3 * 3 * 3 = 27 images of the 1000 atoms.
    molecule.GetPBCData()->SetLatticeDimension(3, false); // 27 000 numbered atoms
    const int lineCount = 200;
    QString text;
    for (int i = 1; i <= lineCount; ++i)
        text += QStringLiteral("%1\nB %2 %3 F\n").arg(i).arg(i).arg(i + 1);
    // A per-coordinate table of every numbered atom would need about 21 MB here.
    const size_t allowed = 4u << 20;

    CModRedundant& list = *molecule.GetModRedundant();
    // Taken after the molecule and the text exist, so the difference is what reading the list
    // costs.
    const size_t before = HeapInUse();
    size_t peak = before;
    // The heap is sampled each time the list announces a change, which catches memory held during
    // reading and released before the end.
    QObject::connect(&list, &CModRedundant::ModRedChanged, [&peak] { peak = std::max(peak, HeapInUse()); });
    list.ReadFromInput(text, false, false);
    ASSERT_EQ(list.Count(), lineCount);
    EXPECT_LT(peak, before + allowed);
    EXPECT_LT(HeapInUse(), before + allowed);

    CModRedundant copy(&molecule, nullptr, QStringLiteral("copy"));
    copy.ReadFrom(list.ToInputLines());
    ASSERT_EQ(copy.Count(), lineCount);
    EXPECT_EQ(copy.CoordAt(lineCount - 1)->ToInputLine(), QStringLiteral("B 200 201 F"));
    // Both lists are alive at this point, so the limit is doubled.
    EXPECT_LT(HeapInUse(), before + 2 * allowed);
}

TEST_F(ModRedundantTest, ReadsAnEngineResultAndWarnsOncePerInvalidLine)
{
    // Answers the message boxes in place of a user and records them, so the test can run
    // unattended and check their texts.
    ScopedModalAnswers answers;
    ScopedMessageCapture messages;
    // Engine numbers: 3 is the oxygen (tag 4); 5 names no atom.
    List().ReadFromInput(QStringLiteral("12\nB 1 3 F\n13\nB 1 5\nxx\nD 1 2 3 -1\n15\nA 1 2 3\n16"), false, false);

    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("B 1 4 F"), QStringLiteral("A 1 2 4")}));
    ASSERT_EQ(answers.Asked().size(), 2u);
    for (const testsupport::AskedQuestion& asked : answers.Asked())
        EXPECT_EQ(asked.caption, QStringLiteral("Invalid Coordinate"));
    EXPECT_EQ(answers.Asked()[0].text,
              QStringLiteral("Invalid ModRedundant coordinate detected on line 13.  It will be removed."));
    // Its line number was the unreadable "xx", so the message leaves the number out.
    EXPECT_EQ(answers.Asked()[1].text, QStringLiteral("Invalid ModRedundant coordinate detected.  It will be removed."));
    EXPECT_EQ(messages.Messages().count(QStringLiteral("Invalid line number detected in ReadFromInput")), 1);
    // The numbers were read as the engine's, but the stored coordinates must be in tag numbering
    // like the rest of the list.
    for (int i = 0; i < List().Count(); ++i)
        EXPECT_EQ(List().CoordAt(i)->Numbering(), CModCoord::TagNumbering);
}

struct OddResultCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ between rows.
    const char* name;
    const char* text;
};

class ModRedundantOddResult : public ModRedundantTest, public ::testing::WithParamInterface<OddResultCase>
{
};

// An odd number of lines leaves a last line number without its coordinate
// line: it is ignored, with or without a final line feed, and no box speaks of
// a line that is not there.
TEST_P(ModRedundantOddResult, IgnoresTheLastLineNumber)
{
    ScopedModalAnswers answers;
    ScopedMessageCapture quiet;
    List().ReadFromInput(QString::fromLatin1(GetParam().text), false, false);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("B 1 4 F"), QStringLiteral("A 1 2 4")}));
    // Both coordinates are valid, so a box could only come from treating 16 as an entry with an
    // empty coordinate.
    EXPECT_TRUE(answers.Asked().empty());
}

INSTANTIATE_TEST_SUITE_P(
    FinalLineFeed, ModRedundantOddResult,
    ::testing::Values(OddResultCase{"Without", "12\nB 1 3 F\n15\nA 1 2 3\n16"},
                      OddResultCase{"With", "12\nB 1 3 F\n15\nA 1 2 3\n16\n"}),
    [](const ::testing::TestParamInfo<OddResultCase>& info) { return std::string(info.param.name); });

TEST_F(ModRedundantTest, ReadsResultUnitsBackIntoAngstromAndDegrees)
{
    // The two flags say that lengths are in bohr and angles in radians: 1.0 becomes 0.529177249
    // angstroms and pi / 2 becomes 90 degrees.
    List().ReadFromInput(QStringLiteral("1\nB 1 2 1.0\n2\nA 1 2 3 1.5707963267948966\n3\nX 1 1 2 3\n"), true, true);
    ASSERT_EQ(List().Count(), 3);
    EXPECT_DOUBLE_EQ(List().CoordAt(0)->Value(0), 0.529177249);
    EXPECT_DOUBLE_EQ(List().CoordAt(1)->Value(0), 90.0);
    EXPECT_DOUBLE_EQ(List().CoordAt(2)->Value(2), 3 * 0.529177249);

    // A second text converts only what it brought.
    List().ReadFromInput(QStringLiteral("4\nB 1 3 2.0"), true, false);
    EXPECT_DOUBLE_EQ(List().CoordAt(0)->Value(0), 0.529177249);
    EXPECT_DOUBLE_EQ(List().CoordAt(3)->Value(0), 2 * 0.529177249);
}

TEST_F(ModRedundantTest, WritesTheEngineSectionWithoutChangingTheList)
{
    // 1.2 Angstrom and 120 degrees do not come back exactly from a
    // conversion there and back.
    AddAll({QStringLiteral("B 1 4 1.2"), QStringLiteral("A 1 2 4 120"), QStringLiteral("B 1 * K 1.2 2.4"),
            QStringLiteral("A 1 2 5 S 4 60")});
    // Full copies, not pointers, because a pointer into the list would show any change on both
    // sides of the comparison.
    std::vector<std::unique_ptr<CModCoord>> before;
    for (int i = 0; i < List().Count(); ++i) {
        before.push_back(std::make_unique<CModCoord>(&molecule, CModCoord::TagNumbering));
        before.back()->CopyFrom(*List().CoordAt(i));
    }

    // 1.2 / 0.529177249 = 2.2676711..., 120 pi / 180 = 2.0943951...,
    // 60 pi / 180 = 1.0471975...; atom 4 is the engine's 3, atom 5 its 4.
    const QByteArray expected = "B 1 3 2.267671\n"
                                "A 1 2 3 2.094395\n"
                                "B 1 * K 2.267671 4.535342\n"
                                "A 1 2 4 S 4 1.047198\n"
                                "\n";
    EXPECT_EQ(Written(true, true), expected);
    // Units left converted by the first save would be converted twice here: 1.2 would come out
    // near 4.285 instead of 2.267671.
    EXPECT_EQ(Written(true, true), expected) << "a second save writes the same";
    for (int i = 0; i < List().Count(); ++i) {
        // The comparison is exact, so converting the list and then converting it back would not
        // pass either.
        EXPECT_TRUE(*List().CoordAt(i) == *before[size_t(i)]) << "coordinate " << i << " changed by writing";
        EXPECT_EQ(List().CoordAt(i)->Numbering(), CModCoord::TagNumbering);
    }
    // Without unit conversion the atoms are still written with engine numbers, and the blank line
    // still closes the section.
    EXPECT_EQ(Written(false, false), QByteArray("B 1 3 1.200000\nA 1 2 3 120.000000\nB 1 * K 1.200000 2.400000\n"
                                                "A 1 2 4 S 4 60.000000\n\n"));
}

TEST_F(ModRedundantTest, AnEmptyListWritesOneBlankLine)
{
    EXPECT_EQ(Written(true, false), QByteArray("\n"));
}

TEST_F(ModRedundantTest, MoleculeCopiesKeepTheOrder)
{
    AddAll({QStringLiteral("B 2 4 F"), QStringLiteral("B 1 2 S 10 0.1"), QStringLiteral("A 1 2 5")});
    CMolecule target;
    target.CopyFrom(&molecule, CMolecule::StructureCopyFlags);
    EXPECT_EQ(target.GetModRedundant()->ToInputLines(), Lines());
    // The copied coordinate must point at the target's own atom; a pointer into the source
    // molecule would dangle once that molecule is gone.
    EXPECT_EQ(target.GetModRedundant()->CoordAt(2)->Atom(2), target.GetAtomList()->AtomByTag(5));

    // A line the target cannot hold is reported and left out.
    ScopedModalAnswers answers;
    // ReadFrom replaces the contents: the three copied coordinates go and only the valid line
    // remains. The target has five atoms, so tag 6 names none.
    target.GetModRedundant()->ReadFrom({QStringLiteral("B 1 6"), QStringLiteral("B 1 2")});
    EXPECT_EQ(target.GetModRedundant()->ToInputLines(), QStringList{QStringLiteral("B 1 2")});
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Coordinate"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Invalid ModRedundant coordinate detected.  It will be removed."));
}

TEST_F(ModRedundantTest, EditorCopiesCarryEveryField)
{
    AddAll({QStringLiteral("B 1 * K 0.9 1.5"), QStringLiteral("A 1 2 4 += 5")});
    CModRedundant* copy = CopyModRedundant(&List());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->objectName(), QStringLiteral("copymodcoord"));
    // The copy is a child of the molecule and would be deleted with it unless the caller deletes
    // it earlier, as at the end of this test.
    EXPECT_EQ(copy->parent(), &molecule);
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_TRUE(*copy->CoordAt(0) == *List().CoordAt(0));
    EXPECT_TRUE(*copy->CoordAt(1) == *List().CoordAt(1));
    EXPECT_NE(copy->CoordAt(0), List().CoordAt(0));

    // Source and target are the same list here, so emptying the target first would destroy the
    // source.
    CopyMCoordAll(&List(), &List());
    EXPECT_EQ(List().Count(), 2) << "copying a list into itself keeps it";

    CMolecule other;
    ScopedMessageCapture messages;
    // The other molecule has no atoms, and still the coordinates are copied; the mismatch is only
    // reported.
    CopyMCoordAll(&List(), other.GetModRedundant());
    EXPECT_TRUE(messages.Contains(QStringLiteral("CopyMCoordAll detected mismatch in molecule specifications.")));
    EXPECT_EQ(other.GetModRedundant()->Count(), 2);
    // A null source leaves the target as it was instead of emptying it.
    CopyMCoordAll(nullptr, other.GetModRedundant());
    EXPECT_EQ(other.GetModRedundant()->Count(), 2);
    delete copy;
}

TEST_F(ModRedundantTest, ListEditsSignalAndMarkChanged)
{
    QSignalSpy changed(&List(), &CModRedundant::ModRedChanged);
    AddAll({QStringLiteral("B 1 2"), QStringLiteral("B 2 4")});
    EXPECT_TRUE(List().HasChanged());
    // Cleared so that the check further down proves the later edits set the mark again.
    List().SetChanged(false);

    // AddCoord inserts an empty coordinate at the front and returns it, and the line is then
    // parsed into it in place.
    List().AddCoord(0, CModCoord::TagNumbering)->ParseInputLine(QStringLiteral("A 1 2 4"));
    EXPECT_FALSE(List().AddNewCoord(QStringLiteral("B 1 9"), 0, CModCoord::TagNumbering));
    // An index past the end appends, so 99 puts the bond last.
    EXPECT_TRUE(List().AddNewCoord(QStringLiteral("B 1 4"), 99, CModCoord::TagNumbering));
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("A 1 2 4"), QStringLiteral("B 1 2"), QStringLiteral("B 2 4"),
                                    QStringLiteral("B 1 4")}));
    // Two bonds from AddAll, the inserted angle and the appended bond make four; the refused line
    // is not announced.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_TRUE(List().HasChanged());

    List().MoveCoord(0, 2);
    EXPECT_EQ(Lines().at(2), QStringLiteral("A 1 2 4"));
    const int beforeIgnoredMove = changed.count();
    // The list has four entries, so 4 is the first target index out of range.
    List().MoveCoord(0, 4);
    List().MoveCoord(-1, 0);
    EXPECT_EQ(changed.count(), beforeIgnoredMove) << "a move out of range changes nothing";

    // Index -1 removes the last entry, here "B 1 4", which leaves the angle at the end.
    List().RemoveCoord(-1);
    EXPECT_EQ(Lines().last(), QStringLiteral("A 1 2 4"));
    List().RemoveCoord(0);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("B 2 4"), QStringLiteral("A 1 2 4")}));
    EXPECT_TRUE(List().ValidateString(QStringLiteral("B 2 5"), CModCoord::TagNumbering));
    EXPECT_FALSE(List().ValidateString(QStringLiteral("B 2 2"), CModCoord::TagNumbering));
    EXPECT_EQ(List().Count(), 2) << "validating adds nothing";

    List().Clear();
    EXPECT_TRUE(List().IsEmpty());
    const int afterClear = changed.count();
    List().RemoveCoord(0);
    EXPECT_EQ(changed.count(), afterClear);
}

TEST_F(ModRedundantTest, QueriesFindScansAndValidity)
{
    AddAll({QStringLiteral("B 1 2 S 3 0.1"), QStringLiteral("B 2 4"), QStringLiteral("A 1 2 4 S 5 2")});
    EXPECT_TRUE(List().HasScan());
    EXPECT_EQ(List().ScanCount(), 2);
    // ScanAt counts scans only: the second scan is the third coordinate, because the plain bond
    // between them is skipped.
    EXPECT_EQ(List().ScanAt(1), List().CoordAt(2));
    EXPECT_EQ(List().ScanAt(2), nullptr);
    EXPECT_TRUE(List().Contains(List().CoordAt(1)));
    EXPECT_EQ(List().CoordAt(3), nullptr);
    EXPECT_TRUE(List().IsValidAt(1));
    EXPECT_FALSE(List().IsValidAt(3));

    // An edit through the setters can leave a coordinate invalid.
    List().CoordAt(1)->setAtom(1, 3);
    EXPECT_FALSE(List().AllValid(CModCoord::EngineNumbering));
    QSignalSpy changed(&List(), &CModRedundant::ModRedChanged);
    List().RemoveInvalid(CModCoord::EngineNumbering);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("B 1 2 S 3 0.100000"), QStringLiteral("A 1 2 4 S 5 2.000000")}));
    EXPECT_TRUE(List().AllValid(CModCoord::TagNumbering));
    List().RemoveInvalid(CModCoord::TagNumbering);
    EXPECT_EQ(changed.count(), 1) << "nothing removed, nothing announced";
}

TEST_F(ModRedundantTest, CoordinatesFollowTheirAtomsWhenRenumbered)
{
    AddAll({QStringLiteral("B 1 4 F"), QStringLiteral("A 5 2 1")});
    QSignalSpy changed(&List(), &CModRedundant::ModRedChanged);
    // Reverse the order: old tag t becomes 6 - t.
    Renumber({5, 4, 3, 2, 1});
    // Sent by hand because Renumber does not do it. Each coordinate then takes the new tags of the
    // atoms it holds: "B 1 4" becomes "B 5 2".
    emit molecule.GetAtomList()->TagsChanged();
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("B 5 2 F"), QStringLiteral("A 1 4 5")}));
    EXPECT_EQ(changed.count(), 1);
    // The molecule's update follows the atoms the same way.
    Renumber({5, 4, 3, 2, 1});
    molecule.Update(false);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("B 1 4 F"), QStringLiteral("A 5 2 1")}));
    EXPECT_TRUE(List().AllValid(CModCoord::TagNumbering));
}

TEST_F(ModRedundantTest, PeriodicImagesKeepTheirImage)
{
    molecule.GetPBCData()->SetLatticeDimension(1, false);
    // Tag 7 is atom 2 in image 1 (five atoms per image).
    AddAll({QStringLiteral("B 1 7")});
    // Swaps atoms 1 and 2. The bond's second atom had tag 7 = 2 + 5; its base tag is now 1 and its
    // image is kept, giving 1 + 5 = 6.
    Renumber({2, 1, 3, 4, 5});
    emit molecule.signalUpdate(&molecule);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("B 2 6")});
}

TEST_F(ModRedundantTest, DeletedAtomsTakeTheirCoordinatesAlong)
{
    AddAll({QStringLiteral("B 1 2"), QStringLiteral("B 2 5"), QStringLiteral("A 1 2 5"), QStringLiteral("B 1 4")});
    ScopedMessageCapture messages;
    // The index counts from 0, so 4 is the atom with tag 5.
    molecule.GetAtomList()->RemoveAtomAt(4, true); // atom 5 goes
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("B 1 2"), QStringLiteral("B 1 4")}));
    // One message for each coordinate that used the deleted atom, "B 2 5" and "A 1 2 5".
    EXPECT_EQ(messages.Messages().count(QStringLiteral("CModRedundant::UpdateAll() removing invalid coordinate")), 2);
}

TEST_F(ModRedundantTest, DeletingAnEarlierAtomKeepsLaterCoordinates)
{
    AddAll({QStringLiteral("B 1 5"), QStringLiteral("B 2 4")});
    // Atom 2 goes; atom 5 becomes 4.
    molecule.GetAtomList()->RemoveAtom(molecule.GetAtomList()->AtomByTag(2), true);
    // The 4 is the hydrogen that was tag 5, not the oxygen, which has moved down to 3. "B 2 4"
    // went with its atom.
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("B 1 4")});
}

TEST_F(ModRedundantTest, ResolvingTakesTheAtomsNowAtTheTags)
{
    AddAll({QStringLiteral("B 1 4")});
    // Other atoms now stand at the tags, as after the atoms were replaced.
    Renumber({5, 4, 3, 2, 1});
    QSignalSpy changed(&List(), &CModRedundant::ModRedChanged);
    // Resolving goes the other way from following: the stored tags 1 and 4 stay and the atom
    // pointers are looked up again. Following the old atoms would have given "B 5 2".
    List().ResolveAll();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(List().CoordAt(0)->Atom(0), molecule.GetAtomList()->AtomByTag(1));
    EXPECT_EQ(List().CoordAt(0)->Atom(1), molecule.GetAtomList()->AtomByTag(4));
    // A later update must start from the newly resolved atoms; pointers to the old ones would
    // change the line here.
    emit molecule.signalUpdate(&molecule);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("B 1 4")});
}

TEST_F(ModRedundantTest, ConvertsAndRenumbersEveryCoordinate)
{
    AddAll({QStringLiteral("B 1 4 1.0"), QStringLiteral("A 1 2 4 90")});
    List().ConvertUnitsAll(CModCoord::AngstromToBohr);
    List().SetNumberingAll(CModCoord::EngineNumbering);
    EXPECT_DOUBLE_EQ(List().CoordAt(0)->Value(0), 1.0 / 0.529177249);
    // The length conversion passes over the angle, so 90 is compared exactly.
    EXPECT_EQ(List().CoordAt(1)->Value(0), 90.0);
    // Both steps show in one line: the oxygen, tag 4, is the engine's 3, and 1.0 angstrom is
    // 1.889726 bohr.
    EXPECT_EQ(List().CoordAt(0)->ToInputLine(), QStringLiteral("B 1 3 1.889726"));
}

} // namespace
