/*
 * Keeps the list of molecule groups and ties the life of a listed group to its view windows. The
 * view control's signals add and remove entries in a reference list, and the view that takes away
 * the last entry of its group has RemoveGroup delete it. A new group becomes current and takes a
 * palette colour, which RemoveGroup gives back. GlobalMolGroupCtrl makes the instance on first use
 * as a child of the application object.
 */
#include "main/groups/molgroupctrl.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<CMolGroupCtrl>& MolGroupCtrlInstance()
{
    // Reads null once the application object has deleted its child, so no stale pointer is handed
    // out.
    static QPointer<CMolGroupCtrl> instance;
    return instance;
}
} // namespace

CMolGroupCtrl::CMolGroupCtrl(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("global_molgroup_control"));
    CViewCtrl* views = GlobalViewCtrl();
    connect(views, &CViewCtrl::SigNewViewCreated, this, &CMolGroupCtrl::SlotNewViewCreated);
    connect(views, &CViewCtrl::ViewClosing, this, &CMolGroupCtrl::SlotViewClosing);
}

CMolGroupCtrl::~CMolGroupCtrl()
{
    emit destroyed(this);
    // From here on the MolGroupClosing signals sent by RemoveGroup reach nobody.
    disconnect();
    while (!m_Groups.isEmpty())
        RemoveGroup(m_Groups.first());
    m_ViewReferences.clear();
    FreeMolGroupPixmaps();
    if (MolGroupCtrlInstance() == this) {
        qCDebug(VelorixTrace, "Destroying CMolGroupCtrl");
        MolGroupCtrlInstance() = nullptr;
    }
}

CMolGroup* CMolGroupCtrl::NewGroup()
{
    // With groups 1 and 4 the next is 5; once 4 is removed it would be 2, so numbers can return.
    const int number = MaxGroupNumber() + 1;
    auto* group = new CMolGroup(number);
    m_Current = group;
    m_Groups.append(group);
    group->SetName(QStringLiteral("G%1").arg(number));
    group->SetColor(m_Colors.NewColor(false));
    // Sent last, so receivers find the group listed, current, named and coloured.
    emit SigNewMolGroupCreated(group);
    connect(group, &CMolGroup::Updated, this, &CMolGroupCtrl::MolGroupUpdatedSlot);
    return group;
}

bool CMolGroupCtrl::RemoveGroup(CMolGroup* group)
{
    // After the removal this index belongs to the group that followed: with A, B, C and B removed
    // at 1, C is at 1.
    const int index = group ? m_Groups.indexOf(group) : -1;
    if (index < 0)
        return false;
    // The colour is read and the closing announced while the group still exists and is listed.
    m_Colors.ReleaseColor(group->Color());
    emit MolGroupClosing(group);
    m_Groups.removeAt(index);
    m_ViewReferences.removeAll(group);
    delete group;
    if (m_Current == group) {
        // The group that followed it, else the one before, else none.
        if (index < m_Groups.size())
            m_Current = m_Groups.at(index);
        else
            m_Current = m_Groups.isEmpty() ? nullptr : m_Groups.last();
    }
    return true;
}

bool CMolGroupCtrl::SetCurrentGroup(CMolGroup* group)
{
    if (!group || !m_Groups.contains(group))
        return false;
    m_Current = group;
    return true;
}

void CMolGroupCtrl::RemoveGroupIfEmpty(CMolGroup* group)
{
    // The list is searched before the group is asked for its count, so a pointer to a group
    // already deleted is not followed.
    if (group && m_Groups.contains(group) && group->MoleculeCount() == 0)
        RemoveGroup(group);
}

int CMolGroupCtrl::MaxGroupNumber() const
{
    int largest = 0;
    for (const CMolGroup* group : m_Groups)
        largest = std::max(largest, group->GroupNumber());
    return largest;
}

bool CMolGroupCtrl::RunningJobTexts(QStringList& texts) const
{
    for (const CMolGroup* group : m_Groups) {
        QString text;
        if (group->RunningJobText(text))
            texts.append(text);
    }
    return !texts.isEmpty();
}

void CMolGroupCtrl::DetachAllJobs(bool kill)
{
    for (CMolGroup* group : m_Groups)
        group->DetachJobs(kill);
}

void CMolGroupCtrl::SlotNewViewCreated(CGraphicView* view)
{
    // A group shown in two views is entered twice.
    if (view && view->MolGroup())
        m_ViewReferences.append(view->MolGroup());
}

void CMolGroupCtrl::SlotViewClosing(CGraphicView* view)
{
    CMolGroup* group = view ? view->MolGroup() : nullptr;
    if (!group)
        return;
    // Removes a single entry: with two views open, closing one leaves the other's entry and the
    // group stays. RemoveGroup refuses a group that is not listed, such as a clone.
    m_ViewReferences.removeOne(group);
    if (!m_ViewReferences.contains(group))
        RemoveGroup(group);
}

void CMolGroupCtrl::MoveViewReference(CMolGroup* from, CMolGroup* to)
{
    // Moves one entry only. The old group is not deleted here, even when this was its last
    // reference.
    const int index = m_ViewReferences.indexOf(from);
    if (index >= 0 && to)
        m_ViewReferences[index] = to;
}

bool CMolGroupCtrl::HasViewReference(const CMolGroup* group) const
{
    return m_ViewReferences.contains(const_cast<CMolGroup*>(group));
}

void CMolGroupCtrl::MolGroupUpdatedSlot()
{
}

CMolGroupCtrl* GlobalMolGroupCtrl()
{
    static int callDepth = 0;
    if (MolGroupCtrlInstance())
        return MolGroupCtrlInstance();
    qCDebug(VelorixTrace, "Creating CMolGroupCtrl");
    if (!QCoreApplication::instance())
        qWarning("ASSERT: \"%s\" in %s (%d)", "qApp", __FILE__, __LINE__);
    // The instance is stored only after the constructor returns, so a call from inside the
    // constructor would find none and start another; the counter makes that visible.
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    MolGroupCtrlInstance() = new CMolGroupCtrl(QCoreApplication::instance());
    --callDepth;
    return MolGroupCtrlInstance();
}
