// The exchange feed's rows against the one-kind question list: a paged list of
// 1,000 feed items of mixed kinds (questions and picture posts every other
// row, each in the feed's own row LKJiaoliuAskPicTableViewCellView with the
// feed's roles and its 136-point height, as the feed shows them) against 1,000
// questions in the question card (LKJiaoliuTableViewCell1View, the question
// list's rows), each the shared PagedList in one offscreen window, 375 x 667.
// Timed on each side: the list made from its compiled component, put in the
// window, laid out and drawn, then scrolled to its end a screen at a time, each
// screen laid out (the rows coming into sight made, their heights measured)
// and drawn. The questions have mixed text lengths, in the feed every third
// with a picture; the posts mixed texts and none to nine pictures from local
// files (the feed row shows the first one; decoded in an untimed warm-up,
// then from the picture loader's memory, as pictures seen before); the
// question cards' avatars show the placeholder. Untimed: destroying the lists
// and setting the rows anew (heights unmeasured).
//
// The ratio, with its aim (<= 1.2), is printed after the runs from the run
// that times both sides in turn within each iteration, and from two separate runs.
#include "Verdict.h"

#include "CommunityExchangeScreens.h"
#include "LKJiaoliuAskPicTableViewCell.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKKDLAPI.h"
#include "LKPagedList.h"
#include "LKSqlParser.h"
#include "QmlAlertPresenter.h"
#include "QmlUi.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <functional>
#include <vector>
#include <memory>

namespace {
constexpr int kRows = 1000;
using Entry = LKKDLAPI::PostFeedEntry;
using Cell = LKJiaoliuAskPicTableViewCell;

QString text(int i)
{
    static const QStringList texts{
        QStringLiteral("这道分数加减法怎么算？1/2 + 1/3 等于多少？"),
        QStringLiteral("“床前明月光”的下一句是什么？"),
        QStringLiteral("老师让我们写一篇关于秋天的作文，可是我不知道从哪里开始写，应该先写景色还是先写自己的感受？"),
        QStringLiteral("今天和妈妈一起做了蛋糕，虽然有点烤焦了，但是味道还不错。"),
        QStringLiteral("《静夜思》表达了诗人怎样的感情？老师说要结合诗人当时的处境来理解，我还是不太明白，请大家帮帮我。")};
    return texts.at(i % texts.size()) + QString::number(i);
}

QString pictureFile(int n)
{
    return QUrl::fromLocalFile(QStringLiteral(KW_SAMPLE_DIR "/static/pic%1_min.jpg").arg(1 + n % 5)).toString();
}

// A question; withPicture: its picture as in the feed.
std::shared_ptr<LKAsk> question(int i, bool withPicture = false)
{
    QJsonObject dic{
        {"id", QString::number(1000 + i)},
        {"author", QJsonObject{{"id", 1000 + i % 7}, {"name", QStringLiteral("同学%1").arg(i % 7)}}},
        {"text", text(i)},
        {"time", "1733899700"},
        {"grade", QString::number(i % 10)},
        {"subject", QString::number(i % 4)},
        {"money", QString::number(i % 4 * 5)},
        {"count", QString::number(i % 5)},
        {"adopt", i % 3 == 0 ? QStringLiteral("12") : QStringLiteral("0")}};
    if (withPicture)
        dic.insert("image", QJsonObject{{"max", pictureFile(i)}, {"min", pictureFile(i)}, {"width", 320}, {"height", 240}});
    return LKSqlParser::parserAskWithDic(dic);
}

std::shared_ptr<LKPic> post(int i)
{
    QJsonArray images;
    for (int n = 0; n < (i / 2) % 10; ++n)
        images.append(QJsonObject{{"max", pictureFile(i + n)}, {"min", pictureFile(i + n)}, {"width", 320}, {"height", 240}});
    return LKSqlParser::parserPicWithDic(QJsonObject{
        {"id", QString::number(5000 + i)},
        {"author", QJsonObject{{"id", 1000 + i % 7}, {"name", QStringLiteral("同学%1").arg(i % 7)}}},
        {"text", text(i)},
        {"time", "1733899880"},
        {"parent", QString::number(1 + i % 4)},
        {"image", images},
        {"good_count", "1"},
        {"reply_count", "0"},
        {"good", "0"},
        {"like", "0"}});
}

// One side: a list, its rows and the component that shows it.
struct Side {
    LKPagedList *list = nullptr;
    std::function<void()> setRows;  // sets its rows anew (heights unmeasured)
    QQmlComponent *component = nullptr;
};

struct Fixture {
    Fixture()
    {
        registerCommunityExchangeQmlTypes();
        ui = std::make_unique<QmlUi>(&alerts);
        window.resize(375, 667);
        window.show();

        LKListModelOf<LKAsk>::Rows asks;
        LKListModelOf<Entry>::Rows entries;
        static const QStringList names{QStringLiteral("热门问答"), QStringLiteral("精选图说"), QStringLiteral("今日推荐"),
                                       QStringLiteral("最新图说")};
        for (int i = 0; i < kRows; ++i) {
            asks << question(i);
            auto entry = std::make_shared<Entry>();
            entry->name = names.at(i % names.size());
            if (i % 2)
                entry->pic = post(i);
            else
                entry->ask = question(i, i % 3 == 0);
            entries << entry;
        }

        const QByteArray head = "import QtQuick\n"
                                "import Kwendalor.Ui\n"
                                "import Kwendalor.Community.Shared\n"
                                "import Kwendalor.Community.Exchange\n"
                                "PagedList {\n"
                                "    id: view\n";
        // The question list's rows, 10 points apart as on its screen.
        questionCells = component(head + "    spacing: 10\n"
                                         "    delegate: LKJiaoliuTableViewCell1View { width: 375; asks: view.list.model }\n"
                                         "}\n",
                                  "Questions.qml");
        feedCells = component(head + "    delegate: LKJiaoliuAskPicTableViewCellView { }\n"
                                     "}\n",
                              "Feed.qml");

        auto *questionList = new LKPagedListOf<LKAsk>(LKJiaoliuTableViewCell1::roles(),
                                                      &LKJiaoliuTableViewCell1::heightOfRowWithAsk, &owner);
        questions = {questionList, [questionList, asks] { questionList->rows()->setRows(asks); }, questionCells.get()};
        auto *feedList = new LKPagedListOf<Entry>(Cell::roles(), &Cell::heightForRow, &owner);
        feed = {feedList, [feedList, entries] { feedList->rows()->setRows(entries); }, feedCells.get()};
        window.grabWindow();
    }

