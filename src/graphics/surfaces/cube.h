#ifndef VELORIX_GRAPHICS_SURFACES_CUBE_H
#define VELORIX_GRAPHICS_SURFACES_CUBE_H

#include <QString>

class CCubeFile;

// The program's handle on one data set of one cube file; the file itself is
// shared through the cube-file cache. Opening index 0 of a file that lists
// several orbitals chains the cubes of the others behind it through next; the
// chain does not own them: whoever takes the chain deletes every cube of it.
class CCube
{
public:
    CCube(const QString& fileName, int index);
    ~CCube();
    CCube(const CCube&) = delete;
    CCube& operator=(const CCube&) = delete;

    // The listed orbital number of this data set plus the file's offset; 0
    // without a file or a list.
    int MONumber() const;
    int Index() const { return index; }
    // The file's short kind name ("mo", "den", ...), for an orbital followed
    // by its number ("mo12"); empty without a file.
    QString ShortName() const;
    // The file's one-line description of this data set; empty without a file.
    QString Description() const;
    // Null when the cache gave no file.
    CCubeFile* CubeFile() const { return file; }

    // Deletes cube and every cube chained behind it.
    static void DeleteChain(CCube* cube);

    CCube* next = nullptr;
    // How many orbital lists hold this cube: each list that takes it raises
    // the count and lowers it when it lets go; 0 after construction.
    int flag = 0;
    // One more holder; the last holder's release deletes the cube.
    static void AddReference(CCube* cube);
    static void ReleaseReference(CCube* cube);

private:
    CCubeFile* file = nullptr;
    int index = 0;
};

#endif
