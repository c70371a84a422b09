/*
 * Shows help tips from files on disk and remembers the window's place, size and startup choice in
 * the application registry. GlobalTipsDialog makes the one instance, whose constructor builds the
 * widgets, collects the tip files, loads the settings and shows a tip, in that order. The list
 * m_Tips and m_CurrentIndex decide what ShowTip displays; the buttons and the random pick only
 * move the index. Closing notes the geometry and saves, while the application's aboutToQuit signal
 * saves once more and deletes the window.
 */
#include "dialogs/common/tipsdialog.h"

#include "main/app/appicon.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "main/app/product.h"
#include "main/window/windowplacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

const QString& HelpGroup()
{
    static const QString group = QStringLiteral("Help");
    return group;
}

// The window's place and size outlive the instance; -1 means not set.
struct RememberedGeometry
{
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
    // A negative position counts as not set: a window whose left edge is at -12 is incomplete, and
    // SaveSettings then leaves the stored geometry as it was.
    bool Complete() const { return x >= 0 && y >= 0 && width >= 1 && height >= 1; }
};

RememberedGeometry& TipsGeometry()
{
    static RememberedGeometry geometry;
    return geometry;
}

// Returns a reference to the pointer, so the callers can both read and replace the instance.
CTipsDialog*& TipsDialogInstance()
{
    static CTipsDialog* instance = nullptr;
    return instance;
}

// The stored number, or -1 when it is missing, no number or below minimum.
int ReadGeometryValue(const QString& key, int minimum)
{
    QString text;
    if (!GlobalAppRegistry()->ReadGroupString(HelpGroup(), key, text))
        return -1;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // With minimum 1, " 300 " gives 300, while "0" and "abc" both give -1.
    return ok && value >= minimum ? value : -1;
}

} // namespace

CTipsDialog::CTipsDialog(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    RememberedGeometry& geometry = TipsGeometry();
    // The registry is only asked while this process has no full geometry of its own; a place noted
    // since then wins over the stored one.
    if (!geometry.Complete()) {
        geometry.x = ReadGeometryValue(QStringLiteral("Tips X"), 0);
        geometry.y = ReadGeometryValue(QStringLiteral("Tips Y"), 0);
        geometry.width = ReadGeometryValue(QStringLiteral("Tips Width"), 1);
        geometry.height = ReadGeometryValue(QStringLiteral("Tips Height"), 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);

    auto* heading = new QHBoxLayout();
    layout->addLayout(heading);
    heading->addStretch();
    auto* icon = new QLabel(this);
    icon->setPixmap(QMessageBox::standardIcon(QMessageBox::Information));
    heading->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Did you know..."), this);
    QFont font(QStringLiteral("Times"));
    font.setWeight(75);
    // Twice the default label size, so a 9 point font gives an 18 point heading.
    font.setPointSize(title->font().pointSize() * 2);
    title->setFont(font);
    heading->addWidget(title);
    heading->addStretch();

    m_Browser = new QTextBrowser(this);
    m_Browser->setObjectName(QStringLiteral("tips_browser"));
    layout->addWidget(m_Browser);

    auto* bottom = new QHBoxLayout();
    layout->addLayout(bottom);
    m_ShowOnStartup = new QCheckBox(QStringLiteral("Show tips at startup"), this);
    m_ShowOnStartup->setObjectName(QStringLiteral("show_on_startup"));
    m_ShowOnStartup->setChecked(true);
    bottom->addWidget(m_ShowOnStartup);
    bottom->addStretch();
    m_PrevButton = new QPushButton(QStringLiteral("&Previous Tip"), this);
    bottom->addWidget(m_PrevButton);
    m_NextButton = new QPushButton(QStringLiteral("&Next Tip"), this);
    bottom->addWidget(m_NextButton);
    bottom->addStretch();
    m_CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    bottom->addWidget(m_CloseButton);
    auto* grip = new QSizeGrip(this);
    grip->setObjectName(QStringLiteral("size_grip"));
    bottom->addWidget(grip, 0, Qt::AlignBottom);

    connect(m_ShowOnStartup, &QCheckBox::clicked, this, &CTipsDialog::ShowOnStartupSlot);
    connect(m_PrevButton, &QPushButton::clicked, this, &CTipsDialog::PrevTipSlot);
    connect(m_NextButton, &QPushButton::clicked, this, &CTipsDialog::NextTipSlot);
    connect(m_CloseButton, &QPushButton::clicked, this, &CTipsDialog::CloseSlot);

    setWindowTitle(ProductName() + QStringLiteral(" Tips"));
    setWindowIcon(AppIcon(3));

    // The order matters: LoadSettings picks an index into the list that FindTipFiles fills, and
    // ShowTip reads that index. All three come after the widgets, since the check box and the
    // browser are used.
    FindTipFiles();
    LoadSettings();
    ShowTip();
}

int CTipsDialog::ShowOnStartupValue() const
{
    return m_ShowOnStartup->isChecked() ? 1 : 2;
}

void CTipsDialog::FindTipFiles()
{
    m_Tips.clear();
    // Without a help directory there is nothing below it to search: its
    // "/tips" would be the root's.
    const QString help = GApp::AppHelpDir();
    if (!help.isEmpty())
        AddTipFiles(help + QStringLiteral("/tips"));
    // The folder beside the program is a fallback, searched only when the help directory gave no
    // tips; the two are never mixed.
    if (m_Tips.isEmpty()) {
        const QString program = GApp::AppExeDir();
        if (!program.isEmpty())
            AddTipFiles(program + QStringLiteral("/tips"));
    }
    if (m_Tips.isEmpty())
        m_CurrentIndex = -1;
}

// Adds the files of this folder first, newest first, and then descends into each subfolder. The
// list is therefore ordered by time within a folder but not as a whole. A missing folder adds
// nothing.
void CTipsDialog::AddTipFiles(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QStringList patterns{QStringLiteral("*.html"), QStringLiteral("*.htm"), QStringLiteral("*.txt")};
    for (const QFileInfo& file : dir.entryInfoList(patterns, QDir::Files, QDir::Time))
        m_Tips.append(file.absoluteFilePath());
    // Linked folders are not followed, so the scan stays inside the
    // installation and cannot loop.
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Time))
        AddTipFiles(sub.absoluteFilePath());
}

