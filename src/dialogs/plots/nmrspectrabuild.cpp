// The NMR spectra window's widgets, caption, size, icons and help.
#include "dialogs/plots/nmrspectra.h"

#include "dialogs/common/helpdialog.h"
#include "icons/iconfactory.h"
#include "io/results/nmrrefdata.h"
#include "main/app/appicon.h"
#include "utils/plots/nmrdataplot.h"
#include "utils/validators/doublevalidator.h"
#include "utils/validators/elementvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the NMR spectra window once, in the constructor, and supplies its caption, size hint,
// help page and icons. BuildWidgets stacks the menu bar, scrolling plot area, filter row and
// status bar, then connects the controls to the slots that filter and reference the plots. No
// plots are made here: they are added later to m_grid inside the scroll frame, and setCaption and
// sizeHint work from whatever m_plots holds at the time.
Qt::WindowFlags NmrWindowFlags()
{
    // Qt::Dialog makes this a window of its own even with a parent. CustomizeWindowHint turns the
    // default decorations off, so each wanted one has to be listed.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

// A labelled control in its own box of the filter row.
QHBoxLayout* LabelledBox(QHBoxLayout* row, const char* name, QLabel* label, QWidget* control, int stretch)
{
    auto* box = new QHBoxLayout;
    box->setObjectName(QLatin1String(name));
    box->setContentsMargins(5, 5, 5, 5);
    box->setSpacing(5);
    // The buddy gets the focus when the user presses the label's & shortcut.
    label->setBuddy(control);
    box->addWidget(label);
    // The same stretch applies inside the box and in the row, so the reference box, with 1, takes
    // the spare width and the boxes with 0 keep their size.
    box->addWidget(control, stretch);
    row->addLayout(box, stretch);
    return box;
}

} // namespace

