/*
 * Checks the reader of .com input files by loading fixtures and short texts written on the spot,
 * then comparing the atoms, groups, bonds, cell and text sections with values worked out by hand.
 * ReadKcom constructs the reader and takes its outcome message at once; KcomResult keeps both, and
 * the records and atom lists it hands out are reached through that reader. A null message means
 * the file loaded, so tests assert it before they touch a record. Where a warning is expected, the
 * scoped dialog answers must exist before the read starts. The parameterised suite at the end
 * holds files that must fail and leave no record behind.
 */
#include "io/engine/connectionkcom.h"

#include "../textfile.h"
#include "io/connection/connectionfactory.h"
#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/perception/mmtypes.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The data directory is a string literal set at build time, which is why it can be pasted to the
// literal path inside QStringLiteral; the fixture's name is joined at run time.
QString KcomFixture(const char* name)
{
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/io/kcom/") + QLatin1String(name);
}

// Owns the reader together with its outcome. Keep this object in a named variable for as long as
// pointers from Record or Atoms are in use, because those are raw pointers into what the reader
// holds.
struct KcomResult
{
    std::unique_ptr<CConnectionKCOM> reader;
    std::unique_ptr<CError> message;
    // Structures count from 1. GetResultData gives null for a file that failed, and this goes
    // straight through the pointer, so a test has to assert a null message first.
    CDuvarResultData* Record(int structure = 1) const
    {
        return reader->GetResultData(structure)->AsDuvarResultData();
    }
    CAtomList* Atoms(int structure = 1) const { return Record(structure)->atomList.get(); }
};

KcomResult ReadKcom(const QString& path)
{
    KcomResult result;
    // The 5 is the file type code of this format, the same one the factory test below passes to
    // NewConnection.
    result.reader = std::make_unique<CConnectionKCOM>(path, CFileOpenInfo(path, 5, 0));
    // The message is moved out of the reader here, so tests look at result.message and do not ask
    // the reader a second time.
    result.message = result.reader->TakeResultMessage();
    return result;
}

double KcomDistance(const CAtom* a, const CAtom* b)
{
    return CMathUtil::Distance(a->Position(), b->Position(), 3);
}

// Answers false both when the class has no group of that value and when the group exists without
// the atom. A test that must tell these apart calls FindGroupByValue itself, as the fragment test
// does.
bool InGroup(CAtomList* list, const char* className, int value, const CAtom* atom)
{
    const int index = list->GetGroups().FindGroupByValue(QLatin1String(className), value);
    // The test for a negative index has to come first: -1 means no such group, and cast to
    // std::size_t it would become a huge subscript.
    return index >= 0 && list->GetGroups()[std::size_t(index)].ContainsAtom(list, atom);
}

} // namespace

// Goes through the factory instead of ReadKcom, so that it covers the mapping from type code to
// reader class. The dynamic_cast yields null if the factory made some other kind of connection,
// and the assertion then stops the test.
TEST(ConnectionKCOMTest, FactoryMakesTheReaderForCodeFive)
{
    const QString path = KcomFixture("tv-one.com");
    std::unique_ptr<CConnection> connection = NewConnection(5, path, CFileOpenInfo(path, 5, 0), true);
    ASSERT_TRUE(dynamic_cast<CConnectionKCOM*>(connection.get()));
    EXPECT_FALSE(connection->TakeResultMessage());
    EXPECT_EQ(connection->FileType(), 5);
}

