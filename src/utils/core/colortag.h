#ifndef VELORIX_UTILS_CORE_COLORTAG_H
#define VELORIX_UTILS_CORE_COLORTAG_H

#include <QBitArray>
#include <QColor>

// A palette of 117 named colours with a used flag each. The molecule-group
// controller hands a fresh colour to every new group and takes it back when the
// group closes; an atom-group list takes all colours at once and gives each
// group the colour at its position within its class.
class CColorTag
{
public:
    struct Row
    {
        const char* name;
        const char* value; // "#rrggbb", lower case
    };
    // The palette in slot order.
    static const Row colortable[117];

    CColorTag();

    static int ColorCount() { return 117; }
    int UsedCount() const;

    // The first free colour from slot 0 (or from a random slot, wrapping after
    // the last), now marked used; white, with a warning, when none is free.
    QColor NewColor(bool randomStart);
    // The colour of a slot while slot < UsedCount(), else an invalid colour:
    // meant for a palette whose colours were all taken in slot order.
    QColor ColorAt(int slot) const;
    // Marks the colour free again; a colour not in the palette only warns.
    void ReleaseColor(const QColor& color);

    bool operator==(const CColorTag& other) const { return m_ActiveColor == other.m_ActiveColor; }
    bool operator!=(const CColorTag& other) const { return m_ActiveColor != other.m_ActiveColor; }

private:
    QBitArray m_ActiveColor;
};

#endif
