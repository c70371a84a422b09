#ifndef VELORIX_DIALOGS_SETUP_DIALOGDATA_H
#define VELORIX_DIALOGS_SETUP_DIALOGDATA_H

#include <QObject>
#include <QString>

class CMolecule;

// The common base of both engines' job descriptions: the molecule the
// description belongs to (not owned) and the position of the calculation
// scheme last applied to it.
class CDialogData : public QObject
{
    Q_OBJECT

public:
    explicit CDialogData(QObject* parent = nullptr, const QString& name = QString());

    CMolecule* Molecule() const { return m_Molecule; }
    virtual void SetMolecule(CMolecule* molecule) { m_Molecule = molecule; }

    int SchemeIndex() const { return m_SchemeIndex; }
    void SetSchemeIndex(int index) { m_SchemeIndex = index; }

    // Emits message(text, number) for a positive number, else message(text).
    void Message(const QString& text, int number);

signals:
    void message(const QString& text, int number);
    void message(const QString& text);

private:
    CMolecule* m_Molecule = nullptr;
    int m_SchemeIndex = -1;
};

#endif
