/*
 * Puts a list of items, a target combo and, on request, a check box in one window, then holds the
 * caller until the user answers. The constructor builds the widgets through Build, and exec shows
 * the window and runs a local event loop. The Ok and Cancel slots, closeEvent and the hooks all
 * report through SetAnswer, which stores the answer and ends that loop. The list, combo and box
 * keep their state after the window hides, so the getters are meant to be read after exec returns
 * and before the window is deleted.
 */
#include "dialogs/common/selectfromlist.h"

#include "graphics/windows/viewctrl.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/widgetutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One hook for the whole process. The function-local static is built on first use, so a hook can
// be set from another file's static initialisation without depending on link order.
SelectFromListAnswerHook& AnswerHook()
{
    static SelectFromListAnswerHook hook;
    return hook;
}

// The position in this array is the value GetTargetIndex returns, and Build refers to rows 2 and 3
// by number, so a reordering must be carried through to both. The word replaces only %1: with
// "model", row 2 reads "Append all models to active molecule".
const char* const TargetItems[] = {
    "Separate new molecule group for each %1", "Single new molecule group for all %1s",
    "Append all %1s to active molecule",       "Add all %1s to active molecule group",
    "Single new molecule for all %1s",
};

} // namespace

void SetSelectFromListAnswerHook(SelectFromListAnswerHook hook)
{
    // Passing an empty function removes the hook, because exec tests it before calling.
    AnswerHook() = std::move(hook);
}

CSelectFromList::CSelectFromList(bool useListView, const QString& caption, const QString& prompt,
                                 const QStringList& items, const QString& itemWord, bool offerReadIntermediate,
                                 QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window),
      m_useListView(useListView)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setWindowIcon(AppIcon(3));
    // exec waits in an event loop of its own: only this window may take
    // input meanwhile, or the user could close or reload what the asking
    // reader or job is working on.
    setWindowModality(Qt::ApplicationModal);
    Build(prompt, items, itemWord, offerReadIntermediate);
}

CSelectFromList::~CSelectFromList()
{
    // Receivers learn of the end while the whole window still exists.
    emit destroyed(this);
    // The base class destructor emits destroyed again. With the connections cut here, receivers
    // get only the signal emitted above.
    disconnect(this, nullptr, nullptr, nullptr);
    // If the window is deleted while exec still waits, this ends the loop. Otherwise exec would go
    // on waiting for an answer that no button can give any more.
    if (m_wait)
        m_wait->exit();
}

void CSelectFromList::Build(const QString& prompt, const QStringList& items, const QString& itemWord,
                            bool offerReadIntermediate)
{
    // Keeps a second call from adding another layout and another set of widgets.
    if (m_built)
        return;
    m_built = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);
    layout->addWidget(new QLabel(prompt, this));

    if (m_useListView) {
        m_listView = new QTreeWidget(this);
        m_listView->setHeaderLabels({tr("#"), tr("Title")});
        m_listView->setFocusPolicy(Qt::StrongFocus);
        m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_listView->setRootIsDecorated(false);
        // Rows must stay in the order of items, since GetSelectedIndices returns row numbers that
        // the caller uses as positions in its own list.
        m_listView->setSortingEnabled(false);
        m_listView->setIndentation(30);
        m_listView->setAllColumnsShowFocus(true);
        for (int i = 0; i < items.size(); ++i)
            new QTreeWidgetItem(m_listView, {QString::number(i + 1), items.at(i)});
        // The first row starts out selected, so Ok without a click yields item 0. With no items
        // topLevelItem returns null and the selection stays empty.
        if (QTreeWidgetItem* first = m_listView->topLevelItem(0)) {
            first->setSelected(true);
            m_listView->setCurrentItem(first);
        }
        m_listView->header()->setSectionResizeMode(QHeaderView::Interactive);
        // Fits each column to its contents, then reads that width back and adds room: contents 30
        // pixels wide give 40 in the "#" column and 50 in the title column.
        for (int column = 0; column < 2; ++column) {
            m_listView->resizeColumnToContents(column);
            m_listView->setColumnWidth(column, m_listView->columnWidth(column) + (column == 0 ? 10 : 20));
        }
        layout->addWidget(m_listView);
    } else {
        m_listBox = new QListWidget(this);
        m_listBox->setObjectName(QStringLiteral("Select From List Box"));
        m_listBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_listBox->addItems(items);
        if (m_listBox->count() > 0) {
            m_listBox->item(0)->setSelected(true);
            // NoUpdate moves the keyboard position to row 0 without touching the selection made on
            // the line before.
            m_listBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        }
        layout->addWidget(m_listBox);
    }

    layout->addWidget(SunkenLine(this));

    auto* targetRow = new QHBoxLayout;
    targetRow->setSpacing(m_spacing);
    m_target = new TComboBox(this, "target");
    for (const char* item : TargetItems)
        m_target->insertItem(tr(item).arg(itemWord));
    auto* targetLabel = new QLabel(tr("&Target: "), this);
    targetLabel->setBuddy(m_target);
    targetRow->addWidget(targetLabel);
    targetRow->addWidget(m_target);
    targetRow->addStretch();
    layout->addLayout(targetRow);

    // Without the offer m_readIntermediate stays null, which the two accessors of the box check
    // for.
    if (offerReadIntermediate) {
        auto* boxRow = new QHBoxLayout;
        boxRow->setSpacing(m_spacing);
        m_readIntermediate = new QCheckBox(tr("Read Intermediate Geometries (Korvane Optimizations Only)"), this);
        boxRow->addWidget(m_readIntermediate);
        boxRow->addStretch();
        layout->addLayout(boxRow);
    }

    CViewCtrl* views = GlobalViewCtrl();
    CMolecule* active = views->ActiveMolecule();
    // Row 3 needs an active molecule. Row 2 changes that molecule itself, so it also requires that
    // no results are showing for it and that it is not being modified. The state is taken once, at
    // building time; the modal wait keeps the user from changing it through other windows.
    m_target->setSelectable(3, active != nullptr);
    m_target->setSelectable(2, active && !views->ResultsShowing(active) && !active->IsModifying());

    layout->addWidget(SunkenLine(this));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(m_spacing);
    actions->addStretch();
    auto* buttons = new RHEBox(this, 5);
    auto* okay = new QPushButton(tr("&Ok"), buttons);
    okay->setFocusPolicy(Qt::StrongFocus);
    auto* cancel = new QPushButton(tr("&Cancel"), buttons);
    cancel->setFocusPolicy(Qt::StrongFocus);
    actions->addWidget(buttons);
    actions->addStretch();
    actions->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom);
    layout->addLayout(actions);

    connect(okay, &QPushButton::clicked, this, &CSelectFromList::OkaySlot);
    connect(cancel, &QPushButton::clicked, this, &CSelectFromList::CancelSlot);
}

