// A slide of the slider window: its start, the slider and the value field,
// the displacement choices, and its end by Ok, Cancel or another tool.

#include "dialogs/builder/flexnudgerdialog.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/popupmenu.h"
#include "utils/widgets/slider.h"

#include <QAction>
#include <QButtonGroup>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>

// The index of the Fixed item in the mode's combos, 3 in the dihedral lists and 2 in the bond and
// angle lists. It must change together with the texts in the page builders.
int CFlexnudgerDialog::FixedCode(int mode)
{
    return mode == DihedralSlide ? 3 : 2;
}

TComboBox* CFlexnudgerDialog::Combo(int mode, int position) const
{
    switch (mode) {
    case BondSlide:
        return position == 0 ? m_BondAtom1 : position == 1 ? m_BondAtom2 : nullptr;
    case AngleSlide:
        return position == 0 ? m_AngleAtom1
            : position == 1  ? m_AngleAtom2
            : position == 2  ? m_AngleAtom3
                             : nullptr;
    case DihedralSlide:
        return position == 0 ? m_DihedralAtom1 : position == 3 ? m_DihedralAtom4 : nullptr;
    default:
        return nullptr;
    }
}

// A code outside the combo's items, such as the -1 of a table not yet read, leaves that combo as
// it was.
void CFlexnudgerDialog::SetCombos(int mode, const int codes[PositionCount])
{
    for (int position = 0; position < PositionCount; ++position) {
        TComboBox* combo = Combo(mode, position);
        // The item is set directly: a Fixed item that the rule has disabled
        // is still the right start when the rule is applied afresh below.
        if (combo && codes[position] >= 0 && codes[position] < combo->count())
            combo->setCurrentIndex(codes[position]);
    }
    ApplyFixedRule(mode);
}

// Works by disabling the Fixed item, not by changing a choice already made, and enables it again
// as soon as another atom is free to move.
void CFlexnudgerDialog::ApplyFixedRule(int mode)
{
    if (mode < BondSlide || mode > DihedralSlide) {
        qWarning("Unrecognized value in CFlexnudgerDialog::DisplacementSlot");
        return;
    }
    if (!m_Built)
        return;
    const int fixedCode = FixedCode(mode);
    const auto fixed = [&](TComboBox* combo) { return combo->currentIndex() == fixedCode; };
    // At least one atom must move.
    if (mode == AngleSlide) {
        // An atom may be fixed unless both others already are. With codes 0, 2, 0 all three Fixed
        // items stay open; once atom 1 is fixed as well, atom 3 loses its Fixed item.
        m_AngleAtom1->setSelectable(fixedCode, !(fixed(m_AngleAtom2) && fixed(m_AngleAtom3)));
        m_AngleAtom2->setSelectable(fixedCode, !(fixed(m_AngleAtom1) && fixed(m_AngleAtom3)));
        m_AngleAtom3->setSelectable(fixedCode, !(fixed(m_AngleAtom1) && fixed(m_AngleAtom2)));
        return;
    }
    TComboBox* first = mode == BondSlide ? m_BondAtom1 : m_DihedralAtom1;
    TComboBox* second = mode == BondSlide ? m_BondAtom2 : m_DihedralAtom4;
    first->setSelectable(fixedCode, !fixed(second));
    second->setSelectable(fixedCode, !fixed(first));
}

void CFlexnudgerDialog::DisplacementSlot()
{
    ApplyFixedRule(m_Mode);
}

