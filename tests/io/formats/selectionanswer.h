#ifndef VELORIX_TESTS_IO_FORMATS_SELECTIONANSWER_H
#define VELORIX_TESTS_IO_FORMATS_SELECTIONANSWER_H

#include "dialogs/common/selectfromlist.h"

#include <QLabel>
#include <QStringList>
#include <QTreeWidget>
#include <vector>

// While alive, answers the molecule selection window of a reader: selects
// the given rows (none clears the selection) and the target, then answers
// Okay or Cancelled; records what the window showed.
class ScopedSelectionAnswer
{
public:
    ScopedSelectionAnswer(std::vector<int> rows, int target = 0, bool okay = true)
    {
        SetSelectFromListAnswerHook([this, rows, target, okay](CSelectFromList& window) {
            ++asked;
            caption = window.windowTitle();
            presetTarget = window.GetTargetIndex();
            for (const QLabel* label : window.findChildren<QLabel*>())
                prompts << label->text();
            QTreeWidget* list = window.listView();
            for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
                items << list->topLevelItem(i)->text(1);
                list->topLevelItem(i)->setSelected(false);
            }
            for (int row : rows)
                list->topLevelItem(row)->setSelected(true);
            window.SetTargetIndex(target);
            return okay ? CSelectFromList::Okay : CSelectFromList::Cancelled;
        });
    }
    ~ScopedSelectionAnswer() { SetSelectFromListAnswerHook(nullptr); }
    ScopedSelectionAnswer(const ScopedSelectionAnswer&) = delete;
    ScopedSelectionAnswer& operator=(const ScopedSelectionAnswer&) = delete;

    int asked = 0;
    QString caption;
    int presetTarget = -1;
    QStringList prompts;
    QStringList items;
};

#endif
