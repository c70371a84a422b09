/*
 * Builds the molecule window and looks after its status bar, its three settings objects, its
 * choice of GL view and its teardown. The constructor makes the status bar first, because the
 * settings setters connect to its message label, then the settings, and then the single GL view
 * that takes them. Settings report back through signals: a change updates the tool bars and the
 * stereochemistry, a message lands in the status bar, and a destruction clears the window's
 * pointer. The view functions choose between the single GL view and the active tile of the tiled
 * view, so callers need not know which mode is on.
 */
#include "graphics/windows/graphicview.h"
#include "graphics/windows/glmgview.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/cell/pbcdialog.h"
#include "dialogs/pdb/pdbsseditor.h"
#include "dialogs/plots/nmrspectra.h"
#include "dialogs/plots/viewpostool.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/app/gapp.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/widgets/accel.h"
#include "utils/widgets/showhidegroup.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

TMessageLabel::TMessageLabel(QWidget* parent, const char* name)
    : QLabel(parent)
{
    setObjectName(QLatin1String(name));
}

// Leaves the shown text alone: the new molecule's summary appears only at the next setText with an
// empty string.
void TMessageLabel::SetMolecule(CMolecule* molecule)
{
    m_Molecule = molecule;
}

CMolecule* TMessageLabel::Molecule() const
{
    return m_Molecule.data();
}

// Hides QLabel::setText, which is not virtual, so a call through a QLabel pointer shows an empty
// text as it is. The summary is read at the moment of the call and does not follow later changes
// of the molecule. Without a molecule, an empty text clears the label.
void TMessageLabel::setText(const QString& text)
{
    if (text.isEmpty() && m_Molecule)
        QLabel::setText(m_Molecule->SummaryText());
    else
        QLabel::setText(text);
}

CGraphicView::CGraphicView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));

    m_ShowHideGroup = new CShowHideGroup(this, this, "graphic_view_showhidegroup");
    m_ShowHideGroup->setCaption(CaptionPrefix());
    m_ShowHideGroup->setIcon(WindowIcon());
    connect(m_ShowHideGroup, &CShowHideGroup::SlaveActivated, this, &CGraphicView::ActivateGroupSlot);

    // Must come before the settings are set below, since their message signals are connected to
    // the label made here.
    BuildStatusBar();
    CreateMoleculeToolBar();
    setDockOptions(dockOptions() & ~QMainWindow::AnimatedDocks);
    CreatePositioningToolBar();

    m_Stack = new QStackedWidget(this);
    m_Stack->setObjectName(QStringLiteral("central_ws"));
    setCentralWidget(m_Stack);
    auto* frame = new QFrame(m_Stack);
    frame->setObjectName(QStringLiteral("single_frame"));
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("single_layout"));
    // The margins equal the frame width, so the GL view fills the frame without covering its
    // border.
    layout->setContentsMargins(frame->frameWidth(), frame->frameWidth(), frame->frameWidth(), frame->frameWidth());
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // The first page added gets index 0, the single view; the tiled multi-view comes after it.
    m_Stack->addWidget(frame);

    // The window is made the parent of each settings object, and that parentage is what lets the
    // setters delete the object when it is replaced.
    SetDisplayData(new CDisplayData(this, QStringLiteral("display_data")));
    SetChargeData(new CChargeData(this, QStringLiteral("charge_data")));
    SetViewVibData(new CViewVibData(this, QStringLiteral("viewvib_data")));

    // Takes the three settings pointers by value, so the objects must already exist here.
    m_GLView = new CGLViewWidget(m_DisplayData, m_ChargeData, m_ViewVibData, frame, "gl_view");
    m_GLView->setFocusPolicy(Qt::StrongFocus);
    // Routes the GL view's events through this window's eventFilter before the view handles them.
    m_GLView->installEventFilter(this);
    layout->addWidget(m_GLView);
    connect(m_GLView, &CGLViewWidget::SurfListChanged, this, &CGraphicView::surfaceDataUpdatedSlot);

    m_Accel = new TAccel(this, "view_accel");
    // Uses the application window only if there is one; a view made without it keeps its
    // accelerators to itself.
    if (AppWindow* window = ExistingAppWindow())
        window->AddAccelerators(m_Accel);

    setFocusPolicy(Qt::StrongFocus);
    m_Stack->setCurrentIndex(0);
    setAcceptDrops(true);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CGraphicView::LoadIconsSlot);
}

