/*
 * Keeps the single job list window and manages the lifetime of the jobs in it. GlobalJobDialog
 * makes the window without widgets; the first addJob, removeJob or showing runs Construct. A
 * started job is added to the list, which then owns it. When it ends unwaited, removeJob puts it
 * in m_trash and a zero timer runs emptyTrashSlot, so the job is deleted from the event loop and
 * not within the call that reported its end. Changes to the list lead to UpdateButtonsSlot, which
 * sets the buttons again.
 */
#include "dialogs/setup/jobdialog.h"

#include "main/app/appicon.h"
#include "main/jobs/job.h"
#include "main/window/appwindow.h"

#include "utils/core/trace.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/statuswindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace {

CJobDialog*& JobDialogInstance()
{
    static CJobDialog* instance = nullptr;
    return instance;
}

// Writes the debug lines that frame an operation.
class Trace
{
public:
    explicit Trace(const char* name) : m_name(name) { qCDebug(VelorixTrace, "Entering \"%s\"", m_name); }
    ~Trace() { qCDebug(VelorixTrace, " Leaving \"%s\"", m_name); }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    const char* m_name;
};

} // namespace

CJobDialog* GlobalJobDialog(bool create)
{
    // Above zero only while the constructor below runs: the shared pointer is still null then, so
    // a nested request would get this far, and the warning reports it.
    static int callDepth = 0;
    if (JobDialogInstance() || !create)
        return JobDialogInstance();
    qCDebug(VelorixTrace, "Creating CJobDialog");
    if (!QCoreApplication::instance())
        qWarning("ASSERT: \"%s\" in %s (%d)", "qApp", __FILE__, __LINE__);
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    auto* dialog = new CJobDialog(GlobalAppWindow(), "global_job_dialog", false,
                                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                      | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    --callDepth;
    JobDialogInstance() = dialog;
    QObject::connect(dialog, SIGNAL(destroyed()), dialog, SLOT(globalDestroyed()));
    return dialog;
}

void DeleteGlobalJobDialog()
{
    // The pointer is cleared before the delete, so GlobalJobDialog(false) called during
    // destruction returns null and not a half-destroyed window.
    CJobDialog* dialog = JobDialogInstance();
    JobDialogInstance() = nullptr;
    delete dialog;
}

CJobDialog::CJobDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    Trace trace("CJobDialog::CJobDialog");
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowIcon(AppIcon(3));
    setWindowTitle(tr("Job Manager"));
}

CJobDialog::~CJobDialog()
{
    Trace trace("CJobDialog::~CJobDialog");
    // Emitted while the object is still a CJobDialog, so globalDestroyed can clear the shared
    // pointer; the disconnect then keeps the base destructor's own destroyed signal from reaching
    // the receivers a second time.
    emit destroyed(this);
    disconnect(this, nullptr, nullptr, nullptr);
    // Trashed jobs go first: the list, a child, deletes the jobs still
    // listed after this body.
    m_trash.clear();
    // A waited job belongs to its requester, which deletes it after its
    // wait: it leaves the list instead of going with it.
    if (m_list) {
        // Otherwise each takeItem below would run UpdateButtonsSlot through rowsRemoved.
        m_list->model()->disconnect(this);
        // Goes from the last row up because takeItem shifts the later rows: with rows 1 and 2
        // waited it takes 2, then 1, while counting upward would take 1 and step over the old 2.
        // takeItem also gives up ownership, so the list no longer deletes the job.
        for (int row = m_list->count() - 1; row >= 0; --row) {
            auto* job = dynamic_cast<CJob*>(m_list->item(row));
            if (job && job->IsWaited())
                m_list->takeItem(row);
        }
    }
}