bool CFlexnudgerDialog::Initialize(
    int mode, int, int bondType, double minimum, double maximum, double minimumSpan, double value)
{
    m_Mode = mode;
    if (!ValidateParameters(minimum, maximum, minimumSpan, value))
        return false;
    if (!m_Built) {
        BuildDialog();
        // Built here, the controls missed the page switch made before.
        if (mode >= BondSlide && mode <= DihedralSlide)
            SetMode(mode);
    }

    double pageStep = 0.1;
    switch (mode) {
    case BondSlide:
        // The bond field accepts more than the slider's range because slotSliderLabelChanged
        // widens the range to a typed length. An angle has to stay inside it, and a dihedral may
        // be any number since it is normalized first.
        m_Validator->setRange(0.1, 1000.0, 0, true, true);
        break;
    case AngleSlide:
        m_Validator->setRange(minimum, maximum, 0, true, true);
        pageStep = 10.0;
        break;
    case DihedralSlide:
        m_Validator->setRange(
            std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), 0, true, true);
        pageStep = 10.0;
        break;
    default:
        break;
    }

    // setRange and setValue can emit valueChanged. With the guard up, slotSliderChanged ignores
    // it, so the new slide doesn't begin with an adjustment signal made from a half-updated range.
    m_Guard = true;
    m_Minimum = minimum;
    m_Maximum = maximum;
    m_PageStep = pageStep;
    m_Value = value;
    m_Slider->setRange(Position(minimum), Position(maximum));
    m_Slider->setValue(Position(value));
    m_Slider->setPageStep(Position(pageStep));
    m_ValueField->setText(QString::asprintf("%.5f", value));
    m_Guard = false;
    ShowRange();

    // A type outside 0 to 5 selects button 0, None.
    m_BondType->button(bondType >= 0 && bondType <= 5 ? bondType : 0)->setChecked(true);
    SetReferenceNormal(nullptr);
    if (mode >= BondSlide && mode <= DihedralSlide) {
        // Until a slide of this mode has ended with Ok, the combos start from the table. After
        // that they already show the last kept choice, because a cancelled slide puts them back.
        if (!m_Confirmed[mode])
            SetCombos(mode, s_DisplacementTable[mode]);
        // The choices at the start of the slide, for EndSlide to put back on Cancel.
        for (int position = 0; position < PositionCount; ++position) {
            if (TComboBox* combo = Combo(mode, position))
                m_Remembered[mode][position] = combo->currentIndex();
        }
    }
    m_Active = true;
    m_Modified = false;

    // Shown far off screen first, so that the user never sees the window
    // at its old size.
    const QPoint where = pos();
    move(-5000, -5000);
    show();
    if (layout())
        layout()->activate();
    resize(sizeHint());
    move(where);
    return true;
}

// The slider moves in hundredths, but the value may be finer. A position that matches the current
// value is ignored, so a typed 1.54321 isn't rounded when the slider reports the place it already
// has.
void CFlexnudgerDialog::slotSliderChanged(int position)
{
    if (m_Guard || position == Position(m_Value))
        return;
    m_Guard = true;
    // The exact limits can lie between two slider positions: with a minimum of 1.234, position 123
    // gives 1.23, which is raised to 1.234.
    m_Value = std::min(std::max(position / 100.0, m_Minimum), m_Maximum);
    m_Slider->setValue(Position(m_Value));
    bool shownIsNumber = false;
    const double shown = m_ValueField->text().toDouble(&shownIsNumber);
    if (!shownIsNumber || shown != m_Value)
        m_ValueField->setText(QString::asprintf("%.5f", m_Value));
    m_Modified = true;
    emit signalSliderAdjusted(m_Value);
    m_Guard = false;
}

// Takes the number typed in the field. The guard is raised here, not tested, so that moving the
// slider below doesn't run slotSliderChanged and round the typed value.
void CFlexnudgerDialog::slotSliderLabelChanged()
{
    m_Guard = true;
    bool isNumber = false;
    double number = m_ValueField->text().toDouble(&isNumber);
    if (isNumber && m_Mode == DihedralSlide)
        number = CMathUtil::NormalizeAngle(number, 1, false);
    bool accepted = isNumber && number >= m_Minimum && number <= m_Maximum;
    // A bond may be pulled beyond the slider's ends: the range follows.
    if (isNumber && !accepted && m_Mode == BondSlide && number > 0) {
        // With a range of 0.5 to 3, a typed 4.2 becomes the new maximum and a typed 0.3 the new
        // minimum, while zero and negative lengths are refused.
        if (number < m_Minimum)
            m_Minimum = number;
        else
            m_Maximum = number;
        // The range has to grow before setValue, as a slider clamps its value to the range it has.
        m_Slider->setRange(Position(m_Minimum), Position(m_Maximum));
        ShowRange();
        accepted = true;
    }
    if (accepted) {
        m_Value = number;
        m_ValueField->setText(QString::asprintf("%.5f", m_Value));
        m_Slider->setValue(Position(m_Value));
        m_Modified = true;
        emit signalSliderAdjusted(m_Value);
    } else {
        m_ValueField->setText(QString::asprintf("%.5f", m_Value));
    }
    m_Guard = false;
}

