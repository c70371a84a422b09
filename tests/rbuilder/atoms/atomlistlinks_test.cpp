// ONIOM link atoms: the partner across a layer boundary, link types from the
// per-atom rules with the real atom restored afterwards, types given in the
// input, stale partners, the nearest-partner search and copying link data
// between geometries.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/massdata.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/perception/mmtypes.h"

#include <cmath>
#include <gtest/gtest.h>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

void SetLinkLayer(CAtom* atom, int layer)
{
    CONIOMData data = atom->GetONIOMData();
    data.m_Layer = layer;
    atom->SetONIOMData(data);
}

// Ethane across a boundary: C1 and its hydrogens 3-5 High, C2 and its
// hydrogens 6-8 Low.
void BoundaryEthane(CAtomList& list)
{
    Fill(list, { { 6, 0, 0, 0 },
                 { 6, 1.54, 0, 0 },
                 { 1, -0.36, 1.03, 0 },
                 { 1, -0.36, -0.51, 0.89 },
                 { 1, -0.36, -0.51, -0.89 },
                 { 1, 1.9, 1.03, 0 },
                 { 1, 1.9, -0.51, 0.89 },
                 { 1, 1.9, -0.51, -0.89 } });
    Bond(list, 1, 2);
    for (int h : { 3, 4, 5 })
        Bond(list, 1, h);
    for (int h : { 6, 7, 8 })
        Bond(list, 2, h);
    for (int tag = 1; tag <= 8; ++tag)
        SetLinkLayer(list.AtomByTag(tag), tag == 2 || tag >= 6 ? CONIOMData::Low : CONIOMData::High);
}

// What typing an atom as a link atom changes for a while.
struct Snapshot
{
    explicit Snapshot(const CAtom& atom)
        : element(atom.AtomicNumber())
        , charge(atom.GetMMCharge())
        , chargeSource(atom.GetChargeSource())
        , code(atom.GetResidueTemplateCode())
        , flags(atom.Flags())
        , masses(atom.massData)
        , bonds(atom.GetBondList())
    {
        for (int field = 0; field < 3; ++field) {
            types[field] = atom.GetMMType(field);
            states[field] = atom.GetMMTypeState(field);
        }
    }

    void ExpectSame(const CAtom& atom) const
    {
        EXPECT_EQ(atom.AtomicNumber(), element);
        for (int field = 0; field < 3; ++field) {
            EXPECT_EQ(atom.GetMMType(field), types[field]);
            EXPECT_EQ(atom.GetMMTypeState(field), states[field]);
        }
        EXPECT_EQ(atom.GetMMCharge(), charge);
        EXPECT_EQ(atom.GetChargeSource(), chargeSource);
        EXPECT_EQ(atom.GetResidueTemplateCode(), code);
        EXPECT_EQ(atom.Flags(), flags);
        EXPECT_TRUE(atom.massData == masses);
        EXPECT_TRUE(atom.GetBondList() == bonds);
    }

    int element;
    int types[3];
    int states[3];
    double charge;
    int chargeSource;
    int code;
    unsigned flags;
    CMassData masses;
    CBondList bonds;
};

std::string LinkTypeName(const CONIOMData& data, int forceField)
{
    return MMTypeName(data.m_LinkMMTypes[forceField], forceField).toStdString();
}

