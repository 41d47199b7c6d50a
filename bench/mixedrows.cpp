// A paged list of 1,000 rows of mixed kinds (questions in the question card,
// picture posts in the post cell, every other row; LKMixedListModelOf with a
// DelegateChooser) against the one-kind question list (1,000 questions in the
// question card, LKListModelOf), each the shared PagedList in one offscreen
// window, 375 x 667. Timed on each side: the list made from its compiled
// component, put in the window, laid out and drawn, then scrolled to its end a
// screen at a time, each screen laid out (the rows coming into sight made,
// their heights measured) and drawn. The questions have mixed text lengths and
// no pictures; the posts mixed texts and one to nine pictures from local files
// (decoded in an untimed warm-up, then from the picture loader's memory, as
// pictures seen before); avatars show the placeholder. Untimed: destroying the
// lists and setting the rows anew (heights unmeasured).
//
// A post row is about three times as high as a question row and holds its
// picture grid, so the mixed list has more than twice the height to scroll.
// To tell the cost of mixing from the cost of the post cell, two further
// comparisons: the mixed rows against the same rows in two one-kind lists (its
// 500 questions in the question list, then its 500 posts in the post list),
// and a mixed list whose 1,000 rows are all questions against the question list.
// The ratios, each with its aim (<= 1.2), are printed after the runs from the
// runs that time both sides in turn within each iteration, and the first also
// from two separate runs.
#include "Verdict.h"

#include "CommunitySharedScreens.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKJiaoliuTableViewCell2.h"
#include "LKKDLAPI.h"
#include "LKMixedListModel.h"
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
using MixedRows = LKMixedListModelOf<Entry>;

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

std::shared_ptr<LKAsk> question(int i)
{
    return LKSqlParser::parserAskWithDic(QJsonObject{
        {"id", QString::number(1000 + i)},
        {"author", QJsonObject{{"id", 1000 + i % 7}, {"name", QStringLiteral("同学%1").arg(i % 7)}}},
        {"text", text(i)},
        {"time", "1733899700"},
        {"grade", QString::number(i % 10)},
        {"subject", QString::number(i % 4)},
        {"money", QString::number(i % 4 * 5)},
        {"count", QString::number(i % 5)},
        {"adopt", i % 3 == 0 ? QStringLiteral("12") : QStringLiteral("0")}});
}

