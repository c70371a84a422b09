// The preferences dialog's frame: page list and stack, the working copy's
// load, OK, Cancel and Default cycle, and the help buttons.

#include "dialogs/preferences/prefdialog.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/cleandata.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/vfwidget.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogfactory.h"
#include "dialogs/setup/kddmanager.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "main/app/product.h"
#include "main/window/appwindow.h"
#include "utils/core/desktopdata.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/sizegrip.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// The title serves twice, as list entry and, through PageTitle, on the button of the Default
// question. The array takes its size from PageCount, so a forgotten entry would still compile and
// leave null texts at the end.
struct PageEntry
{
    const char* title;
    const char* frameName;
};

// In list order; the index is the page's identifier in the stack.
const PageEntry Pages[CPrefDialog::PageCount] = {
    {"Building", "builder_frame"},
    {"Charge Distribution", "charge_frame"},
    {"Clean Controls", "clean_frame"},
    {"Colors", "color_frame"},
    {"Desktop", "desktop_frame"},
    {"Display Format", "dformat_frame"},
    {"File/Directory", "filedir_frame"},
    {"Korvane Setup", "korvane_frame"},
    {"Icons", "icon_frame"},
    {"Image", "image_frame"},
    {"Job Setup", "job_frame"},
    {"Movie", "movie_frame"},
    {"Print", "print_frame"},
    {"Vibrations", "vib_frame"},
    {"Window Behavior", "window_frame"},
};

// The order in which the frames are made and their controls built.
const CPrefDialog::Page BuildOrder[] = {
    CPrefDialog::BuildingPage, CPrefDialog::ChargePage,     CPrefDialog::CleanPage,
    CPrefDialog::ColorsPage,   CPrefDialog::DesktopPage,    CPrefDialog::DisplayFormatPage,
    CPrefDialog::FileDirectoryPage, CPrefDialog::KorvanePage, CPrefDialog::IconsPage,
    CPrefDialog::ImagePage,    CPrefDialog::PrintPage,      CPrefDialog::MoviePage,
    CPrefDialog::VibrationsPage, CPrefDialog::JobPage,      CPrefDialog::WindowPage,
};

// The order in which the pages are filled from the working copy.
const CPrefDialog::Page LoadOrder[] = {
    CPrefDialog::BuildingPage, CPrefDialog::ChargePage,   CPrefDialog::CleanPage,
    CPrefDialog::DesktopPage,  CPrefDialog::DisplayFormatPage, CPrefDialog::ColorsPage,
    CPrefDialog::KorvanePage,  CPrefDialog::IconsPage,    CPrefDialog::ImagePage,
    CPrefDialog::PrintPage,    CPrefDialog::MoviePage,    CPrefDialog::VibrationsPage,
    CPrefDialog::WindowPage,   CPrefDialog::JobPage,      CPrefDialog::FileDirectoryPage,
};

// The box is the button's parent and so owns it. StrongFocus takes the focus on a click as well as
// by Tab, so pressing OK moves it out of a field still being edited before clicked is emitted.
QPushButton* NewActionButton(const QString& text, const char* name, RHEBox* box)
{
    auto* button = new QPushButton(text, box);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::StrongFocus);
    box->boxLayout()->addWidget(button);
    return button;
}

} // namespace

// Makes the working copy but no pages; those wait for the first showing, see setVisible. The new
// CPrefData has to exist before SetData, which fills it from the source and connects its signals.
CPrefDialog::CPrefDialog(CPrefData* source, QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    for (int kind = 0; kind < JobKindCount; ++kind)
        m_Priorities[kind] = NormalPriority;
    m_DuvarDialog = GlobalDuvarDialogFactory()->GetDialog();
    // A pooled dialog may still be the child of the view that kept it on top:
    // it would go with that view, and OK with it.
    m_DuvarDialog->setParent(this, CDuvarDialog::QtWindowFlags());
    setWindowTitle(ProductName() + QStringLiteral(" Preferences"));
    m_WorkingCopy = new CPrefData;
    SetData(source);
    setWindowIcon(QIcon(AppIcon(0)));
}

