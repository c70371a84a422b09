#ifndef VELORIX_TESTS_DIALOGS_SCHEMES_SCHEMETREESUPPORT_H
#define VELORIX_TESTS_DIALOGS_SCHEMES_SCHEMETREESUPPORT_H

// Reading and selecting the scheme editor's tree by names, as the tests
// describe it: "G" is a group row, "G/A" its scheme A.

#include "dialogs/schemes/schemedialog.h"
#include "utils/widgets/listview.h"

#include <QStringList>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace schemetreesupport {

// Group name, then the names of its schemes, for every group.
inline QList<QStringList> Tree(const CSchemeDialog& editor)
{
    QList<QStringList> groups;
    TListView* tree = editor.SchemeTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList group{ tree->topLevelItem(i)->text(0) };
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            group << tree->topLevelItem(i)->child(j)->text(1);
        groups << group;
    }
    return groups;
}

inline QTreeWidgetItem* Row(const CSchemeDialog& editor, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    QTreeWidgetItem* group = editor.FindGroup(parts.at(0));
    return group && parts.size() > 1 ? editor.FindScheme(parts.at(1), group) : group;
}

inline QStringList SelectedPaths(const CSchemeDialog& editor)
{
    QStringList paths;
    for (QTreeWidgetItem* row : editor.SchemeTree()->selectedItems())
        paths << (row->parent() ? row->parent()->text(0) + QLatin1Char('/') + row->text(1) : row->text(0));
    return paths;
}

inline void Select(CSchemeDialog& editor, const QStringList& paths)
{
    editor.SchemeTree()->clearSelection();
    for (const QString& path : paths) {
        QTreeWidgetItem* row = Row(editor, path);
        ASSERT_NE(row, nullptr) << qPrintable(path);
        row->setSelected(true);
    }
}

} // namespace schemetreesupport

#endif
