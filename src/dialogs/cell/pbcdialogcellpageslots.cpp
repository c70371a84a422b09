// The cell editor's Cell page at work: typed and scaled lengths and angles,
// locks and rotation choices, the whole-cell operations, and what the
// central update shows on the page.

#include "dialogs/cell/pbcdialog.h"
#include "dialogs/cell/pbcdialogwidgets.h"

#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/spacegroup.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolButton>

using namespace PBCDialogWidgets;

namespace {

const int NumberDigits = 8;

// Cell parameters that a lattice system fixes.
enum FixedParameter { LengthB = 1 << 1, LengthC = 1 << 2, Alpha = 1 << 3, Beta = 1 << 4, Gamma = 1 << 5 };
const int AllAngles = Alpha | Beta | Gamma;

// Eight significant digits, not decimals: 12.3456789 is shown as 12.345679.
QString NumberText(double value)
{
    return QString::number(value, 'g', NumberDigits);
}

// Shows a number, or an empty field for a parameter the cell does not have,
// as the field's accepted text.
void ShowNumber(RInputField* field, bool exists, double value)
{
    if (exists) {
        field->setText(NumberText(value));
    } else {
        // An empty text is no number: shown without the check.
        field->QLineEdit::setText(QString());
    }
    // Set in both cases, so that the field's accepted text is what it now shows and not a number
    // from an earlier cell.
    field->setLastAcceptedText(field->text());
}

// What the lattice system of the constraining group fixes.
int FixedByGroup(const CSpaceGroup* group, int n)
{
    const QStringList* names = group ? LatticeTypeNamesOfDim(unsigned(n)) : nullptr;
    if (!names)
        return 0;
    // value() gives an empty string for an index outside the list; that matches no name and ends
    // in 0.
    const QString name = names->value(group->m_latticeType);
    if (n == 2) {
        if (name.startsWith(QLatin1String("Rectangular")))
            return Gamma;
        if (name.startsWith(QLatin1String("Square")) || name.startsWith(QLatin1String("Hexagonal")))
            return LengthB | Gamma;
        return 0;
    }
    if (n != 3)
        return 0;
    if (name.startsWith(QLatin1String("Monoclinic"))) {
        // The angle belonging to the unique axis stays free and the other two are fixed: axis 2
        // leaves beta open.
        switch (group->m_uniqueAxis) {
        case 1: return Beta | Gamma;
        case 2: return Alpha | Gamma;
        case 3: return Alpha | Beta;
        default: return 0;
        }
    }
    if (name.startsWith(QLatin1String("Orthorhombic")))
        return AllAngles;
    // "(R:H)" is compared in full because the other trigonal names, handled next, leave alpha open
    // and fix the third length instead.
    if (name.startsWith(QLatin1String("Tetragonal")) || name == QLatin1String("Trigonal / (R:H)")
        || name.startsWith(QLatin1String("Hexagonal")))
        return LengthB | AllAngles;
    if (name == QLatin1String("Trigonal / Primitive (P)") || name == QLatin1String("Trigonal / (R:R)"))
        return LengthB | LengthC | Beta | Gamma;
    if (name.startsWith(QLatin1String("Cubic")))
        return LengthB | LengthC | AllAngles;
    return 0;
}

// What the chosen minimum lattice system fixes.
int FixedByLatticeChoice(int code, int n)
{
    // In a plane, code 1 fixes the angle only and code 2 the second length too; other codes leave
    // all of it open.
    if (n == 2)
        return code == 1 ? Gamma : code == 2 ? LengthB | Gamma : 0;
    if (n != 3)
        return 0;
    switch (code) {
    case 2: return Beta | Gamma;
    case 3: return Alpha | Gamma;
    case 4: return Alpha | Beta;
    case 5: return AllAngles;
    // These codes tie the third length and leave the second free, the reverse of 9 and 14 below.
    case 7: case 8: case 12: case 13: return LengthC | AllAngles;
    case 9: case 14: return LengthB | AllAngles;
    case 10: return LengthB | LengthC | Beta | Gamma;
    case 15: return LengthB | LengthC | AllAngles;
    default: return 0;
    }
}

// Texts that may still grow into a positive number or fraction: "", "0",
// "0.", "2e", "1/".
bool MayBecomePositive(const QString& text)
{
    // None of the three forms admits a leading sign, so "-1" fails at its first character, while
    // "1e-" and "3/" pass as beginnings. The anchors make the whole text count. Compiled once, as
    // this runs while the user types.
    static const QRegularExpression partial(QStringLiteral("^(\\d*\\.?\\d*|\\d*\\.?\\d+[eEdD]-?\\d*|\\d+/\\d*)$"));
    return partial.match(text.trimmed()).hasMatch();
}

} // namespace

