// Built into the program, so this plugin is there wherever the program runs.
#define QT_STATICPLUGIN

#include "dialogs/images/jp2imagehandler.h"

#include <QImageIOPlugin>

// Offers the JPEG 2000 handler to the toolkit's image input and output under
// "jp2" and "j2k"; registered by RegisterJpeg2000ImageHandler.
class CJp2ImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "jp2imageplugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        const QByteArray lower = format.toLower();
        if (lower == "jp2" || lower == "j2k")
            return CanRead | CanWrite;
        if (!format.isEmpty())
            return {};
        return CJp2ImageHandler::CanRead(device) ? CanRead : Capabilities();
    }

    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        const QByteArray lower = format.toLower();
        auto* handler = new CJp2ImageHandler(lower == "j2k");
        handler->setDevice(device);
        handler->setFormat(lower.isEmpty() ? QByteArrayLiteral("jp2") : lower);
        return handler;
    }
};

#include "jp2imageplugin.moc"
