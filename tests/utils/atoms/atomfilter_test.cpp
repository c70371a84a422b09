// Sublist filters: a filter keeps atoms that have any of its descriptors,
// the chain keeps what every enabled filter keeps, and the filter data's
// summary and notifications.

#include "../../rbuilder/atomlistsupport.h"

#include "rbuilder/atoms/oniomdata.h"
#include "utils/atoms/atomfilterdata.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using testatomlist::Fill;

namespace {

// The kind of each descriptor is derived from its text by passing true. With false it would stay
// at the default 5, under which no atom matches, and the filter would keep nothing.
CAtomFilter MakeFilter(const QString& name, std::initializer_list<const char*> texts, bool enabled = true)
{
    CAtomFilter filter;
    filter.SetName(name);
    filter.SetEnabled(enabled);
    for (const char* text : texts) {
        CAtomDescriptor descriptor;
        descriptor.SetText(QString::fromUtf8(text), true);
        filter.AppendDescriptor(descriptor);
    }
    return filter;
}

// Tags 1 C high, 2 C low, 3 O low, 4 C low, 5 H high.
class AtomFilterTest : public testing::Test
{
protected:
    // Atoms 1 and 5 get no ONIOM record at all; an atom without one counts as high layer.
    void SetUp() override
    {
        Fill(list, { { 6, 0, 0, 0 }, { 6, 2, 0, 0 }, { 8, 4, 0, 0 }, { 6, 6, 0, 0 }, { 1, 8, 0, 0 } });
        for (int tag : { 2, 3, 4 }) {
            CONIOMData data;
            data.m_Layer = CONIOMData::Low;
            list.AtomByTag(tag)->SetONIOMData(data);
        }
    }

    // Tags come back in ascending order, so results compare directly with a literal list. The
    // bound 5 is the number of atoms made in SetUp and has to grow with it.
    std::vector<int> Kept(const CAtomFilterData& data)
    {
        std::vector<int> tags;
        for (int tag = 1; tag <= 5; ++tag)
            if (data.Matches(list.AtomByTag(tag)))
                tags.push_back(tag);
        return tags;
    }

