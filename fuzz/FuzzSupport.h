#pragma once
// What every fuzz target shares: the Qt application of the process, the test
// platform (fresh user defaults, in-memory credentials, a virtual clock, recording
// kits), a work folder, and the check that stops the run on a broken rule.
#include "HttpTransport.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace Fuzz {
enum class App { Core, Gui };
// Once per process, from LLVMFuzzerInitialize: the application (offscreen), log
// lines dropped instead of printed, the test platform installed.
void init(App app);
TestEnvironment &environment();
// A folder of the process's own (removed when it ends).
QString workFolder();
// Recorded calls and due timers of the test platform cleared, posted events run:
// the virtual clock moves on by step (a day) up to four times while timers wait.
void settle(qint64 step = 24 * 3600 * 1000);

// Stops the process with a message: libFuzzer reports it as a crash with the input.
[[noreturn]] void fail(const char *rule, const QString &detail = {});

// Every file, folder and link under root, relative to it, sorted.
QStringList allFiles(const QString &root);

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
// A server answer as the answer targets take it: a first line "<status> <content
// type>" (e.g. "200 application/json"), then the body. A first line that is not
// there (no newline) or does not start with a number: status 200 and
// "application/json" (the content type after the number when there is one).
HttpResponse answerOf(const QByteArray &input);

// The server of the answer targets: answers every request with one answer, at
// once (before post returns); counts the requests.
class AnswerTransport : public HttpTransport
{
public:
    HttpResponse response;
    int requests = 0;
    void post(const QUrl &, const QByteArray &, const QByteArray &, Completion done) override
    {
        ++requests;
        done(response);
    }
};

// The input cut at its first newline: the line (without it) and the rest; no newline:
// an empty line and the whole input.
void splitFirstLine(const QByteArray &input, QByteArray *line, QByteArray *rest);
}

#define FUZZ_CHECK(condition, detail)                 \
    do {                                              \
        if (!(condition))                             \
            ::Fuzz::fail(#condition, (detail));       \
    } while (false)
