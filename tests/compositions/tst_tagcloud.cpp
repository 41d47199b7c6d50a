// The tag cloud of the composition search (BtnView): where each tag goes and
// how high the cloud is, from the tags' widths (rows, whole-point running
// sums, the first row's edge, later rows passing the edge by up to 10, a tag
// wider than the screen), the widths measured from the keywords' names, the
// buttons it makes; and the keyword cell that holds it, whose tags reach the
// delegate once a tap however often the cell was laid out.
#include "BtnView.h"
#include "JsonValue.h"
#include "LKColor.h"
#include "LKKeywordCollectionViewCell.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Ids are "1" to "n" in name order, and every count is "3"; only the names differ between
// keywords.
LKList<article_keyword> keywordsNamed(const QStringList &names)
{
    LKList<article_keyword> keywords;
    for (int i = 0; i < names.size(); ++i) {
        auto k = std::make_shared<article_keyword>();
        k->keywordid = QString::number(i + 1);
        k->name = names.at(i);
        k->count = QStringLiteral("3");
        keywords << k;
    }
    return keywords;
}

// Every tag is 30 points high, so a frame varies only in x, y and width.
QRectF tag(double x, double y, double w)
{
    return QRectF(x, y, w, 30);
}

// Records each keyword the cell hands over, in order, so the tests can compare the exact sequence
// of calls.
class RecordingDelegate : public QObject, public LKKeywordCollectionViewCellDelegate
{
public:
    void touchedKeyword(const QString &keyword) override { touched << keyword; }
    QStringList touched;
};
}

class TestTagCloud : public QObject
{
    Q_OBJECT

private slots:
    // The screen is 375 wide. Tags start at x 10 with 10-point gaps, and rows sit at y 10, 50, 90
    // and so on. The height is the last row's y plus 40, and never below 50. For example, 230 +
    // 145 = 375 still fits, but 230 + 146 = 376 starts a new row. Later rows may pass the edge by
    // up to 10, so 220 + 165 = 385 stays while 386 moves down.
    void layout_data()
    {
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<QList<QRectF>>("frames");
        QTest::addColumn<double>("height");

        QTest::newRow("no tags") << QList<double>{} << QList<QRectF>{} << 50.0;
        QTest::newRow("one row") << QList<double>{100, 100, 100}
                                 << QList<QRectF>{tag(10, 10, 100), tag(120, 10, 100), tag(230, 10, 100)} << 50.0;
        QTest::newRow("first row: right edge on the screen's edge stays")
            << QList<double>{100, 100, 145} << QList<QRectF>{tag(10, 10, 100), tag(120, 10, 100), tag(230, 10, 145)}
            << 50.0;
        QTest::newRow("first row: one point past the edge starts a row")
            << QList<double>{100, 100, 146} << QList<QRectF>{tag(10, 10, 100), tag(120, 10, 100), tag(10, 50, 146)}
            << 90.0;
        QTest::newRow("later row: right edge 10 past the screen's edge stays")
            << QList<double>{300, 200, 165} << QList<QRectF>{tag(10, 10, 300), tag(10, 50, 200), tag(220, 50, 165)}
            << 90.0;
        QTest::newRow("later row: 11 past the edge starts a row")
            << QList<double>{300, 200, 166} << QList<QRectF>{tag(10, 10, 300), tag(10, 50, 200), tag(10, 90, 166)}
            << 130.0;
        // 10 + 370 = 380 is past 375, so the first row stays empty and the tag opens row two at y
        // 50, giving height 90.
        QTest::newRow("a first tag wider than the screen leaves the first row empty")
            << QList<double>{370} << QList<QRectF>{tag(10, 50, 370)} << 90.0;
        // After the 370 tag, the next x is 390, and 390 + 50 = 440 is past 385, so each wide tag
        // starts a row. The 400 tag lands at y 130, giving height 170.
        QTest::newRow("wide tags each on a row of their own")
            << QList<double>{370, 50, 400} << QList<QRectF>{tag(10, 50, 370), tag(10, 90, 50), tag(10, 130, 400)}
            << 170.0;
        // The running x drops its fraction at each step: 10 + 100.6 + 10 = 120.6 becomes 120, then
        // 230.6 becomes 230.
        QTest::newRow("fractions dropped at every step")
            << QList<double>{100.6, 100.6, 100.6}
            << QList<QRectF>{tag(10, 10, 100.6), tag(120, 10, 100.6), tag(230, 10, 100.6)} << 50.0;
        // 10 + 177.7 + 10 = 197.7 is cut to 197, and 197 + 177.7 = 374.7 fits. Unrounded, 197.7 +
        // 177.7 = 375.4 would not fit.
        QTest::newRow("fractions dropped: a tag that fits only so stays")
            << QList<double>{177.7, 177.7} << QList<QRectF>{tag(10, 10, 177.7), tag(197, 10, 177.7)} << 50.0;
        // Three 100-wide tags fill a row, because a fourth would reach 340 + 100 = 440. Ten tags
        // therefore make four rows, with the last row's y at 130 and height 170.
        QTest::newRow("three a row, four rows")
            << QList<double>(10, 100)
            << QList<QRectF>{tag(10, 10, 100), tag(120, 10, 100), tag(230, 10, 100), tag(10, 50, 100),
                             tag(120, 50, 100), tag(230, 50, 100), tag(10, 90, 100), tag(120, 90, 100),
                             tag(230, 90, 100), tag(10, 130, 100)}
            << 170.0;
        // A negative width and NaN both become 0, so the second tag sits at 10 + 0 + 10 = 20.
        QTest::newRow("widths that are no widths count as 0")
            << QList<double>{-5, qQNaN()} << QList<QRectF>{tag(10, 10, 0), tag(20, 10, 0)} << 50.0;
    }
    void layout()
    {
        QFETCH(QList<double>, widths);
        QFETCH(QList<QRectF>, frames);
        QFETCH(double, height);
        const BtnView::Layout layout = BtnView::layoutWithWidths(widths, 375);
        QCOMPARE(layout.frames, frames);
        QCOMPARE(layout.height, height);
        // layout.rows counts the rows after the first: 0 for height 50, 1 for 90, and 3 for 170.
        QCOMPARE(layout.rows, int(height - 50) / 40);
    }

