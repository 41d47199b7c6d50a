// Writes the fuzz targets' seed corpora (fuzz/corpus/<target>/) from the
// sample answers, the sample book and settings, and the tests' fixtures. Run by
// fuzz/make-seeds; the corpora it writes are kept in the repository.
//
//     fuzz_make_seeds SOURCE_DIR OUTPUT_DIR
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "BookUnpacker.h"
#include "DownloadPackage.h"
#include "LKSqlParserPages.h"
#include "LKUtileClass.h"
#include "PictureFiles.h"
#include "Platform.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringConverter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {
// Folder that main sets from its second argument; every seed lands in output/<target>/<name>, so
// it must be set before the first put.
QString output;
// Count of seeds put has written, printed by main at the end.
int written = 0;

// Writes one seed file, making its target folder first. A seed with a name already present is
// replaced, and an open failure or a short write prints the path and ends the program with status
// 1.
void put(const QString &target, const QString &name, const QByteArray &bytes)
{
    const QString folder = output + QLatin1Char('/') + target;
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    // The written count is compared with bytes.size(), so an empty seed writes zero bytes and
    // still passes.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    // Counted only after the whole write succeeded.
    ++written;
}

// Reads a whole file. An unreadable path ends the program with status 1, so callers never see a
// failure, only the contents, which may be empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return f.readAll();
}

// The double's raw bytes in host order, sizeof(double) of them, used as the fixed-size prefix of
// the texts seeds.
QByteArray doubleBytes(double d)
{
    // Leaving the bytes uninitialised is fine because memcpy fills every one of them on the next
    // line.
    QByteArray b(sizeof d, Qt::Uninitialized);
    std::memcpy(b.data(), &d, sizeof d);
    return b;
}

// Backslash-escapes backslash, tab, newline and CR so that a text field can never split the
// tab-separated row or the newline-separated page. For example, a title holding a real tab becomes
// the two characters \t, while a title that already holds the two characters \t becomes \\t, which
// keeps the two cases apart.
QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // Each character matches at most one branch and is handled once, so escaped text is never
        // escaped again.
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// One "vview" row as a line of the page-rows target.
QString rowLine(const LKView &v)
{
    // Twenty-two fields in a fixed order. Texts are escaped and numbers are written in decimal.
    // Reordering them changes the format of every page_rows seed.
    QStringList f{QString::number(v.viewId), escaped(v.title), QString::number(v.vpageid), QString::number(v.vparent),
                  QString::number(v.vtop), QString::number(v.vleft), QString::number(v.vwidth),
                  QString::number(v.vheight), QString::number(v.vtype), QString::number(v.vopacity),
                  QString::number(v.vrogate), QString::number(v.vradius), QString::number(v.vvisible),
                  QString::number(v.venable), escaped(v.vfcolor), escaped(v.vftext), QString::number(v.vpic),
                  QString::number(v.vstype), escaped(v.vscolor), QString::number(v.vswidth),
                  QString::number(v.vetype), escaped(v.vcmd)};
    // Numbers never contain a tab and texts are escaped, so each line holds exactly 21 tabs.
    return f.join(QLatin1Char('\t'));
}

// Every page of a book: its rows (top level and children) and the scripts in them.
void readBook(LKSqlParserPages &reader, QList<QStringList> *pages, QStringList *scripts)
{
    // Only top-level views and their direct subLKViews are written; deeper descendants are not
    // visited. Rows and scripts are appended in page order, then row order.
    for (const QVariantMap &page : reader.totalPage()) {
        QStringList rows;
        // A page without an "id" key reads as 0 through toInt.
        for (const LKViewPtr &v : reader.sqlParserViewsInPage(page.value(QStringLiteral("id")).toInt(), 0)) {
            rows << rowLine(*v);
            // Empty commands are skipped, so scripts only gets non-empty ones.
            if (!v->vcmd.isEmpty())
                *scripts << v->vcmd;
            for (const LKViewPtr &c : v->subLKViews) {
                rows << rowLine(*c);
                if (!c->vcmd.isEmpty())
                    *scripts << c->vcmd;
            }
        }
        *pages << rows;
    }
}

