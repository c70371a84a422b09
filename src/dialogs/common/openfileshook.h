#ifndef VELORIX_DIALOGS_COMMON_OPENFILESHOOK_H
#define VELORIX_DIALOGS_COMMON_OPENFILESHOOK_H

#include "dialogs/common/fileopenoptionsdialog.h"

#include <QFileDialog>
#include <QPointer>
#include <vector>

class QCheckBox;
class TComboBox;

// One run of the "Open Files" dialog: the file dialog with its panel below
// the file list ("Open &as:", "Target:", "&Help", "&Options...", the
// intermediate-geometries box) and the choices made in it. COpenFilesDialog
// makes one per run and reads the choices back afterwards.
class COpenFilesHook : public QFileDialog
{
    Q_OBJECT

public:
    explicit COpenFilesHook(QWidget* parent = nullptr);

    // Runs the dialog through the modal-answer hook. filters holds the pairs
    // description, pattern, ... joined with NULs; filterIndex counts from 1;
    // offered says which of the targets 0..4 the "Target:" list holds.
    // Returns the chosen files, none when cancelled.
    QStringList GetOpenFileNames(const QString& caption, const QString& filters, int filterIndex,
                                 const QString& initialName, const QString& initialDirectory, int target,
                                 bool readIntermediate, const bool offered[5]);

    // The load target of the "Target:" choice.
    int TargetCode() const;
    int TargetPosition() const;
    bool ReadIntermediate() const;
    int OpenAsPosition() const;
    // The pattern of the filter chosen, and its 1-based index (0 when the
    // chosen filter is none of the given ones).
    QString ReportedPattern() const { return m_reportedPattern; }
    int FilterIndex() const { return m_filterIndex; }

    const CFileOpenInfo& OpenInfo() const { return m_openInfo; }
    void SetOpenInfo(const CFileOpenInfo& info) { m_openInfo = info; }
    // The "&Options..." button: makes this run's options dialog on its first
    // press and shows it beside this dialog.
    void ShowOptions();
    CFileOpenOptionsDialog* OptionsDialog() const { return m_options; }

public slots:
    void accept() override;

private slots:
    void HelpSlot();
    // Open stays on for typed names of existing files the filter hides.
    void TypedFilesSlot();

private:
    void BuildPanel();

    TComboBox* m_openAs = nullptr;
    TComboBox* m_target = nullptr;
    QCheckBox* m_readIntermediate = nullptr;
    std::vector<int> m_targetCodes;
    QStringList m_filterPairs;
    QString m_reportedPattern;
    int m_filterIndex = 0;
    QPointer<CFileOpenOptionsDialog> m_options;
    CFileOpenInfo m_openInfo;
};

#endif
