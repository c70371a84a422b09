#ifndef VELORIX_MAIN_JOBINPUTGATE_H
#define VELORIX_MAIN_JOBINPUTGATE_H

#include <QObject>
#include <QPointer>

class QWidget;

// Held while a requester waits for its job inside a half-built object (a
// reader's constructor): painting, timers and other jobs run on, but user
// input reaches only the Job Manager window, so its Kill can end a hung child
// and no other command re-enters the waiting requester.
class CJobInputGate : public QObject
{
public:
    explicit CJobInputGate(QWidget* open);
    ~CJobInputGate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_Open;
};

#endif
