#ifndef VELORIX_UTILS_WRITEMOVIETHREAD_H
#define VELORIX_UTILS_WRITEMOVIETHREAD_H

#include <QString>

// The image-file operations over the image library, for the formats the
// toolkit cannot write itself.

// Converts the input image file into the output file. Either name may start
// with a format and a colon ("png:", "gif:"), which then fixes that file's
// format; otherwise the input's format is found from its content and the
// output's from its extension. The names never reach the library: the files
// are opened here, so no name is taken for a format, a pipe or a frame list.
// False when a name is empty, the input cannot be read or the output cannot
// be written (a partly written output is removed). One call at a time.
bool ConvertImageFile(const QString& input, const QString& output);

#endif