// Four atoms between them cover the optional parts of an atom line. The file counts atoms from 1
// while AtomAt counts from 0, so partner 4 in the text is AtomAt(3) here.
TEST(ConnectionKCOMTest, ONIOMLinkAtomsMMTypesIsotopesAndFreezeCodes)
{
    KcomResult result = ReadKcom(KcomFixture("oniom-link.com"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    CAtomList* atoms = result.Atoms();
    ASSERT_EQ(atoms->Count(), 4);

    // "C-CT-0.250000": AMBER type CT and the MM charge, both from the file.
    const CAtom* c1 = atoms->AtomAt(0);
    EXPECT_EQ(MMTypeName(c1->GetMMType(AMBERForceField), AMBERForceField), QLatin1String("CT"));
    // The explicit state records that the type was written in the file; the charge source below
    // does the same for the 0.25.
    EXPECT_EQ(c1->GetMMTypeState(AMBERForceField), CAtom::TypeExplicit);
    EXPECT_DOUBLE_EQ(c1->GetMMCharge(), 0.25);
    EXPECT_EQ(c1->GetChargeSource(), CAtom::ChargeExplicit);
    EXPECT_TRUE(result.Record()->hasMMCharges);
    EXPECT_EQ(c1->GetONIOMData().m_Layer, CONIOMData::High);

    // "L H 4": layer Low, hydrogen link atom, partner atom 4, no scale factor.
    const CAtom* c2 = atoms->AtomAt(1);
    const CONIOMData& link = c2->GetONIOMData();
    EXPECT_EQ(link.m_Layer, CONIOMData::Low);
    EXPECT_EQ(link.m_LinkElement, 1);
    EXPECT_EQ(link.m_LinkPartner, atoms->AtomAt(3));
    // HUGE_VAL is the mark for a scale factor that was not given, so code using the link distance
    // has to test for it before calculating.
    EXPECT_EQ(link.m_LinkDistance, HUGE_VAL);
    EXPECT_TRUE(InGroup(atoms, "Freeze", -1, c2));
    // The counter-check: the freeze code on the second atom must not reach the first.
    EXPECT_FALSE(InGroup(atoms, "Freeze", -1, c1));

    // "M" alone: layer Medium without a link atom; the isotope is a mass number.
    const CAtom* o3 = atoms->AtomAt(2);
    EXPECT_EQ(o3->GetONIOMData().m_Layer, CONIOMData::Medium);
    // Link element 0 stands for no link atom, in contrast to the 1 for hydrogen on the atom
    // before.
    EXPECT_EQ(o3->GetONIOMData().m_LinkElement, 0);
    EXPECT_DOUBLE_EQ(o3->massData.GetMass(0, true, true), 18.0);

    // Connectivity: each bond once, with its order, on both atoms.
    EXPECT_TRUE(atoms->AreBonded(atoms->AtomAt(0), atoms->AtomAt(1)));
    EXPECT_TRUE(atoms->AreBonded(atoms->AtomAt(0), atoms->AtomAt(3)));
    EXPECT_TRUE(atoms->AreBonded(atoms->AtomAt(2), atoms->AtomAt(1)));
    EXPECT_FALSE(atoms->AreBonded(atoms->AtomAt(2), atoms->AtomAt(3)));
    // The bond is looked up from the second atom towards the third, and the order 2.0 must be the
    // file's own.
    EXPECT_DOUBLE_EQ(atoms->AtomAt(1)->GetBondList().FindBond(atoms->AtomAt(2), 0)->m_Order, 2.0);
    // Link 0 text keeps its line end, so a single command still finishes with a newline.
    EXPECT_EQ(result.Record()->link0, QStringLiteral("%chk=oniom.chk\n"));
}

// One fragment number puts the atom into the group of that value in three classes at once, so the
// same checks run for each class name. The name is streamed into the failures to show which class
// broke.
TEST(ConnectionKCOMTest, FragmentNumberAfterTheCoordinatesJoinsAllThreeClasses)
{
    KcomResult result = ReadKcom(KcomFixture("fragments.com"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    CAtomList* atoms = result.Atoms();
    for (const char* className : { "Counterpoise", "Initial Guess", "Korvane Fragment" }) {
        EXPECT_TRUE(InGroup(atoms, className, 2, atoms->AtomAt(0))) << className;
        // Asks just that a group of value 1 exists, whichever atoms belong to it.
        EXPECT_GE(atoms->GetGroups().FindGroupByValue(QLatin1String(className), 1), 0) << className;
        // "2 H" is no fragment number, and 7 names no fragment of three atoms.
        EXPECT_FALSE(InGroup(atoms, className, 2, atoms->AtomAt(1))) << className;
        EXPECT_EQ(atoms->GetGroups().FindGroupByValue(QLatin1String(className), 7), -1) << className;
    }
}

// Follows a Z-matrix from its symbols to positions: labels resolve to atom pointers, variables to
// numbers, and the three distances then prove that the geometry was built from them.
TEST(ConnectionKCOMTest, ZMatrixLabelsAndVariablesGiveTheGeometry)
{
    KcomResult result = ReadKcom(KcomFixture("zmatrix-variables.com"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    CAtomList* atoms = result.Atoms();
    ASSERT_EQ(atoms->Count(), 3);
    const CInternalCoord& row = atoms->AtomAt(2)->GetInternalCoord();
    EXPECT_EQ(row.m_NA, atoms->AtomAt(0)); // label C1 is the first line
    EXPECT_EQ(row.m_NB, atoms->AtomAt(1));
    EXPECT_NEAR(KcomDistance(atoms->AtomAt(0), atoms->AtomAt(1)), 1.09, 1e-8);
    EXPECT_NEAR(KcomDistance(atoms->AtomAt(0), atoms->AtomAt(2)), 1.09, 1e-8);
    // Law of cosines: two 1.09 bonds at 109.5 degrees.
    const double expected = 2 * 1.09 * std::sin(109.5 / 2 * M_PI / 180);
    // With two equal sides the law of cosines shortens to 2 r sin(angle / 2): 2 * 1.09 * sin(54.75
    // degrees) is about 1.780. A wrong angle would leave both 1.09 distances right and show up
    // here alone.
    EXPECT_NEAR(KcomDistance(atoms->AtomAt(1), atoms->AtomAt(2)), expected, 1e-8);
    // Coordinates given by variables are marked for optimisation.
    EXPECT_EQ(atoms->AtomAt(2)->GetOptFlag(0), 1);
    double value = 0;
    // Variables and constants sit in two separate tables of the record. Find reports through its
    // return value whether the symbol is there and writes the number to its second argument.
    EXPECT_TRUE(result.Record()->variables->Find(QStringLiteral("A1"), value));
    EXPECT_DOUBLE_EQ(value, 109.5);
    EXPECT_TRUE(result.Record()->constants->Find(QStringLiteral("H3"), value));
    EXPECT_DOUBLE_EQ(value, 3.0);
}

// A Tv line looks like an atom line but describes the cell: the count stays at 1, the remaining
// atom is the carbon, and the vector turns up in the record's periodic data.
TEST(ConnectionKCOMTest, OneTranslationVectorMakesALineCell)
{
    KcomResult result = ReadKcom(KcomFixture("tv-one.com"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    ASSERT_EQ(result.Atoms()->Count(), 1);
    EXPECT_EQ(result.Atoms()->AtomAt(0)->AtomicNumber(), 6);
    const CPBCData* cell = result.Record()->pbcData.get();
    // The cell pointer may be null for a structure without translation vectors, hence the
    // assertion before it is used.
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->LatticeDimension(), 1);
    EXPECT_NEAR(cell->LatticeVector(0)[0], 2.5, 1e-12);
    EXPECT_NEAR(cell->CellLength(0), 2.5, 1e-12);
}

// The text sections follow different rules. Link 0 and the title keep their line breaks, with the
// comment line among the Link 0 commands kept too, while the route is joined to a single line and
// drops the text marked as skipped.
TEST(ConnectionKCOMTest, Link0BlockRouteLinesTitleAndTrailingInput)
{
    KcomResult result = ReadKcom(KcomFixture("link0-route.com"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    CDuvarResultData* record = result.Record();
    EXPECT_EQ(record->link0, QStringLiteral("%chk=a.chk\n! a comment kept with Link 0\n%mem=1GB\n"));
    EXPECT_FALSE(record->route.contains(QLatin1Char('\n')));
    EXPECT_TRUE(record->route.contains(QLatin1String("b3lyp"), Qt::CaseInsensitive)) << qPrintable(record->route);
    EXPECT_FALSE(record->route.contains(QLatin1String("skipped"), Qt::CaseInsensitive));
    EXPECT_EQ(record->title, QStringLiteral("Title line one\nTitle line two\n"));
    EXPECT_EQ(record->chargeAndMultiplicity, QStringLiteral("0 1"));
    EXPECT_TRUE(record->additionalInput.contains(QLatin1String("extra input")));
}

// A bad connectivity line costs the bonds from that line on and not the structure: the bond from
// the first row stays, and the one between atoms 2 and 3 is not made.
TEST(ConnectionKCOMTest, BadConnectivityLineWarnsAndKeepsTheBondsRead)
{
    // Stands in for the user, and must be in place before the read so that the warning's dialog is
    // answered and recorded.
    testsupport::ScopedModalAnswers answers;
    KcomResult result = ReadKcom(KcomFixture("connect-partner-zero.com"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text()); // a warning, not a failure
    ASSERT_EQ(answers.Asked().size(), 1u);
    // The message quotes the offending line as it stands, leading blank included, which accounts
    // for the two blanks after the colon and one more in front of the 2.
    EXPECT_TRUE(answers.Asked()[0].text.contains(QLatin1String("Error reading connectivity table:   2 0 1.0")))
        << qPrintable(answers.Asked()[0].text);
    CAtomList* atoms = result.Atoms();
    EXPECT_TRUE(atoms->AreBonded(atoms->AtomAt(0), atoms->AtomAt(1)));
    EXPECT_FALSE(atoms->AreBonded(atoms->AtomAt(1), atoms->AtomAt(2)));
}

// Orders of the connectivity section stay as written, on both atoms; the
// type is the one each order maps to.
TEST(ConnectionKCOMTest, ConnectivityOrdersStayAsWritten)
{
    // The row " 1 2 1.4 3 1.9" reads as atom 1 bonded to atom 2 with order 1.4 and to atom 3 with
    // order 1.9. Rows 2 and 3 name no partners, so the bonds seen from those atoms must come from
    // row 1.
    TextFile file("# opt geom=connect\n\namide\n\n0 1\n C 0.0 0.0 0.0\n N 1.35 0.0 0.0\n O 0.0 1.22 0.0\n\n"
                  " 1 2 1.4 3 1.9\n 2\n 3\n\n",
                  QStringLiteral("input.com"));
    KcomResult result = ReadKcom(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    CAtomList* atoms = result.Atoms();
    struct Expected
    {
        int first, second;
        double order;
        int type;
    };
    // Pairs are listed in both directions. Order 1.4 maps to aromatic and 1.9 to double, yet
    // m_Order must stay 1.4 and 1.9 and not be rounded to the order typical of the type.
    for (const Expected& e : { Expected{ 0, 1, 1.4, CBond::Aromatic }, Expected{ 1, 0, 1.4, CBond::Aromatic },
                               Expected{ 0, 2, 1.9, CBond::Double }, Expected{ 2, 0, 1.9, CBond::Double } }) {
        const CBond* bond = atoms->AtomAt(e.first)->GetBondList().FindBond(atoms->AtomAt(e.second), 0);
        ASSERT_NE(bond, nullptr) << e.first << "-" << e.second;
        EXPECT_DOUBLE_EQ(bond->m_Order, e.order) << e.first << "-" << e.second;
        EXPECT_EQ(bond->m_Type, e.type) << e.first << "-" << e.second;
    }
}

// The rest of a section with a bad line is passed over: it is neither the
// next structure's title nor additional input.
TEST(ConnectionKCOMTest, BadConnectivityLineDoesNotSpillIntoTheNextStructure)
{
    testsupport::ScopedModalAnswers answers;
    // Two structures follow one route because of qst2. In the first, row 2 is bad and row 3 still
    // follows it; a reader that stopped at the bad row would take " 3" for the start of what comes
    // next.
    TextFile file("# opt=qst2 geom=connect\n\nreactant\n\n0 1\n H 0.0 0.0 0.0\n H 0.0 0.0 0.74\n H 0.0 0.0 2.0\n\n"
                  " 1 2 1.0\n 2 0 1.0\n 3\n\n"
                  "product\n\n0 1\n H 0.0 0.0 0.0\n H 0.0 0.0 2.0\n H 0.0 0.0 2.74\n\n 1\n 2 3 1.0\n 3\n\n",
                  QStringLiteral("input.com"));
    KcomResult result = ReadKcom(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(answers.Asked()[0].text.contains(QLatin1String("Error reading connectivity table:   2 0 1.0")));
    EXPECT_EQ(result.Record(1)->title, QStringLiteral("reactant\n"));
    EXPECT_EQ(result.Record(2)->title, QStringLiteral("product\n"));
    CAtomList* first = result.Atoms(1);
    EXPECT_TRUE(first->AreBonded(first->AtomAt(0), first->AtomAt(1)));
    CAtomList* second = result.Atoms(2);
    ASSERT_EQ(second->Count(), 3);
    // The second structure's own connectivity is read in full, so the warning about the first one
    // has not switched bond reading off.
    EXPECT_TRUE(second->AreBonded(second->AtomAt(1), second->AtomAt(2)));
    EXPECT_TRUE(result.Record(1)->additionalInput.trimmed().isEmpty()) << qPrintable(result.Record(1)->additionalInput);
}

TEST(ConnectionKCOMTest, BohrUnitsScaleLengthsOnReading)
{
    // One angstrom is about 1.889726 bohr, so the hydrogen must end up at 1.0 on the z axis.
    TextFile file("# sp units=bohr\n\nbohr\n\n0 1\n C 0.0 0.0 0.0\n H 0.0 0.0 1.88972599\n\n",
                  QStringLiteral("input.com"));
    KcomResult result = ReadKcom(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    EXPECT_NEAR(result.Atoms()->AtomAt(1)->Position()[2], 1.0, 1e-8);
}

// A route line longer than the reader's buffer is read as one line: the
// pieces join without a blank, and quoted text keeps its case.
TEST(ConnectionKCOMTest, ALongRouteLineReadsWhole)
{
    QByteArray options;
    // The length is tested before each round. Nine items of 6 bytes and 84 of 7 give 642 bytes, so
    // the loop ends after i = 93, and the closing item makes 648.
    for (int i = 1; options.size() < 640; ++i)
        options += "3/" + QByteArray::number(i) + "=1,";
    options += "5/1=1)";
    const QByteArray route = "# opt b3lyp/6-31g(d) external=\"/opt/Tools/RunMe.sh\" iop(" + options;
    // The options hold digits and punctuation alone, so both strings can share them; the quoted
    // path is the one part with letters that stays as written.
    const QByteArray upper = "# OPT B3LYP/6-31G(D) EXTERNAL=\"/opt/Tools/RunMe.sh\" IOP(" + options;
    // Where the first 511-byte piece ends the line must go on unbroken.
    ASSERT_NE(route[510], ' ');
    // A blank at index 510, the last byte of the first piece, would hide a wrongly inserted or
    // dropped blank at the join, which is what the assertion above rules out.
    TextFile file(route + "\n\nlong route\n\n0 1\n H 0.0 0.0 0.0\n H 0.0 0.0 0.74\n\n", QStringLiteral("long.com"));
    KcomResult result = ReadKcom(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    EXPECT_EQ(result.Record()->route.trimmed(), QString::fromLatin1(upper));
    EXPECT_EQ(result.Atoms()->Count(), 2);
}

// A quoted command is neither upper-cased nor read for keywords: "qst2" in
// it asks for no second structure, "connect" for no connectivity section.
TEST(ConnectionKCOMTest, AQuotedCommandHoldsNoKeywords)
{
    // Had "connect" counted as a keyword, the reader would look for bonds in the line "trailing
    // input"; it has to arrive as additional input instead.
    TextFile file("# opt external=\"/opt/Qst2/connect/RunMe.sh -x\"\n\nquoted\n\n0 1\n H 0.0 0.0 0.0\n H 0.0 0.0 0.74\n\n"
                  "trailing input\n",
                  QStringLiteral("quoted.com"));
    KcomResult result = ReadKcom(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    EXPECT_EQ(result.reader->StructureCount(), 1);
    EXPECT_TRUE(result.Record()->route.contains(QLatin1String("external=\"/opt/Qst2/connect/RunMe.sh -x\"")))
        << qPrintable(result.Record()->route);
    EXPECT_EQ(result.Record()->additionalInput.trimmed(), QStringLiteral("trailing input"));
}

// ---- Files that fail: the message and the line it names

struct KcomFailureCase
{
    // Shown in the failure output, as the cases are otherwise told apart by an index.
    const char* name;
    const char* text;
    const char* message; // contained in the result's text
};

class ConnectionKCOMFailureTest : public ::testing::TestWithParam<KcomFailureCase>
{
};

// Shared body for the failing files: the message must have error severity, hold the expected words
// and name the file, and the reader must have no first structure to offer.
TEST_P(ConnectionKCOMFailureTest, EndsWithTheMessage)
{
    const KcomFailureCase& c = GetParam();
    TextFile file(c.text, QStringLiteral("input.com"));
    KcomResult result = ReadKcom(file.Path());
    ASSERT_TRUE(result.message) << c.name;
    EXPECT_EQ(result.message->Severity(), CError::Error) << c.name;
    EXPECT_TRUE(result.message->Text().contains(QLatin1String(c.message))) << c.name << ": "
                                                                            << qPrintable(result.message->Text());
    EXPECT_TRUE(result.message->Text().contains(file.Path())) << c.name;
    // Nothing half-read stays behind as if whole.
    EXPECT_EQ(result.reader->GetResultData(1), nullptr) << c.name;
}

// Inputs are cut down to the smallest text that reaches each failure. LeftHandedCell has vectors
// with determinant 2 * 2 * -2 = -8, and ZeroLengthVector ends in the same message. In
// NonIntegralReference the symbol r is defined, but its value 1.5 is no line number.
// VariableNoAtomUses defines q, which no atom line refers to. LinkPartnerOutOfRange names atom 9
// in a structure of one atom. Messages that echo a line keep its leading blank.
INSTANTIATE_TEST_SUITE_P(
    Files, ConnectionKCOMFailureTest,
    ::testing::Values(
        KcomFailureCase{ "FourTranslationVectors",
                     "# sp\n\nt\n\n0 1\n C 0.0 0.0 0.0\n Tv 2.0 0.0 0.0\n Tv 0.0 2.0 0.0\n Tv 0.0 0.0 2.0\n Tv 1.0 1.0 1.0\n\n",
                     "Too many translation vectors" },
        KcomFailureCase{ "LeftHandedCell", "# sp\n\nt\n\n0 1\n C 0.0 0.0 0.0\n Tv 2.0 0.0 0.0\n Tv 0.0 2.0 0.0\n Tv 0.0 0.0 -2.0\n\n",
                     "The lattice vectors do not correspond to a right-handed system!  Cannot continue." },
        KcomFailureCase{ "ZeroLengthVector", "# sp\n\nt\n\n0 1\n C 0.0 0.0 0.0\n Tv 0.0 0.0 0.0\n\n",
                     "The lattice vectors do not correspond to a right-handed system!" },
        KcomFailureCase{ "QST2WithOneStructure", "# opt=qst2\n\nreactant\n\n0 1\n H 0.0 0.0 0.0\n\n",
                     "Title card not found" },
        KcomFailureCase{ "RouteRunsToTheEnd", "# sp", "Unexpected EOF reading link0 commands and keywords" },
        KcomFailureCase{ "NoChargeLine", "# sp\n\ntitle\n", "Charge and Multiplicity card not found" },
        KcomFailureCase{ "ModelBuilder", "# sp geom=modela\n\nt\n\n0 1\n", "Geometry Model Builder is not supported" },
        KcomFailureCase{ "GeometryFromCheckpoint", "# sp geom=check\n\nt\n\n0 1\n",
                     "Can't read geometries indirectly from checkpoint files" },
        // Molecule, title and charge all come from the checkpoint: the file
        // ends after its route.
        KcomFailureCase{ "EverythingFromCheckpoint", "%chk=previous.chk\n# freq b3lyp/6-31g(d) geom=allcheck guess=read\n\n",
                     "the molecule, title, charge and multiplicity are all in the checkpoint file" },
        KcomFailureCase{ "EverythingFromCheckpointInAList", "# freq Geom=(AllCheck,NoKeepConstants)\n\n",
                     "all in the checkpoint file" },
        KcomFailureCase{ "BadLayer", "# sp\n\nt\n\n0 1\n C 0 0.0 0.0 0.0 Q\n\n",
                     "Failure reading ONIOM data:   C 0 0.0 0.0 0.0 Q" },
        KcomFailureCase{ "LinkPartnerOutOfRange", "# sp\n\nt\n\n0 1\n C 0 0.0 0.0 0.0 L H 9\n\n",
                     "Failure reading ONIOM data:" },
        KcomFailureCase{ "MissingCoordinate", "# sp\n\nt\n\n0 1\n C 0.0 0.0\n\n",
                     "Failure reading cartesian coordinates:   C 0.0 0.0" },
        KcomFailureCase{ "UndefinedSymbol", "# sp\n\nt\n\n0 1\n C 0.0 0.0 q1\n\n", "Undefined symbol:  q1" },
        KcomFailureCase{ "BadReferenceToken", "# sp\n\nt\n\n0 1\n C 0x 0.0 0.0 0.0\n\n", "Bad Atomic Data (NA)" },
        KcomFailureCase{ "NonIntegralReference", "# sp\n\nt\n\n0 1\n C\n H r 1.0\n\nr 1.5\n\n",
                     "Bad atomic data line (NA):   H r 1.0" },
        KcomFailureCase{ "UnknownTypeOnADummyAtom", "# sp oniom(b3lyp/6-31g(d):amber)\n\nt\n\n0 1\n X-QQ 0.0 0.0 0.0\n\n",
                     "Unable to identify MM atom type: X-QQ" },
        KcomFailureCase{ "VariableNoAtomUses",
                     "# sp\n\nt\n\n0 1\n C\n H 1 r\n\nVariables:\nr 1.0\nq 2.0\n\n",
                     "Failure reading molecule section variables" }));
