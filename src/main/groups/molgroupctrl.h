#ifndef VELORIX_MAIN_GROUPS_MOLGROUPCTRL_H
#define VELORIX_MAIN_GROUPS_MOLGROUPCTRL_H

#include "utils/core/colortag.h"

#include <QList>
#include <QObject>
#include <QStringList>

class CGraphicView;
class CMolGroup;

// The process-wide list of molecule groups: makes, numbers, names and colours
// every group the program shows, owns it, and deletes it when the last view
// window of the group closes. A child of the application object.
class CMolGroupCtrl : public QObject
{
    Q_OBJECT

public:
    explicit CMolGroupCtrl(QObject* parent = nullptr);
    ~CMolGroupCtrl() override;

    // A new group numbered one past the largest, named "G<number>", in the
    // first free palette colour (white when none is free); it becomes current.
    CMolGroup* NewGroup();
    // Releases the group's colour, announces and deletes it; false for a
    // group not in the list.
    bool RemoveGroup(CMolGroup* group);
    void RemoveGroupIfEmpty(CMolGroup* group);
    int MaxGroupNumber() const;
    // Appends each group's first running job text; true when the list is
    // not empty afterwards.
    bool RunningJobTexts(QStringList& texts) const;
    void DetachAllJobs(bool kill);
    // A view window moved from one group to another: its reference follows.
    void MoveViewReference(CMolGroup* from, CMolGroup* to);
    bool HasViewReference(const CMolGroup* group) const;

    CMolGroup* CurrentGroup() const { return m_Current; }
    // Makes a listed group current; false for any other.
    bool SetCurrentGroup(CMolGroup* group);
    // The groups in creation order (read by the Windows menu).
    const QList<CMolGroup*>& Groups() const { return m_Groups; }

signals:
    void SigNewMolGroupCreated(CMolGroup* group);
    void MolGroupClosing(CMolGroup* group);

public slots:
    void SlotNewViewCreated(CGraphicView* view);
    void SlotViewClosing(CGraphicView* view);

private slots:
    void MolGroupUpdatedSlot();

private:
    CMolGroup* m_Current = nullptr;
    QList<CMolGroup*> m_Groups;          // owned
    QList<CMolGroup*> m_ViewReferences;  // one per open view window
    CColorTag m_Colors;
};

// The single molecule-group list, made on first use.
CMolGroupCtrl* GlobalMolGroupCtrl();

#endif
