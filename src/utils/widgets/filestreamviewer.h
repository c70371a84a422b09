#ifndef VELORIX_UTILS_WIDGETS_FILESTREAMVIEWER_H
#define VELORIX_UTILS_WIDGETS_FILESTREAMVIEWER_H

#include <QColor>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <memory>

class CFindTextDialog;
class QAction;
class QFile;
class QMenu;
class QTextStream;

// A read-only window that follows a file while another process writes it (the
// output of a running engine job): it reads what was appended since its last
// look on a timer, keeps at most 200000 characters and scrolls to the end,
// until the job ends. Font, colours, find history and the last geometry are
// kept in the settings group "File Stream Viewer".
class CFileStreamViewer : public QPlainTextEdit
{
    Q_OBJECT

public:
    CFileStreamViewer(QWidget* placement, const QString& fileName, const QString& caption, int updateInterval);
    ~CFileStreamViewer() override;

    // False, showing nothing, when the file could not be opened; the caller
    // then deletes the viewer.
    bool OpenAndShow();
    QSize sizeHint() const override;
    QMenu* ContextMenu() const { return m_menu; }
    bool IsPaused() const { return m_paused; }
    bool IsFollowing() const { return m_stream != nullptr; }
    // Milliseconds between two looks, taken at the next look; there 0 reads
    // once more and stops, a negative value stops at once. Ignored once
    // following has ended (the interval is then -1).
    void SetUpdateInterval(int milliseconds);
    int UpdateInterval() const { return m_interval; }

    // Writes the last window geometry at exit when there is one.
    static void SaveSettings();
    // The geometry that the next viewer starts from (-1 while there is none).
    static QRect LastGeometry();
    // The window the viewer is placed by when no last geometry holds.
    QWidget* Placement() const { return m_placement.data(); }

public slots:
    void CloseSlot();
    void EndStreamSlot();

protected slots:
    void FindDialogSlot();
    void FindSlot();
    void FindNextSlot();
    void PauseSlot();
    void UpdateSlot();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ReadSettings();
    // What the file holds beyond the last look, at most its last 200000
    // characters.
    QString ReadAdded();
    void BuildContextMenu();
    void FontDialog();
    void TextColourDialog();
    void BackgroundColourDialog();
    void ShowHelp();
    void SetBackground(const QColor& colour);

    bool m_paused = false;
    QString m_findText;
    QMenu* m_menu = nullptr;
    QAction* m_pauseAction = nullptr;
    std::unique_ptr<QFile> m_file;
    QPointer<QWidget> m_placement;
    std::unique_ptr<QTextStream> m_stream;
    int m_interval;
    QStringList m_findHistory;
    bool m_matchCase = false;
    bool m_wholeWord = false;
    bool m_searchUp = false;
    CFindTextDialog* m_findDialog = nullptr;
    QColor m_defaultBackground;
    QColor m_defaultText;
};

#endif
