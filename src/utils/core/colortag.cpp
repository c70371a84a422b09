/*
 * Hands out palette colours and keeps one bit per slot for those in use. NewColor sets the bit of
 * the slot it picks; ReleaseColor finds the slots of a colour by its value text and clears one
 * bit; ColorAt reads the table by position, bounded by the number of set bits. Slot order matters,
 * since it decides which colour is handed out first and which one belongs to a position. The table
 * length and ColorCount() must stay equal, because the loops and the bit array rely on the latter.
 */
#include "utils/core/colortag.h"

#include <QHash>
#include <QRandomGenerator>
#include <QString>

#include <vector>

// The CSS colour keywords' values, and one colour of our own (burntorange).
const CColorTag::Row CColorTag::colortable[117] = {
    {"red", "#ff0000"}, {"lime", "#00ff00"}, {"blue", "#0000ff"}, {"yellow", "#ffff00"},
    {"fuchsia", "#ff00ff"}, {"aqua", "#00ffff"}, {"green", "#008000"}, {"navy", "#000080"},
    {"maroon", "#800000"}, {"orange", "#ffa500"}, {"royalblue", "#4169e1"}, {"wheat", "#f5deb3"},
    {"peru", "#cd853f"}, {"crimson", "#dc143c"}, {"deepskyblue", "#00bfff"}, {"gray", "#808080"},
    {"olive", "#808000"}, {"purple", "#800080"}, {"teal", "#008080"}, {"saddlebrown", "#8b4513"},
    {"tomato", "#ff6347"}, {"indigo", "#4b0082"}, {"orangered", "#ff4500"}, {"springgreen", "#00ff7f"},
    {"gold", "#ffd700"}, {"deeppink", "#ff1493"}, {"dodgerblue", "#1e90ff"}, {"darkgreen", "#006400"},
    {"plum", "#dda0dd"}, {"darkorange", "#ff8c00"}, {"silver", "#c0c0c0"}, {"yellowgreen", "#9acd32"},
    {"burntorange", "#cc6600"}, {"slateblue", "#6a5acd"}, {"mediumvioletred", "#c71585"},
    {"steelblue", "#4682b4"}, {"tan", "#d2b48c"}, {"aquamarine", "#7fffd4"}, {"blueviolet", "#8a2be2"},
    {"brown", "#a52a2a"}, {"burlywood", "#deb887"}, {"cadetblue", "#5f9ea0"}, {"chartreuse", "#7fff00"},
    {"chocolate", "#d2691e"}, {"coral", "#ff7f50"}, {"cornflowerblue", "#6495ed"}, {"cyan", "#00ffff"},
    {"darkblue", "#00008b"}, {"darkcyan", "#008b8b"}, {"darkgoldenrod", "#b8860b"}, {"darkgray", "#a9a9a9"},
    {"darkkhaki", "#bdb76b"}, {"darkmagenta", "#8b008b"}, {"darkolivegreen", "#556b2f"},
    {"darkorchid", "#9932cc"}, {"darkred", "#8b0000"}, {"darksalmon", "#e9967a"},
    {"darkseagreen", "#8fbc8f"}, {"darkslateblue", "#483d8b"}, {"darkslategray", "#2f4f4f"},
    {"darkturquoise", "#00ced1"}, {"darkviolet", "#9400d3"}, {"dimgray", "#696969"},
    {"firebrick", "#b22222"}, {"forestgreen", "#228b22"}, {"gainsboro", "#dcdcdc"}, {"goldenrod", "#daa520"},
    {"greenyellow", "#adff2f"}, {"hotpink", "#ff69b4"}, {"indianred", "#cd5c5c"}, {"khaki", "#f0e68c"},
    {"lavender", "#e6e6fa"}, {"lawngreen", "#7cfc00"}, {"lightblue", "#add8e6"}, {"lightcoral", "#f08080"},
    {"lightgreen", "#90ee90"}, {"lightgrey", "#d3d3d3"}, {"lightpink", "#ffb6c1"},
    {"lightsalmon", "#ffa07a"}, {"lightseagreen", "#20b2aa"}, {"lightskyblue", "#87cefa"},
    {"lightslategray", "#778899"}, {"lightsteelblue", "#b0c4de"}, {"limegreen", "#32cd32"},
    {"magenta", "#ff00ff"}, {"mediumaquamarine", "#66cdaa"}, {"mediumblue", "#0000cd"},
    {"mediumorchid", "#ba55d3"}, {"mediumpurple", "#9370db"}, {"mediumseagreen", "#3cb371"},
    {"mediumslateblue", "#7b68ee"}, {"mediumspringgreen", "#00fa9a"}, {"mediumturquoise", "#48d1cc"},
    {"midnightblue", "#191970"}, {"mistyrose", "#ffe4e1"}, {"moccasin", "#ffe4b5"},
    {"navajowhite", "#ffdead"}, {"olivedrab", "#6b8e23"}, {"orchid", "#da70d6"},
    {"palegoldenrod", "#eee8aa"}, {"palegreen", "#98fb98"}, {"paleturquoise", "#afeeee"},
    {"palevioletred", "#db7093"}, {"papayawhip", "#ffefd5"}, {"peachpuff", "#ffdab9"}, {"pink", "#ffc0cb"},
    {"powderblue", "#b0e0e6"}, {"rosybrown", "#bc8f8f"}, {"salmon", "#fa8072"}, {"sandybrown", "#f4a460"},
    {"seagreen", "#2e8b57"}, {"sienna", "#a0522d"}, {"skyblue", "#87ceeb"}, {"slategray", "#708090"},
    {"thistle", "#d8bfd8"}, {"turquoise", "#40e0d0"}, {"violet", "#ee82ee"},
};

