// A chat of 1,000 bubbles shown: the friend-chat records turned into bubbles
// by ChatModel and shown by the shared ChatList (the bubbles laid out in C++,
// the rows in sight made, each text laid out once and drawn from that layout),
// against a ListView of the same 1,000 texts as plain rows (a QML ListModel, a
// delegate of one wrapped Text). Two ways in:
//  - at once: the 1,000 records in one go against the texts in one append;
//  - through the paging: a ChatPagedList's 100 pull-downs, each answered at
//    once with the next older page of 10 and put above the bubbles held,
//    against 100 inserts of 10 texts at the top of the plain rows.
// The lists are in one offscreen window, 375 x 667 each; the bubbles' avatars
// are two pictures on this machine, read through the picture loader once and
// then from its memory, as remote ones are.
// Timed on each side: the rows added and the list view laid out again (after
// each page when paged). Untimed: emptying the lists between runs (the paged
// chat starts again with a new ChatPagedList, as a chat opened anew), with
// what the event loop does then. The ratios (chat / plain rows) are printed
// after the runs with their aim (<= 1.5; never over 2): from the runs that time
// the two sides in turn within each iteration, and from the separate runs.
#include "Verdict.h"

#include "ChatPagedList.h"
#include "CommunitySharedScreens.h"
#include "CredentialStore.h"
#include "LKUtileClass.h"
#include "Platform.h"
#include "PictureLoader.h"
#include "QmlUi.h"
#include "RemoteImageProvider.h"
#include "UserDefaults.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {
constexpr int kRows = 1000;
constexpr int kPage = LKPagedList::kPageLength;
constexpr double kAim = 1.5;

QString rowText(int i)
{
    static const QStringList texts{
        QStringLiteral("快写完了，数学最后一题有点难。"), QStringLiteral("是鸡兔同笼那道吗？"),
        QStringLiteral("对，你会做吗？"), QStringLiteral("会的，假设全是鸡，再算多出来的脚。每只兔子比鸡多两只脚，用多出来的脚数除以二就是兔子的只数。"),
        QStringLiteral("明白了，谢谢你！明天见。"), QStringLiteral("apple 的复数形式怎么写？是 apples 吗？")};
    return texts.at(i % texts.size()) + QString::number(i);
}

