#include "LKUtileClass.h"

#include "Clock.h"
#include "CredentialStore.h"
#include "JsonValue.h"
#include "Log.h"
#include "Platform.h"
#include "Settings.h"
#include "Ui.h"
#include "UserDefaults.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMutex>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString kUserKey = QStringLiteral("userInfomation");
const QString kSocketKey = QStringLiteral("socket");
const QString kMessageIdsKey = QStringLiteral("messageids");
const QString kPassword = QStringLiteral("password");
const QString kKey = QStringLiteral("key");
// Credential-store accounts of the two secrets.
const QString kPasswordAccount = QStringLiteral("userInfomation.password");
const QString kSocketKeyAccount = QStringLiteral("socket.key");

UserDefaults &defaults() { return Platform::userDefaults(); }

// A secret member is kept as compact JSON so that it comes back with its JSON type.
void storeSecret(const QString &account, const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull()) {
        Platform::credentials().remove(account);
        return;
    }
    Log::addSecret(JsonValue::textForm(value));
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    Platform::credentials().write(account, QString::fromUtf8(text));
}

QJsonValue readSecret(const QString &account)
{
    const std::optional<QString> text = Platform::credentials().read(account);
    if (!text)
        return QJsonValue(QJsonValue::Undefined);
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isArray() || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue v = doc.array().at(0);
    Log::addSecret(JsonValue::textForm(v));
    return v;
}

std::optional<QJsonArray> storedArray(const QString &key)
{
    const QJsonValue v = defaults().value(key);
    if (!v.isArray())
        return std::nullopt;
    return v.toArray();
}

// The "name" of the first entry whose id has the given text form.
std::optional<QJsonValue> nameInList(const QString &key, const QString &id)
{
    const std::optional<QJsonArray> list = storedArray(key);
    if (!list)
        return std::nullopt;
    for (const QJsonValue &entry : *list) {
        const QJsonObject o = entry.toObject();
        const QJsonValue entryId = o.value(QStringLiteral("id"));
        if ((entryId.isString() || entryId.isDouble()) && JsonValue::textForm(entryId) == id)
            return o.value(QStringLiteral("name"));
    }
    return std::nullopt;
}

QString startupLookup(const QString &key, const QString &id)
{
    const std::optional<QJsonValue> name = nameInList(key, id);
    return name ? JsonValue::textForm(*name) : QString();
}

std::optional<QString> compositionLookup(const QString &key, const QString &id)
{
    const std::optional<QJsonValue> name = nameInList(key, id);
    if (!name || name->isNull() || name->isUndefined())
        return std::nullopt;
    return JsonValue::textForm(*name);
}

// The moments a date label can show, from the first of 0001-01-01 to the last of
// 9999-12-31 in the device's zone, in milliseconds since 1970. Times outside them
// (before year 1, beyond year 9999, or beyond what a 64-bit count of milliseconds
// holds) are clamped to them before converting.
double clampedLabelMs(double t)
{
    const double ms = std::floor(t * 1000);
    // Two days inside the range hold in every zone, without asking the zone.
    constexpr double kLow = -62'135'596'800'000.0 + 2 * 86'400'000.0;   // 0001-01-03 00:00 UTC
    constexpr double kHigh = 253'402'300'800'000.0 - 2 * 86'400'000.0;  // 9999-12-30 00:00 UTC
    if (ms >= kLow && ms <= kHigh)
        return ms;
    if (std::isnan(ms))
        return 0;
    const double first = double(QDate(1, 1, 1).startOfDay(Qt::LocalTime).toMSecsSinceEpoch());
    const double last = double(QDate(9999, 12, 31).endOfDay(Qt::LocalTime).toMSecsSinceEpoch());
    return std::clamp(ms, first, last);
}

// "%f" without its point and decimals: the whole part as the platform writes it.
QString wholePart(double value)
{
    QString s = QString::asprintf("%f", value);
    s.chop(7);
    return s;
}

