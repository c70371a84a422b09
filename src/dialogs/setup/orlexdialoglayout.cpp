// The frame of the second engine's setup dialog: the summary at the top,
// charge and multiplicity, the seven pages, the additional keywords, the
// scheme row, the status line and the action buttons; its wiring, showing
// and the preferences' defaults mode.

#include "dialogs/schemes/orlexschemebox.h"
#include "dialogs/setup/orlexdialog.h"
#include "icons/iconfactory.h"
#include "main/actions/calcaction.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/window/appwindow.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/widgetutil.h"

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
#include <limits>

namespace {

QFrame* OrlexNamedFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

// Null while no application window exists. ConnectSchemeReceivers copes with that by leaving the
// scheme controls unconnected in normal mode.
CCalcAction* OrlexCalculationAction()
{
    AppWindow* window = ExistingAppWindow();
    return window ? window->CalcAction() : nullptr;
}

} // namespace

// Makes every control of the dialog, from top to bottom, and then wires them. The Build methods
// fill the member pointers, so they must all have run before ConnectSignals and SetDefaultsMode
// use those pointers.
void COrlexDialog::BuildLayout()
{
    // ShowDialog calls this on every showing, so a second call must not build a second set of
    // controls.
    if (m_built)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);
    mainLayout->setSpacing(m_spacing);

    BuildHeader(mainLayout);
    QFrame* chargeFrame = OrlexNamedFrame(this, "charge_spin_frame");
    BuildChargeSpinFrame(chargeFrame);
    mainLayout->addWidget(chargeFrame);
    BuildTabs();
    mainLayout->addWidget(m_tabWidget);

    auto* keysRow = new QHBoxLayout;
    keysRow->setObjectName(QStringLiteral("addkey_layout"));
    keysRow->setSpacing(m_spacing);
    QLabel* keysLabel = NamedLabel(tr("Additional Keywords:"), this, "additional_key_label");
    keysLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_addKeys = new RInputField(this, 0, nullptr, "addkey_inputfield");
    m_addKeys->setWhatsThis(tr("Enter extra keywords for the calculation."));
    m_updateAddKeys = new QPushButton(tr("&Update"), this);
    m_updateAddKeys->setObjectName(QStringLiteral("update_add_keywords"));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Return typed in a
    // field could then press one.
    m_updateAddKeys->setAutoDefault(false);
    keysRow->addWidget(keysLabel);
    keysRow->addWidget(m_addKeys, 1);
    keysRow->addWidget(m_updateAddKeys);
    mainLayout->addLayout(keysRow);
    mainLayout->addWidget(SunkenLine(this));

    auto* schemeRow = new QHBoxLayout;
    schemeRow->setObjectName(QStringLiteral("scheme_layout"));
    schemeRow->setSpacing(m_spacing);
    schemeRow->addWidget(NamedLabel(tr("Scheme:"), this, "scheme_label"));
    m_schemeBox = NewSchemeBox(this);
    schemeRow->addWidget(m_schemeBox, 1);
    m_schemeButton = new QToolButton(this);
    m_schemeButton->setObjectName(QStringLiteral("scheme_button"));
    m_schemeButton->setIcon(GlobalIconFactory()->makeIconSet(
        IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("olxscheme"), QString()));
    schemeRow->addWidget(m_schemeButton);
    mainLayout->addLayout(schemeRow);
    mainLayout->addWidget(SunkenLine(this));

    m_statusLine = NamedLabel(QString(), this, "orlex_status_bar");
    mainLayout->addWidget(m_statusLine);
    mainLayout->addWidget(SunkenLine(this));
    QFrame* actions = OrlexNamedFrame(this, "action_frame");
    BuildActionFrame(actions);
    mainLayout->addWidget(actions);

    // This has to come after the last control is made, since it connects the buttons and fields
    // through their member pointers.
    ConnectSignals();
    m_built = true;
    mainLayout->activate();
    // A new dialog is in normal mode, whose scheme receiver is the
    // calculation action; switching to the same mode would connect nothing.
    ConnectSchemeReceivers(m_defaultsMode);
    // The mode does not change here, so only the first part of the method takes effect: Submit and
    // Quick Launch are enabled or disabled by the command check.
    SetDefaultsMode(m_defaultsMode);
}

