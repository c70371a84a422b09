#include "../moleculebuilder.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/massdata.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/perception/mmtypes.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(MassData, StoredMassNumbersExplicitMassesAndDefaults)
{
    CMassData carbon(6);
    carbon.SetMass(1, 13);
    carbon.SetMass(2, -13.0034);
    carbon.SetMass(3, 99);
    EXPECT_EQ(carbon.GetMass(1, false, true), 13.003354839) << "the exact mass of carbon-13";
    EXPECT_EQ(carbon.GetMass(1, false, false), 13.0) << "without isotopic the number itself";
    EXPECT_EQ(carbon.GetMass(1, true, true), 13.0);
    EXPECT_EQ(carbon.GetMass(2, true, true), -13.0034);
    EXPECT_EQ(carbon.GetMass(2, false, true), 13.0034);
    EXPECT_EQ(carbon.GetMass(3, false, true), 99.0) << "a mass number the table lacks";
    EXPECT_EQ(carbon.GetMass(0, false, true), 12.0) << "no entry: the default isotope";
    EXPECT_EQ(carbon.GetMass(0, false, false), 12.011) << "no entry: the element's average mass";

    CMassData uranium(92);
    EXPECT_EQ(uranium.GetMass(0, true, true), 0.0) << "no default isotope in the table";
    uranium.SetMass(0, 235);
    EXPECT_EQ(uranium.GetMass(0, false, true), 235.0) << "no exact mass in the table";
}

TEST(MassData, MassTexts)
{
    CMassData carbon(6);
    carbon.SetMass(1, 13);
    carbon.SetMass(2, -13.0034);
    EXPECT_EQ(carbon.MassText(1, 2, true), QStringLiteral("13"));
    EXPECT_EQ(carbon.MassText(2, 2, true), QStringLiteral("13.0034"));
    // A whole explicit mass keeps its point: "12" is the mass number of 12 u.
    carbon.SetMass(3, -12.0);
    EXPECT_EQ(carbon.MassText(3, 2, true), QStringLiteral("12.0"));
    EXPECT_EQ(carbon.MassText(0, 0, false), QStringLiteral("12.011"));
    EXPECT_EQ(carbon.MassText(0, 0, true), QStringLiteral("12"));
    EXPECT_EQ(carbon.MassText(0, 1, true), QStringLiteral("Default"));
    EXPECT_EQ(carbon.MassText(0, 2, true), QString());
    EXPECT_EQ(CMassData(1).MassText(0, 0, true), QStringLiteral("1.00783"));
    EXPECT_EQ(CMassData(109).MassText(0, 0, true), QStringLiteral("0"));
}

TEST(MassData, OneEntryPerIsotopologue)
{
    CMassData masses(8);
    EXPECT_FALSE(masses.IsEmpty());
    EXPECT_TRUE(CMassData(0).IsEmpty());
    masses.SetMass(4, 17);
    masses.SetMass(4, 18);
    EXPECT_EQ(masses.MassCount(), 1);
    EXPECT_EQ(masses.GetMass(4, true, false), 18.0);
    masses.SetMass(5, HUGE_VAL);
    EXPECT_FALSE(masses.HasMass(5)) << "HUGE_VAL stands for no value";
    masses.RemoveMass(3);
    EXPECT_EQ(masses.MassCount(), 2);
    masses.RemoveMass(5);
    EXPECT_TRUE(masses.HasMass(4));

    CMassData other(8);
    other.SetMass(4, 18);
    EXPECT_EQ(masses, other);
    other.ClearMasses();
    EXPECT_NE(masses, other);
    EXPECT_EQ(other.AtomicNumber(), 8);
    other.Reset(7);
    EXPECT_EQ(other.AtomicNumber(), 7);
}

TEST(ONIOMData, TextOfAnAtomLine)
{
    CONIOMData data;
    EXPECT_TRUE(data.IsDefault());
    EXPECT_EQ(data.Text(0, true), QStringLiteral("H"));

    CAtom partner(6, 0, 0, 0);
    partner.SetTag(7);
    data.m_Layer = CONIOMData::Medium;
    data.m_LinkElement = 6;
    data.m_LinkMass = 13;
    data.m_LinkPartner = &partner;
    data.m_LinkDistance = 1.087;
    EXPECT_EQ(data.Text(0, true), QStringLiteral("M C(Iso=13) 7   1.0870"));
    EXPECT_EQ(data.Text(0, false), QStringLiteral("M"));

    data.m_LinkMMTypes[0] = 8;
    data.m_LinkCharge = -0.1;
    data.m_LinkMass = HUGE_VAL;
    data.m_LinkDistance = HUGE_VAL;
    EXPECT_EQ(data.Text(0, true), QStringLiteral("M C-C_3--0.1 7"));
    EXPECT_EQ(data.Text(1, true), QStringLiteral("M C 7")) << "no Dreiding type: no type part";
    EXPECT_EQ(data.Text(-1, true), QStringLiteral("M C 7"));
    data.m_LinkCharge = HUGE_VAL;
    EXPECT_EQ(data.Text(0, true), QStringLiteral("M C-C_3 7"));

    data.m_Layer = 5;
    EXPECT_EQ(data.LayerText(false), QStringLiteral("?"));
    data.m_Layer = CONIOMData::Low;
    EXPECT_EQ(data.LayerText(false), QStringLiteral("Low"));
    EXPECT_EQ(data.LayerText(true), QStringLiteral("L"));
}

