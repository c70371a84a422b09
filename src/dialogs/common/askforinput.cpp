/*
 * Builds a small prompt dialog in code and gives its text back on request. The constructor sets
 * name, modality and title, then Build creates the child widgets, so the setters and GetText can
 * use m_prompt and m_field without null checks. Both buttons only end the dialog and leave the
 * field alone, so its text can be read after either.
 */
#include "dialogs/common/askforinput.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAskForInput::CAskForInput(const QString& caption, const QString& prompt, const QString& text, QWidget* parent,
                           const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(caption);
    Build(prompt, text);
}

CAskForInput::~CAskForInput()
{
    // Receivers learn of the end while the whole dialog still exists.
    emit destroyed(this);
    // QObject's own destructor emits destroyed once more. With the connections cut here, receivers
    // do not hear it twice.
    disconnect(this, nullptr, nullptr, nullptr);
}

void CAskForInput::Build(const QString& prompt, const QString& text)
{
    // A second run would create a second set of widgets and redirect m_prompt and m_field to it.
    if (m_built)
        return;
    m_built = true;
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("main_vlayout"));
    layout->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);
    layout->setSpacing(m_spacing);

    m_prompt = new QLabel(prompt, this);
    layout->addWidget(m_prompt);
    m_field = new QLineEdit(text, this);
    m_field->setObjectName(QStringLiteral("enter_input"));
    m_field->setEnabled(m_editable);
    layout->addWidget(m_field);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);

    auto* actions = new QHBoxLayout;
    actions->setObjectName(QStringLiteral("action_hlayout"));
    actions->setSpacing(m_spacing);
    auto* okay = new QPushButton(tr("&Ok"), this);
    okay->setObjectName(QStringLiteral("ok_button"));
    okay->setFocusPolicy(Qt::StrongFocus);
    okay->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    cancel->setFocusPolicy(Qt::StrongFocus);
    // Push buttons in a dialog are auto-default. With that off, Cancel does not become the default
    // when it has the focus, and Enter still means Ok.
    cancel->setAutoDefault(false);
    actions->addWidget(okay);
    actions->addWidget(cancel);
    layout->addLayout(actions);

    connect(okay, &QPushButton::clicked, this, &CAskForInput::OkaySlot);
    connect(cancel, &QPushButton::clicked, this, &CAskForInput::CancelSlot);
}

QString CAskForInput::GetText() const
{
    return m_field->text();
}

void CAskForInput::SetPrompt(const QString& prompt)
{
    m_prompt->setText(prompt);
}

void CAskForInput::SetText(const QString& text)
{
    m_field->setText(text);
}

void CAskForInput::SetEditable(bool editable)
{
    m_editable = editable;
    m_field->setEnabled(editable);
}

void CAskForInput::SetValidator(const QValidator* validator)
{
    // The line edit does not take ownership, so the caller keeps the validator alive while the
    // dialog uses it.
    m_field->setValidator(validator);
}

void CAskForInput::OkaySlot()
{
    accept();
}

void CAskForInput::CancelSlot()
{
    reject();
}
