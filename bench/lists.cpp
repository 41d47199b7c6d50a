// A paged list's load-more of 1,000 rows shown in its list view, against a
// plain QML ListModel in a ListView getting the same 1,000 rows in one append.
// Both lists are in one offscreen window, 375 x 667 each, with the same row
// delegate (a text, the row height from a role), and both hold a first page of
// ten rows before (a list without rows has no footer to pull). Timed on each
// side: the rows added and the list view laid out again (the rows in sight
// made). Ours is the whole load-more: the probe, the request answering at once
// with its page, the page's arrival and the rows appended through LKListModel.
// Untimed: both lists back to their first page between runs. The ratio (paged
// list / ListModel) is printed after the runs, with its aim (<= 1.5): from the
// run that times the two sides in turn within each iteration (a loaded machine
// then slows both alike), and from the two separate runs.
#include "Verdict.h"

#include "LKPagedList.h"
#include "Platform.h"
#include "QmlUi.h"
#include "Reachability.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {
constexpr int kFirstRows = 10;  // the first page, there before the load-more
constexpr int kRows = 1000;     // the load-more's page

struct Row {
    QString text;
    double height;
};

class Reachable : public Reachability
{
public:
    bool isInternetReachable() override { return true; }
};

QString rowText(int i)
{
    static const QStringList texts{QStringLiteral("这道分数加减法怎么算？1/2 + 1/3 等于多少？"),
                                   QStringLiteral("“床前明月光”的下一句是什么？"),
                                   QStringLiteral("apple 的复数形式怎么写？"), QStringLiteral("长方形的周长公式是什么？"),
                                   QStringLiteral("怎样写好一篇观察日记？")};
    return texts.at(i % texts.size()) + QString::number(i);
}
double rowHeight(int i) { return 44.0 + (i % 3) * 10.0; }

const char *const kDelegate = R"(
    Item {
        id: row
        required property string text
        required property real rowHeight
        width: 375
        height: rowHeight
        Text { anchors.fill: parent; anchors.leftMargin: 10; text: row.text; elide: Text.ElideRight }
    })";

struct Fixture {
    Fixture()
    {
        Platform::setReachability(std::make_shared<Reachable>());
        QmlUi::registerQmlTypes();
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(750, 667);
        window.show();

        for (int i = 0; i < kFirstRows; ++i)
            firstRows << std::make_shared<Row>(Row{rowText(i), rowHeight(i)});
        for (int i = kFirstRows; i < kFirstRows + kRows; ++i)
            rows << std::make_shared<Row>(Row{rowText(i), rowHeight(i)});
        list = new LKPagedListOf<Row>({{"text", [](const Row &r) { return QVariant(r.text); }}},
                                      [](const Row &r) { return r.height; }, &owner);
        list->setFooterTexts({QStringLiteral("上拉可以加载"), QStringLiteral("松开开始加载"), QStringLiteral("正在加载数据中。。。")});
        list->setRequest([this](const LKPagedList::Page &, auto done, auto) { done(rows); });

        QQmlComponent paged(&engine);
        paged.setData(QByteArray("import QtQuick\nimport Kwendalor.Ui\nPagedList { width: 375; height: 667\n delegate: ") +
                          kDelegate + "\n}\n",
                      QUrl(QStringLiteral("qrc:/bench/Paged.qml")));
        pagedView.reset(qobject_cast<QQuickItem *>(
            paged.createWithInitialProperties({{QStringLiteral("list"), QVariant::fromValue<QObject *>(list)}})));
        if (!pagedView)
            qFatal("PagedList: %s", qPrintable(paged.errorString()));
        pagedView->setParentItem(window.contentItem());

        QStringList texts;
        QVariantList heights;
        for (int i = 0; i < kFirstRows + kRows; ++i) {
            texts << rowText(i);
            heights << rowHeight(i);
        }
        QQmlComponent plain(&engine);
        plain.setData(QByteArray("import QtQuick\n"
                                 "ListView {\n"
                                 "    x: 375; width: 375; height: 667\n"
                                 "    property var texts\n"
                                 "    property var heights\n"
                                 "    property int firstRows\n"
                                 "    property var first: []\n"
                                 "    property var rows: []\n"
                                 "    model: ListModel {}\n"
                                 "    delegate: ") +
                          kDelegate +
                          "\n"
                          "    function prepare() {\n"
                          "        first = []\n"
                          "        rows = []\n"
                          "        for (let i = 0; i < texts.length; ++i)\n"
                          "            (i < firstRows ? first : rows).push({text: texts[i], rowHeight: heights[i]})\n"
                          "    }\n"
                          "    function appendRows() { model.append(rows) }\n"
                          "    function clearRows() { model.clear(); model.append(first) }\n"
                          "}\n",
                      QUrl(QStringLiteral("qrc:/bench/Plain.qml")));
        plainView.reset(qobject_cast<QQuickItem *>(plain.createWithInitialProperties(
            {{QStringLiteral("texts"), texts}, {QStringLiteral("heights"), heights},
             {QStringLiteral("firstRows"), kFirstRows}})));
        if (!plainView)
            qFatal("ListView: %s", qPrintable(plain.errorString()));
        plainView->setParentItem(window.contentItem());
        QMetaObject::invokeMethod(plainView.get(), "prepare");
        QMetaObject::invokeMethod(plainView.get(), "clearRows");
        list->rows()->setRows(firstRows);
        window.grabWindow();
    }
    void layout(QQuickItem *view) { QMetaObject::invokeMethod(view, "forceLayout"); }