    CAtomList list;
};

TEST_F(AtomFilterTest, NoEnabledFilterKeepsEveryAtom)
{
    CAtomFilterData data;
    EXPECT_EQ(Kept(data), (std::vector<int>{ 1, 2, 3, 4, 5 }));
    // With no enabled filter nothing examines the atom, so even null passes. Once a filter is
    // enabled, null is refused.
    EXPECT_TRUE(data.Matches(nullptr));
    EXPECT_EQ(data.Description(), QStringLiteral("Active Sublist Filters:  None"));

    CAtomFilterList filters;
    filters.Append(MakeFilter(QStringLiteral("C"), { "Element:  C" }, false));
    filters.Append(MakeFilter(QStringLiteral("Empty"), {}, false));
    // Disabled filters stay in the list but are not consulted, so "Empty", which would refuse
    // every atom if enabled, has no effect here.
    data.SetFilters(filters, false);
    EXPECT_EQ(Kept(data), (std::vector<int>{ 1, 2, 3, 4, 5 }));
    EXPECT_TRUE(data.Matches(nullptr));
    EXPECT_FALSE(data.HasEnabledFilter());
    EXPECT_EQ(data.Description(), QStringLiteral("Active Sublist Filters:  None"));
}

TEST_F(AtomFilterTest, FiltersAreAndedTheirDescriptorsOred)
{
    CAtomFilterList filters;
    filters.Append(MakeFilter(QStringLiteral("C"), { "Element:  C" }));
    filters.Append(MakeFilter(QStringLiteral("Low"), { "ONIOM:  Low Layer" }));
    CAtomFilterData data;
    data.SetFilters(filters, false);
    // The carbon filter keeps 1, 2 and 4, the low layer filter 2, 3 and 4; the chain keeps what is
    // in both, 2 and 4.
    EXPECT_EQ(Kept(data), (std::vector<int>{ 2, 4 }));
    EXPECT_FALSE(data.Matches(nullptr));
    EXPECT_EQ(data.Description(), QStringLiteral("Active Sublist Filters:  C -> Low"));

    // A disabled filter between them changes neither the atoms nor the line.
    CAtomFilterList between;
    between.Append(filters.FilterAt(0));
    // Enabled, this filter would leave no atom, since the only oxygen is tag 3 and the carbon
    // filter refuses it.
    between.Append(MakeFilter(QStringLiteral("O"), { "Element:  O" }, false));
    between.Append(filters.FilterAt(1));
    data.SetFilters(between, false);
    EXPECT_EQ(Kept(data), (std::vector<int>{ 2, 4 }));
    EXPECT_EQ(data.Description(), QStringLiteral("Active Sublist Filters:  C -> Low"));

    // Within one filter any descriptor will do.
    CAtomFilterList either;
    either.Append(MakeFilter(QStringLiteral("O or H"), { "Element:  O", "Element:  H" }));
    data.SetFilters(either, false);
    EXPECT_EQ(Kept(data), (std::vector<int>{ 3, 5 }));
}

TEST_F(AtomFilterTest, EnabledFilterWithoutDescriptorsKeepsNoAtomAndIsNotNamed)
{
    CAtomFilterList filters;
    filters.Append(MakeFilter(QStringLiteral("C"), { "Element:  C" }));
    filters.Append(MakeFilter(QStringLiteral("Empty"), {}));
    CAtomFilterData data;
    data.SetFilters(filters, false);
    EXPECT_TRUE(Kept(data).empty());
    // Enabled and active differ: an active filter is enabled and has at least one descriptor. Here
    // "C" is active, so the answer is true even though "Empty" lets no atom through.
    EXPECT_TRUE(data.HasActiveFilter());
    EXPECT_EQ(data.Description(), QStringLiteral("Active Sublist Filters:  C"));

    // Only "Empty" remains. It still blocks every atom, so the summary "None" does not mean that
    // the list is unfiltered.
    filters.RemoveAt(0);
    data.SetFilters(filters, false);
    EXPECT_TRUE(Kept(data).empty());
    EXPECT_TRUE(data.HasEnabledFilter());
    EXPECT_FALSE(data.HasActiveFilter());
    EXPECT_EQ(data.Description(), QStringLiteral("Active Sublist Filters:  None"));
}

TEST(AtomFilterList, OutsideIndicesGiveDefaultsAndChangeNothing)
{
    CAtomFilterList filters;
    filters.Append(MakeFilter(QStringLiteral("C"), { "Element:  C" }, false));
    // The list holds one filter, so -1 and 1 lie just outside on either side. That filter is
    // disabled, and an enabled result therefore shows a default one, not the stored one.
    for (int index : { -1, 1 }) {
        const CAtomFilter filter = filters.FilterAt(index);
        EXPECT_TRUE(filter.IsEnabled()) << index;
        EXPECT_TRUE(filter.GetName().isEmpty()) << index;
        EXPECT_EQ(filter.DescriptorCount(), 0) << index;
        EXPECT_EQ(filter, CAtomFilter()) << index;
        EXPECT_EQ(filters.FilterAt(0).DescriptorAt(index), CAtomDescriptor()) << index;
    }
    const CAtomFilterList before = filters;
    filters.RemoveAt(1);
    filters.ReplaceAt(-1, CAtomFilter());
    // This is a copy; removing a descriptor from it could not change the list, so it is compared
    // separately.
    CAtomFilter first = filters.FilterAt(0);
    first.RemoveDescriptorAt(3);
    EXPECT_EQ(filters, before);
    EXPECT_EQ(first, before.FilterAt(0));
}

TEST(AtomFilterData, NotifiesOnlyWhenAsked)
{
    CAtomFilterList filters;
    filters.Append(MakeFilter(QStringLiteral("C"), { "Element:  C" }));
    CAtomFilterData source;
    source.SetFilters(filters, false);

    CAtomFilterData data;
    QSignalSpy changes(&data, &CAtomFilterData::dataChanged);
    // The flag governs only the signal. The filters are taken over either way, as the comparison
    // below shows.
    data.Assign(source, false);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(data.GetFilters(), filters);
    data.SetFilters(CAtomFilterList(), false);
    EXPECT_EQ(changes.count(), 0);
    data.Assign(source, true);
    EXPECT_EQ(changes.count(), 1);
    data.SetFilters(CAtomFilterList(), true);
    EXPECT_EQ(changes.count(), 2);
    // Plain assignment has no flag and notifies, like Assign with true.
    data = source;
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(data, source);
}

} // namespace
