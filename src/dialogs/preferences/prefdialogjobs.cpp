// The Job Setup page of the preferences dialog: per job kind the execution
// mode, the custom command line with its preview, and the utilities' memory.
// Edits stay in the dialog's buffers until OK.

#include "dialogs/preferences/prefdialog.h"

#include "main/jobs/jobcommandcheck.h"
#include "utils/core/beep.h"
#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <climits>

namespace {

// Edits how the program starts each kind of job. Loading copies the settings of every kind into
// arrays indexed by job kind, the widgets show the entry of the current kind, and OK writes the
// arrays back to the working copy. The slots change the entry of the current kind, so the kind and
// its mode must be set before the widgets are refilled. Filling the command editor fires its
// change signal, which updates the preview and, in custom mode, stores the text again.
struct OfferedJob
{
    int kind;
    const char* text;
};

// The kinds the "Application:" list offers, in its order; the second
// engine's kinds and the engine's molecular-mechanics kind are not offered.
const OfferedJob OfferedJobs[] = {
    {KorvaneJobKind, "Korvane"},          {VoxmakeJobKind, "Voxmake"}, {VoxMixJobKind, "VoxMix"},
    {PtxConvJobKind, "PtxConv"},          {VibScanJobKind, "VibScan"}, {KorvaneHelpJobKind, "Korvane Help"},
    {FileEditorJobKind, "File Editor"},
};

// The range test relies on the kinds from Voxmake to VibScan having consecutive numbers. A kind
// placed between them would get memory controls too; Korvane itself lies outside and has none.
bool MemoryApplies(int kind)
{
    return kind >= VoxmakeJobKind && kind <= VibScanJobKind;
}

using CommandBuilder = bool (*)(QStringList&, QStringList&, bool, bool);

// Indexed by job kind, so the order must follow the numbering of the kinds. If a kind is added
// without an entry, its place or the last one holds a null pointer, which UpdateCommandPreview
// would call.
const CommandBuilder Builders[JobKindCount] = {
    MakeOrlexCommand,    MakeOlxVoxmakeCommand, MakeOlxVibtabCommand, MakeOrlexHelpCommand,
    MakeKorvaneCommand,  MakeVoxmakeCommand,    MakeVoxMixCommand,    MakePtxconvCommand,
    MakeVibscanCommand,  MakeKMMCommand,        MakeKorvaneHelpCommand, MakeEditorCommand,
};

// The kind's command check, looked at again.
void RecheckCommand(int kind)
{
    switch (kind) {
    case OrlexJobKind: CheckOrlexCommand(true); break;
    case OlxVoxmakeJobKind: CheckOlxVoxmakeCommand(true); break;
    case OlxVibTabJobKind: CheckOlxVibtabCommand(true); break;
    case OrlexHelpJobKind: CheckOrlexHelpCommand(true); break;
    case KorvaneJobKind: CheckKorvaneCommand(false, true); break;
    case VoxmakeJobKind: CheckVoxmakeCommand(true); break;
    case VoxMixJobKind: CheckVoxMixCommand(true); break;
    case PtxConvJobKind: CheckPtxconvCommand(true); break;
    case VibScanJobKind: CheckVibscanCommand(true); break;
    case KorvaneMMJobKind: CheckKMMCommand(true); break;
    case KorvaneHelpJobKind: CheckKorvaneHelpCommand(true); break;
    case FileEditorJobKind: CheckEditorCommand(true); break;
    default: break;
    }
}

TComboBox* NewChoiceList(QWidget* parent, const char* name, const QStringList& texts)
{
    auto* list = new TComboBox(parent, name);
    list->insertStringList(texts);
    return list;
}

} // namespace

