#ifndef VELORIX_DIALOGS_COMMON_HELPDIALOG_H
#define VELORIX_DIALOGS_COMMON_HELPDIALOG_H

#include <QString>
#include <QWidget>

// The help window that every Help button asks for a page by its key
// ("dialogs/filestreamviewer"). Until the help browser is built it only notes
// the page asked for and shows nothing.
class CHelpDialog : public QWidget
{
    Q_OBJECT

public:
    CHelpDialog(const QString& page, const char* name);

    void ShowPage(const QString& key, bool selectInContents, bool load);
    QString RequestedPage() const { return m_requestedPage; }

private:
    QString m_requestedPage;
};

// The single help window, made on first use.
CHelpDialog* GlobalHelpDialog();

#endif
