// The surfaces dialog: the result cube listed once, when "New Cube" is
// offered, which cubes may be saved or removed, saving (the ".cub" rule, a
// replaced file kept until the cube is in place, names refused), the mapped
// surface entry, the isovalue fields, the current entry after a removal and
// hiding while the molecule is modified.

#include "surfdialogsupport.h"

#include "dialogs/surfaces/gencubedialog.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"
#include "main/app/gapp.h"
#include "utils/widgets/inputfield.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

namespace {

using surfdialogs::SurfDialogTest;
using testsupport::ScopedModalAnswers;

// Gives an empty array when the file cannot be opened, so a missing file shows up as a difference
// from any expected content that is not empty.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the save dialog with the name, then the boxes in order.
struct SaveAnswers
{
    // The file dialog comes first, so Accepted is put before the given answers: {Yes} becomes
    // {Accepted, Yes}. The inspector holds this object's address, so it must stay where it was
    // built for as long as dialogs may open.
    explicit SaveAnswers(const QString& name, std::deque<int> boxes = {})
        : answers([&] {
              boxes.push_front(QDialog::Accepted);
              return boxes;
          }())
    {
        answers.SetInspector([this, name](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                // Read before selectFile() replaces it, since the name offered by the program
                // would be lost afterwards. value(0) gives an empty string if nothing is selected.
                proposal = files->selectedFiles().value(0);
                files->selectFile(name);
            }
        });
    }
    ScopedModalAnswers answers;
    QString proposal;
};

// Uses result type 9, for which the result file is itself listed as a cube. Binding the dialog
// again must find that entry instead of adding a second one for the same file.
TEST_F(SurfDialogTest, AResultCubeFileIsListedAtTheFirstBindingOnly)
{
    Attach(9);
    CSurfDialog* dialog = Bind();
    ASSERT_EQ(dialog->CubeList()->count(), 1);
    Bind();
    EXPECT_EQ(dialog->CubeList()->count(), 1);
    EXPECT_EQ(m_molecule->Cubes().size(), 1u);
    EXPECT_EQ(dialog->CurrentCube(), m_molecule->Cubes().front().get());
    // The cube the molecule was read from stays, and is no temporary one.
    EXPECT_TRUE(CubeEntryEnabled(CSurfDialog::NewCubeId));
    EXPECT_FALSE(CubeEntryEnabled(CSurfDialog::SaveCubeId));
    EXPECT_FALSE(CubeEntryEnabled(CSurfDialog::RemoveCubeId));
    // Calls the method directly, past the disabled menu entry: the refusal must be made there too,
    // and the cube stays.
    dialog->RemoveCube();
    EXPECT_EQ(m_molecule->Cubes().size(), 1u);
}

// Whether the cube utility is available, whether a cube is listed, and whether "New Cube" must
// then be enabled.
struct NewCubeCase
{
    bool utility;
    bool cube;
    bool enabled;
};

class NewCubeEntryTest : public SurfDialogTest, public ::testing::WithParamInterface<NewCubeCase>
{
};

TEST_P(NewCubeEntryTest, ACheckpointNeedsTheUtilityUnlessACubeIsListed)
{
    Attach(8);
    UseVoxmake(GetParam().utility);
    // The cube has to exist before Bind(), because the entries are looked at right after that
    // binding.
    if (GetParam().cube)
        Generated();
    Bind();
    EXPECT_EQ(CubeEntryEnabled(CSurfDialog::NewCubeId), GetParam().enabled);
}

// Either condition is enough by itself: the utility without a cube, or a cube without the utility.
// With neither the entry is disabled.
INSTANTIATE_TEST_SUITE_P(Cases, NewCubeEntryTest,
                         ::testing::Values(NewCubeCase{true, false, true}, NewCubeCase{false, false, false},
                                           NewCubeCase{false, true, true}));

