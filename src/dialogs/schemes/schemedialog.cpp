/*
 * Shows the stored schemes of one engine in an editable tree of groups and schemes; an engine kind
 * of 1 selects the Korvane columns and lists, any other the Orlex ones. ResetTree starts the tree
 * with group Main and its two fixed rows, and LoadSchemes adds the stored schemes below, tagging
 * each with its row in the scheme boxes. CurrentSchemeIndex and SetCurrentSchemeIndex use that tag
 * to translate between tree and box. ShowWithSetupData refreshes the fixed rows without reloading
 * the rest. The window's place passes through shared variables from one editor to the next and
 * through the registry between sessions.
 */
#include "dialogs/schemes/schemedialog.h"

#include "dialogs/schemes/scheme.h"
#include "dialogs/schemes/schemeitems.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/appicon.h"
#include "main/app/appregistry.h"
#include "main/window/appwindow.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/persistentdata.h"
#include "utils/math/arrayutil.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/listview.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace {

const char* const SchemeWindowGroup = "Schemes Window";
// Serves both as the smallest size the window can take and as its first size when none is stored.
const int SchemeWindowMinWidth = 600;
const int SchemeWindowMinHeight = 300;
// A row's place in the scheme boxes, which list the stored schemes in stored
// order: the tree groups them, so its own order can differ.
const int SchemeBoxRowRole = Qt::UserRole + 1;

// The place of the editor last closed, shared by the editors of both
// engines; -1 until known.
int s_schemeWindowX = -1;
int s_schemeWindowY = -1;
int s_schemeWindowWidth = -1;
int s_schemeWindowHeight = -1;

// The stored value as an integer no smaller than least; fallback when it is
// missing, no integer or smaller.
int SchemeWindowStoredInt(const char* key, int least, int fallback)
{
    QString text;
    if (!GlobalAppRegistry()->ReadGroupString(QLatin1String(SchemeWindowGroup), QLatin1String(key), text))
        return fallback;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // With a least value of 1, a stored width of "0" or "12.5" gives the fallback: the first is
    // too small, the second is no integer.
    return ok && value >= least ? value : fallback;
}

} // namespace