void CTipsDialog::LoadSettings()
{
    QString text;
    GlobalAppRegistry()->ReadGroupString(HelpGroup(), QStringLiteral("Show Tips on Startup"), text);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Only a stored 2 clears the box. A 1, an empty text or one that is no number leaves it
    // ticked, so tips show by default.
    m_ShowOnStartup->setChecked(!(ok && value == 2));
    PickRandomTip();
}

void CTipsDialog::SaveSettings()
{
    // A window that was made but not shown must not overwrite the settings of an earlier run.
    if (!m_Shown)
        return;
    CAppRegistry* registry = GlobalAppRegistry();
    registry->WriteGroupString(HelpGroup(), QStringLiteral("Show Tips on Startup"),
                               QString::number(ShowOnStartupValue()));
    registry->WriteGroupString(HelpGroup(), QStringLiteral("Current Tip Index"), QString::number(m_CurrentIndex));
    const RememberedGeometry& geometry = TipsGeometry();
    if (geometry.Complete()) {
        registry->WriteGroupString(HelpGroup(), QStringLiteral("Tips X"), QString::number(geometry.x));
        registry->WriteGroupString(HelpGroup(), QStringLiteral("Tips Y"), QString::number(geometry.y));
        registry->WriteGroupString(HelpGroup(), QStringLiteral("Tips Width"), QString::number(geometry.width));
        registry->WriteGroupString(HelpGroup(), QStringLiteral("Tips Height"), QString::number(geometry.height));
    }
}

// An index outside the list, such as -1 when there are no tips, empties the browser.
void CTipsDialog::ShowTip()
{
    if (m_CurrentIndex >= 0 && m_CurrentIndex < m_Tips.size())
        m_Browser->setSource(QUrl::fromLocalFile(m_Tips.at(m_CurrentIndex)));
    else
        m_Browser->clear();
}

void CTipsDialog::PickRandomTip()
{
    // The test for an empty list also prevents a division by zero. With 5 tips, a random 17 picks
    // index 2.
    m_CurrentIndex = m_Tips.isEmpty() ? -1 : std::rand() % m_Tips.size();
}

