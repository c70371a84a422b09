// The cell editor's frame: binding to a molecule, the change of lattice
// dimension, the central update and the frame's own slots.

#include "dialogs/cell/pbcdialog.h"

#include "dialogs/common/helpdialog.h"
#include "rbuilder/molecule/molecule.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabWidget>

CPBCDialog::~CPBCDialog()
{
    // The children go after the members (the own cell among them): a
    // signal they send while they go must reach no slot of this window.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    // The molecule and its cell can outlive the window. A QPointer whose object has gone is null,
    // so only live senders are disconnected.
    if (m_pMolecule)
        disconnect(m_pMolecule.data(), nullptr, this, nullptr);
    if (m_pCurrentData)
        disconnect(m_pCurrentData.data(), nullptr, this, nullptr);
}

void CPBCDialog::setCaption(const QString& text)
{
    setWindowTitle(text + QStringLiteral("PBC"));
}

void CPBCDialog::setVisible(bool visible)
{
    if (visible) {
        // The pages must exist before sizeHint is asked, or the hint would not count their
        // controls. Later showings keep the size the window has.
        BuildPages();
        if (!m_shownOnce)
            resize(sizeHint());
    }
    QWidget::setVisible(visible);
    if (visible)
        m_shownOnce = true;
}

// A binding holds while the cell lives and either the molecule lives too or the cell is the
// editor's own. Otherwise both pointers are reset together, so a molecule is not paired with the
// editor's own cell. The controls are not rewritten here.
void CPBCDialog::CheckBinding()
{
    if (m_pCurrentData && (m_pMolecule || m_pCurrentData == &m_ownPBCData))
        return;
    m_pMolecule = nullptr;
    m_pCurrentData = &m_ownPBCData;
}

// Not null after CheckBinding, which falls back to the member cell when the bound one has gone.
CPBCData* CPBCDialog::CurrentData()
{
    CheckBinding();
    return m_pCurrentData.data();
}

CMolecule* CPBCDialog::BoundMolecule()
{
    CheckBinding();
    return m_pMolecule.data();
}

CMolecule* CPBCDialog::Molecule() const
{
    // Being const, this cannot run CheckBinding; a null cell pointer is taken as the sign that the
    // molecule is being destroyed.
    return m_pCurrentData ? m_pMolecule.data() : nullptr;
}

void CPBCDialog::SetMolecule(CMolecule* molecule)
{
    // The old connections go first, even when the same molecule is bound again; otherwise each
    // signal would run its slot twice.
    if (m_pMolecule) {
        disconnect(m_pMolecule.data(), nullptr, this, nullptr);
        if (CPBCData* cell = m_pMolecule->GetPBCData())
            disconnect(cell, nullptr, this, nullptr);
    }
    // Runs while m_pMolecule still names the previous molecule.
    BindContentsPage(molecule);
    m_pMolecule = molecule;
    if (molecule) {
        CPBCData* cell = molecule->GetPBCData();
        m_pCurrentData = cell;
        connect(cell, &CPBCData::cellUpdated, this, &CPBCDialog::CellUpdatedSlot);
        connect(cell, &CPBCData::activeSpaceGroupChanged, this, &CPBCDialog::ActiveSpaceGroupChangedSlot);
        connect(cell, &CPBCData::activePossibleSpaceGroupChanged, this,
                &CPBCDialog::ActivePossibleSpaceGroupChangedSlot);
        connect(molecule, &CMolecule::signalUpdate, this, &CPBCDialog::MoleculeUpdatedSlot);
        connect(molecule, &QObject::destroyed, this, &CPBCDialog::MoleculeDestroyedSlot);
        connect(molecule, &CMolecule::currentActionChanged, this, &CPBCDialog::MoleculeActionChangedSlot);
        // A cell that is periodic already was laid out by its maker.
        if (cell->LatticeDimension() > 0)
            m_firstPeriodic = false;
    } else {
        m_pCurrentData = &m_ownPBCData;
    }
    // Passes the dimension the cell already has, so this only refreshes the controls and neither
    // changes nor fits the cell.
    ApplyLatticeDimension(CurrentData()->LatticeDimension());
}

