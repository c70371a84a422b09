#ifndef VELORIX_DIALOGS_JOBDIALOG_H
#define VELORIX_DIALOGS_JOBDIALOG_H

#include <QDialog>

#include <memory>
#include <vector>

class CJob;
class QListWidget;

// The Job Manager: the one window that lists the external jobs running now.
// Every job is itself an entry of its list "list"; a job is added when its
// child has started and, once it has ended, moved to the trash, which deletes
// it on the next pass of the event loop. Made on first use by
// GlobalJobDialog, owned by the main window; its widgets are built when
// first needed.
class CJobDialog : public QDialog
{
    Q_OBJECT

public:
    CJobDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);
    ~CJobDialog() override;

    // Builds the widgets once.
    void Construct();
    // Appends a started job to the list.
    void addJob(CJob* job);
    // A job that has ended: unwaited, it goes to the trash and is deleted on
    // the next pass of the event loop; waited, it stays listed for its
    // requester to dispose of.
    void removeJob(CJob* job, bool waited);

    // The job list; null until the widgets are built.
    QListWidget* List() const { return m_list; }

public slots:
    void emptyTrashSlot();

protected slots:
    void globalDestroyed();

private:
    std::vector<std::unique_ptr<CJob>> m_trash;
    QListWidget* m_list = nullptr;
    int m_margin = 5;
    bool m_constructed = false;
};

// The Job Manager: made on request when create is set, else only returned
// when it exists.
CJobDialog* GlobalJobDialog(bool create);
// Deletes the Job Manager window and forgets it.
void DeleteJobDialog();

#endif
