// Opening structure files that list their bonds (MDL, Sybyl Mol2, PDB with
// CONECT records): the bonds reach the molecule of the view that File > Open
// makes, numbered as the view and the editors address atoms. Each fixture
// draws one bond far longer than any bond perception would accept, so that
// bond can only have come from the file.

#include "main/actions/fileaction.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct OpenedBondsCase
{
    const char* name;
    const char* file;
    bool carriesBondOrders;
};

class OpenedFileBonds : public ::testing::TestWithParam<OpenedBondsCase>
{
protected:
    void TearDown() override
    {
        GlobalViewCtrl()->CloseViews(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(m_previous);
    }

    testsupport::ScopedMessageCapture m_quiet;
    QString m_previous = QDir::currentPath();
};

// The bonds as the view draws them: from each atom to partners in the same
// cell with a higher tag, "tag-tag" and, when asked, ":type".
std::vector<std::string> OpenedBondsAsDrawn(const CMolecule* molecule, bool withTypes)
{
    std::vector<std::string> bonds;
    const CAtomList* atoms = molecule->GetAtomList();
    for (int i = 0; i < atoms->Count(); ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        const CBondList& list = atom->GetBondList();
        for (int k = 0; k < list.CountBonds(false); ++k) {
            const CBond* bond = list.GetBond(k);
            if (bond->m_CellCode != 0 || bond->m_SecondAtom->Tag() <= atom->Tag())
                continue;
            std::string text = std::to_string(atom->Tag()) + "-" + std::to_string(bond->m_SecondAtom->Tag());
            if (withTypes)
                text += ":" + std::to_string(bond->m_Type);
            bonds.push_back(text);
        }
    }
    std::sort(bonds.begin(), bonds.end());
    return bonds;
}

} // namespace

TEST_P(OpenedFileBonds, TheFilesBondsReachTheViewsMolecule)
{
    const OpenedBondsCase& c = GetParam();
    CFileAction files(nullptr, "opened_bonds_file_action");
    const QString name = testsupport::TestDataPath(QStringLiteral("main/bonds/") + QLatin1String(c.file));
    ASSERT_TRUE(files.LoadFile(name, CFileOpenInfo(), 0, CFileAction::SeparateGroups, true));
    ASSERT_EQ(GlobalViewCtrl()->Views().size(), 1);
    const CMolecule* molecule = GlobalViewCtrl()->Views().first()->Molecule();
    ASSERT_NE(molecule, nullptr);

    const CAtomList* atoms = molecule->GetAtomList();
    std::vector<int> tags;
    for (int i = 0; i < atoms->Count(); ++i)
        tags.push_back(atoms->AtomAt(i)->Tag());
    EXPECT_EQ(tags, (std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    // Methyl vinyl ether: C1=C2, C2-O3, O3-C7 (drawn at 2.4 A) and the hydrogens.
    std::vector<std::string> expected
        = c.carriesBondOrders ? std::vector<std::string>{ "1-2:2", "1-4:1", "1-5:1", "2-3:1", "2-6:1", "3-7:1",
                                                          "7-10:1", "7-8:1", "7-9:1" }
                              : std::vector<std::string>{ "1-2", "1-4", "1-5", "2-3", "2-6", "3-7", "7-10", "7-8",
                                                          "7-9" };
    EXPECT_EQ(OpenedBondsAsDrawn(molecule, c.carriesBondOrders), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, OpenedFileBonds,
    ::testing::Values(OpenedBondsCase{ "SD", "stretched.sdf", true }, OpenedBondsCase{ "Mol2", "stretched.mol2", true },
        OpenedBondsCase{ "PDBConect", "stretched.pdb", false }),
    [](const ::testing::TestParamInfo<OpenedBondsCase>& info) { return std::string(info.param.name); });
