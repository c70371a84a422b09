/*
 * Follows a growing file in a text area. The constructor loads the settings and opens the file;
 * OpenAndShow places the window and takes the first look with UpdateSlot, which appends what
 * ReadAdded returns and sets a timer for the next look. Closing runs EndStreamSlot, which drops
 * stream and file, and a null m_stream then marks the end of following. The geometry is one value
 * shared by the viewers and stored by SaveSettings, while font, colours and find history are
 * stored from the dialogs that change them.
 */
#include "utils/widgets/filestreamviewer.h"

#include "dialogs/common/findtextdialog.h"
#include "dialogs/common/helpdialog.h"
#include "main/app/appregistry.h"
#include "main/window/windowplacement.h"
#include "utils/core/modalanswer.h"
#include "utils/math/arrayutil.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFile>
#include <QFontDialog>
#include <QMenu>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTextStream>
#include <QTimer>

namespace {

const QString Group = QStringLiteral("File Stream Viewer");
const QString Separator = QStringLiteral("_;_");
const int MostCharacters = 200000;
// Cutting to half the limit leaves room for another 100000 characters, so the costly rebuild of
// the whole text does not come back at the next look.
const int KeptCharacters = 100000;

struct ViewerGeometry
{
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
};

// One instance for the whole run, made at first use; callers change it through the reference, and
// so a new viewer starts where the last one ended.
ViewerGeometry& Last()
{
    static ViewerGeometry last;
    return last;
}

QString ReadSetting(const QString& key)
{
    // If the registry leaves value untouched, the setting reads as an empty text, which the
    // callers treat as not set.
    QString value;
    GlobalAppRegistry()->ReadGroupString(Group, key, value);
    return value;
}

void WriteSetting(const QString& key, const QString& value)
{
    GlobalAppRegistry()->WriteGroupString(Group, key, value);
}

// Three whole numbers joined by the separator, else an invalid colour.
QColor ColourSetting(const QString& key)
{
    const QStringList pieces = ReadSetting(key).split(Separator);
    // Splitting an empty text gives one piece, so a colour that was never stored ends here.
    if (pieces.size() != 3)
        return QColor();
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = pieces.at(i).toInt(&ok);
        if (!ok)
            return QColor();
    }
    // A number outside 0 to 255 also makes the colour invalid, and the callers then keep the
    // palette as it is.
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QString ColourText(const QColor& colour)
{
    return QStringList{QString::number(colour.red()), QString::number(colour.green()), QString::number(colour.blue())}
        .join(Separator);
}

} // namespace

CFileStreamViewer::CFileStreamViewer(QWidget* placement, const QString& fileName, const QString& caption,
                                     int updateInterval)
    : QPlainTextEdit(nullptr), m_placement(placement), m_interval(updateInterval)
{
    // The defaults must be taken before ReadSettings puts stored colours into the palette; the
    // colour dialogs offer them as a way back.
    m_defaultBackground = palette().color(QPalette::Base);
    m_defaultText = palette().color(QPalette::Text);
    ReadSettings();
    setReadOnly(true);

    m_file = std::make_unique<QFile>(fileName);
    if (m_file->open(QIODevice::ReadOnly)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(caption);
        setMinimumSize(400, 300);
        m_stream = std::make_unique<QTextStream>(m_file.get());
    } else {
        // A null m_file is how OpenAndShow learns of the failure. Delete-on-close is set only for
        // an opened file, so the caller owns a viewer that failed.
        m_file.reset();
    }
    setCornerWidget(new QSizeGrip(this));
    BuildContextMenu();
}

CFileStreamViewer::~CFileStreamViewer()
{
    m_interval = -1;
    disconnect(this, nullptr, nullptr, nullptr);
    // The stream works on the file through a plain pointer, so it has to go first.
    m_stream.reset();
    if (m_file)
        m_file->close();
    m_file.reset();
    if (m_findDialog) {
        m_findDialog->hide();
        delete m_findDialog;
    }
}

