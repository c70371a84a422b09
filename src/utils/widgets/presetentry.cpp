/*
 * Folds a typed duplicate of a preset back into that preset's entry.
 */
#include "utils/widgets/presetentry.h"

#include <QComboBox>

int SelectTypedPreset(QComboBox* box, int presetCount)
{
    const int current = box->currentIndex();
    if (current < presetCount)
        return current;
    const QString text = box->currentText();
    for (int k = 0; k < presetCount && k < box->count(); ++k) {
        if (text == box->itemText(k)) {
            // k lies below current, so removing the later item leaves k at the preset.
            box->removeItem(current);
            box->setCurrentIndex(k);
            return k;
        }
    }
    return current;
}
