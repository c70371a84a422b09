// One redundant coordinate: reading and writing its input line, validation
// messages, engine numbering around dummy atoms, description, setters and
// their signals, type inference, unit conversion and measured values.
#include "rbuilder/building/modcoord.h"

#include "../atomlistsupport.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Four atoms: 1 at the origin, 2 on x at 1.5, 3 at 2 from 2 along y, 4 above 3.
class ModCoordTest : public ::testing::Test
{
protected:
    // Tags follow the list order, 1 to 4, and each row gives the element number and then x, y, z.
    // The measuring test depends on these positions: 1-2 is 1.5 long, 2-3 is 2, and the angle at
    // atom 2 is a right angle.
    void SetUp() override
    {
        testatomlist::Fill(*molecule.GetAtomList(),
                           {{6, 0, 0, 0}, {6, 1.5, 0, 0}, {8, 1.5, 2, 0}, {1, 1.5, 2, 1}});
    }

    // GoogleTest builds a new fixture for each test, so edits to the atoms or the lattice do not
    // carry over. As a member it also outlives the coordinates that test bodies create with its
    // address.
    CMolecule molecule;
};

struct ModLineCase
{
    const char* line;
    // Parsing and validation are judged separately: "L 1 2 3 4 170" fails to parse, yet what it
    // leaves behind validates with an empty message.
    bool parsed;
    const char* written;    // the input line written back, when parsed
    const char* validation; // Validate's message afterwards ("" valid)
};

// Joining the fixture with the parameter interface gives every table row its own four-atom
// molecule.
class ModCoordLine : public ModCoordTest, public ::testing::WithParamInterface<ModLineCase>
{
};

TEST_P(ModCoordLine, ParsesValidatesAndWritesBack)
{
    const ModLineCase& c = GetParam();
    // Starts false, so a row that expects success passes only if the constructor really sets the
    // flag.
    bool parsed = false;
    CModCoord coord(&molecule, QString::fromLatin1(c.line), CModCoord::TagNumbering, &parsed);
    EXPECT_EQ(parsed, c.parsed);
    // After a failed parse the written text is not compared; the empty string in those rows is
    // only a filler.
    if (c.parsed) {
        EXPECT_EQ(coord.ToInputLine(), QString::fromLatin1(c.written));
    }
    // Checked for failed lines too, because Validate looks at whatever fields the parser had
    // filled before it gave up. "B 1" stops with its second tag unset and gets the message for
    // position 2.
    EXPECT_EQ(coord.Validate(), QString::fromLatin1(c.validation));
}

// The type decides how many numbers are tags: in "B 1 2 3" the 3 is a value, since a bond has two
// atoms. A linear bend over four atoms takes two values, so 170 alone fails, while with -1 as its
// fourth tag one value is enough. Values are written with six decimals, scan step counts as
// integers. After K a single number is the maximum; two are minimum, then maximum, so "1.5 0.9" is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, ModCoordLine,
    ::testing::Values(
        // Without a type letter the atoms decide the type.
        ModLineCase{"1 2", true, "B 1 2", ""}, ModLineCase{"1 2 3 -1", true, "L 1 2 3 -1", ""},
        ModLineCase{"3", true, "X 3", ""}, ModLineCase{"Bond 1 2", true, "B 1 2", ""},
        ModLineCase{"b   1\t2 ", true, "B 1 2", ""},
        // Values, increments and actions.
        ModLineCase{"B 1 2 3", true, "B 1 2 3.000000", ""},
        ModLineCase{"A 3 1 2 += 5", true, "A 3 1 2 += 5.000000", ""},
        ModLineCase{"X 2 1 2 3", true, "X 2 1.000000 2.000000 3.000000", ""},
        ModLineCase{"L 1 2 3 4 170 180", true, "L 1 2 3 4 170.000000 180.000000", ""},
        ModLineCase{"L 1 2 3 -1 170", true, "L 1 2 3 -1 170.000000", ""},
        ModLineCase{"B 1 2 F", true, "B 1 2 F", ""},
        ModLineCase{"B 1 2 S 10 0.1", true, "B 1 2 S 10 0.100000", ""},
        ModLineCase{"B 1 2 H 0.5", true, "B 1 2 H 0.500000", ""},
        // 0 is no action letter: Build, and 0.5 is a maximum that a bond
        // without a wildcard never writes.
        ModLineCase{"B 1 2 1.5 0.5", true, "B 1 2 1.500000 B", ""},
        ModLineCase{"B 1 * K 1.5", true, "B 1 * K 1.500000", ""},
        ModLineCase{"B 1 * K 0.9 1.5", true, "B 1 * K 0.900000 1.500000", ""},
        // Failures.
        ModLineCase{"", false, "", "Coordinate type not specified"},
        ModLineCase{"D 1 2 3 -1", false, "", "Atom tag -1 only allowed with linear bend coordinate"},
        ModLineCase{"B 1 1 F", false, "", "Redundant atoms tags in positions 1 and 2"},
        ModLineCase{"D 1 2 3 2", false, "", "Redundant atoms tags in positions 2 and 4"},
        ModLineCase{"B 1 * K 1.5 0.9", false, "", "Maximum must be greater than minimum"},
        ModLineCase{"L 1 2 3 4 170", false, "", ""}, ModLineCase{"B 1 2 S 10", false, "", ""},
        ModLineCase{"B 1 2 S ten 0.1", false, "", ""}, ModLineCase{"B 1 2 H", false, "", ""},
        ModLineCase{"B 1 * K 0.9 x", false, "", "Can not have minimum without a maximum"},
        ModLineCase{"B 1 2 nan", false, "", ""},
        ModLineCase{"B 1", false, "", "Invalid coordinate tag in position 2"},
        ModLineCase{"B 1 5", false, "", "Invalid coordinate tag in position 2"},
        ModLineCase{"B 1 ?", false, "", "Invalid coordinate tag in position 2"},
        ModLineCase{"F", false, "", "Coordinate type not specified"}));

