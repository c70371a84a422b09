// The redundant-coordinate editor's construction, icons, caption, showing,
// closing and help.

#include "dialogs/setup/modreddialog.h"

#include "dialogs/common/dialogwindowflags.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/setup/modredtableview.h"
#include "dialogs/setup/mrwidget.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "rbuilder/building/modcoord.h"
#include "rbuilder/building/modredundant.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/widgetutil.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QSizeGrip>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds and shows the redundant-coordinate editor window. The constructor sets little more than
// name, icon and title; BuildWidgets creates the table, tool bar, row editor, status line and
// buttons at the first show or the first SetMolecule, and m_built keeps it from running twice.
// Signals from the table and the buttons then lead to the slots that edit the list. LoadIcons
// serves both the first build and later icon size changes, and closing the window takes the same
// path as Cancel.
const char* const ToolIconNames[] = {"newrow", "delete", "moveup", "movedown"};

} // namespace

CModRedDialog::CModRedDialog(QWidget* parent, const char* name)
    : QWidget(parent, DialogWindowFlags())
{
    setObjectName(QLatin1String(name));
    LoadModRedPixmaps();
    setWindowIcon(AppIcon(3));
    setCaption(QString());
}

CModRedDialog::~CModRedDialog()
{
    // The list and its coordinates are not owned here. Both pointers are QPointers, so they are
    // null if the objects were deleted before the editor.
    if (m_activeCoordinate)
        m_activeCoordinate->disconnect(this);
    if (m_list)
        m_list->disconnect(this);
    // The copy is owned here but is a child of the molecule, which may have deleted it already;
    // the QPointer is then null and the delete does nothing.
    delete m_savedCopy.data();
}

void CModRedDialog::setCaption(const QString& text)
{
    setWindowTitle(text + tr("Redundant Coordinate Editor"));
}

void CModRedDialog::BuildWidgets()
{
    if (m_built)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);
    mainLayout->setSpacing(m_spacing);

    // A main window always makes itself a window of its own: made a child
    // again, so that the list and its tool bar show inside the editor.
    m_mainWindow = new QMainWindow(this);
    m_mainWindow->setWindowFlags(Qt::Widget);
    m_mainWindow->setObjectName(QStringLiteral("main_window"));
    // A stretch of 100 against 0 gives spare height to the list, while the row editor keeps its
    // own.
    mainLayout->addWidget(m_mainWindow, 100);
    m_table = new CModRedTableView(m_mainWindow, "ModRedTable");
    m_mainWindow->setCentralWidget(m_table);

    m_toolBar = new QToolBar(tr("Redundant Coordinate Tools"), m_mainWindow);
    m_toolBar->setObjectName(QStringLiteral("modred_tool"));
    m_toolBar->setMovable(true);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_mainWindow->addToolBar(m_toolBar);
    // Each entry carries the address of the member that receives its button, so one loop creates
    // all four and still leaves the members set for LoadIcons and the connections below.
    const struct
    {
        QToolButton** button;
        const char* name;
        QString tip;
    } tools[] = {
        {&m_newButton, "new", tr("Create A New Coordinate")},
        {&m_deleteButton, "delete", tr("Delete Current Coordinate")},
        {&m_moveUpButton, "move_up", tr("Move Current Coordinate Up The List")},
        {&m_moveDownButton, "move_down", tr("Move Current Coordinate Down The List")},
    };
    for (const auto& tool : tools) {
        auto* button = new QToolButton(m_toolBar);
        button->setObjectName(QLatin1String(tool.name));
        button->setToolTip(tool.tip);
        // Focus comes by the Tab key only, so clicking a tool does not take the keyboard away from
        // the table or the row editor.
        button->setFocusPolicy(Qt::TabFocus);
        m_toolBar->addWidget(button);
        *tool.button = button;
    }
    // Uses all four button members, so it has to follow the loop that sets them.
    LoadIcons();

    m_rowEditor = new CMRWidget(this, "modwidget");
    m_rowEditor->SetCoordinate(nullptr);
    mainLayout->addWidget(m_rowEditor, 0);

    m_statusLabel = new QLabel(QString(), this);
    m_statusLabel->setObjectName(QStringLiteral("status_label"));
    QFont bold = m_statusLabel->font();
    bold.setWeight(QFont::Bold);
    m_statusLabel->setFont(bold);
    m_statusLabel->setTextFormat(Qt::PlainText);
    mainLayout->addWidget(m_statusLabel);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    mainLayout->addWidget(line);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("hlayout"));
    buttonRow->setSpacing(m_spacing);
    mainLayout->addLayout(buttonRow);
    buttonRow->addStretch(1);
    auto* box = new RHEBox(this, m_spacing, "hequal_boxlayout");
    m_okayButton = NamedButton(tr("&Ok"), box, "okay");
    m_cancelButton = NamedButton(tr("&Cancel"), box, "cancel");
    m_helpButton = NamedButton(tr("&Help"), box, "help");
    buttonRow->addWidget(box);
    buttonRow->addStretch(1);
    auto* grip = new QSizeGrip(this);
    grip->setObjectName(QStringLiteral("size_grip"));
    buttonRow->addWidget(grip, 0, Qt::AlignBottom);

    m_okayButton->setDefault(true);
    m_okayButton->setAutoDefault(true);
    m_okayButton->setFocus();

    connect(m_table, &CModRedTableView::rowChanged, this, &CModRedDialog::setActiveRowSlot);
    connect(m_table, &CModRedTableView::toggleHilight, this, &CModRedDialog::toggleHilightSlot);
    connect(m_table, &CModRedTableView::addNewCoord, this, &CModRedDialog::newCoordSlot);
    connect(m_okayButton, &QPushButton::clicked, this, &CModRedDialog::okaySlot);
    connect(m_moveUpButton, &QToolButton::clicked, this, &CModRedDialog::moveUpSlot);
    connect(m_moveDownButton, &QToolButton::clicked, this, &CModRedDialog::moveDownSlot);
    connect(m_newButton, &QToolButton::clicked, this, &CModRedDialog::newCoordSlot);
    connect(m_deleteButton, &QToolButton::clicked, this, &CModRedDialog::delCoordSlot);
    connect(m_cancelButton, &QPushButton::clicked, this, &CModRedDialog::cancelSlot);
    connect(m_helpButton, &QPushButton::clicked, this, &CModRedDialog::helpSlot);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CModRedDialog::LoadIcons);
    // Set last: updateActiveRowSlot, TableUpdate and okaySlot return early until then, since they
    // use the widgets made above.
    m_built = true;
}

