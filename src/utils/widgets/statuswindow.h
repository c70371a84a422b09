#ifndef VELORIX_UTILS_WIDGETS_STATUSWINDOW_H
#define VELORIX_UTILS_WIDGETS_STATUSWINDOW_H

#include <QDialog>
#include <deque>
#include <memory>

class CSafeBuffer;
class QPlainTextEdit;
class QPushButton;
class QTextStream;

// The "Job Log" window: one read-only text area with the progress and failure
// lines of the external jobs and the output of their child processes. Output
// from the pipe-reader threads waits in a thread-safe buffer until the GUI
// thread next shows the window or appends a line. One instance, owned by the
// main window, made by GlobalStatusWindow.
class CStatusWindow : public QDialog
{
    Q_OBJECT

public:
    CStatusWindow(QWidget* parent, const char* name, bool modal, bool okayMode,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~CStatusWindow() override;

    // GUI thread: the queued output first, then the line as a paragraph.
    void AppendText(const QString& line);
    // Any thread: queues a NUL-terminated 8-bit text; touches no widget.
    void AppendFromThread(const char* text);
    // GUI thread: moves the queued output into the text area as one
    // paragraph. A long output goes in slices, one now and the rest on later
    // turns of the event loop, so that megabytes never stop the program;
    // lines appended meanwhile follow it in order.
    void Flush();
    // Whether output taken by Flush still waits for its turn.
    bool HasPendingOutput() const { return !m_backlog.empty(); }
    void setVisible(bool visible) override;
    // GUI thread: drops the queued output and shows text instead of
    // everything before.
    void SetText(const QString& text);
    // GUI thread: appends every line of stream as a paragraph.
    void ReadFrom(QTextStream& stream);
    // Writes the text area's text and an end of line (only the end of line
    // before the first build).
    void WriteTo(QTextStream& stream) const;
    // clearSlot, unless keep is set.
    void Clear(bool keep);

    QPlainTextEdit* TextArea() const { return m_text; }

public slots:
    void showSlot();
    void closeSlot();
    void clearSlot();
    void okaySlot();

protected slots:
    void cleanUp();
    void globalDestroyed();

private:
    void Build();
    // Appends one slice of the backlog; schedules the next while any is left.
    void AppendSlice();
    void DropBacklog();

    std::unique_ptr<CSafeBuffer> m_queued;
    // Paragraphs taken but not yet shown (UTF-8, decoded a slice at a time),
    // and how many bytes of the first one are.
    std::deque<QByteArray> m_backlog;
    int m_backlogShown = 0;
    bool m_sliceScheduled = false;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_okayButton = nullptr;
    int m_margin = 5;
    int m_spacing = 5;
    bool m_built = false;
    bool m_okayMode;
};

// The program's single job log, made on first use with the main window as
// parent.
CStatusWindow* GlobalStatusWindow();

#endif