namespace {

// Slots by value text. Two values occur twice (#ff00ff, #00ffff), so a value
// may name several slots.
const QHash<QString, std::vector<int>>& SlotsOfValue()
{
    // Built once, on first use, and then shared by the palettes. Lookup by text works because the
    // table values and QColor::name() both have the form "#rrggbb" in lower case; a value typed in
    // upper case would not be found.
    static const QHash<QString, std::vector<int>> byValue = [] {
        QHash<QString, std::vector<int>> built;
        // Slots are added in rising order, so "#00ffff" lists 5 (aqua) before 46 (cyan).
        for (int slot = 0; slot < CColorTag::ColorCount(); ++slot)
            built[QLatin1String(CColorTag::colortable[slot].value)].push_back(slot);
        return built;
    }();
    return byValue;
}

} // namespace

CColorTag::CColorTag()
    : m_ActiveColor(ColorCount(), false)
{
}

// Tells how many slots are taken, not which ones.
int CColorTag::UsedCount() const
{
    return m_ActiveColor.count(true);
}

QColor CColorTag::NewColor(bool randomStart)
{
    // bounded(117) yields 0 to 116, so the start is a valid slot.
    const int start = randomStart ? static_cast<int>(QRandomGenerator::global()->bounded(ColorCount())) : 0;
    for (int step = 0; step < ColorCount(); ++step) {
        // The modulo wraps past the end: from start 115 the slots tried are 115, 116, 0, 1 and so
        // on, each once.
        const int slot = (start + step) % ColorCount();
        if (!m_ActiveColor.testBit(slot)) {
            m_ActiveColor.setBit(slot);
            return QColor(QLatin1String(colortable[slot].value));
        }
    }
    // Reached only when every bit is set. No bit stands for this white, and as it is not in the
    // palette, releasing it just warns.
    qWarning("CColorTag::NewColor() no colors are available.");
    return QColor(Qt::white);
}

// After three NewColor(false) calls on a fresh palette, slots 0 to 2 give red, lime and blue, and
// slot 3 an invalid colour. Only the count is checked, not the slot's own bit.
QColor CColorTag::ColorAt(int slot) const
{
    if (slot < 0 || slot >= UsedCount())
        return QColor();
    return QColor(QLatin1String(colortable[slot].value));
}

void CColorTag::ReleaseColor(const QColor& color)
{
    // name() leaves out alpha, so colours that differ only in alpha lead to the same slots.
    const auto found = SlotsOfValue().constFind(color.name());
    if (found == SlotsOfValue().constEnd()) {
        qWarning("CColorTag::ReleaseColor() Color not found.");
        return;
    }
    // Of the slots with this value, free one that is taken (the latest), so
    // that the released colour really becomes available again.
    const std::vector<int>& candidates = found.value();
    // With aqua (5) and cyan (46) both taken, the first release of "#00ffff" clears 46 and the
    // second clears 5. If none of the slots is taken, nothing changes and no warning is given.
    for (auto slot = candidates.rbegin(); slot != candidates.rend(); ++slot) {
        if (m_ActiveColor.testBit(*slot)) {
            m_ActiveColor.clearBit(*slot);
            return;
        }
    }
}
