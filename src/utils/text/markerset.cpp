#include "utils/text/markerset.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <numeric>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define VELORIX_MARKERSET_AVX2 1
#include <immintrin.h>
#endif

namespace {

std::atomic<bool> VectorSearchAllowed { true };

bool ProcessorHasVectorSearch()
{
#ifdef VELORIX_MARKERSET_AVX2
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

int CountBits(unsigned bits)
{
    int count = 0;
    for (; bits != 0; bits &= bits - 1)
        ++count;
    return count;
}

} // namespace

void CMarkerSet::AllowVectorSearch(bool allowed)
{
    VectorSearchAllowed = allowed;
}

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
    PrepareVectorSearch();
}

void CMarkerSet::PrepareVectorSearch()
{
    if (m_Markers.empty() || m_Window < std::size_t(VectorPrefix))
        return;
    // In the order of their first characters, each marker goes into the
    // bucket whose tables it widens least (the product of the numbers of
    // half-bytes each table lets pass), so that a bucket holds markers that
    // begin alike and a text passes its tables seldom by chance.
    std::vector<std::size_t> order(m_Markers.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return m_Markers[a].compare(0, VectorPrefix, m_Markers[b], 0, VectorPrefix) < 0;
    });
    std::array<std::array<unsigned, VectorPrefix>, BucketCount> lowSets {};
    std::array<std::array<unsigned, VectorPrefix>, BucketCount> highSets {};
    for (const std::size_t index : order) {
        const std::string& text = m_Markers[index];
        int best = 0;
        double bestCost = std::numeric_limits<double>::max();
        for (int bucket = 0; bucket < BucketCount; ++bucket) {
            double before = 1.0;
            double after = 1.0;
            for (int i = 0; i < VectorPrefix; ++i) {
                const unsigned char c = static_cast<unsigned char>(text[std::size_t(i)]);
                const unsigned low = lowSets[std::size_t(bucket)][std::size_t(i)];
                const unsigned high = highSets[std::size_t(bucket)][std::size_t(i)];
                before *= double(CountBits(low)) * double(CountBits(high));
                after *= double(CountBits(low | 1u << (c & 15))) * double(CountBits(high | 1u << (c >> 4)));
            }
            const double cost = after - before;
            if (cost < bestCost
                || (cost == bestCost && m_Buckets[std::size_t(bucket)].size() < m_Buckets[std::size_t(best)].size())) {
                best = bucket;
                bestCost = cost;
            }
        }
        Candidate candidate;
        const std::size_t length = std::min<std::size_t>(text.size(), sizeof candidate.head);
        std::memcpy(&candidate.head, text.data(), length);
        std::memset(&candidate.mask, 0xff, length);
        candidate.index = index;
        m_Buckets[std::size_t(best)].push_back(candidate);
        for (int i = 0; i < VectorPrefix; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[std::size_t(i)]);
            lowSets[std::size_t(best)][std::size_t(i)] |= 1u << (c & 15);
            highSets[std::size_t(best)][std::size_t(i)] |= 1u << (c >> 4);
            m_LowNibbles[std::size_t(i)][c & 15] |= static_cast<unsigned char>(1u << best);
            m_HighNibbles[std::size_t(i)][c >> 4] |= static_cast<unsigned char>(1u << best);
        }
    }
    m_Vector = true;
}

std::size_t CMarkerSet::ShortestAt(const std::vector<Candidate>& candidates, const char* start, const char* end,
                                   std::size_t shortest) const
{
    const std::size_t room = std::size_t(end - start);
    std::uint64_t head = 0;
    std::memcpy(&head, start, std::min(room, sizeof head));
    for (const Candidate& candidate : candidates) {
        const std::string& marker = m_Markers[candidate.index];
        if (room < marker.size() || (shortest != 0 && shortest <= marker.size()))
            continue;
        if ((head & candidate.mask) == candidate.head && std::memcmp(start, marker.data(), marker.size()) == 0)
            shortest = marker.size();
    }
    return shortest;
}

std::size_t CMarkerSet::MarkerAt(const char* start, const char* end, std::size_t slot) const
{
    return ShortestAt(m_Candidates[slot], start, end, 0);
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
    if (m_Vector && VectorSearchAllowed.load(std::memory_order_relaxed) && ProcessorHasVectorSearch())
        return FindLongMarkerVector(begin, end, length);
    return FindLongMarkerPortable(begin, end, length);
}

#ifdef VELORIX_MARKERSET_AVX2
__attribute__((target("avx2"))) const char* CMarkerSet::FindLongMarkerVector(const char* begin, const char* end,
                                                                              std::size_t* length) const
{
    // Thirty-two start positions at a time: for each of the first
    // characters of a marker, the text from that far on is looked up in its
    // two tables; a byte of the result holds the buckets whose tables all
    // its characters passed. The last start positions, for which the loads
    // would run past the end, are left to the portable search.
    __m256i low[VectorPrefix];
    __m256i high[VectorPrefix];
    for (int i = 0; i < VectorPrefix; ++i) {
        low[i] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_LowNibbles[std::size_t(i)].data())));
        high[i] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_HighNibbles[std::size_t(i)].data())));
    }
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    constexpr std::ptrdiff_t step = 32;
    const char* at = begin;
    for (; end - at >= step + VectorPrefix - 1; at += step) {
        __m256i passed = _mm256_set1_epi8(-1);
        for (int i = 0; i < VectorPrefix; ++i) {
            const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i));
            const __m256i lowHalf = _mm256_and_si256(text, nibble);
            const __m256i highHalf = _mm256_and_si256(_mm256_srli_epi16(text, 4), nibble);
            passed = _mm256_and_si256(passed, _mm256_and_si256(_mm256_shuffle_epi8(low[i], lowHalf),
                                                               _mm256_shuffle_epi8(high[i], highHalf)));
        }
        std::uint32_t starts =
            ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(passed, _mm256_setzero_si256())));
        if (starts == 0)
            continue;
        alignas(32) unsigned char buckets[step];
        _mm256_store_si256(reinterpret_cast<__m256i*>(buckets), passed);
        for (; starts != 0; starts &= starts - 1) {
            const int j = __builtin_ctz(starts);
            const char* start = at + j;
            std::size_t shortest = 0;
            for (unsigned bits = buckets[j]; bits != 0; bits &= bits - 1)
                shortest = ShortestAt(m_Buckets[std::size_t(__builtin_ctz(bits))], start, end, shortest);
            if (shortest != 0) {
                *length = shortest;
                return start;
            }
        }
    }
    return FindLongMarkerPortable(at, end, length);
}
#else
const char* CMarkerSet::FindLongMarkerVector(const char* begin, const char* end, std::size_t* length) const
{
    return FindLongMarkerPortable(begin, end, length);
}
#endif

const char* CMarkerSet::FindLongMarkerPortable(const char* begin, const char* end, std::size_t* length) const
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