TEST(ONIOMData, LinkAtomValues)
{
    CONIOMData data;
    data.m_LinkElement = 1;
    EXPECT_STREQ(data.LinkSymbol(), "H");
    EXPECT_DOUBLE_EQ(data.LinkMass(false, true), 1.007825037);
    data.m_LinkMass = 2;
    EXPECT_DOUBLE_EQ(data.LinkMass(false, true), 2.014101787);
    EXPECT_EQ(data.LinkMassText(0, true), QStringLiteral("2"));
    data.m_LinkElement = 200;
    EXPECT_STREQ(data.LinkSymbol(), "?");

    data.m_LinkMMTypes[2] = 3;
    data.m_LinkMMTypeStates[2] = 3;
    data.m_LinkCharge = 0.4;
    data.m_LinkChargeSource = 3;
    data.ClearLinkMMData();
    EXPECT_EQ(data.m_LinkMMTypes[2], 0);
    EXPECT_EQ(data.m_LinkMMTypeStates[2], 0);
    EXPECT_EQ(data.m_LinkCharge, HUGE_VAL);
    EXPECT_EQ(data.m_LinkChargeSource, 0);
    EXPECT_EQ(data.m_LinkMass, 2.0) << "the isotope stays";

    CONIOMData second;
    second.m_SecondLayer = CONIOMData::Low;
    EXPECT_FALSE(second.IsDefault());
    second.Reset();
    EXPECT_TRUE(second.IsDefault());
}

TEST(ONIOMData, LayerFromTheFirstLetter)
{
    const struct
    {
        const char* text;
        bool ok;
        int layer;
    } cases[] = { { "High", true, 2 }, { "h", true, 2 },    { "", true, 2 },      { "medium", true, 1 },
                  { "L", true, 0 },    { "x", false, -7 },  { " H", false, -7 } };
    for (const auto& c : cases) {
        int layer = -7;
        EXPECT_EQ(ParseONIOMLayer(c.text, &layer), c.ok) << c.text;
        EXPECT_EQ(layer, c.layer) << c.text;
    }
    int layer = 0;
    EXPECT_FALSE(ParseONIOMLayer(nullptr, &layer));
    EXPECT_FALSE(ParseONIOMLayer("H", nullptr));
}

TEST(PDBAtomData, SerialTextsAndLabels)
{
    CPDBAtomData pdb;
    pdb.SetSerialNumber(42);
    EXPECT_EQ(pdb.m_SerialText, QStringLiteral("0000042"));
    pdb.SetSerialNumber(12345678);
    EXPECT_EQ(pdb.m_SerialText, QStringLiteral("12345678"));
    EXPECT_EQ(pdb.ResidueLabel(true), QStringLiteral("12345678"));

    pdb.m_ResidueName = QStringLiteral("ALA");
    pdb.m_ResidueNumber = 12;
    EXPECT_EQ(pdb.ResidueLabel(false), QStringLiteral("12_ALA"));
    pdb.m_InsertionCode = 'B';
    pdb.m_ChainID = 'A';
    EXPECT_EQ(pdb.ResidueLabel(false), QStringLiteral("A_12[B]_ALA"));
    EXPECT_EQ(pdb.ChainIDText(), QStringLiteral("A"));
    EXPECT_EQ(pdb.InsertionCodeText(), QStringLiteral("B"));
    EXPECT_EQ(pdb.ResidueNumberText(), QStringLiteral("12BA"));
    pdb.m_ChainID = ' ';
    EXPECT_EQ(pdb.ResidueLabel(false), QStringLiteral("12[B]_ALA"));
    EXPECT_EQ(CPDBAtomData().ChainIDText(), QString());

    pdb.m_AtomName = QStringLiteral("H5'*");
    EXPECT_EQ(pdb.AtomName(true), QStringLiteral("H5PS"));
    EXPECT_EQ(pdb.AtomName(false), QStringLiteral("H5'*"));
}