struct BannerState {
    QMutex mutex;
    std::function<void(const QJsonObject &)> presenter;
};
BannerState &banner()
{
    static BannerState b;
    return b;
}

// The shared interface objects, made once on first use and kept for the whole run.
AlertView *sharedAlert()
{
    static AlertView *alert = [] {
        auto *a = new AlertView(AlertView::Alert);
        a->setButtonTitles({QStringLiteral("确定")});
        return a;
    }();
    return alert;
}
AlertView *sharedNobuttonAlert()
{
    static AlertView *alert = [] {
        auto *a = new AlertView(AlertView::Alert);
        a->setProperty("backgroundColor", QStringLiteral("#000000"));
        return a;
    }();
    return alert;
}
AlertView *sharedImageSheet()
{
    static AlertView *sheet = [] {
        auto *s = new AlertView(AlertView::ActionSheet);
        s->setCancelButtonTitle(QStringLiteral("取消"));
        s->setDestructiveButtonTitle(QStringLiteral("打开照相机"));
        s->setButtonTitles({QStringLiteral("从手机相册选择")});
        return s;
    }();
    return sheet;
}
}

// ---- user record and push-link settings ---------------------------------------

void LKUtileClass::saveUserInformationWithUserDic(const QJsonObject &record)
{
    if (record.isEmpty()) {
        defaults().remove(kUserKey);
        Platform::credentials().remove(kPasswordAccount);
        defaults().sync();
        return;
    }
    QJsonObject stored = record;
    storeSecret(kPasswordAccount, stored.take(kPassword));
    defaults().setValue(kUserKey, stored);
    defaults().sync();
}

std::optional<QJsonObject> LKUtileClass::UserInformation()
{
    const QJsonValue v = defaults().value(kUserKey);
    if (!v.isObject())
        return std::nullopt;
    QJsonObject record = v.toObject();
    const QJsonValue password = readSecret(kPasswordAccount);
    if (!password.isUndefined())
        record.insert(kPassword, password);
    return record;
}

bool LKUtileClass::userInformationExits()
{
    // A record whose password cannot be read (a run without a secret service
    // keeps it in memory only, so it is gone after a restart) would send every
    // user-bound request without one: that pupil counts as signed out. The
    // record stays, so its user name can be offered again.
    return defaults().value(kUserKey).isObject() && Platform::credentials().read(kPasswordAccount).has_value();
}

QString LKUtileClass::signedInUserId()
{
    if (!userInformationExits())
        return {};
    return JsonValue::textForm(defaults().value(kUserKey).toObject().value(QStringLiteral("id")));
}

void LKUtileClass::loadStoredCredentials()
{
    // Without a stored record nothing reads the password (userInformationExits
    // asks the user defaults first), and nothing reads the push-link key back.
    if (defaults().value(kUserKey).isObject())
        Platform::credentials().read(kPasswordAccount);
}

void LKUtileClass::clearLogin()
{
    defaults().remove(kUserKey);
    Platform::credentials().remove(kPasswordAccount);
    // The push-link key is a credential too and leaves with the user; the host and
    // port stay stored. The link names the pupil it greeted: it is cut, with
    // its pending reconnect and connect time-out, and forgets the key, until
    // the next sign-in hands it settings again.
    Platform::credentials().remove(kSocketKeyAccount);
    defaults().sync();
    Log::write(QStringLiteral("cleared"));
    Platform::pushLink().signOut();
}

void LKUtileClass::saveSocketWithDic(const QJsonObject &settings)
{
    QJsonObject stored = settings;
    const QJsonValue key = stored.take(kKey);
    storeSecret(kSocketKeyAccount, key);
    if (settings.isEmpty())
        defaults().remove(kSocketKey);
    else
        defaults().setValue(kSocketKey, stored);
    defaults().sync();

    PushLinkControl &link = Platform::pushLink();
    link.setHost(JsonValue::textForm(settings.value(QStringLiteral("host"))));
    link.setPort(quint16(JsonValue::integerValue(settings.value(QStringLiteral("port")))));
    link.setKey(JsonValue::textForm(key));
    link.cutOffSocket();
    link.socketConnectHost();
}

