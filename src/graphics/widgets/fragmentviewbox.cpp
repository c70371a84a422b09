/*
 * Builds the fragment panel and keeps it in step with the builder action. The constructor lays out
 * the widgets and creates the builder data that the options pane and the preview share; the
 * builder's signals are connected only at the first show. From then on a fragment change redraws
 * the preview and the name button, and a change of the current action shows or hides the whole
 * box. The positioning toolbar lives in the main window and follows the preview's display data.
 */
#include "graphics/widgets/fragmentviewbox.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/builderdatawidget.h"
#include "dialogs/builder/fragment.h"
#include "graphics/view/displaydata.h"
#include "graphics/widgets/fragmentview.h"
#include "dialogs/plots/viewpostool.h"
#include "icons/iconfactory.h"
#include "main/actions/builderaction.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

CFragmentViewBox::CFragmentViewBox(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    BuildLayout();
}

CViewPosTool* CFragmentViewBox::PositioningTools() const
{
    return m_PosTool.data();
}

// Call this before the first show: ConnectBuilder runs once and connects the signals of the
// builder set at that time. The preview gets the builder here because the constructor built it
// with none.
void CFragmentViewBox::SetBuilderAction(CBuilderAction* builder)
{
    m_Builder = builder;
    if (m_View)
        m_View->SetBuilderAction(builder);
}

// Runs once; the m_Built test makes the repeated calls from the slots and showEvent harmless.
void CFragmentViewBox::BuildLayout()
{
    if (m_Built)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(5, 5, 5, 5);
    mainLayout->setSpacing(5);

    auto* row0 = new QHBoxLayout;
    row0->setObjectName(QStringLiteral("hlayout0"));
    row0->setSpacing(5);
    m_ArrowButton = new QPushButton(this);
    m_ArrowButton->setObjectName(QStringLiteral("arrow_button"));
    m_ArrowButton->setFlat(true);
    m_ArrowButton->setToolTip(QStringLiteral("Fragment Placement Options"));
    connect(m_ArrowButton, &QPushButton::clicked, this, &CFragmentViewBox::toggleArrow);
    row0->addWidget(m_ArrowButton);
    row0->addWidget(new QLabel(QStringLiteral("Builder Fragment:"), this), 1);
    m_FragmentButton = new QPushButton(this);
    m_FragmentButton->setObjectName(QStringLiteral("fragment_button"));
    connect(m_FragmentButton, &QPushButton::clicked, this, &CFragmentViewBox::showFragmentDialog);
    row0->addWidget(m_FragmentButton);
    row0->addStretch();
    mainLayout->addLayout(row0);

    auto* row1 = new QHBoxLayout;
    row1->setObjectName(QStringLiteral("hlayout1"));
    row1->setSpacing(5);
    m_Options = new CBuilderDataWidget(this, QStringLiteral("fragdata"));
    row1->addWidget(m_Options);
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("frame_layout"));
    // Leaves room for the frame's border, which the view would otherwise cover.
    const int margin = frame->frameWidth();
    frameLayout->setContentsMargins(margin, margin, margin, margin);
    frameLayout->setSpacing(0);
    m_View = new CFragmentView(frame, "fragment_view");
    m_View->setFocusPolicy(Qt::StrongFocus);
    m_View->SetBuilderAction(m_Builder);
    frameLayout->addWidget(m_View);
    row1->addWidget(frame);
    mainLayout->addLayout(row1, 1);

    if (CDisplayData* display = m_View->GetDisplayData())
        connect(display, &CDisplayData::dataChanged, this, &CFragmentViewBox::DisplayDataChangedSlot);

    m_BuilderData = new CBuilderData(this);
    m_Options->SetData(m_BuilderData);
    m_View->SetBuilderData(m_BuilderData);

    // The toolbar needs a main window among the ancestors. Without one m_PosTool stays null, so
    // its users test it first. It starts hidden until DisplayDataChangedSlot finds
    // m_ShowPositioningTools set.
    QWidget* ancestor = parentWidget();
    while (ancestor && !ancestor->inherits("QMainWindow"))
        ancestor = ancestor->parentWidget();
    if (auto* window = qobject_cast<QMainWindow*>(ancestor)) {
        m_PosTool = new CViewPosTool(window, "fragment_view_positioning_tools");
        m_PosTool->SetGLView(m_View);
        window->addToolBar(Qt::BottomToolBarArea, m_PosTool);
        m_PosTool->setWindowTitle(QStringLiteral("Fragment View - Positioning Tools"));
        m_PosTool->hide();
        connect(m_PosTool.data(), &QObject::destroyed, this, &CFragmentViewBox::PosToolDestroyedSlot);
    }

    m_Built = true;
    // m_Expanded starts as true, so this first toggle collapses the options pane and gives the
    // button its right arrow.
    toggleArrow();
}

