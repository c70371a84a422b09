// Place Fragment at Centroid of Selected Atoms: the builder's fragment goes
// to the mean of the selected atoms, after which the selection is cleared.

#include "main/actions/builderaction.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/widgets/action.h"

#include <QCoreApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Runs the tool end to end on the application window's own builder: three atoms are put into a
// molecule, shown in an active view and selected in the view's selection editor, then the tool is
// triggered and the new atoms are searched for one at the mean. The order matters: the view must
// be active and the molecule in build mode before Update(), and the selection must stand before
// the trigger. The builder, the views and the groups are global, so the test clears up after
// itself at the end.
TEST(PlaceAtCentroid, TheFragmentGoesToTheMeanOfTheSelectedAtoms)
{
    testsupport::ScopedSettingsStore settings;
    const int defaultMode = CMolecule::DefaultActionMode;
    CBuilderAction* builder = GlobalAppWindow()->BuilderAction();
    builder->Elements();
    CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
    CMolecule* molecule = group->NewMolecule(false, true, nullptr);
    CAtomList* atoms = molecule->GetAtomList();
    atoms->Reset(3);
    atoms->AtomAt(0)->Set(6, 0, 0, 0);
    atoms->AtomAt(1)->Set(6, 2, 0, 0);
    // The mean is x = (0 + 2 + 1) / 3 = 1, y = (0 + 0 + 3) / 3 = 1 and z = 0, a point where none
    // of the three atoms lies.
    atoms->AtomAt(2)->Set(6, 1, 3, 0);
    molecule->Update(false);
    CGraphicView* view = GlobalViewCtrl()->CreateView(molecule);
    GlobalViewCtrl()->SetActiveView(view, false, true);
    molecule->SetAction(CMolecule::BuildAction, false);
    builder->Update();
    EXPECT_TRUE(builder->Action(CBuilderAction::PlaceAtCentroidTool)->isEnabled());
    view->CreateAtomSelectionWidget();
    CAtomSelectionWidget* editor = view->AtomSelectionWidget();
    ASSERT_NE(editor, nullptr);
    editor->SelectAllAtomsSlot();
    ASSERT_EQ(editor->CountSelectedAtoms(true), 3);

    builder->Action(CBuilderAction::PlaceAtCentroidTool)->trigger();
    ASSERT_GT(atoms->Count(), 3);
    int atCentroid = 0;
    // New atoms follow the three old ones, so the search starts at index 3.
    for (int i = 3; i < atoms->Count(); ++i) {
        const double* p = atoms->AtomAt(i)->Position();
        if (std::abs(p[0] - 1) < 1e-9 && std::abs(p[1] - 1) < 1e-9 && std::abs(p[2]) < 1e-9)
            ++atCentroid;
    }
    // The fragment may bring several atoms, but exactly one of them sits on the mean.
    EXPECT_EQ(atCentroid, 1);
    EXPECT_EQ(editor->CountSelectedAtoms(true), 0);
    EXPECT_EQ(molecule->CurrentActionMode(), CMolecule::BuildAction);

    GlobalViewCtrl()->CloseViews(nullptr);
    GlobalViewCtrl()->SetActiveMolecule(nullptr);
    GlobalMolGroupCtrl()->RemoveGroup(group);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CMolecule::DefaultActionMode = defaultMode;
}

} // namespace
