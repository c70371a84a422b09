/*
 * Binds the dialog to a molecule and carries the chosen vibration from the result data to the 3D
 * view. SetMolecule replaces the set and the matrix, builds the widgets at need and fills the mode
 * list; a selection in that list then leads through LoadSelectedVib to LoadVib, which fills the
 * matrix and the dipole vector and hands them to the view. The matrix belongs to the dialog while
 * the view is given its address, so ClearViewVectors must run before the matrix is freed. List
 * updates made by the code block signals, so that they do not load a mode again.
 */
#include "dialogs/plots/vibdialog.h"

#include "dialogs/plots/viblistitem.h"
#include "dialogs/plots/vibspectra.h"
#include "dialogs/plots/viewvibdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "io/results/resultdata.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/math/arrayutil.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

bool HasVibrations(const CMolecule* molecule)
{
    return molecule && molecule->ResultData() && molecule->ResultData()->HasVibrations();
}

} // namespace

// Null when the dialog has no window or the window finds no view for the molecule, so callers test
// the result.
CGLViewWidget* CVibDialog::MoleculeGLView() const
{
    return m_View ? m_View->FindGLView(m_Molecule.data()) : nullptr;
}

void CVibDialog::ClearViewVectors(CGLViewWidget* view)
{
    if (!view)
        return;
    view->SetDisplacementVectors(nullptr, 0, false);
    view->SetDipoleDerivativeVector(nullptr, true);
}

// Makes three rows, one per axis, and one column more than there are atoms, because columns are
// addressed by tags that count from 1. Three atoms give four columns, and column 0 stays unused. A
// negative count is treated as no atoms.
void CVibDialog::AllocateMatrix(int atoms)
{
    FreeMatrix();
    m_MatrixColumns = std::max(atoms, 0) + 1;
    m_Matrix = AllocDoubleMatrix(3, m_MatrixColumns, true);
}

// Pointer and column count are reset together, so that tests of a tag against m_MatrixColumns fail
// once the matrix is gone. The view must have let go of it before.
void CVibDialog::FreeMatrix()
{
    if (m_Matrix)
        FreeDoubleMatrix(m_Matrix, 3);
    m_Matrix = nullptr;
    m_MatrixColumns = 0;
}

// Also used to bind the same molecule again after its results changed. The order matters:
// animation stops and the view is cleared before the matrix changes, and m_VibData is set before
// BuildWidgets and FillModeList read it. Display choices that cannot be kept without vibrations
// are remembered and put back when a molecule with vibrations arrives.
void CVibDialog::SetMolecule(CMolecule* molecule, bool adjustVisibility)
{
    const bool wasAnimating = m_Animating;
    if (wasAnimating)
        StopAnimation();
    CMolecule* old = m_Molecule.data();
    // The view lets go of the matrix before it is replaced or freed, also
    // when the same molecule is bound again.
    ClearViewVectors(MoleculeGLView());
    if (old && old != molecule)
        old->disconnect(this);
    m_Molecule = molecule;
    // Binding the same molecule again must not connect a second time, or each update would call
    // the slots twice.
    if (molecule && molecule != old) {
        connect(molecule, &CMolecule::signalUpdate, this, &CVibDialog::MoleculeUpdatedSlot);
        connect(molecule, &QObject::destroyed, this, &CVibDialog::MoleculeDestroyedSlot);
    }

    CResultData* result = molecule ? molecule->ResultData() : nullptr;
    CVibData* set = result ? result->VibData(0) : nullptr;
    if (set) {
        m_VibData = set;
        const CAtomList* atoms = molecule->GetAtomList();
        AllocateMatrix(atoms ? atoms->Count() : 0);
    } else {
        // The settings are switched off because there is nothing to draw, and the flags note that
        // it was not the user who did so.
        if (m_Settings && m_Settings->m_showDisplacementVectors) {
            m_Settings->m_showDisplacementVectors = false;
            m_RestoreFlags |= RestoreDisplacementVectors;
            m_Settings->NotifyChanged();
        }
        if (m_Settings && m_Settings->m_showDipoleDerivativeVector) {
            m_Settings->m_showDipoleDerivativeVector = false;
            m_RestoreDipole = true;
            m_Settings->NotifyChanged();
        }
        if (wasAnimating) {
            m_RestoreFlags |= RestoreAnimation;
            StopAnimation();
        }
        m_VibData = nullptr;
        FreeMatrix();
    }

    BuildWidgets();
    FillModeList();
    if (m_Spectra)
        m_Spectra->SetVibData(m_VibData);
    // A disabled Spectrum button stands for a visible spectra window; after
    // new data it must not stand for a set that had no modes.
    if (m_SpectrumButton && !(m_Spectra && m_Spectra->isVisible()))
        m_SpectrumButton->setEnabled(HasModes());

    const bool suitable = HasVibrations(molecule) && !molecule->IsModified();
    if (adjustVisibility) {
        // A window hidden here is marked, and the mark is what lets the second branch show it
        // again. Without that test, a dialog the user had closed would reappear with the next
        // suitable molecule.
        if (isVisible() && !suitable) {
            hide();
            m_AutoHidden = true;
        } else if (!isVisible() && suitable && m_AutoHidden) {
            show();
        }
    }

    UpdateIncidentRow();
    FillDataSets();

    if (HasVibrations(molecule)) {
        if (m_Settings && (m_RestoreFlags & RestoreDisplacementVectors)) {
            m_Settings->m_showDisplacementVectors = true;
            m_Settings->NotifyChanged();
        }
        if (m_Settings && m_RestoreDipole) {
            m_Settings->m_showDipoleDerivativeVector = true;
            m_Settings->NotifyChanged();
        }
        if (m_Built && (m_RestoreFlags & RestoreAnimation))
            StartAnimation();
        // Cleared once used, so that a later binding does not switch back on what the user has
        // turned off since.
        m_RestoreFlags = 0;
        m_RestoreDipole = false;
        // Covers an animation that ran when one set was replaced by another, where no restore flag
        // was raised. The test of m_Animating avoids a second start after the one above.
        if (m_Built && wasAnimating && !m_Animating)
            StartAnimation();
    }
}

