#ifndef VELORIX_IO_CONNECTION_READPROGRESS_H
#define VELORIX_IO_CONNECTION_READPROGRESS_H

#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

class QProgressDialog;

// The modal progress dialog behind which a reader reads a large file: it
// shows how far the reading got and offers Cancel. Application-modal, so no
// other command of the program runs while the reader is inside its
// constructor. Small files (or a program without windows) show nothing. A
// test hook stands in for the dialog and can cancel.
class CReadProgress
{
public:
    // Files of this many bytes or more are read behind the dialog.
    static constexpr qint64 LargeFileBytes = 16 * 1024 * 1024;
    // Answers in place of the dialog: called with the bytes done and the
    // total at every update, true cancels.
    using Hook = std::function<bool(qint64 done, qint64 total)>;
    static void SetHook(Hook hook);

    CReadProgress(const QString& label, qint64 totalBytes);
    ~CReadProgress();
    CReadProgress(const CReadProgress&) = delete;
    CReadProgress& operator=(const CReadProgress&) = delete;

    // Cheap enough to call for every line: it only looks at the dialog when
    // the reading moved on by a step. False once cancelled.
    bool Update(qint64 done)
    {
        if (!m_Cancelled && (done >= m_NextUpdate || done >= m_Total))
            Refresh(done);
        return !m_Cancelled;
    }
    bool Cancelled() const { return m_Cancelled; }
    // The smallest position at which Update looks at the dialog (or the hook)
    // again: a reader that moves over many lines at once stops there first,
    // so that the dialog hears of it at the same places as line by line.
    qint64 NextUpdate() const { return m_Cancelled ? 0 : std::min(m_NextUpdate, m_Total); }

private:
    void Refresh(qint64 done);

    qint64 m_Total;
    qint64 m_Step;
    qint64 m_NextUpdate = 0;
    bool m_Cancelled = false;
    std::unique_ptr<QProgressDialog> m_Dialog;
};

#endif
