/*
 * Runs a modeless settings window around one CVFWidget, which edits the bound CDisplayData.
 * SetDisplayData() binds the object, BuildDialog() makes the widget for it, and the first
 * showEvent() of a showing has the widget renew its snapshot. The buttons and the title-bar close
 * meet in done(), which tells the widget to apply or revert and ends the showing. The data object
 * is not owned: when it is destroyed, the dialog stays and hands the widget null.
 */
#include "dialogs/preferences/viewformat.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/preferences/vfwidget.h"
#include "graphics/view/displaydata.h"
#include "main/app/appicon.h"
#include "utils/widgets/hebox.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QPushButton>
#include <QShowEvent>

CViewFormat::CViewFormat(int viewKind, CDisplayData* data, QWidget* parent, const char* name)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_ViewKind(viewKind)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(false);
    // Bound before the build, because BuildDialog() hands m_pData to the new widget; at this point
    // m_pWidget is still null, which is why SetDisplayData() checks m_built.
    SetDisplayData(data);
    BuildDialog();
    setCaption(QString());
    setWindowIcon(QIcon(AppIcon(3)));
}

void CViewFormat::BuildDialog()
{
    // Called from the constructor and again at the start of each showing; the flag keeps a second
    // call from adding another layout and widget to the dialog.
    if (m_built)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    mainLayout->setSpacing(m_Spacing);

    m_pWidget = new CVFWidget(m_ViewKind, m_pData.data(), this, "vfw");
    mainLayout->addWidget(m_pWidget, 1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    mainLayout->addWidget(line);

    auto* actionLayout = new QHBoxLayout;
    actionLayout->setObjectName(QStringLiteral("action_layout"));
    actionLayout->setSpacing(m_Spacing);
    mainLayout->addLayout(actionLayout);
    actionLayout->addStretch();
    auto* buttons = new RHEBox(this, m_Spacing, "hequal_boxlayout");
    actionLayout->addWidget(buttons);
    actionLayout->addStretch();

    auto button = [buttons](const char* text, const char* name) {
        auto* made = new QPushButton(QString::fromUtf8(text), buttons);
        made->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed in a
        // field of the widget could click one of them and close the dialog.
        made->setAutoDefault(false);
        return made;
    };
    QPushButton* ok = button("&Ok", "okay_button");
    QPushButton* cancel = button("&Cancel", "cancel_button");
    QPushButton* defaults = button("&Default", "default_button");
    QPushButton* help = button("&Help", "help_button");
    for (QPushButton* focused : {ok, cancel, defaults})
        focused->setFocusPolicy(Qt::StrongFocus);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &CViewFormat::defaultSlot);
    connect(help, &QPushButton::clicked, this, &CViewFormat::helpSlot);
    m_built = true;
}

void CViewFormat::setCaption(const QString& caption)
{
    setWindowTitle(caption + QStringLiteral("Display Format"));
}

void CViewFormat::SetDisplayData(CDisplayData* data)
{
    // Drops the old object's destroyed() connection, so that its later end can't unbind the new
    // one; binding the same object twice also leaves one connection, not two.
    if (m_pData)
        m_pData->disconnect(this);
    m_pData = data;
    if (data)
        connect(data, &QObject::destroyed, this, &CViewFormat::dataDestroyedSlot);
    if (m_built)
        m_pWidget->SetDisplayData(data);
}

CDisplayData* CViewFormat::DisplayData() const
{
    return m_pData.data();
}

void CViewFormat::dataDestroyedSlot()
{
    m_pData = nullptr;
    if (m_built)
        m_pWidget->SetDisplayData(nullptr);
}

void CViewFormat::showEvent(QShowEvent* event)
{
    // A showing lasts until "&Ok" or "&Cancel": coming back after being
    // hidden with its window (by the window system or the window's group)
    // is the same showing going on, and the edits since it began stay
    // undoable.
    if (!m_Showing) {
        BuildDialog();
        m_pWidget->ResetSnapshot();
        m_Showing = true;
    }
    QDialog::showEvent(event);
}

void CViewFormat::done(int result)
{
    if (m_built) {
        if (result == QDialog::Accepted)
            m_pWidget->ApplyChanges();
        else
            m_pWidget->RevertChanges();
    }
    // Cleared so that the next showEvent() renews the snapshot; left set, a later "&Cancel" would
    // go back to the settings of an earlier showing.
    m_Showing = false;
    QDialog::done(result);
}

void CViewFormat::closeEvent(QCloseEvent* event)
{
    // A hidden dialog has no edits to take back: the settings may have moved
    // on since its last showing.
    if (isVisible())
        reject();
    event->accept();
}

void CViewFormat::defaultSlot()
{
    m_pWidget->SetDefaults();
}

void CViewFormat::helpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/displayformat"), true, true);
}