TEST_F(ModCoordTest, ParsedFieldsFollowTheLine)
{
    CModCoord bond(&molecule, QStringLiteral("B 1 2 1.5 0.5"), CModCoord::TagNumbering, nullptr);
    EXPECT_EQ(bond.Type(), 'B');
    EXPECT_TRUE(bond.HasValue());
    EXPECT_EQ(bond.Value(0), 1.5);
    // This B is the action Build, not the bond's type letter; the two fields share some letters.
    EXPECT_EQ(bond.Action(), 'B');
    EXPECT_TRUE(bond.HasMaximum());
    EXPECT_EQ(bond.Maximum(0), 0.5);
    EXPECT_FALSE(bond.HasMinimum());
    // Atom positions count from 0 while tags count from 1, so position 1 holds the second atom of
    // the line, tag 2. The comparison is by pointer: the coordinate refers to the molecule's own
    // atom.
    EXPECT_EQ(bond.Atom(1), molecule.GetAtomList()->AtomByTag(2));

    CModCoord plain(&molecule, QStringLiteral("1 2"), CModCoord::TagNumbering, nullptr);
    EXPECT_FALSE(plain.HasValue());
    // A line with no value and no action letter leaves the action blank instead of Build.
    EXPECT_EQ(plain.Action(), ' ');

    CModCoord scan(&molecule, QStringLiteral("B 1 2 S 10 0.1"), CModCoord::TagNumbering, nullptr);
    EXPECT_EQ(scan.ScanSteps(), 10);
    EXPECT_EQ(scan.ScanStepSize(), 0.1);

    // With two numbers after K the first is the minimum; with one, as in the table above, it is
    // the maximum.
    CModCoord range(&molecule, QStringLiteral("B 1 * K 0.9 1.5"), CModCoord::TagNumbering, nullptr);
    EXPECT_TRUE(range.HasMinimum());
    EXPECT_EQ(range.Minimum(0), 0.9);
    EXPECT_TRUE(range.HasMaximum());
    EXPECT_EQ(range.Maximum(0), 1.5);
}

struct DescriptionCase
{
    const char* line;
    const char* description;
};

class ModCoordDescription : public ModCoordTest, public ::testing::WithParamInterface<DescriptionCase>
{
};

// The description is built from the parsed fields, so a wrong parse shows up here as well as a
// wrong phrase.
TEST_P(ModCoordDescription, DescribesItselfInWords)
{
    CModCoord coord(&molecule, QString::fromLatin1(GetParam().line), CModCoord::TagNumbering, nullptr);
    EXPECT_EQ(coord.Description(), QString::fromLatin1(GetParam().description));
}

