#ifndef VELORIX_DIALOGS_BUILDER_FRAGMENTDIALOG_H
#define VELORIX_DIALOGS_BUILDER_FRAGMENTDIALOG_H

#include "dialogs/builder/abstractfragdialog.h"

#include <vector>

class QButtonGroup;

// The ring and R-group palettes: a grid of one button per table item, at the
// item's row and column. Made by the builder action on first use.
class CFragmentDialog : public CAbstractFragDialog
{
    Q_OBJECT

public:
    CFragmentDialog(const QString& tablePath, QWidget* parent, const char* name, bool modal,
                    Qt::WindowFlags flags);

    void SelectItem(int index) override;
    QPixmap CurrentItemPixmap() override;
    void ShowCurrentItem(bool show) override;
    void BuildPalette() override;

    // The grid cell of every item: its own, or for an item without one the
    // next free cell, row by row, after the cells the placed items take.
    static std::vector<std::pair<int, int>> GridCells(const CFragmentTable& table);

public slots:
    void buttonSelectedSlot(int id);
    void LoadIconsSlot();
    void CloseSlot();

private:
    QButtonGroup* m_ButtonGroup = nullptr;
    int m_Spacing = 0;
};

#endif