bool CSelectFromList::exec()
{
    // Clears the answer of an earlier call, so the same window can be asked again.
    m_answer = Waiting;
    // A wait cursor set by the caller must not stay over the question.
    QApplication::restoreOverrideCursor();
    // The window's own hook comes first and gets the window itself, so it can change the selection
    // and target before answering. Neither hook path shows the window or starts a loop.
    if (AnswerHook()) {
        SetAnswer(AnswerHook()(*this));
    } else if (HasModalAnswerHook()) {
        SetAnswer(Cancelled);
    } else {
        show();
        // The window is application modal, so input goes to it alone; the
        // loop keeps painting, timers and other windows' work going.
        QPointer<CSelectFromList> alive(this);
        // The loop lives on the stack of exec. m_wait lets SetAnswer and the destructor reach it.
        QEventLoop wait;
        m_wait = &wait;
        // An answer may already have come while the window was being shown. Ending a loop that has
        // not started has no effect, so entering it then would wait with nothing left to end it.
        if (m_answer == Waiting)
            wait.exec();
        // The window was deleted during the wait. No member may be touched from here on, so the
        // result is false without reading m_answer.
        if (!alive)
            return false;
        m_wait = nullptr;
    }
    return m_answer == Okay;
}

void CSelectFromList::SetAnswer(int answer)
{
    // Anything but Okay counts as Cancelled, so a hook that returns Waiting (0) or 7 still leaves
    // a final answer of 2.
    m_answer = answer == Okay ? Okay : Cancelled;
    if (m_wait)
        m_wait->exit();
}

// Walks the rows from top to bottom, so the texts come in list order and not in the order of
// clicking. In the tree the title is column 1; column 0 holds the running number.
QStringList CSelectFromList::GetSelectedTexts() const
{
    QStringList texts;
    if (m_listView) {
        for (int i = 0; i < m_listView->topLevelItemCount(); ++i)
            if (m_listView->topLevelItem(i)->isSelected())
                texts << m_listView->topLevelItem(i)->text(1);
    } else {
        for (int i = 0; i < m_listBox->count(); ++i)
            if (m_listBox->item(i)->isSelected())
                texts << m_listBox->item(i)->text();
    }
    return texts;
}

std::vector<int> CSelectFromList::GetSelectedIndices() const
{
    std::vector<int> indices;
    // Just one of the two lists exists, depending on the constructor's useListView; the other
    // pointer is null. Indices count from 0 while the "#" column counts from 1, so the row shown
    // as 3 gives index 2.
    const int count = m_listView ? m_listView->topLevelItemCount() : m_listBox->count();
    for (int i = 0; i < count; ++i) {
        const bool selected = m_listView ? m_listView->topLevelItem(i)->isSelected() : m_listBox->item(i)->isSelected();
        if (selected)
            indices.push_back(i);
    }
    return indices;
}

int CSelectFromList::GetTargetIndex() const
{
    return m_target->currentIndex();
}

void CSelectFromList::SetTargetIndex(int target)
{
    m_target->setCurrentItem(target);
}

// False as well when the box was not offered.
bool CSelectFromList::ReadIntermediateGeometries() const
{
    return m_readIntermediate && m_readIntermediate->isChecked();
}

void CSelectFromList::SetReadIntermediateGeometries(bool on)
{
    if (m_readIntermediate)
        m_readIntermediate->setChecked(on);
}

void CSelectFromList::show()
{
    QWidget::show();
}

// Hides the window instead of closing it: close would run closeEvent, which replaces Okay with
// Cancelled.
void CSelectFromList::OkaySlot()
{
    SetAnswer(Okay);
    hide();
}

void CSelectFromList::CancelSlot()
{
    SetAnswer(Cancelled);
    close();
}

// Reached from the title bar and also from CancelSlot through close. In the second case it stores
// the same answer again, which changes nothing.
void CSelectFromList::closeEvent(QCloseEvent* event)
{
    SetAnswer(Cancelled);
    QWidget::closeEvent(event);
}