// The steps depend on each other: BuildLayout makes the tree, the default colours are read from it
// before ApplyStoredLook runs, and LoadSchemes fills it before the list signal is connected. Only
// the signal of the window's own engine is connected.
CSchemeDialog::CSchemeDialog(int engineKind, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_engineKind(engineKind)
{
    setObjectName(QLatin1String(name));
    const QRect area = DesktopAvailableRect();
    // All four values start at -1, so the first editor reads them from the registry. Later editors
    // take over the values in memory, unless the place lies left of or above the available area;
    // then all four are read again together.
    if (s_schemeWindowX < area.left() || s_schemeWindowY < area.top() || s_schemeWindowWidth < 1
        || s_schemeWindowHeight < 1) {
        s_schemeWindowX = SchemeWindowStoredInt("X", area.left(), area.left());
        s_schemeWindowY = SchemeWindowStoredInt("Y", area.top(), area.top());
        s_schemeWindowWidth = SchemeWindowStoredInt("Width", 1, SchemeWindowMinWidth);
        s_schemeWindowHeight = SchemeWindowStoredInt("Height", 1, SchemeWindowMinHeight);
    }
    setMinimumSize(SchemeWindowMinWidth, SchemeWindowMinHeight);
    setWindowIcon(QIcon(AppIcon(3)));
    BuildLayout();
    m_defaultBaseColor = m_tree->palette().color(QPalette::Active, QPalette::Base);
    m_defaultTextColor = m_tree->palette().color(QPalette::Active, QPalette::Text);
    ApplyStoredLook();
    LoadSchemes();
    // The tree's positions are the scheme boxes' only while it shows the
    // stored lists; a shown tree keeps the user's edits.
    if (m_engineKind == 1)
        connect(GlobalPersistentData(), &CPersistentData::DuvarSchemesChanged, this,
                &CSchemeDialog::StoredSchemesChangedSlot);
    else
        connect(GlobalPersistentData(), &CPersistentData::OrlexSchemesChanged, this,
                &CSchemeDialog::StoredSchemesChangedSlot);
}

CSchemeDialog::~CSchemeDialog()
{
    // The tree clears itself when the widget part goes, after this part:
    // its selection signal must not reach this window any more.
    disconnect(m_tree, nullptr, this, nullptr);
}

// The header labels have to be set before ResetTree runs, because CreateSchemeItem uses the column
// count to find the last column, which holds the last use: column 6 for kind 1, column 4
// otherwise.
void CSchemeDialog::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* top = new QHBoxLayout;
    m_tree = new TListView(this, "scheme_tree");
    if (m_engineKind == 1)
        m_tree->setHeaderLabels({ QStringLiteral("Group"), QStringLiteral("Name"), QStringLiteral("Keywords"),
                                  QStringLiteral("Link0"), QStringLiteral("Title"),
                                  QStringLiteral("Additional Input"), QStringLiteral("Last Used") });
    else
        m_tree->setHeaderLabels({ QStringLiteral("Group"), QStringLiteral("Name"), QStringLiteral("Keywords"),
                                  QStringLiteral("Title"), QStringLiteral("Last Used") });
    m_tree->setFocusPolicy(Qt::StrongFocus);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setRootIsDecorated(true);
    // Row order carries meaning here: new rows are added after LastGroup or LastScheme, and rows
    // without a stored box row are numbered by their position. Sorting would upset both.
    m_tree->setSortingEnabled(false);
    m_tree->setIndentation(30);
    m_tree->setAllColumnsShowFocus(true);
    // A rename editor that loses the focus keeps its text.
    m_tree->setDefaultRenameAction(TListView::Accept);
    m_tree->setStyleSheet(QStringLiteral("QTreeView::item { padding: 2px; }"));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = m_tree->header();
    // The last section must not stretch, or the width set for it below would not hold.
    header->setStretchLastSection(false);
    for (int column = 0; column < m_tree->columnCount(); ++column)
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    const int lastColumn = m_tree->columnCount() - 1;
    // Columns 0 and 1 are left out because LoadSchemes fits them to their contents. Column 5 of
    // kind 1, the additional input, gets 100 pixels and the other text columns 300.
    for (int column = 2; column < lastColumn; ++column)
        m_tree->setColumnWidth(column, m_engineKind == 1 && column == 5 ? 100 : 300);
    m_tree->setColumnWidth(lastColumn, DesktopAvailableRect().width());
    top->addWidget(m_tree);
    layout->addLayout(top, 1);

    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // The position is in viewport coordinates, which indexAt and itemAt expect, and it is
        // mapped from the viewport for the same reason. A click beside the rows gives a null item
        // and column -1.
        const QModelIndex index = m_tree->indexAt(position);
        ContextMenuSlot(m_tree->itemAt(position), m_tree->viewport()->mapToGlobal(position),
                        index.isValid() ? index.column() : -1);
    });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CSchemeDialog::SelectionSlot);
    connect(m_tree, &TListView::DragRequestedSignal, this, &CSchemeDialog::DragRequestedSlot);
    ResetTree();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* buttons = new RHEBox(this, 5);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), buttons);
    ok->setObjectName(QStringLiteral("ok_button"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), buttons);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    auto* help = new QPushButton(QStringLiteral("&Help"), buttons);
    help->setObjectName(QStringLiteral("help_button"));
    bottom->addWidget(buttons);
    bottom->addStretch(1);
    bottom->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &CSchemeDialog::OkaySlot);
    connect(cancel, &QPushButton::clicked, this, &CSchemeDialog::CancelSlot);
    connect(help, &QPushButton::clicked, this, &CSchemeDialog::HelpSlot);
    BuildContextMenu();
}

// ---- the tree ----

