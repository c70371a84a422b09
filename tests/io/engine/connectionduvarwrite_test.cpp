/*
 * Writes molecules with their job descriptions to input files, and checks the result either in the
 * text itself or by reading the file back and comparing atoms, title, route and bonds. The first
 * group of tests builds its molecules in code: atoms are filled in first, then the job is loaded
 * from a route, then the file is written and, where it matters, read again. The parameterised
 * group at the end starts from files on disk, opens them through the application's global
 * connection and group controllers, and writes them in internal coordinates. Those controllers
 * outlive a test, so that fixture has to empty them after each case.
 */
#include "io/engine/connectionkcom.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "io/results/duvarresultdata.h"
#include "io/results/uvvistable.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/perception/mmtypes.h"
#include "testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// One atom as a test lists it: atomic number and position in Angstrom, the unit the Bohr test
// converts from.
struct AtomSpec
{
    int element;
    double x, y, z;
};

void Fill(CMolecule& molecule, std::initializer_list<AtomSpec> atoms)
{
    CAtomList& list = *molecule.GetAtomList();
    // Sets the number of atoms first, because the loop below fills existing atoms by index and
    // adds none.
    list.Reset(int(atoms.size()));
    int i = 0;
    for (const AtomSpec& a : atoms) {
        CAtom* atom = list.AtomAt(i);
        atom->Set(a.element, a.x, a.y, a.z);
        // The increment sits inside the call, after the atom was fetched by its 0-based index: the
        // atom at index 2 gets tag 3. Tags therefore run from 1 in list order.
        atom->SetTag(++i);
    }
}

// The job description's route, title and charge line as an input file gives them.
CDuvarDialogData* SetJob(CMolecule& molecule, const char* route, const char* title, const char* chargeMult)
{
    // The job belongs to the molecule and is returned by pointer, so a test can go on changing its
    // fields and the next write of that molecule sees the changes.
    CDuvarDialogData* job = molecule.GetKDDManager()->ActiveData();
    job->LoadFromInput(nullptr, route, title, chargeMult, nullptr, false, true, true);
    return job;
}

// A file that cannot be opened gives an empty text, which the comparisons with expected content
// then report.
QByteArray FileText(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The reader does its work in the constructor, and the message is taken from it afterwards: null
// means the file was read without complaint. An earlier message held by the caller is replaced.
// The tests keep the returned reader for as long as they use the records got from it by raw
// pointer.
std::unique_ptr<CConnectionKCOM> ReadBack(const QString& path, std::unique_ptr<CError>* message)
{
    auto reader = std::make_unique<CConnectionKCOM>(path, CFileOpenInfo(path, 5, 0));
    *message = reader->TakeResultMessage();
    return reader;
}

// Each test has a temporary folder of its own, so the fixed name job.com cannot collide between
// tests. Two writes within one test go to the same path, which the refusal and orbital tests make
// use of.
class WriterTest : public ::testing::Test
{
protected:
    QString Path() const { return m_Dir.filePath(QStringLiteral("job.com")); }
    // Gives null on success, so ASSERT_FALSE(Write(...)) reads as "the write succeeded". Passing
    // false for cartesian asks for internal coordinates.
    std::unique_ptr<CError> Write(CMolecule* molecule, bool cartesian = true, const QString& additional = QString())
    {
        return CConnectionDuvar::WriteKCOM(Path().toLocal8Bit().constData(), cartesian, additional, molecule);
    }

    // Records the messages put to the user while a test runs; the fallback test counts them
    // through Asked().
    testsupport::ScopedModalAnswers m_Answers;
    QTemporaryDir m_Dir;
};

} // namespace