void CPrefDialog::BuildJobPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("job_layout"));
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QLabel(tr("Application:  "), frame));
    m_JobList = new TComboBox(frame, "job_list");
    for (const OfferedJob& job : OfferedJobs) {
        m_JobList->insertItem(QLatin1String(job.text));
        // The item carries its kind as id, because positions in this shortened list differ from
        // the kind numbers. jobTypeSlot and indexOfId translate between the two.
        m_JobList->setItemId(m_JobList->count() - 1, job.kind);
    }
    m_JobList->setMaxVisibleItems(int(sizeof(OfferedJobs) / sizeof(OfferedJobs[0])));
    row->addWidget(m_JobList);
    row->addStretch();

    m_ExecModeBox = new QGroupBox(frame);
    m_ExecModeBox->setObjectName(QStringLiteral("exec_mode_group"));
    auto* modeLayout = new QVBoxLayout(m_ExecModeBox);
    m_ExecModeGroup = new QButtonGroup(m_ExecModeBox);
    m_ExecModeGroup->setExclusive(true);
    const char* const modeTexts[] = {"Execute directly using default command line",
                                     "Execute indirectly through script using default command line",
                                     "Execute using custom command line"};
    for (int mode = 0; mode < 3; ++mode) {
        auto* button = new QRadioButton(tr(modeTexts[mode]), m_ExecModeBox);
        modeLayout->addWidget(button);
        // The button's id is the execution mode itself, stored as it is by jobExecModeSlot, so the
        // order of the texts must match the mode numbers.
        m_ExecModeGroup->addButton(button, mode);
    }
    layout->addWidget(m_ExecModeBox);

    layout->addWidget(new QLabel(tr("Command Line:"), frame), 0, Qt::AlignHCenter);
    m_CommandEditor = new QPlainTextEdit(frame);
    m_CommandEditor->setObjectName(QStringLiteral("command_line_editor"));
    m_CommandEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_CommandEditor);
    m_CommandPreview = new QLabel(frame);
    m_CommandPreview->setObjectName(QStringLiteral("command_preview"));
    layout->addWidget(m_CommandPreview);

    layout->addSpacing(5);
    auto* memoryRow = new QHBoxLayout;
    layout->addLayout(memoryRow);
    m_MemoryMode = NewChoiceList(frame, "memory_mode", {tr("Default Memory"), tr("Specify Memory")});
    memoryRow->addWidget(m_MemoryMode);
    m_MemoryValue = new RInputField(frame, 12, nullptr, "memory_value");
    m_MemoryValue->setToolTip(tr("Specify the maximum amount of memory to be used by the Korvane utility.\n"
                                 "A value of 0 means the same as \"Default Memory\"."));
    memoryRow->addWidget(m_MemoryValue);
    // The position in this list is the unit code kept in the buffer and saved in the record.
    // Reordering the entries would change the meaning of settings already stored.
    m_MemoryUnits = NewChoiceList(frame, "memory_units", {"KW", "MW", "GW", "KB", "MB", "GB"});
    m_MemoryUnits->setToolTip(tr("Units for the specified memory value.\n1 Word = 8 Bytes\n1 KW = 10^3 Words\n"
                                 "1 MW = 10^6 Words\n1 GW = 10^9 Words\n1 KB = 10^3 Bytes\n1 MB = 10^6 Bytes\n"
                                 "1 GB = 10^9 Bytes\n"));
    memoryRow->addWidget(m_MemoryUnits);
    memoryRow->addStretch();

    connect(m_JobList, QOverload<int>::of(&QComboBox::activated), this, &CPrefDialog::jobTypeSlot);
    connect(m_MemoryMode, QOverload<int>::of(&QComboBox::activated), this, &CPrefDialog::JobMemoryModeSlot);
    connect(m_MemoryValue, &RInputField::textUpdated, this, &CPrefDialog::JobMemoryValueSlot);
    connect(m_MemoryUnits, QOverload<int>::of(&QComboBox::activated), this, &CPrefDialog::JobMemoryUnitsSlot);
    // Unlike the other signals connected here, textChanged also fires when the program sets the
    // text, so each refill of the editor runs jobCmdLineEditSlot.
    connect(m_CommandEditor, &QPlainTextEdit::textChanged, this, &CPrefDialog::jobCmdLineEditSlot);
    connect(m_ExecModeGroup, &QButtonGroup::idClicked, this, &CPrefDialog::jobExecModeSlot);
}

// Indexes the buffers without a check, so the current kind must be valid; both callers test it
// first. A custom line comes from the dialog's buffer, as it may hold edits not yet saved, while
// the default lines come from the working copy and are read-only.
void CPrefDialog::ShowJobCommandLine()
{
    const int kind = m_CurrentJobKind;
    const int mode = m_ExecutionModes[kind];
    m_CommandEditor->setPlainText(mode == CustomExecution ? m_CustomCommandLines[kind]
                                                          : m_WorkingCopy->GetJobCommandLine(mode, kind));
    m_CommandEditor->setReadOnly(mode != CustomExecution);
}

void CPrefDialog::jobTypeSlot(int position)
{
    if (!m_JobList)
        return;
    const int kind = m_JobList->itemId(position);
    // Choosing the kind already shown does nothing. ApplyJobPage gets past this test by setting
    // the current kind to -1.
    if (kind < 0 || kind >= JobKindCount || kind == m_CurrentJobKind)
        return;
    // Must precede the refill below: the editor's change signal stores custom text under the
    // current kind, and with the old kind still set one job's command would land in another's
    // buffer.
    m_CurrentJobKind = kind;
    UpdateMemoryControls();
    if (QAbstractButton* button = m_ExecModeGroup->button(m_ExecutionModes[kind]))
        button->setChecked(true);
    ShowJobCommandLine();
    m_ExecModeBox->setEnabled(true);
    UpdateCommandPreview();
}