// Numbers appear with six significant digits and no trailing zeros, unlike the input line:
// 0.1234567 becomes 0.123457 and 5 stays 5. Some actions put a verb in front, while scan, Hessian
// and limit texts follow after a semicolon. The closing D in "D 1 2 3 4 D" is an action, though
// the first D is the type.
INSTANTIATE_TEST_SUITE_P(
    Lines, ModCoordDescription,
    ::testing::Values(DescriptionCase{"B 1 2 F", "Freeze Bond (1, 2)"},
                      DescriptionCase{"B 1 2 S 10 0.1", "Bond (1, 2); Scan 10 step(s) of size 0.1 angstroms"},
                      DescriptionCase{"A 3 1 2 += 5", "Add Angle (3, 1, 2) += 5 degrees"},
                      DescriptionCase{"B 1 * K 0.9 1.5",
                                      "Kill Bond (1, *); Apply if bond is between 0.9 and 1.5 angstroms"},
                      DescriptionCase{"B 1 * K 1.5", "Kill Bond (1, *); Apply if bond is less than 1.5 angstroms"},
                      DescriptionCase{"B 1 2 1.5", "Add Bond (1, 2) = 1.5 angstroms"},
                      DescriptionCase{"B 1 2 H 0.25", "Bond (1, 2); Set Hessian to 0.25 au"},
                      DescriptionCase{"D 1 2 3 4 D", "Dihedral (1, 2, 3, 4); Use numerical Hessian"},
                      DescriptionCase{"L 1 2 3 4 170 180.5", "Add Linear Bend (1, 2, 3, 4) = (170, 180.5) degrees"},
                      DescriptionCase{"X 2 0.1234567 0 0 R", "Remove Cartesian (2) = (0.123457, 0, 0) angstroms"},
                      DescriptionCase{"O 1 2 3 4 A", "Activate Out-of-Plane Bend (1, 2, 3, 4)"}));

// Atom 3 is a dummy: the engine does not count it, so atom 4 is its 3.
class ModCoordDummy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dummy stands before the oxygen on purpose: only atoms after a dummy get an engine
        // number that differs from their tag.
        testatomlist::Fill(*molecule.GetAtomList(), {{6, 0, 0, 0}, {6, 1.5, 0, 0}, {110, 1.5, 1, 0}, {8, 3, 0, 0}});
    }

    CMolecule molecule;
};

TEST_F(ModCoordDummy, EngineNumberingSkipsDummyAtoms)
{
    CModCoord bond(&molecule, QStringLiteral("B 1 4 F"), CModCoord::TagNumbering, nullptr);
    // Changing the numbering keeps the atoms and alters only how they are named, so tag 4 is now
    // written as 3.
    bond.SetNumbering(CModCoord::EngineNumbering);
    EXPECT_EQ(bond.ToInputLine(), QStringLiteral("B 1 3 F"));

    CModCoord onDummy(&molecule, CModCoord::EngineNumbering);
    onDummy.setType('B');
    onDummy.setAtom(0, 1);
    // The setter takes tags even on a coordinate with engine numbering. Tag 3 is the dummy; read
    // as an engine number it would be the oxygen and the line would end in 3, not "###".
    onDummy.setAtom(1, 3);
    EXPECT_EQ(onDummy.ToInputLine(), QStringLiteral("B 1 ###"));
    EXPECT_EQ(onDummy.Validate(), QStringLiteral("Dummy atoms not allowed in coordinate tags in position 2"));

    // Read back, engine number 3 names tag 4 and the dummy has no number.
    CModCoord read(&molecule, QStringLiteral("B 1 3"), CModCoord::EngineToTag, nullptr);
    EXPECT_EQ(read.Tag(1), 4);
    // Only three atoms are counted by the engine, so 4 is out of range here although an atom with
    // tag 4 exists.
    EXPECT_EQ(read.ParseTag(QStringLiteral("4"), false), CModCoord::InvalidTag);
}

