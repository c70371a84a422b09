/*
 * Shows a molecule's result summary in a table of up to three columns and lets the user copy it,
 * save it or open the result file. SetMolecule drives the filling and decides whether the window
 * stays visible. FillTable turns m_items into cells and notes in m_rowStretchable which rows are
 * full-width titles; the sizing code and the text export rely on that record. AdjustColumns refits
 * the widths after each showing and resize, with m_adjusting keeping it from re-entering itself.
 * The widgets exist only once BuildLayout has run, so methods that can come earlier check for
 * that.
 */
#include "dialogs/schemes/sumdialog.h"

#include "dialogs/common/filenameinquire.h"
#include "graphics/windows/viewctrl.h"
#include "io/results/resultdata.h"
#include "main/jobs/editorjob.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/sizegrip.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionViewItem>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int SumDialogMargin = 5;

// Callers hide the window first, so that the view control finds the new state; without a view
// control nothing happens.
void TellViewManager()
{
    if (CViewCtrl* views = ExistingViewCtrl())
        views->ResultsShowingChanged();
}

// A cell of the table: read-only, painted in the window's colour.
QTableWidgetItem* SumDialogCell(const QString& text, const QBrush& background)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setBackground(background);
    return cell;
}

// The room a cell's text leaves at each side, as the item view draws it.
int SumDialogCellPadding(const QWidget* table)
{
    // The result covers both sides together: a focus frame margin of 2 gives 2 * (2 + 1) = 6.
    return 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
}

} // namespace

// columnCode is the column, 0 to 2, or a negative value for a text centred across the whole row;
// FillTable does the translation.
CSummaryItem::CSummaryItem(int row, int columnCode, const QString& text, QObject* parent, const char* name)
    : QObject(parent)
    , m_row(row)
    , m_columnCode(columnCode)
    , m_text(text)
{
    setObjectName(QLatin1String(name));
}

CSummaryItem::CSummaryItem(QObject* parent, const char* name)
    : CSummaryItem(0, 0, QString(), parent, name)
{
}

// No widgets are made here; the first SetMolecule or showing builds them. CustomizeWindowHint
// drops the default title bar buttons, so only the hints listed here count.
CSumDialog::CSumDialog(QWidget* parent, const char* name)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_margin(SumDialogMargin)
{
    setObjectName(QLatin1String(name));
    m_boldFont = font();
    m_boldFont.setWeight(75);
}

CSumDialog::~CSumDialog() = default;

void CSumDialog::BuildLayout()
{
    if (m_layoutBuilt)
        return;
    // A shortcut's default context is its window, so both keys work whichever widget in it has the
    // focus.
    auto* selectAll = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_A), this);
    connect(selectAll, &QShortcut::activated, this, &CSumDialog::SelectAllSlot);
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_C), this);
    connect(copy, &QShortcut::activated, this, &CSumDialog::CopyToClipboardSlot);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("summary_table"));
    m_table->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(true);
    m_table->viewport()->installEventFilter(this);
    layout->addWidget(m_table, 1);
    m_line = new QFrame(this);
    m_line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(m_line, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(m_margin);
    buttons->addStretch(1);
    auto* box = new RHEBox(this, m_margin, "hequal_boxlayout");
    m_okButton = new QPushButton(tr("&Ok"), box);
    m_viewFileButton = new QPushButton(tr("&View File"), box);
    m_saveDataButton = new QPushButton(tr("&Save Data"), box);
    for (QPushButton* button : {m_okButton, m_viewFileButton, m_saveDataButton})
        box->boxLayout()->addWidget(button);
    buttons->addWidget(box);
    buttons->addStretch(1);
    m_sizeGrip = new CSizeGrip(this, "size_grip");
    buttons->addWidget(m_sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &CSumDialog::OkaySlot);
    connect(m_viewFileButton, &QPushButton::clicked, this, &CSumDialog::ViewFileSlot);
    connect(m_saveDataButton, &QPushButton::clicked, this, &CSumDialog::SaveDataSlot);
    m_okButton->setFocus();
    // AdjustColumns and sizeHint take this flag as proof that the table, buttons and size grip
    // exist.
    m_layoutBuilt = true;
}

