// The Orlex calculation summary: the rows it makes of a record, what it does
// with values a record has not set, and the report of the switched-off
// support, answered here in place of a user.

#include "../../rbuilder/resultsupport.h"
#include "dialogs/schemes/orlexsumdialog.h"
#include "io/results/orlexresultdata.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::ScopedModalAnswers;

// Reads a row as one text per column. A cell without an item reads as a null QString, which
// compares equal to "", so an expected "" covers both an absent item and an empty one. The list
// has as many entries as the table has columns, so a changed column count also fails the
// comparison.
QStringList OrlexSumRowTexts(const QTableWidget& table, int row)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << (table.item(row, column) ? table.item(row, column)->text() : QString());
    return texts;
}

// A water record as an output listing of an optimisation would give it;
// each test changes what it looks at.
COrlexResultData* OrlexSumWaterRecord()
{
    // The caller gets a bare pointer. The tests pass it to Bound(), which hands it to a connection
    // or straight to a molecule, and no test deletes it.
    auto* record = new COrlexResultData();
    testatomlist::Fill(*record->atomList, { { 8, 0, 0, 0.11 }, { 1, 0, 0.76, -0.47 }, { 1, 0, -0.76, -0.47 } });
    // The blanks around title and comment are deliberate input: the rows are expected to show both
    // texts trimmed, as "water at rest" and "from the builder".
    record->title = QStringLiteral("  water at rest  ");
    record->comment = QStringLiteral(" from the builder ");
    record->route = QStringLiteral("am1 opt");
    // The codes are read back as words in the expected rows: job type 2 as OPT, method 3 as AM1,
    // wave function 1 as RHF, solvation 1 as COSMO. Changing one here changes the expected text of
    // a row in both the whole-record test and the row cases.
    record->orlexJobType = 2;
    record->orlexMethod = 3;
    record->orlexWaveFunction = 1;
    record->orlexSolvation = 1;
    record->charge = 0;
    record->multiplicity = 1;
    record->heatOfFormation = -59.24;
    // More decimals than the table shows, so the rounding to two places is tested too: 0.0456
    // becomes 0.05.
    record->gradientNorm = 0.0456;
    record->unstableModes = 0;
    // Kind 3 gives the suffix " Accurate"; the row cases cover 1 as " Estimate", 4 as " Ambiguous"
    // and 5 as no suffix.
    record->unstableModeKind = 3;
    record->dipoleMagnitude = 1.8567;
    record->pointGroup = QStringLiteral("C2v");
    record->electronicEnergy = -493.123;
    record->coreCoreRepulsion = 144.555;
    // 12.625 is exact in binary and so a true tie at two decimals. The expected row says 12.63,
    // which a formatter rounding half to even would miss with 12.62.
    record->ionizationPotential = 12.625;
    record->molecularWeight = 18.015;
    record->computationTime = 0.25;
    record->totalComputationTime = 1.5;
    record->solventSurfaceArea = 43.21;
    record->solventPolarizationEnergy = -0.3;
    record->solventCDSFreeEnergy = 0.05;
    record->dielectricConstant = 78.4;
    return record;
}

// Freezes the bond of the second atom, the one coordinate the Z-matrix rule
// lets it have.
void OrlexSumFreezeBond(COrlexResultData& record)
{
    // Flag 0 takes the bond out of the optimisation. The rows then count one constrained
    // coordinate, and the gradient suffix turns from " Full" to " Constrained" unless the route
    // names a force job.
    record.atomList->AtomAt(1)->SetBondOptFlag(0);
}

