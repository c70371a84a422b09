#ifndef VELORIX_DIALOGS_BUILDER_PERIODICTABLE_H
#define VELORIX_DIALOGS_BUILDER_PERIODICTABLE_H

#include "dialogs/builder/abstractfragdialog.h"

#include <vector>

class QButtonGroup;
class QLabel;
class QToolButton;

// The element palette: a periodic table above the fragments the chosen
// element offers. Remembers one picked fragment per element while its table
// stays loaded. Made by the builder action on first use; built at once.
class CPeriodicTable : public CAbstractFragDialog
{
    Q_OBJECT

public:
    CPeriodicTable(const QString& tablePath, QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    QStringList ItemNames() override;
    // Position p among the current element's fragments.
    void SelectItem(int position) override;
    QPixmap CurrentItemPixmap() override;
    void ShowCurrentItem(bool show) override;
    void BuildPalette() override;

    // Shows the fragments of element z (1 .. 115; others are ignored).
    void SetElement(int z);
    int CurrentElement() const { return m_CurrentElement; }

public slots:
    void elementSelectedSlot(int z);
    void fragmentSelectedSlot(int position);
    void LoadIconsSlot();
    void CloseSlot();

signals:
    void elementChanged();

private:
    QToolButton* FragmentButton(int position) const;

    std::vector<QToolButton*> m_FragmentButtons;
    QButtonGroup* m_ElementGroup = nullptr;
    QButtonGroup* m_FragmentGroup = nullptr;
    QLabel* m_FragmentLabel = nullptr;
    int m_CurrentElement = 6;
    int m_Spacing = 0;
};

#endif
