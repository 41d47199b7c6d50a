#include "TourScreens.h"

#include "BookStorage.h"
#include "BookUnpacker.h"
#include "ChatBubblesDemo.h"
#include "CompositionWebPage.h"
#include "ContentViewController.h"
#include "ImagePickerControllers.h"
#include "LKModels.h"
#include "LKPicPostViewController.h"
#include "LKSearchListTableViewController.h"
#include "LKSearchZWCollectionViewController.h"
#include "LKUtileClass.h"
#include "LKSqlParserPages.h"
#include "PageAppViewController.h"
#include "Platform.h"
#include "UserDefaults.h"
#include "WebViewDemo.h"
#include "ScreenViews.h"
#include "Storyboard.h"
#include "Window.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The sample textbook part (sample/README.md), as the "book_part" answer names it.
std::shared_ptr<LKBookPart> samplePart(const TourContext &context)
{
    auto part = std::make_shared<LKBookPart>();
    part->url = context.serverBase + QStringLiteral("/static/books/chunxiao-101.dd");
    part->partid = QStringLiteral("101");
    part->name = QStringLiteral("春晓");
    return part;
}

// The sample part unpacked into the books folder, as a finished download leaves it.
QString unpackSampleBook(TourContext &context)
{
    const QString url = samplePart(context)->url.toString();
    const QString folder = BookStorage::bookFolder(BookStorage::booksFolder(), url);
    if (QFileInfo::exists(folder))
        return {};
    QString error;
    if (!BookUnpacker::unpack(context.sourceDir.filePath(QStringLiteral("sample/static/books/chunxiao-101.dd")), folder,
                              BookStorage::packagePassword().toUtf8(), &error))
        return QStringLiteral("the sample book does not unpack: ") + error;
    return {};
}