void CModRedDialog::LoadIcons()
{
    if (!m_toolBar)
        return;
    IconFactory* icons = GlobalIconFactory();
    // The order must match ToolIconNames, because icon and button are paired by index: index 2
    // gives moveup to m_moveUpButton.
    QToolButton* buttons[] = {m_newButton, m_deleteButton, m_moveUpButton, m_moveDownButton};
    for (int i = 0; i < 4; ++i)
        buttons[i]->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse,
                                               QLatin1String(ToolIconNames[i]), QString()));
    const int large = icons->LargeIconPixels();
    m_toolBar->setIconSize(QSize(large, large));
    // A visible tool bar lays out new icon sizes only when shown again.
    if (m_toolBar->isVisible()) {
        m_toolBar->hide();
        m_toolBar->show();
    }
}

void CModRedDialog::setVisible(bool visible)
{
    // Hiding, or showing an editor that is already visible, needs no preparation; passing it
    // straight on keeps the size the user gave the window.
    if (!visible || isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    BuildWidgets();
    ensurePolished();
    // The layout is settled directly rather than by running the event loop
    // from inside a show, where any pending event could re-enter the editor.
    layout()->activate();
    resize(sizeHint());
    QWidget::setVisible(true);
    // Puts the active coordinate's slot numbers into the views; with no list attached only the
    // table is refreshed.
    hilightChangedSlot();
}

void CModRedDialog::showSlot()
{
    // The depth count makes a call that arrives while show is still running do nothing.
    if (m_showDepth != 0)
        return;
    ++m_showDepth;
    show();
    --m_showDepth;
}

void CModRedDialog::closeEvent(QCloseEvent* event)
{
    // Closing counts as Cancel, so the edits are undone and the list is let go before the event is
    // accepted.
    cancelSlot();
    event->accept();
}

void CModRedDialog::helpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/redundantcoordinateeditor"), true, true);
}
