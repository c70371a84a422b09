/*
 * Ties a view window to one molecule and its group, and runs the toolbar that steps through,
 * animates or tiles the group. SetMolecule moves the signal connections, then hands the molecule's
 * group to SetMolGroup. Group changes arrive in MolGroupUpdatedSlot, which may pick another
 * molecule through SetMolecule; the early returns for an unchanged molecule or group end that
 * circle. The number box and the animation timer both step through SetMolNum. The single view is
 * page 0 of the stack and the tiled view page 1, and enableMultiView switches between them.
 */
#include "graphics/windows/graphicview.h"
#include "graphics/windows/glmgview.h"

#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/showhidegroup.h"
#include "utils/widgets/spinbox.h"

#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Sets a value without the signal that would step the window again.
template <typename Widget, typename Setter>
void Quietly(Widget* widget, Setter set)
{
    // The earlier blocking state is put back rather than plain false, so a widget that was already
    // blocked stays blocked afterwards.
    const bool blocked = widget->blockSignals(true);
    set(widget);
    widget->blockSignals(blocked);
}

} // namespace

// Built on the first group update that finds more than one molecule; later calls return at once.
// Code elsewhere tests the button and action pointers because they can be null until then.
void CGraphicView::CreateMoleculeToolBar()
{
    if (m_MoleculeToolBar)
        return;
    m_MoleculeToolBar = addToolBar(QStringLiteral("Molecule Number"));
    m_MoleculeToolBar->setObjectName(QStringLiteral("moltool"));
    IconFactory* icons = GlobalIconFactory();

    m_RunButton = new QToolButton(m_MoleculeToolBar);
    m_RunButton->setObjectName(QStringLiteral("run_button"));
    m_RunButton->setCheckable(true);
    m_RunButton->setIcon(icons->makeIconSet(IconFactory::ToolUse, IconFactory::ToolUse, QStringLiteral("start"),
                                            QStringLiteral("stop")));
    // The window may already be in multi-view when the toolbar is built, and animation is not
    // offered there.
    m_RunButton->setEnabled(!m_MultiView);
    connect(m_RunButton, &QToolButton::clicked, this, &CGraphicView::StartStopSlot);
    m_RunMenu = new QMenu(m_RunButton);
    m_LoopAction = m_RunMenu->addAction(QStringLiteral("Loop"));
    m_LoopAction->setData(0);
    m_LoopAction->setCheckable(true);
    m_LoopAction->setChecked(true);
    connect(m_LoopAction, &QAction::triggered, this, &CGraphicView::RunOptionLoopSlot);
    m_ReverseAction = m_RunMenu->addAction(QStringLiteral("Reverse"));
    m_ReverseAction->setData(1);
    m_ReverseAction->setCheckable(true);
    connect(m_ReverseAction, &QAction::triggered, this, &CGraphicView::RunOptionReverseSlot);
    m_RunButton->setMenu(m_RunMenu);
    // The arrow opens the options at once; the button itself starts and stops.
    m_RunButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_MoleculeToolBar->addWidget(m_RunButton);

    m_MolNumBox = new TSpinBox(1, 1, 1, m_MoleculeToolBar, "molnum");
    // Stepping up from the last molecule goes to the first, and down from the first to the last.
    m_MolNumBox->setWrapping(true);
    connect(m_MolNumBox, qOverload<int>(&QSpinBox::valueChanged), this, &CGraphicView::SetMolNum);
    m_MoleculeToolBar->addWidget(m_MolNumBox);
    auto* of = new QLabel(QStringLiteral(" of "), m_MoleculeToolBar);
    of->setAlignment(Qt::AlignCenter);
    m_MoleculeToolBar->addWidget(of);
    m_CountLabel = new QLabel(QStringLiteral("1"), m_MoleculeToolBar);
    m_CountLabel->setObjectName(QStringLiteral("nmols_label"));
    m_CountLabel->setAlignment(Qt::AlignCenter);
    m_MoleculeToolBar->addWidget(m_CountLabel);

    m_MultiViewButton = new QToolButton(m_MoleculeToolBar);
    m_MultiViewButton->setObjectName(QStringLiteral("multiview_button"));
    m_MultiViewButton->setCheckable(true);
    // Set before toggled is connected, so showing the present state does not call enableMultiView.
    m_MultiViewButton->setChecked(m_MultiView);
    m_MultiViewButton->setIcon(icons->makeIconSet(IconFactory::ToolUse, IconFactory::ToolUse,
                                                  QStringLiteral("multigeo"), QStringLiteral("singlegeo")));
    connect(m_MultiViewButton, &QToolButton::toggled, this, [this](bool on) { enableMultiView(on ? 2 : 0); });
    m_MoleculeToolBar->addWidget(m_MultiViewButton);
    // Shown only while the group has more than one molecule.
    m_MoleculeToolBar->hide();
}

