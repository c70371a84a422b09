/*
 * Builds the panel that edits the CI and open-shell RHF settings and keeps it in step with a
 * CCIData object. The constructor creates the controls, connects them to the slots and fills them
 * from m_data. A slot reads its control, has numbers and lists checked by the settings, stores
 * what passes and calls UpdateWidgets, which fills the whole panel again. The settings, not the
 * controls, therefore hold the state. SetData exchanges the settings under the same controls;
 * m_data is used without a null test, so it must point to an object whenever the panel refreshes.
 */
#include "dialogs/setup/ciwidget.h"

#include "utils/math/arrayutil.h"
#include "utils/text/textlist.h"
#include "utils/validators/doublevalidator.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <climits>

namespace {

// The layout installs itself on parent, which must not have one yet. Without margins the stacked
// pages line up with the rows around them.
QHBoxLayout* CIWidgetRow(QWidget* parent)
{
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

// Fields keep the width they are made for; the rows' stretches take the rest.
void CIWidgetFixWidth(RInputField* field)
{
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A field of whole numbers from bottom up.
RInputField* CIWidgetIntField(const QString& text, QWidget* parent, int width, int bottom, const char* label,
                              const char* name)
{
    auto* field = new RInputField(text, parent, width, label, name);
    // Only the lower end is limited here. Upper limits can depend on the molecule and change with
    // the settings, so the slots ask the settings for them.
    field->setValidator(new RIntValidator(field, bottom, INT_MAX, true, true));
    CIWidgetFixWidth(field);
    return field;
}

// A blank, fractional or overflowing entry fails and leaves 0 in value, so callers must test the
// result before using the number.
bool CIWidgetReadInt(const RInputField* field, int& value)
{
    bool ok = false;
    value = field->text().trimmed().toInt(&ok);
    return ok;
}

// Shows text as what the field last accepted, so Escape and a later refusal
// come back to it rather than to a refused entry.
void CIWidgetShow(RInputField* field, const QString& text)
{
    // The text is read back from the field, so the accepted text is exactly what the field holds.
    field->setText(text);
    field->setLastAcceptedText(field->text());
}

} // namespace

// UpdateWidgets touches every control, so it can run only after BuildWidgets has created them all.
CCIWidget::CCIWidget(QWidget* parent, const char* name)
    : QFrame(parent)
{
    setObjectName(QLatin1String(name));
    BuildWidgets();
    UpdateWidgets();
}

CCIWidget::~CCIWidget()
{
    // Taking the panel down moves the focus out of a field, which would
    // confirm its entry into settings that are gone by then.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

// Runs once, from the constructor. Rows are added from top to bottom, and the signals are
// connected last, when every control exists. The order of combo items and stack pages matters:
// their indexes are used directly as the stored values.
void CCIWidget::BuildWidgets()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);

    auto* openRow = new QHBoxLayout;
    column->addLayout(openRow);
    openRow->addWidget(NamedLabel(tr("Open-shell RHF Preceding CI:"), this, "open_rhf_caption"));
    m_openRHFCombo = new TComboBox(this, "Open-shell RHF Method");
    // The item index is the stored open-shell method: 0 none, 1 uniform, 2 non-uniform.
    // KeywordText writes the open word for 1 and the scfci word for 2.
    m_openRHFCombo->insertStringList({tr("No"), tr("Yes, Uniform Occupancies of Open MOs"),
                                      tr("Yes, Non-uniform Occupancies of Open MOs")});
    openRow->addWidget(m_openRHFCombo);
    openRow->addStretch();

    auto* stackRow = new QHBoxLayout;
    column->addLayout(stackRow);
    m_openRHFStack = new QStackedWidget(this);
    m_openRHFStack->setObjectName(QStringLiteral("open_rhf_stack"));
    stackRow->addWidget(m_openRHFStack);
    stackRow->addStretch();
    // An empty page for "No", so that page numbers and combo indexes agree; without it each method
    // would show the page of the next one.
    m_openRHFStack->addWidget(new QWidget(m_openRHFStack));

    auto* uniform = new QWidget(m_openRHFStack);
    QHBoxLayout* uniformRow = CIWidgetRow(uniform);
    m_numOpenElectronsField = CIWidgetIntField(QStringLiteral("0"), uniform, 3, 0,
                                               "The number of open-shell electrons for the restricted SCF",
                                               "open_electrons");
    m_numOpenMOsField = CIWidgetIntField(QStringLiteral("0"), uniform, 3, 0,
                                         "The number of open-shell MOs for the restricted SCF", "open_mos");
    uniformRow->addWidget(m_numOpenElectronsField);
    uniformRow->addWidget(NamedLabel(tr("electrons in"), uniform, "open_electrons_caption"));
    uniformRow->addWidget(m_numOpenMOsField);
    uniformRow->addWidget(NamedLabel(tr("MOs"), uniform, "open_mos_caption"));
    uniformRow->addStretch();
    m_openRHFStack->addWidget(uniform);

    auto* nonUniform = new QWidget(m_openRHFStack);
    QHBoxLayout* nonUniformRow = CIWidgetRow(nonUniform);
    // Shows the same stored electron count as the field on the uniform page; the two pages have
    // separate fields but one value behind them.
    m_scfciElectronsField
        = CIWidgetIntField(QStringLiteral("0"), nonUniform, 3, 0, "Number of SCFCI electrons", "scfci_electrons");
    m_scfciOccField = CIWidgetIntField(QStringLiteral("0"), nonUniform, 3, 0,
                                       "Number of SCFCI \"occupied\" open-occupancy MOs", "scfci_occupied");
    m_scfciVirtField = CIWidgetIntField(QStringLiteral("0"), nonUniform, 3, 0,
                                        "Number of SCFCI \"virtual\" open-occupancy MOs", "scfci_virtual");
    m_scfciRatioField = new RInputField(QStringLiteral("0.0"), nonUniform, 9,
                                        "Occupancy ratio of SCFCI \"virtual\" to \"occupied\" MOs", "scfci_ratio");
    m_scfciRatioField->setValidator(new RDoubleValidator(m_scfciRatioField, 0.0, 1.0, 6, true, true));
    CIWidgetFixWidth(m_scfciRatioField);
    nonUniformRow->addWidget(m_scfciElectronsField);
    nonUniformRow->addWidget(NamedLabel(tr("electrons in"), nonUniform, "scfci_electrons_caption"));
    nonUniformRow->addWidget(m_scfciOccField);
    nonUniformRow->addWidget(NamedLabel(tr("\"occupied\" MOs and"), nonUniform, "scfci_occupied_caption"));
    nonUniformRow->addWidget(m_scfciVirtField);
    nonUniformRow->addWidget(
        NamedLabel(tr("\"virtual\" MOs, with \"virtual\" to \"occupied\" occupancy ratio of"), nonUniform,
                   "scfci_virtual_caption"));
    nonUniformRow->addWidget(m_scfciRatioField);
    nonUniformRow->addStretch();
    m_openRHFStack->addWidget(nonUniform);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("ci_separator"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    column->addSpacing(5);

    auto* methodRow = new QHBoxLayout;
    column->addLayout(methodRow);
    methodRow->addWidget(NamedLabel(tr("CI Method:"), this, "ci_method_caption"));
    m_methodCombo = new TComboBox(this, "CI Method");
    // The item index is passed on as the CI level, 0 to 3, so a new entry has to take the position
    // of its level.
    m_methodCombo->insertStringList(
        {tr("Singles"), tr("Singles, Doubles"), tr("Singles, Doubles, Triples"), tr("Complete Active Space")});
    methodRow->addWidget(m_methodCombo);
    methodRow->addSpacing(10);
    methodRow->addWidget(NamedLabel(tr("Max. Configurations:"), this, "micro_states_caption"));
    m_microStatesMethodCombo = new TComboBox(this, "Max. Configurations");
    // Indexes 0, 1 and 2 are the micro-states methods that CCIData::Normalize also uses. The count
    // field beside the combo is open for editing only at 2.
    m_microStatesMethodCombo->insertStringList({tr("Default"), tr("All"), tr("Specify ...")});
    methodRow->addWidget(m_microStatesMethodCombo);
    // Made without the whole-number validator of the other count fields, because this one also has
    // to take the word "all".
    m_microStatesField
        = new RInputField(QStringLiteral("1200"), this, 6, "Maximum Number of Microstates", "micro_states");
    CIWidgetFixWidth(m_microStatesField);
    methodRow->addWidget(m_microStatesField);
    methodRow->addStretch();
    column->addSpacing(5);

    auto* moRow = new QHBoxLayout;
    column->addLayout(moRow);
    moRow->addWidget(NamedLabel(tr("CI-active MOs:"), this, "mo_list_caption"));
    m_moListTypeCombo = new TComboBox(this, "MO List Type");
    // The index is the MO list type and also the page of the stack, so the bracket, range and
    // selection pages below must be added in this order.
    m_moListTypeCombo->insertStringList({tr("Bracket Fermi Level"), tr("Range"), tr("Selected")});
    moRow->addWidget(m_moListTypeCombo);
    m_moListStack = new QStackedWidget(this);
    m_moListStack->setObjectName(QStringLiteral("mo_list_stack"));
    // The stretch gives the stack the rest of the row, which the list of selected MOs can fill;
    // the number fields keep their fixed width.
    moRow->addWidget(m_moListStack, 1);

    auto* bracket = new QWidget(m_moListStack);
    QHBoxLayout* bracketRow = CIWidgetRow(bracket);
    bracketRow->addWidget(NamedLabel(tr("Number of MOs:"), bracket, "bracket_caption"));
    m_bracketField = CIWidgetIntField(QStringLiteral("2"), bracket, 6, 1,
                                      "Number of CI-active MOs bracketing the Fermi level", "bracket");
    bracketRow->addWidget(m_bracketField);
    bracketRow->addStretch();
    m_moListStack->addWidget(bracket);

    auto* range = new QWidget(m_moListStack);
    QHBoxLayout* rangeRow = CIWidgetRow(range);
    rangeRow->addWidget(NamedLabel(tr("From:"), range, "range_lower_caption"));
    m_rangeLowerField = CIWidgetIntField(QStringLiteral("1"), range, 6, 1,
                                         "Lowest MO number in range of CI-active MOs", "range_lower");
    rangeRow->addWidget(m_rangeLowerField);
    rangeRow->addWidget(NamedLabel(tr("To:"), range, "range_upper_caption"));
    m_rangeUpperField = CIWidgetIntField(QStringLiteral("2"), range, 6, 1,
                                         "Highest MO number in range of CI-active MOs", "range_upper");
    rangeRow->addWidget(m_rangeUpperField);
    rangeRow->addStretch();
    m_moListStack->addWidget(range);

    auto* selected = new QWidget(m_moListStack);
    QHBoxLayout* selectedRow = CIWidgetRow(selected);
    selectedRow->addWidget(NamedLabel(tr("List:"), selected, "selected_caption"));
    // A plain line edit with no validator and no last accepted text: MOListSelectedSlot does the
    // checking and puts the stored list back itself.
    m_selectedEdit = new QLineEdit(QStringLiteral("1 2"), selected);
    m_selectedEdit->setObjectName(QStringLiteral("selected_mos"));
    selectedRow->addWidget(m_selectedEdit);
    m_moListStack->addWidget(selected);
    column->addSpacing(5);

    auto* rootRow = new QHBoxLayout;
    column->addLayout(rootRow);
    rootRow->addWidget(NamedLabel(tr("Primary Eigenstate (Root):"), this, "root_caption"));
    m_rootField = CIWidgetIntField(QStringLiteral("1"), this, 6, 1, "The main Eigenstate of the CI matrix.", "root");
    rootRow->addWidget(m_rootField);
    rootRow->addSpacing(10);
    rootRow->addWidget(NamedLabel(tr("Number of Final Eigenstates:"), this, "eigenstates_caption"));
    m_numEigenStatesField
        = CIWidgetIntField(QStringLiteral("1"), this, 6, 1, "Number of Eigenstates to print.", "eigenstates");
    rootRow->addWidget(m_numEigenStatesField);
    rootRow->addStretch();
    column->addSpacing(5);

    auto* propertiesRow = new QHBoxLayout;
    column->addLayout(propertiesRow);
    m_chargeAndDipoleBox = new QCheckBox(tr("Charges and Dipoles"), this);
    m_polarizabilityBox = new QCheckBox(tr("Dynamic Polarizabilities"), this);
    m_esrBox = new QCheckBox(tr("ESR"), this);
    m_chargeAndDipoleBox->setObjectName(QStringLiteral("charges_and_dipoles"));
    m_polarizabilityBox->setObjectName(QStringLiteral("dynamic_polarizabilities"));
    m_esrBox->setObjectName(QStringLiteral("esr"));
    for (QCheckBox* box : {m_chargeAndDipoleBox, m_polarizabilityBox, m_esrBox}) {
        // Lets a box take the focus by click as well as by Tab, so clicking it also ends an edit
        // under way in a field.
        box->setFocusPolicy(Qt::StrongFocus);
        if (box != m_chargeAndDipoleBox)
            propertiesRow->addSpacing(10);
        propertiesRow->addWidget(box);
    }
    propertiesRow->addStretch();
    column->addSpacing(5);

    auto* summaryRow = new QHBoxLayout;
    column->addLayout(summaryRow);
    m_summaryLabel = NamedLabel(tr("Summary:"), this, "summary");
    // The font is changed on a copy and set again, since the label gives out its font for reading
    // only.
    QFont bold = m_summaryLabel->font();
    bold.setBold(true);
    m_summaryLabel->setFont(bold);
    summaryRow->addWidget(m_summaryLabel);
    summaryRow->addStretch();
    column->addStretch();

    // clicked and activated are sent for user actions only. UpdateWidgets can therefore set boxes
    // and combos without calling these slots again; signals such as toggled or currentIndexChanged
    // would call back into them.
    connect(m_chargeAndDipoleBox, &QCheckBox::clicked, this, &CCIWidget::ChargeAndDipoleSlot);
    connect(m_polarizabilityBox, &QCheckBox::clicked, this, &CCIWidget::DynamicPolarizabilitySlot);
    connect(m_esrBox, &QCheckBox::clicked, this, &CCIWidget::ESRSlot);
    // Names the int overload, because QComboBox::activated is overloaded in some Qt versions and
    // its address alone would be ambiguous.
    connect(m_openRHFCombo, QOverload<int>::of(&QComboBox::activated), this, &CCIWidget::OpenRHFMethodSlot);
    connect(m_numOpenElectronsField, &RInputField::textUpdated, this, &CCIWidget::NumOpenOccElectronsSlot);
    connect(m_numOpenMOsField, &RInputField::textUpdated, this, &CCIWidget::NumOpenOccOrbitalsSlot);
    connect(m_scfciElectronsField, &RInputField::textUpdated, this, &CCIWidget::SCFCINumElectronsSlot);
    connect(m_scfciOccField, &RInputField::textUpdated, this, &CCIWidget::SCFCINumOrbitals_OccSlot);
    connect(m_scfciVirtField, &RInputField::textUpdated, this, &CCIWidget::SCFCINumOrbitals_VirtSlot);
    connect(m_scfciRatioField, &RInputField::textUpdated, this, &CCIWidget::SCFCIOccupancy_RatioSlot);
    connect(m_methodCombo, QOverload<int>::of(&QComboBox::activated), this, &CCIWidget::MethodSlot);
    connect(m_microStatesMethodCombo, QOverload<int>::of(&QComboBox::activated), this,
            &CCIWidget::MaxMicroStatesMethodSlot);
    connect(m_microStatesField, &RInputField::textUpdated, this, &CCIWidget::MaxMicroStatesSlot);
    connect(m_moListTypeCombo, QOverload<int>::of(&QComboBox::activated), this, &CCIWidget::MOListTypeSlot);
    connect(m_bracketField, &RInputField::textUpdated, this, &CCIWidget::MOListLevelSlot);
    connect(m_rangeLowerField, &RInputField::textUpdated, this, &CCIWidget::MOListRange_LowerSlot);
    connect(m_rangeUpperField, &RInputField::textUpdated, this, &CCIWidget::MOListRange_UpperSlot);
    // Return and leaving the field both end the edit.
    connect(m_selectedEdit, &QLineEdit::editingFinished, this, &CCIWidget::MOListSelectedSlot);
    connect(m_rootField, &RInputField::textUpdated, this, &CCIWidget::RootSlot);
    connect(m_numEigenStatesField, &RInputField::textUpdated, this, &CCIWidget::NumEigenStatesSlot);
}

// Null switches to the panel's own settings, so m_data is not null after this call. Only the
// pointer is kept: the object stays the caller's and must live as long as the panel works on it.
void CCIWidget::SetData(CCIData* data)
{
    m_data = data ? data : &m_ownData;
    UpdateWidgets();
}

QString CCIWidget::SelectedMOsText() const
{
    return IntListToString(m_data->SelectedMOs(), CommaSeparator, true);
}

// The counterpart of MaxMicroStatesSlot: a count of zero or less appears as "all", the word that
// slot stores as 0.
QString CCIWidget::MaxMicroStatesText() const
{
    const int n = m_data->MaxMicroStates();
    return n <= 0 ? QStringLiteral("all") : QString::number(n);
}

// Copies the settings into every control and sets which of them can be used. It runs after each
// edit and each change of settings, so it must not depend on what the controls showed before. The
// one value that goes the other way is the open-shell method near the end.
void CCIWidget::UpdateWidgets()
{
    m_chargeAndDipoleBox->setChecked(m_data->ChargeAndDipole());
    m_polarizabilityBox->setChecked(m_data->DynamicPolarizability());
    m_esrBox->setChecked(m_data->ESR());

    m_microStatesMethodCombo->setCurrentItem(m_data->MaxMicroStatesMethod());
    CIWidgetShow(m_microStatesField, MaxMicroStatesText());
    // The count can be typed only under "Specify ...", index 2; for the other two methods the
    // field just displays it.
    m_microStatesField->setEnabled(m_data->MaxMicroStatesMethod() == 2);

    m_methodCombo->setCurrentItem(m_data->Level());

    CIWidgetShow(m_bracketField, QString::number(m_data->Bracket()));
    CIWidgetShow(m_rangeLowerField, QString::number(m_data->RangeLower()));
    CIWidgetShow(m_rangeUpperField, QString::number(m_data->RangeUpper()));
    // Text still being typed is left alone when a refresh comes from elsewhere. MOListSelectedSlot
    // sets the text on its own for that reason.
    if (!m_selectedEdit->hasFocus())
        m_selectedEdit->setText(SelectedMOsText());

    // The bracket can be picked only while there are no open-shell MOs and the stored bracket is
    // valid.
    m_moListTypeCombo->setSelectable(0, m_data->IsValidBracket(m_data->Bracket()) && m_data->NumOpenMOs() == 0);
    // The stored kind is shown even when it can no longer be chosen.
    m_moListTypeCombo->setCurrentIndex(m_data->MOListType());
    m_moListStack->setCurrentIndex(m_data->MOListType());

    CIWidgetShow(m_numEigenStatesField, QString::number(m_data->NumEigenStates()));
    CIWidgetShow(m_numOpenElectronsField, QString::number(m_data->NumOpenElectrons()));
    CIWidgetShow(m_numOpenMOsField, QString::number(m_data->NumOpenMOs()));
    CIWidgetShow(m_rootField, QString::number(m_data->Root()));
    CIWidgetShow(m_scfciElectronsField, QString::number(m_data->NumOpenElectrons()));
    CIWidgetShow(m_scfciOccField, QString::number(m_data->SCFCINumOccMOs()));
    CIWidgetShow(m_scfciVirtField, QString::number(m_data->SCFCINumVirtMOs()));
    // Six significant digits are shown, so 0.12345678 appears as 0.123457; the stored ratio is not
    // changed by this.
    CIWidgetShow(m_scfciRatioField, QString::number(m_data->SCFCIOccupancyRatio(), 'g', 6));
    // With no open-shell electrons the other open-shell fields are disabled. The two electron
    // fields stay usable, since entering a count there is what opens the rest.
    const bool open = m_data->NumOpenElectrons() > 0;
    for (RInputField* field : {m_numOpenMOsField, m_scfciOccField, m_scfciVirtField, m_scfciRatioField})
        field->setEnabled(open);

    m_openRHFCombo->setCurrentItem(m_data->OpenRHFMethod());
    // Page and stored method both follow the item the combo ended on, not the value asked for, so
    // the three agree afterwards.
    m_openRHFStack->setCurrentIndex(m_openRHFCombo->currentIndex());
    m_data->SetOpenRHFMethod(m_openRHFCombo->currentIndex(), true);

    // Each arg call replaces the lowest number still in the text, so the calls have to stay in the
    // order of %1 to %6.
    m_summaryLabel->setText(QStringLiteral("%1 SCF MOs, %2 occupied (%3 open)               "
                                           "%4 CI-active MOs, %5 occupied (%6 open)")
                                .arg(m_data->NumMOs())
                                .arg(m_data->NumOccupiedMOs())
                                .arg(m_data->NumOpenMOs())
                                .arg(m_data->NumCIActiveMOs())
                                .arg(m_data->NumCIActiveOccupiedMOs())
                                .arg(m_data->NumOpenMOs()));
}

// Every slot below refreshes the whole panel after the edit: a refused entry
// shows the stored value again, and the fields that follow an accepted one
// (range after bracket, open-shell MOs after electrons, the summary) show
// what the settings now hold even when no job description refreshes the
// dialog.

void CCIWidget::ChargeAndDipoleSlot()
{
    // By the time clicked arrives the box has already changed, so isChecked gives the new state.
    // The other two boxes work the same way.
    m_data->SetChargeAndDipole(m_chargeAndDipoleBox->isChecked(), true);
    UpdateWidgets();
}

void CCIWidget::DynamicPolarizabilitySlot()
{
    m_data->SetDynamicPolarizability(m_polarizabilityBox->isChecked(), true);
    UpdateWidgets();
}

void CCIWidget::ESRSlot()
{
    m_data->SetESR(m_esrBox->isChecked(), true);
    UpdateWidgets();
}

void CCIWidget::OpenRHFMethodSlot(int index)
{
    m_openRHFStack->setCurrentIndex(index);
    // Must come before UpdateWidgets, which reads the method from the settings and would otherwise
    // put the combo and the page back to the old one.
    m_data->SetOpenRHFMethod(index, true);
    UpdateWidgets();
}

// The pattern of the number slots: read, ask the settings, store, refresh. Text that is no number
// and a number out of range take the same way out, where the refresh brings the stored value back.
void CCIWidget::NumOpenOccElectronsSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_numOpenElectronsField, n) && m_data->IsValidNumOpenElectrons(n))
        m_data->SetNumOpenElectrons(n, true);
    UpdateWidgets();
}

void CCIWidget::NumOpenOccOrbitalsSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_numOpenMOsField, n) && m_data->IsValidNumOpenMOs(n))
        m_data->SetNumOpenMOs(n, true);
    UpdateWidgets();
}

// The four SCFCI values are judged as one set, here with the new electron count and the other
// three as stored. The count goes to the same setting as the electron field of the uniform page.
void CCIWidget::SCFCINumElectronsSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_scfciElectronsField, n)
        && CCIData::IsValidSCFCI(n, m_data->SCFCINumOccMOs(), m_data->SCFCINumVirtMOs(),
                                 m_data->SCFCIOccupancyRatio()))
        m_data->SetNumOpenElectrons(n, true);
    UpdateWidgets();
}

// With 2 electrons, 1 occupied and 1 virtual MO and a ratio of 0.5 stored, an entry of 3 is tested
// as 2, 3, 1, 0.5. Since fields are stored one at a time, a change to several of them needs a
// valid set after each step.
void CCIWidget::SCFCINumOrbitals_OccSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_scfciOccField, n)
        && CCIData::IsValidSCFCI(m_data->NumOpenElectrons(), n, m_data->SCFCINumVirtMOs(),
                                 m_data->SCFCIOccupancyRatio()))
        m_data->SetSCFCINumOccMOs(n, true);
    UpdateWidgets();
}

