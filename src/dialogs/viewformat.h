#ifndef VELORIX_DIALOGS_VIEWFORMAT_H
#define VELORIX_DIALOGS_VIEWFORMAT_H

#include <QDialog>
#include <QPointer>

class CDisplayData;

// The "Display Format" dialog of a GL view: edits one display-settings
// object. For now a shell: it binds the settings and takes its caption; the
// settings widget and the buttons come with the dialog's own work.
class CViewFormat : public QDialog
{
    Q_OBJECT

public:
    CViewFormat(int viewKind, CDisplayData* data, QWidget* parent, const char* name);

    void SetDisplayData(CDisplayData* data);
    CDisplayData* DisplayData() const;
    int ViewKind() const { return m_ViewKind; }

public slots:
    // The text followed by "Display Format".
    void setCaption(const QString& caption);

private:
    QPointer<CDisplayData> m_pData;
    int m_ViewKind = 0;
};

#endif
