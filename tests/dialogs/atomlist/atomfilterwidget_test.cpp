// The sublist filter window: the state of its controls, making, naming and
// removing filters, moving descriptor texts in and out, typed tag lists,
// Apply, Ok and Cancel against the bound filter data, help, and the atom
// list editor's Rows entry that opens it.

#include "dialogs/atomlist/atomfilterwidget.h"
#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/atoms/atomfilterdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/listview.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Atoms of the elements on a line, tags 1, 2, ...
void Fill(CMolecule& molecule, const std::vector<int>& elements)
{
    // Reset must come first, since the loop fills existing slots by index. { 6, 8, 6, 1 } gives C,
    // O, C, H at x 0, 1.5, 3 and 4.5 with tags 1 to 4.
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(int(elements.size()));
    for (int i = 0; i < int(elements.size()); ++i) {
        atoms.AtomAt(i)->Set(elements[std::size_t(i)], 1.5 * i, 0, 0);
        atoms.AtomAt(i)->SetTag(i + 1);
    }
}

QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Filter names, and per filter its descriptor texts, as the tree shows them.
QStringList FilterNames(const TListView* view)
{
    QStringList names;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        names.append(view->topLevelItem(i)->text(0));
    return names;
}

QStringList DescriptorRows(const TListView* view, int filter)
{
    QStringList texts;
    // topLevelItem gives null for an index out of range, and the loop then yields an empty list.
    // An empty result alone therefore does not tell a missing filter from one without descriptors.
    QTreeWidgetItem* row = view->topLevelItem(filter);
    for (int i = 0; row && i < row->childCount(); ++i)
        texts.append(row->child(i)->text(0));
    return texts;
}

// The editor's filter chain as names and descriptor texts.
QStringList Chain(const CAtomFilterData& data)
{
    QStringList chain;
    const CAtomFilterList filters = data.GetFilters();
    for (int i = 0; i < filters.Count(); ++i) {
        const CAtomFilter filter = filters.FilterAt(i);
        QStringList texts;
        for (const CAtomDescriptor& descriptor : filter.Descriptors())
            texts.append(descriptor.Text());
        // The sign after the name tells whether the filter is enabled: "Old-[Element:  O]" is
        // switched off and holds one text, "Filter 2+[]" is switched on and holds none.
        chain.append(filter.GetName() + (filter.IsEnabled() ? "+" : "-") + "[" + texts.join("|") + "]");
    }
    return chain;
}

// Starts each test with a shown window bound to a molecule of C, O, C, H and to filter data
// without filters. The widget is declared last and so destroyed first, while the molecule and the
// filter data it was given still exist.
class AtomFilterWidgetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Fill(molecule, { 6, 8, 6, 1 });
        widget = std::make_unique<CAtomFilterWidget>(nullptr, "atom_filter_widget", Qt::Dialog);
        widget->SetMolecule(&molecule);
        widget->SetFilterData(&target);
        widget->show();
        // The helpers below aim at item rectangles, which are only meaningful once the window is
        // really on screen and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }

    void Click(QPushButton* button)
    {
        // A disabled button would swallow the click without a trace, so this is checked first. A
        // failed ASSERT leaves only this helper; the test body goes on after it.
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void ClickRow(QTreeWidgetItem* item)
    {
        TListView* view = widget->FilterList();
        // visualItemRect is in viewport coordinates, so a row that is scrolled out of view has to
        // be brought in before its rectangle can be clicked.
        view->scrollToItem(item);
        const QRect rect = view->visualItemRect(item);
        // Right of the check box, on the text.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rect.right() - 4, rect.center().y()));
    }

    void ClickOffered(const QString& text)
    {
        QListWidget* list = widget->DescriptorList();
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        // Exactly one match is required: a text already taken by the current filter is missing
        // from the list, and first() on an empty result would be invalid.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        const QRect rect = list->visualItemRect(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    CMolecule molecule;
    CAtomFilterData target;
    std::unique_ptr<CAtomFilterWidget> widget;
};

TEST_F(AtomFilterWidgetTest, WithoutFiltersEverythingButNewFilterWaits)
{
    // The title is the caption plus a fixed ending. No caption is set yet, so it begins with the
    // separator.
    EXPECT_EQ(widget->windowTitle(), QStringLiteral(" - Sublist Filters"));
    EXPECT_EQ(widget->FilterList()->topLevelItemCount(), 0);
    EXPECT_FALSE(widget->FilterList()->isEnabled());
    EXPECT_FALSE(widget->RemoveFilterButton()->isEnabled());
    for (QPushButton* button : { widget->AddButton(), widget->AddAllButton(), widget->RemoveButton(),
                                 widget->RemoveAllButton() })
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(widget->NewFilterButton()->isEnabled());
    EXPECT_EQ(widget->ActiveLabel()->text(), QStringLiteral("Active Sublist Filters:  None"));
    // "Elements" is the first criterion, and every element present is offered.
    EXPECT_EQ(widget->CriterionBox()->currentText(), QStringLiteral("Elements"));
    // The order is by atomic number (1, 6, 8), not that of the atoms (C, O, C, H), and carbon
    // appears once although two atoms have it.
    EXPECT_EQ(ListTexts(widget->DescriptorList()),
              (QStringList{ "Element:  H", "Element:  C", "Element:  O" }));
    EXPECT_TRUE(widget->FilterList()->isHeaderHidden());
    EXPECT_EQ(widget->FilterList()->indentation(), 30);

    widget->setCaption(QStringLiteral("water - Atom List Editor"));
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("water - Atom List Editor - Sublist Filters"));
}

