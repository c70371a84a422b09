/*
 * Builds the calculation setup dialog on first use and handles its sizing, help and button states.
 * ShowDialog runs the sequence: BuildLayout creates the widgets once, LoadWidgets fills them, the
 * dialog is sized if m_needsSizing asks for it, and SetDefaultsMode sets the buttons. Within
 * BuildLayout the tabs, rows and buttons have to exist before ConnectSignals, which dereferences
 * their member pointers. m_built guards against a second build and against font events that come
 * too early, while m_defaultsMode decides whether scheme choices go to the dialog itself or to the
 * main window's calculation action.
 */
#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/setup/basiswidget.h"
#include "dialogs/setup/duvardialog.h"
#include "icons/iconfactory.h"
#include "main/actions/calcaction.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/window/appwindow.h"
#include "utils/core/persistentdata.h"
#include "utils/core/trace.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

const char* const HelpKey = "dialogs/korvanecalculationsetup";

QFrame* NewFrame(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

// The line is a QFrame owned by its parent; every call makes a new one, and all of them share the
// object name "hline", so a lookup by that name finds several.
QFrame* NewLine(QWidget* parent)
{
    QFrame* line = NewFrame(parent, QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

// Null as long as there is no main window, so callers have to test the result before connecting to
// it.
CCalcAction* CalculationAction()
{
    AppWindow* window = ExistingAppWindow();
    return window ? window->CalcAction() : nullptr;
}

} // namespace

void CDuvarDialog::BuildLayout()
{
    // ShowDialog calls this on each show. A second pass would create another set of widgets and
    // leave the member pointers on the new ones.
    if (m_built)
        return;
    const int spacing = m_dialogSpacing;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(spacing, spacing, spacing, spacing);
    mainLayout->setSpacing(spacing);

    auto* summary = new QGridLayout;
    summary->setObjectName(QStringLiteral("title_key_charge_layout"));
    summary->setSpacing(spacing);
    summary->setColumnMinimumWidth(1, spacing);
    summary->setColumnStretch(2, 1);
    const std::pair<const char*, const char*> captions[] = {
        {"Title:", "title_label"}, {"Keywords:", "keywords_label"}, {"Charge/Mult.:", "charge_spin_label"}};
    const char* const valueNames[] = {"job_title", "job_keywords", "job_charge"};
    // Addresses of the members, so that the loop can store each new label in its field. The three
    // arrays are read with the same index: row 1 gives the "Keywords:" caption, the name
    // "job_keywords" and m_jobKeywords. A new row needs an entry in each of them and a higher loop
    // limit.
    QLabel** values[] = {&m_jobTitle, &m_jobKeywords, &m_jobCharge};
    for (int row = 0; row < 3; ++row) {
        auto* caption = new QLabel(tr(captions[row].first), this);
        caption->setObjectName(QLatin1String(captions[row].second));
        summary->addWidget(caption, row, 0);
        auto* value = new QLabel(QStringLiteral("(empty)"), this);
        value->setObjectName(QLatin1String(valueNames[row]));
        // The font is copied, changed and set again, because QWidget::font() gives read-only
        // access and a change takes effect through setFont alone.
        QFont bold = value->font();
        bold.setWeight(75);
        value->setFont(bold);
        summary->addWidget(value, row, 2);
        *values[row] = value;
    }
    mainLayout->addLayout(summary);

    // Creates m_tabWidget, so it has to run before the tab widget is added to the layout on the
    // next step.
    BuildTabs();
    mainLayout->addWidget(m_tabWidget);

    auto* keysRow = new QHBoxLayout;
    keysRow->setObjectName(QStringLiteral("r5_layout"));
    keysRow->setSpacing(spacing);
    auto* keysLabel = new QLabel(tr("Additional Keywords:"), this);
    keysLabel->setObjectName(QStringLiteral("additional_key_label"));
    keysLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_addKeys = new RInputField(this, 0, nullptr, "addkey_inputfield");
    m_updateAddKeys = new QPushButton(tr("&Update"), this);
    m_updateAddKeys->setObjectName(QStringLiteral("update_add_keywords"));
    keysRow->addWidget(keysLabel);
    // The stretch of 1 gives the input field the spare width of the row; the label and the Update
    // button keep their own.
    keysRow->addWidget(m_addKeys, 1);
    keysRow->addWidget(m_updateAddKeys);
    mainLayout->addLayout(keysRow);
    mainLayout->addWidget(NewLine(this));

    auto* schemeRow = new QHBoxLayout;
    schemeRow->setSpacing(spacing);
    schemeRow->addWidget(new QLabel(tr("Scheme:"), this));
    m_schemeBox = new CKorvaneSchemeBox(this);
    schemeRow->addWidget(m_schemeBox, 1);
    m_schemeButton = new QToolButton(this);
    m_schemeButton->setIcon(GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse,
                                                              QStringLiteral("kscheme"), QString()));
    schemeRow->addWidget(m_schemeButton);
    mainLayout->addLayout(schemeRow);

    mainLayout->addWidget(NewLine(this));
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("duvar_status_bar"));
    mainLayout->addWidget(m_statusLine);
    mainLayout->addWidget(NewLine(this));
    QFrame* actions = NewFrame(this, QStringLiteral("action_frame"));
    // Creates the seven buttons that ConnectSignals and SetDefaultsMode use through their members,
    // so it comes before both.
    BuildActionFrame(actions);
    mainLayout->addWidget(actions);

    // Needs the finished widget tree: it connects the controls of all pages and layers as well as
    // the buttons below them.
    ConnectSignals();
    mainLayout->activate();
    m_built = true;
    // Only sets Submit and Quick Launch: the mode is the one the dialog has.
    SetDefaultsMode(m_defaultsMode);
    // A new dialog is in normal mode, whose scheme receiver is the
    // calculation action; the mode switch alone would never connect it.
    ConnectSchemeReceivers(m_defaultsMode);
}