CListViewSchemeGroupItem* CSchemeDialog::FirstGroup() const
{
    // The cast relies on the top level holding group rows only, so scheme rows have to be created
    // under a group.
    return m_tree->topLevelItemCount() ? static_cast<CListViewSchemeGroupItem*>(m_tree->topLevelItem(0)) : nullptr;
}

CListViewSchemeGroupItem* CSchemeDialog::LastGroup() const
{
    const int count = m_tree->topLevelItemCount();
    return count ? static_cast<CListViewSchemeGroupItem*>(m_tree->topLevelItem(count - 1)) : nullptr;
}

// Compares the group column exactly, case included, and returns the first match from the top, or
// null.
CListViewSchemeGroupItem* CSchemeDialog::FindGroup(const QString& name) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->text(0) == name)
            return static_cast<CListViewSchemeGroupItem*>(m_tree->topLevelItem(i));
    return nullptr;
}

CListViewSchemeItem* CSchemeDialog::FirstScheme(QTreeWidgetItem* group) const
{
    if (group)
        return group->childCount() ? static_cast<CListViewSchemeItem*>(group->child(0)) : nullptr;
    // Without a group the method calls itself for each group in turn. An empty group gives null
    // and the search moves on, so the result is null only when no group holds a scheme.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (CListViewSchemeItem* first = FirstScheme(m_tree->topLevelItem(i)))
            return first;
    return nullptr;
}

CListViewSchemeItem* CSchemeDialog::LastScheme(QTreeWidgetItem* group) const
{
    if (group) {
        const int count = group->childCount();
        return count ? static_cast<CListViewSchemeItem*>(group->child(count - 1)) : nullptr;
    }
    for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i)
        if (CListViewSchemeItem* last = LastScheme(m_tree->topLevelItem(i)))
            return last;
    return nullptr;
}

// Searches from the bottom up, inside one group or, with null, through all of them. A selected
// group row does not count; only its children are looked at.
CListViewSchemeItem* CSchemeDialog::LastSelectedScheme(QTreeWidgetItem* group) const
{
    if (group) {
        for (int i = group->childCount() - 1; i >= 0; --i)
            if (group->child(i)->isSelected())
                return static_cast<CListViewSchemeItem*>(group->child(i));
        return nullptr;
    }
    for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i)
        if (CListViewSchemeItem* last = LastSelectedScheme(m_tree->topLevelItem(i)))
            return last;
    return nullptr;
}

// Compares column 1, the scheme name without its group. The same name can stand in several groups,
// so without a group the topmost match is returned; pass the group when it matters. The fixed rows
// are found by their names as well.
CListViewSchemeItem* CSchemeDialog::FindScheme(const QString& name, QTreeWidgetItem* group) const
{
    if (group) {
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->text(1) == name)
                return static_cast<CListViewSchemeItem*>(group->child(i));
        return nullptr;
    }
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (CListViewSchemeItem* found = FindScheme(name, m_tree->topLevelItem(i)))
            return found;
    return nullptr;
}

int CSchemeDialog::SelectedSchemeCount(QTreeWidgetItem* group) const
{
    int count = 0;
    if (group) {
        for (int i = 0; i < group->childCount(); ++i)
            count += group->child(i)->isSelected() ? 1 : 0;
        return count;
    }
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        count += SelectedSchemeCount(m_tree->topLevelItem(i));
    return count;
}

int CSchemeDialog::SelectedItemCount() const
{
    int count = 0;
    CountItems(nullptr, nullptr, nullptr, nullptr, nullptr, &count);
    return count;
}

int CSchemeDialog::SelectedNonEmptyGroupCount() const
{
    // An empty group is passed over even when it is selected, since it has no schemes to act on.
    int count = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = m_tree->topLevelItem(i);
        count += group->isSelected() && group->childCount() ? 1 : 0;
    }
    return count;
}