TEST_F(AtomFilterWidgetTest, NewFiltersAreNumberedAndRenumberedAfterARemoval)
{
    Click(widget->NewFilterButton());
    Click(widget->NewFilterButton());
    EXPECT_EQ(FilterNames(widget->FilterList()), (QStringList{ "Filter 1", "Filter 2" }));
    // A new filter becomes the current one and starts checked, so after two clicks the second row
    // is current.
    EXPECT_EQ(widget->CurrentFilter(), widget->FilterList()->topLevelItem(1));
    EXPECT_TRUE(widget->CurrentFilter()->isOn());
    EXPECT_TRUE(widget->FilterList()->isEnabled());
    EXPECT_TRUE(widget->RemoveFilterButton()->isEnabled());
    // The current filter's rows carry the mark, the other's not.
    EXPECT_TRUE(widget->CurrentFilter()->m_highlight);
    EXPECT_FALSE(static_cast<TCheckListItem*>(widget->FilterList()->topLevelItem(0))->m_highlight);

    // Make the second filter hold a text, then remove the first.
    ClickOffered(QStringLiteral("Element:  O"));
    Click(widget->AddButton());
    // Remove Filter works on the current filter, which is still the second one here; clicking the
    // first row makes that the one to go.
    ClickRow(widget->FilterList()->topLevelItem(0));
    EXPECT_EQ(widget->CurrentFilter(), widget->FilterList()->topLevelItem(0));
    Click(widget->RemoveFilterButton());
    EXPECT_EQ(FilterNames(widget->FilterList()), (QStringList{ "Filter 1" }));
    // The oxygen text proves that the remaining row is the former "Filter 2" under a new number,
    // and not the first filter left in place.
    EXPECT_EQ(DescriptorRows(widget->FilterList(), 0), (QStringList{ "Element:  O" }));
    EXPECT_EQ(widget->CurrentFilter(), widget->FilterList()->topLevelItem(0));

    // Removing the last filter leaves no current one, which takes the controls back to their state
    // at the start.
    Click(widget->RemoveFilterButton());
    EXPECT_EQ(widget->CurrentFilter(), nullptr);
    EXPECT_FALSE(widget->FilterList()->isEnabled());
    EXPECT_FALSE(widget->RemoveFilterButton()->isEnabled());
}

TEST_F(AtomFilterWidgetTest, TextsMoveBetweenTheOfferedListAndTheCurrentFilter)
{
    Click(widget->NewFilterButton());
    ClickOffered(QStringLiteral("Element:  C"));
    Click(widget->AddButton());
    EXPECT_EQ(DescriptorRows(widget->FilterList(), 0), (QStringList{ "Element:  C" }));
    // Adding moves a text rather than copying it: what the current filter holds is no longer
    // offered.
    EXPECT_EQ(ListTexts(widget->DescriptorList()), (QStringList{ "Element:  H", "Element:  O" }));
    // The label counts a filter only once it is checked and holds a text. After the text is given
    // back below, it reads "None" again although the filter is still there and checked.
    EXPECT_EQ(widget->ActiveLabel()->text(), QStringLiteral("Active Sublist Filters:  Filter 1"));
    EXPECT_TRUE(widget->RemoveAllButton()->isEnabled());

    // "<" on the descriptor row offers the text again.
    ClickRow(widget->FilterList()->topLevelItem(0)->child(0));
    Click(widget->RemoveButton());
    EXPECT_TRUE(DescriptorRows(widget->FilterList(), 0).isEmpty());
    // The returned text goes back to its place between H and O instead of to the end of the list.
    EXPECT_EQ(ListTexts(widget->DescriptorList()),
              (QStringList{ "Element:  H", "Element:  C", "Element:  O" }));
    EXPECT_EQ(widget->ActiveLabel()->text(), QStringLiteral("Active Sublist Filters:  None"));

    // ">>" takes everything; "<" on the filter's own row, as "<<", gives it all back.
    Click(widget->AddAllButton());
    EXPECT_EQ(DescriptorRows(widget->FilterList(), 0),
              (QStringList{ "Element:  H", "Element:  C", "Element:  O" }));
    EXPECT_EQ(widget->DescriptorList()->count(), 0);
    // Both adding buttons depend on there being something to offer, and ">>" has just emptied the
    // list.
    EXPECT_FALSE(widget->AddButton()->isEnabled());
    EXPECT_FALSE(widget->AddAllButton()->isEnabled());
    // What "<" takes depends on the selected row: a descriptor row gives back that one text, the
    // filter's own row all of its texts.
    ClickRow(widget->FilterList()->topLevelItem(0));
    Click(widget->RemoveButton());
    EXPECT_TRUE(DescriptorRows(widget->FilterList(), 0).isEmpty());
    EXPECT_EQ(widget->DescriptorList()->count(), 3);
    EXPECT_FALSE(widget->RemoveButton()->isEnabled());
    EXPECT_FALSE(widget->RemoveAllButton()->isEnabled());
}

