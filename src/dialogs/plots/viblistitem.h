#ifndef VELORIX_DIALOGS_PLOTS_VIBLISTITEM_H
#define VELORIX_DIALOGS_PLOTS_VIBLISTITEM_H

#include <QString>
#include <QTreeWidgetItem>
#include <QVector>

class CVibData;

// One normal mode's row of the vibration dialog's mode list. Rows sort by
// text keys: column 0 by mode index, the others by the numeric value of
// their text, negatives first.
class CVibListItem : public QTreeWidgetItem
{
public:
    CVibListItem(QTreeWidget* list, int mode);

    int Mode() const { return m_Mode; }
    QString key(int column) const;
    bool operator<(const QTreeWidgetItem& other) const override;
    void setData(int column, int role, const QVariant& value) override;

    // The key of column 0 for a mode index.
    static QString IndexKey(int mode);
    // The key of a value column's text.
    static QString ValueKey(const QString& text);

private:
    int m_Mode;
    // Keys made once per text: a sort asks for them n log n times.
    mutable QVector<QString> m_Keys;
};

// The mode list's column titles for a set's flag bits, in their order.
QStringList VibListColumns(int flags);
// The row texts of a mode, one per column of VibListColumns(flags).
QStringList VibListTexts(const CVibData& set, int mode);

#endif
