#ifndef VELORIX_IO_CUBES_CUBEFILEFACTORY_H
#define VELORIX_IO_CUBES_CUBEFILEFACTORY_H

#include <QObject>
#include <QString>

#include <mutex>
#include <vector>

class CCubeFile;

// The process-wide cache of opened cube files: every user of a cube file
// (its connection, the cube objects, the surfaces and contours built from
// them) shares one CCubeFile, counted per user, so that the header is read
// once, one conversion fills one grid cache, and the temporary and cache files
// go with the last user. Made by the first Get as a child of the application
// object; owns every cube file it lists.
class CCubeFileFactory : public QObject
{
public:
    // The shared cube file of path (letter case counts), one more user of it;
    // null for an empty path. Returned also when its header could not be read:
    // the caller looks at its error text.
    static CCubeFile* Get(const QString& path);
    // One user fewer; the file goes with its last user. Null, or a file the
    // cache does not hold, changes nothing.
    static void Release(CCubeFile* cubeFile);
    // The number of users of a listed cube file, 0 for any other.
    static int UseCount(const CCubeFile* cubeFile);
    // Whether a listed cube file other than except reads the file at path
    // (any spelling of its name).
    static bool IsReadElsewhere(const QString& path, const CCubeFile* except);
    // The one instance, null before the first Get.
    static CCubeFileFactory* Instance();

    ~CCubeFileFactory() override;

private:
    struct Entry
    {
        CCubeFile* cubeFile;
        int useCount;
    };

    explicit CCubeFileFactory(QObject* parent);

    std::vector<Entry> entries;
    int entryCount = 0;
    std::mutex lock;
};

#endif