// Gives the atoms nearly everything an atom line can carry (type, charge, layer, link atom,
// isotope, fragment, freeze code), writes them, and compares the reader's atoms with those in
// memory one by one.
TEST_F(WriterTest, CartesianWriteThenReadKeepsTheStructure)
{
    CMolecule molecule;
    // The ten decimals of the first x test the written precision: seven decimals would give
    // 0.1234568, which is 1.09e-8 off and outside the tolerance of 1e-8, while eight give
    // 0.12345679 and pass.
    Fill(molecule, { { 6, 0.1234567891, -1.5, 2.25 }, { 6, 1.6, 0.0, 0.0 }, { 8, 0.0, 1.4, 0.0 }, { 1, -0.9, 0.0, 0.3 } });
    SetJob(molecule, "# sp oniom(b3lyp/6-31g(d):amber) geom=connect", "Round trip\nof a structure", "0 1 0 1");
    CAtomList& atoms = *molecule.GetAtomList();
    int ct = 0;
    ASSERT_TRUE(LookupMMType("CT", AMBERForceField, 6, ct));
    for (int i : { 0, 1 }) {
        atoms.AtomAt(i)->SetMMType(ct, AMBERForceField, CAtom::TypeExplicit);
        // Atoms 2 and 3 get no charge on purpose, so the comparison below meets both set and unset
        // charges.
        atoms.AtomAt(i)->SetMMCharge(i == 0 ? -0.125 : 0.3125, CAtom::ChargeExplicit, false);
    }
    // This is a copy of the atom's data: the changes reach the atom only through SetONIOMData
    // below.
    CONIOMData low = atoms.AtomAt(1)->GetONIOMData();
    low.m_Layer = CONIOMData::Low;
    low.m_LinkElement = 1;
    low.m_LinkPartner = atoms.AtomAt(0);
    low.m_LinkMass = -2.5; // an explicit link mass
    atoms.AtomAt(1)->SetONIOMData(low);
    // The sign tells the two kinds of mass apart: a positive value is a mass number, a negative
    // one an explicit mass of that size.
    atoms.AtomAt(3)->massData.SetMass(0, 2); // deuterium, a mass number
    // Isotopes beside charges with decimal points: a mass number stays one,
    // an explicit mass stays a mass.
    atoms.AtomAt(0)->massData.SetMass(0, 13);
    atoms.AtomAt(1)->massData.SetMass(0, -13.0034); // six digits, as written
    // Without a decimal point in the file this would come back as mass number 16 instead of the
    // explicit mass, and the comparison of masses would fail.
    atoms.AtomAt(2)->massData.SetMass(0, -16.0); // a whole explicit mass
    CAtomGroupList& groups = atoms.GetGroups();
    const QString fragment = QStringLiteral("Korvane Fragment");
    // The group is looked up again by name and value for each atom; both calls must give the same
    // group for the fragment to hold two atoms.
    groups[std::size_t(groups.FindGroupByValue(fragment, 2))].SetAtomMember(&atoms, atoms.AtomAt(2), true);
    groups[std::size_t(groups.FindGroupByValue(fragment, 2))].SetAtomMember(&atoms, atoms.AtomAt(3), true);
    const QString freeze = QStringLiteral("Freeze");
    groups[std::size_t(groups.FindGroupByValue(freeze, -1))].SetAtomMember(&atoms, atoms.AtomAt(2), true);
    // Taken before the write, so the comparison at the end is with the route as the test set it
    // up.
    const QString route = molecule.GetKDDManager()->ActiveData()->Route(false, false);

    ASSERT_FALSE(Write(&molecule)) << FileText(Path()).constData();
    std::unique_ptr<CError> message;
    auto reader = ReadBack(Path(), &message);
    // The message is null when all went well; gtest evaluates the streamed text only when the
    // assertion fails, so the pointer is not followed otherwise.
    ASSERT_FALSE(message) << qPrintable(message->Text()) << "\n" << FileText(Path()).constData();
    CDuvarResultData* record = reader->GetResultData(1)->AsDuvarResultData();
    CAtomList& read = *record->atomList;
    ASSERT_EQ(read.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const CAtom* a = atoms.AtomAt(i);
        const CAtom* b = read.AtomAt(i);
        EXPECT_EQ(b->AtomicNumber(), a->AtomicNumber()) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(b->Position()[k], a->Position()[k], 1e-8) << i;
        EXPECT_EQ(b->GetONIOMData().m_Layer, a->GetONIOMData().m_Layer) << i;
        EXPECT_EQ(b->GetMMType(AMBERForceField), a->GetMMType(AMBERForceField)) << i;
        // HUGE_VAL marks an atom without a charge, for which a difference would have no meaning.
        if (a->GetMMCharge() != HUGE_VAL) {
            EXPECT_NEAR(b->GetMMCharge(), a->GetMMCharge(), 1e-6) << i;
        }
        EXPECT_EQ(b->massData.GetMass(0, true, false), a->massData.GetMass(0, true, false)) << i;
    }
    EXPECT_EQ(read.AtomAt(1)->GetONIOMData().m_LinkElement, 1);
    // The partner is a pointer, so it must lead into the list that was read, not merely to an atom
    // with equal data.
    EXPECT_EQ(read.AtomAt(1)->GetONIOMData().m_LinkPartner, read.AtomAt(0));
    EXPECT_EQ(read.AtomAt(1)->GetONIOMData().m_LinkMass, -2.5);
    const CAtomGroupList& readGroups = read.GetGroups();
    EXPECT_EQ(readGroups.GroupValueOfAtom(fragment, &read, read.AtomAt(3)), 2);
    EXPECT_EQ(readGroups.GroupValueOfAtom(freeze, &read, read.AtomAt(2)), -1);
    // An atom outside every group of that name has the value 0.
    EXPECT_EQ(readGroups.GroupValueOfAtom(freeze, &read, read.AtomAt(1)), 0);
    // The reader ends each title line with a newline, the last one too, though the job's title had
    // none there.
    EXPECT_EQ(record->title, QStringLiteral("Round trip\nof a structure\n"));
    QString normalised = route;
    // The reader returns the route with its keywords normalised, so the job's route goes through
    // the same step before the two are compared.
    NormalizeKeywords(normalised);
    EXPECT_EQ(record->route.trimmed(), normalised.trimmed());
}