void CPrefDialog::jobExecModeSlot(int mode)
{
    if (m_CurrentJobKind < 0 || m_CurrentJobKind >= JobKindCount)
        return;
    // Set before the editor is refilled. If the mode were still custom when a default line is put
    // in, the change signal would save that line over the user's custom command.
    m_ExecutionModes[m_CurrentJobKind] = mode;
    ShowJobCommandLine();
}

void CPrefDialog::jobCmdLineEditSlot()
{
    UpdateCommandPreview();
    // The editor also shows the default command lines, so its text is kept just in custom mode.
    if (m_CurrentJobKind >= 0 && m_CurrentJobKind < JobKindCount
        && m_ExecutionModes[m_CurrentJobKind] == CustomExecution)
        m_CustomCommandLines[m_CurrentJobKind] = m_CommandEditor->toPlainText();
    UpdateCommandPreview();
}

void CPrefDialog::JobMemoryModeSlot(int choice)
{
    m_MemoryValue->setVisible(choice == 1);
    m_MemoryUnits->setVisible(choice == 1);
    // Zero is how default memory is recorded; there is no separate flag. UpdateMemoryControls
    // later shows "Specify Memory" for values above 0.
    if (choice == 0 && m_CurrentJobKind >= 0 && m_CurrentJobKind < JobKindCount) {
        m_MemoryValues[m_CurrentJobKind] = 0;
        m_MemoryValue->setText(QStringLiteral("0"));
    }
}

void CPrefDialog::JobMemoryValueSlot()
{
    if (m_CurrentJobKind < 0 || m_CurrentJobKind >= JobKindCount)
        return;
    bool parsed = false;
    const int value = m_MemoryValue->text().trimmed().toInt(&parsed, 10);
    // Text such as "abc" or "-3", or a number too large for an int, is refused, and the field goes
    // back to the last accepted value.
    if (parsed && value >= 0)
        m_MemoryValues[m_CurrentJobKind] = value;
    else
        m_MemoryValue->setText(QString::number(m_MemoryValues[m_CurrentJobKind]));
}

void CPrefDialog::JobMemoryUnitsSlot(int unit)
{
    const int kind = m_CurrentJobKind;
    if (kind < 0 || kind >= JobKindCount)
        return;
    // Converts from the buffered unit to the new one, so the buffer must still hold the old unit
    // here. The 64-bit result leaves room for the test below: 300 GW in KB is 2,400,000,000, above
    // the int limit of 2,147,483,647.
    const qint64 converted = ConvertMemoryUnits(m_MemoryUnitsBuffer[kind], unit, m_MemoryValues[kind]);
    if (converted > INT_MAX) {
        // The stored value is 32 bits: a result that does not fit is refused
        // rather than wrapped into a wrong amount.
        Beep();
        // The list already shows the unit the user picked, so it is set back to match the
        // unchanged value.
        m_MemoryUnits->setCurrentIndex(m_MemoryUnits->indexOfId(m_MemoryUnitsBuffer[kind]));
        return;
    }
    m_MemoryValues[kind] = int(converted);
    m_MemoryUnitsBuffer[kind] = unit;
    m_MemoryValue->setText(QString::number(converted));
}

// Buffers a priority for the current kind; of these, ApplyJobPage saves the ones for Korvane and
// Voxmake.
void CPrefDialog::jobPrioritySlot(int priority)
{
    if (m_CurrentJobKind >= 0 && m_CurrentJobKind < JobKindCount)
        m_Priorities[m_CurrentJobKind] = priority;
}

void CPrefDialog::UpdateMemoryControls()
{
    const int kind = m_CurrentJobKind;
    const bool applies = MemoryApplies(kind);
    const bool specified = m_MemoryValues[kind] > 0;
    // Set before the visibility lines, which read the list's position back. A value of 0 selects
    // "Default Memory" and thereby hides the value and unit fields.
    m_MemoryMode->setCurrentIndex(specified ? 1 : 0);
    m_MemoryValue->setText(QString::number(m_MemoryValues[kind]));
    m_MemoryUnits->setCurrentIndex(m_MemoryUnits->indexOfId(m_MemoryUnitsBuffer[kind]));
    m_MemoryMode->setVisible(applies);
    m_MemoryValue->setVisible(applies && m_MemoryMode->currentIndex() == 1);
    m_MemoryUnits->setVisible(applies && m_MemoryMode->currentIndex() == 1);
}

