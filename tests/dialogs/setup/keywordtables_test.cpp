// Looking up the route vocabulary: keys a table lacks, empty entries, and
// option names in any letter case.

#include "dialogs/setup/keywordtables.h"

#include <gtest/gtest.h>

#include <cstring>

// Text() keeps two cases apart: null for a key the table lacks, such as job type 9, and an empty
// string for a known key with nothing to write, such as 0. A caller must test the pointer before
// using the text.
TEST(KeywordTables, MissingKeysGiveNoTextAndEmptyEntriesGiveEmptyText)
{
    EXPECT_EQ(IRCDirectionKeywords.Text(0), nullptr);
    EXPECT_STREQ(IRCDirectionKeywords.Text(2), "irc=reverse");
    EXPECT_EQ(JobTypeKeywords.Text(9), nullptr);
    EXPECT_STREQ(JobTypeKeywords.Text(0), "");
    EXPECT_STREQ(JobTypeKeywords.Text(3), "opt freq");
    EXPECT_STREQ(FunctionalKeywords.Text(1), "bvp86");
    EXPECT_STREQ(SolventKeywords.Text(19), "scrf=(solvent=heptane)");
    EXPECT_STREQ(SolventKeywords.Text(20), "");
    EXPECT_EQ(SolventKeywords.Count(), 21);
}

TEST(KeywordTables, OptionNamesMatchInAnyLetterCase)
{
    EXPECT_STREQ(OptionKeywords("guessPermute"), "guess=permute");
    EXPECT_STREQ(OptionKeywords("guesspermute"), "guess=permute");
    EXPECT_STREQ(OptionKeywords("GUESSPERMUTE"), "guess=permute");
    // The text comes back as a pattern, with its "%s" not yet filled in.
    EXPECT_STREQ(OptionKeywords("external"), "external=\"%s\"");
    EXPECT_EQ(OptionKeywords("no such option"), nullptr);
    EXPECT_EQ(OptionKeywords(nullptr), nullptr);
}