void CPBCDialog::ApplyLatticeDimension(int dimension)
{
    CPBCData* data = CurrentData();
    const int previous = data->LatticeDimension();
    // Decided before the model changes, while the old dimension is still known. The first change
    // from 0 to 3 fits the cell; going back to 0 and then to 2 does not, because m_firstPeriodic
    // has been cleared.
    const bool fit = m_firstPeriodic && previous == 0 && dimension > 0;
    if (fit)
        m_firstPeriodic = false;
    if (dimension == previous) {
        UpdateControls();
        return;
    }
    data->SetLatticeDimension(dimension, true);
    if (fit) {
        FitCell(false);
        CMolecule* molecule = BoundMolecule();
        if (molecule && CurrentData()->LatticeDimension() > 0) {
            molecule->AlignCellAxes();
            // The molecule is looked up again instead of reusing the pointer, since aligning the
            // axes may have ended the binding.
            if (BoundMolecule())
                BoundMolecule()->UpdateViews(true, true);
            UpdateControls();
        }
    }
    // A first change from 0 to 3 passes true, true; a change from 3 to 1 passes false, false.
    ContentsPageDimensionChanged(fit, dimension > previous);
    // No placement mode outlives the dimension it was chosen for.
    PlaceTVSlot();
    UpdateControls();
}

void CPBCDialog::UpdateControls()
{
    CPBCData* data = CurrentData();
    // Before the pages exist there is nothing to write.
    if (!m_built || !data) {
        qWarning("ASSERT: \"%s\" in %s (%d)", "m_built && m_pCurrentData", __FILE__, __LINE__);
        return;
    }
    const int n = data->LatticeDimension();
    CMolecule* molecule = BoundMolecule();

    m_pPBCTabWidget->setTabEnabled(SymmetryPage, true);
    // Dimension 0 leaves only the Symmetry page, 1 adds Cell, View and Contents, and 2 or more
    // adds Reduce, which needs a dimension to give up.
    for (int page : {CellPage, ViewPage, ContentsPage})
        m_pPBCTabWidget->setTabEnabled(page, n > 0);
    m_pPBCTabWidget->setTabEnabled(ReducePage, n > 1);

    m_pRedoButton->setEnabled(molecule && molecule->CanRedo());
    m_pUndoButton->setEnabled(molecule && molecule->CanUndo());

    UpdateSymmetryPage();
    UpdatePlacementFrame();
    UpdateCellPage();
    UpdateViewPage();
    UpdateContentsPage();
    UpdateReducePage();
}

void CPBCDialog::OkaySlot()
{
    // Every change is applied as it is made: Ok only closes.
    hide();
}

void CPBCDialog::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/pbc"), true, true);
}

void CPBCDialog::UndoSlot()
{
    CMolecule* molecule = BoundMolecule();
    if (!molecule)
        return;
    molecule->Undo();
    // UpdateControls looks up the molecule and cell afresh, so the local pointer is not used after
    // the undo.
    UpdateControls();
}

void CPBCDialog::RedoSlot()
{
    CMolecule* molecule = BoundMolecule();
    if (!molecule)
        return;
    molecule->Redo();
    UpdateControls();
}

void CPBCDialog::ShowTipSlot(const QString& text)
{
    if (m_pTipLabel)
        m_pTipLabel->setText(text);
}

void CPBCDialog::RemoveTipSlot()
{
    if (m_pTipLabel)
        m_pTipLabel->setText(QString());
}

bool CPBCDialog::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Qt sends an empty tip when the mouse leaves a control, and that clears the line.
        // Returning true ends the handling here, so the base class does not see the event.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            RemoveTipSlot();
        else
            ShowTipSlot(tip);
        return true;
    }
    return QWidget::event(event);
}

void CPBCDialog::MoleculeDestroyedSlot()
{
    // QObject emits destroyed from its own destructor, when the CMolecule part has already gone,
    // so the molecule must not be called here. With the own cell in place, the call below only
    // refreshes the controls.
    m_pMolecule = nullptr;
    m_pCurrentData = &m_ownPBCData;
    ApplyLatticeDimension(m_ownPBCData.LatticeDimension());
}

void CPBCDialog::MoleculeUpdatedSlot()
{
    UpdateControls();
}

void CPBCDialog::CellUpdatedSlot()
{
    UpdateControls();
}
