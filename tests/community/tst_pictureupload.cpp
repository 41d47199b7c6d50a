// The four picture upload recipes: the sizes they send and draw, the JPEG
// qualities, the Base64 lines, and a picture whose EXIF orientation turns it,
// read as the pickers read it.
#include "PictureFiles.h"

#include "PictureLoader.h"
#include "PictureUpload.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A grey picture with a coloured band along each edge (a tenth of the side):
// red left, blue right, green top, yellow bottom. A stretch keeps all four
// at the edges; a crop loses two, a fit adds bars.
QImage framed(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter p(&image);
    const int w = size.width(), h = size.height();
    const int bw = qMax(1, w / 10), bh = qMax(1, h / 10);
    p.fillRect(bw, 0, w - 2 * bw, bh, Qt::green);
    p.fillRect(bw, h - bh, w - 2 * bw, bh, Qt::yellow);
    p.fillRect(0, 0, bw, h, Qt::red);
    p.fillRect(w - bw, 0, bw, h, Qt::blue);
    return image;
}

enum class Edge { Left, Right, Top, Bottom };

// The colour halfway along an edge, 5 % in from it.
QColor edgeColour(const QImage &image, Edge edge)
{
    const int w = image.width(), h = image.height();
    switch (edge) {
    case Edge::Left: return image.pixelColor(w / 20, h / 2);
    case Edge::Right: return image.pixelColor(w - 1 - w / 20, h / 2);
    case Edge::Top: return image.pixelColor(w / 2, h / 20);
    case Edge::Bottom: return image.pixelColor(w / 2, h - 1 - h / 20);
    }
    return {};
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// The four bands where framed() put them.
bool framedEdges(const QImage &image, QString *why)
{
    const std::pair<Edge, QColor> edges[] = {
        {Edge::Left, Qt::red}, {Edge::Right, Qt::blue}, {Edge::Top, Qt::green}, {Edge::Bottom, Qt::yellow}};
    for (const auto &[edge, colour] : edges) {
        const QColor seen = edgeColour(image, edge);
        if (!near(seen, colour)) {
            *why = QStringLiteral("edge %1 is %2, not %3").arg(int(edge)).arg(seen.name(), colour.name());
            return false;
        }
    }
    return true;
}

// The lines of a Base64 text as the recipes write it, checked: 64 characters
// each but the last (1 to 64), joined by CR LF, no break at the end, nothing
// but the standard alphabet and padding. Empty with *why set otherwise.
QStringList base64LinesOf(const QString &text, QString *why)
{
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1String("\r\n"))) {
        *why = QStringLiteral("a line break after the last line");
        return {};
    }
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const bool last = i == lines.size() - 1;
        if ((!last && line.size() != 64) || (last && (line.isEmpty() || line.size() > 64))) {
            *why = QStringLiteral("line %1 of %2 has %3 characters").arg(i + 1).arg(lines.size()).arg(line.size());
            return {};
        }
        if (!alphabet.match(line).hasMatch() || (!last && line.contains(QLatin1Char('=')))) {
            *why = QStringLiteral("line %1 holds characters outside the standard alphabet: %2").arg(i + 1).arg(line);
            return {};
        }
    }
    return lines;
}

QByteArray decodedBytes(const QString &text)
{
    QString why;
    return QByteArray::fromBase64(base64LinesOf(text, &why).join(QString()).toLatin1(),
                                  QByteArray::AbortOnBase64DecodingErrors);
}

struct Decoded {
    QByteArray format;
    QImage image;
};
Decoded decodedPicture(const QString &text)
{
    QByteArray bytes = decodedBytes(text);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    Decoded d;
    d.format = reader.format();
    d.image = reader.read();
    return d;
}

