#ifndef VELORIX_DIALOGS_COMMON_TIPSDIALOG_H
#define VELORIX_DIALOGS_COMMON_TIPSDIALOG_H

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QTextBrowser;

// The tips window: one tip file at a time from the installation's "tips"
// folder, with previous/next buttons and the "Show tips at startup" box. One
// instance per process (GlobalTipsDialog); it lives until the program quits,
// when it stores its settings if it was ever shown.
class CTipsDialog : public QWidget
{
    Q_OBJECT

public:
    CTipsDialog(QWidget* parent, const char* name, Qt::WindowFlags flags);

    // 1 when "Show tips at startup" is ticked, 2 when not.
    int ShowOnStartupValue() const;
    int TipCount() const { return m_Tips.size(); }
    // The tip files in the order they were found, and the one shown (-1 or
    // outside the list for none).
    const QStringList& Tips() const { return m_Tips; }
    int CurrentIndex() const { return m_CurrentIndex; }

    QSize sizeHint() const override;

public slots:
    // Picks a new random tip, restores the remembered place and size, shows.
    void show();

protected slots:
    void CloseSlot();
    void NextTipSlot();
    void PrevTipSlot();
    void ShowOnStartupSlot();
    void CleanUpSlot();
    void GlobalDestroyedSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FindTipFiles();
    void AddTipFiles(const QString& folder);
    void LoadSettings();
    void SaveSettings();
    void ShowTip();
    void PickRandomTip();
    void NoteGeometry();

    QStringList m_Tips;
    int m_CurrentIndex = -1;
    bool m_Shown = false;
    QPushButton* m_CloseButton = nullptr;
    QPushButton* m_NextButton = nullptr;
    QPushButton* m_PrevButton = nullptr;
    QCheckBox* m_ShowOnStartup = nullptr;
    QTextBrowser* m_Browser = nullptr;
};

// The single tips window, made on first use.
CTipsDialog* GlobalTipsDialog();
// The tips window when it has been made, else null; never makes one.
CTipsDialog* ExistingTipsDialog();

#endif
