// The cell editor's window: construction, the pages, the tip line, the
// button row and the frame's tips and What's This texts.

#include "dialogs/cell/pbcdialog.h"

#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/sizegrip.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace {

// Puts the cell editor's window together around its pages. The constructor loads the shared
// pictures, points the current data at the dialog's own cell and calls BuildPages, which stacks
// the tab widget, the tip line and the button row. Help texts come afterwards, because they are
// written straight into controls that must exist by then. The m_built flag marks the moment the
// window is complete: BuildPages does nothing once it is set, and CanBuildPage objects to a page
// built after it.
const int CellDialogMargin = 5;

// The undo and redo pictures, shared by every editor and freed at exit.
QPixmap* UndoPixmap = nullptr;
QPixmap* RedoPixmap = nullptr;

void ReleasePBCPixmaps()
{
    // Runs as a Qt post routine, while the application object is going away, since a QPixmap must
    // not outlive the GUI application. Clearing the pointers lets LoadPBCPixmaps start afresh
    // instead of finding deleted pictures.
    delete UndoPixmap;
    delete RedoPixmap;
    UndoPixmap = nullptr;
    RedoPixmap = nullptr;
}

void LoadPBCPixmaps()
{
    // Testing one pointer is enough, because both are set and cleared together. The early return
    // also keeps a second editor from registering the release routine again.
    if (UndoPixmap)
        return;
    IconFactory* icons = GlobalIconFactory();
    UndoPixmap = new QPixmap(icons->findPixmapForUse(IconFactory::MenuUse, QStringLiteral("undo"), IconFactory::Normal));
    RedoPixmap = new QPixmap(icons->findPixmapForUse(IconFactory::MenuUse, QStringLiteral("redo"), IconFactory::Normal));
    qAddPostRoutine(ReleasePBCPixmaps);
}

// A push button that shows the picture, or its text where the picture is
// missing.
QPushButton* PictureButton(const QString& text, const QPixmap& picture, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    if (picture.isNull()) {
        button->setText(text);
    } else {
        button->setIcon(QIcon(picture));
        // The picture's own size replaces the style's default icon size, so a 22 x 22 picture is
        // shown at 22 x 22 and not scaled down.
        button->setIconSize(picture.size());
    }
    return button;
}

} // namespace

CPBCDialog::CPBCDialog(QWidget* parent, const char* name)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    if (name)
        setObjectName(QLatin1String(name));
    // Has to come before BuildPages, whose button row dereferences both pictures.
    LoadPBCPixmaps();
    m_ownPBCData.SetLatticeDimension(3, false);
    // Points at a member, so nothing here is to be deleted. It must be set before BuildPages,
    // because CanBuildPage refuses a null current data pointer.
    m_pCurrentData = &m_ownPBCData;
    BuildPages();
    AddWhatsThis();
    AddToolTips();
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

double CPBCDialog::PresetTolerance(int i)
{
    static const double Values[PresetToleranceCount] = {0.0001, 0.001, 0.01, 0.05, 0.1, 0.2, 0.3};
    // An index outside the table falls back to the tightest tolerance: 3 gives 0.05, while -1
    // gives 0.0001. The count and the list have to grow together, as a larger count alone would
    // add entries of 0.
    return i >= 0 && i < PresetToleranceCount ? Values[i] : Values[0];
}

bool CPBCDialog::CanBuildPage() const
{
    // Holds between the creation of the tab widget and the end of BuildPages, which is the span in
    // which pages may be made. Otherwise the condition is logged as text and the answer is false.
    if (!m_built && m_pPBCTabWidget && m_pCurrentData)
        return true;
    qWarning("ASSERT: \"%s\" in %s (%d)", "!m_built && m_pPBCTabWidget && m_pCurrentData", __FILE__, __LINE__);
    return false;
}

void CPBCDialog::BuildPages()
{
    if (m_built)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(CellDialogMargin, CellDialogMargin, CellDialogMargin, CellDialogMargin);
    m_pPBCTabWidget = new QTabWidget(this);
    m_pPBCTabWidget->setObjectName(QStringLiteral("PBC Tab Widget"));
    m_pPBCTabWidget->setContentsMargins(CellDialogMargin, CellDialogMargin, CellDialogMargin, CellDialogMargin);
    layout->addWidget(m_pPBCTabWidget);

    m_pPBCTabWidget->addTab(BuildSymmetryPage(), tr("Symmetry"));
    m_pPBCTabWidget->addTab(BuildCellPage(), tr("Cell"));
    m_pPBCTabWidget->addTab(BuildViewPage(), tr("View"));
    m_pPBCTabWidget->addTab(BuildContentsPage(), tr("Contents"));
    m_pPBCTabWidget->addTab(BuildReducePage(), tr("Reduce"));

    // The empty tip line keeps the height of one bold line.
    auto* tipRow = new QHBoxLayout;
    m_pTipLabel = new QLabel(QStringLiteral("<b>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789</b>"), this);
    m_pTipLabel->setObjectName(QStringLiteral("tip_label"));
    // Set explicitly because the tips carry markup such as <b> and <em>, and automatic detection
    // would have to guess from the text.
    m_pTipLabel->setTextFormat(Qt::RichText);
    // Measured while the sample text is still in place. Taken after the text is cleared, the
    // height could be smaller and the rows below would shift as tips come and go.
    m_pTipLabel->setMinimumHeight(m_pTipLabel->sizeHint().height());
    m_pTipLabel->setText(QString());
    tipRow->addWidget(m_pTipLabel);
    layout->addLayout(tipRow);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    BuildButtonRow(layout);
    // Connected after the tabs are added, since QTabWidget emits currentChanged on receiving its
    // first tab and the slot would then meet a half-built window.
    connect(m_pPBCTabWidget, &QTabWidget::currentChanged, this, &CPBCDialog::PBCTabChangedSlot);
    m_built = true;
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CPBCDialog::LoadIconsSlot);
    // Comes last, when the controls of the pages and the button row all exist.
    UpdateControls();
}