// Answers false while the toolbar has not been built, as ReverseChecked does.
bool CGraphicView::LoopChecked() const
{
    return m_LoopAction && m_LoopAction->isChecked();
}

bool CGraphicView::ReverseChecked() const
{
    return m_ReverseAction && m_ReverseAction->isChecked();
}

void CGraphicView::RunOptionLoopSlot()
{
    // A menu click has toggled the item already; a direct call toggles it.
    if (m_LoopAction && sender() != m_LoopAction)
        m_LoopAction->toggle();
}

void CGraphicView::RunOptionReverseSlot()
{
    if (m_ReverseAction && sender() != m_ReverseAction)
        m_ReverseAction->toggle();
}

// ---- Binding

CMolecule* CGraphicView::Molecule() const
{
    return m_Molecule.data();
}

CMolGroup* CGraphicView::MolGroup() const
{
    return m_Group.data();
}

// Undoes ConnectMolecule with one call for each receiver, because its signals go straight to the
// labels and the status bar as well as to the window. The lambda has the status bar as its
// context, so it goes with that receiver. A new receiver there needs its line here, or the old
// molecule keeps writing to it.
void CGraphicView::DisconnectMolecule(CMolecule* molecule)
{
    molecule->disconnect(this);
    molecule->disconnect(m_MessageLabel);
    molecule->disconnect(m_SymmetryLabel);
    molecule->disconnect(m_ActionLabel);
    molecule->disconnect(m_StepLabel);
    molecule->disconnect(statusBar());
}

void CGraphicView::ConnectMolecule(CMolecule* molecule)
{
    connect(molecule, &QObject::destroyed, this, &CGraphicView::moleculeDestroyedSlot);
    connect(molecule, &CMolecule::ModifyingSignal, this, &CGraphicView::MoleculeModifyingSlot);
    connect(molecule, &CMolecule::signalUpdate, this, &CGraphicView::VibMoleculeUpdatedSlot);
    // The signals report only later changes, so the labels are first filled from the molecule's
    // present state.
    m_MessageLabel->setText(molecule->StatusText());
    // The molecule keeps no symmetry text of its own yet; its signal fills it.
    m_SymmetryLabel->setText(QString());
    m_ActionLabel->setText(molecule->ActionModeName());
    m_StepLabel->setText(molecule->ActionPrompt());
    connect(molecule, qOverload<const QString&>(&CMolecule::message), m_MessageLabel, &TMessageLabel::setText);
    // The label sits in the status bar's normal area, which a passing text
    // (such as an atom's hover text) covers until it times out: a new
    // message for the label (a measurement, a step's outcome) ends it.
    QStatusBar* bar = statusBar();
    connect(molecule, qOverload<const QString&>(&CMolecule::message), bar, [bar](const QString& text) {
        if (!text.isEmpty())
            bar->clearMessage();
    });
    connect(molecule, &CMolecule::symmMessage, m_SymmetryLabel, &QLabel::setText);
    connect(molecule, &CMolecule::actionMessage, m_ActionLabel, &QLabel::setText);
    connect(molecule, &CMolecule::nextStepMessage, m_StepLabel, &QLabel::setText);
    // The integer of this overload is the time in milliseconds that the status bar shows the text.
    connect(molecule, qOverload<const QString&, int>(&CMolecule::message), statusBar(), &QStatusBar::showMessage);
}

