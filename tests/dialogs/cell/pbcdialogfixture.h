/*
 * Gives tests a cell editor that is already shown but bound to no molecule, so a test has to call
 * SetMolecule itself. Widgets are reached by object name through Child, and user input is then
 * imitated on them. Position and Lengths return copies, so values taken before a command can be
 * compared with ExpectNear afterwards.
 */
#ifndef VELORIX_TESTS_DIALOGS_CELL_PBCDIALOGFIXTURE_H
#define VELORIX_TESTS_DIALOGS_CELL_PBCDIALOGFIXTURE_H

// A shown cell editor beside a molecule of its own, for the editor's tests.

#include "dialogs/cell/pbcdialog.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace pbcdialogtest {

using Vec = std::array<double, 3>;

class PBCDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dialog.show(); }

    // Yields null unless a child has both this object name and type T; Title dereferences the
    // result at once, so its name must exist.
    template <typename T> T* Child(const char* name) const { return m_dialog.findChild<T*>(QLatin1String(name)); }
    TComboBox* Box(const char* name) const { return Child<TComboBox>(name); }
    TComboBox* Dimensions() const { return Box("lattice_dimension_box"); }
    TComboBox* Tolerances() const { return Box("tolerance_box"); }
    TComboBox* ConstrainTo() const { return Box("constrain_to_box"); }
    QCheckBox* Check(const char* name) const { return Child<QCheckBox>(name); }
    QString Title(const char* name) const { return Child<RGroupBox>(name)->title(); }
    CPBCData* Cell() const { return m_molecule.GetPBCData(); }

    // The user picks entry i of a box.
    static void Choose(TComboBox* box, int i)
    {
        box->setCurrentIndex(i);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by
        // hand, even when i was already current.
        emit box->activated(i);
    }
    // Types into the tolerance box's field and confirms with Return.
    void TypeTolerance(const QString& text) const
    {
        QLineEdit* field = Tolerances()->lineEdit();
        // With the old text selected, the first key replaces it instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static CAtom* AddAtom(CMolecule& molecule, int element, const Vec& p)
    {
        auto* atom = new CAtom(element, p[0], p[1], p[2]);
        molecule.InsertAtom(atom, false, false);
        return atom;
    }
    static Vec Position(const CMolecule& molecule, int i)
    {
        const double* p = molecule.GetAtomList()->AtomAt(i)->Position();
        return {p[0], p[1], p[2]};
    }
    static Vec Lengths(const CPBCData& cell) { return {cell.CellLength(0), cell.CellLength(1), cell.CellLength(2)}; }

    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
    CMolecule m_molecule;
    // Declared after the molecule, so it is destroyed first, while a molecule bound to it still
    // exists.
    CPBCDialog m_dialog{nullptr, "PBC Dialog"};
};

inline void ExpectNear(const Vec& actual, const Vec& expected)
{
    // A failed EXPECT_NEAR does not end the test, so every differing coordinate is reported.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << "coordinate " << k;
}

} // namespace pbcdialogtest

#endif
