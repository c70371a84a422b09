#ifndef VELORIX_MAIN_JOBS_JOBINPUTGUARD_H
#define VELORIX_MAIN_JOBS_JOBINPUTGUARD_H

#include <QObject>
#include <QPointer>
#include <QWidget>

// While alive, user input reaches only the Job Manager (so that a hung child
// can still be killed) and a modal box shown meanwhile; painting, timers and
// other jobs go on. A requester that waits for its job holds one, so that no
// user command re-enters it half-done, not even through a modal window of the
// requester that was open before the wait. A wait that lasts shows the Job
// Manager: with it closed, no input could reach anything and a hung child
// would hold the program for good. Under a modal window the Job Manager is
// shown modal for the wait, since the window system would block it otherwise.
class CJobInputGuard : public QObject
{
public:
    CJobInputGuard();
    ~CJobInputGuard() override;

    // Whether an event of this type is user input.
    static bool IsUserInput(int eventType);
    // How long a wait goes on before the Job Manager is shown.
    static constexpr int JobManagerDelay = 2000; // ms
    // Shows and raises the Job Manager; its timer calls it after the delay.
    void ShowJobManager();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_modalBefore;
    // The Job Manager, when this guard made it modal.
    QPointer<QWidget> m_madeModal;
};

#endif