// Cuts the window's ties before its members go: first the dialogs that live on, then the
// listeners, then the tool windows and the timer. The settings objects are children, so QObject
// deletes them only after this body has ended.
CGraphicView::~CGraphicView()
{
    DuvarDialogClosingSlot();
    // A setup dialog still parented here outlives the window.
    for (QWidget* child : findChildren<QWidget*>(QStringLiteral("duvar_dialog"), Qt::FindDirectChildrenOnly)) {
        if (child->inherits("CDuvarDialog")) {
            child->hide();
            // The flags are passed along because setParent with a parent alone would reset them
            // and turn the dialog into an embedded child widget.
            child->setParent(GApp::NewHiddenParent(), child->windowFlags());
        }
    }
    if (CViewCtrl* views = ExistingViewCtrl())
        views->ForgetView(this);
    // Sent early, while the object is still a whole CGraphicView and listeners can use it. The
    // disconnect below then keeps them from hearing the signal again when the QObject base is
    // destroyed.
    emit destroyed(this);
    if (CMolecule* molecule = m_Molecule.data())
        DisconnectMolecule(molecule);
    if (m_Group)
        m_Group->disconnect(this);
    disconnect();
    // The group lets go of the tool windows before they are deleted, so it never has to handle a
    // window that is already going away.
    m_ShowHideGroup->HideSlaves();
    m_ShowHideGroup->RemoveAllSlaves();
    delete m_ShowHideGroup;
    m_ShowHideGroup = nullptr;
    DeleteToolWindows();
    delete m_Timer;
    m_Timer = nullptr;
    // The settings go with the window; the view must not follow them.
    if (m_DisplayData)
        m_DisplayData->disconnect(this);
    if (m_ChargeData)
        m_ChargeData->disconnect(this);
    if (m_ViewVibData)
        m_ViewVibData->disconnect(this);
}

// ---- Status bar

QPushButton* CGraphicView::NewStatusButton(const char* iconName, const QString& toolTip)
{
    // The button is sized around its icon at three quarters scale plus 4 pixels each way: a 24x24
    // icon becomes 18x18 and the button 22x22. Without an icon the size stays 16x16 and the button
    // is 20x20. Multiplying by 6 before dividing by 8 matters, as 6 / 8 alone is 0 in integers.
    auto* button = new QPushButton(QString(), this);
    const QPixmap icon = GlobalIconFactory()->findPixmap(0, QLatin1String(iconName), IconFactory::Plain);
    QSize size(16, 16);
    if (!icon.isNull()) {
        const QPixmap scaled = icon.scaled(icon.width() * 6 / 8, icon.height() * 6 / 8, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
        button->setIcon(QIcon(scaled));
        size = scaled.size();
        button->setIconSize(size);
    }
    button->setFixedSize(size + QSize(4, 4));
    button->setToolTip(toolTip);
    button->hide();
    return button;
}

// The buttons and the message label share one ordinary widget, which a temporary status message
// covers while it shows. The other three labels are permanent widgets and stay visible beside it.
void CGraphicView::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setFont(font());
    auto* frame = new QFrame(bar);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    m_CancelButton = NewStatusButton("stop", QStringLiteral("Kill"));
    m_CancelButton->setParent(frame);
    connect(m_CancelButton, &QPushButton::clicked, this, &CGraphicView::CancelSlot);
    m_StreamButton = NewStatusButton("streamfile", QStringLiteral("Stream Output File"));
    m_StreamButton->setParent(frame);
    connect(m_StreamButton, &QPushButton::clicked, this, &CGraphicView::StreamFileSlot);
    m_MessageLabel = new TMessageLabel(frame, "message");
    m_CancelButton->hide();
    m_StreamButton->hide();
    layout->addWidget(m_CancelButton);
    layout->addWidget(m_StreamButton);
    layout->addWidget(m_MessageLabel, 1);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    bar->addWidget(frame, 1);
    m_SymmetryLabel = new QLabel(bar);
    m_SymmetryLabel->setObjectName(QStringLiteral("symm_message"));
    m_ActionLabel = new QLabel(bar);
    m_ActionLabel->setObjectName(QStringLiteral("action_message"));
    m_StepLabel = new QLabel(bar);
    m_StepLabel->setObjectName(QStringLiteral("step_message"));
    // Long texts never widen the window.
    for (QLabel* label : {static_cast<QLabel*>(m_MessageLabel), m_SymmetryLabel, m_ActionLabel, m_StepLabel}) {
        label->setFont(font());
        // An explicit minimum takes the place of the label's own minimum size hint, which would
        // grow with its text.
        label->setMinimumSize(1, 1);
    }
    for (QLabel* label : {m_SymmetryLabel, m_ActionLabel, m_StepLabel})
        bar->addPermanentWidget(label);
}

// Searches by object name through all levels, so it also finds "message", which sits inside the
// inner frame. An unknown name gives null.
QLabel* CGraphicView::StatusLabel(const char* name) const
{
    return statusBar()->findChild<QLabel*>(QLatin1String(name));
}