TEST(LinkAtoms, LowCarbonOnAHighCarbonGetsAHydrogenLink)
{
    CAtomList list;
    BoundaryEthane(list);
    list.UpdateMMTypes(false);
    CAtom* low = list.AtomByTag(2);
    CAtom* high = list.AtomByTag(1);
    low->SetMMCharge(0.25, CAtom::ChargeExplicit, false);
    CMassData masses = low->massData;
    masses.SetMass(0, 13);
    low->SetMassData(masses);
    const Snapshot lowBefore(*low);
    const Snapshot highBefore(*high);

    list.UpdateLinkAtoms();

    const CONIOMData& data = low->GetONIOMData();
    EXPECT_EQ(data.m_LinkElement, 1);
    EXPECT_EQ(data.m_LinkPartner, high);
    // A hydrogen with one single bond to a carbon that carries three more
    // hydrogens.
    EXPECT_EQ(LinkTypeName(data, UFFForceField), "H_");
    EXPECT_EQ(LinkTypeName(data, DreidingForceField), "H_");
    EXPECT_EQ(LinkTypeName(data, AMBERForceField), "HC");
    for (int field = 0; field < 3; ++field)
        EXPECT_EQ(data.m_LinkMMTypeStates[field], CAtom::TypeByRules);
    EXPECT_EQ(data.m_LinkCharge, HUGE_VAL);
    EXPECT_EQ(data.m_LinkChargeSource, CAtom::NoChargeSource);

    // The real atoms are as they were, apart from the link data.
    lowBefore.ExpectSame(*low);
    highBefore.ExpectSame(*high);
    EXPECT_EQ(MMTypeName(low->GetMMType(AMBERForceField), AMBERForceField), "CT");

    // High atoms and Low atoms inside their layer get no link.
    EXPECT_EQ(list.AtomByTag(1)->GetONIOMData().m_LinkElement, 0);
    EXPECT_EQ(list.AtomByTag(6)->GetONIOMData().m_LinkElement, 0);
}

// Typing the link atom looks for rings through it and its partner with the
// link bond alone; the ring marks of both stay as the ring search set them.
TEST(LinkAtoms, RingMarksOfALinkInARingSurvive)
{
    CAtomList list;
    Fill(list, {});
    list.Reset(6);
    for (int i = 0; i < 6; ++i) {
        list.AtomAt(i)->Set(6, 1.5 * std::cos(i * M_PI / 3), 1.5 * std::sin(i * M_PI / 3), 0);
        list.AtomAt(i)->SetTag(i + 1);
        SetLinkLayer(list.AtomAt(i), i == 0 ? CONIOMData::High : CONIOMData::Low);
    }
    for (int tag = 1; tag <= 6; ++tag)
        Bond(list, tag, tag % 6 + 1);
    list.PerceiveRings();
    list.UpdateLinkAtoms();
    ASSERT_EQ(list.AtomByTag(2)->GetONIOMData().m_LinkPartner, list.AtomByTag(1));
    for (int tag = 1; tag <= 6; ++tag)
        EXPECT_TRUE(list.AtomByTag(tag)->HasFlag(CAtom::SixRingFlag)) << tag;
}

TEST(LinkAtoms, TypeGivenInTheInputIsKept)
{
    CAtomList list;
    BoundaryEthane(list);
    CONIOMData data = list.AtomByTag(2)->GetONIOMData();
    data.m_LinkMMTypes[UFFForceField] = 2; // H___b
    data.m_LinkMMTypeStates[UFFForceField] = CAtom::TypeExplicit;
    data.m_LinkCharge = 0.11;
    data.m_LinkChargeSource = CAtom::ChargeExplicit;
    list.AtomByTag(2)->SetONIOMData(data);
    list.UpdateLinkAtoms();
    const CONIOMData& after = list.AtomByTag(2)->GetONIOMData();
    EXPECT_EQ(LinkTypeName(after, UFFForceField), "H___b");
    EXPECT_EQ(after.m_LinkMMTypeStates[UFFForceField], CAtom::TypeExplicit);
    EXPECT_EQ(LinkTypeName(after, DreidingForceField), "H_");
    EXPECT_EQ(LinkTypeName(after, AMBERForceField), "HC");
    EXPECT_EQ(after.m_LinkCharge, 0.11);
    EXPECT_EQ(after.m_LinkChargeSource, CAtom::ChargeExplicit);
}