// Creates the tab widget and its pages from one table. The order of the table is the order of the
// tabs, and each entry names the member function that fills the page's frame.
void CDuvarDialog::BuildTabs()
{
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("main_duvar_tabwidget"));
    m_tabWidget->setContentsMargins(m_dialogSpacing, m_dialogSpacing, m_dialogSpacing, m_dialogSpacing);
    struct Page
    {
        const char* caption;
        const char* name;
        // A pointer to a member function, called on this dialog with the empty frame of the page.
        void (CDuvarDialog::*build)(QFrame*);
    };
    const Page pages[] = {
        {"Job Type", "duvar_job_tab", &CDuvarDialog::BuildJobTypePage},
        {"Method", "duvar_method_tab", &CDuvarDialog::BuildMethodPage},
        {"Title", "duvar_title_tab", &CDuvarDialog::BuildTitlePage},
        {"Link 0", "duvar_link0_tab", &CDuvarDialog::BuildLink0Page},
        {"General", "duvar_general_tab", &CDuvarDialog::BuildGeneralPage},
        {"Guess", "duvar_guess_tab", &CDuvarDialog::BuildGuessPage},
        {"NBO", "duvar_nbo_tab", &CDuvarDialog::BuildNBOPage},
        {"PBC", "duvar_pbc_tab", &CDuvarDialog::BuildPBCPage},
        {"Solvation", "duvar_solvation_tab", &CDuvarDialog::BuildSolvationPage},
        {"Add. Inp.", "duvar_additionalinput_tab", &CDuvarDialog::BuildAdditionalInputPage},
    };
    for (const Page& page : pages) {
        QFrame* frame = NewFrame(m_tabWidget, QLatin1String(page.name));
        m_tabWidget->addTab(frame, tr(page.caption));
        (this->*page.build)(frame);
        // Two pages are remembered for later use, picked by object name. The strings here have to
        // stay equal to those in the table: if a page is renamed in one place alone, its pointer
        // is no longer set.
        if (frame->objectName() == QLatin1String("duvar_pbc_tab"))
            m_pbcPage = frame;
        else if (frame->objectName() == QLatin1String("duvar_additionalinput_tab"))
            m_addInputPage = frame;
    }
    m_tabWidget->setCurrentIndex(0);
    // Connected last on purpose: QTabWidget emits currentChanged when its first tab is added, and
    // the slot would then run while most pages are still missing.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &CDuvarDialog::CurrentTabChangedSlot);
}

