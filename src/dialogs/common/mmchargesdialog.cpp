/*
 * Builds a modal dialog with two combo boxes and, on Ok, rewrites the MM charges of a set of
 * atoms. OkaySlot turns the two combo indices into one of nine slots, which wrap the action in a
 * Change and hand it to ChangeAll, ChangeSelected or ChangeUncharged. Those three pick the atoms,
 * report to the editor's status bar and pass the list to Apply, the one place where charges are
 * written. HUGE_VAL stands for "no charge" throughout, both when atoms are filtered and when they
 * are cleared. Editor and molecule are held through QPointer, so either may vanish before a slot
 * runs.
 */
#include "dialogs/common/mmchargesdialog.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/common/filedialogsupport.h"
#include "dialogs/tables/table.h"
#include "io/results/resultdata.h"
#include "main/app/appicon.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/widgetutil.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

// Milliseconds the editor's status bar keeps the message.
constexpr int ChargesMessageTime = 3000;

// The result kinds in the order of the action combo's items 2 to 6.
struct ResultKind
{
    // The kind selects the value in an atom's MM data; the name goes into the combo item and the
    // status text.
    CMMData::ChargeKind kind;
    const char* name;
};
// An entry's position plus FirstResultAction is its combo index, so ESP at position 2 is item 4.
// Build, EnableResultActions and OkaySlot all rely on this; a new kind added here also needs a
// case in ResultHasCharges, or its item stays unselectable.
const ResultKind ResultKinds[] = {
    { CMMData::Mulliken, "Mulliken" }, { CMMData::APT, "APT" }, { CMMData::ESP, "ESP" },
    { CMMData::NPA, "NBO" },           { CMMData::AIM, "AIM" },
};

// Maps a kind to the result's own flag. NPA is the kind behind the "NBO" label and flag; a kind
// without a case counts as absent.
bool ResultHasCharges(const CResultData& result, CMMData::ChargeKind kind)
{
    switch (kind) {
    case CMMData::Mulliken:
        return result.hasMullikenCharges;
    case CMMData::APT:
        return result.hasAPTCharges;
    case CMMData::ESP:
        return result.hasESPCharges;
    case CMMData::NPA:
        return result.hasNBOCharges;
    case CMMData::AIM:
        return result.hasAIMCharges;
    default:
        return false;
    }
}

// The atoms of the list in list order; only those without an MM charge when asked.
std::vector<CAtom*> ListAtoms(const CAtomList& list, bool unchargedOnly)
{
    // The pointers are gathered before any charge is written, so Apply's changes cannot alter
    // which atoms pass the HUGE_VAL test.
    std::vector<CAtom*> atoms;
    for (int i = 0; i < list.Count(); ++i) {
        CAtom* atom = list.AtomAt(i);
        if (!unchargedOnly || atom->GetMMCharge() == HUGE_VAL)
            atoms.push_back(atom);
    }
    return atoms;
}

// Push buttons inside a QDialog are auto-default unless told otherwise. Turning that off keeps
// Enter from pressing Cancel or Help when one of them has the focus.
QPushButton* PlainButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// Build must run before EnableResultActions, which needs the combo items to exist. The result
// actions are set up once here and are not refreshed while the dialog is open.
CMMChargesDialog::CMMChargesDialog(QMainWindow* editor, CMolecule* molecule)
    : QDialog(editor), m_Editor(editor), m_Molecule(molecule)
{
    setModal(true);
    Build();
    EnableResultActions();
    setWindowIcon(QIcon(AppIcon(0)));
    setCaption(editor ? editor->windowTitle() : QString());
}

void CMMChargesDialog::Build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);

    auto row = [this, layout](const QString& text, const char* name) {
        auto* line = new QHBoxLayout;
        auto* label = new QLabel(text, this);
        auto* box = new TComboBox(false, this, name);
        line->addWidget(label);
        line->addWidget(box);
        layout->addLayout(line);
        return std::make_pair(label, box);
    };
    const auto target = row(QStringLiteral("Target:  "), "target_box");
    const auto action = row(QStringLiteral("Action:  "), "action_box");
    m_Target = target.second;
    m_Action = action.second;
    // The item order must match the Target enum, because OkaySlot compares the raw index with its
    // values.
    for (const char* text : { "All atoms", "Selected atoms", "Atoms with empty MM charge" })
        m_Target->insertItem(QLatin1String(text));
    m_Action->insertItem(QStringLiteral("Clear"));
    m_Action->insertItem(QStringLiteral("Assign AMBER94 Charges"));
    // These items follow Clear and the AMBER94 item, so the first one lands on index 2,
    // FirstResultAction.
    for (const ResultKind& kind : ResultKinds)
        m_Action->insertItem(QStringLiteral("Assign %1 Charges").arg(QLatin1String(kind.name)));
    m_Target->setCurrentIndex(AllAtoms);
    m_Action->setCurrentIndex(ClearAction);
    EqualizeMinimumWidthsOfTwo(target.first, action.first, true);
    EqualizeMinimumWidthsOfTwo(m_Target, m_Action, true);

    auto* separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(separator);

    auto* buttons = new QHBoxLayout;
    m_Ok = new QPushButton(QStringLiteral("Ok"), this);
    m_Ok->setObjectName(QStringLiteral("ok_button"));
    m_Ok->setAutoDefault(true);
    m_Cancel = PlainButton(QStringLiteral("Cancel"), "cancel_button", this);
    m_Help = PlainButton(QStringLiteral("Help"), "help_button", this);
    buttons->addStretch();
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);
    buttons->addWidget(m_Help);
    buttons->addStretch();
    buttons->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom);
    layout->addLayout(buttons);

    connect(m_Ok, &QPushButton::clicked, this, &CMMChargesDialog::OkaySlot);
    connect(m_Cancel, &QPushButton::clicked, this, &CMMChargesDialog::CancelSlot);
    connect(m_Help, &QPushButton::clicked, this, &CMMChargesDialog::HelpSlot);
}