// Looks at the text itself, because reading back would convert to Angstrom again and hide a wrong
// factor used both ways. The expected digits depend on the constant: 0.52917721 would give
// 1.88972613 and fail.
TEST_F(WriterTest, BohrUnitsWriteOneAngstromAsBohr)
{
    CMolecule molecule;
    Fill(molecule, { { 1, 0.0, 0.0, 0.0 }, { 1, 0.0, 0.0, 1.0 } });
    SetJob(molecule, "# sp units=bohr", "bohr", "0 1");
    ASSERT_FALSE(Write(&molecule));
    // 1.0 Angstrom is 1 / 0.529177249 bohr.
    EXPECT_TRUE(FileText(Path()).contains("1.88972599")) << FileText(Path()).constData();
}

// The written order differs from the order in the group: the molecules are guess, reactant,
// product, the file must hold reactant, product, guess. The write starts from the guess molecule,
// and its job governs the whole group.
TEST_F(WriterTest, QST3GroupPutsTheGuessLast)
{
    CMolGroup group(1);
    const char* titles[] = { "guess", "reactant", "product" };
    for (const char* title : titles) {
        CMolecule* molecule = group.NewMolecule();
        Fill(*molecule, { { 1, 0.0, 0.0, 0.0 }, { 1, 0.0, 0.0, 0.74 } });
        SetJob(*molecule, "# opt=qst3", title, "0 1");
    }
    CMolecule* writer = group.MoleculeAt(0);
    CDuvarDialogData* job = writer->GetKDDManager()->ActiveData();
    ASSERT_EQ(job->m_tsMethod, 3);
    // Counted from 1, unlike MoleculeAt: the value 1 names the molecule at index 0, whose title is
    // "guess".
    job->m_tsGuessGeometry = 1;
    ASSERT_FALSE(Write(writer));
    std::unique_ptr<CError> message;
    auto reader = ReadBack(Path(), &message);
    ASSERT_FALSE(message) << qPrintable(message->Text());
    ASSERT_EQ(reader->RecordCount(), 3);
    EXPECT_EQ(reader->GetResultData(1)->title, QStringLiteral("reactant\n"));
    EXPECT_EQ(reader->GetResultData(2)->title, QStringLiteral("product\n"));
    EXPECT_EQ(reader->GetResultData(3)->title, QStringLiteral("guess\n"));
}

// Four refusals in a row against one existing file, each with its own message. The file is read
// after every one, so a writer that opened the path before its checks were done would be caught by
// the truncated text.
TEST_F(WriterTest, RefusedWriteLeavesTheOldFileWhole)
{
    {
        // The inner block closes the file, and so flushes it, before the first write is tried.
        QFile old(Path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the user's input\n");
    }
    CMolecule molecule;
    Fill(molecule, { { 1, 0.0, 0.0, 0.0 }, { 1, 0.0, 0.0, 0.74 } });
    SetJob(molecule, "# opt=qst2", "no group", "0 1");
    // QST2 takes its second structure from the molecule's group, and this molecule was made
    // outside any.
    std::unique_ptr<CError> error = Write(&molecule);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), QStringLiteral("Invalid molecule group for QST2"));
    EXPECT_EQ(FileText(Path()), QByteArray("the user's input\n"));

    // Extra keywords past what a route line holds: the route cannot be built.
    CDuvarDialogData* job = SetJob(molecule, "# sp", "long route", "0 1");
    job->m_additionalKeywords = QString(600, QLatin1Char('k'));
    error = Write(&molecule);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), QStringLiteral("Cannot write requested Korvane input file:  route too long."));
    EXPECT_EQ(FileText(Path()), QByteArray("the user's input\n"));

    // A method of its own too long: the message names it, not the route.
    job = SetJob(molecule, "# sp", "long method", "0 1");
    job->m_layer[0].m_groundStateModel = 11;
    job->m_layer[0].m_customMethod = QString(600, QLatin1Char('m'));
    error = Write(&molecule);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), QStringLiteral("Cannot write requested Korvane input file:  the method does not fit a route."));
    EXPECT_EQ(FileText(Path()), QByteArray("the user's input\n"));

    // No job is loaded here either; the message must still be the one about the atoms.
    CMolecule empty;
    error = Write(&empty);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), QStringLiteral("Cannot write requested Korvane input file:  no atoms."));
    EXPECT_EQ(FileText(Path()), QByteArray("the user's input\n"));
}

