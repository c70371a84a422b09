#ifndef VELORIX_UTILS_TEXT_MARKERSET_H
#define VELORIX_UTILS_TEXT_MARKERSET_H

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// A fixed set of text markers that a line reader tests every line against:
// one pass over the line says whether any of them occurs in it, so that the
// reader's ordered rule tests run only on the few lines that can match one.
// The pass skips ahead by up to the shortest marker's length at a time, so
// longer markers make it faster.
class CMarkerSet
{
public:
    explicit CMarkerSet(const std::vector<const char*>& markers);

    // True when one of the markers occurs in the zero-terminated line (as
    // strstr would find it).
    bool FoundIn(const char* line) const;

private:
    static constexpr std::size_t TableSize = 4096;
    static std::size_t Slot(unsigned char first, unsigned char second)
    {
        return ((std::size_t(first) << 4) ^ second) % TableSize;
    }

    std::vector<std::string> m_Markers;
    // Of every pair of characters (by slot), how far the end of a window of
    // the shortest marker's length may move on when the window ends in it;
    // 0 where a marker's first characters may end there.
    std::array<unsigned char, TableSize> m_Shift {};
    // The markers whose first m_Window characters end in the pair of a slot.
    std::array<std::vector<std::size_t>, TableSize> m_Candidates;
    std::size_t m_Window = 0;
    std::string m_SingleCharacters;
    bool m_Always = false; // the empty marker is in every line
};

#endif
