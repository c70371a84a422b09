/*
 * Keeps a list of cube files, each with a count of its users: a request finds the path in the list
 * and raises the count, or makes a new file, and the release that brings a count to zero erases
 * and deletes the file. One lock guards the list, a second one only the making of the instance.
 * Only Get makes that instance; without one, Release and the queries act as on an empty list.
 * EndCubeFileRead finishes a read by gathering the errors, deleting the stream and giving up the
 * file.
 */
#include "io/cubes/cubefilefactory.h"

#include "io/cubes/cubefile.h"
#include "utils/text/fileutil.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <new>

namespace {

std::atomic<CCubeFileFactory*> TheFactory { nullptr };
// Guards the making of the one instance.
std::mutex CreationLock;

} // namespace

CCubeFileFactory::CCubeFileFactory(QObject* parent)
    : QObject(parent)
{
}

// Deletes the listed files whatever their counts, so every user must be done with its pointer
// before this runs.
CCubeFileFactory::~CCubeFileFactory()
{
    std::lock_guard<std::mutex> locker(lock);
    for (Entry& entry : entries)
        delete entry.cubeFile;
    entries.clear();
    entryCount = 0;
    CCubeFileFactory* self = this;
    TheFactory.compare_exchange_strong(self, nullptr);
}

CCubeFileFactory* CCubeFileFactory::Instance()
{
    return TheFactory.load();
}

CCubeFile* CCubeFileFactory::Get(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    CCubeFileFactory* factory = TheFactory.load();
    if (!factory) {
        std::lock_guard<std::mutex> creation(CreationLock);
        // Loaded again under the lock: another thread may have made the instance since the first
        // load, and a second one would split the counts.
        factory = TheFactory.load();
        if (!factory) {
            factory = new CCubeFileFactory(QCoreApplication::instance());
            TheFactory.store(factory);
        }
    }
    std::lock_guard<std::mutex> locker(factory->lock);
    for (Entry& entry : factory->entries) {
        // An exact match of names, unlike the SameFile test in IsReadElsewhere: two spellings of
        // one path get two objects.
        if (entry.cubeFile->FileName() == path) {
            ++entry.useCount;
            return entry.cubeFile;
        }
    }
    CCubeFile* cubeFile = new (std::nothrow) CCubeFile(path, true);
    if (!cubeFile) {
        qWarning("CCubeFileFactory::Get - failed to allocate the cube file %s", qUtf8Printable(path));
        return nullptr;
    }
    factory->entries.push_back(Entry { cubeFile, 1 });
    factory->entryCount = int(factory->entries.size());
    return cubeFile;
}

void CCubeFileFactory::Release(CCubeFile* cubeFile)
{
    CCubeFileFactory* factory = TheFactory.load();
    if (!cubeFile || !factory)
        return;
    std::lock_guard<std::mutex> locker(factory->lock);
    // Found by the object itself: a renamed file may now carry the name of
    // another listed file, and releasing that one instead would free a file
    // still in use.
    const auto found = std::find_if(factory->entries.begin(), factory->entries.end(),
                                    [cubeFile](const Entry& entry) { return entry.cubeFile == cubeFile; });
    if (found == factory->entries.end() || --found->useCount > 0)
        return;
    CCubeFile* gone = found->cubeFile;
    factory->entries.erase(found);
    factory->entryCount = int(factory->entries.size());
    // Still under the factory's lock, which is not recursive: the cube file's destructor must not
    // call back into the factory.
    delete gone;
}

int CCubeFileFactory::UseCount(const CCubeFile* cubeFile)
{
    CCubeFileFactory* factory = TheFactory.load();
    if (!cubeFile || !factory)
        return 0;
    std::lock_guard<std::mutex> locker(factory->lock);
    for (const Entry& entry : factory->entries) {
        if (entry.cubeFile == cubeFile)
            return entry.useCount;
    }
    return 0;
}

bool CCubeFileFactory::IsReadElsewhere(const QString& path, const CCubeFile* except)
{
    CCubeFileFactory* factory = TheFactory.load();
    if (!factory)
        return false;
    std::lock_guard<std::mutex> locker(factory->lock);
    return std::any_of(factory->entries.begin(), factory->entries.end(), [&path, except](const Entry& entry) {
        return entry.cubeFile != except && SameFile(entry.cubeFile->FileName(), path);
    });
}

QString EndCubeFileRead(CCubeFile* file, CCubeFile::DataStream* stream, const char* failure, bool cancelled)
{
    QString report;
    if (failure && !cancelled)
        report = QString::fromLatin1(failure);
    if (file) {
        if (!cancelled)
            report += file->ErrorText();
        // The stream points back to its file, and Release may delete that file, so the stream goes
        // first.
        file->DeleteDataStream(stream);
        CCubeFileFactory::Release(file);
    }
    return report;
}