void CPrefDialog::UpdateCommandPreview()
{
    // Cleared at the start, so the early returns for an empty command or an invalid kind leave no
    // outdated preview behind.
    m_CommandPreview->clear();
    QStringList words;
    QStringList spaces;
    SplitCommandLine(m_CommandEditor->toPlainText(), words, spaces, false);
    // Splitting can leave empty words; dropping them makes a command of nothing but blanks count
    // as empty.
    words.removeAll(QString());
    if (words.isEmpty())
        return;
    const int kind = m_CurrentJobKind;
    if (kind < 0 || kind >= JobKindCount)
        return;
    QStringList lines;
    Builders[kind](words, lines, false, false);
    RecheckCommand(kind);
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    m_CommandPreview->setText(text.trimmed());
}

void CPrefDialog::LoadJobPage()
{
    const CPrefRecord& r = m_WorkingCopy->record;
    // Loading starts at Korvane, whatever kind was shown before; the buffers of all kinds are then
    // filled before a widget is refreshed from them.
    m_CurrentJobKind = KorvaneJobKind;
    for (int kind = 0; kind < JobKindCount; ++kind) {
        m_ExecutionModes[kind] = r.m_ExecutionMode[kind];
        m_MemoryValues[kind] = r.m_MemoryValue[kind];
        m_MemoryUnitsBuffer[kind] = r.m_MemoryUnits[kind];
        // The record is read for two priorities, Korvane's and Voxmake's, set after the loop; the
        // other kinds stay at normal.
        m_Priorities[kind] = NormalPriority;
    }
    m_Priorities[KorvaneJobKind] = r.m_JobPriority[0];
    m_Priorities[VoxmakeJobKind] = r.m_JobPriority[1];
    for (int kind = 0; kind < JobKindCount; ++kind)
        m_CustomCommandLines[kind] = m_WorkingCopy->GetJobCommandLine(CustomExecution, kind);
    m_JobList->setCurrentIndex(m_JobList->indexOfId(KorvaneJobKind));
    if (QAbstractButton* button = m_ExecModeGroup->button(m_ExecutionModes[KorvaneJobKind]))
        button->setChecked(true);
    // Called directly because setChecked does not emit idClicked. The custom lines must be loaded
    // by now, since this call may show one of them.
    jobExecModeSlot(m_ExecutionModes[KorvaneJobKind]);
    m_ExecModeBox->setEnabled(true);
    UpdateMemoryControls();
    UpdateCommandPreview();
}

void CPrefDialog::ApplyJobPage()
{
    // A memory value typed but not yet confirmed (OK by its shortcut leaves
    // the field focused) counts like a confirmed one, as in the other fields.
    if (m_MemoryValue->isModified())
        JobMemoryValueSlot();
    // The page is refreshed from the buffers of the kind it shows.
    const int shown = m_CurrentJobKind;
    // An invalid kind makes jobTypeSlot treat the shown kind as new, so it refreshes the page
    // instead of returning early, and sets the current kind again.
    m_CurrentJobKind = -1;
    jobTypeSlot(m_JobList->indexOfId(shown));
    CPrefRecord& r = m_WorkingCopy->record;
    for (int kind = 0; kind < JobKindCount; ++kind)
        m_WorkingCopy->SetExecutionMode(kind, m_ExecutionModes[kind], false);
    // A priority outside the range from low to high is not saved, and the record keeps its earlier
    // one.
    if (m_Priorities[KorvaneJobKind] >= LowPriority && m_Priorities[KorvaneJobKind] <= HighPriority)
        r.m_JobPriority[0] = m_Priorities[KorvaneJobKind];
    if (m_Priorities[VoxmakeJobKind] >= LowPriority && m_Priorities[VoxmakeJobKind] <= HighPriority)
        r.m_JobPriority[1] = m_Priorities[VoxmakeJobKind];
    for (int kind = 0; kind < JobKindCount; ++kind) {
        // An emptied command line is not saved: clearing the editor leaves the stored custom
        // command in place.
        if (!m_CustomCommandLines[kind].isEmpty())
            r.m_CustomCommandLine[kind] = m_CustomCommandLines[kind];
        // Negative amounts, which a loaded record might hold, are saved as 0 and so mean default
        // memory.
        r.m_MemoryValue[kind] = qMax(0, m_MemoryValues[kind]);
        r.m_MemoryUnits[kind] = m_MemoryUnitsBuffer[kind];
    }
}
