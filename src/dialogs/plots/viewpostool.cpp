/*
 * Builds the positioning tool bar and finds the view it drives. Both constructors place the bar in
 * the main window, if there is one, and then call BuildToolBar, which creates the widgets and
 * connects them to the slots that do the work. Menu ids and combo box positions are the contract
 * with those slots: QuickPosSlot decodes the ids, and ApplyRotTrans takes the box indexes as mode
 * and axis. Changing an entry's place therefore changes what it does.
 */
#include "dialogs/plots/viewpostool.h"

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/slider.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

namespace {

// The entries of each "Align with View ..." submenu, from its first id on.
QStringList AlignEntries(const QString& target)
{
    // Gives 11 entries: six molecule axes, then the five view axes left after the target is
    // skipped. For "View Y" the seventh is "View X to View Y", which gets id 17 + 7 = 24, the id
    // QuickPosSlot looks up in its turn table.
    QStringList entries;
    for (const char* from : {"Mol X", "Mol Y", "Mol Z", "Mol -X", "Mol -Y", "Mol -Z"})
        entries << QString::fromLatin1(from) + QStringLiteral(" to ") + target;
    for (const char* axis : {"X", "Y", "Z", "-X", "-Y", "-Z"}) {
        const QString view = QStringLiteral("View ") + QLatin1String(axis);
        if (view != target)
            entries << view + QStringLiteral(" to ") + target;
    }
    return entries;
}

} // namespace

CViewPosTool::CViewPosTool(QMainWindow* mainWindow, const char* name)
    : QToolBar(Label(), mainWindow)
{
    if (name)
        setObjectName(QLatin1String(name));
    // Without a main window the bar is still built, but CurrentGLView then finds no view.
    if (mainWindow)
        mainWindow->addToolBar(Qt::TopToolBarArea, this);
    BuildToolBar();
}

// The parent argument counts only when mainWindow is null.
CViewPosTool::CViewPosTool(const QString& label, QMainWindow* mainWindow, QWidget* parent, bool newLine,
                           const char* name, Qt::WindowFlags flags)
    : QToolBar(label, mainWindow ? mainWindow : parent)
{
    if (flags)
        setWindowFlags(windowFlags() | flags);
    if (name)
        setObjectName(QLatin1String(name));
    if (mainWindow) {
        // The break must precede the bar, since it starts the new line that the bar then goes on.
        if (newLine)
            mainWindow->addToolBarBreak(Qt::TopToolBarArea);
        mainWindow->addToolBar(Qt::TopToolBarArea, this);
    }
    BuildToolBar();
    // Set again because BuildToolBar has just put the standard label in the title.
    setWindowTitle(label);
}

CGLViewWidget* CViewPosTool::CurrentGLView() const
{
    // The parent must be a main window even when SetGLView has named a view; otherwise the result
    // is null.
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (!window)
        return nullptr;
    // A view window is asked on each call, so the bar follows its current view and ignores the one
    // set by SetGLView.
    if (auto* view = qobject_cast<CGraphicView*>(window))
        return view->CurrentGLView();
    // A QPointer, so this turns null once the view has been destroyed.
    return m_pGLView.data();
}

QMenu* CViewPosTool::AddQuickSubmenu(const QString& title, int id, const QStringList& entries)
{
    auto* menu = new QMenu(title, m_pQuickMenu);
    // The submenu's own action takes the base id and its entries the ids after it, so "Center"
    // with base 0 has "All" as 1 and "Z" as 4.
    m_pQuickMenu->addMenu(menu)->setData(id);
    for (int i = 0; i < entries.size(); ++i)
        menu->addAction(entries[i])->setData(id + 1 + i);
    // Connected on each submenu and not on the quick menu too: Qt also emits triggered from the
    // parent menu, so each choice would run twice.
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { QuickPosSlot(action->data().toInt()); });
    return menu;
}

