// The lists of albums in the real offscreen window (ScreenHarness) against the
// sample answers: the textbook catalogue, the composition albums and the
// lesson albums (each an AlbumRow a row), and the Courses tab's lesson
// albums. A row tapped in the window opens its own album; the server's values
// in a row are shown as they came, as plain text.
#include "LearningTestSupport.h"
#include "ShownText.h"
#include "SilentLessonPlayer.h"

#include "JsonValue.h"
#include "LKBookpartTableViewController.h"
#include "LKSecondViewController.h"
#include "LKVideoPartTableViewController.h"
#include "LKZuowenListTableViewController.h"

using namespace LearningTest;

namespace {
// Each list: the screen that shows it (with its key properties), the action
// that answers its albums and the member of the answer that lists them.
struct AlbumList
{
    QString identifier;
    QVariantMap properties;
    QString action;
    QString listKey;
};

const QMap<QString, AlbumList> &albumLists()
{
    static const QMap<QString, AlbumList> lists{
        {"textbook catalogue", {"LKDianduTableViewController", {{"aubumid", "1"}}, "book_album", "list"}},
        {"compositions", {"LKZuoWenTableViewController", {{"primary", true}}, "article_album", "list"}},
        {"lessons", {"LKwktTableViewController", {}, "video_album", "list"}},
        {"Courses tab", {"LKSecondViewController", {}, "app_init_learn", "video_list"}},
    };
    return lists;
}

// The list pushed onto the Courses tab and shown, once its first row shows
// the name firstName (any name when empty); null if it does not.
ViewController *openList(ScreenHarness &h, const QString &list, const QString &firstName)
{
    const AlbumList &l = albumLists().value(list);
    ViewController *screen = nullptr;
    if (l.identifier == QLatin1String("LKSecondViewController")) {
        // The Courses tab's root screen, once more above the tab's own.
        auto *courses = new LKSecondViewController;
        courses->awakeFromNib();
        h.navigation()->pushViewController(courses, false);
        screen = courses;
    } else {
        screen = h.push(l.identifier, l.properties, false);
    }
    if (!screen || !h.waitForView(screen))
        return nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            h.render();
            QQuickItem *row = h.findItem(QStringLiteral("albumRow0"), screen->viewIfLoaded());
            QQuickItem *name = row ? h.findItem(QStringLiteral("albumName"), row) : nullptr;
            const QString shown = name ? name->property("text").toString() : QString();
            return firstName.isEmpty() ? !shown.isEmpty() : shown == firstName;
        },
        ScreenHarness::kWaitMs);
    return shown ? screen : nullptr;
}

// The album a screen opened from a list shows.
QString albumOf(ViewController *screen)
{
    if (auto *lessons = qobject_cast<LKVideoPartTableViewController *>(screen))
        return lessons->album() ? JsonValue::textForm(lessons->album()->albumId) : QString();
    return screen->property("albumid").toString();
}
}

class TestAlbumLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::failOnQmlWarnings();
        // (the lesson screen a tap opens starts its first lesson, which these tests do not follow)
        SilentLessonPlayer::install();
    }
    void cleanupTestCase() { LessonPlayer::setFactory({}); }
    void init()
    {
        forgetSharedMenus();
        storeLookupLists();
    }

    // A row tapped in the window opens that row's album, titled by its name,
    // and asks for what the album holds.
    void aTappedRowOpensItsAlbum_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("opened");  // class name of the screen in front
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("title");
        // The request that asks for what the album holds: its action and the member naming the album.
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("member");
        QTest::newRow("textbook catalogue") << "textbook catalogue" << 1 << "LKBookpartTableViewController" << "22"
                                            << "语文 一年级下册" << "book_part" << "parent";
        QTest::newRow("compositions") << "compositions" << 2 << "LKZuowenListTableViewController" << "33"
                                      << "五年级作文" << "article_unit" << "id";
        QTest::newRow("lessons") << "lessons" << 1 << "LKVideoPartTableViewController" << "12" << "古诗词赏析"
                                 << "video_part" << "parent";
    }
    void aTappedRowOpensItsAlbum()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, opened);
        QFETCH(QString, album);
        QFETCH(QString, title);
        QFETCH(QString, asked);
        QFETCH(QString, member);
        ScreenHarness h;
        ViewController *screen = openList(h, list, {});
        QVERIFY(screen);
        QVERIFY(h.click(QStringLiteral("albumRow%1").arg(row), screen->viewIfLoaded()));
        ViewController *shown = top(h);
        QVERIFY(shown != screen);
        QCOMPARE(shown->className(), opened);
        QCOMPARE(albumOf(shown), album);
        QCOMPARE(shown->title(), title);
        QVERIFY(h.waitForView(shown));
        QTRY_COMPARE(h.server.requestsFor(asked).size(), 1);
        QCOMPARE(h.server.requestsFor(asked).first().json.value(member).toVariant().toString(), album);
    }

    // Server values are shown as they came, as plain text: the first album's
    // name, count and learners holding "<", "&", markup and an entity.
    void serverValuesShowAsPlainText_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("learn");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("countLine");  // %1: the count
        const QList<std::pair<QString, QString>> countLines{{"textbook catalogue", "共%1课"},
                                                            {"compositions", "共%1篇"},
                                                            {"lessons", "%1课时"},
                                                            {"Courses tab", "%1课时全"}};
        for (const auto &[list, countLine] : countLines) {
            QTest::addRow("%s, angle brackets and an ampersand", qPrintable(list))
                << list << "<12>" << "3&5" << "<b>语文</b>" << countLine;
            QTest::addRow("%s, markup, a picture and an entity", qPrintable(list))
                << list << "<font color='red'>9</font>" << "1&lt;2" << "<img src='http://127.0.0.1:9/a.png'>A &amp; B"
                << countLine;
        }
    }
    void serverValuesShowAsPlainText()
    {
        QFETCH(QString, list);
        QFETCH(QString, count);
        QFETCH(QString, learn);
        QFETCH(QString, name);
        QFETCH(QString, countLine);
        ScreenHarness h;
        const AlbumList &l = albumLists().value(list);
        h.server.onAction(l.action, firstEntryWith(h, l.listKey, {{"count", count}, {"learn", learn}, {"name", name}}));
        ViewController *screen = openList(h, list, name);
        QVERIFY(screen);
        QQuickItem *row = h.findItem("albumRow0", screen->viewIfLoaded());
        QVERIFY(row);
        // (a text item reading markup shows "(markup)" after its text)
        QCOMPARE((QStringList{ShownText::line(h.findItem("albumName", row)), ShownText::line(h.findItem("albumCount", row)),
                              ShownText::line(h.findItem("albumLearners", row))}),
                 (QStringList{name, countLine.arg(count), learn + "人学习"}));
    }
};

QTEST_MAIN(TestAlbumLists)
#include "tst_albumlists.moc"