// Owns all that a test builds around the dialog: a directory for file names, the connections and
// molecules that Bound() makes, and one dialog made on first use. Tests get a molecule from
// Bound(), pass it to SetMolecule() and read the table, leaving the clean-up to TearDown().
class OrlexSumDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override
    {
        // The order matters: the dialog goes before the molecules it was given, and the molecules
        // before the connections their records may have come from. A molecule deleted elsewhere
        // has left a null QPointer, and deleting null does nothing.
        m_dialog.reset();
        for (QPointer<CMolecule>& molecule : m_molecules)
            delete molecule.data();
        m_connections.clear();
        testresults::CloseAllConnections();
    }

    // A molecule holding the record; with a file name the record comes from
    // an output listing of that name, else it has no file.
    CMolecule* Bound(CResultData* record, const QString& name = QString())
    {
        // Noted in m_molecules at once, so TearDown() deletes it whatever the test does
        // afterwards. Without a record it is returned with no result data set.
        auto* molecule = new CMolecule;
        m_molecules.push_back(molecule);
        if (record && !name.isEmpty()) {
            // The open-file list opens no Orlex file in this configuration.
            const QString path = QDir(m_dir.path()).filePath(name);
            // The connection carries the path, from which the file rows get their texts. The
            // single record goes in as its list and is asked for again as number 1, so the
            // molecule receives what the connection hands out.
            m_connections.push_back(std::make_unique<testresults::CTestConnection>(
                path, CFileOpenInfo(path, 3, 0), 3, std::vector<CResultData*>{ record }));
            record = m_connections.back()->GetResultData(1);
        }
        if (record)
            molecule->SetResultData(record, false, true);
        return molecule;
    }

    // The constructor raises the report that the window test at the end of this file answers.
    // Building the dialog here, on first use, means the member m_quiet already exists by then.
    COrlexSumDialog& Dialog()
    {
        if (!m_dialog)
            m_dialog = std::make_unique<COrlexSumDialog>(nullptr, "orlex_sum_dialog");
        return *m_dialog;
    }
    QTableWidget& Table() { return *Dialog().Table(); }

    // Members are destroyed in reverse order, so the directory goes last, after the dialog, the
    // molecules' pointers and the connections that use a path inside it.
    QTemporaryDir m_dir;
    testsupport::ScopedMessageCapture m_quiet;
    std::vector<std::unique_ptr<CConnection>> m_connections;
    // QPointer turns null when its object is deleted, so TearDown() cannot delete a molecule
    // twice.
    std::vector<QPointer<CMolecule>> m_molecules;
    std::unique_ptr<COrlexSumDialog> m_dialog;
};

TEST_F(OrlexSumDialogTest, AWholeRecordGivesTheTwentyFiveRows)
{
    COrlexResultData* record = OrlexSumWaterRecord();
    // Makes the tenth row read "RMS Gradient Norm"; the row cases leave the flag alone and expect
    // "Gradient Norm".
    record->gradientIsRMS = true;
    // Two dots in the name show where it is split: at the last one, giving "water.opt" and ".out".
    // A split at the first dot would give "water".
    Dialog().SetMolecule(Bound(record, QStringLiteral("water.opt.out")));
    const QTableWidget& table = Table();
    // Fatal on purpose, because the checks below dereference items of the first rows and index the
    // expected list by row number.
    ASSERT_EQ(table.rowCount(), 25);
    ASSERT_EQ(table.columnCount(), 3);
    // Name, value and unit or remark, in table order. The blank before a unit is part of the
    // cell's text.
    const QList<QStringList> expected = {
        { "water at rest", "", "" },
        { "from the builder", "", "" },
        { "File Name", "water.opt", "" },
        { "File Type", ".out", "" },
        { "Job Type", "OPT", "" },
        { "Computational Model", "AM1 RHF", "" },
        { "Charge", "0", "" },
        { "Spin", "Singlet", "" },
        { "Heat of Formation", "-59.24", " kcal/mol" },
        { "RMS Gradient Norm", "0.05", " Full" },
        { "Constrained Coords", "0", "" },
        { "Unstable Modes", "0", " Accurate" },
        { "Dipole Moment", "1.86", " Debye" },
        { "Point Group", "C2v", "" },
        { "Electronic Energy", "-493.12", " eV" },
        { "Core-Core Repulsion", "144.56", " eV" },
        { "Ionization Potential", "12.63", " eV" },
        { "Molecular Weight", "18.02", " g/mol" },
        { "Computation Time", "0.25", " sec" },
        { "Full Computation Time", "1.50", " sec" },
        { "Solvation Model", "COSMO", "" },
        { "Sol. Surface Area", "43.21", " Angs**2" },
        { "Sol. Polarization Energy", "-0.30", " eV" },
        { "Sol. CDS Free Energy", "0.05", " eV" },
        { "Dielectric Const.", "78.40", "" },
    };
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ(OrlexSumRowTexts(table, row), expected[row]) << "row " << row;
    // Title and comment each fill a whole row in bold. Row 2 is checked afterwards as the
    // contrast, with no span and a plain font.
    for (int row : { 0, 1 }) {
        EXPECT_EQ(table.columnSpan(row, 0), 3) << row;
        EXPECT_TRUE(table.item(row, 0)->font().bold()) << row;
    }
    EXPECT_EQ(table.columnSpan(2, 0), 1);
    EXPECT_FALSE(table.item(2, 1)->font().bold());
    EXPECT_EQ(Dialog().findChild<CSummaryItem*>(QStringLiteral("title_data"))->Row(), 0);
    EXPECT_EQ(Dialog().findChild<CSummaryItem*>(QStringLiteral("comment_data"))->Row(), 1);
    // The loop starts behind title and comment and would pass without checking anything if there
    // were no further items.
    ASSERT_GT(Dialog().Items().size(), 2u);
    for (std::size_t i = 2; i < Dialog().Items().size(); ++i)
        EXPECT_EQ(Dialog().Items()[i]->objectName(), QStringLiteral("summary_data")) << i;
}

