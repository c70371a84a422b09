// The highlight options and shown columns that all atom list editors of a
// run share: read from the settings store by the first editor, followed by
// every editor made later, written back at program exit.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/tables/table.h"
#include "main/app/appregistry.h"

#include <QAction>
#include <QMenu>
#include <memory>

namespace {

const char SettingsGroup[] = "Atom List Editor";
const char HiliteKey[] = "Last Hilite Options";
const char ShowColumnKey[] = "Last Show Column";
constexpr int HighlightOptionCount = 3;

std::unique_ptr<bool[]> s_HighlightOptions;
std::unique_ptr<bool[]> s_ShownColumns;
bool s_Loaded = false;

QString FlagText(const bool* flags, int count)
{
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text.append(QLatin1Char(flags[i] ? '1' : '0'));
    return text;
}

// A stored value of another length, or with a character other than '0' and
// '1', counts as absent: a damaged value must not hide every column.
bool ReadFlags(const char* key, bool* flags, int count)
{
    QString text;
    if (!GlobalAppRegistry()->ReadGroupString(QLatin1String(SettingsGroup), QLatin1String(key), text)
        || text.size() != count)
        return false;
    for (const QChar c : text) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    }
    for (int i = 0; i < count; ++i)
        flags[i] = text.at(i) == QLatin1Char('1');
    return true;
}

} // namespace

const bool* CAtomListEditor::SharedHighlightOptions()
{
    return s_HighlightOptions.get();
}

const bool* CAtomListEditor::SharedShownColumns()
{
    return s_ShownColumns.get();
}

void CAtomListEditor::InitSharedSettings()
{
    if (!s_HighlightOptions)
        s_HighlightOptions.reset(new bool[HighlightOptionCount]());
    if (!s_ShownColumns)
        s_ShownColumns.reset(new bool[CALEColumn::KindCount]());
}

void CAtomListEditor::LoadSettings()
{
    if (s_Loaded) {
        SetColumnView(8);
    } else {
        if (!ReadFlags(HiliteKey, s_HighlightOptions.get(), HighlightOptionCount))
            std::fill_n(s_HighlightOptions.get(), HighlightOptionCount, false);
        const bool columns = ReadFlags(ShowColumnKey, s_ShownColumns.get(), CALEColumn::KindCount);
        SetColumnView(columns ? 8 : 0);
        s_Loaded = true;
    }
    ApplyColumnVisibility(true);
    for (int id = ExclusiveItem; id <= OniomLinkItem; ++id)
        MenuItem(m_ViewMenu, id)->setChecked(s_HighlightOptions[id]);
    SetHighlightEditScope();
}

void CAtomListEditor::SaveSettings()
{
    CAppRegistry* store = GlobalAppRegistry();
    const QString group = QLatin1String(SettingsGroup);
    if (s_HighlightOptions) {
        store->WriteGroupString(group, QLatin1String(HiliteKey),
                                FlagText(s_HighlightOptions.get(), HighlightOptionCount));
        s_HighlightOptions.reset();
    }
    if (s_ShownColumns) {
        store->WriteGroupString(group, QLatin1String(ShowColumnKey),
                                FlagText(s_ShownColumns.get(), CALEColumn::KindCount));
        s_ShownColumns.reset();
    }
    // With the flags gone, an editor made after this starts again from what
    // was just stored rather than from freed flags.
    s_Loaded = false;
}
