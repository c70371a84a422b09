#include "dialogs/schemes/schemebox.h"

CSchemeBox::CSchemeBox(const QString& toolTip, QWidget* parent)
    : TComboBox(false, parent)
{
    // Wide enough for a typical scheme name whatever the box holds.
    insertItem(QStringLiteral("01234567890123456789"));
    setMinimumWidth(sizeHint().width());
    clear();
    setToolTip(toolTip);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CSchemeBox::ActivatedSlot);
}

int CSchemeBox::ClearEntries()
{
    const int previousId = count() > 0 ? itemId(currentIndex()) : -1;
    clear();
    return previousId;
}

QVector<SchemeEntry> CSchemeBox::AddEntries(EngineSchemeEntries engineEntries)
{
    const QVector<SchemeEntry> entries = engineEntries(
        QStringLiteral("(Unnamed Scheme)"), QStringLiteral("(Default Scheme)"), QStringLiteral("(More Schemes...)"));
    for (const SchemeEntry& entry : entries) {
        insertItem(entry.text);
        setItemId(count() - 1, entry.id);
        if (!entry.shown)
            setItemVisible(count() - 1, false);
    }
    return entries;
}

void CSchemeBox::ShowMatchedId(int id)
{
    m_currentId = id;
    setCurrentIndex(indexOfId(m_currentId));
    // The setup's own settings are chosen only by changing them.
    setSelectable(indexOfId(0), m_currentId == 0);
}

void CSchemeBox::SetCurrentId(int id)
{
    const int index = indexOfId(id);
    if (index < 0)
        return;
    m_currentId = id;
    setCurrentIndex(index);
}

void CSchemeBox::ActivatedSlot(int index)
{
    const int id = itemId(index);
    // The box never rests on the entry that only opens the scheme editor.
    if (IsMoreSchemesEntry(currentText()))
        setCurrentIndex(indexOfId(m_currentId));
    else
        m_currentId = id;
    emit ActivatedByIDSignal(id);
}