TEST(LinkAtoms, StalePartnerInTheSameLayerIsDropped)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.54, 0, 0 }, { 8, 9, 0, 0 } });
    Bond(list, 1, 2);
    SetLinkLayer(list.AtomByTag(1), CONIOMData::Low);
    SetLinkLayer(list.AtomByTag(2), CONIOMData::Low);
    CONIOMData data = list.AtomByTag(1)->GetONIOMData();
    data.m_LinkElement = 1;
    data.m_LinkPartner = list.AtomByTag(2);
    data.m_LinkMMTypes[AMBERForceField] = 7;
    data.m_LinkMMTypeStates[AMBERForceField] = CAtom::TypeByRules;
    list.AtomByTag(1)->SetONIOMData(data);
    list.UpdateLinkAtoms();
    const CONIOMData& after = list.AtomByTag(1)->GetONIOMData();
    EXPECT_EQ(after.m_LinkElement, 0);
    EXPECT_EQ(after.m_LinkPartner, nullptr);
    EXPECT_EQ(after.m_LinkMMTypes[AMBERForceField], 0);
    EXPECT_EQ(after.m_LinkMMTypeStates[AMBERForceField], 0);
}

// A Low atom with a link element from the input but no bond to a higher
// layer: the nearest heavy atom above; never a dummy; a hydrogen only when
// no heavier atom is there.
TEST(LinkAtoms, PartnerOfAnUnbondedLinkIsTheNearestHigherAtom)
{
    for (const bool heavyAbove : { true, false }) {
        SCOPED_TRACE(heavyAbove);
        CAtomList list;
        Fill(list, { { 6, 0, 0, 0 },     // 1 Low, link element 1
                     { 6, -1.5, 0, 0 },  // 2 Low, bonded to 1
                     { 110, 0.5, 0, 0 }, // 3 High dummy, nearest
                     { 1, 0.9, 0, 0 },   // 4 High hydrogen
                     { 7, 3.0, 0, 0 },   // 5 High nitrogen, or Low
                     { 6, 4.0, 0, 0 } }); // 6 Medium carbon, farther
        Bond(list, 1, 2);
        SetLinkLayer(list.AtomByTag(1), CONIOMData::Low);
        SetLinkLayer(list.AtomByTag(2), CONIOMData::Low);
        SetLinkLayer(list.AtomByTag(5), heavyAbove ? CONIOMData::High : CONIOMData::Low);
        SetLinkLayer(list.AtomByTag(6), heavyAbove ? CONIOMData::Medium : CONIOMData::Low);
        CONIOMData data = list.AtomByTag(1)->GetONIOMData();
        data.m_LinkElement = 1;
        list.AtomByTag(1)->SetONIOMData(data);
        list.UpdateLinkAtoms();
        EXPECT_EQ(list.AtomByTag(1)->GetONIOMData().m_LinkPartner, list.AtomByTag(heavyAbove ? 5 : 4));
    }
}

TEST(LinkAtoms, CopyingLinkDataBetweenGeometries)
{
    CAtomList source;
    BoundaryEthane(source);
    source.UpdateLinkAtoms();
    ASSERT_EQ(source.AtomByTag(2)->GetONIOMData().m_LinkPartner, source.AtomByTag(1));

    CAtomList shorter;
    Fill(shorter, { { 6, 0, 0, 0 }, { 6, 1, 0, 0 }, { 1, 2, 0, 0 }, { 1, 3, 0, 0 }, { 1, 4, 0, 0 } });
    const CAtomList before(shorter);
    shorter.CopyONIOMDataFrom(source);
    EXPECT_TRUE(shorter == before);

    CAtomList target;
    BoundaryEthane(target);
    for (int tag = 1; tag <= 8; ++tag)
        target.AtomByTag(tag)->SetONIOMData(CONIOMData());
    target.CopyONIOMDataFrom(source);
    const CONIOMData& copied = target.AtomByTag(2)->GetONIOMData();
    EXPECT_EQ(copied.m_LinkElement, 1);
    EXPECT_EQ(copied.m_LinkPartner, target.AtomByTag(1));
    EXPECT_EQ(copied.m_Layer, CONIOMData::Low);
    EXPECT_EQ(copied.m_LinkMMTypes[AMBERForceField], source.AtomByTag(2)->GetONIOMData().m_LinkMMTypes[AMBERForceField]);
}

} // namespace
