// The View menu: the three highlighting options, whose partner marks this
// editor places on the atoms, and the commands on the highlighted atoms
// (centre, select, deselect) and on crowded ones.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/tables/table.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Keeps this editor's marks on the molecule's atoms in step with the View menu and acts on the
// atoms that carry them. Every mark is read and written under m_MarksClient, so the code handles
// only this editor's entry in an atom's mark map. A menu choice arrives in ViewMenuActivatedSlot:
// a changed option rebuilds the partner marks through ApplyHighlightMarks, while the commands
// gather atoms with MarkedAtoms and pass them to the active view. Marks are edited on a copy of
// the atom's map and take effect only when SetMarks writes it back.
constexpr double CrowdedDistance = 0.75;

} // namespace

void CAtomListEditor::CreateViewMenu()
{
    m_ViewMenu = new QMenu(QStringLiteral("&View"), this);
    m_ViewMenu->setObjectName(QStringLiteral("view_menu"));
    auto item = [this](const QString& text, int id, bool checkable) {
        QAction* action = m_ViewMenu->addAction(text);
        // The id travels as the action's data; the triggered handler reads it back to tell the
        // items apart.
        action->setData(id);
        action->setCheckable(checkable);
    };
    item(QStringLiteral("&Exclusive Highlighting"), ExclusiveItem, true);
    item(QStringLiteral("&Z-Matrix Connectivity Highlighting"), ZMatrixLinksItem, true);
    item(QStringLiteral("&ONIOM Link Highlighting"), OniomLinkItem, true);
    m_ViewMenu->addSeparator();
    item(QStringLiteral("&Center Hilighted Atoms in View"), CenterItem, false);
    m_ViewMenu->addSeparator();
    item(QStringLiteral("&Select Hilighted Atoms"), SelectHighlightedItem, false);
    item(QStringLiteral("&Deselect Hilighted Atoms"), DeselectHighlightedItem, false);
    m_ViewMenu->addSeparator();
    item(QStringLiteral("&Highlight Crow&ded Atoms"), CrowdedItem, false);
    // Qt has already toggled a checkable action when it emits triggered. Undoing that here lets
    // the slot do the one flip that counts: an unchecked option goes on by Qt, off here and on
    // again in the slot. A direct call of the slot with the same id therefore has the same effect
    // as a click.
    connect(m_ViewMenu, &QMenu::triggered, this, [this](QAction* action) {
        // The slot flips the check itself.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        ViewMenuActivatedSlot(action->data().toInt());
    });
    m_MenuBar->addMenu(m_ViewMenu)->setData(int(ViewMenuId));
}

void CAtomListEditor::ViewMenuActivatedSlot(int id)
{
    switch (id) {
    case ExclusiveItem:
    case ZMatrixLinksItem:
    case OniomLinkItem: {
        QAction* item = MenuItem(m_ViewMenu, id);
        item->setChecked(!item->isChecked());
        // The item ids serve directly as indexes into the shared options, so the three option ids
        // must stay consecutive and match that array's layout. All three are written back, not
        // just the one flipped.
        if (bool* options = const_cast<bool*>(SharedHighlightOptions())) {
            for (int option = ExclusiveItem; option <= OniomLinkItem; ++option)
                options[option] = MenuItem(m_ViewMenu, option)->isChecked();
        }
        ApplyHighlightMarks();
        break;
    }
    case CenterItem: {
        // This check also guarantees that ActiveView() is not null for the calls further down.
        if (!MoleculeInActiveView())
            return;
        const std::vector<CAtom*> atoms = MarkedAtoms();
        if (atoms.empty())
            return;
        // The centre is the plain average of the positions, without weights: atoms at x = 1 and x
        // = 3 give x = 2. The empty case has returned above, so the division never meets a zero
        // count.
        double centre[3] = { 0.0, 0.0, 0.0 };
        for (const CAtom* atom : atoms) {
            for (int k = 0; k < 3; ++k)
                centre[k] += atom->Position()[k];
        }
        for (double& value : centre)
            value /= double(atoms.size());
        if (CGLViewWidget* view = GlobalViewCtrl()->ActiveView()->CurrentGLView())
            view->CenterOn(centre[0], centre[1], centre[2]);
        break;
    }
    case SelectHighlightedItem:
    case DeselectHighlightedItem: {
        if (!MoleculeInActiveView())
            return;
        CAtomSelectionWidget* selection = GlobalViewCtrl()->ActiveView()->AtomSelectionWidget();
        if (!selection)
            return;
        // Partner atoms carry flags of this client too, so they are selected or deselected along
        // with the highlighted atoms.
        const std::vector<CAtom*> atoms = MarkedAtoms();
        if (id == SelectHighlightedItem)
            selection->SelectAtoms(atoms);
        else
            selection->DeselectAtoms(atoms);
        break;
    }
    case CrowdedItem:
        HighlightCrowdedAtoms();
        break;
    default:
        break;
    }
}

bool CAtomListEditor::MoleculeInActiveView() const
{
    const CGraphicView* view = GlobalViewCtrl()->ActiveView();
    // m_Molecule is tested on its own because an editor without a molecule would otherwise match a
    // view that has none either.
    return m_Molecule && view && view->Molecule() == m_Molecule.data();
}

std::vector<CAtom*> CAtomListEditor::MarkedAtoms() const
{
    std::vector<CAtom*> atoms;
    const CAtomList* list = m_Molecule ? m_Molecule->GetAtomList() : nullptr;
    const int count = list ? list->Count() : 0;
    for (int i = 0; i < count; ++i) {
        CAtom* atom = list->AtomAt(i);
        // Any flag of this editor counts, not only the highlight itself. The result is in list
        // order.
        if (atom->HasMarks() && atom->GetMarks().HasFlags(m_MarksClient))
            atoms.push_back(atom);
    }
    return atoms;
}

