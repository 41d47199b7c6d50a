// Texts from the server in the real offscreen window (ScreenHarness): a text
// with markup in it (a tag, a picture, an entity) reaches every kind of row and
// header that shows server texts, and each shows it as it came, as plain text:
// its tags are not applied, its picture not fetched, its entity not turned
// into a character. One case a kind; the banner and the alerts are the QML
// smoke test's, the album lists' rows tst_albumlists'.
#include "ScreenHarness.h"
#include "ShownText.h"
#include "SilentLessonPlayer.h"

#include "AllScreens.h"
#include "LKSqlParser.h"
#include "LKVideoPartTableViewController.h"
#include "NavigationController.h"
#include "LKPagedList.h"
#include "Storyboard.h"
#include "TabBarController.h"
#include "Ui.h"
#include "ViewController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// What every marked text holds, and nothing else in the window does.
const QString kMark = QStringLiteral("</b><img");

// A server text with markup in it around word: a tag, a picture (at an address
// where nothing answers) and an entity.
QString marked(const QString &word)
{
    return QStringLiteral("<b>%1</b><img src='http://127.0.0.1:9/p.png'>&amp;").arg(word);
}

// value with the member at path ("list/0/author/name") set to text.
QJsonValue withMember(const QJsonValue &value, QStringList path, const QString &text)
{
    if (path.isEmpty())
        return text;
    const QString key = path.takeFirst();
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const int i = key.toInt();
        array.replace(i, withMember(array.at(i), path, text));
        return array;
    }
    QJsonObject object = value.toObject();
    object.insert(key, withMember(object.value(key), path, text));
    return object;
}

// The server answers action as the sample answers do (changed first by
// change, when given), with the member at each path marked around its word.
void serveMarked(ScreenHarness &h, const QString &action, const QList<std::pair<QString, QString>> &members,
                 const std::function<void(QJsonObject &)> &change = {})
{
    h.server.onAction(action, [&h, members, change](const FixtureServer::Request &r) {
        FixtureServer::Reply reply = h.defaultReply(r);
        QJsonObject sample = QJsonDocument::fromJson(reply.body).object();
        if (change)
            change(sample);
        QJsonValue answer = sample;
        for (const auto &[path, word] : members)
            answer = withMember(answer, path.split(QLatin1Char('/')), marked(word));
        reply.body = QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact);
        return reply;
    });
}

// A screen pushed with its key properties, shown, its list (if it has one)
// settled.
bool open(ScreenHarness &h, const QString &identifier, const QVariantMap &properties)
{
    ViewController *screen = h.push(identifier, properties);
    if (!screen || !h.waitForView(screen))
        return false;
    auto *list = screen->property("list").value<LKPagedList *>();
    return !list || ScreenHarness::settled(list);
}

// The lesson screen of the sample lesson album 11, the album as the server
// listed it with its name and its introduction marked when asked.
bool openLessons(ScreenHarness &h, const QString &nameWord, const QString &infoWord)
{
    QJsonObject album;
    for (const QJsonValue &v : ScreenHarness::samples().answerFor({{"action", "video_album"}}).value("list").toArray())
        if (v.toObject().value("id").toString() == QLatin1String("11"))
            album = v.toObject();
    if (!nameWord.isEmpty())
        album.insert("name", marked(nameWord));
    if (!infoWord.isEmpty())
        album.insert("info", marked(infoWord));
    auto *screen = qobject_cast<LKVideoPartTableViewController *>(
        Storyboard::main().instantiateViewControllerWithIdentifier("LKVideoPartTableViewController"));
    if (!screen)
        return false;
    screen->setAlbum(LKSqlParser::parserZhuanJiWithDic(album));
    h.navigation()->pushViewController(screen, false);
    return h.waitForView(screen);
}

// Until what the window shows of the marked texts is expected (the rows of a
// list come in after its answer); what it shows at the end.
QStringList shownWhenSettled(ScreenHarness &h, const QStringList &expected)
{
    QStringList shown;
    (void)QTest::qWaitFor(
        [&] {
            h.render();
            shown = ShownText::holding(h.quickWindow()->contentItem(), kMark);
            return shown == expected;
        },
        ScreenHarness::kWaitMs);
    return shown;
}

// One kind of row or header: what brings the marked texts to the window, and
// what the window then shows of them (each as written).
struct Kind
{
    std::function<bool(ScreenHarness &)> show;
    QStringList shown;
};

