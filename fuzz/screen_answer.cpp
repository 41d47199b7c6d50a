// What the screens make of a server answer: the screen a first byte chooses is
// made (no window: its view is not loaded, everything else is), appears, gets the
// answer for every request it makes, and is read as its view reads it (every role
// of every row, its heads and buttons) and driven as a pupil drives it (taps that
// open nothing here, filters, sorts, older pages, pushed messages).
//
//   0 the message centre: its rows, each message's target, a tap marks it read
//   1 a pupil's page from "app_user_info": head (level badge, stars, friend
//     button) and the timeline rows, newest first
//   2 the composition search: the hot keywords into the tag cloud, the topic and
//     genre grids, every tag tapped
//   3 the textbook catalogue: the albums, every choice of the three filters, every sort
//   4 the parts list: the parts' rows and what a row offers
//   5 the Courses tab (classes, lesson albums, the banner and its taps) and the
//     lesson album list
//   6 the chat with a friend: the newest page, an older page, and each message of
//     the page pushed again while the chat is in front
//   7 a pushed message on the chat (holding the sample page): the push link's
//     bytes are the input
//
// Input: the first byte chooses the screen (its value % 8) and how (bit 3: a
// pupil is signed in; bit 4: the page is the signed-in pupil's own, or the push
// goes to another friend's chat); the rest is a server answer as
// fuzz_server_answer takes it (a first line "<status> <content type>", then the
// body; without one, status 200 and JSON), or for 7 the push link's bytes.
#include "FuzzSupport.h"

#include "BtnView.h"
#include "ChatModel.h"
#include "JsonValue.h"
#include "LKBookpartTableViewController.h"
#include "LKDianduTableViewController.h"
#include "LKDiandufenleiTableView.h"
#include "LKFourthTableViewController.h"
#include "LKFriendDiscussTableViewController.h"
#include "LKKeywordCollectionViewCell.h"
#include "LKMessageTableViewCell.h"
#include "LKMyMessageTableViewController.h"
#include "LKPaixuTableView.h"
#include "LKSearchZWCollectionViewController.h"
#include "LKSecondViewController.h"
#include "LKUtileClass.h"
#include "LKwktTableViewController.h"
#include "LearningLists.h"
#include "PictureLoader.h"
#include "Platform.h"
#include "PushStreamBuffer.h"
#include "Singleton.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <cmath>

#ifndef KW_SOURCE_DIR
#error KW_SOURCE_DIR names the source folder (the sample chat page)
#endif

namespace {
constexpr int kScreens = 8;
const QString kSignedIn = QStringLiteral("1001");
const QString kFriend = QStringLiteral("1002");

std::shared_ptr<Fuzz::AnswerTransport> transport;
HttpResponse sampleChatPage;

// Posted events run; the clock moves on far enough for the lists' 1-second ends,
// not so far that the Courses tab's banner turns for a day.
void settle()
{
    Fuzz::settle(10 * 1000);
}

// Every role of every row, as the view reads them; heights are numbers a list can place.
void readRows(const QAbstractItemModel *model)
{
    const QHash<int, QByteArray> roles = model->roleNames();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        for (auto it = roles.begin(); it != roles.end(); ++it) {
            const QVariant v = model->data(index, it.key());
            if (it.value() == LKListModel::kHeightRole) {
                const double h = v.toDouble();
                FUZZ_CHECK(std::isfinite(h) && h >= 0, QStringLiteral("row %1 is %2 high").arg(r).arg(h));
            }
        }
    }
}

// The screen on screen, as a container shows it; the answer of every request it makes is the input's.
void appear(ViewController *screen)
{
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    settle();
}

void leave(ViewController *screen)
{
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    delete screen;
    settle();
}

void signIn(bool signedIn)
{
    if (signedIn)
        LKUtileClass::saveUserInformationWithUserDic(
            {{"id", kSignedIn}, {"username", "小明"}, {"password", "0123456789ABCDEF0123456789ABCDEF"}});
    else
        LKUtileClass::clearLogin();
}

// ---- 0: the message centre ----

