#ifndef VELORIX_UTILS_TEXT_MARKERSET_H
#define VELORIX_UTILS_TEXT_MARKERSET_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A fixed set of text markers that a line reader tests every line against:
// one pass over the line says whether any of them occurs in it, so that the
// reader's ordered rule tests run only on the few lines that can match one.
// Where the processor has AVX2 and the markers of two characters or more
// have four or more, the pass tests 32 positions at a time; elsewhere it
// skips ahead by up to the shortest marker's length at a time, so longer
// markers make it faster.
class CMarkerSet
{
public:
    explicit CMarkerSet(const std::vector<const char*>& markers);

    // Whether the vector search may be used where the processor has it
    // (default true): with false every set searches as a processor without
    // it does, which lets tests compare the two.
    static void AllowVectorSearch(bool allowed);

    // True when one of the markers occurs in the zero-terminated line (as
    // strstr would find it).
    bool FoundIn(const char* line) const;
    // The start of the first occurrence of a marker that lies wholly in the
    // bytes [begin, end) (zero bytes are bytes like any other), or end; with
    // length, the length of the shortest marker that starts there.
    const char* FindIn(const char* begin, const char* end, std::size_t* length = nullptr) const;
    // The length of the longest marker: an occurrence that starts in the last
    // Longest() - 1 bytes of a range may go on past its end.
    std::size_t Longest() const { return m_Longest; }

private:
    static constexpr std::size_t TableSize = 4096;
    static std::size_t Slot(unsigned char first, unsigned char second)
    {
        return ((std::size_t(first) << 4) ^ second) % TableSize;
    }
    static std::size_t Pair(const char* at)
    {
        return std::size_t(static_cast<unsigned char>(at[0])) << 8 | static_cast<unsigned char>(at[1]);
    }
    // FindIn for the markers of two characters or more: the vector search
    // where the processor has it and the markers suit it, else the portable
    // one.
    const char* FindLongMarker(const char* begin, const char* end, std::size_t* length) const;
    const char* FindLongMarkerPortable(const char* begin, const char* end, std::size_t* length) const;
    const char* FindLongMarkerVector(const char* begin, const char* end, std::size_t* length) const;
    // Builds the bucket tables of the vector search (none for markers too
    // short for it).
    void PrepareVectorSearch();
    // The length of the shortest marker that starts at start without running
    // past end, of those whose window ends in the pair of slot; 0 for none.
    std::size_t MarkerAt(const char* start, const char* end, std::size_t slot) const;

    std::vector<std::string> m_Markers;
    // Of every pair of characters, how far the end of a window of the
    // shortest marker's length may move on when the window ends in it; 0
    // where a marker's first characters may end there.
    std::vector<unsigned char> m_Shift;
    // A marker that may start where a window ends in the pair of a slot,
    // with its first eight characters (fewer for a short one) as one word,
    // for a quick first test.
    struct Candidate
    {
        std::uint64_t head = 0;
        std::uint64_t mask = 0; // the bytes of head that belong to the marker
        std::size_t index = 0;
    };
    std::array<std::vector<Candidate>, TableSize> m_Candidates;
    // Of the candidates, the length of the shortest marker that starts at
    // start without running past end, if shorter than shortest (0: none
    // yet); else shortest.
    std::size_t ShortestAt(const std::vector<Candidate>& candidates, const char* start, const char* end,
                           std::size_t shortest) const;
    std::size_t m_Window = 0;
    std::size_t m_Longest = 0;

    // The vector search: each marker falls into one of eight buckets (a bit
    // of a byte). For each of the first VectorPrefix characters of a marker,
    // the tables give by the character's low and by its high four bits the
    // buckets of the markers that have such a character there; a position
    // where the text's next characters pass all of them for some bucket is
    // tested against that bucket's markers.
    static constexpr int VectorPrefix = 4;
    static constexpr int BucketCount = 8;
    std::array<std::array<unsigned char, 16>, VectorPrefix> m_LowNibbles {};
    std::array<std::array<unsigned char, 16>, VectorPrefix> m_HighNibbles {};
    std::array<std::vector<Candidate>, BucketCount> m_Buckets;
    bool m_Vector = false;
    std::string m_SingleCharacters;
    bool m_Always = false; // the empty marker is in every line
};

#endif