// Zero and the negative tags are codes: 0 is a position not yet set, shown as "?", -1 is the
// special fourth entry of a linear bend and -2 is the wildcard. Numbers that name neither an atom
// nor a code come out as "###".
TEST_F(ModCoordTest, TagTextsAndTagParsing)
{
    CModCoord coord(&molecule, CModCoord::TagNumbering);
    EXPECT_EQ(coord.TagText(0), QStringLiteral("?"));
    EXPECT_EQ(coord.TagText(-1), QStringLiteral("-1"));
    EXPECT_EQ(coord.TagText(-2), QStringLiteral("*"));
    EXPECT_EQ(coord.TagText(-7), QStringLiteral("###"));
    EXPECT_EQ(coord.TagText(5), QStringLiteral("###"));
    EXPECT_EQ(coord.TagText(4), QStringLiteral("4"));
    EXPECT_EQ(coord.ParseTag(QStringLiteral("?"), false), 0);
    EXPECT_EQ(coord.ParseTag(QStringLiteral("*"), false), -2);
    EXPECT_EQ(coord.ParseTag(QStringLiteral("-1"), true), -1);
    // The second argument decides whether -1 is accepted; without it the same text is as invalid
    // as a tag beyond the last atom.
    EXPECT_EQ(coord.ParseTag(QStringLiteral("-1"), false), -3);
    EXPECT_EQ(coord.ParseTag(QStringLiteral("0"), false), 0);
    EXPECT_EQ(coord.ParseTag(QStringLiteral("5"), false), -3);
    // A tag must be a whole number in its text form too, so "2.0" is refused even though atom 2
    // exists.
    EXPECT_EQ(coord.ParseTag(QStringLiteral("2.0"), false), -3);
}

// The editor keeps its coordinates while the user goes on building: an atom
// added after the coordinate was made is named by its tag, never "###".
TEST_F(ModCoordTest, NamesAtomsAddedAfterItWasMade)
{
    // Made while the molecule has four atoms. The valid tag range therefore has to be looked up at
    // each use; a limit stored here would reject tag 5 below.
    CModCoord coord(&molecule, CModCoord::TagNumbering);
    CAtom extra;
    extra.Set(1, 3, 0, 0);
    molecule.GetAtomList()->AddAtomCopy(extra, false, false); // tag 5
    coord.setType('B');
    coord.setAtom(0, 1);
    coord.setAtom(1, 5);
    EXPECT_EQ(coord.Validate(), QString());
    EXPECT_EQ(coord.ToInputLine(), QStringLiteral("B 1 5"));
    // No action was ever set, and a blank action is described as "Add".
    EXPECT_EQ(coord.Description(), QStringLiteral("Add Bond (1, 5)"));
    EXPECT_EQ(coord.ParseTag(QStringLiteral("5"), false), 5);
}

TEST_F(ModCoordTest, PeriodicImagesExtendTheTags)
{
    // One periodic dimension gives three images, so valid tags run from 1 to 3 * 4 = 12.
    molecule.GetPBCData()->SetLatticeDimension(1, false);
    // Three images of four atoms: tag 6 is atom 2 in image 1.
    CModCoord bond(&molecule, QStringLiteral("B 1 6"), CModCoord::TagNumbering, nullptr);
    EXPECT_EQ(bond.Validate(), QString());
    // The atom behind an image tag is the one in the base cell: 6 = 2 + 1 * 4. The image survives
    // only in the tag, which is why the line must still say 6.
    EXPECT_EQ(bond.Atom(1), molecule.GetAtomList()->AtomByTag(2));
    EXPECT_EQ(bond.ToInputLine(), QStringLiteral("B 1 6"));
    // 13 is the first number past the twelve tags, so this pins the upper limit exactly.
    EXPECT_EQ(CModCoord(&molecule, QStringLiteral("B 1 13"), CModCoord::TagNumbering, nullptr).Validate(),
              QStringLiteral("Invalid coordinate tag in position 2"));
}