// Accepts null: the record is then null too, the table keeps its cells, and a visible window is
// hidden.
void CSumDialog::SetMolecule(CMolecule* molecule)
{
    BuildLayout();
    m_molecule = molecule;
    CResultData* record = molecule ? molecule->ResultData() : nullptr;
    if (molecule) {
        SetResultData();
        BuildSummary();
        // FillTable lays out what m_items holds at this moment, so it has to come last.
        FillTable();
    }
    m_viewFileButton->setEnabled(record && record->CanViewFile());
    // A record exists only with a molecule, so testing it first also guards the IsModified call.
    // Results of a molecule modified since count as none.
    const bool hasResults = record && !molecule->IsModified();
    if (!hasResults && isVisible()) {
        hide();
        // Set only when this method hides the window, so that new results bring it back; a window
        // the user closed stays closed.
        m_hiddenWithoutResults = true;
    } else if (hasResults && m_hiddenWithoutResults) {
        show();
    }
    if (isVisible())
        AdjustColumns(-1);
}

void CSumDialog::SetItems(std::vector<std::unique_ptr<CSummaryItem>> items)
{
    m_items = std::move(items);
}

void CSumDialog::FillTable()
{
    int rows = 0;
    int columns = 0;
    for (const auto& item : m_items) {
        // The highest row and code set the size: row 4 and code 1 give 5 rows and 2 columns. A
        // negative code adds a row but no column.
        rows = std::max(rows, item->Row() + 1);
        columns = std::max(columns, item->ColumnCode() + 1);
    }
    // Outside one to three columns nothing is touched, and the table stays as it was.
    if (rows < 1 || columns < 1 || columns > 3)
        return;
    // Spans belong to the table and not to its items, so clearContents alone would leave the last
    // summary's titles spanning rows of the new one.
    m_table->clearSpans();
    m_table->clearContents();
    m_table->setRowCount(rows);
    m_table->setColumnCount(columns);
    const QBrush background = m_table->palette().brush(QPalette::Window);
    m_rowStretchable.assign(std::size_t(rows), true);
    for (int row = 0; row < rows; ++row) {
        // Set anew for every row, because an earlier summary may have left this one Fixed.
        m_table->verticalHeader()->setSectionResizeMode(row, QHeaderView::Stretch);
        for (int column = 0; column < columns; ++column) {
            // Every cell gets an item, so that those without text are read-only and have the
            // window's colour too. setItem deletes the placeholder when a real cell takes its
            // place.
            QTableWidgetItem* placeholder = SumDialogCell(QString(), background);
            placeholder->setTextAlignment(Qt::AlignCenter);
            m_table->setItem(row, column, placeholder);
        }
    }
    for (const auto& item : m_items) {
        const int code = item->ColumnCode();
        QString text = item->Text().trimmed();
        // The space parts this text from the right-aligned one in column 1; it is added after
        // trimming, which would remove it.
        if (code == 2)
            text.prepend(QLatin1Char(' '));
        QTableWidgetItem* cell = SumDialogCell(text, background);
        if (code <= 0)
            cell->setFont(m_boldFont);
        if (code < 0)
            cell->setTextAlignment(Qt::AlignCenter);
        else if (code == 1)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A negative code lands in column 0, where its span starts. Of two items for the same
        // cell, the later one stays.
        m_table->setItem(item->Row(), std::max(code, 0), cell);
        if (code < 0) {
            if (columns > 1)
                m_table->setSpan(item->Row(), 0, 1, columns);
            m_rowStretchable[std::size_t(item->Row())] = false;
            // Fixed lets AdjustColumns set the height that the wrapped title needs; a stretched
            // row would ignore it.
            m_table->verticalHeader()->setSectionResizeMode(item->Row(), QHeaderView::Fixed);
        }
    }
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool CSumDialog::SpansRow(int row, int column) const
{
    if (m_table->columnSpan(row, column) > 1)
        return true;
    // A table of one column has no span to show, but the row is still whole.
    return column == 0 && row < int(m_rowStretchable.size()) && !m_rowStretchable[std::size_t(row)];
}

// Asks nothing for an empty cell. With available at 0, as sizeHint passes it, a spanning text asks
// nothing either, and the other rows alone decide the width.
int CSumDialog::PreferredCellWidth(int row, int column, int available) const
{
    const QTableWidgetItem* cell = m_table->item(row, column);
    if (!cell || cell->text().isEmpty())
        return 0;
    // What the view itself asks for the cell, and the grid line beside it.
    QStyleOptionViewItem option;
    option.initFrom(m_table);
    option.font = cell->font();
    const QModelIndex index = m_table->model()->index(row, column);
    const int width = m_table->itemDelegate()->sizeHint(option, index).width() + (m_table->showGrid() ? 1 : 0);
    // A wrapped text asks no more than the table's width.
    return m_table->columnSpan(row, column) > 1 ? std::min(width, std::max(available, 0)) : width;
}

// Works in two passes: cells of a single column set the base widths first, because what a spanning
// cell lacks can only be told once all of those are known.
std::vector<int> CSumDialog::PreferredColumnWidths(int available) const
{
    const int columns = std::min(m_table->columnCount(), 3);
    std::vector<int> preferred(std::size_t(std::max(columns, 0)), 0);
    for (int row = 0; row < m_table->rowCount(); ++row)
        for (int column = 0; column < columns; ++column)
            if (m_table->columnSpan(row, column) == 1) {
                int& w = preferred[std::size_t(column)];
                w = std::max(w, PreferredCellWidth(row, column, available));
            }
    // A spanning cell adds, in equal shares, only what its columns lack: a
    // third of a long title asked of each column would push the narrow ones
    // out of a table that has room for every cell.
    for (int row = 0; row < m_table->rowCount(); ++row)
        for (int column = 0; column < columns;) {
            const int span = std::min(m_table->columnSpan(row, column), columns - column);
            if (span > 1) {
                int covered = 0;
                for (int c = column; c < column + span; ++c)
                    covered += preferred[std::size_t(c)];
                // With columns of 50, 40 and 30, a title asking 200 lacks 80. Each column gets 80
                // / 3 = 26 and the first two one more for the remainder, which makes 77, 67 and
                // 56, exactly 200.
                const int lacking = PreferredCellWidth(row, column, available) - covered;
                for (int c = 0; lacking > 0 && c < span; ++c)
                    preferred[std::size_t(column + c)] += lacking / span + (c < lacking % span ? 1 : 0);
            }
            // Steps over the whole span, so that its covered cells do not add their share again.
            column += std::max(span, 1);
        }
    return preferred;
}

int CSumDialog::FullWidthRowHeight(int row, int width) const
{
    const QTableWidgetItem* cell = m_table->item(row, 0);
    const int padding = SumDialogCellPadding(m_table);
    // The rectangle is so tall that only its width makes the text wrap. A row 300 wide with
    // padding 6 wraps at 294; three lines of 16 then give 48 + 6 = 54. The width is held at 1 or
    // more for a very narrow table.
    const QRect text = QFontMetrics(cell ? cell->font() : m_table->font())
                           .boundingRect(QRect(0, 0, std::max(width - padding, 1), 100000),
                                         Qt::AlignCenter | Qt::TextWordWrap, cell ? cell->text() : QString());
    return std::max(text.height() + padding, m_table->verticalHeader()->minimumSectionSize());
}

// A width below 1 means the viewport's present width. Setting sizes can show or hide the scroll
// bar and so resize the viewport, which calls this again through eventFilter; m_adjusting ends
// that loop.
void CSumDialog::AdjustColumns(int width)
{
    if (!m_layoutBuilt || m_adjusting)
        return;
    const int columns = std::min(m_table->columnCount(), 3);
    // Nothing to spread the width over before the first summary.
    if (columns < 1)
        return;
    m_adjusting = true;
    const int available = width < 1 ? m_table->viewport()->width() : width;
    const std::vector<int> preferred = PreferredColumnWidths(available);
    int spare = available;
    for (int w : preferred)
        spare -= w;
    // The viewport has already given up the room of a shown scroll bar.
    if (width >= 1 && !m_table->verticalScrollBar()->isHidden())
        spare -= m_table->verticalScrollBar()->sizeHint().width();
    // Preferred widths of 77, 67 and 56 in 300 leave 100, so each column gets 33 more and one
    // pixel stays free. A negative spare counts as 0, and the columns keep their preferred widths.
    const int extra = std::max(spare / columns, 0);
    for (int column = 0; column < columns; ++column)
        m_table->setColumnWidth(column, preferred[std::size_t(column)] + extra);

    // Row heights come after the columns, because where a title wraps depends on their final
    // widths. Stretched rows are skipped; the header sizes those.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (row >= int(m_rowStretchable.size()) || m_rowStretchable[std::size_t(row)])
            continue;
        int spanWidth = 0;
        for (int c = 0; c < m_table->columnSpan(row, 0); ++c)
            spanWidth += m_table->columnWidth(c);
        m_table->setRowHeight(row, FullWidthRowHeight(row, spanWidth));
    }
    m_adjusting = false;
}

