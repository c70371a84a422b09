#ifndef VELORIX_DIALOGS_BUILDER_BUILDERDATA_H
#define VELORIX_DIALOGS_BUILDER_BUILDERDATA_H

#include <QObject>
#include <QString>

// The sixteen rules by which a placed fragment joins the molecule, copied
// and compared as one value.
struct CBuilderSettings
{
    // Placement modes: the built-in rules, the older preset, or the user's.
    enum FragmentPlacementMode { DefaultPlacement = 0, OldPlacement = 1, CustomPlacement = 2 };

    int m_PlacementMode = DefaultPlacement;
    bool m_ExactJoinBondTypeMatch = false;
    bool m_AllowTerminalJoinBonds = false;
    bool m_CreateJoinBonds = true;
    bool m_TerminalHotAtomsForJoinBonds = false;
    bool m_BondToTargetAtom = false;
    bool m_DeleteAnyTargetTerminals = false;
    bool m_DeleteValenceAtomsForValency = false;
    bool m_DeleteTerminalsForValency = false;
    bool m_AddHydrogensForValency = false;
    bool m_FavorFragmentJoinBondType = false;
    bool m_OptimizeDihedralForNewBond = true;
    bool m_CleanHotAtomAfterPlacement = false;
    bool m_CleanAfterPlacement = false;
    bool m_AutoSelectHotAtom = true;
    int m_AutoSelectHotAtomMode = 0; // 0 biological fragments only, 1 all fragments

    bool operator==(const CBuilderSettings& other) const;
    bool operator!=(const CBuilderSettings& other) const { return !(*this == other); }
};

// The builder's fragment placement rules and the hot atoms the user chose
// for table fragments, kept in the settings group "Builder". The preferences
// own one ("pref_builder_data"), the fragment preview another; all share one
// stored copy and one fragment list, and an instance follows the
// preferences' saves until it is changed locally.
class CBuilderData : public QObject, public CBuilderSettings
{
    Q_OBJECT

public:
    explicit CBuilderData(QObject* parent = nullptr, const QString& name = QString());

    static const CBuilderSettings& DefaultSettings();
    static const CBuilderSettings& OldPresetSettings();

    // With fromRegistry reads "Builder" into the stored copy first (false,
    // nothing changed, without the store or the group). Then takes the
    // stored copy, its placement mode only withMode, and notifies.
    bool LoadRegData(bool fromRegistry, bool withMode);
    // Stores this instance's rules (fromInstance) or the defaults and the
    // fragment list; emits regUpdated(). False when "Builder" or "Fragment
    // Data" cannot be written.
    bool SaveRegData(bool fromInstance);
    // The built-in rules; clearList empties the fragment list too.
    void SetDefaults(bool clearList);
    void SetOldPreset();
    // Takes the other's sixteen values and notifies; null only notifies.
    void CopyFrom(const CBuilderData* other);
    // 0 when all sixteen values are equal.
    int Compare(const CBuilderData* other) const;
    void NotifyChanged();

    // The hot atom chosen for a table fragment, by kind and file path: a tag
    // equal to the default removes the entry, another tag adds or replaces
    // it; a changed list is saved at once.
    void StoreFragmentHotAtom(int kind, const QString& path, int tag, int defaultTag);
    // The stored tag, or -1.
    int FragmentHotAtom(int kind, const QString& path) const;
    // The shared fragment list, one "kind_;_path_;_tag" text per fragment.
    static QStringList FragmentList();
    // Replaces the shared fragment list in memory; nothing is saved.
    static void SetFragmentList(const QStringList& list);
    // The same by the fragment's kind name ("ring", "element", ...).
    void StoreFragmentHotAtom(const QString& kind, const QString& path, int tag, int defaultTag);
    int FragmentHotAtom(const QString& kind, const QString& path) const;

public slots:
    void RegUpdatedSlot();

signals:
    void dataChanged();
    void dataUpdated();
    void regUpdated();
    void message(const QString& text, int timeout);
    void message(const QString& text);

private:
    CBuilderSettings& Settings() { return *this; }
    const CBuilderSettings& Settings() const { return *this; }
    void TakeStored(bool withMode);
};

#endif
