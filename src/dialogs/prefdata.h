#ifndef VELORIX_DIALOGS_PREFDATA_H
#define VELORIX_DIALOGS_PREFDATA_H

#include <QObject>
#include <QString>

// The program's preferences. For now only the scratch directory, the base
// under which the run's temporary directory is made (empty: the default
// base).
class CPrefData : public QObject
{
    Q_OBJECT

public:
    explicit CPrefData(QObject* parent = nullptr);

    QString ScratchDirectory() const { return m_ScratchDirectory; }
    // Taken only when empty or naming an existing directory (environment
    // references expanded for the test).
    void SetScratchDirectory(const QString& directory, bool notify);

private:
    QString m_ScratchDirectory;
};

// The single preferences object, a child of the application object.
CPrefData* GlobalPrefData();

#endif
