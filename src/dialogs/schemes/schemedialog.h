#ifndef VELORIX_DIALOGS_SCHEMES_SCHEMEDIALOG_H
#define VELORIX_DIALOGS_SCHEMES_SCHEMEDIALOG_H

#include <QPointer>
#include <QWidget>

class CDuvarDialogData;
class COrlexDialogData;
class QListWidget;
class QPushButton;

// The window of one engine's named calculation schemes. Its callers (the
// setup dialogs and the Calculate menu) make it once, select the scheme of
// their scheme box in it, show it for their setup data and hear through
// DoneSignal() when the user is done. So far it lists the Korvane schemes
// read-only ("(Unnamed Scheme)", "(Default Scheme)", the stored names): a
// row is a scheme id, and Ok hands the selected one back.
class CSchemeDialog : public QWidget
{
    Q_OBJECT

public:
    CSchemeDialog(int engineKind, QWidget* parent, const char* name, Qt::WindowFlags flags);

    int EngineKind() const { return m_engineKind; }
    // Refills the scheme tree from the stored lists.
    void Reload();
    // The position of the selected scheme over all groups; -1 for none.
    int CurrentSchemeIndex() const;
    void SetCurrentSchemeIndex(int index);
    // Shows the editor for the caller's setup data (either may be none).
    virtual void ShowWithSetupData(COrlexDialogData* orlexData, CDuvarDialogData* korvaneData);

    // What the last request asked for: how many were made, and the Korvane
    // setup data and scheme position of the last one.
    int ShowRequests() const { return m_showRequests; }
    CDuvarDialogData* RequestedKorvaneData() const { return m_korvaneData.data(); }
    int RequestedSchemeIndex() const { return m_requestedIndex; }

    QListWidget* SchemeList() const { return m_list; }

signals:
    void DoneSignal();

private slots:
    void OkSlot();

private:
    QListWidget* m_list = nullptr;
    int m_engineKind = 1;
    int m_requestedIndex = -1;
    int m_showRequests = 0;
    QPointer<CDuvarDialogData> m_korvaneData;
};

#endif
