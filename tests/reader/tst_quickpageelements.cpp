/*
 * Tests QuickPageElements, which finds items under a root by their "tag" property and reads or
 * changes their visibility, "vcmd" script, geometry and animation; the last two tests cover
 * QtPageSoundLoader. Each test builds a small item tree with the element helper or LKElementItem,
 * keeps the item pointers, wraps the root in a QuickPageElements and compares what the lookups
 * return with those pointers. One test runs scripts through a PageCommandEngine whose Services
 * hold only the element lookup. The sound tests write files into a temporary folder and spin the
 * event loop until the finished handler is called.
 */
#include "LKModelView.h"
#include "PageMediaPlayers.h"
#include "QuickPageElements.h"

#include <QAbstractAnimation>
#include <QTemporaryDir>
#include <QtTest>
#include <numbers>

namespace {
// Creates a bare item owned by parent, so destroying the root frees it. The default {} is a null
// QString, so no "vcmd" property is set at all; an empty but non-null string would still set one.
QQuickItem *element(QQuickItem *parent, int tag, const QString &vcmd = {})
{
    auto *i = new QQuickItem(parent);
    i->setProperty("tag", tag);
    if (!vcmd.isNull())
        i->setProperty("vcmd", vcmd);
    return i;
}
}

class TestQuickPageElements : public QObject
{
    Q_OBJECT
private slots:
    void findsTheFirstInDepthFirstOrder()
    {
        QQuickItem root;
        QQuickItem *a = element(&root, 1);
        QQuickItem *nested = element(a, 5);
        element(&root, 5);  // a later sibling with the same tag
        element(&root, 0);  // the background: no element
        QuickPageElements page(&root);
        // Lookup walks the tree in pre-order: the child of a with tag 5 is reached before the
        // root's later child with tag 5, so the nested one is returned.
        QCOMPARE(page.item(5), nested);
        QCOMPARE(page.item(1), a);
        // Tag 0 marks the background and is never an element; tag 2 was never created.
        QVERIFY(!page.contains(0));
        QVERIFY(!page.contains(2));
    }

