// The connection editor's binding to a molecule group and to the view's
// display settings, the saved copy of the group, OK and Cancel.

#include "dialogs/atomlist/connectioneditor.h"

#include "graphics/view/displaydata.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

// Atoms, point group, cell, orbital data and redundant coordinates.
constexpr int SavedCopyFlags = 0x24D;

// Refreshes the main window's actions, which follow the display settings.
void UpdateAppWindowActions()
{
    if (AppWindow* window = ExistingAppWindow())
        window->UpdateActions();
}

} // namespace

void CConnectionEditor::SetMolGroup(CMolGroup* group)
{
    BuildWidgets();
    // Leaving the click mode of the old group ends the molecules' active
    // tool, which would cancel this editor in the middle of the rebinding.
    ++m_BindDepth;
    if (m_MolGroup)
        UnbindGroup();
    DeleteSavedCopy();
    m_MolGroup = group;
    m_RefAtom = 0;
    ResetMatching();
    if (group) {
        group->SetModifying(true);
        group->SetConnectionEditorMode(true);
        connect(group, &CMolGroup::Updated, this, &CConnectionEditor::UpdateSlot);
        connect(group, &QObject::destroyed, this, &CConnectionEditor::MolGroupDestroyedSlot);
        m_SavedCopy.reset(CMolGroup::CloneGroup(group, SavedCopyFlags));
        for (int i = 0; i < group->MoleculeCount(); ++i)
            m_SavedFrom.emplace_back(group->MoleculeAt(i));
        m_Modified = false;
        SetAutoFixing(false);
        SetStatusMessage(QString(), false, 0);
        UpdateSlot();
    }
    --m_BindDepth;
}

void CConnectionEditor::UnbindGroup()
{
    ++m_BindDepth;
    disconnect(m_MolGroup, nullptr, this, nullptr);
    m_MolGroup->SetModifying(false);
    m_MolGroup->SetConnectionEditorMode(false);
    --m_BindDepth;
}

void CConnectionEditor::UpdateSlot()
{
    if (!m_MolGroup)
        return;
    m_MolGroup->SetModifying(true);
    m_MolGroup->SetConnectionEditorMode(true);
    m_AtomCount = std::max(0, m_MolGroup->NumAtoms(true));
    m_RefAtom = 0;
    if (m_AtomSelector) {
        const QSignalBlocker blocker(m_AtomSelector);
        m_AtomSelector->setMaximum(m_AtomCount);
        m_AtomSelector->setValue(0);
        m_AtomCountLabel->setText(QString::asprintf(" of %3d", m_AtomCount));
    }
    ApplyRefAtom();
    SetAutoFix();
}

void CConnectionEditor::MolGroupDestroyedSlot()
{
    BuildWidgets();
    if (m_MolGroup)
        UnbindGroup();
    DeleteSavedCopy();
    m_MolGroup = nullptr;
}

void CConnectionEditor::DeleteSavedCopy()
{
    m_SavedCopy.reset();
    m_SavedFrom.clear();
}

void CConnectionEditor::RestoreSavedCopy()
{
    if (!m_SavedCopy || !m_MolGroup)
        return;
    // By identity, not position: a molecule that joined the group since keeps
    // its atoms, and one that left it (or was deleted) takes nothing.
    const int count = std::min(m_SavedCopy->MoleculeCount(), int(m_SavedFrom.size()));
    for (int i = 0; i < count; ++i) {
        CMolecule* original = m_SavedFrom[size_t(i)];
        if (original && m_MolGroup->Contains(original))
            CMolGroup::CopyMolecule(m_SavedCopy->MoleculeAt(i), original, SavedCopyFlags);
    }
}

void CConnectionEditor::CancelSlot()
{
    if (!m_MolGroup || !m_Active || m_BindDepth > 0)
        return;
    m_Active = false;
    // The write-back must not run the check on a half-restored group.
    disconnect(m_MolGroup, &CMolGroup::Updated, this, nullptr);
    if (m_Modified && m_SavedCopy)
        RestoreSavedCopy();
    m_Modified = false;
    DeleteSavedCopy();
    ReleaseDisplayData();
    m_MolGroup->ClearConnectionEditorMarks();
    SetMolGroup(nullptr);
    QDialog::done(QDialog::Rejected);
}

void CConnectionEditor::OkaySlot()
{
    if (!m_Active)
        return;
    m_Active = false;
    DeleteSavedCopy();
    ReleaseDisplayData();
    if (m_MolGroup)
        m_MolGroup->ClearConnectionEditorMarks();
    SetMolGroup(nullptr);
    QDialog::done(QDialog::Accepted);
}

void CConnectionEditor::SetDisplayData(CDisplayData* data)
{
    if (m_DisplayData)
        disconnect(m_DisplayData, nullptr, this, nullptr);
    m_DisplayData = data;
    if (!data)
        return;
    connect(data, &CDisplayData::dataChanged, this, &CConnectionEditor::dataUpdatedSlot);
    connect(data, &QObject::destroyed, this, &CConnectionEditor::dataDestroyedSlot);
    m_SavedShowHydrogens = data->m_ShowHydrogens;
    m_SavedShowDummies = data->m_ShowDummies;
    m_SavedShowTags = data->m_ShowTags;
    data->m_ShowHydrogens = true;
    data->m_ShowDummies = true;
    data->m_ShowTags = true;
    data->NotifyChanged();
    UpdateAppWindowActions();
}

CDisplayData* CConnectionEditor::DisplayData() const
{
    return m_DisplayData.data();
}

void CConnectionEditor::dataUpdatedSlot()
{
    if (!m_DisplayData)
        return;
    // What the user switched off meanwhile is left off by the release.
    if (!m_DisplayData->m_ShowHydrogens)
        m_SavedShowHydrogens = true;
    if (!m_DisplayData->m_ShowDummies)
        m_SavedShowDummies = true;
    if (!m_DisplayData->m_ShowTags)
        m_SavedShowTags = true;
}

void CConnectionEditor::dataDestroyedSlot()
{
    m_DisplayData = nullptr;
}

void CConnectionEditor::ReleaseDisplayData()
{
    CDisplayData* data = m_DisplayData;
    if (!data)
        return;
    disconnect(data, nullptr, this, nullptr);
    m_DisplayData = nullptr;
    if (!m_SavedShowHydrogens)
        data->m_ShowHydrogens = false;
    if (!m_SavedShowDummies)
        data->m_ShowDummies = false;
    if (!m_SavedShowTags)
        data->m_ShowTags = false;
    data->NotifyChanged();
    UpdateAppWindowActions();
}
