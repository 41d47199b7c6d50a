#include "TourScreens.h"

#include "BookStorage.h"
#include "BookUnpacker.h"
#include "CompositionWebPage.h"
#include "LKBookpartTableViewController.h"
#include "LKDianduTableViewController.h"
#include "LKSqlParser.h"
#include "LKVideoPartTableViewController.h"
#include "LKZuowenListTableViewController.h"
#include "ContentViewController.h"
#include "ImagePickerControllers.h"
#include "LKNewsDetailTableViewController.h"
#include "LKModels.h"
#include "LKAskDiscussListTableViewController.h"
#include "LKJiaoLiuTableViewController.h"
#include "LKPicPostViewController.h"
#include "LKPostAskViewController.h"
#include "LKThirdTableViewController.h"
#include "LKWendaDetailTableViewController.h"
#include "LKSearchListTableViewController.h"
#include "LKSearchZWCollectionViewController.h"
#include "LKResetUserNameViewController.h"
#include "LKWebView.h"
#include "LKFourthTableViewController.h"
#include "LKXYViewController.h"
#include "LKTopNotiView.h"
#include "LKUtileClass.h"
#include "LKSqlParserPages.h"
#include "LKTuShuoTableViewController.h"
#include "LKTushuoDetailTableViewController.h"
#include "PageAppViewController.h"
#include "Platform.h"
#include "UserDefaults.h"
#include "ScreenViews.h"
#include "StatusBarMessageView.h"
#include "Storyboard.h"
#include "Window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlExpression>
#include <QQuickItem>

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

