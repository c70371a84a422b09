// The second engine's visualisation-file reader, on files written by the
// tests through the netCDF C interface: what each structure's record gets,
// the checks of the counts read from the file, and the unfinished job.
#include "io/orlex/connectionolxvis.h"

#include "dialogs/orbitals/molist.h"
#include "io/results/orlexresultdata.h"
#include "io/results/uvvistable.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/building/internalcoord.h"
#include "testsupport.h"
#include "visfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The two spaces after the colon belong to the expected text. The geometry test and the
// unfinished-job test both compare the first box's caption with this string exactly.
const char* const VisUnfinishedCaption = "Warning:  Incomplete Calculation";

// Water, O at the origin and two H; structure s is moved by 0.1 s along z.
const std::vector<double> VisWaterXYZ = { 0.0, 0.0, 0.0, 0.9572, 0.0, 0.0, -0.2400, 0.9266, 0.0 };

// Builds the values of a variable whose first dimension is "geo" by repeating one structure's
// values. The file stores all values of structure 0 before those of structure 1, so VisRepeat({
// -0.6, 0.3, 0.3 }, 2) gives six charges, three for each structure. With times at 0 the result is
// empty.
std::vector<double> VisRepeat(const std::vector<double>& values, int times)
{
    std::vector<double> out;
    for (int t = 0; t < times; ++t)
        out.insert(out.end(), values.begin(), values.end());
    return out;
}

// A finished single-point job of water with one record per structure.
VisFile VisWater(int structures, const std::string& keywords = "PM3")
{
    // Every test starts from this file and then replaces, adds or removes single entries. A change
    // to a dimension or a default here therefore reaches the expected numbers of many tests below.
    VisFile f;
    // "geo" is the record dimension, so every variable that names it first needs one block of
    // values per structure.
    f.Records("geo", structures);
    f.Dim("len_stamp", 24);
    f.Dim("len_keywords", 80);
    f.Dim("len_title", 40);
    f.Dim("len_comment", 40);
    // "geo_atom" counts the rows of the input geometry and "atom" the real atoms. They are equal
    // here; VisDummyAtom makes them differ to provoke a refusal.
    f.Dim("geo_atom", 3);
    f.Dim("atom", 3);
    f.Dim("orbs", 6);
    f.Dim("three", 3);
    f.Dim("len_pgroup", 5);
    // Three atoms give 3 * 4 / 2 = 6 packed values, because the lower triangle of the bond-order
    // matrix is stored with its diagonal.
    f.Dim("pairs", 6);
    f.Text("timestamp", { "len_stamp" }, "Sat Dec 19 18:00:00 2026");
    f.Text("keywords", { "len_keywords" }, keywords);
    // The trailing blanks are deliberate: the frequency test expects the title "water", so the
    // reader has to trim them.
    f.Text("title", { "len_title" }, "water  ");
    f.Text("comment", { "len_comment" }, "a test");
    f.Ints("ngeos", {}, { double(structures) });
    // Eight electrons fill four levels twice, and "opened" equal to "closed" leaves no singly
    // occupied level. The three counts have to be changed together to describe another occupation.
    f.Ints("elect", {}, { 8 });
    f.Ints("closed", {}, { 4 });
    f.Ints("opened", {}, { 4 });
    f.Doubles("fract", {}, { 0.0 });
    f.Doubles("molwt", {}, { 18.015 });
    f.Doubles("etime", {}, { 1.25 });
    f.Ints("geo_atnum", { "geo_atom" }, { 8, 1, 1 });
    // An NA of 99 on the first atom marks geo_coord as Cartesian. With 0 there the same numbers
    // would be taken as lengths and angles.
    f.Ints("geo_na", { "geo_atom" }, { 99, 0, 0 });
    f.Ints("geo_nb", { "geo_atom" }, { 0, 0, 0 });
    f.Ints("geo_nc", { "geo_atom" }, { 0, 0, 0 });
    f.Doubles("geo_coord", { "geo_atom", "three" }, VisWaterXYZ);
    f.Ints("geo_optflag", { "geo_atom", "three" }, std::vector<double>(9, 1.0));
    f.Doubles("mass", { "atom" }, { 15.999, 1.008, 1.008 });
    std::vector<double> xyz;
    std::vector<double> hf;
    // Makes the structures distinguishable: structure s counts from 0, has all its z values raised
    // by 0.1 * s and its heat of formation at -53 - s. For s = 1 that is z = 0.1 and -54, which
    // the tests use to tell which structure landed in a record.
    for (int s = 0; s < structures; ++s) {
        // The nine values are x, y, z for each atom in turn, so i % 3 == 2 picks the z values at
        // 2, 5 and 8.
        for (int i = 0; i < 9; ++i)
            xyz.push_back(VisWaterXYZ[std::size_t(i)] + (i % 3 == 2 ? 0.1 * s : 0.0));
        hf.push_back(-53.0 - s);
    }
    f.Doubles("xyz", { "geo", "geo_atom", "three" }, xyz);
    // A 1 marks the structure's SCF as converged. With 0 the reader keeps only the coordinates, as
    // a later test checks.
    f.Ints("scf", { "geo" }, std::vector<double>(std::size_t(structures), 1.0));
    f.Doubles("hf", { "geo" }, hf);
    // Four negative and two positive levels, so the eight electrons occupy exactly the first four
    // of the six orbitals.
    f.Doubles("eiga", { "geo", "orbs" }, VisRepeat({ -36.0, -18.0, -14.0, -12.0, 4.0, 6.0 }, structures));
    f.Doubles("charge", { "geo", "atom" }, VisRepeat({ -0.6, 0.3, 0.3 }, structures));
    // Packed by rows: O; H1-O, H1; H2-O, H2-H1, H2.
    f.Doubles("bond", { "geo", "pairs" }, VisRepeat({ 1.9, 0.95, 0.9, 0.94, 0.01, 0.9 }, structures));
    return f;
}

// Fixture that writes a file, has the reader load it and keeps what the load left behind. Read
// must come first, since Boxes, Failure and Record look at the objects it creates; the tests that
// build their file by hand set path and reader themselves and may then still use Failure.
class OlxVisTest : public ::testing::Test
{
protected:
    // Writes the file and reads it, answering the boxes in turn (after the
    // two reports of the switched-off code).
    void Read(const VisFile& file, std::deque<int> answers = {}, int format = NC_CLOBBER)
    {
        // The running number gives each Read of a test its own file, so tests that loop over cases
        // do not write over the file of the preceding reader.
        path = dir.filePath(QStringLiteral("case%1.vis").arg(++m_Files));
        file.Write(path, format);
        // The first two boxes are the reports shown at construction. Answering them here lets
        // callers list just the answers to the boxes that follow; Read(f, { QMessageBox::Yes })
        // thus queues 0, 0, Yes.
        answers.push_front(0);
        answers.push_front(0);
        // The answers have to be in place before the reader is built, because the constructor does
        // the whole read and shows its boxes while doing so.
        m_Answers = std::make_unique<testsupport::ScopedModalAnswers>(answers);
        reader = std::make_unique<CConnectionOlxVis>(path, CFileOpenInfo(path, CConnectionOlxVis::FileTypeCode, 0));
    }
    // The boxes after the two reports of the switched-off code.
    std::vector<testsupport::AskedQuestion> Boxes() const
    {
        // The std::min keeps the start iterator within the list when fewer than two boxes were
        // asked; the result is then empty.
        const auto& asked = m_Answers->Asked();
        return std::vector<testsupport::AskedQuestion>(asked.begin() + std::min<std::size_t>(2, asked.size()),
                                                       asked.end());
    }
    // The text of the fatal error the read ended with, empty for none.
    QString Failure()
    {
        // The count is checked first because the message pointer is dereferenced at once. A read
        // without errors gives a QString that equals QString(), which is what the successful tests
        // compare with.
        if (reader->ErrorList().CountErrors() == 0)
            return QString();
        return reader->TakeResultMessage()->Text();
    }
    // Record numbers start at 1, while the structure numbers handed to the netCDF access
    // operations start at 0.
    COrlexResultData* Record(int number) { return reader->GetResultData(number)->AsOrlexResultData(); }