struct Fixture {
    Fixture()
    {
        // The user record of this run only: every other message is the user's own.
        Platform::setUserDefaults(std::make_shared<UserDefaults>(home.filePath(QStringLiteral("defaults.ini"))));
        Platform::setCredentials(std::make_shared<MemoryCredentialStore>());
        LKUtileClass::saveUserInformationWithUserDic(
            {{"id", "1001"}, {"username", QStringLiteral("小明同学")}, {"password", "x"}});

        registerCommunitySharedQmlTypes();
        QmlUi::registerQmlTypes();
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The avatars: two pictures on this machine, through the picture loader as remote ones are.
        PictureLoader::setShared(std::make_shared<PictureLoader>(home.filePath(QStringLiteral("images"))));
        engine.addImageProvider(QStringLiteral("remote"), new RemoteImageProvider(PictureLoader::shared()));
        for (int i = 0; i < 2; ++i) {
            QImage face(80, 80, QImage::Format_RGB32);
            face.fill(i ? Qt::darkGreen : Qt::darkBlue);
            faces << QUrl::fromLocalFile(home.filePath(QStringLiteral("face%1.png").arg(i))).toString();
            face.save(home.filePath(QStringLiteral("face%1.png").arg(i)));
        }
        window.resize(1125, 667);
        window.show();

        for (int i = 0; i < kRows; ++i)
            chats << LKChat::chatWithChatdic({{"id", 1000 + i},
                                              {"to_user", i % 2 ? "1002" : "1001"},
                                              {"text", rowText(i)},
                                              {"time", QString::number(1733899000 + i * 30)},
                                              {"image", ""},
                                              {"author", QJsonObject{{"id", i % 2 ? 1001 : 1002},
                                                                     {"name", QStringLiteral("雨后彩虹")},
                                                                     {"face", faces.at(i % 2)}}}});
        list = new ChatPagedList(&owner);
        model = list->chatmodel();

        // The paged chat's pages: the newest ten for "0", then the ten before a cursor.
        for (int end = kRows; end > 0; end -= kPage) {
            const QString cursor = end == kRows ? QStringLiteral("0") : chats.at(end)->chatid;
            pages.insert(cursor, chats.mid(end - kPage, kPage));
        }
        chatView = makeChat(list, 0);
        pagedList = newPagedList();
        pagedView = makeChat(pagedList, 750);

        QStringList texts;
        for (int i = 0; i < kRows; ++i)
            texts << rowText(i);
        QQmlComponent plain(&engine);
        plain.setData("import QtQuick\n"
                      "ListView {\n"
                      "    x: 375; width: 375; height: 667\n"
                      "    property var texts\n"
                      "    property var rows: []\n"
                      "    model: ListModel {}\n"
                      "    delegate: Item {\n"
                      "        id: row\n"
                      "        required property string text\n"
                      "        width: 375\n"
                      "        height: label.implicitHeight + 20\n"
                      "        Text { id: label; x: 10; y: 10; width: 355; text: row.text; wrapMode: Text.Wrap; font.pixelSize: 16 }\n"
                      "    }\n"
                      "    function prepare() {\n"
                      "        rows = []\n"
                      "        for (let i = 0; i < texts.length; ++i)\n"
                      "            rows.push({text: texts[i]})\n"
                      "    }\n"
                      "    function appendRows() { model.append(rows) }\n"
                      "    function insertPage(from) { model.insert(0, rows.slice(from, from + 10)) }\n"
                      "    function clearRows() { model.clear() }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/bench/Plain.qml")));
        plainView.reset(qobject_cast<QQuickItem *>(plain.createWithInitialProperties({{QStringLiteral("texts"), texts}})));
        if (!plainView)
            qFatal("ListView: %s", qPrintable(plain.errorString()));
        plainView->setParentItem(window.contentItem());
        QMetaObject::invokeMethod(plainView.get(), "prepare");
        window.grabWindow();
    }
    void layout(QQuickItem *view) { QMetaObject::invokeMethod(view, "forceLayout"); }

    std::unique_ptr<QQuickItem> makeChat(ChatPagedList *chatList, int x)
    {
        QQmlComponent chat(&engine);
        chat.setData("import QtQuick\nimport Kwendalor.Community.Shared\nChatList { width: 375; height: 667 }\n",
                     QUrl(QStringLiteral("qrc:/bench/Chat.qml")));
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(
            chat.createWithInitialProperties({{QStringLiteral("list"), QVariant::fromValue<QObject *>(chatList)}})));
        if (!view)
            qFatal("ChatList: %s", qPrintable(chat.errorString()));
        view->setX(x);
        view->setParentItem(window.contentItem());
        return view;
    }
    // A chat opened anew: its pull-downs answered at once from pages.
    ChatPagedList *newPagedList()
    {
        auto *paged = new ChatPagedList(&owner);
        paged->setRequest([this](const LKPagedList::Page &page, auto done, auto) {
            done(pages.value(page.first.toString()));
        });
        return paged;
    }

    QTemporaryDir home;
    QStringList faces;
    QObject owner;
    QQmlEngine engine;
    QQuickWindow window;
    LKList<LKChat> chats;
    QHash<QString, LKList<LKChat>> pages;  // by the cursor that asks for them
    ChatPagedList *list = nullptr;
    ChatModel *model = nullptr;
    ChatPagedList *pagedList = nullptr;
    std::unique_ptr<QQuickItem> chatView, plainView, pagedView;
};

double g_ratio = -1;       // of BM_ChatVsPlainRows
double g_pagedRatio = -1;  // of BM_PagedChatVsPlainRows

Fixture &fixture();
bool showChat(Fixture &f);
void emptyChat(Fixture &f);
bool showPlain(Fixture &f);
void emptyPlain(Fixture &f);
bool showPagedChat(Fixture &f);
void emptyPagedChat(Fixture &f);
bool showPlainPages(Fixture &f);

Fixture &fixture()
{
    static Fixture f;
    static const bool warm = [] {
        // Once each, untimed: fonts, pictures and compiled views ready, as in a running application.
        showChat(f);
        showPlain(f);
        emptyChat(f);
        emptyPlain(f);
        showPagedChat(f);
        showPlainPages(f);
        emptyPagedChat(f);
        emptyPlain(f);
        return true;
    }();
    Q_UNUSED(warm);
    return f;
}

