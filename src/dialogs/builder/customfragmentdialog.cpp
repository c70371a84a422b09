/*
 * Runs the custom fragment window: builds its controls, keeps its place and size, and answers
 * which fragment is current. The geometry lives in file-level variables shared by all instances:
 * the constructor fills them from the settings when they are unset, closing or OK records the
 * window's values, and a separate call writes them to the settings. Fragment queries turn the
 * current index into an entry of m_Records, whose order has to match the rows of the list.
 * Selection changes are announced through FragmentChangedSignal(), with a guard that holds it back
 * while code changes the selection.
 */
#include "dialogs/builder/customfragmentdialog.h"

#include "dialogs/builder/customfragmentitems.h"
#include "dialogs/builder/customfragmentstore.h"
#include "dialogs/common/helpdialog.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "main/app/appregistry.h"
#include "main/window/appwindow.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/listview.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window's place and size for the whole run; -1 until first known.
int s_X = -1;
int s_Y = -1;
int s_Width = -1;
int s_Height = -1;

// The initial -1 sizes alone make this true, even on a desktop that begins left of or above 0. A
// place beyond the right or bottom edge is not caught here; show() tests for that.
bool GeometryUnset(const QRect& desktop)
{
    return s_X < desktop.left() || s_Y < desktop.top() || s_Width < 1 || s_Height < 1;
}

// A stored decimal, or fallback when missing or not a number.
int StoredWindowInt(CAppRegistry* store, const QString& key, int fallback)
{
    QString text;
    if (!store->ReadGroupString(CustomFragmentWindowGroup, key, text))
        return fallback;
    bool ok = false;
    // Text such as "12px" does not parse as a whole and gives the fallback.
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// The order matters: the size hint needs the geometry, the look needs the list, and the library is
// loaded once its paths are known and the controls exist.
CCustomFragmentDialog::CCustomFragmentDialog(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QLatin1String(name));
    ReadWindowGeometry();
    setMinimumSize(400, 300);
    setWindowIcon(QIcon(AppIcon(3)));
    BuildWidgets();
    // Taken before ApplyStoredLook(), so that they are the list's own colours and not those of a
    // stored look.
    const QPalette palette = m_ListView->palette();
    m_DefaultBaseColor = palette.color(QPalette::Active, QPalette::Base);
    m_DefaultTextColor = palette.color(QPalette::Active, QPalette::Text);
    ApplyStoredLook();
    InitLibraryPaths();
    LoadLibrary();
}

CCustomFragmentDialog::~CCustomFragmentDialog()
{
    // Written here too so that a new order made since the last close survives
    // the end of the program.
    SyncOrderFiles(true);
    // The list empties itself as it goes and must not reach this half-gone
    // window.
    m_ListView->disconnect(this);
}

// Reads the settings only while no usable geometry is known, so a window made later in the same
// run opens where the last one was closed.
void CCustomFragmentDialog::ReadWindowGeometry()
{
    const QRect desktop = DesktopAvailableRect();
    if (!GeometryUnset(desktop))
        return;
    CAppRegistry* store = GlobalAppRegistry();
    // Pulls a place stored left of the desktop back to its edge: -50 on a desktop starting at 0
    // becomes 0. The next line does the same for the top.
    s_X = qMax(StoredWindowInt(store, QStringLiteral("X"), desktop.left()), desktop.left());
    s_Y = qMax(StoredWindowInt(store, QStringLiteral("Y"), desktop.top()), desktop.top());
    s_Width = StoredWindowInt(store, QStringLiteral("Width"), 400);
    s_Height = StoredWindowInt(store, QStringLiteral("Height"), 300);
    // The fallback covers missing or unreadable text only; a stored 0 or negative number parses
    // well and is replaced here.
    if (s_Width < 1)
        s_Width = 400;
    if (s_Height < 1)
        s_Height = 300;
    const QSize fitted = FitStoredWindowSize(QSize(s_Width, s_Height));
    s_Width = fitted.width();
    s_Height = fitted.height();
}

