/*
 * Runs GL selection passes and gives access to what was hit, nearest first. Begin(GL_SELECT) hands
 * GL a zeroed buffer, the caller draws with names loaded, and End collects the hit count, indexes
 * the variable-length records and sorts that index by depth. Hit then returns a CGLHit that points
 * straight into the buffer, so it goes stale at the next pass or Clear.
 */
#include "graphics/gl/glselection.h"

#include "main/app/gapp.h"

#include <QDebug>
#include <QString>

#include <algorithm>

void CGLHit::Depths(unsigned& minimum, unsigned& maximum) const
{
    minimum = m_Record ? m_Record[1] : 0;
    maximum = m_Record ? m_Record[2] : 0;
}

// GL reports depths over the full unsigned 32-bit range, so dividing by 2^32 brings them to 0..1:
// 2147483648 becomes 0.5.
void CGLHit::DepthsF(float& minimum, float& maximum) const
{
    unsigned lo = 0, hi = 0;
    Depths(lo, hi);
    const double scale = 1.0 / 4294967296.0;
    minimum = float(lo * scale);
    maximum = float(hi * scale);
}

const GLuint* CGLHit::Names(int& count) const
{
    count = Count();
    return count > 0 ? m_Record + 3 : nullptr;
}

std::vector<GLuint> CGLHit::NameList() const
{
    int count = 0;
    const GLuint* names = Names(count);
    return names ? std::vector<GLuint>(names, names + count) : std::vector<GLuint>();
}

void CGLHit::BondTags(int& first, int& second) const
{
    first = IsBond() ? int(Name(1)) : 0;
    second = IsBond() ? int(Name(2)) : 0;
}

void CGLSelectionBuffer::Begin(GLenum mode)
{
    if (mode == GL_SELECT) {
        hitCount = 0;
        buffer.assign(size_t(capacity), 0);
        hitOffsets.clear();
        // GL writes through this raw pointer until the pass ends, so the buffer must not be
        // resized or reassigned in between.
        glSelectBuffer(capacity, buffer.data());
        glRenderMode(GL_SELECT);
        return;
    }
    // Leaving select mode returns the number of records, or a negative value when the buffer
    // overflowed. hitCount then stays negative, so a caller can tell that the pass must be
    // repeated with the larger capacity.
    hitCount = glRenderMode(GL_RENDER);
    hitOffsets.clear();
    if (hitCount < 0) {
        capacity += 64;
        return;
    }
    if (hitCount == 0)
        return;
    if (DebugLevel() > 1)
        DumpHits();
    size_t offset = 0;
    for (int i = 0; i < hitCount && offset < buffer.size(); ++i) {
        hitOffsets.push_back(int(offset));
        // A record is three header words plus its names, so one with 2 names at offset 0 puts the
        // next at 5.
        offset += size_t(buffer[offset]) + 3;
    }
    SortHits();
}

void CGLSelectionBuffer::SortHits()
{
    std::stable_sort(hitOffsets.begin(), hitOffsets.end(), [this](int a, int b) {
        const GLuint aMin = buffer[size_t(a) + 1], bMin = buffer[size_t(b) + 1];
        if (aMin != bMin)
            return aMin < bMin;
        const GLuint aMax = buffer[size_t(a) + 2], bMax = buffer[size_t(b) + 2];
        if (aMax != bMax)
            return aMax < bMax;
        // Offsets are unique, so equal depths still sort the same way each time.
        return a < b;
    });
}

void CGLSelectionBuffer::Clear()
{
    buffer.clear();
    hitOffsets.clear();
    capacity = 64;
    hitCount = 0;
}

CGLHit CGLSelectionBuffer::Hit(int i) const
{
    // The negative count of an overflowed pass ends here too, giving a null hit for any index.
    if (i < 0 || i >= hitCount || i >= int(hitOffsets.size()))
        return CGLHit();
    const size_t offset = size_t(hitOffsets[size_t(i)]);
    // The whole record must lie inside the buffer.
    if (offset + 3 > buffer.size() || offset + 3 + buffer[offset] > buffer.size())
        return CGLHit();
    return CGLHit(buffer.data() + offset);
}

bool CGLSelectionBuffer::operator==(const CGLSelectionBuffer& other) const
{
    return buffer == other.buffer && hitOffsets == other.hitOffsets && capacity == other.capacity
           && hitCount == other.hitCount;
}

void CGLSelectionBuffer::DumpHits() const
{
    qWarning("-----\n# hits = %d", hitCount);
    size_t offset = 0;
    for (int i = 0; i < hitCount && offset + 3 <= buffer.size(); ++i) {
        const GLuint count = buffer[offset];
        qWarning("  [%d] # names = %u", i, count);
        qWarning("    zmin = %u    zmax = %u", buffer[offset + 1], buffer[offset + 2]);
        QString line = QStringLiteral("     names =");
        for (GLuint n = 0; n < count && offset + 3 + n < buffer.size(); ++n) {
            line += QStringLiteral("  %1").arg(buffer[offset + 3 + n]);
            if (line.size() > 70) {
                qWarning().noquote() << line;
                line = QString(12, QLatin1Char(' '));
            }
        }
        if (!line.trimmed().isEmpty())
            qWarning().noquote() << line;
        offset += size_t(count) + 3;
    }
    qWarning("-----");
}
