// The basis-set model: keyword texts, reading route words back, the set and
// unset tests, and the settings-store deltas.

#include "dialogs/setup/basisdata.h"

#include "main/app/appregistry.h"
#include "utils/core/persistentdata.h"

#include <gtest/gtest.h>

// One row of the text table: the six integers go straight into the public fields of a CBasisData,
// and text is what KeywordText() must then return. base is an index, so 2 writes 6-31g, 3 writes
// 6-311g and 5 writes cc-pvtz, while -1 gives an empty text.
struct BasisTextCase
{
    int base;
    int augment;
    int star;
    int diffuse;
    int heavy;
    int light;
    const char* text;
};

class BasisKeywordText : public ::testing::TestWithParam<BasisTextCase>
{
};

TEST_P(BasisKeywordText, IsBuiltFromTheChoices)
{
    const BasisTextCase& c = GetParam();
    CBasisData basis;
    basis.m_baseSet = c.base;
    basis.m_augment = c.augment;
    basis.m_star = c.star;
    basis.m_diffuse = c.diffuse;
    basis.m_heavyPolarization = c.heavy;
    basis.m_lightPolarization = c.light;
    EXPECT_EQ(basis.KeywordText(), QLatin1String(c.text));
}

// In the first row diffuse 2 writes "++" before the g, heavy 5 gives "2df" and light 4 gives "pd".
// The lanl2dz row sets augment, star, diffuse and both polarizations, yet the bare name comes out:
// choices that a base does not take must be left out of the text.
INSTANTIATE_TEST_SUITE_P(Examples, BasisKeywordText,
                         ::testing::Values(BasisTextCase{ 3, 0, 0, 2, 5, 4, "6-311++g(2df,pd)" },
                                           BasisTextCase{ 2, 0, 0, 0, 1, 0, "6-31g(d)" },
                                           BasisTextCase{ 1, 0, 1, 1, 0, 0, "3-21+g*" },
                                           BasisTextCase{ 5, 1, 0, 0, 0, 0, "aug-cc-pvtz" },
                                           BasisTextCase{ 7, 1, 2, 2, 3, 3, "lanl2dz" },
                                           BasisTextCase{ -1, 0, 0, 0, 0, 0, "" }));

TEST(BasisData, FreshNoBasisAndDefaultStates)
{
    CBasisData basis;
    EXPECT_TRUE(basis.IsUnset());
    EXPECT_TRUE(basis.KeywordText().isEmpty());
    basis.SetNoBasis();
    // IsUnset() and IsSet() are not opposites. After SetNoBasis() both hold, so code that needs a
    // real basis cannot rely on IsSet() alone.
    EXPECT_TRUE(basis.IsUnset());
    EXPECT_TRUE(basis.IsSet()); // "{No Basis}" is a text
    basis.SetDefaultBasis();
    EXPECT_EQ(basis.KeywordText(), QStringLiteral("3-21g"));
    basis.SetFittingSet(10);
    basis.SetFittingSet(-1);
    EXPECT_EQ(basis.m_fittingSet, 0);
    // The fitting set is an index from 0 to 9. The two calls above, one past each end, leave 0
    // behind, while 9 is taken and reads "atz".
    basis.SetFittingSet(9);
    EXPECT_EQ(basis.FittingSetText(), QStringLiteral("atz"));
}