// Each seed is a first line "status content-type", then the body. Every *.json answer, taken in
// name order, becomes a 200 application/json seed under its own file name.
void serverAnswers(const QString &source)
{
    const QDir answers(source + QStringLiteral("/sample/answers"));
    for (const QString &name : answers.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        put("server_answer", name, "200 application/json\n" + fileBytes(answers.filePath(name)));
    // news_list.0.json has to exist, or fileBytes ends the run. Its JSON is reused here under an
    // HTML type.
    const QByteArray news = fileBytes(answers.filePath(QStringLiteral("news_list.0.json")));
    put("server_answer", "text-manager-html", "200 text/html\n" + news);
    // A named encoder is invalid when the Qt build lacks that encoding, and the seed is then
    // skipped, so this corpus can differ from one build to another.
    QStringEncoder gbk("GBK");
    if (gbk.isValid())
        put("server_answer", "gbk", "200 text/html; charset=GBK\n"
                                        + QByteArray(gbk.encode(QStringLiteral("{\"state\":1,\"result\":\"春眠不觉晓\"}"))));
    // The body carries a raw control byte and a raw tab inside a JSON string.
    put("server_answer", "control-characters", QByteArray("200 text/json\n{\"state\":\"1\",\"result\":\"a\x01\tb\"}"));
    put("server_answer", "refused", "200 application/json\n{\"state\":0,\"result\":\"失败\"}");
    // A header line with no body after it.
    put("server_answer", "empty", "200 application/json\n");
    put("server_answer", "not-found", "404 text/html\n<html>not here</html>");
    put("server_answer", "wrong-type", "200 image/png\n{\"state\":1}");
    // A time far before any date: the label's conversion once overflowed on it.
    put("server_answer", "time-before-any-date",
        "200 application/json\n{\"state\":1,\"list\":[{\"id\":1,\"title\":\"t\",\"time\":-1e16}]}");
}

// Each seed is a schedule prefix, a NUL, the script as UTF-8, then the elements block. The scripts
// are the books' own ones followed by four written here, with their lines joined by CRLF.
void pageScripts(const QStringList &bookScripts)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList scripts = bookScripts;
    scripts << "显示开(1,2)" + crlf + "延时(2)" + crlf + "显示关(1)"
            << "音频(3,等待)" + crlf + "显示开(4)" + crlf + "音频(3,停止)"
            << "执行(7)" + crlf + "同步动画(5,10,20,=3,=,45,0.5,1.5)" + crlf + "视频(9)"
            << "认读(1,2,3)" + crlf + "显示开关(2)" + crlf + "跳转(2)";
    // Element scripts that splice each other, one splicing itself.
    const QByteArray elements = QByteArray(1, '\0') + QStringLiteral("显示开(1)\r\n显示开(2)").toUtf8()
        + QByteArray(1, '\0') + QStringLiteral("执行(8)\r\n显示开(2)").toUtf8();
    // The lengths are given explicitly because these bytes contain NULs, which would cut a plain
    // literal short. The first schedule is empty.
    const QByteArray schedules[] = {QByteArray(), QByteArray("\x00\x02\x0b\x1b", 4), QByteArray("\x01\x04\x0c\x05\x06", 5),
                                    QByteArray("\x07\x0f\x00\x03\x02", 5)};
    int n = 0;
    for (const QString &script : std::as_const(scripts)) {
        // The index is taken before ++n, so script-01 gets schedules[0], script-02 gets
        // schedules[1], and script-05 goes back to schedules[0].
        const QByteArray &schedule = schedules[n % 4];
        // Names are padded to at least two digits; a hundredth script would widen to script-100.
        put("page_script", QStringLiteral("script-%1").arg(++n, 2, 10, QLatin1Char('0')),
            schedule + QByteArray(1, '\0') + script.toUtf8() + elements);
    }
}

// The sample book's own database file, plus a standard database that the builder writes to the
// work folder and that is then read back.
void pageDatabases(const QString &sampleDatabase, const QString &work)
{
    put("page_database", "sample-101.dd", fileBytes(sampleDatabase));
    const QString standard = work + QStringLiteral("/standard.dd");
    // Built with id "1", salt "salt" and an empty password.
    BookPackageBuilder::standard(QStringLiteral("1"), QStringLiteral("salt"), QString()).writeDatabase(standard);
    put("page_database", "standard.dd", fileBytes(standard));
}

