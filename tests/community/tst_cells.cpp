// The shared cells from their models: what a question card shows and its
// height; the post row's height and grid, what its buttons show, thumbs-up and
// favourite against the fixture server (request, answer taken into the shared
// post, "likePicNoti", refusals, the sign-in gate), the reply notifications
// and their objects, and the reply row's layout and height with its nested lines.
#include "FixtureServer.h"
#include "CountingHttpTransport.h"
#include "SignedIn.h"
#include "TestEnvironment.h"

#include "Application.h"
#include "Avatar.h"
#include "CellText.h"
#include "CommunitySharedScreens.h"
#include "JsonValue.h"
#include "LKJiaoliuTableViewCell1.h"
#include "LKJiaoliuTableViewCell2.h"
#include "LKSqlParser.h"
#include "LKTushuoReplyTableViewCell.h"
#include "LKUtileClass.h"
#include "NotificationCenter.h"
#include "PictureLoader.h"
#include "RemoteImageProvider.h"
#include "ReplyTarget.h"
#include "ViewController.h"
#include "Window.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {
// The window width every expected height here is scaled by; itemWidth checks it is 375, which the
// worked numbers below rely on (W - 20 = 355, a third of that about 118.33).
constexpr double W = Window::kWidth;

// Builds count picture dictionaries numbered from 1, each with a max and a min address and a 320 x
// 240 size. A count of 0 gives an empty array, which the post row treats as having no grid.
QJsonArray pictures(int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"max", QStringLiteral("http://127.0.0.1/static/pic%1.jpg").arg(i + 1)},
                               {"min", QStringLiteral("http://127.0.0.1/static/pic%1_min.jpg").arg(i + 1)},
                               {"width", 320},
                               {"height", 240}});
    return out;
}

// A post with id 501 in picture class "2", which the lookup lists saved in init name "学习". It is
// by author 1002, not thumbed up, not a favourite, and has a thumbs-up count of "3". The refused
// button cases expect that "3" to stay.
std::shared_ptr<LKPic> post(int pictureCount, const QString &text = QStringLiteral("今天做了蛋糕"))
{
    auto pic = std::make_shared<LKPic>();
    pic->picid = QStringLiteral("501");
    pic->parent = QStringLiteral("2");
    pic->text = text;
    pic->images = pictures(pictureCount);
    pic->author = std::make_shared<LKAuthor>();
    pic->author->authorid = QStringLiteral("1002");
    pic->author->name = QStringLiteral("雨后彩虹");
    pic->good = QStringLiteral("0");
    pic->good_count = QStringLiteral("3");
    pic->like = QStringLiteral("0");
    return pic;
}

// Repeats one fixed sentence, so height grows with the count. Two hundred sentences are enough to
// pass the 999 cap in longTextsWrapAndStopAt999.
QString longText(int sentences)
{
    QString out;
    for (int i = 0; i < sentences; ++i)
        out += QStringLiteral("今天我们全班同学一起去公园春游，看到了好多美丽的花朵和小鸟。");
    return out;
}

// A nested reply-to-reply line by 小明 (id 7) to 雨后彩虹. The replied-to id is a number here, yet
// replyTargets expects it back as the text "1002".
std::shared_ptr<LKPicReplytoReply> line(const QString &text, const QString &author = QStringLiteral("小明"),
                                        const QString &authorid = QStringLiteral("7"))
{
    auto r = std::make_shared<LKPicReplytoReply>();
    r->author = std::make_shared<LKAuthor>();
    r->author->name = author;
    r->author->authorid = authorid;
    r->reply = 1002;  // the replied-to user's id, as the server sends it (a number)
    r->reply_name = QStringLiteral("雨后彩虹");
    r->text = text;
    return r;
}

// Reply 9001 by 小红 (id 8) with one nested line per string. The default undefined image means the
// reply has no picture.
std::shared_ptr<LKPicReply> reply(const QJsonValue &image = {}, const QStringList &lines = {})
{
    auto r = std::make_shared<LKPicReply>();
    r->replyid = 9001;
    r->text = QStringLiteral("写得真好！");
    r->image = image;
    r->author = std::make_shared<LKAuthor>();
    r->author->name = QStringLiteral("小红");
    r->author->authorid = QStringLiteral("8");
    for (const QString &t : lines)
        r->replylist << line(t);
    return r;
}

// A plain QML Text of text wrapped to width, in the application's font at pixelSize.
std::unique_ptr<QObject> plainText(const QString &text, double pixelSize, double width)
{
    // Static, so one engine serves every call and outlives each Text this returns.
    static QQmlEngine engine;
    QQmlComponent c(&engine);
    // Plain text format makes markup such as <b> or <img> count as characters to lay out, matching
    // the "markup shown as it is" row.
    c.setData("import QtQuick\nText { wrapMode: Text.Wrap; textFormat: Text.PlainText }", QUrl());
    std::unique_ptr<QObject> o(c.create());
    o->setProperty("width", width);
    QFont f = o->property("font").value<QFont>();
    // The size is truncated to whole pixels, so 15 and 17 stay 15 and 17.
    f.setPixelSize(int(pixelSize));
    o->setProperty("font", f);
    o->setProperty("text", text);
    return o;
}

// The height such a Text takes.
double viewTextHeight(const QString &text, double pixelSize, double width)
{
    // contentHeight is the laid-out text's height rather than the item's. The temporary Text lives
    // until the end of this full expression, after the read.
    return plainText(text, pixelSize, width)->property("contentHeight").toDouble();
}

// A Chinese text of lines lines of perLine characters, the last a few short.
QString chineseLines(int lines, int perLine)
{
    // Characters are cycled from a fixed string with no spaces or breaks, so only width decides
    // the wrapping.
    const QString poem = QStringLiteral("春眠不觉晓处处闻啼鸟夜来风雨声花落知多少床前明月光疑是地上霜举头望明月低头思故乡");
    QString out;
    // The text is lines * perLine - 3 characters long, so the last line is three short. For
    // example, chineseLines(2, 21) gives 39 characters, laid out as 21 + 18.
    for (int i = 0; i < lines * perLine - 3; ++i)
        out += poem.at(i % poem.size());
    return out;
}

// An engine for the shared cells' QML (their types, pictures and the picture
// loader's image provider).
std::unique_ptr<QQmlEngine> cellEngine()
{
    // The cells' QML types are registered before any engine compiles them. The qrc:/ import path
    // lets the engine find the modules that makeCell imports.
    registerCommunitySharedQmlTypes();
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath("qrc:/");
    // The shared picture loader is read once, here. This is why initTestCase sets the loader
    // before calling cellEngine.
    engine->addImageProvider("remote", new RemoteImageProvider(PictureLoader::shared()));
    return engine;
}

