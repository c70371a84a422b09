// Calculation scheme records: the names users see, and the setup each record
// derives from its texts, which is what records are compared by.

#include "dialogs/schemes/scheme.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A name as stored, with "_/_" between its parts, and the form shown to users.
struct SchemeDisplayCase
{
    const char* stored;
    const char* shown;
};

class SchemeDisplayName : public ::testing::TestWithParam<SchemeDisplayCase>
{
};

TEST_P(SchemeDisplayName, GroupsShowWithASlashAndMainAndEmptyGroupsDoNot)
{
    // The other texts stay empty, since the shown name depends on the name alone.
    // DisplayName(true) is expected to return the stored form untouched.
    const CScheme scheme(QString::fromUtf8(GetParam().stored), QString(), QString(), QString());
    EXPECT_EQ(scheme.DisplayName(false), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(scheme.DisplayName(true), QString::fromUtf8(GetParam().stored));
}

// "A_/_B_/_C" shows that each separator is replaced, not just the first. "(Empty)" marks a group
// without schemes, so nothing is shown for it, not even the group's name.
INSTANTIATE_TEST_SUITE_P(Names, SchemeDisplayName,
                         ::testing::Values(SchemeDisplayCase{ "Main_/_Opt", "Opt" },
                                           SchemeDisplayCase{ "Opt", "Opt" },
                                           SchemeDisplayCase{ "Solvent_/_Opt", "Solvent/Opt" },
                                           SchemeDisplayCase{ "Solvent_/_(Empty)", "" },
                                           SchemeDisplayCase{ "A_/_B_/_C", "A/B/C" },
                                           // Only the group Main is left out, not a group that
                                           // begins like it.
                                           SchemeDisplayCase{ "Mainly_/_Opt", "Mainly/Opt" }));

// Records built here differ in nothing but their route, so an inequality between two of them comes
// from the route.
CKorvaneScheme SchemeRecordOpt(const QString& route)
{
    return CKorvaneScheme(QStringLiteral("Main_/_Opt"), route, QStringLiteral("%chk=water.chk"),
                          QStringLiteral("Water"), QStringLiteral("C H O 0\n"), QString());
}

TEST(KorvaneScheme, RecordsAreEqualWhenTheirTextsDescribeTheSameSetup)
{
    // svwn and lsda are two spellings that lead to the same setup, so the records count as equal
    // although their route texts differ.
    const CKorvaneScheme written = SchemeRecordOpt(QStringLiteral("#p opt svwn/6-31g(d)"));
    const CKorvaneScheme canonical = SchemeRecordOpt(QStringLiteral("#p opt lsda/6-31g(d)"));
    EXPECT_TRUE(written == canonical);
    EXPECT_FALSE(written != canonical);
    EXPECT_TRUE(written.DialogData().IsEqual(canonical.DialogData()));

    EXPECT_TRUE(written != SchemeRecordOpt(QStringLiteral("#p freq svwn/6-31g(d)")));
    // The name is compared besides the setup: the renamed copy is unequal although its setup still
    // equals the original's.
    CKorvaneScheme renamed = canonical;
    renamed.SetName(QStringLiteral("Main_/_Opt2"));
    EXPECT_TRUE(written != renamed);
    // A copy derives its own setup from the texts.
    EXPECT_TRUE(renamed.DialogData().IsEqual(canonical.DialogData()));
    // Equal content at different addresses: copies do not share a setup, so a change to one leaves
    // the other alone.
    EXPECT_NE(&renamed.DialogData(), &canonical.DialogData());
}

// The flag says whether the change is expected to throw the derived setup away and build it again
// from the texts.
struct SchemeSetterCase
{
    const char* name;
    std::function<void(CKorvaneScheme&)> change;
    bool derives;
};

class KorvaneSchemeSetters : public ::testing::TestWithParam<SchemeSetterCase>
{
};

// A mark put into the derived setup survives exactly the changes that do not
// derive it anew.
TEST_P(KorvaneSchemeSetters, OnlyTextsThatFeedTheSetupDeriveItAgain)
{
    CKorvaneScheme scheme = SchemeRecordOpt(QStringLiteral("#p opt hf/sto-3g"));
    // Written past the setters, straight into the derived setup. The stored title stays "Water",
    // so deriving again overwrites the mark.
    scheme.DialogData().m_title = QStringLiteral("mark");
    GetParam().change(scheme);
    // Compares two truth values: the mark must be there exactly when the case expects no new
    // derivation.
    EXPECT_EQ(scheme.DialogData().m_title == QLatin1String("mark"), !GetParam().derives);
}

// The same route as the scheme under test, so the Assignment case assigns equal texts and shows
// that assigning derives again even then.
const QString SchemeSetterRoute = QStringLiteral("#p opt hf/sto-3g");

// The last use is treated in two ways: SetLastUsed() keeps the setup, while SetTexts() derives
// again as soon as one of its texts differs, the last use included.
INSTANTIATE_TEST_SUITE_P(
    Setters, KorvaneSchemeSetters,
    ::testing::Values(
        SchemeSetterCase{ "SameTexts",
                          [](CKorvaneScheme& s) {
                              // Hands the scheme its own texts back; with nothing changed the
                              // setup is kept.
                              s.SetTexts(s.Name(), s.Route(), s.Link0(), s.Title(), s.AdditionalInput(),
                                         s.LastUsed());
                          },
                          false },
        SchemeSetterCase{ "OtherLastUse",
                          [](CKorvaneScheme& s) {
                              s.SetTexts(s.Name(), s.Route(), s.Link0(), s.Title(), s.AdditionalInput(),
                                         QStringLiteral("Fri Dec 18 10:00:00 2026"));
                          },
                          true },
        SchemeSetterCase{ "Name", [](CKorvaneScheme& s) { s.SetName(QStringLiteral("Opt2")); }, false },
        SchemeSetterCase{ "LastUsed",
                          [](CKorvaneScheme& s) { s.SetLastUsed(QStringLiteral("Fri Dec 18 10:00:00 2026")); },
                          false },
        SchemeSetterCase{ "Keywords", [](CKorvaneScheme& s) { s.SetKeywords(QStringLiteral("#p freq hf/sto-3g")); },
                          true },
        SchemeSetterCase{ "Title", [](CKorvaneScheme& s) { s.SetTitle(QStringLiteral("Ice")); }, true },
        SchemeSetterCase{ "Link0", [](CKorvaneScheme& s) { s.SetLink0(QStringLiteral("%mem=1GB")); }, true },
        SchemeSetterCase{ "AdditionalInput", [](CKorvaneScheme& s) { s.SetAdditionalInput(QString()); }, true },
        SchemeSetterCase{ "Assignment", [](CKorvaneScheme& s) { s = SchemeRecordOpt(SchemeSetterRoute); }, true }),
    [](const ::testing::TestParamInfo<SchemeSetterCase>& info) { return std::string(info.param.name); });

TEST(KorvaneScheme, DerivingReadsEveryTextAndKeepsThemWhole)
{
    // Cyrillic letters in the checkpoint name and an umlaut in the title show that texts outside
    // ASCII come through the derivation undamaged.
    CKorvaneScheme scheme(QStringLiteral("Opt"), QStringLiteral("#p opt hf/sto-3g"),
                          QStringLiteral("%chk=\u0422\u0435\u0441\u0442.chk"), QStringLiteral("Wasser \u00fc"),
                          QStringLiteral("extra input\n"), QString());
    EXPECT_EQ(scheme.DialogData().CheckpointFileName(false, false), QStringLiteral("\u0422\u0435\u0441\u0442.chk"));
    EXPECT_EQ(scheme.DialogData().TitleText(), QStringLiteral("Wasser \u00fc"));
    EXPECT_EQ(scheme.DialogData().AdditionalInput(), QStringLiteral("extra input\n"));
    EXPECT_TRUE(scheme.DialogData().Route(false, false).contains(QLatin1String("opt"), Qt::CaseInsensitive))
        << qPrintable(scheme.DialogData().Route(false, false));
    // The stored route is the user's, not the canonical one.
    scheme.SetKeywords(QStringLiteral("#p opt svwn/6-31g(d)"));
    // The setup treats svwn like lsda, as the equality test shows, yet Route() must return the
    // spelling that was typed.
    EXPECT_EQ(scheme.Route(), QStringLiteral("#p opt svwn/6-31g(d)"));
}

} // namespace

