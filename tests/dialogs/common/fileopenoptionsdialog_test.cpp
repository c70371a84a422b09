// The options for opening files: flags shown, flags produced, and Cancel or
// closing going back to the last accepted flags.

#include "dialogs/common/fileopenoptionsdialog.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The combo that sits beside the label text in the dialog.
TComboBox* ComboOf(CFileOpenOptionsDialog& dialog, int position)
{
    // The combo is picked by its place among the dialog's children, which findChildren lists in
    // the order they were added. The ComboPosition values rest on that order; a position past the
    // end gives null.
    return dialog.findChildren<TComboBox*>().value(position);
}

QCheckBox* BoxNamed(CFileOpenOptionsDialog& dialog, const QString& text)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == text)
            return box;
    return nullptr;
}

QPushButton* ButtonNamed(CFileOpenOptionsDialog& dialog, const QString& text)
{
    // The whole text is compared, mnemonic sign included, so callers ask for "&Ok" and not "Ok".
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Combos in the order the dialog builds them.
enum ComboPosition { StructureCombo = 0, LonePairCombo = 1, HydrogenCombo = 2 };

struct FlagCase
{
    // The flags handed to the dialog, followed by the texts that its three combos must then show.
    int given;
    const char* hydrogens;
    const char* structure;
    const char* lonePairs;
    int accepted; // the flags Ok hands back
};

class OptionsFlagTest : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P(OptionsFlagTest, ShowsTheFlagsAndHandsBackOneChoicePerCombo)
{
    const FlagCase& c = GetParam();
    CFileOpenOptionsDialog dialog(nullptr, false);
    // The name and the type are given only to show that they do not come back: the info returned
    // below has an empty name and type 0.
    dialog.SetOpenInfo(CFileOpenInfo(QStringLiteral("x.pdb"), 11, c.given));
    EXPECT_EQ(ComboOf(dialog, HydrogenCombo)->currentText(), QLatin1String(c.hydrogens));
    EXPECT_EQ(ComboOf(dialog, StructureCombo)->currentText(), QLatin1String(c.structure));
    EXPECT_EQ(ComboOf(dialog, LonePairCombo)->currentText(), QLatin1String(c.lonePairs));

    dialog.OkaySlot();
    const CFileOpenInfo info = dialog.GetOpenInfo();
    EXPECT_EQ(info.Flags(), c.accepted);
    EXPECT_EQ(info.Name(), QString());
    // Qt treats a null and an empty QString as equal, so the comparison above cannot tell them
    // apart and this check is needed as well.
    EXPECT_FALSE(info.Name().isNull());
    EXPECT_EQ(info.Type(), 0);
}

// A combo can stand for one choice only, so when two of its bits are given one wins: 0x2 over 0x4
// for the hydrogens and 0x8 over 0x10 for the structure. In the last case 0x37F goes in and 0x36B
// comes out, with just 0x4 and 0x10 gone.
INSTANTIATE_TEST_SUITE_P(
    Flags, OptionsFlagTest,
    ::testing::Values(FlagCase{0x0, "If none present", "Asymmetric Unit", "Skip", 0x0},
                      FlagCase{0x2 | 0x4, "No", "Asymmetric Unit", "Skip", 0x2},
                      FlagCase{0x4, "Yes", "Asymmetric Unit", "Skip", 0x4},
                      FlagCase{0x8 | 0x10, "If none present", "Unit Cell", "Skip", 0x8},
                      FlagCase{0x10, "If none present", "Biological Unit", "Skip", 0x10},
                      FlagCase{0x100, "If none present", "Asymmetric Unit", "Replace with open valence atoms (?s)",
                               0x100},
                      // Bits the dialog has no control for are dropped; the hidden box keeps 0x1.
                      FlagCase{0x1 | 0x20 | 0x40 | 0x80 | 0x200 | 0x400, "If none present", "Asymmetric Unit",
                               "Skip", 0x1 | 0x20 | 0x40 | 0x200},
                      FlagCase{0x7F | 0x100 | 0x200, "No", "Unit Cell", "Replace with open valence atoms (?s)",
                               0x1 | 0x2 | 0x8 | 0x20 | 0x40 | 0x100 | 0x200}));

TEST(FileOpenOptionsDialog, IntermediateGeometriesGroupIsHidden)
{
    CFileOpenOptionsDialog dialog(nullptr, false);
    dialog.SetOpenInfo(CFileOpenInfo(QString(), 0, 0x1));
    QCheckBox* box = BoxNamed(dialog, QStringLiteral("Read Intermediate Geometries of Optimizations"));
    ASSERT_NE(box, nullptr);
    // The group is reached through its box, whose text is known. Although hidden, the box still
    // carries bit 0x1 through to the flags returned.
    auto* group = qobject_cast<QGroupBox*>(box->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isHidden());
    EXPECT_EQ(dialog.GetOpenInfo().Flags() & 0x1, 0x1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options for Opening Files"));
}

// How a dialog is left after the user changed its controls.
enum class Leave { CancelButton, CloseWindow, OkButton };

class OptionsLeaveTest : public ::testing::TestWithParam<Leave>
{
};

TEST_P(OptionsLeaveTest, CancelAndClosingRevertToTheLastAcceptedFlags)
{
    CFileOpenOptionsDialog dialog(nullptr, false);
    dialog.SetOpenInfo(CFileOpenInfo(QString(), 0, 0x4 | 0x20));
    dialog.show();
    // A first change that is accepted, then a second one that is left by the case's way.
    ComboOf(dialog, StructureCombo)->setCurrentIndex(1);
    // Ok makes 0x2C the accepted flags, in place of the 0x24 passed to SetOpenInfo. The two differ
    // on purpose: going back to the flags first given, and not to the last accepted ones, would
    // fail below.
    ButtonNamed(dialog, QStringLiteral("&Ok"))->click();
    const int accepted = 0x4 | 0x20 | 0x8;
    EXPECT_EQ(dialog.GetOpenInfo().Flags(), accepted);

    dialog.show();
    ComboOf(dialog, HydrogenCombo)->setCurrentIndex(1);
    BoxNamed(dialog, QStringLiteral("Remember Current Settings"))->setChecked(true);
    // The hydrogen choice swaps 0x4 for 0x2 and the remember box adds 0x200, so 0x2C turns into
    // 0x22A if the second change is accepted.
    const int changed = 0x2 | 0x20 | 0x8 | 0x200;
    switch (GetParam()) {
    case Leave::CancelButton:
        ButtonNamed(dialog, QStringLiteral("&Cancel"))->click();
        break;
    case Leave::CloseWindow:
        // Closing the window does not press a button, so the revert has to work on this way out
        // too.
        dialog.close();
        break;
    case Leave::OkButton:
        ButtonNamed(dialog, QStringLiteral("&Ok"))->click();
        break;
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetOpenInfo().Flags(), GetParam() == Leave::OkButton ? changed : accepted);
    // The remember setting follows the same rule as the flags: ticked and then cancelled, it reads
    // as false again.
    EXPECT_EQ(dialog.RememberSettings(), GetParam() == Leave::OkButton);
}

INSTANTIATE_TEST_SUITE_P(Ways, OptionsLeaveTest,
                         ::testing::Values(Leave::CancelButton, Leave::CloseWindow, Leave::OkButton));

} // namespace