QSize CSumDialog::sizeHint() const
{
    if (!m_layoutBuilt)
        return QWidget::sizeHint();
    // Polishing applies the final style and font before anything is measured; the cast is needed
    // because this method is const.
    const_cast<CSumDialog*>(this)->ensurePolished();
    const int frame = m_table->frameWidth();
    const int okHeight = m_okButton->sizeHint().height();
    const int okWidth = m_okButton->sizeHint().width();
    // What the cells need, not the columns' present widths: before the first
    // showing those are still the table's defaults. A full-width text wraps
    // within the width the other rows need.
    int contentsWidth = 0;
    for (int w : PreferredColumnWidths(0))
        contentsWidth += w;
    int contentsHeight = 0;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const bool stretchable = row >= int(m_rowStretchable.size()) || m_rowStretchable[std::size_t(row)];
        contentsHeight += stretchable ? m_table->verticalHeader()->defaultSectionSize()
                                      : FullWidthRowHeight(row, contentsWidth);
    }
    // One more row's height is added as slack, or 20 when the table is empty.
    const int firstRow = m_table->rowCount() > 0 ? m_table->verticalHeader()->defaultSectionSize() : 20;
    const int headerHeight = m_table->horizontalHeader()->isHidden() ? 0 : m_table->horizontalHeader()->height();
    const int height = headerHeight + 5 * m_margin + contentsHeight + 2 * frame + okHeight + firstRow;
    const int headerWidth = m_table->verticalHeader()->isHidden() ? 0 : m_table->verticalHeader()->width();
    // All three buttons are counted at the Ok button's width: for 75, a margin of 5 and a grip of
    // 15 that is 225 + 20 + 15 = 260.
    const int buttonsWidth = 3 * okWidth + 4 * m_margin + m_sizeGrip->sizeHint().width();
    // Room for the vertical scroll bar is counted even while it is hidden, so that its appearing
    // does not squeeze the columns.
    const int width = m_table->verticalScrollBar()->sizeHint().width() + 2 * (frame + m_margin) + headerWidth
                      + std::max(contentsWidth, buttonsWidth);
    return QSize(width, height);
}