TEST(AtomFieldTextTest, TypeChargeAndParameters)
{
    CAtomList list;
    list.Reset(1);
    CAtom* atom = list.AtomAt(0);
    atom->Set(6, 0, 0, 0);
    atom->SetTag(1);
    // No type in the force field: the separator alone.
    EXPECT_EQ(CConnectionDuvar::AtomFieldText(&list, atom, AMBERForceField, false, false, false, false), "C-");
    // With -1 for the force field no type is asked for at all, so even the separator is left out.
    EXPECT_EQ(CConnectionDuvar::AtomFieldText(&list, atom, -1, false, false, false, false), "C");
    int ct = 0;
    ASSERT_TRUE(LookupMMType("CT", AMBERForceField, 6, ct));
    atom->SetMMType(ct, AMBERForceField, CAtom::TypeExplicit);
    atom->SetMMCharge(-0.25, CAtom::ChargeExplicit, false);
    atom->massData.SetMass(0, 13);
    // The parts are element, type and charge joined by dashes, then the isotope in brackets. The
    // double dash is the separator followed by the charge's own minus sign.
    EXPECT_EQ(CConnectionDuvar::AtomFieldText(&list, atom, AMBERForceField, false, false, false, false),
              "C-CT--0.250000(Iso=13)");
}

// Four atoms on one line have no dihedral: the internal coordinates cannot be
// made, so the writer warns and writes Cartesians, naming the coordinates the
// user marked for optimisation and giving their values in a block after them.
TEST_F(WriterTest, InternalCoordinatesThatFailFallBackToNamedCartesians)
{
    CMolecule molecule;
    Fill(molecule, { { 6, 0.0, 0.0, 0.0 }, { 6, 0.0, 0.0, 1.5 }, { 6, 0.0, 0.0, 3.0 }, { 6, 0.0, 0.0, 4.5 } });
    CAtomList& list = *molecule.GetAtomList();
    // Marks the fourth atom alone, with flags of both signs: 1 and -1 both have to lead to a named
    // coordinate. The other atoms keep 0 and are written as plain numbers.
    for (int i = 0; i < list.Count(); ++i)
        list.AtomAt(i)->SetOptFlags(i == 3 ? 1 : 0, i == 3 ? -1 : 0, i == 3 ? 1 : 0);
    SetJob(molecule, "# opt", "line", "0 1");
    // Falling back counts as success: the user gets a message, the caller no error.
    ASSERT_FALSE(Write(&molecule, false));
    ASSERT_EQ(m_Answers.Asked().size(), 1u);
    EXPECT_EQ(m_Answers.Asked()[0].caption, QStringLiteral("Writing Korvane input file"));

    const QStringList lines = QString::fromLatin1(FileText(Path())).split(QLatin1Char('\n'));
    // The expression has to match a whole line, so this finds the first atom line: a blank, the
    // element, then more fields. The lines wanted below are counted from it.
    const int first = lines.indexOf(QRegularExpression(QStringLiteral(" C\\s.*")));
    ASSERT_GE(first, 0) << FileText(Path()).constData();
    // The third atom, unmarked; mid(1) drops the element field.
    EXPECT_EQ(lines[first + 2].split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1),
              (QStringList{ "0.00000000", "0.00000000", "3.00000000" }));
    // The freeze field 0 keeps the named line Cartesian: "C X1 ..." would
    // name X1 as the reference atom of a Z-matrix line.
    EXPECT_EQ(lines[first + 3].split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1),
              (QStringList{ "0", "X1", "Y1", "Z1" }));
    // A blank line, then one value line per name.
    EXPECT_TRUE(lines[first + 4].trimmed().isEmpty());
    QStringList block;
    // The four atom lines are first to first + 3 and the blank line is first + 4, so the values
    // start at first + 5 and run to the next blank line.
    for (int i = first + 5; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
        block << lines[i].simplified();
    ASSERT_EQ(block.size(), 3) << FileText(Path()).constData();
    EXPECT_EQ(block, (QStringList{ "X1 0.00000000", "Y1 0.00000000", "Z1 4.50000000" }));

    // The file reads back as written: the same positions, the named
    // coordinates marked for optimisation.
    std::unique_ptr<CError> message;
    auto reader = ReadBack(Path(), &message);
    ASSERT_FALSE(message) << qPrintable(message->Text()) << "\n" << FileText(Path()).constData();
    const CAtomList& read = *reader->GetResultData(1)->atomList;
    ASSERT_EQ(read.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(read.AtomAt(i)->Position()[k], list.AtomAt(i)->Position()[k], 1e-8) << i;
    }
    // Being marked is what counts here, so the flags are compared with 0 and not with the 1 and -1
    // set above.
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(read.AtomAt(3)->GetOptFlag(k), 0) << k;
    EXPECT_EQ(read.AtomAt(2)->GetOptFlag(2), 0);
}

