#ifndef VELORIX_DIALOGS_COMMON_FINDTEXTDIALOG_H
#define VELORIX_DIALOGS_COMMON_FINDTEXTDIALOG_H

#include <QDialog>
#include <QStringList>

class QCheckBox;
class TComboBox;

// The modeless "Find Text" dialog of the program's text windows. It only asks:
// Find emits FindSignal and the owner reads the text and the three options back
// and searches its own text. The owner keeps it for its own lifetime.
class CFindTextDialog : public QDialog
{
    Q_OBJECT

public:
    CFindTextDialog(QWidget* parent, const QString& lastText, const QStringList& history, bool matchCase,
                    bool matchWholeWord, bool searchUp);

    // What the controls show now.
    QString GetText() const;
    bool MatchCase() const;
    bool MatchWholeWord() const;
    bool SearchUp() const;

signals:
    void FindSignal();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void FindSlot();
    void CloseSlot();
    void OkaySlot();
    void CancelSlot();

private:
    void FillControls();
    void StoreControls();

    QString m_lastText;
    QStringList m_history;
    bool m_matchCase;
    bool m_matchWholeWord;
    bool m_searchUp;
    TComboBox* m_combo;
    QCheckBox* m_matchCaseBox;
    QCheckBox* m_wholeWordBox;
    QCheckBox* m_searchUpBox;
};

#endif