// Walks the tree once and fills just the counters asked for, so every pointer may be null. Two
// groups, one with three schemes and one empty, give 2 groups, 3 schemes and 5 items.
void CSchemeDialog::CountItems(int* groups, int* schemes, int* items, int* selectedGroups, int* selectedSchemes,
                               int* selectedItems) const
{
    // The slots are groups, schemes, selected groups and selected schemes, in this order.
    int counts[4] = { 0, 0, 0, 0 };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = m_tree->topLevelItem(i);
        ++counts[0];
        counts[2] += group->isSelected() ? 1 : 0;
        counts[1] += group->childCount();
        for (int j = 0; j < group->childCount(); ++j)
            counts[3] += group->child(j)->isSelected() ? 1 : 0;
    }
    if (groups)
        *groups = counts[0];
    if (schemes)
        *schemes = counts[1];
    if (items)
        *items = counts[0] + counts[1];
    if (selectedGroups)
        *selectedGroups = counts[2];
    if (selectedSchemes)
        *selectedSchemes = counts[3];
    if (selectedItems)
        *selectedItems = counts[2] + counts[3];
}

CListViewSchemeGroupItem* CSchemeDialog::CreateGroupItem(QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                                         const QString& name)
{
    auto* row = parent ? new CListViewSchemeGroupItem(parent, after, name)
                       : new CListViewSchemeGroupItem(m_tree, after, name);
    row->setRenameEnabled(0, true);
    row->setFlags(row->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    row->m_paintFocus = false;
    row->setExpanded(true);
    // Each row reports its own renames and drops, so a row made without this method would leave
    // the window unaware of them.
    connect(row, &TListItemBase::RenamedSignal, this, &CSchemeDialog::SchemeGroupRenamedSlot);
    connect(row, &TListItemBase::DropRequestedSignal, this, &CSchemeDialog::DropRequestedSlot);
    return row;
}

// Builds a row with the columns of the window's engine. For kinds other than 1 the Link 0 text and
// the additional input are ignored, as the tree has no columns for them.
CListViewSchemeItem* CSchemeDialog::CreateSchemeItem(QTreeWidgetItem* group, QTreeWidgetItem* after,
                                                     const QString& groupText, const QString& name,
                                                     const QString& keywords, const QString& link0,
                                                     const QString& title, const QString& additionalInput,
                                                     const QString& lastUsed)
{
    // Only the additional input column is set to show several lines, so the line breaks of the
    // Link 0 text are turned into blanks first.
    const QString oneLine = Link0OneLine(link0);
    CListViewSchemeItem* row = nullptr;
    if (m_engineKind == 1)
        row = group ? new CListViewSchemeItem(group, after, groupText, name, keywords, oneLine, title,
                                              additionalInput, lastUsed)
                    : new CListViewSchemeItem(m_tree, after, groupText, name, keywords, oneLine, title,
                                              additionalInput, lastUsed);
    else
        row = group ? new CListViewSchemeItem(group, after, groupText, name, keywords, title, lastUsed)
                    : new CListViewSchemeItem(m_tree, after, groupText, name, keywords, title, lastUsed);
    // Every text but the last use can be edited; a grid frames them all.
    const int lastColumn = m_tree->columnCount() - 1;
    // Stops before the last column: 1 to 5 can be edited for kind 1 and 1 to 3 otherwise. Column 0
    // is left out as well, because it belongs to the group rows.
    for (int column = 1; column < lastColumn; ++column)
        row->setRenameEnabled(column, true);
    for (int column = 1; column <= lastColumn; ++column)
        row->SetColumnGrid(column, true);
    if (m_engineKind == 1)
        row->SetColumnMultiLine(5, true);
    row->setFlags(row->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    row->m_schemeKind = m_engineKind;
    row->m_paintFocus = false;
    connect(row, &TListItemBase::RenamedSignal, this, &CSchemeDialog::SchemeRenamedSlot);
    connect(row, &TListItemBase::DropRequestedSignal, this, &CSchemeDialog::DropRequestedSlot);
    return row;
}

// Fills only the pointers that are still null, so setup data handed to ShowWithSetupData takes
// precedence over the active molecule's. Without a view or an active molecule nothing changes.
void CSchemeDialog::TakeActiveMoleculeSetup()
{
    CViewCtrl* views = ExistingViewCtrl();
    CMolecule* molecule = views ? views->ActiveMolecule() : nullptr;
    if (!molecule)
        return;
    if (!m_orlexData)
        m_orlexData = molecule->GetOrlexDialogData();
    if (!m_korvaneData)
        m_korvaneData = molecule->GetDuvarDialogData();
}

// Leaves the texts untouched when the engine has no setup data. Callers pass in empty strings, so
// the unnamed row then shows blanks.
void CSchemeDialog::UnnamedSchemeTexts(QString& keywords, QString& link0, QString& title, QString& additionalInput)
{
    if (m_engineKind != 1) {
        if (m_orlexData)
            m_orlexData->RouteAndTitle(keywords, title);
        return;
    }
    if (!m_korvaneData)
        return;
    CLink0Data link0Data;
    m_korvaneData->RouteAndTitle(keywords, link0Data, title, additionalInput);
    link0 = link0Data.Link0String(true, false);
}

void CSchemeDialog::DefaultSchemeTexts(QString& keywords, QString& link0, QString& title,
                                       QString& additionalInput) const
{
    if (m_engineKind != 1) {
        COrlexDialogData::DefaultScheme(keywords, title);
        return;
    }
    CLink0Data link0Data;
    CDuvarDialogData::GetDefaultSections(keywords, link0Data, title, additionalInput);
    link0 = link0Data.Link0String(true, false);
}

// Leaves the tree with group Main and the two fixed rows alone, and needs the columns to be in
// place. Stored schemes are gone afterwards until LoadSchemes adds them again.
void CSchemeDialog::ResetTree()
{
    // Both pointers are dropped before clear() deletes the rows they point to, so code that tests
    // them in the meantime finds null and not a deleted row.
    m_unnamedItem = nullptr;
    m_defaultItem = nullptr;
    m_tree->clear();
    m_mainGroup = CreateGroupItem(nullptr, nullptr, QStringLiteral("Main"));
    // The name must stay "Main": LoadSchemes sorts schemes without a group under it, and
    // CScheme::DisplayNameOf strips exactly this prefix.
    m_mainGroup->setRenameEnabled(0, false);
    TakeActiveMoleculeSetup();

    QString keywords;
    QString link0;
    QString title;
    QString additionalInput;
    UnnamedSchemeTexts(keywords, link0, title, additionalInput);
    m_unnamedItem = CreateSchemeItem(m_mainGroup, nullptr, QString(), QStringLiteral("(Unnamed Scheme)"), keywords,
                                     link0, title, additionalInput, QString());
    // The strings are used a second time, so they are emptied to keep texts of the unnamed scheme
    // out of the default row.
    keywords.clear();
    link0.clear();
    title.clear();
    additionalInput.clear();
    DefaultSchemeTexts(keywords, link0, title, additionalInput);
    m_defaultItem = CreateSchemeItem(m_mainGroup, m_unnamedItem, QString(), QStringLiteral("(Default Scheme)"),
                                     keywords, link0, title, additionalInput, QString());
    // These are the ids the scheme boxes give to the same two entries, which is why the stored
    // schemes start at 2.
    m_unnamedItem->setData(0, SchemeBoxRowRole, 0);
    m_defaultItem->setData(0, SchemeBoxRowRole, 1);
    // Neither row may be dragged out of its place at the top of Main, but both still accept drops.
    for (CListViewSchemeItem* fixed : { m_unnamedItem, m_defaultItem })
        fixed->setFlags((fixed->flags() & ~Qt::ItemIsDragEnabled) | Qt::ItemIsDropEnabled);
    for (int column = 0; column < m_tree->columnCount(); ++column)
        m_defaultItem->setRenameEnabled(column, false);
}

// Rebuilds the tree from the stored lists, so edits in the tree that have not been stored are
// lost.
void CSchemeDialog::Reload()
{
    LoadSchemes();
}

void CSchemeDialog::LoadSchemes()
{
    CPersistentData* lists = GlobalPersistentData();
    const bool korvane = m_engineKind == 1;
    // The lists run in parallel, entry i of each describing the same scheme. The names set the
    // count; the others are read with value(i), which gives an empty text where a list is shorter
    // or, as for the Orlex Link 0 texts, empty.
    const QStringList names = korvane ? lists->GetDuvarSchemeNames(false) : lists->GetOrlexSchemeNames(false);
    const QStringList keywords = korvane ? lists->GetDuvarSchemeRoutes(false) : lists->GetOrlexSchemeKeywords(false);
    const QStringList link0s = korvane ? lists->GetDuvarSchemeLink0s(false) : QStringList();
    const QStringList titles = korvane ? lists->GetDuvarSchemeTitles(false) : lists->GetOrlexSchemeTitles(false);
    const QStringList addInputs = korvane ? lists->GetDuvarSchemeAddInputs(false) : QStringList();
    const QStringList lastUsed = korvane ? lists->GetDuvarSchemeLastUsed(false)
                                         : lists->GetOrlexSchemeLastUsed(false);

    QStringList groups;
    QStringList schemeNames;
    for (const QString& name : names) {
        // "Solvent_/_Opt" gives group "Solvent" and name "Opt". A name with no separator, such as
        // "Opt", is a single piece and goes to group Main.
        const QStringList pieces = name.split(QStringLiteral("_/_"), Qt::SkipEmptyParts);
        groups << (pieces.size() > 1 ? pieces.at(0) : QStringLiteral("Main"));
        schemeNames << (pieces.size() > 1 ? pieces.at(1) : pieces.value(0));
    }

    ResetTree();
    // The groups come from all stored names, placeholders included, so a group that holds nothing
    // but "(Empty)" still gets its row. Main is skipped below because ResetTree has already made
    // it.
    QStringList uniqueGroups = groups;
    MakeUniqueStringList(uniqueGroups);
    for (const QString& group : uniqueGroups)
        if (group != QLatin1String("Main"))
            CreateGroupItem(nullptr, LastGroup(), group);

    // Counts in stored order while the tree is grouped. With "Solvent_/_Opt", "Solvent_/_(Empty)"
    // and "Main_/_Freq" stored, Opt gets 2, the placeholder uses up no number and Freq gets 3,
    // although Freq stands above Opt in the tree.
    int boxRow = 2;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = schemeNames.at(i);
        // The boxes list every stored scheme that has a display name.
        const int row = boxRow;
        if (!CScheme::DisplayNameOf(names.at(i)).isEmpty())
            ++boxRow;
        // The placeholder only keeps its group; the fixed rows are never
        // stored.
        if (name == QLatin1String("(Empty)") || name.endsWith(QLatin1String("(Unnamed Scheme)"), Qt::CaseInsensitive)
            || name.endsWith(QLatin1String("(Default Scheme)"), Qt::CaseInsensitive))
            continue;
        // Found for every entry, since a row was made above for each group name in the list.
        CListViewSchemeGroupItem* group = FindGroup(groups.at(i));
        CListViewSchemeItem* item = CreateSchemeItem(group, LastScheme(group), QString(), name, keywords.value(i),
                                                     link0s.value(i), titles.value(i), addInputs.value(i),
                                                     lastUsed.value(i));
        item->setData(0, SchemeBoxRowRole, row);
    }

    m_tree->resizeColumnToContents(0);
    m_tree->setColumnWidth(0, m_tree->columnWidth(0) + 5);
    m_tree->resizeColumnToContents(1);
    m_tree->setColumnWidth(1, m_tree->columnWidth(1) + 15);
    m_tree->clearSelection();
    // NoUpdate moves the current row without touching the selection, which the next call then sets
    // explicitly.
    m_tree->setCurrentItem(m_defaultItem, 0, QItemSelectionModel::NoUpdate);
    m_defaultItem->setSelected(true);
}

// Writes only the setup texts and leaves the name and the last use alone. The title is in column 4
// for kind 1, where Link 0 takes column 3, and in column 3 otherwise.
void CSchemeDialog::SetFixedRowTexts(CListViewSchemeItem* row, const QString& keywords, const QString& link0,
                                     const QString& title, const QString& additionalInput)
{
    row->setText(2, keywords);
    if (m_engineKind == 1) {
        row->setText(3, Link0OneLine(link0));
        row->setText(4, title);
        row->setText(5, additionalInput);
    } else {
        row->setText(3, title);
    }
}

// Reads the defaults again, so a window that is shown a second time has the present ones in its
// default row.
void CSchemeDialog::UpdateDefaultSchemeItem()
{
    if (!m_defaultItem)
        return;
    QString keywords;
    QString link0;
    QString title;
    QString additionalInput;
    DefaultSchemeTexts(keywords, link0, title, additionalInput);
    SetFixedRowTexts(m_defaultItem, keywords, link0, title, additionalInput);
}

// ---- showing ----

QSize CSchemeDialog::sizeHint() const
{
    return QSize(s_schemeWindowWidth, s_schemeWindowHeight);
}

CDuvarDialogData* CSchemeDialog::RequestedKorvaneData() const
{
    return m_korvaneData.data();
}

// QWidget::show is not virtual, so this version runs only when called through a CSchemeDialog.
void CSchemeDialog::show()
{
    ShowWithSetupData(nullptr, nullptr);
}

void CSchemeDialog::ShowWithSetupData(COrlexDialogData* orlexData, CDuvarDialogData* korvaneData)
{
    ++m_showRequests;
    const QRect area = DesktopAvailableRect();
    // A remembered corner outside the available desktop area could leave the window out of reach,
    // so it is then placed by the main window instead.
    if (s_schemeWindowX < area.left() || s_schemeWindowY < area.top() || s_schemeWindowX >= area.right()
        || s_schemeWindowY >= area.bottom())
        PlaceWidgetNear(this, GlobalAppWindow(), 1 | 2 | 4 | 8, 2, true, false);
    else
        move(s_schemeWindowX, s_schemeWindowY);
    resize(s_schemeWindowWidth, s_schemeWindowHeight);

    // Data from an earlier showing is replaced even by null; the active molecule's setup then
    // fills the gap.
    m_orlexData = orlexData;
    m_korvaneData = korvaneData;
    m_closeMode = 2;
    TakeActiveMoleculeSetup();
    // Without setup data for the window's engine the unnamed row keeps the texts it had.
    if (m_unnamedItem && (m_engineKind == 1 ? bool(m_korvaneData) : bool(m_orlexData))) {
        QString keywords;
        QString link0;
        QString title;
        QString additionalInput;
        UnnamedSchemeTexts(keywords, link0, title, additionalInput);
        SetFixedRowTexts(m_unnamedItem, keywords, link0, title, additionalInput);
    }
    UpdateDefaultSchemeItem();
    // The qualified name is needed: a plain show() would call this class's own version, which
    // comes back here without end.
    QWidget::show();
}

// ---- the scheme index ----

namespace {

// The scheme's row in the scheme boxes; a row of the tree that no stored list
// gave keeps its place in the tree.
int SchemeDialogBoxRow(const QTreeWidgetItem* row, int position)
{
    const QVariant stored = row->data(0, SchemeBoxRowRole);
    return stored.isValid() ? stored.toInt() : position;
}

} // namespace

// Gives the box row of the topmost selected scheme. A selected group stands for its first scheme,
// but only while no scheme at all is selected; an empty one is passed over. The result is -1 when
// nothing fits.
int CSchemeDialog::CurrentSchemeIndex() const
{
    const int selectedSchemes = SelectedSchemeCount(nullptr);
    // Counts scheme rows through all groups, not within one: after a Main group of three rows, the
    // second scheme of the next group has position 4.
    int position = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = m_tree->topLevelItem(i);
        if (group->isSelected() && selectedSchemes == 0 && group->childCount())
            return SchemeDialogBoxRow(group->child(0), position);
        for (int j = 0; j < group->childCount(); ++j, ++position)
            if (group->child(j)->isSelected())
                return SchemeDialogBoxRow(group->child(j), position);
    }
    return -1;
}

