#ifndef VELORIX_DIALOGS_CUSTOMFRAGMENTS_H
#define VELORIX_DIALOGS_CUSTOMFRAGMENTS_H

// Stores the custom fragments window's recorded place and size; nothing to
// store until the window exists.
void SaveCustomFragmentsWindowGeometry();

#endif
