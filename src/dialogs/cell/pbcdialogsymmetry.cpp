// The cell editor's Symmetry page: lattice dimension and system, space-group
// symmetry and its constraints, approximate groups within a tolerance and
// symmetrizing to one of them.

#include "dialogs/cell/pbcdialog.h"
#include "dialogs/cell/pbcdialogwidgets.h"

#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/spacegroup.h"
#include "utils/core/messagebox.h"
#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/presetentry.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>

using namespace PBCDialogWidgets;

namespace {

const int SymmetryPageMargin = 5;

// Two tolerances this close stand for the same entry.
const double SameValueTolerance = 1e-12;
// The constraining group's atoms are linked to their images at the fixed
// default tolerance, whatever the approximate search uses.
const bool UseDefaultSymmetryTolerance = true;

// The position in this list is the preset's number: a chosen row is passed to PresetTolerance, and
// the figure in brackets is text only. A preset that is changed, added or moved must be changed in
// both places, and a list shorter than the count would leave null texts at its end.
const char* const PresetTexts[CPBCDialog::PresetToleranceCount]
    = {"Very tight (0.0001)", "Tight (0.001)",       "Default (0.01)",          "Loose (0.05)",
       "Very loose (0.1)",    "Awfully loose (0.2)", "Do you feel lucky? (0.3)"};

// The word for the periodic space of a dimension in the rewritten texts.
QString DimensionWord(int n)
{
    // Dimension 0 takes the default branch, so a system without a lattice still gets "Space" in
    // the disabled controls' texts.
    switch (n) {
    case 1:
        return QStringLiteral("Line");
    case 2:
        return QStringLiteral("Plane");
    default:
        return QStringLiteral("Space");
    }
}

// The width a box needs to show the widest of texts.
int WidthFor(TComboBox* box, const QStringList& texts)
{
    // The box itself is filled, measured and emptied again, so this suits only a box that has no
    // entries yet. The size hint has to be read while the texts are still inside.
    box->insertStringList(texts);
    const int width = box->sizeHint().width();
    box->clear();
    return width;
}

} // namespace

