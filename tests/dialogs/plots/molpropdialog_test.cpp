// The property chooser run modally on real widgets: the controls each kind
// shows, the kinds and charge kinds the plotted geometries leave open, atom
// tags kept within the atom count, what Ok applies, and Cancel leaving the
// descriptor as it was bound.

#include "dialogs/plots/molpropdata.h"
#include "dialogs/plots/molpropdialog.h"
#include "io/results/resultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The last atom is hydrogen and the others carbon, so with four atoms tag 4 is labelled 4H. The y
// offset alternates between 0 and 0.3, which keeps three neighbouring atoms off a straight line.
CResultData* DialogRecord(int atomCount, const std::vector<int>& chargeKinds, bool dipole)
{
    auto* record = new CResultData;
    record->atomList = std::make_unique<CAtomList>();
    for (int i = 0; i < atomCount; ++i)
        record->atomList->AddAtomCopy(CAtom(i == atomCount - 1 ? 1 : 6, 1.4 * i, 0.3 * (i % 2), 0.0), false,
                                      false);
    // The kind is the index, as in the other flags table, but only the first five kinds exist
    // here. Passing MM or Coulson would read past the end.
    bool* flags[] = { &record->hasMullikenCharges, &record->hasAPTCharges, &record->hasESPCharges,
                      &record->hasNBOCharges,      &record->hasAIMCharges };
    for (int kind : chargeKinds)
        *flags[kind] = true;
    if (dipole) {
        // The magnitude agrees with the vector below: sqrt(0.36 + 0.64) = 1.
        record->dipoleMagnitude = 1.0;
        record->dipole = { { 0.6, 0.0, 0.8 } };
    }
    return record;
}

class MolPropDialogTest : public ::testing::Test
{
protected:
    // Two plotted geometries of atomCount atoms.
    void Bind(int atomCount, const std::vector<int>& chargeKinds, bool dipole)
    {
        // Both geometries have the same atoms, so titles can name them.
        m_group.NewMolecule(false, false, DialogRecord(atomCount, chargeKinds, dipole));
        m_group.NewMolecule(false, false, DialogRecord(atomCount, chargeKinds, dipole));
        // Binding comes after the molecules are added, because it chooses the charge kind from
        // what the plotted geometries already hold.
        m_data.SetMolGroup(&m_group, std::make_shared<std::vector<int>>(std::vector<int>{ 0, 1 }));
    }

    // Runs the chooser as the plot window does; act plays the user while it
    // is open. Message boxes are recorded and closed.
    int Run(const std::function<void(CMolPropDialog&)>& act)
    {
        CMolPropDialog dialog(QStringLiteral("Choose Molecular Property"), nullptr, "mol_prop_dialog");
        dialog.SetMolPropData(&m_data);
        bool played = false;
        // The same hook answers the chooser and any box that opens while act is playing. A
        // different dialog is recorded by title and answered with Ok. The lambda refers to locals
        // of Run, so it is usable only until Run returns; each Run installs its own.
        SetModalAnswerHook([&](QDialog& shown) {
            if (&shown != &dialog) {
                m_boxes << shown.windowTitle();
                return int(QMessageBox::Ok);
            }
            played = true;
            // The chooser has to be shown before act runs, since isVisible reports false for the
            // children of a hidden dialog.
            dialog.show();
            act(dialog);
            // The result is whatever act left behind by pressing Ok or Cancel or by closing the
            // window.
            return dialog.result();
        });
        const int result = ExecModal(dialog);
        // Without this check, a chooser that never reached the hook would skip all the
        // expectations inside act and the test could still pass.
        EXPECT_TRUE(played);
        return result;
    }

