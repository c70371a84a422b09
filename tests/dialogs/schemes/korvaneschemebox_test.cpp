// The scheme box and menu: their entries and ids, which entry they mark for
// the molecule's setup, and what choosing an entry reports.

#include "dialogs/schemes/korvaneschemebox.h"

#include "dialogs/schemes/korvaneschememenu.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/listbox.h"

#include <QAction>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One entry of the box or the menu, reduced to what the tests compare. Both widgets share the
// form, so the menu's expected list can be made from the box's by changing only the texts with a
// mnemonic.
struct SchemeBoxEntry
{
    int id;
    QString text;
    bool shown;
    bool operator==(const SchemeBoxEntry& o) const { return id == o.id && text == o.text && shown == o.shown; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failed comparison would print raw bytes.
void PrintTo(const SchemeBoxEntry& e, std::ostream* os)
{
    *os << e.id << " \"" << e.text.toStdString() << "\"" << (e.shown ? "" : " hidden");
}

// A molecule of its own as the active one, over an empty settings store.
class KorvaneSchemeBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any filling, because LoadSchemes(nullptr) and the menu's refill take the
        // setup from the active molecule.
        GlobalViewCtrl()->SetActiveMolecule(&m_molecule);
        m_menu = new CKorvaneSchemeMenu(&m_parent);
        // The box must be visible for its popup to be placed and clicked.
        m_box.show();
    }
    void TearDown() override
    {
        // The molecule is a member and dies after TearDown(), so the global view control must let
        // go of it here.
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        // The scheme lists are global too; emptied here, they do not reach the next test.
        GlobalPersistentData()->SetDuvarSchemes({}, {}, {}, {}, {}, {}, true);
    }

    CDuvarDialogData* Job() const { return m_molecule.GetDuvarDialogData(); }
    void SetRoute(const char* route) const
    {
        Job()->LoadFromInput(nullptr, route, nullptr, nullptr, nullptr, false, true, true);
    }
    // Stored schemes with the molecule's Link 0 text (so store them after
    // the job is set) and no title: their routes alone decide whether they
    // match the molecule.
    void Store(const QStringList& names, const QStringList& routes, QStringList lastUsed = {}) const
    {
        // Pads the days of last use with empty texts up to the number of names, so the parallel
        // lists have equal lengths. With the default argument no scheme has a last use.
        while (lastUsed.size() < names.size())
            lastUsed << QString();
        const QString link0 = Job()->Link0String(true, false);
        QStringList link0s;
        QStringList blanks;
        for (int i = 0; i < names.size(); ++i) {
            link0s << link0;
            blanks << QString();
        }
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(GlobalPersistentData()->SetDuvarSchemes(names, routes, link0s, blanks, blanks, lastUsed, true));
    }

