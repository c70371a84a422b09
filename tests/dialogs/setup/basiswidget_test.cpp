// The basis-set chooser as a user works it: picking base sets and parts with
// the keyboard, typing custom names, and sharing the custom list between
// choosers. Boxes are answered through the hook.

#include "dialogs/setup/basiswidget.h"
#include "keyinput.h"
#include "testsupport.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/listbox.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedModalAnswers;

// Two choosers in one window, both fed by the process-wide custom list that SetUp fills with two
// names. Tests drive m_first and look at m_second where a change has to travel between choosers.
class BasisWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GlobalPersistentData()->SetCustomBasis({QStringLiteral("def2-TZVP"), QStringLiteral("mine")}, false);
        auto* column = new QVBoxLayout(&m_window);
        m_first = new CBasisWidget(&m_window, "basis_widget");
        m_second = new CBasisWidget(&m_window, "basis_widget");
        column->addWidget(m_first);
        column->addWidget(m_second);
        m_window.show();
        m_window.activateWindow();
        // Key events need an active window with focus. A failed ASSERT in SetUp also keeps the
        // test body from running, so no test types into an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // The list outlives the fixture, so it is emptied here to keep these names out of other tests.
    void TearDown() override { GlobalPersistentData()->SetCustomBasis({}, false); }

    static TComboBox* Combo(CBasisWidget* chooser, const char* name)
    {
        return chooser->findChild<TComboBox*>(QLatin1String(name));
    }

    // Moves the combo box to the item with the arrow keys, as a user would.
    static void Pick(CBasisWidget* chooser, const char* name, int index)
    {
        testsupport::ChooseByKeys(Combo(chooser, name), index);
    }

    // Names come back in the order of the array below, not in layout order, so expected lists must
    // follow it, for example "diffuse" before "polarization_frame". isVisible() also needs visible
    // parents, which is why SetUp shows the window first. A part that cannot be found counts as
    // hidden.
    static QStringList ShownParts(CBasisWidget* chooser)
    {
        QStringList shown;
        for (const char* name : {"aug", "diffuse", "star", "polarization_frame", "custom_basis"}) {
            auto* part = chooser->findChild<QWidget*>(QLatin1String(name));
            if (part && part->isVisible())
                shown << QLatin1String(name);
        }
        return shown;
    }

    // The choosers are children of this window and are deleted with it. That happens after
    // TearDown, so they still exist when the custom list is cleared.
    QWidget m_window;
    CBasisWidget* m_first = nullptr;
    CBasisWidget* m_second = nullptr;
};

TEST_F(BasisWidgetTest, NewChooserShowsTheStartingBasis)
{
    EXPECT_EQ(Combo(m_first, "base")->currentText(), QStringLiteral("3-21G"));
    EXPECT_EQ(ShownParts(m_first), (QStringList{QStringLiteral("diffuse"), QStringLiteral("star")}));
    EXPECT_EQ(Combo(m_first, "star")->currentText(), QString());
    EXPECT_EQ(Combo(m_first, "diffuse")->currentText(), QString());
    EXPECT_FALSE(m_first->findChild<QFrame*>(QStringLiteral("auxillary_frame"))->isVisible());
    EXPECT_EQ(Combo(m_first, "base")->maxVisibleItems(), 16);
    // Ten items match the fitting set indexes 0 to 9. The list is filled even though the auxiliary
    // frame starts hidden.
    EXPECT_EQ(Combo(m_first, "auxbasis")->count(), 10);
}