void CFileStreamViewer::ReadSettings()
{
    ViewerGeometry& last = Last();
    const QRect desktop = DesktopAvailableRect();
    // Stored values are read only while the shared geometry does not hold. Once a viewer has
    // ended, its geometry is used instead, though it may not be stored yet.
    if (last.x < desktop.left() || last.y < desktop.top() || last.width < 1 || last.height < 1) {
        bool ok = false;
        last.x = ReadSetting(QStringLiteral("X")).toInt(&ok);
        // A text that is no number falls back to the desktop edge. A position too far right or
        // down passes here and is caught in OpenAndShow.
        if (!ok || last.x < desktop.left())
            last.x = desktop.left();
        last.y = ReadSetting(QStringLiteral("Y")).toInt(&ok);
        if (!ok || last.y < desktop.top())
            last.y = desktop.top();
        last.width = ReadSetting(QStringLiteral("Width")).toInt(&ok);
        if (!ok || last.width < 1)
            last.width = 400;
        last.height = ReadSetting(QStringLiteral("Height")).toInt(&ok);
        if (!ok || last.height < 1)
            last.height = 300;
        const QSize fitted = FitStoredWindowSize(QSize(last.width, last.height));
        last.width = fitted.width();
        last.height = fitted.height();
    }

    // Without skipping empty parts, a missing history would come back as one empty entry. The
    // first entry is the latest search, as FindSlot puts it in front.
    const QStringList history = ReadSetting(QStringLiteral("FindHistory")).split(Separator, Qt::SkipEmptyParts);
    if (!history.isEmpty()) {
        m_findHistory = history;
        m_findText = history.first();
    }

    QFont shown = font();
    shown.setFamily(QStringLiteral("Courier New"));
    const QStringList pieces = ReadSetting(QStringLiteral("Font")).split(Separator);
    // Family, size, weight and italic, in the order FontDialog writes them: "Courier
    // New_;_10_;_400_;_0" is upright at size 10. Any other count, or a piece that is no number,
    // keeps the default set above.
    if (pieces.size() == 4) {
        bool sizeOk = false;
        bool weightOk = false;
        bool italicOk = false;
        const int size = pieces.at(1).toInt(&sizeOk);
        const int weight = pieces.at(2).toInt(&weightOk);
        const int italic = pieces.at(3).toInt(&italicOk);
        if (sizeOk && weightOk && italicOk)
            shown = QFont(pieces.at(0), size, weight, italic == 1);
    }
    setFont(shown);

    const QColor text = ColourSetting(QStringLiteral("Text Color"));
    if (text.isValid()) {
        QPalette colours = palette();
        colours.setColor(QPalette::Text, text);
        setPalette(colours);
    }
    const QColor background = ColourSetting(QStringLiteral("Background Color"));
    if (background.isValid())
        SetBackground(background);
}

void CFileStreamViewer::SetBackground(const QColor& colour)
{
    // Starting from the current palette keeps the text colour, which lives in the same palette.
    QPalette colours = palette();
    colours.setBrush(QPalette::Base, QBrush(colour, Qt::SolidPattern));
    setPalette(colours);
}

void CFileStreamViewer::BuildContextMenu()
{
    m_menu = new QMenu(this);
    // Kept in a member because PauseSlot changes its text.
    m_pauseAction = m_menu->addAction(tr("Pause"), this, &CFileStreamViewer::PauseSlot);
    m_pauseAction->setShortcut(QKeySequence(Qt::Key_F2));
    m_menu->addSeparator();
    m_menu->addAction(tr("Copy"), this, &QPlainTextEdit::copy)->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    m_menu->addAction(tr("Select All"), this, &QPlainTextEdit::selectAll)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    m_menu->addSeparator();
    m_menu->addAction(tr("Find..."), this, &CFileStreamViewer::FindDialogSlot)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    m_menu->addAction(tr("Find Next"), this, &CFileStreamViewer::FindNextSlot)->setShortcut(QKeySequence(Qt::Key_F3));
    m_menu->addSeparator();
    m_menu->addAction(tr("Font..."), this, &CFileStreamViewer::FontDialog);
    m_menu->addAction(tr("Text Color..."), this, &CFileStreamViewer::TextColourDialog);
    m_menu->addAction(tr("Background Color..."), this, &CFileStreamViewer::BackgroundColourDialog);
    m_menu->addSeparator();
    m_menu->addAction(tr("Help..."), this, &CFileStreamViewer::ShowHelp);
}

bool CFileStreamViewer::OpenAndShow()
{
    if (!m_file || !m_stream)
        return false;
    const ViewerGeometry& last = Last();
    const QRect desktop = DesktopAvailableRect();
    // The top left corner must lie on the desktop. right() and bottom() are the last pixels
    // inside, so with columns 0 to 1919 an x of 1918 is taken, while 1919 has the window placed
    // near m_placement instead.
    if (last.x >= desktop.left() && last.x < desktop.right() && last.y >= desktop.top() && last.y < desktop.bottom())
        move(last.x, last.y);
    else
        PlaceWidgetNear(this, m_placement, 15, 2, false, false);
    resize(last.width, last.height);
    show();
    // The first look fills the window at once and starts the timer chain.
    UpdateSlot();
    return true;
}