    // Declared before the reader, so it is destroyed after it: the directory and its files outlast
    // the object that read them.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CConnectionOlxVis> reader;

private:
    // Kept as a member rather than a local of Read, so that Boxes can still look at the questions
    // after the read has ended.
    std::unique_ptr<testsupport::ScopedModalAnswers> m_Answers;
    int m_Files = 0;
};

// Compares with a tolerance because expected and read coordinates may come out of different
// floating-point steps, such as the added 0.1 * s.
void ExpectPosition(const CAtom* atom, double x, double y, double z)
{
    EXPECT_NEAR(atom->Position()[0], x, 1e-9);
    EXPECT_NEAR(atom->Position()[1], y, 1e-9);
    EXPECT_NEAR(atom->Position()[2], z, 1e-9);
}

// Distances do not depend on where a molecule is placed or how it is turned, so they can check
// positions built from a Z-matrix without fixing its orientation.
double VisDistance(const CAtom* a, const CAtom* b)
{
    double sum = 0.0;
    for (int k = 0; k < 3; ++k)
        sum += (a->Position()[k] - b->Position()[k]) * (a->Position()[k] - b->Position()[k]);
    return std::sqrt(sum);
}

} // namespace

TEST_F(OlxVisTest, AFrequencyJobGivesEveryPartOfItsStructures)
{
    // FORCE makes this a job with vibrations, which is why "vib" and "hess_nvec" are supplied
    // below; the failure cases show that leaving out "vib" ends the read.
    VisFile f = VisWater(2, "PM3 FORCE");
    // Nine is three modes per atom for three atoms, the room in the file. How many of them are
    // used comes from "hess_nvec".
    f.Dim("vib", 9);
    f.Dim("uv", 2);
    f.Ints("hesse", {}, { 1 });
    // The three kinds of charges have different values for each atom, so a kind stored in the
    // place of another would fail the checks below.
    f.Doubles("mulliken", { "geo", "atom" }, VisRepeat({ -0.4, 0.2, 0.2 }, 2));
    f.Doubles("esp", { "geo", "atom" }, VisRepeat({ -0.8, 0.4, 0.4 }, 2));
    f.Doubles("dipole", { "geo" }, { 1.8, 1.9 });
    f.Doubles("dipole_moments", { "geo", "three" }, VisRepeat({ 1.0, 1.5, 0.0 }, 2));
    // Both gradient norms are present with different values. The record is expected to hold 0.6
    // and not 6.0, so the RMS value wins when the file has both.
    f.Doubles("gnorm", { "geo" }, { 5.0, 6.0 });
    f.Doubles("rms_gnorm", { "geo" }, { 0.5, 0.6 });
    f.Ints("nscf", { "geo" }, { 11, 12 });
    f.Doubles("ip", { "geo" }, { 12.5, 12.6 });
    // Each structure owns len_pgroup = 5 characters, so the ten characters are two padded names
    // and the blanks must stay.
    f.Text("pgroup", { "geo", "len_pgroup" }, std::string("C2V  C2V  "));
    f.Ints("num_uv", {}, { 2 });
    // Two states for each of two structures: 7.0 and 8.0 belong to the first, 7.1 and 8.1 to the
    // second.
    f.Doubles("uv-vis_excitation_energy", { "geo", "uv" }, { 7.0, 8.0, 7.1, 8.1 });
    f.Doubles("uv-vis_wavelength", { "geo", "uv" }, { 177.0, 155.0, 175.0, 153.0 });
    f.Doubles("uv-vis_oscillator_strength", { "geo", "uv" }, { 0.1, 0.2, 0.3, 0.4 });
    // Three modes are in use out of nine slots; the zeros that fill the other six slots must not
    // turn into modes.
    f.Ints("hess_nvec", { "geo" }, { 3, 3 });
    f.Doubles("freq", { "geo", "vib" }, VisRepeat({ 1600, 3700, 3800, 0, 0, 0, 0, 0, 0 }, 2));
    f.Doubles("f_err", { "geo", "vib" }, VisRepeat({ 1, 2, 3, 0, 0, 0, 0, 0, 0 }, 2));
    f.Doubles("f_cst", { "geo", "vib" }, VisRepeat({ 0.5, 0.6, 0.7, 0, 0, 0, 0, 0, 0 }, 2));
    // These values differ from what the transition dipoles give, so the intensity checks below
    // show that the reader computes from the dipoles instead of taking "f_ir".
    f.Doubles("f_ir", { "geo", "vib" }, VisRepeat({ 9, 9, 9, 0, 0, 0, 0, 0, 0 }, 2));
    // Nine mode slots of three components each make 27 values; mode m, counted from 0, starts at 3
    // * m.
    std::vector<double> dipoles(27, 0.0);
    dipoles[0] = 3.0; // mode 1: (3, 4, 0)
    dipoles[1] = 4.0;
    dipoles[5] = 1.0; // mode 2: (0, 0, 1); mode 3 none
    f.Doubles("f_dip", { "geo", "vib", "three" }, VisRepeat(dipoles, 2));
    // Nine slots of three atoms with three components make 81 values. Each value is 0.01 times its
    // index, so a displacement shows which place in the file it was read from.
    std::vector<double> modes(81, 0.0);
    for (int i = 0; i < 81; ++i)
        modes[std::size_t(i)] = 0.01 * i;
    f.Doubles("xmode", { "geo", "vib", "atom", "three" }, VisRepeat(modes, 2));
    Read(f);

    ASSERT_EQ(Failure(), QString());
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // element; on success front() is not called on the empty list.
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().text.toStdString();
    ASSERT_EQ(reader->RecordCount(), 2);
    EXPECT_EQ(reader->StructureCount(), 2);
    // The job's last structure is the current one.
    EXPECT_EQ(reader->GetResultData(-1), reader->GetResultData(2));

    // The second structure is examined because its values differ from the first one's, so a reader
    // that always took the first block would fail here.
    COrlexResultData* r = Record(2);
    // Keywords come as the keyword reader expands them.
    EXPECT_EQ(r->route, QStringLiteral(" pm3 force"));
    EXPECT_EQ(r->title, QStringLiteral("water"));
    EXPECT_EQ(r->comment, QStringLiteral("a test"));
    EXPECT_EQ(r->timeStamp, QStringLiteral("Sat Dec 19 18:00:00 2026"));
    EXPECT_EQ(r->orlexMethod, 4);
    EXPECT_EQ(r->orlexJobType, 3);
    EXPECT_TRUE(r->hasHessian);
    EXPECT_DOUBLE_EQ(r->molecularWeight, 18.015);
    EXPECT_DOUBLE_EQ(r->totalComputationTime, 1.25);
    EXPECT_EQ(r->numElectrons, 8);
    EXPECT_EQ(r->numAlphaElectrons, 4);
    EXPECT_EQ(r->numBetaElectrons, 4);
    EXPECT_EQ(r->numBasisFunctions, 6);
    EXPECT_TRUE(r->hasSurfaceData);
    EXPECT_EQ(r->moCoefficientFlags, 1);

    // Geometry of the second structure.
    const CAtomList* atoms = r->atomList.get();
    ASSERT_EQ(atoms->Count(), 3);
    EXPECT_EQ(atoms->AtomAt(0)->AtomicNumber(), 8);
    EXPECT_EQ(atoms->AtomAt(2)->AtomicNumber(), 1);
    // The z of 0.1 exists in "xyz" alone; the input geometry in "geo_coord" has 0 there. The check
    // therefore also shows that the structure's own coordinates replaced the template's.
    ExpectPosition(atoms->AtomAt(2), -0.24, 0.9266, 0.1);
    EXPECT_EQ(atoms->CoordinateSource(), 4);

    // Energies and properties.
    EXPECT_EQ(r->scfStatus, 1);
    EXPECT_DOUBLE_EQ(r->heatOfFormation, -54.0);
    EXPECT_DOUBLE_EQ(Record(1)->heatOfFormation, -53.0);
    EXPECT_DOUBLE_EQ(r->ionizationPotential, 12.6);
    EXPECT_EQ(r->scfCount, 12);
    // Taken from "rms_gnorm"; the flag checked next tells users of the value which of the two
    // norms it is.
    EXPECT_DOUBLE_EQ(r->gradientNorm, 0.6);
    EXPECT_TRUE(r->gradientIsRMS);
    EXPECT_DOUBLE_EQ(r->dipole[1], 1.5);
    EXPECT_EQ(r->pointGroup, QStringLiteral("C2V"));

    // Orbitals: four doubly occupied levels, which agree with the charge
    // check (the frozen core holds the oxygen 1s pair).
    ASSERT_TRUE(r->alphaMOs);
    EXPECT_FALSE(r->betaMOs);
    EXPECT_EQ(r->alphaMOs->Count(), 6);
    // Four pairs are the eight electrons of the file. With the two frozen core electrons that
    // makes ten, the sum of the atomic numbers 8 + 1 + 1, so the molecule is neutral.
    EXPECT_EQ(r->alphaMOs->DoublyOccupiedCount(), 4);
    EXPECT_EQ(r->alphaMOs->FrozenCoreElectrons(), 2);
    EXPECT_DOUBLE_EQ(r->alphaMOs->Energy(4), 4.0);

    // Charges of each kind.
    EXPECT_TRUE(r->hasCoulsonCharges && r->hasMullikenCharges && r->hasESPCharges);
    EXPECT_DOUBLE_EQ(atoms->AtomAt(0)->GetMMData().Charge(CMMData::Coulson), -0.6);
    EXPECT_DOUBLE_EQ(atoms->AtomAt(1)->GetMMData().Charge(CMMData::Mulliken), 0.2);
    EXPECT_DOUBLE_EQ(atoms->AtomAt(2)->GetMMData().Charge(CMMData::ESP), 0.4);

    // Bonds: both O-H pairs at 0.5 or more, each in both atoms' lists.
    const CBondList& oxygen = atoms->AtomAt(0)->GetBondList();
    // The packed orders are 0.95 for H1-O, 0.94 for H2-O and 0.01 for H2-H1, so two pairs pass the
    // limit and the hydrogens stay unbonded to each other.
    ASSERT_EQ(oxygen.CountBonds(), 2);
    EXPECT_DOUBLE_EQ(oxygen.FindBond(atoms->AtomAt(2), 0)->m_Order, 0.94);
    EXPECT_EQ(atoms->AtomAt(1)->GetBondList().CountBonds(), 1);
    EXPECT_FALSE(atoms->AtomAt(1)->GetBondList().FindBond(atoms->AtomAt(2), 0));

    // Excited states.
    ASSERT_TRUE(r->HasUVVis());
    const CUVVisTable* uv = r->UVVisData();
    ASSERT_EQ(uv->Count(), 2);
    // The second structure's block is 7.1, 8.1, so its state 1, counted from 0, has 8.1.
    EXPECT_DOUBLE_EQ(uv->states[1].energy, 8.1);
    EXPECT_DOUBLE_EQ(uv->states[0].wavelength, 175.0);
    EXPECT_DOUBLE_EQ(uv->states[1].oscillatorStrength, 0.4);

    // Vibrations: three modes; intensities from the transition dipoles.
    ASSERT_TRUE(r->HasVibrations());
    EXPECT_EQ(r->numVibModes, 3);
    const CVibData* set = r->VibData(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->numModes, 3);
    EXPECT_DOUBLE_EQ(set->masses[0], 15.999);
    EXPECT_DOUBLE_EQ(set->modes[1].frequency, 3700);
    EXPECT_DOUBLE_EQ(set->modes[1].frequencyError, 2);
    EXPECT_DOUBLE_EQ(set->modes[2].forceConstant, 0.7);
    // The length of (3, 4, 0): the square root of 9 + 16 is 5.
    EXPECT_DOUBLE_EQ(set->modes[0].transitionDipoleTotal, 5.0);
    // The intensity is the squared dipole length times 42.255, here 25 * 42.255 = 1056.375, and
    // not the 9 stored in "f_ir".
    EXPECT_NEAR(set->modes[0].irIntensity, 25.0 * 42.255, 1e-9);
    EXPECT_NEAR(set->modes[2].irIntensity, 0.0, 1e-12); // a zero dipole gives no intensity
    ASSERT_EQ(set->modes[1].displacements.size(), 9u);
    // Mode 1 starts at index 9 and its entry 4 is the y component of atom 1, so the expected value
    // is 0.01 * 13 = 0.13.
    EXPECT_DOUBLE_EQ(set->modes[1].displacements[4], 0.01 * (9 + 4));
}