// Writes the table in two forms. Cells "Charge", "0" and " e" give "Charge = 0 e" for the whole
// summary, and the same texts parted by tabs for a selection. Lines are appended to what the
// caller passes in.
void CSumDialog::SummaryLines(QStringList& lines, bool selectedOnly) const
{
    const CResultData* record = m_molecule ? m_molecule->ResultData() : nullptr;
    // Only the whole summary gets this heading. Its two lines are added even when the name is
    // empty, so with a record the result is never empty.
    if (!selectedOnly && record) {
        const QString name = record->FileName(true);
        lines << (name.isEmpty() ? QString() : QStringLiteral("Filename = ") + name) << QString();
    }
    if (!m_table)
        return;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QString line;
        bool first = true;
        for (int column = 0; column < m_table->columnCount(); ++column) {
            const QTableWidgetItem* cell = m_table->item(row, column);
            const bool spans = SpansRow(row, column);
            // Empty cells are passed over without a tab, so a gap in the selection does not keep
            // its column's place.
            const bool counted = cell && !cell->text().isEmpty() && (!selectedOnly || cell->isSelected());
            if (counted) {
                if (selectedOnly && !first)
                    line += QLatin1Char('\t');
                line += cell->text();
                if (!selectedOnly && column == 0 && !spans)
                    line += QStringLiteral(" = ");
                first = false;
            }
            // The columns to the right belong to the same title and have nothing of their own to
            // add.
            if (spans)
                break;
        }
        if (!line.isEmpty())
            lines << line;
    }
}

