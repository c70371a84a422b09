#ifndef VELORIX_DIALOGS_BUILDER_FRAGMENTWRITER_H
#define VELORIX_DIALOGS_BUILDER_FRAGMENTWRITER_H

#include <QByteArray>
#include <QString>

class CAtomList;

// Writes atoms as a builder fragment file (".frg"): the header line, the
// atoms with the " HOT" mark, the bonds and the Z-matrix references. The
// current fragment and the custom fragment library both write through it.
class CFragmentWriter
{
public:
    // Which atoms get the " HOT" mark: those flagged as hot atom, or the
    // first atom alone.
    enum HotMark { FlaggedAtoms, FirstAtom };

    // The file's text; numbers in the C locale, every line ending in a line
    // feed. Line breaks inside the header texts become blanks, so the header
    // stays one line.
    static QByteArray Text(const CAtomList& atoms, const QString& description, const QString& name,
                           const QString& label, HotMark mark);

    // Writes the text into a private temporary file (created exclusively,
    // readable by the owner only) in the file's directory and renames it onto
    // the file, so a failed write leaves the old file whole. With mustExist a
    // missing file is not created. A replaced file keeps its permissions.
    static bool Save(const QString& path, const QByteArray& text, bool mustExist);
};

#endif