CPrefDialog::~CPrefDialog()
{
    // A field that still has the focus confirms its edit while the widgets
    // go; no slot may then run on a half-destroyed dialog and its copy.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // Deleting the copy below emits destroyed, which would otherwise run dataDestroyedSlot in the
    // middle of the destruction.
    if (m_WorkingCopy)
        m_WorkingCopy->disconnect(this);
    // Given back before the QWidget destructor deletes the remaining children, since the
    // constructor made m_DuvarDialog a child of this window. The QPointer is null if the dialog
    // has already been deleted elsewhere.
    if (m_DuvarDialog)
        GlobalDuvarDialogFactory()->ReleaseDialog(m_DuvarDialog.data());
    // The dialog lives until the program ends; its working copy goes with it
    // rather than being left behind.
    delete m_WorkingCopy;
}

// CustomizeWindowHint turns off the default title bar hints, so the window asks for just the ones
// listed.
Qt::WindowFlags CPrefDialog::DefaultFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

QString CPrefDialog::PageTitle(int page)
{
    return page >= 0 && page < PageCount ? QLatin1String(Pages[page].title) : QString();
}

int CPrefDialog::CurrentPage() const
{
    return m_Stack ? m_Stack->currentIndex() : -1;
}

QFrame* CPrefDialog::PageFrame(int page) const
{
    return page >= 0 && page < PageCount ? m_Frames[page] : nullptr;
}

// Runs from the constructor with the source, and from dataDestroyedSlot, where the working copy is
// already null and the call merely takes the display data away from the format widget. The source
// pointer itself is not kept.
void CPrefDialog::SetData(CPrefData* source)
{
    if (m_WorkingCopy) {
        // Cut off during the copy, so that a dataChanged from CopyFrom does not refill the pages
        // before the new values are complete, and repeated calls do not connect the slots twice.
        // LoadPages at the end does the refill.
        m_WorkingCopy->disconnect(this);
        // New values replace a pending "Restore All": OK must not empty the
        // fragment list the pages no longer show as restored.
        if (source)
            m_ClearFragmentListOnOk = false;
        m_WorkingCopy->CopyFrom(source);
        connect(m_WorkingCopy, &CPrefData::dataChanged, this, &CPrefDialog::dataUpdatedSlot);
        connect(m_WorkingCopy, &QObject::destroyed, this, &CPrefDialog::dataDestroyedSlot);
    }
    if (m_ViewFormat)
        m_ViewFormat->SetDisplayData(m_WorkingCopy ? m_WorkingCopy->GetDisplayData() : nullptr);
    if (m_Built)
        LoadPages();
}

// show() and exec() both come through here, so neither skips the build. Building and filling
// happen before the base class shows the window, which then opens with its layout complete and its
// values current.
void CPrefDialog::setVisible(bool visible)
{
    if (visible) {
        BuildPages();
        LoadPages();
    }
    QDialog::setVisible(visible);
}

void CPrefDialog::showSlot()
{
    show();
}

// The title bar's close button counts as Cancel: reject() leads to done(), which restores the
// stored state.
void CPrefDialog::closeEvent(QCloseEvent* event)
{
    reject();
    event->accept();
}