QSize CFileStreamViewer::sizeHint() const
{
    return QSize(Last().width, Last().height);
}

QRect CFileStreamViewer::LastGeometry()
{
    const ViewerGeometry& last = Last();
    return QRect(last.x, last.y, last.width, last.height);
}

void CFileStreamViewer::SaveSettings()
{
    const ViewerGeometry& last = Last();
    // In a run without a viewer the values are still -1, and what an earlier run stored stays.
    if (last.x < 0 || last.y < 0 || last.width < 1 || last.height < 1)
        return;
    WriteSetting(QStringLiteral("X"), QString::number(last.x));
    WriteSetting(QStringLiteral("Y"), QString::number(last.y));
    WriteSetting(QStringLiteral("Width"), QString::number(last.width));
    WriteSetting(QStringLiteral("Height"), QString::number(last.height));
}

void CFileStreamViewer::UpdateSlot()
{
    // A shot that was pending when following ended comes here with the interval at -1 and does
    // nothing.
    if (m_interval < 0)
        return;
    if (!m_paused && m_stream) {
        QString added = ReadAdded();
        if (!added.isEmpty()) {
            // The area never holds much more than 200000 characters: a long
            // piece keeps its end, and an overfull area restarts from the
            // last 100000 characters.
            if (added.size() > MostCharacters)
                added = added.right(MostCharacters);
            // characterCount also counts the final paragraph separator, which is no text of the
            // file.
            const int present = document()->characterCount() - 1;
            // A cursor of its own appends the text without taking over the view's cursor, from
            // which find starts.
            QTextCursor end(document());
            end.movePosition(QTextCursor::End);
            if (present + added.size() > MostCharacters) {
                // With 150000 characters present, 50000 more just fit and are appended; 60000 more
                // make 210000, and the last 100000 of these become the new text.
                const QString all = toPlainText() + added;
                setPlainText(all.right(KeptCharacters));
            } else {
                end.insertText(added);
            }
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        }
    }
    // The next shot is set only after this look is done, so slow reads do not pile up. It is set
    // while paused too, which lets unpausing work without a restart.
    if (m_interval > 0)
        QTimer::singleShot(m_interval, this, &CFileStreamViewer::UpdateSlot);
}

QString CFileStreamViewer::ReadAdded()
{
    // Only the last 200000 characters of a piece are ever shown, and a
    // character takes at most four bytes: a larger unread part (an output of
    // gigabytes, or one that grew much while paused) is skipped to the bytes
    // that can still show instead of being decoded, and held, whole.
    const qint64 shownBytes = 4LL * MostCharacters;
    // With 1000000 bytes unread, the first 200000 are skipped. A sequential device has no size to
    // reckon with. The seek goes through the stream because that holds decoded text of its own,
    // which must be dropped as well.
    if (!m_file->isSequential() && m_file->size() - m_file->pos() > shownBytes)
        m_stream->seek(m_file->size() - shownBytes);
    // Read in steps that keep the tail only, and at most a few steps in one
    // look, so that a file written faster than it is read, or a device without
    // end, neither fills memory nor holds the window.
    QString added;
    // Eight steps of 200000 characters bound one look to 1600000; what remains waits for the next
    // look.
    for (int step = 0; step < 8 && !m_stream->atEnd(); ++step) {
        added += m_stream->read(MostCharacters);
        if (added.size() > MostCharacters)
            added = added.right(MostCharacters);
    }
    return added;
}

void CFileStreamViewer::PauseSlot()
{
    // While paused nothing is read and the place in the file stays, so the next look after
    // unpausing takes up what has come in since, within the limits of ReadAdded.
    m_paused = !m_paused;
    m_pauseAction->setText(m_paused ? tr("Unpause") : tr("Pause"));
}

void CFileStreamViewer::EndStreamSlot()
{
    // Closing a viewer whose following has already ended comes here a second time, when there is
    // no file left to read or close.
    if (!m_stream)
        return;
    // Recorded for the next viewer and for SaveSettings.
    ViewerGeometry& last = Last();
    last.x = pos().x();
    last.y = pos().y();
    last.width = width();
    last.height = height();
    // Nothing follows the last look: a paused viewer takes the end of the
    // output too, which it could never show once the file is closed.
    if (m_paused)
        PauseSlot();
    UpdateSlot();
    // The last look may have set one more shot; the negative interval stops it before it touches
    // the stream.
    m_interval = -1;
    m_stream.reset();
    m_file->close();
    m_file.reset();
}