// One changed value and the row it shows up in. The change is applied to a fresh water record, so
// cases do not affect one another, and the row number counts from 0.
struct OrlexSumRowCase
{
    // Becomes part of the test's name, for which GoogleTest takes just letters, digits and
    // underscores, and which must be unique in the suite.
    const char* name;
    std::function<void(COrlexResultData&)> change;
    int row;
    QStringList texts;
};

class OrlexSumDialogRow : public OrlexSumDialogTest, public ::testing::WithParamInterface<OrlexSumRowCase>
{
};

TEST_P(OrlexSumDialogRow, TheRowSaysWhatTheRecordHolds)
{
    COrlexResultData* record = OrlexSumWaterRecord();
    // The change has to come before SetMolecule(), as the rows are made from the record at that
    // call. Bound() gets no file name here, which is why the NoFile case needs no change at all.
    GetParam().change(*record);
    Dialog().SetMolecule(Bound(record));
    // Missing values blank their cells but take no row away, so the row numbers in the cases hold
    // for all of them.
    ASSERT_EQ(Table().rowCount(), 25);
    EXPECT_EQ(OrlexSumRowTexts(Table(), GetParam().row), GetParam().texts);
    // Whatever a row holds, the two first rows stay bold and whole.
    for (int row : { 0, 1 }) {
        EXPECT_EQ(Table().columnSpan(row, 0), 3) << row;
        EXPECT_TRUE(Table().item(row, 0)->font().bold()) << row;
    }
}

