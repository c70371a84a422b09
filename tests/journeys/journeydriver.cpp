/*
 * Drives the running program as a user would, for tests that follow a whole piece of work: it
 * triggers menu entries, answers dialogs, clicks atoms and tool buttons, and reads back views,
 * bonds and curves. SetUp installs a hook that brings modal dialogs to Answer, so the file names
 * and other answers must be in the members before Choose triggers an entry. At the first failure a
 * listener finds the journey through RunningJourney and takes pictures, which TearDown reports.
 * All journeys work in one main window, so TearDown also closes the views and removes the groups.
 */
#include "journeydriver.h"

#include "../graphics/viewsupport.h"
#include "dialogs/common/openfileshook.h"
#include "dialogs/common/savefilehook.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/actions/builderaction.h"
#include "main/groups/molgroupctrl.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "keyinput.h"
#include "testsupport.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/action.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <algorithm>

namespace {

// The entry of the menu or of its sub-menus, each opened as the user opens it.
QAction* JourneyMenuEntry(QMenu* menu, const QString& name)
{
    // Handlers of this signal may fill or grey the entries, so it has to come before they are
    // read. A sub-menu gets its own signal when the search enters it.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return action;
        if (action->menu())
            if (QAction* inner = JourneyMenuEntry(action->menu(), name))
                return inner;
    }
    return nullptr;
}

QMenu* JourneyMenu(const char* name)
{
    AppWindow* window = ExistingAppWindow();
    return window ? window->findChild<QMenu*>(QLatin1String(name)) : nullptr;
}

// Every curve the window's plots draw in the style.
std::vector<const QwtPlotCurve*> JourneyCurves(QWidget* window, QwtPlotCurve::CurveStyle style)
{
    std::vector<const QwtPlotCurve*> curves;
    if (!window)
        return curves;
    QList<QwtPlot*> plots = window->findChildren<QwtPlot*>();
    // findChildren returns only what lies below the window, so a window that is itself a plot has
    // to be added.
    if (auto* self = qobject_cast<QwtPlot*>(window))
        plots.prepend(self);
    for (QwtPlot* plot : plots) {
        // Asks whether the plot would show if the window did, so plots on a hidden page are left
        // out even while the window itself is not on the screen.
        if (!plot->isVisibleTo(window) && plot != window)
            continue;
        for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            // The cast is sound because the item list was filtered for curves.
            const auto* curve = static_cast<const QwtPlotCurve*>(item);
            if (curve->isVisible() && curve->style() == style)
                curves.push_back(curve);
        }
    }
    return curves;
}

// The journey that runs, for the failure watcher.
JourneyTest* RunningJourney = nullptr;

} // namespace

class JourneyTest::FailureWatcher : public ::testing::EmptyTestEventListener
{
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        JourneyTest* journey = RunningJourney;
        // Only the first failure takes pictures, as later ones would show a state further from the
        // cause. The listener also hears failures outside any journey, when the pointer is null.
        if (!result.failed() || !journey || !journey->m_pictures.isEmpty())
            return;
        journey->m_pictures = journey->TakePictures();
    }
};

// To be called once, before the tests run. The listener list of the test framework owns the object
// and deletes it.
void JourneyTest::WatchForFailures()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailureWatcher);
}

void JourneyTest::SetUp()
{
    RunningJourney = this;
    // Named now: while a failure is reported, the test's details are locked.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_pictureName = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    // Names of parameterized tests hold slashes, which would be read as folders: "A/B.Opens/0"
    // becomes "A_B.Opens_0".
    m_pictureName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_NE(ExistingAppWindow(), nullptr) << "the program's main window is not up";
    SetModalAnswerHook([this](QDialog& dialog) { return Answer(dialog); });
    WorkIn(ExistingAppWindow());
}