    static TComboBox* Box(CMolPropDialog& dialog, const char* name)
    {
        return dialog.findChild<TComboBox*>(QLatin1String(name));
    }
    static RInputField* Field(CMolPropDialog& dialog, int i)
    {
        // Field names count from 0 while atom tags count from 1: get_atom0 holds the first tag of
        // the property.
        return dialog.findChild<RInputField*>(QStringLiteral("get_atom%1").arg(i));
    }
    static QPushButton* Button(CMolPropDialog& dialog, const QString& text)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // The text is compared as stored, mnemonic ampersand included, so callers must ask for
            // "&Ok" and not "Ok".
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
    // Picks an item with the keyboard, as a user moves through the chooser.
    static void Choose(TComboBox* box, int steps)
    {
        // Home gives a known starting point whatever was selected before. The steps are key
        // presses, not an item index: closed items are passed over, so one step can move several
        // items.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }
    static void Type(RInputField* field, const QString& text)
    {
        field->setFocus();
        // Selecting everything first makes the typed text replace the old entry, not extend it.
        // Return then commits it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents(); // the deferred warning
    }
    static int VisibleFields(CMolPropDialog& dialog)
    {
        int count = 0;
        // Meaningful only while the dialog is shown, that is, inside the act passed to Run.
        for (int i = 0; i < 4; ++i)
            count += Field(dialog, i)->isVisible() ? 1 : 0;
        return count;
    }

    testsupport::ScopedModalAnswers m_restoreHook;
    testsupport::ScopedMessageCapture m_quiet;
    CMolGroup m_group{ 1 };
    CMolPropData m_data;
    // Collects over all Run calls of one test, in the order in which the boxes opened.
    QStringList m_boxes;
};

struct KindControlsCase
{
    // Serves both as the number of Down presses and as the expected index. The two agree only
    // while no kind is closed.
    int item;
    int fields;
    bool chargeChooser;
    bool componentChooser;
    const char* prompt;
};

class MolPropDialogKindTest : public MolPropDialogTest, public ::testing::WithParamInterface<KindControlsCase>
{
};

TEST_P(MolPropDialogKindTest, EachKindShowsItsControls)
{
    // Four atoms, a charge and a dipole open all seven kinds, so no item is skipped on the way to
    // the wanted one.
    Bind(4, { CMMData::Mulliken }, true);
    const KindControlsCase& c = GetParam();
    Run([&](CMolPropDialog& dialog) {
        Choose(Box(dialog, "mol_property_type"), c.item);
        ASSERT_EQ(Box(dialog, "mol_property_type")->currentIndex(), c.item);
        EXPECT_EQ(VisibleFields(dialog), c.fields);
        EXPECT_EQ(Box(dialog, "charge_type")->isVisible(), c.chargeChooser);
        EXPECT_EQ(Box(dialog, "xyz_tbox")->isVisible(), c.componentChooser);
        // The search names no object, so it returns the first label found among the children. That
        // one has to be the prompt.
        EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QString::fromLatin1(c.prompt));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MolPropDialogKindTest,
    ::testing::Values(KindControlsCase{ 0, 1, false, true, "Specify atom index and direction vector:" },
                      KindControlsCase{ 1, 2, false, false, "Specify atom indicies:" },
                      KindControlsCase{ 2, 3, false, false, "Specify atom indicies:" },
                      KindControlsCase{ 3, 4, false, false, "Specify atom indicies:" },
                      KindControlsCase{ 4, 1, true, false, "Select charge type and atom index:" },
                      KindControlsCase{ 5, 0, false, false, "" },
                      KindControlsCase{ 6, 0, false, true, "Specify direction vector:" }));

TEST_F(MolPropDialogTest, OnlyWhatTheGeometriesSupplyCanBeChosen)
{
    // Three atoms rule out the dihedral and the missing dipole rules out kinds 5 and 6, which
    // leaves 0, 1, 2 and 4.
    Bind(3, { CMMData::APT, CMMData::AIM }, false);
    Run([&](CMolPropDialog& dialog) {
        TComboBox* kinds = Box(dialog, "mol_property_type");
        for (int kind = 0; kind < 7; ++kind)
            EXPECT_EQ(kinds->isSelectable(kind), kind <= 2 || kind == 4) << kind;
        TComboBox* charges = Box(dialog, "charge_type");
        ASSERT_EQ(charges->count(), 5);
        for (int kind = 0; kind < 5; ++kind)
            EXPECT_EQ(charges->isSelectable(kind), kind == CMMData::APT || kind == CMMData::AIM) << kind;
        // The cursor passes over what cannot be chosen: from Angle down to
        // Atomic Charge, then no further.
        Choose(kinds, 2);
        // From item 2, Down skips the closed dihedral and lands on 4. Items 5 and 6 are closed
        // too, so the next press has nowhere to go and the index stays at 4.
        QTest::keyClick(kinds, Qt::Key_Down);
        EXPECT_EQ(kinds->currentIndex(), 4);
        QTest::keyClick(kinds, Qt::Key_Down);
        EXPECT_EQ(kinds->currentIndex(), 4);
    });
}

TEST_F(MolPropDialogTest, WithoutChargesOrDipoleThoseKindsAreClosed)
{
    Bind(3, {}, false);
    Run([&](CMolPropDialog& dialog) {
        TComboBox* kinds = Box(dialog, "mol_property_type");
        EXPECT_FALSE(kinds->isSelectable(4));
        EXPECT_FALSE(kinds->isSelectable(5));
        EXPECT_FALSE(kinds->isSelectable(6));
        EXPECT_TRUE(kinds->isSelectable(2));
        EXPECT_FALSE(kinds->isSelectable(3)); // three atoms make no dihedral
    });
}

TEST_F(MolPropDialogTest, AtomTagsStayWithinTheAtoms)
{
    Bind(3, {}, false);
    const int result = Run([&](CMolPropDialog& dialog) {
        EXPECT_EQ(Box(dialog, "mol_property_type")->currentIndex(), 1); // Bond, as bound
        RInputField* second = Field(dialog, 1);
        // With three atoms, 4 is out of range: the field falls back to its previous 2 and one
        // warning is recorded. The valid 3 that follows must be accepted without a second box.
        Type(second, QStringLiteral("4"));
        EXPECT_EQ(second->text(), QStringLiteral("2"));
        ASSERT_EQ(m_boxes, QStringList{ QStringLiteral("Invalid Field Entry") });
        Type(second, QStringLiteral("3"));
        EXPECT_EQ(second->text(), QStringLiteral("3"));
        EXPECT_EQ(m_boxes.size(), 1);
        QTest::mouseClick(Button(dialog, QStringLiteral("&Ok")), Qt::LeftButton);
    });
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(m_data.kind, 1u);
    EXPECT_EQ(m_data.atoms[0], 1u);
    EXPECT_EQ(m_data.atoms[1], 3u);
    // A bond shows just two fields, yet Ok stores all four tags. The defaults 1, 2, 3, 4 with 3
    // typed into the second field become 1, 3, 3, 3.
    EXPECT_EQ(m_data.atoms[2], 3u);
    EXPECT_EQ(m_data.atoms[3], 3u); // the default 4 clipped to the atom count
}

TEST_F(MolPropDialogTest, AShownTagBeyondTheAtomsIsNotTaken)
{
    Bind(3, {}, false);
    // Set directly on the descriptor after binding, which gets round the closed item that the
    // keyboard could not reach with three atoms.
    m_data.kind = CMolPropData::DihedralAngle;
    Run([&](CMolPropDialog& dialog) {
        EXPECT_EQ(VisibleFields(dialog), 4);
        // Opening the chooser does not correct the tag: it is shown as 4 and limited to the atom
        // count, min(4, 3) = 3, only when Ok applies it.
        EXPECT_EQ(Field(dialog, 3)->text(), QStringLiteral("4"));
        QTest::mouseClick(Button(dialog, QStringLiteral("&Ok")), Qt::LeftButton);
    });
    // Ok is not refused for a kind the geometries lack.
    EXPECT_EQ(m_data.kind, 3u);
    EXPECT_EQ(m_data.atoms[2], 3u);
    EXPECT_EQ(m_data.atoms[3], 3u);
}

TEST_F(MolPropDialogTest, OkAppliesTheChosenChargeOrComponent)
{
    Bind(4, { CMMData::Mulliken, CMMData::ESP }, true);
    Run([&](CMolPropDialog& dialog) {
        Choose(Box(dialog, "mol_property_type"), 4);
        Choose(Box(dialog, "charge_type"), 1); // APT is closed: the cursor lands on ESP
        EXPECT_EQ(Box(dialog, "charge_type")->currentIndex(), 2);
        Type(Field(dialog, 0), QStringLiteral("4"));
        QTest::mouseClick(Button(dialog, QStringLiteral("&Ok")), Qt::LeftButton);
    });
    EXPECT_EQ(m_data.kind, 4u);
    EXPECT_EQ(m_data.chargeKind, 2);
    EXPECT_EQ(m_data.atoms[0], 4u);
    // Charge kind 2 supplies "ESP", and the fourth atom of the four-atom record is the hydrogen.
    EXPECT_EQ(m_data.Title(), QStringLiteral("ESP Charge (4H)"));

    // Run creates a new dialog each time, so anything it shows at the start must come from the
    // descriptor and not from the previous chooser.
    const int result = Run([&](CMolPropDialog& dialog) {
        // The controls come from the bound descriptor.
        EXPECT_EQ(Box(dialog, "mol_property_type")->currentIndex(), 4);
        EXPECT_EQ(Box(dialog, "charge_type")->currentIndex(), 2);
        EXPECT_EQ(Field(dialog, 0)->text(), QStringLiteral("4"));
        // Six presses reach item 6 because this binding leaves no kind closed.
        Choose(Box(dialog, "mol_property_type"), 6);
        Choose(Box(dialog, "xyz_tbox"), 2);
        QTest::mouseClick(Button(dialog, QStringLiteral("&Ok")), Qt::LeftButton);
    });
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(m_data.kind, 6u);
    EXPECT_EQ(m_data.component, 2);
    EXPECT_EQ(m_data.Title(), QStringLiteral("Dipole Vector Z-Component"));
}

TEST_F(MolPropDialogTest, CancelLeavesTheDescriptorAsBound)
{
    Bind(4, { CMMData::Mulliken }, true);
    m_data.kind = CMolPropData::BondAngle;
    m_data.atoms[0] = 3;
    m_data.component = 1;
    // The copy holds its own kind, tags and component, so edits to the bound descriptor would show
    // up as differences.
    const CMolPropData bound = m_data;
    // Covers the Cancel button first and then closing the window. The second pass opens on the
    // same descriptor, so it also starts from the state that the first one had to leave alone.
    for (bool titleBar : { false, true }) {
        const int result = Run([&](CMolPropDialog& dialog) {
            // The dihedral comes first because it brings up the fourth field, which is typed into
            // below. The tags 2 and 1 are valid for four atoms, so real edits are pending when the
            // dialog is dismissed.
            Choose(Box(dialog, "mol_property_type"), 3);
            Type(Field(dialog, 0), QStringLiteral("2"));
            Type(Field(dialog, 3), QStringLiteral("1"));
            if (titleBar)
                dialog.close();
            else
                QTest::mouseClick(Button(dialog, QStringLiteral("&Cancel")), Qt::LeftButton);
        });
        EXPECT_EQ(result, int(QDialog::Rejected));
        EXPECT_EQ(m_data.kind, bound.kind);
        EXPECT_EQ(m_data.chargeKind, bound.chargeKind);
        EXPECT_TRUE(std::equal(m_data.atoms, m_data.atoms + 4, bound.atoms));
        EXPECT_EQ(m_data.component, bound.component);
        EXPECT_EQ(m_data.group, bound.group);
        EXPECT_EQ(m_data.positions, bound.positions);
    }
}

TEST_F(MolPropDialogTest, AnUnboundChooserShowsAndClosesSafely)
{
    CMolPropDialog dialog(QStringLiteral("Edit Molecular Property"));
    dialog.SetMolPropData(&m_data);
    // The second call must release the descriptor bound just before; the chooser then has to work
    // with none at all.
    dialog.SetMolPropData(nullptr);
    EXPECT_EQ(dialog.MolPropData(), nullptr);
    // Shown directly instead of through ExecModal, so no answer hook is involved and the result
    // comes from the button alone.
    dialog.show();
    QTest::mouseClick(Button(dialog, QStringLiteral("&Cancel")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Molecular Property"));
}

} // namespace
