// The store's version record: the input is the text the store lookup answers with,
// taken through the launch's version check (the version found in it, compared part
// by part with the application's, the update alert) and the comparison both ways.
#include "FuzzSupport.h"

#include "AppDelegate.h"
#include "Kits.h"
#include "Platform.h"
#include "Settings.h"

namespace {
class AnswerSource : public StoreVersionSource
{
public:
    std::optional<QString> text;
    void read(const QUrl &, int, std::function<void(std::optional<QString>)> done) override { done(text); }
};
std::shared_ptr<AnswerSource> source;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Core);
    source = std::make_shared<AnswerSource>();
    Platform::setStoreVersion(source);
    Settings::instance().set(QStringLiteral("storeLookupUrl"), QStringLiteral("http://127.0.0.1:9/store/lookup"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> version = AppDelegate::storeVersionIn(text);
    const QString local = AppDelegate::bundleShortVersionString();
    if (version) {
        const bool newer = AppDelegate::isNewerVersion(*version, local);
        const bool older = AppDelegate::isNewerVersion(local, *version);
        FUZZ_CHECK(!(newer && older), *version);
        FUZZ_CHECK(!AppDelegate::isNewerVersion(*version, *version), *version);
    }
    source->text = text;
    {
        AppDelegate app;
        app.application_didFinishLaunchingWithOptions({});
        FUZZ_CHECK(app.hasLaunched(), QStringLiteral("the launch did not finish"));
        const bool alert = app.updateAlert() != nullptr;
        FUZZ_CHECK(alert == (version && AppDelegate::isNewerVersion(*version, local)), text);
        if (alert)
            app.alertView_didDismissWithButtonIndex(app.updateAlert(), 0);
    }
    Fuzz::settle();
    return 0;
}
