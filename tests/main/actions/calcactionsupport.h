/*
 * Sets the preferences to a custom engine command that runs a shell script, and clears away what a
 * test opened. SetUp copies the whole preference record before it writes the command into it, and
 * TearDown puts that copy back once the views, groups and connections are gone. A test starts with
 * OpenView, which makes a group, fills its molecules and makes a view of the first one active.
 */
#ifndef VELORIX_TESTS_MAIN_ACTIONS_CALCACTIONSUPPORT_H
#define VELORIX_TESTS_MAIN_ACTIONS_CALCACTIONSUPPORT_H

#include "../../rbuilder/resultsupport.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/jobs/job.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>

// The Calculate and Results menus act on the active view window: tests open
// real groups and views, and run the engine command on the stand-in engine.
class MenuViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_preferences = GlobalPrefData()->record;
        CPrefRecord& preferences = GlobalPrefData()->record;
        preferences.m_ExecutionMode[JobKind::Korvane] = CustomExecution;
        // arg() fills in %1 only; @INFILE and @OUTFILE stay in the text as written. The quotes
        // hold a script path with spaces together.
        preferences.m_CustomCommandLine[JobKind::Korvane]
            = QStringLiteral("/bin/sh \"%1\" @INFILE @OUTFILE")
                  .arg(testsupport::TestDataPath(QStringLiteral("main/stubengine.sh")));
        CheckKorvaneCommand(false, true);
    }
    void TearDown() override
    {
        GlobalViewCtrl()->CloseViews(nullptr);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        // Removing a group changes the list, so the loop asks for the first entry afresh each
        // time.
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        testresults::CloseAllConnections();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GlobalPrefData()->record = m_preferences;
        CheckKorvaneCommand(false, true);
        QDir::setCurrent(m_previous);
    }

    // A new group of count molecules with the atoms, shown in an active view
    // of its first molecule.
    static CMolecule* OpenView(std::initializer_list<testatomlist::AtomRow> atoms, int count = 1)
    {
        CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
        CMolecule* first = nullptr;
        for (int i = 0; i < count; ++i) {
            CMolecule* molecule = group->NewMolecule(false, true, nullptr);
            testatomlist::Fill(*molecule->GetAtomList(), atoms);
            if (!first)
                first = molecule;
        }
        CGraphicView* view = GlobalViewCtrl()->CreateView(first);
        GlobalViewCtrl()->SetActiveView(view, false, true);
        return first;
    }

    testsupport::ScopedMessageCapture m_quiet;

private:
    CPrefRecord m_preferences;
    // Read when the fixture is constructed, before SetUp runs.
    QString m_previous = QDir::currentPath();
};

#endif