// One of the shared cells' QML items (e.g. "PostCell { width: 375 }") made
// with its required properties.
std::unique_ptr<QQuickItem> makeCell(QQmlEngine &engine, const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent c(&engine);
    // The three imports are prepended, so each caller passes only the item's own QML.
    c.setData("import QtQuick\nimport Kwendalor.Ui\nimport Kwendalor.Community.Shared\n" + qml, QUrl());
    // createWithInitialProperties sets the required properties as the item is made. If creation
    // fails or the root is not an item, the component's errors are printed and a null item is
    // returned, which callers check with QVERIFY.
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(c.createWithInitialProperties(properties)));
    if (!item)
        qWarning("%s", qPrintable(c.errorString()));
    return item;
}

// Takes a copy of the parsed question, so heightOfRowWithAsk can be called on a value.
LKAsk askFrom(const QJsonObject &dic)
{
    return *LKSqlParser::parserAskWithDic(dic);
}

// Collects every object posted under one notification name, in order. context is the observer
// object passed at registration. It is declared after objects, so it is destroyed first, while the
// list the callback appends to still exists.
struct Recorder {
    QVariantList objects;
    QObject context;
    explicit Recorder(const QString &name)
    {
        NotificationCenter::defaultCenter().addObserver(&context, name, [this](const QVariant &o) { objects << o; });
    }
};

// Stands in for the screen that both the post cell and the reply cell report avatar taps to. It
// records the tapped user ids in order.
class TestDelegate : public QObject, public LKJiaoliuTableViewCell2Delegate, public LKTushuoReplyTableViewCellDelegate
{
public:
    QStringList userids;
    void touchedUserheaderImageWithUserid(const QString &userid) override { userids << userid; }
};
}

// Each case gets a fresh fixture server, a test environment pointing at it, and the lookup lists.
// The font, the picture loader and the QML engine are shared by the whole run.
class TestCells : public QObject
{
    Q_OBJECT
    FixtureServer *server = nullptr;
    // Rebuilt in init for each case with the current server's address, then dropped in cleanup
    // before the server is deleted.
    std::unique_ptr<TestEnvironment> env;
    QTemporaryDir pictures;  // the picture loader's disk cache
    std::unique_ptr<QQmlEngine> qml;  // where the cells' QML is made

private slots:
    // The order matters. The font is chosen before anything is measured, and the loader is set
    // before cellEngine reads it.
    void initTestCase()
    {
        chooseInterfaceFont();
        PictureLoader::setShared(std::make_shared<PictureLoader>(pictures.filePath("images")));
        qml = cellEngine();
    }
    // The engine, and any cells it made, go before the shared loader its image provider uses.
    void cleanupTestCase() { qml.reset(); }
    // Each case starts with a new server and environment. The saved lookup lists are what turn ids
    // into names: picture class 2 to "学习", grade 3 and 4 to "三年级" and "四年级", subject 2 to "数学".
    void init()
    {
        server = new FixtureServer(this);
        QVERIFY(server->start());
        env = std::make_unique<TestEnvironment>(QJsonObject{{"serverUrl", server->url().toString()}});
        LKUtileClass::saveAppInitWithInitDic(
            {{"state", 1},
             {"pic_class", QJsonArray{QJsonObject{{"id", "1"}, {"name", "生活"}}, QJsonObject{{"id", "2"}, {"name", "学习"}}}},
             {"grade_class", QJsonArray{QJsonObject{{"id", "3"}, {"name", "三年级"}}, QJsonObject{{"id", "4"}, {"name", "四年级"}}}},
             {"subject_class", QJsonArray{QJsonObject{{"id", "1"}, {"name", "语文"}}, QJsonObject{{"id", "2"}, {"name", "数学"}}}}});
    }
    // The environment is reset first, so nothing still holds the server's address when the server
    // is deleted.
    void cleanup()
    {
        env.reset();
        delete server;
        server = nullptr;
    }

    // ---- the drawn text against its measurement ----

