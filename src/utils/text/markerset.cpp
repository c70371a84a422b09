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
        m_Longest = std::max(m_Longest, text.size());
    }
    if (m_Markers.empty())
        return;
    // Skipping by pairs of characters over windows of the shortest length:
    // a window may move on as far as no marker's start can end inside it.
    m_Window = shortest;
    m_Shift.assign(256 * 256, static_cast<unsigned char>(m_Window - 1));
    for (std::size_t index = 0; index < m_Markers.size(); ++index) {
        const std::string& text = m_Markers[index];
        for (std::size_t j = 1; j < m_Window; ++j) {
            unsigned char& shift = m_Shift[Pair(text.data() + j - 1)];
            shift = std::min(shift, static_cast<unsigned char>(m_Window - 1 - j));
            if (j == m_Window - 1) {
                Candidate candidate;
                const std::size_t length = std::min<std::size_t>(text.size(), sizeof candidate.head);
                std::memcpy(&candidate.head, text.data(), length);
                std::memset(&candidate.mask, 0xff, length);
                candidate.index = index;
                m_Candidates[Slot(static_cast<unsigned char>(text[j - 1]), static_cast<unsigned char>(text[j]))]
                    .push_back(candidate);
            }
        }
    }
}

std::size_t CMarkerSet::MarkerAt(const char* start, const char* end, std::size_t slot) const
{
    const std::size_t room = std::size_t(end - start);
    std::size_t shortest = 0;
    for (const Candidate& candidate : m_Candidates[slot]) {
        const std::string& marker = m_Markers[candidate.index];
        if (room < marker.size() || (shortest != 0 && shortest <= marker.size()))
            continue;
        std::uint64_t head = 0;
        std::memcpy(&head, start, std::min(room, sizeof head));
        if ((head & candidate.mask) == candidate.head && std::memcmp(start, marker.data(), marker.size()) == 0)
            shortest = marker.size();
    }
    return shortest;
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
    return length >= m_Window && FindIn(line, line + length) != line + length;
}

const char* CMarkerSet::FindIn(const char* begin, const char* end, std::size_t* length) const
{
    std::size_t foundLength = 0;
    const char* found = end;
    if (begin && begin < end) {
        if (m_Always)
            found = begin;
        else if (!m_Markers.empty() && std::size_t(end - begin) >= m_Window)
            found = FindLongMarker(begin, end, &foundLength);
        // Single characters only need looking for up to what was found.
        const std::size_t upTo = std::size_t(found - begin) + (found < end ? 1 : 0);
        for (const char c : m_SingleCharacters) {
            if (const void* at = std::memchr(begin, c, upTo)) {
                if (static_cast<const char*>(at) < found || foundLength > 1) {
                    found = static_cast<const char*>(at);
                    foundLength = 1;
                }
            }
        }
    }
    if (length)
        *length = foundLength;
    return found;
}

const char* CMarkerSet::FindLongMarker(const char* begin, const char* end, std::size_t* length) const
{
    // Each step of the skipping waits for the table entry of the step before,
    // so one search runs far below what the processor can do. Eight searches
    // over neighbouring stretches of start positions run side by side
    // instead; of a round, the first stretch with an occurrence holds the
    // first one. In a stretch, windows are tried by increasing end, so the
    // first occurrence found is the one that starts first. Short stretches
    // waste little when an occurrence comes soon.
    constexpr int lanes = 8;
    constexpr std::size_t stretch = 256;
    const unsigned char* shifts = m_Shift.data();
    const std::size_t window = m_Window;
    const char* const lastStart = end - window;
    for (const char* roundStart = begin; roundStart <= lastStart; roundStart += lanes * stretch) {
        // `pair` is the first of the two characters that end a lane's
        // window; a lane is done when its window starts past its stretch or
        // when it found an occurrence.
        const char* pair[lanes];
        const char* lastPair[lanes];
        const char* match[lanes];
        std::size_t matchLength[lanes];
        const std::size_t room = std::size_t(lastStart - roundStart);
        for (int lane = 0; lane < lanes; ++lane) {
            const std::size_t first = std::size_t(lane) * stretch;
            pair[lane] = roundStart + std::min(first, room + 1) + window - 2;
            lastPair[lane] = roundStart + std::min(first + stretch - 1, room) + window - 2;
            match[lane] = nullptr;
        }
        for (bool running = true; running;) {
            running = false;
            for (int lane = 0; lane < lanes; ++lane) {
                const char* at = pair[lane];
                if (at > lastPair[lane] || match[lane])
                    continue;
                running = true;
                if (const std::size_t shift = shifts[Pair(at)]) {
                    pair[lane] = at + shift;
                    continue;
                }
                const char* start = at + 2 - window;
                const std::size_t slot = Slot(static_cast<unsigned char>(at[0]), static_cast<unsigned char>(at[1]));
                if ((matchLength[lane] = MarkerAt(start, end, slot)) != 0)
                    match[lane] = start;
                pair[lane] = at + 1;
            }
        }
        for (int lane = 0; lane < lanes; ++lane) {
            if (match[lane]) {
                *length = matchLength[lane];
                return match[lane];
            }
        }
    }
    return end;
}