// Ends the slide once, and returns true just for the call that did it. m_Active is cleared before
// the signals go out, so a receiver that closes the window again gets false and nothing is sent
// twice.
bool CFlexnudgerDialog::EndSlide(bool keep)
{
    if (!m_Active)
        return false;
    m_Active = false;
    const bool knownMode = m_Mode >= BondSlide && m_Mode <= DihedralSlide;
    if (keep) {
        if (knownMode) {
            m_Confirmed[m_Mode] = true;
            for (int position = 0; position < PositionCount; ++position) {
                if (TComboBox* combo = Combo(m_Mode, position))
                    s_DisplacementTable[m_Mode][position] = combo->currentIndex();
            }
        }
        emit signalOk();
    } else {
        if (knownMode)
            SetCombos(m_Mode, m_Remembered[m_Mode]);
        emit signalCancel();
    }
    return true;
}

void CFlexnudgerDialog::slotOk()
{
    if (EndSlide(true))
        hide();
}

void CFlexnudgerDialog::slotCancel()
{
    if (EndSlide(false))
        hide();
}

// QDialog calls this for Escape, which therefore counts as Cancel.
void CFlexnudgerDialog::reject()
{
    if (EndSlide(false))
        QDialog::reject();
}

void CFlexnudgerDialog::CloseForOtherTool()
{
    if (!m_Active)
        return;
    const QString question
        = QStringLiteral("This tool is closing because another atom selection tool has been activated.\n\n"
                         "Would you like to save your changes before closing?");
    // The question appears only when m_Modified is set; otherwise the slide is cancelled silently.
    // An answer other than Yes cancels too.
    if (m_Modified && report_warning_mb(windowTitle(), question, 2) == MessageBoxYes)
        slotOk();
    else
        slotCancel();
}

// Fills direction with a unit vector along the line through the two atoms, item 1 opposite to item
// 0. Atoms closer than 1e-11 give false, since normalizing would divide by almost zero; direction
// has then already been written. centre may be null, and otherwise gets a pointer to the caller's
// own coordinates, not a copy.
bool CFlexnudgerDialog::ViewAlongAxis(
    const double* second, const double* third, int item, double* direction, const double** centre)
{
    if (item != 0 && item != 1)
        return false;
    CMathUtil::VectorSubtract(second, third, direction, 3);
    if (item == 1)
        CMathUtil::VectorScale(-1.0, direction, 3);
    if (CMathUtil::VectorLength(direction, 3) < 1e-11)
        return false;
    CMathUtil::VectorNormalize(direction, 3);
    if (centre)
        *centre = item == 0 ? second : third;
    return true;
}

void CFlexnudgerDialog::ViewAlongMenuSlot()
{
    QAction* chosen = ExecPopupMenu(
        *m_ViewAlongMenu, m_ViewAlongButton->mapToGlobal(QPoint(0, m_ViewAlongButton->height())));
    if (chosen)
        ViewAlongSlot(chosen->data().toInt());
}

void CFlexnudgerDialog::ViewAlongSlot(int item)
{
    CViewCtrl* views = GlobalViewCtrl();
    CMolecule* molecule = views->ActiveMolecule();
    CGraphicView* view = views->ActiveView();
    if (!molecule || !view)
        return;
    CAtomList* atoms = molecule->GetAtomList();
    // The axis needs exactly four picked atoms, as in a dihedral; its ends are the second and
    // third, at 1 and 2.
    if (!atoms || atoms->RepAtoms().size() != 4)
        return;
    const CAtom* second = atoms->RepAtoms().at(1).atom;
    const CAtom* third = atoms->RepAtoms().at(2).atom;
    CGLViewWidget* glView = view->CurrentGLView();
    if (!second || !third || !glView)
        return;
    double direction[3];
    const double* centre = nullptr;
    if (!ViewAlongAxis(second->Position(), third->Position(), item, direction, &centre))
        return;
    glView->ViewAlong(direction);
    glView->CenterOn(centre[0], centre[1], centre[2]);
}