void CCustomFragmentDialog::BuildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);

    auto* top = new QHBoxLayout;
    m_PinButton = new QToolButton(this);
    m_PinButton->setObjectName(QStringLiteral("autoshow_button"));
    m_PinButton->setAutoRaise(true);
    m_PinButton->setCheckable(true);
    // Set before toggled() is connected below, so that restoring the state does not call
    // AutoShowSlot().
    m_PinButton->setChecked(m_StaysUp);
    m_PinButton->setToolTip(tr("Window Stays Up"));
    LoadIconsSlot();
    connect(m_PinButton, &QToolButton::toggled, this, &CCustomFragmentDialog::AutoShowSlot);
    top->addWidget(m_PinButton);
    top->addStretch();
    top->addWidget(new QLabel(tr("Library:  "), this));
    m_LibraryBox = new TComboBox(this, "library_box");
    top->addWidget(m_LibraryBox, 1);
    m_BrowseButton = new QToolButton(this);
    m_BrowseButton->setObjectName(QStringLiteral("browse_button"));
    m_BrowseButton->setText(QStringLiteral(" ... "));
    m_BrowseButton->setFixedWidth(20);
    top->addWidget(m_BrowseButton);
    top->addStretch();
    layout->addLayout(top);

    m_ListView = new CFragmentListView(this, "fragment_list");
    m_ListView->setHeaderLabels({tr("Group"), tr("Fragment"), tr("Description")});
    m_ListView->setFocusPolicy(Qt::StrongFocus);
    m_ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ListView->setRootIsDecorated(true);
    // Sorting would move rows away from the order of m_Records, on which the lookup by index and
    // TopGroupCount() rely.
    m_ListView->setSortingEnabled(false);
    m_ListView->setIndentation(30);
    m_ListView->setAllColumnsShowFocus(true);
    m_ListView->setDefaultRenameAction(TListView::Reject);
    m_ListView->setStyleSheet(QStringLiteral("QTreeView::item { padding: 2px; }"));
    m_ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = m_ListView->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Interactive);
    // As wide as the desktop, so that long descriptions are not cut to the window and the list
    // scrolls sideways instead. It holds because the last section is not stretched to the view.
    m_ListView->setColumnWidth(2, DesktopAvailableRect().width());
    layout->addWidget(m_ListView, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    auto* ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName(QStringLiteral("ok_button"));
    auto* help = new QPushButton(tr("&Help"), this);
    help->setObjectName(QStringLiteral("help_button"));
    // Both buttons get the larger of the two preferred widths, whatever the length of the
    // translated texts.
    const int width = qMax(ok->sizeHint().width(), help->sizeHint().width());
    ok->setMinimumWidth(width);
    help->setMinimumWidth(width);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    bottom->addLayout(buttons);
    bottom->addStretch();
    bottom->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    // activated() comes from a choice by the user and not from changes made in code, so filling
    // the box does not call LibsSlot().
    connect(m_LibraryBox, QOverload<int>::of(&QComboBox::activated), this, &CCustomFragmentDialog::LibsSlot);
    connect(m_BrowseButton, &QToolButton::clicked, this, &CCustomFragmentDialog::LibsBrowseSlot);
    connect(m_ListView, &TListView::DragRequestedSignal, this, &CCustomFragmentDialog::DragRequestedSlot);
    // The list reports the position in the coordinates of its viewport, so the item lookup uses it
    // directly and the viewport maps it to the screen. Column -1 stands for a click beside the
    // rows.
    connect(m_ListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        const QModelIndex index = m_ListView->indexAt(position);
        ContextMenuSlot(m_ListView->itemAt(position), m_ListView->viewport()->mapToGlobal(position),
                        index.isValid() ? index.column() : -1);
    });
    connect(m_ListView, &QTreeWidget::itemSelectionChanged, this, &CCustomFragmentDialog::SelectionSlot);
    connect(ok, &QPushButton::clicked, this, &CCustomFragmentDialog::OkaySlot);
    connect(help, &QPushButton::clicked, this, &CCustomFragmentDialog::HelpSlot);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CCustomFragmentDialog::LoadIconsSlot);
    BuildContextMenu();
}

// Gives layouts and the window system the remembered size, which the constructor has made known
// before the first call.
QSize CCustomFragmentDialog::sizeHint() const
{
    return QSize(s_Width, s_Height);
}

// QWidget::show() is not virtual, so a call through a QWidget pointer skips the placing and sizing
// done here.
void CCustomFragmentDialog::show()
{
    m_PinButton->setChecked(m_StaysUp);
    const QRect desktop = DesktopAvailableRect();
    // Only the top left corner has to lie on the desktop. For one that starts at 0 and is 1920
    // wide, right() is 1919, so a stored 1920 is off it and the window is put near the main window
    // instead.
    if (s_X >= desktop.left() && s_Y >= desktop.top() && s_X <= desktop.right() && s_Y <= desktop.bottom())
        move(s_X, s_Y);
    else
        PlaceWidgetNear(this, ExistingAppWindow(), 1 | 2 | 4 | 8, 0, true, false);
    resize(s_Width, s_Height);
    QWidget::show();
}

// x() and y() include the window frame, as move() expects, while width() and height() leave it
// out, as resize() expects; show() can therefore pass the values back unchanged.
void CCustomFragmentDialog::StoreWindowGeometry()
{
    s_X = x();
    s_Y = y();
    s_Width = width();
    s_Height = height();
}

// The geometry and the order files are written before DoneSignal(), so a receiver finds both up to
// date.
void CCustomFragmentDialog::closeEvent(QCloseEvent* event)
{
    StoreWindowGeometry();
    SyncOrderFiles(true);
    emit DoneSignal();
    QWidget::closeEvent(event);
}

// hide() sends no close event, so the steps of closeEvent() are repeated here.
void CCustomFragmentDialog::OkaySlot()
{
    StoreWindowGeometry();
    SyncOrderFiles(true);
    emit DoneSignal();
    hide();
}