const QMap<QString, Kind> &kinds()
{
    static const QMap<QString, Kind> all{
        {"news rows (three pictures, one, none)",
         {[](ScreenHarness &h) {
              serveMarked(h, "news_list", {{"list/0/name", "运动会"}, {"list/1/name", "作文"}, {"list/2/name", "安全"}});
              h.tabs()->setSelectedIndex(3);
              ViewController *news = h.navigation()->topViewController();
              return news && h.waitForView(news);
          },
          {marked("运动会"), marked("作文"), marked("安全")}}},
        {"reply rows and the replies to a reply",
         {[](ScreenHarness &h) {
              serveMarked(h, "pic_reply_list",
                          {{"list/1/author/name", "快乐"},
                           {"list/1/text", "写得"},
                           {"list/1/list/0/author/name", "小明"},
                           {"list/1/list/0/reply_name", "老师"},
                           {"list/1/list/0/text", "同意"}},
                          [](QJsonObject &answer) {
                              // The first reply (shown at once) gets the replies to the fourth.
                              QJsonArray list = answer.value("list").toArray();
                              QJsonObject first = list.at(1).toObject();
                              first.insert("list", list.at(3).toObject().value("list"));
                              list.replace(1, first);
                              answer.insert("list", list);
                          });
              return open(h, "LKTushuoDetailTableViewController", {{"picid", "501"}});
          },
          // (a reply's text this long stands on a line of its own, without "：")
          {marked("快乐"), marked("写得"), marked("小明"), marked("老师"), marked("同意")}}},
        {"question header",
         {[](ScreenHarness &h) {
              serveMarked(h, "ask_reply_list", {{"ask/author/name", "小明"}, {"ask/money", "悬赏"}, {"ask/text", "分数"}});
              return open(h, "LKWendaDetailTableViewController", {{"askid", "101"}});
          },
          {marked("小明"), "悬赏 " + marked("悬赏"), marked("分数")}}},
        {"answer rows",
         {[](ScreenHarness &h) {
              serveMarked(h, "ask_reply_list",
                          {{"list/0/author/name", "彩虹"}, {"list/0/text", "通分"}, {"list/0/count", "讨论"}});
              return open(h, "LKWendaDetailTableViewController", {{"askid", "101"}});
          },
          {marked("彩虹"), marked("通分"), "讨论 " + marked("讨论")}}},
        {"me header",
         {[](ScreenHarness &h) {
              serveMarked(h, "app_user_info", {{"user/username", "快乐"}});
              return open(h, "LKFourthTableViewController", {{"userid", "1003"}});
          },
          {marked("快乐")}}},
        {"composition search results",
         {[](ScreenHarness &h) {
              serveMarked(h, "article_search", {{"list/0/name", "朋友"}});
              return open(h, "LKSearchListTableViewController", {{"keyword", "我的"}});
          },
          {marked("朋友")}}},
        {"units list",
         {[](ScreenHarness &h) {
              serveMarked(h, "article_unit", {{"list/0/name", "写人"}, {"list/0/list/0/name", "朋友"}});
              if (!open(h, "LKZuowenListTableViewController", {{"albumid", "31"}, {"title", "三年级作文"}}))
                  return false;
              // The first unit opened, its compositions under it.
              ViewController *units = h.navigation()->topViewController();
              if (!QTest::qWaitFor([units] { return units->property("dataArray").value<QObject *>()->property("count").toInt() > 0; },
                                   ScreenHarness::kWaitMs))
                  return false;
              return QMetaObject::invokeMethod(units, "didSelectRowAtIndex", Q_ARG(int, 0));
          },
          {marked("写人"), marked("朋友")}}},
        {"parts list",
         {[](ScreenHarness &h) {
              serveMarked(h, "book_part", {{"list/0/name", "春晓"}});
              return open(h, "LKBookpartTableViewController", {{"albumid", "21"}, {"title", "语文"}});
          },
          {marked("春晓")}}},
        {"lesson screen",
         {[](ScreenHarness &h) {
              serveMarked(h, "video_part", {{"list/0/name", "分数"}, {"list/0/time", "时长"}});
              return openLessons(h, {}, "简介");
          },
          {marked("简介"), marked("分数"), marked("时长")}}},
        {"navigation bar title (a lesson album's name)",
         {[](ScreenHarness &h) { return openLessons(h, "专辑", {}); }, {marked("专辑")}}},
        {"action sheet",
         {[](ScreenHarness &h) {
              auto *sheet = new AlertView(AlertView::ActionSheet, h.navigation());
              sheet->setTitle(marked("标题"));
              sheet->setButtonTitles({marked("按钮")});
              sheet->setCancelButtonTitle(marked("取消"));
              sheet->show();
              return QTest::qWaitFor([&h, sheet] { return h.shownSheet() == sheet; }, ScreenHarness::kWaitMs);
          },
          {marked("标题"), marked("按钮"), marked("取消")}}},
        {"tab bar",
         {[](ScreenHarness &h) {
              const QList<ViewController *> tabs = h.tabs()->viewControllers();
              if (tabs.size() < 2)
                  return false;
              tabs.at(1)->effectiveTabBarItem()->setTitle(marked("发现"));
              return true;
          },
          {marked("发现")}}},
    };
    return all;
}
}

class TestServerTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::failOnQmlWarnings();
        SilentLessonPlayer::install();  // (the lesson screen starts its first lesson)
    }
    void cleanupTestCase() { LessonPlayer::setFactory({}); }

    void shownAsWritten_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : kinds().keys())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void shownAsWritten()
    {
        QFETCH(QString, kind);
        const Kind &k = kinds().value(kind);
        ScreenHarness h;
        QVERIFY(k.show(h));
        QStringList expected = k.shown;
        expected.sort();
        // Each marked text, as the window's text items show it ("(markup)"
        // after one that an item reads as anything but plain text).
        QCOMPARE(shownWhenSettled(h, expected), expected);
    }
};

QTEST_MAIN(TestServerTexts)
#include "tst_servertexts.moc"