void CPBCDialog::CellChangeModeSlot(int item)
{
    CurrentData()->SetCellChangeMode(item);
    // Adding and removing atoms is a choice of mode 0 only, so its box shows for that mode alone.
    // UpdateCellPage applies the same rule.
    m_pAddRemoveAtomsBox->setHidden(item != 0);
}

void CPBCDialog::CellChangeAddRemoveSlot()
{
    CurrentData()->SetCellChangeAddRemove(m_pAddRemoveAtomsBox->isChecked());
}

void CPBCDialog::CellAngleChangeModeSlot(int angle, int mode)
{
    // Tested while still signed: a negative number would become a huge index in the casts below.
    if (angle >= 0 && angle <= 2 && mode >= 0 && mode <= 2)
        CurrentData()->SetAngleChangeMode(unsigned(angle), unsigned(mode));
}

// The common end of an accepted length or angle. The contents are adjusted before the undo step,
// so that the step holds cell and atoms together. Without a molecule only the controls are
// refreshed.
void CPBCDialog::FinishCellChange()
{
    if (CMolecule* molecule = BoundMolecule()) {
        molecule->AdjustCellContents(CurrentData()->CellChangeContentsMode());
        molecule->Update(false);
        // Asked for again because the dialog's molecule may differ after the update; the step goes
        // to the one bound now, or is left out.
        if (CMolecule* still = BoundMolecule())
            still->SaveUndo(CMolecule::UndoCopyFlags);
    }
    UpdateControls();
}

void CPBCDialog::ApplyCellLength(int i)
{
    CPBCData* data = CurrentData();
    data->SaveReferenceCell();
    bool ok = false;
    const double value = m_pCellLengthField[i]->text().trimmed().toDouble(&ok);
    // A length the cell refuses, taken as a change, would record a step
    // that restores nothing.
    if (!ok || !CPBCData::IsUsableCellLength(value)) {
        ShowNumber(m_pCellLengthField[i], true, data->CellLength(unsigned(i)));
        return;
    }
    // Setting is skipped for an equal length; the rest of the path is the same.
    if (value != data->CellLength(unsigned(i)))
        data->SetCellLength(i, value, true, true);
    FinishCellChange();
}

void CPBCDialog::ApplyCellAngle(int i)
{
    CPBCData* data = CurrentData();
    data->SaveReferenceCell();
    bool ok = false;
    const double value = m_pCellAngleField[i]->text().trimmed().toDouble(&ok);
    if (ok && value != data->CellAngle(unsigned(i))) {
        // An angle that leaves the three angles no real cell would be kept
        // beside the old vectors: it is refused, the cell left as it was.
        const CPBCData before(*data);
        // Unlike a length, an angle is judged by the attempt itself, since whether it is possible
        // depends on the other two.
        if (!data->SetCellAngle(i, value, true, true)) {
            data->CopyFrom(before);
            data->UpdateCell(0, true);
            ok = false;
        }
    }
    // Unreadable and refused angles meet here: the field shows the cell's own angle again, and no
    // undo step is made.
    if (!ok) {
        ShowNumber(m_pCellAngleField[i], true, data->CellAngle(unsigned(i)));
        return;
    }
    FinishCellChange();
}

// Item 0 stands for no scaling. Another list item takes its factor from FractionValues; an index
// outside the list means a typed text, which is read from the box.
void CPBCDialog::ScaleCellLength(int i, int k)
{
    if (k == 0 || i < 0 || i > 2)
        return;
    TComboBox* box = m_pScaleByBox[i];
    const double length = CurrentData()->CellLength(unsigned(i));
    const int entries = int(FractionValues().size());
    bool ok = k > 0 && k < entries;
    double factor = ok ? FractionValues()[size_t(k)] : ReadNumber(box->currentText(), &ok);
    if (ok && factor > 0) {
        // The product goes through the length field, so a scaled length meets the same checks as a
        // typed one. It is rounded on the way: 10 scaled by a third is applied as 3.3333333.
        m_pCellLengthField[i]->setText(NumberText(factor * length));
        ApplyCellLength(i);
    }
    // Also what could not be read goes: the box offers its entries again.
    ShowItem(box, 0);
}

void CPBCDialog::ValidateScaleText(int i, const QString& text)
{
    TComboBox* box = m_pScaleByBox[i];
    // Keeps what may still be typed into a positive number; Enter judges it.
    if (box->findText(text) >= 0 || MayBecomePositive(text))
        return;
    bool ok = false;
    // The order matters: ReadNumber fills ok, which is tested only afterwards. A readable number
    // that is zero or negative is turned away as well.
    if (ReadNumber(text, &ok) > 0 && ok)
        return;
    ShowItem(box, box->currentIndex());
}

void CPBCDialog::LockCellAngleSlot()
{
    CPBCData* data = CurrentData();
    // Reads all three buttons, so one slot serves whichever was clicked. The refresh afterwards
    // disables the field and mode box of a locked angle.
    for (unsigned i = 0; i < 3; ++i)
        data->SetAngleLocked(i, m_pLockAngleButton[i]->isChecked());
    UpdateControls();
}

