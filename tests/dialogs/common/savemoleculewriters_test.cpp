// File > Save through every writer the save dialog offers: the open molecule
// keeps its atoms, elements and bonds (the builder's open valences stay open
// valences) and takes the saved file as its own; the file holds hydrogen for
// each open valence, and opening it again through File > Open gives what the
// format carries: elements, positions and bonds (with their orders where the
// format has them).

#include "dialogs/common/savemoleculefile.h"

#include "../../rbuilder/resultsupport.h"
#include "dialogs/common/savefilehook.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/results/resultdata.h"
#include "main/actions/fileaction.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/modalanswer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct SaveWriterCase
{
    const char* name;
    const char* file;
    int type;
    // The engine input writer recomputes internal coordinates and clears
    // undefined optimisation flags; the other writers leave every member of
    // the atoms be.
    bool writerTouchesAtoms;
    double precision; // of the coordinates as the format writes them
    bool carriesBondOrders;
};

constexpr int WriterSingleOpenValence = FirstOpenValenceElement; // "?s"
constexpr int WriterDoubleOpenValence = FirstOpenValenceElement + 1; // "?d"

// Each atom as its tag, element, exact position and bonds ("tag:type"), in
// list order; with the bookkeeping also its flags (optimisation flags among
// them) and file serial.
std::vector<std::string> WriterAtomsText(const CAtomList& atoms, bool withBookkeeping)
{
    std::vector<std::string> lines;
    for (int i = 0; i < atoms.Count(); ++i) {
        const CAtom* atom = atoms.AtomAt(i);
        const double* p = atom->Position();
        std::string line = QString::asprintf("%d %d %.17g %.17g %.17g", atom->Tag(), atom->AtomicNumber(), p[0], p[1],
                                             p[2])
                               .toStdString();
        if (withBookkeeping)
            line += QString::asprintf(" flags %x serial %d", atom->Flags(), atom->FileSerial()).toStdString();
        std::vector<std::string> bonds;
        const CBondList& list = atom->GetBondList();
        for (int k = 0; k < list.CountBonds(false); ++k)
            bonds.push_back(std::to_string(list.GetBond(k)->m_SecondAtom->Tag()) + ":"
                            + std::to_string(list.GetBond(k)->m_Type));
        std::sort(bonds.begin(), bonds.end());
        line += " (";
        for (const std::string& bond : bonds)
            line += bond + " ";
        lines.push_back(line + ")");
    }
    return lines;
}

// The bonds as the view draws them, once each: "tag-tag" and, when asked,
// ":type".
std::vector<std::string> WriterBondsAsDrawn(const CAtomList& atoms, bool withTypes)
{
    std::vector<std::string> bonds;
    for (int i = 0; i < atoms.Count(); ++i) {
        const CAtom* atom = atoms.AtomAt(i);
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

class SaveThroughEveryWriter : public ::testing::TestWithParam<SaveWriterCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        // Vinyl alcohol as the builder leaves it, shown in a view: two of
        // its hydrogens are open valences (join points), "?s" and "?d";
        // C1=C2 double.
        CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
        m_molecule = group->NewMolecule(false, true, nullptr);
        CAtomList& atoms = *m_molecule->GetAtomList();
        testatomlist::Fill(atoms, { { 6, 0.0, 0.0, 0.0 }, { 6, 1.34, 0.0, 0.0 }, { 8, 2.05, 1.15, 0.0 },
                                    { WriterSingleOpenValence, -0.54, 0.935, 0.0 }, { 1, -0.54, -0.935, 0.0 },
                                    { 1, 1.88, -0.935, 0.0 }, { WriterDoubleOpenValence, 3.0, 1.15, 0.0 } });
        testatomlist::Bond(atoms, 1, 2, CBond::Double);
        for (const auto& pair : { std::make_pair(2, 3), std::make_pair(1, 4), std::make_pair(1, 5),
                                  std::make_pair(2, 6), std::make_pair(3, 7) })
            testatomlist::Bond(atoms, pair.first, pair.second);
        // The connectivity goes into the engine input too.
        m_molecule->GetDuvarDialogData()->LoadFromInput(nullptr, "# hf/3-21g geom=connect", "Vinyl alcohol", "0 1",
                                                        nullptr, false, true, true);
        m_molecule->SetModified(true, false); // as the builder leaves it
        m_view = GlobalViewCtrl()->CreateView(m_molecule);
        GlobalViewCtrl()->SetActiveView(m_view, false, true);
    }
    void TearDown() override
    {
        GlobalViewCtrl()->CloseViews(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        testresults::CloseAllConnections();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(m_previous);
    }

    // File > Save with the name typed into the save dialog; true when saved.
    bool SaveAs(const QString& name)
    {
        testsupport::ScopedModalAnswers restoreOnExit;
        SetModalAnswerHook([this, name](QDialog& shown) {
            if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
                m_boxes << box->text();
                return 0;
            }
            if (auto* hook = qobject_cast<CSaveFileHook*>(&shown)) {
                hook->selectFile(name);
                return int(QDialog::Accepted);
            }
            return 0;
        });
        return m_view->SaveInputFile();
    }

    testsupport::ScopedMessageCapture m_quiet;
    QTemporaryDir m_dir;
    QString m_previous = QDir::currentPath();
    QPointer<CMolecule> m_molecule;
    QPointer<CGraphicView> m_view;
    QStringList m_boxes;
};

} // namespace