// Lays out the three summary lines as caption, gap and value. The value labels start as "(empty)"
// and are kept in members so that their text can be replaced later.
void COrlexDialog::BuildHeader(QVBoxLayout* layout)
{
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("header_grid"));
    grid->setSpacing(m_spacing);
    // Column 1 holds no widget and only separates caption from value. Column 2 takes all the spare
    // width.
    grid->setColumnMinimumWidth(1, m_spacing);
    grid->setColumnStretch(2, 1);
    const char* const captions[] = { "Title:", "Comment:", "Keywords:" };
    const char* const captionNames[] = { "title_label", "comment_label", "keywords_label" };
    const char* const valueNames[] = { "job_title", "job_comment", "job_keywords" };
    // The four arrays are read with the same row number, so their entries must stay in the same
    // order. Row 1, for example, joins "Comment:", comment_label, job_comment and m_commentLabel.
    QLabel** values[] = { &m_titleLabel, &m_commentLabel, &m_keywordsLabel };
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(
            NamedLabel(tr(captions[row]), this, captionNames[row]), row, 0, Qt::AlignLeft | Qt::AlignTop);
        QLabel* value = NamedLabel(QStringLiteral("(empty)"), this, valueNames[row]);
        // The font is a copy: changing it has no effect on the label until setFont hands it back.
        QFont bold = value->font();
        bold.setWeight(75);
        value->setFont(bold);
        grid->addWidget(value, row, 2);
        *values[row] = value;
    }
    layout->addLayout(grid);
}

// Puts charge and spin in one row. The spin list exists twice, once for odd and once for even
// multiplicities, and a stack shows one of the two at a time.
void COrlexDialog::BuildChargeSpinFrame(QFrame* frame)
{
    frame->setFrameStyle(QFrame::NoFrame);
    auto* row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("charge_spin_layout"));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_spacing);
    row->addWidget(NamedLabel(tr("Charge:"), frame, "charge_label"));
    m_charge = new RInputField(QStringLiteral("0"), frame, 4, "Charge", "charge");
    // The range is that of int with both ends included, so negative charges are accepted and the
    // value always fits an int.
    m_charge->setValidator(new RIntValidator(m_charge, std::numeric_limits<int>::min(),
        std::numeric_limits<int>::max(), true, true, "charge_validator"));
    m_charge->setWhatsThis(tr("Enter the total charge for the molecule."));
    m_charge->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_charge);
    row->addSpacing(10);
    row->addWidget(NamedLabel(tr("Spin:"), frame, "spin_label"));
    m_spinStack = new QStackedWidget(frame);
    m_spinStack->setObjectName(QStringLiteral("spin_ws"));
    m_spinStack->setWhatsThis(tr("Enter spin multiplicity for the molecule."));
    // Position i stands for multiplicity 2i + 1 in this list and for 2i + 2 in the even one.
    // Position 2 is Quintet (5) here and Sextet (6) there, and position 9 is 19 or 20. Inserting
    // or dropping an entry would break that rule.
    m_spinOdd = new TComboBox(false, m_spinStack, "spin_odd");
    m_spinOdd->insertStringList({ QStringLiteral("Singlet"), QStringLiteral("Triplet"),
        QStringLiteral("Quintet"), QStringLiteral("Septet"), QStringLiteral("Nonet"), QStringLiteral("11-et"),
        QStringLiteral("13-et"), QStringLiteral("15-et"), QStringLiteral("17-et"), QStringLiteral("19-et") });
    m_spinEven = new TComboBox(false, m_spinStack, "spin_even");
    m_spinEven->insertStringList({ QStringLiteral("Doublet"), QStringLiteral("Quartet"),
        QStringLiteral("Sextet"), QStringLiteral("Octet"), QStringLiteral("Dectet"), QStringLiteral("12-et"),
        QStringLiteral("14-et"), QStringLiteral("16-et"), QStringLiteral("18-et"), QStringLiteral("20-et") });
    // The help text is read back from the stack, so it must have been set there before this loop.
    for (TComboBox* list : { m_spinOdd, m_spinEven }) {
        list->setFocusPolicy(Qt::StrongFocus);
        list->setWhatsThis(m_spinStack->whatsThis());
    }
    // Page 0 is the odd list and page 1 the even one. Code that switches the stack depends on
    // these numbers.
    m_spinStack->insertWidget(0, m_spinOdd);
    m_spinStack->insertWidget(1, m_spinEven);
    m_spinStack->setCurrentIndex(0);
    row->addWidget(m_spinStack);
    row->addStretch(1);
}