// The connection waits for the first show so that the owner can set the builder after
// construction.
void CFragmentViewBox::showEvent(QShowEvent* event)
{
    BuildLayout();
    if (!m_Connected)
        ConnectBuilder();
    QFrame::showEvent(event);
}

bool CFragmentViewBox::HasCurrentPalette() const
{
    return m_Builder && (m_Builder->CurrentPalette() || m_Builder->CustomPaletteCurrent());
}

void CFragmentViewBox::ConnectBuilder()
{
    // Set first: hiding the box below must not come back here.
    m_Connected = true;
    if (m_Builder) {
        connect(m_Builder.data(), &CBuilderAction::fragmentChanged, this,
                &CFragmentViewBox::BuilderFragmentChangedSlot);
        connect(m_Builder.data(), &CBuilderAction::currentActionChanged, this,
                &CFragmentViewBox::BuilderSelectionChangedSlot);
    }
    // Called by hand to pick up a fragment chosen before the signals were connected.
    BuilderFragmentChangedSlot();
    BuildLayout();
    // Deferred: changing the visibility inside the show would be undone by it.
    QMetaObject::invokeMethod(this, &CFragmentViewBox::BuilderSelectionChangedSlot, Qt::QueuedConnection);
}

// Without a builder or a fragment the preview is given null and the button text is emptied.
// Fitting is skipped while the preview is hidden or has no molecule.
void CFragmentViewBox::BuilderFragmentChangedSlot()
{
    BuildLayout();
    CFragment* fragment = m_Builder ? m_Builder->Fragment() : nullptr;
    CMolecule* molecule = fragment ? fragment->GetMolecule() : nullptr;
    m_View->DrawMolecule(molecule);
    m_FragmentButton->setText(fragment ? fragment->GetName() : QString());
    if (m_View->isVisible() && molecule)
        m_View->FitToWindow(true, true);
}

// Without a builder, or with no current palette, the box hides itself. The connections outlive the
// hiding, so a later change of action can show it again.
void CFragmentViewBox::BuilderSelectionChangedSlot()
{
    BuildLayout();
    setVisible(HasCurrentPalette());
}

void CFragmentViewBox::DisplayDataChangedSlot()
{
    CDisplayData* display = m_View ? m_View->GetDisplayData() : nullptr;
    if (display && m_PosTool)
        m_PosTool->setVisible(display->m_ShowPositioningTools);
}

void CFragmentViewBox::showFragmentDialog()
{
    if (m_Builder)
        m_Builder->ShowDialog();
}

void CFragmentViewBox::toggleArrow()
{
    m_Expanded = !m_Expanded;
    const QString icon = m_Expanded ? QStringLiteral("arrowdown") : QStringLiteral("arrowright");
    m_ArrowButton->setIcon(QIcon(GlobalIconFactory()->findPixmap(0, icon, IconFactory::Plain)));
    m_Options->setVisible(m_Expanded);
}

// The main window may delete the toolbar before this box goes; DisplayDataChangedSlot then finds
// null and leaves it alone.
void CFragmentViewBox::PosToolDestroyedSlot()
{
    m_PosTool = nullptr;
}