TEST_P(SaveThroughEveryWriter, TheOpenMoleculeStaysAsItIsAndTheFileReadsBackWithHydrogens)
{
    const SaveWriterCase& c = GetParam();
    const QString path = m_dir.filePath(QLatin1String(c.file));
    const CAtomList before(*m_molecule->GetAtomList());

    ASSERT_TRUE(SaveAs(path)) << qPrintable(m_boxes.join(QLatin1Char('\n')));
    EXPECT_TRUE(m_boxes.isEmpty()) << qPrintable(m_boxes.join(QLatin1Char('\n')));

    // The open molecule: the same atoms and bonds, now the saved file's.
    ASSERT_FALSE(m_molecule.isNull());
    const CAtomList& after = *m_molecule->GetAtomList();
    EXPECT_EQ(WriterAtomsText(after, !c.writerTouchesAtoms), WriterAtomsText(before, !c.writerTouchesAtoms));
    ASSERT_NE(m_molecule->ResultData(), nullptr);
    EXPECT_EQ(QFileInfo(m_molecule->ResultData()->FileName(true)).absoluteFilePath(),
              QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(m_molecule->ResultData()->FileType(), c.type);
    EXPECT_FALSE(m_molecule->ChangedSinceLoad());
    EXPECT_FALSE(m_molecule->IsModified());

    // The file: hydrogen in place of every open valence.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains('?')) << text.constData();

    // Opened again, as the user would.
    CFileAction files(nullptr, "writers_file_action");
    ASSERT_TRUE(files.LoadFile(path, CFileOpenInfo(), 0, CFileAction::SeparateGroups, true));
    const CMolecule* reopened = nullptr;
    for (CGraphicView* view : GlobalViewCtrl()->Views()) {
        if (view->Molecule() != m_molecule)
            reopened = view->Molecule();
    }
    ASSERT_NE(reopened, nullptr);
    const CAtomList& read = *reopened->GetAtomList();
    ASSERT_EQ(read.Count(), before.Count());
    std::vector<int> elements;
    double largestShift = 0.0;
    for (int i = 0; i < read.Count(); ++i) {
        elements.push_back(read.AtomAt(i)->AtomicNumber());
        for (int k = 0; k < 3; ++k)
            largestShift
                = std::max(largestShift, std::fabs(read.AtomAt(i)->Position()[k] - before.AtomAt(i)->Position()[k]));
    }
    EXPECT_EQ(elements, (std::vector<int>{ 6, 6, 8, 1, 1, 1, 1 }));
    EXPECT_LE(largestShift, c.precision);
    EXPECT_EQ(WriterBondsAsDrawn(read, c.carriesBondOrders), WriterBondsAsDrawn(before, c.carriesBondOrders));
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveThroughEveryWriter,
    ::testing::Values(SaveWriterCase{ "EngineInput", "saved.kjf", 5, true, 1e-6, true },
        SaveWriterCase{ "SD", "saved.sdf", 19, false, 1e-4, true },
        SaveWriterCase{ "Mol", "saved.mol", 19, false, 1e-4, true },
        SaveWriterCase{ "Mol2", "saved.mol2", 20, false, 1e-4, true },
        SaveWriterCase{ "PDB", "saved.pdb", 11, false, 1e-3, false }),
    [](const ::testing::TestParamInfo<SaveWriterCase>& info) { return std::string(info.param.name); });
