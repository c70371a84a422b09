// The Link 0 data in the settings store, as deltas from the new-job
// defaults.

#include "dialogs/link0data.h"

#include "main/appregistry.h"

namespace {

// Built on the first call and kept for the rest of the run, so saving and loading measure against
// one and the same set of values.
const CLink0Data& DefaultLink0Data()
{
    static const CLink0Data defaults = [] {
        CLink0Data data;
        data.SetNewJobDefaults();
        return data;
    }();
    return defaults;
}

} // namespace

void CLink0Data::SaveRegData() const
{
    CAppRegistry* store = GlobalAppRegistry();
    const CLink0Data& d = DefaultLink0Data();
    // Each write passes the current value and its new-job default side by side, which gives the
    // store what it needs to tell a changed setting from an untouched one. The key texts must stay
    // identical to those in LoadRegData, or a saved setting is no longer found.
    store->WriteString(QStringLiteral("Link0 String"), link0Text, d.link0Text);
    store->WriteInt(QStringLiteral("Memory Limit Options"), memoryOption, d.memoryOption);
    store->WriteString(QStringLiteral("Memory Limit"), memoryLimit, d.memoryLimit);
    store->WriteInt(QStringLiteral("Checkpoint File Options"), checkpointOption, d.checkpointOption);
    store->WriteString(QStringLiteral("Checkpoint File Name"), checkpointName, d.checkpointName);
    store->WriteInt(QStringLiteral("Read-Write File Options"), rwfOption, d.rwfOption);
    store->WriteString(QStringLiteral("Read-Write File Name"), rwfName, d.rwfName);
    store->WriteInt(QStringLiteral("LindaWorker Options"), lindaOption, d.lindaOption);
    store->WriteString(QStringLiteral("LindaWorker String"), lindaWorkers, d.lindaWorkers);
    store->WriteInt(QStringLiteral("Number of Shared Processors Options"), sharedProcOption, d.sharedProcOption);
    store->WriteInt(QStringLiteral("Number of Shared Processors"), sharedProcCount, d.sharedProcCount);
    store->WriteBool(QStringLiteral("Write Full Path for Checkpoint File"), writeFullPath, d.writeFullPath);
}

void CLink0Data::LoadRegData()
{
    CAppRegistry* store = GlobalAppRegistry();
    const CLink0Data& d = DefaultLink0Data();
    store->ReadString(QStringLiteral("Link0 String"), link0Text, d.link0Text);
    // Integer and boolean reads take the member's address, and null where the string reads take a
    // default, so no value from d reaches these members here.
    store->ReadInt(QStringLiteral("Memory Limit Options"), &memoryOption, nullptr);
    store->ReadString(QStringLiteral("Memory Limit"), memoryLimit, d.memoryLimit);
    store->ReadInt(QStringLiteral("Checkpoint File Options"), &checkpointOption, nullptr);
    store->ReadString(QStringLiteral("Checkpoint File Name"), checkpointName, d.checkpointName);
    store->ReadInt(QStringLiteral("Read-Write File Options"), &rwfOption, nullptr);
    store->ReadString(QStringLiteral("Read-Write File Name"), rwfName, d.rwfName);
    store->ReadInt(QStringLiteral("LindaWorker Options"), &lindaOption, nullptr);
    store->ReadString(QStringLiteral("LindaWorker String"), lindaWorkers, d.lindaWorkers);
    store->ReadInt(QStringLiteral("Number of Shared Processors Options"), &sharedProcOption, nullptr);
    store->ReadInt(QStringLiteral("Number of Shared Processors"), &sharedProcCount, nullptr);
    store->ReadBool(QStringLiteral("Write Full Path for Checkpoint File"), &writeFullPath, nullptr);
    // The member already holds the flag that was read; passing it through the setter comes last,
    // so the setter runs with the file names and options loaded.
    SetWriteFullPath(writeFullPath);
}
