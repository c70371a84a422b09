/*
 * Keeps one shared job window and deletes ended jobs outside the call that reports their end.
 * GlobalJobDialog creates the window on request and stores it behind Instance(), which
 * DeleteJobDialog and globalDestroyed clear again. addJob and removeJob build the widgets if that
 * has not happened yet. An ended job that nobody waits for goes from removeJob into m_trash, and a
 * zero timer lets emptyTrashSlot delete it.
 */
#include "dialogs/jobdialog.h"

#include "main/appicon.h"
#include "main/appwindow.h"
#include "main/job.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// Returns a reference, so callers can also assign the stored pointer through it.
CJobDialog*& Instance()
{
    static CJobDialog* instance = nullptr;
    return instance;
}

// Writes the debug lines that frame an operation.
class Trace
{
public:
    explicit Trace(const char* name) : m_name(name) { qDebug("Entering \"%s\"", m_name); }
    ~Trace() { qDebug(" Leaving \"%s\"", m_name); }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    // The text is not copied, so it must outlive the object, as a string literal does.
    const char* m_name;
};

} // namespace

CJobDialog* GlobalJobDialog(bool create)
{
    static int callDepth = 0;
    if (Instance() || !create)
        return Instance();
    qDebug("Creating CJobDialog");
    if (!QCoreApplication::instance())
        qWarning("ASSERT: \"%s\" in %s (%d)", "qApp", __FILE__, __LINE__);
    // The depth is above zero only while the constructor below runs; a nested request then still
    // finds no stored instance, and this warning reports it.
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    auto* dialog = new CJobDialog(GlobalAppWindow(), "global_job_dialog", false,
                                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                      | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    --callDepth;
    Instance() = dialog;
    QObject::connect(dialog, SIGNAL(destroyed()), dialog, SLOT(globalDestroyed()));
    return dialog;
}

void DeleteJobDialog()
{
    CJobDialog* dialog = Instance();
    // Cleared before the delete, so code that runs during destruction does not get the dying
    // window. globalDestroyed then sees a different pointer and leaves it alone.
    Instance() = nullptr;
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
    // Sent by hand while the object is still a CJobDialog, so globalDestroyed can run. The
    // disconnect then keeps the signal from QObject's destructor from reaching the same receivers
    // again.
    emit destroyed(this);
    disconnect(this, nullptr, nullptr, nullptr);
    // Trashed jobs go first: the list, a child, deletes the jobs still
    // listed after this body.
    m_trash.clear();
}

void CJobDialog::Construct()
{
    if (m_constructed) {
        qDebug(" Leaving \"CJobDialog::Construct <error>\"");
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
    m_constructed = true;
}

void CJobDialog::addJob(CJob* job)
{
    Trace trace("CJobDialog::addJob");
    if (!m_constructed)
        Construct();
    if (job)
        m_list->addItem(job);
}

void CJobDialog::removeJob(CJob* job, bool waited)
{
    Trace trace("CJobDialog::removeJob");
    if (!m_constructed)
        Construct();
    if (!job || waited)
        return;
    m_trash.emplace_back(job);
    // The zero timer fires once control is back in the event loop, so the job outlives the current
    // call. If several jobs end before that, the first timer deletes them all and the later ones
    // find the trash empty.
    QTimer::singleShot(0, this, &CJobDialog::emptyTrashSlot);
}

void CJobDialog::emptyTrashSlot()
{
    Trace trace("CJobDialog::emptyTrashSlot");
    // Moved out first: deleting a job may start or end others.
    std::vector<std::unique_ptr<CJob>> trash;
    // The jobs are deleted when the local vector goes out of scope; one that ends meanwhile lands
    // in the emptied m_trash and waits for its own timer.
    trash.swap(m_trash);
}

void CJobDialog::globalDestroyed()
{
    qDebug("Destroying CJobDialog");
    if (Instance() == this)
        Instance() = nullptr;
}