void CCIWidget::SCFCINumOrbitals_VirtSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_scfciVirtField, n)
        && CCIData::IsValidSCFCI(m_data->NumOpenElectrons(), m_data->SCFCINumOccMOs(), n,
                                 m_data->SCFCIOccupancyRatio()))
        m_data->SetSCFCINumVirtMOs(n, true);
    UpdateWidgets();
}

void CCIWidget::SCFCIOccupancy_RatioSlot()
{
    bool ok = false;
    // The validator has already refused anything outside 0 to 1, "nan" included.
    const double ratio = m_scfciRatioField->text().trimmed().toDouble(&ok);
    if (ok && ratio >= 0.0 && ratio <= 1.0
        && CCIData::IsValidSCFCI(m_data->NumOpenElectrons(), m_data->SCFCINumOccMOs(), m_data->SCFCINumVirtMOs(),
                                 ratio))
        m_data->SetSCFCIOccupancyRatio(ratio, true);
    UpdateWidgets();
}

void CCIWidget::MethodSlot(int index)
{
    if (CCIData::IsValidLevel(index))
        m_data->SetLevel(index, true);
    UpdateWidgets();
}

// The index goes on unchecked, as the combo offers just the three methods. The refresh afterwards
// enables or disables the count field to match.
void CCIWidget::MaxMicroStatesMethodSlot(int index)
{
    m_data->SetMaxMicroStatesMethod(index, true);
    UpdateWidgets();
}

