// The picture-post composer in the real offscreen window (ScreenHarness),
// pictures from the fake pickers: the picture area and its tiles, the
// multi-picture chooser's remaining count, the bounded recipe for each
// picture in picking order, the camera, the category chips (an opening
// category outside the chips chooses none and nothing can be sent), sending
// with its three outcomes in the status bar, the draft kept after a failed or
// refused post, and no second post while one is under way.
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "JsonValue.h"
#include "LKPicPostViewController.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "SignedIn.h"
#include "StatusBarMessageView.h"
#include "Storyboard.h"
#include "Window.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace {
constexpr double W = Window::kWidth;

QImage photo(int w, int h, QColor colour = Qt::red)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QList<QImage> photos(int n)
{
    QList<QImage> out;
    for (int i = 0; i < n; ++i)
        out << photo(40 + i, 30, QColor::fromHsv(i * 30, 200, 200));
    return out;
}

StatusBarMessageView *status()
{
    return StatusBarMessageView::shared();
}
}

class TestPostComposer : public QObject
{
    Q_OBJECT

    LKPicPostViewController *open(ScreenHarness &h, uint parentid = 2)
    {
        signIn(7);
        LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
        auto *composer = h.push<LKPicPostViewController>(QStringLiteral("LKPicPostViewController"), {{"parentid", parentid}});
        if (!composer || !h.waitForView(composer))
            return nullptr;
        return composer;
    }
    static void add(ScreenHarness &h, LKPicPostViewController *composer, const QList<QImage> &pictures)
    {
        h.env->pickers->pictures = pictures;
        composer->chooseMorePhotos();
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        ScreenHarness::failOnQmlWarnings();
    }
    void init() { status()->hide(); }

    void opens()
    {
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        QCOMPARE(composer->title(), QStringLiteral("编辑内容"));
        QCOMPARE(composer->text(), QStringLiteral("这一刻的想法..."));
        QVERIFY(composer->showsPlaceholder());
        QCOMPARE(composer->categories().size(), 4);
        QCOMPARE(composer->navigationItem()->rightBarButtonItems(), QList<BarButtonItem *>{composer->rightBarItem()});
    }