TEST_F(ModCoordTest, SettersAnnounceEveryChange)
{
    CModCoord coord(&molecule, CModCoord::TagNumbering);
    // Both spies are connected before the first setter, so the counts below cover every call in
    // this test.
    QSignalSpy changed(&coord, &CModCoord::MCoordChanged);
    QSignalSpy atomChanged(&coord, &CModCoord::MCoordAtomChanged);
    testsupport::ScopedMessageCapture messages;

    coord.setType('B');
    coord.setAtom(0, 1);
    coord.setAtom(1, -2);
    EXPECT_EQ(changed.count(), 3);
    // Setting the type raises the atom signal as well, which makes three of each for one type and
    // two atoms.
    EXPECT_EQ(atomChanged.count(), 3);

    // Each call uses an index just outside its range: positions run from 0 to 3 for atoms and from
    // 0 to 2 for values and limits.
    coord.setAtom(4, 3);
    coord.setValue(3, 1.0);
    coord.setMinimum(-1, 1.0);
    coord.setMaximum(3, 1.0);
    EXPECT_TRUE(messages.Contains(QStringLiteral("setAtom() index out of range i= 4")));
    EXPECT_TRUE(messages.Contains(QStringLiteral("setValue() index out of range i= 3")));
    EXPECT_TRUE(messages.Contains(QStringLiteral("setMinimum() index out of range i= -1")));
    EXPECT_TRUE(messages.Contains(QStringLiteral("setMaximum() index out of range i= 3")));
    EXPECT_EQ(changed.count(), 7) << "an ignored index still announces";
    // Of the four ignored calls only setAtom raises the atom signal, giving 3 + 1, while the
    // general count goes from 3 to 7.
    EXPECT_EQ(atomChanged.count(), 4);
    EXPECT_EQ(coord.ToInputLine(), QStringLiteral("B 1 *"));

    coord.setAction('K');
    coord.setHasMinimum(true);
    coord.setMinimum(0, 0.9);
    EXPECT_EQ(coord.Validate(), QStringLiteral("Can not have minimum without a maximum"));
    coord.setHasMaximum(true);
    coord.setMaximum(0, 0.9);
    EXPECT_EQ(coord.Validate(), QString()) << "equal limits pass";
    // Five more setters ran since the count of 7: the action, the two limit flags and the two
    // limits.
    EXPECT_EQ(changed.count(), 12);
}

TEST_F(ModCoordTest, LettersAreCheckedAndUpperCased)
{
    CModCoord coord(&molecule, CModCoord::TagNumbering);
    EXPECT_TRUE(coord.SetTypeFromChar(QLatin1Char('o')));
    EXPECT_EQ(coord.Type(), 'O');
    // A refused letter does not keep the earlier type: O is replaced by the unknown type "?".
    EXPECT_FALSE(coord.SetTypeFromChar(QLatin1Char('Q')));
    EXPECT_EQ(coord.Type(), '?');
    EXPECT_TRUE(coord.SetActionFromChar(QLatin1Char('s')));
    EXPECT_EQ(coord.Action(), 'S');
    EXPECT_FALSE(coord.SetActionFromChar(QLatin1Char('1')));
    // A refused action falls back to Build, so the S set just before is lost.
    EXPECT_EQ(coord.Action(), 'B');
    EXPECT_EQ(CModCoord::ActionName('Q'), QString());
    EXPECT_EQ(CModCoord::TypeName('Q'), QStringLiteral("Unknown"));
}

TEST_F(ModCoordTest, InfersTheTypeFromTheLastAtomGiven)
{
    struct Case
    {
        int tags[4];
        int type;
    };
    // The last position that names a real atom, or -1 in the fourth, decides the type. In {1, 9,
    // 0, 0} no atom has tag 9, so only the first position counts and the result is X.
    const Case cases[] = {{{1, 0, 0, 0}, 'X'},  {{1, 2, 0, 0}, 'B'}, {{1, 2, 3, 0}, 'A'},
                          {{1, 2, 3, 4}, 'D'},  {{1, 2, 3, -1}, 'L'}, {{1, 9, 0, 0}, 'X'},
                          {{0, 0, 0, 0}, '?'}};
    for (const Case& c : cases) {
        CModCoord coord(&molecule, CModCoord::TagNumbering);
        for (int i = 0; i < 4; ++i)
            coord.setAtom(i, c.tags[i]);
        // Connected after the atoms are set, so that only a signal from InferType is counted.
        QSignalSpy changed(&coord, &CModCoord::MCoordChanged);
        coord.InferType();
        EXPECT_EQ(coord.Type(), c.type) << c.tags[0] << c.tags[1] << c.tags[2] << c.tags[3];
        // With no atom given the type stays "?", and an unchanged type is not announced.
        EXPECT_EQ(changed.count(), c.type == '?' ? 0 : 1);
    }
}