// A sticky message replaces the label's text, and an empty one brings back the molecule's summary.
// Any other message is temporary: it is shown without a timeout, over the label, until it is
// cleared or replaced.
void CGraphicView::SetMessage(const QString& msg, bool sticky)
{
    if (sticky)
        m_MessageLabel->setText(msg);
    else
        statusBar()->showMessage(msg);
}

// The stream button needs all that the cancel button needs and an external job besides, so it
// never shows alone. A read-only background job that is not external shows just the cancel button.
void CGraphicView::MoleculeModifyingSlot(bool modifying, bool readOnly, bool background, bool external)
{
    const bool cancellable = m_Molecule && modifying && readOnly && background;
    m_CancelButton->setVisible(cancellable);
    m_StreamButton->setVisible(cancellable && external);
}

void CGraphicView::CancelSlot()
{
    // The question runs an event loop: the job may end meanwhile and its
    // results replace (and delete) the molecule, so it is watched.
    QPointer<CMolecule> molecule = m_Molecule;
    if (!molecule)
        return;
    QString directory;
    if (molecule->JobStatusText(directory)) {
        const int answer = report_warning_mb(
            QStringLiteral("Kill Quick Launch Job"),
            QStringLiteral("Are you sure want to kill the Quick Launch job running in the directory:\n\n") + directory,
            2);
        QString stillRunning;
        // The job's status is asked again after the question, so a job that ended while the box
        // was open is not detached.
        if (answer == MessageBoxYes && molecule && molecule->JobStatusText(stillRunning))
            molecule->DetachJob(true);
    }
    // Also reached when no job was reported, so the button can stop a clean on its own.
    if (molecule)
        molecule->CancelClean();
}

void CGraphicView::LoadIconsSlot()
{
    // The two buttons are touched only when the molecule tool bar exists.
    if (m_MoleculeToolBar) {
        IconFactory* icons = GlobalIconFactory();
        m_RunButton->setIcon(icons->makeIconSet(IconFactory::ToolUse, IconFactory::ToolUse, QStringLiteral("start"),
                                                QStringLiteral("stop")));
        m_MultiViewButton->setIcon(icons->makeIconSet(IconFactory::ToolUse, IconFactory::ToolUse,
                                                      QStringLiteral("multigeo"), QStringLiteral("singlegeo")));
    }
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hiding and showing makes a bar lay itself out for the new icon size. Bars that are
        // hidden are skipped, or they would pop up.
        if (bar->isVisible()) {
            bar->hide();
            bar->show();
        }
    }
}

// ---- Settings

void CGraphicView::SetDisplayData(CDisplayData* data)
{
    if (m_DisplayData) {
        // Disconnected before the deletion, so that the old object's destroyed signal does not
        // reach dataDestroyedSlot. An object with another parent is only let go, not deleted.
        m_DisplayData->disconnect(this);
        if (m_DisplayData->parent() == this)
            delete m_DisplayData;
    }
    m_DisplayData = data;
    if (!data)
        return;
    connect(data, &CDisplayData::dataChanged, this, &CGraphicView::dataUpdatedSlot);
    connect(data, &QObject::destroyed, this, &CGraphicView::dataDestroyedSlot);
    // The overload decides where a message goes: text alone stays in the label, while text with a
    // number becomes a temporary message lasting that many milliseconds.
    connect(data, qOverload<const QString&>(&CDisplayData::message), m_MessageLabel, &TMessageLabel::setText);
    connect(data, qOverload<const QString&, int>(&CDisplayData::message), statusBar(), &QStatusBar::showMessage);
    // Applies the new settings at once instead of waiting for their first change. In the
    // constructor no molecule is bound yet, so the stereochemistry step is passed over.
    dataUpdatedSlot();
}

// Follows the same ownership rule as SetDisplayData, but applies nothing at once, since the slot
// for charge changes is empty.
void CGraphicView::SetChargeData(CChargeData* data)
{
    if (m_ChargeData) {
        m_ChargeData->disconnect(this);
        if (m_ChargeData->parent() == this)
            delete m_ChargeData;
    }
    m_ChargeData = data;
    if (!data)
        return;
    connect(data, &CChargeData::dataChanged, this, &CGraphicView::chargeDataUpdatedSlot);
    connect(data, &QObject::destroyed, this, &CGraphicView::chargeDataDestroyedSlot);
    connect(data, qOverload<const QString&>(&CChargeData::message), m_MessageLabel, &TMessageLabel::setText);
    connect(data, qOverload<const QString&, int>(&CChargeData::message), statusBar(), &QStatusBar::showMessage);
}