void CMMChargesDialog::EnableResultActions()
{
    // Without a molecule or without loaded results every result item becomes unselectable, while
    // Clear and the AMBER94 item stay available.
    const CResultData* result = m_Molecule ? m_Molecule->ResultData() : nullptr;
    for (int i = 0; i < int(std::size(ResultKinds)); ++i)
        m_Action->setSelectable(FirstResultAction + i, result && ResultHasCharges(*result, ResultKinds[i].kind));
}

void CMMChargesDialog::setCaption(const QString& text)
{
    if (text.isEmpty()) {
        setWindowTitle(QStringLiteral("MM Charges"));
        return;
    }
    // For example, "Atom List Editor: water" becomes "ALE: water - MM Charges".
    QString caption = text;
    caption.replace(QStringLiteral("Atom List Editor"), QStringLiteral("ALE"));
    setWindowTitle(caption + QStringLiteral(" - MM Charges"));
}

void CMMChargesDialog::CancelSlot()
{
    reject();
}

// Dispatches on action first, then on target; any target index other than the first two falls to
// the uncharged atoms.
void CMMChargesDialog::OkaySlot()
{
    const int target = m_Target->currentIndex();
    const int action = m_Action->currentIndex();
    if (action == ClearAction) {
        if (target == AllAtoms)
            ClearAll();
        else if (target == SelectedAtoms)
            ClearSelected();
        else
            ClearUncharged();
    } else if (action == AMBER94Action) {
        if (target == AllAtoms)
            AMBER94All();
        else if (target == SelectedAtoms)
            AMBER94Selected();
        else
            AMBER94Uncharged();
    } else if (action >= FirstResultAction && action < FirstResultAction + int(std::size(ResultKinds))) {
        // Undoes the offset used when the combo was filled: index 5 gives entry 3, NPA with the
        // name "NBO". The range check above keeps the index inside the array.
        const ResultKind& kind = ResultKinds[action - FirstResultAction];
        const QString name = QLatin1String(kind.name);
        if (target == AllAtoms)
            ResultAll(kind.kind, name);
        else if (target == SelectedAtoms)
            ResultSelected(kind.kind, name);
        else
            ResultUncharged(kind.kind, name);
    }
    // The dialog closes as accepted even when the chosen change found nothing to do, for example
    // because the molecule was busy.
    accept();
}

void CMMChargesDialog::HelpSlot()
{
    // The dialog is modal: a help window of its own takes input beside it.
    ShowHelpBeside(this, QStringLiteral("dialogs/mmcharges"));
}

void CMMChargesDialog::ClearAll()
{
    // The name stays empty because ShowStatus does not use it for Clear.
    ChangeAll({ Change::Clear, QString() });
}

void CMMChargesDialog::ClearSelected()
{
    ChangeSelected({ Change::Clear, QString() });
}

void CMMChargesDialog::ClearUncharged()
{
    ChangeUncharged({ Change::Clear, QString() });
}

void CMMChargesDialog::AMBER94All()
{
    ChangeAll({ Change::AMBER94, QStringLiteral("AMBER94") });
}

void CMMChargesDialog::AMBER94Selected()
{
    ChangeSelected({ Change::AMBER94, QStringLiteral("AMBER94") });
}

void CMMChargesDialog::AMBER94Uncharged()
{
    ChangeUncharged({ Change::AMBER94, QStringLiteral("AMBER94") });
}

// The result slots store the charge kind in the same int that holds Clear (-1) and AMBER94 (-2),
// so a charge kind must not take either of those values.
void CMMChargesDialog::ResultAll(CMMData::ChargeKind kind, const QString& chargeStr)
{
    ChangeAll({ kind, chargeStr });
}