// ---- start-up answer and lookup lists -----------------------------------------

const QStringList &LKUtileClass::lookupListKeys()
{
    static const QStringList keys{
        QStringLiteral("book_grade"),          QStringLiteral("book_subject"),
        QStringLiteral("book_press"),          QStringLiteral("article_grade_class"),
        QStringLiteral("article_version_class"), QStringLiteral("article_volume_class"),
        QStringLiteral("msg_class"),           QStringLiteral("news_class"),
        QStringLiteral("pic_class"),           QStringLiteral("subject_class"),
        QStringLiteral("grade_class"),         QStringLiteral("video_class"),
        QStringLiteral("book_class"),
    };
    return keys;
}

void LKUtileClass::saveAppInitWithInitDic(const QJsonObject &answer)
{
    // A member of the wrong type counts as absent (a null "user" must not sign anybody out).
    if (answer.value(kSocketKey).isObject())
        saveSocketWithDic(answer.value(kSocketKey).toObject());
    if (answer.value(QStringLiteral("user")).isObject())
        saveUserInformationWithUserDic(answer.value(QStringLiteral("user")).toObject());
    for (const QString &key : lookupListKeys()) {
        const QJsonValue list = answer.value(key);
        if (list.isArray())
            defaults().setValue(key, list);
        else
            defaults().remove(key);
    }
    defaults().sync();
}

std::optional<QJsonArray> LKUtileClass::picDic() { return storedArray(QStringLiteral("pic_class")); }
std::optional<QJsonArray> LKUtileClass::newsDic() { return storedArray(QStringLiteral("news_class")); }
std::optional<QJsonArray> LKUtileClass::gradeDic() { return storedArray(QStringLiteral("grade_class")); }
std::optional<QJsonArray> LKUtileClass::subjectDic() { return storedArray(QStringLiteral("subject_class")); }
std::optional<QJsonArray> LKUtileClass::videoDic() { return storedArray(QStringLiteral("video_class")); }
std::optional<QJsonArray> LKUtileClass::pressDic() { return storedArray(QStringLiteral("book_press")); }
std::optional<QJsonArray> LKUtileClass::article_grade_class() { return storedArray(QStringLiteral("article_grade_class")); }
std::optional<QJsonArray> LKUtileClass::article_version_class()
{
    return storedArray(QStringLiteral("article_version_class"));
}
std::optional<QJsonArray> LKUtileClass::article_volume_class()
{
    return storedArray(QStringLiteral("article_volume_class"));
}
std::optional<QJsonArray> LKUtileClass::articleTopics() { return storedArray(QStringLiteral("article_topics")); }
std::optional<QJsonArray> LKUtileClass::articleTypes() { return storedArray(QStringLiteral("article_types")); }

QString LKUtileClass::gradeWithId(const QString &id) { return startupLookup(QStringLiteral("grade_class"), id); }
QString LKUtileClass::subjectWithId(const QString &id) { return startupLookup(QStringLiteral("subject_class"), id); }
QString LKUtileClass::picWithId(const QString &id) { return startupLookup(QStringLiteral("pic_class"), id); }
QString LKUtileClass::pressWithId(const QString &id) { return startupLookup(QStringLiteral("book_press"), id); }
QString LKUtileClass::article_gradeWithId(const QString &id)
{
    return startupLookup(QStringLiteral("article_grade_class"), id);
}
QString LKUtileClass::article_versionWithId(const QString &id)
{
    return startupLookup(QStringLiteral("article_version_class"), id);
}
QString LKUtileClass::article_volumeWithId(const QString &id)
{
    return startupLookup(QStringLiteral("article_volume_class"), id);
}
std::optional<QString> LKUtileClass::topicWithTopicId(const QString &id)
{
    return compositionLookup(QStringLiteral("article_topics"), id);
}
std::optional<QString> LKUtileClass::typeWithTypeId(const QString &id)
{
    return compositionLookup(QStringLiteral("article_types"), id);
}