// HUGE_VAL marks a real value as not set: its cell goes blank while the unit stays, except for the
// gradient, which loses its suffix too. The ionization potential is also blanked when its size is
// out of bounds: 1e20 and -3e21 give no text, while 9.5e18 is still printed in full.
INSTANTIATE_TEST_SUITE_P(
    Rows, OrlexSumDialogRow,
    ::testing::Values(
        OrlexSumRowCase{ "EmptyTitle", [](COrlexResultData& r) { r.title.clear(); }, 0, { "No Title", "", "" } },
        OrlexSumRowCase{ "BlankTitle", [](COrlexResultData& r) { r.title = QStringLiteral("   "); }, 0,
                         { "No Title", "", "" } },
        OrlexSumRowCase{ "EmptyComment", [](COrlexResultData& r) { r.comment.clear(); }, 1,
                         { "No Comment", "", "" } },
        OrlexSumRowCase{ "NoFile", [](COrlexResultData&) {}, 2, { "File Name", "", "" } },
        OrlexSumRowCase{ "UnknownJobType", [](COrlexResultData& r) { r.orlexJobType = 99; }, 4,
                         { "Job Type", "", "" } },
        OrlexSumRowCase{ "WaveFunctionUnknown", [](COrlexResultData& r) { r.orlexWaveFunction = 0; }, 5,
                         { "Computational Model", "AM1", "" } },
        OrlexSumRowCase{ "WaveFunctionUHF", [](COrlexResultData& r) { r.orlexWaveFunction = 2; }, 5,
                         { "Computational Model", "AM1 UHF", "" } },
        OrlexSumRowCase{ "MethodWithoutName",
                         [](COrlexResultData& r) {
                             // Both parts of the model text have to go for an empty cell: method
                             // -1 yields no name, and wave function 0 adds no word, as the
                             // WaveFunctionUnknown case shows with a plain "AM1".
                             r.orlexMethod = -1;
                             r.orlexWaveFunction = 0;
                         },
                         5, { "Computational Model", "", "" } },
        OrlexSumRowCase{ "NoHeatOfFormation", [](COrlexResultData& r) { r.heatOfFormation = HUGE_VAL; }, 8,
                         { "Heat of Formation", "", " kcal/mol" } },
        OrlexSumRowCase{ "FrozenCoordinate", OrlexSumFreezeBond, 9, { "Gradient Norm", "0.05", " Constrained" } },
        OrlexSumRowCase{ "FrozenInAForceJob",
                         [](COrlexResultData& r) {
                             // The frozen bond alone would give " Constrained". The force keyword
                             // in the route outweighs it and brings back " Full". This case and
                             // the next two vary letter case, position and the spelling "lforce".
                             OrlexSumFreezeBond(r);
                             r.route = QStringLiteral("am1 FORCE");
                         },
                         9, { "Gradient Norm", "0.05", " Full" } },
        OrlexSumRowCase{ "FrozenInAForceJobFirst",
                         [](COrlexResultData& r) {
                             OrlexSumFreezeBond(r);
                             r.route = QStringLiteral("Force am1");
                         },
                         9, { "Gradient Norm", "0.05", " Full" } },
        OrlexSumRowCase{ "FrozenInAnLForceJob",
                         [](COrlexResultData& r) {
                             OrlexSumFreezeBond(r);
                             r.route = QStringLiteral("am1 lforce");
                         },
                         9, { "Gradient Norm", "0.05", " Full" } },
        // "force" inside another word is no force job.
        OrlexSumRowCase{ "FrozenWithForceInsideAWord",
                         [](COrlexResultData& r) {
                             OrlexSumFreezeBond(r);
                             r.route = QStringLiteral("am1 noforce");
                         },
                         9, { "Gradient Norm", "0.05", " Constrained" } },
        OrlexSumRowCase{ "NoGradient",
                         [](COrlexResultData& r) {
                             // With a gradient this bond would give the suffix " Constrained", so
                             // the empty third cell shows that a missing gradient drops the suffix
                             // as well.
                             OrlexSumFreezeBond(r);
                             r.gradientNorm = HUGE_VAL;
                         },
                         9, { "Gradient Norm", "", "" } },
        OrlexSumRowCase{ "ConstrainedCoords", OrlexSumFreezeBond, 10, { "Constrained Coords", "1", "" } },
        OrlexSumRowCase{ "UnstableModesUncounted", [](COrlexResultData& r) { r.unstableModes = -1; }, 11,
                         { "Unstable Modes", "", "" } },
        OrlexSumRowCase{ "UnstableModesKindUnknown",
                         [](COrlexResultData& r) {
                             // A kind without a word of its own leaves the count standing and just
                             // the suffix empty, unlike a count of -1, which empties both.
                             r.unstableModes = 2;
                             r.unstableModeKind = 5;
                         },
                         11, { "Unstable Modes", "2", "" } },
        OrlexSumRowCase{ "UnstableModesEstimate",
                         [](COrlexResultData& r) {
                             r.unstableModes = 1;
                             r.unstableModeKind = 1;
                         },
                         11, { "Unstable Modes", "1", " Estimate" } },
        OrlexSumRowCase{ "UnstableModesAmbiguous", [](COrlexResultData& r) { r.unstableModeKind = 4; }, 11,
                         { "Unstable Modes", "0", " Ambiguous" } },
        OrlexSumRowCase{ "NoDipole", [](COrlexResultData& r) { r.dipoleMagnitude = HUGE_VAL; }, 12,
                         { "Dipole Moment", "", " Debye" } },
        OrlexSumRowCase{ "IonizationPotentialUnusable", [](COrlexResultData& r) { r.ionizationPotential = 1e20; }, 16,
                         { "Ionization Potential", "", " eV" } },
        OrlexSumRowCase{ "IonizationPotentialUnusableNegative",
                         [](COrlexResultData& r) { r.ionizationPotential = -3e21; }, 16,
                         { "Ionization Potential", "", " eV" } },
        OrlexSumRowCase{ "IonizationPotentialLarge", [](COrlexResultData& r) { r.ionizationPotential = 9.5e18; }, 16,
                         { "Ionization Potential", "9500000000000000000.00", " eV" } },
        OrlexSumRowCase{ "NoSolvation", [](COrlexResultData& r) { r.orlexSolvation = 0; }, 20,
                         { "Solvation Model", "NONE", "" } },
        OrlexSumRowCase{ "NoDielectricConstant", [](COrlexResultData& r) { r.dielectricConstant = HUGE_VAL; }, 24,
                         { "Dielectric Const.", "", "" } }),
    [](const ::testing::TestParamInfo<OrlexSumRowCase>& info) { return std::string(info.param.name); });