void CCIWidget::MaxMicroStatesSlot()
{
    // Lower-cased so that "All" and "ALL" count as well. The word is stored as 0, the value shown
    // as "all" again.
    const QString text = m_microStatesField->text().toLower().trimmed();
    bool ok = false;
    // Gives 0 for text that is no number, which would look like the stored form of "all"; hence
    // the test of ok below.
    const int n = text.toInt(&ok);
    if (text == QLatin1String("all"))
        m_data->SetMaxMicroStates(0, true);
    else if (ok && CCIData::IsValidMaxMicroStates(n))
        m_data->SetMaxMicroStates(n, true);
    UpdateWidgets();
}

void CCIWidget::MOListTypeSlot(int index)
{
    // A kind the settings refuse leaves the combo on the stored kind.
    if (m_data->IsMOListTypeAllowed(index)) {
        // Page and stored type change together, and only after the type is allowed, so a refused
        // choice never shows the page of another type.
        m_moListStack->setCurrentIndex(index);
        m_data->SetMOListType(index, true);
    }
    UpdateWidgets();
}

// Storing a bracket can move the range as well; the refresh then shows both in their fields.
void CCIWidget::MOListLevelSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_bracketField, n) && m_data->IsValidBracket(n))
        m_data->SetBracket(n, true);
    UpdateWidgets();
}