TEST_F(ModCoordTest, ConvertsLengthsAndAnglesOfTheirOwnTypes)
{
    CModCoord bond(&molecule, QStringLiteral("B 1 * S 4 0.5"), CModCoord::TagNumbering, nullptr);
    // The line supplies only the scan step; value and maximum are added by setters so one
    // conversion has to handle all three lengths.
    bond.setHasValue(true);
    bond.setValue(0, 1.0);
    bond.setHasMaximum(true);
    bond.setMaximum(0, 2.0);
    bond.ConvertUnits(CModCoord::AngstromToBohr);
    // One bohr is 0.529177249 angstroms, so 1.0 becomes about 1.889726.
    EXPECT_DOUBLE_EQ(bond.Value(0), 1.0 / 0.529177249);
    EXPECT_DOUBLE_EQ(bond.Maximum(0), 2.0 / 0.529177249);
    EXPECT_DOUBLE_EQ(bond.ScanStepSize(), 0.5 / 0.529177249);
    bond.ConvertUnits(CModCoord::DegreesToRadians);
    EXPECT_DOUBLE_EQ(bond.Value(0), 1.0 / 0.529177249) << "a bond has no angle";

    CModCoord angle(&molecule, QStringLiteral("A 1 2 3 180"), CModCoord::TagNumbering, nullptr);
    // A length conversion must pass over an angle, leaving exactly 180 for the radian conversion
    // that follows.
    angle.ConvertUnits(CModCoord::BohrToAngstrom);
    EXPECT_EQ(angle.Value(0), 180.0);
    angle.ConvertUnits(CModCoord::DegreesToRadians);
    EXPECT_DOUBLE_EQ(angle.Value(0), M_PI);
    EXPECT_EQ(angle.ScanStepSize(), 1.0) << "only a scan converts its step";
    // 7 is not a known conversion and leaves the value as it is.
    angle.ConvertUnits(7);
    EXPECT_DOUBLE_EQ(angle.Value(0), M_PI);
}

TEST_F(ModCoordTest, MeasuresInTheMolecule)
{
    // Builds a temporary coordinate from the line, reads one component and drops it; nothing is
    // added to the molecule's list.
    auto measure = [this](const char* line, int component) {
        return CModCoord(&molecule, QString::fromLatin1(line), CModCoord::TagNumbering, nullptr)
            .CurrentValue(component);
    };
    EXPECT_DOUBLE_EQ(measure("B 1 2", 0), 1.5);
    EXPECT_DOUBLE_EQ(measure("B 1 3", 0), 2.5); // 1.5, 2, 2.5 triangle
    // The middle tag is the vertex. From atom 2 the arms run along -x to atom 1 and along +y to
    // atom 3, hence 90 degrees.
    EXPECT_DOUBLE_EQ(measure("A 1 2 3", 0), 90.0);
    EXPECT_DOUBLE_EQ(measure("X 3", 1), 2.0);
    // A position has components 0 to 2. Asking for a fourth gives HUGE_VAL, the mark for no
    // measurable value.
    EXPECT_EQ(measure("X 3", 3), HUGE_VAL);

    CModCoord unknown(&molecule, CModCoord::TagNumbering);
    EXPECT_EQ(unknown.CurrentValueText(0), QStringLiteral("-----"));
    // A wildcard names no single atom, so there is no distance to show and the text is dashes.
    CModCoord wildcard(&molecule, QStringLiteral("B 1 *"), CModCoord::TagNumbering, nullptr);
    EXPECT_EQ(wildcard.CurrentValueText(0), QStringLiteral("-----"));
    CModCoord third(&molecule, QStringLiteral("B 2 3"), CModCoord::TagNumbering, nullptr);
    EXPECT_EQ(third.CurrentValueText(0), QStringLiteral("2"));
}

TEST_F(ModCoordTest, CopyTakesEveryFieldAndTheOthersNumbering)
{
    CModCoord source(&molecule, QStringLiteral("B 1 * K 0.9 1.5"), CModCoord::EngineNumbering, nullptr);
    // Starts with the other numbering so that the copy has to overwrite it. This molecule has no
    // dummy, so the written lines could not reveal a numbering left behind; it is checked on its
    // own.
    CModCoord copy(&molecule, CModCoord::TagNumbering);
    copy.CopyFrom(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.Numbering(), CModCoord::EngineNumbering);
    EXPECT_EQ(copy.ToInputLine(), source.ToInputLine());
}

} // namespace