TEST_F(OrlexSumDialogTest, ARecordOfTheOtherEngineLeavesTheRowsAsTheyWere)
{
    Dialog().SetMolecule(Bound(OrlexSumWaterRecord()));
    // Proves that the first record was taken; without it, rows that stay unchanged below would say
    // nothing.
    ASSERT_NE(Dialog().ResultData(), nullptr);
    // Kept for its address alone. Finding the same object later shows that the rows were left in
    // place, not rebuilt with equal texts.
    const CSummaryItem* first = Dialog().Items().front().get();

    // A record of another type clears ResultData() but leaves the items and the table. A null
    // molecule does the same below.
    Dialog().SetMolecule(Bound(testresults::EngineRecord({ { 8, 0, 0, 0 } })));
    EXPECT_EQ(Dialog().ResultData(), nullptr);
    ASSERT_FALSE(Dialog().Items().empty());
    EXPECT_EQ(Dialog().Items().front().get(), first);
    EXPECT_EQ(Table().item(0, 0)->text(), QStringLiteral("water at rest"));
    Dialog().SetMolecule(nullptr);
    EXPECT_EQ(Dialog().ResultData(), nullptr);
    EXPECT_EQ(Dialog().Items().front().get(), first);
}

TEST(OrlexSumDialogWindow, ReportsTheSwitchedOffSupportAndGoesOn)
{
    // Must exist before the dialog, whose constructor already puts up the modal report; nobody
    // would be there to answer it otherwise. The fixture is not used, so this report can be
    // counted.
    ScopedModalAnswers answers;
    COrlexSumDialog dialog(nullptr, "orlex_sum_dialog");
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("COrlexSumDialog::COrlexSumDialog() Illegally Called"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Orlex Calculation Summary"));
    EXPECT_NE(dialog.Table(), nullptr);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_EQ(dialog.ResultData(), nullptr);
    // Called by name, so setCaption has to stay known to Qt's meta-object system with a QString
    // argument; invokeMethod() returns false if it is not. The text passed is put in front of the
    // fixed title and does not replace it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, "setCaption", Q_ARG(QString, QStringLiteral("G1:M1 - "))));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("G1:M1 - Orlex Calculation Summary"));
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_FALSE(dialog.isModal());
}

} // namespace
