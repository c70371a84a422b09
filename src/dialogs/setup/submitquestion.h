#ifndef VELORIX_DIALOGS_SETUP_SUBMITQUESTION_H
#define VELORIX_DIALOGS_SETUP_SUBMITQUESTION_H

#include <QString>

class CMolecule;
class QWidget;

// What the user chose before an engine input file is submitted or edited.
enum class SubmitFileChoice { Stop, Viewed, SaveNew };

// The setup dialogs' question before Submit or Edit. With viewing the
// molecule shows an input file of the engine unchanged, and the box offers
// it ("&Submit" or "&Edit", default) beside "&Save" and "&Cancel" (Escape);
// otherwise it offers "&Save" and "&Cancel" (default). Only a pressed
// action button goes on: a box closed without one is Stop.
// The full name of the file the molecule's results were read from, while it
// exists and has a known type; empty otherwise.
QString SubmitProposedFileName(const CMolecule& molecule);
// The molecule shows an input file of that type as it was read, and the
// engine settings have no unsaved change either.
bool ShowsViewedSubmitFile(const CMolecule& molecule, int inputFileType, bool settingsModified);

SubmitFileChoice AskSubmitFileQuestion(QWidget* parent, const QString& objectName, const QString& caption,
                                       const QString& text, bool viewing, bool edit);

#endif
