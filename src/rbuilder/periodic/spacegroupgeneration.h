#ifndef VELORIX_RBUILDER_PERIODIC_SPACEGROUPGENERATION_H
#define VELORIX_RBUILDER_PERIODIC_SPACEGROUPGENERATION_H

// Changes whenever a record of the group database is loaded or the database
// is freed (spacegroupdatabase.cpp): results kept about the records tell by
// it that they are out of date.
int SpaceGroupDatabaseGeneration();

#endif