QJsonObject sampleAnswer(TourContext &context, const QString &name)
{
    QFile file(context.sourceDir.filePath(QStringLiteral("sample/answers/") + name));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The sample start-up answer's lookup lists stored, as a launch stores them
// (the picker and the question cells name grades and subjects from them), and
// the composition lookup lists (the composition rows name topics and genres).
QString storeLookupLists(TourContext &context)
{
    const QJsonObject init = sampleAnswer(context, QStringLiteral("app_init.json"));
    if (init.isEmpty())
        return QStringLiteral("no sample start-up answer");
    LKUtileClass::saveAppInitWithInitDic(init);
    const QJsonObject search = sampleAnswer(context, QStringLiteral("article_search_init.json"));
    Platform::userDefaults().setValue(QStringLiteral("article_topics"), search.value(QStringLiteral("topic_class")));
    Platform::userDefaults().setValue(QStringLiteral("article_types"), search.value(QStringLiteral("type_class")));
    return {};
}

// The parts of the sample album 21 as a pupil may find them: the first part
// downloaded and unpacked, the second downloaded a third of the way.
QString placeSampleParts(TourContext &context)
{
    const QString books = BookStorage::booksFolder();
    QDir().mkpath(books);
    const QString base = context.serverBase + QStringLiteral("/static/books/");
    QMap<QString, qint64> table = BookStorage::readTotalLengthTable(BookStorage::totalLengthPath(books));
    for (const auto &[partid, share] : {std::pair{QStringLiteral("2"), 1.0}, std::pair{QStringLiteral("10"), 0.33}}) {
        const QString url = base + QStringLiteral("chunxiao-%1.dd").arg(partid);
        QFile source(context.sourceDir.filePath(QStringLiteral("sample/static/books/chunxiao-%1.dd").arg(partid)));
        if (!source.open(QIODevice::ReadOnly))
            return QStringLiteral("no sample part ") + partid;
        const QByteArray package = source.readAll();
        QFile out(BookStorage::packagePath(books, url));
        if (!out.open(QIODevice::WriteOnly) || out.write(package.left(qint64(package.size() * share))) < 0)
            return QStringLiteral("cannot write ") + out.fileName();
        out.close();
        table.insert(BookStorage::packageKey(url), package.size());
        QString error;
        if (share >= 1.0
            && !BookUnpacker::unpack(source.fileName(), BookStorage::bookFolder(books, url),
                                     BookStorage::packagePassword().toUtf8(), &error))
            return QStringLiteral("the sample part does not unpack: ") + error;
    }
    BookStorage::writeTotalLengthTable(BookStorage::totalLengthPath(books), table);
    return {};
}

// A composition page or guidance page is ready once its page has loaded.
bool pageLoaded(ViewController *vc)
{
    auto *page = qobject_cast<CompositionWebPage *>(vc);
    return page && page->isLoaded();
}

// A pupil's page is ready once its answer is in and its avatar has arrived.
bool userPageReady(ViewController *vc)
{
    auto *page = qobject_cast<LKFourthTableViewController *>(vc);
    return page && page->isLoaded() && !page->list()->isHeaderRefreshing();
}

// A pupil's page is pushed without the tab bar, as ScreenHelpers::showUserPage pushes it.
void pushedAsAPage(ViewController *vc, TourContext &)
{
    vc->setHidesBottomBarWhenPushed(true);
}

// A question detail is ready once its answers and the sizes of its pictures are in.
bool questionDetailReady(ViewController *vc)
{
    auto *detail = qobject_cast<LKWendaDetailTableViewController *>(vc);
    return detail && detail->askReplyList()->count() > 0 && !detail->list()->isHeaderRefreshing()
        && !detail->pictureSizes()->isFetching();
}

// A post's detail is ready once the post and its replies are in.
bool postDetailReady(ViewController *vc)
{
    auto *detail = qobject_cast<LKTushuoDetailTableViewController *>(vc);
    return detail && detail->mypic() && detail->replys()->count() > 0 && !detail->list()->isHeaderRefreshing();
}

// A discussion is ready once its bubbles are in.
bool discussionReady(ViewController *vc)
{
    auto *discussion = qobject_cast<LKAskDiscussListTableViewController *>(vc);
    return discussion && discussion->chatmodel()->count() > 0 && !discussion->list()->isHeaderRefreshing();
}

// A paged screen ("list") whose first page of rows is in.
bool firstPageShown(ViewController *vc)
{
    auto *list = vc->property("list").value<LKPagedList *>();
    return list && !list->isHeaderRefreshing() && list->model()->rowCount() > 0;
}

// The sample pupil signed in (as the sign-in answer stores it), its
// addresses moved to the tour's sample server.
QString signIn(TourContext &context)
{
    QFile file(context.sourceDir.filePath(QStringLiteral("sample/answers/user_login.json")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no sample sign-in answer: ") + file.fileName();
    const QByteArray answer = file.readAll().replace("http://127.0.0.1:8321", context.serverBase.toUtf8());
    LKUtileClass::saveUserInformationWithUserDic(QJsonDocument::fromJson(answer).object().value("user").toObject());
    return {};
}

// Nobody signed in (a screen toured before may have signed the sample pupil in).
QString signOut(TourContext &)
{
    LKUtileClass::saveUserInformationWithUserDic({});
    return {};
}

// A news article is ready once it has loaded and its replies are in.
bool newsDetailReady(ViewController *vc)
{
    auto *detail = qobject_cast<LKNewsDetailTableViewController *>(vc);
    return detail && !detail->isWaitingForArticle() && !detail->list()->isHeaderRefreshing()
        && detail->list()->model()->count() > 0;
}

// Ready once the post list holds row (asking for the next page while it holds
// fewer) and its list view shows that row at the top.
std::function<bool(ViewController *)> showPostRow(int row)
{
    return [row](ViewController *vc) {
        auto *screen = qobject_cast<LKTuShuoTableViewController *>(vc);
        QQuickItem *view = screen ? screen->viewIfLoaded() : nullptr;
        if (!view)
            return false;
        LKPagedList *list = screen->list();
        if (list->isHeaderRefreshing() || list->isFooterRefreshing())
            return false;
        if (screen->pics().size() <= row) {
            list->footerRereshing();
            return false;
        }
        const QList<QQuickItem *> items = view->findChildren<QQuickItem *>();
        for (QQuickItem *item : items)
            if (item->inherits("QQuickListView"))
                return QMetaObject::invokeMethod(item, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));  // ListView.Beginning
        return false;
    };
}

// The first swipe-to-delete row of the screen's list opened on its delete
// button (asked once its first page is in); ready once it stands open.
bool firstRowSwipedOpen(ViewController *vc)
{
    QQuickItem *view = vc->viewIfLoaded();
    if (!view || !firstPageShown(vc))
        return false;
    QQuickItem *row = nullptr;
    std::function<void(QQuickItem *)> find = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (row)
                return;
            if (child->inherits("QQuickSwipeDelegate") && child->isVisible() && child->y() == 0)
                row = child;
            else
                find(child);
        }
    };
    find(view);
    auto *swipe = row ? row->property("swipe").value<QObject *>() : nullptr;
    if (!swipe)
        return false;
    if (swipe->property("position").toDouble() == 0) {
        // Open on the right side (SwipeDelegate.Right, -1), where the delete button is.
        QQmlExpression open(qmlContext(row), row, QStringLiteral("swipe.open(-1)"));
        open.evaluate();
        if (open.hasError())
            qWarning("%s", qPrintable(open.error().toString()));
    }
    return swipe->property("complete").toBool();
}

