#include "Hash.h"
#include <QtTest>

class TestMd5 : public QObject
{
    Q_OBJECT
private slots:
    void digests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lower");
        QTest::newRow("empty") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        // "中文" as UTF-8 bytes e4 b8 ad e6 96 87
        QTest::newRow("multi-byte") << QString::fromUtf8("中文") << "a7bac2239fcdcb3a067903d8077c4a07";
        // Only the bytes before the first NUL count: "ab\0cd" digests as "ab".
        QTest::newRow("nul") << QString::fromUtf8("ab\0cd", 5) << "187ef4436122d1cc2f40dc2b92f0eba0";
    }
    void digests()
    {
        QFETCH(QString, text);
        QFETCH(QString, lower);
        QCOMPARE(Hash::md5Lower(text), lower);
        QCOMPARE(Hash::md5Upper(text), lower.toUpper());
    }
};

QTEST_GUILESS_MAIN(TestMd5)
#include "tst_md5.moc"
