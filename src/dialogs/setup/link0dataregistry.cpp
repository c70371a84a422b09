// The Link 0 data in the settings store, as deltas from the new-job
// defaults.

#include "dialogs/setup/link0data.h"

#include "main/app/appregistry.h"

namespace {

// Built once, on first use, and shared by saving and loading, so that both measure their values
// against the same defaults.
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

bool CLink0Data::SaveRegData() const
{
    CAppRegistry* store = GlobalAppRegistry();
    const CLink0Data& d = DefaultLink0Data();
    // Every value is written even after a failed one; each failure is named.
    bool written = true;
    // Can only turn the result from true to false, so a later success does not hide an earlier
    // failure.
    const auto check = [&written](bool ok, const char* key) {
        if (!ok) {
            qWarning("CLink0Data::SaveRegData - \"%s\" could not be stored", key);
            written = false;
        }
    };
    // The key is passed on twice, to the store and to the check, so the warning names exactly the
    // key that was tried.
    const auto text = [&](const char* key, const QString& value, const QString& defaultValue) {
        check(store->WriteString(QLatin1String(key), value, defaultValue), key);
    };
    const auto number = [&](const char* key, int value, int defaultValue) {
        check(store->WriteInt(QLatin1String(key), value, defaultValue), key);
    };
    // Saves the text as it stands and does not rebuild it from the options; a caller who changed
    // options has to run UpdateLink0String first. The keys must stay spelled as in LoadRegData, or
    // a saved value is not found again. The parent file and its base name belong to the job and
    // are not saved.
    text("Link0 String", link0Text, d.link0Text);
    number("Memory Limit Options", memoryOption, d.memoryOption);
    text("Memory Limit", memoryLimit, d.memoryLimit);
    number("Checkpoint File Options", checkpointOption, d.checkpointOption);
    text("Checkpoint File Name", checkpointName, d.checkpointName);
    number("Read-Write File Options", rwfOption, d.rwfOption);
    text("Read-Write File Name", rwfName, d.rwfName);
    number("LindaWorker Options", lindaOption, d.lindaOption);
    text("LindaWorker String", lindaWorkers, d.lindaWorkers);
    number("Number of Shared Processors Options", sharedProcOption, d.sharedProcOption);
    number("Number of Shared Processors", sharedProcCount, d.sharedProcCount);
    check(store->WriteBool(QStringLiteral("Write Full Path for Checkpoint File"), writeFullPath, d.writeFullPath),
          "Write Full Path for Checkpoint File");
    return written;
}

// Reads straight into the members, without the setters, so options and names come back as the
// pairs that were saved and are not derived anew from the parent's name. The parent file and base
// name stay untouched. The texts are read with the new-job defaults, the numbers and the flag
// without any.
void CLink0Data::LoadRegData()
{
    CAppRegistry* store = GlobalAppRegistry();
    const CLink0Data& d = DefaultLink0Data();
    store->ReadString(QStringLiteral("Link0 String"), link0Text, d.link0Text);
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
    // The member already has this value; the call is there to pass it on to the shared default, so
    // that a later Clear on any object keeps the loaded choice.
    SetWriteFullPath(writeFullPath);
}
