#ifndef VELORIX_DIALOGS_COMMON_SAVEMOLECULEFILE_H
#define VELORIX_DIALOGS_COMMON_SAVEMOLECULEFILE_H

#include <QString>

class CMolecule;
class QWidget;

// Saves a molecule as an engine input, MDL, Sybyl Mol2 or PDB file (or the
// second engine's input data): proposes a name, asks for one in the
// save-molecule dialog (unless showDialog is false), asks before
// overwriting, writes the file, can open it in the
// editor, and then makes the saved file the molecule's own or opens it as a
// new molecule group. Returns the saved name, empty when nothing was saved;
// fileType goes in as the wanted type (0: decided here) and comes back as
// the type written.
//   setupDialog        the engine setup window that asks (may be null); the
//                      overwrite question's parent, disabled while an input
//                      file is being edited
//   secondSetupDialog  the second engine's setup window that asks (may be
//                      null); only with it is its input data (type 1, ".dat")
//                      written, and that file is not reopened or adopted
//   molecule           null: the active view window's molecule
//   extraInput         text that "Append Extra Input" appends (may be null)
QString SaveMoleculeFile(QWidget* setupDialog, QWidget* secondSetupDialog, const QString& proposedName,
                         int& fileType, const QString& caption, bool editAfterSaving, bool editOnly,
                         bool forceNewGroup, CMolecule* molecule, bool showDialog, const QString* extraInput);

#endif