void CMMChargesDialog::ResultSelected(CMMData::ChargeKind kind, const QString& chargeStr)
{
    ChangeSelected({ kind, chargeStr });
}

void CMMChargesDialog::ResultUncharged(CMMData::ChargeKind kind, const QString& chargeStr)
{
    ChangeUncharged({ kind, chargeStr });
}

// Gives null when the molecule is gone, busy, or has no atoms; the Change methods then return
// without status text or undo step.
CMolecule* CMMChargesDialog::ChangeableMolecule() const
{
    // A long edit holds atom pointers while it lets events through.
    if (!m_Molecule || m_Molecule->IsBusy())
        return nullptr;
    const CAtomList* list = m_Molecule->GetAtomList();
    return list && list->Count() > 0 ? m_Molecule.data() : nullptr;
}

// The scope carries its own preposition, giving for instance "Clearing MM charges of all atoms" or
// "Assigning ESP charges to MM charges for all atoms".
void CMMChargesDialog::ShowStatus(const Change& change, const QString& scope)
{
    if (!m_Editor)
        return;
    const QString text = change.kind == Change::Clear
                             ? QStringLiteral("Clearing MM charges ") + scope
                             : QStringLiteral("Assigning %1 charges to MM charges ").arg(change.name) + scope;
    m_Editor->statusBar()->showMessage(text, ChargesMessageTime);
}

void CMMChargesDialog::ChangeAll(const Change& change)
{
    CMolecule* molecule = ChangeableMolecule();
    if (!molecule)
        return;
    ShowStatus(change, change.kind == Change::Clear ? QStringLiteral("of all atoms") : QStringLiteral("for all atoms"));
    Apply(change, ListAtoms(*molecule->GetAtomList(), false));
}

void CMMChargesDialog::ChangeUncharged(const Change& change)
{
    CMolecule* molecule = ChangeableMolecule();
    if (!molecule)
        return;
    ShowStatus(change, QStringLiteral("for uncharged atoms"));
    // With no atom to change the step is still taken: modified and recorded.
    Apply(change, ListAtoms(*molecule->GetAtomList(), true));
}

// Translates selected table rows into atoms. Unlike the other two targets it needs the editor to
// be a CAtomListEditor, and does nothing otherwise.
void CMMChargesDialog::ChangeSelected(const Change& change)
{
    auto* editor = qobject_cast<CAtomListEditor*>(m_Editor.data());
    CMolecule* molecule = ChangeableMolecule();
    // The rows name atoms only of the molecule the editor shows.
    if (!editor || !molecule || editor->Molecule() != molecule)
        return;
    const TTable* table = editor->Table();
    // The last row is kept out of the atom rows: the loop stops before it, and a selection that
    // includes it cancels the whole change.
    const int addRow = table->numRows() - 1;
    if (table->IsVisibleRowSelected(addRow))
        return;
    std::vector<CAtom*> atoms;
    for (int row = 0; row < addRow; ++row) {
        if (!table->IsVisibleRowSelected(row))
            continue;
        // A row may have no atom behind it; such rows are skipped, and if none is left the method
        // returns without taking a step.
        if (CAtom* atom = editor->AtomOfRow(row))
            atoms.push_back(atom);
    }
    if (atoms.empty())
        return;
    ShowStatus(change, change.kind == Change::Clear ? QStringLiteral("of selected atoms")
                                                    : QStringLiteral("for selected atoms"));
    // When the selection covers the whole list the change is run as ChangeAll, whose "all atoms"
    // status text replaces the one just shown.
    if (int(atoms.size()) == molecule->GetAtomList()->Count()) {
        ChangeAll(change);
        return;
    }
    Apply(change, atoms);
}

// Relies on its callers having checked the molecule through ChangeableMolecule, since m_Molecule
// is used here without a test.
void CMMChargesDialog::Apply(const Change& change, const std::vector<CAtom*>& atoms)
{
    for (CAtom* atom : atoms) {
        // Clear and AMBER94 both write HUGE_VAL and differ in the charge source alone: explicit
        // for Clear, none for AMBER94. Other kinds copy the atom's own result value and mark it
        // explicit.
        if (change.kind == Change::Clear)
            atom->SetMMCharge(HUGE_VAL, CAtom::ChargeExplicit, true);
        else if (change.kind == Change::AMBER94)
            atom->SetMMCharge(HUGE_VAL, CAtom::NoChargeSource, true);
        else
            atom->SetMMCharge(atom->GetMMData().Charge(change.kind), CAtom::ChargeExplicit, true);
    }
    // Done once after the loop, not per atom, so that the whole change is one step. It also runs
    // for an empty list, which ChangeUncharged depends on.
    m_Molecule->SetModified(true, false);
    m_Molecule->Update(true);
}
