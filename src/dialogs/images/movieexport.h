#ifndef VELORIX_DIALOGS_IMAGES_MOVIEEXPORT_H
#define VELORIX_DIALOGS_IMAGES_MOVIEEXPORT_H

#include <QString>
#include <QStringList>

class CGLViewWidget;
class CGraphicView;
class QProgressDialog;

// What the movie exports of molecule groups and of vibrations share: their
// file dialogs, the frame names, the overwrite question, one frame's capture
// and the writing of the movie file.

// Asks for a movie file ("GIF Movie File (*.gif)" 23, "MNG Movie File
// (*.mng)" 24) or for the frame files' pattern (PNG, JPEG, TIFF, BMP, JPEG
// 2000, GIF). False when the command ends: nothing chosen, a missing
// directory, no filter, or a name refused with the "Invalid File Name" box.
// Otherwise the name has the filter's extension (appended when it had none;
// any other is refused, letter case included), type is the filter's and the
// current directory is the name's.
bool AskMovieFileName(const char* objectName, const char* caption, QString* name, int* type);
bool AskFrameFileName(const char* objectName, const char* caption, QString* pattern, int* type);

// Frame k of the pattern: its base name up to the first dot, k with at least
// four digits, and the rest of the name after that dot.
QString MovieFrameName(const QString& pattern, int k);

// Whether the movie (none when empty) or any of the first frames of the
// pattern (none when empty) exists, and then whether the user lets them be
// replaced ("File already exists.  Overwrite it?" under the caption).
bool MayOverwriteMovieFiles(const QString& caption, const QString& movie, const QString& pattern, int frames);

// The export's modal progress box, at 0 and shown at once. It has no parent:
// a window deleted during the box's own event pass in setValue() would take
// the box along while that call still uses it.
QProgressDialog* NewMovieProgress(const QString& caption, int iconSize, int steps);

// Renders the view as frame k of the pattern in the frame type (TIFF from
// the pixels, other types from the window's current view image) and writes
// it. False when nothing could be rendered or written.
bool CaptureMovieFrame(CGraphicView* window, CGLViewWidget* view, const QString& name, int type, int scale,
                       bool colour);

// Joins the frames into the movie on the writer thread while events run;
// a failure is reported in the "Error" box ("Failure writing image file").
void WriteMovieFile(const QStringList& frames, const QString& movie, int type, const char* source);

// The "Error" box "Failure writing image file", from the source.
void ReportImageFileFailure(const char* source);

#endif
