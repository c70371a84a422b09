#ifndef VELORIX_DIALOGS_SCHEMES_SCHEMEBOX_H
#define VELORIX_DIALOGS_SCHEMES_SCHEMEBOX_H

#include "dialogs/schemes/schemeentries.h"
#include "utils/widgets/combobox.h"

#include <QVector>

// What the scheme combo boxes of both engines share: entries tagged with
// their scheme ids, the id shown, and a choice reported by id without the box
// resting on the entry that only opens the scheme editor. Each engine's box
// fills it from its own scheme lists and matches its own setup data.
class CSchemeBox : public TComboBox
{
    Q_OBJECT

public:
    int CurrentId() const { return m_currentId; }
    // Shows the entry with the id (an unknown id changes nothing).
    void SetCurrentId(int id);

signals:
    void ActivatedByIDSignal(int id);

protected:
    CSchemeBox(const QString& toolTip, QWidget* parent);

    // Empties the box; the id it showed, -1 when it was empty.
    int ClearEntries();
    // Adds the entries the engine's list gives for the box's texts; returns
    // them for matching.
    QVector<SchemeEntry> AddEntries(EngineSchemeEntries engineEntries);
    // Shows the matched entry.
    void ShowMatchedId(int id);

protected slots:
    void ActivatedSlot(int index);

private:
    int m_currentId = -1;
};

#endif