TEST_F(SurfDialogTest, ALoadedCubeIsPermanentAGeneratedOneIsSavedOnceAsCub)
{
    Attach(8);
    CSurfDialog* dialog = Bind();
    // Loads one file twice, the second time by a path put together from the test directory; the
    // list must hold it once.
    dialog->LoadCube(CubeCopy(QStringLiteral("cubes/loaded.cube")));
    dialog->LoadCube(m_dir.filePath(QStringLiteral("cubes/loaded.cube")));
    ASSERT_EQ(m_molecule->Cubes().size(), 1u);
    EXPECT_FALSE(CubeEntryEnabled(CSurfDialog::SaveCubeId));
    EXPECT_FALSE(CubeEntryEnabled(CSurfDialog::RemoveCubeId));

    CCube* cube = Generated();
    Bind(); // as the view manager renews the dialog
    // Noted before saving, because the cube reports its new file name afterwards and the old path
    // is needed to see that the temporary file has gone.
    const QString temporary = cube->CubeFile()->FileName();
    // Row 0 is the loaded cube and row 1 the generated one, which is why the Save and Remove
    // entries become enabled here.
    Select(dialog->CubeList(), 1);
    ASSERT_EQ(dialog->CurrentCube(), cube);
    EXPECT_TRUE(CubeEntryEnabled(CSurfDialog::SaveCubeId));
    EXPECT_TRUE(CubeEntryEnabled(CSurfDialog::RemoveCubeId));

    SaveAnswers save(QStringLiteral("abc"));
    dialog->CubeActionSlot(CSurfDialog::SaveCubeId);
    EXPECT_EQ(QFileInfo(save.proposal).fileName(), QStringLiteral("result_den.cub"));
    // The name "abc" was given without a folder or an ending: it lands in the folder the dialog
    // proposed and gets ".cub".
    const QString saved = m_dir.filePath(QStringLiteral("calc/abc.cub"));
    EXPECT_EQ(cube->CubeFile()->FileName(), saved);
    EXPECT_EQ(Contents(saved), Contents(DensityFixture()));
    // Saving moves the file. The content is found under the new name, the temporary file is gone,
    // and from then on the cube counts as permanent, so it can be neither saved again nor removed.
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_FALSE(CubeEntryEnabled(CSurfDialog::SaveCubeId));
    EXPECT_FALSE(CubeEntryEnabled(CSurfDialog::RemoveCubeId));
}

