#include "TourScreens.h"

#include "ArticleRepliesDemo.h"
#include "BookStorage.h"
#include "BookUnpacker.h"
#include "ContentViewController.h"
#include "ImagePickerControllers.h"
#include "LKModels.h"
#include "LKAskDiscussListTableViewController.h"
#include "LKPicPostViewController.h"
#include "LKPostAskViewController.h"
#include "LKWendaDetailTableViewController.h"
#include "LKResetUserNameViewController.h"
#include "LKWebView.h"
#include "LKXYViewController.h"
#include "TopNotiDemo.h"
#include "LKUtileClass.h"
#include "LKSqlParserPages.h"
#include "LKTuShuoTableViewController.h"
#include "LKTushuoDetailTableViewController.h"
#include "PageAppViewController.h"
#include "ScreenViews.h"
#include "Storyboard.h"
#include "Window.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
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

// Nobody signed in.
QString signOut(TourContext &)
{
    LKUtileClass::saveUserInformationWithUserDic({});
    return {};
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

// The table header's demonstration is ready once the article has loaded and the replies are in.
bool articleRepliesReady(ViewController *vc)
{
    auto *demo = qobject_cast<ArticleRepliesDemo *>(vc);
    return demo && demo->isReady();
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
}

QList<TourScreen> tourScreens()
{
    return {
        // The login screen comes as the application's showLoginView brings it: presented.
        // Shown to a pupil who is signed out (a screen prepared with the
        // lookup lists signs the sample pupil in, and a signed-in pupil's
        // login screen leaves at once).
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
        // The push banner down over the screens with a sample event.
        TourScreen(QStringLiteral("TopNotiDemo")).readyWhen([](ViewController *vc) {
            auto *demo = qobject_cast<TopNotiDemo *>(vc);
            return demo && demo->isShowing();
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

        // The table header's demonstration, at the list's top and at its end.
        TourScreen(QStringLiteral("ArticleRepliesDemo")).readyWhen(articleRepliesReady),
        TourScreen(QStringLiteral("ArticleRepliesDemoAtEnd")).readyWhen(articleRepliesReady),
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
        // The question list, and the same with its picker up.
        TourScreen(QStringLiteral("LKWendaTableViewController")).preparedBy(storeLookupLists),
        TourScreen(QStringLiteral("LKgradesubjectView")).preparedBy(storeLookupLists),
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
        // Rows of mixed kinds and the swipe-to-delete row: the question cells name grades and subjects.
        TourScreen(QStringLiteral("RowsDemo")).preparedBy(storeLookupLists),

        // The pupil's messages, posts and favourites, once their first page is in.
        TourScreen(QStringLiteral("LKMyMessageTableViewController")).readyWhen(firstPageShown),
        TourScreen(QStringLiteral("LKMyTiezTableViewController")).readyWhen(firstPageShown),
        TourScreen(QStringLiteral("LKMyLikeListTableViewController")).readyWhen(firstPageShown),

        // Empty screens that carry no behaviour: only their bars show.
        TourScreen(QStringLiteral("LKTextBookCollectionViewController")).emptyByDesign(),
        TourScreen(QStringLiteral("LKapicsViewController")).emptyByDesign(),
    };
}