void CPBCDialog::BuildButtonRow(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    auto* equal = new RHEBox(this, 5, "hequal_boxlayout");
    m_pOkayButton = new QPushButton(tr("&Ok"), equal);
    m_pOkayButton->setObjectName(QStringLiteral("okay_button"));
    equal->boxLayout()->addWidget(m_pOkayButton);
    m_pHelpButton = new QPushButton(tr("&Help"), equal);
    m_pHelpButton->setObjectName(QStringLiteral("help_button"));
    equal->boxLayout()->addWidget(m_pHelpButton);
    row->addWidget(equal);

    m_pWhatsThisButton = new QToolButton(this);
    m_pWhatsThisButton->setObjectName(QStringLiteral("whats_this_button"));
    // The button takes its text, icon and tips from this action, which is why the help functions
    // below write to the action as well as to the button.
    m_pWhatsThisButton->setDefaultAction(QWhatsThis::createAction(m_pWhatsThisButton));
    m_pWhatsThisButton->setAutoRaise(false);
    row->addWidget(m_pWhatsThisButton);
    row->addStretch();

    m_pUndoButton = PictureButton(tr("Undo"), *UndoPixmap, "undo_button", this);
    m_pRedoButton = PictureButton(tr("Redo"), *RedoPixmap, "redo_button", this);
    row->addWidget(m_pUndoButton);
    row->addWidget(m_pRedoButton);
    row->addWidget(new CSizeGrip(this, "size_grip"), 0, Qt::AlignBottom);
    layout->addLayout(row);

    // The Undo button sets the scale for its neighbours. With a hint of 40 x 34, Ok and Help
    // become at least 34 high and the What's This button at least 40 wide.
    const QSize undoSize = m_pUndoButton->sizeHint();
    m_pOkayButton->setMinimumHeight(undoSize.height());
    m_pHelpButton->setMinimumHeight(undoSize.height());
    m_pWhatsThisButton->setMinimumWidth(undoSize.width());

    connect(m_pOkayButton, &QPushButton::clicked, this, &CPBCDialog::OkaySlot);
    connect(m_pHelpButton, &QPushButton::clicked, this, &CPBCDialog::HelpSlot);
    connect(m_pUndoButton, &QPushButton::clicked, this, &CPBCDialog::UndoSlot);
    connect(m_pRedoButton, &QPushButton::clicked, this, &CPBCDialog::RedoSlot);
}

void CPBCDialog::AddWhatsThis()
{
    m_pHelpButton->setWhatsThis(tr("<p>Show PBC help pages in the Velorix help browser.</p>"));
    m_pOkayButton->setWhatsThis(tr("<p>Close this PBC dialog.  All changes are saved.  Equivalent to other methods of "
                                   "closing the dialog such as using the standard window controls.</p>"));
    m_pRedoButton->setWhatsThis(
        tr("<p>Redo the last \"undone\" change to the system.  The undo and redo buttons in a PBC dialog are "
           "equivalent to those from the main Velorix toolbar and edit menu, i.e., they apply to any \"undoable\" "
           "changes to the active molecule, not just PBC-related changes.</p>"));
    m_pUndoButton->setWhatsThis(
        tr("<p>Undo the last \"undoable\" change to the system (not all changes are \"undoable\").  The undo and "
           "redo buttons in a PBC dialog are equivalent to those from the main Velorix toolbar and edit menu, i.e., "
           "they apply to any \"undoable\" changes to the active molecule, not just PBC-related changes.</p>"));
    const QString whatsThis = tr("<p>Click on this \"What's This?\" button and then any one PBC dialog tool to find "
                                 "out more about that tool from \"balloon help\".  Click on the balloon (or anywhere "
                                 "else) or press the escape key to close the balloon help and go back to normal.</p>");
    m_pWhatsThisButton->defaultAction()->setWhatsThis(whatsThis);
    m_pWhatsThisButton->setWhatsThis(whatsThis);
}

void CPBCDialog::AddToolTips()
{
    // The tips go to the tip line only, never to a balloon: they are status
    // tips, which reach the window (see event()) as the mouse enters and
    // leaves a control.
    m_pHelpButton->setStatusTip(tr("Show the PBC help pages in a Velorix help browser."));
    m_pOkayButton->setStatusTip(tr("Close this PBC dialog.  All changes are saved."));
    m_pRedoButton->setStatusTip(tr("Redo the last \"undone\" change to the system."));
    m_pUndoButton->setStatusTip(tr("Undo the last \"undoable\" change to the system."));
    const QString whatsThisTip
        = tr("Click on this button and then any one PBC dialog tool to find out more about that tool.");
    QAction* whatsThis = m_pWhatsThisButton->defaultAction();
    whatsThis->setToolTip(QString());
    whatsThis->setStatusTip(whatsThisTip);
    // Must follow the changes to the action. A tool button copies the tips of its default action
    // whenever that action changes, and an action with an empty tool tip reports its text instead,
    // so clearing the button earlier would bring a balloon back.
    m_pWhatsThisButton->setToolTip(QString());
    m_pWhatsThisButton->setStatusTip(whatsThisTip);
    AddSymmetryPageHelp();
    AddCellPageHelp();
    // Separate from the Cell page's help because the placement frame, though it sits on that page,
    // is built by a function of its own.
    AddPlacementFrameHelp();
    AddViewPageHelp();
    AddContentsPageHelp();
}