// Gives the mode stored in the selected row, not the row's position, which changes with sorting.
// The result is -1 without a list or a selection.
int CVibDialog::SelectedMode() const
{
    if (!m_ModeList)
        return -1;
    const QList<QTreeWidgetItem*> rows = m_ModeList->selectedItems();
    return rows.isEmpty() ? -1 : static_cast<CVibListItem*>(rows.first())->Mode();
}

// Rebuilds columns and rows for m_VibData while keeping the user's mode number and sorted quantity
// where the new set still has them. Without modes the list is left with neither rows nor columns.
void CVibDialog::FillModeList()
{
    BuildWidgets();
    if (!m_Built)
        return;
    m_ModeList->setUpdatesEnabled(false);
    const int remembered = std::max(SelectedMode(), 0);
    // Taking the columns away drops the user's sort: it is put back below by
    // the quantity sorted on, since another set's flags may move or drop it.
    const int sortColumn = m_ModeList->sortColumn();
    const QString sortTitle = sortColumn >= 0 && sortColumn < m_ModeList->columnCount()
        ? m_ModeList->headerItem()->text(sortColumn)
        : QString();
    const Qt::SortOrder sortOrder = m_ModeList->header()->sortIndicatorOrder();
    {
        // Refilling is no choice of the user: the mode is loaded once below.
        const QSignalBlocker quiet(m_ModeList);
        m_ModeList->clear();
        m_ModeList->setColumnCount(0);
    }
    if (HasModes()) {
        const QStringList titles = VibListColumns(m_VibData->flags);
        m_ModeList->setHeaderLabels(titles);
        // The declared count and the stored records may differ; the smaller one keeps the index
        // inside the vector.
        const int modes = std::min(m_VibData->numModes, int(m_VibData->modes.size()));
        {
            const QSignalBlocker quiet(m_ModeList);
            for (int mode = 0; mode < modes; ++mode) {
                auto* row = new CVibListItem(m_ModeList, mode);
                const QStringList texts = VibListTexts(*m_VibData, mode);
                for (int column = 0; column < texts.size(); ++column) {
                    row->setText(column, texts[column]);
                    row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
                }
            }
        }
        QHeaderView* header = m_ModeList->header();
        for (int column = titles.size() - 1; column >= 0; --column) {
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            // The 20 pixels leave room beyond the header's own hint, and a column that is already
            // wider keeps its width.
            const int wanted = header->sectionSizeHint(column) + 20;
            m_ModeList->setColumnWidth(column, std::max(m_ModeList->columnWidth(column), wanted));
        }
        // A quantity the new set does not have gives index -1, which becomes column 0.
        m_ModeList->sortByColumn(std::max(int(titles.indexOf(sortTitle)), 0), sortOrder);
        SelectModeItem(remembered < modes ? remembered : 0);
        // SelectModeItem works with signals blocked, so the mode has to be loaded explicitly.
        LoadSelectedVib();
    }
    m_ModeList->setUpdatesEnabled(true);
    m_ModeList->viewport()->update();
}