    std::unique_ptr<QQmlComponent> component(const QByteArray &qml, const char *name)
    {
        auto c = std::make_unique<QQmlComponent>(ui->engine());
        c->setData(qml, QUrl(QStringLiteral("qrc:/bench/") + QLatin1String(name)));
        if (!c->isReady())
            qFatal("%s: %s", name, qPrintable(c->errorString()));
        return c;
    }

    QObject owner;
    QmlAlertPresenter alerts;
    std::unique_ptr<QmlUi> ui;
    QQuickWindow window;
    std::unique_ptr<QQmlComponent> questionCells, feedCells;
    Side questions;  // 1,000 questions in the question card
    Side feed;       // 500 questions and 500 posts in the feed's row
};

std::unique_ptr<Fixture> g_fixture;  // made at the first run, gone before the application

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// Made, laid out, drawn and scrolled to the end a screen at a time; true when
// the last row was made on the way.
bool showAndScroll(Fixture &f, std::unique_ptr<QQuickItem> &view, const Side &side)
{
    view.reset(qobject_cast<QQuickItem *>(side.component->createWithInitialProperties(
        {{QStringLiteral("list"), QVariant::fromValue<QObject *>(side.list)}})));
    if (!view)
        return false;
    QQuickItem *v = view.get();
    v->setParentItem(f.window.contentItem());
    v->setSize(QSizeF(375, 667));
    QMetaObject::invokeMethod(v, "forceLayout");
    f.window.grabWindow();
    auto real = [v](const char *name) { return v->property(name).toReal(); };
    for (int screens = 0; screens < 100 * kRows && !v->property("atYEnd").toBool(); ++screens) {
        const qreal end = real("originY") + real("contentHeight") + real("bottomMargin") - v->height();
        v->setProperty("contentY", std::min(real("contentY") + v->height(), end));
        QMetaObject::invokeMethod(v, "forceLayout");
        f.window.grabWindow();
    }
    const int rows = side.list->model()->count();
    QQuickItem *lastRow = nullptr;
    QMetaObject::invokeMethod(v, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, lastRow), Q_ARG(int, rows - 1));
    return rows > 0 && v->property("count").toInt() == rows && lastRow;
}

// Untimed: the list gone, its rows set anew.
void reset(std::unique_ptr<QQuickItem> &view, const Side &side)
{
    view.reset();
    side.setRows();
    QCoreApplication::processEvents();
}

// Untimed, once: each side shown and scrolled, so no run pays for what the
// first showing makes once (glyphs, compiled bindings, decoded pictures).
void warmUp(Fixture &f)
{
    for (const Side *side : {&f.questions, &f.feed}) {
        std::unique_ptr<QQuickItem> view;
        reset(view, *side);
        showAndScroll(f, view, *side);
        reset(view, *side);
    }
}

void timeSide(benchmark::State &state, const Side &side)
{
    Fixture &f = fixture();
    std::unique_ptr<QQuickItem> view;
    reset(view, side);
    timeAlone(state, [&] { return showAndScroll(f, view, side); }, [&] { reset(view, side); },
              "the rows are not shown");
}
void BM_QuestionList_BuildAndScroll(benchmark::State &state) { timeSide(state, fixture().questions); }
void BM_FeedList_BuildAndScroll(benchmark::State &state) { timeSide(state, fixture().feed); }

// Ours and theirs in turn in every iteration, the order alternating; "ratio" is ours / theirs.
double inTurn(benchmark::State &state, const Side &ours, const Side &theirs, const char *oursName,
              const char *theirsName)
{
    Fixture &f = fixture();
    std::unique_ptr<QQuickItem> view, theirView;
    reset(view, ours);
    reset(theirView, theirs);
    InTurn turns;
    for (auto _ : state) {
        const bool ok = turns.once([&] { return showAndScroll(f, view, ours); }, [&] { reset(view, ours); },
                                   [&] { return showAndScroll(f, theirView, theirs); },
                                   [&] { reset(theirView, theirs); });
        if (!ok)
            state.SkipWithError("the rows are not shown");
    }
    return turns.report(state, oursName, theirsName);
}

double g_feed = -1;

void BM_FeedVsQuestionList(benchmark::State &state)
{
    Fixture &f = fixture();
    g_feed = inTurn(state, f.feed, f.questions, "feed", "questions");
}

// A run takes seconds (1,000 rows scrolled through with a frame a screen): a few iterations each.
BENCHMARK(BM_QuestionList_BuildAndScroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FeedList_BuildAndScroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FeedVsQuestionList)->Unit(benchmark::kMillisecond)->Iterations(4);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    warmUp(fixture());
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_feed > 0)
        VerdictReporter::print("feed rows / question list (in turn)", g_feed, 1.2);
    reporter.timeRatio("BM_FeedList_BuildAndScroll", "BM_QuestionList_BuildAndScroll",
                       "feed rows / question list (separate runs)", 1.2);
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}