// ---- read message ids -----------------------------------------------------------

void LKUtileClass::readMessageWithMessageid(const QJsonValue &messageId)
{
    // An entry without an id has nothing to remember.
    if (messageId.isUndefined() || messageId.isNull())
        return;
    QJsonArray ids = defaults().value(kMessageIdsKey).toArray();
    ids.append(messageId);
    defaults().setValue(kMessageIdsKey, ids);
}

std::optional<QJsonArray> LKUtileClass::messageids()
{
    const std::optional<QJsonArray> ids = storedArray(kMessageIdsKey);
    Log::write(ids ? QString::fromUtf8(QJsonDocument(*ids).toJson(QJsonDocument::Compact)) : QStringLiteral("(null)"));
    return ids;
}

// ---- banner gate ----------------------------------------------------------------

bool LKUtileClass::topNotiGateAllows(int action)
{
    UserDefaults &d = defaults();
    const bool reply = d.boolValue(QStringLiteral("replyswitch"));
    const bool chat = d.boolValue(QStringLiteral("chatswitch"));
    const bool sys = d.boolValue(QStringLiteral("sysswitch"));
    return (action != 5 || chat) && (reply || (action > 4 && action != 6)) && (sys || action < 7);
}

void LKUtileClass::showTopNotiViewWithMessage(const QJsonObject &event)
{
    const qint64 action = JsonValue::integerValue(event.value(QStringLiteral("action")));
    const int kind = int(std::clamp<qint64>(action, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (!topNotiGateAllows(kind))
        return;
    std::function<void(const QJsonObject &)> presenter;
    {
        QMutexLocker lock(&banner().mutex);
        presenter = banner().presenter;
    }
    if (presenter)
        presenter(event);
    else
        Log::write(QStringLiteral("banner: no presenter installed"));
}

void LKUtileClass::setTopNotiPresenter(std::function<void(const QJsonObject &)> presenter)
{
    QMutexLocker lock(&banner().mutex);
    banner().presenter = std::move(presenter);
}

// ---- texts ------------------------------------------------------------------------

QString LKUtileClass::formateString(const QJsonValue &seconds)
{
    const double t = JsonValue::doubleValue(seconds);
    const double d = Platform::clock().nowSeconds() - t;
    if (d / 2592000 >= 1) {
        // A list of answers holds many times of the same few days, and the
        // local-time conversion is costly: the last day's bounds and text are
        // kept (per thread, for one minute of the clock).
        struct Day {
            qint64 startMs = 0, endMs = 0, madeAtMs = 0;
            QString text;
        };
        thread_local Day last;
        const qint64 ms = qint64(clampedLabelMs(t));
        const qint64 nowMs = Platform::clock().nowMs();
        if (ms < last.startMs || ms >= last.endMs || nowMs < last.madeAtMs || nowMs - last.madeAtMs > 60000) {
            const QDateTime date = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
            const QDate day = date.date();
            last.startMs = day.startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
            last.endMs = day.addDays(1).startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
            last.madeAtMs = nowMs;
            last.text = date.toString(QStringLiteral("yyyy年MM月dd日"));
            if (ms < last.startMs || ms >= last.endMs)  // no usable bounds (a time zone's gap)
                last.endMs = last.startMs;
            return last.text;
        }
        return last.text;
    }
    if (d / 60 < 1)
        return QStringLiteral("刚刚");
    if (d / 3600 < 1)
        return wholePart(d / 60) + QStringLiteral("分钟前");
    if (d / 86400 < 1)
        return wholePart(d / 3600) + QStringLiteral("小时前");
    return wholePart(d / 86400) + QStringLiteral("天前");
}

std::optional<QString> LKUtileClass::formateKMGwithByte(const QJsonValue &bytes)
{
    float b = float(JsonValue::doubleValue(bytes));
    // A negative or unreadable size from the server reads as 0.
    if (!(b > 0.0f))
        b = 0.0f;
    const float k = b / 1024.0f;
    const float m = k / 1024.0f;
    if (m < 1.0f)
        return QString::asprintf("%.2lfKB", double(k));
    if (m / 1024.0f < 1.0f)
        return QString::asprintf("%.2lfMB", double(m));
    return std::nullopt;
}

QString LKUtileClass::decodeFromPercentEscapeString(const QString &text)
{
    QString plus = text;
    plus.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(plus.toUtf8());
}

// ---- alerts and sheets ----------------------------------------------------------

void LKUtileClass::defaultAlertViewWithMessage(const QString &message, const std::function<void(AlertView *)> &callback)
{
    AlertView *alert = sharedAlert();
    alert->setHandler({});
    alert->setMessage(message);
    if (callback)
        callback(alert);
}

void LKUtileClass::defaultNobuttonAlertWithMessage(const QString &text)
{
    static quint64 generation = 0;
    const quint64 mine = ++generation;
    AlertView *alert = sharedNobuttonAlert();
    alert->setTitle(text);
    alert->show();
    // After 2 s the alert fades to transparent over 2 s, then goes away. A newer
    // message restarts the sequence; the older one's steps then do nothing.
    constexpr int steps = 20;
    constexpr qint64 stepMs = 2000 / steps;
    for (int i = 1; i <= steps; ++i) {
        Platform::clock().schedule(2000 + i * stepMs, alert, [alert, mine, i]() {
            if (mine != generation)
                return;
            alert->setOpacity(1.0 - double(i) / steps);
            if (i == steps)
                alert->dismissWithClickedButtonIndex(0, true);
        });
    }
}

void LKUtileClass::chooseImageActionSheetWithCallback(const std::function<void(AlertView *)> &callback)
{
    AlertView *sheet = sharedImageSheet();
    sheet->setHandler({});
    sheet->setTitle(QString());
    if (callback)
        callback(sheet);
}

// ---- sign-in gate and screens ----------------------------------------------------

void LKUtileClass::showLoginView()
{
    Platform::screens().showLoginView();
}

QObject *LKUtileClass::getCurrentVC()
{
    ScreenHost &host = Platform::screens();
    Log::write(QStringLiteral("windowLevel==%1").arg(host.keyWindowLevel()));
    return host.currentViewController();
}

QObject *LKUtileClass::parentController()
{
    return Platform::screens().visibleViewController();
}

void LKUtileClass::shareApp()
{
    const QString title = QStringLiteral("Kwendalor");
    ShareKit &kit = Platform::shareKit();
    kit.setShareTitle(title);
    ShareRequest request;
    request.title = title;
    request.text = QStringLiteral("它是你学习上的助手，是陪伴你成长的伙伴，它叫Kwendalor!");
    request.imageName = QStringLiteral("图标定稿-01");
    request.targets = {QStringLiteral("qq"), QStringLiteral("qzone"), QStringLiteral("wxsession"),
                       QStringLiteral("wxtimeline"), QStringLiteral("sina")};
    const QString link = Settings::instance().text(QStringLiteral("downloadPageUrl"));
    for (const char *target : {"wxsession", "qzone", "wxtimeline"})
        request.links.insert(QLatin1String(target), link);
    kit.presentShareSheet(getCurrentVC(), request);
    Platform::analytics().event(QStringLiteral("event_fenxiang"));
}

QStringList LKUtileClass::csScrollImages()
{
    return Settings::instance().textList(QStringLiteral("csScrollImages"));
}
