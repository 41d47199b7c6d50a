#include "LKKDLAPI.h"
#include "LKSqlParser.h"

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

// Unicode general categories Cc and Cf, as the platform's character tables say.
bool isControlByCategory(char32_t cp)
{
    const QChar::Category c = QChar::category(cp);
    return c == QChar::Other_Format || c == QChar::Other_Control;
}

// One bit per code point of the Basic Multilingual Plane, made once from the same tables.
struct BmpControlTable {
    quint64 bits[0x10000 / 64] = {};
    BmpControlTable()
    {
        for (char32_t cp = 0; cp < 0x10000; ++cp)
            if (isControlByCategory(cp))
                bits[cp >> 6] |= quint64(1) << (cp & 63);
    }
};
const BmpControlTable &bmpControls()
{
    static const BmpControlTable table;
    return table;
}

// Tables of the deletion over UTF-8 bytes, made once from the table above so that
// both forms of the deletion agree: which ASCII bytes stay, which lead bytes can
// begin a control character at all, and the allowed range of each lead byte's
// second byte (narrower after E0, ED, F0 and F4, which keeps out overlong forms,
// surrogates and values beyond U+10FFFF).
struct Utf8Tables {
    quint8 asciiKeep[128];
    bool mayControl[256] = {};
    quint8 secondMin[256], secondMax[256];
    const quint64 *bits;
    Utf8Tables() : bits(bmpControls().bits)
    {
        for (int b = 0; b < 128; ++b)
            asciiKeep[b] = !(b < 0x20 || b == 0x7F);
        for (char32_t cp = 0x80; cp < 0x10000; ++cp)
            if (isBmpControl(cp))
                mayControl[cp < 0x800 ? 0xC0 | (cp >> 6) : 0xE0 | (cp >> 12)] = true;
        for (int b = 0; b < 256; ++b) {
            secondMin[b] = 0x80;
            secondMax[b] = 0xBF;
        }
        secondMin[0xE0] = 0xA0;
        secondMax[0xED] = 0x9F;
        secondMin[0xF0] = 0x90;
        secondMax[0xF4] = 0x8F;
    }
    bool isBmpControl(char32_t cp) const { return (bits[cp >> 6] >> (cp & 63)) & 1; }
};
const Utf8Tables &utf8Tables()
{
    static const Utf8Tables tables;
    return tables;
}

// One pass over UTF-8 bytes from position i. Without Write it stops at the first
// control character (returns the position after it, its start in *controlStart)
// or returns n when there is none (leaving *controlStart as it was). With Write
// every character is copied to out at w and a control character is taken back at
// once; it returns the length written. Both return -1 for malformed UTF-8.
template <bool Write>
qsizetype deleteControls(const unsigned char *p, qsizetype n, qsizetype i, char *out, qsizetype w,
                         qsizetype *controlStart)
{
    const Utf8Tables &t = utf8Tables();
    while (i < n) {
        const unsigned b = p[i];
        qsizetype len;
        bool control;
        if (b < 0x80) {
            if constexpr (Write) {
                out[w] = char(b);
                w += t.asciiKeep[b];
                ++i;
                continue;
            }
            len = 1;
            control = !t.asciiKeep[b];
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (i + 2 >= n)
                return -1;
            const unsigned b1 = p[i + 1], b2 = p[i + 2];
            if (b1 < t.secondMin[b] || b1 > t.secondMax[b] || (b2 & 0xC0) != 0x80)
                return -1;
            len = 3;
            control = t.mayControl[b] && t.isBmpControl(((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= n)
                return -1;
            const unsigned b1 = p[i + 1];
            if ((b1 & 0xC0) != 0x80)
                return -1;
            len = 2;
            control = t.mayControl[b] && t.isBmpControl(((b & 0x1F) << 6) | (b1 & 0x3F));
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (i + 3 >= n)
                return -1;
            const unsigned b1 = p[i + 1], b2 = p[i + 2], b3 = p[i + 3];
            if (b1 < t.secondMin[b] || b1 > t.secondMax[b] || (b2 & 0xC0) != 0x80 || (b3 & 0xC0) != 0x80)
                return -1;
            len = 4;
            control = isControlByCategory(((b & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F));
        } else {
            return -1;
        }
        if constexpr (Write) {
            std::memcpy(out + w, p + i, size_t(len));
            if (!control)
                w += len;
        } else if (control) {
            *controlStart = i;
            return i + len;
        }
        i += len;
    }
    return Write ? w : n;
}

inline bool isControl(char32_t cp)
{
    if (cp < 0x10000)
        return (bmpControls().bits[cp >> 6] >> (cp & 63)) & 1;
    return isControlByCategory(cp);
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
    bool utf8 = charset.isEmpty() || QStringConverter::encodingForName(charset.constData()) == QStringConverter::Utf8;
    if (!utf8) {
        // Any character set the platform knows (GBK, Big5, ... through its converters).
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            cleaned = removeUnescapedCharacter(decoder.decode(body)).toUtf8();
        else
            utf8 = true;  // one it does not know reads as UTF-8
    }
    if (utf8)
        cleaned = removeUnescapedCharacterUtf8(body);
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
    // A server that takes the request and never answers does not keep its
    // caller waiting: at the time-out the request fails as any transport failure.
    Platform::http().postWithTimeout(url, bytes, QByteArrayLiteral("application/json"),
                                     Settings::instance().requestTimeoutMs(),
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
        // Only for a signed-in pupil: a record whose password is gone (a restart
        // without a secret service) is signed out and sends neither.
        if (!LKUtileClass::userInformationExits())
            break;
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
    qsizetype first = -1;
    const qsizetype after = deleteControls<false>(p, n, 0, nullptr, 0, &first);
    if (after >= 0 && first < 0)
        return utf8;  // nothing to delete: no copy
    if (after >= 0) {
        QByteArray out(n, Qt::Uninitialized);
        std::memcpy(out.data(), p, size_t(first));
        const qsizetype written = deleteControls<true>(p, n, after, out.data(), first, nullptr);
        if (written >= 0) {
            out.truncate(written);
            return out;
        }
    }
    // Malformed UTF-8: the text goes the decoding way, which replaces malformed
    // bytes exactly as the platform decoder does.
    return removeUnescapedCharacter(QString::fromUtf8(utf8)).toUtf8();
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
    return LKSqlParser::md5(text);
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
