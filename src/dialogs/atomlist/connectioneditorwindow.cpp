// The connection editor's widgets, caption, showing, closing and help.

#include "dialogs/atomlist/connectioneditor.h"

#include "dialogs/common/helpdialog.h"
#include "main/groups/molgroup.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Builds the editor's widgets when they are first needed and handles showing, closing, Escape and
// help. BuildWidgets is reached from setVisible or from the binding code, whichever comes first,
// and does its work once. Showing the editor sets m_Active; closeEvent and reject both go through
// CancelSlot, which does nothing once that flag is cleared, so closing after OK does not undo the
// accepted changes. Button and menu signals lead to the slots that bind, match and edit the group.
QStatusBar* MessageLine(QWidget* parent, const char* name)
{
    auto* line = new QStatusBar(parent);
    line->setObjectName(QLatin1String(name));
    line->setSizeGripEnabled(false);
    return line;
}

} // namespace

// The text is put directly before the fixed title, so the caller supplies any separator: "A: "
// gives "A: Connection Editor".
void CConnectionEditor::setCaption(const QString& text)
{
    setWindowTitle(text + tr("Connection Editor"));
}

void CConnectionEditor::BuildWidgets()
{
    if (m_Built)
        return;
    // Set before any widget is made, so a nested call returns at once instead of building a second
    // set.
    m_Built = true;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    mainLayout->setSpacing(m_Spacing);

    auto* toolRow = new QHBoxLayout;
    toolRow->setSpacing(m_Spacing);
    mainLayout->addLayout(toolRow);

    auto* connectionTools = new QGroupBox(tr("Connection Tools"), this);
    connectionTools->setObjectName(QStringLiteral("connection_tools"));
    auto* connectionLayout = new QVBoxLayout(connectionTools);
    connectionLayout->setSpacing(m_Spacing);
    auto* selectorRow = new QHBoxLayout;
    selectorRow->setSpacing(m_Spacing);
    connectionLayout->addLayout(selectorRow);
    selectorRow->addWidget(new QLabel(tr("Reference atom "), connectionTools));
    m_AtomSelector = new QSpinBox(connectionTools);
    m_AtomSelector->setObjectName(QStringLiteral("atom_selector"));
    // The minimum 0 stands for no reference atom and is displayed as "None" through the special
    // value text. With wrapping on, a step up from the last atom returns to "None", and a step
    // down from "None" reaches the last atom.
    m_AtomSelector->setRange(0, m_AtomCount);
    m_AtomSelector->setSingleStep(1);
    m_AtomSelector->setWrapping(true);
    m_AtomSelector->setSpecialValueText(tr("None"));
    m_AtomSelector->setFocusPolicy(Qt::StrongFocus);
    selectorRow->addWidget(m_AtomSelector);
    // The text is a placeholder until UpdateSlot writes the real atom count.
    m_AtomCountLabel = new QLabel(tr(" of XXX"), connectionTools);
    m_AtomCountLabel->setObjectName(QStringLiteral("atom_count"));
    selectorRow->addWidget(m_AtomCountLabel);
    m_AutoFixButton = new QPushButton(tr("Enable Autofixing"), connectionTools);
    m_AutoFixButton->setObjectName(QStringLiteral("auto_fix"));
    m_AutoFixButton->setCheckable(true);
    m_AutoFixButton->setChecked(false);
    connectionLayout->addWidget(m_AutoFixButton, 0, Qt::AlignHCenter);
    toolRow->addWidget(connectionTools);

    auto* zmatTools = new QGroupBox(tr("Z-Matrix Tools"), this);
    zmatTools->setObjectName(QStringLiteral("zmat_tools"));
    auto* zmatLayout = new QVBoxLayout(zmatTools);
    zmatLayout->setSpacing(m_Spacing);
    m_ZMatButton = NamedButton(tr("ZMat Tools..."), zmatTools, "zmat_button");
    m_ZMatMenu = new QMenu(m_ZMatButton);
    m_ZMatMenu->setObjectName(QStringLiteral("zmat_menu"));
    const struct
    {
        const char* text;
        int id;
    } items[] = {{"Sort &H", 1}, {"&Reorder", 2}, {"&Reconnect", 3}, {"Opt &All", 4}, {"Opt &None", 5}};
    for (const auto& item : items) {
        QAction* action = m_ZMatMenu->addAction(tr(item.text));
        // The id travels with the action and comes back in the triggered handler, so entries can
        // be moved or translated without changing what they run.
        action->setData(item.id);
    }
    m_ZMatButton->setMenu(m_ZMatMenu);
    zmatLayout->addWidget(m_ZMatButton);
    m_GroupFlag = new QCheckBox(tr("Apply to Molecule Group"), zmatTools);
    m_GroupFlag->setObjectName(QStringLiteral("group_flag"));
    // Checked at the start, so the Z-matrix tools act on the whole group until the user clears it.
    m_GroupFlag->setChecked(true);
    zmatLayout->addWidget(m_GroupFlag);
    toolRow->addWidget(zmatTools);

    m_GroupMessageLine = MessageLine(this, "group_msg");
    mainLayout->addWidget(m_GroupMessageLine);
    m_StatusLine = MessageLine(this, "status_bar");
    mainLayout->addWidget(m_StatusLine);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    mainLayout->addWidget(line);

    auto* box = new RHEBox(this, m_Spacing, "hequal_boxlayout");
    QPushButton* okay = NamedButton(tr("&Ok"), box, "okay_button");
    QPushButton* cancel = NamedButton(tr("&Cancel"), box, "cancel_button");
    QPushButton* help = NamedButton(tr("&Help"), box, "help_button");
    // Enter presses OK unless another auto-default button has the focus.
    okay->setDefault(true);
    mainLayout->addWidget(box, 0, Qt::AlignHCenter);

    // Messages shown before the widgets existed go to their lines now.
    CConnectionEditor::SetGroupMessage(m_GroupMessage, m_GroupMessageBold);
    CConnectionEditor::SetStatusMessage(m_StatusMessage, m_StatusBold, 0);

    // The signals are connected last, so the ranges and initial values set above cannot call slots
    // on a half-built editor. QOverload picks the int form where a name has several.
    connect(m_AtomSelector, QOverload<int>::of(&QSpinBox::valueChanged), this,
            QOverload<int>::of(&CConnectionEditor::SetRefAtomSlot));
    connect(m_AutoFixButton, &QPushButton::toggled, this, &CConnectionEditor::SetAutoFix);
    connect(m_ZMatMenu, &QMenu::triggered, this, [this](QAction* action) { ZMatActionSlot(action->data().toInt()); });
    connect(okay, &QPushButton::clicked, this, &CConnectionEditor::OkaySlot);
    connect(cancel, &QPushButton::clicked, this, &CConnectionEditor::CancelSlot);
    connect(help, &QPushButton::clicked, this, &CConnectionEditor::HelpSlot);
}

