// The setup dialog's page rules for the pages after Method: solvation,
// periodic boundaries, the atom-group options, the orbital options and the
// General page's dependent controls.

#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogrules.h"

#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/link0widget.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/meminputwidget.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

#include <vector>

namespace {

// The molecule's atom list when it holds atoms.
const CAtomList* FilledAtomList(const CMolecule* molecule)
{
    // A missing molecule and an empty list both come back as null, so the callers test one pointer
    // before they count groups.
    const CAtomList* atoms = molecule ? molecule->GetAtomList() : nullptr;
    return atoms && atoms->Count() > 0 ? atoms : nullptr;
}

} // namespace

// The solvent and the MP4 triples setting are read from the description, not from their controls,
// so an edit counts here only once it has been stored.
void CDuvarDialog::UpdateSolvationPage()
{
    const CDuvarDialogData& d = *m_activeData;
    const CDuvarRuleFacts f = RuleFacts();
    const int S = f.solvent;
    const int J = f.jobType;
    const int G = f.model;

    // Hidden first so that only models 1, 2, 3 and 6 bring it back. Models 4 and 5 use the same
    // stack page without it, and every other value falls to page 0.
    m_moreinp->hide();
    if (S == 4 || S == 5) {
        m_solventStack->setCurrentIndex(1);
    } else if (OneOf(S, {1, 2, 3, 6})) {
        m_solventStack->setCurrentIndex(1);
        m_moreinp->show();
    } else {
        m_solventStack->setCurrentIndex(0);
    }
    m_otherSolvent->setVisible(d.m_solvent == 20);

    const bool continuum = f.excited != 3 && G != 10;
    for (int model : {1, 2, 3, 6})
        m_solvmod->setSelectable(model, continuum);
    // The scan method matters for job 5 alone: job 5 with scan method 1 blocks model 4, while jobs
    // 0 and 8 pass whatever the scan method holds.
    const bool ipcmJob = J == 0 || J == 8 || (J == 5 && d.m_scanMethod == 0);
    // The triples setting is stored whichever model is chosen, so the test for model 5 keeps a
    // leftover value from blocking the solvation model.
    const bool mp4Triples = G == 5 && d.m_layer[f.layer].m_mp4Triples != 0;
    m_solvmod->setSelectable(4, ipcmJob && !f.oniom && !OneOf(G, {0, 9, 10}) && !mp4Triples && !f.pbc);
    // This rule names the models it accepts, where the one above names those it refuses. A new
    // model number is therefore refused here until it is added.
    m_solvmod->setSelectable(5, !f.StabilityOrNMR() && !f.oniom && f.excited == 0 && OneOf(G, {1, 2, 3, 11})
                                    && !f.pbc);

    const bool treatment = f.oniom && S != 0;
    m_oniompcmLabel->setVisible(treatment);
    m_oniompcm->setVisible(treatment);
    // Optimizations and frequencies lose the first two treatments. With no solvent the flag is
    // false, so both entries become selectable again.
    const bool aAndBForbidden = S != 0 && f.OptOrFrequencies() && f.oniom;
    m_oniompcm->setSelectable(0, !aAndBForbidden);
    m_oniompcm->setSelectable(1, !aAndBForbidden);
}

void CDuvarDialog::UpdatePBCPage()
{
    const CDuvarRuleFacts f = RuleFacts();
    const bool periodic = f.cell && OneOf(f.model, {1, 2, 3}) && OneOf(f.solvent, {0, 7}) && f.excited == 0
                          && !f.oniom;
    m_tabWidget->setTabEnabled(m_tabWidget->indexOf(m_pbcPage), periodic);
    // The check mark itself is not touched: with the box checked but the conditions unmet, this is
    // false and connectivity stays available.
    const bool kPoints = periodic && m_usepbc->isChecked();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_kpointMethodLabel, m_kpointMethod, m_kpointCountLabel, m_kpointCount})
        widget->setEnabled(kPoints);
    m_connectivity->setEnabled(!kPoints);
    // Visibility follows the method's position alone, so the count can be visible and disabled at
    // the same time.
    const bool countShown = m_kpointMethod->currentIndex() == 2;
    m_kpointCountLabel->setVisible(countShown);
    m_kpointCount->setVisible(countShown);
}

