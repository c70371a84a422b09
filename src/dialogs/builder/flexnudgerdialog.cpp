/*
 * Holds one value and its range for a bond, angle or dihedral and shows the value twice, as a
 * slider position in hundredths and as text with five decimals. CreateControls checks the range
 * before storing it, builds the widgets the first time and fills the combo boxes from the
 * displacement table shared by the whole run. m_Mode picks the range rules, the visible page, the
 * title and the help page. SetMode and SetValue may come before the widgets exist: they then store
 * their argument and leave the display alone.
 */
#include "dialogs/builder/flexnudgerdialog.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "main/app/appicon.h"
#include "rbuilder/atoms/element.h"
#include "utils/core/beep.h"
#include "utils/core/messagebox.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/slider.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

CFlexnudgerDialog::CFlexnudgerDialog(QWidget* parent, const char* name)
    : QDialog(parent, WindowFlags())
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(false);
    // The table holds -1 until the settings are read, so this must come before the copy into
    // m_Remembered.
    ReadRegData();
    for (int m = 0; m < ModeCount; ++m)
        std::copy(s_DisplacementTable[m], s_DisplacementTable[m] + PositionCount, m_Remembered[m]);
    // The array has no initial values; until this call ReferenceNormal would read undefined
    // numbers.
    SetReferenceNormal(nullptr);
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

// Static, so that the constructor can pass the result to QDialog before the object exists. With
// CustomizeWindowHint the title bar gets just the parts named here.
Qt::WindowFlags CFlexnudgerDialog::WindowFlags()
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (GlobalPrefData()->record.m_MoleculeDialogsOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// Positions are hundredths of the value: 2.519 gives 251 and -0.019 gives -1.
int CFlexnudgerDialog::Position(double value)
{
    // Truncated toward zero, but a value that is a whole number of positions
    // up to rounding (2.51 * 100 = 250.99999...) gets that position: else the
    // slider would be pushed back a step after each move and stick.
    const double scaled = value * 100.0;
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) < 1e-6)
        return static_cast<int>(nearest);
    return static_cast<int>(std::trunc(scaled));
}

// The two limits are references because a bond may widen them; CreateControls then stores the
// widened range.
bool CFlexnudgerDialog::ValidateParameters(
    double& minimum, double& maximum, double minimumSpan, double value) const
{
    bool valid = true;
    const char* kind = nullptr;
    switch (m_Mode) {
    case BondSlide:
        // A bond stretched or squeezed beyond the usual range widens it, so
        // that the slide can start from where the bond is.
        if (value > 0 && minimum > value)
            minimum = value;
        // With a range of 0.7 to 3.0 and a bond of 3.4, the maximum becomes 3.4.
        if (value > 0 && value > maximum)
            maximum = value;
        valid = minimum > 0 && value > 0 && minimum <= maximum;
        kind = "bond";
        break;
    case AngleSlide:
        valid = minimum >= 0 && maximum <= 180;
        kind = "angle";
        break;
    case DihedralSlide:
        valid = minimum >= -180 && maximum <= 180;
        kind = "dihedral";
        break;
    // Another mode has no range rule and passes here, before the message below could use the null
    // kind.
    default:
        return true;
    }
    // The range must be at least one minimumSpan wide and hold the value, ends included. A NaN
    // value fails these comparisons and is refused.
    valid = valid && maximum - minimum >= minimumSpan && minimum <= value && value <= maximum;
    if (!valid)
        report_error_mb(QStringLiteral("Initializing Flexnudger"),
            QStringLiteral("Invalid %1 slider paramater(s)").arg(QLatin1String(kind)));
    return valid;
}

bool CFlexnudgerDialog::CreateControls(
    int mode, double minimum, double maximum, double minimumSpan, double value)
{
    // ValidateParameters reads m_Mode, so the mode is set first. When it refuses, the earlier
    // range and value stay.
    m_Mode = mode;
    if (!ValidateParameters(minimum, maximum, minimumSpan, value))
        return false;
    m_Minimum = minimum;
    m_Maximum = maximum;
    m_PageStep = minimumSpan;
    m_Value = value;
    if (!m_Built)
        BuildDialog();
    // The combo boxes of all three modes are refilled, not just those of the mode being started.
    for (int m = 0; m < ModeCount; ++m)
        SetCombos(m, s_DisplacementTable[m]);
    return true;
}

void CFlexnudgerDialog::SetMode(int mode)
{
    if (mode < BondSlide || mode > DihedralSlide) {
        qWarning("Unrecognized value in CFlexnudgerDialog::SetMode");
        return;
    }
    m_Mode = mode;
    if (!m_Built)
        return;
    m_BondPage->setVisible(mode == BondSlide);
    m_AnglePage->setVisible(mode == AngleSlide);
    m_DihedralPage->setVisible(mode == DihedralSlide);
    m_ViewAlongButton->setVisible(mode == DihedralSlide);
    m_ViewAlongButton->setEnabled(mode == DihedralSlide);
    // The layout has to take in the pages just shown and hidden before sizeHint is asked, or the
    // window would be sized for the previous mode.
    if (layout())
        layout()->activate();
    resize(sizeHint());
}