TEST_F(AtomFilterWidgetTest, ApplyWritesEveryFilterAndCancelRestoresTheBoundOnes)
{
    // The target's filters when the window was bound: one "Old" keeping oxygen.
    CAtomFilterList old;
    CAtomFilter oxygen;
    oxygen.SetName(QStringLiteral("Old"));
    CAtomDescriptor descriptor;
    descriptor.SetText(QStringLiteral("Element:  O"), true);
    oxygen.AppendDescriptor(descriptor);
    old.Append(oxygen);
    target.SetFilters(old, false);
    // SetUp bound the same data while it was empty. Binding again makes the window read "Old" into
    // its rows and take it as the state that Cancel goes back to.
    widget->SetFilterData(&target);
    EXPECT_EQ(FilterNames(widget->FilterList()), (QStringList{ "Old" }));
    EXPECT_EQ(DescriptorRows(widget->FilterList(), 0), (QStringList{ "Element:  O" }));
    EXPECT_EQ(widget->ActiveLabel()->text(), QStringLiteral("Active Sublist Filters:  Old"));
    // The current filter's texts are not offered.
    EXPECT_EQ(ListTexts(widget->DescriptorList()), (QStringList{ "Element:  H", "Element:  C" }));

    // Created after the setup writes, so the counts below cover only what Apply and Cancel do.
    QSignalSpy changes(&target, &CAtomFilterData::dataChanged);
    // A second filter, checked and empty, and the first one unchecked.
    Click(widget->NewFilterButton());
    // The new filter became current, so the row click first moves back to "Old"; Space then
    // toggles the check mark of that row.
    ClickRow(widget->FilterList()->topLevelItem(0));
    QTest::keyClick(widget->FilterList()->viewport(), Qt::Key_Space);
    EXPECT_FALSE(static_cast<TCheckListItem*>(widget->FilterList()->topLevelItem(0))->isOn());
    // Neither filter counts as active now: "Old" holds a text but is unchecked, "Filter 2" is
    // checked but empty.
    EXPECT_EQ(widget->ActiveLabel()->text(), QStringLiteral("Active Sublist Filters:  None"));
    Click(widget->findChild<QPushButton*>(QStringLiteral("apply_button")));
    EXPECT_EQ(changes.count(), 1);
    // Apply leaves nothing out: the unchecked filter is written as disabled and the empty one with
    // no descriptors.
    EXPECT_EQ(Chain(target), (QStringList{ "Old-[Element:  O]", "Filter 2+[]" }));
    // The written kinds come from the texts.
    EXPECT_EQ(target.GetFilters().FilterAt(0).DescriptorAt(0).Kind(), CAtomDescriptorGroup::Elements);
    // The empty checked filter is written and keeps no atom.
    EXPECT_FALSE(target.Matches(molecule.GetAtomList()->AtomAt(1)));
    // Apply keeps the window open, unlike Ok and Cancel.
    EXPECT_TRUE(widget->isVisible());

    Click(widget->findChild<QPushButton*>(QStringLiteral("cancel_button")));
    // Cancel also undoes what Apply has already written, so the data changes, and signals, a
    // second time.
    EXPECT_EQ(changes.count(), 2);
    // The plus sign shows that the check state from the time of binding comes back too, not just
    // the list of filters.
    EXPECT_EQ(Chain(target), (QStringList{ "Old+[Element:  O]" }));
    EXPECT_EQ(FilterNames(widget->FilterList()), (QStringList{ "Old" }));
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(AtomFilterWidgetTest, CancelWhoseRestoreDeletesTheFilterDataClearsTheRows)
{
    // Allocated on its own because the listener below deletes it in the middle of Cancel. The
    // fixture's target would not do, as it is a member, and doomed must not be used after that
    // click.
    auto* doomed = new CAtomFilterData;
    CAtomFilterList old;
    CAtomFilter filter;
    filter.SetName(QStringLiteral("Old"));
    old.Append(filter);
    doomed->SetFilters(old, false);
    widget->SetFilterData(doomed);
    ASSERT_EQ(FilterNames(widget->FilterList()), (QStringList{ "Old" }));
    // A listener of the restore lets the filter data go.
    QObject::connect(doomed, &CAtomFilterData::dataChanged, [doomed] { delete doomed; });

    Click(widget->findChild<QPushButton*>(QStringLiteral("cancel_button")));
    // The rows would show "Old" again if the data had survived the restore, as in the test before;
    // with the data gone there is nothing to show.
    EXPECT_EQ(widget->FilterList()->topLevelItemCount(), 0);
    EXPECT_FALSE(widget->isVisible());
    // Opened again, later writes go nowhere.
    widget->show();
    // No expectation follows these clicks: the point is that making a filter and applying it get
    // through without any bound data.
    Click(widget->NewFilterButton());
    Click(widget->findChild<QPushButton*>(QStringLiteral("apply_button")));
}

TEST_F(AtomFilterWidgetTest, OkWritesAndHides)
{
    Click(widget->NewFilterButton());
    ClickOffered(QStringLiteral("Element:  H"));
    Click(widget->AddButton());
    Click(widget->findChild<QPushButton*>(QStringLiteral("okay_button")));
    // Ok writes the same way as Apply; the only difference seen here is that the window is hidden
    // afterwards.
    EXPECT_EQ(Chain(target), (QStringList{ "Filter 1+[Element:  H]" }));
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(AtomFilterWidgetTest, TagListIsTypedInTheTagEditor)
{
    // One step up from "Elements" reaches "Tag List", and a second one further down reaches
    // "Tags". The ASSERT after each key press ends the test if the order of the criteria changes.
    QTest::keyClick(widget->CriterionBox(), Qt::Key_Up);
    ASSERT_EQ(widget->CriterionBox()->currentText(), QStringLiteral("Tag List"));
    EXPECT_EQ(widget->DescriptorStack()->currentWidget(), widget->TagEditor());
    EXPECT_FALSE(widget->AddButton()->isEnabled());
    EXPECT_FALSE(widget->AddAllButton()->isEnabled());

    // Text without a filter is not enough.
    RInputField* field = widget->TagEditor()->Field();
    QTest::keyClicks(field, QStringLiteral("2,1"));
    QTest::keyClick(field, Qt::Key_Return);
    // ">" needs both a finished text and a current filter. Making the filter below is what enables
    // it, without typing the text again.
    EXPECT_FALSE(widget->AddButton()->isEnabled());
    Click(widget->NewFilterButton());
    EXPECT_TRUE(widget->AddButton()->isEnabled());
    // ">>" stays off even so, because a typed tag list is a single text and there is no list of
    // texts to take in full.
    EXPECT_FALSE(widget->AddAllButton()->isEnabled());

    // The tag editor puts the list in order; the same list may go in twice.
    Click(widget->AddButton());
    Click(widget->AddButton());
    // "2,1" arrives as the range "1-2". Unlike an offered text, a typed one is not used up by
    // adding it, hence the two equal rows.
    EXPECT_EQ(DescriptorRows(widget->FilterList(), 0), (QStringList{ "Tag List:  1-2", "Tag List:  1-2" }));

    // Back to a list criterion: the list page again, without the taken texts.
    QTest::keyClick(widget->CriterionBox(), Qt::Key_Up);
    ASSERT_EQ(widget->CriterionBox()->currentText(), QStringLiteral("Tags"));
    EXPECT_EQ(widget->DescriptorStack()->currentWidget(), widget->DescriptorList());
    // Tags 1 and 2 are still offered although the filter covers them: only a text equal to a taken
    // one is held back, and "Tag List:  1-2" is not "Tag:  1".
    EXPECT_EQ(ListTexts(widget->DescriptorList()), (QStringList{ "Tag:  1", "Tag:  2", "Tag:  3", "Tag:  4" }));
}

TEST_F(AtomFilterWidgetTest, MoleculeGoingOrChangingRefreshesTheOffer)
{
    Fill(molecule, { 7, 7 });
    // The test sends the molecule's update signal itself, and the window rebuilds its offer on it.
    // The two nitrogen atoms give one entry.
    molecule.signalUpdate(&molecule);
    EXPECT_EQ(ListTexts(widget->DescriptorList()), (QStringList{ "Element:  N" }));

    auto other = std::make_unique<CMolecule>();
    Fill(*other, { 16 });
    widget->SetMolecule(other.get());
    EXPECT_EQ(ListTexts(widget->DescriptorList()), (QStringList{ "Element:  S" }));
    // Destroys the molecule while the window is still bound to it: the window has to notice, drop
    // it and empty the offer.
    other.reset();
    EXPECT_EQ(widget->DescriptorList()->count(), 0);
    // Without a molecule even the fixed texts are not offered.
    QTest::keyClick(widget->CriterionBox(), Qt::Key_Down);
    ASSERT_EQ(widget->CriterionBox()->currentText(), QStringLiteral("ONIOM"));
    EXPECT_EQ(widget->DescriptorList()->count(), 0);
    widget->SetMolecule(&molecule);
    // Seven texts for a molecule of just two nitrogen atoms: this criterion's offer does not grow
    // out of the atoms, yet it needs a molecule to appear.
    EXPECT_EQ(widget->DescriptorList()->count(), 7);
}

TEST_F(AtomFilterWidgetTest, HelpShowsItsPage)
{
    Click(widget->findChild<QPushButton*>(QStringLiteral("help_button")));
    // Checks which page was asked for, not what the help dialog displays.
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/atomsublistfilters"));
}

TEST(AtomListEditorFilters, RowsEntryOpensTheWindowAndOkSetsTheSublist)
{
    CMolecule molecule;
    Fill(molecule, { 6, 8, 6 });
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    // The caption is only the leading part. The editor adds "Atom List Editor" and hands the
    // result to the filter window, which adds its own ending, as the title checked below shows.
    editor.setCaption(QStringLiteral("water - "));
    editor.SetMolecule(&molecule);
    QAction* entry = CAtomListEditor::MenuItem(editor.RowsMenu(), CAtomListEditor::SublistFiltersItem);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    // The window is found as a child of the editor, yet isWindow() below confirms that it is a
    // top-level window and not embedded in it.
    auto* window = editor.findChild<CAtomFilterWidget*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("water - Atom List Editor - Sublist Filters"));

    // This test does not use the fixture, so its click helpers are not available and the clicks
    // are written out.
    QTest::mouseClick(window->NewFilterButton(), Qt::LeftButton);
    QListWidget* list = window->DescriptorList();
    const QList<QListWidgetItem*> carbon = list->findItems(QStringLiteral("Element:  C"), Qt::MatchExactly);
    ASSERT_EQ(carbon.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(carbon[0]).center());
    QTest::mouseClick(window->AddButton(), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("okay_button")), Qt::LeftButton);

    EXPECT_FALSE(window->isVisible());
    // Ok has reached the editor: its own line now shows the active filter, and the sublist entry
    // of the Rows menu can be used.
    EXPECT_EQ(editor.FilterLine()->text(), QStringLiteral("Active Sublist Filters:  Filter 1"));
    EXPECT_TRUE(CAtomListEditor::MenuItem(editor.RowsMenu(), CAtomListEditor::SublistItem)->isEnabled());
    // Only the carbon rows show; the add row stays.
    TTable* table = editor.Table();
    // Rows 0 and 2 are the carbons, row 1 the oxygen, and row 3, after the three atoms, is the add
    // row.
    EXPECT_FALSE(table->isRowHidden(0));
    EXPECT_TRUE(table->isRowHidden(1));
    EXPECT_FALSE(table->isRowHidden(2));
    EXPECT_FALSE(table->isRowHidden(3));

    // Opened again, the same window shows the editor's filters; a new molecule follows it.
    entry->trigger();
    // Still a single child window after the second trigger, so the entry reuses the first one
    // rather than making another.
    EXPECT_EQ(editor.findChildren<CAtomFilterWidget*>().size(), 1);
    EXPECT_EQ(DescriptorRows(window->FilterList(), 0), (QStringList{ "Element:  C" }));
    // Declared after the editor and so destroyed before it: at the end of the test the editor's
    // current molecule goes first.
    CMolecule other;
    Fill(other, { 1 });
    editor.SetMolecule(&other);
    EXPECT_EQ(ListTexts(window->DescriptorList()), (QStringList{ "Element:  H" }));
}

} // namespace
