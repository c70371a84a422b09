#ifndef VELORIX_DIALOGS_SETUP_LINK0DATA_H
#define VELORIX_DIALOGS_SETUP_LINK0DATA_H

#include <QFileInfo>
#include <QObject>
#include <QString>

// The Link 0 section of an engine input (resources, checkpoint and scratch
// files) for one job description, which embeds it. It keeps the text as the
// user may type it and five managed commands ("%mem=", "%chk=", "%rwf=",
// "%lindaworkers=", "%nprocshared=") as options, and keeps both in step:
// building the text rewrites only the managed lines, parsing a text takes
// them out into the options. File names may use the placeholders
// "{parent file name}.chk", "{copy existing}.chk" and "{parent file
// name}.rwf", resolved against the parent (input) file.
class CLink0Data : public QObject
{
    Q_OBJECT

public:
    explicit CLink0Data(QObject* parent = nullptr, const QString& name = QString());
    // Copies everything but the parent file; the copy has no parent object.
    CLink0Data(const CLink0Data& other);
    CLink0Data& operator=(const CLink0Data& other);

    void Clear();
    void SetDefaults() { Clear(); }
    // A checkpoint named after the input file, one shared processor.
    void SetNewJobDefaults();

    void SetParentFile(const QString& fileName);
    QString ParentBaseName() const { return parentBaseName; }

    QString MemoryLimit() const;
    bool SetMemoryLimit(const QString& text);
    QString CheckpointFileName(bool placeholders, bool fullPath) const;
    bool SetCheckpointFileName(const QString& text);
    bool CopiesExistingCheckpoint() const { return checkpointOption == 2; }
    QString RwfFileName(bool placeholders) const;
    bool SetRwfFileName(const QString& text);
    QString LindaWorkers() const;
    bool SetLindaWorkers(const QString& text);
    QString SharedProcessors() const;
    bool SetSharedProcessors(const QString& text);
    // Also becomes the choice of every Link 0 data cleared later.
    void SetWriteFullPath(bool on);

    // The text rebuilt from the options.
    QString Link0String(bool placeholders, bool fullPath);
    void UpdateLink0String(bool placeholders, bool fullPath);
    // Replaces the data by what text says; empty when it was valid, else the
    // message naming what was not.
    QString ParseLink0String(const QString& text);
    void SetLink0String(const QString& text) { ParseLink0String(text); }
    static QString CheckLink0String(const QString& text);
    // The absolute checkpoint file that the Link 0 text of an input file
    // names: a relative name (an empty one too) lies in the input file's
    // directory, an absolute one is returned unchanged.
    static QString CheckpointFileOfInput(const QString& link0Text, const QString& inputFile);

    bool IsEqual(const CLink0Data& other) const;

    // The values in the settings group the caller has opened, as deltas from
    // the new-job defaults. Saving is false when a value could not be
    // written (each such value is named on the warning output).
    void LoadRegData();
    bool SaveRegData() const;

    QFileInfo parentFile;
    QString parentBaseName;
    QString link0Text;
    int memoryOption = 0;
    QString memoryLimit;
    int checkpointOption = 0;
    QString checkpointName;
    int rwfOption = 0;
    QString rwfName;
    int lindaOption = 0;
    QString lindaWorkers;
    int sharedProcOption = 0;
    int sharedProcCount = 1;
    bool writeFullPath = true;

private:
    void CopyValues(const CLink0Data& other);
    void SetLink0Command(const QString& keyword, const QString& value);
    QString TakeLink0Command(const QString& keyword);
    // The existing checkpoint file the value of a "%chk=" line stands for.
    QString FindCheckpointFile(const QString& value) const;
};

#endif
