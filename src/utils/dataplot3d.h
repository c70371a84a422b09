#ifndef VELORIX_UTILS_DATAPLOT3D_H
#define VELORIX_UTILS_DATAPLOT3D_H

// Stores the 3-D plot window's recorded place and size; nothing to store
// until the window exists.
void SaveDataPlot3dGeometry();

#endif