    void findsIdsCloseTogetherOrFarApart_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("close together") << QList<int>{3401, 3402, 3405, 3403};
        // The rows cover ids that differ by one, ids spread far apart, and both int extremes, so
        // lookup cannot rely on a small or dense range of ids.
        QTest::newRow("far apart") << QList<int>{7, 100000, 2000000000, 12};
        QTest::newRow("negative and positive") << QList<int>{-5, 4, -2147483647, 2147483647};
    }
    void findsIdsCloseTogetherOrFarApart()
    {
        QFETCH(QList<int>, ids);
        QQuickItem root;
        QList<QQuickItem *> items;
        for (int id : ids)
            items << element(&root, id);
        element(items.last(), ids.first());  // later in depth-first order: not the one found
        QuickPageElements page(&root);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(page.item(ids[i]), items[i]);
        // For the first row ids.first() - 1 is 3400 and for the last row it is -6; neither was
        // created.
        QVERIFY(!page.contains(ids.first() - 1));
        QVERIFY(!page.contains(0));
        // The item is destroyed while the page still holds it, so the lookup has to drop destroyed
        // items instead of returning a dangling pointer.
        delete items[1];
        QVERIFY(!page.contains(ids[1]));  // a deleted element is gone
    }

    void visibilityAndScripts()
    {
        QQuickItem root;
        QQuickItem *a = element(&root, 1, "显示开(2)");
        element(&root, 2, "跳转");
        QuickPageElements page(&root);
        page.setVisible(1, false);
        QVERIFY(!a->isVisible());
        QVERIFY(!page.isVisible(1));
        QCOMPARE(page.script(1), QString("显示开(2)"));
        QCOMPARE(page.script(2), QString());  // too short to be a hot spot
    }

    void toggleInsideAHiddenParent()
    {
        // 显示开关 turns an element's own flag: a shown element inside a hidden
        // parent turns hidden, and stays hidden once the parent is shown.
        QQuickItem root;
        auto *box = new LKElementItem(3, &root);
        box->setShown(false);
        auto *shown = new LKElementItem(4, box);
        auto *hidden = new LKElementItem(5, box);
        hidden->setShown(false);
        QuickPageElements page(&root);
        // isVisible(4) is true although box 3 is hidden, so it reports the element's own flag, not
        // the visibility it inherits from its parent.
        QVERIFY(page.isVisible(4));
        QVERIFY(!page.isVisible(5));
        // Only the element lookup is filled in, because these commands touch nothing else.
        PageCommandEngine::Services s;
        s.elements = &page;
        PageCommandEngine engine(s);
        // Lines are split on CRLF and run in order: 4 turns hidden, 5 turns shown, then 3 is
        // shown. In the end 4 stays hidden and 5 appears along with its parent.
        engine.start(QStringLiteral("显示开关(4)\r\n显示开关(5)\r\n显示开(3)"));
        QVERIFY(box->isVisible());
        QVERIFY(!shown->isVisible());
        QVERIFY(hidden->isVisible());
    }

    void geometryInRadians()
    {
        QQuickItem root;
        QQuickItem *a = element(&root, 1);
        a->setX(10);
        a->setY(20);
        a->setSize({30, 40});
        // 270° is the same turn as -90°, and angles are reported in radians within (-π, π], so the
        // result is -π/2 rather than 3π/2.
        a->setRotation(270);
        a->setOpacity(0.5);
        QuickPageElements page(&root);
        const ElementGeometry g = *page.geometry(1);
        QCOMPARE(g.x, 10.0);
        QCOMPARE(g.height, 40.0);
        QCOMPARE(g.rotation, -std::numbers::pi / 2);  // as atan2 of the transform reports it
        QCOMPARE(g.alpha, 0.5);
    }

    void animate()
    {
        QQuickItem root;
        QQuickItem *a = element(&root, 1);
        QuickPageElements page(&root);
        // Fields in order are x, y, width, height, rotation in radians and alpha; π/2 becomes 90°
        // on the item.
        const ElementGeometry to{5, 6, 70, 80, std::numbers::pi / 2, 0.25};
        // A duration of 0 applies the target at once, with no animation to wait for.
        page.animate(1, to, 0);
        QCOMPARE(a->position(), QPointF(5, 6));
        QCOMPARE(a->size(), QSizeF(70, 80));
        QCOMPARE(a->rotation(), 90.0);
        QCOMPARE(a->opacity(), 0.25);

        // The duration is given in seconds, so 2.0 becomes a 2000 ms animation. Setting its time
        // to 2000 jumps straight to the end without running the event loop.
        page.animate(1, {0, 0, 10, 10, 0, 1}, 2.0);
        QAbstractAnimation *running = page.runningAnimation(1);
        QVERIFY(running);
        QCOMPARE(running->totalDuration(), 2000);
        running->setCurrentTime(2000);
        QCOMPARE(a->size(), QSizeF(10, 10));
        QCOMPARE(a->rotation(), 0.0);
        QCOMPARE(a->opacity(), 1.0);
    }

    void soundsThatCannotPlay()
    {
        QtPageSoundLoader loader;
        // load returns nothing for an empty path or for a file that does not exist.
        QVERIFY(!loader.load(QString()));
        QVERIFY(!loader.load("/nonexistent/.ABC"));
        QTemporaryDir dir;
        const QString junk = dir.filePath(".JUNK");
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is no sound at all");
        f.close();
        // A file that exists but holds no sound still loads. The failure only shows up when it is
        // played, as one finished call with false, and QTRY_COMPARE waits for that call while it
        // spins the event loop.
        auto sound = loader.load(junk);
        QVERIFY(sound);
        int failures = 0;
        sound->setFinishedHandler([&](bool ok) { failures += ok ? 0 : 1; });
        sound->play();
        QTRY_COMPARE(failures, 1);
    }

    void aRealSoundReportsItsEnd()
    {
        // 0.2 s of 8 kHz 8-bit mono silence in a WAV file.
        QTemporaryDir dir;
        const QString path = dir.filePath(".WAV");
        const quint32 samples = 1600;
        QByteArray wav;
        QDataStream out(&wav, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        // Writes the standard 44-byte PCM WAV header. The RIFF size is the file length minus 8,
        // which is 36 header bytes plus the samples. The fmt chunk gives format 1, one channel,
        // 8000 Hz, 8000 bytes per second, 1-byte blocks and 8 bits. 0x80 is silence in unsigned
        // 8-bit samples.
        out.writeRawData("RIFF", 4);
        out << quint32(36 + samples);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
        out.writeRawData("data", 4);
        out << samples;
        wav.append(QByteArray(int(samples), char(0x80)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wav);
        f.close();
        QtPageSoundLoader loader;
        auto sound = loader.load(path);
        QVERIFY(sound);
        QList<bool> ends;
        // The handler must be called exactly once, with true, after the 0.2 s of sound has played
        // out.
        sound->setFinishedHandler([&](bool ok) { ends << ok; });
        sound->play();
        QTRY_COMPARE(ends.size(), 1);
        QCOMPARE(ends.first(), true);
    }
};

QTEST_MAIN(TestQuickPageElements)
#include "tst_quickpageelements.moc"