void messages()
{
    auto *screen = new LKMyMessageTableViewController;
    appear(screen);
    LKPagedList *list = screen->list();
    list->footerRereshing();  // the next page: the same answer again, appended
    settle();
    readRows(list->model());
    const LKList<LKMessage> shown = screen->messages();
    static const QSet<QString> targets{
        QStringLiteral("LKWendaDetailTableViewController"), QStringLiteral("LKAskDiscussListTableViewController"),
        QStringLiteral("LKTushuoDetailTableViewController"), QStringLiteral("LKNewsDetailTableViewController"),
        QStringLiteral("LKFriendDiscussTableViewController"), QStringLiteral("LKFourthTableViewController")};
    for (int r = 0; r < shown.size(); ++r) {
        const LKMessage &m = *shown.at(r);
        const qint64 kind = JsonValue::integerValue(m.action);
        const LKMyMessageTableViewController::Target target = LKMyMessageTableViewController::targetFor(m);
        FUZZ_CHECK(target.identifier.isEmpty() == (kind < 1 || kind > 8), target.identifier);
        FUZZ_CHECK(target.identifier.isEmpty() || targets.contains(target.identifier), target.identifier);
        FUZZ_CHECK(target.identifier.isEmpty() || target.properties.size() >= 1, target.identifier);
        FUZZ_CHECK(LKMessageTableViewCell::categoryFor(m.action).isEmpty() == (kind < 1 || kind > 9),
                   QStringLiteral("the label of kind %1").arg(kind));
        // A tap marks the message read (the screen it opens is not there here).
        screen->didSelectRowAtIndex(r);
        const bool read = LKListModel::roleValue(list->model(), r, "read").toBool();
        FUZZ_CHECK(read == !JsonValue::textForm(m.messageid).isEmpty(),
                   QStringLiteral("row %1 (id %2) read: %3").arg(r).arg(JsonValue::textForm(m.messageid)).arg(read));
    }
    if (!shown.isEmpty()) {
        const int before = list->model()->rowCount();
        screen->deleteRow(0);
        settle();
        FUZZ_CHECK(list->model()->rowCount() >= before - 1, QStringLiteral("a deletion took more than its row"));
    }
    leave(screen);
    Platform::userDefaults().remove(QStringLiteral("messageids"));
}

// ---- 1: a pupil's page ----

