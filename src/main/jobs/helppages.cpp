#include "main/jobs/helppages.h"

#include "main/app/gapp.h"
#include "utils/text/fileutil.h"

#include <QStringList>

namespace {

// Placeholders of our own under a reserved domain until the makers' addresses
// are configured.
const char* const EngineHelpAddresses[] = {
    "https://help.example.com/korvane/manual/index.html",
    "https://help.example.com/korvane/manual/",
    "https://www.example.com/korvane/manual/",
    "https://www.example.com/",
};
const char* const OrlexManualAddresses[] = {
    "https://help.example.com/orlex/manual/",
    "https://www.example.com/",
};

// An existing local page as it goes onto a command line; empty otherwise. A
// local page is taken as it is: the address check refuses plain paths.
QString ExistingPage(const QString& path)
{
    const QString prepared = WIN32::GetShortPathName(path, false, false);
    return FileExists(prepared) ? prepared : QString();
}

template <std::size_t N>
QString FirstValidAddress(const char* const (&addresses)[N])
{
    for (const char* address : addresses)
        if (IsValidUrl(QLatin1String(address)))
            return QLatin1String(address);
    return QString();
}

} // namespace

QString EngineHelpPage()
{
    const QString directory = GApp::DuvarExeDir();
    QString page;
    for (const char* name :
         {"kv4help.htm", "kv4help.html", "kv3help.htm", "kv3help.html", "index.htm", "index.html"}) {
        page = directory + QStringLiteral("/help/") + QLatin1String(name);
        if (FileExists(page))
            break;
    }
    const QString local = ExistingPage(page);
    return local.isEmpty() ? FirstValidAddress(EngineHelpAddresses) : local;
}

QString OrlexManualPage()
{
    const QString local = ExistingPage(GApp::OrlexExeDir() + QStringLiteral("/orlexmanual/index.html"));
    return local.isEmpty() ? FirstValidAddress(OrlexManualAddresses) : local;
}
