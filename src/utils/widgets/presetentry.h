#ifndef VELORIX_UTILS_WIDGETS_PRESETENTRY_H
#define VELORIX_UTILS_WIDGETS_PRESETENTRY_H

class QComboBox;

// For an editable combo box whose first presetCount items are fixed presets
// and whose later items were typed: when the current item is a typed one
// whose text is that of a preset, the typed item is removed and the preset
// made current. Returns the current index afterwards.
int SelectTypedPreset(QComboBox* box, int presetCount);

#endif
