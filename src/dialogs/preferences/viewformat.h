#ifndef VELORIX_DIALOGS_PREFERENCES_VIEWFORMAT_H
#define VELORIX_DIALOGS_PREFERENCES_VIEWFORMAT_H

#include <QDialog>
#include <QPointer>

class CDisplayData;
class CVFWidget;

// The "Display Format" dialog of a GL view: the settings widget edits one
// display-settings object live; "&Ok" keeps the edits, "&Cancel" and the
// title-bar close bring back the settings of the last showing or the last
// "&Ok". It outlives its settings object and then edits nothing.
class CViewFormat : public QDialog
{
    Q_OBJECT

public:
    CViewFormat(int viewKind, CDisplayData* data, QWidget* parent, const char* name);

    void SetDisplayData(CDisplayData* data);
    CDisplayData* DisplayData() const;
    int ViewKind() const { return m_ViewKind; }
    CVFWidget* Widget() const { return m_pWidget; }

public slots:
    // The text followed by "Display Format".
    void setCaption(const QString& caption);
    void done(int result) override;
    void defaultSlot();
    void dataDestroyedSlot();
    void helpSlot();

protected:
    // Each showing starts from the bound settings as they are then.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildDialog();

    QPointer<CDisplayData> m_pData;
    CVFWidget* m_pWidget = nullptr;
    int m_Spacing = 5;
    bool m_built = false;
    // Shown and not yet left with "&Ok" or "&Cancel".
    bool m_Showing = false;
    int m_ViewKind = 0;
};

#endif
