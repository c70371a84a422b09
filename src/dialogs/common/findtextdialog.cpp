/*
 * Collects a search text and three options, and leaves the search to the receivers of FindSignal,
 * who can read the input through the getters. The members hold the stored state and the widgets
 * the current one: FillControls copies from members to widgets, StoreControls the other way.
 * CloseSlot stores and accepts, while CancelSlot refills the widgets from the stored state and
 * rejects.
 */
#include "dialogs/common/findtextdialog.h"

#include "main/app/appicon.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

CFindTextDialog::CFindTextDialog(QWidget* parent, const QString& lastText, const QStringList& history, bool matchCase,
                                 bool matchWholeWord, bool searchUp)
    : QDialog(parent),
      m_lastText(lastText),
      m_history(history),
      m_matchCase(matchCase),
      m_matchWholeWord(matchWholeWord),
      m_searchUp(searchUp)
{
    // Being modeless, the dialog can stay open while the user works in the window being searched.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);

    auto* prompt = new QHBoxLayout;
    prompt->addWidget(new QLabel(tr("Specify the text you are looking for:"), this));
    prompt->addStretch();
    layout->addLayout(prompt);

    m_combo = new TComboBox(true, this, "find_text");
    m_combo->setDuplicatesEnabled(false);
    layout->addWidget(m_combo);

    auto* options = new QHBoxLayout;
    m_matchCaseBox = new QCheckBox(tr("Match Case"), this);
    m_wholeWordBox = new QCheckBox(tr("Match Whole Word"), this);
    m_searchUpBox = new QCheckBox(tr("Search Up"), this);
    options->addWidget(m_matchCaseBox);
    options->addStretch();
    options->addWidget(m_wholeWordBox);
    options->addStretch();
    options->addWidget(m_searchUpBox);
    layout->addLayout(options);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);

    auto* actions = new QHBoxLayout;
    auto* find = new QPushButton(tr("Find"), this);
    find->setObjectName(QStringLiteral("find_button"));
    // Find is the only button that can become the default, so Enter starts a search and does not
    // close the dialog.
    find->setAutoDefault(true);
    find->setDefault(false);
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("close_button"));
    close->setAutoDefault(false);
    close->setDefault(false);
    actions->addStretch();
    actions->addWidget(find);
    actions->addWidget(close);
    actions->addStretch();
    actions->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom);
    layout->addLayout(actions);

    connect(find, &QPushButton::clicked, this, &CFindTextDialog::FindSlot);
    connect(close, &QPushButton::clicked, this, &CFindTextDialog::CloseSlot);

    // FillControls uses the combo and all three boxes, so it must come after they are created.
    FillControls();
    setWindowIcon(AppIcon(3));
    setWindowTitle(tr("Find Text"));
}

void CFindTextDialog::FillControls()
{
    // CancelSlot fills the same combo again; without clearing, its entries would pile up.
    m_combo->clear();
    if (!m_history.isEmpty())
        m_combo->insertStringList(m_history);
    if (!m_lastText.isEmpty())
        m_combo->insertItem(m_lastText);
    // The first history entry is shown; the last text alone never is.
    if (m_history.isEmpty())
        m_combo->setEditText(QString());
    else
        m_combo->setCurrentIndex(0);
    m_matchCaseBox->setChecked(m_matchCase);
    m_wholeWordBox->setChecked(m_matchWholeWord);
    m_searchUpBox->setChecked(m_searchUp);
}

void CFindTextDialog::StoreControls()
{
    m_lastText = GetText();
    // The history is taken from the combo itself, so entries that reached the list since it was
    // filled are kept as well.
    m_history = m_combo->stringList();
    m_matchCase = MatchCase();
    m_matchWholeWord = MatchWholeWord();
    m_searchUp = SearchUp();
}

QString CFindTextDialog::GetText() const
{
    return m_combo->currentText();
}

bool CFindTextDialog::MatchCase() const
{
    return m_matchCaseBox->isChecked();
}

bool CFindTextDialog::MatchWholeWord() const
{
    return m_wholeWordBox->isChecked();
}

bool CFindTextDialog::SearchUp() const
{
    return m_searchUpBox->isChecked();
}

void CFindTextDialog::FindSlot()
{
    // The dialog stays open and stores nothing here, so the same search can be repeated or
    // altered.
    emit FindSignal();
}

void CFindTextDialog::CloseSlot()
{
    // Storing makes the present input the state to which a later CancelSlot returns.
    StoreControls();
    accept();
}

void CFindTextDialog::OkaySlot()
{
    CloseSlot();
}

void CFindTextDialog::CancelSlot()
{
    // This goes back to the state of the last CloseSlot, or to the constructor's arguments if
    // there was none.
    FillControls();
    reject();
}

void CFindTextDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as Close, not as a cancel, so text and options are kept.
    CloseSlot();
    event->accept();
}
