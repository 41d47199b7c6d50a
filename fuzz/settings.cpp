// Settings JSON: the input is the configuration file of a run, loaded and then read
// by everything that reads settings — the launch's kit set-up, the share sheet and
// the social sign-in of the local kits, the request envelope, the book storage's
// password, salt and unpack ceiling, the home banner's pictures.
#include "FuzzSupport.h"

#include "AppDelegate.h"
#include "BookStorage.h"
#include "Kits.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "LocalKits.h"
#include "Log.h"
#include "Platform.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QFile>

namespace {
QString configPath;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Core);
    configPath = Fuzz::workFolder() + QStringLiteral("/settings.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(configPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            Fuzz::fail("write the settings");
    }
    Settings &settings = Settings::instance();
    QString error;
    if (settings.loadFile(configPath, &error)) {
        for (const char *key : {"serverUrl", "appKey", "packagePassword", "fileNameSalt", "downloadPageUrl",
                                "storeLookupUrl", "vendorIdentifier", "storePageUrl", "shareAppKey", "wechatAppId",
                                "wechatSecret", "qqAppId", "qqAppKey", "weiboAppKey", "weiboSecret",
                                "weiboRedirectUrl"})
            settings.text(QLatin1String(key));
        settings.textList(QStringLiteral("shareClientsInstalled"));
        settings.integer(QStringLiteral("bookUnpackLimitMB"));
        FUZZ_CHECK(BookStorage::unpackLimitBytes() > 0, QString::number(BookStorage::unpackLimitBytes()));
        BookStorage::mediaFileName(QStringLiteral("1"), BookStorage::fileNameSalt(), QStringLiteral("1"));
        BookStorage::packagePassword();
        LKUtileClass::csScrollImages();
        LKKDLAPI::envelope(LKKDLAPI::Call{QStringLiteral("app_init"), LKKDLAPI::Manager::Json,
                                          LKKDLAPI::Binding::None, {}, {}, {}});

        // The launch sets the kits up from the settings, then the share sheet and
        // the social sign-in read theirs.
        auto share = std::make_shared<LocalShareKit>();
        auto social = std::make_shared<LocalSocialSignInKit>();
        Platform::setShareKit(share);
        Platform::setSocialSignIn(social);
        {
            AppDelegate app;
            app.application_didFinishLaunchingWithOptions({});
            FUZZ_CHECK(app.hasLaunched(), QStringLiteral("the launch did not finish"));
            LKUtileClass::shareApp();
            for (const char *platform : {"qq", "wxsession", "sina", "other"})
                social->signIn(QLatin1String(platform), nullptr, [](int) {});
            QCoreApplication::sendPostedEvents();
            for (const char *platform : {"qq", "wxsession", "sina"})
                social->account(QLatin1String(platform));
            app.application_openURL(QUrl(settings.text(QStringLiteral("wechatAppId")) + QStringLiteral("://x")));
        }
        Platform::setShareKit(Fuzz::environment().share);
        Platform::setSocialSignIn({});
    }
    // The secrets the log learnt from this input's settings do not pile up.
    for (const char *key : {"appKey", "packagePassword", "fileNameSalt", "shareAppKey", "wechatSecret", "qqAppKey",
                            "weiboSecret"})
        Log::removeSecret(settings.text(QLatin1String(key)));
    settings.setValues(TestEnvironment::testSettings());
    Fuzz::settle();
    return 0;
}
