// The formatted-checkpoint reader: the sections of one structure, the
// molecular-model sections, multi-geometry files, the conversion of a
// binary checkpoint, and malformed files that must fail with their label.

#include "io/engine/connectionkfchk.h"

#include "../stubutility.h"
#include "../textfile.h"
#include "dialogs/orbitals/molist.h"
#include "io/connection/connectionfactory.h"
#include "io/results/duvarresultdata.h"
#include "io/results/nmrdata.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Angstrom per bohr. The checkpoint's lengths are in bohr and the loaded positions in angstrom, so
// expected values are written as the file's number times this factor.
constexpr double Bohr = 0.529177249;
// Factor between the shielding values in the file and the loaded ones: 2e-4 in the file becomes
// about 0.01065.
constexpr double ShieldingToPPM = 53.251353995053925;

QString FchkFixture(const char* name)
{
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/io/kfchk/") + QLatin1String(name);
}

// Returns the raw bytes of a sound file, so that a test can change one section and write the
// result to a temporary file.
QByteArray FixtureText(const char* name)
{
    QFile file(FchkFixture(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The lines of a message text (source, text, line number, file).
QStringList Lines(const CError& message)
{
    return message.Text().split(QLatin1Char('\n'));
}

// Compares line starts and not whole lines, since a label such as "Missing or bad data:" may be
// followed by more text, and other lines of the message come before or after it.
bool HasLineStarting(const CError& message, const QString& start)
{
    for (const QString& line : Lines(message)) {
        if (line.startsWith(start))
            return true;
    }
    return false;
}

// Holds the reader and its outcome together, as the records belong to the reader. Pointers from
// Record and Atoms are good for as long as this object lives.
struct FchkResult
{
    std::unique_ptr<CConnectionKFCHK> reader;
    std::unique_ptr<CError> message;
    // Needs a file that loaded: structures count from 1, and the result is used without a null
    // test. Tests of failing files ask the reader for RecordCount instead.
    CDuvarResultData* Record(int structure = 1) const
    {
        return reader->GetResultData(structure)->AsDuvarResultData();
    }
    CAtomList* Atoms(int structure = 1) const { return Record(structure)->atomList.get(); }
};

// Type code 8 is the formatted checkpoint. The flags reach the reader through CFileOpenInfo; bit
// 0x01 asks for the steps of an optimisation as separate structures, and 0 leaves them out.
FchkResult ReadFchk(const QString& path, int flags = 0)
{
    FchkResult result;
    result.reader = std::make_unique<CConnectionKFCHK>(path, CFileOpenInfo(path, 8, flags), false);
    result.message = result.reader->TakeResultMessage();
    return result;
}

// Walks through one plain file from top to bottom: header, atoms, orbitals, charges, dipole and
// gradient. The later tests alter this same water file, so a failure here explains many of theirs.
TEST(ConnectionKFCHK, OneStructureWithItsSections)
{
    testsupport::ScopedMessageCapture quiet;
    FchkResult r = ReadFchk(FchkFixture("water.fchk"));
    // The streamed text is evaluated only when the assertion fails, that is when the message is
    // not null, so the dereference is sound.
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    ASSERT_EQ(r.reader->StructureCount(), 1);
    CDuvarResultData* record = r.Record();
    EXPECT_EQ(record->title, QStringLiteral("Water single point"));
    // Method and basis are compared in upper case; the job line tests further down show a
    // lower-case "(d)" arriving as "(D)".
    EXPECT_EQ(record->method, QStringLiteral("RB3LYP"));
    EXPECT_EQ(record->basisSet, QStringLiteral("6-31G(D)"));
    EXPECT_EQ(record->jobType, 1); // SP
    EXPECT_TRUE(record->route.contains(QLatin1String("rb3lyp"), Qt::CaseInsensitive));
    EXPECT_EQ(record->chargeAndMultiplicity, QStringLiteral("0 1"));

    CAtomList* atoms = r.Atoms();
    ASSERT_EQ(atoms->Count(), 3);
    EXPECT_EQ(atoms->AtomAt(0)->AtomicNumber(), 8);
    // 1.4 bohr becomes about 0.7408 angstrom.
    EXPECT_NEAR(atoms->AtomAt(1)->Position()[1], 1.4 * Bohr, 1e-9);
    EXPECT_NEAR(atoms->AtomAt(2)->Position()[2], -0.9 * Bohr, 1e-9);
    // The default isotope leaves no mass; deuterium is mass number 2.
    EXPECT_FALSE(atoms->AtomAt(1)->massData.HasMass(0));
    // The mass counterpart of the line above: an isotope other than the default is stored as its
    // mass number, 2.0, and not as an exact atomic mass.
    EXPECT_DOUBLE_EQ(atoms->AtomAt(2)->massData.GetMass(0, true, false), 2.0);

    EXPECT_DOUBLE_EQ(record->energy, -76.4089);
    EXPECT_EQ(record->numBasisFunctions, 7);
    ASSERT_NE(record->alphaMOs, nullptr);
    ASSERT_EQ(record->alphaMOs->Count(), 7);
    EXPECT_DOUBLE_EQ(record->alphaMOs->Energy(0), -19.1);
    // Neutral singlet water has ten electrons, so the orbitals with index 0 to 4 are doubly
    // occupied and index 5 is the first empty one.
    EXPECT_EQ(record->alphaMOs->Occupation(4), CMOList::Double);
    EXPECT_EQ(record->alphaMOs->Occupation(5), CMOList::Empty);
    EXPECT_EQ(record->moCoefficientFlags, 1);
    EXPECT_EQ(record->totalDensities, 1);
    EXPECT_TRUE(record->hasSurfaceData);

    EXPECT_TRUE(record->hasMullikenCharges);
    EXPECT_DOUBLE_EQ(atoms->AtomAt(0)->GetMMData().Charge(CMMData::Mulliken), -0.8);
    // The file's 0.8 is converted by the factor 2.5418 to about 2.033. The magnitude equals the z
    // component, so x and y contribute nothing.
    EXPECT_NEAR(record->dipole[2], 0.8 * 2.5418, 1e-12);
    EXPECT_NEAR(record->dipoleMagnitude, 0.8 * 2.5418, 1e-12);
    // The RMS of the gradient, untouched by the later wavefunction norm.
    EXPECT_NEAR(record->rmsGradientNorm, std::sqrt((0.01 * 0.01 + 2 * 0.02 * 0.02) / 9.0), 1e-12);
    // The later norm goes to a place of its own. The gradient's value above works out as
    // sqrt(0.0009 / 9) = 0.01 over nine components, so the two numbers cannot be mistaken for one
    // another.
    EXPECT_DOUBLE_EQ(r.reader->PostSCFNorm(), 1.25);
}

// The file's tensor need not be symmetric, while the loaded eigenvalues must be those of its
// symmetric part. The tensor of atom 2 was chosen so that skipping this step gives other numbers.
TEST(ConnectionKFCHK, ShieldingTensorsTakeTheirSymmetricPart)
{
    testsupport::ScopedMessageCapture quiet;
    FchkResult r = ReadFchk(FchkFixture("water.fchk"));
    ASSERT_EQ(r.message, nullptr);
    CDuvarResultData* record = r.Record();
    ASSERT_TRUE(record->hasNMRData);
    // One method gives one data set; the assertion also protects the call to front, which has no
    // meaning on an empty list.
    ASSERT_EQ(record->nmrData->size(), 1u);
    const NmrDataSet& set = *record->nmrData->front();
    EXPECT_EQ(set.method, QStringLiteral("SCF GIAO Magnetic shielding"));
    // Atom 2: [[1 2 0] [0 1 0] [0 0 4]] 1e-4; its symmetric part
    // [[1 1 0] [1 1 0] [0 0 4]] has the eigenvalues 0, 2 and 4.
    const NmrAtomData& h = set.atoms[2];
    // The entry with index 2 carries atom number 2, so this array is addressed by the file's count
    // from 1, unlike AtomAt.
    EXPECT_EQ(h.atomNumber, 2);
    // A third of the trace: (1 + 1 + 4) / 3 = 2, times 1e-4 and the conversion factor.
    EXPECT_NEAR(h.isotropic, 2e-4 * ShieldingToPPM, 1e-9);
    ASSERT_NE(h.tensor, nullptr);
    // The upper 2 by 2 block [[1 1] [1 1]] gives 0 and 2, and the separate diagonal element gives
    // 4. They are expected in rising order.
    EXPECT_NEAR(h.tensor->eigenvalues[0], 0.0, 1e-9);
    EXPECT_NEAR(h.tensor->eigenvalues[1], 2e-4 * ShieldingToPPM, 1e-9);
    EXPECT_NEAR(h.tensor->eigenvalues[2], 4e-4 * ShieldingToPPM, 1e-9);
}

// The fixture's values simply count upwards, so a transposed tensor or a mixed-up atom shows as a
// different whole number.
TEST(ConnectionKFCHK, DipoleDerivativesFillTheTensorByColumns)
{
    testsupport::ScopedMessageCapture quiet;
    FchkResult r = ReadFchk(FchkFixture("water.fchk"));
    ASSERT_EQ(r.message, nullptr);
    ASSERT_EQ(r.Record()->vibDataSets.size(), 1u);
    const CVibData& set = *r.Record()->vibDataSets.front();
    EXPECT_TRUE(set.flags & 0x100);
    // Value 3a + b of an atom is element [b][a]; atom 1 holds 1 .. 9, atom 2 11 .. 19.
    EXPECT_DOUBLE_EQ(set.dipoleDerivatives[3 * 0 + 1][0], 4.0); // [0][1]: a 1, b 0
    EXPECT_DOUBLE_EQ(set.dipoleDerivatives[3 * 1 + 0][0], 2.0); // [1][0]: a 0, b 1
    // The first subscript is 3b + a and the second is the atom counted from 0. Here a = 1 and b =
    // 2 pick value 3 * 1 + 2 = 5 of the second atom, and 11 + 5 = 16.
    EXPECT_DOUBLE_EQ(set.dipoleDerivatives[3 * 2 + 1][1], 16.0); // [2][1]: a 1, b 2
}

// The two count lines are given in the order in which they are to appear in the file.
struct BasisCase
{
    const char* name;
    const char* first;
    const char* second;
    int expected;
};

class ConnectionKFCHKBasis : public ::testing::TestWithParam<BasisCase>
{
};

// Two labels can set the number of functions. When they differ, the independent count 6 must win
// over 7, no matter which line comes last.
TEST_P(ConnectionKFCHKBasis, IndependentFunctionsHoldOverALaterBasisCount)
{
    testsupport::ScopedMessageCapture quiet;
    QByteArray text = FixtureText("water.fchk");
    // The search text must match the fixture blank for blank, because replace leaves the bytes as
    // they are when it finds nothing.
    text.replace("Number of basis functions                  I                7\n"
                 "Number of independent functions            I                7\n",
                 QByteArray(GetParam().first) + "\n" + GetParam().second + "\n");
    // The orbital energies have to shrink along with the count, or the file would fail for an
    // array of the wrong length before the point of this test is reached. The next statement takes
    // out a value to match.
    text.replace("Alpha Orbital Energies                     R   N=           7",
                 "Alpha Orbital Energies                     R   N=           " + QByteArray::number(GetParam().expected));
    text.replace("-1.00000000E+00", "");
    TextFile file(text, QStringLiteral("basis.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    EXPECT_EQ(r.Record()->numBasisFunctions, GetParam().expected);
}

// The last argument turns the case's name into the test's name. GoogleTest needs such names to be
// unique and free of blanks, so new cases should keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Orders, ConnectionKFCHKBasis,
    ::testing::Values(BasisCase{ "IndependentFirst", "Number of independent functions  I  6",
                                 "Number of basis functions  I  7", 6 },
                      BasisCase{ "BasisFirst", "Number of basis functions  I  7",
                                 "Number of independent functions  I  6", 6 }),
    [](const ::testing::TestParamInfo<BasisCase>& info) { return std::string(info.param.name); });

// One way to spoil the water file: a text in it, what takes its place, and the start of the
// message line that must result.
struct BadCase
{
    const char* name;
    const char* from; // text of water.fchk replaced ...
    const char* to;   // ... by this
    const char* message;
};

class ConnectionKFCHKBad : public ::testing::TestWithParam<BadCase>
{
};

// Each case changes the sound file in one respect, reads it and expects an error that names both
// the faulty section and the file, with no record kept.
TEST_P(ConnectionKFCHKBad, FailsWithItsTextAndKeepsNoRecord)
{
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedModalAnswers answers;
    QByteArray text = FixtureText("water.fchk");
    // Guards the cases against changes of the fixture: without a match the file would stay sound,
    // and the failure would be reported in a puzzling place.
    ASSERT_TRUE(text.contains(GetParam().from));
    text.replace(GetParam().from, GetParam().to);
    TextFile file(text, QStringLiteral("bad.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_NE(r.message, nullptr);
    EXPECT_EQ(r.message->Severity(), CError::Error);
    EXPECT_TRUE(HasLineStarting(*r.message, QLatin1String(GetParam().message)))
        << r.message->Text().toStdString();
    // The user is told which file failed.
    EXPECT_TRUE(r.message->Text().contains(file.Path()));
    // Sections ahead of the bad one were read properly, yet the structure as a whole has to be
    // dropped.
    EXPECT_EQ(r.reader->RecordCount(), 0);
}

// Sections the water file lacks are put in front of "Total Energy", and the replacement ends with
// those words so that the energy line survives. Counts are checked against the three atoms: dipole
// derivatives need 3 * 3 * 3 = 27 values, so 26 fails, and fragment 4 or MicOpt 9 is too high. The
// huge counts must be refused through the label of their section. In HugeSecondaryStructureCount,
// 4 * (2^30 + 1) is 2^32 + 4, which a 32-bit int would hold as 4, just the length the array gives.
INSTANTIATE_TEST_SUITE_P(
    Files, ConnectionKFCHKBad,
    ::testing::Values(
        BadCase{ "AtomicNumber117", "           8           1           1", "         117           1           1",
                 "Bad Atomic Symbol" },
        BadCase{ "CoordinateWord", "  0.00000000E+00  1.40000000E+00", "  0.00000000E+00  one",
                 "Missing or bad data:  Current cartesian coordinates" },
        BadCase{ "ChargeCountDiffers", "Mulliken Charges                           R   N=           3",
                 "Mulliken Charges                           R   N=           2", "Missing or bad data:  Mulliken Charges" },
        BadCase{ "DipoleDerivativeCount", "Dipole Derivatives                         R   N=          27",
                 "Dipole Derivatives                         R   N=          26",
                 "Missing or bad data:  Dipole Derivatives" },
        BadCase{ "DipoleDerivativeWord", "  2.10000000E+01", "  x", "Missing or bad data:  Dipole Derivatives" },
        BadCase{ "HugeAtomCount", "Number of atoms                            I                3",
                 "Number of atoms                            I       2000000000", "Missing or bad data:  Number of atoms" },
        BadCase{ "HugeOrbitalCount", "Alpha Orbital Energies                     R   N=           7",
                 "Number of independent functions  I  900000000\nAlpha Orbital Energies  R  N=  900000000",
                 "Missing or bad data:  Alpha Orbital Energies" },
        BadCase{ "HugeBondCount", "Total Energy", "MxBond  I  1500000000\nIBond  I  N=  -1\nTotal Energy",
                 "Missing or bad data:  IBond" },
        // Atom 2 names itself as its partner.
        BadCase{ "BondToItself", "Total Energy", "MxBond  I  1\nIBond  I  N=  3\n 2 2 0\nTotal Energy",
                 "Missing or bad data:  IBond" },
        BadCase{ "FourTranslationVectors", "Total Energy", "Number of translation vectors  I  4\nTotal Energy",
                 "Missing or bad data:  Number of translation vectors" },
        BadCase{ "FragmentAboveAtomCount", "Total Energy", "Atom fragment info  I  N=  3\n 1 4 1\nTotal Energy",
                 "Missing or bad data:  Atom fragment info" },
        BadCase{ "MicOptAboveAtomCount", "Total Energy", "MicOpt  I  N=  3\n 0 0 9\nTotal Energy",
                 "Missing or bad data:  MicOpt" },
        // Four values per structure of 2^30 + 1 structures is 4 as an int.
        BadCase{ "HugeSecondaryStructureCount", "Total Energy",
                 "Number of secondary structures  I  1073741825\n"
                 "Secondary structure residue numbers  I  N=  4\n 1 1 1 1\nTotal Energy",
                 "Missing or bad data:  Secondary structure residue numbers" },
        BadCase{ "MultiplicityZero", "Multiplicity                               I                1",
                 "Multiplicity  I  0", "Bad data:  Multiplicity" }),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// A title with no job line after it is the shortest incomplete file tested here. It is an error,
// unlike the file cut within a later array, which still loads.
TEST(ConnectionKFCHK, AFileOfOneLineIsIncomplete)
{
    testsupport::ScopedMessageCapture quiet;
    TextFile file("only a title\n", QStringLiteral("one.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_NE(r.message, nullptr);
    EXPECT_TRUE(HasLineStarting(*r.message, QStringLiteral("File is incomplete")));
}

// The job line's columns as the file writes them: 1-10 the job type, 11-40
// the method, 41-70 the basis; a method column may hold a blank.
struct JobLineCase
{
    const char* name;
    const char* jobLine;
    int jobType;
    const char* method;
    const char* basis;
};

class ConnectionKFCHKJobLine : public ::testing::TestWithParam<JobLineCase>
{
};

// Swaps the job line of the water file and leaves the rest alone, so that differences in job type,
// method and basis come from that line.
TEST_P(ConnectionKFCHKJobLine, ReadsItsColumnsAsWritten)
{
    testsupport::ScopedMessageCapture quiet;
    QList<QByteArray> lines = FixtureText("water.fchk").split('\n');
    // Index 1 is the job line, directly below the title.
    lines[1] = GetParam().jobLine;
    TextFile file(lines.join('\n'), QStringLiteral("job.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    EXPECT_EQ(r.Record()->jobType, GetParam().jobType);
    EXPECT_EQ(r.Record()->method, QLatin1String(GetParam().method));
    EXPECT_EQ(r.Record()->basisSet, QLatin1String(GetParam().basis));
}

// "RB3LYP TD-FC" contains a blank: splitting the line at blanks would take TD-FC for the basis. In
// NoBasis the line stops after the method, and the basis must come out empty and not as an error.
// SP gives job type 1 and FOpt gives 2.
INSTANTIATE_TEST_SUITE_P(
    Columns, ConnectionKFCHKJobLine,
    ::testing::Values(
        JobLineCase{ "ExcitedStates", "SP        RB3LYP TD-FC                                                6-31G(d)", 1,
                     "RB3LYP TD-FC", "6-31G(D)" },
        JobLineCase{ "Optimisation", "FOpt      RHF                                                         STO-3G", 2, "RHF",
                     "STO-3G" },
        JobLineCase{ "NoBasis", "SP        RPM6", 1, "RPM6", "" }),
    [](const ::testing::TestParamInfo<JobLineCase>& info) { return std::string(info.param.name); });

// A file cut inside an array that the parse passes over (the density) loads
// what it holds, and says it is incomplete; one cut where an array ends
// looks whole.
struct CutArrayCase
{
    const char* name;
    int valueLines; // of the density's six lines, the whole ones kept
    const char* partOfNext;
    bool incomplete;
};

class ConnectionKFCHKCutArray : public ::testing::TestWithParam<CutArrayCase>
{
};

// Cuts the water file at a chosen place in the density and checks what was loaded together with
// whether the user was told. The answers object stands in for that user and has to exist before
// the read.
TEST_P(ConnectionKFCHKCutArray, SaysTheFileIsIncomplete)
{
    const QByteArray whole = FixtureText("water.fchk");
    int cut = whole.indexOf('\n', whole.indexOf("Total SCF Density")) + 1;
    // Before the loop, cut is the position just behind the density's label line. Each round moves
    // it behind one more line of values, so 3 leaves half of the six lines and 6 leaves the
    // complete array.
    for (int i = 0; i < GetParam().valueLines; ++i)
        cut = whole.indexOf('\n', cut) + 1;
    TextFile file(whole.left(cut) + GetParam().partOfNext, QStringLiteral("cut.fchk"));
    testsupport::ScopedModalAnswers answers;
    FchkResult r = ReadFchk(file.Path());
    // A cut array is reported as a warning in a dialog, so no failure message comes back and the
    // atoms are there.
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    ASSERT_EQ(r.Atoms()->Count(), 3);
    EXPECT_EQ(r.Record()->moCoefficientFlags, 1);
    // The density still counts as present although its values are cut short, because the parse
    // passes over them without storing them.
    EXPECT_EQ(r.Record()->totalDensities, 1);
    if (GetParam().incomplete) {
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_TRUE(answers.Asked()[0].text.contains(QStringLiteral("File is incomplete")))
            << answers.Asked()[0].text.toStdString();
    } else {
        // Whatever followed the density is missing here as well, but with the array complete
        // nothing in the file gives that away.
        EXPECT_TRUE(answers.Asked().empty());
    }
}

// Two cuts fall within the array, one after a full line and one in the middle of a line, and both
// must be noticed. The third falls exactly at the array's end.
INSTANTIATE_TEST_SUITE_P(
    Places, ConnectionKFCHKCutArray,
    ::testing::Values(CutArrayCase{ "AfterAWholeLine", 3, "", true },
                      CutArrayCase{ "InsideALine", 3, "  2.00000000E-01  2.0", true },
                      CutArrayCase{ "WhereTheArrayEnds", 6, "", false }),
    [](const ::testing::TestParamInfo<CutArrayCase>& info) { return std::string(info.param.name); });

TEST(ConnectionKFCHK, FailureNamesTheLineItWasFoundOn)
{
    testsupport::ScopedMessageCapture quiet;
    QByteArray text = FixtureText("water.fchk");
    text.replace("  0.00000000E+00  1.40000000E+00", "  0.00000000E+00  one");
    TextFile file(text, QStringLiteral("line.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_NE(r.message, nullptr);
    // Line numbers count from 1: the newlines ahead of the bad word, plus one for the line it is
    // on. Working it out from the text keeps the test right if the fixture gains lines above.
    const int line = int(text.left(text.indexOf(" one")).count('\n')) + 1;
    EXPECT_TRUE(r.message->Text().contains(QStringLiteral("Line Number %1\n").arg(line)))
        << r.message->Text().toStdString();
}

// Covers the sections that describe a molecular model. The fixture has four atoms, whose entries
// differ so that ordinary values, zero, negative numbers and out-of-range indices each meet an
// atom.
TEST(ConnectionKFCHK, ModelSectionsMakeGroupsBondsAndPDBData)
{
    testsupport::ScopedMessageCapture quiet;
    FchkResult r = ReadFchk(FchkFixture("model.fchk"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    CAtomList* atoms = r.Atoms();
    ASSERT_EQ(atoms->Count(), 4);
    EXPECT_EQ(atoms->AtomAt(2)->AtomicNumber(), 111); // 0: ghost atom
    // Ghost and dummy atoms are stored under the element numbers 111 and 110, above those of the
    // file's real atoms, so 0 and -1 do not survive as atomic numbers.
    EXPECT_EQ(atoms->AtomAt(3)->AtomicNumber(), 110); // -1: dummy atom

    const CAtomGroupList& groups = atoms->GetGroups();
    // Fragment info 0 2 1 1: values 1 and 2 in every fragment class.
    for (const char* name : { "Counterpoise", "Initial Guess", "Korvane Fragment" }) {
        const QString className = QLatin1String(name);
        // Every list starts with the groups of values 1 .. 3.
        EXPECT_EQ(groups.CountGroupsOfClass(className), 3) << name;
        // The second atom has fragment 2 and the third fragment 1, which shows that the numbers
        // are taken per atom and not in the order in which groups appear.
        EXPECT_EQ(groups.GroupValueOfAtom(className, atoms, atoms->AtomAt(1)), 2) << name;
        EXPECT_EQ(groups.GroupValueOfAtom(className, atoms, atoms->AtomAt(2)), 1) << name;
        // Of the three charges the first is the whole system's.
        EXPECT_EQ(groups[std::size_t(groups.FindGroupByValue(className, 1))].m_Charge, 1) << name;
        // Since the first of the charges belongs to the whole system, fragment n takes the entry
        // after it: 1 for fragment 1 and -1 for fragment 2.
        EXPECT_EQ(groups[std::size_t(groups.FindGroupByValue(className, 2))].m_Charge, -1) << name;
        EXPECT_EQ(groups[std::size_t(groups.FindGroupByValue(className, 2))].m_SpinMultiplicity, 2) << name;
    }
    // MicOpt -2 3 0 -50: groups 0 .. -3, the first atom in -1, the second in -3.
    const QString freeze = QStringLiteral("Freeze");
    // Compared as an ordered list, so the groups must exist without gaps and run from 0 downwards,
    // even where no atom is checked for a value.
    EXPECT_EQ(groups.GetGroupValues(freeze), (std::vector<int>{ 0, -1, -2, -3 }));
    EXPECT_EQ(groups.GroupValueOfAtom(freeze, atoms, atoms->AtomAt(0)), -1);
    EXPECT_EQ(groups.GroupValueOfAtom(freeze, atoms, atoms->AtomAt(1)), -3);
    EXPECT_EQ(groups.GroupValueOfAtom(freeze, atoms, atoms->AtomAt(2)), 0);

    // IBond/RBond: 1-2 order 1.5 (aromatic), 1-3 order 1.0 (single).
    const CBondList& bonds = atoms->AtomAt(0)->GetBondList();
    // The first atom has two partners. The count makes sure that no bond was entered twice, and
    // the look-ups below then check the type that goes with each order.
    ASSERT_EQ(bonds.CountBonds(), 2);
    EXPECT_EQ(bonds.FindBond(atoms->AtomAt(1), 0)->m_Type, CBond::Aromatic);
    EXPECT_DOUBLE_EQ(bonds.FindBond(atoms->AtomAt(1), 0)->m_Order, 1.5);
    EXPECT_EQ(bonds.FindBond(atoms->AtomAt(2), 0)->m_Type, CBond::Single);

    // Residues "GL" (blanks kept) and "HOH"; residue index 3 (above R) and
    // 0 leave their atoms without PDB data.
    const CPDBAtomData& first = atoms->AtomAt(0)->GetPDBData();
    EXPECT_EQ(first.m_ResidueIndex, 1);
    EXPECT_EQ(first.m_ResidueNumber, 7);
    EXPECT_EQ(first.m_ChainID, 'A');
    // PDB names keep their fixed width, so the two blanks at the end belong to the value and must
    // not be trimmed.
    EXPECT_EQ(first.m_AtomName, QStringLiteral("CA  "));
    const CPDBAtomData& water = atoms->AtomAt(1)->GetPDBData();
    EXPECT_EQ(water.m_ResidueName, QStringLiteral("HOH"));
    EXPECT_EQ(water.m_InsertionCode, 'B');
    // The absence of data is asked for explicitly, because an atom left out must not end up with
    // an empty PDB entry.
    EXPECT_FALSE(atoms->AtomAt(2)->HasPDBData());
    EXPECT_FALSE(atoms->AtomAt(3)->HasPDBData());
}

// The same file is read twice. Without the flag the optimisation gives just its final structure,
// energy -1.5; with 0x01 its steps come out as structures 1 to 3.
TEST(ConnectionKFCHK, OptimisationGivesOneStructureUnlessStepsAreAskedFor)
{
    testsupport::ScopedMessageCapture quiet;
    FchkResult one = ReadFchk(FchkFixture("opt.fchk"), 0);
    ASSERT_EQ(one.message, nullptr);
    EXPECT_EQ(one.reader->StructureCount(), 1);
    EXPECT_DOUBLE_EQ(one.Record()->energy, -1.5);

    FchkResult all = ReadFchk(FchkFixture("opt.fchk"), 0x01);
    ASSERT_EQ(all.message, nullptr) << all.message->GetFullText().toStdString();
    ASSERT_EQ(all.reader->StructureCount(), 3);
    const double energies[] = { -1.1, -1.3, -1.5 }; // the last is the file's own
    const double z[] = { 1.6, 1.5, 1.4 };
    // The series coordinate of a step is its number, starting at 1, whereas the arrays start at 0,
    // hence the s - 1. For s = 1 the distance is 1.6 bohr, about 0.8467 angstrom.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_DOUBLE_EQ(all.Record(s)->seriesCoordinate, s);
        EXPECT_DOUBLE_EQ(all.Record(s)->energy, energies[s - 1]);
        EXPECT_NEAR(all.Atoms(s)->AtomAt(1)->Position()[2], z[s - 1] * Bohr, 1e-9);
        EXPECT_TRUE(all.Record(s)->hasOptimization);
        // Title and elements stand in the file once, so they have to be carried over to each step.
        EXPECT_EQ(all.Record(s)->title, QStringLiteral("Hydrogen optimisation"));
        EXPECT_EQ(all.Atoms(s)->AtomAt(0)->AtomicNumber(), 1);
    }
}

// A reaction path gives its points as separate structures even with flags 0. They are ordered by
// path coordinate and not by their place in the file, so the file's own geometry at 0.0 ends up in
// the middle.
TEST(ConnectionKFCHK, ReactionPathLoadsSortedByItsCoordinate)
{
    testsupport::ScopedMessageCapture quiet;
    FchkResult r = ReadFchk(FchkFixture("irc.fchk"));
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    ASSERT_EQ(r.reader->StructureCount(), 3);
    // In the file: 0.5, -0.5, 0.0 (the last the file's own, energy -1.5).
    EXPECT_DOUBLE_EQ(r.Record(1)->seriesCoordinate, -0.5);
    EXPECT_DOUBLE_EQ(r.Record(1)->energy, -1.0);
    EXPECT_DOUBLE_EQ(r.Record(2)->seriesCoordinate, 0.0);
    EXPECT_DOUBLE_EQ(r.Record(2)->energy, -1.5);
    EXPECT_DOUBLE_EQ(r.Record(3)->seriesCoordinate, 0.5);
    // The geometry has to move with its coordinate: the point at 0.5 comes first in the file and
    // third after sorting, and still has its distance of 1.6 bohr.
    EXPECT_NEAR(r.Atoms(3)->AtomAt(1)->Position()[2], 1.6 * Bohr, 1e-9);
    EXPECT_TRUE(r.Record(1)->hasIRC);
}

// Two atoms need 2 * 3 = 6 Cartesian variables, so a count of 5 cannot be Cartesian. Flag 0x01 is
// set because the steps have to be asked for before their variables matter.
TEST(ConnectionKFCHK, GeometryVariablesThatAreNoCartesiansFail)
{
    testsupport::ScopedMessageCapture quiet;
    QByteArray text = FixtureText("opt.fchk");
    const QByteArray line = "Optimization Num geometry variables        I                6";
    // Makes sure the replacement below takes effect; otherwise the file would load and the test
    // would fail without saying why.
    ASSERT_TRUE(text.contains(line));
    text.replace(line, "Optimization Num geometry variables  I  5");
    TextFile file(text, QStringLiteral("internal.fchk"));
    FchkResult r = ReadFchk(file.Path(), 0x01);
    ASSERT_NE(r.message, nullptr);
    EXPECT_TRUE(HasLineStarting(
        *r.message, QStringLiteral("BOMD/ADMP/Scan/Opt/IRC multi-geometry data cannot accpet internal coordinates")));
}

// A series of five constrained optimisations whose third entry is 0.
QByteArray ScanWithZeroAtThirdJob()
{
    QByteArray text = FixtureText("opt.fchk");
    // The span from this label up to the results holds the original count and its values, and is
    // replaced as one piece so that no old numbers remain behind the new ones.
    const int start = text.indexOf("Optimization Number of geometries");
    const int end = text.indexOf("Optimization Results");
    text.replace(start, end - start,
                 "Optimization Number of geometries  I  N=  5\n  1  1  0  1  1\n");
    // Drops the single optimisation's results and whatever follows, then adds geometries for
    // points 1 and 2 alone, the two jobs that come before the zero.
    text.truncate(text.indexOf("Optimization Results"));
    text += "Opt point       1 Geometries  R  N=  6\n 0 0 0 0 0 1.6\n"
            "Opt point       2 Geometries  R  N=  6\n 0 0 0 0 0 1.5\n";
    return text;
}

TEST(ConnectionKFCHK, AZeroGeometryCountKeepsTheJobsBeforeItWithAWarning)
{
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedModalAnswers answers;
    TextFile file(ScanWithZeroAtThirdJob(), QStringLiteral("scan.fchk"));
    // Built directly and not through ReadFchk, because that helper takes the message straight away
    // and the error list is to be inspected before then.
    auto reader = std::make_unique<CConnectionKFCHK>(file.Path(), CFileOpenInfo(file.Path(), 8, 0x01), false);
    EXPECT_EQ(reader->SeriesKind(), 3);
    // Five jobs are announced, the third with count 0. Reading ends there, so two structures
    // remain and jobs 4 and 5 are not picked up although their counts are 1.
    ASSERT_EQ(reader->StructureCount(), 2);
    ASSERT_EQ(reader->ErrorList().CountErrors(), 0);
    ASSERT_EQ(reader->ErrorList().CountWarnings(), 1);
    // A warning alone gives no result message; it reaches the user as a single dialog, which is
    // checked next.
    EXPECT_EQ(reader->TakeResultMessage(), nullptr);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(answers.Asked()[0].text.contains(
        QStringLiteral("Missing multi-geometry data.\nBe careful interpreting the results.")));
    EXPECT_DOUBLE_EQ(reader->GetResultData(1)->AsDuvarResultData()->seriesCoordinate, 1.0);
    EXPECT_NEAR(reader->GetResultData(1)->atomList->AtomAt(1)->Position()[2], 1.6 * Bohr, 1e-9);
    // The structures are marked as a scan, as the file holds a series of optimisations and not the
    // steps of one.
    EXPECT_TRUE(reader->GetResultData(1)->AsDuvarResultData()->hasScan);
}

TEST(ConnectionKFCHK, AGeometryCountTheFileCannotHoldFails)
{
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedModalAnswers answers;
    // Two scan points, the first claiming two billion geometries with no
    // results each: nothing bounds the walk through them but the count.
    QByteArray text = FixtureText("opt.fchk");
    // Removes the existing multi-geometry data from this label on, so that the figures added below
    // are the only ones of their kind.
    text.truncate(text.indexOf("Optimization Num results per geometry"));
    text += "Optimization Num results per geometry  I  0\n"
            "Optimization Num geometry variables  I  6\n"
            "Optimization Number of geometries  I  N=  2\n 2000000000 1\n"
            "Opt point       1 Results for each geome  R  N=  0\n";
    // With 0 results per geometry, 2000000000 geometries need 0 values, which agrees with the N= 0
    // of the array. The length check therefore finds nothing wrong, and the count itself has to be
    // refused.
    TextFile file(text, QStringLiteral("scan.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_NE(r.message, nullptr);
    EXPECT_TRUE(HasLineStarting(*r.message, QStringLiteral("Missing or bad data:  Number of geometries")))
        << r.message->Text().toStdString();
    EXPECT_EQ(r.reader->RecordCount(), 0);
}

// Three trajectories; each trajectory's arrays are on lines of its own.
QByteArray Trajectories()
{
    // A complete small file built in memory: two hydrogens, and three trajectories with 1, 2 and 1
    // geometries, each geometry having 15 results and 6 coordinates.
    QByteArray text = "Trajectories\nBOMD      RHF     STO-3G\n"
                      "Number of atoms  I  2\nAtomic numbers  I  N=  2\n 1 1\n"
                      "Current cartesian coordinates  R  N=  6\n 0 0 0 0 0 1.4\n"
                      "Total Energy  R  -1.5\n"
                      "Trajectory MaxJob  I  3\nTrajectory Job offset  I  0\n"
                      "Trajectory Num results per geometry  I  15\nTrajectory Num geometry variables  I  6\n"
                      "Trajectory Number of geometries  I  N=  3\n 1 2 1\n";
    for (int t = 1; t <= 3; ++t) {
        // Must agree with the counts "1 2 1" written above, since the array lengths below are
        // derived from it.
        const int g = t == 2 ? 2 : 1;
        text += "Traj num " + QByteArray::number(t) + " Results for each geome  R  N=  " + QByteArray::number(15 * g)
            + "\n";
        // The 15 numbers are the time, three fillers, the energy in fifth place and ten zeros.
        // Trajectory 2 at k = 1 gives time 0.2 and energy -2.1, values no other geometry shares as
        // a pair.
        for (int k = 0; k < g; ++k)
            text += QByteArray::number(0.1 * (k + 1)) + " 1 0 0 " + QByteArray::number(-t - 0.1 * k)
                + " 0 0 0 0 0 0 0 0 0 0\n";
        text += "Traj num " + QByteArray::number(t) + " Geometries  R  N=  " + QByteArray::number(6 * g) + "\n";
        // The second atom sits at z = t + k bohr, so trajectory 2 has 2 and then 3.
        for (int k = 0; k < g; ++k)
            text += "0 0 0 0 0 " + QByteArray::number(t + k) + "\n";
    }
    return text;
}

// With several trajectories in the file the reader asks which one to load. The first answer, 4, is
// beyond the three on offer, so the question has to come up again and take the 2.
TEST(ConnectionKFCHK, TrajectoryQuestionBeepsAtABadAnswerAndReadsTheChosenOne)
{
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedModalAnswers answers({ QDialog::Accepted, QDialog::Accepted });
    QStringList typed = { QStringLiteral("4"), QStringLiteral("2") };
    QStringList prompts;
    // Runs for each dialog while it is open. It notes the title, which later gives the number of
    // questions, and types the next answer; the queue ensures that 4 is tried before 2.
    answers.SetInspector([&](QDialog& dialog) {
        prompts << dialog.windowTitle();
        // findChild returns null for a dialog without a line edit, such as a plain message, so the
        // typed answers are kept for the real question.
        if (auto* field = dialog.findChild<QLineEdit*>(); field && !typed.isEmpty())
            field->setText(typed.takeFirst());
    });
    TextFile file(Trajectories(), QStringLiteral("bomd.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_EQ(r.reader->SelectedTrajectory(), 2);
    // Just the chosen trajectory is loaded, with its two geometries as structures; the first and
    // third leave nothing behind.
    ASSERT_EQ(r.reader->StructureCount(), 2);
    EXPECT_DOUBLE_EQ(r.Record(1)->energy, -2.0);
    EXPECT_DOUBLE_EQ(r.Record(2)->energy, -2.1);
    EXPECT_DOUBLE_EQ(r.Record(2)->time, 0.2);
    // Second geometry of trajectory 2: z = 2 + 1 = 3 bohr, about 1.5875 angstrom.
    EXPECT_NEAR(r.Atoms(2)->AtomAt(1)->Position()[2], 3 * Bohr, 1e-9);
    EXPECT_EQ(r.Record(1)->trajectoryNumber, 2);
    EXPECT_EQ(r.Record(1)->title, QStringLiteral("Trajectories"));
}

// No answers are prepared, so the dialog closes without one. Cancelling ends the read with a
// message of information severity, not an error, and no record is kept.
TEST(ConnectionKFCHK, TrajectoryQuestionClosedUnansweredCancels)
{
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedModalAnswers answers;
    TextFile file(Trajectories(), QStringLiteral("bomd.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_NE(r.message, nullptr);
    EXPECT_EQ(r.message->Severity(), CError::Information);
    EXPECT_TRUE(HasLineStarting(*r.message, QStringLiteral("Operation canceled by user")));
    EXPECT_EQ(r.reader->RecordCount(), 0);
}

TEST(ConnectionKFCHK, BinaryCheckpointWhoseConversionFailsIsNotFound)
{
    testsupport::ScopedMessageCapture quiet;
    // Puts a script in place of the conversion utility, one that just ends with a non-zero code.
    // It has to exist before NewConnection, which starts the conversion for type 7.
    StubUtility failing(QStringLiteral("ptxconv"), "exit 3");
    TextFile file("binary", QStringLiteral("job.chk"));
    auto reader = NewConnection(7, file.Path(), CFileOpenInfo(file.Path(), 7, 0), true);
    ASSERT_NE(reader, nullptr);
    std::unique_ptr<CError> message = reader->TakeResultMessage();
    ASSERT_NE(message, nullptr);
    // Nothing follows the text: the conversion left no path.
    EXPECT_TRUE(Lines(*message).contains(QStringLiteral("Cannot find file "))) << message->Text().toStdString();
}

TEST(ConnectionKFCHK, ConvertedCheckpointKeepsTheOpenedNameAndLosesItsFormattedCopy)
{
    testsupport::ScopedMessageCapture quiet;
    // The utility's arguments: the format option, the input and the output.
    StubUtility converter(QStringLiteral("ptxconv"),
                          "echo \"$3\" > \"$2.out\"; cp '" + FchkFixture("water.fchk").toUtf8() + "' \"$3\"");
    TextFile file("binary", QStringLiteral("job.chk"));
    QString converted;
    {
        // The inner block sets the reader's lifetime. The formatted copy must exist while the
        // reader lives and be gone once the block has ended.
        auto reader = NewConnection(7, file.Path(), CFileOpenInfo(file.Path(), 7, 0), true);
        ASSERT_NE(reader, nullptr);
        // The script wrote its third argument, the output path, to a file named after the input
        // with ".out" added. This is how the test learns where the temporary copy is.
        QFile record(file.Path() + QStringLiteral(".out"));
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        // echo ends its output with a newline, which has to go before the text can serve as a
        // path.
        converted = QString::fromUtf8(record.readAll()).trimmed();
        EXPECT_EQ(reader->TakeResultMessage(), nullptr);
        // Although the formatted copy was parsed, the connection still presents itself as the
        // binary file the user opened, in type, path and checkpoint name.
        EXPECT_EQ(reader->FileType(), 7);
        EXPECT_EQ(reader->FileName(true), file.Path());
        EXPECT_EQ(reader->CheckpointFileName(false), QStringLiteral("job.chk"));
        EXPECT_EQ(reader->GetResultData(1)->atomList->Count(), 3);
        EXPECT_TRUE(QFile::exists(converted));
    }
    EXPECT_FALSE(QFile::exists(converted));
}

// For a formatted file the checkpoint name is water.chk while the file's own name stays
// water.fchk. With false both come without their directory; the test above passes true to get the
// full path.
TEST(ConnectionKFCHK, FormattedFileNamesItsCheckpoint)
{
    testsupport::ScopedMessageCapture quiet;
    FchkResult r = ReadFchk(FchkFixture("water.fchk"));
    EXPECT_EQ(r.reader->CheckpointFileName(false), QStringLiteral("water.chk"));
    EXPECT_EQ(r.reader->FileName(false), QStringLiteral("water.fchk"));
}

} // namespace

namespace {

// Adds a periodic cell to the water file. The argument is a list of numbers parted by single
// blanks, three to a vector; a doubled blank would add an empty item and upset the count.
QByteArray WaterWithCell(const QByteArray& vectors)
{
    QByteArray text = FixtureText("water.fchk");
    // "10 0 0 0 12 0" splits into six items, giving 2 vectors and an array length of 3 * 2 = 6.
    const int count = int(vectors.split(' ').size()) / 3;
    text.replace("Total Energy", "Number of translation vectors  I  " + QByteArray::number(count)
                                     + "\nTranslation vectors  R  N=  " + QByteArray::number(3 * count) + "\n"
                                     + vectors + "\nTotal Energy");
    return text;
}

TEST(ConnectionKFCHK, TranslationVectorsMakeTheCellInAngstrom)
{
    testsupport::ScopedMessageCapture quiet;
    TextFile file(WaterWithCell("10 0 0 0 12 0"), QStringLiteral("cell.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_EQ(r.message, nullptr) << r.message->GetFullText().toStdString();
    const CPBCData* cell = r.Record()->pbcData.get();
    ASSERT_NE(cell, nullptr);
    // Two vectors make a cell periodic in two directions; the missing third is not filled in as
    // another dimension.
    EXPECT_EQ(cell->LatticeDimension(), 2);
    ASSERT_NE(cell->LatticeVector(1), nullptr);
    // 10 bohr is about 5.2918 angstrom and 12 bohr about 6.3501. Different lengths along x and y
    // reveal vectors that were swapped.
    EXPECT_NEAR(cell->LatticeVector(0)[0], 10 * Bohr, 1e-6);
    EXPECT_NEAR(cell->LatticeVector(1)[1], 12 * Bohr, 1e-6);
}

// The three vectors have the determinant 10 * 10 * -10 = -1000. A negative sign means a
// left-handed set, which is refused as an error and not turned round.
TEST(ConnectionKFCHK, LeftHandedTranslationVectorsFail)
{
    testsupport::ScopedMessageCapture quiet;
    TextFile file(WaterWithCell("10 0 0 0 10 0 0 0 -10"), QStringLiteral("left.fchk"));
    FchkResult r = ReadFchk(file.Path());
    ASSERT_NE(r.message, nullptr);
    EXPECT_TRUE(HasLineStarting(*r.message,
                                QStringLiteral("The PBC translation vectors do not correspond to a right-handed system.")));
}

} // namespace