CNmrSpectra::CNmrSpectra(QWidget* parent, const char* name)
    : QWidget(parent, NmrWindowFlags())
{
    if (name)
        setObjectName(QLatin1String(name));
    BuildWidgets();
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

// QWidget's destructor deletes the plots after this class's own members are gone, so a late signal
// would reach a half-destroyed window.
CNmrSpectra::~CNmrSpectra()
{
    // The plots go with the window's children and must not call back.
    for (CNMRDataPlot* plot : qAsConst(m_plots))
        plot->disconnect(this);
}

void CNmrSpectra::BuildWidgets()
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setObjectName(QStringLiteral("main_layout"));
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(5);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("nmr_menubar"));
    // Keeps the menu inside the window on macOS too, instead of in the system menu bar.
    m_menuBar->setNativeMenuBar(false);
    m_plotsMenu = new QMenu(tr("&Plots"), m_menuBar);
    m_plotsMenu->setObjectName(QStringLiteral("nmr_plots_menu"));
    m_menuBar->addMenu(m_plotsMenu);
    m_mainLayout->setMenuBar(m_menuBar);
    // Entries are loaded as the menu opens, so a change of plots need only empty the menu and
    // reset m_plotsMenuLoaded.
    connect(m_plotsMenu, &QMenu::aboutToShow, this, &CNmrSpectra::LoadPlotsMenu);
    // An action without data would read as id 0, so menu entries must carry their id.
    connect(m_plotsMenu, &QMenu::triggered, this,
            [this](QAction* action) { TogglePlotVisible(action->data().toInt()); });

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollview"));
    // Lets the frame grow with the window, so the plots use its full width.
    m_scrollArea->setWidgetResizable(true);
    m_scrollFrame = new QFrame;
    m_scrollFrame->setObjectName(QStringLiteral("scrollview_frame"));
    m_scrollFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_scrollFrame->setLineWidth(1);
    m_grid = new QGridLayout(m_scrollFrame);
    m_grid->setObjectName(QStringLiteral("scrollview_grid"));
    m_grid->setContentsMargins(5, 5, 5, 5);
    m_grid->setSpacing(5);
    // The scroll area takes ownership of the frame, which was made without a parent. Its layout
    // must already be set at this point.
    m_scrollArea->setWidget(m_scrollFrame);
    m_mainLayout->addWidget(m_scrollArea, 1);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("filter_layout"));
    m_mainLayout->addLayout(row);

    m_elementChooser = new TComboBox(true, this, "element_filter");
    m_elementValidator = new RElementValidator(m_elementChooser, "element_validator");
    // The validator needs this text as an extra because it is no element symbol; it must match
    // AllElements in nmrspectra.cpp.
    m_elementValidator->extraTexts << QStringLiteral("All");
    m_elementChooser->editor()->setValidator(m_elementValidator);
    LabelledBox(row, "element_filter_hbox", NamedLabel(tr("&Element:"), this, "element_filter_label"),
                m_elementChooser, 0);

    m_referenceChooser = new TComboBox(true, this, "reference");
    // Sized for the widest label because the entries change with the element.
    m_referenceChooser->setSizeHintText(CNmrRefData::WidestLabel());
    LabelledBox(row, "reference_hbox", NamedLabel(tr("&Reference:"), this, "reference_label"),
                m_referenceChooser, 1);

    m_shieldingField = new RInputField(this, 10, "Reference Shielding", "shielding_input");
    m_shieldingValidator = new RDoubleValidator(m_shieldingField, "shielding_validator");
    m_shieldingField->setValidator(m_shieldingValidator);
    // The same state SetElement gives the "None" entry: "0.0" and not editable.
    m_shieldingField->setText(QStringLiteral("0.0"));
    m_shieldingField->setEnabled(false);
    LabelledBox(row, "shielding_hbox", NamedLabel(tr("&Shielding:"), this, "shielding_label"),
                m_shieldingField, 0);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_mainLayout->addWidget(line);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusbar"));
    m_helpButton = new QToolButton(m_statusBar);
    m_helpButton->setObjectName(QStringLiteral("plot_help"));
    // A permanent widget is not covered by the messages the plots show in the bar.
    m_statusBar->addPermanentWidget(m_helpButton);
    m_mainLayout->addWidget(m_statusBar);
    LoadIconsSlot();

    // Connected last, so the starting values set above do not run the slots.
    connect(m_elementChooser, &QComboBox::textActivated, this, &CNmrSpectra::elementFilterSlot);
    connect(m_referenceChooser, &QComboBox::textActivated, this, &CNmrSpectra::referenceSlot);
    connect(m_shieldingField, &RInputField::textUpdated, this, &CNmrSpectra::shieldingSlot);
    connect(m_helpButton, &QToolButton::clicked, this, &CNmrSpectra::HelpSlot);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CNmrSpectra::LoadIconsSlot);
}

void CNmrSpectra::setCaption(const QString& prefix)
{
    // Kept for plots made later, which get it in AddPlot. The title adds no separator: "Job - "
    // gives "Job - NMR Spectra".
    m_captionPrefix = prefix;
    setWindowTitle(prefix + tr("NMR Spectra"));
    for (CNMRDataPlot* plot : qAsConst(m_plots))
        plot->SetCaption(prefix);
}

QSize CNmrSpectra::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    if (m_plots.isEmpty())
        return hint;
    // Room for the first plot at its own size above the other rows.
    const QSize plot = m_plots.first()->sizeHint();
    const int frame = m_scrollArea->frameWidth();
    // Height of all rows but the scroll area: a hint of 300 with 200 for the area leaves 100. The
    // lower bound keeps it from going negative.
    const int others = std::max(hint.height() - m_scrollArea->sizeHint().height(), 0);
    const int scrollBar = m_scrollArea->verticalScrollBar()->sizeHint().width();
    // The 10 is the grid's margin of 5 on both sides. A 400 by 250 plot with a scroll bar of 16, a
    // frame of 1 and 100 for the other rows asks for at least 428 by exactly 362.
    return QSize(std::max(hint.width(), plot.width() + scrollBar + 2 * frame + 10),
                 plot.height() + others + 2 * frame + 10);
}

// Needs m_helpButton, so BuildWidgets calls it after making the button; it runs again when the
// icon size changes.
void CNmrSpectra::LoadIconsSlot()
{
    m_helpButton->setIcon(GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse,
                                                           QStringLiteral("help"), QString()));
    m_helpButton->show();
}

void CNmrSpectra::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("resultplots/nmrspectra"), true, true);
}