TEST(BasisData, ParsingMakesTheChoicesConsistent)
{
    CBasisData stars;
    EXPECT_TRUE(stars.ParseKeyword(QStringLiteral("6-31g**")));
    EXPECT_EQ(stars.m_baseSet, 2);
    EXPECT_EQ(stars.m_star, 2);
    EXPECT_EQ(stars.m_heavyPolarization, 1);
    EXPECT_EQ(stars.m_lightPolarization, 1);
    // Stars are read into the star choice and into both polarizations, and the text is then
    // written in the (d,p) form.
    EXPECT_EQ(stars.KeywordText(), QStringLiteral("6-31g(d,p)"));

    // A split route hands over 6-31g(d,p) as two words.
    CBasisData split;
    EXPECT_TRUE(split.ParseKeyword(QStringLiteral("6-31g(d)")));
    EXPECT_TRUE(split.ParseKeyword(QStringLiteral("6-31g(p)")));
    // The second word adds to what the first one stored, so reading 6-31g(p) must not clear the d
    // part.
    EXPECT_EQ(split.m_star, 2);
    EXPECT_EQ(split.KeywordText(), QStringLiteral("6-31g(d,p)"));

    CBasisData augmented;
    EXPECT_TRUE(augmented.ParseKeyword(QStringLiteral("aug-cc-pvdz")));
    EXPECT_EQ(augmented.m_baseSet, 4);
    EXPECT_EQ(augmented.m_augment, 1);
    EXPECT_EQ(augmented.m_diffuse, 2);

    CBasisData dgauss;
    EXPECT_TRUE(dgauss.ParseKeyword(QStringLiteral("dgtzvp")));
    EXPECT_EQ(dgauss.m_baseSet, 12);
    EXPECT_TRUE(dgauss.ParseKeyword(QStringLiteral("dgdzvp")));
    EXPECT_EQ(dgauss.m_baseSet, 10);

    CBasisData fitting;
    EXPECT_TRUE(fitting.ParseKeyword(QStringLiteral("auto")));
    EXPECT_EQ(fitting.m_fittingSet, 2);

    CBasisData method;
    EXPECT_FALSE(method.ParseKeyword(QStringLiteral("w1bd")));
    EXPECT_EQ(method.m_baseSet, int(CBasisData::CustomBase));
    EXPECT_EQ(method.m_customBasis, QStringLiteral("{No Basis}"));
}

TEST(BasisData, CustomBasisMatchesIgnoringCaseAndKeepsItsSpelling)
{
    CPersistentData* lists = GlobalPersistentData();
    const QStringList before = lists->GetCustomBasis(false);
    lists->SetCustomBasis(QStringList{ QStringLiteral("Def2QZVPP") }, false);
    CBasisData basis;
    EXPECT_TRUE(basis.ParseKeyword(QStringLiteral("def2qzvpp")));
    EXPECT_EQ(basis.m_baseSet, int(CBasisData::CustomBase));
    EXPECT_EQ(basis.KeywordText(), QStringLiteral("Def2QZVPP"));
    // The listed name merely begins with this text, and a match needs the whole name.
    EXPECT_FALSE(basis.MatchCustomBasis(QStringLiteral("def2qzvp")));
    // The custom list is shared by the whole process, so the earlier entries go back for later
    // tests. The checks above are EXPECTs, which let a failing run still reach this line.
    lists->SetCustomBasis(before, false);
}

TEST(BasisData, StoreKeepsOnlyDeviationsFromTheDefault)
{
    CAppRegistry* store = GlobalAppRegistry();
    ASSERT_TRUE(store->OpenRoot(true, true));
    ASSERT_TRUE(store->CreateKey(QStringLiteral("Basis Test"), true, true));
    CBasisData basis;
    basis.SetDefaultBasis();
    basis.SaveRegData();
    int value = -7;
    // The default basis equals what a load starts from, so saving it writes no base value.
    EXPECT_FALSE(store->ReadInt(QStringLiteral("Basis Set - Base"), &value, nullptr));

    basis.m_baseSet = 3;
    basis.m_diffuse = 2;
    basis.SaveRegData();
    CBasisData loaded;
    loaded.m_star = 1; // a missing integer leaves the field alone
    loaded.LoadRegData();
    EXPECT_EQ(loaded.m_baseSet, 3);
    EXPECT_EQ(loaded.m_diffuse, 2);
    EXPECT_EQ(loaded.m_star, 1);
    EXPECT_EQ(loaded.m_customBasis, QStringLiteral("{No Basis}"));
    store->CloseAllKeys();
}