// Builds the seven pages from a table. The order of the table is the order of the tabs and
// therefore their index, and a new page needs an entry here and a method that fills its frame.
void COrlexDialog::BuildTabs()
{
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("main_orlex_tabwidget"));
    m_tabWidget->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);
    struct Page
    {
        const char* caption;
        const char* name;
        // A member function of the dialog that fills the page's frame. It is called on this
        // dialog, so the page's controls end up in the dialog's own members.
        void (COrlexDialog::*build)(QFrame*);
    };
    const Page pages[] = {
        { "Job Type", "orlex_jobtype_tab", &COrlexDialog::BuildJobTypePage },
        { "Method", "orlex_method_tab", &COrlexDialog::BuildMethodPage },
        { "Title", "orlex_title_tab", &COrlexDialog::BuildTitlePage },
        { "Comment", "orlex_comment_tab", &COrlexDialog::BuildCommentPage },
        { "General", "orlex_general_tab", &COrlexDialog::BuildGeneralPage },
        { "Properties", "orlex_properties_tab", &COrlexDialog::BuildPropertiesPage },
        { "Solvent", "orlex_solvent_tab", &COrlexDialog::BuildSolventPage },
    };
    for (const Page& page : pages) {
        // The frame is made and added as a tab first and filled afterwards, so each build method
        // gets a frame that already has its place.
        QFrame* frame = OrlexNamedFrame(m_tabWidget, page.name);
        m_tabWidget->addTab(frame, tr(page.caption));
        (this->*page.build)(frame);
    }
    // The dialog opens on Job Type, whatever was added last.
    m_tabWidget->setCurrentIndex(0);
}

// Makes the seven action buttons from a table, in the order they appear. ConnectSignals later
// gives each one its slot.
void COrlexDialog::BuildActionFrame(QFrame* frame)
{
    auto* row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("action_layout"));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_spacing);
    auto* box = new RHEBox(frame, m_spacing, "hequal_boxlayout");
    struct Button
    {
        const char* text;
        const char* name;
        const char* whatsThis;
        // The address of the dialog's member that receives the button. A row pointing at the wrong
        // member would connect that button to another one's slot.
        QPushButton** member;
    };
    const Button buttons[] = {
        { "&Submit...", "submit", "<b>Submit</b> the calculation to Orlex.", &m_submit },
        { "&Quick Launch", "quick_launch", "<b>Quick launch</b> the Orlex job and close the dialog.",
            &m_quickLaunch },
        { "&Cancel", "cancel", "<b>Close</b> the dialog and <b>Cancel</b> changes.", &m_cancel },
        { "&Edit...", "edit",
            "<b>Save & Edit</b> an Orlex input file. You will be prompted to <b>Submit</b> the calculation "
            "to Orlex "
            "when you close the editor.",
            &m_edit },
        { "&Retain", "retain", "<b>Close</b> the dialog and <b>Retain</b> changes.", &m_retain },
        { "&Defaults", "setdef", "Load <b>Default</b> settings defined in <b>Preferences</b>.",
            &m_setDefaults },
        { "&Help", "help", "View the Orlex Dialog <b>Help</b> document.", &m_help },
    };
    for (const Button& entry : buttons) {
        QPushButton* button = NamedButton(tr(entry.text), box, entry.name);
        button->setWhatsThis(tr(entry.whatsThis));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
        *entry.member = button;
    }
    // Equal stretches on both sides keep the button box centred, while the size grip stays in the
    // lower right corner.
    row->addStretch(1);
    row->addWidget(box);
    row->addStretch(1);
    row->addWidget(new CSizeGrip(frame, "size_grip"), 0, Qt::AlignRight | Qt::AlignBottom);
}