// Makes the controls and leaves their values to LoadPages. Later showings return at once, which
// keeps layout, widgets and connections from being made twice.
void CPrefDialog::BuildPages()
{
    if (m_Built)
        return;
    auto* mainLayout = new QHBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    mainLayout->setSpacing(m_Spacing);
    m_List = new QListWidget(this);
    m_List->setObjectName(QStringLiteral("list"));
    for (const PageEntry& page : Pages)
        m_List->addItem(QLatin1String(page.title));
    m_List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every title shows without a horizontal scroll bar.
    int widest = 0;
    for (int i = 0; i < m_List->count(); ++i)
        widest = qMax(widest, m_List->fontMetrics().horizontalAdvance(m_List->item(i)->text()));
    // With a widest title of 130 pixels, a scroll bar of 16 and a frame of 1 this gives 16 + 130 +
    // 2 + 8 = 156. The vertical scroll bar is counted even while hidden, so that it covers no
    // title when it appears.
    m_List->setMinimumWidth(m_List->verticalScrollBar()->sizeHint().width() + widest + 2 * m_List->frameWidth()
                            + 8);
    mainLayout->addWidget(m_List);

    auto* prefLayout = new QVBoxLayout;
    prefLayout->setObjectName(QStringLiteral("pref_layout"));
    prefLayout->setSpacing(m_Spacing);
    mainLayout->addLayout(prefLayout, 1);
    m_Stack = new QStackedWidget(this);
    m_Stack->setObjectName(QStringLiteral("pref_ws"));
    prefLayout->addWidget(m_Stack, 1);

    // All frames exist before the first page is built, because BuildOrder is not the list order:
    // Print comes before Movie, and Job Setup near the end.
    for (int i = 0; i < PageCount; ++i) {
        m_Frames[i] = new QFrame(m_Stack);
        m_Frames[i]->setObjectName(QLatin1String(Pages[i].frameName));
    }
    // Stack index equals list index, whatever order the pages are built in.
    for (int i = 0; i < PageCount; ++i)
        m_Stack->addWidget(m_Frames[i]);
    // The switch has no default label, so a compiler that warns of unhandled enumerators reports a
    // new page that is missing here. A page left out of BuildOrder gives no such warning and stays
    // an empty frame.
    for (Page page : BuildOrder) {
        QFrame* frame = m_Frames[page];
        switch (page) {
        case BuildingPage: BuildBuildingPage(frame); break;
        case ChargePage: BuildChargePage(frame); break;
        case CleanPage: BuildCleanPage(frame); break;
        case ColorsPage: BuildColorsPage(frame); break;
        case DesktopPage: BuildDesktopPage(frame); break;
        case DisplayFormatPage: BuildDisplayFormatPage(frame); break;
        case FileDirectoryPage: BuildFileDirectoryPage(frame); break;
        case KorvanePage: BuildKorvanePage(frame); break;
        case IconsPage: BuildIconsPage(frame); break;
        case ImagePage: BuildImagePage(frame); break;
        case PrintPage: BuildPrintPage(frame); break;
        case MoviePage: BuildMoviePage(frame); break;
        case VibrationsPage: BuildVibrationsPage(frame); break;
        case JobPage: BuildJobPage(frame); break;
        case WindowPage: BuildWindowPage(frame); break;
        case PageCount: break;
        }
    }
    // After the loop, since a frame's size hint depends on the controls in it.
    EqualizePageSizes();

    // List and stack are set separately because they are not connected yet; from the connect on, a
    // row change switches the page.
    m_List->setCurrentRow(DisplayFormatPage);
    m_Stack->setCurrentIndex(DisplayFormatPage);
    connect(m_List, &QListWidget::currentRowChanged, m_Stack, &QStackedWidget::setCurrentIndex);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    prefLayout->addWidget(line);
    auto* actionLayout = new QHBoxLayout;
    actionLayout->setObjectName(QStringLiteral("action_layout"));
    actionLayout->setSpacing(m_Spacing);
    prefLayout->addLayout(actionLayout);
    actionLayout->addStretch();
    auto* buttons = new RHEBox(this, m_Spacing, "hequal_boxlayout");
    QPushButton* ok = NewActionButton(tr("&Ok"), "okay_button", buttons);
    QPushButton* cancel = NewActionButton(tr("&Cancel"), "cancel_button", buttons);
    QPushButton* defaults = NewActionButton(tr("&Default"), "default_button", buttons);
    QPushButton* help = NewActionButton(tr("&Help"), "help_button", buttons);
    actionLayout->addWidget(buttons);
    actionLayout->addStretch();
    auto* grip = new CSizeGrip(this, "size_grip");
    actionLayout->addWidget(grip, 0, Qt::AlignBottom);

    // accept() and reject() both end in the overridden done(), where the work of OK and Cancel is.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &CPrefDialog::defaultSlot);
    connect(help, &QPushButton::clicked, this, &CPrefDialog::helpSlot);

    // Set after the controls are made: LoadPages and dataUpdatedSlot do nothing before this, so a
    // change signalled during the build cannot reach controls that do not exist yet.
    m_Built = true;
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CPrefDialog::LoadIconsSlot);
}

// Takes the largest width and the largest height separately: hints of 300x200 and 250x400 give
// both pages a minimum of 300x400, so neither can be squeezed below its hint.
void CPrefDialog::EqualizePageSizes()
{
    QSize largest;
    for (QFrame* frame : m_Frames)
        largest = largest.expandedTo(frame->sizeHint());
    for (QFrame* frame : m_Frames)
        frame->setMinimumSize(largest);
}

