/*
 * Compares sets of tiling options and runs a dialog that edits one set live. An edit in a widget
 * reaches ApplySlot, which emits ApplySignal without values; a receiver reads them through
 * GetOptions. m_Filling mutes that path while SetOptions writes the widgets, and m_Remembered
 * holds the set that Cancel returns to. Ok and closing the window replace m_Remembered with what
 * the widgets show.
 */
#include "graphics/windows/tilingoptionsdialog.h"

#include "dialogs/common/helpdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

// A field added to CTilingOptions has to be added here too, or two sets that differ only in it
// compare equal.
bool CTilingOptions::operator==(const CTilingOptions& o) const
{
    return margin == o.margin && horizontalSpacing == o.horizontalSpacing && verticalSpacing == o.verticalSpacing
           && visibleRows == o.visibleRows && visibleColumns == o.visibleColumns
           && scrollVertically == o.scrollVertically && scrollHorizontally == o.scrollHorizontally
           && autoFit == o.autoFit && borders == o.borders && captions == o.captions && titles == o.titles
           && numbers == o.numbers;
}

namespace {

QFrame* Separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

} // namespace

CTilingOptionsDialog::CTilingOptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("tiling_options"));
    setWindowTitle(QStringLiteral("MultiView Options"));
    setWindowIcon(QApplication::windowIcon());
    setModal(false);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(5, 5, 5, 5);
    auto* grid = new QGridLayout;
    box->addLayout(grid);
    // Builds one labelled row. From row 4 on, label and box also enter m_MoreWidgets so that
    // MoreOrLessSlot can hide the pair: row 5, the margin, collapses, while row 1 stays.
    auto spin = [this, grid](int row, const QString& label, int minimum) {
        auto* text = new QLabel(label, this);
        auto* s = new QSpinBox(this);
        // The range comes before the connection: a minimum of 1 lifts the box's initial 0 to 1,
        // and that change then does not reach ApplySlot.
        s->setRange(minimum, INT_MAX);
        grid->addWidget(text, row, 0);
        grid->addWidget(s, row, 1);
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, &CTilingOptionsDialog::ApplySlot);
        if (row >= 4)
            m_MoreWidgets << text << s;
        return s;
    };
    auto check = [this, grid](int row, int column, const QString& label) {
        auto* c = new QCheckBox(label, this);
        grid->addWidget(c, row, column);
        // setChecked does not emit clicked, so SetOptions fills a check box silently even without
        // m_Filling; the spin boxes' valueChanged is what needs that flag.
        connect(c, &QCheckBox::clicked, this, &CTilingOptionsDialog::ApplySlot);
        if (row >= 4)
            m_MoreWidgets << c;
        return c;
    };
    m_Rows = spin(0, QStringLiteral("Visible Rows"), 1);
    m_Columns = spin(1, QStringLiteral("Visible Columns"), 1);
    grid->addWidget(new QLabel(QStringLiteral("Scrolling"), this), 2, 0);
    m_Scrolling = new QComboBox(this);
    // The order of the entries matters: SetOptions and GetOptions take index 1 as vertical.
    m_Scrolling->addItem(QStringLiteral("Horizontal"));
    m_Scrolling->addItem(QStringLiteral("Vertical"));
    grid->addWidget(m_Scrolling, 2, 1);
    connect(m_Scrolling, qOverload<int>(&QComboBox::activated), this, &CTilingOptionsDialog::ApplySlot);
    m_AutoFit = check(3, 0, QStringLiteral("Auto Fit SubWindows"));
    m_More = new QPushButton(QStringLiteral("More..."), this);
    m_More->setCheckable(true);
    grid->addWidget(m_More, 3, 1);
    connect(m_More, &QPushButton::toggled, this, &CTilingOptionsDialog::MoreOrLessSlot);
    QFrame* line = Separator(this);
    grid->addWidget(line, 4, 0, 1, 2);
    // The separators do not pass through the two helpers, so they join m_MoreWidgets by hand.
    m_MoreWidgets << line;
    m_Margin = spin(5, QStringLiteral("Workspace Margin"), 0);
    m_HSpacing = spin(6, QStringLiteral("Horizontal Spacing"), 0);
    m_VSpacing = spin(7, QStringLiteral("Vertical Spacing"), 0);
    line = Separator(this);
    grid->addWidget(line, 8, 0, 1, 2);
    m_MoreWidgets << line;
    m_Borders = check(9, 0, QStringLiteral("Borders"));
    m_Captions = check(9, 1, QStringLiteral("Captions"));
    m_Titles = check(10, 0, QStringLiteral("Titles"));
    m_Numbers = check(10, 1, QStringLiteral("Numbers"));
    box->addWidget(Separator(this));
    auto* buttons = new QHBoxLayout;
    box->addLayout(buttons);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("help"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    connect(ok, &QPushButton::clicked, this, &CTilingOptionsDialog::OkaySlot);
    connect(cancel, &QPushButton::clicked, this, &CTilingOptionsDialog::CancelSlot);
    connect(help, &QPushButton::clicked, this, &CTilingOptionsDialog::HelpSlot);
    setMinimumWidth(200);
    // The button starts unchecked and emits no toggled for that, so this direct call hides the
    // extra rows.
    MoreOrLessSlot(false);
    SetOptions(m_Remembered);
}

