#ifndef VELORIX_DIALOGS_BUILDER_ABSTRACTFRAGDIALOG_H
#define VELORIX_DIALOGS_BUILDER_ABSTRACTFRAGDIALOG_H

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;

class CFragmentTable;
class CFragmentTableItem;
class QAbstractButton;
class QToolButton;

// The common part of the fragment palettes from which the user picks the
// builder's current fragment: the palette's fragment table, its current item,
// the pin ("Window Stays Up") kept in the settings, and the queries by which
// the builder action fills its fragment. Made and owned by the builder action.
class CAbstractFragDialog : public QDialog
{
    Q_OBJECT

public:
    CAbstractFragDialog(const QString& tablePath, QWidget* parent, const char* name, bool modal,
                        Qt::WindowFlags flags);
    ~CAbstractFragDialog() override;

    // The names of the items the palette offers, in the order FragmentSlot
    // numbers them.
    virtual QStringList ItemNames();
    // Makes an item current from outside (index or position, per palette).
    virtual void SelectItem(int index) = 0;
    // The current item's fragment file; null without a current item.
    virtual QString CurrentItemText();
    virtual QPixmap CurrentItemPixmap();
    virtual void ShowCurrentItem(bool show);
    // Makes the buttons, once.
    virtual void BuildPalette() = 0;

    // Each builds the palette first; nothing (null, false, 0) without a
    // current item.
    bool CurrentItemIsBitmap();
    QString CurrentItemName();
    QString CurrentItemDescription();
    QString CurrentItemButtonText();
    int CurrentItemElement();

    int CurrentItem() const { return m_CurrentItem; }
    bool IsPinned() const { return m_Pinned; }
    bool ShowsCurrent() const { return m_ShowCurrent; }
    bool IsBuilt() const { return m_Built; }
    CFragmentTable* Table() const { return m_Table.get(); }

    void LoadSticky();
    void SaveSticky();

    // Showing builds the palette when needed and sets the pin to its state.
    void setVisible(bool visible) override;

public slots:
    void setAutoShow(bool on);

signals:
    void fragmentChanged();

protected:
    // The current item of the table; builds first; none outside the table.
    CFragmentTableItem* CurrentTableItem();
    void SetButtonLook(QAbstractButton* button, CFragmentTableItem* item);
    // The "autoshow_button" tool button, toggled with the pinned state.
    QToolButton* NewPinButton(QWidget* parent);
    // The palette's main layout, its first row (named rowName) holding the
    // pin button: every palette starts the same way.
    QVBoxLayout* NewMainLayout(int spacing, const char* rowName, QHBoxLayout*& firstRow);
    void LoadPinIcons();
    void HideUnlessPinned();
    // The "No items" label of a palette whose table is empty or unreadable.
    void ShowEmptyLabel();
    void ConnectIconSize(const char* slot);

    std::unique_ptr<CFragmentTable> m_Table;
    int m_CurrentItem = -1;
    bool m_Pinned = false;
    bool m_ShowCurrent = false;
    bool m_Built = false;
    QToolButton* m_PinButton = nullptr;
};

#endif
