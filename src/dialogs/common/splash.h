#ifndef VELORIX_DIALOGS_COMMON_SPLASH_H
#define VELORIX_DIALOGS_COMMON_SPLASH_H

#include <QDialog>

class QFrame;

// The start-up splash window: the product picture with the product name and
// version over it and the credits under it. The start-up makes and keeps
// it; it hides itself 4.8 seconds after showing, or at once on a click.
class CSplash : public QDialog
{
    Q_OBJECT

public:
    CSplash(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    // Builds the contents when needed, starts the countdown from zero and
    // shows the window.
    void show();

    int Elapsed() const { return m_Elapsed; }

protected slots:
    // One tick: counts, hides at the end, else raises and waits a tick more.
    void Done();
    // A press on the picture frame hides the window at once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();

    bool m_Built = false;
    int m_Margin = 0;
    int m_Elapsed = 0;
    int m_Tick = 200;
    int m_Total = 5000;
    QFrame* m_Frame = nullptr;
};

#endif