// Creates the controls with their fixed entries only; the entries and states that depend on the
// cell come from UpdateSymmetryPage. Several lists are laid out so that the row number is the
// model's own value, which lets the slots pass the row straight on.
QWidget* CPBCDialog::BuildSymmetryPage()
{
    CanBuildPage();
    auto* page = new QWidget(m_pPBCTabWidget);
    page->setObjectName(QStringLiteral("symmetry_page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(SymmetryPageMargin, SymmetryPageMargin, SymmetryPageMargin, SymmetryPageMargin);
    // The dialog's own cell data stands in while no current data is set, so the lists below can be
    // filled and measured in either case.
    const CPBCData* data = m_pCurrentData ? m_pCurrentData.data() : &m_ownPBCData;

    auto* first = new QHBoxLayout;
    layout->addLayout(first);
    first->addStretch();
    AddLabel(first, tr("Lattice Dimensions:  "), page);
    m_pLatticeDimBox = AddBox(first, "lattice_dimension_box", page);
    // The row is the dimension: "None" is 0 and "Three" is 3. LatticeDimSlot and
    // UpdateSymmetryPage use it without conversion.
    m_pLatticeDimBox->insertStringList({tr("None"), tr("One"), tr("Two"), tr("Three")});
    first->addStretch();
    first->addStretch();
    AddLabel(first, tr("Minimum Lattice System:  "), page);
    // Label and box share one place. UpdateSymmetryPage shows the box when there is a choice of
    // systems and the label when there is none.
    m_pLatticeSystemStack = new QStackedWidget(page);
    m_pLatticeSystemStack->setObjectName(QStringLiteral("lattice_system_stack"));
    m_pLatticeSystemLabel = new QLabel(tr("N/A"), m_pLatticeSystemStack);
    m_pLatticeSystemBox = new TComboBox(false, m_pLatticeSystemStack, "lattice_system_box");
    // These names serve to give the box a size hint, which the label takes as its minimum on the
    // next line; UpdateSymmetryPage replaces them with those of the actual dimension.
    m_pLatticeSystemBox->insertStringList(data->LatticeChoiceNames(-1));
    m_pLatticeSystemLabel->setMinimumSize(m_pLatticeSystemBox->sizeHint());
    m_pLatticeSystemStack->addWidget(m_pLatticeSystemLabel);
    m_pLatticeSystemStack->addWidget(m_pLatticeSystemBox);
    first->addWidget(m_pLatticeSystemStack);
    first->addStretch();
    layout->addStretch();

    auto* second = new QHBoxLayout;
    layout->addLayout(second);
    second->addStretch();
    m_pSymmEnabledBox = new QCheckBox(tr("Enable Space Group Symmetry"), page);
    m_pSymmEnabledBox->setObjectName(QStringLiteral("symmetry_enabled_box"));
    second->addWidget(m_pSymmEnabledBox);
    second->addStretch();
    m_pAlwaysTrackBox = new QCheckBox(tr("Always Track Space Group Symmetry"), page);
    m_pAlwaysTrackBox->setObjectName(QStringLiteral("always_track_box"));
    second->addWidget(m_pAlwaysTrackBox);
    second->addStretch();
    layout->addStretch();

    m_pCurrentGroupFrame = new RGroupBox(tr("<nobr>Current Space Group:"), page, "current_group_frame");
    auto* current = new QHBoxLayout(m_pCurrentGroupFrame);
    current->addStretch();
    m_pCurrentGroupLabel = AddLabel(current, tr("N/A"), m_pCurrentGroupFrame);
    m_pCurrentGroupLabel->setObjectName(QStringLiteral("current_group_label"));
    QFont bold = m_pCurrentGroupLabel->font();
    bold.setWeight(75);
    m_pCurrentGroupLabel->setFont(bold);
    current->addStretch();
    current->addSpacing(15);
    m_pConstrainToLabel = AddLabel(current, tr("Constrain To:  "), m_pCurrentGroupFrame);
    m_pConstrainToBox = AddBox(current, "constrain_to_box", m_pCurrentGroupFrame);
    current->addStretch();
    current->addSpacing(15);
    AddLabel(current, tr("For:  "), m_pCurrentGroupFrame);
    m_pConstraintKindBox = AddBox(current, "constraint_kind_box", m_pCurrentGroupFrame);
    // The row is the constraint mode itself, 0 for "None" up to 3 for "All Changes", and
    // SymmConstraintModeSlot stores it as it is.
    m_pConstraintKindBox->insertStringList({tr("None"), tr("Contents Changes"), tr("Cell Changes"), tr("All Changes")});
    current->addStretch();
    layout->addWidget(m_pCurrentGroupFrame);
    layout->addStretch();

    m_pApproxGroupsFrame = new RGroupBox(tr("<nobr>Approximate Space Groups:"), page, "approximate_groups_frame");
    auto* approximate = new QHBoxLayout(m_pApproxGroupsFrame);
    approximate->addStretch();
    AddLabel(approximate, tr("Tolerance:  "), m_pApproxGroupsFrame);
    m_pToleranceBox = AddBox(approximate, "tolerance_box", m_pApproxGroupsFrame, true);
    // The presets must fill the first rows, in order. Rows from PresetToleranceCount on hold
    // tolerances that are not presets, and both ShowTolerance and ToleranceSlot tell the two apart
    // by that limit.
    for (const char* text : PresetTexts)
        m_pToleranceBox->insertItem(tr(text));
    approximate->addSpacing(10);
    approximate->addStretch();
    AddLabel(approximate, tr("Group:  "), m_pApproxGroupsFrame);
    m_pApproxGroupBox = AddBox(approximate, "approximate_group_box", m_pApproxGroupsFrame);
    approximate->addSpacing(10);
    approximate->addStretch();
    m_pSymmetrizeButton = new QPushButton(tr("Symmetrize"), m_pApproxGroupsFrame);
    m_pSymmetrizeButton->setObjectName(QStringLiteral("symmetrize_button"));
    approximate->addWidget(m_pSymmetrizeButton);
    approximate->addStretch();
    layout->addWidget(m_pApproxGroupsFrame);
    layout->addStretch();

    // Wide enough for every group of the dimension, so that the row does not
    // jump as the lists change.
    const int groupWidth = WidthFor(m_pConstrainToBox, data->AllGroupLabels(-1));
    m_pConstrainToBox->setMinimumWidth(groupWidth);
    // The width was measured on the other box, since both hold group labels and one measurement
    // serves for the two.
    m_pApproxGroupBox->setMinimumWidth(groupWidth);

    // QComboBox emits activated when the user picks an entry, even the one already current, and
    // not when code changes the selection. Slots for which a repeated choice matters therefore
    // compare it with the model first.
    const auto activated = QOverload<int>::of(&TComboBox::activated);
    connect(m_pLatticeDimBox, activated, this, &CPBCDialog::LatticeDimSlot);
    connect(m_pLatticeSystemBox, activated, this, &CPBCDialog::LatticeSystemSlot);
    connect(m_pSymmEnabledBox, &QCheckBox::clicked, this, &CPBCDialog::SymmEnabledSlot);
    connect(m_pAlwaysTrackBox, &QCheckBox::clicked, this, &CPBCDialog::AlwaysTrackPBCSymmSlot);
    connect(m_pConstrainToBox, activated, this, &CPBCDialog::ActiveSpaceGroupSlot);
    connect(m_pConstraintKindBox, activated, this, &CPBCDialog::SymmConstraintModeSlot);
    connect(m_pApproxGroupBox, activated, this, &CPBCDialog::PossibleSpaceGroupSlot);
    connect(m_pToleranceBox, activated, this, &CPBCDialog::ToleranceSlot);
    connect(m_pSymmetrizeButton, &QPushButton::clicked, this, &CPBCDialog::SymmetrizeSlot);
    return page;
}

// Needs the controls made by BuildSymmetryPage. Each control gets a short tip and a longer
// formatted text, so a change in what a control does usually has to be told in both.
void CPBCDialog::AddSymmetryPageHelp()
{
    SetHelp(m_pLatticeDimBox,
            tr("Set the number of dimensions in which the system has translational symmetry (i.e., is periodic)."),
            tr("<p>Set the number of dimensions in which the system has translational symmetry (i.e., is "
               "periodic).<ul><li><em>None</em> for molecules.</li><li><em>One</em> for polymers, where <b>a</b> is "
               "the translation vector.</li><li><em>Two</em> for sheets, where <b>a</b> and <b>b</b> are the "
               "translation vectors.</li><li><em>Three</em> for crystals, where <b>a</b>, <b>b</b> and <b>c</b> "
               "are the translation vectors.</li></ul>Note that the dimensionality of a lattice is not necessarily "
               "the same as the dimensionality of the corresponding cell contents.  For example, the monomers of a "
               "polymer (a one-dimensional lattice) are generally not linear.<br><br>See also:  the <em>Switch "
               "Axes</em> button of the <em>Cell</em> tab and the <em>Reduce Lattice</em> button of the "
               "<em>Reduce</em> tab.</p>"));
    // The help is set on the stack, the parent of both label and box, instead of on one of the
    // two.
    SetHelp(m_pLatticeSystemStack, tr("Constrain cell changes to preserve at least the specified lattice system."),
            tr("<p>Constrain cell changes to preserve at least the specified lattice system.<br><br>For example, if "
               "<em>Cubic</em> is specified, then all cell angles will be constrained to 90 degrees and all cell "
               "lengths will be constrained to be equal.<br><br>Not applicable to zero- and one-dimensional "
               "lattices.<br><br>See also:  the <em>Current Space Group</em> section of the <em>Symmetry</em> tab "
               "and the <em>Lock</em> buttons in the <em>Cell Angles</em> section of the <em>Cell</em> tab.</p>"));
    SetHelp(m_pSymmEnabledBox, tr("Monitor space group symmetry and enforce space group symmetry constraints."),
            tr("<p>Monitor space group symmetry and enforce space group symmetry constraints.<br><br></p>"));
    SetHelp(m_pAlwaysTrackBox,
            tr("Monitor space group symmetry during interactive contents changes (e.g., slider changes)."),
            tr("<p>Monitor space group symmetry <b>during</b> interactive changes in cell contents (e.g., bond slider "
               "changes) instead of just after.</p>"));
    SetHelp(m_pCurrentGroupLabel,
            tr("The ITFC number and full Hermann-Mauguin symbol for the system's actual space group."),
            tr("<p>The ITFC (International Tables For Crystallography) number and full Hermann-Mauguin symbol for "
               "the system's actual space group.</p>"));
    SetHelp(m_pConstrainToBox, tr("Constrain changes to preserve at least the specified space group."),
            tr("<p>Constrain changes to preserve at least the specified space group.<br><br>All space groups to "
               "which the system exactly belongs are available for constraint.<br><br> Specify the type(s) of "
               "change to constrain using the <em>For</em> list box of the <em>Symmetry</em> tab.</p>"));
    SetHelp(m_pConstraintKindBox,
            tr("Enforce space group symmetry constraints for at least the specified type(s) of change."),
            tr("<p>Enforce space group symmetry constraints for at least the specified type(s) of change.<br><br>"
               "<em>Cell Changes</em> refers to changes in the cell lengths or angles.  <em>Contents Changes</em> "
               "refers to changes in the numbers, types and / or positions of atoms and bonds.</p>"));
    // The promise that numbers and fractions are accepted is kept by ParseFraction in
    // ToleranceSlot, which takes 1/4 as 0.25. That slot also refuses zero and negative values.
    SetHelp(m_pToleranceBox,
            tr("Set the tolerance for approximately belonging to a space group.  List box is editable (e.g., you "
               "can type in 0.025)."),
            tr("<p>Set the tolerance for approximately belonging to a space group.  List box is editable.<br><br>"
               "Units are fractional coordinates.<br><br>Valid input is any floating point number (e.g., 0.25) or "
               "fraction (e.g., 1/4).<br><br>All \"approximate\" space groups are listed in the <em>Group</em> "
               "listbox.</p>"));
    SetHelp(m_pApproxGroupBox,
            tr("Set the space group to exactly symmetrize to if the <em>Symmetrize</em> button is pushed."),
            tr("<p>Set the space group to exactly symmetrize to if the <em>Symmetrize</em> button is pushed.<br><br>"
               "All \"approximate\" space groups are listed.</p>"));
    SetHelp(m_pSymmetrizeButton, tr("Symmetrize the system to exactly belong to the specified <em>Group</em>."),
            tr("<p>Symmetrize the system to exactly belong to the specified <em>Group</em>.<br><br></p>"));
}

// Rewrites the whole page from the cell data, and from the molecule if one is bound. Lists that
// depend on the dimension are emptied and refilled, then the model's active entry is selected, so
// the rows match the model again after a change of group, dimension or tolerance.
void CPBCDialog::UpdateSymmetryPage()
{
    CPBCData* data = CurrentData();
    CMolecule* molecule = BoundMolecule();
    const int n = data->LatticeDimension();
    const QString word = DimensionWord(n);
    const bool enabled = data->SymmetryEnabled();
    // The model is only read here: no control may report these writes as
    // a user's choice.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_pLatticeDimBox),  QSignalBlocker(m_pLatticeSystemBox), QSignalBlocker(m_pSymmEnabledBox),
        QSignalBlocker(m_pAlwaysTrackBox), QSignalBlocker(m_pConstrainToBox),   QSignalBlocker(m_pConstraintKindBox),
        QSignalBlocker(m_pToleranceBox),   QSignalBlocker(m_pApproxGroupBox)};
    (void)blockers;

    // Emptied even when nothing follows: an empty box is how the page shows that there is no group
    // to constrain to, and the count then disables it.
    m_pConstrainToBox->clear();
    if (enabled && n >= 1 && data->PossibleGroupCount(n) > 0) {
        // The rows must come in the same order as PossibleGroups(n), because ActiveSpaceGroupSlot
        // uses the chosen row as an index into that list.
        m_pConstrainToBox->insertStringList(data->PossibleGroupLabels(n));
        m_pConstrainToBox->setCurrentItem(data->ActivePossibleIndex());
    }
    m_pConstrainToBox->setEnabled(m_pConstrainToBox->count() > 0);

    // The tracking flag belongs to the molecule, not to the cell data. Testing the molecule here
    // also protects the call two lines below, which is reached only when tracking is true.
    const bool tracking = enabled && molecule && n >= 1;
    m_pAlwaysTrackBox->setText(tr("Always Track %1 Group Symmetry").arg(word));
    m_pAlwaysTrackBox->setChecked(tracking && molecule->AlwaysTrackPBCSymmetry());
    m_pAlwaysTrackBox->setEnabled(tracking);

    // A null record, whether from disabled symmetry, dimension 0 or no active group, is shown as
    // "N/A".
    const CSpaceGroup* active = enabled && n >= 1 ? data->ActiveSpaceGroupRecord(n) : nullptr;
    m_pCurrentGroupLabel->setText(active ? active->GetLabel() : tr("N/A"));

    m_pLatticeDimBox->setCurrentItem(n);

    m_pLatticeSystemBox->clear();
    const QStringList systems = data->LatticeChoiceNames(n);
    const int choice = data->LatticeChoice(n);
    // The box is filled and its row selected even if the label will be shown, because the label
    // takes its text from the box's current entry.
    m_pLatticeSystemBox->insertStringList(systems);
    m_pLatticeSystemBox->setCurrentItem(choice);
    // With a single system there is nothing to choose, so its name appears as plain text. A
    // negative choice or an empty list gives "N/A" instead.
    if (systems.size() > 1) {
        m_pLatticeSystemStack->setCurrentWidget(m_pLatticeSystemBox);
    } else {
        m_pLatticeSystemLabel->setText(choice < 0 || systems.isEmpty() ? tr("N/A")
                                                                       : m_pLatticeSystemBox->currentText());
        m_pLatticeSystemStack->setCurrentWidget(m_pLatticeSystemLabel);
    }

    m_pApproxGroupBox->clear();
    // With symmetry off or without a lattice the box stays empty and is therefore disabled below.
    if (enabled && n > 0) {
        m_pApproxGroupBox->insertStringList(data->ApproximateGroupLabels(n));
        m_pApproxGroupBox->setCurrentItem(data->ActiveApproximateIndex());
    }
    m_pApproxGroupBox->setEnabled(m_pApproxGroupBox->count() > 0);

    m_pApproxGroupsFrame->setTitle(tr("<nobr>Approximate %1 Groups:").arg(word));
    m_pCurrentGroupFrame->setTitle(tr("<nobr>Current %1 Group:").arg(word));

    // Constraining needs a possible group to be active. Otherwise the box shows "None" and is
    // disabled, while the mode stored in the model is left untouched and reappears once a group is
    // active.
    const bool constraining = enabled && n > 0 && data->ActivePossibleSpaceGroupRecord(n);
    m_pConstraintKindBox->setCurrentItem(constraining ? data->SymmConstraintMode() : 0);
    m_pConstraintKindBox->setEnabled(constraining);

    m_pSymmEnabledBox->setText(tr("Enable %1 Group Symmetry:").arg(word));
    // Symmetry may be enabled in the model while the dimension is 0; the box then shows unchecked
    // and disabled without clearing the flag.
    m_pSymmEnabledBox->setChecked(n > 0 && enabled);
    m_pSymmEnabledBox->setEnabled(n > 0);

    // Besides enabled symmetry and a lattice, the button needs an approximate group to symmetrize
    // to.
    m_pSymmetrizeButton->setEnabled(enabled && n > 0 && data->ApproximateGroupRecord(n));

    // ShowTolerance may add a row and change the selection; the blockers above are still in force
    // here and keep that from being signalled.
    ShowTolerance(data->SymmTolerance());
    m_pToleranceBox->setEnabled(enabled && n > 0);
}

// Selects the row that stands for the tolerance, looking first at the presets, then at the rows
// added after them, and appending a new row only if neither has it. The tolerance itself is not
// changed.
void CPBCDialog::ShowTolerance(double tolerance)
{
    for (int i = 0; i < PresetToleranceCount; ++i) {
        // Compared with a small margin instead of ==, since the same decimal can reach this point
        // through different roundings.
        if (std::fabs(tolerance - PresetTolerance(i)) < SameValueTolerance) {
            m_pToleranceBox->setCurrentIndex(i);
            return;
        }
    }
    // The entry appended below rounds to 8 digits: it must be found again,
    // or every update would append another copy.
    const QString text = QString::number(tolerance, 'g', 8);
    // The search starts behind the presets, which were compared by value above and whose rows hold
    // words rather than plain numbers.
    for (int i = PresetToleranceCount; i < m_pToleranceBox->count(); ++i) {
        bool ok = false;
        const double value = ParseFraction(m_pToleranceBox->itemText(i), &ok);
        // Both tests are needed. A row typed as 1/3 is found by its value. A row appended for 1/3
        // reads 0.33333333, which is about 3e-9 off and so outside the 1e-12 margin; it is found
        // by its text.
        if ((ok && std::fabs(tolerance - value) < SameValueTolerance) || m_pToleranceBox->itemText(i) == text) {
            m_pToleranceBox->setCurrentIndex(i);
            return;
        }
    }
    // Made current, or the box would show a tolerance the model does not
    // have.
    m_pToleranceBox->insertItem(text);
    m_pToleranceBox->setCurrentIndex(m_pToleranceBox->count() - 1);
}

// Changes the lattice dimension in a fixed order: align the old cell, copy it, switch, then
// convert the contents and save one undo step at the end. Without a bound molecule only the cell
// data changes and no undo step is saved.
void CPBCDialog::LatticeDimSlot(int dimension)
{
    const int previous = CurrentData()->LatticeDimension();
    // Picking the current dimension again ends here, before anything is realigned or an undo step
    // saved.
    if (dimension == previous)
        return;
    // Alignment works on the old cell, so it comes before the switch and is skipped when there was
    // no lattice.
    if (CMolecule* molecule = BoundMolecule(); molecule && previous > 0) {
        molecule->AlignCellAxes();
        // The molecule is asked for again after a call that changes it, instead of trusting the
        // earlier pointer to be still the bound one. The other slots of this page do the same
        // before saving undo.
        if (BoundMolecule())
            BoundMolecule()->UpdateViews(true, true);
        UpdateControls();
    }
    // A full copy, taken after the alignment and before the switch: ConvertCellBonds below needs
    // the cell as the bonds last knew it, and ApplyLatticeDimension changes the current one.
    const CPBCData oldCell(*CurrentData());
    ApplyLatticeDimension(dimension);
    if (CMolecule* molecule = BoundMolecule()) {
        // The new dimension is read back from the model instead of taken from the argument, so the
        // defaults fit the dimension actually in force.
        molecule->GetDuvarDialogData()->ApplyPBCDefaults(previous, CurrentData()->LatticeDimension(), true);
        molecule->ConvertCellBonds(oldCell);
        molecule->ClearSpaceGroupSources();
        molecule->Update(false);
        // Runs after the old group sources are cleared and the molecule is updated, so that atoms
        // are linked under the new lattice and not by what belonged to the old one.
        molecule->SymmetrizeCellAtoms(UseDefaultSymmetryTolerance);
        // Saved last, so that the undo step covers the switch together with the converted bonds
        // and symmetrized atoms.
        if (BoundMolecule())
            BoundMolecule()->SaveUndo(CMolecule::UndoCopyFlags);
    }
    UpdateControls();
}

void CPBCDialog::LatticeSystemSlot(int item)
{
    CPBCData* data = CurrentData();
    const int n = data->LatticeDimension();
    // The choice is kept per dimension, so it is compared and set with n. Picking the same system
    // again saves no undo step, but the controls are still refreshed.
    if (item != data->LatticeChoice(n)) {
        data->SetLatticeChoice(item, n);
        if (CMolecule* molecule = BoundMolecule())
            molecule->SaveUndo(CMolecule::UndoCopyFlags);
    }
    UpdateControls();
}

void CPBCDialog::SymmEnabledSlot()
{
    // Set before the molecule is updated, so that the update already runs with the new setting. It
    // is stored even when no molecule is bound.
    CurrentData()->SetSymmetryEnabled(m_pSymmEnabledBox->isChecked());
    if (CMolecule* molecule = BoundMolecule()) {
        molecule->Update(false);
        if (BoundMolecule())
            BoundMolecule()->SaveUndo(CMolecule::UndoCopyFlags);
    }
    UpdateControls();
}

// The flag is kept by the molecule, so without one the click changes nothing and the refresh below
// puts the box back to unchecked. No undo step is saved.
void CPBCDialog::AlwaysTrackPBCSymmSlot()
{
    if (CMolecule* molecule = BoundMolecule())
        molecule->SetAlwaysTrackSpaceGroup(m_pAlwaysTrackBox->isChecked());
    UpdateControls();
}

// Makes the chosen row the constraining group, provided it fits the present atoms. A refused
// choice changes nothing in the model: the user is warned and the box returns to the active group.
void CPBCDialog::ActiveSpaceGroupSlot(int item)
{
    CPBCData* data = CurrentData();
    CMolecule* molecule = BoundMolecule();
    if (!molecule || item == data->ActivePossibleIndex()) {
        UpdateControls();
        return;
    }
    const int n = data->LatticeDimension();
    const QList<int> groups = data->PossibleGroups(n);
    // A row outside the list, such as -1, becomes group 0, which fails the test below and ends in
    // the warning instead of reading past the list.
    const int group = item >= 0 && item < groups.size() ? groups[item] : 0;
    // The consistency test comes before the group is made active, because symmetrizing to a group
    // the atoms do not fit is what it has to prevent.
    if (group > 0 && data->IsGroupConsistent(group, molecule->GetAtomList())) {
        // Takes the row, not the group number: item is the position among the possible groups,
        // while group served only for the test.
        data->SetActivePossibleSpaceGroup(item, true, n);
        // Symmetrizing, updating and saving undo follow in this order, so the saved step holds the
        // atoms as the new group leaves them.
        molecule->SymmetrizeCellAtoms(UseDefaultSymmetryTolerance);
        if (BoundMolecule())
            BoundMolecule()->Update(false);
        if (BoundMolecule())
            BoundMolecule()->SaveUndo(CMolecule::UndoCopyFlags);
    } else {
        // Indexed by dimension, with an empty word for 0 and for values outside 0 to 3.
        const char* const kinds[4] = {"", "line", "plane", "space"};
        const QString kind = QString::fromLatin1(n >= 0 && n <= 3 ? kinds[n] : "");
        report_warning_mb(tr("Space Group Selection"),
                          tr("Requested %1 group, \"%2\", is inconsistent with current structure")
                              .arg(kind, m_pConstrainToBox->currentText()),
                          1);
        // The box already shows the refused row, so the selection is set back to the group the
        // model still holds.
        m_pConstrainToBox->setCurrentItem(CurrentData()->ActivePossibleIndex());
    }
    UpdateControls();
}

void CPBCDialog::SymmConstraintModeSlot()
{
    // The row is the mode, as listed in BuildSymmetryPage. Only the setting is stored here; atoms
    // and cell are not touched and no undo step is saved.
    CurrentData()->SetSymmConstraintMode(m_pConstraintKindBox->currentIndex());
    UpdateControls();
}

// Serves the approximate group box, not the constraining one. It records which group is meant and
// saves an undo step; the symmetrizing itself waits for SymmetrizeSlot.
void CPBCDialog::PossibleSpaceGroupSlot(int item)
{
    CPBCData* data = CurrentData();
    data->SetActiveApproximateIndex(item, true, data->LatticeDimension());
    if (CMolecule* molecule = BoundMolecule())
        molecule->SaveUndo(CMolecule::UndoCopyFlags);
    UpdateControls();
}

// Accepts a preset row or typed text. A valid tolerance is stored and the approximate groups are
// searched again; a refused one leaves the model as it was, with no search and no undo step.
void CPBCDialog::ToleranceSlot()
{
    CPBCData* data = CurrentData();
    // Read before SelectTypedPreset works on the box, so that the text parsed below is what the
    // user entered.
    const QString text = m_pToleranceBox->currentText();
    const int item = SelectTypedPreset(m_pToleranceBox, PresetToleranceCount);
    // A preset's value comes from its row number, since its text, for example "Default (0.01)", is
    // not a plain number. Anything else goes through ParseFraction.
    if (item >= 0 && item < PresetToleranceCount) {
        data->SetSymmTolerance(PresetTolerance(item));
    } else {
        bool ok = false;
        const double value = ParseFraction(text, &ok);
        // Symmetrizing averages over the operations that match within the
        // tolerance: at zero or below none matches, and the average is no
        // number.
        if (!ok || !std::isfinite(value) || value <= 0) {
            // The refused text stays no entry of the list.
            if (item >= PresetToleranceCount)
                m_pToleranceBox->removeItem(item);
            // Puts the tolerance still in force back on show; the return then skips the search,
            // the undo step and the general refresh.
            ShowTolerance(data->SymmTolerance());
            return;
        }
        data->SetSymmTolerance(value);
    }
    if (CMolecule* molecule = BoundMolecule()) {
        // The groups found depend on the tolerance, so they are searched again before the undo
        // step is saved and before UpdateControls lists them. Without a molecule there are no
        // atoms to search and only the tolerance is stored.
        data->FindApproximateGroups(molecule->GetAtomList());
        molecule->SaveUndo(CMolecule::UndoCopyFlags);
    }
    UpdateControls();
}

void CPBCDialog::SymmetrizeSlot()
{
    if (CMolecule* molecule = BoundMolecule()) {
        // Here the atoms themselves are changed, to fit the group picked in the approximate group
        // box, so an undo step is saved afterwards.
        molecule->SymmetrizeSpaceGroup();
        if (BoundMolecule())
            BoundMolecule()->SaveUndo(CMolecule::UndoCopyFlags);
    }
    UpdateControls();
}

// Only refreshes: the controls read the active group from the model, so no argument is needed.
void CPBCDialog::ActiveSpaceGroupChangedSlot()
{
    UpdateControls();
}

// Refreshes in the same way when the constraining group changes, which also updates whether the
// constraint kind can be chosen.
void CPBCDialog::ActivePossibleSpaceGroupChangedSlot()
{
    UpdateControls();
}