// The widgets' limits apply to what is written: visibleRows 0 shows as 1, and GetOptions then
// returns 1. Only scrollVertically decides the combo box; scrollHorizontally is not read.
void CTilingOptionsDialog::SetOptions(const CTilingOptions& o)
{
    m_Filling = true;
    m_Rows->setValue(o.visibleRows);
    m_Columns->setValue(o.visibleColumns);
    m_Scrolling->setCurrentIndex(o.scrollVertically ? 1 : 0);
    m_AutoFit->setChecked(o.autoFit);
    m_Margin->setValue(o.margin);
    m_HSpacing->setValue(o.horizontalSpacing);
    m_VSpacing->setValue(o.verticalSpacing);
    m_Borders->setChecked(o.borders);
    m_Captions->setChecked(o.captions);
    m_Titles->setChecked(o.titles);
    m_Numbers->setChecked(o.numbers);
    m_Filling = false;
    // The values the view opens the dialog with are the last accepted ones.
    if (!isVisible())
        m_Remembered = o;
}

CTilingOptions CTilingOptionsDialog::GetOptions() const
{
    CTilingOptions o;
    o.visibleRows = m_Rows->value();
    o.visibleColumns = m_Columns->value();
    o.scrollVertically = m_Scrolling->currentIndex() == 1;
    // The two directions come back as opposites: a set that had both switched on returns with
    // vertical only.
    o.scrollHorizontally = !o.scrollVertically;
    o.autoFit = m_AutoFit->isChecked();
    o.margin = m_Margin->value();
    o.horizontalSpacing = m_HSpacing->value();
    o.verticalSpacing = m_VSpacing->value();
    o.borders = m_Borders->isChecked();
    o.captions = m_Captions->isChecked();
    o.titles = m_Titles->isChecked();
    o.numbers = m_Numbers->isChecked();
    return o;
}

// Without parameters it can serve valueChanged, activated and clicked alike; their arguments are
// dropped.
void CTilingOptionsDialog::ApplySlot()
{
    if (!m_Filling)
        emit ApplySignal();
}

void CTilingOptionsDialog::OkaySlot()
{
    // Stored before the signal goes out, so a directly connected slot that asks for
    // RememberedOptions gets the new values.
    m_Remembered = GetOptions();
    ApplySlot();
    accept();
}

// If 3 rows were accepted and then changed to 5, the 5 has already been applied. Cancel writes 3
// back and emits one signal once the widgets are complete, instead of one for each box that
// changes.
void CTilingOptionsDialog::CancelSlot()
{
    const CTilingOptions remembered = m_Remembered;
    m_Filling = true;
    SetOptions(remembered);
    m_Filling = false;
    emit ApplySignal();
    reject();
}

// Closing does not pass through CancelSlot, so the values are kept as by Ok. The base class then
// hides the dialog through reject(), which restores nothing.
void CTilingOptionsDialog::closeEvent(QCloseEvent* event)
{
    m_Remembered = GetOptions();
    ApplySlot();
    QDialog::closeEvent(event);
}

void CTilingOptionsDialog::HelpSlot()
{
    const QString page = QStringLiteral("viewwindow/multiview");
    // A modal dialog can block input to the program's other windows but not to its own children,
    // so this case gets a help window parented here, which deletes itself when closed.
    if (isModal()) {
        auto* help = new CHelpDialog(this, page, "multiview_help");
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->ShowPage(page, true, true);
        help->show();
        return;
    }
    GlobalHelpDialog()->ShowPage(page, true, true);
}

void CTilingOptionsDialog::MoreOrLessSlot(bool on)
{
    for (QWidget* w : m_MoreWidgets)
        w->setVisible(on);
    m_More->setText(on ? QStringLiteral("Less...") : QStringLiteral("More..."));
    // Refits the dialog to the rows now showing, so it grows and shrinks with the extra ones.
    adjustSize();
}