void CGraphicView::SetMolecule(CMolecule* molecule)
{
    if (molecule == m_Molecule.data())
        return;
    // Held as a QPointer because the old molecule is used again after the followers have run, and
    // is skipped if it has gone by then.
    QPointer<CMolecule> old = m_Molecule;
    if (old)
        DisconnectMolecule(old.data());
    // Set before SetMolGroup runs: MolGroupUpdatedSlot looks for this molecule in the group and
    // would otherwise choose another one.
    m_Molecule = molecule;
    m_MessageLabel->SetMolecule(molecule);
    CMolGroup* group = molecule ? molecule->Group() : nullptr;
    if (group)
        group->SetCurrentMolecule(molecule);
    // A null molecule leaves the window's group bound; only a molecule brings its group with it.
    if (molecule) {
        ConnectMolecule(molecule);
        SetMolGroup(group);
    }
    surfaceDataUpdatedSlot();
    FollowMolecule();
    if (old)
        old->UpdateResultsMode(false);
    // Results mode is switched on only from the active view's window, while the old molecule loses
    // it whichever window is active.
    if (molecule && GlobalViewCtrl()->ActiveView() == this)
        molecule->UpdateResultsMode(true);
    if (!AppShuttingDown()) {
        if (AppWindow* window = ExistingAppWindow())
            window->UpdateActions();
    }
    m_GLView->SetMolecule(molecule);
    // The single view takes each new molecule even when hidden, but the tiles are left alone while
    // an animation is stepping.
    if (m_MultiView && m_TGLMGView && !m_Timer)
        m_TGLMGView->SetMolecule(molecule, true);
    if (molecule)
        molecule->UpdateStereochemistry(false);
    m_ShowHideGroup->setCaption(CaptionPrefix());
    m_ShowHideGroup->setIcon(WindowIcon());
}

void CGraphicView::moleculeDestroyedSlot()
{
    // The molecule is half gone: only this window's side is unbound.
    m_Molecule = nullptr;
    m_MessageLabel->SetMolecule(nullptr);
    m_CancelButton->hide();
    m_StreamButton->hide();
    StopAnimation();
    FollowMolecule();
    m_ShowHideGroup->setCaption(CaptionPrefix());
    m_ShowHideGroup->setIcon(WindowIcon());
}

void CGraphicView::SetMolGroup(CMolGroup* group)
{
    // A null group still runs the update when none was held, so that the toolbar is hidden and
    // multi-view is left.
    if (group == m_Group.data()) {
        if (!group)
            MolGroupUpdatedSlot();
        return;
    }
    if (m_Group)
        m_Group->disconnect(this);
    // Stopped before the group changes, since the timer's tick limit was counted from the old
    // group.
    StopAnimation();
    m_Group = group;
    if (group) {
        connect(group, &CMolGroup::Updated, this, &CGraphicView::MolGroupUpdatedSlot);
        setWindowIcon(QIcon(group->Icon(3)));
    } else {
        setWindowIcon(QIcon(MolGroupPixmap(3)));
    }
    MolGroupUpdatedSlot();
    FollowMultiGeomPlots(true);
    if (m_TGLMGView)
        m_TGLMGView->SetMolGroup(group);
    FollowScanGridPlot(true);
    m_ShowHideGroup->setCaption(CaptionPrefix());
    m_ShowHideGroup->setIcon(WindowIcon());
}

