#pragma once
#include <memory>

class AlertPresenter;
class AnalyticsKit;
class Clock;
class CredentialStore;
class HttpTransport;
class ImagePicker;
class PushKit;
class PushLinkControl;
class Reachability;
class ScreenHost;
class ShareKit;
class SocialSignInKit;
class StoreVersionSource;
class SystemApplication;
class UserDefaults;

// The platform services of this run. The application installs the production
// implementations at start-up; tests install fakes. A service that was never
// installed gets a default: the system clock, the Qt HTTP transport, the
// keychain, user defaults in the standard location, Qt's network information
// for reachability, logging stand-ins for the screens, alerts and kits, and no
// push link (the application installs the store's Singleton).
namespace Platform {
Clock &clock();
void setClock(std::shared_ptr<Clock> clock);

UserDefaults &userDefaults();
void setUserDefaults(std::shared_ptr<UserDefaults> defaults);

CredentialStore &credentials();
void setCredentials(std::shared_ptr<CredentialStore> store);

HttpTransport &http();
void setHttp(std::shared_ptr<HttpTransport> transport);

AlertPresenter &alerts();
void setAlerts(std::shared_ptr<AlertPresenter> presenter);

ShareKit &shareKit();
void setShareKit(std::shared_ptr<ShareKit> kit);

AnalyticsKit &analytics();
void setAnalytics(std::shared_ptr<AnalyticsKit> kit);

ScreenHost &screens();
void setScreens(std::shared_ptr<ScreenHost> host);

PushLinkControl &pushLink();
void setPushLink(std::shared_ptr<PushLinkControl> link);

PushKit &pushKit();
void setPushKit(std::shared_ptr<PushKit> kit);

SocialSignInKit &socialSignIn();
void setSocialSignIn(std::shared_ptr<SocialSignInKit> kit);

StoreVersionSource &storeVersion();
void setStoreVersion(std::shared_ptr<StoreVersionSource> source);

SystemApplication &application();
void setApplication(std::shared_ptr<SystemApplication> app);

Reachability &reachability();
void setReachability(std::shared_ptr<Reachability> reachability);

ImagePicker &imagePicker();
void setImagePicker(std::shared_ptr<ImagePicker> picker);

// Drops every installed service (tests call it between cases).
void reset();
}
