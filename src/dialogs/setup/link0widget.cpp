// The Link 0 editor's construction: its two tabs and their controls.

#include "dialogs/setup/link0widget.h"

#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/meminputwidget.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// The items must stand in the order of the option numbers in CLink0Data, so that an item's index
// and the option mean the same.
TComboBox* OptionsCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new TComboBox(parent, name);
    combo->insertStringList(items);
    return combo;
}

QPushButton* BrowseButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(QStringLiteral(" ... "), parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedWidth(20);
    return button;
}

} // namespace

// The data has to exist and hold the new-job defaults before BuildWidgets runs, because that ends
// by showing it in the controls.
CLink0Widget::CLink0Widget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_data(new CLink0Data)
{
    setObjectName(QLatin1String(name));
    m_data->SetNewJobDefaults();
    BuildWidgets();
}

CLink0Widget::~CLink0Widget()
{
    // The data was created without a QObject parent, so Qt does not delete it. The controls are
    // children of the widget and need no delete here.
    delete m_data;
}

// Does its work once; builtFlag turns a second call into a no-op, which would otherwise add a
// second layout and a second set of tabs.
void CLink0Widget::BuildWidgets()
{
    if (builtFlag)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(spacing, spacing, spacing, spacing);
    mainLayout->setSpacing(spacing);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("main_link0_tabwidget"));
    m_tabs->setContentsMargins(spacing, spacing, spacing, spacing);
    mainLayout->addWidget(m_tabs);

    m_optionsTab = new QFrame(m_tabs);
    m_optionsTab->setObjectName(QStringLiteral("link0_options_tab"));
    // Needs m_optionsTab to be set, since it parents all its controls to that frame.
    BuildOptionsTab();
    m_tabs->addTab(m_optionsTab, QStringLiteral("Options"));
    auto* editTab = new QFrame(m_tabs);
    editTab->setObjectName(QStringLiteral("link0_edit_tab"));
    m_tabs->addTab(editTab, QStringLiteral("Edit"));
    // Has to come after both addTab calls, because BuildEditTab fetches its page by index 1.
    BuildEditTab();
    m_tabs->setCurrentWidget(m_optionsTab);

    // The controls count as built before the first data is shown, so that
    // they agree with the data from the start: a change made before the
    // owner's first SetLink0Data would otherwise read the first items back
    // and drop the new job's checkpoint.
    builtFlag = true;
    // The argument is the widget's own data, so SetLink0Data has to cope with source and
    // destination being one object. The assignment operator of CLink0Data does so with its self
    // check.
    SetLink0Data(*m_data);
}