void CFlexnudgerDialog::SetValue(double value)
{
    m_Value = value;
    if (m_Built)
        ShowValue();
}

// The old guard state is put back rather than cleared, so a call made while the guard is already
// set does not lift it early. The slider is coarser than the field: 1.23456 puts it at 123.
void CFlexnudgerDialog::ShowValue()
{
    const bool guard = m_Guard;
    m_Guard = true;
    m_Slider->setValue(Position(m_Value));
    m_ValueField->setText(QString::asprintf("%.5f", m_Value));
    m_Guard = guard;
}

void CFlexnudgerDialog::ShowRange()
{
    m_MinimumLabel->setText(QString::asprintf("%4.3f", m_Minimum));
    m_MaximumLabel->setText(QString::asprintf("%4.3f", m_Maximum));
}

int CFlexnudgerDialog::SelectedBondType() const
{
    // 0 stands for buttons not built yet; a group with no button checked gives -1.
    return m_BondType ? m_BondType->checkedId() : 0;
}

int CFlexnudgerDialog::DisplacementType(int position) const
{
    if (m_Mode < BondSlide || m_Mode > DihedralSlide) {
        qWarning("Unrecognized value in CFlexnudgerDialog::DisplacementType");
        return -1;
    }
    if (position < 0 || position >= PositionCount)
        return -1;
    TComboBox* combo = Combo(m_Mode, position);
    return combo ? combo->currentIndex() : -1;
}

void CFlexnudgerDialog::ShowStatusMessage(const QString& text)
{
    Beep();
    if (m_StatusBar)
        m_StatusBar->showMessage(text, 3000);
}

// The three numbers are copied, with HUGE_VAL as the mark for unset, so the caller's array need
// not outlive the call.
void CFlexnudgerDialog::SetReferenceNormal(const double* normal)
{
    for (int i = 0; i < 3; ++i)
        m_ReferenceNormal[i] = normal ? normal[i] : HUGE_VAL;
}

// The pointer leads into the dialog itself, so the next SetReferenceNormal changes what it shows.
const double* CFlexnudgerDialog::ReferenceNormal() const
{
    for (double component : m_ReferenceNormal) {
        if (component == HUGE_VAL)
            return nullptr;
    }
    return m_ReferenceNormal;
}

// Radii adding up to 1.5 give a minimum of 0.75; the maximum is 3.0 for a length of 1.4, 3.8 for
// 2.8 and 5.2 for 3.2. Either pointer may be null.
void CFlexnudgerDialog::BondSliderRange(
    int atomicNumber1, int atomicNumber2, double length, double* minimum, double* maximum)
{
    // An atomic number outside this range is not looked up; the sum is then 1.0.
    const auto known = [](int z) { return z >= 1 && z <= 115; };
    const double sum = known(atomicNumber1) && known(atomicNumber2)
        ? ElementBondRadius(atomicNumber1) + ElementBondRadius(atomicNumber2)
        : 1.0;
    if (minimum)
        *minimum = sum / 2;
    if (maximum)
        *maximum = length < 3.0 ? std::max(2 * sum, length + 1) : length + 2;
}

// The prefix is joined as it stands, so it must bring its own space. SetMode does not renew the
// title; call this after a change of mode.
void CFlexnudgerDialog::setCaption(const QString& prefix)
{
    static const char* const titles[] = { "Bond Brintova Flexnudge (tm)", "Angle Brintova Flexnudge (tm)",
        "Dihedral Brintova Flexnudge (tm)" };
    const bool known = m_Mode >= BondSlide && m_Mode <= DihedralSlide;
    setWindowTitle(prefix + QLatin1String(known ? titles[m_Mode] : "Brintova Flexnudge (tm)"));
}

void CFlexnudgerDialog::slotHelp()
{
    static const char* const pages[] = { "builder/bond", "builder/angle", "builder/dihedral" };
    if (m_Mode < BondSlide || m_Mode > DihedralSlide)
        return;
    GlobalHelpDialog()->ShowPage(QLatin1String(pages[m_Mode]), true, true);
}

// The button ids must equal the CBond::BondType values, as the id is cast unchecked.
void CFlexnudgerDialog::slotBondTypeChanged(int id)
{
    m_Modified = true;
    emit signalBondTypeChanged(static_cast<CBond::BondType>(id));
}

// Closing from the title bar takes the same way out as reject.
void CFlexnudgerDialog::closeEvent(QCloseEvent* event)
{
    reject();
    event->accept();
}