TEST_F(SurfDialogTest, AReplacedFileGoesOnlyOnceTheCubeIsInPlace)
{
    Attach(8);
    CCube* cube = Generated();
    CSurfDialog* dialog = Bind();
    const QString temporary = cube->CubeFile()->FileName();
    const QString target = MakeFile(QStringLiteral("calc/old.cub"), "old data");
    {
        // Yes to "Overwrite it?", but the cube's file goes meanwhile: the
        // move fails.
        SaveAnswers save(target, {QMessageBox::Yes});
        // Replaces the inspector that SaveAnswers installed, so proposal stays empty here. The
        // cube's file is renamed while the file dialog is up, before the overwrite question, which
        // leaves nothing to move by the time the answer is Yes.
        save.answers.SetInspector([&](QDialog& asked) {
            if (auto* files = qobject_cast<QFileDialog*>(&asked)) {
                files->selectFile(target);
                QFile::rename(temporary, temporary + QStringLiteral(".gone"));
            }
        });
        dialog->SaveCube();
        // The three dialogs are the file dialog, the overwrite question and the report of the
        // failed move.
        ASSERT_EQ(save.answers.Asked().size(), 3u);
        EXPECT_EQ(save.answers.Asked()[2].caption, QStringLiteral("Save Cube File"));
    }
    // The order under test: the old file may not be deleted before the new one is there. After the
    // failure its data is intact, and the cube still names its temporary file.
    EXPECT_EQ(Contents(target), QByteArray("old data"));
    EXPECT_TRUE(cube->CubeFile()->IsTemporary());
    EXPECT_EQ(cube->CubeFile()->FileName(), temporary);

    // Puts the cube's file back, so that the same save, asked again, goes through. This shows that
    // the failed attempt left the cube in a state from which it can be saved.
    QFile::rename(temporary + QStringLiteral(".gone"), temporary);
    SaveAnswers again(target, {QMessageBox::Yes});
    dialog->SaveCube();
    EXPECT_EQ(Contents(target), Contents(DensityFixture()));
    EXPECT_FALSE(cube->CubeFile()->IsTemporary());
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

// Tries three targets in turn: the program's temporary folder, the file of another cube in this
// molecule, and a file used by a cube outside it. In each case the cube must keep its temporary
// file and name.
TEST_F(SurfDialogTest, SavingIntoTheTemporaryFolderOrOverAnotherCubesFileIsRefused)
{
    Attach(8);
    CSurfDialog* dialog = Bind();
    const QString other = CubeCopy(QStringLiteral("cubes/other.cub"));
    dialog->LoadCube(other);
    CCube* cube = Generated();
    Bind();
    Select(dialog->CubeList(), 1);
    ASSERT_EQ(dialog->CurrentCube(), cube);
    const QString temporary = cube->CubeFile()->FileName();
    // A cube of another molecule reads the same file as any of this one's.
    const QString elsewhere = CubeCopy(QStringLiteral("cubes/elsewhere.cub"));
    // Has to stay alive through the loop: it is this object that makes the file count as in use,
    // although it belongs to no molecule here.
    const CCube otherMolecules(elsewhere, 0);
    for (const QString& name : {GApp::AppTempDir() + QStringLiteral("/kept.cub"), other, elsewhere}) {
        SaveAnswers save(name, {QMessageBox::Yes});
        dialog->SaveCube();
        // Two dialogs mean the file dialog and the refusal. There is no overwrite question even
        // for the files that exist, so the name is refused before anything could be replaced; the
        // queued Yes answers the refusal box.
        ASSERT_EQ(save.answers.Asked().size(), 2u) << qPrintable(name);
        EXPECT_EQ(save.answers.Asked()[1].caption, QStringLiteral("Save Cube File"));
        EXPECT_TRUE(cube->CubeFile()->IsTemporary());
        EXPECT_EQ(cube->CubeFile()->FileName(), temporary);
        EXPECT_TRUE(QFileInfo::exists(temporary));
    }
    EXPECT_FALSE(QFileInfo::exists(GApp::AppTempDir() + QStringLiteral("/kept.cub")));
}

TEST_F(SurfDialogTest, ASaveAnswerInAMissingDirectoryDoesNothing)
{
    Attach(8);
    CSurfDialog* dialog = Bind();
    CCube* cube = Generated();
    Bind();
    Select(dialog->CubeList(), 0);
    SaveAnswers save(m_dir.filePath(QStringLiteral("nowhere/abc")));
    dialog->SaveCube();
    // Just the file dialog has appeared: for a folder that does not exist the save ends without a
    // message, and the cube remains temporary.
    EXPECT_EQ(save.answers.Asked().size(), 1u);
    EXPECT_TRUE(cube->CubeFile()->IsTemporary());
}

struct MappedCase
{
    int fileType;
    bool enabled;
};

class MappedEntryTest : public SurfDialogTest, public ::testing::WithParamInterface<MappedCase>
{
};

TEST_P(MappedEntryTest, OneCubeMapsOnlyWhenTheResultIsNoCubeFile)
{
    Attach(GetParam().fileType);
    // Makes sure that both cases list exactly one cube. For type 9 the binding itself lists the
    // result file; for the other type a cube is generated first.
    if (GetParam().fileType != 9)
        Generated();
    Bind();
    ASSERT_EQ(m_molecule->Cubes().size(), 1u);
    EXPECT_TRUE(SurfaceEntryEnabled(CSurfDialog::NewSurfaceId));
    EXPECT_EQ(SurfaceEntryEnabled(CSurfDialog::NewMappedSurfaceId), GetParam().enabled);
}

// With one cube and a cube file as result the mapped entry is disabled. With type 8 the single
// cube is enough, while "New Surface" is enabled in both cases.
INSTANTIATE_TEST_SUITE_P(Cases, MappedEntryTest, ::testing::Values(MappedCase{9, false}, MappedCase{8, true}));

TEST_F(SurfDialogTest, AnIsovalueFieldTakesNumbersAndPutsTheStoredValueBackForAnEmptyText)
{
    Attach(9);
    CSurfDialog* dialog = Bind();
    dialog->show();
    RInputField* field = dialog->MOIsoValueField();
    field->setFocus();
    field->selectAll();
    // Backspace deletes the selected text, so Return confirms an empty field. The stored 0.02 must
    // come back, written with six decimals, and must not turn into 0.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("0.020000"));
    EXPECT_EQ(dialog->MOIsoValue(), 0.02);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("0.05"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(dialog->MOIsoValue(), 0.05);
    // The two isovalues are separate: typing 0.05 for orbitals leaves the density value as it was.
    EXPECT_EQ(dialog->DensityIsoValue(), 0.0004);
}

TEST_F(SurfDialogTest, RemovingTheCurrentSurfaceMakesTheNextCurrentAndThePreviousAfterTheLast)
{
    Attach(9);
    for (const char* label : {"a", "b", "c"})
        m_molecule->AddSurface(new CSurface(m_molecule.data(), QLatin1String(label)), false);
    CSurfDialog* dialog = Bind();
    // Row 1 is "b". Removing it moves "c" up to row 1, which becomes current; removing "c", now
    // the last, falls back to "a"; removing "a" leaves no current surface and disables the entry.
    Select(dialog->SurfaceList(), 1);
    dialog->SurfActionSlot(CSurfDialog::RemoveSurfaceId);
    ASSERT_NE(dialog->CurrentSurface(), nullptr);
    EXPECT_EQ(dialog->CurrentSurface()->Label(), QStringLiteral("c"));
    dialog->SurfActionSlot(CSurfDialog::RemoveSurfaceId);
    ASSERT_NE(dialog->CurrentSurface(), nullptr);
    EXPECT_EQ(dialog->CurrentSurface()->Label(), QStringLiteral("a"));
    EXPECT_EQ(dialog->SurfaceList()->currentRow(), 0);
    dialog->SurfActionSlot(CSurfDialog::RemoveSurfaceId);
    EXPECT_EQ(dialog->CurrentSurface(), nullptr);
    EXPECT_FALSE(SurfaceEntryEnabled(CSurfDialog::RemoveSurfaceId));
}

// Selects "b" in both lists, binds a molecule without objects and comes back. The surface choice
// is remembered with its molecule, while the contour list starts at its first entry as long as
// there are surfaces.
TEST_F(SurfDialogTest, TheRememberedEntriesComeBackAtTheNextBinding)
{
    Attach(9);
    for (const char* label : {"a", "b"}) {
        m_molecule->AddSurface(new CSurface(m_molecule.data(), QLatin1String(label)), false);
        m_molecule->AddContour(new CContour(m_molecule.data(), QLatin1String(label)), false);
    }
    CSurfDialog* dialog = Bind();
    Select(dialog->SurfaceList(), 1);
    Select(dialog->ContourList(), 1);
    auto other = std::make_unique<CMolecule>();
    dialog->SetMolecule(other.get());
    EXPECT_EQ(dialog->CubeList()->count(), 0);
    Bind();
    EXPECT_EQ(dialog->CurrentSurface()->Label(), QStringLiteral("b"));
    // With surfaces the first contour is current.
    EXPECT_EQ(dialog->CurrentContour()->Label(), QStringLiteral("a"));
    dialog->SetMolecule(nullptr);
}

TEST_F(SurfDialogTest, ARecordTheMoleculeReplacedIsNoLongerUsed)
{
    Attach(8, true);
    CSurfDialog* dialog = Bind();
    // A finished job hands the molecule a new record; the old one is deleted.
    CResultData* next = testresults::Record({{8, 0, 0, 0}});
    m_molecule->SetResultData(next, false, true);
    // The dialog must forget the old record as soon as it is replaced, without waiting for a new
    // binding, since the record is deleted. Until then it has no results at all, so the cube
    // dialog opens without engine results.
    EXPECT_EQ(dialog->Results(), nullptr);
    dialog->NewCube();
    EXPECT_FALSE(dialog->CubeDialog()->EngineResults());
    dialog->CubeDialog()->hide();
    Bind();
    // The new record is picked up by the next binding and not by the replacement itself.
    EXPECT_EQ(dialog->Results(), next);
}

TEST_F(SurfDialogTest, AModifiedMoleculeHidesTheDialogUntilRebindUnlessTheUserClosedIt)
{
    Attach(9);
    CSurfDialog* dialog = Bind();
    dialog->show();
    m_molecule->SetModified(true, false);
    Bind();
    EXPECT_FALSE(dialog->isVisible());
    // This mark tells hiding by the dialog itself from closing by the user, and it is what lets
    // the binding after the change show the dialog again.
    EXPECT_TRUE(dialog->AutoHidden());
    m_molecule->SetModified(false, false);
    Bind();
    EXPECT_TRUE(dialog->isVisible());

    // Closed by the user this time. The same modified and unmodified cycle follows, and the dialog
    // must stay hidden.
    dialog->CloseSlot();
    m_molecule->SetModified(true, false);
    Bind();
    m_molecule->SetModified(false, false);
    Bind();
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
