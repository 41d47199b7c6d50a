/*
 * Before each test, writes a two-page fixture book into a fresh folder, parses it for a 320 x 568
 * screen and builds page 1's LKElementItem tree under a 320 x 504 root; cleanup tears all of it
 * down. The tests read that tree back: which elements appear, their geometry, rotation, opacity
 * and layers, font sizes and styles, and taps resolved to hot spot scripts and posted. They also
 * check pictures delivered through LKPictureCache. Text fitting is compared with a local reference
 * that shrinks the font step by step, both for the chosen size and pixel for pixel in the drawing.
 */
#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "LKModelView.h"
#include "LKSqlParserPages.h"
#include "NotificationCenter.h"
#include "PictureLoader.h"
#include "TestEnvironment.h"

#include <QAbstractAnimation>
#include <QPainter>
#include <QQuickWindow>
#include <QTextLayout>
#include <QThreadPool>
#include <QtTest>

namespace {
const QString kUrl = QStringLiteral("http://127.0.0.1/books/view.zip");
const QString kPartid = QStringLiteral("55");
// A 320 x 568 point screen, vhvalue 0.7: 0.32 points a horizontal unit, 0.3528 a vertical one.
constexpr double H = 0.32, V = 0.3528;

using Element = BookPackageBuilder::Element;
// Every element is on page 1; parent 0 puts it at the top level.
Element element(int id, int vtype, int top, int left, int width, int height, int parent = 0)
{
    Element e;
    e.id = id;
    e.vpageid = 1;
    e.vparent = parent;
    e.vtype = vtype;
    e.vtop = top;
    e.vleft = left;
    e.vwidth = width;
    e.vheight = height;
    return e;
}

// Page 1:
//   1 shape, hot spot, turned 90 degrees, blinking, dashed; children 2 (text,
//     no script) and 3 (hidden shape with a script of its own)
//   4 picture (media 7), hot spot jumping to page 2
//   7 nearly transparent shape with a script, over 4
//   8 shape whose script is too short to be a hot spot
//   5 type 0 with a child 6: neither appears
//   9 text without a font attribute, 10 text with a negative size
BookPackageBuilder fixtureBook(const QString &salt)
{
    BookPackageBuilder b(kPartid, salt, QString());
    b.bookRows = {{0.0, 1, QStringLiteral("book")}};
    b.pages = {{1, QVariant(), QStringLiteral("one")}, {2, QVariant(), QStringLiteral("two")}};
    // At H and V this shape sits at (32, 352.8) and is 160 x 70.56 points, the numbers that tree
    // and tapsFollowRotation rely on.
    Element shape = element(1, 1, 1000, 100, 500, 200);
    shape.vrogate = 90;
    shape.vradius = 6;
    // Stroke style 2 gives the 8/8 dash pattern tree expects; style 3 on element 8 gives no
    // dashes.
    shape.vstype = 2;
    shape.vswidth = 3;
    shape.vetype = 1;
    shape.vopacity = 0.5;
    // Colours are read as ARGB hex with or without '#'. tree expects red at alpha 0x80 from this
    // fill and opaque green from the stroke.
    shape.vfcolor = QStringLiteral("80FF0000");
    shape.vscolor = QStringLiteral("#FF00FF00");
    shape.vcmd = QStringLiteral("显示开(3)");
    Element text = element(2, 3, 0, 0, 250, 100, 1);
    text.vftext = QStringLiteral("春眠不觉晓");
    // For a text element vswidth is the font size, not a stroke: 33 becomes 10.24 pixels. vetype 1
    // makes it bold and vstype 1 centres it, as texts checks.
    text.vswidth = 33;
    text.vetype = 1;
    text.vstype = 1;
    text.vfcolor = QStringLiteral("FF112233");
    Element hiddenChild = element(3, 1, 100, 250, 250, 100, 1);
    hiddenChild.vvisible = 0;
    hiddenChild.vcmd = QStringLiteral("显示关(1)");
    Element picture = element(4, 2, 0, 0, 200, 200);
    picture.vpic = 7;
    picture.vcmd = QStringLiteral("跳转(2)");
    Element faint = element(7, 1, 0, 0, 100, 100);
    // At 0.005 taps pass through this element to the picture; taps raises it to 0.01, where it
    // catches them.
    faint.vopacity = 0.005;
    faint.vcmd = QStringLiteral("显示开(9)");
    Element shortScript = element(8, 1, 0, 600, 100, 100);
    shortScript.vcmd = QStringLiteral("跳转");
    shortScript.vstype = 3;
    Element none = element(5, 0, 0, 0, 100, 100);
    Element noneChild = element(6, 1, 0, 0, 50, 50, 5);
    Element plainText = element(9, 3, 2000, 0, 500, 100);
    plainText.vftext = QStringLiteral("默认");
    // vetype 7 gives no font attribute, so the default label font at 17 pixels is used. Alignment
    // 5 falls back to left.
    plainText.vetype = 7;
    plainText.vstype = 5;
    Element negative = element(10, 3, 2200, 0, 500, 100);
    negative.vftext = QStringLiteral("负");
    negative.vswidth = -3;
    b.elements = {shape, text, hiddenChild, picture, faint, shortScript, none, noneChild, plainText, negative};
    // Media "7" is the file picture.vpic refers to: 20 x 10 pixels of blue, the colour
    // picturesThroughTheCache looks for on screen.
    b.addMedia(QStringLiteral("7"), BookPackageBuilder::picture(20, 10, QColor(0, 0, 255)));
    return b;
}

// Text fitting as it was first written, kept as the reference: the font shrinks by a
// tenth at a time down to a tenth of a point, the whole text laid out at every step.
QFont referenceFont(QFont font, double points)
{
    // Turns a pixel size into points for the primary screen's vertical dpi: 10.24 pixels at 96 dpi
    // is 7.68 points. Sizes at or below zero are clamped to 0.01 so QFont still gets a positive
    // size.
    font.setPointSizeF(qMax(0.01, points) * 72.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    return font;
}
// Lays the text out in lines as wide as the frame, wrapping anywhere so long words and unbroken
// CJK still wrap. Returns the total height: line heights plus spacing between lines, with none
// before the first. Given a painter, it also draws the layout shifted down by top.
double referenceLayout(const QString &text, const QFont &font, double width, double spacing, Qt::Alignment alignment,
                       QPainter *painter = nullptr, double top = 0)
{
    if (text.isEmpty())
        return 0;
    QString t = text;
    // QTextLayout breaks lines at QChar::LineSeparator, not at '\n', so newlines are turned into
    // it first.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    bool first = true;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A negative frame width is treated as 0.
        line.setLineWidth(qMax(0.0, width));
        if (!first)
            y += spacing;
        first = false;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (painter)
        layout.draw(painter, QPointF(0, top));
    return y;
}
// Starts from the layer's pixel size and multiplies by 0.9 while the laid-out text is taller than
// the frame, stopping once the size is 0.1 or less. A 10.24 start that overflows twice ends at
// 10.24 × 0.9 × 0.9 = 8.2944. A size of zero or less returns 0 at once.
double referenceFit(const LKElementLayer &l)
{
    if (l.fontPixelSize <= 0)
        return 0;
    double size = l.fontPixelSize;
    while (size > 0.1 && referenceLayout(l.text, referenceFont(l.font, size), l.width(), l.lineSpacing, l.alignment) > l.height())
        size *= 0.9;
    return size;
}
QImage referencePaint(const LKElementLayer &l)
{
    // Same size and format as painted(), so the two images can be compared pixel for pixel.
    QImage image(qCeil(l.width()), qCeil(l.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double size = referenceFit(l);
    if (size > 0 && !l.text.isEmpty()) {
        const QFont f = referenceFont(l.font, size);
        painter.setPen(l.fillColor);
        const double used = referenceLayout(l.text, f, l.width(), l.lineSpacing, l.alignment);
        // Draws the fitted layout again at top = (height − used) / 2 to centre it vertically. When
        // even the smallest size overflows, top is negative and the text starts above the image.
        referenceLayout(l.text, f, l.width(), l.lineSpacing, l.alignment, &painter, (l.height() - used) / 2);
    }
    return image;
}
QImage painted(LKElementLayer &l)
{
    QImage image(qCeil(l.width()), qCeil(l.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    l.paint(&painter);
    return image;
}
QString repeated(const QString &text, int length)
{
    QString out;
    // Repeats the text until it is at least length long, then cuts it to exactly length
    // characters.
    while (out.size() < length)
        out += text;
    out.truncate(length);
    return out;
}
}

class TestLKModelView : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Rebuilt by init for each test; it reads the fixture book from env's folder.
    std::unique_ptr<LKSqlParserPages> parser;
    std::unique_ptr<QQuickItem> root;

    // Returns the first descendant element with the tag, or nullptr. tree uses this to show that
    // elements 5 and 6 were never built.
    LKElementItem *item(int tag) const
    {
        for (auto *e : root->findChildren<LKElementItem *>())
            if (e->tag() == tag)
                return e;
        return nullptr;
    }
    QPointF centreOf(int tag) const
    {
        LKElementItem *e = item(tag);
        // mapToItem applies the element's and its ancestors' transforms, rotation included, so the
        // centre of element 1 lands where it is drawn. There is no null check, so the tag must
        // exist.
        return e->mapToItem(root.get(), QPointF(e->width() / 2, e->height() / 2));
    }

private slots:
    void init()
    {
        // Each test gets a new folder, book, parser and tree, so changes such as taps showing
        // element 3 or pictureCache renaming a file do not carry over.
        env = std::make_unique<TestEnvironment>();
        const QString books = env->dir.filePath("books");
        const QString salt = TestEnvironment::testSettings().value("fileNameSalt").toString();
        QVERIFY(fixtureBook(salt).writeFolder(BookStorage::bookFolder(books, kUrl)));
        parser = std::make_unique<LKSqlParserPages>(books);
        // The screen size fixes the scale: 1000 horizontal units span 320 points, which is H.
        parser->setScreenSize(QSizeF(320, 568));
        parser->setPart(kUrl, kPartid);
        // Confirms the book was read: both fixture pages are listed.
        QCOMPARE(parser->totalPage().size(), 2);
        root = std::make_unique<QQuickItem>();
        root->setSize(QSizeF(320, 504));
        // Only top-level views are passed in; children end up under their parents, as tree checks.
        for (const LKViewPtr &v : parser->sqlParserViewsInPage(1, 0))
            LKModelView::descriptionLKView(*v, *parser, root.get());
    }
    void cleanup()
    {
        // Torn down in the reverse order of creation: items first, the folder last.
        root.reset();
        parser.reset();
        env.reset();
    }

    void tree()
    {
        QList<int> top;
        for (QQuickItem *c : root->childItems())
            top << qobject_cast<LKElementItem *>(c)->tag();
        QCOMPARE(top, (QList<int>{1, 4, 7, 8, 9, 10}));  // type 0 and its child are left out
        QVERIFY(!item(5) && !item(6));

        LKElementItem *shape = item(1);
        // (100 × 0.32, 1000 × 0.3528) = (32, 352.8); the size is 500 × 0.32 by 200 × 0.3528, which
        // is 160 x 70.56.
        QCOMPARE(shape->position(), QPointF(100 * H, 1000 * V));
        QCOMPARE(shape->size(), QSizeF(500 * H, 200 * V));
        QCOMPARE(shape->rotation(), 90.0);
        QCOMPARE(shape->opacity(), 0.5);
        QVERIFY(shape->clip());
        QVERIFY(shape->isHotSpot());
        QCOMPARE(shape->layer()->kind(), LKElementLayer::Shape);
        QCOMPARE(shape->layer()->fillColor, QColor(255, 0, 0, 0x80));
        QCOMPARE(shape->layer()->strokeColor, QColor(0, 255, 0));
        QCOMPARE(shape->layer()->strokeWidth, 3.0);
        QCOMPARE(shape->layer()->cornerRadius, 6.0);
        QCOMPARE(shape->layer()->dashPattern, (QVector<double>{8, 8}));
        QVERIFY(item(8)->layer()->dashPattern.isEmpty());  // style 3: solid
        // The shape's layer blinks, not the element with its children.
        QVERIFY(shape->blink());
        QCOMPARE(shape->blink()->state(), QAbstractAnimation::Running);
        QCOMPARE(shape->blink()->loopCount(), -1);
        QVERIFY(!item(8)->blink());

        // Children: in the parent's coordinates, above the parent's layer.
        QCOMPARE(shape->childItems().first(), shape->layer());
        QCOMPARE(item(2)->parentItem(), shape);
        // (250 × 0.32, 100 × 0.3528) = (80, 35.28), measured from element 1's corner rather than
        // the page's.
        QCOMPARE(item(3)->position(), QPointF(250 * H, 100 * V));
        QVERIFY(!item(3)->isVisible());
        QVERIFY(item(2)->isVisible());

        LKElementItem *picture = item(4);
        QCOMPARE(picture->layer()->kind(), LKElementLayer::Picture);
        QCOMPARE(picture->layer()->image.size(), QSize(20, 10));
        QVERIFY(!item(8)->isHotSpot());  // "跳转" alone is too short
    }

    void fontSizes_data()
    {
        QTest::addColumn<int>("vswidth");
        QTest::addColumn<double>("size");
        // The expected size is half the value, truncated toward zero as the row names show, times
        // 320 / 500. So 16 × 0.64 = 10.24, −1 × 0.64 = −0.64, and a size of 1 gives 0.
        QTest::newRow("33 -> 16") << 33 << 10.24;
        QTest::newRow("32 -> 16") << 32 << 10.24;
        QTest::newRow("-3 -> -1") << -3 << -0.64;
        QTest::newRow("1 -> 0") << 1 << 0.0;
    }
    void fontSizes()
    {
        QFETCH(int, vswidth);
        QFETCH(double, size);
        QCOMPARE(LKModelView::fontSize(vswidth, 320), size);
    }

    void texts()
    {
        LKElementLayer *bold = item(2)->layer();
        QCOMPARE(bold->kind(), LKElementLayer::Text);
        QCOMPARE(bold->text, QString("春眠不觉晓"));
        QCOMPARE(bold->fontPixelSize, 10.24);
        QVERIFY(bold->font.bold());
        QCOMPARE(bold->alignment, Qt::AlignHCenter);
        QCOMPARE(bold->fillColor, QColor(0x11, 0x22, 0x33));
        QVERIFY(bold->lineSpacing >= 0);
        // No font attribute: the default label font; an unknown alignment: the default.
        LKElementLayer *plain = item(9)->layer();
        QVERIFY(!plain->hasFont);
        QCOMPARE(plain->fontPixelSize, 17.0);
        QCOMPARE(plain->alignment, Qt::AlignLeft);
        // A negative size draws no text.
        QCOMPARE(item(10)->layer()->fontPixelSize, 0.0);
        QCOMPARE(item(10)->layer()->fittedPixelSize(), 0.0);
    }

    // Every ordinary text element gets the size and the drawing that shrinking step
    // by step gave, however many steps it takes.
    void textFittingAsBefore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("vwidth");
        QTest::addColumn<int>("vheight");
        QTest::addColumn<int>("vswidth");
        QTest::addColumn<int>("vetype");  // 7: the default font
        QTest::addColumn<int>("vstype");
        const QString poem = QStringLiteral("春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。");
        const QString words = QStringLiteral("Spring sleep, unaware of dawn; everywhere birds are singing. ");
        QTest::newRow("fits at once") << QStringLiteral("春眠不觉晓") << 500 << 100 << 33 << 1 << 1;
        QTest::newRow("two steps") << poem.left(12) << 400 << 60 << 40 << 0 << 0;
        QTest::newRow("seven steps") << poem << 300 << 80 << 50 << 0 << 0;
        // vswidth 400 starts at 200 × 0.64 = 128 pixels, far too large for the frame.
        QTest::newRow("thirty steps from a large font") << poem << 200 << 60 << 400 << 2 << 2;
        // vswidth 0 with vetype 7 uses the default font's 17 pixels, as texts shows.
        QTest::newRow("the default font") << poem + poem << 300 << 60 << 0 << 7 << 5;
        QTest::newRow("latin words, centred") << words + words << 500 << 100 << 40 << 3 << 1;
        QTest::newRow("line breaks, underlined") << poem.left(12) + "\n" + poem.mid(12) + "\n\n" << 300 << 100 << 40 << 4 << 2;
        QTest::newRow("spacing from a tall frame") << poem.left(10) << 600 << 900 << 30 << 0 << 0;
        QTest::newRow("emoji and marks") << QStringLiteral("a\u0301e\u0301 😀😀 春 \u202Ertl\u202C 花") << 150 << 40 << 60 << 0 << 0;
        QTest::newRow("tiny frame") << poem.left(5) << 20 << 20 << 40 << 0 << 0;
        QTest::newRow("1000 characters") << repeated(poem, 1000) << 900 << 700 << 33 << 0 << 0;
        QTest::newRow("20000 characters, laid out in pieces") << repeated(poem + words, 20000) << 1000 << 1000 << 33 << 0 << 0;
        QTest::newRow("5000 characters that fit") << repeated(words, 5000) << 1000 << 2800 << 6 << 0 << 0;
        // Empty text lays out to height 0, so the reference keeps the start size of 10.24 and
        // draws nothing; the layer must agree.
        QTest::newRow("empty") << QString() << 500 << 100 << 33 << 0 << 0;
    }
    void textFittingAsBefore()
    {
        QFETCH(QString, text);
        QFETCH(int, vwidth);
        QFETCH(int, vheight);
        QFETCH(int, vswidth);
        QFETCH(int, vetype);
        QFETCH(int, vstype);
        LKView v;
        v.viewId = 98;
        v.vtype = 3;
        v.vwidth = vwidth;
        v.vheight = vheight;
        v.vswidth = vswidth;
        v.vetype = vetype;
        v.vstype = vstype;
        v.vfcolor = QStringLiteral("FF204060");
        v.vftext = text;
        // With nullptr as parent the item belongs to the unique_ptr and is freed at the end of the
        // row.
        std::unique_ptr<LKElementItem> item(LKModelView::descriptionLKView(v, *parser, nullptr));
        LKElementLayer &layer = *item->layer();
        // An exact comparison: fitting must land on the same floating point size the 0.9 steps
        // give, not just a close one.
        QCOMPARE(layer.fittedPixelSize(), referenceFit(layer));
        const QImage expected = referencePaint(layer);
        // Pixel-exact, so line breaks, spacing and vertical centring must match the reference too.
        QCOMPARE(painted(layer), expected);
    }

    void fontStyles_data()
    {
        QTest::addColumn<int>("vetype");
        QTest::addColumn<bool>("hasFont");
        QTest::addColumn<QString>("style");  // b: bold, i: italic, s: strikethrough, u: underline
        QTest::newRow("0 system") << 0 << true << "";
        QTest::newRow("1 bold") << 1 << true << "b";
        QTest::newRow("2 italic") << 2 << true << "i";
        QTest::newRow("3 strikethrough") << 3 << true << "s";
        QTest::newRow("4 underline") << 4 << true << "u";
        QTest::newRow("5 the default") << 5 << false << "";
        // Both 5 and −1 fall back to the default font, which has none of the four styles.
        QTest::newRow("-1 the default") << -1 << false << "";
    }
    void fontStyles()
    {
        QFETCH(int, vetype);
        QFETCH(bool, hasFont);
        QFETCH(QString, style);
        LKView v;
        v.viewId = 99;
        v.vtype = 3;
        v.vwidth = 500;
        v.vheight = 100;
        v.vswidth = 40;
        v.vetype = vetype;
        v.vftext = QStringLiteral("字");
        std::unique_ptr<LKElementItem> item(LKModelView::descriptionLKView(v, *parser, nullptr));
        LKElementLayer *layer = item->layer();
        QCOMPARE(layer->hasFont, hasFont);
        // With a font, 40 halves to 20, times 320 / 500 = 12.8 pixels; without one, the default
        // label's 17.
        QCOMPARE(layer->fontPixelSize, hasFont ? 20 * 320 / 500.0 : 17.0);
        QString got;
        if (layer->font.bold())
            got += 'b';
        if (layer->font.italic())
            got += 'i';
        if (layer->font.strikeOut())
            got += 's';
        if (layer->font.underline())
            got += 'u';
        QCOMPARE(got, style);
    }

    void taps()
    {
        // On a child without a script: the enclosing hot spot's script.
        QCOMPARE(LKModelView::hotSpotScriptAt(root.get(), centreOf(2)), QString("显示开(3)"));
        // A hidden element takes no taps; the tap goes to what lies under it.
        QCOMPARE(LKModelView::hotSpotScriptAt(root.get(), centreOf(3)), QString("显示开(3)"));
        // Once visible, element 3 takes the tap and yields its own script.
        item(3)->setVisible(true);
        QCOMPARE(LKModelView::hotSpotScriptAt(root.get(), centreOf(3)), QString("显示关(1)"));
        // A nearly transparent element lets the tap through to the picture below.
        QCOMPARE(LKModelView::hotSpotScriptAt(root.get(), centreOf(7)), QString("跳转(2)"));
        // At 0.01 element 7 takes taps, which it did not at 0.005.
        item(7)->setOpacity(0.01);
        QCOMPARE(LKModelView::hotSpotScriptAt(root.get(), centreOf(7)), QString("显示开(9)"));
        // Not a hot spot; nothing at all.
        QCOMPARE(LKModelView::hotSpotScriptAt(root.get(), centreOf(8)), QString());
        // The rightmost element, 8, ends at (600 + 100) × 0.32 = 224 points, so x 315 hits
        // nothing.
        QCOMPARE(LKModelView::hotSpotScriptAt(root.get(), QPointF(315, 300)), QString());
    }

    void tapsFollowRotation()
    {
        // Element 1 is 160 x 70.56 points turned a quarter: its unturned left end
        // is outside it, the turned top end is inside.
        LKElementItem *shape = item(1);
        const QPointF c = centreOf(1);
        // 160 / 2 − 5 = 75 points left of the centre. Turned, the shape is only 70.56 wide and
        // reaches 35.28 either side, so this point is outside it.
        const QPointF leftEnd = c - QPointF(shape->width() / 2 - 5, 0);
        // 75 points above the centre is within the turned half-height of 80.
        const QPointF topEnd = c - QPointF(0, shape->width() / 2 - 5);
        QCOMPARE(LKModelView::hitTest(root.get(), leftEnd), nullptr);
        QVERIFY(LKModelView::hitTest(root.get(), topEnd));
    }

    void pictureCache()
    {
        // A picture decoded once is handed out again, also when its file has gone;
        // one larger than the cache's limit is handed out but not kept.
        LKPictureCache cache;
        // This cache's loader has its own folder and a limit of 16, which the 20 x 10 picture
        // exceeds.
        LKPictureCache tiny(std::make_shared<PictureLoader>(env->dir.filePath("pictures"), 16));
        QCOMPARE(cache.picture(*parser, 7).size(), QSize(20, 10));
        QCOMPARE(tiny.picture(*parser, 7).size(), QSize(20, 10));
        const QString path = parser->mediaFilePath("7");
        // Kept in the one memory cache of pictures, the picture loader's.
        QCOMPARE(PictureLoader::shared()->cachedPicture(QUrl::fromLocalFile(path)).size(), QSize(20, 10));
        QVERIFY(QFile::rename(path, path + ".away"));
        QCOMPARE(cache.picture(*parser, 7).size(), QSize(20, 10));
        // tiny kept nothing and the file is gone, so nothing comes back.
        QVERIFY(tiny.picture(*parser, 7).isNull());
        QVERIFY(cache.picture(*parser, 99).isNull());  // no such file
        cache.clear();
        // After clear, with the file still away, the picture is found nowhere.
        QVERIFY(cache.picture(*parser, 7).isNull());
        // Puts the file back under its name.
        QVERIFY(QFile::rename(path + ".away", path));
    }

    void picturesThroughTheCache()
    {
        // Through the reader's cache a picture is decoded off the building path and
        // drawn when it arrives; built again, the page has it at once.
        QQuickWindow window;
        window.resize(320, 504);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LKPictureCache cache;
        QQuickItem page(window.contentItem());
        page.setSize(QSizeF(320, 504));
        for (const LKViewPtr &v : parser->sqlParserViewsInPage(1, 0))
            LKModelView::descriptionLKView(*v, *parser, &page, &cache);
        auto pictureOf = [](QQuickItem *root) {
            for (auto *e : root->findChildren<LKElementItem *>())
                if (e->tag() == 4)
                    return e->layer();
            return static_cast<LKElementLayer *>(nullptr);
        };
        LKElementLayer *first = pictureOf(&page);
        QVERIFY(first->image.isNull());  // nothing is handed over before the event loop runs
        // The decode has started but has not been delivered yet.
        QVERIFY(cache.isLoading());
        // Element 4 covers 64 x 70.56 points from the corner and element 7 only 32 x 35.28, so
        // (50, 50) lies on the picture alone.
        const QPoint inPicture(50, 50);  // inside element 4 only
        QVERIFY(window.grabWindow().pixelColor(inPicture) != QColor(0, 0, 255));
        // QTRY runs the event loop until the decoded picture is set on the layer.
        QTRY_COMPARE(first->image.size(), QSize(20, 10));
        QVERIFY(!cache.isLoading());
        QTRY_COMPARE(window.grabWindow().pixelColor(inPicture), QColor(0, 0, 255));  // drawn again

        QQuickItem again;
        for (const LKViewPtr &v : parser->sqlParserViewsInPage(1, 0))
            LKModelView::descriptionLKView(*v, *parser, &again, &cache);
        // The cache now holds the picture, so the new page gets it while being built.
        QCOMPARE(pictureOf(&again)->image.size(), QSize(20, 10));
    }

    void picturesForItemsOrCachesThatAreGone()
    {
        auto cache = std::make_unique<LKPictureCache>();
        const LKViewList views = parser->sqlParserViewsInPage(1, 0);
        auto build = [&](QQuickItem *page) {
            for (const LKViewPtr &v : views)
                LKModelView::descriptionLKView(*v, *parser, page, cache.get());
        };
        // Two pages wait for the same file; the first is gone before it arrives.
        auto gone = std::make_unique<QQuickItem>();
        QQuickItem kept;
        build(gone.get());
        build(&kept);
        // Destroying the first page while its picture is pending must not disturb delivery to
        // kept.
        gone.reset();
        QTRY_VERIFY(!cache->isLoading());
        const auto layers = kept.findChildren<LKElementLayer *>();
        // kept is not in a window, so the check is on its layers alone: one of them, the
        // picture's, has the image.
        QVERIFY(std::any_of(layers.begin(), layers.end(), [](auto *l) { return l->image.size() == QSize(20, 10); }));
        // The cache is gone while a decode is under way: nothing is handed over.
        cache->clear();
        cache = std::make_unique<LKPictureCache>();
        QQuickItem late;
        build(&late);
        // Flushing posted events starts the decodes on the thread pool.
        QCoreApplication::sendPostedEvents();  // the decodes start
        cache.reset();
        // Waiting for the pool and flushing again delivers whatever the finished decodes posted.
        // With the cache gone, no layer of late may receive the image.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        for (auto *l : late.findChildren<LKElementLayer *>())
            QVERIFY(l->image.isNull());
    }

    void tapsPostTheirScript()
    {
        QObject observer;
        QStringList got;
        for (const QString &name : {QStringLiteral("pageController"), QStringLiteral("pageContent")})
            NotificationCenter::defaultCenter().addObserver(&observer, name, [&got, name](const QVariant &o) {
                // Records the notification name together with the object it carried.
                got << name + ":" + o.toString();
            });
        // Element 4's script goes to pageController. Element 1's script, reached through child 2,
        // goes to pageContent. Their order in got shows each tap posts at once.
        LKModelView::tapedAview(LKModelView::hotSpotScriptAt(root.get(), centreOf(4)));
        LKModelView::tapedAview(LKModelView::hotSpotScriptAt(root.get(), centreOf(2)));
        QCOMPARE(got, (QStringList{"pageController:跳转(2)", "pageContent:显示开(3)"}));
    }
};

// QTEST_MAIN creates the GUI application that QQuickWindow and the primary screen need.
QTEST_MAIN(TestLKModelView)
#include "tst_lkmodelview.moc"