// Builds two views into one stack: page 0 holds the controls of the whole system (layer 0), page 1
// a tab widget with one tab for each ONIOM layer. Every layer gets its own full set of controls,
// stored in Layer(layer), so a change to this loop affects all of them.
void CDuvarDialog::BuildMethodPage(QFrame* page)
{
    auto* column = new QVBoxLayout(page);
    column->setObjectName(QStringLiteral("method_layout"));
    m_oniom = new QCheckBox(tr("Multilayer ONIOM Model"), page);
    m_oniom->setObjectName(QStringLiteral("oniom"));
    column->addWidget(m_oniom, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_oniomStack = new QStackedWidget(page);
    m_oniomStack->setObjectName(QStringLiteral("oniom_ws"));
    column->addWidget(m_oniomStack);
    column->addStretch(1);

    QFrame* wholeSystem = NewFrame(m_oniomStack, QStringLiteral("layerbox0_frame"));
    auto* layerTabs = new QTabWidget(m_oniomStack);
    layerTabs->setObjectName(QStringLiteral("oniom_tab"));
    layerTabs->setContentsMargins(m_dialogSpacing, m_dialogSpacing, m_dialogSpacing, m_dialogSpacing);
    m_oniomStack->insertWidget(0, wholeSystem);
    m_oniomStack->insertWidget(1, layerTabs);
    const char* const layerCaptions[] = {"High Layer", "Medium Layer", "Low Layer"};

    for (int layer = 0; layer < LayerCount; ++layer) {
        QFrame* frame = wholeSystem;
        // Layer 0 uses the whole-system frame; the others get a tab, with the caption one index
        // lower. Layer 2, for instance, takes layerCaptions[1], "Medium Layer". With three
        // captions the highest layer this can serve is 3.
        if (layer > 0) {
            frame = NewFrame(layerTabs, QString::asprintf("layerbox%d_frame", layer));
            layerTabs->addTab(frame, tr(layerCaptions[layer - 1]));
        }
        auto* layerLayout = new QVBoxLayout(frame);
        layerLayout->setObjectName(QString::asprintf("layer%d_layout", layer));
        QFrame* methodRow = NewFrame(frame, QString::asprintf("modelgroup%d_frame", layer));
        BuildMethodRow(methodRow, layer);
        layerLayout->addWidget(methodRow);
        Layer(layer).basis = new CBasisWidget(frame, "basis_widget");
        layerLayout->addWidget(Layer(layer).basis);
        QFrame* chargeRow = NewFrame(frame, QString::asprintf("charge_spin%d_frame", layer));
        BuildChargeSpinRow(chargeRow, layer);
        layerLayout->addWidget(chargeRow);

        auto* options = new QStackedWidget(frame);
        options->setObjectName(QString::asprintf("layer%d_stack", layer));
        // An empty page at index 0, shown when a layer has no options to offer; it is also the
        // page the stack starts with.
        auto* spacer = new QWidget(options);
        spacer->setObjectName(QString::asprintf("layer%d_spacer", layer));
        options->insertWidget(0, spacer);
        const std::pair<const char*, void (CDuvarDialog::*)(QFrame*, int)> optionPages[] = {
            {"mm%d_frame", &CDuvarDialog::BuildMMOptions},       {"sparse%d_frame", &CDuvarDialog::BuildSparseOptions},
            {"mp2%d_frame", &CDuvarDialog::BuildMP2Options},     {"mp4%d_frame", &CDuvarDialog::BuildMP4Options},
            {"cas%d_frame", &CDuvarDialog::BuildCASOptions},     {"excited%d_frame", &CDuvarDialog::BuildExcitedStateOptions},
        };
        // The table order fixes the page numbers of the option stack: 1 mechanics, 2 sparse, 3
        // MP2, 4 MP4, 5 CAS, 6 excited states. Code that switches the stack by number depends on
        // this order.
        int id = 1;
        for (const auto& option : optionPages) {
            // The table entry is itself the format string and has to hold exactly one %d:
            // "mm%d_frame" becomes "mm2_frame" for layer 2.
            QFrame* optionFrame = NewFrame(options, QString::asprintf(option.first, layer));
            (this->*option.second)(optionFrame, layer);
            options->insertWidget(id++, optionFrame);
        }
        auto* sacci = new QLabel(tr("SAC-CI requires additional manual input"), options);
        sacci->setObjectName(QString::asprintf("sacci%d_label", layer));
        // The six pages above take the indices 1 to 6, so this label lands on 7. A page added to
        // the table shifts that, and this number has to move with it.
        options->insertWidget(7, sacci);
        options->setCurrentIndex(0);
        layerLayout->addWidget(options);
        layerLayout->addStretch(1);
    }
    layerTabs->setCurrentIndex(0);
    m_oniomStack->setCurrentIndex(0);
}

void CDuvarDialog::BuildActionFrame(QFrame* frame)
{
    auto* row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("action_layout"));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_dialogSpacing);
    auto* box = new RHEBox(frame, m_dialogSpacing, "hequal_boxlayout");
    const std::pair<const char*, const char*> buttons[] = {
        {"&Submit...", "submit"}, {"&Quick Launch", "quick_launch"}, {"&Cancel", "cancel"}, {"&Edit...", "edit"},
        {"&Retain", "retain"},    {"&Defaults", "setdef"},           {"&Help", "help"}};
    // Runs parallel to the buttons table: index 2 is both "cancel" and m_cancel. If the two orders
    // differ, a button is stored under another button's member and triggers the wrong slot.
    QPushButton** members[] = {&m_submit, &m_quickLaunch, &m_cancel, &m_edit, &m_retain, &m_setDefaults, &m_help};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        auto* button = new QPushButton(tr(buttons[i].first), box);
        button->setObjectName(QLatin1String(buttons[i].second));
        button->setFocusPolicy(Qt::StrongFocus);
        // Push buttons in a QDialog are auto-default, so Enter pressed in an input field could
        // click one of them. Switching this off keeps that key from submitting or cancelling.
        button->setAutoDefault(false);
        *members[i] = button;
    }
    // Equal stretches on both sides keep the button box centred, with the size grip in the lower
    // right corner.
    row->addStretch(1);
    row->addWidget(box);
    row->addStretch(1);
    row->addWidget(new CSizeGrip(frame, "size_grip"), 0, Qt::AlignRight | Qt::AlignBottom);
}

