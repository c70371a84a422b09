/*
 * Checks the Sybyl MOL2 reader: choice of molecules, elements, bond types, atoms left out, and
 * failures. Molecule assembles small files around given atom and bond lines, while a fixture with
 * three molecules serves the selection tests. ReadMol2 constructs the reader and takes its
 * message, after which results are examined by structure number. Answers to the selection window
 * and to message boxes must be set up before the read, because the reader asks for them while it
 * is being constructed.
 */
#include "../textfile.h"
#include "io/connection/connectionfactory.h"
#include "io/formats/connectionsybylmol2.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "selectionanswer.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QString Mol2Fixture(const char* name)
{
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/io/mol2/") + QLatin1String(name);
}

// The lists returned here belong to the reader, which therefore stays in the result. Structure
// numbers start at 1 and count the molecules loaded, not those in the file. There is no check for
// a missing record, so assert the absence of a message first.
struct Mol2Result
{
    std::unique_ptr<CConnectionSybylMol2> reader;
    std::unique_ptr<CError> message;
    CResultData* Record(int structure) const { return reader->GetResultData(structure); }
    CAtomList* Atoms(int structure) const { return Record(structure)->atomList.get(); }
};

// A null message stands for success. The default of no flags means, among other things, that lone
// pairs are dropped.
Mol2Result ReadMol2(const QString& path, int flags = 0)
{
    Mol2Result result;
    result.reader = std::make_unique<CConnectionSybylMol2>(path, CFileOpenInfo(path, 20, flags));
    result.message = result.reader->TakeResultMessage();
    return result;
}

// Takes atom numbers from 1, as MOL2 files write them, but applies them to the list as loaded:
// once an atom has been left out, the later ones have moved down by one. Only the bond list of the
// first atom is searched.
const CBond* Mol2BondBetween(CAtomList* list, int first, int second)
{
    return list->AtomAt(first - 1)->GetBondList().FindBond(list->AtomAt(second - 1), 0);
}

// Gathers the atomic numbers in list order, so one comparison checks count, order and elements
// together.
std::vector<int> Elements(CAtomList* list)
{
    std::vector<int> elements;
    for (int i = 0; i < list->Count(); ++i)
        elements.push_back(list->AtomAt(i)->AtomicNumber());
    return elements;
}

// One molecule with the given atom and bond sections.
QByteArray Molecule(const QByteArray& counts, const QByteArray& atoms, const QByteArray& bonds)
{
    return "@<TRIPOS>MOLECULE\nname\n" + counts + "\nSMALL\nNO_CHARGES\n\n\n@<TRIPOS>ATOM\n" + atoms
        + "@<TRIPOS>BOND\n" + bonds;
}

// A carbon and an oxygen 1.4 apart. Tests append a third atom line to it, so it must end with a
// newline.
const QByteArray TwoAtoms = "1 C1 0.0 0.0 0.0 C.3\n2 O1 1.4 0.0 0.0 O.3\n";

} // namespace

TEST(ConnectionSybylMol2Test, FactoryMakesTheReaderForCodeTwenty)
{
    TextFile file(Molecule("2 1", TwoAtoms, "1 1 2 1\n"), QStringLiteral("one.mol2"));
    std::unique_ptr<CConnection> connection
        = NewConnection(20, file.Path(), CFileOpenInfo(file.Path(), 20, 0), true);
    ASSERT_TRUE(dynamic_cast<CConnectionSybylMol2*>(connection.get()));
    EXPECT_FALSE(connection->TakeResultMessage());
    EXPECT_EQ(connection->StructureCount(), 1);
}

