// New groups and fragments in the custom fragment window: an empty group,
// an empty fragment row, a fragment from the active molecule and the
// "Clipboard" fragment that follows the molecule clipboard.

#include "dialogs/builder/customfragmentdialog.h"

#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/core/messagebox.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/listview.h"

#include <QSet>

namespace {

const QString ClipboardName = QStringLiteral("Clipboard");

// prefix and a letter A-Z, from the second pass on followed by the number of
// passes before: the first that no taken name equals, letter case ignored.
QString FirstFreeName(const QString& prefix, const QStringList& taken)
{
    QSet<QString> used;
    for (const QString& name : taken)
        used.insert(name.trimmed().toLower());
    for (int pass = 0;; ++pass) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const QString name = prefix + QLatin1Char(letter) + (pass > 0 ? QString::number(pass) : QString());
            if (!used.contains(name.toLower()))
                return name;
        }
    }
}

} // namespace

void CCustomFragmentDialog::NewGroupSlot()
{
    // Without a library shown there is nowhere to put the group.
    if (m_GroupPaths.isEmpty() || !HasValidLibrary())
        return;
    QStringList groupNames;
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i)
        groupNames << m_ListView->topLevelItem(i)->text(0);
    const QString name = FirstFreeName(QStringLiteral("Group "), groupNames);

    QTreeWidgetItem* position = TargetGroupRow();
    const QString path = m_LibraryBox->currentText() + QLatin1Char('/') + name;
    if (!MakeGroupDirectory(path))
        return;
    const int index = position ? m_ListView->indexOfTopLevelItem(position) : -1;
    if (index >= 0 && index < m_GroupPaths.size())
        m_GroupPaths.insert(index + 1, path);
    else
        m_GroupPaths << path;
    QTreeWidgetItem* row = AddGroupRow(position, name);
    FitColumn(0, 5);
    // As a user's selection: the builder follows.
    SelectOnly(row, false);
}

void CCustomFragmentDialog::NewMemberSlot()
{
    QTreeWidgetItem* group = TargetGroupRow();
    const int groupIndex = group ? m_ListView->indexOfTopLevelItem(group) : -1;
    if (groupIndex < 0 || groupIndex >= m_GroupPaths.size()) {
        Beep();
        return;
    }
    QStringList names;
    QTreeWidgetItem* after = nullptr;
    QTreeWidgetItem* lastSelected = nullptr;
    for (int i = 0; i < group->childCount(); ++i) {
        QTreeWidgetItem* row = group->child(i);
        names << row->text(1);
        after = row;
        if (row->isSelected())
            lastSelected = row;
    }
    if (lastSelected)
        after = lastSelected;
    const QString name = FirstFreeName(QStringLiteral("Fragment "), names);

    QTreeWidgetItem* row = AddFragmentRow(group, after, name, name);
    // A fragment whose name differs from its file name may hold this name:
    // the new fragment never takes another one's file.
    const QString path = FreeFragmentPath(m_GroupPaths.at(groupIndex), name);
    m_Records.insert(FragmentIndex(row), CFragmentData(name, path, name, name));
    FitColumn(1, 15);
    SelectOnly(row, true);
}

void CCustomFragmentDialog::SaveActiveMoleculeSlot()
{
    CViewCtrl* views = ExistingViewCtrl();
    CMolecule* molecule = views ? views->ActiveMolecule() : nullptr;
    if (!molecule || molecule->GetAtomList()->Count() == 0) {
        report_error_mb(tr("Saving Active Molecule as a Custom Fragment"), tr("There is no active molecule."));
        return;
    }
    const int before = m_Records.size();
    NewMemberSlot();
    if (m_Records.size() == before)
        return;
    const int index = CurrentFragmentIndex();
    if (index < 0)
        return;
    const CFragmentData& record = m_Records.at(index);
    WriteMoleculeFragment(molecule, record.m_Path, record.m_Name, record.m_Description, record.m_Label);
    emit FragmentChangedSignal();
}

void CCustomFragmentDialog::ClipboardMolChangedSlot(CMolecule* molecule)
{
    if (!molecule || !HasValidLibrary() || m_GroupPaths.isEmpty())
        return;
    QTreeWidgetItem* top = m_ListView->topLevelItem(0);
    if (!top)
        return;
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < top->childCount() && !row; ++i)
        if (top->child(i)->text(1) == ClipboardName)
            row = top->child(i);
    if (!row) {
        row = AddFragmentRow(top, nullptr, ClipboardName, ClipboardName);
        m_Records.insert(FragmentIndex(row), CFragmentData(ClipboardName, FreeFragmentPath(m_GroupPaths.at(0),
                                                                                           ClipboardName),
                                                           ClipboardName, ClipboardName));
        FitColumn(1, 15);
    }
    // The record's own texts, so that a description the user gave it stays.
    const CFragmentData& record = m_Records.at(FragmentIndex(row));
    WriteMoleculeFragment(molecule, record.m_Path, record.m_Name, record.m_Description, record.m_Label);
    SelectOnly(row, true);
    emit FragmentChangedSignal();
}
