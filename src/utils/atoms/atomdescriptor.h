#ifndef VELORIX_UTILS_ATOMS_ATOMDESCRIPTOR_H
#define VELORIX_UTILS_ATOMS_ATOMDESCRIPTOR_H

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class CAtom;
class CMolecule;

// The kinds of atom descriptor texts, their group names, the texts a molecule
// or one atom offers, and the test whether an atom has a text. Only static
// functions; the two name and id lists are shared by the whole program.
class CAtomDescriptorGroup
{
public:
    enum GroupIDType { Tags = 0, TagList = 1, Elements = 2, ONIOM = 3, MM = 4, NoGroup = 5 };

    CAtomDescriptorGroup();

    // (Re)builds the group names and ids; done on first need.
    static void BuildLists();
    static const QStringList& GroupNames();
    static const QList<int>& GroupIDs();
    // The empty name for an unknown id.
    static QString GroupName(int id);
    // NoGroup for an unknown name.
    static int GroupIDFromName(const QString& name);
    // The kind of a descriptor text by its prefix before the first colon
    // (case-sensitive); NoGroup without a colon or for an unknown prefix.
    static int GroupIDFromText(const QString& text);
    static QString GroupNameFromText(const QString& text);
    // The texts offered for a group; the ONIOM and MM texts also without a
    // molecule.
    static QStringList DescriptorTexts(int id, const CMolecule* molecule);
    // The texts of a group that apply to the atom; none for a null atom.
    static QStringList DescriptorTextsOfAtom(int id, const CAtom* atom);
    static bool Matches(int id, const CAtom* atom, const QString& text);
    // "Tag List:  " and the tags, runs of consecutive tags as "first-last".
    static QString TagListText(const QList<int>& tags);
    static QString WithTagListPrefix(const QString& text);
};

// One descriptor of a sublist filter: its text and the kind of the text.
class CAtomDescriptor
{
public:
    CAtomDescriptor() = default;
    CAtomDescriptor(const QString& text, int kind) : m_Kind(kind), m_Text(text) { ReadTagList(); }

    void Reset();
    // With parseKind the kind follows from the text.
    void SetText(const QString& text, bool parseKind);
    QString Text() const { return m_Text; }
    int Kind() const { return m_Kind; }
    bool Matches(const CAtom* atom) const;

    bool operator==(const CAtomDescriptor& other) const { return m_Kind == other.m_Kind && m_Text == other.m_Text; }
    bool operator!=(const CAtomDescriptor& other) const { return !(*this == other); }

private:
    void ReadTagList();

    int m_Kind = CAtomDescriptorGroup::NoGroup;
    QString m_Text;
    // A tag-list text is read once here, not again for every atom a filter
    // asks about: sorted, merged spans; false when the text cannot be read.
    bool m_TagListRead = false;
    std::vector<std::pair<int, int>> m_TagSpans;
};

#endif
