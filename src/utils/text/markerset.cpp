#include "utils/text/markerset.h"

#include <algorithm>
#include <cstring>

CMarkerSet::CMarkerSet(const std::vector<const char*>& markers)
{
    std::size_t shortest = 255;
    for (const char* marker : markers) {
        const std::string text(marker ? marker : "");
        if (text.empty())
            m_Always = true;
        else if (text.size() == 1)
            m_SingleCharacters += text;
        else
            m_Markers.push_back(text);
        if (text.size() >= 2)
            shortest = std::min(shortest, text.size());
    }
    if (m_Markers.empty())
        return;
    // Skipping by pairs of characters over windows of the shortest length:
    // a window may move on as far as no marker's start can end inside it.
    m_Window = shortest;
    m_Shift.fill(static_cast<unsigned char>(m_Window - 1));
    for (std::size_t index = 0; index < m_Markers.size(); ++index) {
        const std::string& text = m_Markers[index];
        for (std::size_t j = 1; j < m_Window; ++j) {
            const std::size_t slot
                = Slot(static_cast<unsigned char>(text[j - 1]), static_cast<unsigned char>(text[j]));
            m_Shift[slot] = std::min(m_Shift[slot], static_cast<unsigned char>(m_Window - 1 - j));
            if (j == m_Window - 1)
                m_Candidates[slot].push_back(index);
        }
    }
}

bool CMarkerSet::FoundIn(const char* line) const
{
    if (!line)
        return false;
    if (m_Always || (!m_SingleCharacters.empty() && std::strpbrk(line, m_SingleCharacters.c_str())))
        return true;
    if (m_Markers.empty())
        return false;
    const std::size_t length = std::strlen(line);
    for (std::size_t end = m_Window - 1; end < length;) {
        const std::size_t slot
            = Slot(static_cast<unsigned char>(line[end - 1]), static_cast<unsigned char>(line[end]));
        if (const std::size_t shift = m_Shift[slot]) {
            end += shift;
            continue;
        }
        const char* start = line + end + 1 - m_Window;
        for (const std::size_t index : m_Candidates[slot]) {
            // strncmp stops at the line's end, so a marker never reads past it.
            if (std::strncmp(start, m_Markers[index].c_str(), m_Markers[index].size()) == 0)
                return true;
        }
        ++end;
    }
    return false;
}
