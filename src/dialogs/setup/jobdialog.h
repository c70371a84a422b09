#ifndef VELORIX_DIALOGS_SETUP_JOBDIALOG_H
#define VELORIX_DIALOGS_SETUP_JOBDIALOG_H

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class CJob;
class QListWidget;
class QPushButton;

// The Job Manager: the one window that lists the external jobs running now.
// Every job is itself an entry of its list "list"; a job is added when its
// child has started and, once it has ended, moved to the trash, which deletes
// it on the next pass of the event loop. From it the user kills a job, opens
// the jobs log and follows an engine job's output in a stream viewer. Made on
// first use by GlobalJobDialog, owned by the main window; its widgets are
// built when first needed.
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
    // Opens a stream viewer, placed by view, on the output of the first
    // listed engine job that runs for molecule; prefix (when not empty)
    // starts the viewer's caption. Nothing without such a job.
    void StreamJobOutputFor(QWidget* view, QObject* molecule, const QString& prefix);

    // Builds the widgets when needed, then shows the window.
    void show();
    void setVisible(bool visible) override;

    // The job list; null until the widgets are built.
    QListWidget* List() const { return m_list; }
    QPushButton* StreamButton() const { return m_streamButton; }

public slots:
    void killSlot();
    void showSlot();
    void closeSlot();
    void logSlot();
    void emptyTrashSlot();
    void StreamOutputFileSlot();

protected slots:
    void globalDestroyed();
    void UpdateButtonsSlot();

private:
    std::vector<std::unique_ptr<CJob>> m_trash;
    QListWidget* m_list = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_killButton = nullptr;
    QPushButton* m_logButton = nullptr;
    QPushButton* m_streamButton = nullptr;
    int m_margin = 5;
    bool m_constructed = false;
};

// The Job Manager: made on request when create is set, else only returned
// when it exists.
CJobDialog* GlobalJobDialog(bool create);
// Deletes the Job Manager window and forgets it.
void DeleteGlobalJobDialog();

#endif