    // The picture area for n pictures: its height, a tile per picture and the add tile after them.
    void pictureArea_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("rows");
        QTest::newRow("none: the add tile alone") << 0 << 1;
        QTest::newRow("4: the add tile starts a second row") << 4 << 2;
        QTest::newRow("8") << 8 << 3;
        QTest::newRow("9: no add tile, three rows") << 9 << 3;
    }
    void pictureArea()
    {
        QFETCH(int, n);
        QFETCH(int, rows);
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        add(h, composer, photos(n));
        QCOMPARE(composer->pictureCount(), n);
        QCOMPARE(composer->imageContentViewConstraint(), rows * (W - 8) / 4 + 8);
        const QVariantList tiles = composer->tiles();
        QCOMPARE(tiles.size(), n < 9 ? n + 1 : 9);
        const double side = (W - 40) / 4;
        for (int i = 0; i < tiles.size(); ++i) {
            const QVariantMap tile = tiles.at(i).toMap();
            QCOMPARE(tile.value("frame").toRectF(),
                     QRectF((i % 4) * (W - 8) / 4 + 8, (i / 4) * (W - 8) / 4 + 8, side, side));
            QCOMPARE(tile.value("add").toBool(), i == n);
        }
        // The tiles show the pictures in order.
        for (int i = 0; i < n; ++i)
            QCOMPARE(composer->pictureAt(i).size(), QSize(40 + i, 30));
        h.render(QStringLiteral("composer-%1").arg(n));
    }

    // The chooser is limited to what is left of nine.
    void multiPickerRemainingCount_data()
    {
        QTest::addColumn<QList<int>>("batches");  // pictures chosen each time
        QTest::addColumn<QList<int>>("limits");   // the chooser's limit each time
        QTest::newRow("first time: 9") << QList<int>{3} << QList<int>{9};
        QTest::newRow("after 4: 5") << QList<int>{4, 1} << QList<int>{9, 5};
        QTest::newRow("after 8: one more") << QList<int>{5, 3, 1} << QList<int>{9, 4, 1};
    }
    void multiPickerRemainingCount()
    {
        QFETCH(QList<int>, batches);
        QFETCH(QList<int>, limits);
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        for (int n : batches)
            add(h, composer, photos(n));
        QCOMPARE(h.env->pickers->picks.size(), limits.size());
        for (int i = 0; i < limits.size(); ++i) {
            QCOMPARE(h.env->pickers->picks.at(i).maxCount, limits.at(i));
            QCOMPARE(h.env->pickers->picks.at(i).source, ImagePicker::PhotoLibrary);
            QCOMPARE(h.env->pickers->picks.at(i).presenter.data(), composer);
        }
        // With nine chosen the chooser does not open.
        add(h, composer, photos(9 - composer->pictureCount()));
        const int picks = int(h.env->pickers->picks.size());
        composer->chooseMorePhotos();
        QCOMPARE(h.env->pickers->picks.size(), picks);
        QCOMPARE(composer->pictureCount(), 9);
    }

    // Each picture becomes its bounded upload, in picking order, across pickers.
    void boundedRecipePerPictureInPickingOrder()
    {
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        add(h, composer, {photo(4000, 3000, Qt::red), photo(3000, 4000, Qt::green)});
        h.env->pickers->cameraAvailable = true;
        h.env->pickers->pictures = {photo(800, 600, Qt::blue)};
        composer->openCamera();
        QCOMPARE(h.env->pickers->picks.last().source, ImagePicker::Camera);
        QCOMPARE(h.env->pickers->picks.last().maxCount, 1);
        add(h, composer, {photo(1500, 1000, Qt::yellow)});

        const QList<QSizeF> expected{{1000, 750}, {750, 1000}, {800, 600}, {1000, 1000 * 1000.0 / 1500}};
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        QCOMPARE(composer->imageDicArray().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QJsonObject upload = composer->imageDicArray().at(i).toObject();
            QCOMPARE(upload.value("width").toDouble(), expected.at(i).width());
            QCOMPARE(upload.value("height").toDouble(), expected.at(i).height());
            // "max" at 0.8, "min" the same picture at 0.5: a smaller file of the same size.
            const QImage max = QImage::fromData(QByteArray::fromBase64(upload.value("max").toString().toLatin1()));
            const QImage min = QImage::fromData(QByteArray::fromBase64(upload.value("min").toString().toLatin1()));
            QCOMPARE(max.size(), min.size());
            QVERIFY(qAbs(max.width() - expected.at(i).width()) < 1);
            QVERIFY(qAbs(QColor(max.pixel(5, 5)).hue() - colours.at(i).hue()) <= 10);
            // The tile shows the picture as picked.
            QCOMPARE(QColor(composer->pictureAt(i).pixel(0, 0)), colours.at(i));
        }
    }

    void sheetAndCamera()
    {
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        // The picture-source sheet: button 1 opens the chooser.
        h.env->pickers->pictures = photos(2);
        composer->callActionSheet();
        AlertView *sheet = h.shownSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->destructiveButtonTitle(), QStringLiteral("打开照相机"));
        QCOMPARE(sheet->buttonTitles(), QStringList{QStringLiteral("从手机相册选择")});
        sheet->clickButton(1);
        QCOMPARE(composer->pictureCount(), 2);
        // Button 0 without a camera: "这设备没有相机", nothing picked.
        composer->callActionSheet();
        sheet = h.shownSheet();
        QVERIFY(sheet);
        sheet->clickButton(0);
        QTRY_VERIFY(h.alertMessages().contains(QStringLiteral("这设备没有相机")));
        QCOMPARE(h.env->pickers->picks.size(), 1);
        QCOMPARE(composer->pictureCount(), 2);
        // A cancelled chooser adds nothing.
        h.env->pickers->pictures = {};
        composer->chooseMorePhotos();
        QCOMPARE(composer->pictureCount(), 2);
    }

    // The opening category is chosen when it is one of the chips; otherwise none is,
    // and the post waits for a chip.
    void openingCategory_data()
    {
        QTest::addColumn<uint>("parentid");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("sent");  // `parent` of the post sent at once (empty: none sent)
        QTest::newRow("1") << 1u << 0 << "1";
        QTest::newRow("3: row 2") << 3u << 2 << "3";
        QTest::newRow("4: the last") << 4u << 3 << "4";
        QTest::newRow("0: none") << 0u << -1 << "";
        QTest::newRow("5: past the chips") << 5u << -1 << "";
        QTest::newRow("far past") << 4000000000u << -1 << "";
    }
    void openingCategory()
    {
        QFETCH(uint, parentid);
        QFETCH(int, row);
        QFETCH(QString, sent);
        ScreenHarness h;
        auto *composer = open(h, parentid);
        QVERIFY(composer);
        QCOMPARE(composer->selectedRow(), row);
        QCOMPARE(composer->sendToParent(), sent);
        add(h, composer, photos(1));
        QCOMPARE(composer->rightBarItem()->isEnabled(), row >= 0);
        composer->rightFabuItemClicked();
        if (sent.isEmpty()) {
            QCOMPARE(h.sent("pic_post"), 0);
            QVERIFY(!status()->isShown());
            // A chip tapped: now it goes, to that category.
            composer->didSelectCategoryAtRow(1);
            QVERIFY(composer->rightBarItem()->isEnabled());
            composer->rightFabuItemClicked();
            sent = QStringLiteral("2");
        }
        QTRY_COMPARE(h.server.requestsFor("pic_post").size(), 1);
        QCOMPARE(JsonValue::textForm(h.server.requestsFor("pic_post").first().json.value("parent")), sent);
    }

    void chips()
    {
        ScreenHarness h;
        auto *composer = open(h, 3);
        QVERIFY(composer);
        composer->didSelectCategoryAtRow(0);
        QCOMPARE(composer->selectedRow(), 0);
        QCOMPARE(composer->sendToParent(), QStringLiteral("1"));
        composer->didSelectCategoryAtRow(7);  // no such chip
        QCOMPARE(composer->selectedRow(), 0);
        h.render(QStringLiteral("composer-chips"));
        // The first chip's frame starts at the screen's margin, where the text does.
        QQuickItem *chip = h.findItem("categoryLabel");
        QQuickItem *text = h.findItem("textView");
        QVERIFY(chip && text);
        QCOMPARE(chip->mapToScene({0, 0}).x(), text->mapToScene({0, 0}).x());
        QCOMPARE(text->mapToScene({0, 0}).x(), 10.0);
    }

    // The text view taking focus (a tap, then typing) leaves the page where
    // it was: the pictures' row, the add tile's edge at its top, stays whole
    // under the navigation bar, also on a page taller than the window.
    void textFocusLeavesThePageStill_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<double>("textHeight");  // the text's height written before (0: nothing written)
        QTest::newRow("as it opens") << 0 << 0.0;
        QTest::newRow("two rows of pictures") << 5 << 0.0;
        QTest::newRow("a long text: the page taller than the window") << 1 << 900.0;
    }
    void textFocusLeavesThePageStill()
    {
        QFETCH(int, pictures);
        QFETCH(double, textHeight);
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        add(h, composer, photos(pictures));
        if (textHeight > 0) {  // written before, editing ended
            composer->textViewDidBeginEditing();
            composer->textViewDidChange(QStringLiteral("春天来了。"), textHeight);
            composer->textViewDidEndEditing();
        }
        h.render();
        QQuickItem *bar = h.findItem("navigationBar", composer->navigationController()->viewIfLoaded());
        QQuickItem *page = h.findItem("MyScrollView");
        QQuickItem *row = h.findItem("imageCollectionView");
        QQuickItem *text = h.findItem("textView");
        QVERIFY(bar && page && row && text);
        page->setProperty("contentY", 0.0);  // (the pupil back at the top of the page)
        // (the page holds 10 points more than the window shows, unless its content is taller)
        QCOMPARE(page->property("contentHeight").toDouble() > page->height() + 10, textHeight > 0);
        const double barBottom = bar->mapToScene({0, bar->height()}).y();
        QCOMPARE(row->mapToScene({0, 0}).y(), barBottom);

        QVERIFY(h.click("textView"));
        QTRY_VERIFY(text->hasActiveFocus());
        QVERIFY(!composer->showsPlaceholder());
        h.render();
        QCOMPARE(page->property("contentY").toDouble(), 0.0);
        QCOMPARE(row->mapToScene({0, 0}).y(), barBottom);

        for (char key : {'a', 'b', 'c'})
            QTest::keyClick(h.quickWindow(), key);
        h.render();
        QVERIFY(text->hasActiveFocus());
        QVERIFY(composer->text().contains(QStringLiteral("abc")));
        QCOMPARE(page->property("contentY").toDouble(), 0.0);
        QCOMPARE(row->mapToScene({0, 0}).y(), barBottom);
    }

    void noPicture()
    {
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        composer->rightFabuItemClicked();
        QTRY_VERIFY(h.alertMessages().contains(QStringLiteral("至少一张图片")));
        QCOMPARE(h.sent("pic_post"), 0);
        QCOMPARE(h.navigation()->topViewController(), composer);
    }

    void textSent_data()
    {
        QTest::addColumn<QString>("typed");  // null: never edited
        QTest::addColumn<QString>("sent");
        QTest::newRow("placeholder: empty") << QString() << "";
        QTest::newRow("typed") << "春游真开心" << "春游真开心";
        QTest::newRow("typed, then emptied") << "" << "";
    }
    void textSent()
    {
        QFETCH(QString, typed);
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        if (!typed.isNull()) {
            composer->textViewDidBeginEditing();
            QCOMPARE(composer->text(), QString());
            composer->textViewDidChange(typed, 40);
            composer->textViewDidEndEditing();
        }
        add(h, composer, photos(2));
        const QJsonArray uploads = composer->imageDicArray();
        QCOMPARE(uploads.size(), 2);
        composer->rightFabuItemClicked();
        QTRY_COMPARE(h.server.requestsFor("pic_post").size(), 1);
        const QJsonObject body = h.server.requestsFor("pic_post").first().json;
        QTEST(body.value("text").toString(), "sent");
        QCOMPARE(body.value("image").toArray(), uploads);
    }

    // The three outcomes in the status bar; the composer closes on success only,
    // and keeps its text, pictures and category otherwise.
    void outcomes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("closes");
        QTest::newRow("posted") << "ok" << "发布成功！" << int(StatusBarMessageView::Success) << true;
        QTest::newRow("failed request") << "transport" << "发帖失败！！" << int(StatusBarMessageView::Error) << false;
        QTest::newRow("http 500") << "500" << "发帖失败！！" << int(StatusBarMessageView::Error) << false;
        QTest::newRow("refused") << "refused" << "今天发的帖子太多了" << int(StatusBarMessageView::Error) << false;
    }
    void outcomes()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        QFETCH(int, kind);
        QFETCH(bool, closes);
        ScreenHarness h;
        auto *composer = open(h, 3);
        QVERIFY(composer);
        QPointer<LKPicPostViewController> guard(composer);
        if (reply == "transport") {
            FixtureServer::Reply r = FixtureServer::json({{"state", 1}});
            r.cutAfterBytes = 3;
            h.server.onAction("pic_post", r);
        } else if (reply == "500") {
            h.server.onAction("pic_post", FixtureServer::json({{"state", 1}}, 500));
        } else if (reply == "refused") {
            h.server.onAction("pic_post", FixtureServer::json({{"state", 0}, {"result", "今天发的帖子太多了"}}));
        }
        composer->textViewDidBeginEditing();
        composer->textViewDidChange(QStringLiteral("我的作品"), 40);
        composer->textViewDidEndEditing();
        composer->didSelectCategoryAtRow(1);
        add(h, composer, photos(3));
        const QJsonArray uploads = composer->imageDicArray();

        composer->rightFabuItemClicked();
        QCOMPARE(status()->text(), QStringLiteral("正在发送..."));
        QCOMPARE(status()->kind(), StatusBarMessageView::Progress);
        QVERIFY(!composer->rightBarItem()->isEnabled());
        // A second tap while the post is under way sends nothing.
        composer->rightFabuItemClicked();
        composer->rightBarItem()->trigger();

        QTRY_COMPARE(status()->text(), message);
        QCOMPARE(int(status()->kind()), kind);
        QCOMPARE(h.server.requestsFor("pic_post").size(), 1);
        if (closes) {
            QTRY_VERIFY(guard.isNull() || h.navigation()->topViewController() != composer);
            return;
        }
        // Still open, with everything the pupil gave, and it can be sent again.
        QCOMPARE(h.navigation()->topViewController(), composer);
        QCOMPARE(composer->text(), QStringLiteral("我的作品"));
        QCOMPARE(composer->pictureCount(), 3);
        QCOMPARE(composer->imageDicArray(), uploads);
        QCOMPARE(composer->sendToParent(), QStringLiteral("2"));
        QVERIFY(composer->rightBarItem()->isEnabled());
        h.server.onAction("pic_post", FixtureServer::json({{"state", 1}, {"result", "发布成功"}}));
        composer->rightFabuItemClicked();
        QTRY_COMPARE(status()->text(), QStringLiteral("发布成功！"));
        QCOMPARE(h.server.requestsFor("pic_post").size(), 2);
        QCOMPARE(h.server.requestsFor("pic_post").last().json.value("image").toArray(), uploads);
        QTRY_VERIFY(guard.isNull() || h.navigation()->topViewController() != composer);
    }

    // A composer left while its post is under way: the outcome still shows.
    void leftWhileSending()
    {
        ScreenHarness h;
        auto *composer = open(h);
        QVERIFY(composer);
        add(h, composer, photos(1));
        composer->rightFabuItemClicked();
        h.pop();
        QTRY_COMPARE(status()->text(), QStringLiteral("发布成功！"));
    }
};

QTEST_MAIN(TestPostComposer)
#include "tst_postcomposer.moc"
