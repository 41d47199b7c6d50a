// The question list's view made and shown over 1,000 questions, against a
// ListView of 1,000 plain text rows (one Text each, from a string list model).
// Both in one offscreen window, 375 x 667. Timed on each side: the view made
// from its compiled component, put in the window, laid out (the rows in sight
// made: ours the question cards with their measured heights) and drawn once.
// Ours is the whole screen view (the shared paged list, the question cells,
// the title button, the closed picker) over the screen's own rows, whose
// heights are measured afresh each time (the rows are set anew, untimed). The
// questions have mixed text lengths and no pictures (no network here); their
// avatars show the placeholder. Untimed: destroying the views. The ratio
// (question list / plain ListView) is printed after the runs with its aim
// (<= 2), from the run that times both sides in turn within each iteration,
// and from the two separate runs.
#include "Verdict.h"

#include "CommunityQuestionsScreens.h"
#include "LKSqlParser.h"
#include "LKWendaTableViewController.h"
#include "ProcessMemory.h"
#include "QmlAlertPresenter.h"
#include "QmlUi.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {
constexpr int kRows = 1000;

QString questionText(int i)
{
    static const QStringList texts{
        QStringLiteral("这道分数加减法怎么算？1/2 + 1/3 等于多少？"),
        QStringLiteral("“床前明月光”的下一句是什么？"),
        QStringLiteral("老师让我们写一篇关于秋天的作文，可是我不知道从哪里开始写，应该先写景色还是先写自己的感受？"),
        QStringLiteral("长方形的周长公式是什么？"),
        QStringLiteral("《静夜思》表达了诗人怎样的感情？老师说要结合诗人当时的处境来理解，我还是不太明白，请大家帮帮我。")};
    return texts.at(i % texts.size()) + QString::number(i);
}

struct Fixture {
    Fixture()
    {
        registerCommunityQuestionsQmlTypes();
        ui = std::make_unique<QmlUi>(&alerts);
        window.resize(375, 667);
        window.show();

        screen = new LKWendaTableViewController(&owner);
        for (int i = 0; i < kRows; ++i) {
            asks << LKSqlParser::parserAskWithDic(QJsonObject{
                {"id", QString::number(1000 + i)},
                {"author", QJsonObject{{"id", 1000 + i % 7}, {"name", QStringLiteral("同学%1").arg(i % 7)}}},
                {"text", questionText(i)},
                {"time", "1733899700"},
                {"grade", QString::number(i % 10)},
                {"subject", QString::number(i % 4)},
                {"money", QString::number(i % 4 * 5)},
                {"count", QString::number(i % 5)},
                {"adopt", i % 3 == 0 ? QStringLiteral("12") : QStringLiteral("0")}});
            texts << questionText(i);
        }
        plainModel.setStringList(texts);

        ours = std::make_unique<QQmlComponent>(
            ui->engine(), QUrl(QStringLiteral("qrc:/Kwendalor/Community/Questions/LKWendaTableViewControllerView.qml")),
            QQmlComponent::PreferSynchronous);
        if (!ours->isReady())
            qFatal("question list: %s", qPrintable(ours->errorString()));
        plain = std::make_unique<QQmlComponent>(ui->engine());
        plain->setData("import QtQuick\n"
                       "ListView {\n"
                       "    width: 375; height: 667\n"
                       "    delegate: Text {\n"
                       "        required property string display\n"
                       "        width: 375; height: 44\n"
                       "        leftPadding: 10\n"
                       "        verticalAlignment: Text.AlignVCenter\n"
                       "        text: display\n"
                       "        elide: Text.ElideRight\n"
                       "    }\n"
                       "}\n",
                       QUrl(QStringLiteral("qrc:/bench/Plain.qml")));
        if (!plain->isReady())
            qFatal("ListView: %s", qPrintable(plain->errorString()));
        window.grabWindow();
    }

    QObject owner;
    QmlAlertPresenter alerts;
    std::unique_ptr<QmlUi> ui;
    QQuickWindow window;
    LKWendaTableViewController *screen = nullptr;
    LKListModelOf<LKAsk>::Rows asks;
    QStringList texts;
    QStringListModel plainModel;
    std::unique_ptr<QQmlComponent> ours, plain;
};

std::unique_ptr<Fixture> g_fixture;  // made at the first run, gone before the application

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// Made, laid out and drawn; true when rows are in sight.
bool show(Fixture &f, std::unique_ptr<QQuickItem> &view, QQmlComponent &component, const QVariantMap &properties)
{
    view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
    if (!view)
        return false;
    view->setParentItem(f.window.contentItem());
    view->setSize(QSizeF(375, 667));
    QQuickItem *list = view.get();
    if (!list->inherits("QQuickListView"))
        list = view->findChild<QQuickItem *>(QStringLiteral("askList"));
    if (!list)
        return false;
    QMetaObject::invokeMethod(list, "forceLayout");
    f.window.grabWindow();
    return list->property("count").toInt() == kRows;
}

bool showOurs(Fixture &f, std::unique_ptr<QQuickItem> &view)
{
    return show(f, view, *f.ours, {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(f.screen)}});
}
bool showPlain(Fixture &f, std::unique_ptr<QQuickItem> &view)
{
    return show(f, view, *f.plain, {{QStringLiteral("model"), QVariant::fromValue<QObject *>(&f.plainModel)}});
}
// Untimed: the view gone, our rows set anew (their heights unmeasured).
void reset(Fixture &f, std::unique_ptr<QQuickItem> &view, bool oursToo)
{
    view.reset();
    if (oursToo)
        f.screen->asklist()->setRows(f.asks);
    QCoreApplication::processEvents();
}


void BM_QuestionList_FirstScreen(benchmark::State &state)
{
    Fixture &f = fixture();
    std::unique_ptr<QQuickItem> view;
    reset(f, view, true);
    timeAlone(state, [&] { return showOurs(f, view); }, [&] { reset(f, view, true); }, "the rows are not shown");
}

void BM_PlainListView_FirstScreen(benchmark::State &state)
{
    Fixture &f = fixture();
    std::unique_ptr<QQuickItem> view;
    timeAlone(state, [&] { return showPlain(f, view); }, [&] { reset(f, view, false); }, "the rows are not shown");
}

// Both sides in turn in every iteration, the order alternating; "ratio" is ours / theirs.
void BM_QuestionListVsPlainListView(benchmark::State &state)
{
    Fixture &f = fixture();
    std::unique_ptr<QQuickItem> view;
    reset(f, view, true);
    InTurn turns;
    for (auto _ : state)
        if (!turns.once([&] { return showOurs(f, view); }, [&] { reset(f, view, true); },
                        [&] { return showPlain(f, view); }, [&] { reset(f, view, false); })) {
            state.SkipWithError("the rows are not shown");
            break;
        }
    turns.report(state, "questions", "plain");
}

BENCHMARK(BM_QuestionList_FirstScreen)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlainListView_FirstScreen)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_QuestionListVsPlainListView)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the application does (its large pictures stay with the process).
    ProcessMemory::keepLargeBlocks();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_QuestionListVsPlainListView", "question list / plain ListView (in turn)", 2.0);
    reporter.timeRatio("BM_QuestionList_FirstScreen", "BM_PlainListView_FirstScreen",
                       "question list / plain ListView (separate runs)", 2.0);
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}
