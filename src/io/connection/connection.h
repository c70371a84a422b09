#ifndef VELORIX_IO_CONNECTION_CONNECTION_H
#define VELORIX_IO_CONNECTION_CONNECTION_H

#include "dialogs/common/fileopeninfo.h"
#include "utils/core/error.h"
#include "utils/text/jfile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class CAtom;
class CAtomList;
class CMarkerSet;
class CMolecule;
class CPDBAtomData;
class CResultData;

// The base of every reader and writer of molecule and result files. A reader
// reads its whole file while it is constructed: afterwards it holds one result
// record per structure and an error list saying how the reading ended (fatal,
// cancel or warning), which the open-file list takes with TakeResultMessage.
// The connection owns its records until a molecule takes one over
// (TakeResultData); it deletes the others with itself. The geometry-line
// machinery (connectiongeometry.cpp) asks the reader, through the virtual
// ReadGeoLine_... operations, how to read an atom line.
class CConnection : public QObject
{
    Q_OBJECT

public:
    // Kind of a geometry line; each gives the atom list a coordinate kind.
    enum ReadGeoLineKind {
        OLXDAT_INT = 0,  // second-engine input, internal coordinates
        OLXDAT_CART = 1, // second-engine input, Cartesian
        OLXOUT_INT = 2,  // second-engine output, internal coordinates
        OLXOUT_CART = 3, // second-engine output, Cartesian, one or two atoms a line
        KCOM = 4,        // engine input, Z-matrix or Cartesian
        KLOG_CART = 5,   // engine log, Cartesian
        Undetermined = 6,
    };
    // The line buffer every reader of this subsystem passes: 511 bytes a read.
    static constexpr int LineBufferSize = 512;
    // Above this many structures the user is asked before they are made.
    static constexpr int LargeStructureCount = 5000;

    // Neither form reads anything: a reader's constructor sets its file-type
    // code and calls its own ReadFile.
    CConnection(const CFileOpenInfo& request, bool warnUnfinished);
    CConnection(const QString& path, const CFileOpenInfo& request, bool warnUnfinished);
    ~CConnection() override;

    virtual QString FileName(bool fullPath) const;
    virtual QString CheckpointFileName(bool fullPath) const;
    virtual QString FilePath() const;
    // The related files that lie in the program's temporary directories (the
    // run's directory or a temporary job directory), when the file itself is
    // a temporary one. A checkpoint named by the file's own text can point
    // anywhere, so only files inside those directories are ever listed for
    // removal.
    virtual QStringList TempFiles() const;
    virtual CError* OpenFile();
    virtual void CloseFile();
    virtual CError* ConfirmLargeFile();
    virtual CError* AllocateResultData();
    virtual void AppendResultData(int n);
    virtual CError* ValidateResults();
    virtual CError* ProcessResults(bool secondAtomOnZ);
    // The read of a file that holds one molecule: open, parse, process the
    // results unless a failure or a notice came first, build record 1 unless
    // processing failed, close; the error names source.
    CError* ReadSingleMoleculeFile(const std::function<CError*()>& parse, const QString& source);

