// The cell editor's Contents page: the embedded atom list, the intercell
// change mode and the bond commands, with the page's share of binding, the
// dimension change and the central update.

#include "dialogs/cell/pbcdialog.h"
#include "dialogs/cell/pbcdialogwidgets.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <QEvent>
#include <QFrame>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace PBCDialogWidgets;

namespace {

const int ContentsGap = 5;
// The fractional-coordinate column view of the atom list editor.
const int FractionalColumnView = 3;

} // namespace

QWidget* CPBCDialog::BuildContentsPage()
{
    CanBuildPage();
    auto* page = new QFrame(m_pPBCTabWidget);
    page->setObjectName(QStringLiteral("contents_page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout;
    row->addSpacing(ContentsGap);
    AddLabel(row, tr("Intercell Coordinate Changes:  "), page);
    row->addSpacing(ContentsGap);
    m_pInterCellChangeModeBox = AddBox(row, "intercell_change_mode_box", page);
    m_pInterCellChangeModeBox->insertStringList({tr("Fix Contents' Cartesian Coordinates"),
                                                 tr("Fix Contents' Fractional Coordinates"), tr("Fix Cell Parameters")});
    ShowItem(m_pInterCellChangeModeBox, CurrentData()->InterCellChangeMode());
    row->addStretch();
    m_pBondsButton = new QPushButton(tr("Bonds"), page);
    m_pBondsButton->setObjectName(QStringLiteral("Bonds Button"));
    m_pBondsMenu = IdMenu({tr("Rebond All"), tr("Rebond Intracell"), tr("Rebond Intercell"), tr("Remove All"),
                           tr("Remove Intracell"), tr("Remove Intercell")},
                          QStringLiteral("Bonds Menu"), m_pBondsButton, QStringLiteral("Bonds ...      "));
    row->addWidget(m_pBondsButton);
    row->addStretch();
    layout->addLayout(row);

    layout->addSpacing(ContentsGap);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addSpacing(ContentsGap);
    m_pAtomListEditor = new CAtomListEditor(page, "PBC_atom_list_editor", false);
    layout->addWidget(m_pAtomListEditor);
    m_pAtomListEditor->installEventFilter(this);

    connect(m_pBondsMenu, &QMenu::triggered, this, [this](QAction* action) { BondsSlot(action->data().toInt()); });
    connect(m_pInterCellChangeModeBox, QOverload<int>::of(&QComboBox::activated), this,
            &CPBCDialog::InterCellChangeModeSlot);
    return page;
}

void CPBCDialog::AddContentsPageHelp()
{
    SetHelp(m_pBondsButton, tr("Recalculate or remove intracell and / or intercell bonds.  Rebonding is based on "
                               "distance criteria."));
    SetHelp(m_pInterCellChangeModeBox, tr("Specify what to do to the cell and / or the cell contents when an "
                                          "intercell coordinate is changed."));
    SetHelp(m_pAtomListEditor,
            tr("The PBC dialog has a fully functional atom list editor embedded for convenience."));
}

void CPBCDialog::UpdateContentsPage()
{
    // Until the window is first shown the list keeps to fractional
    // coordinates; afterwards the user's column choice stands.
    if (!m_shownOnce)
        m_pAtomListEditor->SetColumnView(FractionalColumnView);
    m_pAtomListEditor->UpdateTable();
    const QSignalBlocker blocker(m_pInterCellChangeModeBox);
    ShowItem(m_pInterCellChangeModeBox, CurrentData()->InterCellChangeMode());
}

void CPBCDialog::BindContentsPage(CMolecule* molecule)
{
    m_pAtomListEditor->SetMolecule(molecule);
}

void CPBCDialog::ContentsPageDimensionChanged(bool fitted, bool grew)
{
    if (fitted)
        m_pAtomListEditor->SetColumnView(FractionalColumnView);
    if (grew)
        m_pAtomListEditor->ShowColumnGroup(FractionalColumnView);
}

void CPBCDialog::ContentsPageShown(int page)
{
    if (page == ContentsPage)
        m_pAtomListEditor->UpdateTable();
}

bool CPBCDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The list is a main window with a status bar of its own, which would
    // take every tip over it (its own, its cells', its buttons') before the
    // tips could reach this window's tip line.
    if (watched == m_pAtomListEditor && event->type() == QEvent::StatusTip)
        return CPBCDialog::event(event);
    return QWidget::eventFilter(watched, event);
}

CAtomListEditor* CPBCDialog::AtomListEditor() const
{
    return m_pAtomListEditor;
}

void CPBCDialog::InterCellChangeModeSlot(int mode)
{
    // The mode takes effect at the next intercell edit: nothing to redraw
    // and nothing to undo now.
    CurrentData()->SetInterCellChangeMode(mode);
}

void CPBCDialog::BondsSlot(int id)
{
    CMolecule* molecule = BoundMolecule();
    if (!molecule || !molecule->GetAtomList() || molecule->GetAtomList()->Count() == 0 || id < 0 || id > 5)
        return;
    // Ids 0-2 rebond, 3-5 remove; within each: both kinds, intracell,
    // intercell.
    const int kind = id % 3;
    const bool inCell = kind != 2;
    const bool interCell = kind != 1;
    if (id < 3)
        molecule->UpdateBonds(true, inCell, interCell, true, false);
    else
        molecule->RemoveBonds(inCell, interCell, true);
    UpdateControls();
}