TEST_F(WriterTest, SecondAngleRowsWriteTheirSecondAngle)
{
    // The fourth atom is placed by two bond angles (kind 1): H-C2-C1 and H-C2-C3.
    const QString source = m_Dir.filePath(QStringLiteral("source.com"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The last row puts H at 1.1 from atom 2, with 107.0 degrees to atom 1 and 108.0 degrees
        // to atom 3. The closing 1 is the kind that makes the second number an angle; without it
        // 108.0 would be a dihedral.
        file.write("# sp\n\nsecond angle\n\n0 1\n C\n C 1 1.5\n C 2 1.5 1 109.5\n H 2 1.1 1 107.0 3 108.0 1\n\n");
    }
    std::unique_ptr<CError> message;
    auto sourceReader = ReadBack(source, &message);
    ASSERT_FALSE(message) << qPrintable(message->Text());
    const CAtomList& original = *sourceReader->GetResultData(1)->atomList;
    ASSERT_EQ(original.Count(), 4);
    // A guard on the set-up: had the reader not kept the second angle, the round trip below would
    // prove nothing about writing one.
    ASSERT_EQ(original.AtomAt(3)->GetInternalCoord().m_Kind, 1);

    CMolecule molecule;
    *molecule.GetAtomList() = original;
    SetJob(molecule, "# sp", "second angle", "0 1");
    ASSERT_FALSE(Write(&molecule, false)) << FileText(Path()).constData();
    auto reader = ReadBack(Path(), &message);
    ASSERT_FALSE(message) << qPrintable(message->Text()) << "\n" << FileText(Path()).constData();
    const CAtomList& read = *reader->GetResultData(1)->atomList;
    ASSERT_EQ(read.Count(), 4);
    // Both files place their atoms from such a table, so positions can be compared directly. The
    // tolerance is wider than for Cartesians because they are recomputed from written lengths and
    // angles. An angle written as a dihedral would put the H atom elsewhere.
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(read.AtomAt(i)->Position()[k], original.AtomAt(i)->Position()[k], 1e-5)
                << i << "\n" << FileText(Path()).constData();
    }
}

// Orbital lists of water (seven orbitals) with the given occupations.
static CMOList WaterOrbitals(std::initializer_list<int> occupations)
{
    // One entry per orbital: 2 for a pair, 1 for one electron of a single-spin list, 0 for empty.
    // Five 2s, or five 1s in each of two lists, make up water's ten electrons.
    CMOList list(int(occupations.size()), 1);
    int i = 0;
    for (int kind : occupations)
        list.SetOccupation(i++, kind);
    return list;
}

TEST_F(WriterTest, EditedOrbitalOrderIsWrittenPerSpinAfterTheMolecule)
{
    CMolecule molecule;
    Fill(molecule, { { 8, 0, 0, 0.117 }, { 1, 0, 0.757, -0.467 }, { 1, 0, -0.757, -0.467 } });
    // Comes after Fill, since the count depends on the atoms.
    molecule.RecountElectrons();
    CDuvarDialogData* job = SetJob(molecule, "# uhf/sto-3g", "water", "0 1");
    // Alpha orbital 6 occupied above the empty orbital 5; the beta
    // electrons fill the lowest five.
    const CMOList alpha = WaterOrbitals({ 1, 1, 1, 1, 0, 1, 0 });
    const CMOList beta = WaterOrbitals({ 1, 1, 1, 1, 1, 0, 0 });
    const CMOData orbitals(&alpha, &beta);
    molecule.SetMOData(&orbitals);
    job->m_guessPermute = true;
    ASSERT_EQ(Write(&molecule), nullptr);
    EXPECT_TRUE(FileText(Path()).contains("\n\n1-4,6,5,7\n1-7\n\n")) << FileText(Path()).constData();

    // Nothing permuted: only the section's closing line.
    const CMOList natural = WaterOrbitals({ 2, 2, 2, 2, 2, 0, 0 });
    const CMOData restricted(&natural, nullptr);
    molecule.SetMOData(&restricted);
    // Set again so that the second write asks for the section whatever state the first one left
    // the flag in.
    job->m_guessPermute = true;
    ASSERT_EQ(Write(&molecule), nullptr);
    EXPECT_FALSE(FileText(Path()).contains("1-7"));
    // The three newlines are the end of the last molecule line, the blank line after the molecule,
    // and the section's own closing line.
    EXPECT_TRUE(FileText(Path()).endsWith("\n\n\n")) << FileText(Path()).constData();
}

