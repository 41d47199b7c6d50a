#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <optional>

class AlertView;
class QObject;

// The store of the signed-in user, the push-link settings and the lookup lists,
// with the small services many screens share. All operations run on the main thread
// (reading the user record is also safe from the thread that builds a request).
class LKUtileClass
{
public:
    // User record ("userInfomation"); its "password" lives in the credential store.
    static void saveUserInformationWithUserDic(const QJsonObject &record);  // empty record: removes
    static std::optional<QJsonObject> UserInformation();
    static bool userInformationExits();
    // The signed-in pupil's id (the record's "id" as text): empty when nobody is
    // signed in as userInformationExits() counts it, or the record has no id. The
    // one rule of every "is this mine" check.
    static QString signedInUserId();
    static void clearLogin();
    // Reads the stored pupil's password from the credential store into what the
    // store keeps for the run. The one read that may wait for the platform's
    // keyring (a locked one asks the person for its password): the application
    // calls it before its window shows; every later read answers at once.
    static void loadStoredCredentials();

    // Push-link settings ("socket"); its "key" lives in the credential store.
    static void saveSocketWithDic(const QJsonObject &settings);

    // Start-up answer of "app_init".
    static void saveAppInitWithInitDic(const QJsonObject &answer);
    static const QStringList &lookupListKeys();  // the thirteen start-up list keys, in storing order

    // Lookup lists: the stored array, or nothing.
    static std::optional<QJsonArray> picDic();
    static std::optional<QJsonArray> newsDic();
    static std::optional<QJsonArray> gradeDic();
    static std::optional<QJsonArray> subjectDic();
    static std::optional<QJsonArray> videoDic();
    static std::optional<QJsonArray> pressDic();
    static std::optional<QJsonArray> article_grade_class();
    static std::optional<QJsonArray> article_version_class();
    static std::optional<QJsonArray> article_volume_class();
    static std::optional<QJsonArray> articleTopics();
    static std::optional<QJsonArray> articleTypes();

    // Lookups by id: the entry's "name"; "" (start-up lists) or nothing (composition lists) when absent.
    static QString gradeWithId(const QString &id);
    static QString subjectWithId(const QString &id);
    static QString picWithId(const QString &id);
    static QString pressWithId(const QString &id);
    static QString article_gradeWithId(const QString &id);
    static QString article_versionWithId(const QString &id);
    static QString article_volumeWithId(const QString &id);
    static std::optional<QString> topicWithTopicId(const QString &id);
    static std::optional<QString> typeWithTypeId(const QString &id);

    // Read message-centre entries ("messageids").
    static void readMessageWithMessageid(const QJsonValue &messageId);
    static std::optional<QJsonArray> messageids();

    // Banner gate: whether a push event of this kind passes the three switches,
    // and the operation that hands a passing event to the banner.
    static bool topNotiGateAllows(int action);
    static void showTopNotiViewWithMessage(const QJsonObject &event);
    // The banner that shows passing events (installed by the push link's banner).
    static void setTopNotiPresenter(std::function<void(const QJsonObject &)> presenter);

    // Texts.
    static QString formateString(const QJsonValue &seconds);              // relative time
    static std::optional<QString> formateKMGwithByte(const QJsonValue &bytes);  // size text
    static QString decodeFromPercentEscapeString(const QString &text);

    // Alerts and sheets (shared instances, made once).
    static void defaultAlertViewWithMessage(const QString &message, const std::function<void(AlertView *)> &callback);
    static void defaultNobuttonAlertWithMessage(const QString &text);
    static void chooseImageActionSheetWithCallback(const std::function<void(AlertView *)> &callback);

    // Sign-in gate and the screen in front.
    static void showLoginView();
    static QObject *getCurrentVC();
    static QObject *parentController();

    // Share sheet of the base screens' "分享" button.
    static void shareApp();

    // Fixed remote pictures of the home tab's banner (a setting).
    static QStringList csScrollImages();
};