// Guards LoadPages, ApplyChanges and defaultSlot. The material colours, being left out, need their
// own null test where the dialog uses them.
bool CPrefDialog::HasAllSubObjects() const
{
    // The material colours are not needed by the pages.
    const CPrefData* c = m_WorkingCopy;
    return c && c->GetDisplayData() && c->GetKDDManager() && c->GetBuilderData() && c->GetDesktopData()
           && c->GetChargeData() && c->GetViewVibData() && c->GetCleanData();
}

void CPrefDialog::LoadPages()
{
    if (!m_Built || !HasAllSubObjects())
        return;
    for (Page page : LoadOrder)
        LoadPage(page);
}

void CPrefDialog::LoadPage(int page)
{
    switch (page) {
    case BuildingPage: LoadBuildingPage(); break;
    case ChargePage: LoadChargePage(); break;
    case CleanPage: LoadCleanPage(); break;
    case ColorsPage: LoadColorPage(); break;
    case DesktopPage: LoadDesktopPage(); break;
    case DisplayFormatPage: LoadDisplayFormatPage(); break;
    case FileDirectoryPage: LoadFileDirectoryPage(); break;
    case KorvanePage: LoadKorvanePage(); break;
    case IconsPage: LoadIconsPage(); break;
    case ImagePage: LoadImagePage(); break;
    case JobPage: LoadJobPage(); break;
    case MoviePage: LoadMoviePage(); break;
    case PrintPage: LoadPrintPage(); break;
    case VibrationsPage: LoadVibrationsPage(); break;
    case WindowPage: LoadWindowPage(); break;
    default: break;
    }
}

// OK, Cancel, Escape and the title bar's close button all pass here, and any result but Accepted
// counts as Cancel. The base class comes last, because it hides the dialog and emits accepted,
// rejected and finished; whoever listens then finds the preferences already applied or restored.
void CPrefDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        ApplyChanges();
        if (AppWindow* window = GlobalAppWindow())
            window->UpdateActions();
    } else {
        RestoreStoredState();
    }
    HideCompanionWindows();
    QDialog::done(result);
}

// Drops the edits by reading the stored values back. CPrefData::LoadRegData covers the record
// alone, so the sub-objects are reloaded one by one, with a null test for each, since
// HasAllSubObjects is not required here.
void CPrefDialog::RestoreStoredState()
{
    m_ClearFragmentListOnOk = false;
    if (!m_WorkingCopy)
        return;
    m_WorkingCopy->LoadRegData(true);
    if (m_ViewFormat)
        m_ViewFormat->RevertChanges();
    if (CKDDManager* engine = m_WorkingCopy->GetKDDManager()) {
        engine->LoadFromRegistry(false);
        engine->Commit();
    }
    if (CBuilderData* builder = m_WorkingCopy->GetBuilderData())
        builder->LoadRegData(false, true);
    if (CDesktopData* desktop = m_WorkingCopy->GetDesktopData()) {
        desktop->LoadRegData(false);
        desktop->QueryRegistry(false, 0);
    }
    if (CChargeData* charges = m_WorkingCopy->GetChargeData())
        charges->LoadRegData(false);
    if (CViewVibData* vibrations = m_WorkingCopy->GetViewVibData())
        vibrations->LoadRegData(false);
    if (CCleanData* clean = m_WorkingCopy->GetCleanData())
        clean->LoadRegData(false);
    if (CGraphicDefs* materials = m_WorkingCopy->GetGraphicDefs())
        materials->LoadRegData();
    LoadPages();
}

// The way of an edit on OK: controls to working copy, working copy to global preferences, global
// preferences to the store. If the pages were never built or a required sub-object is gone,
// nothing is changed or saved.
void CPrefDialog::ApplyChanges()
{
    if (!m_Built || !HasAllSubObjects() || !m_DuvarDialog)
        return;
    // Building, Colors and Desktop have no step here, so for them OK passes on what the working
    // copy already holds.
    ApplyChargePage();
    ApplyCleanPage();
    ApplyDisplayFormatPage();
    ApplyKorvanePage();
    ApplyIconsPage();
    ApplyCapturePages();
    ApplyVibrationsPage();
    ApplyWindowPage();
    ApplyJobPage();
    ApplyFileDirectoryPage();

    // Makes dataUpdatedSlot ignore the dialog's own notification; without the flag a dataChanged
    // would refill the pages in the middle of OK.
    m_Applying = true;
    m_WorkingCopy->NotifyChanged();
    m_Applying = false;

    CPrefData* global = GlobalPrefData();
    if (!global)
        return;
    global->CopyFrom(m_WorkingCopy);
    // After CopyFrom and before the save, so that the save already runs with the empty list.
    if (m_ClearFragmentListOnOk) {
        CBuilderData::SetFragmentList(QStringList());
        m_ClearFragmentListOnOk = false;
    }
    SaveGlobalPreferences();
}