// The push banner with the sample event of kind 3 (a picture post's, "【图说】"),
// shown as the push link shows it.
QElapsedTimer bannerShown;
void showSampleBanner(ViewController *, TourContext &context)
{
    QFile file(context.sourceDir.filePath(QStringLiteral("sample/push/3.json")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    LKTopNotiView *banner = LKTopNotiView::shareTopNoti();
    banner->setMessage(QJsonDocument::fromJson(file.readAll()).object());
    banner->show();
    bannerShown.start();
}

// The banner has slid down and rests there.
bool bannerDown(ViewController *)
{
    const int slid = LKTopNotiView::kShowDelayMs + LKTopNotiView::kSlideDownMs + 200;
    return bannerShown.isValid() && bannerShown.elapsed() > slid && LKTopNotiView::shareTopNoti()->frameY() == 0;
}
}

QList<TourScreen> tourScreens()
{
    return {
        // The login screen comes as the application's showLoginView brings it: presented.
        TourScreen(QStringLiteral("LKLoginTableViewController")).presented().preparedBy(signOut),
        // The user-name screen after a QQ sign-in whose name is taken.
        TourScreen(QStringLiteral("LKResetUserNameViewController")).configuredBy([](ViewController *vc, TourContext &) {
            SocialAccount account;
            account.userName = QStringLiteral("小明");
            account.platformName = QStringLiteral("qq");
            qobject_cast<LKResetUserNameViewController *>(vc)->setSnsAccount(account);
        }),
        // The agreement, once its page has loaded.
        TourScreen(QStringLiteral("LKXYViewController")).readyWhen([](ViewController *vc) {
            auto *xy = qobject_cast<LKXYViewController *>(vc);
            return xy && xy->webView()->contentHeight() > 100;
        }),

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

        // The news tab's articles with their categories' names (from the lookup lists).
        TourScreen(QStringLiteral("LKNewsTableViewController")).preparedBy(storeLookupLists),
        // The sample news article with its replies.
        TourScreen(QStringLiteral("LKNewsDetailTableViewController"))
            .withProperties({{QStringLiteral("newsid"), QStringLiteral("301")}})
            .readyWhen(newsDetailReady),
        // The sample pupil's friends.
        TourScreen(QStringLiteral("LKMyFriendTableViewController")).preparedBy(signIn),
        // The sample pupil's chat with a friend.
        TourScreen(QStringLiteral("LKFriendDiscussTableViewController"))
            .preparedBy(signIn)
            .withProperties({{QStringLiteral("friendid"), QStringLiteral("1002")},
                             {QStringLiteral("hidesBottomBarWhenPushed"), true}}),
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
        // One category's picture posts (the categories named from the lookup
        // lists), its second page in and shown from post 515 on: a text of
        // three lines over a grid of two rows.
        TourScreen(QStringLiteral("LKTuShuoTableViewController"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("parentid"), 2}, {QStringLiteral("title"), QStringLiteral("学习")}})
            .readyWhen(showPostRow(14)),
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
        // The composer again while it sends: the status bar's message over it.
        TourScreen(QStringLiteral("LKPicPostViewController"))
            .named(QStringLiteral("LKPicPostViewController-sending"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("parentid"), 2}})
            .configuredBy([](ViewController *, TourContext &) {
                StatusBarMessageView::shared()->showProgress(QStringLiteral("正在发送..."));
            })
            .finishedBy([] { StatusBarMessageView::shared()->hide(); }),
        // The sample pupil's friends with the push banner down over them.
        TourScreen(QStringLiteral("LKMyFriendTableViewController"))
            .named(QStringLiteral("LKMyFriendTableViewController-banner"))
            .preparedBy(signIn)
            .configuredBy(showSampleBanner)
            .readyWhen(bannerDown)
            .finishedBy([] {
                LKTopNotiView::shareTopNoti()->hide();
                LKUtileClass::clearLogin();
            }),
        // The question list, and the same with its picker up.
        TourScreen(QStringLiteral("LKWendaTableViewController")).preparedBy(storeLookupLists),
        TourScreen(QStringLiteral("LKgradesubjectView")).preparedBy(storeLookupLists),
        // The exchange tab: the feed with its rows in, and the circle menu once
        // its sprite has played. (A tab root is toured before the others, so the
        // feed stores no start-up answer: its user would sign in and send the
        // login screen toured later away.)
        TourScreen(QStringLiteral("LKJiaoLiuTableViewController"))
            .readyWhen([](ViewController *vc) {
                auto *feed = qobject_cast<LKJiaoLiuTableViewController *>(vc);
                return feed && !feed->list()->isHeaderRefreshing() && feed->list()->model()->rowCount() > 0;
            }),
        TourScreen(QStringLiteral("LKThirdTableViewController")).readyWhen([](ViewController *vc) {
            auto *circle = qobject_cast<LKThirdTableViewController *>(vc);
            return circle && !circle->singleCell()->isTimerRunning();
        }),
        // A post of another pupil as the header of its replies, the bar in
        // reply-to-reply mode aimed at a reply's author.
        TourScreen(QStringLiteral("LKTushuoDetailTableViewController"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("picid"), QStringLiteral("501")}})
            .configuredBy([](ViewController *vc, TourContext &) {
                qobject_cast<LKTushuoDetailTableViewController *>(vc)->mode()->replyTo(
                    {QStringLiteral("雨后彩虹"), QStringLiteral("1002"), QStringLiteral("406")});
            })
            .readyWhen(postDetailReady),
        // A question of another pupil (the lookup lists' pupil signed in): the
        // adopted answer's mark, an answer with a picture, the reply bar.
        TourScreen(QStringLiteral("LKWendaDetailTableViewController"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("askid"), QStringLiteral("102")}})
            .readyWhen(questionDetailReady),
        // The discussion under an answer, open to its asker (the reply bar offered).
        TourScreen(QStringLiteral("LKAskDiscussListTableViewController"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("replyid"), QStringLiteral("1202")}, {QStringLiteral("showtext"), true}})
            .readyWhen(discussionReady),
        // The question composer with a picture picked, the chips shown and a reward of 3.
        TourScreen(QStringLiteral("LKPostAskViewController"))
            .preparedBy(storeLookupLists)
            .configuredBy([](ViewController *vc, TourContext &context) {
                auto *composer = qobject_cast<LKPostAskViewController *>(vc);
                composer->didFinishPickingImage(
                    QImage(context.sourceDir.filePath(QStringLiteral("sample/static/pic3.jpg"))));
                composer->choosegradeAndSubject();
                composer->didSelectItemAtIndexPath(0, 2);
                composer->didSelectItemAtIndexPath(1, 1);
                composer->stepperNumberAddOrrRelease(1);
                composer->stepperNumberAddOrrRelease(1);
            }),

        // The me tab as the sample pupil sees it signed in (signed out it is the
        // tab's own picture), and pupils' pages: another pupil's with the add
        // button, a friend's with the chat button (a question without a picture).
        TourScreen(QStringLiteral("LKFourthTableViewController"))
            .named(QStringLiteral("LKFourthTableViewController-signedIn"))
            .preparedBy(signIn)
            .finishedBy(LKUtileClass::clearLogin),
        TourScreen(QStringLiteral("LKFourthTableViewController"))
            .named(QStringLiteral("LKFourthTableViewController-page"))
            .withProperties({{QStringLiteral("userid"), QStringLiteral("1002")}})
            .pushed()
            .preparedBy(signIn)
            .configuredBy(pushedAsAPage)
            .readyWhen(userPageReady)
            .finishedBy(LKUtileClass::clearLogin),
        TourScreen(QStringLiteral("LKFourthTableViewController"))
            .named(QStringLiteral("LKFourthTableViewController-friend"))
            .withProperties({{QStringLiteral("userid"), QStringLiteral("1003")}})
            .pushed()
            .preparedBy(signIn)
            .configuredBy(pushedAsAPage)
            .readyWhen(userPageReady)
            .finishedBy(LKUtileClass::clearLogin),
        // The pupil's messages, posts and favourites, once their first page is in.
        TourScreen(QStringLiteral("LKMyMessageTableViewController")).readyWhen(firstPageShown),
        // The messages again, the first row swiped open on its delete button.
        TourScreen(QStringLiteral("LKMyMessageTableViewController"))
            .named(QStringLiteral("LKMyMessageTableViewController-swiped"))
            .readyWhen(firstRowSwipedOpen),
        TourScreen(QStringLiteral("LKMyTiezTableViewController")).readyWhen(firstPageShown),
        TourScreen(QStringLiteral("LKMyLikeListTableViewController")).readyWhen(firstPageShown),

        // The learning screens on the sample answers: a class's textbooks (and
        // the same with the chooser or the sort menu up), an album's parts, an
        // album's lessons, the composition albums and a unit open in the accordion.
        TourScreen(QStringLiteral("LKDianduTableViewController"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("aubumid"), QStringLiteral("1")}, {QStringLiteral("title"), QStringLiteral("小学语文")}}),
        TourScreen(QStringLiteral("LKDiandufenleiTableView")).preparedBy(storeLookupLists).readyWhen([](ViewController *vc) {
            return qobject_cast<LKDianduTableViewController *>(vc)->chooser()->isShown();
        }),
        TourScreen(QStringLiteral("LKPaixuTableView")).preparedBy(storeLookupLists).readyWhen([](ViewController *vc) {
            return qobject_cast<LKDianduTableViewController *>(vc)->sortMenu()->isShown();
        }),
        TourScreen(QStringLiteral("LKBookpartTableViewController"))
            .preparedBy(placeSampleParts)
            .withProperties({{QStringLiteral("albumid"), QStringLiteral("21")}, {QStringLiteral("title"), QStringLiteral("语文 一年级上册")}})
            .readyWhen([](ViewController *vc) { return qobject_cast<LKBookpartTableViewController *>(vc)->rows()->rowCount() > 0; }),
        TourScreen(QStringLiteral("LKVideoPartTableViewController"))
            .configuredBy([](ViewController *vc, TourContext &context) {
                const QJsonArray albums = sampleAnswer(context, QStringLiteral("video_album.json")).value(QStringLiteral("list")).toArray();
                qobject_cast<LKVideoPartTableViewController *>(vc)->setAlbum(
                    LKSqlParser::parserZhuanJiWithDic(albums.first().toObject()));
            })
            // Grabbed once the first lesson has played for a second (a frame of the sample video shows).
            .readyWhen([](ViewController *vc) {
                return qobject_cast<LKVideoPartTableViewController *>(vc)->playerController()->position() > 1000;
            }),
        TourScreen(QStringLiteral("LKZuoWenTableViewController"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("primary"), true}, {QStringLiteral("title"), QStringLiteral("小学作文")}}),
        TourScreen(QStringLiteral("LKZuowenListTableViewController"))
            .preparedBy(storeLookupLists)
            .withProperties({{QStringLiteral("albumid"), QStringLiteral("31")}, {QStringLiteral("title"), QStringLiteral("三年级作文")}})
            .readyWhen([](ViewController *vc) {
                // The first unit opened once the units are in.
                auto *units = qobject_cast<LKZuowenListTableViewController *>(vc);
                if (units->selectedIndexpath() < 0 && units->dataArray()->rowCount() > 0)
                    units->didSelectRowAtIndex(0);
                return units->selectedIndexpath() == 0;
            }),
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
            .preparedBy(storeLookupLists)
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