// base is the row to pick in the base list, name the label expected there, and shown the visible
// parts in the order ShownParts() reports them.
struct PartsCase
{
    int base;
    const char* name;
    QStringList shown;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface instead of TestWithParam.
class BasisPartsTest : public BasisWidgetTest, public ::testing::WithParamInterface<PartsCase>
{
};

TEST_P(BasisPartsTest, BaseSetShowsOnlyThePartsItTakes)
{
    const PartsCase& c = GetParam();
    QSignalSpy changed(m_first, &CBasisWidget::basis_changed);
    Pick(m_first, "base", c.base);
    EXPECT_EQ(Combo(m_first, "base")->currentText(), QLatin1String(c.name));
    EXPECT_EQ(ShownParts(m_first), c.shown);
    // The arrow keys may pass over other base sets on the way to the wanted one, so the number of
    // signals is not fixed. One is the least that a change must give.
    EXPECT_GE(changed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    BaseSets, BasisPartsTest,
    ::testing::Values(PartsCase{0, "STO-3G", {"star"}},
                      PartsCase{2, "6-31G", {"diffuse", "polarization_frame"}},
                      PartsCase{3, "6-311G", {"diffuse", "polarization_frame"}}, PartsCase{5, "cc-pVTZ", {"aug"}},
                      PartsCase{7, "LanL2DZ", {}}, PartsCase{14, "GENECP", {}},
                      PartsCase{15, "Custom...", {"custom_basis"}}));

TEST_F(BasisWidgetTest, PolarizationFrameReadsAsParenthesesAroundTwoLists)
{
    Pick(m_first, "base", 2);
    QStringList texts;
    auto* frame = m_first->findChild<QFrame*>(QStringLiteral("polarization_frame"));
    // Labels are recorded by their text and other widgets by object name, in layout order. The
    // loop relies on the frame's layout holding widgets: a spacer item would give a null widget().
    for (int i = 0; i < frame->layout()->count(); ++i) {
        QWidget* part = frame->layout()->itemAt(i)->widget();
        if (auto* label = qobject_cast<QLabel*>(part))
            texts << label->text();
        else
            texts << part->objectName();
    }
    EXPECT_EQ(texts, (QStringList{"(", "heavy", ",", "lite", ")"}));
}

TEST_F(BasisWidgetTest, SmallBaseSetsDropTheirDoubleParts)
{
    // "**" on 3-21G, then STO-3G cannot take it.
    Pick(m_first, "star", 2);
    // Without this check the test could pass for the wrong reason: had "**" not been picked, index
    // 0 would be found below anyway.
    ASSERT_EQ(Combo(m_first, "star")->currentText(), QStringLiteral("**"));
    Pick(m_first, "base", 0);
    // Changing the base must both reset the choice to the empty item and block item 2. Item 1, the
    // single star, stays available.
    EXPECT_EQ(Combo(m_first, "star")->currentIndex(), 0);
    EXPECT_FALSE(Combo(m_first, "star")->isSelectable(2));
    EXPECT_TRUE(Combo(m_first, "star")->isSelectable(1));

    // "++" on 6-31G, then 3-21G cannot take it; "**" is back.
    Pick(m_first, "base", 2);
    Pick(m_first, "diffuse", 2);
    ASSERT_EQ(Combo(m_first, "diffuse")->currentText(), QStringLiteral("++"));
    Pick(m_first, "base", 1);
    // Base 1 is 3-21G. It refuses "++" as STO-3G refuses "**", but it does take "**", so the star
    // list must open item 2 again after having blocked it.
    EXPECT_EQ(Combo(m_first, "diffuse")->currentIndex(), 0);
    EXPECT_FALSE(Combo(m_first, "diffuse")->isSelectable(2));
    EXPECT_TRUE(Combo(m_first, "star")->isSelectable(2));
}

TEST_F(BasisWidgetTest, DataComesBackAsItWasSet)
{
    CBasisData cases[3];
    cases[0].m_baseSet = 2;
    cases[0].m_diffuse = 2;
    cases[0].m_heavyPolarization = 5;
    cases[0].m_lightPolarization = 3;
    cases[0].m_fittingSet = 4;
    cases[1].m_baseSet = CBasisData::CustomBase;
    cases[1].m_customBasis = QStringLiteral("mine");
    cases[1].m_augment = 1;  // kept though a custom base does not show it
    cases[2].m_baseSet = CBasisData::UnsetBase;
    // The cases run one after another on the same chooser, so anything left over from an earlier
    // basis would show up as a difference in Data().
    for (const CBasisData& data : cases) {
        QSignalSpy changed(m_first, &CBasisWidget::basis_changed);
        m_first->SetData(data);
        // The spy is new in each round. SetData() touches several lists but must report them as a
        // single change.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(m_first->Data().IsEqual(data)) << data.m_baseSet;
    }
    // The last case was the unset base: no row is selected, and no part is shown.
    EXPECT_EQ(Combo(m_first, "base")->currentIndex(), -1);
    EXPECT_TRUE(ShownParts(m_first).isEmpty());
}

// Positions that a list lacks (a damaged store) must not leave the previous
// basis's choice on screen, where Data() would take it for the new one.
TEST_F(BasisWidgetTest, DataAListCannotShowFallsBackToTheEmptyItem)
{
    // Every part gets a nonzero position first, so a 0 read back later proves that the list was
    // really reset.
    CBasisData earlier;
    earlier.m_baseSet = 2;
    earlier.m_star = 1;
    earlier.m_diffuse = 1;
    earlier.m_heavyPolarization = 2;
    earlier.m_lightPolarization = 2;
    earlier.m_augment = 1;
    earlier.m_fittingSet = 3;
    m_first->SetData(earlier);

    CBasisData damaged;
    // The base stays valid and the parts are what is out of range. Both directions are covered: -1
    // and -4 lie below the first item, while fitting set 10 is one past the last of the ten.
    damaged.m_baseSet = 2;
    damaged.m_star = 7;
    damaged.m_diffuse = -1;
    damaged.m_heavyPolarization = 9;
    damaged.m_lightPolarization = -4;
    damaged.m_augment = 2;
    damaged.m_fittingSet = 10;
    m_first->SetData(damaged);
    const CBasisData& shown = m_first->Data();
    EXPECT_EQ(shown.m_star, 0);
    EXPECT_EQ(shown.m_diffuse, 0);
    EXPECT_EQ(shown.m_heavyPolarization, 0);
    EXPECT_EQ(shown.m_lightPolarization, 0);
    EXPECT_EQ(shown.m_augment, 0);
    EXPECT_EQ(shown.m_fittingSet, 0);
}

TEST_F(BasisWidgetTest, DisablingGreysTheListsButNotTheLabel)
{
    m_first->setEnabled(false);
    // The names include lists that the starting basis hides, since isEnabled() does not depend on
    // being visible.
    for (const char* name : {"aug", "base", "diffuse", "star", "heavy", "lite", "custom_basis", "auxbasis"})
        EXPECT_FALSE(Combo(m_first, name)->isEnabled()) << name;
    // Plain QWidget::setEnabled(false) on the chooser would disable its child label as well, so
    // the state has to be passed to the lists one by one.
    EXPECT_TRUE(m_first->findChild<QLabel*>(QStringLiteral("basis_label"))->isEnabled());
    m_first->setEnabled(true);
    EXPECT_TRUE(Combo(m_first, "base")->isEnabled());
}

TEST_F(BasisWidgetTest, TypedCustomNameReachesEveryChooser)
{
    // Picking the custom base brings up the custom name box, which has to be visible before its
    // editor can take the focus.
    Pick(m_first, "base", CBasisData::CustomBase);
    RInputField* editor = Combo(m_first, "custom_basis")->editor();
    editor->setFocus();
    // With the old text selected, the first typed key replaces it instead of adding to it.
    editor->selectAll();
    // "." and "=" are not part of a custom name.
    QTest::keyClicks(editor, QStringLiteral("my.basis=1 (d,p)"));
    EXPECT_EQ(editor->text(), QStringLiteral("mybasis1 (d,p)"));
    // Return is what commits the typed name to the shared list. The events are then processed so
    // that any queued updates have run before the lists are compared.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    const QStringList expected{QStringLiteral("def2-TZVP"), QStringLiteral("mine"), QStringLiteral("mybasis1 (d,p)")};
    EXPECT_EQ(GlobalPersistentData()->GetCustomBasis(false), expected);
    EXPECT_EQ(Combo(m_second, "custom_basis")->stringList(), expected);
    EXPECT_EQ(m_first->Data().m_customBasis, QStringLiteral("mybasis1 (d,p)"));
}

TEST_F(BasisWidgetTest, RemovedCustomBasisIsReportedOnce)
{
    CBasisData mine;
    mine.m_baseSet = CBasisData::CustomBase;
    mine.m_customBasis = QStringLiteral("mine");
    m_first->SetData(mine);
    // Both choosers show "mine" when it is deleted, so two of them lose their basis and yet one
    // box must appear.
    m_second->SetData(mine);
    auto* third = new CBasisWidget(&m_window, "basis_widget");

    // The hook has to be in place before the deletion, as the box comes up while events are
    // handled.
    ScopedModalAnswers answers;
    // The third chooser deletes the entry from its popup.
    TComboBox* custom = Combo(third, "custom_basis");
    // Row 2 is "mine", the second listed name, as the lists compared below show: "def2-TZVP" is
    // what remains.
    custom->listBox()->setCurrentIndex(custom->model()->index(2, 0));
    custom->deleteCurrentItem();
    QApplication::processEvents();

    // An ASSERT, because the next lines index the first entry.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Custom Basis Deleted"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Custom basis is no longer available"));
    // The notice flag is down again once the box has been shown.
    EXPECT_FALSE(GlobalPersistentData()->CustomBasisNotice());
    for (CBasisWidget* chooser : {m_first, m_second})
        EXPECT_EQ(Combo(chooser, "custom_basis")->stringList(), QStringList{QStringLiteral("def2-TZVP")});

    // A later change that takes nothing shown away says nothing.
    GlobalPersistentData()->SetCustomBasis({QStringLiteral("def2-TZVP"), QStringLiteral("other")}, false);
    EXPECT_EQ(answers.Asked().size(), 1u);
}

TEST_F(BasisWidgetTest, UnlistedCustomNameSurvivesAChangeOfTheList)
{
    // A description may name a custom basis that the shared list lacks.
    CBasisData loaded;
    loaded.m_baseSet = CBasisData::CustomBase;
    loaded.m_customBasis = QStringLiteral("from-file (d)");
    m_first->SetData(loaded);

    ScopedModalAnswers answers;
    // The other chooser adds a name of its own.
    Pick(m_second, "base", CBasisData::CustomBase);
    RInputField* editor = Combo(m_second, "custom_basis")->editor();
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("added"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();

    // The new name arrives at the end of the list, but the loaded name is not merged into it. The
    // chooser keeps that name as its own data.
    EXPECT_EQ(Combo(m_first, "custom_basis")->stringList(),
              (QStringList{QStringLiteral("def2-TZVP"), QStringLiteral("mine"), QStringLiteral("added")}));
    EXPECT_EQ(m_first->Data().m_customBasis, QStringLiteral("from-file (d)"));
    // Nothing was deleted, so nothing is reported.
    EXPECT_TRUE(answers.Asked().empty());
}

} // namespace
