/*
 * Shows the job log and feeds it without blocking the GUI. Text from other threads collects in
 * m_queued; Flush moves it undecoded to the end of m_backlog, and AppendSlice carries the backlog
 * into the text area, one slice per turn of the event loop. AppendText joins the same backlog
 * while any is left, so lines keep their order. Build makes the child widgets on first need, so
 * code that uses m_text either builds first or checks that they exist. GlobalStatusWindow keeps
 * one shared instance, which cleanUp and globalDestroyed reset.
 */
#include "utils/widgets/statuswindow.h"

#include "main/app/appicon.h"
#include "main/jobs/safebuffer.h"
#include "main/window/appwindow.h"
#include "utils/core/trace.h"
#include "utils/widgets/hebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTextCursor>
#include <QTimer>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Returned by reference so that the functions here can both read and reset the one pointer. Null
// means that the next GlobalStatusWindow call makes a window.
CStatusWindow*& StatusWindowInstance()
{
    static CStatusWindow* instance = nullptr;
    return instance;
}

// Above zero only while GlobalStatusWindow constructs the window. The instance is stored after
// that, so a nested call would still find null and build a second one; the depth makes such a call
// show up as a warning.
int& CallDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

CStatusWindow* GlobalStatusWindow()
{
    if (StatusWindowInstance())
        return StatusWindowInstance();
    qCDebug(VelorixTrace, "Creating CStatusWindow");
    if (!QCoreApplication::instance())
        qWarning("ASSERT: \"%s\" in %s (%d)", "qApp", __FILE__, __LINE__);
    if (CallDepth() != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++CallDepth();
    auto* window = new CStatusWindow(GlobalAppWindow(), "global_status_window", false, false,
                                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    --CallDepth();
    StatusWindowInstance() = window;
    QObject::connect(window, SIGNAL(destroyed()), window, SLOT(globalDestroyed()));
    QObject::connect(qApp, SIGNAL(aboutToQuit()), window, SLOT(cleanUp()));
    return window;
}

CStatusWindow::CStatusWindow(QWidget* parent, const char* name, bool modal, bool okayMode, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_queued(std::make_unique<CSafeBuffer>(100)), m_okayMode(okayMode)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(tr("Job Log"));
    setWindowIcon(AppIcon(3));
}

// GlobalStatusWindow ties destroyed to globalDestroyed, so the early signal resets the shared
// pointer even when the parent deletes the window. The disconnect keeps QObject's own destructor
// from announcing the end a second time.
CStatusWindow::~CStatusWindow()
{
    // Watchers hear of the end while the window is still whole; then nothing
    // more reaches it.
    emit destroyed(this);
    disconnect(this, nullptr, nullptr, nullptr);
}

void CStatusWindow::Build()
{
    if (m_built)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("main_layout"));
    layout->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    layout->setSpacing(m_spacing);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setReadOnly(true);
    m_text->setPalette(palette());
    const QFontMetrics metrics(m_text->font());
    m_text->setMinimumSize(80 * metrics.horizontalAdvance(QLatin1Char('W')), 20 * metrics.lineSpacing());
    layout->addWidget(m_text, 1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);

    auto* actions = new QHBoxLayout;
    actions->setObjectName(QStringLiteral("action_layout"));
    actions->setSpacing(m_spacing);
    actions->addStretch();
    auto* buttons = new RHEBox(this, 5, "hequal_boxlayout");
    actions->addWidget(buttons);
    actions->addStretch();
    auto* grip = new QSizeGrip(this);
    grip->setObjectName(QStringLiteral("size_grip"));
    actions->addWidget(grip, 0, Qt::AlignBottom);
    layout->addLayout(actions);

    // The buttons of the mode not chosen stay null.
    if (m_okayMode) {
        m_okayButton = new QPushButton(tr("&Ok"), buttons);
        m_okayButton->setObjectName(QStringLiteral("okay_button"));
        connect(m_okayButton, &QPushButton::clicked, this, &CStatusWindow::okaySlot);
    } else {
        m_closeButton = new QPushButton(tr("&Close"), buttons);
        m_closeButton->setObjectName(QStringLiteral("close_button"));
        connect(m_closeButton, &QPushButton::clicked, this, &CStatusWindow::closeSlot);
        m_clearButton = new QPushButton(tr("Clear"), buttons);
        m_clearButton->setObjectName(QStringLiteral("clear_button"));
        connect(m_clearButton, &QPushButton::clicked, this, &CStatusWindow::clearSlot);
    }
    m_built = true;
}

void CStatusWindow::AppendText(const QString& line)
{
    Build();
    Flush();
    // Flush leaves a slice scheduled whenever the backlog is not empty, so a line added here needs
    // no timer of its own.
    if (!m_backlog.empty()) {
        m_backlog.push_back(line.toUtf8());
        return;
    }
    m_text->appendPlainText(line);
    m_text->moveCursor(QTextCursor::End);
}

void CStatusWindow::AppendFromThread(const char* text)
{
    m_queued->Append(text);
}

void CStatusWindow::Flush()
{
    Build();
    // Taken undecoded: decoding megabytes at once would stop the program
    // as surely as showing them.
    QByteArray queued;
    if (m_queued->TakeBytes(queued) > 0)
        m_backlog.push_back(queued);
    // With a slice already scheduled, the new output waits its turn; appending here as well would
    // start a second chain of timers.
    if (!m_sliceScheduled)
        AppendSlice();
}

// Moves at most one slice of the first paragraph and counts its bytes in m_backlogShown. A
// paragraph of 150000 ASCII bytes without line ends goes in as 65536, 65536 and 18928 bytes.
void CStatusWindow::AppendSlice()
{
    // About a few milliseconds of layout work per slice.
    constexpr int StatusWindowSliceSize = 65536;
    m_sliceScheduled = false;
    if (m_backlog.empty() || !m_text)
        return;
    const QByteArray& paragraph = m_backlog.front();
    int length = std::min(StatusWindowSliceSize, int(paragraph.size()) - m_backlogShown);
    if (m_backlogShown + length < paragraph.size()) {
        // End the slice after a line where there is one, and never inside
        // a character's bytes.
        const int lineEnd = paragraph.lastIndexOf('\n', m_backlogShown + length - 1);
        if (lineEnd >= m_backlogShown) {
            length = lineEnd + 1 - m_backlogShown;
        } else {
            // UTF-8 continuation bytes have 10 as their top bits. While the first byte after the
            // slice is one, the cut would split a character, so it moves back: with a two-byte
            // character at offsets 65535 and 65536 of the first slice, length drops from 65536 to
            // 65535. Stopping at 1 makes sure that each slice advances.
            while (length > 1 && (static_cast<unsigned char>(paragraph.at(m_backlogShown + length)) & 0xC0) == 0x80)
                --length;
        }
    }
    const QString slice = QString::fromUtf8(paragraph.constData() + m_backlogShown, length);
    if (m_backlogShown == 0) {
        m_text->appendPlainText(slice);
    } else {
        // Inserted at the end of the text, since appendPlainText would start a new paragraph in
        // the middle of this one.
        QTextCursor end(m_text->document());
        end.movePosition(QTextCursor::End);
        end.insertText(slice);
    }
    m_text->moveCursor(QTextCursor::End);
    m_backlogShown += length;
    // pop_front destroys what the reference paragraph names, so nothing below may use it.
    if (m_backlogShown >= paragraph.size()) {
        m_backlog.pop_front();
        m_backlogShown = 0;
    }
    if (!m_backlog.empty()) {
        m_sliceScheduled = true;
        QTimer::singleShot(0, this, &CStatusWindow::AppendSlice);
    }
}

// Leaves m_sliceScheduled alone: a timer already set still fires, and AppendSlice then clears the
// flag and either finds nothing or carries on with newer text.
void CStatusWindow::DropBacklog()
{
    m_backlog.clear();
    m_backlogShown = 0;
}

void CStatusWindow::SetText(const QString& text)
{
    Build();
    DropBacklog();
    // Otherwise the next Flush would put older output below the new text.
    m_queued->Clear();
    m_text->setPlainText(text);
    m_text->moveCursor(QTextCursor::End);
}

void CStatusWindow::ReadFrom(QTextStream& stream)
{
    QString line;
    while (stream.readLineInto(&line))
        AppendText(line);
}

void CStatusWindow::WriteTo(QTextStream& stream) const
{
    bool empty = true;
    if (m_text) {
        const QString shown = m_text->toPlainText();
        stream << shown;
        empty = shown.isEmpty();
    }
    // Output still waiting for its slice belongs to the log too.
    bool first = true;
    // Only the first paragraph can be partly shown. With 65536 of its 150000 bytes in the text
    // area, the other 84464 follow straight on; a paragraph not yet begun gets a line end before
    // it, unless the log is empty so far.
    for (const QByteArray& paragraph : m_backlog) {
        const bool continued = first && m_backlogShown > 0;
        if (!continued && !empty)
            stream << '\n';
        stream << QString::fromUtf8(continued ? paragraph.mid(m_backlogShown) : paragraph);
        first = false;
        empty = false;
    }
    stream << Qt::endl;
}

void CStatusWindow::Clear(bool keep)
{
    if (!keep)
        clearSlot();
}

// show() comes through here too, so the widgets exist and waiting output is taken before the
// window appears.
void CStatusWindow::setVisible(bool visible)
{
    if (visible) {
        Build();
        Flush();
    }
    QDialog::setVisible(visible);
}

void CStatusWindow::showSlot()
{
    show();
}

void CStatusWindow::closeSlot()
{
    close();
}

void CStatusWindow::okaySlot()
{
    close();
}

void CStatusWindow::clearSlot()
{
    if (!m_built)
        return;
    DropBacklog();
    m_queued->Clear();
    m_text->clear();
}

void CStatusWindow::cleanUp()
{
    if (StatusWindowInstance()) {
        CStatusWindow* window = StatusWindowInstance();
        // Reset before the delete, so that GlobalStatusWindow cannot hand out a window that is
        // being destroyed.
        StatusWindowInstance() = nullptr;
        delete window;
    }
}

void CStatusWindow::globalDestroyed()
{
    qCDebug(VelorixTrace, "Destroying CStatusWindow");
    if (StatusWindowInstance() == this)
        StatusWindowInstance() = nullptr;
}