// Signals are blocked because LoadVib calls this method: an emitted selection change would run
// LoadSelectedVib and load the mode once more. A mode that has no row leaves the selection alone.
void CVibDialog::SelectModeItem(int mode)
{
    if (!m_ModeList || SelectedMode() == mode)
        return;
    for (int i = 0; i < m_ModeList->topLevelItemCount(); ++i) {
        auto* row = static_cast<CVibListItem*>(m_ModeList->topLevelItem(i));
        if (row->Mode() == mode) {
            const QSignalBlocker quiet(m_ModeList);
            m_ModeList->setCurrentItem(row);
            row->setSelected(true);
            m_ModeList->scrollToItem(row);
            return;
        }
    }
}

void CVibDialog::LoadSelectedVib()
{
    const int mode = SelectedMode();
    if (mode >= 0)
        LoadVib(mode);
}

// Fills the matrix and the dipole vector for one mode, passes them to the molecule's view and
// brings list and spectra window to the same mode. A number out of range is clamped to the nearest
// mode.
void CVibDialog::LoadVib(int mode)
{
    // A hidden window is not rebound when its molecule takes new results, yet
    // its sliders still follow the settings and reload the mode: a set the
    // record has let go may be freed, so it is not read (showing rebinds).
    if (!HoldsCurrentSet() || !HasModes())
        return;
    const CVibData& set = *m_VibData;
    const int modes = std::min(set.numModes, int(set.modes.size()));
    mode = std::clamp(mode, 0, modes - 1);
    const CVibMode& record = set.modes[size_t(mode)];
    m_Dipole[0] = m_Dipole[1] = m_Dipole[2] = 0.0;

    const CResultData* result = m_Molecule ? m_Molecule->ResultData() : nullptr;
    const CAtomList* atoms = result ? result->atomList.get() : nullptr;
    const bool tensors = HasTensors();
    // The three sources describe one geometry but may disagree in size: only
    // atoms that all of them hold are read, only tags inside the matrix set.
    int count = atoms ? atoms->Count() : 0;
    count = std::min(count, set.numAtoms);
    // Three values are stored per atom, so 10 values count as 3 whole atoms.
    count = std::min(count, int(record.displacements.size() / 3));
    if (tensors) {
        for (const auto& tensor : set.dipoleDerivatives)
            count = std::min(count, int(tensor.size()));
    }
    // Atoms this mode does not reach stay still, whatever the previous mode
    // moved them by.
    if (m_Matrix)
        ZeroDoubleMatrix(m_Matrix, 3, m_MatrixColumns);
    for (int j = 0; j < count; ++j) {
        const double* d = &record.displacements[size_t(3 * j)];
        const CAtom* atom = atoms->AtomAt(j);
        const int tag = atom ? atom->Tag() : 0;
        // The loop index follows the result's atom list, while the column follows the atom's tag;
        // the two orders need not agree.
        if (m_Matrix && tag > 0 && tag < m_MatrixColumns) {
            for (int k = 0; k < 3; ++k)
                m_Matrix[k][tag] = d[k];
        }
        if (tensors) {
            const auto& a = set.dipoleDerivatives;
            // Sums tensor times displacement over the atoms. Component k takes the arrays 3k to 3k
            // + 2, one for each direction of motion: for k = 1 these are arrays 3, 4 and 5,
            // multiplied by d[0], d[1] and d[2].
            for (int k = 0; k < 3; ++k)
                m_Dipole[k] += a[size_t(3 * k)][size_t(j)] * d[0] + a[size_t(3 * k + 1)][size_t(j)] * d[1]
                               + a[size_t(3 * k + 2)][size_t(j)] * d[2];
        }
    }

    CGLViewWidget* view = MoleculeGLView();
    if (view && m_Matrix)
        view->SetDisplacementVectors(m_Matrix, m_MatrixColumns, false);
    if (tensors) {
        const double length = std::sqrt(m_Dipole[0] * m_Dipole[0] + m_Dipole[1] * m_Dipole[1] + m_Dipole[2] * m_Dipole[2]);
        // A length near zero has no direction and must not be divided by, and a mode with an
        // infrared intensity below 0.01 gets no arrow. Otherwise the sum becomes a unit vector:
        // (3, 0, 4) has length 5 and turns into (0.6, 0, 0.8).
        if (length > 1e-10 && record.irIntensity >= 0.01) {
            for (double& component : m_Dipole)
                component /= length;
            if (view)
                view->SetDipoleDerivativeVector(m_Dipole, true);
        } else {
            m_Dipole[0] = m_Dipole[1] = m_Dipole[2] = 0.0;
            if (view)
                view->SetDipoleDerivativeVector(nullptr, true);
        }
    }
    // The mode may have been clamped or may not come from the list, so the row is brought in line
    // here.
    SelectModeItem(mode);
    if (m_Spectra)
        m_Spectra->SetCurrentMode(mode);
    RefreshViews();
}