std::optional<double> secondsOf(const QJsonValue &v)
{
    double d = 0;
    bool ok = v.isDouble();
    if (ok)
        d = v.toDouble();
    else if (v.isString())
        d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

void userPage(bool signedIn, bool own)
{
    auto *screen = new LKFourthTableViewController;
    screen->setUserid(own ? kSignedIn : QStringLiteral("1003"));
    appear(screen);
    readRows(screen->list()->model());
    const QStringList stars = screen->stars();
    FUZZ_CHECK(stars.size() == LKFourthTableViewController::kStarCount, stars.join(','));
    // Full stars, at most one half star, then none.
    int at = 0;
    while (at < stars.size() && stars.at(at) == LKFourthTableViewController::kFullStar)
        ++at;
    if (at < stars.size() && stars.at(at) == LKFourthTableViewController::kHalfStar)
        ++at;
    while (at < stars.size() && stars.at(at).isEmpty())
        ++at;
    FUZZ_CHECK(at == stars.size(), stars.join(','));
    if (screen->isLoaded()) {
        FUZZ_CHECK(screen->isLevelShown(), QStringLiteral("a loaded page without its level"));
        FUZZ_CHECK(!screen->isBackButtonHidden(), QStringLiteral("a pupil's page without its back button"));
        if (!signedIn || own)
            FUZZ_CHECK(screen->isSetUpButtonHidden(), QStringLiteral("a friend button on one's own or a signed-out page"));
        if (!screen->isSetUpButtonHidden())
            FUZZ_CHECK(screen->setUpButtonImageName()
                           == (screen->isFriend() ? LKFourthTableViewController::kChatImage : LKFourthTableViewController::kAddImage),
                       screen->setUpButtonImageName());
        // An answer without a user leaves the badge without a picture.
        const QString badge = screen->levelImageName();
        FUZZ_CHECK(badge.isEmpty() || (badge.startsWith(u'v') && badge.endsWith(QLatin1String(".png"))), badge);
    }
    // The timeline: newest first, entries without a time last.
    const auto &entries = screen->entries();
    bool untimed = false;
    double last = qInf();
    for (const auto &e : entries) {
        FUZZ_CHECK(e->type == QLatin1String("pic") ? bool(e->pic) : e->type == QLatin1String("ask") && e->ask, e->type);
        const std::optional<double> t = secondsOf(e->timestamp);
        if (!t) {
            untimed = true;
            continue;
        }
        FUZZ_CHECK(!untimed && *t <= last, QStringLiteral("the timeline out of order at %1").arg(*t));
        last = *t;
    }
    for (int r = 0; r < entries.size(); ++r)
        screen->didSelectRowAtIndex(r);  // opens nothing here
    screen->seupButtonClicked();        // adds the friend, or opens nothing
    settle();
    leave(screen);
}

// ---- 2: the composition search ----

void compositionSearch()
{
    auto *screen = new LKSearchZWCollectionViewController;
    appear(screen);
    const int keywords = int(screen->keywords().size());
    const BtnView *cloud = screen->keywordCell()->btnView();
    FUZZ_CHECK(screen->keywordCellHeight() >= 50 && (screen->keywordCellHeight() - 50) % 40 == 0,
               QString::number(screen->keywordCellHeight()));
    if (keywords == 0) {
        FUZZ_CHECK(screen->keywordCellHeight() == 50, QStringLiteral("a cloud without keywords"));
    } else {
        FUZZ_CHECK(cloud && cloud->buttons().size() == keywords, QStringLiteral("the tags of %1 keywords").arg(keywords));
        FUZZ_CHECK(int(cloud->height()) == screen->keywordCellHeight(), QStringLiteral("the cloud and its cell"));
        for (int i = 0; i < keywords; ++i) {
            BtnViewButton *tag = cloud->buttons().at(i);
            const QRectF frame = tag->frame();
            FUZZ_CHECK(tag->tag() == 300 + i, QString::number(tag->tag()));
            FUZZ_CHECK(frame.height() == BtnView::kTagHeight && frame.width() >= 20 && frame.left() >= 10
                           && frame.bottom() <= cloud->height(),
                       QStringLiteral("tag %1 at %2,%3 %4x%5 in a cloud %6 high")
                           .arg(i).arg(frame.left()).arg(frame.top()).arg(frame.width()).arg(frame.height()).arg(cloud->height()));
            // On the first row a tag stays within the screen.
            if (frame.top() == 10)
                FUZZ_CHECK(frame.right() <= cloud->width(), QStringLiteral("tag %1 past the screen on the first row").arg(i));
            tag->sendTouchUpInside();  // the results open with its keyword (nothing to open here)
        }
    }
    const int sections[] = {LKSearchZWCollectionViewController::TopicSection, LKSearchZWCollectionViewController::TypeSection};
    const qsizetype models[] = {screen->topics().size(), screen->types().size()};
    const LKListModel *cells[] = {screen->topicCells(), screen->typeCells()};
    for (int s = 0; s < 2; ++s) {
        const int items = screen->numberOfItemsInSection(sections[s]);
        FUZZ_CHECK(items % 5 == 0 && items >= models[s] && items < models[s] + 5 && items == cells[s]->rowCount(),
                   QStringLiteral("%1 cells for %2").arg(items).arg(models[s]));
        readRows(cells[s]);
        for (int i = 0; i < items; ++i) {
            FUZZ_CHECK(LKListModel::roleValue(cells[s], i, "filler").toBool() == (i >= models[s]), QString::number(i));
            const QSizeF size = screen->sizeForItemAtIndexPath(sections[s], i, 375);
            FUZZ_CHECK(size.width() > 0 && size.height() > 0, QStringLiteral("a cell of no size"));
            screen->didSelectItemAtIndexPath(sections[s], i);
        }
    }
    leave(screen);
}

// ---- 3: the textbook catalogue ----

QString idsOf(const LKList<LKBookAlbum> &albums)
{
    QStringList ids;
    for (const auto &a : albums)
        ids << JsonValue::textForm(a->albumid);
    return ids.join(',');
}

void catalogue()
{
    auto *screen = new LKDianduTableViewController;
    screen->setAubumid(QStringLiteral("1"));
    appear(screen);
    LKListModel *rows = screen->list()->model();
    readRows(rows);
    const LKList<LKBookAlbum> all = screen->allAlbums();
    FUZZ_CHECK(screen->albums() == all, QStringLiteral("the albums shown are not those sent"));
    LKDiandufenleiTableView *chooser = screen->chooser();
    for (int tag = 0; tag < 3; ++tag) {
        const QJsonArray choices = tag == 0 ? screen->bookgrades() : tag == 1 ? screen->booksubjects() : screen->bookpresses();
        for (int row = 0; row <= choices.size(); ++row) {
            screen->clickedHeaderButton(tag);
            chooser->didSelectRowAtIndex(row);  // past the last: nothing happens
            chooser->hide();
            // The albums shown pass every filter, in the order sent.
            const LKList<LKBookAlbum> shown = screen->albums();
            qsizetype from = 0;
            for (const auto &a : shown) {
                from = all.indexOf(a, from);
                FUZZ_CHECK(from >= 0, QStringLiteral("an album shown that was not sent, or out of order"));
                ++from;
                FUZZ_CHECK(LearningLists::passes(screen->currentgrade(), a->grade_id)
                               && LearningLists::passes(screen->currentsubject(), a->subjects_id)
                               && LearningLists::passes(screen->currentpress(), a->press_id),
                           QStringLiteral("album %1 shown against the filters").arg(JsonValue::textForm(a->albumid)));
            }
            readRows(rows);
        }
    }
    // Every sort: the same albums, in another order.
    const qsizetype sorts = LearningLists::sortEntries().size();
    for (int sort = 0; sort < sorts; ++sort) {
        LKList<LKBookAlbum> before = screen->albums();
        screen->menuLand();
        screen->sortMenu()->didSelectRowAtIndex(sort);
        settle();
        LKList<LKBookAlbum> after = screen->albums();
        FUZZ_CHECK(after.size() == before.size(), QStringLiteral("sort %1 lost albums").arg(sort));
        const auto byAddress = [](const auto &a, const auto &b) { return a.get() < b.get(); };
        std::sort(before.begin(), before.end(), byAddress);
        std::sort(after.begin(), after.end(), byAddress);
        FUZZ_CHECK(after == before, QStringLiteral("sort %1 changed the albums: %2").arg(sort).arg(idsOf(after)));
        readRows(rows);
    }
    leave(screen);
    LKDiandufenleiTableView::forgetShared();
    LKPaixuTableView::forgetShared();
}

// ---- 4: the parts list ----

void parts()
{
    auto *screen = new LKBookpartTableViewController;
    screen->setAlbumid(QStringLiteral("21"));
    appear(screen);
    LKListModelOf<LKBookpartRow> *rows = screen->rows();
    readRows(rows);
    for (int r = 0; r < rows->rowCount(); ++r) {
        const LKBookpartRow &row = *rows->at(r);
        FUZZ_CHECK(row.part, QStringLiteral("a row without its part"));
        const LearningLists::SizeText size = LearningLists::splitSizeText(row.part->size);
        FUZZ_CHECK(size.number + size.unit == row.part->size, row.part->size);
        const double progress = LKListModel::roleValue(rows, r, "progress").toDouble();
        FUZZ_CHECK(progress >= 0 && progress <= 1, QString::number(progress));
        // Nothing is downloaded in this run: nothing to delete.
        FUZZ_CHECK(!screen->canDeleteRowAtIndex(r) && !screen->deleteFileAtRow(r), row.url);
    }
    leave(screen);
}

// ---- 5: the Courses tab and the lesson albums ----

void courses()
{
    auto *tab = new LKSecondViewController;
    appear(tab);
    readRows(tab->bookclassModel());
    readRows(tab->videolistModel());
    FUZZ_CHECK(tab->bookclassModel()->rowCount() == qMin<qsizetype>(tab->bookclass().size(), LKSecondViewController::kClassesShown),
               QStringLiteral("classes shown"));
    tab->moreButtonClickedWithTitle(QStringLiteral("课本点读"));
    FUZZ_CHECK(tab->bookclassModel()->rowCount() == tab->bookclass().size(), QStringLiteral("every class after more"));
    readRows(tab->bookclassModel());
    if (GLTImageCollectionView *banner = tab->imageScrollView()) {
        const int pictures = int(tab->lunboList().size());
        FUZZ_CHECK(banner->extendedUrls().size() == pictures + 2, QStringLiteral("the banner's slots"));
        for (int i = -1; i <= pictures + 1; ++i)
            tab->didSelectImageWithNumber(i);  // opens nothing here
        Fuzz::environment().clock->advance(LKSecondViewController::kBannerSeconds * 1000 * 3);
    } else {
        FUZZ_CHECK(tab->lunboList().isEmpty(), QStringLiteral("banner items without a banner"));
    }
    leave(tab);

    auto *lessons = new LKwktTableViewController;
    appear(lessons);
    readRows(lessons->albumsModel());
    leave(lessons);
}

// ---- 6, 7: the chat ----

// No message is shown twice.
void checkChat(const ChatModel *model)
{
    QSet<QString> ids;
    for (int r = 0; r < model->rowCount(); ++r) {
        const ChatMessageFrame &frame = model->frameAt(r);
        model->messageAt(r);
        if (frame.chatId().isEmpty())
            continue;
        FUZZ_CHECK(!ids.contains(frame.chatId()), QStringLiteral("message %1 shown twice").arg(frame.chatId()));
        ids.insert(frame.chatId());
    }
    readRows(model);
}

LKFriendDiscussTableViewController *openChat()
{
    auto *chat = new LKFriendDiscussTableViewController;
    chat->setFriendid(kFriend);
    chat->chatmodel()->setWidth(375);
    appear(chat);
    Fuzz::environment().screens->visible = chat;
    return chat;
}

void closeChat(LKFriendDiscussTableViewController *chat)
{
    Fuzz::environment().screens->visible = nullptr;
    leave(chat);
}

// The push link's bytes through its stream and routing, as the link hands them over.
void push(const QByteArray &bytes)
{
    static Singleton link;
    LKUtileClass::setTopNotiPresenter([](const QJsonObject &) {});
    PushStreamBuffer stream;
    stream.append(bytes, [](const QJsonObject &event) { link.handleEvent(event); });
    settle();
}

void chatPages()
{
    LKFriendDiscussTableViewController *chat = openChat();
    ChatModel *model = chat->chatmodel();
    checkChat(model);
    const int first = model->rowCount();
    chat->headerRereshing();  // an older page: the same answer again
    settle();
    FUZZ_CHECK(model->rowCount() >= first, QStringLiteral("an older page took bubbles away"));
    checkChat(model);
    // Each message of the page pushed while the chat is in front: shown already, so not again.
    const LKKDLAPI::HttpManager::Outcome outcome = LKKDLAPI::managerFor(LKKDLAPI::Manager::Json).read(transport->response);
    if (outcome.hasAnswer) {
        QByteArray events;
        for (const QJsonValue &item : outcome.answer.value(QStringLiteral("list")).toArray())
            events += QJsonDocument(QJsonObject{{"id", 1}, {"action", 5}, {"parent", kFriend}, {"item", item}})
                          .toJson(QJsonDocument::Compact)
                + "\r\n";
        push(events);
        checkChat(model);
    }
    closeChat(chat);
}

void pushedChatItem(const QByteArray &bytes, bool otherFriend)
{
    transport->response = sampleChatPage;
    LKFriendDiscussTableViewController *chat = openChat();
    if (otherFriend)
        chat->setFriendid(QStringLiteral("1003"));
    ChatModel *model = chat->chatmodel();
    push(bytes);
    checkChat(model);
    chat->headerRereshing();
    settle();
    checkChat(model);
    closeChat(chat);
}

// Picture fetches of the chat go to a proxy that closes every connection: no
// request leaves the machine, and every fetch fails at once.
QTcpServer *refusingProxy()
{
    auto *proxy = new QTcpServer;
    if (!proxy->listen(QHostAddress::LocalHost))
        Fuzz::fail("listen");
    QObject::connect(proxy, &QTcpServer::newConnection, proxy, [proxy] {
        while (QTcpSocket *socket = proxy->nextPendingConnection()) {
            socket->abort();
            socket->deleteLater();
        }
    });
    return proxy;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Gui);
    transport = std::make_shared<Fuzz::AnswerTransport>();
    Platform::setHttp(transport);
    PictureLoader::setShared(std::make_shared<PictureLoader>(Fuzz::workFolder() + QStringLiteral("/images")));
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), refusingProxy()->serverPort()));
    QFile page(QStringLiteral(KW_SOURCE_DIR "/sample/answers/my_chat_list.0.json"));
    if (!page.open(QIODevice::ReadOnly))
        Fuzz::fail("the sample chat page", page.fileName());
    sampleChatPage = Fuzz::answerOf("200 application/json\n" + page.readAll());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const quint8 choice = data[0];
    const QByteArray rest = Fuzz::bytes(data + 1, size - 1);
    const bool signedIn = choice & 0x08;
    const bool variant = choice & 0x10;
    transport->response = Fuzz::answerOf(rest);
    const int screen = choice % kScreens;
    signIn(signedIn || screen >= 6);  // the chat asks only for a signed-in pupil
    switch (screen) {
    case 0: messages(); break;
    case 1: userPage(signedIn, variant); break;
    case 2: compositionSearch(); break;
    case 3: catalogue(); break;
    case 4: parts(); break;
    case 5: courses(); break;
    case 6: chatPages(); break;
    case 7: pushedChatItem(rest, variant); break;
    }
    LKUtileClass::clearLogin();
    settle();
    return 0;
}
