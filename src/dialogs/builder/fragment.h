#ifndef VELORIX_DIALOGS_BUILDER_FRAGMENT_H
#define VELORIX_DIALOGS_BUILDER_FRAGMENT_H

#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>

class CMolecule;

// The builder's one current fragment: the palette item or custom fragment
// the user last picked, read from its fragment file on first use, with the
// hot atom the user chose in it. Owned by the builder action; kept for a
// custom fragment by rewriting its file, for a table fragment in the builder
// settings' fragment list.
class CFragment : public QObject
{
    Q_OBJECT

public:
    explicit CFragment(QObject* parent = nullptr);
    ~CFragment() override;

    // Each setter that changes its field first saves a loaded fragment's
    // hot-atom choice and then returns it to unloaded; SetPixmap only saves.
    void SetKind(const QString& kind);
    void SetName(const QString& name, const QString& shortName);
    void SetDescription(const QString& description);
    void SetFileName(const QString& file);
    void SetLabel(const QString& label);
    void SetElement(int element);
    void SetPixmap(const QPixmap& pixmap);

    QString GetKind() const { return m_Kind; }
    QString GetName() const { return m_Name; }
    QString GetShortName() const { return m_ShortName; }
    QString GetDescription() const { return m_Description; }
    QString GetFileName() const { return m_File; }
    QString GetLabel() const { return m_Label; }
    QPixmap GetPixmap() const { return m_Pixmap; }
    int GetElement() const { return m_Element; }
    bool IsLoaded() const { return m_Loaded; }

    // The fragment's molecule, read first when not loaded; none when there
    // is no file or it does not read.
    CMolecule* GetMolecule();
    // The next GetMolecule reads the file again; nothing is saved.
    void Invalidate() { m_Loaded = false; }

public slots:
    // Keeps the loaded fragment's hot-atom choice; nothing when not loaded.
    void Save();

private:
    void SaveIfLoaded();
    void RestoreHotAtom();
    void StoreHotAtom();
    void WriteFragmentFile();

    std::unique_ptr<CMolecule> m_Molecule;
    QString m_Name;
    QString m_ShortName;
    QString m_Description;
    QString m_File;
    QString m_Label;
    QString m_Kind;
    QPixmap m_Pixmap;
    int m_Element = 0;
    bool m_Loaded = false;
};

#endif