void CViewPosTool::BuildToolBar()
{
    setWindowTitle(Label());
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("positioning_row"));
    // Stretches along the tool bar, not across it.
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* quick = new QPushButton(QStringLiteral("Quick"), row);
    quick->setObjectName(QStringLiteral("Quick Pos Button"));
    quick->setMinimumWidth(quick->fontMetrics().horizontalAdvance(quick->text()));
    // Must exist before AddQuickSubmenu, which parents and attaches the submenus to it.
    m_pQuickMenu = new QMenu(quick);
    m_pCenterMenu = AddQuickSubmenu(QStringLiteral("Center"), 0,
                                    {QStringLiteral("All"), QStringLiteral("X"), QStringLiteral("Y"),
                                     QStringLiteral("Z")});
    // Each base leaves room for 11 entries: 5 covers 6 to 16, 17 covers 18 to 28 and 29 covers 30
    // to 40. An added entry would shift ids that QuickPosSlot has fixed.
    m_pAlignXMenu = AddQuickSubmenu(QStringLiteral("Align with View X"), 5, AlignEntries(QStringLiteral("View X")));
    m_pAlignYMenu = AddQuickSubmenu(QStringLiteral("Align with View Y"), 17, AlignEntries(QStringLiteral("View Y")));
    m_pAlignZMenu = AddQuickSubmenu(QStringLiteral("Align with View Z"), 29, AlignEntries(QStringLiteral("View Z")));
    quick->setMenu(m_pQuickMenu);

    // The item order must match the Mode enum, because the current index is passed on as the mode.
    m_pModeBox = new TComboBox(row, "mode_box");
    m_pModeBox->insertItem(QStringLiteral("Rotate"));
    m_pModeBox->insertItem(QStringLiteral("Translate"));
    m_pModeLabel = new QLabel(QStringLiteral("Around"), row);
    m_pAxisBox = new TComboBox(row, "axis_box");
    // Indexes 0 to 2 are window axes and 3 to 5 molecule axes; ApplyRotTrans splits them at 3.
    for (const char* axis : {"View X", "View Y", "View Z", "Mol X", "Mol Y", "Mol Z"})
        m_pAxisBox->insertItem(QString::fromLatin1(axis));
    auto* by = new QLabel(QStringLiteral("By"), row);
    m_pIncrementField = new RInputField(QStringLiteral("0.0"), row, 10, "Increment", "increment_field");
    m_pIncrementField->setValidator(new RDoubleValidator(m_pIncrementField, -180.0, 180.0, 8, true, true));
    m_pApplyButton = new QPushButton(QStringLiteral("Apply"), row);
    m_pApplyButton->setObjectName(QStringLiteral("apply_button"));
    m_pMinLabel = new QLabel(QStringLiteral("-180"), row);
    // Range, labels and value equal what RotTransMode1Slot sets for rotation, so the first mode
    // needs no slot call. The start value 0 also matches m_SliderValue.
    m_pSlider = new TSlider(-180, 180, 1, 0, Qt::Horizontal, row, "rot_trans_slider");
    m_pMaxLabel = new QLabel(QStringLiteral("180"), row);

    layout->addWidget(quick);
    layout->addSpacing(10);
    layout->addStretch();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pModeBox, m_pModeLabel, m_pAxisBox, by,
                                                           m_pIncrementField, m_pApplyButton}) {
        if (widget != m_pModeBox)
            layout->addSpacing(5);
        layout->addWidget(widget);
    }
    layout->addSpacing(5);
    layout->addStretch();
    layout->addWidget(m_pMinLabel);
    // The stretch factor of 10 gives the slider the spare width ahead of the plain stretches.
    layout->addWidget(m_pSlider, 10);
    layout->addWidget(m_pMaxLabel);
    addWidget(row);

    connect(this, &QToolBar::orientationChanged, m_pSlider, &TSlider::OrientationChangedSlot);
    // QComboBox emits activated only for a user's choice; setting the index from code leaves the
    // slider range and labels as they were.
    connect(m_pModeBox, qOverload<int>(&QComboBox::activated), this, &CViewPosTool::RotTransMode1Slot);
    connect(m_pAxisBox, qOverload<int>(&QComboBox::activated), this, &CViewPosTool::RotTransMode2Slot);
    connect(m_pIncrementField, &QLineEdit::returnPressed, this, &CViewPosTool::RotTransApplySlot);
    connect(m_pApplyButton, &QPushButton::clicked, this, &CViewPosTool::RotTransApplySlot);
    ConnectSlider();
}

void CViewPosTool::ConnectSlider()
{
    // RotTransMode1Slot drops this connection while it resets the slider and then calls here to
    // restore it. The slot applies differences: moving from 0 to 30 and then to 20 applies 30 and
    // then -10.
    connect(m_pSlider, &QSlider::valueChanged, this, &CViewPosTool::RotTransSliderSlot);
}