// The JPEG of a picture at a Qt quality, made here without the recipes' code.
QByteArray plainJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QJsonObject recipe(const QString &name, const QImage &picture)
{
    if (name == QLatin1String("fullScreen"))
        return PictureUpload::fullScreen(picture);
    if (name == QLatin1String("unscaled"))
        return PictureUpload::unscaled(picture);
    return PictureUpload::bounded(picture);
}
}

class TestPictureUpload : public QObject
{
    Q_OBJECT

private slots:
    // The sizes each recipe sends ("width", "height") and draws ("max", "min"
    // decoded), with every picture stretched over its bitmap, the Base64 lines
    // checked on the way.
    void recipeSizes_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSize>("max");
        QTest::addColumn<QSize>("min");

        QTest::newRow("full-screen 4000x3000 stretched") << "fullScreen" << QSize(4000, 3000) << 1080.0 << 1920.0
                                                         << QSize(1080, 1920) << QSize(200, 200);
        QTest::newRow("full-screen 3000x4000") << "fullScreen" << QSize(3000, 4000) << 1080.0 << 1920.0
                                               << QSize(1080, 1920) << QSize(200, 200);
        QTest::newRow("full-screen 800x600 enlarged") << "fullScreen" << QSize(800, 600) << 1080.0 << 1920.0
                                                      << QSize(1080, 1920) << QSize(200, 200);
        QTest::newRow("unscaled 3264x2448") << "unscaled" << QSize(3264, 2448) << 3264.0 << 2448.0 << QSize(3264, 2448)
                                            << QSize(200, 200);
        QTest::newRow("unscaled 800x600") << "unscaled" << QSize(800, 600) << 800.0 << 600.0 << QSize(800, 600)
                                          << QSize(200, 200);
        QTest::newRow("bounded 4000x3000") << "bounded" << QSize(4000, 3000) << 1000.0 << 750.0 << QSize(1000, 750)
                                           << QSize(1000, 750);
        QTest::newRow("bounded 3000x4000") << "bounded" << QSize(3000, 4000) << 750.0 << 1000.0 << QSize(750, 1000)
                                           << QSize(750, 1000);
        QTest::newRow("bounded 2000x2000") << "bounded" << QSize(2000, 2000) << 1000.0 << 1000.0 << QSize(1000, 1000)
                                           << QSize(1000, 1000);
        QTest::newRow("bounded 1000x1000 stays") << "bounded" << QSize(1000, 1000) << 1000.0 << 1000.0
                                                 << QSize(1000, 1000) << QSize(1000, 1000);
        QTest::newRow("bounded 800x600 stays") << "bounded" << QSize(800, 600) << 800.0 << 600.0 << QSize(800, 600)
                                               << QSize(800, 600);
        // The fraction is sent; the bitmap is rounded up to whole pixels.
        QTest::newRow("bounded 1500x1000 fraction") << "bounded" << QSize(1500, 1000) << 1000.0 << 2000.0 / 3
                                                    << QSize(1000, 667) << QSize(1000, 667);
        QTest::newRow("bounded 1000x1500 fraction") << "bounded" << QSize(1000, 1500) << 2000.0 / 3 << 1000.0
                                                    << QSize(667, 1000) << QSize(667, 1000);
        QTest::newRow("bounded 1001x1000") << "bounded" << QSize(1001, 1000) << 1000.0 << 1000000.0 / 1001
                                           << QSize(1000, 1000) << QSize(1000, 1000);
    }
    void recipeSizes()
    {
        QFETCH(QString, recipe);
        QFETCH(QSize, picture);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QSize, max);
        QFETCH(QSize, min);

        const QJsonObject upload = ::recipe(recipe, framed(picture));
        QCOMPARE(upload.keys(), QStringList({"height", "max", "min", "width"}));
        QVERIFY(upload.value("width").isDouble());
        QVERIFY(upload.value("height").isDouble());
        QCOMPARE(upload.value("width").toDouble(), width);
        QCOMPARE(upload.value("height").toDouble(), height);

        for (const char *key : {"max", "min"}) {
            QString why;
            QVERIFY2(!base64LinesOf(upload.value(key).toString(), &why).isEmpty(), qPrintable(key + (": " + why)));
            const Decoded d = decodedPicture(upload.value(key).toString());
            QCOMPARE(d.format, QByteArray("jpeg"));
            QCOMPARE(d.image.size(), QByteArrayView(key) == "max" ? max : min);
            QVERIFY2(framedEdges(d.image, &why), qPrintable(key + (": " + why)));
        }
    }

    // The fraction of a bounded size reaches the request's JSON as it is.
    void boundedFractionIsSent()
    {
        const QJsonObject upload = PictureUpload::bounded(framed(QSize(1500, 1000)));
        const QByteArray json = QJsonDocument(upload).toJson(QJsonDocument::Compact);
        QVERIFY2(json.contains("\"height\":666.666666666666"), json.right(60).constData());
        QVERIFY2(json.contains("\"width\":1000"), json.right(60).constData());
    }

    // A very long, thin picture still gets a bitmap (a row of pixels).
    void boundedThinPictureKeepsAPixel()
    {
        QCOMPARE(PictureUpload::boundedSize(QSize(20000, 5)), QSizeF(1000, 0.25));
        const QJsonObject upload = PictureUpload::bounded(framed(QSize(20000, 5)));
        QCOMPARE(upload.value("height").toDouble(), 0.25);
        QCOMPARE(decodedPicture(upload.value("max").toString()).image.size(), QSize(1000, 1));
    }

    // Each JPEG is the redrawn picture at its recipe's quality (0..1 as Qt's 0..100).
    void qualities_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<int>("quality");
        QTest::newRow("full-screen max 0.8") << "fullScreen" << "max" << QSize(1080, 1920) << 80;
        QTest::newRow("full-screen min 0.8") << "fullScreen" << "min" << QSize(200, 200) << 80;
        QTest::newRow("unscaled max 0.6") << "unscaled" << "max" << QSize(1200, 900) << 60;
        QTest::newRow("unscaled min 0.8") << "unscaled" << "min" << QSize(200, 200) << 80;
        QTest::newRow("bounded max 0.8") << "bounded" << "max" << QSize(1000, 750) << 80;
        QTest::newRow("bounded min 0.5, same size") << "bounded" << "min" << QSize(1000, 750) << 50;
    }
    void qualities()
    {
        QFETCH(QString, recipe);
        QFETCH(QString, key);
        QFETCH(QSize, drawn);
        QFETCH(int, quality);
        const QImage picture = framed(QSize(1200, 900));
        const QImage redrawn = drawn == picture.size()
            ? picture
            : picture.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QByteArray sent = decodedBytes(::recipe(recipe, picture).value(key).toString());
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent, plainJpeg(redrawn, quality));
    }

    void base64Lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lines");
        QTest::newRow("one byte") << QByteArray("a") << 1;
        QTest::newRow("47 bytes: one short line") << QByteArray(47, 'x') << 1;
        QTest::newRow("48 bytes: one full line") << QByteArray(48, 'x') << 1;
        QTest::newRow("49 bytes: a second line") << QByteArray(49, 'x') << 2;
        QTest::newRow("96 bytes: two full lines") << QByteArray(96, 'x') << 2;
        QTest::newRow("1000 bytes") << QByteArray(1000, '\xfb') << 21;
        // 0xFB 0xFF 0xBF is "+/+/" in the standard alphabet ("-_-_" in the URL one).
        QTest::newRow("standard alphabet") << QByteArray("\xfb\xff\xbf", 3) << 1;
    }
    void base64Lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lines);
        const QString text = PictureUpload::base64Lines(bytes);
        QString why;
        const QStringList split = base64LinesOf(text, &why);
        QVERIFY2(!split.isEmpty(), qPrintable(why));
        QCOMPARE(split.size(), lines);
        QCOMPARE(text.count(QLatin1Char('\n')), lines - 1);
        QCOMPARE(text.count(QLatin1Char('\r')), lines - 1);
        QCOMPARE(QByteArray::fromBase64(split.join(QString()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors),
                 bytes);
        if (QTest::currentDataTag() == QByteArray("standard alphabet"))
            QCOMPARE(text, QStringLiteral("+/+/"));
    }

    // The question post's variant: the same texts, the size as unsigned
    // integers sent as integer numbers, the redrawn picture to show.
    void questionVariant()
    {
        const QImage picture = framed(QSize(4000, 3000));
        const PictureUpload::QuestionPicture q = PictureUpload::fullScreenForQuestion(picture);
        const QJsonObject plain = PictureUpload::fullScreen(picture);
        QCOMPARE(q.width, 1080u);
        QCOMPARE(q.height, 1920u);
        QCOMPARE(q.max, plain.value("max").toString());
        QCOMPARE(q.min, plain.value("min").toString());
        QCOMPARE(q.picture.size(), QSize(1080, 1920));
        const QJsonObject dictionary = q.dictionary();
        QCOMPARE(dictionary.value("min").toString(), q.min);
        QCOMPARE(dictionary.value("max").toString(), q.max);
        const QByteArray json = QJsonDocument(QJsonObject{{"width", dictionary.value("width")},
                                                          {"height", dictionary.value("height")}})
                                    .toJson(QJsonDocument::Compact);
        QCOMPARE(json, QByteArray("{\"height\":1920,\"width\":1080}"));
    }

    void avatarIsOnePng()
    {
        const QString text = PictureUpload::avatar(framed(QSize(4000, 3000)));
        QString why;
        QVERIFY2(!base64LinesOf(text, &why).isEmpty(), qPrintable(why));
        const Decoded d = decodedPicture(text);
        QCOMPARE(d.format, QByteArray("png"));
        QCOMPARE(d.image.size(), QSize(300, 300));
        QVERIFY2(framedEdges(d.image, &why), qPrintable(why));
    }

    // A photo stored on its side with an EXIF orientation, read as the
    // pickers read it: the recipes see it upright.
    void rotatedPictureIsSentUpright_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSize>("max");
        QTest::newRow("unscaled") << "unscaled" << 1000.0 << 1500.0 << QSize(1000, 1500);
        QTest::newRow("bounded") << "bounded" << 2000.0 / 3 << 1000.0 << QSize(667, 1000);
        QTest::newRow("full-screen") << "fullScreen" << 1080.0 << 1920.0 << QSize(1080, 1920);
    }
    void rotatedPictureIsSentUpright()
    {
        QFETCH(QString, recipe);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QSize, max);
        // Stored 1500 x 1000 with the red band on the left; orientation 6 turns
        // it a quarter clockwise: 1000 x 1500, red at the top.
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PictureFiles::withOrientation(PictureFiles::encoded(framed(QSize(1500, 1000)), "jpeg"), 6));
        file.close();

        const QImage upright = PictureLoader::readFile(path);
        QCOMPARE(upright.size(), QSize(1000, 1500));
        const QJsonObject upload = ::recipe(recipe, upright);
        QCOMPARE(upload.value("width").toDouble(), width);
        QCOMPARE(upload.value("height").toDouble(), height);
        const QImage sent = decodedPicture(upload.value("max").toString()).image;
        QCOMPARE(sent.size(), max);
        QVERIFY(near(edgeColour(sent, Edge::Top), Qt::red));
        QVERIFY(near(edgeColour(sent, Edge::Bottom), Qt::blue));
        QVERIFY(near(edgeColour(sent, Edge::Left), Qt::yellow));
        QVERIFY(near(edgeColour(sent, Edge::Right), Qt::green));
    }
};

QTEST_GUILESS_MAIN(TestPictureUpload)
#include "tst_pictureupload.moc"