// One seed per page: its rows joined by newlines, then a "#tap x y" line, at 100 100 for the
// sample book and 5 5 for the standard one.
void pageRows(const QList<QStringList> &samplePages, const QList<QStringList> &standardPages)
{
    int n = 0;
    for (const QStringList &rows : samplePages)
        put("page_rows", QStringLiteral("sample-page-%1").arg(++n), (rows.join('\n') + "\n#tap 100 100\n").toUtf8());
    // The numbering restarts, so both books begin at page-1.
    n = 0;
    for (const QStringList &rows : standardPages)
        put("page_rows", QStringLiteral("standard-page-%1").arg(++n), (rows.join('\n') + "\n#tap 5 5\n").toUtf8());
    // Long texts: one in a frame with no width and a huge font size, one in a normal frame.
    QString poem;
    // The sentence is 12 characters long: after 249 copies the text has 2988 characters, one more
    // copy makes 3000, and the loop stops there.
    while (poem.size() < 3000)
        poem += QStringLiteral("春眠不觉晓，处处闻啼鸟。");
    // The fields not set here keep LKView's own defaults.
    LKView zero;
    zero.viewId = 1;
    zero.vtype = 3;
    zero.vwidth = 0;
    zero.vheight = 400;
    zero.vswidth = 2000000000;
    zero.vvisible = 1;
    zero.vftext = poem;
    // A copy of zero that changes only the id, width and vswidth, so both rows share the same
    // text, height, type and visibility.
    LKView normal = zero;
    normal.viewId = 2;
    normal.vwidth = 900;
    normal.vswidth = 40;
    // Ends with a "#screen 320 568" line instead of a tap; that is the same size main gives the
    // reader.
    put("page_rows", "long-texts", (rowLine(zero) + "\n" + rowLine(normal) + "\n#screen 320 568\n").toUtf8());
}

// Book packages: the sample, the standard one encrypted with the sample password, a plain copy
// with a nested entry, one of escaping entries, a zip whose stated sizes differ from its data, and
// the download package.
void bookPackages(const QString &source, const QString &password, const QString &work)
{
    put("book_package", "chunxiao-101.dd", fileBytes(source + QStringLiteral("/sample/static/books/chunxiao-101.dd")));
    BookPackageBuilder standard = BookPackageBuilder::standard(QStringLiteral("1"), QStringLiteral("salt"), password);
    put("book_package", "standard.dd", standard.package(work));
    // Works on a copy, so clearing the password here leaves the encrypted standard seed as it was.
    BookPackageBuilder plain = standard;
    plain.password.clear();
    plain.addEntry(QStringLiteral("folder/inner.txt"), "inner");
    put("book_package", "unencrypted.dd", plain.package(work));
    // No database, only entries whose paths would leave the book folder: a parent step, a
    // backslash parent step, an absolute path, and a file written through a link to /tmp.
    BookPackageBuilder bad(QStringLiteral("1"), QStringLiteral("salt"), QString());
    bad.includeDatabase = false;
    bad.addEntry(QStringLiteral("../evil.txt"), "evil");
    bad.addEntry(QStringLiteral("..\\evil.txt"), "evil");
    bad.addEntry(QStringLiteral("/tmp/evil.txt"), "evil");
    bad.addSymlink(QStringLiteral("link"), QStringLiteral("/tmp"));
    bad.addEntry(QStringLiteral("link/evil.txt"), "evil");
    put("book_package", "escapes.dd", bad.package(work));
    // Each entry's third value differs from the length of its data: 10 against 100 bytes, and 2^50
    // (1125899906842624) against 1 byte, far above the 64 MiB limit of the book_package target.
    put("book_package", "stated-sizes.dd",
        BookPackageBuilder::storedZip({{QStringLiteral("1.dd"), QByteArray(100, 'd'), 10},
                                       {QStringLiteral("huge"), QByteArray("h"), qint64(1) << 50}}));
    // The same bytes the download_answer target serves as its package.
    put("book_package", "stored.dd", downloadPackage());
}

