#ifndef VELORIX_DIALOGS_PREFERENCES_COLORDRAG_H
#define VELORIX_DIALOGS_PREFERENCES_COLORDRAG_H

#include <QColor>
#include <QMimeData>

class QDrag;
class QObject;

// The drag data that carries a colour between colour swatches and colour
// buttons: "application/x-color", four unsigned 16-bit little-endian numbers
// red, green, blue and alpha, each the 8-bit component times 255.
class KColorDrag : public QMimeData
{
    Q_OBJECT

public:
    explicit KColorDrag(const QColor& colour);

    static QString Format();
    // A drag of the colour from the source, pictured as a swatch.
    static QDrag* MakeDrag(const QColor& colour, QObject* dragSource);
    static bool canDecode(const QMimeData* source);
    // False, with the colour untouched, unless the data is exactly 8 bytes.
    // Components written by other programs at full 16-bit range are clamped.
    static bool decode(const QMimeData* source, QColor& colour);
};

#endif
