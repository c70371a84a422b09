/*
 * Shows the results of a molecule group as a 3-D plot in a window of its own and keeps plot,
 * status text and current molecule in step. Construction only loads the shared geometry;
 * BuildWindow makes the contents at the first binding or showing, with the plot supplied by the
 * subclass's CreatePlot. SetMolGroup passes the group's current molecule on to SetMolecule, and a
 * pick in the plot runs through MoleculeSelectedSlot to the same method before it is reported.
 * Closing stores the geometry in static values, hides the window and unbinds the plot.
 */
#include "dialogs/surfaces/dataplot3ddialog.h"

#include "dialogs/common/helpdialog.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "main/groups/molgroup.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/plots/dataplot3d.h"
#include "utils/plots/scangridplot.h"

#include <QCloseEvent>
#include <QFrame>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString GeometryGroup = QStringLiteral("3D Plot");
const QString ScanGridHelpPage = QStringLiteral("resultplots/korvanescangridplot");

// The place and size shared by every window of the class for the whole run;
// -1 until read from the settings.
int s_PlotX = -1;
int s_PlotY = -1;
int s_PlotWidth = -1;
int s_PlotHeight = -1;

// A stored decimal, or fallback when missing or not a number.
int StoredInt(const QString& key, int fallback)
{
    QString text;
    if (!GlobalAppRegistry()->ReadGroupString(GeometryGroup, key, text))
        return fallback;
    // Spaces round the number are accepted; "12.5" or "800px" gives the fallback.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

Qt::WindowFlags Plot3DWindowFlags()
{
    // CustomizeWindowHint switches off the default title-bar hints, so the buttons asked for are
    // those listed here.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

} // namespace

CDataPlot3dDialog::CDataPlot3dDialog(QWidget* parent, const char* name)
    : QMainWindow(parent, Plot3DWindowFlags())
{
    setObjectName(QLatin1String(name));
    LoadGeometry();
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

CDataPlot3dDialog::~CDataPlot3dDialog()
{
    // The plot is deleted with the window's children: it must not call back.
    if (m_plot)
        m_plot->disconnect(this);
}

// Null also once a bound group has been deleted, since m_group is a QPointer. Closing the window
// does not clear it.
CMolGroup* CDataPlot3dDialog::MolGroup() const
{
    return m_group.data();
}

CMolecule* CDataPlot3dDialog::Molecule() const
{
    return m_molecule.data();
}

void CDataPlot3dDialog::LoadGeometry()
{
    const QRect area = DesktopAvailableRect();
    // Values already held in this run win over the settings. The start value -1 fails the width
    // test even where the desktop's left edge is negative, so the first window reads the settings.
    if (s_PlotX >= area.left() && s_PlotY >= area.top() && s_PlotWidth > 0 && s_PlotHeight > 0)
        return;
    s_PlotX = std::max(StoredInt(QStringLiteral("X"), area.left()), area.left());
    s_PlotY = std::max(StoredInt(QStringLiteral("Y"), area.top()), area.top());
    s_PlotWidth = StoredInt(QStringLiteral("Width"), 800);
    s_PlotHeight = StoredInt(QStringLiteral("Height"), 600);
    // StoredInt falls back only for missing or unreadable text, so a stored size of 0 or less is
    // replaced here.
    if (s_PlotWidth <= 0)
        s_PlotWidth = 800;
    if (s_PlotHeight <= 0)
        s_PlotHeight = 600;
    const QSize fitted = FitStoredWindowSize(QSize(s_PlotWidth, s_PlotHeight));
    s_PlotWidth = fitted.width();
    s_PlotHeight = fitted.height();
}

void CDataPlot3dDialog::SaveGeometry()
{
    // The four values are written together or not at all. The -1 values left by ForgetGeometry, or
    // a negative position, write nothing.
    if (s_PlotX < 0 || s_PlotY < 0 || s_PlotWidth <= 0 || s_PlotHeight <= 0)
        return;
    CAppRegistry* store = GlobalAppRegistry();
    store->WriteGroupString(GeometryGroup, QStringLiteral("X"), QString::number(s_PlotX));
    store->WriteGroupString(GeometryGroup, QStringLiteral("Y"), QString::number(s_PlotY));
    store->WriteGroupString(GeometryGroup, QStringLiteral("Width"), QString::number(s_PlotWidth));
    store->WriteGroupString(GeometryGroup, QStringLiteral("Height"), QString::number(s_PlotHeight));
}

void CDataPlot3dDialog::ForgetGeometry()
{
    s_PlotX = s_PlotY = s_PlotWidth = s_PlotHeight = -1;
}

void CDataPlot3dDialog::BuildWindow()
{
    if (m_built)
        return;
    // Set before CreatePlot, so that a call back into this method returns at once.
    m_built = true;
    // The plot kind comes from the subclass, so the contents wait for the
    // first use after construction.
    m_plot = CreatePlot();
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setObjectName(QStringLiteral("dataplot3d_layout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // CreatePlot in the subclasses parents the plot to the window; under contents it is laid out
    // there and still deleted with the window.
    m_plot->setParent(contents);
    layout->addWidget(m_plot, 1);
    connect(m_plot, &CDataPlot3D::MoleculeSelected, this, &CDataPlot3dDialog::MoleculeSelectedSlot);
    auto* line = new QFrame(contents);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);
    setCentralWidget(contents);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusbar_dataplot3d"));
    m_helpButton = new QToolButton(bar);
    m_helpButton->setObjectName(QStringLiteral("dataplot3d_help"));
    m_helpButton->setIcon(GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse,
                                                           QStringLiteral("help"), QString()));
    bar->addPermanentWidget(m_helpButton);
    // HelpSlot is virtual, so the click reaches a subclass's override and its own help page.
    connect(m_helpButton, &QToolButton::clicked, this, &CDataPlot3dDialog::HelpSlot);
}

void CDataPlot3dDialog::setCaption(const QString& text)
{
    // The text is a prefix: "Water - " gives "Water - 3D Data Plot".
    setWindowTitle(text + QStringLiteral("3D Data Plot"));
}

void CDataPlot3dDialog::SetMolGroup(CMolGroup* group)
{
    BuildWindow();
    // Drops every connection from the old group to this window, so its later updates cannot arrive
    // here after the change.
    if (m_group)
        disconnect(m_group.data(), nullptr, this, nullptr);
    m_group = group;
    if (group) {
        connect(group, &CMolGroup::Updated, this, &CDataPlot3dDialog::UpdateSlot);
        connect(group, &QObject::destroyed, this, &CDataPlot3dDialog::MolGroupDestroyedSlot);
    }
    m_plot->SetMolGroup(group);
    // Binding a group also replaces the molecule, so a null group clears both.
    SetMolecule(group ? group->CurrentMolecule() : nullptr);
}

void CDataPlot3dDialog::SetMolecule(CMolecule* molecule)
{
    BuildWindow();
    if (m_molecule)
        disconnect(m_molecule.data(), nullptr, this, nullptr);
    m_molecule = molecule;
    if (molecule) {
        connect(molecule, &CMolecule::signalUpdate, this, &CDataPlot3dDialog::UpdateSlot);
        connect(molecule, &QObject::destroyed, this, &CDataPlot3dDialog::MoleculeDestroyedSlot);
    }
    m_plot->SetMolecule(molecule);
    // Asked for after the plot has the molecule, so the text belongs to the new one.
    statusBar()->showMessage(m_plot->NodeText(true));
}

// The position indexes the group: with 5 molecules 0 to 4 pass, and others are ignored, as is a
// pick without a group. Receivers of the signal find Molecule() already changed.
void CDataPlot3dDialog::MoleculeSelectedSlot(int position)
{
    CMolGroup* group = m_group.data();
    if (!group || position < 0 || position >= group->MoleculeCount())
        return;
    SetMolecule(group->MoleculeAt(position));
    emit moleculeSelected(position);
}

void CDataPlot3dDialog::MoleculeDestroyedSlot()
{
    // The molecule is going: forget it without touching it.
    m_molecule = nullptr;
    SetMolecule(nullptr);
}

// Clears both bindings; a molecule that outlives the group is disconnected by SetMolecule.
void CDataPlot3dDialog::MolGroupDestroyedSlot()
{
    BuildWindow();
    if (m_group)
        disconnect(m_group.data(), nullptr, this, nullptr);
    m_group = nullptr;
    m_plot->SetMolGroup(nullptr);
    SetMolecule(nullptr);
}

void CDataPlot3dDialog::UpdateSlot()
{
    // The plot follows the group's and the molecule's updates itself.
}

void CDataPlot3dDialog::CloseSlot()
{
    close();
}

void CDataPlot3dDialog::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(ScanGridHelpPage, true, true);
}

void CDataPlot3dDialog::setVisible(bool visible)
{
    if (visible) {
        BuildWindow();
        // Sized before it maps, so the window does not open at one size and
        // jump to another.
        if (!m_sized) {
            // Runs once per window, so later showings keep the size the user gave it.
            resize(sizeHint());
            m_sized = true;
        }
    }
    QMainWindow::setVisible(visible);
}

QSize CDataPlot3dDialog::sizeHint() const
{
    return QSize(s_PlotWidth, s_PlotHeight);
}

QSize CDataPlot3dDialog::minimumSizeHint() const
{
    return QSize(200, 200);
}

void CDataPlot3dDialog::closeEvent(QCloseEvent* event)
{
    // A window never shown has no size of the user's to share.
    if (m_sized) {
        // Of these, x() and y() count the window frame, while width() and height() leave it out.
        s_PlotX = x();
        s_PlotY = y();
        s_PlotWidth = width();
        s_PlotHeight = height();
    }
    hide();
    // Only the plot lets go: the window keeps following its molecule and
    // group, and the view binds the plot again when it shows the window.
    if (m_plot) {
        m_plot->SetMolGroup(nullptr);
        m_plot->SetMolecule(nullptr);
    }
    QMainWindow::closeEvent(event);
    // Called last, when the window is already hidden, so that a visibility check made there sees
    // the new state.
    GlobalViewCtrl()->ResultsShowingChanged();
}

CDuvarScanGridDialog::CDuvarScanGridDialog(QWidget* parent, const char* name)
    : CDataPlot3dDialog(parent, name)
{
    // The base constructor's call reached the base setCaption, since virtual calls in a
    // constructor do not go down to the subclass; this one sets the right title.
    setCaption(QString());
}

void CDuvarScanGridDialog::setCaption(const QString& text)
{
    setWindowTitle(text + QStringLiteral("Korvane Scan Grid Plot"));
}

CDataPlot3D* CDuvarScanGridDialog::CreatePlot()
{
    return new CDuvarScanGridPlot(this, QStringLiteral("DuvarScanGridPlot"));
}

COrlexRxnGridDialog::COrlexRxnGridDialog(QWidget* parent, const char* name)
    : CDataPlot3dDialog(parent, name)
{
    // The report comes first; when it returns, construction goes on as usual.
    ReportIllegalCall(QStringLiteral("COrlexRxnGridDialog::COrlexRxnGridDialog()"));
    setCaption(QString());
}

void COrlexRxnGridDialog::setCaption(const QString& text)
{
    setWindowTitle(text + QStringLiteral("Orlex Reaction Grid Plot"));
}

CDataPlot3D* COrlexRxnGridDialog::CreatePlot()
{
    return new COrlexRxnGridPlot(this, QStringLiteral("OrlexRxnGridPlot"));
}

void COrlexRxnGridDialog::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("resultplots/orlexrxngridplot"), true, true);
}