// Writes the values last read or recorded, not the place of a window still open. Either all four
// are written or none, so the settings do not receive a place without its size.
void CCustomFragmentDialog::SaveCustomFragmentWindowGeometry()
{
    if (s_X < 0 || s_Y < 0 || s_Width < 1 || s_Height < 1)
        return;
    CAppRegistry* store = GlobalAppRegistry();
    store->WriteGroupString(CustomFragmentWindowGroup, QStringLiteral("X"), QString::number(s_X));
    store->WriteGroupString(CustomFragmentWindowGroup, QStringLiteral("Y"), QString::number(s_Y));
    store->WriteGroupString(CustomFragmentWindowGroup, QStringLiteral("Width"), QString::number(s_Width));
    store->WriteGroupString(CustomFragmentWindowGroup, QStringLiteral("Height"), QString::number(s_Height));
}

// Makes GeometryUnset() true again, so the next window made reads the settings afresh.
void CCustomFragmentDialog::ForgetWindowGeometry()
{
    s_X = s_Y = s_Width = s_Height = -1;
}

// Only records the state; show() puts it back on the button.
void CCustomFragmentDialog::AutoShowSlot(bool on)
{
    m_StaysUp = on;
}

void CCustomFragmentDialog::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/customfragments"), true, true);
}

// Also runs when the icon factory reports a new size, so the pin's icon is made again to match.
void CCustomFragmentDialog::LoadIconsSlot()
{
    m_PinButton->setIcon(GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse,
                                                          QStringLiteral("stickpinoff"),
                                                          QStringLiteral("stickpinon")));
    m_PinButton->hide();
    m_PinButton->show();
}

// The guard is set while SelectOnly() rebuilds the selection; without it listeners would hear of
// the steps in between, such as the moment when nothing is selected.
void CCustomFragmentDialog::SelectionSlot()
{
    if (!m_SelectionGuard)
        emit FragmentChangedSignal();
}

// ---- The current fragment

QStringList CCustomFragmentDialog::FragmentNames(bool withGroup) const
{
    QStringList names;
    names.reserve(m_Records.size());
    // Fragments of the top group are named plainly even with the group.
    const int topCount = TopGroupCount();
    for (int i = 0; i < m_Records.size(); ++i)
        names << m_Records.at(i).DisplayName(withGroup && i >= topCount);
    return names;
}

// The rows of the first group are records 0 to count - 1. With three of them, records 0 to 2 are
// named plainly and record 3 onward can carry its group. An empty list gives 0.
int CCustomFragmentDialog::TopGroupCount() const
{
    QTreeWidgetItem* top = m_ListView->topLevelItem(0);
    return top ? top->childCount() : 0;
}

// A negative index means that there is no current fragment, and the result is then a null string,
// as in the three getters below.
QString CCustomFragmentDialog::CurrentFragmentName(bool withGroup) const
{
    const int index = CurrentFragmentIndex();
    if (index < 0)
        return QString();
    const CFragmentData& record = m_Records.at(index);
    return record.DisplayName(withGroup && index >= TopGroupCount());
}

QString CCustomFragmentDialog::CurrentFragmentDescription() const
{
    const int index = CurrentFragmentIndex();
    return index < 0 ? QString() : m_Records.at(index).m_Description;
}

QString CCustomFragmentDialog::CurrentFragmentPath() const
{
    const int index = CurrentFragmentIndex();
    return index < 0 ? QString() : m_Records.at(index).m_Path;
}

QString CCustomFragmentDialog::CurrentFragmentLabel() const
{
    const int index = CurrentFragmentIndex();
    return index < 0 ? QString() : m_Records.at(index).m_Label;
}

// An index without a row changes nothing and emits nothing. Otherwise the selection is made
// silently, the fragment's file is read into the scratch molecule, and the signal goes out once at
// the end, when list and molecule agree.
void CCustomFragmentDialog::SelectFragment(int index)
{
    QTreeWidgetItem* row = FragmentRow(index);
    if (!row)
        return;
    SelectOnly(row, true);
    // Made at the first selection and then reused for each later fragment.
    if (!m_ScratchMolecule)
        m_ScratchMolecule = std::make_unique<CMolecule>();
    m_ScratchMolecule->ReadFragmentFile(0, m_Records.at(index).m_Path);
    emit FragmentChangedSignal();
}

// Leaves exactly this row selected and current; the row must not be null. With guard false,
// SelectionSlot() reports the change itself, unless a guard is already set.
void CCustomFragmentDialog::SelectOnly(QTreeWidgetItem* row, bool guard)
{
    const bool wasGuarded = m_SelectionGuard;
    if (guard)
        m_SelectionGuard = true;
    // In single selection mode the view holds at most one row, so nothing of an earlier multiple
    // selection remains; the extended mode set up in BuildWidgets() is restored afterwards.
    m_ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ListView->clearSelection();
    m_ListView->setCurrentItem(row);
    row->setSelected(true);
    m_ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Puts back the earlier value instead of false, so a caller that had already set the guard
    // keeps it.
    m_SelectionGuard = wasGuarded;
}
