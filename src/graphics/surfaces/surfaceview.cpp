/*
 * Sets up a preview view that ignores clicks, and the box around it with its labels and a tool bar
 * placed in the enclosing main window. The box builds its controls once, in the constructor, and
 * afterwards passes molecules, names and messages on to them. Signals of the view's display data
 * drive the message line and the tool bar's visibility. The tool bar can be missing or vanish
 * early, so code using it tests m_PosTool first.
 */
#include "graphics/surfaces/surfaceview.h"

#include "dialogs/plots/viewpostool.h"
#include "graphics/view/displaydata.h"
#include "utils/widgets/groupbox.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

#include <algorithm>

// ---- The view

CSurfaceView::CSurfaceView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CGLViewWidget(parent, name, flags)
{
    // This policy can grow but not shrink below the size hint, so a layout gives the view at least
    // 200 by 200 pixels rather than the smaller minimum hint.
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

bool CSurfaceView::HandleClick(int, int, int)
{
    return false;
}

// Clears the old orientation before SetMolecule(), so that no rotation from the previous molecule
// carries over.
void CSurfaceView::DrawMolecule(CMolecule* newMolecule)
{
    fitPending = true;
    // The matrix copy is reset too: a view not yet shown reads none back.
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(identity, identity + 16, modelView);
    // GL calls need a context, which doesn't exist before the view is first set up; until then
    // only the matrix copy is reset.
    if (isValid()) {
        makeCurrent();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (isVisible())
            UpdateViewVectors();
    }
    SetMolecule(newMolecule);
}

// ---- The box

CSurfaceViewBox::CSurfaceViewBox(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    // Building here means View() and the label accessors return real widgets as soon as the box
    // exists.
    BuildControls();
}

// When the main window has already destroyed the tool bar, the QPointer is null and the delete
// does nothing.
CSurfaceViewBox::~CSurfaceViewBox()
{
    // The tool bar lives in the main window: without this it would stay
    // there, bound to no view, one more each time an editor opens.
    delete m_PosTool.data();
}

// QWidget::show() is not virtual, so a call through a QWidget pointer bypasses this method.
void CSurfaceViewBox::show()
{
    if (!m_Built)
        BuildControls();
    QWidget::show();
}

void CSurfaceViewBox::BuildControls()
{
    if (m_Built)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    m_GroupBox = new RGroupBox(QStringLiteral("<nobr>Current Surface:"), this, "groupbox");
    mainLayout->addWidget(m_GroupBox);
    auto* boxColumn = new QVBoxLayout(m_GroupBox);
    auto* frame = new QFrame(m_GroupBox);
    boxColumn->addWidget(frame);
    frame->setObjectName(QStringLiteral("groupbox_frame"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(5);
    m_View = new CSurfaceView(frame, "Surface View");
    m_View->setFocusPolicy(Qt::StrongFocus);
    // The stretch of 1 gives the view all spare height; the labels below are added with 0.
    column->addWidget(m_View, 1);
    m_NameLabel = new QLabel(QStringLiteral("None"), frame);
    m_NameLabel->setObjectName(QStringLiteral("surface_name"));
    m_MessageLabel = new QLabel(frame);
    m_MessageLabel->setObjectName(QStringLiteral("surface_message"));
    m_MessageLabel->hide();
    for (QLabel* label : {m_NameLabel, m_MessageLabel})
        column->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);

    if (CDisplayData* data = m_View->GetDisplayData()) {
        connect(data, &CDisplayData::dataChanged, this, &CSurfaceViewBox::DisplayDataChangedSlot);
        connect(data, QOverload<const QString&>::of(&CDisplayData::message), this,
                QOverload<const QString&>::of(&CSurfaceViewBox::SetMessageSlot));
        connect(data, QOverload<const QString&, int>::of(&CDisplayData::message), this,
                QOverload<const QString&, int>::of(&CSurfaceViewBox::SetMessageSlot));
    }

    QMainWindow* mainWindow = nullptr;
    // Climbs from the parent to the nearest main window. Without one no tool bar is made and
    // m_PosTool stays null.
    for (QWidget* w = parentWidget(); w && !mainWindow; w = w->parentWidget())
        mainWindow = qobject_cast<QMainWindow*>(w);
    if (mainWindow) {
        m_PosTool = new CViewPosTool(mainWindow, "surface_view_positioning_tools");
        m_PosTool->SetGLView(m_View);
        m_PosTool->setWindowTitle(QStringLiteral("Surface View - ") + CViewPosTool::Label());
        // Hidden until DisplayDataChangedSlot() applies the display data's setting.
        m_PosTool->hide();
        connect(m_PosTool.data(), &QObject::destroyed, this, &CSurfaceViewBox::PosToolDestroyedSlot);
    }
    m_Built = true;
}

void CSurfaceViewBox::setCaption(const QString& caption)
{
    if (m_PosTool)
        m_PosTool->setWindowTitle(caption + QStringLiteral(" - ") + CViewPosTool::Label());
    setWindowTitle(caption);
}

void CSurfaceViewBox::SetSurfaceName(const QString& name)
{
    m_NameLabel->setText(name.isEmpty() ? QStringLiteral("None") : name);
}

void CSurfaceViewBox::ShowMolecule(CMolecule* molecule)
{
    m_View->DrawMolecule(molecule);
}

// An empty text hides the line, so it takes no room in the layout while there is nothing to
// report.
void CSurfaceViewBox::SetMessageSlot(const QString& text)
{
    m_MessageLabel->setText(text);
    m_MessageLabel->setVisible(!text.isEmpty());
}

// The timeout is ignored: the text stays until another message replaces it.
void CSurfaceViewBox::SetMessageSlot(const QString& text, int)
{
    SetMessageSlot(text);
}

void CSurfaceViewBox::DisplayDataChangedSlot()
{
    CDisplayData* data = m_View->GetDisplayData();
    if (data && m_PosTool)
        m_PosTool->setVisible(data->m_ShowPositioningTools);
}

void CSurfaceViewBox::PosToolDestroyedSlot()
{
    m_PosTool = nullptr;
}