void CDuvarDialog::ConnectSignals()
{
    connect(m_submit, &QPushButton::clicked, this, &CDuvarDialog::submitSlot);
    connect(m_quickLaunch, &QPushButton::clicked, this, &CDuvarDialog::quickSlot);
    connect(m_cancel, &QPushButton::clicked, this, &CDuvarDialog::cancelSlot);
    connect(m_edit, &QPushButton::clicked, this, &CDuvarDialog::editSlot);
    connect(m_retain, &QPushButton::clicked, this, &CDuvarDialog::retainSlot);
    connect(m_setDefaults, &QPushButton::clicked, this, &CDuvarDialog::setDefaultSlot);
    connect(m_help, &QPushButton::clicked, this, &CDuvarDialog::helpSlot);
    // Works on the whole dialog at once; the exceptions are taken out again below, so they have to
    // follow this call.
    ConnectAllChangeSignals(this, this, SLOT(GeneralChangedSlot()));
    // The additional keywords report through their text alone: their
    // accepted-text signal comes as the field loses the focus to the Update
    // button, and the change it announced would disable Update under the
    // user's click.
    disconnect(m_addKeys, SIGNAL(textUpdated()), this, SLOT(GeneralChangedSlot()));

    CPersistentData* lists = GlobalPersistentData();
    // The custom methods and external jobs are shared by the whole program. These signals bring a
    // change of the lists into the combo boxes, which BuildMethodRow fills once.
    connect(lists, &CPersistentData::CustomMethodsChanged, this, &CDuvarDialog::UpdateCustomMethodsSlot);
    connect(lists, &CPersistentData::ExternalJobsChanged, this, &CDuvarDialog::UpdateExternalJobSlot);
    connect(m_addKeys, &QLineEdit::textChanged, this, &CDuvarDialog::AddKeyChangedSlot);
    connect(m_updateAddKeys, &QPushButton::clicked, this, &CDuvarDialog::UpdateAddkeysSlot);

    // These two lists edit the program-wide lists, not the description.
    for (CDuvarLayerControls& c : m_layers) {
        // Drops every connection from this box to the dialog, including the general change signal
        // made above. It has to stand before the two connects, which it would otherwise remove as
        // well.
        c.customMethod->disconnect(this);
        connect(c.customMethod, &QComboBox::textActivated, this, &CDuvarDialog::CustomMethodsActivatedSlot);
        connect(c.customMethod, &TComboBox::deleteItem, this, &CDuvarDialog::CustomMethodsActivatedSlot);
        c.externalJob->disconnect(this);
        connect(c.externalJob, &QComboBox::textActivated, this, &CDuvarDialog::ExternalJobsActivatedSlot);
        connect(c.externalJob, &TComboBox::deleteItem, this, &CDuvarDialog::ExternalJobsActivatedSlot);
    }
}

