#ifndef VELORIX_DIALOGS_PREFDATA_H
#define VELORIX_DIALOGS_PREFDATA_H

#include <QObject>
#include <QString>

class CCleanData;

// The program's preferences. For now the scratch directory, the base under
// which the run's temporary directory is made (empty: the default base),
// and the clean-up settings, whose saves the other clean-up settings
// follow.
class CPrefData : public QObject
{
    Q_OBJECT

public:
    explicit CPrefData(QObject* parent = nullptr);

    QString ScratchDirectory() const { return m_ScratchDirectory; }
    // Taken only when empty or naming an existing directory (environment
    // references expanded for the test).
    void SetScratchDirectory(const QString& directory, bool notify);

    // The clean-up settings ("pref_clean_data"), a child; never null.
    CCleanData* GetCleanData() const { return m_CleanData; }

private:
    QString m_ScratchDirectory;
    CCleanData* m_CleanData = nullptr;
};

// The single preferences object, a child of the application object.
CPrefData* GlobalPrefData();

#endif