// The sample start-up answer's lookup lists stored, as a launch stores them
// (the picker and the question cells name grades and subjects from them).
QString storeLookupLists(TourContext &context)
{
    QFile file(context.sourceDir.filePath(QStringLiteral("sample/answers/app_init.json")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no sample start-up answer: ") + file.fileName();
    LKUtileClass::saveAppInitWithInitDic(QJsonDocument::fromJson(file.readAll()).object());
    return {};
}

// The sample composition lookup lists (topics and genres) stored, as the
// search home's "article_search_init" answer stores them.
QString storeCompositionLookups(TourContext &context)
{
    QFile file(context.sourceDir.filePath(QStringLiteral("sample/answers/article_search_init.json")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no sample composition lookups: ") + file.fileName();
    const QJsonObject answer = QJsonDocument::fromJson(file.readAll()).object();
    Platform::userDefaults().setValue(QStringLiteral("article_topics"), answer.value(QStringLiteral("topic_class")));
    Platform::userDefaults().setValue(QStringLiteral("article_types"), answer.value(QStringLiteral("type_class")));
    return {};
}

// A composition page or guidance page is ready once its page has loaded.
bool pageLoaded(ViewController *vc)
{
    auto *page = qobject_cast<CompositionWebPage *>(vc);
    return page && page->isLoaded();
}
}

QList<TourScreen> tourScreens()
{
    return {
        // The login screen comes as the application's showLoginView brings it: presented.
        TourScreen(QStringLiteral("LKLoginTableViewController")).presented(),

        // The reader on the sample book's first page.
        TourScreen(QStringLiteral("PageAppViewController"))
            .preparedBy(unpackSampleBook)
            .configuredBy([](ViewController *vc, TourContext &context) {
                qobject_cast<PageAppViewController *>(vc)->setPart(samplePart(context));
            }),

        // One page of the sample book on its own (the reader shows one such screen at a time): the second.
        TourScreen(QStringLiteral("ContentViewController"))
            .preparedBy(unpackSampleBook)
            .configuredBy([](ViewController *vc, TourContext &context) {
                auto *page = qobject_cast<ContentViewController *>(vc);
                page->part = samplePart(context);
                LKSqlParserPages &parser = LKSqlParserPages::sharedSqlParser();
                parser.setScreenSize(QSizeF(Window::kWidth, Window::kHeight));
                parser.setPart(page->part->url.toString(), page->part->partid.toString());
                const QList<QVariantMap> pages = parser.totalPage();
                if (pages.size() < 2)
                    return;
                page->dataobject.id = pages.at(1).value(QStringLiteral("id")).toInt();
                page->dataobject.subviews = parser.sqlParserViewsInPage(page->dataobject.id, 0);
            }),

        // The web view's demonstration: grabbed once its page has loaded.
        TourScreen(QStringLiteral("WebViewDemoViewController")).readyWhen([](ViewController *vc) {
            auto *demo = qobject_cast<WebViewDemoViewController *>(vc);
            return demo && demo->isLoaded();
        }),
        // The demonstration screens (registerDemonstrationScreens), presented
        // over everything as the pickers and the browser are; the chooser with
        // two pictures chosen.
        TourScreen(QStringLiteral("PhotoLibraryPickerController"))
            .presented()
            .configuredBy([](ViewController *vc, TourContext &) {
                auto *chooser = qobject_cast<PhotoLibraryPickerController *>(vc);
                chooser->tapPicture(1);
                chooser->tapPicture(4);
            }),
        TourScreen(QStringLiteral("PhotoBrowser")).presented(),
        // One category's picture posts (the categories named from the lookup lists).
        TourScreen(QStringLiteral("LKTuShuoTableViewController"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("parentid"), 2}, {QStringLiteral("title"), QStringLiteral("学习")}}),
        // The composer opened from that list, five sample pictures picked.
        TourScreen(QStringLiteral("LKPicPostViewController"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("parentid"), 2}})
            .configuredBy([](ViewController *vc, TourContext &context) {
                auto *composer = qobject_cast<LKPicPostViewController *>(vc);
                for (int i = 1; i <= 5; ++i)
                    composer->resizeImageWithImage(QImage(context.sourceDir.filePath(
                        QStringLiteral("sample/static/pic%1.jpg").arg(i))));
            }),
        // The chat bubbles with the sample server's pictures.
        TourScreen(QStringLiteral("ChatBubblesDemo")).configuredBy([](ViewController *vc, TourContext &context) {
            qobject_cast<ChatBubblesDemo *>(vc)->fill(context.serverBase);
        }),
        // The question list, and the same with its picker up.
        TourScreen(QStringLiteral("LKWendaTableViewController")).preparedBy(storeLookupLists),
        TourScreen(QStringLiteral("LKgradesubjectView")).preparedBy(storeLookupLists),

        // A composition and a unit's writing guidance (its two links), once their pages have loaded.
        TourScreen(QStringLiteral("LKZuoWenDetailViewController"))
            .withProperties({{QStringLiteral("partid"), QStringLiteral("3111")}})
            .readyWhen(pageLoaded),
        TourScreen(QStringLiteral("LKZuoWenZhiDaoViewController"))
            .withProperties({{QStringLiteral("unitid"), QStringLiteral("311")}})
            .readyWhen(pageLoaded),
        // The composition search with its tag cloud and grids, once the lists have come.
        TourScreen(QStringLiteral("LKSearchZWCollectionViewController")).readyWhen([](ViewController *vc) {
            auto *search = qobject_cast<LKSearchZWCollectionViewController *>(vc);
            return search && search->keywordCell()->btnView();
        }),
        // The compositions found for a keyword, their topics and genres named.
        TourScreen(QStringLiteral("LKSearchListTableViewController"))
            .preparedBy(storeCompositionLookups)
            .withProperties({{QStringLiteral("keyword"), QStringLiteral("我的")}})
            .readyWhen([](ViewController *vc) {
                auto *results = qobject_cast<LKSearchListTableViewController *>(vc);
                return results && !results->searches().isEmpty();
            }),

        // Empty screens that carry no behaviour: only their bars show.
        TourScreen(QStringLiteral("LKTextBookCollectionViewController")).emptyByDesign(),
        TourScreen(QStringLiteral("LKapicsViewController")).emptyByDesign(),
    };
}