    QObject owner;
    QQmlEngine engine;
    QQuickWindow window;
    LKListModelOf<Row>::Rows firstRows, rows;
    LKPagedListOf<Row> *list = nullptr;
    std::unique_ptr<QQuickItem> pagedView, plainView;
};


Fixture &fixture()
{
    static Fixture f;
    return f;
}

bool loadMore(Fixture &f)
{
    f.list->footerRereshing();
    f.layout(f.pagedView.get());
    return f.list->model()->count() == kFirstRows + kRows && !f.list->isFooterRefreshing();
}
void emptyPaged(Fixture &f)
{
    f.list->rows()->setRows(f.firstRows);
    f.layout(f.pagedView.get());
    QCoreApplication::processEvents();
}
bool append(Fixture &f)
{
    QMetaObject::invokeMethod(f.plainView.get(), "appendRows");
    f.layout(f.plainView.get());
    return f.plainView->property("count").toInt() == kFirstRows + kRows;
}
void emptyPlain(Fixture &f)
{
    QMetaObject::invokeMethod(f.plainView.get(), "clearRows");
    f.layout(f.plainView.get());
    QCoreApplication::processEvents();
}

void BM_PagedList_LoadMore1000(benchmark::State &state)
{
    Fixture &f = fixture();
    timeAlone(state, [&] { return loadMore(f); }, [&] { emptyPaged(f); }, "the page did not arrive");
}

void BM_ListModel_Append1000(benchmark::State &state)
{
    Fixture &f = fixture();
    timeAlone(state, [&] { return append(f); }, [&] { emptyPlain(f); }, "the rows were not appended");
}

// Both sides in turn in every iteration; the counter "ratio" is ours / theirs.
void BM_PagedListVsListModel(benchmark::State &state)
{
    Fixture &f = fixture();
    InTurn turns;
    for (auto _ : state)
        if (!turns.once([&] { return loadMore(f); }, [&] { emptyPaged(f); },
                        [&] { return append(f); }, [&] { emptyPlain(f); })) {
            state.SkipWithError("the rows did not arrive");
            break;
        }
    turns.report(state, "paged", "listmodel");
}

BENCHMARK(BM_PagedList_LoadMore1000)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ListModel_Append1000)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PagedListVsListModel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The load-more's log lines are not what is measured.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_PagedListVsListModel", "paged list / ListModel (in turn)", 1.5);
    reporter.timeRatio("BM_PagedList_LoadMore1000", "BM_ListModel_Append1000", "paged list / ListModel (separate runs)",
                       1.5);
    benchmark::Shutdown();
    return 0;
}
