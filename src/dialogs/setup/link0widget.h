#ifndef VELORIX_DIALOGS_SETUP_LINK0WIDGET_H
#define VELORIX_DIALOGS_SETUP_LINK0WIDGET_H

#include "dialogs/setup/link0data.h"

#include <QWidget>

class CMemInputWidget;
class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class RInputField;
class TComboBox;

// The editor of one job's Link 0 section on the setup dialog's "Link 0" page:
// an "Options" tab with a row per managed command and an "Edit" tab with the
// whole text. Every option change rebuilds the text; an edited text is taken
// (or refused with a warning) when the editor loses the focus. The widget
// owns its Link 0 data; the owner reads it with Link0Data and hears of every
// change through link0_changed().
class CLink0Widget : public QWidget
{
    Q_OBJECT

public:
    explicit CLink0Widget(QWidget* parent = nullptr, const char* name = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());
    ~CLink0Widget() override;

    // Shows the data in the controls and keeps a copy of it.
    void SetLink0Data(const CLink0Data& data);
    // The member data, read from the controls first.
    CLink0Data& Link0Data();
    // Copies the control values into the destination (nothing before the
    // controls exist).
    CLink0Data& ReadWidgets(CLink0Data& destination);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Set by the owner: the job's guess will overwrite an existing
    // checkpoint, so browsing to one asks first.
    bool guessOverwritesCheckpoint = false;

public slots:
    void ChkFileOptionsSlot();
    void ChkFileBrowseSlot();
    void RwfFileOptionsSlot();
    void RwfFileBrowseSlot();
    void LindaWOptionsSlot();
    void updateSlot();
    void WriteFullPathForChkSlot();

signals:
    void link0_changed();

private:
    void BuildWidgets();
    void BuildOptionsTab();
    void BuildEditTab();
    void Link0TextFocusOut();
    // The save dialog of a browse button: the name chosen, or empty.
    QString AskForFileName(const QString& filter, const QString& caption);
    // A chosen name in an existing directory, with the extension added when
    // it has none and the current directory moved to it; empty otherwise.
    QString AcceptBrowsedName(QString name, const QString& extension);

    bool builtFlag = false;
    int spacing = 5;
    CLink0Data* m_data; // owned
    QTabWidget* m_tabs = nullptr;
    TComboBox* m_memoryOptions = nullptr;
    CMemInputWidget* m_memoryInput = nullptr;
    TComboBox* m_checkpointOptions = nullptr;
    RInputField* m_checkpointField = nullptr;
    QPushButton* m_checkpointBrowse = nullptr;
    TComboBox* m_rwfOptions = nullptr;
    RInputField* m_rwfField = nullptr;
    QPushButton* m_rwfBrowse = nullptr;
    TComboBox* m_lindaOptions = nullptr;
    RInputField* m_lindaField = nullptr;
    TComboBox* m_sharedProcOptions = nullptr;
    RInputField* m_sharedProcField = nullptr;
    QPlainTextEdit* m_link0Text = nullptr;
    QFrame* m_optionsTab = nullptr;
    QCheckBox* m_fullPath = nullptr;
};

#endif