TEST_F(WriterTest, ActiveSpaceFromTheSelectedOrbitalsWritesItsOrder)
{
    CMolecule molecule;
    Fill(molecule, { { 8, 0, 0, 0.117 }, { 1, 0, 0.757, -0.467 }, { 1, 0, -0.757, -0.467 } });
    molecule.RecountElectrons();
    CDuvarDialogData* job = SetJob(molecule, "# casscf(4,4)/sto-3g", "water", "0 1");
    // The selected orbitals matter only for a CASSCF job, so the route must have been recognised
    // as one first.
    ASSERT_TRUE(job->IsCASSCF());
    // Makes the order follow the selection; going by occupancy, the natural order would stand.
    job->SetUseSelectedMOsForCAS(true);
    const CMOList natural = WaterOrbitals({ 2, 2, 2, 2, 2, 0, 0 });
    const CMOData orbitals(&natural, nullptr);
    molecule.SetMOData(&orbitals);
    // Orbital 3 instead of 4 in the active space: by occupancy nothing moves,
    // the active-space order puts 3 behind 4.
    CMOList* alpha = molecule.GetMOData()->AlphaList();
    // Selects orbitals 3, 5, 6 and 7: four orbitals holding the four electrons of 3 and 5, as
    // casscf(4,4) asks. The unselected 1, 2 and 4 go in front, followed by the active ones, which
    // gives 1-2,4,3,5-7.
    for (int i = 0; i < 7; ++i)
        alpha->SetSelected(i, i == 2 || i >= 4);
    job->m_guessPermute = true;
    ASSERT_EQ(Write(&molecule), nullptr);
    const QByteArray text = FileText(Path());
    EXPECT_TRUE(text.contains("\n\n1-2,4,3,5-7\n\n")) << text.constData();
}

// ---- Input files opened as File > Open does and written again

namespace {

// One input file and what writing it again must give. The expected texts are compared in full, so
// a change in the writer's spelling or order of Link 0 lines shows up here.
struct KcomRoundTripCase
{
    // Becomes the last part of the test's name, so gtest allows only letters, digits and
    // underscores, and no name twice.
    const char* name;
    const char* file;
    const char* writtenRoute;   // the route as written, without the wrapping
    const char* link0;          // the written Link 0 lines, file names without their folder
    int connectivityBlocks;     // sections of connectivity lines written
    bool fileBonds;             // the file gives the bonds, which come back as given
    const char* variables;      // written variable names, in order, blank-separated
    const char* sharedVariables; // named in the status line, ", "-separated
};

class KcomInputRoundTrip : public ::testing::TestWithParam<KcomRoundTripCase>
{
protected:
    // The controllers are global to the process: a group or connection left behind would still be
    // there for the next case. The group with the molecule goes first, then the connections it was
    // made from. The loop relies on each close changing the current connection until none is left.
    void TearDown() override
    {
        if (m_Group)
            GlobalMolGroupCtrl()->RemoveGroup(m_Group);
        CConnCtrl* files = GlobalConnCtrl();
        while (files->CurrentConnection())
            files->CloseConnection(files->CurrentConnection(), false);
    }

    // The molecule File > Open makes of the file.
    CMolecule* Open(const QString& path)
    {
        CConnection* connection = nullptr;
        std::unique_ptr<CError> error
            = GlobalConnCtrl()->LoadFile(path, CFileOpenInfo(path, 5, 0), 5, false, &connection, false, true);
        EXPECT_FALSE(error) << qPrintable(error->Text());
        // Null tells the test that there is nothing to write; the test asserts on it before using
        // the molecule.
        if (!connection || connection->StructureCount() < 1)
            return nullptr;
        // Kept for TearDown, which removes this one group, so a test should call Open no more than
        // once.
        m_Group = GlobalMolGroupCtrl()->NewGroup();
        return m_Group->NewMolecule(false, false, connection->GetResultData(1));
    }