TEST(PDBAtomData, ResidueNumberTextsAndTheirParsing)
{
    const struct
    {
        int number;
        char code;
        char chain;
        const char* text;
    } formats[] = { { 12, 0, 0, "12" }, { 12, 'A', 0, "12A" }, { 12, 0, 'B', "12_B" }, { 12, 'A', 'B', "12AB" },
                    { -3, ' ', ' ', "-3" } };
    for (const auto& f : formats) {
        QString text;
        EXPECT_EQ(FormatResidueNumber(text, f.number, f.code, f.chain), QLatin1String(f.text));
    }

    const struct
    {
        const char* text;
        bool ok;
        int number;
        char code;
        char chain;
    } parses[] = { { "-5", true, -5, 0, 0 },  { "12_B", true, 12, 0, 'B' }, { " +7A ", true, 7, 'A', 0 },
                   { "12AB", true, 12, 'A', 'B' }, { "12ABC", false, 0, 0, 0 }, { "", false, 0, 0, 0 },
                   { "A12", false, 0, 0, 0 },   { "1-2", false, 0, 0, 0 } };
    for (const auto& p : parses) {
        int number = 99;
        char code = 'x', chain = 'y';
        EXPECT_EQ(ParseResidueNumber(QString::fromLatin1(p.text), number, code, chain), p.ok) << p.text;
        EXPECT_EQ(number, p.number) << p.text;
        EXPECT_EQ(code, p.code) << p.text;
        EXPECT_EQ(chain, p.chain) << p.text;
    }
}

TEST(PDBAtomData, ResidueFromItsKey)
{
    CPDBAtomData pdb;
    pdb.m_AtomName = QStringLiteral("CA");
    pdb.SetResidueFromText(QStringLiteral("GLY A  12B"));
    EXPECT_EQ(pdb.m_ResidueName, QStringLiteral("GLY"));
    EXPECT_EQ(pdb.m_ChainID, 'A');
    EXPECT_EQ(pdb.m_ResidueNumber, 12);
    EXPECT_EQ(pdb.m_InsertionCode, 'B');
    EXPECT_EQ(pdb.m_AtomName, QStringLiteral("CA"));

    pdb.SetResidueFromText(QStringLiteral("HO    5_"));
    EXPECT_EQ(pdb.m_ResidueName, QStringLiteral("HO"));
    EXPECT_EQ(pdb.m_ChainID, 0);
    EXPECT_EQ(pdb.m_ResidueNumber, 5);
    EXPECT_EQ(pdb.m_InsertionCode, 0);

    pdb.SetResidueFromText(QString());
    EXPECT_EQ(pdb.m_ResidueNumber, 5) << "an empty key changes nothing";
    pdb.SetResidueFromText(QStringLiteral("GLY A  12"));
    EXPECT_TRUE(pdb.IsEmpty()) << "a key without insertion code clears the record";
    EXPECT_EQ(pdb.m_AtomName, QString());
}

TEST(PDBAtomData, StructureItemsFollowDeletions)
{
    CPDBAtomData pdb;
    for (int item : { 1, 3, 5, 3 })
        pdb.AddStructureItem(item);
    EXPECT_EQ(pdb.StructureItemCount(), 3);
    EXPECT_EQ(pdb.StructureItem(1), 3);
    EXPECT_EQ(pdb.StructureItem(3), -1);
    EXPECT_EQ(pdb.StructureItem(-1), -1);
    pdb.RemoveStructureItems({ 2 });
    EXPECT_EQ(pdb.m_StructureItems, QVector<int>({ 1, 2, 4 }));
    pdb.RemoveStructureItems({ 1, 4 });
    EXPECT_EQ(pdb.m_StructureItems, QVector<int>({ 1 })) << "2 drops 1, then 4 is gone";
    EXPECT_TRUE(pdb.HasStructureItem(1));
    pdb.ClearStructureItems();
    EXPECT_TRUE(pdb.IsEmpty());

    CPDBAtomData role;
    role.m_AtomRole = 2;
    EXPECT_TRUE(role.IsEmpty());
    EXPECT_NE(role, CPDBAtomData());
}

TEST(AtomRecords, ResidueTemplateNamesComeFromTheTemplateTables)
{
    CAtom atom(6, 0, 0, 0);
    EXPECT_EQ(atom.ResidueTemplateName(), QString());
    atom.SetResidueTemplateCode(0 * 100 + 2);
    EXPECT_EQ(atom.ResidueTemplateName(), QStringLiteral("Gly_Ct"));
    atom.SetResidueTemplateCode(99999);
    EXPECT_EQ(atom.ResidueTemplateName(), QString());
}

} // namespace