    // The widths come from the names in the 17-point interface font, plus 20;
    // the height and the buttons follow the same layout.
    void cloudOfNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("the sample's hot keywords")
            << QStringList{"春天", "我的妈妈", "一件难忘的事", "秋游", "我的理想"};
        QTest::newRow("enough for several rows")
            << QStringList{"春天", "我的妈妈", "一件难忘的事", "秋游", "我的理想", "写景", "难忘的一天", "我的好朋友",
                           "Spring", "家乡的变化", "一次有趣的实验", "小动物"};
        QTest::newRow("a first name wider than the screen")
            << QStringList{QString(40, QChar(0x4F5C)), "秋游"};
        QTest::newRow("a name wider than the measuring box") << QStringList{QString(200, QChar(0x6587))};
        QTest::newRow("an empty name") << QStringList{"", "秋游"};
    }
    void cloudOfNames()
    {
        QFETCH(QStringList, names);
        // The expected width is the name's advance in the application font at 17 pixels, capped at
        // 999, plus 20. A 200-character name therefore measures 1019.
        QFont font = QGuiApplication::font();
        font.setPixelSize(17);
        const QFontMetricsF metrics(font);
        QList<double> widths;
        for (const QString &name : names) {
            const double w = BtnView::tagWidth(name);
            QCOMPARE(w, std::min(metrics.horizontalAdvance(name), 999.0) + 20);
            widths << w;
        }
        const BtnView::Layout layout = BtnView::layoutWithWidths(widths, 375);
        const LKList<article_keyword> keywords = keywordsNamed(names);
        // heightWithKeywords is the same layout's height, cut to an int.
        QCOMPARE(BtnView::heightWithKeywords(keywords), int(layout.height));

        // The returned cloud is owned by the test through unique_ptr and freed at the end of the
        // function.
        std::unique_ptr<BtnView> cloud(BtnView::creatBtnViewWithKeywords(keywords));
        QCOMPARE(cloud->width(), 375.0);
        QCOMPARE(cloud->height(), layout.height);
        QCOMPARE(cloud->buttons().size(), names.size());
        // Each button's background must be one of these five colours; which one it gets is not
        // fixed.
        const QList<QColor> five{LKColor::colorWithHex(0xFFBDDEDE), LKColor::colorWithHex(0xFFE6A5BD),
                                 LKColor::colorWithHex(0xFFFFA5BD), LKColor::colorWithHex(0xFFD6E6B5),
                                 LKColor::colorWithHex(0xFFF7ADAD)};
        for (int i = 0; i < names.size(); ++i) {
            const BtnViewButton *b = cloud->buttons().at(i);
            // Button tags are 300 plus the index, which is where the search screen's tag300 and
            // tag301 come from.
            QCOMPARE(b->tag(), 300 + i);
            QCOMPARE(b->title(), names.at(i));
            QCOMPARE(b->frame(), layout.frames.at(i));
            QVERIFY(five.contains(b->backgroundColor()));
            QCOMPARE(b->titleColor(), QColor(Qt::black));
            QCOMPARE(b->fontPixelSize(), 13);
            QCOMPARE(b->cornerRadius(), 15.0);
        }
    }

    void theFirstTagWiderThanTheScreen()
    {
        const LKList<article_keyword> keywords = keywordsNamed({QString(40, QChar(0x4F5C)), "秋游"});
        // The check confirms that the name really is too wide for the first row, so the rest of
        // the test covers that case.
        QVERIFY(BtnView::tagWidth(JsonValue::textForm(keywords.first()->name)) + 10 > 375);
        std::unique_ptr<BtnView> cloud(BtnView::creatBtnViewWithKeywords(keywords));
        QCOMPARE(cloud->buttons().at(0)->frame().y(), 50.0);  // the first row stays empty
        QCOMPARE(cloud->buttons().at(1)->frame().y(), 90.0);  // the wide tag's row is full
        // Three rows' worth of height for two tags: the empty first row, the wide tag's row at 50,
        // and 秋游's row at 90.
        QCOMPARE(BtnView::heightWithKeywords(keywords), 130);
    }

    // One tap, one call: the cell is laid out again and again (every reload,
    // every size change) but each tag reaches the delegate once.
    void theKeywordCellHandsEachTapOverOnce()
    {
        LKKeywordCollectionViewCell cell;
        RecordingDelegate delegate;
        cell.setDelegate(&delegate);
        // The spy counts how many clouds the cell makes, through btnViewChanged.
        QSignalSpy made(&cell, &LKKeywordCollectionViewCell::btnViewChanged);

        // A layout with no keywords makes no cloud. Only the layouts after setKeywords make one,
        // and five layouts make exactly one.
        cell.layoutSubviews();  // no keywords yet: nothing made
        QVERIFY(!cell.btnView());
        cell.setKeywords(keywordsNamed({"春天", "我的妈妈", "秋游"}));
        for (int i = 0; i < 5; ++i)
            cell.layoutSubviews();
        QVERIFY(cell.btnView());
        QCOMPARE(made.size(), 1);

        // A tap hands over the tapped button's name, once per tap.
        cell.btnView()->buttons().at(1)->sendTouchUpInside();
        QCOMPARE(delegate.touched, QStringList{"我的妈妈"});
        cell.btnView()->buttons().at(2)->sendTouchUpInside();
        QCOMPARE(delegate.touched, (QStringList{"我的妈妈", "秋游"}));

        // Made once and kept: new keywords do not make another cloud.
        BtnView *first = cell.btnView();
        // New keywords after the first cloud neither replace it nor emit btnViewChanged.
        cell.setKeywords(keywordsNamed({"写景"}));
        cell.layoutSubviews();
        QCOMPARE(cell.btnView(), first);
        QCOMPARE(made.size(), 1);
    }

    void aGoneDelegateHearsNothing()
    {
        LKKeywordCollectionViewCell cell;
        auto delegate = std::make_unique<RecordingDelegate>();
        cell.setDelegate(delegate.get());
        cell.setKeywords(keywordsNamed({"春天"}));
        cell.layoutSubviews();
        // The delegate is destroyed after being set; the later tap must neither call it nor crash.
        delegate.reset();
        cell.btnView()->buttons().first()->sendTouchUpInside();  // no call, no crash
        // A cell that never had a delegate must also take a tap silently.
        LKKeywordCollectionViewCell noDelegate;
        noDelegate.setKeywords(keywordsNamed({"春天"}));
        noDelegate.layoutSubviews();
        noDelegate.btnView()->buttons().first()->sendTouchUpInside();
    }
};

QTEST_MAIN(TestTagCloud)
#include "tst_tagcloud.moc"
