#include "dialogs/builder/abstractfragdialog.h"

#include "dialogs/builder/fragmenttable.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "main/app/appregistry.h"
#include "utils/core/trace.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString StickyGroup = QStringLiteral("Fragment Dialogs");

// The palettes alive. A palette lives under a hidden parent that outlasts the
// application object's own teardown, when a dialog can no longer be taken
// down safely; the palettes left then go first, while the widgets still work.
QList<CAbstractFragDialog*>& LivePalettes()
{
    static QList<CAbstractFragDialog*> palettes;
    return palettes;
}

void DeleteLivePalettes()
{
    while (!LivePalettes().isEmpty())
        delete LivePalettes().takeLast();
}

} // namespace

CAbstractFragDialog::CAbstractFragDialog(const QString& tablePath, QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_Table(std::make_unique<CFragmentTable>(tablePath, false, true))
{
    setObjectName(QLatin1String(name));
    setModal(modal);
    setWindowIcon(AppIcon(3));
    LoadSticky();
    static const bool cleanupAdded = (qAddPostRoutine(DeleteLivePalettes), true);
    Q_UNUSED(cleanupAdded);
    LivePalettes().append(this);
}

CAbstractFragDialog::~CAbstractFragDialog()
{
    // During the application's own teardown the settings store is gone; the
    // pin was written when it last changed.
    LivePalettes().removeAll(this);
    if (!QCoreApplication::closingDown())
        SaveSticky();
    qCDebug(VelorixTrace, "Deleting Fragment Dialog: %s", qPrintable(objectName()));
}

QStringList CAbstractFragDialog::ItemNames()
{
    QStringList names;
    for (int i = 0; i < m_Table->ItemCount(); ++i)
        names << m_Table->ItemAt(i)->Name();
    return names;
}

QString CAbstractFragDialog::CurrentItemText()
{
    CFragmentTableItem* item = CurrentTableItem();
    return item ? item->FragmentFile() : QString();
}

QPixmap CAbstractFragDialog::CurrentItemPixmap()
{
    CFragmentTableItem* item = CurrentTableItem();
    return item ? item->Pixmap() : QPixmap();
}

void CAbstractFragDialog::ShowCurrentItem(bool show)
{
    m_ShowCurrent = show;
}

bool CAbstractFragDialog::CurrentItemIsBitmap()
{
    CFragmentTableItem* item = CurrentTableItem();
    return item && item->m_IsBitmap;
}

QString CAbstractFragDialog::CurrentItemName()
{
    CFragmentTableItem* item = CurrentTableItem();
    return item ? item->Name() : QString();
}

QString CAbstractFragDialog::CurrentItemDescription()
{
    CFragmentTableItem* item = CurrentTableItem();
    return item ? item->Description() : QString();
}

QString CAbstractFragDialog::CurrentItemButtonText()
{
    CFragmentTableItem* item = CurrentTableItem();
    return item ? item->ButtonText() : QString();
}

int CAbstractFragDialog::CurrentItemElement()
{
    CFragmentTableItem* item = CurrentTableItem();
    return item ? item->m_AtomicNumber : 0;
}

CFragmentTableItem* CAbstractFragDialog::CurrentTableItem()
{
    if (!m_Built)
        BuildPalette();
    return m_Table->ItemAt(m_CurrentItem);
}

void CAbstractFragDialog::LoadSticky()
{
    if (objectName().isEmpty())
        return;
    CAppRegistry* store = GlobalAppRegistry();
    if (store->OpenRoot(true, false) && store->OpenKey(StickyGroup, true, false))
        store->ReadBool(objectName() + QStringLiteral(" sticky"), &m_Pinned, nullptr);
    store->CloseAllKeys();
}

void CAbstractFragDialog::SaveSticky()
{
    if (objectName().isEmpty())
        return;
    CAppRegistry* store = GlobalAppRegistry();
    if (store->OpenRoot(true, true)) {
        // An unpinned palette does not make the group just to record false.
        const bool open = store->OpenKey(StickyGroup, true, true)
                          || (m_Pinned && store->CreateKey(StickyGroup, true, true));
        if (open)
            store->WriteBool(objectName() + QStringLiteral(" sticky"), m_Pinned, false);
    }
    store->CloseAllKeys();
}

void CAbstractFragDialog::setVisible(bool visible)
{
    if (visible) {
        if (!m_Built)
            BuildPalette();
        if (m_PinButton)
            m_PinButton->setChecked(m_Pinned);
    }
    QDialog::setVisible(visible);
}

void CAbstractFragDialog::setAutoShow(bool on)
{
    if (on == m_Pinned)
        return;
    m_Pinned = on;
    SaveSticky();
}

void CAbstractFragDialog::SetButtonLook(QAbstractButton* button, CFragmentTableItem* item)
{
    button->setToolTip(QString());
    if (item->m_IsBitmap) {
        const QPixmap picture = item->Pixmap();
        button->setIcon(QIcon(picture));
        // The fragment pictures show at their own (big) size.
        if (!picture.isNull())
            button->setIconSize(picture.size());
        button->setText(QString());
    } else {
        QFont font = this->font();
        font.setPointSize(12);
        button->setFont(font);
        button->setIcon(QIcon());
        button->setText(item->ButtonText());
    }
    button->setToolTip(item->Name());
}

QVBoxLayout* CAbstractFragDialog::NewMainLayout(int spacing, const char* rowName, QHBoxLayout*& firstRow)
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(spacing, spacing, spacing, spacing);
    mainLayout->setSpacing(spacing);
    firstRow = new QHBoxLayout;
    firstRow->setObjectName(QLatin1String(rowName));
    mainLayout->addLayout(firstRow);
    firstRow->addWidget(NewPinButton(this));
    return mainLayout;
}

QToolButton* CAbstractFragDialog::NewPinButton(QWidget* parent)
{
    m_PinButton = new QToolButton(parent);
    m_PinButton->setObjectName(QStringLiteral("autoshow_button"));
    m_PinButton->setAutoRaise(true);
    m_PinButton->setCheckable(true);
    m_PinButton->setChecked(m_Pinned);
    m_PinButton->setToolTip(tr("Window Stays Up"));
    LoadPinIcons();
    connect(m_PinButton, &QToolButton::toggled, this, &CAbstractFragDialog::setAutoShow);
    return m_PinButton;
}

void CAbstractFragDialog::LoadPinIcons()
{
    if (m_PinButton)
        m_PinButton->setIcon(GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse,
                                                              QStringLiteral("stickpinoff"),
                                                              QStringLiteral("stickpinon")));
}

void CAbstractFragDialog::HideUnlessPinned()
{
    if (!m_Pinned)
        hide();
}

void CAbstractFragDialog::ShowEmptyLabel()
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("No items"), this);
    label->setObjectName(QStringLiteral("empty_label"));
    layout->addWidget(label);
}

void CAbstractFragDialog::ConnectIconSize(const char* slot)
{
    connect(GlobalIconFactory(), SIGNAL(sizeChanged()), this, slot);
}