void CPBCDialog::FitCellSlot()
{
    FitCell(true);
}

void CPBCDialog::CenterMoleculeInCellSlot()
{
    CenterContents();
    if (CMolecule* molecule = BoundMolecule())
        molecule->SaveUndo(CMolecule::UndoCopyFlags);
    UpdateControls();
}

void CPBCDialog::AlignCellAxesSlot()
{
    CMolecule* molecule = BoundMolecule();
    if (!molecule || CurrentData()->LatticeDimension() <= 0)
        return;
    molecule->AlignCellAxes();
    // Fetched anew after the alignment, and tested, before the views and the undo step use it.
    if ((molecule = BoundMolecule())) {
        molecule->UpdateViews(true, true);
        molecule->SaveUndo(CMolecule::UndoCopyFlags);
    }
    UpdateControls();
}

void CPBCDialog::SwitchCellAxesSlot(int pair)
{
    // Done on the cell data, so the axes are switched even when no molecule is bound; the redraw
    // and the undo step need one.
    CurrentData()->SwitchCellAxes(pair, true);
    if (CMolecule* molecule = BoundMolecule()) {
        molecule->Update(false);
        if ((molecule = BoundMolecule()))
            molecule->SaveUndo(CMolecule::UndoCopyFlags);
    }
    UpdateControls();
}

void CPBCDialog::TrimContentsSlot(int mode)
{
    CMolecule* molecule = BoundMolecule();
    // The molecule is redrawn only if trimming reports success; a negative mode never reaches it.
    if (molecule && mode >= 0 && molecule->TrimCellContents(unsigned(mode)))
        molecule->Update(true);
}

void CPBCDialog::UpdateCellPage()
{
    CPBCData* data = CurrentData();
    const int n = data->LatticeDimension();

    m_pCellChangeModeBox->setCurrentIndex(data->CellChangeMode());
    m_pAddRemoveAtomsBox->setHidden(data->CellChangeMode() != 0);
    m_pAddRemoveAtomsBox->setChecked(data->CellChangeAddRemove());

    // First these flags say which parameters exist: a plane has two lengths and gamma. Further
    // down they are narrowed to those the user may edit. The numbers are shown in between, so a
    // fixed parameter still displays its value.
    bool lengthOn[3] = {n > 0, n > 1, n > 2};
    bool angleOn[3] = {n == 3, n == 3, n >= 2};
    for (int i = 0; i < 3; ++i) {
        ShowNumber(m_pCellLengthField[i], lengthOn[i], data->CellLength(unsigned(i)));
        ShowNumber(m_pCellAngleField[i], angleOn[i], data->CellAngle(unsigned(i)));
    }

    int fixed = 0;
    // The group limits the fields only while symmetry is on and the constraint mode is 2 or 3. The
    // lattice choice below adds its own limits independently of that.
    if (data->SymmetryEnabled() && (data->SymmConstraintMode() == 2 || data->SymmConstraintMode() == 3))
        fixed |= FixedByGroup(data->ActivePossibleSpaceGroupRecord(n), n);
    if (n == 2 || n == 3)
        fixed |= FixedByLatticeChoice(data->LatticeChoiceCode(), n);
    // The 0 for the first length means that no limit can disable it; only a cell without a lattice
    // does.
    const int lengthBits[3] = {0, LengthB, LengthC};
    const int angleBits[3] = {Alpha, Beta, Gamma};
    for (int i = 0; i < 3; ++i) {
        lengthOn[i] = lengthOn[i] && !(fixed & lengthBits[i]);
        m_pCellLengthField[i]->setEnabled(lengthOn[i]);
        m_pScaleByBox[i]->setEnabled(lengthOn[i]);
        angleOn[i] = angleOn[i] && !(fixed & angleBits[i]);
        const bool locked = data->AngleLocked(unsigned(i));
        m_pCellAngleField[i]->setEnabled(angleOn[i] && !locked);
        m_pAngleChangeModeBox[i]->setEnabled(angleOn[i] && !locked);
        // Stays enabled for a locked angle, or the lock could not be opened again.
        m_pLockAngleButton[i]->setEnabled(angleOn[i]);
        {
            // Showing the stored lock is no user toggle.
            const QSignalBlocker quiet(m_pLockAngleButton[i]);
            m_pLockAngleButton[i]->setChecked(locked);
        }
        m_pAngleChangeModeBox[i]->setCurrentIndex(data->AngleChangeMode(unsigned(i)));
    }

    const QList<QAction*> pairs = m_pSwitchAxesMenu->actions();
    // The first pair needs two axes, the others three: a plane can only use the first, a line
    // none.
    for (int pair = 0; pair < pairs.size(); ++pair)
        pairs[pair]->setEnabled(n > (pair == 0 ? 1 : 2));
}
