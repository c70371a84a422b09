#ifndef VELORIX_UTILS_TEXT_FILETYPE_H
#define VELORIX_UTILS_TEXT_FILETYPE_H

#include <QString>

// File-type codes: every file the program opens, saves, converts or lists is
// classified by one small integer. The readers are chosen by it, the open and
// save dialogs and recent-file entries carry it, and job code derives one file
// name from another by swapping in the canonical extension of a code.
//
//  0 none         7 .chk       14 .eps      21 .cif
//  1 .dat         8 .fch       15 .jpg      22 .jp2
//  2 .arc         9 .cub       16 .tif      23 .gif
//  3 .out        10 .crt       17 .bmp      24 .mng
//  4 .vis        11 .pdb       18 .png      25 .mpg
//  5 .com        12 .geo       19 .mol      26 .m2v
//  6 .log        13 .frg       20 .mol2

// Names of the codes that code tests for.
enum FileTypeCode {
    OrlexInputFileType = 1,
    OrlexOutputFileType = 3,
    DuvarInputFileType = 5,
    DuvarLogFileType = 6,
    CheckpointFileType = 7,
    FormattedCheckpointFileType = 8,
    CubeFileType = 9,
    PdbFileType = 11,
    MdlMolFileType = 19,
    SybylMol2FileType = 20,
    CifFileType = 21,
};

// Fills the code table; the lookups below call it themselves.
void InitFileTypeTable();

// Code of an extension written with its dot, compared without regard to case;
// 0 for a null pointer or an unknown extension.
int FileTypeFromExtension(const char* extension);

// Canonical extension of a code with its dot; a null text for codes outside the
// table, the empty text for 0.
QString ExtensionOfFileType(int fileType);

// Code of a file name, from the extension of its last path component. Never 3:
// ".out" files are taken for engine logs.
int FileTypeFromName(const QString& name);

// Replaces the extension of the last path component (a leading dot or a dot in
// a directory part is no extension) by newExtension, which carries its own dot.
// An empty newExtension removes the extension. Always true.
bool ChangeFileExtension(QString& name, QString newExtension);
// The same with the canonical extension of a code; 0 and unknown codes remove
// the extension. Always true.
bool ChangeFileExtensionByType(QString& name, int fileType);

// The base name of first (its last component up to the first dot) with the
// extension of second; with keepDirectory, in the directory of first as
// written. The result is a cleaned path.
QString FileNameWithExtensionOf(const QString& first, const QString& second, bool keepDirectory);

bool IsOrlexFileType(int fileType);      // 1-4
bool IsDuvarFileType(int fileType);      // 5-8
bool IsCheckpointFileType(int fileType); // 7-8
bool IsViewableFileType(int fileType);   // texts the file viewer may show
bool IsStreamableFileType(int fileType); // texts the growing-file viewer may follow

// Last test before a file is offered to the growing-file viewer: every name
// passes.
bool IsStreamableFile(const QString& name);

#endif