// Renumbers the rows from top to bottom, replacing the numbers from LoadSchemes. The result agrees
// with the scheme boxes only when the stored lists are in the order of the tree, with the fixed
// rows first as 0 and 1.
void CSchemeDialog::NumberStoredRows()
{
    int position = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_tree->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j, ++position)
            group->child(j)->setData(0, SchemeBoxRowRole, position);
    }
}

void CSchemeDialog::SetCurrentSchemeIndex(int index)
{
    // A negative index, meaning no scheme, is treated as the unnamed scheme.
    index = qMax(index, 0);
    if (m_unnamedItem) {
        const bool offered = index == 0;
        // Deselected first: a row that cannot be selected keeps its mark.
        if (!offered)
            m_unnamedItem->setSelected(false);
        // Has to happen before the search below, because with index 0 that search selects this
        // very row. For any other index the row is hidden and cannot be chosen.
        if (offered)
            m_unnamedItem->setFlags(m_unnamedItem->flags() | Qt::ItemIsSelectable);
        else
            m_unnamedItem->setFlags(m_unnamedItem->flags() & ~Qt::ItemIsSelectable);
        m_unnamedItem->setHidden(!offered);
    }
    // Goes by the stored box row, not the place in the tree. When no row carries the index, the
    // loop ends without selecting anything.
    int position = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_tree->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j, ++position) {
            QTreeWidgetItem* row = group->child(j);
            if (SchemeDialogBoxRow(row, position) != index)
                continue;
            m_tree->clearSelection();
            m_tree->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            row->setSelected(true);
            m_tree->scrollToItem(row);
            return;
        }
    }
}

