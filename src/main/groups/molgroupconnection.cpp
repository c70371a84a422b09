// The molecule group's connection editor: made on first use, bound to the
// group and its view's display settings, shown beside the view with the
// group's windows.

#include "main/groups/molgroup.h"

#include "dialogs/atomlist/connectioneditor.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/gapp.h"
#include "main/window/windowplacement.h"
#include "utils/widgets/showhidegroup.h"

CConnectionEditor* CMolGroup::ConnectionEditor() const
{
    return m_ConnectionEditor.data();
}

void CMolGroup::ShowConnectionEditor()
{
    CGraphicView* view = GlobalViewCtrl()->ActivateGroupView(this);
    CConnectionEditor* editor = m_ConnectionEditor;
    if (!editor) {
        editor = new CConnectionEditor(GApp::NewHiddenParent());
        editor->setObjectName(QStringLiteral("cedit_dialog"));
        connect(editor, &QObject::destroyed, this, &CMolGroup::ConnEditDestroyedSlot);
        m_ConnectionEditor = editor;
    }
    // An editor still open on this group keeps the copy it took when bound:
    // binding again would make the edits so far what Cancel puts back, and
    // take the forced display settings for the user's own.
    if (!(editor->IsActive() && editor->MolGroup() == this)) {
        editor->SetMolGroup(this);
        editor->SetDisplayData(view ? view->GetDisplayData() : nullptr);
    }
    PlaceWidgetNear(editor, view ? view->window() : nullptr, 15, 2, false, false);
    m_WindowGroup->AddSlave(editor, true);
}

void CMolGroup::ConnEditDestroyedSlot()
{
    m_ConnectionEditor = nullptr;
}

void CMolGroup::DeleteConnectionEditor()
{
    CConnectionEditor* editor = m_ConnectionEditor;
    if (!editor)
        return;
    disconnect(editor, nullptr, this, nullptr);
    m_ConnectionEditor = nullptr;
    editor->hide();
    delete editor;
}