// Each seed is the count of package bytes on disk, a newline, then the raw HTTP answer. n is the
// package length in decimal.
void downloadAnswers()
{
    const QByteArray p = downloadPackage();
    const QByteArray n = QByteArray::number(p.size());
    put("download_answer", "200", "0\nHTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + n
                                      + "\r\n\r\n" + p);
    // Resumes after 100 bytes. With a 1000-byte package this reads "bytes 100-999/1000" with
    // Content-Length 900, and the body is p.mid(100).
    put("download_answer", "206-resumed",
        "100\nHTTP/1.1 206 Partial Content\r\nContent-Range: bytes 100-" + QByteArray::number(p.size() - 1) + "/" + n
            + "\r\nContent-Length: " + QByteArray::number(p.size() - 100) + "\r\n\r\n" + p.mid(100));
    // A full 200 answer to a request that already has 100 bytes on disk.
    put("download_answer", "200-to-resumed", "100\nHTTP/1.1 200 OK\r\nContent-Length: " + n + "\r\n\r\n" + p);
    // A 206 whose range starts at 0, although 100 bytes were already on disk.
    put("download_answer", "206-wrong-start",
        "100\nHTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-" + QByteArray::number(p.size() - 1) + "/" + n
            + "\r\nContent-Length: " + n + "\r\n\r\n" + p);
    // "not here\n" is exactly the 9 bytes stated.
    put("download_answer", "404", "0\nHTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here\n");
    // No length: the body ends only when the connection closes.
    put("download_answer", "no-length", "0\nHTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + p);
    // States the full length but sends only the first 50 bytes.
    put("download_answer", "short", "0\nHTTP/1.1 200 OK\r\nContent-Length: " + n + "\r\n\r\n" + p.left(50));
    // One chunk whose size is in hex (a 1000-byte package gives "3e8"), then the zero-size last
    // chunk.
    put("download_answer", "chunked", "0\nHTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                          + QByteArray::number(p.size(), 16) + "\r\n" + p + "\r\n0\r\n\r\n");
}

// The sample settings as they are, the test settings with extra keys, and values whose JSON types
// are unusual.
void settingsFiles(const QString &source)
{
    put("settings", "sample.json", fileBytes(source + QStringLiteral("/config/kwendalor.sample.json")));
    QJsonObject test = TestEnvironment::testSettings();
    // insert replaces a key the test settings already hold.
    test.insert(QStringLiteral("bookUnpackLimitMB"), 512);
    test.insert(QStringLiteral("shareClientsInstalled"), QJsonArray{"qq", "wxsession"});
    test.insert(QStringLiteral("socialAccounts"),
                QJsonObject{{"sina", QJsonObject{{"userName", "小红"}, {"usid", "S-1"}, {"iconURL", "http://127.0.0.1:9/f.png"}}}});
    put("settings", "test.json", QJsonDocument(test).toJson());
    // A number where a URL would go, a negative limit, and an array for socialAccounts, which
    // test.json gives as an object.
    put("settings", "wrong-types.json", R"({"serverUrl":1,"csScrollImages":"x","bookUnpackLimitMB":-1,"socialAccounts":[]})");
}

// Runs the app's own code against a UserDefaults at a work path, then keeps the ini file it leaves
// behind.
void userDefaults(const QString &source, const QString &work)
{
    // What a run leaves after the start-up answer and a sign-in.
    const QString path = work + QStringLiteral("/defaults.ini");
    {
        // The test environment and the defaults live only inside this block, and the file is read
        // after it ends.
        TestEnvironment env;
        auto defaults = std::make_shared<UserDefaults>(path);
        Platform::setUserDefaults(defaults);
        const QJsonObject init =
            QJsonDocument::fromJson(fileBytes(source + QStringLiteral("/sample/answers/app_init.1001.json"))).object();
        LKUtileClass::saveAppInitWithInitDic(init);
        // One message id given as a number and one as a string.
        LKUtileClass::readMessageWithMessageid(QJsonValue(12));
        LKUtileClass::readMessageWithMessageid(QJsonValue("13"));
        defaults->setValue(QStringLiteral("replyswitch"), true);
        defaults->setValue(QStringLiteral("chatswitch"), 0);
        // Flushes the values to the file before fileBytes reads it below.
        defaults->sync();
    }
    put("user_defaults", "after-start-up.ini", fileBytes(path));
    // Hand-written odd values: JSON inside strings, a list for a switch, nested arrays, and a
    // number beyond the range of a double.
    put("user_defaults", "odd-values.ini",
        "[General]\nuserInfomation=\"{\\\"id\\\":1}\"\ngrade_class=\"[{\\\"id\\\":\\\"1\\\"}]\"\nreplyswitch=[true]\n"
        "messageids=\"[[1,2]]\"\nsysswitch=\"[1e999]\"\n");
}

// Store lookups whose version is the same, newer or older, and one with no results.
void storeVersions()
{
    put("store_version", "same", R"({"resultCount":1,"results":[{"version":"1.0.0","trackName":"Kwendalor","trackViewUrl":"http://127.0.0.1:8321/download.html"}]})");
    put("store_version", "newer", R"({"resultCount":1,"results":[{"version":"1.10","trackName":"Kwendalor"}]})");
    put("store_version", "older", R"({"resultCount":1,"results":[{"version":"0.9.99999999999999999999","trackName":"x"}]})");
    put("store_version", "none", R"({"resultCount":0,"results":[]})");
}

// The sample push events as the server writes them (one line each), in reads of
// several sizes, with garbage, two in one read, and an unfinished one.
void pushStreams(const QString &source)
{
    // Every kind's line in turn, for the seeds that combine them.
    QByteArray all;
    for (int kind = 1; kind <= 9; ++kind) {
        const QByteArray file = fileBytes(source + QStringLiteral("/sample/push/%1.json").arg(kind));
        // Re-serialised in compact form, so each event is a single line ended by CRLF even if the
        // sample file is spread over several lines.
        const QByteArray line = QJsonDocument::fromJson(file).toJson(QJsonDocument::Compact) + "\r\n";
        all += line;
        // The part before the first newline sets the reads. It is empty here; the seed named for
        // 7-byte reads puts the byte 6 there.
        put("push_stream", QStringLiteral("kind-%1").arg(kind), "\n" + line);
        put("push_stream", QStringLiteral("kind-%1-in-7-byte-reads").arg(kind), QByteArray(1, 6) + "\n" + line);
    }
    // Given with an explicit length because it holds a NUL.
    put("push_stream", "all-kinds-in-mixed-reads", QByteArray("\x00\x10\xff\x03", 4) + "\n" + all);
    // all.left(indexOf("\r\n") + 2) is only the first event line with its CRLF, placed after an
    // HTTP head and a stray "]}".
    put("push_stream", "garbage-first", "\nHTTP/1.1 200 OK\r\n\r\n]}" + all.left(all.indexOf("\r\n") + 2));
    // Two objects back to back, with no line end between them.
    put("push_stream", "no-line-ends", "\n{\"id\":1,\"action\":5}{\"id\":2,\"action\":\"9\",\"author\":{\"name\":\"a\"}}");
    put("push_stream", "strings-with-braces",
        QByteArray("\x02") + "\n{\"id\":\"3\",\"action\":1,\"item\":{\"text\":\"} { \\\" \\\\\"}}");
    // Cut off inside a string.
    put("push_stream", "unfinished", "\n{\"id\":1,\"item\":{\"text\":\"");
}

// A screen of fuzz_screen_answer (its first byte) and the answer it gets.
void screenAnswer(const QString &name, quint8 screen, const QByteArray &answer)
{
    // The screen byte, then the same "status type" line and body as the server_answer seeds.
    put("screen_answer", name, QByteArray(1, char(screen)) + "200 application/json\n" + answer);
}

// One line of JSON with no whitespace.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A successful listing: state 1, an empty result, the given list.
QJsonObject page(const QJsonArray &list)
{
    return {{"state", 1}, {"result", ""}, {"list", list}};
}

void screenAnswers(const QString &source)
{
    const QDir answers(source + QStringLiteral("/sample/answers"));
    const auto sample = [&](const char *file) { return fileBytes(answers.filePath(QLatin1String(file))); };
    // The first byte: the screen (value % 8), 0x08 signed in, 0x10 one's own page / another friend's chat.
    screenAnswer("messages-0", 0x08, sample("my_message.0.json"));
    screenAnswer("messages-10", 0x08, sample("my_message.10.json"));
    QJsonArray kinds;
    // Actions as numbers and as strings, inside and outside the usual range, non-numeric, null,
    // and a fraction.
    const QJsonValue actions[] = {1, "2", "3", 4, "5", "6", "7", "8", "9", "10", 0, "abc", QJsonValue(), 2.5};
    int id = 900;
    for (const QJsonValue &action : actions) {
        // Even ids are given as strings and odd ones as numbers: 900 becomes "900", 901 stays 901.
        // Each object gets its own time.
        kinds.append(QJsonObject{{"id", id % 2 ? QJsonValue(id) : QJsonValue(QString::number(id))}, {"action", action},
                                 {"parent", "321"}, {"time", 1700000000 + id},
                                 {"author", QJsonObject{{"id", 1002}, {"name", "雨后彩虹"}, {"face", "http://127.0.0.1:9/f.png"}}},
                                 {"item", QJsonObject{{"text", "每一种消息"}}}});
        ++id;
    }
    kinds.append(QJsonObject{{"action", "1"}, {"parent", 5}});  // no id, no author, no item
    screenAnswer("messages-every-kind", 0x08, compact(page(kinds)));

    // 0x09 is screen 1 signed in, 0x19 is the same screen with the own-page bit set, and 0x01 is
    // screen 1 signed out.
    screenAnswer("user-page-other", 0x09, sample("app_user_info.1003.json"));
    screenAnswer("user-page-friend", 0x09, sample("app_user_info.1005.json"));
    screenAnswer("user-page-own", 0x19, sample("app_user_info.1001.json"));
    screenAnswer("user-page-signed-out", 0x01, sample("app_user_info.json"));
    // Levels as text, as numbers, odd and out of range; timestamps as text, numbers and none.
    const QJsonValue levels[] = {"7", 10, 0, -3, "x", 11.5, 1e12};
    int n = 0;
    for (const QJsonValue &level : levels)
        screenAnswer(QStringLiteral("user-page-level-%1").arg(++n), 0x09,
                     compact({{"state", 1},
                              {"user", QJsonObject{{"id", "1003"}, {"username", "快乐学习"}, {"level", level}, {"friend", n % 2 ? "1" : 0},
                                                   {"adopt_count", 3}, {"good_count", "x"}}},
                              {"pic_list", QJsonArray{QJsonObject{{"id", 1}, {"timestamp", "1700000300"}, {"text", "图"},
                                                                  {"image", QJsonArray{QJsonObject{{"min", "a"}, {"max", "b"}}}}},
                                                      QJsonObject{{"id", 2}, {"timestamp", "later"}}}},
                              {"ask_list", QJsonArray{QJsonObject{{"id", 3}, {"timestamp", 1700000400}, {"image_min", ""}},
                                                      QJsonObject{{"id", 4}, {"timestamp", 1700000100.5}}, 7}}}));

    screenAnswer("composition-search", 0x02, sample("article_search_init.json"));
    QJsonArray keywords;
    // The 30 keywords go through these five names in turn, so each name is used six times,
    // including an empty one and one of 300 characters.
    const QString names[] = {"春", QString(300, u'长'), "", "我的妈妈和爸爸", QString(40, u'w')};
    for (int k = 0; k < 30; ++k)
        keywords.append(QJsonObject{{"id", k}, {"name", names[k % 5]}});
    screenAnswer("composition-search-long-keywords", 0x02,
                 compact({{"state", 1}, {"keywords", keywords}, {"topics", QJsonArray{QJsonObject{{"id", 1}, {"name", "话题"}}}},
                          {"types", QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}, QJsonObject{{"id", 3}},
                                               QJsonObject{{"id", 4}}, QJsonObject{{"id", 5}}, QJsonObject{{"id", 6}}}}}));

    screenAnswer("catalogue-1", 0x03, sample("book_album.1.json"));
    screenAnswer("catalogue-2", 0x03, sample("book_album.2.json"));
    QJsonArray albums;
    // grade_id is a string when a % 3 == 0 (a=0 gives "0") and a number otherwise. press_id is
    // null when a % 5 == 0. learn for a=2 is 74 % 11 = 8.
    for (int a = 0; a < 12; ++a)
        albums.append(QJsonObject{{"id", QString::number(40 + a)}, {"name", QStringLiteral("课本 %1").arg(a)},
                                  {"grade_id", a % 3 ? QJsonValue(a % 4) : QJsonValue(QString::number(a % 4))},
                                  {"subjects_id", QString::number(a % 2 + 1)}, {"press_id", a % 5 ? QJsonValue(a % 5) : QJsonValue()},
                                  {"learn", a * 37 % 11}, {"count", QString::number(a)}, {"time", 1700000000 - a}});
    screenAnswer("catalogue-mixed-ids", 0x03, compact(page(albums)));

    screenAnswer("parts-21", 0x04, sample("book_part.21.json"));
    screenAnswer("parts-22", 0x04, sample("book_part.22.json"));
    // Sizes in odd forms: a string with a unit, a bare number, a unit with no number, and a
    // malformed negative value. One entry has an empty URL and one has no id.
    screenAnswer("parts-odd-sizes", 0x04,
                 compact(page({QJsonObject{{"id", "9"}, {"name", "第一课"}, {"size", "12.5MB"}, {"url", "http://127.0.0.1:9/a.dd"}},
                               QJsonObject{{"id", 3}, {"size", 1024}, {"url", ""}},
                               QJsonObject{{"id", "1"}, {"size", "KB"}, {"url", "http://127.0.0.1:9/a.dd"}},
                               QJsonObject{{"name", "无编号"}, {"size", "-1.2.3GB"}}})));

    screenAnswer("courses", 0x05, sample("app_init_learn.json"));
    screenAnswer("courses-app-init", 0x05, sample("app_init.json"));
    screenAnswer("lesson-albums", 0x05, sample("video_album.json"));

    screenAnswer("chat-0", 0x0e, sample("my_chat_list.0.json"));
    screenAnswer("chat-803", 0x0e, sample("my_chat_list.803.json"));
    // Id 5 appears twice, once as a number and once as a string. There are also an empty text with
    // a picture, an item with no id, a picture given as a plain string, and a time far before any
    // date.
    screenAnswer("chat-doubles-and-pictures", 0x0e,
                 compact(page({QJsonObject{{"id", 5}, {"text", "一"}, {"time", 1700000000}, {"author", QJsonObject{{"id", 1001}}}},
                               QJsonObject{{"id", "5"}, {"text", "一又来了"}, {"time", 1700000001}},
                               QJsonObject{{"id", 6}, {"text", ""}, {"image", QJsonObject{{"max", "http://127.0.0.1:9/p.jpg"}}},
                                           {"time", "1700000900"}, {"author", QJsonObject{{"id", "1002"}}}},
                               QJsonObject{{"text", "没有编号"}},
                               QJsonObject{{"id", 7}, {"image", "x"}, {"time", -1e16}}})));

    // Pushed messages (the push link's bytes) on the chat holding the sample page.
    const auto pushLine = [&](int kind) {
        return QJsonDocument::fromJson(fileBytes(source + QStringLiteral("/sample/push/%1.json").arg(kind)))
                   .toJson(QJsonDocument::Compact)
            + "\r\n";
    };
    // 0x0f is screen 7 signed in, and 0x1f adds the other-friend bit.
    put("screen_answer", "pushed-chat-item", QByteArray(1, 0x0f) + pushLine(5));
    put("screen_answer", "pushed-chat-item-other-friend", QByteArray(1, 0x1f) + pushLine(5));
    put("screen_answer", "pushed-every-kind", QByteArray(1, 0x0f) + pushLine(1) + pushLine(5) + pushLine(9));
    put("screen_answer", "pushed-chat-item-shown-already",
        QByteArray(1, 0x0f) + compact({{"id", 1}, {"action", "5"}, {"parent", 1002},
                                       {"item", QJsonObject{{"id", 807}, {"text", "again"}, {"time", 1733900000}}}}) + "\r\n");
    put("screen_answer", "pushed-chat-picture",
        QByteArray(1, 0x0f) + compact({{"id", 1}, {"action", 5}, {"parent", "1002"},
                                       {"item", QJsonObject{{"id", 990}, {"image", QJsonObject{{"max", "http://127.0.0.1:9/p.jpg"}}},
                                                            {"author", QJsonObject{{"id", 1002}}}}}}) + "\r\n");
}

// Picture bytes: the first byte chooses the fitted size.
void pictureBytes(const QString &source)
{
    // Every jpg and png in name order, with a first byte counting up from 0. quint8 would wrap
    // after 255 files.
    const QDir pictures(source + QStringLiteral("/sample/static"));
    quint8 size = 0;
    for (const QString &name : pictures.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        put("picture_bytes", name, QByteArray(1, char(size++)) + fileBytes(pictures.filePath(name)));
    // The test pictures: every orientation of a JPEG, a PNG, a GIF, a picture wider than any bubble.
    const QByteArray jpeg = PictureFiles::encoded(PictureFiles::halves(40, 20), "jpeg");
    // Orientations 1 to 8, each with the size byte equal to its orientation.
    for (int orientation = 1; orientation <= 8; ++orientation)
        put("picture_bytes", QStringLiteral("orientation-%1.jpg").arg(orientation),
            QByteArray(1, char(orientation)) + PictureFiles::withOrientation(jpeg, orientation));
    put("picture_bytes", "halves.png", QByteArray(1, 3) + PictureFiles::encoded(PictureFiles::halves(30, 10), "png"));
    put("picture_bytes", "halves.bmp", QByteArray(1, 0) + PictureFiles::encoded(PictureFiles::halves(8, 8), "bmp"));
    put("picture_bytes", "halves.ico", QByteArray(1, 6) + PictureFiles::encoded(PictureFiles::halves(16, 16), "ico"));
    // One transparent pixel (Qt reads GIF, it does not write it).
    put("picture_bytes", "pixel.gif",
        QByteArray(1, 7) + QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00!\xf9\x04\x01\x00\x00"
                                      "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02" "D\x01\x00;", 43));
    // A picture 1000 by 2.
    put("picture_bytes", "narrow.png", QByteArray(1, 1) + PictureFiles::encoded(PictureFiles::halves(1000, 2), "png"));
    put("picture_bytes", "one-pixel.png", QByteArray(1, 4) + PictureFiles::encoded(PictureFiles::halves(1, 1), "png"));
    put("picture_bytes", "picture.svg",
        QByteArray(1, 2) + "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                           "<rect width=\"100\" height=\"100\" fill=\"red\"/></svg>");
    put("picture_bytes", "no-picture", QByteArray(1, 0) + "<html>not here</html>");
    // Only the size byte, with no picture bytes after it.
    put("picture_bytes", "empty", QByteArray(1, 5));
    // The first half of the encoded JPEG.
    put("picture_bytes", "cut-jpeg", QByteArray(1, 3) + jpeg.left(jpeg.size() / 2));
}

// Each seed is a double's raw bytes followed by text.
void texts()
{
    put("texts", "colour", doubleBytes(1699996400) + "FF336699");
    put("texts", "colour-hash", doubleBytes(0) + " 0X#80FF0000 ");
    put("texts", "size", doubleBytes(1048576) + "5242880");
    put("texts", "time-text", doubleBytes(-600) + "1699999000.5");
    // A time far before any date: the label's conversion once overflowed on it.
    put("texts", "time-before-any-date", doubleBytes(-1e16) + "-1e16");
    // Percent-encoded text, and a value near the top of the double range.
    put("texts", "percent", doubleBytes(1e300) + "%E4%BD%9C%E6%96%87+%2B1");
    // A writing guidance's link (its composition 3111), and a tag width.
    put("texts", "guidance-link", doubleBytes(182.9) + "http://127.0.0.1:8321/zuowen/guide.html%23open-3111/+%E8%8C%83%E6%96%87");
}
}