// What the event loop does between two runs: posted events delivered and
// the rows the lists let go of deleted (processEvents alone never deletes
// them outside an event loop: they would pile up and every later posted
// event would be slower to find, whichever side posts it).
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool showChat(Fixture &f)
{
    f.model->addFriendChatItemsToDataSource(f.chats);
    f.layout(f.chatView.get());
    return f.model->count() == kRows;
}
void emptyChat(Fixture &f)
{
    f.model->populateRandomDataSource();
    f.layout(f.chatView.get());
    settle();
}
bool showPlain(Fixture &f)
{
    QMetaObject::invokeMethod(f.plainView.get(), "appendRows");
    f.layout(f.plainView.get());
    return f.plainView->property("count").toInt() == kRows;
}
void emptyPlain(Fixture &f)
{
    QMetaObject::invokeMethod(f.plainView.get(), "clearRows");
    f.layout(f.plainView.get());
    settle();
}

bool showPagedChat(Fixture &f)
{
    for (int i = 0; i < kRows / kPage; ++i) {
        f.pagedList->headerRereshing();
        f.layout(f.pagedView.get());
    }
    return f.pagedList->chatmodel()->count() == kRows && !f.pagedList->isHeaderRefreshing();
}
void emptyPagedChat(Fixture &f)
{
    ChatPagedList *old = f.pagedList;
    f.pagedList = f.newPagedList();
    f.pagedView->setProperty("list", QVariant::fromValue<QObject *>(f.pagedList));
    f.layout(f.pagedView.get());
    old->deleteLater();
    settle();
}
bool showPlainPages(Fixture &f)
{
    for (int from = kRows - kPage; from >= 0; from -= kPage) {
        QMetaObject::invokeMethod(f.plainView.get(), "insertPage", Q_ARG(QVariant, from));
        f.layout(f.plainView.get());
    }
    return f.plainView->property("count").toInt() == kRows;
}

void BM_Chat_Show1000(benchmark::State &state)
{
    Fixture &f = fixture();
    timeAlone(state, [&] { return showChat(f); }, [&] { emptyChat(f); }, "the bubbles were not added");
}

void BM_PlainRows_Show1000(benchmark::State &state)
{
    Fixture &f = fixture();
    timeAlone(state, [&] { return showPlain(f); }, [&] { emptyPlain(f); }, "the rows were not appended");
}

// Both sides in turn in every iteration; the counter "ratio" is ours / theirs.
void BM_ChatVsPlainRows(benchmark::State &state)
{
    Fixture &f = fixture();
    InTurn turns;
    for (auto _ : state)
        if (!turns.once([&] { return showChat(f); }, [&] { emptyChat(f); },
                        [&] { return showPlain(f); }, [&] { emptyPlain(f); }))
            state.SkipWithError("the rows did not arrive");
    g_ratio = turns.report(state, "chat", "plain");
}

void BM_PagedChat_Show1000(benchmark::State &state)
{
    Fixture &f = fixture();
    timeAlone(state, [&] { return showPagedChat(f); }, [&] { emptyPagedChat(f); }, "the pages were not shown");
}

void BM_PlainRows_Pages1000(benchmark::State &state)
{
    Fixture &f = fixture();
    timeAlone(state, [&] { return showPlainPages(f); }, [&] { emptyPlain(f); }, "the rows were not inserted");
}

void BM_PagedChatVsPlainRows(benchmark::State &state)
{
    Fixture &f = fixture();
    InTurn turns;
    for (auto _ : state)
        if (!turns.once([&] { return showPagedChat(f); }, [&] { emptyPagedChat(f); },
                        [&] { return showPlainPages(f); }, [&] { emptyPlain(f); }))
            state.SkipWithError("the rows did not arrive");
    g_pagedRatio = turns.report(state, "chat", "plain");
}

BENCHMARK(BM_Chat_Show1000)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlainRows_Show1000)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ChatVsPlainRows)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PagedChat_Show1000)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlainRows_Pages1000)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PagedChatVsPlainRows)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_ratio > 0)
        VerdictReporter::print("chat bubbles / plain rows (in turn)", g_ratio, kAim);
    reporter.timeRatio("BM_Chat_Show1000", "BM_PlainRows_Show1000", "chat bubbles / plain rows (separate runs)", kAim);
    if (g_pagedRatio > 0)
        VerdictReporter::print("paged chat / plain rows inserted by pages (in turn)", g_pagedRatio, kAim);
    reporter.timeRatio("BM_PagedChat_Show1000", "BM_PlainRows_Pages1000",
                       "paged chat / plain rows inserted by pages (separate runs)", kAim);
    benchmark::Shutdown();
    return 0;
}