QString CSchemeDialog::Link0OneLine(QString link0)
{
    // The pair has to go first, so that "a\r\nb" becomes "a b" with one blank; replacing the
    // single characters first would leave two.
    link0.replace(QLatin1String("\r\n"), QLatin1String(" "));
    link0.replace(QLatin1Char('\n'), QLatin1Char(' '));
    link0.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return link0;
}

// ---- closing ----

void CSchemeDialog::closeEvent(QCloseEvent* event)
{
    // The place is recorded before CloseAllowed is asked, so it is kept even when the window then
    // stays open.
    s_schemeWindowX = x();
    s_schemeWindowY = y();
    s_schemeWindowWidth = width();
    s_schemeWindowHeight = height();
    if (CloseAllowed())
        QWidget::closeEvent(event);
    else
        event->ignore();
}

// Writes the shared place under the keys that the constructor reads back. While a value is still
// at its starting -1 nothing is written, and what the registry holds stays as it is.
void CSchemeDialog::SaveGeometry()
{
    if (s_schemeWindowX < 0 || s_schemeWindowY < 0 || s_schemeWindowWidth < 1 || s_schemeWindowHeight < 1)
        return;
    CAppRegistry* store = GlobalAppRegistry();
    const QString group = QLatin1String(SchemeWindowGroup);
    store->WriteGroupString(group, QStringLiteral("X"), QString::number(s_schemeWindowX));
    store->WriteGroupString(group, QStringLiteral("Y"), QString::number(s_schemeWindowY));
    store->WriteGroupString(group, QStringLiteral("Width"), QString::number(s_schemeWindowWidth));
    store->WriteGroupString(group, QStringLiteral("Height"), QString::number(s_schemeWindowHeight));
}
