// The settings objects that views own start from the stored settings and
// follow the preferences' saves while unchanged: for each class, an
// untouched object takes the newly saved values, a locally changed one keeps
// its own.

#include "dialogs/builder/builderdata.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/displaydata.h"
#include "utils/core/desktopdata.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One class of settings: how to make a view's object, change its probe
// value, read it back, and save the preferences' object.
struct FollowCase
{
    const char* name;
    std::function<QObject*(QObject* parent)> make;
    std::function<void(QObject*, int)> set;
    std::function<int(QObject*)> get;
    std::function<QObject*()> preferences;
    std::function<bool(QObject*, bool)> save;
};

template <typename T>
T* As(QObject* object)
{
    return static_cast<T*>(object);
}

const FollowCase Cases[] = {
    { "display", [](QObject* p) -> QObject* { return new CDisplayData(p, QStringLiteral("display_data")); },
      [](QObject* o, int v) { As<CDisplayData>(o)->m_FontSize = v; },
      [](QObject* o) { return As<CDisplayData>(o)->m_FontSize; },
      [] { return static_cast<QObject*>(GlobalPrefData()->GetDisplayData()); },
      [](QObject* o, bool own) { return As<CDisplayData>(o)->SaveRegData(own); } },
    { "charge", [](QObject* p) -> QObject* { return new CChargeData(p, QStringLiteral("charge_data")); },
      [](QObject* o, int v) { As<CChargeData>(o)->settings.lowColor = v; },
      [](QObject* o) { return As<CChargeData>(o)->settings.lowColor; },
      [] { return static_cast<QObject*>(GlobalPrefData()->GetChargeData()); },
      [](QObject* o, bool own) { return As<CChargeData>(o)->SaveRegData(own); } },
    { "vibration", [](QObject* p) -> QObject* { return new CViewVibData(p, QStringLiteral("viewvib_data")); },
      [](QObject* o, int v) { As<CViewVibData>(o)->m_displacementVectorScale = v; },
      [](QObject* o) { return As<CViewVibData>(o)->m_displacementVectorScale; },
      [] { return static_cast<QObject*>(GlobalPrefData()->GetViewVibData()); },
      [](QObject* o, bool own) { return As<CViewVibData>(o)->SaveRegData(own); } },
    { "builder", [](QObject* p) -> QObject* { return new CBuilderData(p, QStringLiteral("builder_data")); },
      [](QObject* o, int v) { As<CBuilderData>(o)->m_AutoSelectHotAtomMode = v; },
      [](QObject* o) { return As<CBuilderData>(o)->m_AutoSelectHotAtomMode; },
      [] { return static_cast<QObject*>(GlobalPrefData()->GetBuilderData()); },
      [](QObject* o, bool own) { return As<CBuilderData>(o)->SaveRegData(own); } },
    { "desktop", [](QObject* p) -> QObject* { return new CDesktopData(p); },
      [](QObject* o, int v) { As<CDesktopData>(o)->SetValue(1, 16, v, true); },
      [](QObject* o) { return As<CDesktopData>(o)->Value(1, 16); },
      [] { return static_cast<QObject*>(GlobalPrefData()->GetDesktopData()); },
      [](QObject* o, bool own) { return As<CDesktopData>(o)->SaveRegData(own); } },
};

class SettingsFollowTest : public ::testing::TestWithParam<FollowCase>
{
protected:
    void TearDown() override { GetParam().save(GetParam().preferences(), false); }

    testsupport::ScopedSettingsStore m_store;
};

TEST_P(SettingsFollowTest, UntouchedObjectsTakeSavedValuesChangedOnesKeepTheirs)
{
    const FollowCase& c = GetParam();
    QObject* preferences = c.preferences();
    ASSERT_NE(preferences, nullptr);
    // A stored group lets the class's first read succeed, after which new
    // objects follow the preferences.
    ASSERT_TRUE(c.save(preferences, false));
    QObject owner;
    delete c.make(&owner);

    QObject* untouched = c.make(&owner);
    QObject* edited = c.make(&owner);
    const int before = c.get(untouched);
    c.set(edited, before + 1);
    c.set(preferences, before + 2);
    QSignalSpy updated(untouched, SIGNAL(dataUpdated()));
    ASSERT_TRUE(c.save(preferences, true));

    EXPECT_EQ(c.get(untouched), before + 2);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(c.get(edited), before + 1);
    // A new object starts from the saved values.
    std::unique_ptr<QObject> later(c.make(nullptr));
    EXPECT_EQ(c.get(later.get()), before + 2);
}

INSTANTIATE_TEST_SUITE_P(Classes, SettingsFollowTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                             return std::string(info.param.name);
                         });

// Display and charge objects made while their group is missing (a first
// start) follow the first save too.
TEST(SettingsFollow, DisplayAndChargeObjectsMadeBeforeAnyGroupFollowTheFirstSave)
{
    testsupport::ScopedSettingsStore store;
    QObject owner;
    CDisplayData display(&owner, QStringLiteral("display_data"));
    CChargeData charge(&owner, QStringLiteral("charge_data"));
    CDisplayData* preferredDisplay = GlobalPrefData()->GetDisplayData();
    CChargeData* preferredCharge = GlobalPrefData()->GetChargeData();
    preferredDisplay->m_ShowCartesianAxes = !display.m_ShowCartesianAxes;
    preferredCharge->settings.showNumbers = !charge.settings.showNumbers;
    ASSERT_TRUE(preferredDisplay->SaveRegData(true));
    ASSERT_TRUE(preferredCharge->SaveRegData(true));
    EXPECT_EQ(display.m_ShowCartesianAxes, preferredDisplay->m_ShowCartesianAxes);
    EXPECT_EQ(charge.settings.showNumbers, preferredCharge->settings.showNumbers);
    preferredDisplay->SaveRegData(false);
    preferredCharge->SaveRegData(false);
}

} // namespace
