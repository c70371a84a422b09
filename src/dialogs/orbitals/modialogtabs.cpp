// The orbital editor's Calculation tab (wave-function type, occupation
// resets, permutation lists) and Diagram tab (degeneracy threshold and the
// arrangement of the levels).

#include "dialogs/orbitals/modialog.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/orbitals/moview.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

namespace {

// The values are also the row numbers of the permutation type box, so the rows and this order have
// to change together.
enum PermutationType { AlphaOccupancy = 0, BetaOccupancy = 1, CIPermutation = 2 };

} // namespace

void CMODialog::ViewMOs_WfnTypeSlot()
{
    CMOData* data = MOData();
    if (!data)
        return;
    // Types count from 1 and rows from 0, so the first row sets type 1.
    data->SetWfnType(m_wfnType->currentIndex() + 1);
    UpdateAll(true);
    // The layout follows the changed contents only after a resize.
    resize(width() + 1, height());
    resize(width() - 1, height());
}

// Id 0 fills the orbitals anew and id 1 goes back to the loaded orbitals, if there are any. Other
// ids only refresh the window.
void CMODialog::ViewMOs_AdjustOccSlot(int id)
{
    CMOData* data = MOData();
    if (!data)
        return;
    if (id == 0) {
        data->AufbauOccupations();
    } else if (id == 1 && m_loadedData->HasMOs()) {
        // The molecule rebinds the window, so this state is also what Cancel
        // returns to.
        m_Molecule->SetMOData(m_loadedData.get());
    }
    UpdateAll(true);
}

// The beta row needs open-shell data and the other two need any data. If the chosen row is no
// longer allowed, the choice falls back to alpha occupancy and the list text is renewed with it;
// otherwise the text is left as it is.
void CMODialog::UpdatePermTypes()
{
    const CMOData* data = MOData();
    m_permType->setSelectable(AlphaOccupancy, data != nullptr);
    m_permType->setSelectable(CIPermutation, data != nullptr);
    m_permType->setSelectable(BetaOccupancy, data && data->IsOpenShell());
    if (!m_permType->isSelectable(m_permType->currentIndex())) {
        m_permType->setCurrentIndex(AlphaOccupancy);
        UpdatePermList();
    }
}

// Without data, or without a beta list for the beta row, the text stays empty and so clears what
// the field showed before.
void CMODialog::UpdatePermList()
{
    const CMOData* data = MOData();
    QString text;
    if (data) {
        switch (m_permType->currentIndex()) {
        case AlphaOccupancy:
            text = data->AlphaList()->OccupancyPermutationList();
            break;
        case BetaOccupancy:
            if (const CMOList* beta = data->BetaList())
                text = beta->OccupancyPermutationList();
            break;
        case CIPermutation:
            text = data->AlphaList()->CIPermutationList();
            break;
        default:
            break;
        }
    }
    m_permList->setText(text);
}

void CMODialog::ViewMOs_PermTypeSlot()
{
    UpdatePermList();
}

void CMODialog::ViewMOs_PermListSlot()
{
}

// Puts the stored value back in the field. Without data the field is left alone.
void CMODialog::ShowDegeneracyThreshold()
{
    if (const CMOData* data = MOData())
        m_degenField->setText(QString::number(data->DegeneracyThreshold(), 'g', 6));
}

void CMODialog::ViewMOs_DegenThreshSlot()
{
    CMOData* data = MOData();
    if (!data)
        return;
    // Text that is no number changes nothing in the data, and the field returns to the threshold
    // in force.
    bool ok = false;
    const double threshold = m_degenField->validText().toDouble(&ok);
    if (ok)
        data->SetDegeneracyThreshold(threshold);
    else
        ShowDegeneracyThreshold();
    m_diagram->Rebuild();
}

// The ids are 0 for energy, 1 for occupancy and 2 for CI. An unknown id returns before the diagram
// is touched.
void CMODialog::ViewMOs_ArrangeSlot(int id)
{
    CMOData* data = MOData();
    if (!data)
        return;
    switch (id) {
    case 0:
        data->OrderByEnergy();
        break;
    case 1:
        data->OrderByOccupancy();
        break;
    case 2:
        data->OrderByCI();
        break;
    default:
        return;
    }
    // Set before the rebuild, so that the levels are laid out in the new arrangement.
    m_diagram->SetByEnergy(id == 0);
    m_diagram->Rebuild();
}