void JourneyTest::TearDown()
{
    if (HasFailure()) {
        // The watcher has taken the pictures at the first failure; without
        // it they show the end of the journey.
        if (m_pictures.isEmpty())
            m_pictures = TakePictures();
        // Cleared before the report, so that the failure added next does not reach the watcher as
        // one of the journey.
        RunningJourney = nullptr;
        ADD_FAILURE() << "What the user saw: " << qPrintable(m_pictures.join(QStringLiteral(", ")))
                      << (m_boxes.isEmpty() ? "" : "; boxes shown: ")
                      << qPrintable(m_boxes.join(QStringLiteral(" | ")));
    }
    RunningJourney = nullptr;
    GlobalViewCtrl()->CloseViews(nullptr);
    CMolGroupCtrl* groups = GlobalMolGroupCtrl();
    // The list is asked for again on each turn because RemoveGroup changes it; an iterator over it
    // would not survive.
    while (!groups->Groups().isEmpty())
        groups->RemoveGroup(groups->Groups().first());
    // Widgets marked for later deletion go now. Otherwise they could live on into the next journey
    // and be found there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The hook holds a pointer to this journey and must be replaced before the object is gone. It
    // stays until here so that boxes raised while closing are still answered.
    SetModalAnswerHook(testsupport::AnswerUnasked);
}

// Runs inside the call that opened the dialog, and the number returned stands for the user's
// answer. The two file dialogs are recognised first, then message boxes; the title of anything
// else is noted and it gets 0, which is a rejection.
int JourneyTest::Answer(QDialog& dialog)
{
    if (auto* open = qobject_cast<COpenFilesHook*>(&dialog)) {
        open->selectFile(m_openName);
        if (auto* box = open->findChild<QCheckBox*>(QStringLiteral("read_intermediate")))
            box->setChecked(m_intermediate);
        if (!m_openTarget.isEmpty()) {
            auto* target = open->findChild<QComboBox*>(QStringLiteral("target"));
            const int position = target ? target->findText(m_openTarget) : -1;
            m_openTargetFound = position >= 0;
            // Rejecting keeps the file from being opened into some other target, and the flag lets
            // OpenInto report the failure.
            if (!m_openTargetFound)
                return QDialog::Rejected;
            testsupport::ChooseByKeys(target, position);
        }
        return QDialog::Accepted;
    }
    if (auto* save = qobject_cast<CSaveFileHook*>(&dialog)) {
        save->selectFile(m_saveName);
        return QDialog::Accepted;
    }
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        // Kept for the failure report, where an unexpected box often explains why no view came.
        m_boxes << box->text();
        return m_boxAnswer;
    }
    m_boxes << dialog.windowTitle();
    return 0;
}

QStringList JourneyTest::TakePictures() const
{
    const QString& base = m_pictureName;
    // Loading files moves the current directory: the folder was fixed at the start.
    const QString folder = qEnvironmentVariable("VELORIX_JOURNEY_PICTURES");
    QDir().mkpath(folder);
    QStringList saved;
    QScreen* screen = QGuiApplication::primaryScreen();
    // The result is never empty, here or at the end: an empty list would tell the watcher and
    // TearDown that no pictures were taken yet.
    if (!screen)
        return { QStringLiteral("(no screen to take a picture of)") };
    const QString whole = QDir(folder).filePath(base + QStringLiteral("-screen.png"));
    if (screen->grabWindow(0).save(whole))
        saved << whole;
    // The window as the screen shows it, brought to the front: its GL views
    // draw on the screen only, a grab of the widget would miss them.
    QWidget* window = m_window.data();
    // Falls back from the window the journey works in to the active window and then to the active
    // view, as the first may already be closed.
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        window = ActiveView();
    if (window && window->window()->isVisible()) {
        window = window->window();
        window->raise();
        // Gives the raised window time to be drawn before the screen is read.
        QTest::qWait(100);
        const QRect area = window->frameGeometry();
        const QString name = QDir(folder).filePath(base + QStringLiteral("-window.png"));
        if (screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(name))
            saved << name;
    }
    if (saved.isEmpty())
        saved << QStringLiteral("(no picture could be taken)");
    return saved;
}

