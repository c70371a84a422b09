#include "dialogs/schemes/sumdialog.h"

#include "graphics/windows/viewctrl.h"
#include "io/results/resultdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/hebox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int SumDialogMargin = 5;

void TellViewManager()
{
    if (CViewCtrl* views = ExistingViewCtrl())
        views->ResultsShowingChanged();
}

} // namespace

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

CSumDialog::CSumDialog(QWidget* parent, const char* name)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QLatin1String(name));
}

CSumDialog::~CSumDialog() = default;

void CSumDialog::BuildLayout()
{
    if (m_layoutBuilt)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SumDialogMargin, SumDialogMargin, SumDialogMargin, SumDialogMargin);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("summary_table"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_table, 1);
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(SumDialogMargin);
    buttons->addStretch(1);
    auto* box = new RHEBox(this, SumDialogMargin, "hequal_boxlayout");
    m_okButton = new QPushButton(tr("&Ok"), box);
    box->boxLayout()->addWidget(m_okButton);
    buttons->addWidget(box);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &CSumDialog::OkaySlot);
    m_okButton->setFocus();
    m_layoutBuilt = true;
}

void CSumDialog::SetMolecule(CMolecule* molecule)
{
    BuildLayout();
    m_molecule = molecule;
    if (molecule) {
        SetResultData();
        BuildSummary();
        FillTable();
    }
    const bool hasResults = molecule && molecule->ResultData() && !molecule->IsModified();
    if (!hasResults && isVisible()) {
        hide();
        m_hiddenWithoutResults = true;
    } else if (hasResults && m_hiddenWithoutResults) {
        show();
    }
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
        rows = std::max(rows, item->Row() + 1);
        columns = std::max(columns, item->ColumnCode() + 1);
    }
    if (rows < 1 || columns < 1 || columns > 3)
        return;
    m_table->clearSpans();
    m_table->clearContents();
    m_table->setRowCount(rows);
    m_table->setColumnCount(columns);
    QFont bold = font();
    bold.setWeight(75);
    for (const auto& item : m_items) {
        const int code = item->ColumnCode();
        QString text = item->Text().trimmed();
        if (code == 2)
            text.prepend(QLatin1Char(' '));
        auto* cell = new QTableWidgetItem(text);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (code <= 0)
            cell->setFont(bold);
        if (code < 0)
            cell->setTextAlignment(Qt::AlignCenter);
        else if (code == 1)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_table->setItem(item->Row(), std::max(code, 0), cell);
        if (code < 0 && columns > 1)
            m_table->setSpan(item->Row(), 0, 1, columns);
    }
    m_table->resizeColumnsToContents();
}

void CSumDialog::setVisible(bool visible)
{
    if (visible) {
        BuildLayout();
        m_hiddenWithoutResults = false;
    }
    QWidget::setVisible(visible);
}

void CSumDialog::OkaySlot()
{
    hide();
    TellViewManager();
}

void CSumDialog::closeEvent(QCloseEvent* event)
{
    hide();
    event->accept();
    TellViewManager();
}