    // Atom-line readers of the geometry kinds; the base cannot read any line
    // and answers "Unhandled geometry type scanning geometry line".
    virtual CError* ReadGeoLine_OLXDAT_INT(char* line, CAtom* atom, CAtomList* list, bool value1, bool value2);
    virtual CError* ReadGeoLine_OLXDAT_CART(char* line, CAtom* atom, bool value1, bool value2);
    virtual CError* ReadGeoLine_OLXOUT_INT(char* line, CAtom* atom, CAtomList* list, bool value1, bool value2);
    virtual CError* ReadGeoLine_OLXOUT_CART(char* line, CAtom* atom, bool value1, bool value2);
    virtual CError* ReadGeoLine_KCOM(char* line, CAtom* atom, CAtomList* list, bool value1, bool value2);
    virtual CError* ReadGeoLine_KLOG_CART(char* line, CAtom* atom, bool value1, bool value2);
    // MM type and charge from the text after the first "-" of an atom field
    // (null when there is none); the base sets no type and clears the charge.
    virtual CError* ParseAtomTypeAndCharge(const char* typeText, CAtom* atom, bool* hasMMCharges);
    virtual void CopyAtomListData(CAtomList* newList, CAtomList* oldList);
    virtual bool IsEndOfGeometry(const QString& line);
    // IsEndOfGeometry of a line as read (Latin-1 bytes). The geometry passes
    // ask it of every atom line; a reader that can answer from the bytes
    // overrides it and saves a text copy of each.
    virtual bool IsEndOfGeometryLine(const char* line);
    virtual int MapAtomicNumber(int number);
    virtual void FixAtomSymbol(char* symbol);
    // The parameter part of an atom field: fills the PDB record (and its
    // flag) and the fragment number as found; the isotope mass or HUGE_VAL.
    virtual double ParseAtomParameters(const char* field, int atomNumber, CAtomList* list, CPDBAtomData* pdb,
                                       bool* hasPDBData, int* fragmentNumber, bool* success);
    virtual int ClassifyGeoLine(const char* line);

    // Messages; each is owned by the error list and returned so that the
    // caller can name its source. With withLine the number of the line last
    // read is kept.
    CError* GenFatalMessage(const QString& text, bool withLine);
    CError* GenWarningMessage(const QString& text, bool withLine);
    CError* GenCancelMessage(const QString& text);
    // The outcome for the open-file list, which owns it: the last fatal error
    // (its text ends in a line "File:  " and the path) or else the last
    // cancel message; a last warning is shown at once and gives none. The
    // error list is empty afterwards; after a fatal error or a cancel the
    // records the connection still owns are deleted.
    std::unique_ptr<CError> TakeResultMessage();
    const CErrorList& ErrorList() const { return m_Errors; }

    // Line reading (the file must be open). ReadLine reads at most size - 1
    // bytes and is true when it read any.
    bool ReadLine(int size, char* buffer, bool* atEnd);
    bool SkipBlankLines(bool* atEnd, int* blankLines = nullptr);
    bool SkipLines(int n, bool nonBlankOnly);
    // Moves on over the lines that ReadLine would read one by one (long lines
    // in pieces of LineBufferSize - 1 bytes) as long as none of the markers
    // occurs in them, without reading them: stops at the start of the first
    // line that may hold one, at the first line start at or after the offset
    // limit, or at the end of the file, with the line counter as if the lines
    // had been read. For the readers' scans over long files, whose rules only
    // look at lines with a marker. True when it moved.
    bool SkipLinesWithout(const CMarkerSet& markers, qint64 limit);
    JFile::Position SavePosition() const;
    bool RestorePosition(const JFile::Position& position);
    int CurrentLine() const;
    bool Rewind();

    // Checks for counts and numbers read from the file, made before anything
    // is allocated for them: count items of at least bytesEach bytes must fit
    // in what is left of the file; an atom, fragment or group number must lie
    // in 1 .. atomCount. A failed check is the fatal error failureText, with
    // the line number; none when it holds.
    qint64 BytesLeft() const;
    CError* CheckCount(qint64 count, qint64 bytesEach, const QString& failureText);
    CError* CheckAtomNumber(qint64 number, qint64 atomCount, const QString& failureText);

    // Result records: 1-based; any other index gives the current record (the
    // first when none is current yet).
    CResultData* GetResultData(int index);
    int RecordCount() const { return m_RecordCount; }
    int StructureCount() const { return m_StructureCount; }
    // Hands a record over to the molecule that shows it; the connection no
    // longer deletes it, and a deleted record leaves the array. False for a
    // record that is not one of this connection's own.
    bool TakeResultData(CResultData* record);
    CError* ReadTrailingText();
    static std::unique_ptr<CError> WritePDB(const char* fileName, const QString& title, CMolecule* molecule);
    void CopyTrailingText();