// x and y include the window frame, width and height do not. That matches move and resize in show,
// so the window does not creep or grow from one showing to the next.
void CTipsDialog::NoteGeometry()
{
    RememberedGeometry& geometry = TipsGeometry();
    geometry.x = x();
    geometry.y = y();
    geometry.width = width();
    geometry.height = height();
}

void CTipsDialog::show()
{
    PickRandomTip();
    ShowTip();
    ensurePolished();
    const RememberedGeometry& geometry = TipsGeometry();
    const QRect area = DesktopAvailableRect();
    // The place is used only if the top left corner lies before the right and bottom edges of the
    // available area. On an area from 0 to 1919, x = 1918 is accepted and 1919 is not. A refused
    // place leaves the window where it was, and the size is restored independently.
    if (geometry.x >= 0 && geometry.y >= 0 && geometry.x < area.right() && geometry.y < area.bottom())
        move(geometry.x, geometry.y);
    if (geometry.width > 0 && geometry.height > 0)
        resize(geometry.width, geometry.height);
    QWidget::show();
    // From here on SaveSettings writes.
    m_Shown = true;
}

// Notes the geometry before saving, as SaveSettings writes the noted values and not the live ones.
// The window is only hidden, so the instance can be shown again.
void CTipsDialog::CloseSlot()
{
    NoteGeometry();
    SaveSettings();
    hide();
}

void CTipsDialog::closeEvent(QCloseEvent* event)
{
    NoteGeometry();
    SaveSettings();
    QWidget::closeEvent(event);
}

void CTipsDialog::NextTipSlot()
{
    // Wraps at the end: with 3 tips the index goes 0, 1, 2, 0. With no tips it becomes 0, which
    // ShowTip treats as outside the list.
    m_CurrentIndex = m_CurrentIndex + 1 >= m_Tips.size() || m_CurrentIndex < 0 ? 0 : m_CurrentIndex + 1;
    ShowTip();
}

void CTipsDialog::PrevTipSlot()
{
    // Wraps at the start: with 3 tips, 0 goes to 2. An empty list gives -1.
    m_CurrentIndex = m_CurrentIndex <= 0 || m_CurrentIndex > m_Tips.size() ? m_Tips.size() - 1 : m_CurrentIndex - 1;
    ShowTip();
}

void CTipsDialog::ShowOnStartupSlot()
{
    // The box's state is written at the next save.
}

void CTipsDialog::CleanUpSlot()
{
    // Only the registered instance may delete itself here. The global is cleared before the delete
    // so that nobody can fetch a dying window, and no member may be used afterwards.
    if (TipsDialogInstance() != this)
        return;
    SaveSettings();
    TipsDialogInstance() = nullptr;
    delete this;
}

void CTipsDialog::GlobalDestroyedSlot()
{
    if (TipsDialogInstance() == this)
        TipsDialogInstance() = nullptr;
}

QSize CTipsDialog::sizeHint() const
{
    QSize size = QWidget::sizeHint();
    // A quarter of the available height, 270 for 1080, instead of the browser's own wish. The
    // width still comes from the layout.
    size.setHeight(DesktopAvailableRect().height() / 4);
    return size;
}

CTipsDialog* GlobalTipsDialog()
{
    static int callDepth = 0;
    if (TipsDialogInstance())
        return TipsDialogInstance();
    if (!QCoreApplication::instance())
        qWarning("ASSERT: \"%s\" in %s (%d)", "qApp", __FILE__, __LINE__);
    // The instance is stored only after the constructor returns. A constructor that led back here
    // would find no instance and a depth of 1, and this warning reports that.
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    auto* dialog = new CTipsDialog(nullptr, nullptr,
                                   Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                       | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    --callDepth;
    TipsDialogInstance() = dialog;
    // destroyed() comes from a half-gone object: only the global is touched.
    QObject::connect(dialog, &QObject::destroyed, []() { TipsDialogInstance() = nullptr; });
    // The string form of connect is needed because CleanUpSlot is protected and this function is
    // not a member.
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, SIGNAL(aboutToQuit()), dialog, SLOT(CleanUpSlot()));
    // Gives a starting place; show moves the window away from it when a usable remembered place
    // exists.
    CenterWidgetOnDesktop(dialog);
    return dialog;
}

CTipsDialog* ExistingTipsDialog()
{
    return TipsDialogInstance();
}