// The template molecule (here read for a job that finished no structure):
// Cartesian input coordinates when the first atom's NA is 99, else a
// Z-matrix in radians turned into positions.
struct VisGeometryCase
{
    const char* name;
    // One-based atom numbers, with 99 on the first atom as the mark for Cartesian input. The NC
    // column is not varied; it keeps the zeros of VisWater.
    std::vector<double> na;
    std::vector<double> nb;
    // Three values per atom: x, y, z, or distance, angle and dihedral with the angles in radians.
    std::vector<double> coordinates;
};

class OlxVisGeometryTest : public OlxVisTest, public ::testing::WithParamInterface<VisGeometryCase>
{
};

TEST_P(OlxVisGeometryTest, TheInputGeometryIsTheTemplate)
{
    const VisGeometryCase& c = GetParam();
    VisFile f = VisWater(1);
    // Zero finished structures together with the removed "xyz" leave geo_coord as the sole source
    // of positions. If "xyz" stayed, the reader would use the last available geometry and show a
    // different box.
    f.Ints("ngeos", {}, { 0 });
    f.Remove("xyz");
    f.Ints("geo_na", { "geo_atom" }, c.na);
    f.Ints("geo_nb", { "geo_atom" }, c.nb);
    f.Doubles("geo_coord", { "geo_atom", "three" }, c.coordinates);
    Read(f);
    ASSERT_EQ(Failure(), QString());
    // This box merely informs, so the test passes no answer for it to Read.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, QLatin1String(VisUnfinishedCaption));
    EXPECT_EQ(Boxes()[0].text, QStringLiteral("No result data is available.\nReading the initial geometry instead.\n"
                                              "Check the output file for more information."));
    ASSERT_EQ(reader->RecordCount(), 1);
    const CAtomList* atoms = Record(1)->atomList.get();
    ASSERT_EQ(atoms->Count(), 3);
    // Cartesian input has to arrive unchanged, whatever the NA and NB of the other atoms say. The
    // distance checks below apply to the Z-matrix case alone.
    if (c.na[0] == 99) {
        for (int i = 0; i < 3; ++i) {
            const std::size_t k = 3 * std::size_t(i);
            ExpectPosition(atoms->AtomAt(i), c.coordinates[k], c.coordinates[k + 1], c.coordinates[k + 2]);
        }
        return;
    }
    // Both hydrogens are 0.96 from the oxygen at an angle of 104.5 degrees, so their own distance
    // is 2 * 0.96 * sin(52.25 degrees), about 1.518.
    EXPECT_NEAR(VisDistance(atoms->AtomAt(0), atoms->AtomAt(1)), 0.96, 1e-9);
    EXPECT_NEAR(VisDistance(atoms->AtomAt(0), atoms->AtomAt(2)), 0.96, 1e-9);
    EXPECT_NEAR(VisDistance(atoms->AtomAt(1), atoms->AtomAt(2)), 2 * 0.96 * std::sin(104.5 / 2 * M_PI / 180), 1e-9);
    const CInternalCoord& row = atoms->AtomAt(2)->GetInternalCoord();
    // The file's one-based references 1 and 2 become pointers to atoms 0 and 1 of the list.
    EXPECT_EQ(row.m_NA, atoms->AtomAt(0));
    EXPECT_EQ(row.m_NB, atoms->AtomAt(1));
    // The file holds the angle in radians, the internal coordinate holds it in degrees.
    EXPECT_NEAR(row.m_Angle, 104.5, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OlxVisGeometryTest,
    ::testing::Values(VisGeometryCase{ "Cartesian", { 99, 0, 0 }, { 0, 0, 0 }, VisWaterXYZ },
                      // As a Z-matrix these values would put H2 elsewhere.
                      VisGeometryCase{ "CartesianWithReferences", { 99, 1, 1 }, { 0, 0, 2 },
                                       { 0.0, 0.0, 0.0, 0.96, 0.0, 0.0, 0.96, 1.8238691, 0.0 } },
                      VisGeometryCase{ "ZMatrix", { 0, 1, 1 }, { 0, 0, 2 },
                                       { 0.0, 0.0, 0.0, 0.96, 0.0, 0.0, 0.96, 104.5 * M_PI / 180, 0.0 } }),
    [](const ::testing::TestParamInfo<VisGeometryCase>& info) { return std::string(info.param.name); });

// Which record a structure fills: n + 1 without "geo_index", else the index.
struct VisOrderCase
{
    const char* name;
    std::vector<double> index; // empty: no variable
    // Heats identify the structures: -53 is the first one in the file, -54 the second.
    double firstRecordHeat;
    double secondRecordHeat;
};

class OlxVisOrderTest : public OlxVisTest, public ::testing::WithParamInterface<VisOrderCase>
{
};

TEST_P(OlxVisOrderTest, StructuresFillTheRecordsTheirIndexNames)
{
    const VisOrderCase& c = GetParam();
    VisFile f = VisWater(2);
    // An empty list means that the variable is left out altogether, which is different from a
    // variable holding unset values; the latter ends the read, as a failure case shows.
    if (!c.index.empty())
        f.Ints("geo_index", { "geo" }, c.index);
    Read(f);
    ASSERT_EQ(Failure(), QString());
    ASSERT_EQ(reader->RecordCount(), 2);
    // With the index { 2, 1 } the file's first structure fills record 2, so record 1 gets -54 and
    // record 2 gets -53.
    EXPECT_DOUBLE_EQ(Record(1)->heatOfFormation, c.firstRecordHeat);
    EXPECT_DOUBLE_EQ(Record(2)->heatOfFormation, c.secondRecordHeat);
    // The coordinates travel with their structure.
    const double z = c.firstRecordHeat == -53.0 ? 0.0 : 0.1;
    EXPECT_NEAR(Record(1)->atomList->AtomAt(2)->Position()[2], z, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Orders, OlxVisOrderTest,
                         ::testing::Values(VisOrderCase{ "NoIndex", {}, -53.0, -54.0 },
                                           VisOrderCase{ "InOrder", { 1, 2 }, -53.0, -54.0 },
                                           VisOrderCase{ "Reversed", { 2, 1 }, -54.0, -53.0 }),
                         [](const ::testing::TestParamInfo<VisOrderCase>& info) { return std::string(info.param.name); });

TEST_F(OlxVisTest, AStructureWithoutAConvergedSCFKeepsItsCoordinatesOnly)
{
    VisFile f = VisWater(2);
    // Only the first structure is marked as not converged. Its energies, charges and bond orders
    // are still in the file, so the checks below prove that the reader leaves them out on account
    // of this flag.
    f.Ints("scf", { "geo" }, { 0, 1 });
    Read(f);
    ASSERT_EQ(Failure(), QString());
    COrlexResultData* r = Record(1);
    EXPECT_EQ(r->scfStatus, 0);
    EXPECT_EQ(r->atomList->Count(), 3);
    // HUGE_VAL is the mark for a value that was not read, although the file holds -53 for this
    // structure.
    EXPECT_EQ(r->heatOfFormation, HUGE_VAL);
    EXPECT_FALSE(r->alphaMOs);
    EXPECT_FALSE(r->hasCoulsonCharges);
    EXPECT_EQ(r->atomList->AtomAt(0)->GetBondList().CountBonds(), 0);
    // The second structure is still read in full: one unconverged structure neither stops the read
    // nor affects the others.
    EXPECT_DOUBLE_EQ(Record(2)->heatOfFormation, -54.0);
}

// Bonds come only when one value off the diagonal reaches 0.5.
struct VisBondCase
{
    const char* name;
    // Packed by rows as in VisWater: positions 0, 2 and 5 are the diagonal, 1 is H1-O, 3 is H2-O
    // and 4 is H2-H1.
    std::vector<double> orders;
    int oxygenBonds;
};

class OlxVisBondTest : public OlxVisTest, public ::testing::WithParamInterface<VisBondCase>
{
};

TEST_P(OlxVisBondTest, BondOrdersMakeBondsFromAHalfOn)
{
    VisFile f = VisWater(1);
    f.Doubles("bond", { "geo", "pairs" }, GetParam().orders);
    Read(f);
    ASSERT_EQ(Failure(), QString());
    const CAtomList* atoms = Record(1)->atomList.get();
    EXPECT_EQ(atoms->AtomAt(0)->GetBondList().CountBonds(), GetParam().oxygenBonds);
    // This works because each case with bonds has the H1-O bond among them. A new case that bonds
    // only H2 to the oxygen would need its own expectation for H1.
    EXPECT_EQ(atoms->AtomAt(1)->GetBondList().CountBonds(), GetParam().oxygenBonds > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, OlxVisBondTest,
    ::testing::Values(VisBondCase{ "AllBelowAHalf", { 1.9, 0.49, 0.9, 0.3, 0.01, 0.9 }, 0 },
                      VisBondCase{ "OnlyTheDiagonalIsLarge", { 3.0, 0.0, 3.0, 0.0, 0.0, 3.0 }, 0 },
                      VisBondCase{ "ExactlyAHalf", { 1.9, 0.5, 0.9, 0.5, 0.01, 0.9 }, 2 },
                      VisBondCase{ "OneBond", { 1.9, 0.9, 0.9, 0.2, 0.01, 0.9 }, 1 }),
    [](const ::testing::TestParamInfo<VisBondCase>& info) { return std::string(info.param.name); });

// Occupations of the orbital lists and the open-shell flag, with counts that
// agree with the charge check (no "MO Data" box).
struct VisOrbitalCase
{
    const char* name;
    std::string keywords;
    // Number of doubly occupied levels.
    int closed;
    // Number of the last occupied level, the closed ones included: closed 4 and opened 5 mean four
    // pairs and one single electron in level 5.
    int opened;
    int alpha; // -1: no "alpha" and "beta" variables
    int beta;
    // Decides whether the file has "eigb". It is the presence of these energies, not the UHF
    // keyword alone, that yields a second orbital list.
    bool withBeta;
    std::vector<int> alphaOccupations;
    std::vector<int> betaOccupations; // empty: no beta list
    // Kept apart from the occupations because the two do not determine each other: the same list
    // 2, 2, 2, 2, 1, 0 comes with the flag set for UHF and ESR but not for the plain doublet.
    bool openShell;
};

class OlxVisOrbitalTest : public OlxVisTest, public ::testing::WithParamInterface<VisOrbitalCase>
{
};

TEST_P(OlxVisOrbitalTest, OccupationsFollowTheCountsAndTheLists)
{
    const VisOrbitalCase& c = GetParam();
    VisFile f = VisWater(1, c.keywords);
    f.Ints("closed", {}, { double(c.closed) });
    f.Ints("opened", {}, { double(c.opened) });
    // The two counts are written as a pair. A UHF job needs them, since the reader refuses one
    // without "alpha".
    if (c.alpha >= 0) {
        f.Ints("alpha", {}, { double(c.alpha) });
        f.Ints("beta", {}, { double(c.beta) });
    }
    // These energies differ from those of "eiga" at every level, so the check of the beta energy
    // below cannot pass with the alpha values.
    if (c.withBeta)
        f.Doubles("eigb", { "geo", "orbs" }, { -35.0, -17.0, -13.0, -11.0, 5.0, 7.0 });
    Read(f);
    ASSERT_EQ(Failure(), QString());
    // An empty list of boxes means that the reader accepted the occupations without a warning.
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().text.toStdString();
    COrlexResultData* r = Record(1);
    EXPECT_EQ(r->isOpenShell, c.openShell);
    ASSERT_TRUE(r->alphaMOs);
    std::vector<int> alpha;
    for (int j = 0; j < r->alphaMOs->Count(); ++j)
        alpha.push_back(r->alphaMOs->Occupation(j));
    EXPECT_EQ(alpha, c.alphaOccupations);
    // Checked before the early return, so a beta list that should not be there fails the test
    // instead of being passed over.
    ASSERT_EQ(bool(r->betaMOs), !c.betaOccupations.empty());
    if (!r->betaMOs)
        return;
    std::vector<int> beta;
    for (int j = 0; j < r->betaMOs->Count(); ++j)
        beta.push_back(r->betaMOs->Occupation(j));
    EXPECT_EQ(beta, c.betaOccupations);
    // 5.0 is the fifth beta energy; the alpha list has 4.0 at this place.
    EXPECT_DOUBLE_EQ(r->betaMOs->Energy(4), 5.0);
    // The frequency test expects 1 for a file with alpha orbitals only; with both lists the value
    // is 3.
    EXPECT_EQ(r->moCoefficientFlags, 3);
}

// The first two cases differ only in "eigb": with it there are two lists of single occupations,
// without it one list with pairs. With closed and opened at 0 the levels come from the electron
// count, 8 / 2 = 4 pairs. Under ESR, either more opened than closed levels or C.I. sets the
// open-shell flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, OlxVisOrbitalTest,
    ::testing::Values(
        VisOrbitalCase{ "UHFWithBetaEnergies", "PM3 UHF CHARGE=1 DOUBLET", 4, 5, 5, 4, true, { 1, 1, 1, 1, 1, 0 },
                        { 1, 1, 1, 1, 0, 0 }, true },
        VisOrbitalCase{ "UHFWithoutBetaEnergies", "PM3 UHF CHARGE=1 DOUBLET", 4, 5, 5, 4, false,
                        { 2, 2, 2, 2, 1, 0 }, {}, true },
        VisOrbitalCase{ "RHFDoublet", "PM3 CHARGE=1 DOUBLET", 4, 5, -1, 0, false, { 2, 2, 2, 2, 1, 0 }, {}, false },
        VisOrbitalCase{ "ClosedShellFromTheElectronCount", "PM3", 0, 0, -1, 0, false, { 2, 2, 2, 2, 0, 0 }, {},
                        false },
        VisOrbitalCase{ "ESRWithMoreOpenedThanClosed", "PM3 ESR CHARGE=1 DOUBLET", 4, 5, -1, 0, false,
                        { 2, 2, 2, 2, 1, 0 }, {}, true },
        VisOrbitalCase{ "ESRClosedShell", "PM3 ESR", 4, 4, -1, 0, false, { 2, 2, 2, 2, 0, 0 }, {}, false },
        VisOrbitalCase{ "ESRWithCI", "PM3 ESR C.I.=2", 4, 4, -1, 0, false, { 2, 2, 2, 2, 0, 0 }, {}, true }),
    [](const ::testing::TestParamInfo<VisOrbitalCase>& info) { return std::string(info.param.name); });

// Mass kinds per atom: none, an explicit mass, or the nearer mass number.
TEST_F(OlxVisTest, MassKindsGiveNoMassAnExplicitMassOrAMassNumber)
{
    // Each case changes the oxygen's kind and mass; the hydrogens stay the same in all of them and
    // serve as the control.
    struct Case
    {
        int kind;
        double mass;
        bool hasMass;
        // What GetMass returns: an explicit mass comes back negated, a mass number as a positive
        // whole number, and a mass of another kind as it stands in the file.
        double stored;
    };
    // Kind 0 drops the mass even though the file has one. Kind 2 rounds to the nearest whole
    // number, with halves going up: 1.5 gives 2, 15.3 gives 15 and 16.7 gives 17.
    const Case cases[] = { { 0, 15.999, false, 0.0 }, { 1, 2.014, true, -2.014 }, { 2, 1.5, true, 2.0 },
                           { 2, 15.3, true, 15.0 },   { 7, 3.2, true, 3.2 },       { 2, 16.7, true, 17.0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        VisFile f = VisWater(1);
        f.Doubles("mass", { "atom" }, { c.mass, 1.008, 1.008 });
        // The hydrogens get kind 3, which is none of the special ones, so their 1.008 must arrive
        // unchanged in every case.
        f.Ints("atom_flag", { "geo_atom" }, { double(c.kind), 3, 3 });
        Read(f);
        ASSERT_EQ(Failure(), QString());
        const CAtom* oxygen = Record(1)->atomList->AtomAt(0);
        EXPECT_EQ(oxygen->massData.HasMass(0), c.hasMass);
        // Without a mass there is nothing to compare, so the stored value of the first case is not
        // looked at.
        if (c.hasMass) {
            EXPECT_DOUBLE_EQ(oxygen->massData.GetMass(0, true, false), c.stored);
        }
        // Kinds other than 0, 1 and 2 keep the mass as read.
        EXPECT_DOUBLE_EQ(Record(1)->atomList->AtomAt(1)->massData.GetMass(0, true, false), 1.008);
    }
}

// Reaction coordinates: one flag -1 makes a reaction path, two a grid; an
// annealing job numbers its structures.
TEST_F(OlxVisTest, ReactionFlagsAndAnnealingSetTheJobTypeAndCoordinate)
{
    struct Case
    {
        std::string keywords;
        // How many atoms get a -1 among their optimisation flags.
        int reactionFlags;
        int jobType;
        bool rxnPath;
        double coordinate; // of record 2
        double gradient;
    };
    // A single flag takes both the coordinate and the gradient from the file, 1.6 and 0.25 for
    // record 2. Two flags leave both unset, although "rc" and "rgrad" are present. Annealing puts
    // the record's number, 2.0, in place of the coordinate, and PATH takes the coordinate but no
    // gradient.
    const Case cases[] = {
        { "PM3", 1, 5, true, 1.6, 0.25 },
        { "PM3", 2, 11, false, HUGE_VAL, HUGE_VAL },
        { "PM3 ANNEAL", 0, 6, false, 2.0, HUGE_VAL },
        { "PM3 PATH", 0, 8, false, 1.6, HUGE_VAL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keywords + " " + std::to_string(c.reactionFlags));
        VisFile f = VisWater(2, c.keywords);
        std::vector<double> flags(9, 1.0);
        // Index 3 + 3 * k is the first flag of atom k + 1, so one flag marks atom 1 and two flags
        // mark atoms 1 and 2. The oxygen's flags stay at 1.
        for (int k = 0; k < c.reactionFlags; ++k)
            flags[std::size_t(3 + 3 * k)] = -1.0;
        f.Ints("geo_optflag", { "geo_atom", "three" }, flags);
        // Both variables are in the file for all cases, so a difference between the cases comes
        // from the keywords and flags and not from missing data.
        f.Doubles("rc", { "geo" }, { 1.5, 1.6 });
        f.Doubles("rgrad", { "geo" }, { 0.5, 0.25 });
        Read(f);
        ASSERT_EQ(Failure(), QString());
        ASSERT_EQ(reader->RecordCount(), 2);
        COrlexResultData* r = Record(2);
        EXPECT_EQ(r->orlexJobType, c.jobType);
        EXPECT_EQ(r->hasRxnPath, c.rxnPath);
        EXPECT_EQ(r->hasAnnealing, c.jobType == 6);
        EXPECT_EQ(r->hasSDPath, c.jobType == 8);
        EXPECT_EQ(r->reactionCoordinate, c.coordinate);
        EXPECT_EQ(r->reactionGradient, c.gradient);
        // The -1 itself is kept on the atom and is not turned into an ordinary flag once the job
        // type has been derived from it.
        EXPECT_EQ(r->atomList->AtomAt(1)->GetOptFlag(0), c.reactionFlags > 0 ? -1 : 1);
    }
}

// The CI reclassification list becomes the additional input of a CI job
// that asks for it.
TEST_F(OlxVisTest, AReclassificationListIsReadForACIJobThatAsksForIt)
{
    // The same list is in every file. It is used only if the keywords have both C.I. and RECLAS
    // and no UHF; in the other cases the additional input stays empty.
    const std::pair<std::string, QString> cases[] = {
        { "PM3 C.I.=2 RECLAS(3)", QStringLiteral("$$ RECLAS\n3 5\n$$ END") },
        { "PM3 C.I.=2", QString() },
        { "PM3 RECLAS(3)", QString() },
        { "PM3 UHF C.I.=2 RECLAS(3)", QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        VisFile f = VisWater(1, c.first);
        f.Dim("reclas", 2);
        f.Ints("reclas", { "geo", "reclas" }, { 3, 5 });
        // Needed by the UHF case, which would otherwise fail on the missing "alpha" before it got
        // to the list.
        f.Ints("alpha", {}, { 4 });
        f.Ints("beta", {}, { 4 });
        Read(f);
        ASSERT_EQ(Failure(), QString());
        EXPECT_EQ(Record(1)->additionalInput, c.second);
    }
}

// Files the reader refuses, each with its message.
struct VisFailureCase
{
    const char* name;
    // Applied to a valid two-structure file, so that the one change is the cause of the failure.
    std::function<void(VisFile&)> change;
    // A part of the expected text; the test searches for it within the message and does not ask
    // for equality.
    const char* message;
    // The netCDF creation mode. Most cases use the classic format; two need netCDF-4 for things a
    // classic file cannot express.
    int format;
};

class OlxVisFailureTest : public OlxVisTest, public ::testing::WithParamInterface<VisFailureCase>
{
};

TEST_P(OlxVisFailureTest, TheReadFailsWithTheMessage)
{
    VisFile f = VisWater(2);
    GetParam().change(f);
    Read(f, {}, GetParam().format);
    // Fetched once and kept, because the text is needed both for the check and for the output when
    // the check fails.
    const QString failure = Failure();
    EXPECT_TRUE(failure.contains(QString::fromLatin1(GetParam().message))) << failure.toStdString();
}

// Ten million entries cost no space as long as no variable uses the dimension, so the file stays
// small while its header claims a huge count. The names given must not be in use by a variable, or
// that variable has to be moved first.
void VisHugeDims(VisFile& f, std::initializer_list<const char*> names)
{
    // Dimensions far larger than the file, which nothing uses.
    for (const char* name : names)
        f.Dim(name, 10000000);
}

// A Hessian job whose mode count comes from the file.
void VisModes(VisFile& f, int vib, double modes)
{
    // The two limits are tested one at a time: 7 modes with room for 6 break the dimension's limit
    // but stay below 3 * 3 = 9, while 10 modes with room for 12 fit the dimension and exceed the
    // nine.
    f.Text("keywords", { "len_keywords" }, "PM3 FORCE");
    f.Dim("vib", vib);
    f.Ints("hess_nvec", { "geo" }, { modes, modes });
}

// Adds a fourth row with atomic number 99 to the input geometry while "atom" stays at 3, so the
// two counts no longer agree. All variables over "geo_atom" have to grow with it, or the file
// would not match its own dimensions.
void VisDummyAtom(VisFile& f)
{
    f.Dim("geo_atom", 4);
    f.Ints("geo_atnum", { "geo_atom" }, { 8, 1, 1, 99 });
    for (const char* name : { "geo_na", "geo_nb", "geo_nc" })
        f.Ints(name, { "geo_atom" }, { 0, 0, 0, 0 });
    // Replaces the zeros the loop has just written for this variable, so the geometry still counts
    // as Cartesian.
    f.Ints("geo_na", { "geo_atom" }, { 99, 0, 0, 0 });
    std::vector<double> coordinates = VisWaterXYZ;
    coordinates.insert(coordinates.end(), { 1.0, 1.0, 1.0 });
    f.Doubles("geo_coord", { "geo_atom", "three" }, coordinates);
    f.Ints("geo_optflag", { "geo_atom", "three" }, std::vector<double>(12, 1.0));
    // Two structures of four atoms need 24 values.
    f.Doubles("xyz", { "geo", "geo_atom", "three" }, VisRepeat(coordinates, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Files, OlxVisFailureTest,
    ::testing::Values(
        VisFailureCase{ "NoRecords", [](VisFile& f) { f.Records("geo", 0); }, "Visfile contains no records",
                        NC_CLOBBER },
        // Only a netCDF-4 file can have a second unlimited dimension, and so
        // one of length 0.
        VisFailureCase{ "NoAtoms",
                        [](VisFile& f) {
                            // Zero atoms leave no room for values, so the numbers of the two
                            // variables over "atom" are emptied as well.
                            f.Records("atom", 0);
                            f.Find("mass")->numbers.clear();
                            f.Find("charge")->numbers.clear();
                        },
                        "There are no atoms", NC_NETCDF4 },
        VisFailureCase{ "ElementAbove102",
                        [](VisFile& f) { f.Ints("geo_atnum", { "geo_atom" }, { 8, 103, 1 }); },
                        "Invalid atomic number:  117", NC_CLOBBER },
        VisFailureCase{ "ElementZero", [](VisFile& f) { f.Ints("geo_atnum", { "geo_atom" }, { 8, 0, 1 }); },
                        "Invalid atomic number:  0", NC_CLOBBER },
        VisFailureCase{ "GeometryIndexUnset", [](VisFile& f) { f.Ints("geo_index", { "geo" }, { 1, NC_FILL_INT }); },
                        "Invalid geometry index.  Orlex job may still\nbe running or suffered an SCF convergence "
                        "failure.\nCheck output file for details.",
                        NC_CLOBBER },
        VisFailureCase{ "GeometryIndexBeyondTheRecords", [](VisFile& f) { f.Ints("geo_index", { "geo" }, { 1, 3 }); },
                        "Illegal geometry index", NC_CLOBBER },
        VisFailureCase{ "MoreAtomsThanRealOnes", VisDummyAtom, "Invalid integer values detected in geo_atom",
                        NC_CLOBBER },
        VisFailureCase{ "RequiredDimensionMissing",
                        [](VisFile& f) {
                            // "title" is moved to a dimension of another name, since a variable
                            // cannot refer to one that is gone. What remains wrong is only the
                            // missing "len_title".
                            f.RemoveDim("len_title");
                            f.Dim("title_length", 4);
                            f.Find("title")->dims = { "title_length" };
                        },
                        "Error reading vis file dimension len_title", NC_CLOBBER },
        VisFailureCase{ "RequiredVariableMissing", [](VisFile& f) { f.Remove("molwt"); },
                        "Error reading vis file double value molwt", NC_CLOBBER },
        VisFailureCase{ "RequiredTextMissing", [](VisFile& f) { f.Remove("comment"); },
                        "Error reading vis file text comment", NC_CLOBBER },
        VisFailureCase{ "RequiredCountUnset", [](VisFile& f) { f.Ints("closed", {}, { NC_FILL_INT }); },
                        "Invalid integer values detected in closed", NC_CLOBBER },
        VisFailureCase{ "RequiredDoubleUnset",
                        [](VisFile& f) {
                            // Only the last of the nine coordinates is the fill value, which shows
                            // that one unset number is enough to refuse a required variable.
                            f.Doubles("geo_coord", { "geo_atom", "three" }, { 0, 0, 0, 1, 0, 0, 0, 1, NC_FILL_DOUBLE });
                        },
                        "Invalid double values detected in geo_coord", NC_CLOBBER },
        VisFailureCase{ "ElapsedTimeMissing", [](VisFile& f) { f.Remove("etime"); },
                        "Error reading vis file double value etime", NC_CLOBBER },
        VisFailureCase{ "UHFWithoutAlphaCount", [](VisFile& f) { f.Text("keywords", { "len_keywords" }, "PM3 UHF"); },
                        "Error reading vis file integer value alpha", NC_CLOBBER },
        VisFailureCase{ "AtomicNumbersOfTheWrongShape",
                        [](VisFile& f) { f.Ints("geo_atnum", { "geo_atom", "three" }, std::vector<double>(9, 1)); },
                        "Error reading vis file integer value geo_atnum", NC_CLOBBER },
        VisFailureCase{ "MoreFinishedThanStructures", [](VisFile& f) { f.Ints("ngeos", {}, { 3 }); },
                        "Invalid integer values detected in ngeos", NC_CLOBBER },
        VisFailureCase{ "NegativeFinished", [](VisFile& f) { f.Ints("ngeos", {}, { -1 }); },
                        "Invalid integer values detected in ngeos", NC_CLOBBER },
        VisFailureCase{ "MoreModesThanTheModeDimension", [](VisFile& f) { VisModes(f, 6, 7); },
                        "Invalid integer values detected in hess_nvec", NC_CLOBBER },
        VisFailureCase{ "MoreModesThanThreePerAtom", [](VisFile& f) { VisModes(f, 12, 10); },
                        "Invalid integer values detected in hess_nvec", NC_CLOBBER },
        VisFailureCase{ "HessianJobWithoutModeDimension",
                        [](VisFile& f) { f.Text("keywords", { "len_keywords" }, "PM3 FORCE"); },
                        "Error reading vis file dimension vib", NC_CLOBBER },
        VisFailureCase{ "MoreExcitedStatesThanTheirVariablesHold",
                        [](VisFile& f) {
                            // The variable has room for two states per structure while "num_uv"
                            // claims three.
                            f.Dim("uv", 2);
                            f.Ints("num_uv", {}, { 3 });
                            f.Doubles("uv-vis_wavelength", { "geo", "uv" }, { 1, 2, 3, 4 });
                        },
                        "Invalid integer values detected in num_uv", NC_CLOBBER },
        VisFailureCase{ "BondOrdersOfTheWrongLength",
                        [](VisFile& f) {
                            // Five values per structure are one short of the six that three atoms
                            // need. The ten numbers fill both structures.
                            f.Dim("pairs", 5);
                            f.Doubles("bond", { "geo", "pairs" }, std::vector<double>(10, 1.0));
                        },
                        "Invalid integer values detected in bond", NC_CLOBBER },
        VisFailureCase{ "MoreStructuresThanTheFileCanHold",
                        [](VisFile& f) {
                            // A fixed "geo" that no variable uses: only the header.
                            f.Remove("xyz");
                            // Together with "xyz" these are the variables over "geo". They have to
                            // go before "geo" becomes huge, or the file itself would have to hold
                            // their values.
                            for (const char* name : { "scf", "hf", "eiga", "charge", "bond" })
                                f.Remove(name);
                            f.Records("geo", 0);
                            VisHugeDims(f, { "geo" });
                        },
                        "Invalid integer values detected in geo", NC_CLOBBER },
        VisFailureCase{ "MoreAtomsThanTheFileCanHold",
                        [](VisFile& f) {
                            // A dimension of the true length 3 takes over for the variables, so
                            // that "geo_atom" and "atom" can be enlarged without any data behind
                            // them.
                            f.Dim("small", 3);
                            VisHugeDims(f, { "geo_atom", "atom" });
                            for (const char* name : { "geo_atnum", "geo_na", "geo_nb", "geo_nc", "mass" }) {
                                VisFile::Variable* v = f.Find(name);
                                v->dims = { "small" };
                            }
                            f.Find("geo_coord")->dims = { "small", "three" };
                            f.Find("geo_optflag")->dims = { "small", "three" };
                            f.Find("xyz")->dims = { "geo", "small", "three" };
                            f.Find("charge")->dims = { "geo", "small" };
                        },
                        "Invalid integer values detected in geo_atom", NC_CLOBBER },
        // A netCDF-4 file keeps unwritten values out of the file: a variable
        // can claim far more values than the file has bytes.
        VisFailureCase{ "AVariableLargerThanTheFileCanHold",
                        [](VisFile& f) {
                            // Two structures of ten million orbitals claim twenty million
                            // energies, and clearing the numbers leaves them unwritten.
                            VisHugeDims(f, { "orbs" });
                            f.Find("eiga")->numbers.clear();
                        },
                        "Invalid integer values detected in eiga", NC_NETCDF4 }),
    [](const ::testing::TestParamInfo<VisFailureCase>& info) { return std::string(info.param.name); });

// netCDF reads zeros for records that a classic file's header claims beyond
// its end: the records and what they hold stay bounded by the file's size.
TEST_F(OlxVisTest, RecordsClaimedBeyondTheEndOfTheFileAreBoundedByItsSize)
{
    // The path is set by hand and Read is not used, because the file has to be patched between
    // writing and reading.
    path = dir.filePath(QStringLiteral("claims.vis"));
    VisWater(1).Write(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The record count written below is half of this size times ValuesPerFileByte. With nine
    // coordinates per record, "xyz" then claims 4.5 times that product, so the expected message
    // names "xyz" and not "geo".
    const qint64 size = file.size();
    // The record count follows the four-byte magic number, big-endian.
    const quint32 records = quint32(size * CConnectionOlxVis::ValuesPerFileByte / 2);
    // Splits the count into bytes with the highest first, whatever the byte order of the machine:
    // 0x1234 becomes 00 00 12 34.
    const char count[4] = { char(records >> 24), char(records >> 16), char(records >> 8), char(records) };
    ASSERT_TRUE(file.seek(4));
    ASSERT_EQ(file.write(count, 4), 4);
    // Closing writes out what QFile still buffers; the reader opens the file by its path and would
    // otherwise find the old count.
    file.close();
    // After the two construction reports comes a question about the file's size, and it takes a
    // Yes for the read to go on to the check under test.
    testsupport::ScopedModalAnswers answers({ 0, 0, QMessageBox::Yes });
    reader = std::make_unique<CConnectionOlxVis>(path, CFileOpenInfo(path, CConnectionOlxVis::FileTypeCode, 0));
    ASSERT_EQ(answers.Asked().size(), 3u); // the large-file question, answered Yes
    EXPECT_TRUE(Failure().contains(QStringLiteral("Invalid integer values detected in xyz")));
}

TEST_F(OlxVisTest, AFileThatIsNoNetCDFFileIsNotOpened)
{
    path = dir.filePath(QStringLiteral("text.vis"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text without the netCDF magic number, so opening fails before any dimension or
    // variable is looked at.
    file.write("PM3\nwater\n\n");
    file.close();
    testsupport::ScopedModalAnswers answers;
    reader = std::make_unique<CConnectionOlxVis>(path, CFileOpenInfo(path, CConnectionOlxVis::FileTypeCode, 0));
    EXPECT_TRUE(Failure().contains(QStringLiteral("Failed to open file:  ") + path));
    // The failed open leaves a usable reader object with no records, which callers can still ask
    // for its count.
    EXPECT_EQ(reader->RecordCount(), 0);
}

// An unfinished job (its elapsed time still unset) is read with a warning;
// whether the last structure stays is the user's choice when it has atoms.
struct VisUnfinishedCase
{
    const char* name;
    // Written to "ngeos"; the file itself holds two structures in every case.
    int finished;
    bool lastHasAtoms;
    // The reply to the first box after the reports. It is 0 where the box only informs and offers
    // no choice.
    int answer;
    const char* box;
    // Number of records left after the reader or the user has dropped the last structure.
    int records;
};

class OlxVisUnfinishedTest : public OlxVisTest, public ::testing::WithParamInterface<VisUnfinishedCase>
{
};

TEST_P(OlxVisUnfinishedTest, AnUnfinishedJobIsReadWithAWarning)
{
    const VisUnfinishedCase& c = GetParam();
    VisFile f = VisWater(2);
    // The fill value stands for a time that was never written. This counts as unfinished, whereas
    // a missing "etime" variable is an error, as the failure cases show.
    f.Doubles("etime", {}, { NC_FILL_DOUBLE });
    f.Ints("ngeos", {}, { double(c.finished) });
    if (!c.lastHasAtoms) {
        std::vector<double> xyz = VisRepeat(VisWaterXYZ, 2);
        // The first nine values are structure 1 and stay valid; the rest, all of structure 2,
        // become unset.
        std::fill(xyz.begin() + 9, xyz.end(), NC_FILL_DOUBLE);
        f.Doubles("xyz", { "geo", "geo_atom", "three" }, xyz);
    }
    Read(f, { c.answer });
    ASSERT_EQ(Failure(), QString());
    ASSERT_GE(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, QLatin1String(VisUnfinishedCaption));
    EXPECT_EQ(Boxes()[0].text, QString::fromLatin1(c.box));
    EXPECT_EQ(reader->RecordCount(), c.records);
    // The unset time reaches the record as HUGE_VAL and not as the fill value of the file.
    EXPECT_EQ(Record(1)->totalComputationTime, HUGE_VAL);
    // The first structure survives in all cases, even with "ngeos" at 0.
    EXPECT_DOUBLE_EQ(Record(1)->heatOfFormation, -53.0);
}

// The two cases with one finished structure and atoms in the last share the same file; Yes to
// skipping leaves one record and No leaves two. When the last structure has no atoms there is no
// question, and it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, OlxVisUnfinishedTest,
    ::testing::Values(
        VisUnfinishedCase{ "NothingFinished", 0, true, 0,
                           "The results are NOT final.\nReading the last available Geometry instead.\nCheck the "
                           "output file for more information.",
                           2 },
        VisUnfinishedCase{ "SkipTheLast", 1, true, QMessageBox::Yes,
                           "The results are NOT final for the last available geometry\nSkip the last available "
                           "Geometry?",
                           1 },
        VisUnfinishedCase{ "KeepTheLast", 1, true, QMessageBox::No,
                           "The results are NOT final for the last available geometry\nSkip the last available "
                           "Geometry?",
                           2 },
        VisUnfinishedCase{ "AllFinished", 2, true, 0,
                           "The results are NOT final.\nData for the last geometry are not available.\nCheck the "
                           "output file for more information.",
                           2 },
        // The last structure, without coordinates, leaves with the
        // incomplete structures.
        VisUnfinishedCase{ "LastWithoutAtoms", 1, false, 0,
                           "The results are NOT final.\nData for the last geometry are not available.\nCheck the "
                           "output file for more information.",
                           1 }),
    [](const ::testing::TestParamInfo<VisUnfinishedCase>& info) { return std::string(info.param.name); });

// The netCDF access operations on their own.
TEST_F(OlxVisTest, AccessOperationsReportMissingAndUnsetValuesUnlessQuiet)
{
    VisFile f = VisWater(2);
    // One valid and one unset value let the same variable serve for success and failure, depending
    // on the structure asked for. "gnorm" has them the other way round.
    f.Ints("nscf", { "geo" }, { 4, NC_FILL_INT });
    f.Doubles("gnorm", { "geo" }, { NC_FILL_DOUBLE, 2.0 });
    f.Dim("len_long", 600);
    // Longer than the 512 characters that the text operation returns, to show where it cuts.
    f.Text("long_text", { "len_long" }, std::string(600, 'k'));
    Read(f);
    // The unset "nscf" and "gnorm" values do not fail the read as a whole, unlike the required
    // variables among the failure cases.
    ASSERT_EQ(Failure(), QString());
    int ncid = -1;
    // A handle of the test's own, opened read-only. It must be closed at the end, as the reader's
    // operations only use it.
    ASSERT_EQ(nc_open(QFile::encodeName(path).constData(), NC_NOWRITE, &ncid), NC_NOERR);

    qint64 length = 0;
    bool found = true;
    // On failure the outputs are still set: the length becomes -1 and the found flag false. The
    // last argument, when true, suppresses the error but not these outputs.
    CError* error = reader->get_dim(ncid, "nothere", &length, &found, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Error reading vis file dimension nothere"));
    EXPECT_EQ(error->Source(), QStringLiteral("CConnectionOlxVis::get_dim()"));
    EXPECT_EQ(length, -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(reader->get_dim(ncid, "nothere", &length, &found, true), nullptr);
    EXPECT_EQ(reader->get_dim(ncid, "geo", &length, &found, true), nullptr);
    EXPECT_EQ(length, 2);
    EXPECT_TRUE(found);

    std::vector<int> ints;
    bool ok = true;
    // The structure counts from 0, and -1 stands for a dimension the variable does not have.
    EXPECT_EQ(reader->get_var_int(ncid, "nscf", 0, -1, -1, &ints, &ok, false), nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ints, std::vector<int>{ 4 });
    error = reader->get_var_int(ncid, "nscf", 1, -1, -1, &ints, &ok, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Invalid integer values detected in nscf"));
    EXPECT_EQ(error->Source(), QStringLiteral("CConnectionOlxVis::get_var_int()"));
    EXPECT_FALSE(ok);
    // In quiet mode the null result does not mean success; the caller has to look at the flag.
    EXPECT_EQ(reader->get_var_int(ncid, "nscf", 1, -1, -1, &ints, &ok, true), nullptr);
    EXPECT_FALSE(ok);
    // A structure of -1 asks for a variable without the "geo" dimension, as with the single values
    // of the file.
    error = reader->get_var_int(ncid, "nothere", -1, 1, -1, &ints, &ok, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Error reading vis file integer value nothere"));
    // A structure beyond the records cannot be read.
    EXPECT_NE(reader->get_var_int(ncid, "nscf", 2, -1, -1, &ints, &ok, false), nullptr);

    std::vector<double> doubles;
    error = reader->get_var_double(ncid, "gnorm", 0, -1, -1, -1, &doubles, &ok, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Invalid double values detected in gnorm"));
    EXPECT_EQ(error->Source(), QStringLiteral("CConnectionOlxVis::get_var_double()"));
    // An unset double is handed out as HUGE_VAL even when the call reports an error, so the file's
    // fill value does not get into a record.
    EXPECT_EQ(doubles, std::vector<double>{ HUGE_VAL });
    // Structure 1 with three atoms of three components gives nine values, and the last is the z of
    // the second hydrogen, 0.1.
    EXPECT_EQ(reader->get_var_double(ncid, "xyz", 1, 3, 3, -1, &doubles, &ok, true), nullptr);
    EXPECT_TRUE(ok);
    ASSERT_EQ(doubles.size(), 9u);
    EXPECT_DOUBLE_EQ(doubles[8], 0.1);
    // The request's shape must be the variable's.
    EXPECT_EQ(reader->get_var_double(ncid, "xyz", 1, 9, -1, -1, &doubles, &ok, true), nullptr);
    EXPECT_FALSE(ok);

    // The old content makes it visible that a request of length 0 clears the text and does not
    // leave it untouched.
    QString text = QStringLiteral("old");
    EXPECT_EQ(reader->get_var_string(ncid, "title", -1, 0, &text, false), nullptr);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(reader->get_var_string(ncid, "long_text", -1, 600, &text, false), nullptr);
    // 600 characters are stored and requested, 512 come back, and the cut is not reported as an
    // error.
    EXPECT_EQ(text, QString(512, QLatin1Char('k')));
    error = reader->get_var_string(ncid, "nothere", -1, 5, &text, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Error reading vis file text nothere"));
    EXPECT_EQ(error->Source(), QStringLiteral("CConnectionOlxVis::get_var_string()"));
    nc_close(ncid);
}

TEST_F(OlxVisTest, ConstructionReportsTheSwitchedOffCode)
{
    Read(VisWater(1));
    EXPECT_EQ(Failure(), QString());
    EXPECT_EQ(reader->FileType(), 4);
    // The base's report, then the reader's own.
    testsupport::ScopedModalAnswers answers;
    // Reads the same file a second time under a fresh set of answers, so exactly the boxes of one
    // construction are counted.
    CConnectionOlxVis again(path, CFileOpenInfo(path, CConnectionOlxVis::FileTypeCode, 0));
    // Two reports are what Read answers in advance and Boxes leaves out; if their number changes,
    // both have to change with it.
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("CConnectionOlxVis::CConnectionOlxVis() Illegally Called"));
    EXPECT_EQ(again.RecordCount(), 1);
}

// The command-line reader reaches this reader with --orlex; without it a
// ".vis" file is of no type the program opens, as in File > Open.
TEST_F(OlxVisTest, TheCommandLineReaderReadsVisualisationFilesWithOrlex)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/velorix_readfile");
    // The program is a separate build target, so its absence skips the test and does not count as
    // a failure.
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "velorix_readfile is not built next to the tests";
    path = dir.filePath(QStringLiteral("water.vis"));
    VisWater(2).Write(path);
    // Runs the program and returns the JSON object it prints. If it does not start, runs out of
    // time or prints something else, the object is empty and the checks below fail.
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the program run on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Points the settings to the temporary directory, so the user's own settings neither
        // influence the result nor get changed.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("settings")));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForFinished(60000);
        return QJsonDocument::fromJson(process.readAllStandardOutput().trimmed()).object();
    };
    const QJsonObject orlex = run({ QStringLiteral("--orlex"), path });
    EXPECT_EQ(orlex.value(QStringLiteral("reader")).toString(), QStringLiteral("CConnectionOlxVis"));
    // A missing key would be undefined and not null, so this also demands that the program prints
    // "error" with a null value.
    EXPECT_TRUE(orlex.value(QStringLiteral("error")).isNull());
    EXPECT_EQ(orlex.value(QStringLiteral("structures")).toInt(), 2);
    EXPECT_EQ(orlex.value(QStringLiteral("atoms")).toInt(), 3);
    // The two O-H bonds, which come from the bond orders in the file.
    EXPECT_EQ(orlex.value(QStringLiteral("bonds")).toInt(), 2);
    // The same file without the option, so the option alone makes the difference between a full
    // read and an unknown type.
    const QJsonObject plain = run({ path });
    EXPECT_EQ(plain.value(QStringLiteral("error")).toString(), QStringLiteral("Failed to load file:  unknown file type"));
}
