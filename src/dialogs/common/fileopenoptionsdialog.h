#ifndef VELORIX_DIALOGS_COMMON_FILEOPENOPTIONSDIALOG_H
#define VELORIX_DIALOGS_COMMON_FILEOPENOPTIONSDIALOG_H

#include "dialogs/common/fileopeninfo.h"

#include <QDialog>

class QCheckBox;
class TComboBox;

// Bits of the open-option flags of a CFileOpenInfo.
enum FileOpenOption {
    OpenReadIntermediateGeometries = 0x1,
    OpenAddNoHydrogens = 0x2,
    OpenAddHydrogens = 0x4,
    OpenAsUnitCell = 0x8,
    OpenAsBiologicalUnit = 0x10,
    OpenStandardBonding = 0x20,
    OpenSkipWaters = 0x40,
    OpenReplaceLonePairs = 0x100,
    OpenRememberSettings = 0x200,
};

// "Options for Opening Files": the one editor of the open-option flags. The
// open dialog makes it on the first press of its "&Options..." button, as a
// modeless window of its own, and takes its flags when files are chosen.
// Cancel or closing puts the controls back to the last accepted flags.
class CFileOpenOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    CFileOpenOptionsDialog(QWidget* parent, bool modal, Qt::WindowFlags flags = Qt::WindowFlags());

    // Sets the controls from the record's flags and keeps the record.
    void SetOpenInfo(const CFileOpenInfo& info);
    // The flags the controls show, with an empty name and type 0.
    CFileOpenInfo GetOpenInfo() const;
    // Shows the dialog beside the open dialog without a modal loop of its own.
    void ShowStayActive();
    bool RememberSettings() const;

public slots:
    void OkaySlot();
    void CancelSlot();

protected slots:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void HelpSlot();

private:
    CFileOpenInfo m_openInfo;
    QCheckBox* m_readIntermediate = nullptr;
    TComboBox* m_addHydrogens = nullptr;
    TComboBox* m_structure = nullptr;
    QCheckBox* m_standardBonding = nullptr;
    TComboBox* m_lonePairs = nullptr;
    QCheckBox* m_skipWaters = nullptr;
    QCheckBox* m_remember = nullptr;
};

#endif
