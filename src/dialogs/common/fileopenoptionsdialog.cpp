/*
 * Translates the open-option flags into check boxes and combo boxes and back. SetOpenInfo spreads
 * a record's flags over the controls and keeps the record in m_openInfo; GetOpenInfo collects the
 * flags from the controls again. Ok, Cancel and closing the window all pass through done, which
 * either stores what the controls show or puts the stored state back. An option must be handled in
 * both SetOpenInfo and GetOpenInfo, or it is lost on the way.
 */
#include "dialogs/common/fileopenoptionsdialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/helpdialog.h"
#include "main/app/appicon.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Positions of the combos' items.
enum HydrogenChoice { HydrogensIfNone = 0, HydrogensNo = 1, HydrogensYes = 2 };
// The values here must follow the order of the strings the constructor gives to AddComboRow,
// because the flags are converted by item position and not by text.
enum StructureChoice { AsymmetricUnit = 0, UnitCell = 1, BiologicalUnit = 2 };
enum LonePairChoice { SkipLonePairs = 0, ReplaceLonePairs = 1 };

// The group always gets a QVBoxLayout, which AddComboRow relies on.
QGroupBox* AddGroup(QVBoxLayout* layout, const QString& title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(group);
    return group;
}

TComboBox* AddComboRow(QGroupBox* group, const QString& label, const QStringList& items)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, group));
    auto* combo = new TComboBox(group);
    combo->insertStringList(items);
    combo->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(combo);
    // The stretch takes up the spare width, so the combo stays next to its label.
    row->addStretch();
    // The cast holds only for groups made by AddGroup; a group with another kind of layout must
    // not be passed in.
    static_cast<QVBoxLayout*>(group->layout())->addLayout(row);
    return combo;
}

} // namespace

CFileOpenOptionsDialog::CFileOpenOptionsDialog(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setModal(modal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);

    // Only log and checkpoint readers know intermediate geometries, and the
    // open dialog has its own box for them: this group stays hidden, yet its
    // box carries the flag through.
    QGroupBox* logGroup = AddGroup(layout, tr("Korvane Log and Checkpoint Files"), this);
    m_readIntermediate = new QCheckBox(tr("Read Intermediate Geometries of Optimizations"), logGroup);
    logGroup->layout()->addWidget(m_readIntermediate);
    logGroup->hide();

    QGroupBox* pdbGroup = AddGroup(layout, tr("PDB Files"), this);
    m_structure = AddComboRow(pdbGroup, tr("Load structure as:  "),
                              {tr("Asymmetric Unit"), tr("Unit Cell"), tr("Biological Unit")});
    m_standardBonding = new QCheckBox(tr("Standard Bonding for Standard Residues"), pdbGroup);
    pdbGroup->layout()->addWidget(m_standardBonding);
    m_skipWaters = new QCheckBox(tr("Skip Water Molecules (HOH,WAT,H2O)"), pdbGroup);
    pdbGroup->layout()->addWidget(m_skipWaters);

    QGroupBox* mol2Group = AddGroup(layout, tr("Sybyl Mol2 Files"), this);
    m_lonePairs = AddComboRow(mol2Group, tr("Lone Pairs (LP):  "),
                              {tr("Skip"), tr("Replace with open valence atoms (?s)")});

    QGroupBox* hydrogenGroup = AddGroup(layout, tr("PDB, MDL and Sybyl Mol2 Files"), this);
    m_addHydrogens = AddComboRow(hydrogenGroup, tr("Add Hydrogens:  "), {tr("If none present"), tr("No"), tr("Yes")});

    layout->addWidget(SunkenLine(this));
    m_remember = new QCheckBox(tr("Remember Current Settings"), this);
    layout->addWidget(m_remember, 0, Qt::AlignLeft);
    layout->addWidget(SunkenLine(this));

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* buttons = new RHEBox(this, 5);
    auto* okay = new QPushButton(tr("&Ok"), buttons);
    auto* cancel = new QPushButton(tr("&Cancel"), buttons);
    auto* help = new QPushButton(tr("&Help"), buttons);
    actions->addWidget(buttons);
    actions->addStretch();
    actions->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom);
    layout->addLayout(actions);

    connect(okay, &QPushButton::clicked, this, &CFileOpenOptionsDialog::OkaySlot);
    connect(cancel, &QPushButton::clicked, this, &CFileOpenOptionsDialog::CancelSlot);
    connect(help, &QPushButton::clicked, this, &CFileOpenOptionsDialog::HelpSlot);

    setWindowTitle(tr("Options for Opening Files"));
    setWindowIcon(AppIcon(3));
    setFocusPolicy(Qt::StrongFocus);
}