    testsupport::ScopedModalAnswers m_Answers;
    QTemporaryDir m_Dir;
    CMolGroup* m_Group = nullptr;
};

// Distances do not change when the whole molecule is turned or shifted, which lets a structure
// written in internal coordinates be compared with its source.
double KcomWrittenDistance(const CAtom* a, const CAtom* b)
{
    const double* p = a->Position();
    const double* q = b->Position();
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// The connectivity sections of an input file: runs of lines that begin with
// an atom number counted from 1.
int CountKcomConnectivityBlocks(const QByteArray& text)
{
    // A line belongs to a section when it starts with the next number due and has an odd number of
    // items: the atom, then pairs of partner and order. "1 2 1.0 3 1.0" opens a section and "2"
    // and "3" continue it. A charge line "0 1" fails on its first number, and "1 1" on its even
    // count.
    int blocks = 0;
    int expected = 1;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> items = line.simplified().split(' ');
        bool ok = false;
        const int first = items.isEmpty() ? 0 : items[0].toInt(&ok);
        if (ok && first == expected && (items.size() == 1 || items.size() % 2 == 1)) {
            if (expected == 1)
                ++blocks;
            ++expected;
        } else {
            // Any other line, a blank one included, ends the run, so the next section has to start
            // from 1 again.
            expected = 1;
        }
    }
    return blocks;
}

} // namespace

// Reads the source twice: once directly, as the reference for the comparison, and once the way the
// application opens it, to get the molecule that is written. The written file is then read
// directly as well, so both sides of the comparison come from the same reader.
TEST_P(KcomInputRoundTrip, WritesWhatItReadInNormalForm)
{
    const KcomRoundTripCase& c = GetParam();
    const QString source = QStringLiteral(VELORIX_TEST_DATA_DIR "/io/kcom/") + QLatin1String(c.file);
    std::unique_ptr<CError> message;
    auto original = ReadBack(source, &message);
    ASSERT_FALSE(message) << qPrintable(message->Text());
    const CDuvarResultData* before = original->GetResultData(1)->AsDuvarResultData();

    CMolecule* molecule = Open(source);
    ASSERT_TRUE(molecule);
    const QString shared = QLatin1String(c.sharedVariables);
    // A file without shared variables must not bring up the subject of variables in the status
    // line at all.
    if (shared.isEmpty()) {
        EXPECT_FALSE(molecule->StatusText().contains(QLatin1String("variable"))) << qPrintable(molecule->StatusText());
    } else {
        EXPECT_TRUE(molecule->StatusText().contains(shared)) << qPrintable(molecule->StatusText());
    }

    const QString written = m_Dir.filePath(QStringLiteral("written.com"));
    CDuvarDialogData* job = molecule->GetKDDManager()->ActiveData();
    ASSERT_FALSE(CConnectionDuvar::WriteKCOM(written.toLocal8Bit().constData(), false, job->AdditionalInput(), molecule));
    const QByteArray text = FileText(written);
    // The notice about shared variables must also be there after the write, not only after
    // opening.
    if (!shared.isEmpty()) {
        EXPECT_TRUE(molecule->StatusText().contains(shared)) << qPrintable(molecule->StatusText());
    }

    // Route and Link 0 as the job description writes them.
    const QList<QByteArray> lines = text.split('\n');
    int routeLine = 0;
    QByteArray link0;
    // File names are written as full paths.
    while (routeLine < lines.size() && lines[routeLine].startsWith('%')) {
        const QByteArray command = lines[routeLine++];
        // Cuts the folder out, as it differs from run to run: "%chk=/some/folder/water.chk"
        // becomes "%chk=water.chk". A command without a slash, such as "%mem=200MB", is kept as it
        // is.
        const int slash = command.lastIndexOf('/');
        link0 += (slash < 0 ? command : command.left(command.indexOf('=') + 1) + command.mid(slash + 1)) + '\n';
    }
    EXPECT_EQ(link0, QByteArray(c.link0)) << text.constData();
    ASSERT_LT(routeLine, lines.size());
    EXPECT_EQ(lines[routeLine], QByteArray(c.writtenRoute)) << text.constData();
    // A connectivity section carried along as additional input besides the one made from the bonds
    // would count as a second one.
    EXPECT_EQ(CountKcomConnectivityBlocks(text), c.connectivityBlocks) << text.constData();

    auto reread = ReadBack(written, &message);
    ASSERT_FALSE(message) << qPrintable(message->Text()) << "\n" << text.constData();
    const CDuvarResultData* after = reread->GetResultData(1)->AsDuvarResultData();
    // Nothing may be left over as text the reader could not assign to a section.
    EXPECT_TRUE(after->additionalInput.trimmed().isEmpty()) << qPrintable(after->additionalInput);
    EXPECT_EQ(after->title, before->title);
    EXPECT_EQ(after->chargeAndMultiplicity, before->chargeAndMultiplicity);
    // Compares the second line of the section alone, with runs of blanks reduced to one.
    EXPECT_EQ(after->modRedundantInput.section(QLatin1Char('\n'), 1, 1).simplified(),
              before->modRedundantInput.section(QLatin1Char('\n'), 1, 1).simplified());

    // Atoms (the structure, whatever its orientation in the written
    // coordinates), and the bonds with the orders the file gave.
    const CAtomList& a = *before->atomList;
    const CAtomList& b = *after->atomList;
    ASSERT_EQ(b.Count(), a.Count()) << text.constData();
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(b.AtomAt(i)->AtomicNumber(), a.AtomAt(i)->AtomicNumber()) << i;
        // Stopping at j < i takes each pair of atoms once and leaves out an atom's distance to
        // itself.
        for (int j = 0; j < i; ++j)
            EXPECT_NEAR(KcomWrittenDistance(b.AtomAt(i), b.AtomAt(j)), KcomWrittenDistance(a.AtomAt(i), a.AtomAt(j)), 1e-5)
                << i << "-" << j << "\n" << text.constData();
        // Where the source gives no bonds there are none of its own to hold the written ones
        // against.
        if (!c.fileBonds)
            continue;
        const CBondList& bondsA = a.AtomAt(i)->GetBondList();
        const CBondList& bondsB = b.AtomAt(i)->GetBondList();
        ASSERT_EQ(bondsB.CountBonds(), bondsA.CountBonds()) << i << "\n" << text.constData();
        for (int k = 0; k < bondsA.CountBonds(); ++k) {
            const CBond* bond = bondsA.GetBond(k);
            // Bonds are matched by partner, because their order within an atom's list may differ.
            // The partner's index in the first list picks the corresponding atom in the second.
            const int partner = a.IndexOf(bond->m_SecondAtom, false);
            const CBond* match = bondsB.FindBond(b.AtomAt(partner), 0);
            ASSERT_TRUE(match) << i << "-" << partner;
            EXPECT_DOUBLE_EQ(match->m_Order, bond->m_Order) << i << "-" << partner;
        }
    }

    // Variables under the names the writer gives them, with the values read.
    const QStringList names = QString::fromLatin1(c.variables).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A record without variables may have a null table, which counts as zero and fits the cases
    // that list no names. Equal counts together with the lookups below also rule out extra names.
    EXPECT_EQ(after->variables ? after->variables->Count() : 0, names.size()) << text.constData();
    for (const QString& name : names) {
        double value = 0.0;
        EXPECT_TRUE(after->variables && after->variables->Find(name, value)) << qPrintable(name);
    }
}

