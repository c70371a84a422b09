/*
 * Keeps the active view and the active molecule for the rest of the program, through one shared
 * object that GlobalViewCtrl makes on demand. SetActiveView replaces both, and null clears both;
 * SetActiveMolecule changes the molecule alone. The remaining operations do nothing or return a
 * fixed answer.
 */
#include "graphics/viewctrl.h"

#include "graphics/graphicview.h"
#include "rbuilder/molecule.h"

#include <QCoreApplication>

CViewCtrl::CViewCtrl()
    : QObject(QCoreApplication::instance())
{
    setObjectName(QStringLiteral("global_view_ctrl"));
}

void CViewCtrl::SetActiveMolecule(CMolecule* molecule)
{
    m_ActiveMolecule = molecule;
}

void CViewCtrl::SetActiveView(CGraphicView* view, bool, bool)
{
    m_ActiveView = view;
    m_ActiveMolecule = view ? view->Molecule() : nullptr;
}

int CViewCtrl::ViewCount(const QList<CMolGroup*>*) const
{
    return 0;
}

void CViewCtrl::UpdateCaptions(CMolGroup*)
{
}

CGraphicView* CViewCtrl::ActivateGroupView(CMolGroup* group)
{
    if (group && m_ActiveView && m_ActiveView->MolGroup() == group)
        return m_ActiveView;
    return nullptr;
}

void CViewCtrl::CloseViews(const QList<CMolGroup*>*)
{
}

void CViewCtrl::RefreshViews(CMolecule*, bool, bool)
{
}

bool CViewCtrl::StereochemistryShown(const CMolecule*) const
{
    return false;
}

bool CViewCtrl::ResultsShowing(const CMolecule*) const
{
    return false;
}

// The application object is the parent and deletes the controller; the QPointer then turns null,
// so a later call makes a new one. callDepth reveals a constructor that calls back into this
// function.
CViewCtrl* GlobalViewCtrl()
{
    static int callDepth = 0;
    static QPointer<CViewCtrl> instance;
    if (instance)
        return instance;
    qDebug("Creating CViewCtrl");
    if (!QCoreApplication::instance())
        qWarning("ASSERT: \"%s\" in %s (%d)", "qApp", __FILE__, __LINE__);
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    instance = new CViewCtrl();
    --callDepth;
    return instance;
}