void CSumDialog::setVisible(bool visible)
{
    if (visible) {
        BuildLayout();
        // Any showing, by the user or by SetMolecule, settles the earlier hiding; a flag left set
        // could reopen the window after the user closes it.
        m_hiddenWithoutResults = false;
    }
    QWidget::setVisible(visible);
    // Fitting waits until the window is shown, when the viewport has its laid-out width.
    if (visible)
        AdjustColumns(-1);
}

bool CSumDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize && isVisible())
        AdjustColumns(-1);
    return QWidget::eventFilter(watched, event);
}

void CSumDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize may come before BuildLayout; AdjustColumns then returns at once.
    AdjustColumns(-1);
}

// Only hides the window, so the table and its contents are there for the next showing.
void CSumDialog::OkaySlot()
{
    hide();
    TellViewManager();
}

void CSumDialog::ViewFileSlot()
{
    const CResultData* record = m_molecule ? m_molecule->ResultData() : nullptr;
    // The button's state dates from the last SetMolecule, so the record is checked again before
    // use.
    if (!record || !record->CanViewFile())
        return;
    const QString path = record->FilePath();
    if (path.isEmpty())
        return;
    const QString current = QDir::currentPath();
    // The job hands the path to the editor as one argument, and disposes of
    // itself.
    auto* job = new CEditorJob(path, QString(), false);
    job->Start();
    // The current directory belongs to the whole process, so any change made during Start is
    // undone here.
    QDir::setCurrent(current);
}

void CSumDialog::SelectAllSlot()
{
    if (!m_table)
        return;
    m_table->clearSelection();
    // An empty table would give a range ending at -1; the bounds are inclusive, hence the last row
    // and column.
    if (m_table->rowCount() > 0 && m_table->columnCount() > 0)
        m_table->setRangeSelected(
            QTableWidgetSelectionRange(0, 0, m_table->rowCount() - 1, m_table->columnCount() - 1), true);
    m_table->setFocus();
}

void CSumDialog::CopyToClipboardSlot()
{
    QStringList lines;
    SummaryLines(lines, true);
    // Without selected text the clipboard keeps what it had.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

void CSumDialog::SaveDataSlot()
{
    CFileNameInquire inquire(CFileNameInquire::TextFile);
    // The window may go while the file dialog is open.
    const QPointer<CSumDialog> alive(this);
    const QString name = inquire.GetFileName(QString());
    // An empty name means that no file was chosen. The alive test comes before any member is
    // touched, because the members would be gone with the window.
    if (name.isEmpty() || !alive)
        return;
    // Gathered after the file dialog closes, so the file gets the summary as it is now.
    QStringList lines;
    SummaryLines(lines, false);
    if (lines.isEmpty())
        return;
    // Written whole or not at all: a failed write keeps any earlier file.
    QSaveFile file(name);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        // The file is opened without text mode, so each line ends in a bare newline on every
        // platform, unlike the clipboard's "\r\n". Single writes go unchecked, since QSaveFile
        // remembers an error until the commit.
        for (const QString& line : lines)
            file.write((line + QLatin1Char('\n')).toUtf8());
        written = CommitSaveFile(file);
    }
    // Reached for a failed open as well as for a failed commit.
    if (!written)
        report_error_mb(tr("Can't Write File"), name + tr(" can't be written."));
}

// The title bar's close button ends the same way as Ok: hidden first, then reported.
void CSumDialog::closeEvent(QCloseEvent* event)
{
    hide();
    event->accept();
    TellViewManager();
}