// Fits the toolbar and the shown molecule to the group's present size. With two or more molecules
// the toolbar shows; with one or none it hides and multi-view ends.
void CGraphicView::MolGroupUpdatedSlot()
{
    CMolGroup* group = m_Group.data();
    const int count = group ? group->MoleculeCount() : 0;
    if (count > 1) {
        CreateMoleculeToolBar();
        m_CountLabel->setText(QString::number(count));
        // A wrapping box would send a value above the new count back to 1;
        // it is cut back to the count instead.
        Quietly(m_MolNumBox, [count](TSpinBox* box) {
            // Read before the maximum changes: with the box at 7 and five molecules left, it ends
            // at 5.
            const int value = std::min(box->value(), count);
            box->setMaximum(count);
            box->setValue(value);
        });
        if (group->Contains(m_Molecule.data())) {
            const int number = group->MoleculeNumber(m_Molecule.data());
            Quietly(m_MolNumBox, [number](TSpinBox* box) { box->setValue(number); });
        } else {
            // The current molecule is not in the group, so the one now at the box's position takes
            // its place: if number 3 of 5 was removed, the new number 3 is shown.
            SetMolecule(group->MoleculeAt(m_MolNumBox->value() - 1));
        }
        m_MoleculeToolBar->show();
    } else {
        if (m_MoleculeToolBar) {
            m_MoleculeToolBar->hide();
            Quietly(m_MolNumBox, [](TSpinBox* box) { box->setMaximum(1); });
        }
        enableMultiView(0);
        m_CountLabel->setText(QStringLiteral("1"));
        if (group)
            SetMolecule(group->MoleculeAt(0));
    }
    if (m_TGLMGView)
        m_TGLMGView->SyncTilesWithGroup();
}

void CGraphicView::SetMolNum(int n)
{
    CMolGroup* group = m_Group.data();
    if (!group)
        return;
    const int count = group->MoleculeCount();
    // Numbers run from 1 and wrap at both ends: in a group of five, 6 becomes 1 and 0 becomes 5.
    // The animation relies on this when it steps past either end.
    if (n > count)
        n = 1;
    if (n < 1)
        n = count;
    // A call from the box finds the value already equal; a call from the animation moves the box
    // quietly, so that it does not call back here.
    if (m_MolNumBox && m_MolNumBox->value() != n)
        Quietly(m_MolNumBox, [n](TSpinBox* box) { box->setValue(n); });
    SetMolecule(group->MoleculeAt(n - 1));
    GlobalViewCtrl()->UpdateCaptions(group);
}

// The number counts from 1; zero or less clears the reference in both the single view and the
// tiles.
void CGraphicView::SetReferenceMolecule(int n)
{
    CMolecule* reference = m_Group ? m_Group->MoleculeAt(n - 1) : nullptr;
    m_GLView->SetReferenceMolecule(n > 0 ? reference : nullptr);
    if (m_TGLMGView)
        m_TGLMGView->SetReferenceMolecule(n > 0 ? reference : nullptr);
}

// ---- Animation

void CGraphicView::StopAnimation()
{
    // StartStopSlot is a toggle, so without this test a stop request would start an animation.
    if (m_Timer)
        StartStopSlot();
}

// Starts the animation if no timer exists and stops it otherwise; the timer pointer itself is the
// running state. The button is set by hand on each path because the slot is also called from code,
// without a click.
void CGraphicView::StartStopSlot()
{
    if (!m_RunButton)
        return;
    if (m_Timer) {
        m_Timer->stop();
        delete m_Timer;
        m_Timer = nullptr;
        GlobalViewCtrl()->ResultsShowingChanged();
        m_RunButton->setChecked(false);
        m_RunMenu->setEnabled(true);
        return;
    }
    if (!m_Molecule) {
        // The click has already checked the button, so it is released when there is nothing to
        // animate.
        m_RunButton->setChecked(false);
        return;
    }
    m_Timer = new TTimer(this);
    // Zero means no limit. The Loop choice is read only here, so it holds for the whole run,
    // whereas RunSlot reads Reverse at each tick.
    m_Timer->tickLimit = LoopChecked() || !m_Group ? 0 : m_Group->MoleculeCount();
    connect(m_Timer, &QTimer::timeout, this, &CGraphicView::RunSlot);
    GlobalViewCtrl()->ResultsShowingChanged();
    // The delay counts in steps of 20 ms, so a delay of 5 gives a tick every 100 ms.
    m_Timer->start(20 * (m_DisplayData ? m_DisplayData->m_AnimationDelay : 0));
    m_RunButton->setChecked(true);
    m_RunMenu->setEnabled(false);
}