void CDuvarDialog::UpdateCounterpoise()
{
    const CAtomList* atoms = FilledAtomList(m_molecule.data());
    // One used group is not enough. Only the enabled state changes, so a check mark can remain on
    // a disabled box.
    m_counterpoise->setEnabled(atoms && atoms->GetGroups().CountUsedCounterpoiseGroups(atoms, false) > 1);
}

void CDuvarDialog::UpdateGuessFragment()
{
    const CAtomList* atoms = FilledAtomList(m_molecule.data());
    m_guessFragment->setEnabled(atoms && atoms->GetGroups().CountUsedInitialGuessGroups(atoms, false) > 1);
}

// Has to run after UpdateCounterpoise and UpdateGuessFragment, because it reads the enabled state
// that they set.
void CDuvarDialog::UpdateFragmentData()
{
    const CAtomList* atoms = FilledAtomList(m_molecule.data());
    m_fragdata->setEnabled(atoms && atoms->GetGroups().CountUsedFragments(atoms) > 1);
    // A check mark left on a disabled box does not count as use.
    const auto inUse = [](const QCheckBox* box) { return box->isChecked() && box->isEnabled(); };
    if (inUse(m_counterpoise) || inUse(m_guessFragment)) {
        // Counterpoise and a fragment guess are written through the
        // fragment data.
        m_fragdata->setEnabled(false);
        m_fragdata->setChecked(true);
        m_activeData->m_writeFragmentData = true;
    }
}

void CDuvarDialog::UpdateOrbitalControls()
{
    const CMolecule* molecule = m_molecule.data();
    const bool orbitals = molecule && molecule->HasMOs();
    for (CDuvarLayerControls& c : m_layers)
        c.useMOsForCas->setEnabled(orbitals);
    // A true flag implies a molecule, so the short-circuit keeps the later calls off a null
    // pointer.
    m_guessPermute->setEnabled(orbitals && molecule->GetMOData() && molecule->GetMOData()->IsPermuted());
}

// Two sources are mixed here: enabled states follow the check boxes as they stand now, while the
// spin-spin label and the mode tags come from the stored description.
void CDuvarDialog::UpdateGeneralPage()
{
    const CDuvarDialogData& d = *m_activeData;
    CMolecule* molecule = m_molecule.data();
    const CModRedundant* redundant = molecule ? molecule->GetModRedundant() : nullptr;
    // The defaults mode leaves this enabled even without a molecule to hold any entries.
    m_modred->setEnabled(m_defaultsMode || (redundant && !redundant->IsEmpty()));
    m_maxdisk->setEnabled(m_useMaxdisk->isChecked());
    // Only a guess read from the checkpoint keeps an existing one intact.
    m_link0Widget->guessOverwritesCheckpoint = !OneOf(m_guessmeth->currentIndex(), {3, 4});
    const CAtomList* atoms = molecule ? molecule->GetAtomList() : nullptr;
    m_pdbdata->setEnabled(atoms && atoms->HasPDBData());

    if (atoms && atoms->GetGroups().HasExcludedNMRAtoms(atoms))
        m_spinSpinLabel->setText(QStringLiteral("(for atoms:  ") + d.SpinSpinAtomsText() + QStringLiteral(")"));
    else
        m_spinSpinLabel->setText(QStringLiteral("(for all atoms)"));

    const bool selectModes = m_selModes->isChecked();
    m_selModesModes->setEnabled(selectModes);
    m_selModesAtoms->setEnabled(selectModes);
    std::vector<int> tags;
    StringToIntVector(d.NormalModeSelectionText(false, true, false), tags, ListSeparators);
    // Equal tags are not set again, so a repeated update leaves the editor as it is.
    if (m_selModesAtoms->GetTags() != tags)
        m_selModesAtoms->SetTags(tags);

    m_anharmSelect->setEnabled(m_anharm->isChecked());
    // Needs both boxes: selecting modes has no effect while the anharmonic box is off.
    m_anharmModes->setEnabled(m_anharm->isChecked() && m_anharmSelect->isChecked());
    m_inputchkFrame->setVisible(m_guessmeth->currentIndex() == 5);
}
