// The connection editor's check with its messages, the whole automatic
// renumbering, and the swap of a clicked atom with the reference atom.

#include "dialogs/atomlist/connectioneditor.h"

#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"

#include <QtGlobal>
#include <utility>

namespace {

const char* const FixFailed = "Autofix failure detected!  Treat results with caution.";
// Shown after a completed fix when the structures still do not agree, for verdict 2 as well as
// verdict 1.
const char* const Mismatches = "Mismatches in geometries detected!  Treat results with caution";
const char* const CountsDiffer = "Not all molecules in the group have the same number of atoms";

} // namespace

// Runs the renumbering in stages that build on each other, with the group's current molecule as
// the reference: elements, bond table, graph matching, atom groups. The first stage to fail ends
// the run and discards the matching state.
bool CConnectionEditor::AutoFix()
{
    if (!m_MolGroup)
        return false;
    m_SwapCount = 0;
    m_MolGroup->ClearConnectionEditorMarks();
    ResetMatching();
    m_RefMolecule = m_MolGroup->CurrentMolecule();

    SortElements();
    // The index must follow SortElements, which changes the element found at a tag. The swaps of
    // the bond-table stage exchange atoms of one element only, so they leave it valid.
    ElementIndex(0);
    bool fixed = false;
    if (!MakeBondTable()) {
        qCDebug(VelorixTrace, "AutoFix:  MakeBondTable failure detected");
        ResetMatching();
    } else if (!RecursiveSearch(-1)) {
        qCDebug(VelorixTrace, "AutoFix:  RecursiveSearch failure detected");
        ResetMatching();
    } else if (!GroupAtoms()) {
        qCDebug(VelorixTrace, "AutoFix:  GroupAtoms failure detected");
        ResetMatching();
    } else {
        fixed = true;
    }
    // Swaps made before a failure stay; every molecule shows them, each as
    // one undo step.
    if (m_SwapCount > 0) {
        m_MolGroup->UpdateAll(true);
        m_Modified = true;
    }
    return fixed;
}

// Rejects groups that cannot be compared with verdict 0, optionally renumbers, and then turns the
// result of VerifyStructures into a message. SetAutoFix treats 0 as nothing to fix and disables
// its button.
int CConnectionEditor::CheckConnections(bool autoFix)
{
    if (!m_MolGroup) {
        SetGroupMessage(QStringLiteral("No molecules present!"), true);
        return 0;
    }
    if (m_MolGroup->MoleculeCount() < 2) {
        SetGroupMessage(QStringLiteral("Only one molecule present!"), true);
        return 0;
    }
    const int n = m_MolGroup->NumAtoms(false);
    // A negative count stands for molecules that differ in their number of atoms.
    if (n < 0) {
        SetGroupMessage(QString::fromLatin1(CountsDiffer), true);
        return 0;
    }
    if (n == 0) {
        SetGroupMessage(QStringLiteral("No atoms present."), true);
        return 0;
    }
    const std::vector<CMolecule*> molecules = Molecules();
    std::vector<int> firstCounts;
    molecules.front()->GetAtomList()->ElementHistogram(firstCounts);
    for (const CMolecule* molecule : molecules) {
        std::vector<int> counts;
        molecule->GetAtomList()->ElementHistogram(counts);
        // Renumbering can reorder atoms but not change their elements, so differing element counts
        // end the check before any fix is tried.
        if (counts != firstCounts) {
            SetGroupMessage(QStringLiteral("Molecules do not have an identical set of atoms."), true);
            return 0;
        }
    }
    if (autoFix) {
        // Time 0 keeps the text up during the search; the empty message below takes it away.
        SetStatusMessage(QStringLiteral("Wait..."), true, 0);
        const bool fixed = AutoFix();
        SetStatusMessage(QString(), false, 0);
        if (!fixed) {
            SetGroupMessage(QString::fromLatin1(FixFailed), true);
            // A failed fix gives 1 and not 0, so SetAutoFix leaves autofixing switched on and
            // available.
            return 1;
        }
    }
    switch (VerifyStructures()) {
    case 3:
        m_Valid = true;
        SetGroupMessage(QStringLiteral("Valid structure found."), false);
        return 3;
    case 2:
        SetGroupMessage(autoFix ? QString::fromLatin1(Mismatches)
                                : QStringLiteral("Molecular structures aligned but mismatch in bond pattern.  "
                                                 "(Use Enable Autofixing)"),
                        false);
        return 2;
    case 1:
        SetGroupMessage(autoFix ? QString::fromLatin1(Mismatches)
                                : QStringLiteral("Structure does not match in all geometries.  "
                                                 "(Use Enable Autofixing)"),
                        true);
        return 1;
    default:
        SetGroupMessage(QString::fromLatin1(CountsDiffer), true);
        return 0;
    }
}

// With a valid matching and autofixing on, the swap is carried through the existing groups and
// bond table, which can spare a whole new check. In the other cases only the clicked molecule
// changes, and SetAutoFix judges the result.
void CConnectionEditor::SwapWithRef(int k, int tag)
{
    if (!m_MolGroup)
        return;
    CMolecule* clicked = m_MolGroup->MoleculeAt(k);
    const int reference = m_RefAtom;
    if (!clicked)
        return;
    auto numberOf = [this](int t) {
        // Tag 0 and tags beyond the table give -1, the same value as a tag without a group.
        return t > 0 && size_t(t) < m_GroupNumbers.size() ? m_GroupNumbers[size_t(t)] : -1;
    };
    if (m_AutoFixOn && m_Valid && !m_GroupNumbers.empty()) {
        const int tagGroup = numberOf(tag);
        const int referenceGroup = numberOf(reference);
        if (tagGroup == referenceGroup) {
            // Atoms that stand for one another: the other geometries keep
            // their order.
            clicked->SwapAtoms(tag - 1, reference - 1, true);
            // SwapAtoms takes 0-based positions, so tag 5 is passed as 4. The bond table stores
            // tags and has to follow the swap.
            RenumberBondTable(clicked, tag, reference);
        } else {
            // The same swap in each molecule keeps the geometries in step with one another.
            for (CMolecule* molecule : Molecules()) {
                molecule->SwapAtoms(tag - 1, reference - 1, true);
                RenumberBondTable(molecule, tag, reference);
            }
            // Group numbers belong to tags, so they move with the atoms. Two values of 0 or more
            // also prove that both tags lie inside the table.
            if (tagGroup >= 0 && referenceGroup >= 0)
                std::swap(m_GroupNumbers[size_t(tag)], m_GroupNumbers[size_t(reference)]);
        }
        int verdict = VerifyStructures();
        // The reference molecule may have left the group since the last fix; the search is run
        // only while it is still there.
        if (verdict != 3 && m_MolGroup->Contains(m_RefMolecule)) {
            SetStatusMessage(QStringLiteral("Wait..."), true, 0);
            // The result is not looked at, since the new verdict decides.
            RecursiveSearch(reference);
            SetStatusMessage(QString(), false, 0);
            verdict = VerifyStructures();
        }
        // Anything short of full agreement falls through to the complete check at the end.
        if (verdict == 3) {
            ApplyRefAtom();
            return;
        }
    } else {
        clicked->SwapAtoms(tag - 1, reference - 1, true);
    }
    SetAutoFix();
}