CGraphicView* JourneyTest::Open(const QString& file, bool intermediate)
{
    m_openName = QDir::isAbsolutePath(file) ? file : testsupport::TestDataPath(file);
    m_intermediate = intermediate;
    // The new view is found by comparison with this list, so it must be taken before the menu
    // entry runs.
    const QList<CGraphicView*> before = GlobalViewCtrl()->Views();
    // Choose has already reported the reason.
    if (!Choose("file_menu", "open_action"))
        return nullptr;
    CGraphicView* view = NewView(before);
    if (!view) {
        ADD_FAILURE() << "File > Open of " << qPrintable(file) << " opened no view; boxes: "
                      << qPrintable(m_boxes.join(QStringLiteral(" | ")));
        return nullptr;
    }
    ActivateView(view);
    return view;
}

bool JourneyTest::OpenInto(const QString& file, const QString& target)
{
    m_openName = QDir::isAbsolutePath(file) ? file : testsupport::TestDataPath(file);
    m_intermediate = false;
    m_openTarget = target;
    m_openTargetFound = false;
    const bool chosen = Choose("file_menu", "open_action");
    // Cleared at once, or the next Open would also look for this target.
    m_openTarget.clear();
    // Choose only tells that the entry was triggered; whether the dialog offered the target is
    // known from Answer.
    return chosen && m_openTargetFound;
}

// Returns the full path even when the entry could not be chosen, so the caller has to look for the
// file itself.
QString JourneyTest::Save(const QString& name)
{
    m_saveName = Path(name);
    Choose("file_menu", "save_action");
    return m_saveName;
}

bool JourneyTest::Choose(const char* menu, const char* entry)
{
    QMenu* owner = JourneyMenu(menu);
    QAction* action = owner ? JourneyMenuEntry(owner, QLatin1String(entry)) : nullptr;
    if (!action) {
        ADD_FAILURE() << "no entry " << entry << " in " << menu;
        return false;
    }
    // Triggering a disabled action does nothing and says nothing, so the journey would go on as if
    // it had worked.
    if (!action->isEnabled()) {
        ADD_FAILURE() << "the entry " << qPrintable(action->text()) << " is grey";
        return false;
    }
    // A modal dialog opened by the entry is answered before this returns.
    action->trigger();
    QApplication::processEvents();
    return true;
}

QStringList JourneyTest::Enabled(const char* menu, const QStringList& among)
{
    QStringList enabled;
    QMenu* owner = JourneyMenu(menu);
    if (!owner)
        return enabled;
    // The result keeps the order of the names given. A name missing from the menu is left out just
    // as a grey one is.
    for (const QString& name : among)
        if (QAction* action = JourneyMenuEntry(owner, name))
            if (action->isEnabled())
                enabled << name;
    return enabled;
}

void JourneyTest::ClickBuilderTool(int tool)
{
    AppWindow* window = ExistingAppWindow();
    QAction* action = window->BuilderAction()->Action(tool);
    // A bar without the action gives null. The click goes to the button itself, so it also tests
    // that the tool can be reached by mouse.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(action)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no tool bar holds the builder tool " << tool;
}

void JourneyTest::ActivateView(CGraphicView* view)
{
    // The display has no window manager to hand the focus to a new window:
    // the journey gives it, as the user's click on the window would.
    view->activateWindow();
    if (!QTest::qWaitFor([view] { return ActiveView() == view; }, 1000))
        GlobalViewCtrl()->SetActiveView(view, false, true);
    QApplication::processEvents();
    WorkIn(view);
}

