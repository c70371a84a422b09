/*
 * Lays out a dialog with a five-row table above its buttons and keeps the table's columns filling
 * the width. The constructor builds everything once through BuildLayout. FitColumns records the
 * widths the contents need in m_fittedWidths, and SpreadColumns adds the spare width to those
 * records. The first showing fits again and may widen the dialog; after that each resize of the
 * table's viewport only spreads.
 */
#include "dialogs/schemes/splitwidget.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/helpdialog.h"
#include "main/app/appicon.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/sizegrip.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int SplitWidgetRows = 5;

QPushButton* SplitWidgetButton(const QString& text, const char* name, QWidget* box)
{
    auto* button = new QPushButton(text, box);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

CSplitWidget::CSplitWidget(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QLatin1String(name));
    setModal(modal);
    BuildLayout();
    setWindowTitle(tr("Split Across"));
    setWindowIcon(AppIcon(3));
}

// m_layoutBuilt makes every later call, such as the one at each showing, return at once, so
// widgets and connections are not doubled.
void CSplitWidget::BuildLayout()
{
    if (m_layoutBuilt)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("split_widget_layout"));
    layout->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    layout->setSpacing(m_margin);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("split_table"));
    // SetupTable works through m_table, so the member must be set before this call.
    SetupTable();
    layout->addWidget(m_table, 1);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line, 0);
    auto* actions = new QHBoxLayout;
    actions->setObjectName(QStringLiteral("action_layout"));
    actions->setSpacing(m_margin);
    actions->addStretch(1);
    auto* box = new RHEBox(this, m_margin, "hequal_boxlayout");
    m_okButton = SplitWidgetButton(tr("&Ok"), "okay_button", box);
    m_cancelButton = SplitWidgetButton(tr("&Cancel"), "cancel_button", box);
    m_helpButton = SplitWidgetButton(tr("&Help"), "help_button", box);
    for (QPushButton* button : { m_okButton, m_cancelButton, m_helpButton })
        box->boxLayout()->addWidget(button);
    actions->addWidget(box);
    // This second stretch balances the one before the buttons and centres them, leaving the size
    // grip in the corner.
    actions->addStretch(1);
    actions->addWidget(new CSizeGrip(this, "size_grip"), 0, Qt::AlignBottom);
    layout->addLayout(actions);
    connect(m_okButton, &QPushButton::clicked, this, &CSplitWidget::OkaySlot);
    connect(m_cancelButton, &QPushButton::clicked, this, &CSplitWidget::CancelSlot);
    connect(m_helpButton, &QPushButton::clicked, this, &CSplitWidget::HelpSlot);
    m_layoutBuilt = true;
}

void CSplitWidget::SetupTable()
{
    m_table->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionsMovable(false);
    m_table->verticalHeader()->setSectionsMovable(false);
    m_table->setSortingEnabled(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_table->setFocusPolicy(Qt::WheelFocus);

    // The counts come before the headings and items, because the table has no place for an item
    // outside its rows and columns.
    m_table->setColumnCount(6);
    m_table->setRowCount(SplitWidgetRows);
    m_table->setHorizontalHeaderLabels(
        { tr("Keep"), tr("File/Directory"), QString(), QString(), tr("Disk Space"), tr("Units") });
    const int letter = m_table->fontMetrics().horizontalAdvance(QLatin1Char('X'));
    m_table->setColumnWidth(0, 4 * letter);
    m_table->setColumnWidth(1, m_table->frameWidth() + 60 * letter);
    m_table->horizontalHeader()->setStretchLastSection(false);
    // With the vertical bar always on, its coming and going cannot change the width the columns
    // are spread over. With the horizontal bar off, columns that do not fit are cut, which is why
    // the first showing widens the dialog.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    for (int row = 0; row < SplitWidgetRows; ++row) {
        // Only column 0 is given items; for the other columns item() returns null.
        auto* keep = new QTableWidgetItem(QString());
        keep->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        keep->setCheckState(Qt::Unchecked);
        m_table->setItem(row, 0, keep);
    }
    // Stretchable columns keep their fitted widths and share the spare width
    // equally; the user does not resize them. (Qt's own stretching would make
    // all six equal and cut the wider headings.)
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FitColumns();
    m_table->viewport()->installEventFilter(this);
}

// The widths are kept without any spare, so that SpreadColumns can run again and again without its
// extra adding up.
void CSplitWidget::FitColumns()
{
    m_table->resizeColumnsToContents();
    m_fittedWidths.clear();
    for (int column = 0; column < m_table->columnCount(); ++column)
        m_fittedWidths.push_back(m_table->columnWidth(column));
}

// Fitted widths of 40, 100, 20, 20, 80 and 60 sum to 320; in a viewport of 350 the spare 30 gives
// each column 5 more. The division drops a remainder of at most 5 pixels. When the viewport is too
// narrow, extra is 0 and the columns keep their fitted widths.
void CSplitWidget::SpreadColumns()
{
    int spare = m_table->viewport()->width();
    for (int width : m_fittedWidths)
        spare -= width;
    const int extra = m_fittedWidths.empty() ? 0 : std::max(spare / int(m_fittedWidths.size()), 0);
    for (std::size_t column = 0; column < m_fittedWidths.size(); ++column)
        m_table->setColumnWidth(int(column), m_fittedWidths[column] + extra);
}

// The viewport is watched rather than the dialog, since its width is what the columns must fill.
// The event goes on to the base class, so the table still handles its own resize.
bool CSplitWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize)
        SpreadColumns();
    return QDialog::eventFilter(watched, event);
}

void CSplitWidget::setVisible(bool visible)
{
    if (visible)
        BuildLayout();
    // The dialog is shown before measuring, because until then the viewport need not have its real
    // width.
    QDialog::setVisible(visible);
    if (visible && !m_sizedToColumns) {
        // Measured as shown, the columns and headings; the first showing
        // widens the dialog until all of them fit.
        m_sizedToColumns = true;
        FitColumns();
        // Fitted widths of 320 in a viewport of 250 leave 70 lacking, and the dialog grows by that
        // much. Zero or less means that everything fits and the size stays.
        int lacking = -m_table->viewport()->width();
        for (int width : m_fittedWidths)
            lacking += width;
        if (lacking > 0)
            resize(width() + lacking, height());
        // FitColumns has just taken the spare away again, and without a resize no event would
        // bring it back.
        SpreadColumns();
    }
}

void CSplitWidget::OkaySlot()
{
    accept();
}

void CSplitWidget::CancelSlot()
{
    reject();
}

void CSplitWidget::HelpSlot()
{
    const QString page = QStringLiteral("dialogs/splitacross");
    // A modal dialog blocks the shared help window: it gets one of its own.
    if (isModal())
        ShowHelpBeside(this, page);
    else
        GlobalHelpDialog()->ShowPage(page, true, true);
}