void CFileStreamViewer::SetUpdateInterval(int milliseconds)
{
    // An ended viewer has no stream to look at; a new interval must not start
    // its timer chain again.
    if (m_stream)
        m_interval = milliseconds;
}

void CFileStreamViewer::CloseSlot()
{
    close();
}

void CFileStreamViewer::closeEvent(QCloseEvent* event)
{
    if (m_findDialog && m_findDialog->isVisible())
        m_findDialog->hide();
    // This must come before the close is accepted, since delete-on-close then destroys the viewer.
    EndStreamSlot();
    event->accept();
}

void CFileStreamViewer::contextMenuEvent(QContextMenuEvent* event)
{
    // Replaces the standard menu of the text edit.
    m_menu->exec(event->globalPos());
}

// ---- finding ----

void CFileStreamViewer::FindDialogSlot()
{
    // Made on first use and then kept, so the members passed here set only its first state; later,
    // FindSlot copies the dialog's state back into them.
    if (!m_findDialog) {
        m_findDialog = new CFindTextDialog(this, m_findText, m_findHistory, m_matchCase, m_wholeWord, m_searchUp);
        connect(m_findDialog, &CFindTextDialog::FindSignal, this, &CFileStreamViewer::FindSlot);
    }
    if (!m_findDialog->isVisible())
        m_findDialog->show();
}

void CFileStreamViewer::FindSlot()
{
    m_findText = m_findDialog->GetText();
    m_matchCase = m_findDialog->MatchCase();
    m_wholeWord = m_findDialog->MatchWholeWord();
    m_searchUp = m_findDialog->SearchUp();
    m_findHistory.prepend(m_findText);
    MakeUniqueStringList(m_findHistory);
    WriteSetting(QStringLiteral("FindHistory"), m_findHistory.join(Separator));
    FindNextSlot();
}

void CFileStreamViewer::FindNextSlot()
{
    QTextDocument::FindFlags flags;
    if (m_matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (m_wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (m_searchUp)
        flags |= QTextDocument::FindBackward;
    // find starts at the text cursor and selects the match, so a repeated call moves on to the
    // next one.
    if (find(m_findText, flags))
        return;
    // Nothing was found up to the end, so the search wraps round once: from the start, or from the
    // end when searching up. If that fails too, the old cursor returns and the view keeps its
    // place.
    const QTextCursor before = textCursor();
    QTextCursor restart(document());
    restart.movePosition(m_searchUp ? QTextCursor::End : QTextCursor::Start);
    setTextCursor(restart);
    if (!find(m_findText, flags))
        setTextCursor(before);
}

// ---- context-menu dialogs ----

void CFileStreamViewer::FontDialog()
{
    QFontDialog dialog(font(), this);
    // After a cancel this is the font already shown, so applying and storing it changes nothing on
    // screen.
    const QFont chosen = ExecModal(dialog) == QDialog::Accepted ? dialog.selectedFont() : font();
    setFont(chosen);
    WriteSetting(QStringLiteral("Font"), QStringList{chosen.family(), QString::number(chosen.pointSize()),
                                                     QString::number(chosen.weight()),
                                                     QString::number(chosen.italic() ? 1 : 0)}
                                             .join(Separator));
}

void CFileStreamViewer::TextColourDialog()
{
    const QColor current = palette().color(QPalette::Text);
    // Custom colours are shared by the colour dialogs of the application, so both slots are filled
    // anew before this one opens: the current colour, then the default if it differs.
    QColorDialog::setCustomColor(0, current);
    if (current != m_defaultText)
        QColorDialog::setCustomColor(1, m_defaultText);
    QColorDialog dialog(current, this);
    if (ExecModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Text, dialog.selectedColor());
    setPalette(colours);
    WriteSetting(QStringLiteral("Text Color"), ColourText(dialog.selectedColor()));
}

void CFileStreamViewer::BackgroundColourDialog()
{
    const QColor current = palette().color(QPalette::Base);
    QColorDialog::setCustomColor(0, current);
    if (current != m_defaultBackground)
        QColorDialog::setCustomColor(1, m_defaultBackground);
    QColorDialog dialog(current, this);
    // A cancel leaves both the palette and the stored setting alone.
    if (ExecModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return;
    SetBackground(dialog.selectedColor());
    WriteSetting(QStringLiteral("Background Color"), ColourText(dialog.selectedColor()));
}

void CFileStreamViewer::ShowHelp()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/filestreamviewer"), true, true);
}