// Lays out one grid row for each managed command: caption, option list, value field, and extra
// controls in the fourth column where there are any. The signals are connected last, so that
// filling the lists and fields during construction does not call slots while some controls are
// still null.
void CLink0Widget::BuildOptionsTab()
{
    auto* layout = new QVBoxLayout(m_optionsTab);
    layout->setObjectName(QStringLiteral("link0_layout"));
    layout->setContentsMargins(spacing, spacing, spacing, spacing);
    layout->setSpacing(spacing);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("link0_grid_layout"));
    grid->setSpacing(spacing);
    layout->addLayout(grid);
    // Takes up the spare height below the grid, so the rows stay together at the top when the
    // dialog grows.
    layout->addStretch();

    // Call it after the row's option list has been created, since that pointer is passed in as the
    // buddy.
    const auto label = [&](const QString& text, const char* name, QWidget* buddy, int row) {
        auto* caption = new QLabel(text, m_optionsTab);
        caption->setObjectName(QLatin1String(name));
        caption->setBuddy(buddy);
        grid->addWidget(caption, row, 0);
    };

    m_memoryOptions = OptionsCombo(m_optionsTab, "mem_options_tcombobox",
                                   { QStringLiteral("Default"), QStringLiteral("Specify...") });
    m_memoryInput = new CMemInputWidget(m_optionsTab, "mem_limit");
    label(QStringLiteral("Memory Limit:"), "mem_label", m_memoryOptions, 0);
    grid->addWidget(m_memoryOptions, 0, 1);
    grid->addWidget(m_memoryInput, 0, 2);

    // The order follows checkpointOption: 0 writes no line, 1 uses the parent's name, 2 copies an
    // existing file and 3 takes the name in the field.
    m_checkpointOptions = OptionsCombo(m_optionsTab, "chk_options_tcombobox",
                                       { QStringLiteral("Don't save"), QStringLiteral("Default name"),
                                         QStringLiteral("Copy existing"), QStringLiteral("Specify...") });
    m_checkpointField = new RInputField(m_optionsTab, 0, "Checkpoint File", "chk_inputfield");
    // The browse button and the check box share one grid cell through this frame. Its margins are
    // zero so that the button lines up with the one in the read-write row.
    auto* checkpointExtras = new QFrame(m_optionsTab);
    auto* extrasLayout = new QHBoxLayout(checkpointExtras);
    extrasLayout->setContentsMargins(0, 0, 0, 0);
    extrasLayout->setSpacing(0);
    m_checkpointBrowse = BrowseButton(checkpointExtras, "chk_file_browse");
    extrasLayout->addWidget(m_checkpointBrowse);
    extrasLayout->addSpacing(5);
    m_fullPath = new QCheckBox(QStringLiteral("Full Path"), checkpointExtras);
    m_fullPath->setObjectName(QStringLiteral("full_path_checkbox"));
    extrasLayout->addWidget(m_fullPath);
    label(QStringLiteral("Chkpoint File:"), "chk_label", m_checkpointOptions, 1);
    grid->addWidget(m_checkpointOptions, 1, 1);
    grid->addWidget(m_checkpointField, 1, 2);
    grid->addWidget(checkpointExtras, 1, 3);

    // There is no copy entry here, so "Specify..." is 2 for this list and 3 for the checkpoint,
    // matching rwfOption and checkpointOption. Code that handles both lists must not share the
    // number.
    m_rwfOptions = OptionsCombo(m_optionsTab, "rwf_options_tcombobox",
                                { QStringLiteral("Don't save"), QStringLiteral("Default name"),
                                  QStringLiteral("Specify...") });
    m_rwfField = new RInputField(m_optionsTab, 0, "Read-Write File", "rwf_inputfield");
    m_rwfBrowse = BrowseButton(m_optionsTab, "rwf_file_browse");
    label(QStringLiteral("Read-write File:"), "rwf_label", m_rwfOptions, 2);
    grid->addWidget(m_rwfOptions, 2, 1);
    grid->addWidget(m_rwfField, 2, 2);
    grid->addWidget(m_rwfBrowse, 2, 3, Qt::AlignLeft);

    m_lindaOptions = OptionsCombo(m_optionsTab, "lindaworkers_options_tcombobox",
                                  { QStringLiteral("Don't use"), QStringLiteral("Specify...") });
    m_lindaField = new RInputField(m_optionsTab, 0, "Linda Workers", "linda_workers");
    label(QStringLiteral("Linda Workers:"), "linda_label", m_lindaOptions, 3);
    grid->addWidget(m_lindaOptions, 3, 1);
    grid->addWidget(m_lindaField, 3, 2);

    m_sharedProcOptions = OptionsCombo(m_optionsTab, "nprocshared_options_tcombobox",
                                       { QStringLiteral("Default"), QStringLiteral("Specify...") });
    m_sharedProcField = new RInputField(QStringLiteral("1"), m_optionsTab, 6, "NProcShared", "nproc_shared_inputfield");
    // The upper bound is the largest int because sharedProcCount is an int and SetSharedProcessors
    // refuses text that does not fit into one. The lower bound rules out zero processors.
    m_sharedProcField->setValidator(
        new RIntValidator(m_sharedProcField, 1, std::numeric_limits<int>::max(), true, true, "nproc_shared_validator"));
    label(QStringLiteral("Shared Processors:"), "nproc_label", m_sharedProcOptions, 4);
    grid->addWidget(m_sharedProcOptions, 4, 1);
    grid->addWidget(m_sharedProcField, 4, 2, Qt::AlignLeft);

    // QComboBox::activated has a text overload as well in Qt 5, so the int one is picked by name.
    // It is emitted for a choice by the user and not for setCurrentIndex, so code can set a list
    // without starting an update.
    const auto activated = QOverload<int>::of(&QComboBox::activated);
    connect(m_memoryOptions, activated, this, &CLink0Widget::updateSlot);
    connect(m_memoryInput, &CMemInputWidget::inputmem_changed, this, &CLink0Widget::updateSlot);
    // The checkpoint, read-write and Linda lists have slots of their own, while the memory and
    // processor lists go straight to updateSlot.
    connect(m_checkpointOptions, activated, this, &CLink0Widget::ChkFileOptionsSlot);
    connect(m_checkpointField, &RInputField::textUpdated, this, &CLink0Widget::updateSlot);
    connect(m_checkpointBrowse, &QPushButton::clicked, this, &CLink0Widget::ChkFileBrowseSlot);
    // clicked, unlike toggled, is not emitted by setChecked, so showing new data in the box does
    // not count as a change by the user.
    connect(m_fullPath, &QCheckBox::clicked, this, &CLink0Widget::WriteFullPathForChkSlot);
    connect(m_rwfOptions, activated, this, &CLink0Widget::RwfFileOptionsSlot);
    connect(m_rwfField, &RInputField::textUpdated, this, &CLink0Widget::updateSlot);
    connect(m_rwfBrowse, &QPushButton::clicked, this, &CLink0Widget::RwfFileBrowseSlot);
    connect(m_lindaOptions, activated, this, &CLink0Widget::LindaWOptionsSlot);
    connect(m_lindaField, &RInputField::textUpdated, this, &CLink0Widget::updateSlot);
    connect(m_sharedProcOptions, activated, this, &CLink0Widget::updateSlot);
    connect(m_sharedProcField, &RInputField::textUpdated, this, &CLink0Widget::updateSlot);
}

// Relies on the "Edit" page being the second tab. Another tab inserted before it would receive the
// editor instead.
void CLink0Widget::BuildEditTab()
{
    QWidget* tab = m_tabs->widget(1);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(5);
    auto* captionRow = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("<nobr><b>Link0:"), tab);
    // The caption holds markup, so the format is set explicitly and not left to Qt's detection.
    caption->setTextFormat(Qt::RichText);
    caption->setWordWrap(false);
    captionRow->addWidget(caption);
    captionRow->addStretch();
    layout->addLayout(captionRow);
    auto* editorRow = new QHBoxLayout;
    m_link0Text = new QPlainTextEdit(tab);
    m_link0Text->setObjectName(QStringLiteral("link0_text"));
    m_link0Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_link0Text->setFocusPolicy(Qt::StrongFocus);
    // No Link 0 line holds a tab: Tab leaves the editor, which takes the text.
    m_link0Text->setTabChangesFocus(true);
    // QPlainTextEdit has no signal for losing the focus, so this widget watches its events in
    // eventFilter. Without the filter a typed text would not be taken over into the data when the
    // user leaves the editor.
    m_link0Text->installEventFilter(this);
    editorRow->addWidget(m_link0Text);
    layout->addLayout(editorRow);
}