void CGraphicView::RunSlot()
{
    if (!m_Timer)
        return;
    if (!m_Group || !m_Molecule) {
        StopAnimation();
        return;
    }
    ++m_Timer->tickCount;
    // With Loop off and five molecules, ticks 1 to 4 each step once and tick 5 stops, so a run
    // from number 1 ends on number 5.
    if (m_Timer->tickLimit == 0 || m_Timer->tickCount < m_Timer->tickLimit) {
        const int number = m_Group->MoleculeNumber(m_Molecule.data());
        SetMolNum(ReverseChecked() ? number - 1 : number + 1);
    } else {
        StopAnimation();
    }
}

// ---- Multi-view

void CGraphicView::CreateMultiView()
{
    if (m_TGLMGView)
        return;
    m_TGLMGView = new TGLMGView(m_ChargeData, m_DisplayData, m_ViewVibData, m_Stack);
    // The page index matters: enableMultiView selects the tiled view as page 1.
    m_Stack->insertWidget(1, m_TGLMGView);
    m_TGLMGView->SetMolGroup(m_Group.data());
    if (m_Molecule)
        m_TGLMGView->SetMolecule(m_Molecule.data(), m_MultiView);
    if (m_MultiViewButton) {
        m_MultiViewMenu = m_TGLMGView->CreateMenu(m_MultiViewButton);
        m_MultiViewButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void CGraphicView::enableMultiView(int state)
{
    // Worked out before m_MultiView is overwritten; it decides below whether the active look moves
    // and the view is refreshed.
    const bool changed = m_MultiView != (state != 0);
    if (state != 0) {
        m_MessageLabel->setText(QString());
        m_MultiView = true;
        CreateMultiView();
        if (!m_TGLMGView) {
            qWarning("ASSERT: \"m_pTGLMGView != 0\" in src/graphics/graphicview (552)");
            return;
        }
        const bool look = m_GLView->active;
        m_GLView->SetActive(false);
        if (m_RunButton)
            m_RunButton->setEnabled(false);
        if (m_MultiViewButton) {
            // Quiet, because the button's toggled signal would call this method again.
            Quietly(m_MultiViewButton, [](QToolButton* button) { button->setChecked(true); });
            m_MultiViewButton->setMenu(m_MultiViewMenu);
            m_MultiViewButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        StopAnimation();
        m_Stack->setCurrentIndex(1);
        if (m_TGLMGView->CurrentMolecule() != m_Molecule.data())
            m_TGLMGView->SetMolecule(m_Molecule.data(), true);
        m_TGLMGView->SetActive(look);
    } else {
        m_MultiView = false;
        const bool look = m_TGLMGView && m_TGLMGView->IsActive();
        // MolGroupUpdatedSlot also calls this with multi-view already off. The tiles are then not
        // active, and copying their look would take the active look from the single view.
        if (changed) {
            m_GLView->SetActive(look);
            if (m_TGLMGView)
                m_TGLMGView->SetActive(false);
        }
        if (m_RunButton)
            m_RunButton->setEnabled(true);
        if (m_MultiViewButton) {
            Quietly(m_MultiViewButton, [](QToolButton* button) { button->setChecked(false); });
            m_MultiViewButton->setMenu(nullptr);
            // No arrow without a menu behind it.
            m_MultiViewButton->setPopupMode(QToolButton::DelayedPopup);
        }
        m_Stack->setCurrentIndex(0);
    }
    if (changed && CurrentGLView())
        CurrentGLView()->Refresh(true);
    // The vibration window works on the views in use, which just changed.
    VibMoleculeUpdatedSlot();
}