// Wires the buttons to their slots and the other controls to GeneralChangedSlot. The order matters
// for the additional keywords: the general connection is made first and then taken away again for
// that one field, and a disconnect placed earlier would find nothing to remove.
void COrlexDialog::ConnectSignals()
{
    connect(m_submit, &QPushButton::clicked, this, &COrlexDialog::submitSlot);
    connect(m_quickLaunch, &QPushButton::clicked, this, &COrlexDialog::quickSlot);
    connect(m_cancel, &QPushButton::clicked, this, &COrlexDialog::cancelSlot);
    connect(m_edit, &QPushButton::clicked, this, &COrlexDialog::editSlot);
    connect(m_retain, &QPushButton::clicked, this, &COrlexDialog::retainSlot);
    connect(m_setDefaults, &QPushButton::clicked, this, &COrlexDialog::setDefaultSlot);
    connect(m_help, &QPushButton::clicked, this, &COrlexDialog::helpSlot);
    ConnectAllChangeSignals(this, this, SLOT(GeneralChangedSlot()));
    // The additional keywords report through their text alone: their
    // accepted-text signal comes as the field loses the focus to the Update
    // button, and the refresh it caused would disable Update under the
    // user's click.
    disconnect(m_addKeys, SIGNAL(textUpdated()), this, SLOT(GeneralChangedSlot()));
    connect(m_addKeys, &QLineEdit::textChanged, this, &COrlexDialog::AddKeyChangedSlot);
    connect(m_updateAddKeys, &QPushButton::clicked, this, &COrlexDialog::UpdateAddkeysSlot);
}

// Builds the dialog if needed, loads the held data into the controls, sizes it and sets the mode,
// in that order. With doNotShow the dialog is fully prepared but stays as visible or hidden as it
// was.
void COrlexDialog::ShowDialog(bool defaultsMode, bool doNotShow)
{
    BuildLayout();
    SetDialogData(m_data, true);
    // Sizing runs once, after the data has been loaded, so that it sees filled controls. Later
    // showings keep the size the user gave the dialog.
    if (m_needsResize) {
        AdjustSizeRecursively(this);
        adjustSize();
        m_needsResize = false;
        // The tabs' preferred width plus four spacings: with a spacing of 6 that is 24 pixels more
        // than the tabs ask for.
        setMinimumWidth(m_tabWidget->sizeHint().width() + 4 * m_spacing);
    }
    SetDefaultsMode(defaultsMode);
    if (!doNotShow)
        show();
}

// A slot without arguments for the usual case: normal mode, and shown at once.
void COrlexDialog::showSlot()
{
    ShowDialog(false, false);
}

// Switches between editing a job and editing the preferences' defaults, where nothing can be run
// or edited as a file. Submit and Quick Launch are set on every call, because the outcome of the
// command check may have changed since the last one. The rest is done only when the mode changes.
void COrlexDialog::SetDefaultsMode(bool on)
{
    // In defaults mode the command is not checked at all, since && stops at the first false.
    const bool canRun = !on && CheckOrlexCommand(false);
    m_submit->setEnabled(canRun);
    m_quickLaunch->setEnabled(canRun);
    if (on == m_defaultsMode)
        return;
    // From here on the mode really differs, so the Edit button and the scheme receivers have to
    // follow it.
    m_defaultsMode = on;
    m_edit->setEnabled(!on);
    ConnectSchemeReceivers(on);
}

// Sends the scheme box and button to the dialog itself in defaults mode and to the calculation
// action otherwise. Both possible receivers are disconnected first, so each signal ends with at
// most one receiver, however often this is called.
void COrlexDialog::ConnectSchemeReceivers(bool defaultsMode)
{
    QObject* action = OrlexCalculationAction();
    QObject* receiver = defaultsMode ? static_cast<QObject*>(this) : action;
    for (QObject* old : { static_cast<QObject*>(this), action }) {
        // The action is null without an application window, and QObject::disconnect does not
        // accept a null receiver together with a named slot.
        if (!old)
            continue;
        disconnect(m_schemeBox, SIGNAL(ActivatedByIDSignal(int)), old, SLOT(OrlexSchemeSlot(int)));
        disconnect(m_schemeButton, SIGNAL(clicked()), old, SLOT(OrlexSchemeDialogSlot()));
    }
    // Normal mode without an application window: choosing a scheme then has no effect until this
    // method runs again with a receiver.
    if (!receiver)
        return;
    // The connection goes by slot name because the receiver is either of two classes behind a
    // QObject pointer. Both need slots with exactly these signatures, and a mismatch shows only as
    // a warning at run time, not as a build error.
    connect(m_schemeBox, SIGNAL(ActivatedByIDSignal(int)), receiver, SLOT(OrlexSchemeSlot(int)));
    connect(m_schemeButton, SIGNAL(clicked()), receiver, SLOT(OrlexSchemeDialogSlot()));
}
