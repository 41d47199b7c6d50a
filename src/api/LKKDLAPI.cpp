#include "LKKDLAPI.h"

#include "Dispatch.h"
#include "Hash.h"
#include "HttpTransport.h"
#include "JsonValue.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "Platform.h"
#include "Settings.h"
#include "UserDefaults.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>
#include <QUuid>

#include <cstring>

namespace {
// User-defaults key of the random identifier that stands in for the vendor id.
const QString kVendorIdKey = QStringLiteral("LKDeviceVendorIdentifier");

// Unicode general categories Cc and Cf.
inline bool isControl(char32_t cp)
{
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
        return true;
    if (cp < 0xAD)
        return false;
    const QChar::Category c = QChar::category(cp);
    return c == QChar::Other_Format || c == QChar::Other_Control;
}

// Splits "type/subtype; charset=x" into the lower-case media type and charset.
void splitContentType(const QByteArray &contentType, QByteArray *mime, QByteArray *charset)
{
    const QList<QByteArray> parts = contentType.split(';');
    *mime = parts.value(0).trimmed().toLower();
    charset->clear();
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts.at(i).trimmed();
        const int eq = p.indexOf('=');
        if (eq > 0 && p.left(eq).trimmed().toLower() == "charset") {
            QByteArray v = p.mid(eq + 1).trimmed();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            *charset = v.toLower();
        }
    }
}

// Offset of the first raw control character (below U+0020) inside a JSON string, or -1.
// Strict JSON forbids them; the platform parser would let them pass.
qsizetype rawControlInString(const QByteArray &json)
{
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(json.at(i));
        if (!inString) {
            inString = b == '"';
        } else if (b == '\\') {
            ++i;
        } else if (b == '"') {
            inString = false;
        } else if (b < 0x20) {
            return i;
        }
    }
    return -1;
}

LKKDLAPI::HttpManager::Outcome failure(const QString &description)
{
    LKKDLAPI::HttpManager::Outcome o;
    o.error = description;
    return o;
}

// A member of the stored user record, as stored, when there is one and it is not null.
void addFromRecord(QJsonObject &envelope, const std::optional<QJsonObject> &record, const char *member,
                   const char *as)
{
    if (!record)
        return;
    const QJsonValue v = record->value(QLatin1String(member));
    if (!v.isNull() && !v.isUndefined())
        envelope.insert(QLatin1String(as), v);
}
}

// ---- the managers -----------------------------------------------------------

bool LKKDLAPI::HttpManager::acceptableContentType(const QByteArray &contentType)
{
    QByteArray mime, charset;
    splitContentType(contentType, &mime, &charset);
    return mime == "application/json" || mime == "text/json" || mime == "text/javascript" || mime == "text/html";
}

LKKDLAPI::HttpManager::Outcome LKKDLAPI::HttpManager::readText(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray mime, charset;
    splitContentType(contentType, &mime, &charset);
    QByteArray cleaned;
    std::optional<QStringConverter::Encoding> encoding;
    if (!charset.isEmpty())
        encoding = QStringConverter::encodingForName(charset.constData());
    if (!encoding || *encoding == QStringConverter::Utf8) {
        // UTF-8, named or by default (also for a character set the platform does not know).
        cleaned = removeUnescapedCharacterUtf8(body);
    } else {
        QStringDecoder decoder(*encoding);
        const QString text = decoder.decode(body);
        cleaned = removeUnescapedCharacter(text).toUtf8();
    }
    Outcome o;
    o.ok = true;
    const QJsonDocument doc = QJsonDocument::fromJson(cleaned);
    if (doc.isObject()) {
        o.answer = doc.object();
        o.hasAnswer = true;
    }
    return o;
}

