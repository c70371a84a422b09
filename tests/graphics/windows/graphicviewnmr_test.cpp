// A view window's NMR spectra: opened only for engine results with
// shieldings, following the window's molecule, its atom marks counted in
// the view key, its values printed beside the atoms, and pointed at an atom
// by the point-at-atom click.

#include "../viewsupport.h"
#include "nmrresults.h"
#include "plotmenu.h"

#include "dialogs/plots/nmrspectra.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atommarks.h"
#include "utils/plots/nmrdataplot.h"
#include "utils/widgets/showhidegroup.h"

#include <QAction>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using testnmr::NmrRecord;
using testviews::ViewWindows;

constexpr int NmrPointAtAtomClick = 4;

// One record with two carbons and a hydrogen, whose shieldings are listed in atom order. The
// carbons differ slightly, 30.00 against 30.03, so a printed value tells which of them it came
// from.
CDuvarResultData* Shieldings()
{
    return NmrRecord({{6, 0, 0, 0}, {1, 1.09, 0, 0}, {6, 1.5, 0, 0}},
        {{QStringLiteral("SCF GIAO"), {30.00, 31.5, 30.03}}});
}

// Null when the window has not been opened, which the first test uses to check that the opener
// refused.
CNmrSpectra* NmrWindow(const CGraphicView* view)
{
    return qobject_cast<CNmrSpectra*>(view->ToolWindow(CGraphicView::NMRWindow));
}

// Opens the label text of the view window's atoms to the test.
class LabelView : public CGLViewWidget
{
public:
    using CGLViewWidget::CGLViewWidget;
    using CGLViewWidget::AtomLabelText;
};

// Hands the molecule the atom "under the mouse".
class NmrPickingView : public CGraphicView
{
public:
    // Ignores the coordinates, so a click at any position hits the atom that the test has put in
    // the field below.
    CRepAtom PickAtom(int, int) override { return CRepAtom{atom, 0, 0}; }
    CAtom* atom = nullptr;
};

TEST_F(ViewWindows, TheNmrWindowOpensOnlyForShieldingsAndFollowsTheMolecule)
{
    CMolGroup* group = Group(2);
    group->MoleculeAt(0)->SetResultData(Shieldings(), false, true);
    // The second argument counts from 0, so the view starts on the molecule without results.
    // SetMolNum(1) further down then moves it to the first one, which has shieldings.
    CGraphicView* view = Open(group, 1);
    view->ShowNMRSpectra();
    EXPECT_EQ(NmrWindow(view), nullptr) << "no results";

    view->SetMolNum(1);
    view->ShowNMRSpectra();
    CNmrSpectra* nmr = NmrWindow(view);
    ASSERT_NE(nmr, nullptr);
    EXPECT_EQ(nmr->objectName(), QStringLiteral("nmr_spectra"));
    EXPECT_TRUE(nmr->isVisible());
    EXPECT_EQ(nmr->Molecule(), group->MoleculeAt(0));
    EXPECT_EQ(nmr->PlotCount(), 1);
    EXPECT_GE(view->ShowHideGroup()->FindSlave(nmr), 0);
    EXPECT_TRUE(view->ResultsShowing());
    QList<BRUtil_UniqueID> keys;
    EXPECT_TRUE(view->CollectViewKeys(keys));
    // Comparing whole lists also proves that nothing else contributes a key: the spectra window's
    // mark is the only entry.
    EXPECT_EQ(keys, QList<BRUtil_UniqueID>{nmr->MarkID()});

    // The hidden window must still be rebound to the new molecule, so the two are checked
    // separately.
    view->SetMolNum(2);
    EXPECT_EQ(nmr->Molecule(), group->MoleculeAt(1));
    EXPECT_FALSE(nmr->isVisible()) << "the other molecule has no shieldings";
    QPointer<CNmrSpectra> watched = nmr;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ViewWindows, AtomLabelsCarryTheValuesOfThePlotThatShowsThem)
{
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    molecule->SetResultData(Shieldings(), false, true);
    CGraphicView* view = Open(group);
    LabelView labels(view);
    CAtom* carbon = molecule->GetAtomList()->AtomByTag(3);
    // The label is recorded before any spectra window exists. Later expectations are built on it,
    // so the test does not depend on how the plain label is composed.
    const QString plain = labels.AtomLabelText(carbon, -1);

    view->ShowNMRSpectra();
    CNMRDataPlot* plot = NmrWindow(view)->Plot(0);
    EXPECT_EQ(labels.AtomLabelText(carbon, -1), plain) << "no plot shows its values yet";
    ASSERT_NE(BuildPlotMenu(*plot), nullptr);
    plot->ShieldingsInViewAction()->trigger();
    EXPECT_EQ(labels.AtomLabelText(carbon, -1), plain + QStringLiteral("(30.03)"));
    EXPECT_EQ(labels.AtomLabelText(carbon, 0), plain) << "replica labels leave the value out";
    // With a reference set, the label shows the reference minus the shielding: 182.5 - 30.03 =
    // 152.47.
    plot->SetReference(182.5, QStringLiteral("TMS"), true);
    EXPECT_EQ(labels.AtomLabelText(carbon, -1), plain + QStringLiteral("(152.47)"));
    // Restricts the plot to element 1. The carbon drops out of it, so its label loses the value
    // although the reference is still set.
    plot->SetElementFilter(1, true);
    EXPECT_EQ(labels.AtomLabelText(carbon, -1), plain) << "a carbon is not plotted among hydrogens";
}

TEST(NmrPointAtAtom, TheClickMarksThePeakWhileTheWindowShows)
{
    CMolecule molecule;
    molecule.SetResultData(Shieldings(), false, true);
    // Declared after the molecule and therefore destroyed before it, so the view never outlives
    // the molecule it is bound to.
    NmrPickingView view;
    view.SetMolecule(&molecule);
    view.ShowNMRSpectra();
    CNmrSpectra* nmr = NmrWindow(&view);
    ASSERT_NE(nmr, nullptr);
    CNMRDataPlot* plot = nmr->Plot(0);

    // Tag 3 is the third atom of the record, but its point on the plot has index 1. Point indices
    // therefore do not follow atom positions, which would give 2.
    view.atom = molecule.GetAtomList()->AtomByTag(3);
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, NmrPointAtAtomClick, &view, false));
    EXPECT_EQ(plot->CurrentPoint(), 1);
    EXPECT_TRUE(molecule.GetAtomList()->AtomByTag(3)->GetMarks().IsHighlighted(nmr->MarkID()));

    // Closing must leave the window and its plot alive, since the plot is read again below. The
    // click now picks the other carbon, so a plot that still followed clicks would be expected to
    // move away from point 1.
    nmr->close();
    view.atom = molecule.GetAtomList()->AtomByTag(1);
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, NmrPointAtAtomClick, &view, false));
    EXPECT_EQ(plot->CurrentPoint(), 1) << "a hidden window is not pointed at atoms";
}

} // namespace