void JourneyTest::Expose(CGraphicView* view)
{
    // A failed ASSERT leaves only this method, and the caller runs on unless it checks for the
    // failure.
    ASSERT_NE(view, nullptr);
    view->resize(420, 340);
    view->show();
    view->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view)) << "the view window never showed";
    ActivateView(view);
    // A click worked out while the size still changes could land beside its atom.
    testviews::WaitForSteadyViewSize(view->CurrentGLView());
}

void JourneyTest::ClickAtom(CGraphicView* view, int tag)
{
    CGLViewWidget* gl = view->CurrentGLView();
    const CAtom* atom = view->Molecule()->GetAtomList()->AtomByTag(tag);
    ASSERT_NE(atom, nullptr) << "no atom " << tag;
    double window[3];
    gl->Project(atom->Position(), window);
    // The projected point is used as it comes, so Project must count y downwards from the top of
    // the widget, as mouse positions do.
    QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(window[0]), qRound(window[1])));
}

QString JourneyTest::StatusLine(const CGraphicView* view)
{
    const auto* label = view ? view->findChild<TMessageLabel*>() : nullptr;
    return label ? label->text() : QString();
}

CGraphicView* JourneyTest::NewView(const QList<CGraphicView*>& before)
{
    // Lets pending events run first, as a view may be finished only by them.
    QApplication::processEvents();
    for (CGraphicView* view : GlobalViewCtrl()->Views())
        if (!before.contains(view))
            return view;
    return nullptr;
}

CGraphicView* JourneyTest::ActiveView()
{
    return GlobalViewCtrl()->ActiveView();
}

CMolecule* JourneyTest::Shown()
{
    CGraphicView* view = ActiveView();
    return view ? view->Molecule() : nullptr;
}

std::vector<int> JourneyTest::Elements(const CMolecule* molecule)
{
    std::vector<int> elements;
    const CAtomList* atoms = molecule ? molecule->GetAtomList() : nullptr;
    for (int i = 0; atoms && i < atoms->Count(); ++i)
        elements.push_back(atoms->AtomAt(i)->AtomicNumber());
    return elements;
}

std::vector<std::string> JourneyTest::Bonds(const CMolecule* molecule)
{
    std::vector<std::string> bonds;
    const CAtomList* atoms = molecule ? molecule->GetAtomList() : nullptr;
    for (int i = 0; atoms && i < atoms->Count(); ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        const CBondList& list = atom->GetBondList();
        for (int k = 0; k < list.CountBonds(false); ++k) {
            const CBond* bond = list.GetBond(k);
            // A bond can be listed by both of its atoms; taking it only from the lower tag gives
            // "1-2" and not "2-1" as well. Bonds with a cell code other than 0 are left out.
            if (bond->m_CellCode == 0 && bond->m_SecondAtom->Tag() > atom->Tag())
                bonds.push_back(std::to_string(atom->Tag()) + "-" + std::to_string(bond->m_SecondAtom->Tag()));
        }
    }
    // The order is that of text, so "1-10" comes before "1-2"; expected lists must follow it.
    std::sort(bonds.begin(), bonds.end());
    return bonds;
}

QVector<double> JourneyTest::StickXs(QWidget* window, QVector<double>* ys)
{
    QVector<double> xs;
    for (const QwtPlotCurve* curve : JourneyCurves(window, QwtPlotCurve::Sticks))
        for (size_t i = 0; i < curve->dataSize(); ++i) {
            xs << curve->sample(int(i)).x();
            // Values are added to what the caller's list already holds, so it must come in empty
            // for the two lists to match by index.
            if (ys)
                *ys << curve->sample(int(i)).y();
        }
    return xs;
}

QVector<double> JourneyTest::CurveYs(QWidget* window)
{
    QVector<double> ys;
    // The points of all line curves follow each other without a mark between them.
    for (const QwtPlotCurve* curve : JourneyCurves(window, QwtPlotCurve::Lines))
        for (size_t i = 0; i < curve->dataSize(); ++i)
            ys << curve->sample(int(i)).y();
    return ys;
}
