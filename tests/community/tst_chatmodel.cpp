// The chat bubbles: records and discussion entries turned into bubbles on the
// right side with the right content, their sizes as the view draws them, the
// time lines, a picture arriving for one row, rows added above and below
// without a reset, the chat's paging (older pages above, nothing twice, what
// came in or was sent kept below), the pull-down in the list, and the bubble
// view's drawing and avatar tap.
#include "ChatBubbleItem.h"
#include "ChatModel.h"
#include "ChatPagedList.h"
#include "CommunitySharedScreens.h"
#include "FixtureServer.h"
#include "LKKDLAPI.h"
#include "LKSqlParser.h"
#include "LKUtileClass.h"
#include "PictureLoader.h"
#include "QmlUi.h"
#include "RemoteImageProvider.h"
#include "SignedIn.h"
#include "TestEnvironment.h"
#include "WarningCatcher.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonObject author(const QJsonValue &id, const QString &name = "雨后彩虹")
{
    return {{"id", id}, {"name", name}, {"face", "http://127.0.0.1:9/face.png"}};
}

// A chat record of an id of its own.
std::shared_ptr<LKChat> chat(const QJsonValue &authorId, const QJsonValue &text, const QJsonValue &image = "",
                             const QJsonValue &time = QJsonValue())
{
    static int id = 800;
    QJsonObject dic{{"id", ++id}, {"to_user", "1001"}, {"text", text}, {"image", image}, {"author", author(authorId)}};
    if (!time.isUndefined())
        dic.insert("time", time);
    return LKChat::chatWithChatdic(dic);
}

// The signed-in pupil's face.
const QJsonObject kMyFace{{"face", "http://127.0.0.1:9/me.png"}};

QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QRectF rectRole(const ChatModel &m, int row, const char *name)
{
    return m.value(row, name).toRectF();
}

// A model filled with one bubble a time (seconds before now; absent: no time).
void fillWithTimes(ChatModel &model, const QList<qint64> &agoSeconds, qint64 now)
{
    LKList<LKChat> chats;
    for (qint64 ago : agoSeconds)
        chats << chat(1002, "好", "", ago < 0 ? QJsonValue() : QJsonValue(QString::number(now - ago)));
    model.addFriendChatItemsToDataSource(chats);
}

// The items named name in item's tree of visual children.
QList<QQuickItem *> itemsNamed(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            out << child;
        out << itemsNamed(child, name);
    }
    return out;
}

// The chat paging's script. A record is written "<id>[me][:<text>|:picture]":
// by the friend (1002) unless "me" (1001), with the text "第<id>条" unless
// given, at the time of its id: 10 minutes apart from id 800 at kChatT0.
constexpr qint64 kChatT0 = 1700000000;
double timeOfId(int id)
{
    return double(kChatT0 + (id - 800) * 600);
}
QJsonObject chatRecord(const QString &token)
{
    if (token == "?")  // a record without id and time
        return {{"to_user", "1001"}, {"text", "无编号"}, {"image", ""}, {"author", QJsonObject{{"id", 1002}}}};
    const QString head = token.section(':', 0, 0);
    const bool mine = head.endsWith("me");
    const int id = QString(head).remove("me").toInt();
    QString text = token.contains(':') ? token.section(':', 1) : QString("第%1条").arg(id);
    QJsonValue image = "";
    if (text == "picture") {
        text.clear();
        image = QJsonObject{{"max", ""}};  // a picture bubble that fetches nothing
    }
    return {{"id", id}, {"to_user", mine ? "1002" : "1001"}, {"text", text}, {"image", image},
            {"time", QString::number(qint64(timeOfId(id)))},
            {"author", QJsonObject{{"id", mine ? 1001 : 1002}, {"name", mine ? "小明同学" : "雨后彩虹"}}}};
}

// A row as the paging tests name it: its message id ("?" for none), or
// "sent:<text>" ("sent:picture") for what the user has sent.
QString rowLabel(const ChatModel &model, int row)
{
    const ChatMessageFrame &f = model.frameAt(row);
    if (f.origin() != ChatMessageFrame::Sent)
        return f.chatId().isEmpty() ? QString("?") : f.chatId();
    const ChatMessage &m = f.message();
    return "sent:" + (m.kind == ChatMessage::Picture ? QString("picture") : m.text);
}

QList<bool> shownTimes(const ChatModel &model)
{
    QList<bool> out;
    for (int i = 0; i < model.count(); ++i)
        out << model.value(i, "showTime").toBool();
    return out;
}
}

class TestChatModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        PictureLoader::setShared(nullptr);
        QThreadPool::globalInstance()->waitForDone();
        env.reset();
    }

    // Friend chat: the own side exactly when the author is the signed-in user,
    // ids compared by their text form; an absent id matches nothing.
    void friendChatSides_data()
    {
        QTest::addColumn<QJsonValue>("userId");  // undefined: nobody signed in
        QTest::addColumn<QJsonValue>("authorId");
        QTest::addColumn<int>("side");
        QTest::newRow("the user, as text and number") << QJsonValue("1001") << QJsonValue(1001) << 0;
        QTest::newRow("the user, as number and text") << QJsonValue(1001) << QJsonValue("1001") << 0;
        QTest::newRow("the friend") << QJsonValue("1001") << QJsonValue(1002) << 1;
        QTest::newRow("nobody signed in") << QJsonValue(QJsonValue::Undefined) << QJsonValue(1001) << 1;
        QTest::newRow("no author id, nobody signed in") << QJsonValue(QJsonValue::Undefined) << QJsonValue() << 1;
        QTest::newRow("no author id, user without id") << QJsonValue("") << QJsonValue("") << 1;
        QTest::newRow("author id of a wrong type") << QJsonValue("1001") << QJsonValue(QJsonArray{1001}) << 1;
    }
    void friendChatSides()
    {
        QFETCH(QJsonValue, userId);
        QFETCH(QJsonValue, authorId);
        QFETCH(int, side);
        if (!userId.isUndefined())
            signIn(userId, kMyFace);
        ChatModel model;
        model.addFriendChatItemsToDataSource({chat(authorId, "你好")});
        model.addfriendChatItemWithDic(QJsonObject{{"id", 9}, {"text", "再见"}, {"author", author(authorId)}});
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.value(0, "side").toInt(), side);
        QCOMPARE(model.value(1, "side").toInt(), side);
        QCOMPARE(model.value(1, "text").toString(), QString("再见"));
    }

    // The discussion: the answer always on the own side; an entry on the other
    // side exactly when the asker wrote it, whoever reads.
    void discussionSides_data()
    {
        QTest::addColumn<QJsonValue>("reader");
        QTest::addColumn<QJsonValue>("asker");
        QTest::addColumn<QList<int>>("sides");  // answer, asker's entry, answerer's entry, entry without author
        QTest::newRow("a reader") << QJsonValue("2000") << QJsonValue(1001) << QList<int>{0, 1, 0, 0};
        QTest::newRow("the asker reads") << QJsonValue("1001") << QJsonValue(1001) << QList<int>{0, 1, 0, 0};
        QTest::newRow("the answerer reads") << QJsonValue("1003") << QJsonValue("1001") << QList<int>{0, 1, 0, 0};
        QTest::newRow("question without author") << QJsonValue("1001") << QJsonValue() << QList<int>{0, 0, 0, 0};
    }
    void discussionSides()
    {
        QFETCH(QJsonValue, reader);
        QFETCH(QJsonValue, asker);
        QFETCH(QList<int>, sides);
        signIn(reader, kMyFace);
        QJsonObject askDic{{"id", "101"}, {"text", "怎么算？"}};
        if (!asker.isNull())
            askDic.insert("author", author(asker, "小明同学"));
        const auto ask = LKSqlParser::parserAskWithDic(askDic);
        // The answer is written by the asker here: still on the own side.
        const QJsonObject reply{{"author", author(1001)}, {"text", "先找最小公倍数"}, {"time", "1700000000"}, {"image", QJsonObject{{"max", ""}}}};
        const QJsonArray entries{
            QJsonObject{{"author", author(1001)}, {"text", "为什么？"}},
            QJsonObject{{"author", author(1003)}, {"text", "因为……"}},
            QJsonObject{{"text", "没有作者"}},
        };
        ChatModel model;
        model.addreplyitem(reply);
        model.addItemsToDataSource(entries, ask);
        QCOMPARE(model.count(), 4);
        QList<int> got;
        for (int i = 0; i < model.count(); ++i)
            got << model.value(i, "side").toInt();
        QCOMPARE(got, sides);
        QCOMPARE(model.value(1, "senderId").toString(), QString("1001"));
        QCOMPARE(model.value(1, "senderName").toString(), QString("雨后彩虹"));
        QCOMPARE(model.value(1, "face").toString(), QString("http://127.0.0.1:9/face.png"));
    }

    // The content rule, for chat records and discussion entries alike.
    void content_data()
    {
        QTest::addColumn<QJsonValue>("text");
        QTest::addColumn<QJsonValue>("image");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QString>("pictureUrl");
        QTest::newRow("text") << QJsonValue("你好") << QJsonValue("") << 0 << "你好" << "";
        QTest::newRow("text wins over a picture")
            << QJsonValue("看图") << QJsonValue(QJsonObject{{"max", "http://127.0.0.1:9/p.jpg"}}) << 0 << "看图" << "";
        QTest::newRow("picture") << QJsonValue("") << QJsonValue(QJsonObject{{"max", "http://127.0.0.1:9/p.jpg"}}) << 1
                                 << "" << "http://127.0.0.1:9/p.jpg";
        QTest::newRow("picture without text member")
            << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonObject{{"max", "http://127.0.0.1:9/p.jpg"}}) << 1
            << "" << "http://127.0.0.1:9/p.jpg";
        QTest::newRow("picture object without address") << QJsonValue("") << QJsonValue(QJsonObject{{"max", ""}}) << 1
                                                        << "" << "";
        // The server sends "" for no picture: a text bubble without text (no picture object to read).
        QTest::newRow("neither, image as text") << QJsonValue("") << QJsonValue("") << 0 << "" << "";
        QTest::newRow("neither, image as array") << QJsonValue("") << QJsonValue(QJsonArray{1}) << 0 << "" << "";
        QTest::newRow("text as a number") << QJsonValue(123) << QJsonValue("") << 0 << "123" << "";
        QTest::newRow("text of a wrong type") << QJsonValue(QJsonObject{{"a", 1}}) << QJsonValue("") << 0 << "" << "";
    }
    void content()
    {
        QFETCH(QJsonValue, text);
        QFETCH(QJsonValue, image);
        QFETCH(int, kind);
        QFETCH(QString, shownText);
        QFETCH(QString, pictureUrl);
        // No picture is fetched here: a loader whose server never answers.
        QTemporaryDir dir;
        PictureLoader::setShared(std::make_shared<PictureLoader>(dir.filePath("images")));
        QJsonObject dic{{"author", author(1002)}, {"image", image}};
        if (!text.isUndefined())
            dic.insert("text", text);
        ChatModel model;
        model.addfriendChatItemWithDic(dic);
        model.addItemsToDataSource({dic}, nullptr);
        QCOMPARE(model.count(), 2);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(model.value(row, "kind").toInt(), kind);
            QCOMPARE(model.value(row, "text").toString(), shownText);
            QCOMPARE(model.dataSource().at(row)->message().pictureUrl.toString(), pictureUrl);
            QVERIFY(!model.value(row, "hasPicture").toBool());
        }
        // An entry that is no object is a bubble of absent members.
        model.addItemsToDataSource({QJsonValue("x")}, nullptr);
        QCOMPARE(model.count(), 3);
        QCOMPARE(model.value(2, "kind").toInt(), 0);
        QCOMPARE(model.value(2, "text").toString(), QString());
    }

    // Text bubbles: the text's size as the view lays it out in the model's font
    // (checked against a Text item), the bubble around it beside the avatar on
    // its side, and the row height.
    void textBubbleSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("side");
        QTest::newRow("one short line, own") << "好的" << 0;
        QTest::newRow("one short line, other") << "好的" << 1;
        QTest::newRow("wrapping Chinese") << QString("会的，假设全是鸡，再算多出来的脚。").repeated(4) << 1;
        QTest::newRow("line breaks") << "第一行\n第二行\n\n第四行" << 0;
        QTest::newRow("a long word") << QString("https://example.com/").repeated(6) << 1;
        QTest::newRow("mixed") << "apple 的复数形式怎么写？Is it apples or applees, 还是别的？" << 0;
        QTest::newRow("empty") << "" << 1;
    }
    void textBubbleSizes()
    {
        QFETCH(QString, text);
        QFETCH(int, side);
        signIn("1001", kMyFace);
        ChatModel model;
        model.setWidth(375);
        model.addFriendChatItemsToDataSource({chat(side == 0 ? 1001 : 1002, text)});
        const QRectF content = rectRole(model, 0, "contentRect");
        const QRectF bubble = rectRole(model, 0, "bubbleRect");
        const QRectF avatar = rectRole(model, 0, "avatarRect");
        const double height = model.value(0, "rowHeight").toDouble();

        // What a Text item of the content's width in the model's font shows.
        QQmlEngine engine;
        QQmlComponent c(&engine);
        c.setData("import QtQuick\nText { wrapMode: Text.Wrap; textFormat: Text.PlainText }", QUrl("qrc:/t/Text.qml"));
        std::unique_ptr<QObject> item(c.createWithInitialProperties(
            {{"font", model.font()}, {"text", text}, {"width", content.width()}}));
        QVERIFY2(item, qPrintable(c.errorString()));
        const double drawnHeight = item->property("contentHeight").toDouble();
        const double drawnWidth = item->property("contentWidth").toDouble();
        QVERIFY2(qAbs(drawnHeight - content.height()) < 1.0,
                 qPrintable(QString("drawn %1, measured %2").arg(drawnHeight).arg(content.height())));
        QVERIFY2(drawnWidth <= content.width() + 0.01, qPrintable(QString("drawn %1, measured %2").arg(drawnWidth).arg(content.width())));
        QVERIFY(content.width() <= model.metrics().maxTextWidth());
        if (text.contains('\n'))
            QCOMPARE(item->property("lineCount").toInt(), 4);

        QVERIFY(content.left() >= bubble.left() && content.right() <= bubble.right());
        QVERIFY(content.top() >= bubble.top() && content.bottom() <= bubble.bottom());
        QCOMPARE(avatar.size(), QSizeF(40, 40));
        QVERIFY(bubble.height() >= 40);
        if (side == 0) {
            QCOMPARE(avatar.right(), 375.0 - 10);
            QCOMPARE(bubble.right(), avatar.left() - 8);
        } else {
            QCOMPARE(avatar.left(), 10.0);
            QCOMPARE(bubble.left(), avatar.right() + 8);
        }
        QVERIFY(bubble.left() >= avatar.width() && bubble.right() <= 375 - avatar.width());
        QCOMPARE(height, bubble.bottom() + 10);

        // Another width lays every row out again.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setWidth(320);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(rectRole(model, 0, "avatarRect").right(), side == 0 ? 320.0 - 10 : 50.0);
    }

    // Times: a time line above the first bubble with a time and above each one
    // 5 minutes or more after the bubble with a time before it, with the
    // relative time text.
    void timeLines_data()
    {
        QTest::addColumn<QList<qint64>>("ago");  // seconds before now; -1: no time
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("one")
            << QList<qint64>{7200} << QList<bool>{true} << QStringList{"2小时前"};
        QTest::newRow("close together")
            << QList<qint64>{3600, 3540, 3400} << QList<bool>{true, false, false}
            << QStringList{"1小时前", "59分钟前", "56分钟前"};
        QTest::newRow("five minutes apart")
            << QList<qint64>{3600, 3300, 3001} << QList<bool>{true, true, false}
            << QStringList{"1小时前", "55分钟前", "50分钟前"};
        QTest::newRow("a bubble without time between")
            << QList<qint64>{600, -1, 500, 10} << QList<bool>{true, false, false, true}
            << QStringList{"10分钟前", "", "8分钟前", "刚刚"};
        QTest::newRow("days and dates")
            << QList<qint64>{40 * 86400, 2 * 86400} << QList<bool>{true, true}
            << QStringList{QDateTime::fromSecsSinceEpoch(1700000000 - 40 * 86400).toString("yyyy年MM月dd日"), "2天前"};
    }
    void timeLines()
    {
        QFETCH(QList<qint64>, ago);
        QFETCH(QList<bool>, shown);
        QFETCH(QStringList, texts);
        env->clock->setNowMs(1700000000LL * 1000);
        ChatModel model;
        fillWithTimes(model, ago, 1700000000);
        QCOMPARE(shownTimes(model), shown);
        for (int i = 0; i < model.count(); ++i) {
            QCOMPARE(model.value(i, "timeText").toString(), texts.at(i));
            const QRectF timeRect = rectRole(model, i, "timeRect");
            QCOMPARE(timeRect.height(), shown.at(i) ? 30.0 : 0.0);
            QCOMPARE(rectRole(model, i, "avatarRect").top(), shown.at(i) ? 40.0 : 10.0);
        }
    }

    // Rows added above (an older page) and below (a new message) are inserted,
    // never reset; the old first bubble's time line follows the new ones above it.
    void rowsInsertedAboveAndBelow()
    {
        env->clock->setNowMs(1700000000LL * 1000);
        signIn("1001", kMyFace);
        ChatModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fillWithTimes(model, {600, 590}, 1700000000);
        QCOMPARE(shownTimes(model), (QList<bool>{true, false}));

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy count(&model, &LKListModel::countChanged);

        // Older messages a minute before: the first old bubble loses its time line.
        model.addOlderFriendChatItems({chat(1002, "更早一", "", "1699999340"), chat(1001, "更早二", "", "1699999350")});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        QCOMPARE(model.value(0, "text").toString(), QString("更早一"));
        QCOMPARE(model.value(1, "side").toInt(), 0);
        QCOMPARE(shownTimes(model), (QList<bool>{true, false, false, false}));
        QCOMPARE(changed.size(), 1);  // the old first row, whose time line went
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 2);

        // A message from the push link and one just sent, at the bottom.
        env->clock->setNowMs(1700000000LL * 1000 + 1000);
        model.addfriendChatItemWithDic(obj(R"({"id": 810, "text": "在吗？", "time": "1700000000",
                                               "author": {"id": 1002, "name": "雨后彩虹"}})"));
        model.addSpecifiedItem({ChatMessage::Text, "在", {}, ChatMessage::Own});
        QCOMPARE(inserted.size(), 3);
        QCOMPARE(inserted.at(1).at(1).toInt(), 4);
        QCOMPARE(inserted.at(2).at(1).toInt(), 5);
        QCOMPARE(model.count(), 6);
        QCOMPARE(shownTimes(model), (QList<bool>{true, false, false, false, true, false}));
        QCOMPARE(model.value(5, "text").toString(), QString("在"));
        QCOMPARE(model.value(5, "timeText").toString(), QString("刚刚"));
        QCOMPARE(model.value(5, "senderId").toString(), QString("1001"));
        QCOMPARE(model.value(5, "senderName").toString(), QString("小明同学"));
        QCOMPARE(model.value(5, "face").toString(), QString("http://127.0.0.1:9/me.png"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(count.size(), 3);

        // A full rebuild resets.
        model.populateRandomDataSource();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.count(), 0);
        model.addFriendChatItemsToDataSource({});
        QCOMPARE(inserted.size(), 3);
    }

    // A picture arrives for its bubble once the row is shown (read): that row
    // changes (once, alone), its size follows the picture; a picture that
    // cannot be had leaves its bubble empty at the placeholder size; a row
    // never read asks for nothing; a row rebuilt away gets nothing.
    void pictureArrivesForItsRow()
    {
        FixtureServer server;
        QVERIFY(server.start());
        server.onPath("/wide.png", FixtureServer::text(png(400, 300), "image/png"));
        server.onPath("/missing.png", FixtureServer::text("no", "text/plain", 404));
        QTemporaryDir dir;
        PictureLoader::setShared(std::make_shared<PictureLoader>(dir.filePath("images")));
        const auto picture = [&](const QString &path) {
            return QJsonValue(QJsonObject{{"max", server.url(path).toString()}});
        };
        const auto asked = [&](const QString &path) {
            int n = 0;
            for (const auto &r : server.requests())
                n += QString::fromUtf8(r.path) == path;
            return n;
        };

        ChatModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.addFriendChatItemsToDataSource({chat(1002, "看这张图"), chat(1002, "", picture("/wide.png")),
                                              chat(1002, "", picture("/missing.png")), chat(1002, "好"),
                                              chat(1002, "", picture("/unseen.png"))});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(rectRole(model, 1, "contentRect").size(), QSizeF(120, 120));
        QCOMPARE(rectRole(model, 2, "contentRect").size(), QSizeF(120, 120));
        const double placeholderHeight = model.value(1, "rowHeight").toDouble();
        QCOMPARE(changed.size(), 0);  // never while the row is read

        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
        QVERIFY(model.value(1, "hasPicture").toBool());
        QCOMPARE(model.value(1, "picture").value<QImage>().size(), QSize(400, 300));
        QCOMPARE(rectRole(model, 1, "contentRect").size(), QSizeF(140, 105));
        QCOMPARE(model.value(1, "rowHeight").toDouble(), placeholderHeight - 15);

        // The missing picture: nothing changes. The row never read: never asked for.
        QTRY_VERIFY(asked("/missing.png") == 1 && !PictureLoader::shared()->isLoading());
        QCOMPARE(changed.size(), 1);
        QVERIFY(!model.value(2, "hasPicture").toBool());
        QCOMPARE(rectRole(model, 2, "contentRect").size(), QSizeF(120, 120));
        QCOMPARE(asked("/unseen.png"), 0);
        QCOMPARE(asked("/wide.png"), 1);

        // Rebuilt while the picture is under way: the new rows take it when it comes; the old ones are gone.
        FixtureServer::Reply held = FixtureServer::text(png(100, 200), "image/png");
        held.hold = true;
        server.onPath("/tall.png", held);
        model.addFriendChatItemsToDataSource({chat(1002, "", picture("/tall.png"))});
        model.value(model.count() - 1, "kind");
        QTRY_COMPARE(server.heldCount(), 1);
        model.populateRandomDataSource();
        model.addFriendChatItemsToDataSource({chat(1002, "新的"), chat(1002, "", picture("/tall.png"))});
        model.value(1, "kind");
        changed.clear();
        QCoreApplication::processEvents();
        server.release();
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(rectRole(model, 1, "contentRect").size(), QSizeF(70, 140));
        QCOMPARE(model.count(), 2);

        // From memory when the same picture is shown again, without asking the server.
        changed.clear();
        model.addFriendChatItemsToDataSource({chat(1002, "", picture("/wide.png"))});
        model.value(2, "kind");
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(model.value(2, "hasPicture").toBool());
        QCOMPARE(asked("/wide.png"), 1);

        // A model that has gone is not called back.
        {
            server.onPath("/late.png", held);
            ChatModel gone;
            gone.addFriendChatItemsToDataSource({chat(1002, "", picture("/late.png"))});
            gone.value(0, "kind");
            QVERIFY(QTest::qWaitFor([&] { return server.heldCount() == 1; }, TestWaits::kWaitMs));
        }
        server.release();
        QTRY_VERIFY(!PictureLoader::shared()->isLoading());
    }

    // What the user has just sent, in both kinds.
    void specifiedItems()
    {
        env->clock->setNowMs(1700000000LL * 1000);
        signIn(1001, kMyFace);
        ChatModel model;
        QImage photo(3000, 1500, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        model.addSpecifiedItem({ChatMessage::Picture, {}, photo, ChatMessage::Other});
        model.addSpecifiedItem({ChatMessage::Text, "谢谢", {}, ChatMessage::Own});
        QCOMPARE(model.value(0, "kind").toInt(), 1);
        QCOMPARE(model.value(0, "side").toInt(), 1);
        QCOMPARE(model.value(0, "senderId").toString(), QString("1001"));
        QCOMPARE(model.value(0, "picture").value<QImage>().size(), QSize(720, 360));
        QCOMPARE(rectRole(model, 0, "contentRect").size(), QSizeF(140, 70));
        QCOMPARE(model.value(0, "timeText").toString(), QString("刚刚"));
        QVERIFY(model.value(0, "showTime").toBool());
        QVERIFY(!model.value(1, "showTime").toBool());
        QCOMPARE(model.value(1, "text").toString(), QString("谢谢"));
        // Signed out: no sender.
        LKUtileClass::saveUserInformationWithUserDic({});
        model.addSpecifiedItem({ChatMessage::Text, "在", {}, ChatMessage::Own});
        QCOMPARE(model.value(2, "senderId").toString(), QString());
    }

    // The chat's pull-downs (a ChatPagedList asking the server on loopback):
    // the first asks "0", each later one the id of the oldest listed message;
    // a page goes above every bubble held; a message is never shown twice;
    // what came in or was sent while the chat is open stays below the listed
    // messages in the order it came; an empty or failed page changes nothing
    // and ends the header.
    //   pull <records>   the server's answer to the next pull-down (oldest
    //                    first; nothing: an empty page; "fail": status 500)
    //   push <record>    a message from the friend comes in
    //   send@<id> <text> the user sends a text ("picture": a picture) at the time of record <id>
    void chatPaging_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("newest page, then an older one")
            << QStringList{"pull 803 804me 805 806me 807", "pull 801 802"}
            << QStringList{"801", "802", "803", "804", "805", "806", "807"} << "801" << QStringList{"0", "803"};
        QTest::newRow("an older page repeating the oldest shown")
            << QStringList{"pull 803 804 805", "pull 801 802 803", "pull 800 801"}
            << QStringList{"800", "801", "802", "803", "804", "805"} << "800" << QStringList{"0", "803", "801"};
        QTest::newRow("a page repeating itself")
            << QStringList{"pull 803 804 804 805"} << QStringList{"803", "804", "805"} << "803" << QStringList{"0"};
        QTest::newRow("messages that came in stay below older pages")
            << QStringList{"pull 803 804 805", "push 806", "push 807", "pull 801 802", "push 808", "pull 800"}
            << QStringList{"800", "801", "802", "803", "804", "805", "806", "807", "808"} << "800"
            << QStringList{"0", "803", "801"};
        QTest::newRow("a message that came in, then in the first page")
            << QStringList{"push 807", "pull 804 805 806 807"} << QStringList{"804", "805", "806", "807"} << "804"
            << QStringList{"0"};
        QTest::newRow("a message shown, coming in again")
            << QStringList{"pull 803 804 805", "push 805", "push 806", "push 806"}
            << QStringList{"803", "804", "805", "806"} << "803" << QStringList{"0"};
        QTest::newRow("what was sent and came in stays below older pages")
            << QStringList{"pull 803 804 805", "send@806 好的", "push 807", "send@808 picture", "pull 801 802", "pull"}
            << QStringList{"801", "802", "803", "804", "805", "sent:好的", "807", "sent:picture"} << "801"
            << QStringList{"0", "803", "801"};
        QTest::newRow("sent to a friend without messages, then the first page brings it")
            << QStringList{"pull", "send@810 你好", "pull 810me:你好"} << QStringList{"810"} << "810"
            << QStringList{"0", "0"};
        QTest::newRow("sent, the first page brings it and what came in after")
            << QStringList{"send@810 在吗", "push 811", "send@812 picture", "pull 809 810me:在吗 811 812me:picture"}
            << QStringList{"809", "810", "811", "812"} << "809" << QStringList{"0"};
        QTest::newRow("the same text sent twice, both brought back")
            << QStringList{"send@810 好", "send@811 好", "pull 809me:好 810me:好 811me:好"}
            << QStringList{"809", "810", "811"} << "809" << QStringList{"0"};
        QTest::newRow("the same text sent twice, one brought back")
            << QStringList{"send@810 好", "send@811 好", "pull 809 810me:好"}
            << QStringList{"809", "810", "sent:好"} << "809" << QStringList{"0"};
        QTest::newRow("sent, the page has only an older message of the same text")
            << QStringList{"send@810 好", "pull 803me:好 804"} << QStringList{"803", "804", "sent:好"} << "803"
            << QStringList{"0"};
        QTest::newRow("sent, the page has the friend's message of the same text")
            << QStringList{"send@810 好", "pull 809:好"} << QStringList{"809", "sent:好"} << "809"
            << QStringList{"0"};
        QTest::newRow("sent texts, the page brings one of them")
            << QStringList{"send@810 一", "send@811 二", "pull 809 810me:一"}
            << QStringList{"809", "810", "sent:二"} << "809" << QStringList{"0"};
        QTest::newRow("records without id or time: shown, never a cursor")
            << QStringList{"pull ? 804 805", "pull ?", "pull ? 802"}
            << QStringList{"?", "802", "?", "?", "804", "805"} << "802" << QStringList{"0", "804", "804"};
        QTest::newRow("empty pages change nothing")
            << QStringList{"pull 803 804 805", "push 806", "pull", "pull"}
            << QStringList{"803", "804", "805", "806"} << "803" << QStringList{"0", "803", "803"};
        QTest::newRow("a friend without messages")
            << QStringList{"pull", "pull"} << QStringList{} << "0" << QStringList{"0", "0"};
        QTest::newRow("failures change nothing")
            << QStringList{"pull fail", "pull 803 804 805", "send@806 嗯", "pull fail", "pull 801 802"}
            << QStringList{"801", "802", "803", "804", "805", "sent:嗯"} << "801"
            << QStringList{"0", "0", "803", "803"};
    }
    void chatPaging()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rows);
        QFETCH(QString, cursor);
        QFETCH(QStringList, asked);
        FixtureServer server;
        QVERIFY(server.start());
        env.reset();
        env = std::make_unique<TestEnvironment>(QJsonObject{{"serverUrl", server.url().toString()}});
        signIn("1001", kMyFace);
        FixtureServer::Reply answer;
        server.onAction("my_chat_list", [&](const FixtureServer::Request &) { return answer; });

        ChatPagedList list;
        ChatModel &model = *list.chatmodel();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        list.setRequest([](const LKPagedList::Page &page, auto done, auto failed) {
            LKKDLAPI::myChatListWithfriend("1002", page.first, done, failed);
        });
        for (const QString &step : std::as_const(steps)) {
            const QString verb = step.section(' ', 0, 0);
            const QStringList args = step.section(' ', 1).split(' ', Qt::SkipEmptyParts);
            if (verb == "pull") {
                QJsonArray newestFirst;
                for (const QString &token : args)
                    newestFirst.prepend(chatRecord(token));
                answer = args == QStringList{"fail"} ? FixtureServer::json({{"state", 1}}, 500)
                                                     : FixtureServer::json({{"state", 1}, {"list", newestFirst}});
                list.headerRereshing();
                QVERIFY(list.isHeaderRefreshing());
                QTRY_VERIFY(!list.isHeaderRefreshing());
            } else if (verb == "push") {
                model.addfriendChatItemWithDic(chatRecord(args.value(0)));
            } else {
                env->clock->setNowMs(qint64(timeOfId(verb.section('@', 1).toInt())) * 1000);
                if (args.value(0) == "picture") {
                    QImage photo(60, 40, QImage::Format_RGB32);
                    photo.fill(Qt::blue);
                    model.addSpecifiedItem({ChatMessage::Picture, {}, photo, ChatMessage::Own});
                } else {
                    model.addSpecifiedItem({ChatMessage::Text, args.value(0), {}, ChatMessage::Own});
                }
            }
        }
        QStringList got;
        for (int i = 0; i < model.count(); ++i)
            got << rowLabel(model, i);
        QCOMPARE(got, rows);
        QCOMPARE(list.cursor(), QJsonValue(cursor));
        QStringList firsts;
        for (const auto &r : server.requestsFor("my_chat_list"))
            firsts << r.json.value("first").toString();
        QCOMPARE(firsts, asked);
        QCOMPARE(reset.size(), 0);
        // In time order, own messages on the own side, and a time line wherever 10 minutes pass.
        std::optional<double> previous;
        for (int i = 0; i < model.count(); ++i) {
            const ChatMessageFrame &f = model.frameAt(i);
            QCOMPARE(f.side(), f.senderId() == "1001" ? 0 : 1);
            QCOMPARE(model.value(i, "showTime").toBool(), bool(f.time()));
            if (!f.time())
                continue;
            QVERIFY2(!previous || *f.time() > *previous, qPrintable(got.at(i)));
            previous = f.time();
        }
    }

    // A chat closed while its page is asked: the answer or failure that
    // arrives then calls nothing of it.
    void aChatGoneWhileAPageIsAsked_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("answered") << 200;
        QTest::newRow("failed") << 500;
    }
    void aChatGoneWhileAPageIsAsked()
    {
        QFETCH(int, status);
        FixtureServer server;
        QVERIFY(server.start());
        env.reset();
        env = std::make_unique<TestEnvironment>(QJsonObject{{"serverUrl", server.url().toString()}});
        signIn("1001", kMyFace);
        FixtureServer::Reply held = FixtureServer::json({{"state", 1}, {"list", QJsonArray{chatRecord("807")}}}, status);
        held.hold = true;
        server.onAction("my_chat_list", held);
        int answers = 0;
        auto *list = new ChatPagedList;
        QPointer<ChatModel> model = list->chatmodel();
        list->setRequest([&answers](const LKPagedList::Page &page, auto done, auto failed) {
            LKKDLAPI::myChatListWithfriend(
                "1002", page.first, [&answers, done](const LKList<LKChat> &chats) { ++answers; done(chats); },
                [&answers, failed] { ++answers; failed(); });
        });
        list->headerRereshing();
        QTRY_COMPARE(server.heldCount(), 1);
        delete list;
        QVERIFY(!model);
        server.release();
        QTRY_COMPARE(answers, 1);
    }

    // A chat reloaded whole (the answer discussion): every pull-down asks the
    // one request and its answer rebuilds every bubble; a failed one ends the
    // header and leaves the bubbles; a bubble just sent stays until the next
    // answer; the list is never scrolled to its end and has no footer.
    //   <texts>  the next answer: the answer's text, then the entries' ("fail": status 500)
    //   sent <text>  the user sends a text
    void wholeReloads_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("first load") << QStringList{"答 问 答"} << QStringList{"答", "问", "答"};
        QTest::newRow("a reload replaces every bubble")
            << QStringList{"答 问", "答 问 答 谢谢"} << QStringList{"答", "问", "答", "谢谢"};
        QTest::newRow("a reload with fewer entries") << QStringList{"答 问 答", "答"} << QStringList{"答"};
        QTest::newRow("a failed reload changes nothing")
            << QStringList{"答 问", "fail"} << QStringList{"答", "问"};
        QTest::newRow("a failed first load shows nothing") << QStringList{"fail"} << QStringList{};
        QTest::newRow("a sent bubble stays until the reload")
            << QStringList{"答 问", "sent 为什么", "fail"} << QStringList{"答", "问", "为什么"};
        QTest::newRow("the reload brings the sent entry once")
            << QStringList{"答 问", "sent 为什么", "答 问 为什么"} << QStringList{"答", "问", "为什么"};
    }
    void wholeReloads()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rows);
        FixtureServer server;
        QVERIFY(server.start());
        env.reset();
        env = std::make_unique<TestEnvironment>(QJsonObject{{"serverUrl", server.url().toString()}});
        signIn("1001", kMyFace);
        FixtureServer::Reply answer;
        server.onAction("ask_discuss_list", [&](const FixtureServer::Request &) { return answer; });

        ChatPagedList list;
        ChatModel &model = *list.chatmodel();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy toEnd(&list, &LKPagedList::scrollToEnd);
        list.setReloadRequest([](auto done, auto failed) {
            LKKDLAPI::askDiscussListWithreplyId(
                "1202",
                [done](const QJsonObject &a) {
                    done([a](ChatModel *m) {
                        m->populateRandomDataSource();
                        m->addreplyitem(a.value("reply").toObject());
                        m->addItemsToDataSource(a.value("list").toArray(),
                                                LKSqlParser::parserAskWithDic(a.value("ask").toObject()));
                    });
                },
                failed);
        });
        QVERIFY(!list.hasFooter());
        int reloads = 0;
        for (const QString &step : std::as_const(steps)) {
            if (step.startsWith("sent ")) {
                model.addSpecifiedItem({ChatMessage::Text, step.mid(5), {}, ChatMessage::Own});
                continue;
            }
            const QStringList texts = step.split(' ');
            QJsonArray entries;
            for (const QString &t : texts.mid(1))
                entries.append(QJsonObject{{"author", author(t == "问" ? "1001" : "1003")}, {"text", t}});
            answer = step == "fail" ? FixtureServer::json({{"state", 1}}, 500)
                                    : FixtureServer::json({{"state", 1},
                                                           {"ask", QJsonObject{{"id", "101"}, {"author", author("1001")}}},
                                                           {"reply", QJsonObject{{"author", author("1003")}, {"text", texts.first()}}},
                                                           {"list", entries}});
            list.headerRereshing();
            QVERIFY(list.isHeaderRefreshing());
            QTRY_VERIFY(!list.isHeaderRefreshing());
            ++reloads;
        }
        QStringList got;
        for (int i = 0; i < model.count(); ++i)
            got << model.value(i, "text").toString();
        QCOMPARE(got, rows);
        QCOMPARE(server.requestsFor("ask_discuss_list").size(), reloads);
        for (const auto &r : server.requestsFor("ask_discuss_list")) {
            QCOMPARE(r.json.value("id"), QJsonValue("1202"));
            QVERIFY(!r.json.contains("first"));
        }
        QCOMPARE(toEnd.size(), 0);
        QVERIFY(!list.isFooterShown());
    }

    // The chat list in the window: the pull-down header with the chat's texts
    // at opening and under a drag; letting go far enough asks for the older
    // page, which appears above the bubbles held.
    void pullDownInTheList()
    {
        WarningCatcher warnings;
        FixtureServer server;
        QVERIFY(server.start());
        env.reset();
        env = std::make_unique<TestEnvironment>(QJsonObject{{"serverUrl", server.url().toString()}});
        signIn("1001", kMyFace);
        server.onAction("my_chat_list", [](const FixtureServer::Request &r) {
            QJsonArray newestFirst;
            const QString first = r.json.value("first").toString();
            const QStringList page = first == "0" ? QStringList{"803", "804me", "805", "806me", "807"}
                                     : first == "803" ? QStringList{"801", "802"} : QStringList{};
            for (const QString &token : page)
                newestFirst.prepend(chatRecord(token));
            return FixtureServer::json({{"state", 1}, {"list", newestFirst}});
        });
        registerCommunitySharedQmlTypes();
        QmlUi::registerQmlTypes();
        QQmlEngine engine;
        engine.addImportPath("qrc:/");
        QQuickWindow window;
        window.resize(375, 667);
        window.show();
        ChatPagedList chatList;
        chatList.setRequest([](const LKPagedList::Page &page, auto done, auto failed) {
            LKKDLAPI::myChatListWithfriend("1002", page.first, done, failed);
        });
        QQmlComponent c(&engine);
        c.setData("import QtQuick\nimport Kwendalor.Community.Shared\nChatList { width: 375; height: 667 }",
                  QUrl("qrc:/t/List.qml"));
        std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem *>(
            c.createWithInitialProperties({{"list", QVariant::fromValue<QObject *>(&chatList)}})));
        QVERIFY2(list, qPrintable(c.errorString()));
        list->setParentItem(window.contentItem());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QQuickItem *> headers = itemsNamed(list.get(), "pagedListHeader");
        QCOMPARE(headers.size(), 1);
        const auto headerText = [&] { return headers.at(0)->childItems().value(0)->property("text").toString(); };
        QCOMPARE(headerText(), QString("下拉加载更多"));
        const auto ids = [&] {
            QStringList out;
            for (int i = 0; i < chatList.chatmodel()->count(); ++i)
                out << chatList.chatmodel()->frameAt(i).chatId();
            return out;
        };

        // Opening: the screen starts the pull-down.
        chatList.headerRereshing();
        QCOMPARE(headerText(), QString("正在加载数据..."));
        QTRY_VERIFY(!chatList.isHeaderRefreshing());
        QCOMPARE(ids(), (QStringList{"803", "804", "805", "806", "807"}));
        QCOMPARE(headerText(), QString("下拉加载更多"));

        // A drag down from the first bubble, let go past the header's height.
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(187, 60));
        for (int i = 1; i <= 12; ++i)
            QTest::mouseMove(&window, QPoint(187, 60 + 25 * i), 10);
        QCOMPARE(headerText(), QString("松开开始加载"));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(187, 360), 10);
        QVERIFY(chatList.isHeaderRefreshing());
        QTRY_VERIFY(!chatList.isHeaderRefreshing());
        QCOMPARE(ids(), (QStringList{"801", "802", "803", "804", "805", "806", "807"}));
        QCOMPARE(chatList.cursor(), QJsonValue("801"));
        QCOMPARE(server.requestsFor("my_chat_list").size(), 2);
        // (The server client's log lines are no warnings.)
        const QStringList warned = warnings.lines().filter(QRegularExpression("^(?!myChatListWithfriend==>)"));
        QVERIFY2(warned.isEmpty(), qPrintable(warned.join('\n')));
    }

    // The bubble view: rows drawn where the model lays them out; a tap on an
    // avatar reports its sender's id; the view shows the last row when asked.
    void bubbleView()
    {
        WarningCatcher warnings;
        signIn("1001", kMyFace);
        registerCommunitySharedQmlTypes();
        QmlUi::registerQmlTypes();
        QTemporaryDir dir;
        PictureLoader::setShared(std::make_shared<PictureLoader>(dir.filePath("images")));
        QQmlEngine engine;
        engine.addImportPath("qrc:/");
        engine.addImageProvider("remote", new RemoteImageProvider(PictureLoader::shared()));
        QQuickWindow window;
        window.resize(375, 667);
        window.show();

        ChatPagedList chatList;
        ChatModel &model = *chatList.chatmodel();
        LKList<LKChat> chats;
        for (int i = 0; i < 30; ++i)
            chats << chat(i % 2 ? 1001 : 1002, QString("第%1条：这道题先找最小公倍数，再通分相加。").arg(i));
        // The first sender's picture is on this machine; the others' cannot be had.
        QImage face(60, 90, QImage::Format_RGB32);
        face.fill(Qt::darkBlue);
        QVERIFY(face.save(dir.filePath("face.png")));
        chats[0]->author->face = QUrl::fromLocalFile(dir.filePath("face.png")).toString();
        model.addFriendChatItemsToDataSource(chats);
        QSignalSpy scrolled(&model, &ChatModel::scrollToBottomRequested);

        QQmlComponent c(&engine);
        c.setData("import QtQuick\nimport Kwendalor.Community.Shared\nChatList { width: 375; height: 600 }",
                  QUrl("qrc:/t/List.qml"));
        std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem *>(
            c.createWithInitialProperties({{"list", QVariant::fromValue<QObject *>(&chatList)}})));
        QVERIFY2(list, qPrintable(c.errorString()));
        list->setParentItem(window.contentItem());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grabWindow();

        // The rows' drawings: each row one item of the row's height, whose text
        // is the layout the model measured (drawn at the content's top left).
        const auto drawingOf = [&](int row) -> ChatBubbleItem * {
            for (QQuickItem *b : itemsNamed(list.get(), "bubble"))
                if (b->property("index").toInt() == row)
                    return qobject_cast<ChatBubbleItem *>(b);
            return nullptr;
        };
        QVERIFY(drawingOf(0) && drawingOf(1));
        QVERIFY(itemsNamed(drawingOf(0), "bubbleText").isEmpty());
        QCOMPARE(drawingOf(0)->height(), model.value(0, "rowHeight").toDouble());
        const QRectF content = rectRole(model, 0, "contentRect");
        QCOMPARE(drawingOf(0)->contentRect(), content);
        const QTextLayout *text = drawingOf(0)->textLayout();
        QVERIFY(text);
        QCOMPARE(text->text(), model.value(0, "text").toString());
        QVERIFY(qAbs(text->boundingRect().height() - content.height()) < 1.0);
        QVERIFY(text->boundingRect().width() <= model.metrics().maxTextWidth());
        QCOMPARE(drawingOf(0)->bubbleRect(), rectRole(model, 0, "bubbleRect"));
        // The sender's picture arrives in the first row; the second has none.
        QTRY_COMPARE(drawingOf(0)->facePicture().size(), QSize(53, 80));  // fetched within 80 x 80
        QVERIFY(drawingOf(1)->facePicture().isNull());
        QCOMPARE(drawingOf(1)->avatarRect(), rectRole(model, 1, "avatarRect"));

        // A tap on row 1's avatar (the own side) gives the signed-in user's id.
        QSignalSpy tapped(&model, &ChatModel::avatarTapped);
        const QRectF avatar = rectRole(model, 1, "avatarRect");
        const QPointF at(avatar.center().x(), model.value(0, "rowHeight").toDouble() + avatar.center().y());
        QTest::mouseClick(&window, Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.at(0).at(0).toString(), QString("1001"));
        QVERIFY(!chatList.isHeaderRefreshing());

        model.scrollToBottom(false);
        QCOMPARE(scrolled.size(), 1);
        QTRY_VERIFY(list->property("atYEnd").toBool());
        model.populateRandomDataSource();
        model.scrollToBottom(true);
        QCOMPARE(scrolled.size(), 1);  // nothing to show
        QVERIFY2(warnings.lines().isEmpty(), qPrintable(warnings.lines().join('\n')));
    }
};

QTEST_MAIN(TestChatModel)
#include "tst_chatmodel.moc"