void CFileOpenOptionsDialog::SetOpenInfo(const CFileOpenInfo& info)
{
    const int flags = info.Flags();
    m_readIntermediate->setChecked(flags & OpenReadIntermediateGeometries);
    // "No" wins when both hydrogen bits are set: flags 0x6 show "No" and are read back as 0x2.
    // With neither bit set the combo shows "If none present".
    m_addHydrogens->setCurrentIndex(flags & OpenAddNoHydrogens ? HydrogensNo
                                    : flags & OpenAddHydrogens ? HydrogensYes
                                                               : HydrogensIfNone);
    // The unit cell wins in the same way: 0x18 shows "Unit Cell" and comes back as 0x8.
    m_structure->setCurrentIndex(flags & OpenAsUnitCell         ? UnitCell
                                 : flags & OpenAsBiologicalUnit ? BiologicalUnit
                                                                : AsymmetricUnit);
    m_standardBonding->setChecked(flags & OpenStandardBonding);
    m_skipWaters->setChecked(flags & OpenSkipWaters);
    m_lonePairs->setCurrentIndex(flags & OpenReplaceLonePairs ? ReplaceLonePairs : SkipLonePairs);
    m_remember->setChecked(flags & OpenRememberSettings);
    // When done restores the controls, info refers to m_openInfo itself and this assignment
    // changes nothing.
    m_openInfo = info;
}

CFileOpenInfo CFileOpenOptionsDialog::GetOpenInfo() const
{
    // The flags are built from zero, so a bit without a control, such as 0x80, does not survive
    // the round trip. Hydrogens "No", "Unit Cell" and skipped waters alone give 0x2 | 0x8 | 0x40 =
    // 0x4A.
    int flags = 0;
    if (m_readIntermediate->isChecked())
        flags |= OpenReadIntermediateGeometries;
    // "If none present" has no bit of its own; it is expressed by leaving both hydrogen bits
    // clear. The asymmetric unit below works the same way.
    if (m_addHydrogens->currentIndex() == HydrogensNo)
        flags |= OpenAddNoHydrogens;
    else if (m_addHydrogens->currentIndex() == HydrogensYes)
        flags |= OpenAddHydrogens;
    if (m_structure->currentIndex() == UnitCell)
        flags |= OpenAsUnitCell;
    else if (m_structure->currentIndex() == BiologicalUnit)
        flags |= OpenAsBiologicalUnit;
    if (m_standardBonding->isChecked())
        flags |= OpenStandardBonding;
    if (m_skipWaters->isChecked())
        flags |= OpenSkipWaters;
    if (m_lonePairs->currentIndex() == ReplaceLonePairs)
        flags |= OpenReplaceLonePairs;
    if (m_remember->isChecked())
        flags |= OpenRememberSettings;
    // Name and type are not edited here, so a caller has to take them from its own record.
    return CFileOpenInfo(QString(""), 0, flags);
}

void CFileOpenOptionsDialog::ShowStayActive()
{
    show();
    // For a dialog that is already visible show does nothing; raising and activating it brings it
    // out from behind other windows.
    raise();
    activateWindow();
}

bool CFileOpenOptionsDialog::RememberSettings() const
{
    // This reads the box as it stands, which may differ from m_openInfo until the dialog is
    // accepted.
    return m_remember->isChecked();
}

void CFileOpenOptionsDialog::OkaySlot()
{
    accept();
}

void CFileOpenOptionsDialog::CancelSlot()
{
    reject();
}

void CFileOpenOptionsDialog::done(int result)
{
    // The state is settled before QDialog::done hides the dialog and emits its signals, so a
    // receiver that calls GetOpenInfo gets the accepted flags or the restored ones. Any result
    // other than Accepted counts as a cancel.
    if (result == Accepted)
        m_openInfo = GetOpenInfo();
    else
        SetOpenInfo(m_openInfo);
    QDialog::done(result);
}

void CFileOpenOptionsDialog::closeEvent(QCloseEvent* event)
{
    // reject leads to done, so closing the window drops unaccepted changes just as Cancel does.
    reject();
    event->accept();
}

void CFileOpenOptionsDialog::HelpSlot()
{
    // The modality is checked at each press, as the constructor's caller decides it. Only a
    // modeless dialog can use the shared help window.
    if (isModal())
        ShowHelpBeside(this, QStringLiteral("dialogs/openfiles"));
    else
        GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/openfiles"), true, true);
}
