// The sample book package opened in the reader in the real window, offscreen:
// items where the design units put them, a tapped hot spot running its script,
// a drag turning the page and a jump back.
#include "AllScreens.h"
#include "BookStorage.h"
#include "BookUnpacker.h"
#include "EngineFakes.h"
#include "LKModels.h"
#include "LKSqlParserPages.h"
#include "NavigationController.h"
#include "PageAppViewController.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "QmlUi.h"
#include "QuickPageElements.h"
#include "Storyboard.h"
#include "TabBarController.h"
#include "TestEnvironment.h"
#include "Window.h"

#include <QFile>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QtTest>

namespace {
// The folder the sample is unpacked into is derived from this url, and the reader finds the book
// through the part's url.
const QString kUrl = QStringLiteral("http://127.0.0.1:8321/static/books/chunxiao-101.dd");

QJsonObject sampleSettings()
{
    // The salt and package password come from the sample config in the source tree. If the file
    // cannot be read, the empty object fails the fileNameSalt check in init.
    QFile f(QStringLiteral(KW_SOURCE_DIR "/config/kwendalor.sample.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject all = QJsonDocument::fromJson(f.readAll()).object();
    // Only these two keys are passed on to the test environment.
    return {{"fileNameSalt", all.value("fileNameSalt")}, {"packagePassword", all.value("packagePassword")}};
}

void render(QQuickWindow *w)
{
    // Processing events lets the pushed screen lay out, and grabbing the window makes it render a
    // frame.
    QCoreApplication::processEvents();
    QVERIFY(!w->grabWindow().isNull());
}
}

class TestReaderSample : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // ui keeps a raw pointer to alerts, so cleanup resets ui before alerts.
    std::shared_ptr<QmlAlertPresenter> alerts;
    std::shared_ptr<QmlUi> ui;
    std::unique_ptr<Window> window;
    QStringList journal;
    std::shared_ptr<FakeSoundLoader> sounds;

    LKElementItem *element(PageAppViewController *reader, int tag)
    {
        return qobject_cast<LKElementItem *>(reader->currentPage()->elements()->item(tag));
    }
    // Mouse events are sent to the window, so centres are taken in scene coordinates.
    QPointF sceneCentre(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }

private slots:
    void initTestCase()
    {
        // Screens are registered once, before any storyboard builds them.
        registerAllScreens();
    }

    void init()
    {
        // QtTest forgets the rule at the end of each test function.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("\\.qml|QML"), QRegularExpression::CaseInsensitiveOption));
        const QJsonObject settings = sampleSettings();
        QVERIFY(!settings.value("fileNameSalt").toString().isEmpty());
        env = std::make_unique<TestEnvironment>(settings);
        alerts = std::make_shared<QmlAlertPresenter>();
        Platform::setAlerts(alerts);
        // The alert presenter exists before QmlUi, which is given it, and the factory is set
        // before the storyboard builds the window's screens.
        Platform::setScreens(std::make_shared<WindowScreenHost>());
        ui = std::make_shared<QmlUi>(alerts.get());
        ScreenViews::setFactory(ui);
        journal.clear();
        sounds = std::make_shared<FakeSoundLoader>(&journal);
        ContentViewController::setDefaultPlayers(sounds, std::make_shared<FakeMoviePlayer>(&journal));
        BookStorage::setBooksFolder(env->dir.filePath("books"));
        QString error;
        // The package is unpacked with the config's password into the folder for kUrl. On failure
        // the unpacker's error text is printed.
        QVERIFY2(BookUnpacker::unpack(QStringLiteral(KW_SOURCE_DIR "/sample/static/books/chunxiao-101.dd"),
                                      BookStorage::bookFolder(BookStorage::booksFolder(), kUrl),
                                      settings.value("packagePassword").toString().toUtf8(), &error),
                 qPrintable(error));
        window = std::make_unique<Window>();
        window->setRootViewController(Storyboard::main().instantiateInitialViewController());
        window->makeKeyAndVisible();
    }
    void cleanup()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ContentViewController::setDefaultPlayers(nullptr, nullptr);
        ScreenViews::setFactory(nullptr);
        BookStorage::setBooksFolder(QString());
        ui.reset();
        env.reset();
        alerts.reset();
    }

    void readTheSampleBook()
    {
        // The initial screen is a tab bar whose selected tab is a navigation stack.
        auto *tabs = qobject_cast<TabBarController *>(window->rootViewController());
        QVERIFY(tabs);
        auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
        QVERIFY(nav);
        auto part = std::make_shared<LKBookPart>();
        part->url = kUrl;
        part->partid = QStringLiteral("101");
        part->name = QStringLiteral("春晓");
        auto *reader = new PageAppViewController;
        reader->setPart(part);
        reader->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(reader, false);
        QQuickWindow *w = window->quickWindow();
        render(w);
        QCOMPARE(reader->pageCount(), 3);
        QCOMPARE(reader->title(), QString("春晓"));

        // The title (element 1: top 40, left 100, 800 x 90 units) under the
        // 64-point bars of a 375 x 667 window, vhvalue 0.7.
        const double h = 375 / 1000.0, v = (667 - 64) * 0.7 / 1000.0;
        // h is 0.375 points per unit across and v is 603 × 0.7 / 1000 = 0.4221 points per unit
        // down. The title therefore starts at (37.5, 80.884) and measures 300 × 37.989.
        LKElementItem *title = element(reader, 1);
        QVERIFY(title);
        QCOMPARE(title->mapToScene(QPointF(0, 0)), QPointF(100 * h, 64 + 40 * v));
        QCOMPARE(title->size(), QSizeF(800 * h, 90 * v));
        QCOMPARE(title->layer()->text, QString("春晓"));

        // The box (element 4) shows the hidden line 5, reads sound 1 to its end,
        // then hides the line again.
        LKElementItem *line = element(reader, 5);
        QVERIFY(!line->isVisible());
        // The click lands on the centre of box 4 and runs its script, which shows the line at
        // once.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, sceneCentre(element(reader, 4)).toPoint());
        QVERIFY(line->isVisible());
        const QString one = QFileInfo(LKSqlParserPages::sharedSqlParser().mediaFilePath("1")).fileName();
        QCOMPARE(journal, (QStringList{"load " + one, "play " + one}));
        // Finishing the fake sound lets the script continue past the sound line, and the next line
        // hides the hidden line again.
        sounds->sound(one)->finish();
        QVERIFY(!line->isVisible());

        // A drag to the left turns to page 2; its button jumps back to page 1.
        QPointer<ContentViewController> first = reader->currentPage();
        // The drag moves 240 points to the left in ten steps, 10 ms apart.
        const QPoint from(300, 400), to(60, 400);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w, from + (to - from) * i / 10, 10);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to, 10);
        QCOMPARE(reader->currentIndex(), 1);
        // The old screen is deleted only after the turn has finished, so the check is retried
        // while events run.
        QTRY_VERIFY(!first);  // the page turned away is gone once it has turned
        render(w);
        // Element 8 is page 2's button, whose script jumps to page 1.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, sceneCentre(element(reader, 8)).toPoint());
        QCOMPARE(reader->currentIndex(), 0);
        render(w);
        // The title is visible on the rebuilt first page.
        QVERIFY(element(reader, 1)->isVisible());
    }
};

QTEST_MAIN(TestReaderSample)
#include "tst_reader_sample.moc"