void CConnectionEditor::setVisible(bool visible)
{
    // The group's window group shows the editor as a plain widget, so the
    // steps of showing it live here.
    const bool showing = visible && !isVisible();
    // isVisible() is read before the base call, which changes it. Only the step from hidden to
    // shown counts: showing a visible editor again neither sets m_Active nor replaces the current
    // status message with the hint.
    if (showing) {
        BuildWidgets();
        // Must be set by the time the user can press a button, because OkaySlot and CancelSlot
        // return early without it.
        m_Active = true;
    }
    QDialog::setVisible(visible);
    if (showing)
        SetStatusMessage(tr("Use left mouse button to select atom and right mouse button to switch tags."), false, 0);
}

// The event is accepted whatever CancelSlot did, so the window also closes when no group is bound
// and there is nothing to restore.
void CConnectionEditor::closeEvent(QCloseEvent* event)
{
    CancelSlot();
    event->accept();
}

void CConnectionEditor::reject()
{
    // A full cancel ends in QDialog::done, which already hides the dialog and emits its signals.
    // The visibility test below keeps the base reject from finishing it a second time.
    CancelSlot();
    // Escape on an editor already let go of still closes it.
    if (isVisible())
        QDialog::reject();
}

void CConnectionEditor::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/connectioneditor"), true, true);
}