TEST(ConnectionSybylMol2Test, OneMoleculeReadsWithoutSelectionWindow)
{
    // An answer is prepared although none should be needed; the count of 0 below proves that a
    // single molecule loads without the window.
    ScopedSelectionAnswer answer({ 0 });
    TextFile file(Molecule("2 1", TwoAtoms, "1 1 2 2\n"), QStringLiteral("one.mol2"));
    Mol2Result result = ReadMol2(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    EXPECT_EQ(answer.asked, 0);
    EXPECT_EQ(result.Record(1)->title, QStringLiteral("name"));
    CAtomList* atoms = result.Atoms(1);
    EXPECT_EQ(Elements(atoms), std::vector<int>({ 6, 8 }));
    EXPECT_DOUBLE_EQ(atoms->AtomAt(1)->Position()[0], 1.4);
    // The file writes the bond as 1 to 2; looking it up from atom 2 shows that both atoms list it.
    EXPECT_EQ(Mol2BondBetween(atoms, 2, 1)->m_Type, CBond::Double);
    EXPECT_EQ(atoms->CoordinateSource(), 4);
    EXPECT_EQ(atoms->CountNonDefaultOptFlags(true), 0);
}

TEST(ConnectionSybylMol2Test, SecondOfThreeChosenReadsLowerCaseSectionsDummyAndAromaticBonds)
{
    // Picks the second row and changes the load target to 4. The window first offers target 1, and
    // the reader must report the changed value afterwards.
    ScopedSelectionAnswer answer({ 1 }, 4);
    Mol2Result result = ReadMol2(Mol2Fixture("three.mol2"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    EXPECT_EQ(answer.caption, QStringLiteral("Reading Sybyl MOL2 File"));
    EXPECT_EQ(answer.items, QStringList({ "Formamide", "Pyridine fragment", "Ammonia with lone pair" }));
    EXPECT_EQ(answer.presetTarget, 1);
    EXPECT_TRUE(answer.prompts.contains(QStringLiteral("The Sybyl MOL2 File:  \"") + Mol2Fixture("three.mol2")
        + QStringLiteral("\" contains 3 molecules.\n\nPlease specify which "
                         "molecules you would like to load.")));
    EXPECT_EQ(result.reader->LoadTarget(), 4);
    // The chosen molecule is the second in the file but structure 1 of the result.
    ASSERT_EQ(result.reader->StructureCount(), 1);
    EXPECT_EQ(result.Record(1)->title, QStringLiteral("Pyridine fragment"));
    CAtomList* atoms = result.Atoms(1);
    // "N.ar" nitrogen, "c.ar" and "C.AR" carbon, "Du" a dummy atom.
    EXPECT_EQ(Elements(atoms), std::vector<int>({ 7, 6, 6, 110 }));
    EXPECT_EQ(Mol2BondBetween(atoms, 1, 2)->m_Type, CBond::Aromatic);
    EXPECT_EQ(Mol2BondBetween(atoms, 1, 3)->m_Type, CBond::Aromatic);
    EXPECT_EQ(Mol2BondBetween(atoms, 2, 4)->m_Type, CBond::Single); // "du"
    EXPECT_EQ(Mol2BondBetween(atoms, 3, 4)->m_Type, CBond::Single); // "un"
}

TEST(ConnectionSybylMol2Test, AllChosenGiveStructuresInFileOrderWithTheirOwnSections)
{
    ScopedSelectionAnswer answer({ 0, 1, 2 });
    Mol2Result result = ReadMol2(Mol2Fixture("three.mol2"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    // Three rows chosen give structures 1 to 3. Formamide with six atoms and the pyridine fragment
    // with four show that each structure took its own atom section.
    ASSERT_EQ(result.reader->StructureCount(), 3);
    CAtomList* formamide = result.Atoms(1);
    EXPECT_EQ(Elements(formamide), std::vector<int>({ 6, 8, 7, 1, 1, 1 }));
    EXPECT_EQ(Mol2BondBetween(formamide, 1, 2)->m_Type, CBond::Double);
    EXPECT_EQ(Mol2BondBetween(formamide, 1, 3)->m_Type, CBond::Single); // "am"
    EXPECT_EQ(result.Atoms(2)->Count(), 4);
    EXPECT_EQ(result.Record(3)->title, QStringLiteral("Ammonia with lone pair"));
}

TEST(ConnectionSybylMol2Test, LonePairIsDroppedWithItsBondsUnlessAskedFor)
{
    {
        ScopedSelectionAnswer answer({ 2 });
        Mol2Result result = ReadMol2(Mol2Fixture("three.mol2"));
        ASSERT_FALSE(result.message);
        CAtomList* atoms = result.Atoms(1);
        EXPECT_EQ(Elements(atoms), std::vector<int>({ 7, 1, 1, 1 }));
        EXPECT_EQ(atoms->AtomAt(0)->GetBondList().CountBonds(), 3);
        // The lone pair is atom 4 of the file, so the hydrogen that is atom 5 there moves to
        // position 4 here. Its bond has to follow it, or bond numbers would point to the wrong
        // atom.
        EXPECT_DOUBLE_EQ(atoms->AtomAt(3)->Position()[1], -0.814); // the atom after the lone pair
        EXPECT_TRUE(Mol2BondBetween(atoms, 1, 4));
    }
    {
        ScopedSelectionAnswer answer({ 2 });
        Mol2Result result = ReadMol2(Mol2Fixture("three.mol2"), CConnectionSybylMol2::LonePairsOption);
        ASSERT_FALSE(result.message);
        CAtomList* atoms = result.Atoms(1);
        EXPECT_EQ(Elements(atoms), std::vector<int>({ 7, 1, 1, 112, 1 }));
        // With the option on nothing moves, so position 4 is now the lone pair itself, stored as
        // element 112, and the bond found is its own.
        EXPECT_TRUE(Mol2BondBetween(atoms, 1, 4));
    }
}

// The element of an atom of the given name and type, read as the third atom
// of a molecule, bonded to its oxygen; 0: the atom is left out, and with told
// the user hears how many were.
struct Mol2AtomCase
{
    // Becomes the suffix of the test's name, so it must be unique within the list and made of
    // letters and digits only.
    const char* name;
    const char* atomName;
    const char* type;
    int element;
    bool told;
};

class Mol2AtomElementTest : public testing::TestWithParam<Mol2AtomCase>
{
};

// The third atom is always bonded to the oxygen. If it is left out, the oxygen must keep one bond,
// the one to the carbon, rather than refer to an atom that is gone.
TEST_P(Mol2AtomElementTest, TriposTypesOrElseTheAtomNameGiveTheElement)
{
    const QByteArray third
        = QByteArray("3 ") + GetParam().atomName + " 2.0 0.0 0.0 " + GetParam().type + "\n";
    TextFile file(Molecule("3 2", TwoAtoms + third, "1 1 2 1\n2 2 3 1\n"), QStringLiteral("typed.mol2"));
    testsupport::ScopedModalAnswers answers;
    Mol2Result result = ReadMol2(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    CAtomList* atoms = result.Atoms(1);
    if (GetParam().element == 0) {
        EXPECT_EQ(Elements(atoms), std::vector<int>({ 6, 8 }));
        EXPECT_EQ(atoms->AtomAt(1)->GetBondList().CountBonds(), 1); // its bond went with it
    } else {
        EXPECT_EQ(Elements(atoms), std::vector<int>({ 6, 8, GetParam().element }));
    }
    // A lone pair and an unrecognized atom are both left out, but only the second is reported,
    // hence the separate flag.
    ASSERT_EQ(answers.Asked().size(), GetParam().told ? 1u : 0u);
    if (GetParam().told) {
        EXPECT_TRUE(answers.Asked()[0].text.endsWith(
            QStringLiteral("1 atom was left out: neither its atom type nor its atom name gives an element.")))
            << answers.Asked()[0].text.toStdString();
    }
}

// The letter case of the type matters: "Ca" gives calcium (20), while "ca" on an atom named C7
// gives carbon (6). Likewise "HO" on HO2 is hydrogen (1) and not holmium, yet "ZN" on ZN1 is zinc
// (30). A change to the rule for one group should be checked against the others.
INSTANTIATE_TEST_SUITE_P(Types, Mol2AtomElementTest,
    testing::Values(
        // Tripos's types, and element symbols written as Tripos writes them,
        // name the element whatever the name says.
        Mol2AtomCase { "TriposAromaticCarbon", "X1", "C.ar", 6, false },
        Mol2AtomCase { "TriposCalcium", "CA", "Ca", 20, false },
        Mol2AtomCase { "TriposChlorine", "C1", "Cl", 17, false },
        Mol2AtomCase { "ElementSymbol", "M1", "Fe", 26, false },
        Mol2AtomCase { "CapitalSubtype", "X1", "C.AR", 6, false },
        Mol2AtomCase { "TriposDummy", "X1", "Du", 110, false },
        // A lone pair is left out by the open options, without a word.
        Mol2AtomCase { "LonePair", "LP1", "LP", 0, false },
        // Set-up tools' lower-case types, and other force fields' types.
        Mol2AtomCase { "AromaticCarbonNotCalcium", "C7", "ca", 6, false },
        Mol2AtomCase { "AmineNitrogen", "N1", "na", 7, false },
        Mol2AtomCase { "AromaticNitrogenNotNiobium", "N2", "nb", 7, false },
        Mol2AtomCase { "Chlorine", "Cl1", "cl", 17, false },
        Mol2AtomCase { "ChlorineNamedInCapitals", "CL1", "cl", 17, false },
        Mol2AtomCase { "Sp3Carbon", "C3", "c3", 6, false },
        Mol2AtomCase { "AliphaticHydrogen", "H5", "hc", 1, false },
        Mol2AtomCase { "HydroxylOxygen", "O1", "oh", 8, false },
        Mol2AtomCase { "AlphaCarbonNotCalcium", "CA", "CT", 6, false },
        Mol2AtomCase { "HydroxylHydrogenNotHolmium", "HO2", "HO", 1, false },
        Mol2AtomCase { "ZincNamedInCapitals", "ZN1", "ZN", 30, false },
        // Neither the type nor the name is an element.
        Mol2AtomCase { "UnknownTwoLetterType", "X1", "Xx", 0, true },
        Mol2AtomCase { "VirtualSite", "EPW", "EP", 0, true }),
    [](const testing::TestParamInfo<Mol2AtomCase>& info) { return std::string(info.param.name); });

TEST(ConnectionSybylMol2Test, AtomsLeftOutOfEveryChosenMoleculeAreCountedOnce)
{
    const QByteArray virtualSite = "3 EPW 2.0 0.0 0.0 EP\n";
    // The counts line says 3 because it counts the lines of the file, including the atom that will
    // be left out.
    TextFile file(Molecule("3 1", TwoAtoms + virtualSite, "1 1 2 1\n")
            + Molecule("3 1", TwoAtoms + virtualSite, "1 1 2 1\n"),
        QStringLiteral("two.mol2"));
    ScopedSelectionAnswer answer({ 0, 1 });
    testsupport::ScopedModalAnswers answers;
    Mol2Result result = ReadMol2(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    ASSERT_EQ(result.reader->StructureCount(), 2);
    EXPECT_EQ(Elements(result.Atoms(2)), std::vector<int>({ 6, 8 }));
    // Each molecule loses one atom, but the user sees a single message with the total of 2, in its
    // plural wording.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(answers.Asked()[0].text.endsWith(QStringLiteral(
        "2 atoms were left out: neither their atom types nor their atom names give an element.")));
}

TEST(ConnectionSybylMol2Test, RefusedSelectionCancels)
{
    // The last argument makes the window refuse, even though a row is selected. That is reported
    // as Information, not as an error, and leaves no record.
    ScopedSelectionAnswer answer({ 0 }, 0, false);
    Mol2Result result = ReadMol2(Mol2Fixture("three.mol2"));
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->Severity(), CError::Information);
    EXPECT_TRUE(
        result.message->Text().endsWith(QStringLiteral("Canceled reading molecule(s) from Sybyl Mol2 file")));
    EXPECT_EQ(result.reader->RecordCount(), 0);
}

// Malformed files fail whole, with the line where reading stopped.
struct Mol2FailureCase
{
    const char* name;
    QByteArray text;
    // Line expected in the message, counted from 1; 0 means that the message carries no line
    // number.
    int line;
};

class Mol2FailureTest : public testing::TestWithParam<Mol2FailureCase>
{
};

TEST_P(Mol2FailureTest, FailsWithLineNumberAndFileName)
{
    // Needed for the case with two molecules, which would otherwise wait for a choice; it takes
    // the first.
    ScopedSelectionAnswer answer({ 0 });
    TextFile file(GetParam().text, QStringLiteral("bad.mol2"));
    Mol2Result result = ReadMol2(file.Path());
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->Severity(), CError::Error);
    const QString line
        = GetParam().line > 0 ? QStringLiteral("\nLine Number %1").arg(GetParam().line) : QString();
    // The whole text is compared, so the order is fixed as well: method, reason, line number if
    // there is one, then the file.
    EXPECT_EQ(result.message->Text(),
        QStringLiteral("CConnectionSybylMol2::ReadMolecule()\n"
                       "Failure reading molecule(s) from Sybyl Mol2 file")
            + line + QStringLiteral("\nFile:  ") + file.Path());
    // Nothing read before the failure is kept, not even atoms that were valid.
    EXPECT_EQ(result.reader->RecordCount(), 0);
}

// Some lines follow from where a fault becomes visible. Three atoms announced but two given stops
// at 11, the bond heading found in place of an atom. The count of 2000000000 is refused at 7,
// before the atom heading on 8. In the last case the chosen first molecule has no atoms, and
// reading stops at 8, the heading of the next molecule, instead of running on to that one's atoms.
INSTANTIATE_TEST_SUITE_P(Files, Mol2FailureTest,
    testing::Values(Mol2FailureCase { "NoMolecule", "@<TRIPOS>ATOM\n1 C1 0 0 0 C\n", 0 },
        Mol2FailureCase { "TypeAny", Molecule("2 0", "1 C1 0 0 0 C\n2 A1 1 0 0 Any\n", ""), 10 },
        Mol2FailureCase { "BondAtomOutOfRange", Molecule("2 1", TwoAtoms, "1 1 3 1\n"), 12 },
        Mol2FailureCase { "BondAtomTwice", Molecule("2 1", TwoAtoms, "1 2 2 1\n"), 12 },
        Mol2FailureCase { "BondWithoutType", Molecule("2 1", TwoAtoms, "1 1 2\n"), 12 },
        Mol2FailureCase { "AtomCountZero", Molecule("0 0", "", ""), 3 },
        Mol2FailureCase { "BondCountMissing", Molecule("2", TwoAtoms, ""), 3 },
        Mol2FailureCase { "AtomCountBeyondFile", Molecule("2000000000 0", TwoAtoms, ""), 7 },
        Mol2FailureCase { "AtomLinesMissing", Molecule("3 0", TwoAtoms, ""), 11 },
        Mol2FailureCase { "CoordinateNoNumber", Molecule("2 0", "1 C1 0 x 0 C\n2 O1 1 0 0 O\n", ""), 9 },
        Mol2FailureCase { "MolecularSectionShort", "@<TRIPOS>MOLECULE\nname\n1 0\nSMALL\n", 4 },
        Mol2FailureCase { "NameLineMissing", "@<TRIPOS>MOLECULE", 1 },
        // The second molecule has no atom section of its own; the third's
        // is never taken for it.
        Mol2FailureCase { "AtomSectionOfNextMolecule",
            "@<TRIPOS>MOLECULE\nfirst\n1 0\n\n\n\n\n@<TRIPOS>MOLECULE\nsecond\n1 0\n\n\n\n\n"
            "@<TRIPOS>ATOM\n1 C1 0 0 0 C\n",
            8 }),
    [](const testing::TestParamInfo<Mol2FailureCase>& info) { return std::string(info.param.name); });