// GlobalPrefData() must not be null; ApplyChanges tests it before the call. False may mean that a
// single value failed, so part of the changes can be in the file all the same.
void CPrefDialog::SaveGlobalPreferences()
{
    // A save that did not reach the settings file is said so: the changes are
    // in effect for this session only.
    if (!GlobalPrefData()->SaveRegData(true))
        report_error_mb(QStringLiteral("Preferences Changes"),
                        QStringLiteral("The preferences could not be saved.\nThe changes are in effect until ")
                            + ProductName() + QStringLiteral(" is closed."));
}

// Resets the working copy and its pages; the global preferences follow when OK applies them, and
// Cancel reads the stored values back.
void CPrefDialog::defaultSlot()
{
    // Taken before the question, so that the page named on the button is the one reset, whatever
    // is current when the answer comes.
    const int page = CurrentPage();
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("restore_defaults_question"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(tr("Restore Default Preferences"));
    box.setText(tr("Restoring default preference settings will irreversibly overwrite\ncurrent preference settings."));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral(" Restore ") + PageTitle(page) + QStringLiteral(" "));
    box.button(QMessageBox::YesToAll)->setText(tr("Restore All"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = ExecModal(box);
    // Tested after the modal question, because its event loop can run other code, even the
    // destruction of the working copy.
    if (!HasAllSubObjects())
        return;
    if (answer == QMessageBox::YesToAll) {
        if (m_ViewFormat)
            m_ViewFormat->SetDefaults();
        // The fragment hot atoms are one list for the whole program: it is
        // emptied only when OK commits the defaults.
        const QStringList fragments = CBuilderData::FragmentList();
        m_WorkingCopy->LoadDefaultData();
        CBuilderData::SetFragmentList(fragments);
        m_ClearFragmentListOnOk = true;
        LoadPages();
        return;
    }
    if (answer != QMessageBox::Yes)
        return;
    CPrefData* c = m_WorkingCopy;
    switch (page) {
    // The fragment hot atoms are not rules: the page keeps them.
    case BuildingPage: c->GetBuilderData()->SetDefaults(false); break;
    case ChargePage: c->GetChargeData()->LoadDefaults(); break;
    case CleanPage: c->GetCleanData()->LoadDefaultData(); break;
    case ColorsPage:
        c->GetDisplayData()->ResetBackgroundColor();
        if (CGraphicDefs* materials = c->GetGraphicDefs())
            materials->LoadDefaults();
        break;
    case DesktopPage: c->GetDesktopData()->ResetToDefaults(); break;
    case DisplayFormatPage:
        if (m_ViewFormat)
            m_ViewFormat->SetDefaults();
        c->GetDisplayData()->LoadDefaultData();
        break;
    case FileDirectoryPage: c->ResetDirectories(); break;
    case KorvanePage: c->GetKDDManager()->ResetToDefaults(); break;
    case IconsPage: c->ResetIconSizes(); break;
    case ImagePage: c->ResetImageCapture(); break;
    case JobPage: c->ResetJobs(); break;
    case MoviePage: c->ResetMovieCapture(); break;
    case PrintPage: c->ResetPrinterCapture(); break;
    case VibrationsPage: c->GetViewVibData()->LoadDefaultData(); break;
    case WindowPage: c->ResetWindowLayout(); break;
    default: return;
    }
    LoadPage(page);
}

void CPrefDialog::helpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/preferences"), true, true);
}

void CPrefDialog::colorHelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/colorpreferences"), true, true);
}

void CPrefDialog::dataUpdatedSlot()
{
    if (!m_Applying && m_Built)
        LoadPages();
}

// destroyed comes from the QObject destructor, when the CPrefData part is already gone, so the
// pointer is cleared before SetData could use it. The dialog itself stays, but with no working
// copy it loads, applies and resets nothing.
void CPrefDialog::dataDestroyedSlot()
{
    m_WorkingCopy = nullptr;
    SetData(nullptr);
}