    QVector<SchemeBoxEntry> BoxEntries() const
    {
        QVector<SchemeBoxEntry> entries;
        // Walks all rows, hidden ones included: a scheme that is not among the last used keeps its
        // row and id and is only made invisible.
        for (int i = 0; i < m_box.count(); ++i)
            entries.append({ m_box.itemId(i), m_box.itemText(i), m_box.listBox()->isItemVisible(i) });
        return entries;
    }
    QVector<SchemeBoxEntry> MenuEntries() const
    {
        QVector<SchemeBoxEntry> entries;
        // An action carries its id in data(), since its position stops matching the id once an
        // empty group is left out.
        for (QAction* entry : m_menu->actions())
            entries.append({ entry->data().toInt(), entry->text(), entry->isVisible() });
        return entries;
    }
    // Returns each checked entry and not just the first, so a mark left over from an earlier fill
    // shows up as a second id.
    QList<int> CheckedMenuIds() const
    {
        QList<int> ids;
        for (QAction* entry : m_menu->actions())
            if (entry->isChecked())
                ids << entry->data().toInt();
        return ids;
    }
    // Opens the menu as a user does, which refills it.
    void PopUpMenu() const { m_menu->popup(QPoint(0, 0)); }
    // A real mouse click at the place of the entry. The menu must be open, so call PopUpMenu()
    // first.
    void ChooseInMenu(int id) const
    {
        QAction* entry = m_menu->EntryById(id);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(m_menu, Qt::LeftButton, {}, m_menu->actionGeometry(entry).center());
    }
    // Opens the popup itself and clicks the row with this id, which must be a shown one. An id the
    // box does not list gives index -1, hence an invalid row, and stops at the assertion.
    void ChooseInBox(int id)
    {
        m_box.showPopup();
        QAbstractItemView* view = m_box.view();
        const QModelIndex row = view->model()->index(m_box.indexOfId(id), 0);
        ASSERT_TRUE(row.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    CMolecule m_molecule;
    CKorvaneSchemeBox m_box{ nullptr };
    QMenu m_parent;
    CKorvaneSchemeMenu* m_menu = nullptr;
};

struct SchemeBoxMarkCase
{
    const char* route; // null: the molecule's setup is the default one
    // The entry expected to be marked: 1 when the setup equals the defaults, 0 when nothing listed
    // describes it.
    int id;
};

class KorvaneSchemeBoxMark : public KorvaneSchemeBoxTest, public ::testing::WithParamInterface<SchemeBoxMarkCase>
{
};

TEST_P(KorvaneSchemeBoxMark, WithoutStoredSchemesTheSetupIsTheDefaultOrUnnamed)
{
    if (GetParam().route)
        SetRoute(GetParam().route);
    const int id = GetParam().id;

    // Null stands for the setup of the active molecule, here the fixture's.
    m_box.LoadSchemes(nullptr);
    EXPECT_EQ(BoxEntries(), (QVector<SchemeBoxEntry>{ { 0, QStringLiteral("(Unnamed Scheme)"), true },
                                                      { 1, QStringLiteral("(Default Scheme)"), true },
                                                      { 2, QStringLiteral("(More Schemes...)"), true } }));
    EXPECT_EQ(m_box.CurrentId(), id);
    // The id the box reports and the row it displays are checked separately, so they cannot drift
    // apart.
    EXPECT_EQ(m_box.itemId(m_box.currentIndex()), id);
    // The unnamed entry only describes the present setup. When another entry is marked, it must
    // not be open to choice.
    EXPECT_EQ(m_box.isSelectable(m_box.indexOfId(0)), id == 0);

    PopUpMenu();
    EXPECT_EQ(MenuEntries(), (QVector<SchemeBoxEntry>{ { 0, QStringLiteral("(&Unnamed Scheme)"), true },
                                                       { 1, QStringLiteral("(&Default Scheme)"), true },
                                                       { 2, QStringLiteral("(&More Schemes...)"), true } }));
    EXPECT_EQ(m_menu->CheckedId(), id);
    EXPECT_EQ(CheckedMenuIds(), QList<int>{ id });
    EXPECT_EQ(m_menu->EntryById(0)->isEnabled(), id == 0);
    // Closes the popup, which would otherwise stay open and keep grabbing the mouse.
    m_menu->hide();
}

INSTANTIATE_TEST_SUITE_P(Setups, KorvaneSchemeBoxMark,
                         ::testing::Values(SchemeBoxMarkCase{ nullptr, 1 },
                                           SchemeBoxMarkCase{ "#p freq b3lyp/6-31g(d)", 0 }));

TEST_F(KorvaneSchemeBoxTest, OnlyTheSevenLastUsedShowAndNoIdShifts)
{
    // Stored position 3 keeps an empty group; the days of last use make
    // positions 2, 7 and 5 (ids 4, 9, 7) the three least recently used.
    const QStringList names{ QStringLiteral("Main_/_Opt"), QStringLiteral("Solvent_/_Opt"), QStringLiteral("S2"),
                             QStringLiteral("G_/_(Empty)"), QStringLiteral("S4"), QStringLiteral("S5"),
                             QStringLiteral("S6"), QStringLiteral("S7"), QStringLiteral("S8"), QStringLiteral("S9"),
                             QStringLiteral("S10") };
    // Days after the base date by stored position, -1 for no date. In falling order, 9, 8, 7, 6,
    // 5, 4 and 3 belong to positions 1, 6, 4, 8, 0, 9 and 10, which are shown; 2, 1 and 0 are left
    // over for positions 5, 7 and 2.
    const int days[] = { 5, 9, 0, -1, 7, 2, 8, 1, 6, 4, 3 };
    const QDateTime base(QDate(2026, 1, 1), QTime(12, 0));
    QStringList routes;
    QStringList lastUsed;
    for (int day : days) {
        routes << QStringLiteral("#p opt hf/sto-3g");
        lastUsed << (day < 0 ? QString() : base.addDays(day).toString());
    }
    Store(names, routes, lastUsed);

    // The id is the stored position plus 2, so position 10 has id 12 and the closing entry 2 + 11
    // = 13. Id 5, the empty group at position 3, is missing but not reused. The group "Main" is
    // dropped from the text, while any other group stands before a slash.
    const QVector<SchemeBoxEntry> expected{
        { 0, QStringLiteral("(Unnamed Scheme)"), true }, { 1, QStringLiteral("(Default Scheme)"), true },
        { 2, QStringLiteral("Opt"), true },              { 3, QStringLiteral("Solvent/Opt"), true },
        { 4, QStringLiteral("S2"), false },              { 6, QStringLiteral("S4"), true },
        { 7, QStringLiteral("S5"), false },              { 8, QStringLiteral("S6"), true },
        { 9, QStringLiteral("S7"), false },              { 10, QStringLiteral("S8"), true },
        { 11, QStringLiteral("S9"), true },              { 12, QStringLiteral("S10"), true },
        { 13, QStringLiteral("(More Schemes...)"), true }
    };
    m_box.LoadSchemes(nullptr);
    EXPECT_EQ(BoxEntries(), expected);
    m_box.showPopup();
    // Row hiding belongs to QListView, not to the general item view that view() returns, hence the
    // cast.
    auto* popup = qobject_cast<QListView*>(m_box.view());
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < m_box.count(); ++i)
        EXPECT_EQ(popup->isRowHidden(i), !expected.at(i).shown) << i;
    m_box.hidePopup();

    PopUpMenu();
    // The menu differs from the box only in the mnemonics of its three fixed entries; ids, order
    // and visibility are the same.
    QVector<SchemeBoxEntry> menuExpected = expected;
    menuExpected.first().text = QStringLiteral("(&Unnamed Scheme)");
    menuExpected[1].text = QStringLiteral("(&Default Scheme)");
    menuExpected.last().text = QStringLiteral("(&More Schemes...)");
    EXPECT_EQ(MenuEntries(), menuExpected);
    m_menu->hide();
}

TEST_F(KorvaneSchemeBoxTest, MoreSchemesIsReportedButNeverRestedOn)
{
    Store({ QStringLiteral("Opt"), QStringLiteral("Freq") },
          { QStringLiteral("#p opt hf/sto-3g"), QStringLiteral("#p freq hf/sto-3g") });
    // Two stored schemes take the ids 2 and 3, so the closing entry gets 4.
    const int more = 4;
    m_box.LoadSchemes(nullptr);
    ASSERT_EQ(m_box.CurrentId(), 1);
    QSignalSpy boxChoices(&m_box, &CKorvaneSchemeBox::ActivatedByIDSignal);
    ChooseInBox(more);
    // The entry opens something else and is no scheme, so the box must return to what it showed
    // before, while the choice is still reported.
    EXPECT_EQ(m_box.currentText(), QStringLiteral("(Default Scheme)"));
    EXPECT_EQ(m_box.CurrentId(), 1);
    ChooseInBox(3);
    EXPECT_EQ(m_box.currentText(), QStringLiteral("Freq"));
    EXPECT_EQ(m_box.CurrentId(), 3);
    // One signal for each choice, in order: going back to the default entry must not send a
    // further one.
    ASSERT_EQ(boxChoices.size(), 2);
    EXPECT_EQ(boxChoices.at(0).at(0).toInt(), more);
    EXPECT_EQ(boxChoices.at(1).at(0).toInt(), 3);

    QSignalSpy menuChoices(m_menu, &CKorvaneSchemeMenu::ActivatedByIDSignal);
    PopUpMenu();
    ChooseInMenu(more);
    // Still the default entry, although "Freq" was chosen in the box: a choice is only reported,
    // and with nobody here to apply it the molecule's setup has not changed.
    EXPECT_EQ(m_menu->CheckedId(), 1);
    EXPECT_EQ(CheckedMenuIds(), QList<int>{ 1 });
    ASSERT_EQ(menuChoices.size(), 1);
    EXPECT_EQ(menuChoices.at(0).at(0).toInt(), more);
}

struct SchemeBoxTieCase
{
    // Counted like the entry ids, so 3 names scheme B; -1 means that no scheme was applied.
    int schemeIndex;
    int previousId; // the entry shown before the refill, -1 none
    int id;
};

class KorvaneSchemeBoxTie : public KorvaneSchemeBoxTest, public ::testing::WithParamInterface<SchemeBoxTieCase>
{
};

// Stored schemes A (id 2) and B (id 3) have the molecule's setup, C (id 4)
// another.
TEST_P(KorvaneSchemeBoxTie, OfEqualSchemesTheAppliedThenTheShownThenTheFirstIsShown)
{
    SetRoute("#p opt hf/sto-3g");
    Store({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") },
          { QStringLiteral("#p opt hf/sto-3g"), QStringLiteral("#p opt  HF/STO-3G"),
            QStringLiteral("#p freq hf/sto-3g") });
    // This first fill only provides the rows, so that an entry can be made the shown one before
    // the fill under test.
    m_box.LoadSchemes(Job());
    if (GetParam().previousId < 0)
        m_box.clear();
    else
        m_box.SetCurrentId(GetParam().previousId);
    // Set after the first fill, so that only the second one can make use of it.
    Job()->SetSchemeIndex(GetParam().schemeIndex);
    m_box.LoadSchemes(Job());
    EXPECT_EQ(m_box.CurrentId(), GetParam().id);
    EXPECT_EQ(m_box.itemId(m_box.currentIndex()), GetParam().id);
}

// An applied B (3) wins over a shown A, and without an applied scheme a shown B stays. With
// neither, the first match A (2) is taken. An applied id whose entry does not have the setup is
// passed over: 4 is C, 1 the default entry and 5 the closing entry.
INSTANTIATE_TEST_SUITE_P(Ties, KorvaneSchemeBoxTie,
                         ::testing::Values(SchemeBoxTieCase{ 3, 2, 3 }, SchemeBoxTieCase{ -1, 3, 3 },
                                           SchemeBoxTieCase{ -1, -1, 2 }, SchemeBoxTieCase{ 4, 3, 3 },
                                           SchemeBoxTieCase{ 1, -1, 2 }, SchemeBoxTieCase{ 5, -1, 2 }));

TEST_F(KorvaneSchemeBoxTest, AnEmptyGroupNeverStandsForTheSetup)
{
    // The empty group's entry has empty texts, the setup of an empty route:
    // even remembered as the applied scheme it is not what the box shows.
    Job()->LoadFromInput(nullptr, "", nullptr, nullptr, nullptr, false, true, true);
    Store({ QStringLiteral("G_/_(Empty)") }, { QString() });
    Job()->SetSchemeIndex(2);
    // Makes sure that the stored record really equals the setup, so only its being an empty group
    // can keep it out of the box.
    ASSERT_TRUE(GlobalPersistentData()->GetDuvarSchemes(false).at(0)->DialogData().IsEqual(*Job()));
    m_box.LoadSchemes(nullptr);
    EXPECT_EQ(m_box.indexOfId(2), -1);
    EXPECT_NE(m_box.CurrentId(), 2);
    // Something must still be shown, be it the unnamed or the default entry.
    EXPECT_FALSE(m_box.currentText().isEmpty());
}

TEST_F(KorvaneSchemeBoxTest, WithoutAnActiveMoleculeBothStayEmpty)
{
    // Both are filled first, so that the emptiness below comes from losing the molecule and not
    // from never having been filled.
    m_box.LoadSchemes(nullptr);
    PopUpMenu();
    m_menu->hide();
    ASSERT_GT(m_box.count(), 0);
    GlobalViewCtrl()->SetActiveMolecule(nullptr);
    m_box.LoadSchemes(nullptr);
    EXPECT_EQ(m_box.count(), 0);
    // Calls the refill directly, without opening a menu that has nothing to show.
    m_menu->LoadSlot();
    EXPECT_TRUE(m_menu->actions().isEmpty());
}

} // namespace