void CGraphicView::SetViewVibData(CViewVibData* data)
{
    if (m_ViewVibData) {
        m_ViewVibData->disconnect(this);
        if (m_ViewVibData->parent() == this)
            delete m_ViewVibData;
    }
    m_ViewVibData = data;
    if (!data)
        return;
    connect(data, &CViewVibData::dataChanged, this, &CGraphicView::viewVibDataUpdatedSlot);
    connect(data, &QObject::destroyed, this, &CGraphicView::viewVibDataDestroyedSlot);
    connect(data, qOverload<const QString&>(&CViewVibData::message), m_MessageLabel, &TMessageLabel::setText);
    connect(data, qOverload<const QString&, int>(&CViewVibData::message), statusBar(), &QStatusBar::showMessage);
}

void CGraphicView::dataUpdatedSlot()
{
    if (!m_DisplayData)
        return;
    UpdateSpecEdit();
    if (m_PosTool)
        m_PosTool->setVisible(m_DisplayData->m_ShowPositioningTools);
    if (m_DisplayData->m_ShowStereochemistry && m_Molecule)
        m_Molecule->UpdateStereochemistry(false);
}

void CGraphicView::dataDestroyedSlot()
{
    // Only forgets the pointer: the object is already being destroyed and must not be touched.
    m_DisplayData = nullptr;
}

void CGraphicView::chargeDataDestroyedSlot()
{
    m_ChargeData = nullptr;
}

void CGraphicView::viewVibDataDestroyedSlot()
{
    m_ViewVibData = nullptr;
}

// ---- Views

CGLViewWidget* CGraphicView::CurrentGLView() const
{
    // The flag is tested as well as the pointer, because the tiled view can exist while the single
    // view is the one in use.
    if (m_MultiView && m_TGLMGView)
        return m_TGLMGView->ActiveGLView();
    return m_GLView;
}

// In single mode the one view is returned whatever molecule it shows, so a caller that needs a
// match must compare the view's molecule itself.
CGLViewWidget* CGraphicView::FindGLView(CMolecule* molecule) const
{
    if (m_MultiView && m_TGLMGView)
        return m_TGLMGView->FindGLView(molecule);
    return m_GLView;
}

CGLViewWidget* CGraphicView::ActiveTileGLView() const
{
    return m_TGLMGView ? m_TGLMGView->ActiveGLView() : nullptr;
}

// Holds two, one or no views: null pointers are dropped, so callers can loop over the list without
// checks.
QList<CGLViewWidget*> CGraphicView::SingleAndActiveTileViews() const
{
    QList<CGLViewWidget*> views;
    for (CGLViewWidget* view : {m_GLView, ActiveTileGLView()})
        if (view && !views.contains(view))
            views.append(view);
    return views;
}

void CGraphicView::FitToWindow()
{
    // Fits both views whichever mode is on, so the one out of sight is ready when the user
    // switches.
    for (CGLViewWidget* view : SingleAndActiveTileViews())
        view->FitToWindow(true, false);
}

// The list is emptied first, so old entries never remain. A tool window that is not open yields
// null from the cast and is passed over; with only the NMR spectra open, the list holds one key
// and the result is true.
bool CGraphicView::CollectViewKeys(QList<BRUtil_UniqueID>& keys) const
{
    keys.clear();
    // The atom list editor, the cell editor's atom list, the NMR spectra,
    // the two PDB editors and the molecule comparison add their mark clients
    // here, in that order, as each of them comes to exist.
    if (auto* atoms = qobject_cast<CAtomListEditor*>(ToolWindow(AtomListWindow)))
        keys.append(atoms->MarksClient());
    if (auto* cell = qobject_cast<CPBCDialog*>(ToolWindow(PBCWindow))) {
        if (const CAtomListEditor* atoms = cell->AtomListEditor())
            keys.append(atoms->MarksClient());
    }
    if (const CNmrSpectra* nmr = NmrSpectra())
        keys.append(nmr->MarkID());
    if (auto* residues = qobject_cast<CPDBResidueEditor*>(ToolWindow(PDBResidueWindow)))
        keys.append(residues->EditorID());
    if (auto* structures = qobject_cast<CPDBSecondaryStructureEditor*>(ToolWindow(PDBSecondaryStructureWindow)))
        keys.append(structures->EditorID());
    return !keys.isEmpty();
}

// A null molecule stands for every molecule. Fitting depends on the single view showing the
// molecule, but then reaches the active tile too, and it comes before the redraw. The tiled view
// is told in any case and picks its own tiles.
void CGraphicView::RefreshViews(CMolecule* molecule, bool rebuild, bool fit)
{
    // Only the views that show the molecule redraw.
    if (m_GLView && (!molecule || m_GLView->Molecule() == molecule)) {
        if (fit)
            FitToWindow();
        m_GLView->Refresh(rebuild);
    }
    if (m_TGLMGView)
        m_TGLMGView->RefreshMoleculeViews(molecule, rebuild);
}

QString CGraphicView::ViewTitle() const
{
    return m_GLView ? m_GLView->SurfaceCaption() : QString();
}
