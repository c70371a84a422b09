#ifndef VELORIX_TESTS_GRAPHICS_VIEWSUPPORT_H
#define VELORIX_TESTS_GRAPHICS_VIEWSUPPORT_H

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace testviews {

// A slow X server may still be sizing a window after it is exposed; a
// capture takes the view's size of that moment, so wait until the size has
// held for a while.
inline void WaitForSteadyViewSize(CGLViewWidget* view)
{
    QElapsedTimer settling;
    settling.start();
    QSize last;
    for (int steady = 0; steady < 5 && settling.elapsed() < 10000;) {
        QTest::qWait(20);
        const QSize now(view->viewWidth, view->viewHeight);
        steady = now == last && now == view->size() ? steady + 1 : 0;
        last = now;
    }
}

// Real view windows of real groups: every window and group a test made is
// gone when it ends, and the test main's answer hook closes every box.
class ViewWindows : public ::testing::Test
{
protected:
    void TearDown() override
    {
        GlobalViewCtrl()->CloseViews(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A listed group with the number of molecules.
    static CMolGroup* Group(int molecules)
    {
        CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
        for (int i = 0; i < molecules; ++i)
            group->NewMolecule(false, true, nullptr);
        return group;
    }
    static CGraphicView* Open(CMolGroup* group, int molecule = 0)
    {
        return GlobalViewCtrl()->CreateView(group->MoleculeAt(molecule));
    }

    testsupport::ScopedMessageCapture m_quiet;
};

} // namespace testviews

#endif