// Every case expects one connectivity section, including the first two, whose sources give no
// bonds: there the writer supplies it from the molecule's bonds, and fileBonds is false so that
// only atoms and distances are compared.
INSTANTIATE_TEST_SUITE_P(
    Files, KcomInputRoundTrip,
    ::testing::Values(
        // R1 serves both bonds: written as B1 and B2, and the user is told.
        KcomRoundTripCase{ "ZMatrixWithSharedVariables", "roundtrip-zmatrix.com", "# opt hf/3-21g geom=connectivity",
                       "%chk=water.chk\n%mem=200MB\n", 1, false, "B1 B2 A1", "R1" },
        KcomRoundTripCase{ "ModRedundantScan", "roundtrip-modredundant.com",
                       "# opt=modredundant b3lyp/6-31g(d) geom=connectivity", "%nprocshared=4\n", 1, false, "", "" },
        // The file's own connectivity: one section, its orders kept.
        KcomRoundTripCase{ "TrailingConnectivity", "roundtrip-connectivity.com", "# opt b3lyp/6-31g(d) geom=connectivity",
                       "%chk=benzene.chk\n", 1, true, "", "" },
        // The same written on Windows.
        KcomRoundTripCase{ "TrailingConnectivityWithCrLf", "roundtrip-connectivity-crlf.com",
                       "# opt b3lyp/6-31g(d) geom=connectivity", "%chk=benzene.chk\n", 1, true, "", "" },
        // Connectivity after a Z-matrix's variables.
        KcomRoundTripCase{ "ZMatrixThenConnectivity", "roundtrip-zmatrix-connectivity.com",
                       "# opt hf/3-21g geom=connectivity", "%chk=water.chk\n", 1, true, "B1 B2 A1", "" },
        // Atom lines with a freeze column, and a double bond.
        KcomRoundTripCase{ "FreezeFlagsThenConnectivity", "roundtrip-freeze-connectivity.com",
                       "# opt b3lyp/6-31g(d) geom=connectivity", "%chk=ethene.chk\n", 1, true, "", "" }),
    [](const ::testing::TestParamInfo<KcomRoundTripCase>& info) { return std::string(info.param.name); });