void CAtomListEditor::HighlightCrowdedAtoms()
{
    CAtomList* list = m_Molecule ? m_Molecule->GetAtomList() : nullptr;
    if (!list)
        return;
    std::vector<int> tags;
    // The search yields tags, and each is turned back into an atom below; a tag without an atom is
    // skipped. Highlights that are already there stay, so the crowded atoms add to them.
    list->FindAtomsInCloseContact(CrowdedDistance, tags);
    // New entries follow the editor: drawn only while it shows.
    const bool active = isVisible();
    for (int tag : tags) {
        CAtom* atom = list->AtomByTag(tag);
        if (!atom)
            continue;
        CAtomMarkMap marks = atom->GetMarks();
        // Must be read before SetHighlighted, which creates the entry if there is none; afterwards
        // a new entry could not be told from an old one.
        const bool known = marks.HasEntry(m_MarksClient);
        marks.SetHighlighted(true, m_MarksClient);
        if (!known)
            marks.SetActive(active, m_MarksClient);
        atom->SetMarks(marks);
    }
    m_Molecule->UpdateViews(false, false);
    m_Table->UpdateColumn(1);
}

void CAtomListEditor::SetHighlightEditScope()
{
    // With exclusive highlighting an edit in the Highlight column applies to
    // its own row only.
    m_Columns[1].m_multiRowEdit = !MenuItem(m_ViewMenu, ExclusiveItem)->isChecked();
    m_Table->SetColumn(1, m_Columns[1]);
}

// Rebuilds the partner marks from the present options and highlights in two passes over copies of
// the mark maps. Clearing has to finish for the whole list before marking starts: a partner
// standing later in the list than its highlighted atom would otherwise lose its new mark again.
void CAtomListEditor::ApplyHighlightMarks()
{
    CAtomList* list = m_Molecule ? m_Molecule->GetAtomList() : nullptr;
    if (!list)
        return;
    SetHighlightEditScope();
    const bool exclusive = MenuItem(m_ViewMenu, ExclusiveItem)->isChecked();
    const bool zmatrix = MenuItem(m_ViewMenu, ZMatrixLinksItem)->isChecked();
    const bool link = MenuItem(m_ViewMenu, OniomLinkItem)->isChecked();
    const int count = list->Count();

    // First pass: drop the old partner marks (and, with exclusive
    // highlighting, every highlight after the first).
    std::vector<CAtom*> highlighted;
    for (int i = 0; i < count; ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom->HasMarks() || !atom->GetMarks().HasFlags(m_MarksClient))
            continue;
        CAtomMarkMap marks = atom->GetMarks();
        // The first highlighted atom in list order wins. With atoms 2, 5 and 9 highlighted, atom 2
        // keeps its highlight and 5 and 9 lose all their flags, as does any partner-only atom
        // after atom 2.
        if (exclusive && !highlighted.empty()) {
            marks.ClearFlags(m_MarksClient);
        } else {
            marks.SetNAMark(false, m_MarksClient);
            marks.SetNBMark(false, m_MarksClient);
            marks.SetNCMark(false, m_MarksClient);
            marks.SetLinkPartnerMark(false, m_MarksClient);
            // These two flags are dropped only while their option is off; with the option on they
            // stay as they were.
            if (!zmatrix)
                marks.SetZMatrixHighlight(false, m_MarksClient);
            if (!link)
                marks.SetLinkHighlight(false, m_MarksClient);
            if (marks.IsHighlighted(m_MarksClient))
                highlighted.push_back(atom);
        }
        atom->SetMarks(marks);
    }

    // Second pass: mark the partners of the highlighted atoms.
    const bool active = isVisible();
    // Adds one partner flag to whatever marks the atom has, so an atom that is both highlighted
    // and a partner, or a partner in several roles, keeps them all. An absent partner comes in as
    // null and is passed over.
    auto mark = [this, active](CAtom* atom, int flag) {
        if (!atom)
            return;
        CAtomMarkMap marks = atom->GetMarks();
        const bool known = marks.HasEntry(m_MarksClient);
        switch (flag) {
        case CAtomMark::NAMark:
            marks.SetNAMark(true, m_MarksClient);
            break;
        case CAtomMark::NBMark:
            marks.SetNBMark(true, m_MarksClient);
            break;
        case CAtomMark::NCMark:
            marks.SetNCMark(true, m_MarksClient);
            break;
        default:
            marks.SetLinkPartnerMark(true, m_MarksClient);
            break;
        }
        if (!known)
            marks.SetActive(active, m_MarksClient);
        atom->SetMarks(marks);
    };
    for (CAtom* atom : highlighted) {
        if (zmatrix && atom->HasInternalCoord()) {
            const CInternalCoord& row = atom->GetInternalCoord();
            mark(row.m_NA, CAtomMark::NAMark);
            mark(row.m_NB, CAtomMark::NBMark);
            mark(row.m_NC, CAtomMark::NCMark);
        }
        if (link && atom->HasONIOMData())
            mark(atom->GetONIOMData().m_LinkPartner, CAtomMark::LinkPartnerMark);
    }

    m_Molecule->UpdateViews(false, false);
    const int row = m_Table->currentRow();
    // Setting the cell that is already current would be no change, so a current Highlight cell is
    // left for column 2 and entered again.
    if (m_Table->currentColumn() == 1 && row >= 0) {
        m_Table->setCurrentCell(row, 2);
        m_Table->setCurrentCell(row, 1);
    }
    m_Table->UpdateColumn(1);
}
