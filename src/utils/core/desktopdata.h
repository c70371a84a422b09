#ifndef VELORIX_UTILS_CORE_DESKTOPDATA_H
#define VELORIX_UTILS_CORE_DESKTOPDATA_H

#include <QObject>
#include <QString>

// Which of the 17 file kinds the desktop opens with this program, for the
// current user (scope 0) and the whole computer (scope 1). Values are 0 or
// AssociatedFlag.
struct AssociationTable
{
    static constexpr int ScopeCount = 2;
    static constexpr int KindCount = 17;
    static constexpr int AssociatedFlag = 2;

    // Kinds 0 to 8 (the engine's and cube files) associated, 9 to 16 not.
    AssociationTable();

    int values[ScopeCount][KindCount];

    bool operator==(const AssociationTable& other) const;
    bool operator!=(const AssociationTable& other) const { return !(*this == other); }
};

// The user's choice of desktop file associations, kept in the settings
// group "Desktop", and the state last found on the desktop. One of the
// preferences' sub-objects; the others follow its saves until changed.
// The desktop's own registrations are its freedesktop files (see
// DesktopAssociations).
class CDesktopData : public QObject
{
    Q_OBJECT

public:
    // Table codes for GetTable and SetTable.
    enum TableCode { OwnTable = 0, DefaultTable = 1, PreviousTable = 2, SavedTable = 3, QueriedTable = 4 };

    explicit CDesktopData(QObject* parent = nullptr);
    // The other's parent and table; notifies.
    CDesktopData(const CDesktopData& other);
    CDesktopData& operator=(const CDesktopData& other);
    ~CDesktopData() override;

    int Value(int scope, int kind) const;
    void SetValue(int scope, int kind, int value, bool notify);
    void SetFlags(int scope, int kind, int mask, bool notify);
    void ClearFlags(int scope, int kind, int mask, bool notify);
    bool TestFlags(int scope, int kind, int mask) const;

    // A copy of the table of a code; any code above 4 gives the queried one.
    AssociationTable GetTable(int code) const;
    // Overwrites the table of a code 0 to 4; only code 0 notifies.
    void SetTable(int code, const AssociationTable& table);

    void ResetToDefaults();
    // Takes the other's table and notifies; null is ignored.
    void CopyFrom(const CDesktopData* other);
    bool operator==(const CDesktopData& other) const { return m_Table == other.m_Table; }
    bool operator!=(const CDesktopData& other) const { return !(*this == other); }

    // With fromSettings reads both scopes from "Desktop" into the saved
    // table first (false without the store or the groups); then takes the
    // saved table and notifies.
    bool LoadRegData(bool fromSettings);
    // Stores the own table (fromObject) or the defaults, values equal to the
    // defaults deleted; emits regUpdated().
    bool SaveRegData(bool fromObject);
    // Puts the desktop's state (read anew with query, else the state last
    // found or applied) into the table of target.
    bool QueryRegistry(bool query, int target);
    // Makes the table of source the desktop's state (the computer's only for
    // the super-user); the queried table becomes it.
    bool ApplyAssociations(bool apply, int source);

public slots:
    void RegUpdatedSlot();

signals:
    void dataChanged();
    void dataUpdated();
    void regUpdated();
    void message(const QString& text, int timeout);
    void message(const QString& text);

private:
    void NotifyChanged();
    bool Usable(int scope, int kind) const;

    AssociationTable m_Table;
};

// A kind's text (form 0), kind name (1) or extension (2); empty otherwise.
QString FileKindText(int kind, int form);
// "Global" for scope 1, "User" otherwise.
QString ScopeName(int scope);

#endif
