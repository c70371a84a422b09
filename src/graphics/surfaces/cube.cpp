/*
 * Gives access to one data set of a cube file held by the file factory. Each cube gets the file
 * for itself on construction and releases it on destruction, so the cubes of a chain can be
 * deleted in any order.
 */
#include "graphics/surfaces/cube.h"

#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"

CCube::CCube(const QString& fileName, int index) : file(CCubeFileFactory::Get(fileName)), index(index)
{
    if (!file || index != 0 || !file->HasMOList())
        return;
    const int count = int(file->OrbitalNumbers().size());
    CCube* last = this;
    // The chained cubes have an index above 0, so their constructors return early and do not start
    // chains of their own.
    for (int i = 1; i < count; ++i) {
        last->next = new CCube(file->FileName(), i);
        last = last->next;
    }
}

CCube::~CCube()
{
    CCubeFileFactory::Release(file);
}

int CCube::MONumber() const
{
    return file ? file->MONumber(index) : 0;
}

QString CCube::ShortName() const
{
    if (!file)
        return QString();
    const QString name = file->KindName();
    return file->Kind() == 0 ? name + QString::number(MONumber()) : name;
}

QString CCube::Description() const
{
    return file ? file->Description(MONumber()) : QString();
}

void CCube::DeleteChain(CCube* cube)
{
    while (cube) {
        CCube* following = cube->next;
        delete cube;
        cube = following;
    }
}
