#ifndef VELORIX_IO_CONNECTION_MOLECULEINDEX_H
#define VELORIX_IO_CONNECTION_MOLECULEINDEX_H

#include "utils/text/jfile.h"

#include <QString>
#include <QStringList>
#include <vector>

class CConnection;

// Where each molecule of a file of several molecules begins and what it is
// called, found in one pass over the file in large blocks before any molecule
// is parsed, so that only the molecules the user picks are parsed and each is
// reached by a seek. Lines are judged by their first 511 bytes, as the line
// reader of the parsers sees them, so the index and the parse agree on where
// molecules begin.
struct CMoleculeIndex
{
    // The name line of each molecule, with its line number for messages.
    std::vector<JFile::Position> starts;
    // One per molecule, white space stripped; shown in the selection window.
    QStringList names;

    int Count() const { return int(starts.size()); }
};

// Molecules of an SD file: the first begins at the file's start and is
// named by firstName; every line that reads "$$$$" (trailing white space
// ignored) ends one, and the line after it begins the next. Text after the
// last such line is a last molecule whose end line is missing. At least one.
CMoleculeIndex IndexSDMolecules(const QString& path, const QString& firstName);

// Molecules of a Mol2 file: every line holding the record-type marker of a
// molecule, in any letter case, begins one; its name is the line after it,
// where the molecule's index entry points (possibly the end of the file).
CMoleculeIndex IndexMol2Molecules(const QString& path);

// Reads one line of the connection's file however long: the first size - 1
// bytes are kept, the rest of the line is dropped, so that a long line never
// reads as several. False at the end of the file.
bool ReadWholeLine(CConnection& connection, char* buffer, int size);

#endif
