// CI settings as keyword words and the "$$ reclas" block: the default words,
// a selection written as range, bounds and block and read back, and MO lists
// refused before a range past the molecule's MOs is expanded.
#include "dialogs/setup/cidata.h"

#include "../../rbuilder/atomlistsupport.h"
#include "rbuilder/molecule/molecule.h"

#include <gtest/gtest.h>

namespace {

class CIKeywordsAcetylene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testatomlist::Fill(*molecule.GetAtomList(),
                           { { 6, 0, 0, 0.6 }, { 6, 0, 0, -0.6 }, { 1, 0, 0, 1.66 }, { 1, 0, 0, -1.66 } });
        molecule.RecountElectrons();
        data.SetMolecule(&molecule);
    }

    CMolecule molecule;
    CCIData data;
};

TEST_F(CIKeywordsAcetylene, DefaultsGiveTheBracketWord)
{
    EXPECT_EQ(data.KeywordText().toStdString(), "c.i.=2");
}

TEST_F(CIKeywordsAcetylene, ASelectionIsWrittenAsRangeBoundsAndBlockAndReadBack)
{
    ASSERT_TRUE(data.SetSelectedMOs({ 3, 5, 6, 8 }, false));
    EXPECT_EQ(data.KeywordText().toStdString(), "c.i.(4,7) reclas(3,8)");
    EXPECT_EQ(data.ReclasText(true).toStdString(), "$$ reclas - ci permutation of mos\n4,3,5,6,8,7");
    EXPECT_TRUE(data.SetReclasList({ 4, 3, 5, 6, 8, 7 }));
    EXPECT_EQ(data.SelectedMOs(), (QList<int>{ 3, 5, 6, 8 }));
    EXPECT_FALSE(data.SetReclasList({ 4, 3, 5 })) << "largest is not the last bound";
}

TEST_F(CIKeywordsAcetylene, MOListsStopAtTheMolecule)
{
    QList<int> values;
    EXPECT_TRUE(data.ReadMOList(QStringLiteral("1-3,10"), values));
    EXPECT_EQ(values, (QList<int>{ 1, 2, 3, 10 }));
    EXPECT_FALSE(data.ReadMOList(QStringLiteral("1-2000000000"), values));
    EXPECT_TRUE(values.isEmpty());
    CCIData unbound;
    EXPECT_TRUE(unbound.ReadMOList(QStringLiteral("999999-1000000"), values));
    EXPECT_FALSE(unbound.ReadMOList(QStringLiteral("1-1000001"), values));
}

} // namespace
