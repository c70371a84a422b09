#ifndef VELORIX_MAIN_JOBS_JOBOFFERS_H
#define VELORIX_MAIN_JOBS_JOBOFFERS_H

#include <QString>
#include <QStringList>

// What an engine job offers the user at its end: the output of a failed run
// in the editor, or the result files of a good one for opening. Shared by the
// engines' jobs, which differ only in their words.

// The texts of the offer of a failed run's output.
struct OutputOffer
{
    QString caption;      // of the warning box
    QString question;     // Yes opens the output
    QString pickCaption;  // of the file dialog when the output has gone
    QString pickFilter;
};

// Asks the question (warning box, Yes and No); on Yes opens outputFile in the
// editor, not waited, in editorDirectory (empty: the file's own directory).
// When that file no longer exists the user picks one first (starting in
// pickDirectory), which then becomes outputFile; no pick, no editor.
void OfferOutputInEditor(const OutputOffer& offer, QString& outputFile, const QString& pickDirectory,
                         const QString& editorDirectory);

// Offers files (shown as given) in the selection window, the target preset to
// a separate new molecule group per file, and opens the chosen ones in list
// order. Files after the first one that loaded join the group or molecule it
// made. With offerReadIntermediate the window offers to read intermediate
// geometries too.
void OfferResultFiles(const QString& caption, const QString& prompt, const QStringList& files,
                      bool offerReadIntermediate);

#endif