// Only the new lower end is offered to the settings, and the refresh shows both ends as they stand
// afterwards. The upper end is handled the same way.
void CCIWidget::MOListRange_LowerSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_rangeLowerField, n) && m_data->IsValidRangeLower(n))
        m_data->SetRangeLower(n, true);
    UpdateWidgets();
}

void CCIWidget::MOListRange_UpperSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_rangeUpperField, n) && m_data->IsValidRangeUpper(n))
        m_data->SetRangeUpper(n, true);
    UpdateWidgets();
}

// Can run twice for one edit, on Return and again when the focus leaves. The second run reads back
// the list the first one wrote.
void CCIWidget::MOListSelectedSlot()
{
    // The same reader as the "$$ reclas" block: nothing past the molecule's
    // MOs, refused from its ranges before any is expanded.
    QList<int> list;
    if (m_data->ReadMOList(m_selectedEdit->text(), list)) {
        // Repeats go before the check, so "5 3 3" is judged as two MOs and not three. A list that
        // fails at any step leaves the stored selection as it was.
        MakeUniqueIntList(list);
        SortIntList(list, 0);
        if (m_data->IsValidSelection(list))
            m_data->SetSelectedMOs(list, true);
    }
    // Needed beside UpdateWidgets, which passes over this edit while it has the focus, as it still
    // does after Return.
    m_selectedEdit->setText(SelectedMOsText());
    UpdateWidgets();
}

// The check is static, so it does not look at the molecule or the other settings; the same holds
// for the number of eigenstates below.
void CCIWidget::RootSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_rootField, n) && CCIData::IsValidRoot(n))
        m_data->SetRoot(n, true);
    UpdateWidgets();
}

void CCIWidget::NumEigenStatesSlot()
{
    int n = 0;
    if (CIWidgetReadInt(m_numEigenStatesField, n) && CCIData::IsValidNumEigenStates(n))
        m_data->SetNumEigenStates(n, true);
    UpdateWidgets();
}
