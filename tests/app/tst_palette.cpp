/*
 * Checks LKColor's parsing of hex strings, its fixed named colours and its five-colour pick, plus
 * the triangle points of LKSanjiaoxingView.
 */
#include "LKColor.h"
#include "ShellScreens.h"

#include <QtTest>

class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    // The expected parse takes exactly eight hex digits in AARRGGBB order, after blanks are
    // trimmed and a 0x/0X prefix and a # are removed; any other length, a pair that is not
    // hexadecimal, or a sign gives fully transparent black.
    void colorWithHexString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        const QColor green(0x1C, 0xAE, 0x49, 0xFF);
        const QColor clear(0, 0, 0, 0);
        QTest::newRow("#AARRGGBB") << "#FF1CAE49" << green;
        QTest::newRow("0X prefix, lower case") << "0Xff1cae49" << green;
        QTest::newRow("0x prefix") << "0xFF1CAE49" << green;
        QTest::newRow("blanks and a line end around") << "  ff1cae49 \n" << green;
        // The first pair is the alpha, so 80 yields alpha 0x80.
        QTest::newRow("alpha first") << "801CAE49" << QColor(0x1C, 0xAE, 0x49, 0x80);
        // A 0X prefix followed by # is accepted; both are removed.
        QTest::newRow("0X then #") << "0X#FF1CAE49" << green;
        QTest::newRow("five characters or fewer") << "abc" << clear;
        QTest::newRow("seven digits") << "FF1CAE4" << clear;
        QTest::newRow("six digits") << "1CAE49" << clear;
        QTest::newRow("nine digits") << "FF1CAE490" << clear;
        QTest::newRow("a pair that is not hexadecimal") << "FF1CAEZ9" << clear;
        // A '+' must be rejected even where a lenient number parser would take it.
        QTest::newRow("sign inside") << "+F1CAE49" << clear;
        QTest::newRow("empty") << "" << clear;
    }
    void colorWithHexString()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(LKColor::colorWithHexString(text), colour);
    }

    void namedColours()
    {
        QCOMPARE(LKColor::colorWithHex(0x80FF0102), QColor(0xFF, 0x01, 0x02, 0x80));
        QCOMPARE(LKColor::systemDefaultColorStyle(), QColor(28, 174, 73));
        QCOMPARE(LKColor::systemDarkGreenColor(), LKColor::systemDefaultColorStyle());
        QCOMPARE(LKColor::systemDefaultColorFoil(), QColor(255, 153, 51));
        QCOMPARE(LKColor::systemBackgroundColor(), QColor(237, 237, 237));
        QCOMPARE(LKColor::secondYellowColor(), QColor(254, 131, 51));
        QCOMPARE(LKColor::darkYellowColor(), QColor(224, 101, 21));
        QCOMPARE(LKColor::systemHalfAlphaBlackColor().alpha(), 128);
        // Half-alpha black: alpha 128 with red, green and blue all zero.
        QCOMPARE(LKColor::systemHalfAlphaBlackColor().rgb() & 0xFFFFFF, 0u);
        // A random number modulo 5 picks one of the five, in this order.
        const QList<QColor> five{QColor(0xBD, 0xDE, 0xDE), QColor(0xE6, 0xA5, 0xBD), QColor(0xFF, 0xA5, 0xBD),
                                 QColor(0xD6, 0xE6, 0xB5), QColor(0xF7, 0xAD, 0xAD)};
        // The index is n % 5: 7 picks the third colour, and 0xFFFFFFFF, a multiple of 5, picks the
        // first.
        for (quint32 n : {0u, 1u, 2u, 3u, 4u, 7u, 0xFFFFFFFFu})
            QCOMPARE(LKColor::randomColorInFiveColor(n), five.at(int(n % 5)));
        QVERIFY(five.contains(LKColor::randomColorInFiveColor()));
    }

    void triangleOfTheTriangleView()
    {
        // For width 10 and height 6 the triangle runs along the bottom edge from (0,6) to (10,6)
        // and peaks at (13,0), beyond the width.
        QCOMPARE(LKSanjiaoxingView::trianglePath(10, 6), QPolygonF({QPointF(0, 6), QPointF(10, 6), QPointF(13, 0)}));
    }
};

QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"