std::shared_ptr<LKPic> post(int i)
{
    QJsonArray images;
    for (int n = 0; n < 1 + i % 9; ++n) {
        const QString file = QUrl::fromLocalFile(QStringLiteral(KW_SAMPLE_DIR "/static/pic%1_min.jpg").arg(1 + n % 5)).toString();
        images.append(QJsonObject{{"max", file}, {"min", file}, {"width", 320}, {"height", 240}});
    }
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

MixedRows::Kinds kinds()
{
    return {MixedRows::kind("ask", [](const Entry &e) { return e.ask; }, LKJiaoliuTableViewCell1::roles(),
                            &LKJiaoliuTableViewCell1::heightOfRowWithAsk),
            MixedRows::kind("pic", [](const Entry &e) { return e.pic; }, LKJiaoliuTableViewCell2::picRoles(),
                            &LKJiaoliuTableViewCell2::heightForRowWithPic)};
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
        registerCommunitySharedQmlTypes();
        ui = std::make_unique<QmlUi>(&alerts);
        window.resize(375, 667);
        window.show();

        LKListModelOf<LKAsk>::Rows asks, halfAsks;
        LKListModelOf<LKPic>::Rows halfPosts;
        LKListModelOf<Entry>::Rows entries, askEntries;
        for (int i = 0; i < kRows; ++i) {
            const auto ask = question(i);
            asks << ask;
            auto entry = std::make_shared<Entry>();
            if (i % 2) {
                entry->pic = post(i);
                halfPosts << entry->pic;
            } else {
                entry->ask = ask;
                halfAsks << ask;
            }
            entries << entry;
            auto askEntry = std::make_shared<Entry>();
            askEntry->ask = ask;
            askEntries << askEntry;
        }

        const QByteArray head = "import QtQuick\n"
                                "import Qt.labs.qmlmodels\n"
                                "import Kwendalor.Ui\n"
                                "import Kwendalor.Community.Shared\n"
                                "PagedList {\n"
                                "    id: view\n"
                                "    spacing: 10\n";
        questionCells = component(head + "    delegate: LKJiaoliuTableViewCell1View { width: 375; asks: view.list.model }\n"
                                         "}\n",
                                  "Questions.qml");
        postCells = component(head + "    delegate: PostCell { }\n"
                                     "}\n",
                              "Posts.qml");
        mixedCells = component(head + "    delegate: DelegateChooser {\n"
                                      "        role: \"kind\"\n"
                                      "        DelegateChoice { roleValue: \"ask\"\n"
                                      "            LKJiaoliuTableViewCell1View { width: 375; asks: view.list.model } }\n"
                                      "        DelegateChoice { roleValue: \"pic\"; PostCell { } }\n"
                                      "    }\n"
                                      "}\n",
                               "Mixed.qml");

        questions = questionList(asks);
        mixed = mixedList(entries);
        mixedQuestions = mixedList(askEntries);
        questionsHalf = questionList(halfAsks);
        auto *posts = new LKPagedListOf<LKPic>(LKJiaoliuTableViewCell2::picRoles(),
                                               &LKJiaoliuTableViewCell2::heightForRowWithPic, &owner);
        postsHalf = {posts, [posts, halfPosts] { posts->rows()->setRows(halfPosts); }, postCells.get()};
        window.grabWindow();
    }

    Side questionList(const LKListModelOf<LKAsk>::Rows &rows)
    {
        auto *list = new LKPagedListOf<LKAsk>(LKJiaoliuTableViewCell1::roles(),
                                              &LKJiaoliuTableViewCell1::heightOfRowWithAsk, &owner);
        return {list, [list, rows] { list->rows()->setRows(rows); }, questionCells.get()};
    }
    Side mixedList(const LKListModelOf<Entry>::Rows &rows)
    {
        auto *list = new LKPagedListOf<Entry>(new MixedRows(kinds()), &owner);
        return {list, [list, rows] { list->rows()->setRows(rows); }, mixedCells.get()};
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
    std::unique_ptr<QQmlComponent> questionCells, postCells, mixedCells;
    Side questions;       // 1,000 questions, one kind
    Side mixed;           // 500 questions and 500 posts, mixed
    Side mixedQuestions;  // the 1,000 questions as mixed rows
    Side questionsHalf;   // the mixed rows' 500 questions, one kind
    Side postsHalf;       // the mixed rows' 500 posts, one kind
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
    for (const Side *side : {&f.questions, &f.mixed, &f.mixedQuestions, &f.questionsHalf, &f.postsHalf}) {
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
void BM_MixedList_BuildAndScroll(benchmark::State &state) { timeSide(state, fixture().mixed); }

// Ours and theirs (one side or more, one after the other) in turn in every
// iteration, the order alternating; "ratio" is ours / theirs.
double inTurn(benchmark::State &state, const Side &ours, QList<const Side *> theirs, const char *oursName,
              const char *theirsName)
{
    Fixture &f = fixture();
    std::unique_ptr<QQuickItem> view;
    std::vector<std::unique_ptr<QQuickItem>> theirViews(size_t(theirs.size()));
    reset(view, ours);
    for (int i = 0; i < theirs.size(); ++i)
        reset(theirViews[size_t(i)], *theirs.at(i));
    InTurn turns;
    for (auto _ : state) {
        const bool ok = turns.once([&] { return showAndScroll(f, view, ours); }, [&] { reset(view, ours); },
                                   [&] {
                                       bool all = true;
                                       for (int i = 0; i < theirs.size(); ++i) {
                                           auto &v = theirViews[size_t(i)];
                                           all = showAndScroll(f, v, *theirs.at(i)) && all;
                                           if (v)
                                               v->setVisible(false);  // the next list alone on screen
                                       }
                                       return all;
                                   },
                                   [&] {
                                       for (int i = 0; i < theirs.size(); ++i)
                                           reset(theirViews[size_t(i)], *theirs.at(i));
                                   });
        if (!ok)
            state.SkipWithError("the rows are not shown");
    }
    return turns.report(state, oursName, theirsName);
}

double g_mixed = -1, g_mixedVsOneKindLists = -1, g_mixedQuestions = -1;

void BM_MixedVsQuestionList(benchmark::State &state)
{
    Fixture &f = fixture();
    g_mixed = inTurn(state, f.mixed, {&f.questions}, "mixed", "questions");
}
void BM_MixedVsTheSameRowsInOneKindLists(benchmark::State &state)
{
    Fixture &f = fixture();
    g_mixedVsOneKindLists = inTurn(state, f.mixed, {&f.questionsHalf, &f.postsHalf}, "mixed", "onekind");
}
void BM_MixedListOfQuestionsVsQuestionList(benchmark::State &state)
{
    Fixture &f = fixture();
    g_mixedQuestions = inTurn(state, f.mixedQuestions, {&f.questions}, "mixedquestions", "questions");
}

// A run takes seconds (1,000 rows scrolled through with a frame a screen): a few iterations each.
BENCHMARK(BM_QuestionList_BuildAndScroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MixedList_BuildAndScroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MixedVsQuestionList)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_MixedVsTheSameRowsInOneKindLists)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_MixedListOfQuestionsVsQuestionList)->Unit(benchmark::kMillisecond)->Iterations(4);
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
    if (g_mixed > 0)
        VerdictReporter::print("mixed rows / question list (in turn)", g_mixed, 1.2);
    reporter.timeRatio("BM_MixedList_BuildAndScroll", "BM_QuestionList_BuildAndScroll",
                       "mixed rows / question list (separate runs)", 1.2);
    if (g_mixedVsOneKindLists > 0)
        VerdictReporter::print("mixed rows / the same rows in one-kind lists (in turn)", g_mixedVsOneKindLists, 1.2);
    if (g_mixedQuestions > 0)
        VerdictReporter::print("mixed list of questions / question list (in turn)", g_mixedQuestions, 1.2);
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}