    // The geometry block at the file position into the record: see
    // connectiongeometry.cpp.
    CError* ReadDuvarCoordinates(int kind, CResultData* record, bool keepPreviousAtoms, bool value1, bool value2);
    CError* ScanGeometry(int* atomCount, int* kind);
    CError* LoadGeo(int kind, CAtomList* list, bool value1, bool value2, bool* hasMMCharges, QString* route);
    CError* ReadGeoLine(int kind, char* line, CAtom* atom, CAtomList* list, bool value1, bool value2);
    static std::unique_ptr<CError> WriteMDLMol(const QString& path, const QString& title, CMolecule* molecule);
    static std::unique_ptr<CError> WriteSybylMol2(const QString& path, const QString& title, CMolecule* molecule);
    // The element symbol the structure and engine input writers give an
    // atom: open valences are the builder's join points and stand for
    // hydrogen in a file that other programs read.
    static const char* WrittenElementSymbol(const CAtom* atom);

    bool FileExists() const;
    bool CanViewFile() const;
    bool CanStreamFile() const;
    bool IsTempFile() const;
    bool HasTempFiles() const { return !TempFiles().isEmpty(); }
    bool HasRelatedFiles() const { return !RelatedFiles().isEmpty(); }
    // The file and the companion files of its calculation that exist.
    QStringList RelatedFiles() const;
    CFileOpenInfo OpenRequest() const { return m_OpenRequest; }
    int FileType() const { return m_FileType; }
    JFile* File() const { return m_File.get(); }
    void Rename(const QString& newPath);

    bool WarnUnfinished() const { return m_WarnUnfinished; }
    void SetWarnUnfinished(bool warn) { m_WarnUnfinished = warn; }
    int LoadTarget() const { return m_LoadTarget; }
    void SetLoadTarget(int target) { m_LoadTarget = target; }
    // Whether the open-file list closes the connection when its last molecule
    // lets go of it; cleared while the structures of a file are merged.
    bool DeleteWhenReleased() const { return m_DeleteWhenReleased; }
    void SetDeleteWhenReleased(bool deleteWhenReleased) { m_DeleteWhenReleased = deleteWhenReleased; }
    // The File menu's names: the load target the reader asks for (-1: the
    // caller's) and the warn-unfinished flag.
    int TargetOverride() const { return m_LoadTarget; }
    bool WarnIncomplete() const { return m_WarnUnfinished; }

signals:
    void FileRenamedSignal(const QString& oldPath, const QString& newPath);
    void ClosingSignal();

protected:
    // Makes slot i (0-based) hold a record of this connection.
    void InstallRecord(std::size_t i, CResultData* record);
    // Deletes every record the connection still owns and empties the array.
    void DeleteOwnedRecords();

    QString m_FilePath;
    std::unique_ptr<JFile> m_File;
    int m_RecordCount = 0;
    int m_StructureCount = 0;
    std::vector<CResultData*> m_Records;
    CResultData* m_CurrentRecord = nullptr;
    int m_FileType = 0;
    CErrorList m_Errors;
    CFileOpenInfo m_OpenRequest;
    bool m_WarnUnfinished = true;
    int m_LoadTarget = -1;
    bool m_DeleteWhenReleased = true;

private:
    friend class CResultData;
    // Called by a record that is deleted while the connection exists.
    void ForgetResultData(CResultData* record);
    CError* GenMessage(const QString& text, int severity, int lineNumber, const char* routine);

    std::set<const CResultData*> m_TakenRecords;
    bool m_Closing = false;
};

// The generic connection of a request for no parsing: no file, no message,
// one structure and no records, so that the caller makes one empty molecule.
class CConnectionGEN : public CConnection
{
    Q_OBJECT

public:
    explicit CConnectionGEN(const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionGEN() override;

    CError* ReadFile();
};

#endif