// Builds the sample and standard books in a temporary folder, reads their pages, then writes every
// target's seeds. It returns 2 on bad usage and 1 if the sample book will not unpack.
int main(int argc, char **argv)
{
    // Set before QGuiApplication is built, so it runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Silences every Qt message, so only this program's own lines are printed.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    output = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir work;

    const QJsonObject sample =
        QJsonDocument::fromJson(fileBytes(source + QStringLiteral("/config/kwendalor.sample.json"))).object();
    // Keys missing from the sample config give empty strings.
    const QString password = sample.value(QStringLiteral("packagePassword")).toString();
    const QString salt = sample.value(QStringLiteral("fileNameSalt")).toString();

    // The sample book, unpacked, and the tests' standard book.
    const QString books = work.filePath(QStringLiteral("books"));
    const QString sampleUrl = QStringLiteral("http://127.0.0.1:8321/static/books/chunxiao-101.dd");
    // A failure here returns before any seed is written.
    if (!BookUnpacker::unpack(source + QStringLiteral("/sample/static/books/chunxiao-101.dd"),
                              BookStorage::bookFolder(books, sampleUrl), password.toUtf8())) {
        std::fprintf(stderr, "cannot unpack the sample book\n");
        return 1;
    }
    const QString standardUrl = QStringLiteral("http://127.0.0.1:9/standard.dd");
    // The standard book, id 42, with the sample salt and no password, written to the folder
    // derived from its URL.
    BookPackageBuilder::standard(QStringLiteral("42"), salt, QString())
        .writeFolder(BookStorage::bookFolder(books, standardUrl));
    // One reader over both books. setPart switches between them, and each readBook call reads the
    // part that is current.
    LKSqlParserPages reader(books);
    reader.setScreenSize(QSizeF(320, 568));
    QList<QStringList> samplePages, standardPages;
    QStringList scripts;
    reader.setPart(sampleUrl, QStringLiteral("101"));
    readBook(reader, &samplePages, &scripts);
    // Taken while the sample part is still set, before the switch to the standard one.
    const QString sampleDatabase = reader.databasePath();
    reader.setPart(standardUrl, QStringLiteral("42"));
    readBook(reader, &standardPages, &scripts);

    // Each target writes only its own folder, so the order of these calls only changes the order
    // of the files written.
    serverAnswers(source);
    pageScripts(scripts);
    pageDatabases(sampleDatabase, work.path());
    pageRows(samplePages, standardPages);
    bookPackages(source, password, work.path());
    downloadAnswers();
    settingsFiles(source);
    pushStreams(source);
    userDefaults(source, work.path());
    storeVersions();
    texts();
    screenAnswers(source);
    pictureBytes(source);
    // The total over all targets, counting replaced files as well.
    std::printf("%d seeds written to %s\n", written, qPrintable(output));
    return 0;
}
