/*
 * Checks the mapping between file names, extensions and integer type codes, and the helpers that
 * swap extensions in a path. Codes 0 to 26 each have one canonical extension, with 0 standing for
 * none; several aliases may lead to one code. Names are looked up by the last dot of their last
 * component, and the name-changing helpers build on the same idea. Most cases are rows of
 * parameter tables, so a new case usually needs only a new row.
 */
#include "utils/text/filetype.h"

#include <QString>
#include <gtest/gtest.h>

#include <set>

namespace {

struct NameCase
{
    const char* name;
    int fileType;
};

// Each table row runs as its own test, and the name is streamed into the failure message to
// identify the row.
class FileTypeFromNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(FileTypeFromNameTest, GivesTheCodeOfTheLastComponentsExtension)
{
    EXPECT_EQ(FileTypeFromName(QString::fromLatin1(GetParam().name)), GetParam().fileType)
        << GetParam().name;
}

// The whole extension has to match: "m.mol" gives 19 and "m.mol2" gives 20, while "d.cu" gives 0
// although ".cub" is known. Both slash and backslash end a directory part.
INSTANTIATE_TEST_SUITE_P(
    Names, FileTypeFromNameTest,
    ::testing::Values(
        // Engine logs take ".out" in any case; the listing code 3 never comes
        // from a name.
        NameCase{"run.OUT", 6}, NameCase{"run.out", 6}, NameCase{"run.log", 6},
        NameCase{"job.Fchk", 8}, NameCase{"job.fch", 8}, NameCase{"job.fchk", 8},
        NameCase{"d.cube", 9}, NameCase{"d.cubefile", 9}, NameCase{"d.cub", 9},
        NameCase{"p.ps", 14}, NameCase{"p.epsf", 14}, NameCase{"p.eps", 14},
        NameCase{"i.jpeg", 15}, NameCase{"i.tiff", 16},
        NameCase{"in.kjf", 5}, NameCase{"in.com", 5}, NameCase{"in.COM", 5},
        NameCase{"m.ml2", 20}, NameCase{"m.mol2", 20}, NameCase{"m.mol", 19},
        NameCase{"m.sdf", 19}, NameCase{"m.rxn", 19},
        NameCase{"s.ent", 11}, NameCase{"s.pdb1", 11}, NameCase{"s.pdb", 11},
        NameCase{"x.dat", 1}, NameCase{"x.m2v", 26}, NameCase{"x.cif", 21},
        // Only the last dot counts; ".pdb2" is no ".pdb1".
        NameCase{"a.tar.gz", 0}, NameCase{"s.pdb2", 0}, NameCase{"d.cu", 0},
        // Blanks around the extension are ignored.
        NameCase{"job.log ", 6},
        // A dot in a directory part is no extension.
        NameCase{"dir.log/file", 0}, NameCase{"dir.com\\file", 0}, NameCase{"/w/a.b/c.chk", 7},
        NameCase{"noext", 0}, NameCase{"trailingdot.", 0}, NameCase{"", 0}));

TEST(FileTypeFromName, NullNameGivesNone)
{
    EXPECT_EQ(FileTypeFromName(QString()), 0);
}

TEST(FileTypeFromExtension, ComparesTheWholeExtensionWithoutRegardToCase)
{
    EXPECT_EQ(FileTypeFromExtension(".MOL2"), 20);
    EXPECT_EQ(FileTypeFromExtension(".Mol"), 19);
    EXPECT_EQ(FileTypeFromExtension(".out"), 3); // the table itself still holds it
    // The leading dot belongs to the key, so "mol2" without it is unknown.
    EXPECT_EQ(FileTypeFromExtension("mol2"), 0);
    EXPECT_EQ(FileTypeFromExtension(".mol22"), 0);
    EXPECT_EQ(FileTypeFromExtension(""), 0);
    EXPECT_EQ(FileTypeFromExtension(nullptr), 0);
    // 601 characters, far more than any known extension, must just fail to match.
    const std::string longExtension = "." + std::string(600, 'x');
    EXPECT_EQ(FileTypeFromExtension(longExtension.c_str()), 0);
}

TEST(ExtensionOfFileType, GivesTheCanonicalExtensionOrANullText)
{
    // The index is the type code. The loop checks both directions, such as 8 to ".fch" and ".fch"
    // back to 8; an alias like ".fchk" also gives 8 but is never returned.
    const char* expected[] = {"",     ".dat", ".arc", ".out", ".vis", ".com", ".log", ".chk", ".fch",
                              ".cub", ".crt", ".pdb", ".geo", ".frg", ".eps", ".jpg", ".tif", ".bmp",
                              ".png", ".mol", ".mol2", ".cif", ".jp2", ".gif", ".mng", ".mpg", ".m2v"};
    for (int code = 0; code < 27; ++code) {
        EXPECT_EQ(ExtensionOfFileType(code), QString::fromLatin1(expected[code])) << code;
        EXPECT_EQ(FileTypeFromExtension(expected[code]), code) << code;
    }
    // Qt treats a null and an empty QString as equal, so only isNull tells code 0, which has an
    // empty extension, from a code outside the table.
    EXPECT_FALSE(ExtensionOfFileType(0).isNull());
    EXPECT_TRUE(ExtensionOfFileType(27).isNull());
    EXPECT_TRUE(ExtensionOfFileType(-1).isNull());
}

struct ChangeCase
{
    const char* name;
    const char* extension;
    const char* expected;
};

class ChangeFileExtensionTest : public ::testing::TestWithParam<ChangeCase>
{
};

// The name is changed in place, and the call returns true for every row, including the one that
// only removes an extension.
TEST_P(ChangeFileExtensionTest, ReplacesOnlyTheLastComponentsExtension)
{
    QString name = QString::fromLatin1(GetParam().name);
    EXPECT_TRUE(ChangeFileExtension(name, QString::fromLatin1(GetParam().extension)));
    EXPECT_EQ(name, QString::fromLatin1(GetParam().expected));
}

// A dot that starts the last component belongs to the name, so ".rc" becomes ".rc.log" instead of
// ".log". Only the last extension goes, as in "a.tar.gz" to "a.tar.zip".
INSTANTIATE_TEST_SUITE_P(
    Names, ChangeFileExtensionTest,
    ::testing::Values(ChangeCase{"job.com", ".chk", "job.chk"},
                      ChangeCase{"a.b/c", ".log", "a.b/c.log"},
                      ChangeCase{"C:\\d.x\\f", ".log", "C:\\d.x\\f.log"},
                      ChangeCase{".rc", ".log", ".rc.log"},
                      ChangeCase{"dir/.rc", ".log", "dir/.rc.log"},
                      ChangeCase{"a.tar.gz", ".zip", "a.tar.zip"},
                      ChangeCase{"job.com", "", "job"},
                      ChangeCase{"job", ".log", "job.log"}));

TEST(ChangeFileExtensionByType, UsesTheCanonicalExtensionAndRemovesItForUnknownCodes)
{
    QString name = QStringLiteral("/w/job.com");
    ChangeFileExtensionByType(name, 8);
    EXPECT_EQ(name, QStringLiteral("/w/job.fch"));
    // Code 0 has an empty extension and 99 has none at all; both strip the old one.
    ChangeFileExtensionByType(name, 0);
    EXPECT_EQ(name, QStringLiteral("/w/job"));
    name = QStringLiteral("job.com");
    ChangeFileExtensionByType(name, 99);
    EXPECT_EQ(name, QStringLiteral("job"));
}

struct WithExtensionCase
{
    const char* first;
    const char* second;
    bool keepDirectory;
    const char* expected;
};

class FileNameWithExtensionOfTest : public ::testing::TestWithParam<WithExtensionCase>
{
};

TEST_P(FileNameWithExtensionOfTest, JoinsTheFirstBaseNameWithTheSecondExtension)
{
    const WithExtensionCase& c = GetParam();
    EXPECT_EQ(FileNameWithExtensionOf(QString::fromLatin1(c.first), QString::fromLatin1(c.second), c.keepDirectory),
              QString::fromLatin1(c.expected));
}

// The two names are cut at different dots: "a.b.log" gives "a" up to its first dot, while
// "x.y.chk" gives "chk" after its last. A second name without an extension still leaves the dot,
// as in "a.". A kept directory is cleaned, so "rel/./sub//" becomes "rel/sub/".
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameWithExtensionOfTest,
    ::testing::Values(WithExtensionCase{"/w/a.b.log", "/t/x.y.chk", true, "/w/a.chk"},
                      WithExtensionCase{"/w/a.b.log", "/t/x.y.chk", false, "a.chk"},
                      WithExtensionCase{"/w/a.b.log", "/t/x", true, "/w/a."},
                      WithExtensionCase{"a.log", "x.chk", true, "a.chk"},
                      WithExtensionCase{"rel/./sub//a.log", "x.fch", true, "rel/sub/a.fch"},
                      WithExtensionCase{"/w.d/a.log", "/t.d/x", true, "/w.d/a."}));

TEST(FileTypeFamilies, HoldExactlyTheirCodes)
{
    const std::set<int> orlex = {1, 2, 3, 4};
    const std::set<int> duvar = {5, 6, 7, 8};
    // Not simply the union of the two families above: code 4 is left out, and 9, 11 and 19 to 21
    // are added.
    const std::set<int> viewable = {1, 2, 3, 5, 6, 7, 8, 9, 11, 19, 20, 21};
    const std::set<int> streamable = {1, 2, 3, 5, 6};
    // The range runs past both ends of the table, so negative codes and those above 26 must belong
    // to no family.
    for (int code = -2; code <= 28; ++code) {
        EXPECT_EQ(IsOrlexFileType(code), orlex.count(code) == 1) << code;
        EXPECT_EQ(IsDuvarFileType(code), duvar.count(code) == 1) << code;
        EXPECT_EQ(IsViewableFileType(code), viewable.count(code) == 1) << code;
        EXPECT_EQ(IsStreamableFileType(code), streamable.count(code) == 1) << code;
    }
}

} // namespace