void CJobDialog::Construct()
{
    if (m_constructed) {
        qCDebug(VelorixTrace, " Leaving \"CJobDialog::Construct <error>\"");
        return;
    }
    Trace trace("CJobDialog::Construct");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("main_layout"));
    layout->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    layout->setSpacing(m_margin);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    const QFontMetrics metrics(m_list->font());
    m_list->setMinimumSize(40 * metrics.horizontalAdvance(QLatin1Char('W')), 10 * metrics.lineSpacing());
    layout->addWidget(m_list, 1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);

    auto* actions = new QHBoxLayout();
    actions->setObjectName(QStringLiteral("action_layout"));
    actions->setSpacing(m_margin);
    layout->addLayout(actions);
    actions->addStretch();
    auto* buttons = new RHEBox(this, m_margin, "hequal_boxlayout");
    actions->addWidget(buttons);
    actions->addStretch();
    actions->addWidget(new CSizeGrip(this, "size_grip"), 0, Qt::AlignBottom);

    m_streamButton = new QPushButton(tr("&Stream Output File"), buttons);
    m_streamButton->setEnabled(false);
    m_killButton = new QPushButton(tr("&Kill"), buttons);
    m_killButton->setObjectName(QStringLiteral("kill_button"));
    m_killButton->setEnabled(false);
    m_logButton = new QPushButton(tr("Jobs &Log..."), buttons);
    m_logButton->setObjectName(QStringLiteral("log_button"));
    m_closeButton = new QPushButton(tr("&Close"), buttons);
    m_closeButton->setObjectName(QStringLiteral("close_button"));

    // Connected once all the buttons exist, because UpdateButtonsSlot checks only m_list before it
    // uses the kill and stream buttons.
    connect(m_list, &QListWidget::currentItemChanged, this, &CJobDialog::UpdateButtonsSlot);
    // A waited job leaves the list when its requester deletes it, without
    // passing the trash.
    connect(m_list->model(), &QAbstractItemModel::rowsRemoved, this, &CJobDialog::UpdateButtonsSlot);
    connect(m_closeButton, &QPushButton::clicked, this, &CJobDialog::closeSlot);
    connect(m_killButton, &QPushButton::clicked, this, &CJobDialog::killSlot);
    connect(m_logButton, &QPushButton::clicked, this, &CJobDialog::logSlot);
    connect(m_streamButton, &QPushButton::clicked, this, &CJobDialog::StreamOutputFileSlot);
    m_constructed = true;
}

void CJobDialog::show()
{
    Trace trace("CJobDialog::show");
    QDialog::show();
}

void CJobDialog::setVisible(bool visible)
{
    // Showing through the base class builds the widgets too.
    if (visible && !m_constructed)
        Construct();
    QDialog::setVisible(visible);
}

void CJobDialog::addJob(CJob* job)
{
    Trace trace("CJobDialog::addJob");
    if (!m_constructed)
        Construct();
    // addItem passes ownership to the list. A null job adds nothing but still refreshes the
    // buttons.
    if (job)
        m_list->addItem(job);
    UpdateButtonsSlot();
}

void CJobDialog::removeJob(CJob* job, bool waited)
{
    Trace trace("CJobDialog::removeJob");
    if (!m_constructed)
        Construct();
    if (!job || waited)
        return;
    // A job released twice must still be deleted once.
    const bool trashed = std::any_of(m_trash.begin(), m_trash.end(),
                                     [job](const std::unique_ptr<CJob>& held) { return held.get() == job; });
    if (trashed)
        return;
    // The job stays listed until it is deleted, as a QListWidgetItem takes itself out of its list
    // in its destructor. Two jobs that end in the same pass queue two timers: the first deletes
    // both, the second finds the trash empty.
    m_trash.emplace_back(job);
    QTimer::singleShot(0, this, &CJobDialog::emptyTrashSlot);
}

void CJobDialog::emptyTrashSlot()
{
    Trace trace("CJobDialog::emptyTrashSlot");
    {
        // Moved out first: deleting a job may start or end others.
        std::vector<std::unique_ptr<CJob>> trash;
        trash.swap(m_trash);
    }
    // Runs after the inner scope has deleted the jobs, so the kill button goes by the rows that
    // are left.
    UpdateButtonsSlot();
}

void CJobDialog::killSlot()
{
    Trace trace("CJobDialog::killSlot");
    if (!m_constructed)
        return;
    // The kill button needs only a non-empty list, so there may be no current item; the cast then
    // gives null and nothing is killed.
    if (auto* job = dynamic_cast<CJob*>(m_list->currentItem()))
        job->Kill();
    UpdateButtonsSlot();
}

void CJobDialog::showSlot()
{
    Trace trace("CJobDialog::showSlot");
    show();
}

void CJobDialog::closeSlot()
{
    Trace trace("CJobDialog::closeSlot");
    close();
}

void CJobDialog::logSlot()
{
    Trace trace("CJobDialog::logSlot");
    if (CStatusWindow* log = GlobalStatusWindow())
        log->showSlot();
}

void CJobDialog::globalDestroyed()
{
    qCDebug(VelorixTrace, "Destroying CJobDialog");
    // Clears the pointer when the main window deletes the dialog as its child; after
    // DeleteGlobalJobDialog it is already null and the test fails.
    if (JobDialogInstance() == this)
        JobDialogInstance() = nullptr;
}
