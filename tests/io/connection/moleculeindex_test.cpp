// The molecules an SD file is indexed into before the user picks: one per
// end line, one more for text after the last end line (a last molecule that
// lacks its own), none for white space alone after it.

#include "../textfile.h"
#include "io/connection/moleculeindex.h"

#include <gtest/gtest.h>

namespace {

// A molecule block of one atom named by its first line, without its end line.
QByteArray SDIndexMolecule(const QByteArray& name)
{
    return name
        + "\n  handmade\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
          "    0.0000    0.0000    0.0000 C   0  0\nM  END\n";
}

struct SDIndexCase
{
    const char* name;
    QByteArray text;
    QStringList names;
    QList<int> startLines;
};

class SDMoleculeIndexTest : public testing::TestWithParam<SDIndexCase>
{
};

TEST_P(SDMoleculeIndexTest, OneMoleculePerEndLineAndOneForTextAfterTheLast)
{
    TextFile file(GetParam().text, QStringLiteral("molecules.sdf"));
    const CMoleculeIndex index = IndexSDMolecules(file.Path(), QStringLiteral("first"));
    EXPECT_EQ(index.names, GetParam().names);
    QList<int> lines;
    for (const JFile::Position& start : index.starts)
        lines << start.line;
    EXPECT_EQ(lines, GetParam().startLines);
}

INSTANTIATE_TEST_SUITE_P(Files, SDMoleculeIndexTest,
    testing::Values(SDIndexCase { "MolFile", SDIndexMolecule("first"), { "first" }, { 1 } },
        SDIndexCase { "AllEnded", SDIndexMolecule("first") + "$$$$\n" + SDIndexMolecule("second") + "$$$$\n",
            { "first", "second" }, { 1, 8 } },
        SDIndexCase { "LastWithoutEndLine",
            SDIndexMolecule("first") + "$$$$\n" + SDIndexMolecule("second") + "$$$$\n"
                + SDIndexMolecule("third"),
            { "first", "second", "third" }, { 1, 8, 15 } },
        SDIndexCase { "LastWithoutEndLineOrLineEnd",
            SDIndexMolecule("first") + "$$$$\n" + SDIndexMolecule("second").chopped(1), { "first", "second" },
            { 1, 8 } },
        // A nameless last molecule is still one.
        SDIndexCase { "LastWithoutEndLineOrName", SDIndexMolecule("first") + "$$$$\n" + SDIndexMolecule(""),
            { "first", "" }, { 1, 8 } },
        SDIndexCase { "BlankLinesAfterTheLastEndLine", SDIndexMolecule("first") + "$$$$\n\n  \r\n\n",
            { "first" }, { 1 } }),
    [](const testing::TestParamInfo<SDIndexCase>& info) { return std::string(info.param.name); });

} // namespace