// Sets the minimum width to the tab widget's hint plus four spacings: a hint of 600 with a spacing
// of 6 gives 624, of which 12 are the side margins of the main layout.
void CDuvarDialog::AdjustSizes()
{
    AdjustSizeRecursively(this);
    setMinimumWidth(m_tabWidget->sizeHint().width() + 4 * m_dialogSpacing);
}

// Prepares the dialog and shows it unless doNotShow is set; in that case it is still built, loaded
// and switched to the requested mode. Loading comes before sizing, so that the size is computed
// with the contents in place.
void CDuvarDialog::ShowDialog(bool defaultsMode, bool doNotShow)
{
    BuildLayout();
    LoadWidgets(ActiveData(), true);
    // Sizing runs when the flag is set and clears it, so later shows keep the size the user gave
    // the dialog. A font change sets the flag again.
    if (m_needsSizing) {
        AdjustSizeRecursively(this);
        adjustSize();
        m_needsSizing = false;
        setMinimumWidth(m_tabWidget->sizeHint().width() + 4 * m_dialogSpacing);
    }
    SetDefaultsMode(defaultsMode);
    if (!doNotShow)
        show();
}

void CDuvarDialog::SetDefaultsMode(bool mode)
{
    // In defaults mode the result is false without the command check being run. Both buttons are
    // set before the early return, so every show checks the command anew even if the mode stays
    // the same.
    const bool canRun = !mode && CheckKorvaneCommand(false, false);
    m_submit->setEnabled(canRun);
    m_quickLaunch->setEnabled(canRun);
    if (mode == m_defaultsMode)
        return;
    // Reached on a real change of mode only: Edit follows the mode, and the scheme controls get
    // their new receiver.
    m_defaultsMode = mode;
    m_edit->setEnabled(!mode);
    ConnectSchemeReceivers(mode);
}

// Makes the scheme box and its button report to exactly one receiver: the dialog in defaults mode,
// else the calculation action. Both candidates are disconnected first, so calling this twice for
// the same mode doesn't make a slot run twice per click.
void CDuvarDialog::ConnectSchemeReceivers(bool defaultsMode)
{
    QObject* action = CalculationAction();
    QObject* receiver = defaultsMode ? static_cast<QObject*>(this) : action;
    for (QObject* old : {static_cast<QObject*>(this), action}) {
        if (!old)
            continue;
        // The receivers are of different classes but reached as QObject, hence the string form.
        // Signal and slot names are looked up at run time, so a renamed slot still compiles and
        // fails with a warning.
        disconnect(m_schemeBox, SIGNAL(ActivatedByIDSignal(int)), old, SLOT(KorvaneSchemeSlot(int)));
        disconnect(m_schemeButton, SIGNAL(clicked()), old, SLOT(KorvaneSchemeDialogSlot()));
    }
    // Normal mode without a main window: the scheme controls stay unconnected until this function
    // runs again.
    if (!receiver)
        return;
    connect(m_schemeBox, SIGNAL(ActivatedByIDSignal(int)), receiver, SLOT(KorvaneSchemeSlot(int)));
    connect(m_schemeButton, SIGNAL(clicked()), receiver, SLOT(KorvaneSchemeDialogSlot()));
}

void CDuvarDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Before the layout is built there is no tab widget to measure, and a font change may come
    // that early.
    if (event->type() != QEvent::FontChange || !m_built)
        return;
    AdjustSizes();
    // The minimum width is right at once; the next ShowDialog also fits the dialog's size to the
    // new font.
    m_needsSizing = true;
}

void CDuvarDialog::helpSlot()
{
    const QString key = QLatin1String(HelpKey);
    // A modal dialog blocks input to other windows of the application, so help is then requested
    // with this dialog as an argument instead of through the shared help dialog.
    if (isModal())
        ShowHelpBeside(this, key);
    else
        GlobalHelpDialog()->ShowPage(key, true, true);
}

// The prefix is joined on directly, so it has to bring its own space or separator; an empty one
// gives the plain title.
void CDuvarDialog::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + QStringLiteral("Korvane Calculation Setup"));
}

// QWidget::setEnabled is not virtual: a call through a QWidget pointer skips this trace line. The
// message is passed as a format string, so it must not contain a percent sign.
void CDuvarDialog::setEnabled(bool enable)
{
    qCDebug(VelorixTrace, enable ? "Enabling Korvane Dialog" : "Disabling Korvane Dialog");
    QDialog::setEnabled(enable);
}