    // A post's text shows whole in its row, whatever its grid: the real cell's
    // Text takes the box the row height was measured with, lays the text out
    // in as many lines as a plain Text of the same width and font does, cuts
    // nothing, and the grid starts right under it. (The box used to be what
    // was left of the row above the grid: with a grid of (W - 20) / 3 that
    // came out a hair short, and the Text left the last line out.)
    void postTextShowsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pictures");
        // 21 characters of 15 px make a line of the 320 wide box.
        QTest::newRow("1 line, 1 picture") << chineseLines(1, 21) << 1 << 1;
        // chineseLines(2, 21) has 39 characters: a full line of 21 and a second line of 18.
        QTest::newRow("2 lines, 3 pictures") << chineseLines(2, 21) << 2 << 3;
        QTest::newRow("3 lines, 6 pictures (sample post 515)")
            << QStringLiteral("我和爸爸一起搭的乐高城堡，花了整整一个下午。城堡有四座塔楼，还有一座可以升起来的吊桥。") << 3 << 6;
        QTest::newRow("4 lines, 5 pictures") << chineseLines(4, 21) << 4 << 5;
        QTest::newRow("5 lines, 2 pictures") << chineseLines(5, 21) << 5 << 2;
        QTest::newRow("6 lines, 9 pictures") << chineseLines(6, 21) << 6 << 9;
        // The empty line between the two breaks counts as a line, so the three visible lines take
        // four.
        QTest::newRow("line breaks, 3 pictures") << QStringLiteral("第一行\n第二行\n\n第四行") << 4 << 3;
        QTest::newRow("words and digits, 6 pictures")
            << QStringLiteral("Science 课上我们做了火山喷发的小实验, 泡沫一下子冒了出来, 一共用了 250 ml 的醋和 3 勺小苏打。") << 3 << 6;
        // Shown as plain text, the tags are characters. The <img> address is never fetched, and
        // the whole string wraps to two lines.
        QTest::newRow("markup shown as it is, 3 pictures")
            << QStringLiteral("<b>我的画</b><br>画的是<br>春天<img src=\"http://127.0.0.1:9/big.png\">") << 2 << 3;
    }
    void postTextShowsWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(int, pictures);
        // The case itself: a plain Text draws it in that many lines.
        QCOMPARE(plainText(text, 15, 320)->property("lineCount").toInt(), lines);

        const auto pic = post(pictures, text);
        // The row height is computed from the model alone, before any QML exists. The cell is then
        // given this same value.
        const double rowHeight = LKJiaoliuTableViewCell2::heightForRowWithPic(*pic);
        const double grid = LKJiaoliuTableViewCell2::gridHeightForCount(pictures, W);
        // The cell takes rowHeight as a property, so its layout starts from the measured height
        // rather than from its own.
        std::unique_ptr<QQuickItem> row =
            makeCell(*qml, "PostCell { width: 375 }", {{"pic", QVariant::fromValue(pic)}, {"rowHeight", rowHeight}, {"index", 0}});
        QVERIFY(row);
        QQuickWindow window;
        // The window is rounded up to whole pixels so the whole row fits, the last line included.
        window.resize(375, int(std::ceil(rowHeight)));
        row->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Grabbing renders a frame, so the label is laid out before lineCount and truncated are
        // read.
        window.grabWindow();

        auto *label = row->findChild<QQuickItem *>("textcontentLabel");
        auto *gridItem = row->findChild<QQuickItem *>("imageCollectionVIew");
        QVERIFY(label && gridItem);
        QCOMPARE(label->property("lineCount").toInt(), lines);
        QVERIFY(!label->property("truncated").toBool());
        // The text's box is what is left of the row after the fixed 100 and the grid. For example,
        // with two lines and three pictures the grid is 355 / 3, and the box must still be exactly
        // two line spacings.
        QCOMPARE(label->height(), rowHeight - 100 - grid);
        QCOMPARE(label->property("contentHeight").toDouble(), label->height());
        QCOMPARE(label->height(), lines * CellText::lineSpacing(15));
        // The grid begins where the label ends, with no gap or overlap that would hide a line.
        QCOMPARE(gridItem->y(), label->y() + label->height());
    }

    // The question card likewise: up to three lines show whole in a card as
    // high as they are; a longer text gets the card of 175 with three lines,
    // the last cut short.
    void questionTextShowsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("shown");
        // 18 characters of 17 px make a line of 320.
        QTest::newRow("1 line") << chineseLines(1, 18) << 1 << 1;
        // Two lines of 18 characters at 17 px: 18 + 15 characters in total.
        QTest::newRow("2 lines") << chineseLines(2, 18) << 2 << 2;
        QTest::newRow("3 lines") << chineseLines(3, 18) << 3 << 3;
        QTest::newRow("4 lines: three, cut") << chineseLines(4, 18) << 4 << 3;
        QTest::newRow("words, 2 lines") << QStringLiteral("apple 的复数形式怎么写？banana 呢？还有 tomato？") << 2 << 2;
    }
    void questionTextShowsWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(int, shown);
        QCOMPARE(plainText(text, 17, 320)->property("lineCount").toInt(), lines);

        // The second constructor argument makes the model fill the "rowHeight" role from
        // heightOfRowWithAsk, the same height the list would give the card.
        LKListModelOf<LKAsk> asks(LKJiaoliuTableViewCell1::roles(), &LKJiaoliuTableViewCell1::heightOfRowWithAsk);
        asks.setRows({LKSqlParser::parserAskWithDic({{"id", "1"}, {"text", text}, {"grade", "3"}, {"subject", "2"}})});
        const double rowHeight = asks.value(0, "rowHeight").toDouble();
        // The card's height rule. Two lines give 2 * lineSpacing(17) + 111, and any text over
        // three lines gives the cap of 175.
        QCOMPARE(rowHeight, lines > 3 ? 175.0 : lines * CellText::lineSpacing(17) + 111);
        std::unique_ptr<QQuickItem> card = makeCell(
            *qml, "LKJiaoliuTableViewCell1View { width: 375 }",
            {{"asks", QVariant::fromValue<QObject *>(&asks)}, {"index", 0}, {"rowHeight", rowHeight}, {"message", text}});
        QVERIFY(card);
        auto *label = card->findChild<QQuickItem *>("messageLabel");
        QVERIFY(label);
        // The label gets whatever the card leaves after its fixed 111. In the four-line case that
        // is 175 - 111, where three lines must show and the fourth must be cut.
        QCOMPARE(label->height(), rowHeight - 111);
        QCOMPARE(label->width(), 320.0);
        QCOMPARE(label->property("lineCount").toInt(), shown);
        // truncated must be set exactly when fewer lines show than the text has, so a fitted text
        // never reports a cut.
        QCOMPARE(label->property("truncated").toBool(), shown < lines);
    }

    // ---- the avatar ----

    // One look for every avatar: the picture's middle square in a circle,
    // nothing outside the circle; the placeholder while there is no picture.
    void avatarDrawing_data()
    {
        QTest::addColumn<QSize>("size");  // empty: no picture
        QTest::newRow("wide picture") << QSize(300, 100);
        QTest::newRow("tall picture") << QSize(90, 270);
        QTest::newRow("square picture") << QSize(120, 120);
        QTest::newRow("none: the placeholder") << QSize();
    }
    void avatarDrawing()
    {
        QFETCH(QSize, size);
        // Green in the middle square, red beyond it.
        QImage picture;
        if (!size.isEmpty()) {
            picture = QImage(size, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            // The picture is red with a green middle square. For 300 x 100, side = 100 and the
            // square spans x 100 to 200. Any red inside the circle means the picture was not
            // cropped to its middle.
            const int side = qMin(size.width(), size.height());
            QPainter p(&picture);
            p.fillRect(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side), Qt::green);
        }
        // The canvas starts transparent, so anything Avatar::draw paints outside the circle shows
        // as non-zero alpha.
        QImage canvas(80, 80, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            QPainter p(&canvas);
            // In the "none" row the picture is null, which is the case that should draw the
            // placeholder.
            Avatar::draw(&p, QRectF(0, 0, 80, 80), picture);
        }
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                // Distance from the pixel's centre to the circle's centre at 40, 40.
                const double r = std::hypot(x + 0.5 - 40, y + 0.5 - 40);
                const QColor c = canvas.pixelColor(x, y);
                // Pixels between radius 38 and 41 are not checked, leaving room for the
                // anti-aliased edge. Beyond 41 every pixel must be fully transparent.
                if (r > 41)
                    QVERIFY2(c.alpha() == 0, qPrintable(QString("outside at %1,%2").arg(x).arg(y)));
                else if (r < 38 && !picture.isNull())
                    QVERIFY2(c == QColor(Qt::green), qPrintable(QString("inside at %1,%2: %3").arg(x).arg(y).arg(c.name())));
                else if (r < 38)
                    QVERIFY2(c.alpha() == 255, qPrintable(QString("placeholder at %1,%2").arg(x).arg(y)));
            }
        }
    }

    // The QML item fetches its picture at twice its side and draws it; a new
    // address drops the old picture at once.
    void avatarItem()
    {
        QTemporaryDir dir;
        // A 60 x 90 face, taller than wide, so the fetched size shows both the scale and the kept
        // proportions.
        QImage face(60, 90, QImage::Format_RGB32);
        face.fill(Qt::darkBlue);
        QVERIFY(face.save(dir.filePath("face.png")));
        std::unique_ptr<QQuickItem> item = makeCell(*qml, "Avatar { width: 40; height: 40 }",
                                                   {{"source", QUrl::fromLocalFile(dir.filePath("face.png"))}});
        auto *avatar = qobject_cast<Avatar *>(item.get());
        QVERIFY(avatar);
        // Twice the 40 side is 80. The 60 x 90 face scaled to a height of 80 is 60 * 80 / 90 =
        // 53.3, giving 53 x 80. QTRY waits because the picture loads asynchronously.
        QTRY_COMPARE(avatar->picture().size(), QSize(53, 80));
        avatar->setSource(QUrl(QStringLiteral("http://127.0.0.1:9/none.png")));
        // Checked without waiting: the old picture must be gone as soon as the address changes,
        // before any fetch of the new one could finish.
        QVERIFY(avatar->picture().isNull());
    }

    // ---- the question card ----

    // What a question card shows.
    void cells_data()
    {
        QTest::addColumn<QJsonObject>("ask");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QVariant>("shows");
        // With the saved lookup lists, grade 3 and subject 2 read "三年级-数学", and count "4" reads
        // "4回答".
        const QJsonObject base{{"id", "1"}, {"text", "问题"}, {"grade", "3"}, {"subject", "2"}, {"count", "4"},
                               {"money", "15"}, {"author", QJsonObject{{"id", 7}, {"name", "小明"}}}};
        // An undefined value removes the key. Any other value replaces or adds it. base is
        // captured by copy, so rows never affect one another.
        auto with = [base](const QString &key, const QJsonValue &v) {
            QJsonObject o = base;
            if (v.isUndefined())
                o.remove(key);
            else
                o.insert(key, v);
            return o;
        };
        // adopt counts as adopted only when it is non-zero. Missing, "0" and "" count as
        // unresolved, while "12" and 12 count as adopted whether text or number.
        QTest::newRow("adopt missing") << with("adopt", QJsonValue::Undefined) << QByteArray("answerTitle") << QVariant("未解决");
        QTest::newRow("adopt \"0\"") << with("adopt", "0") << QByteArray("answerTitle") << QVariant("未解决");
        QTest::newRow("adopt empty") << with("adopt", "") << QByteArray("adopted") << QVariant(false);
        QTest::newRow("adopt \"12\"") << with("adopt", "12") << QByteArray("answerTitle") << QVariant("已采纳");
        QTest::newRow("adopt 12") << with("adopt", 12) << QByteArray("adopted") << QVariant(true);
        QTest::newRow("count") << base << QByteArray("answerText") << QVariant("4回答");
        QTest::newRow("count missing") << with("count", QJsonValue::Undefined) << QByteArray("answerText") << QVariant("0回答");
        QTest::newRow("grade and subject") << base << QByteArray("categoryText") << QVariant("三年级-数学");
        // Grade 0 and subject 0 are shown as the all-grades and all-subjects names.
        QJsonObject all = with("grade", "0");
        all.insert("subject", "0");
        QTest::newRow("all grades and subjects") << all << QByteArray("categoryText") << QVariant("全年级-全科目");
        // A grade missing from the lookup list leaves its half empty, giving "-数学".
        QTest::newRow("grade unknown") << with("grade", "42") << QByteArray("categoryText") << QVariant("-数学");
        QTest::newRow("grade as a number") << with("grade", 4) << QByteArray("categoryText") << QVariant("四年级-数学");
        QTest::newRow("money as sent") << base << QByteArray("money") << QVariant("15");
        QTest::newRow("without picture") << base << QByteArray("hasThumbnail") << QVariant(false);
        // The card's thumbnail is the min address, not the max one.
        QTest::newRow("with picture") << with("image", QJsonObject{{"max", "http://x/a.jpg"}, {"min", "http://x/a_min.jpg"}})
                                      << QByteArray("thumbnail") << QVariant("http://x/a_min.jpg");
        QTest::newRow("author") << base << QByteArray("authorid") << QVariant("7");
    }
    void cells()
    {
        QFETCH(QJsonObject, ask);
        QFETCH(QByteArray, role);
        QFETCH(QVariant, shows);
        // No height function here, so only the display roles are read.
        LKListModelOf<LKAsk> model(LKJiaoliuTableViewCell1::roles());
        model.setRows({LKSqlParser::parserAskWithDic(ask)});
        QCOMPARE(model.value(0, role), shows);
    }

    // Row heights: 175 with a thumbnail; else the text's height + 111, at most 175.
    void rowHeights_data()
    {
        // A line is as high as the font, in whole points.
        const double line = std::ceil(QFontMetricsF(LKJiaoliuTableViewCell1::textFont()).height());
        QTest::addColumn<QJsonObject>("ask");
        QTest::addColumn<double>("height");
        // A picture for the height rule needs a min address. The row with only max falls back to
        // the text's height.
        const QJsonObject picture{{"max", "http://x/a.jpg"}, {"min", "http://x/a_min.jpg"}};
        const QString longText = QString("这道题我想了很久还是不会做，请大家帮帮我。").repeated(6);
        QTest::newRow("one line") << QJsonObject{{"text", "怎么背单词？"}} << line + 111;
        // Thirty characters are more than one line of the box and less than three, so the text
        // takes two lines.
        QTest::newRow("two lines") << QJsonObject{{"text", QString("一二三四五六七八九十").repeated(3)}} << 2 * line + 111;
        QTest::newRow("long text") << QJsonObject{{"text", longText}} << 175.0;
        // With no text, only the fixed 111 remains.
        QTest::newRow("no text") << QJsonObject{} << 111.0;
        QTest::newRow("picture, one line") << QJsonObject{{"text", "这是什么？"}, {"image", picture}} << 175.0;
        QTest::newRow("picture without min") << QJsonObject{{"text", "这是什么？"}, {"image", QJsonObject{{"max", "http://x/a.jpg"}}}}
                                             << line + 111;
    }
    void rowHeights()
    {
        QFETCH(QJsonObject, ask);
        QFETCH(double, height);
        QCOMPARE(LKJiaoliuTableViewCell1::heightOfRowWithAsk(askFrom(ask)), height);
    }

    // ---- the post row ----

    void rowHeight_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("grid");  // the grid's part of the height
        // The grid is as wide as the window less 20: 355 at W = 375.
        const double side = W - 20;
        // With no picture the whole row height is 0, even with two sentences of text. The grid of
        // -1 marks this case.
        QTest::newRow("no picture: no row") << 0 << longText(2) << -1.0;
        QTest::newRow("1: one row W - 20") << 1 << QStringLiteral("蛋糕") << side;
        QTest::newRow("1, long text") << 1 << longText(6) << side;
        QTest::newRow("2: one row (W - 20) / 2") << 2 << longText(1) << side / 2;
        QTest::newRow("3: one row (W - 20) / 3") << 3 << longText(2) << side / 3;
        // Four pictures take two rows of half-width squares: 2 * 355 / 2 = 355.
        QTest::newRow("4: two rows (W - 20) / 2") << 4 << longText(3) << side;
        QTest::newRow("5: two rows (W - 20) / 3") << 5 << longText(1) << 2 * side / 3;
        QTest::newRow("6: two rows (W - 20) / 3") << 6 << longText(1) << 2 * side / 3;
        // Seven pictures take three rows of thirds: 3 * 355 / 3 = 355, the same as with eight or
        // nine.
        QTest::newRow("7: three rows") << 7 << longText(1) << side;
        QTest::newRow("9: three rows (W - 20) / 3") << 9 << longText(4) << side;
        QTest::newRow("9, no text") << 9 << QString() << side;
    }
    void rowHeight()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(double, grid);
        const double height = LKJiaoliuTableViewCell2::heightForRowWithPic(*post(count, text));
        // A negative grid marks a post with no pictures, which must have no row at all.
        if (grid < 0) {
            QCOMPARE(height, 0.0);
            return;
        }
        // The text's part is what the view's text (15 px, 320 wide) takes, to the pixel.
        const double textPart = height - 100 - grid;
        // Empty text must add nothing, not even an empty line.
        if (text.isEmpty()) {
            QCOMPARE(textPart, 0.0);
            return;
        }
        // One pixel is allowed for rounding between the cell's measure and a real QML Text laid
        // out at 15 px in 320.
        QVERIFY2(qAbs(textPart - viewTextHeight(text, 15, 320)) <= 1.0,
                 qPrintable(QStringLiteral("%1 against %2").arg(textPart).arg(viewTextHeight(text, 15, 320))));
    }

    void longTextsWrapAndStopAt999()
    {
        // One line's height, found by taking the fixed 100 and a single picture's 355 away from
        // the row.
        const double oneLine = LKJiaoliuTableViewCell2::heightForRowWithPic(*post(1, QStringLiteral("蛋糕"))) - 100 - (W - 20);
        const double sixSentences = LKJiaoliuTableViewCell2::heightForRowWithPic(*post(1, longText(6))) - 100 - (W - 20);
        QVERIFY(oneLine > 0);
        // Each sentence is longer than a line of the box, so six of them need at least six lines.
        QVERIFY2(sixSentences >= 6 * oneLine, qPrintable(QString::number(sixSentences)));
        // A text far taller than the box counts 999 at most.
        QCOMPARE(LKJiaoliuTableViewCell2::heightForRowWithPic(*post(1, longText(200))), 999 + 100 + (W - 20));
    }

    // images as a string rather than an array counts as no pictures. That means no row height, no
    // item width and an empty image list.
    void picturesOfTheWrongKindCountNone()
    {
        auto pic = post(3);
        pic->images = QStringLiteral("pic1.jpg");
        QCOMPARE(LKJiaoliuTableViewCell2::heightForRowWithPic(*pic), 0.0);
        LKJiaoliuTableViewCell2 cell;
        cell.setPic(pic);
        QCOMPARE(cell.itemWidth(), 0);
        QVERIFY(cell.images().isEmpty());
    }

    void itemWidth_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("itemWidth");
        QTest::addColumn<double>("gridHeight");
        QTest::addColumn<int>("columns");
        // W = 375: W - 20 = 355.
        QTest::newRow("0") << 0 << 0 << 0.0 << 1;
        QTest::newRow("1") << 1 << 355 << 355.0 << 1;
        // The item width is an integer, so 355 / 2 truncates to 177, while the grid height keeps
        // 177.5.
        QTest::newRow("2") << 2 << 177 << 177.5 << 2;
        // 355 / 3 = 118.33 truncates to 118 for the item. The grid height uses the exact third.
        QTest::newRow("3") << 3 << 118 << 355.0 / 3 << 3;
        QTest::newRow("4") << 4 << 177 << 355.0 << 2;
        // Five pictures take two rows of thirds: 2 * 355 / 3 = 710 / 3.
        QTest::newRow("5") << 5 << 118 << 710.0 / 3 << 3;
        QTest::newRow("6") << 6 << 118 << 710.0 / 3 << 3;
        // Eight pictures already need three rows of thirds: 355.
        QTest::newRow("8") << 8 << 118 << 355.0 << 3;
        QTest::newRow("9") << 9 << 118 << 355.0 << 3;
    }
    void itemWidth()
    {
        QFETCH(int, count);
        QFETCH(int, itemWidth);
        QFETCH(double, gridHeight);
        // Guards the worked widths in itemWidth_data, which assume a 375-wide window.
        QCOMPARE(W, 375.0);
        LKJiaoliuTableViewCell2 cell;
        cell.setPic(post(count));
        QCOMPARE(cell.itemWidth(), itemWidth);
        QCOMPARE(cell.gridHeight(), gridHeight);
        QCOMPARE(cell.images().size(), count);
        QTEST(cell.columns(), "columns");
    }

    void display_data()
    {
        QTest::addColumn<QJsonValue>("good");
        QTest::addColumn<QJsonValue>("goodCount");
        QTest::addColumn<QJsonValue>("like");
        QTest::addColumn<QJsonValue>("replyCount");
        QTest::addColumn<QString>("goodImage");
        QTest::addColumn<QString>("goodTitle");
        QTest::addColumn<QString>("likeImage");
        QTest::addColumn<QString>("replyTitle");
        QTest::newRow("neither") << QJsonValue("0") << QJsonValue("0") << QJsonValue("0") << QJsonValue("0")
                                 << "icon_post_good" << "0" << "icon_post_like" << "0";
        // Thumbs-up "1" as text and favourite 1 as a number both give the filled icons. The counts
        // are shown as given.
        QTest::newRow("both, counts") << QJsonValue("1") << QJsonValue("12") << QJsonValue(1) << QJsonValue(4)
                                      << "icon_post_good_s" << "12" << "icon_post_like_s" << "4";
        // Missing values show the empty icons and "0" counts.
        QTest::newRow("counts missing") << QJsonValue() << QJsonValue() << QJsonValue() << QJsonValue()
                                        << "icon_post_good" << "0" << "icon_post_like" << "0";
        // Only 1 fills an icon, so 2 and "2" leave both empty. A negative thumbs-up count is shown
        // as it is, but a negative reply count shows as "0".
        QTest::newRow("negative reply count") << QJsonValue(2) << QJsonValue(-1) << QJsonValue("2") << QJsonValue(-3)
                                              << "icon_post_good" << "-1" << "icon_post_like" << "0";
    }
    void display()
    {
        QFETCH(QJsonValue, good);
        QFETCH(QJsonValue, goodCount);
        QFETCH(QJsonValue, like);
        QFETCH(QJsonValue, replyCount);
        auto pic = post(2);
        pic->good = good;
        pic->good_count = goodCount;
        pic->like = like;
        pic->reply_count = replyCount;
        LKJiaoliuTableViewCell2 cell;
        cell.setPic(pic);
        QTEST(cell.goodImage(), "goodImage");
        QTEST(cell.goodTitle(), "goodTitle");
        QTEST(cell.likeImage(), "likeImage");
        QTEST(cell.replyTitle(), "replyTitle");
        // The category comes from the post's parent "2" through the picture classes saved in init.
        QCOMPARE(cell.picategory(), QStringLiteral("学习"));
        QCOMPARE(cell.userName(), QStringLiteral("雨后彩虹"));
    }

    // ---- thumbs-up and favourite ----

    void buttons_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("goodImage");
        QTest::addColumn<QString>("goodTitle");
        QTest::addColumn<QString>("likeImage");
        QTest::addColumn<int>("likeNotes");
        // Tag 0 is thumbs-up, sent as "pic_good_post". An accepted answer's good flag and count
        // replace the post's own.
        QTest::newRow("thumbs-up") << 0 << "pic_good_post"
                                   << QJsonObject{{"state", 1}, {"good", "1"}, {"good_count", "4"}}
                                   << "icon_post_good_s" << "4" << "icon_post_like" << 0;
        // The same answer with numbers instead of text is taken the same way.
        QTest::newRow("thumbs-up taken back") << 0 << "pic_good_post"
                                              << QJsonObject{{"state", 1}, {"good", 0}, {"good_count", 2}}
                                              << "icon_post_good" << "2" << "icon_post_like" << 0;
        // With state 0, the answer's good flag and count of 9 are ignored, and the post keeps its
        // count of "3".
        QTest::newRow("thumbs-up refused") << 0 << "pic_good_post"
                                           << QJsonObject{{"state", 0}, {"result", "失败"}, {"good", "1"}, {"good_count", "9"}}
                                           << "icon_post_good" << "3" << "icon_post_like" << 0;
        // Tag 1 is favourite. Every accepted favourite answer posts one "likePicNoti", taking back
        // included.
        QTest::newRow("favourite") << 1 << "pic_like_post" << QJsonObject{{"state", 1}, {"like", "1"}}
                                   << "icon_post_good" << "3" << "icon_post_like_s" << 1;
        QTest::newRow("favourite taken back") << 1 << "pic_like_post" << QJsonObject{{"state", 1}, {"like", "0"}}
                                              << "icon_post_good" << "3" << "icon_post_like" << 1;
        // A state of "0" as text is refused like 0, so no notification is posted.
        QTest::newRow("favourite refused") << 1 << "pic_like_post" << QJsonObject{{"state", "0"}, {"like", "1"}}
                                           << "icon_post_good" << "3" << "icon_post_like" << 0;
    }
    void buttons()
    {
        QFETCH(int, tag);
        QFETCH(QString, action);
        QFETCH(QJsonObject, answer);
        signIn();
        // The answer is set before the tap, so the first request already gets it.
        server->onAction(action, FixtureServer::json(answer));
        // The recorder exists before the tap, so every notification the answer causes is counted.
        Recorder likes(QStringLiteral("likePicNoti"));
        auto pic = post(3);
        LKJiaoliuTableViewCell2 cell;
        cell.setPic(pic);
        QSignalSpy changed(&cell, &LKJiaoliuTableViewCell2::stateChanged);
        // The icons are checked right after the tap: the cell waits for the server rather than
        // changing ahead of it.
        cell.bottomClickedAction(tag);
        // Nothing changes before the answer.
        QCOMPARE(cell.goodImage(), QStringLiteral("icon_post_good"));
        QCOMPARE(cell.likeImage(), QStringLiteral("icon_post_like"));
        QVERIFY(server->waitForRequests(1));
        const auto requests = server->requestsFor(action);
        QCOMPARE(requests.size(), 1);
        // The request names the post by its picid, 501.
        QCOMPARE(requests.first().json.value("parent"), QJsonValue("501"));
        QFETCH(int, likeNotes);
        // state is read as an integer, so "0" and 0 both count as refused. This decides whether
        // stateChanged is expected at all.
        const bool accepted = JsonValue::integerValue(answer.value("state")) == 1;
        QTRY_COMPARE(env->http->handled(action), 1);  // the answer taken, or dropped as refused
        QCOMPARE(changed.count() > 0, accepted);
        QTEST(cell.goodImage(), "goodImage");
        QTEST(cell.goodTitle(), "goodTitle");
        QTEST(cell.likeImage(), "likeImage");
        // The shared post itself carries the answer's state.
        LKJiaoliuTableViewCell2 other;
        other.setPic(pic);
        QTEST(other.goodImage(), "goodImage");
        QTEST(other.likeImage(), "likeImage");
        QCOMPARE(likes.objects.size(), likeNotes);
        // The notification carries the very post object, not a copy of its values.
        if (likeNotes)
            QCOMPARE(likes.objects.first().value<std::shared_ptr<LKPic>>(), pic);
    }

    void thumbsUpTwiceSendsTwiceAndEachAnswerCounts()
    {
        signIn();
        int n = 0;
        // Every answer flips. The first sends good 1 with count 4, the second good 0 with count 3.
        server->onAction("pic_good_post", [&n](const FixtureServer::Request &) {
            ++n;
            return FixtureServer::json({{"state", 1}, {"good", n % 2}, {"good_count", 3 + n % 2}});
        });
        auto pic = post(1);
        LKJiaoliuTableViewCell2 cell;
        cell.setPic(pic);
        cell.bottomClickedAction(0);
        // QTRY waits for the first answer before the second tap is made.
        QTRY_COMPARE(cell.goodTitle(), QStringLiteral("4"));
        QCOMPARE(cell.goodImage(), QStringLiteral("icon_post_good_s"));
        cell.bottomClickedAction(0);
        QTRY_COMPARE(cell.goodTitle(), QStringLiteral("3"));
        QCOMPARE(cell.goodImage(), QStringLiteral("icon_post_good"));
        // Two taps send two requests, one per tap.
        QCOMPARE(server->requestsFor("pic_good_post").size(), 2);
    }

    void anAnswerForAPostNoLongerShownChangesThePostOnly()
    {
        signIn();
        server->onAction("pic_good_post", FixtureServer::json({{"state", 1}, {"good", 1}, {"good_count", 9}}));
        auto first = post(1);
        auto second = post(2);
        second->picid = QStringLiteral("502");
        // Held in a unique_ptr so the cell can be destroyed while its request is still out.
        auto cell = std::make_unique<LKJiaoliuTableViewCell2>();
        cell->setPic(first);
        cell->bottomClickedAction(0);
        cell->setPic(second);  // the row was reused before the answer
        QVERIFY(server->waitForRequests(1));
        // The answer goes into the post it was sent for: first takes the count of 9, while the
        // cell, now on second, still shows second's "3".
        QTRY_COMPARE(JsonValue::textForm(first->good_count), QStringLiteral("9"));
        QCOMPARE(cell->goodTitle(), QStringLiteral("3"));
        QCOMPARE(JsonValue::textForm(second->good_count), QStringLiteral("3"));
        // A cell gone before the answer: the post still takes it.
        server->onAction("pic_like_post", FixtureServer::json({{"state", 1}, {"like", 1}}));
        // The cell is destroyed before the favourite answer comes, and the answer must still reach
        // first.
        cell->setPic(first);
        cell->bottomClickedAction(1);
        cell.reset();
        QTRY_COMPARE(JsonValue::textForm(first->like), QStringLiteral("1"));
    }

    void signedOutOpensTheLoginOnly_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("thumbs-up") << 0;
        QTest::newRow("favourite") << 1;
    }
    // No signIn in this case, so the tap runs signed out.
    void signedOutOpensTheLoginOnly()
    {
        QFETCH(int, tag);
        LKJiaoliuTableViewCell2 cell;
        cell.setPic(post(1));
        cell.bottomClickedAction(tag);
        // Signed out, a tap opens the sign-in screen once and sends neither request.
        QCOMPARE(env->screens->loginShown, 1);
        QCOMPARE(env->http->sent(QStringLiteral("pic_good_post")) + env->http->sent(QStringLiteral("pic_like_post")), 0);
    }

    // Tags 2 and 4 are neither thumbs-up nor favourite nor reply. Even signed in, they send
    // nothing, post nothing and show no sign-in screen.
    void otherTagsDoNothing()
    {
        signIn();
        Recorder replies(QStringLiteral("replyPicNoti"));
        LKJiaoliuTableViewCell2 cell;
        cell.setPic(post(1));
        cell.bottomClickedAction(2);
        cell.bottomClickedAction(4);
        QCOMPARE(env->http->sent(QStringLiteral("pic_good_post")) + env->http->sent(QStringLiteral("pic_like_post")), 0);
        QVERIFY(replies.objects.isEmpty());
        QCOMPARE(env->screens->loginShown, 0);
    }

    // ---- the notifications and the avatar ----

    void replyButtonPostsThePost()
    {
        // No sign-in needed.
        Recorder replies(QStringLiteral("replyPicNoti"));
        // Tag 3 is the reply button. It posts "replyPicNoti" with the shared post object and needs
        // no sign-in.
        auto pic = post(2);
        LKJiaoliuTableViewCell2 cell;
        cell.setPic(pic);
        cell.bottomClickedAction(3);
        QCOMPARE(replies.objects.size(), 1);
        QCOMPARE(replies.objects.first().value<std::shared_ptr<LKPic>>(), pic);
        QCOMPARE(env->screens->loginShown, 0);
    }

    void avatarsOpenTheirAuthors()
    {
        // Both cells report to the same delegate, so the ids arrive in tap order: the post's
        // author 1002, then the reply's author 8.
        TestDelegate screen;
        LKJiaoliuTableViewCell2 cell;
        cell.setDelegateObject(&screen);
        cell.setPic(post(1));
        cell.touchedUerHeader();
        LKTushuoReplyTableViewCell replyCell;
        replyCell.setDelegateObject(&screen);
        replyCell.setReply(reply());
        replyCell.touchedheaderView();
        QCOMPARE(screen.userids, (QStringList{"1002", "8"}));
    }

    void replyTargets_data()
    {
        // The parent is always the reply 9001. What changes is who is replied to: the reply's
        // author, the nested line's author, or the user that line replied to.
        QTest::addColumn<int>("button");  // -1: the reply cell's button; 0, 1: the nested line's buttons
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("replyid");
        QTest::addColumn<QString>("parent");
        QTest::newRow("reply cell: its author, under itself") << -1 << "小红" << "8" << "9001";
        QTest::newRow("line's author, under the reply") << 0 << "小明" << "7" << "9001";
        // The replied-to id was set as the number 1002 and is expected back as the text "1002".
        QTest::newRow("line's replied-to user, under the reply") << 1 << "雨后彩虹" << "1002" << "9001";
    }
    void replyTargets()
    {
        QFETCH(int, button);
        Recorder targets(ReplyTarget::kNotification);
        LKTushuoReplyTableViewCell cell;
        // One nested line, so the first reply view is the one the button belongs to.
        cell.setReply(reply({}, {QStringLiteral("好棒")}));
        if (button < 0)
            cell.replyButtonClicked();
        else
            cell.replyViews().first()->replyButtonClicked(button);
        QCOMPARE(targets.objects.size(), 1);
        QFETCH(QString, reply);
        QFETCH(QString, replyid);
        QFETCH(QString, parent);
        // The posted object is turned back into a ReplyTarget and compared whole: name, id and
        // parent.
        QCOMPARE(ReplyTarget::fromObject(targets.objects.first()), (ReplyTarget{reply, replyid, parent}));
    }

    // ---- the reply row ----

    void replyHeight_data()
    {
        QTest::addColumn<QJsonValue>("image");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("picture");
        // 400 x 300, so at W = 375 the picture is 300 * 375 / 400 = 281.25 high.
        const QJsonObject landscape{{"max", "http://x/p.jpg"}, {"width", 400}, {"height", 300}};
        QTest::newRow("text only") << QJsonValue() << QStringList() << 0.0;
        QTest::newRow("picture: height x W / width") << QJsonValue(landscape) << QStringList() << 300.0 * W / 400;
        // Width and height given as text count like numbers: 1000 * 375 / 750 = 500.
        QTest::newRow("picture as texts") << QJsonValue(QJsonObject{{"max", "http://x/p.jpg"}, {"width", "750"}, {"height", "1000"}})
                                          << QStringList() << 1000.0 * W / 750;
        // An empty max means no picture, whatever size is given.
        QTest::newRow("empty max: no picture") << QJsonValue(QJsonObject{{"max", ""}, {"width", 400}, {"height", 300}})
                                               << QStringList() << 0.0;
        // Without a width there is no picture height, rather than a division by nothing.
        QTest::newRow("no width: no picture height") << QJsonValue(QJsonObject{{"max", "http://x/p.jpg"}, {"height", 300}})
                                                     << QStringList() << 0.0;
        QTest::newRow("negative height: none") << QJsonValue(QJsonObject{{"max", "http://x/p.jpg"}, {"width", 10}, {"height", -300}})
                                               << QStringList() << 0.0;
        // Six characters make a short line and seven a long one. The two sentences wrap over
        // several lines.
        QTest::newRow("nested lines") << QJsonValue(landscape)
                                      << QStringList{QStringLiteral("六个字的话呀"), QStringLiteral("七个字的一句话"), longText(2)}
                                      << 300.0 * W / 400;
    }
    void replyHeight()
    {
        QFETCH(QJsonValue, image);
        QFETCH(QStringList, lines);
        QFETCH(double, picture);
        auto r = reply(image, lines);
        // One line of the reply's own text at 13 px, which the layout below adds once.
        const double textLine = CellText::lineHeight(JsonValue::textForm(r->text), 13);
        QVERIFY(textLine > 10);
        double nested = 0;
        for (const QString &t : lines)
            nested += t.size() < 7 ? 32 : viewTextHeight(t, 17, W - 64) + 40;
        // The row is 80 fixed, plus the picture, the text line and the nested lines. One pixel of
        // rounding is allowed per nested line.
        QVERIFY(qAbs(LKTushuoReplyTableViewCell::heithgForRowWithReply(*r) - (80 + picture + textLine + nested)) <= lines.size());

        LKTushuoReplyTableViewCell cell;
        cell.setReply(r);
        // The picture's height as laid out, which must match the height rule's picture part.
        QCOMPARE(cell.replyImageConstraint(), picture);
        // The lines follow one another under the text and picture, 56 in, W - 64 wide.
        double y = 72 + picture + textLine;
        QCOMPARE(cell.replyViews().size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            LKReplyView *view = cell.replyViews().at(i);
            // Every nested view carries the tag 100.
            QCOMPARE(view->tag(), 100);
            QCOMPARE(view->frame().topLeft(), QPointF(56, y));
            QCOMPARE(view->frame().width(), W - 64);
            const bool isShort = lines.at(i).size() < 7;
            // A long line's frame is 32 plus its height at 13 px. This is not the 17 px + 40 that
            // heightWithReply measures, so the row is only required to be at least as tall as the
            // laid-out lines.
            QCOMPARE(view->frame().height(), isShort ? 32.0 : 32 + CellText::lineHeight(lines.at(i), 13));
            // A short line fills replyText and a long one replyLongText. The other is left empty.
            QCOMPARE(view->replyText(), isShort ? lines.at(i) : QString());
            QCOMPARE(view->replyLongText(), isShort ? QString() : lines.at(i));
            y += view->frame().height();
        }
        // lastY is the bottom of the last nested line, or the top of the lines when there are
        // none.
        QCOMPARE(cell.lastY(), y);
        // The row keeps room for all of it.
        QVERIFY(LKTushuoReplyTableViewCell::heithgForRowWithReply(*r) >= cell.lastY());
    }

    void nestedLineHeights_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isShort");
        QTest::newRow("6 characters: 32") << QStringLiteral("六个字的话呀") << true;
        QTest::newRow("7 characters: wrapped + 40") << QStringLiteral("七个字的一句话") << false;
        // An empty line has size 0, under seven, so it counts as short and takes 32.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("long") << longText(3) << false;
    }
    void nestedLineHeights()
    {
        QFETCH(QString, text);
        QFETCH(bool, isShort);
        // The nested line's own height, the part the reply row adds per line.
        const double h = LKReplyView::heightWithReply(*line(text));
        if (isShort)
            QCOMPARE(h, 32.0);
        else
            QVERIFY2(qAbs(h - (viewTextHeight(text, 17, W - 64) + 40)) <= 1, qPrintable(QString::number(h)));
    }

    void aReusedReplyCellDropsItsEarlierLines()
    {
        LKTushuoReplyTableViewCell cell;
        cell.setReply(reply({}, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
        // A guarded pointer, so the old view's deletion can be seen.
        QPointer<LKReplyView> old = cell.replyViews().first();
        cell.setReply(reply({}, {QStringLiteral("四")}));
        // A new reply replaces the lines rather than adding to them: three before, one after.
        QCOMPARE(cell.replyViews().size(), 1);
        QCOMPARE(cell.replyViews().first()->replyText(), QStringLiteral("四"));
        // The old views go through deferred deletion. They are gone only once those events are
        // processed, which the guarded pointer then shows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        // A reply with neither lines nor picture leaves no nested views and no picture height from
        // the one before.
        cell.setReply(reply());
        QVERIFY(cell.replyViews().isEmpty());
        QCOMPARE(cell.replyImageConstraint(), 0.0);
    }
};

// Runs every private slot of TestCells. initTestCase and init set up the font, loader, engine,
// server and environment each case needs.
QTEST_MAIN(TestCells)
#include "tst_cells.moc"