LKKDLAPI::HttpManager::Outcome LKKDLAPI::HttpManager::read(const HttpResponse &response) const
{
    if (!response.transportOk)
        return failure(response.errorString.isEmpty() ? QStringLiteral("Could not connect to the server.")
                                                      : response.errorString);
    if (response.status < 200 || response.status > 299)
        return failure(QStringLiteral("Request failed: HTTP status %1").arg(response.status));
    if (m_kind == Manager::Text)
        return readText(response.body, response.contentType);

    // An empty body passes without a content type; otherwise the type must be one of ours.
    const bool empty = response.body.isEmpty() || response.body == " ";
    if (!acceptableContentType(response.contentType) && !(response.contentType.isEmpty() && response.body.isEmpty())) {
        QByteArray mime, charset;
        splitContentType(response.contentType, &mime, &charset);
        return failure(QStringLiteral("Request failed: unacceptable content-type: %1")
                           .arg(mime.isEmpty() ? QStringLiteral("(none)") : QString::fromLatin1(mime)));
    }
    Outcome o;
    o.ok = true;
    if (empty)
        return o;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(response.body, &error);
    if (error.error != QJsonParseError::NoError)
        return failure(QStringLiteral("JSON text did not parse: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject())
        return failure(QStringLiteral("JSON text is not an object"));
    if (const qsizetype at = rawControlInString(response.body); at >= 0)
        return failure(QStringLiteral("JSON text did not parse: unescaped control character at offset %1").arg(at));
    o.answer = doc.object();
    o.hasAnswer = true;
    return o;
}

void LKKDLAPI::HttpManager::post(const QUrl &url, const QJsonObject &body, Completion done) const
{
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const HttpManager *self = this;  // shared managers live for the whole run
    Platform::http().post(url, bytes, QByteArrayLiteral("application/json"),
                          [self, done = std::move(done)](const HttpResponse &response) {
                              Outcome outcome = self->read(response);
                              if (Dispatch::isMainThread())
                                  done(outcome);
                              else
                                  Dispatch::main([done, outcome]() { done(outcome); });
                          });
}

LKKDLAPI::HttpManager &LKKDLAPI::shareManager()
{
    static HttpManager manager(Manager::Json);
    return manager;
}

LKKDLAPI::HttpManager &LKKDLAPI::shareoperationManager()
{
    static HttpManager manager(Manager::Text);
    return manager;
}

LKKDLAPI::HttpManager &LKKDLAPI::managerFor(Manager kind)
{
    return kind == Manager::Text ? shareoperationManager() : shareManager();
}

// ---- envelope, post, success rule --------------------------------------------

QJsonObject LKKDLAPI::envelope(const Call &call)
{
    QJsonObject env;
    // The action's own members; a null is never sent.
    for (auto it = call.params.begin(); it != call.params.end(); ++it)
        if (!it.value().isNull() && !it.value().isUndefined())
            env.insert(it.key(), it.value());
    env.insert(QStringLiteral("action"), call.action);
    env.insert(QStringLiteral("appkey"), Settings::instance().appKey());

    switch (call.binding) {
    case Binding::None:
        break;
    case Binding::UserBound: {
        const auto record = LKUtileClass::UserInformation();
        addFromRecord(env, record, "id", "author");
        addFromRecord(env, record, "password", "password");
        break;
    }
    case Binding::SignedInAuthor:
    case Binding::SignedInAuthorAndPassword: {
        if (!LKUtileClass::userInformationExits())
            break;
        const auto record = LKUtileClass::UserInformation();
        addFromRecord(env, record, "id", "author");
        if (call.binding == Binding::SignedInAuthorAndPassword)
            addFromRecord(env, record, "password", "password");
        break;
    }
    }
    return env;
}

void LKKDLAPI::post(const Call &call, AnswerHandler onAnswer, ErrorHandler onError)
{
    const QJsonObject body = envelope(call);
    const QUrl url(Settings::instance().serverUrl());
    const QString successLine = call.successLine;
    const QString errorLine = call.errorLine;
    managerFor(call.manager)
        .post(url, body,
              [successLine, errorLine, onAnswer = std::move(onAnswer),
               onError = std::move(onError)](const HttpManager::Outcome &outcome) {
                  if (outcome.ok) {
                      if (!successLine.isEmpty())
                          Log::write(formatLine(successLine, describeAnswer(outcome.answer, outcome.hasAnswer)));
                      if (onAnswer)
                          onAnswer(outcome.answer, outcome.hasAnswer);
                  } else {
                      if (!errorLine.isEmpty())
                          Log::write(formatLine(errorLine, outcome.error));
                      if (onError)
                          onError(outcome.error);
                  }
              });
}

std::function<void(const QString &)> LKKDLAPI::failureHandler(FailureHook hook)
{
    return [hook = std::move(hook)](const QString &) {
        if (hook)
            hook();
    };
}

bool LKKDLAPI::isSuccess(const QJsonObject &answer)
{
    const QJsonValue state = answer.value(QStringLiteral("state"));
    if (state.isUndefined() || state.isNull())
        return false;
    return JsonValue::integerValue(state) == 1;
}

// ---- texts, digests, device id -----------------------------------------------

QString LKKDLAPI::removeUnescapedCharacter(const QString &text)
{
    const QChar *data = text.constData();
    const qsizetype n = text.size();
    // Position and length of the next control character at or after i (n when none).
    auto next = [&](qsizetype i, int *len) {
        for (; i < n; ++i) {
            const char16_t u = data[i].unicode();
            if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
                *len = 1;
                return i;
            }
            if (u < 0xAD)
                continue;
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(data[i + 1].unicode())) {
                if (isControl(QChar::surrogateToUcs4(u, data[i + 1].unicode()))) {
                    *len = 2;
                    return i;
                }
                ++i;
                continue;
            }
            if (isControl(u)) {
                *len = 1;
                return i;
            }
        }
        return n;
    };
    int len = 0;
    qsizetype hit = next(0, &len);
    if (hit == n)
        return text;
    QString out;
    out.reserve(n);
    qsizetype from = 0;
    while (hit < n) {
        out.append(data + from, hit - from);
        from = hit + len;
        hit = next(from, &len);
    }
    out.append(data + from, n - from);
    return out;
}

QByteArray LKKDLAPI::removeUnescapedCharacterUtf8(const QByteArray &utf8)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.constData());
    const qsizetype n = utf8.size();
    QByteArray out;
    char *dst = nullptr;
    qsizetype from = 0;  // start of the span not yet copied
    qsizetype i = 0;
    auto drop = [&](qsizetype at, qsizetype len) {
        if (!dst) {
            out.resize(n);
            dst = out.data();
        }
        std::memcpy(dst, p + from, size_t(at - from));
        dst += at - from;
        from = at + len;
    };
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                drop(i, 1);
            ++i;
            continue;
        }
        // A strictly valid multi-byte sequence, or the text goes the decoding way,
        // which replaces malformed bytes as the platform decoder does.
        char32_t cp;
        int len;
        auto cont = [&](qsizetype k) { return k < n && (p[k] & 0xC0) == 0x80; };
        if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
            cp = (char32_t(b & 0x1F) << 6) | (p[i + 1] & 0x3F);
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)
                   && !(b == 0xE0 && p[i + 1] < 0xA0) && !(b == 0xED && p[i + 1] > 0x9F)) {
            cp = (char32_t(b & 0x0F) << 12) | (char32_t(p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)
                   && !(b == 0xF0 && p[i + 1] < 0x90) && !(b == 0xF4 && p[i + 1] > 0x8F)) {
            cp = (char32_t(b & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12) | (char32_t(p[i + 2] & 0x3F) << 6)
                | (p[i + 3] & 0x3F);
            len = 4;
        } else {
            return removeUnescapedCharacter(QString::fromUtf8(utf8)).toUtf8();
        }
        if (isControl(cp))
            drop(i, len);
        i += len;
    }
    if (!dst)
        return utf8;
    std::memcpy(dst, p + from, size_t(n - from));
    dst += n - from;
    out.truncate(dst - out.constData());
    return out;
}

QString LKKDLAPI::uuid()
{
    static const QString id = [] {
        QString vendor = Settings::instance().text(QStringLiteral("vendorIdentifier"));
        if (vendor.isEmpty()) {
            UserDefaults &defaults = Platform::userDefaults();
            vendor = defaults.value(kVendorIdKey).toString();
            if (vendor.isEmpty()) {
                vendor = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
                defaults.setValue(kVendorIdKey, vendor);
                defaults.sync();
            }
        }
        return Hash::md5Upper(vendor);
    }();
    return id;
}

QString LKKDLAPI::md5(const QString &text)
{
    return Hash::md5Upper(text);
}

QString LKKDLAPI::describeAnswer(const QJsonObject &answer, bool hasAnswer)
{
    if (!hasAnswer)
        return QStringLiteral("(null)");
    QJsonObject shown = answer;
    const QString user = QStringLiteral("user");
    const QString socket = QStringLiteral("socket");
    if (shown.value(user).isObject()) {
        QJsonObject u = shown.value(user).toObject();
        u.remove(QStringLiteral("password"));
        shown.insert(user, u);
    }
    if (shown.value(socket).isObject()) {
        QJsonObject s = shown.value(socket).toObject();
        s.remove(QStringLiteral("key"));
        shown.insert(socket, s);
    }
    return QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact));
}

QString LKKDLAPI::formatLine(const QString &line, const QString &text)
{
    const qsizetype at = line.indexOf(QLatin1String("%@"));
    if (at < 0)
        return line;
    return line.left(at) + text + line.mid(at + 2);
}
