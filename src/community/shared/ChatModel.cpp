/*
 * Turns friend-chat records, discussion dictionaries and just-sent items into ChatMessageFrame
 * bubbles kept in m_dataSource, and serves them to the list view as roles and row heights. Each
 * add path sets the sender id, side and time at once and hands the frame a filler for name, face
 * and content. insert and removeAt wrap every row change in the model's signals and then recompute
 * which bubbles show a time line. Older pages go in at row 0 after dropping ids already listed and
 * removing the pushed or sent bubbles they replace. Reading a picture row queues its fetch for a
 * later event-loop turn, and a font or width change invalidates every frame's layout.
 */
#include "ChatModel.h"

#include "Clock.h"
#include "JsonValue.h"
#include "LKUtileClass.h"
#include "PictureLoader.h"
#include "Platform.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
using L = QLatin1String;

// A text member: text as it is, a number's digits; anything else counts as absent.
QString textOf(const QJsonValue &v)
{
    return v.isString() || v.isDouble() ? JsonValue::textForm(v) : QString();
}

// An id that names somebody: not empty and not the factories' "(null)".
bool isId(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String("(null)");
}

bool sameId(const QString &a, const QString &b)
{
    // Two absent ids never match, so when nobody is signed in (an empty own id) no record lands on
    // the own side.
    return isId(a) && a == b;
}

// Epoch seconds of a record's time (a number or a text of digits); none when absent or not positive.
std::optional<double> timeOf(const QJsonValue &v)
{
    if (!v.isString() && !v.isDouble())
        return std::nullopt;
    const double t = JsonValue::doubleValue(v);
    // Zero and negative times give none, so such a bubble never shows a time line and the
    // time-line searches step over it.
    return t > 0 ? std::optional<double>(t) : std::nullopt;
}

// The content rule: the text when there is one; else a picture object's "max"
// (a picture bubble, empty when there is no address); else an empty text.
void setContent(ChatMessage &m, const QString &text, const QJsonValue &image)
{
    if (!text.isEmpty()) {
        m.kind = ChatMessage::Text;
        m.text = text;
    } else if (image.isObject()) {
        m.kind = ChatMessage::Picture;
        const QString max = textOf(image.toObject().value(L("max")));
        const QUrl url(max);
        // An empty or invalid address leaves pictureUrl empty, and messageAt then never queues a
        // fetch, so the bubble stays empty.
        if (!max.isEmpty() && url.isValid())
            m.pictureUrl = url;
    } else {
        // The text is left as the message already had it, which is empty for a freshly made
        // message.
        m.kind = ChatMessage::Text;
    }
}

// A discussion dictionary (the answer or an entry): author {face, name, id},
// time, text, image {max}; what only drawing needs is read when first shown.
ChatMessageFrame::Filler discussionFiller(const QJsonObject &dic)
{
    // The dictionary is captured by value, so the filler still works after the caller's object is
    // gone.
    return [dic](ChatMessage &m) {
        const QJsonObject author = dic.value(L("author")).toObject();
        m.senderName = textOf(author.value(L("name")));
        m.senderFace = textOf(author.value(L("face")));
        setContent(m, textOf(dic.value(L("text"))), dic.value(L("image")));
    };
}

// Id, side and time are set now because sides and time lines are decided before any row is read.
std::shared_ptr<ChatMessageFrame> discussionFrame(const QJsonObject &dic, const QString &authorId, int side)
{
    ChatMessage m;
    m.senderId = authorId;
    m.side = side;
    m.time = timeOf(dic.value(L("time")));
    return std::make_shared<ChatMessageFrame>(std::move(m), discussionFiller(dic));
}

QString authorIdOf(const QJsonObject &dic)
{
    return textOf(dic.value(L("author")).toObject().value(L("id")));
}

// The signed-in user's record (an empty one when nobody is signed in).
QJsonObject userRecord()
{
    return LKUtileClass::UserInformation().value_or(QJsonObject());
}

// The roles of a bubble row, in table order.
enum Role {
    // The order must match roleTable's names, because valueAt switches on the index into that
    // table; RoleCount stays last as the number of roles.
    SenderId,
    SenderName,
    Face,
    Kind,
    Side,
    Text,
    Picture,
    HasPicture,
    ShowTime,
    TimeText,
    TimeRect,
    AvatarRect,
    BubbleRect,
    ContentRect,
    RoleCount
};
}

ChatModel::ChatModel(QObject *parent) : LKListModel(parent) {}

void ChatModel::setFont(const QFont &font)
{
    // An equal font changes nothing, so no layout is thrown away and no signal is sent.
    if (font == m_metrics.font())
        return;
    m_metrics = ChatBubbleMetrics(font, m_metrics.width());
    relayoutAll();
    emit fontChanged();
}

void ChatModel::setWidth(double width)
{
    // A non-finite width is ignored; a NaN would also never compare equal, so every repeated set
    // would lay out again.
    if (width == m_metrics.width() || !std::isfinite(width))
        return;
    m_metrics = ChatBubbleMetrics(m_metrics.font(), width);
    relayoutAll();
    emit widthChanged();
}

void ChatModel::relayoutAll()
{
    // Layouts come lazily from m_metrics, so invalidating every frame and reporting every row
    // makes the view ask again for rects and heights.
    for (const FramePtr &f : std::as_const(m_dataSource))
        f->invalidate();
    if (!m_dataSource.isEmpty())
        emit dataChanged(index(0), index(int(m_dataSource.size()) - 1));
}

void ChatModel::populateRandomDataSource()
{
    // Only empties the list inside a model reset; callers add the rebuilt bubbles afterwards.
    beginResetModel();
    m_dataSource.clear();
    endResetModel();
    emit countChanged();
}

ChatModel::FramePtr ChatModel::friendChatFrame(const std::shared_ptr<LKChat> &chat, const QString &ownId) const
{
    ChatMessage m;
    if (chat->author)
        m.senderId = chat->author->authorid;
    // With nobody signed in ownId is empty, so every record stands on the other side.
    m.side = sameId(m.senderId, ownId) ? ChatMessage::Own : ChatMessage::Other;
    m.time = timeOf(chat->time);
    // The rest when the row is first shown.
    auto frame = std::make_shared<Frame>(std::move(m), [chat](ChatMessage &m) {
        if (chat->author) {
            m.senderName = textOf(chat->author->name);
            m.senderFace = textOf(chat->author->face);
        }
        setContent(m, textOf(chat->text), chat->image);
    });
    // Only a real id is stored, so records without one are never caught by shows or by the id
    // checks of paging.
    if (isId(chat->chatid))
        frame->setChatId(chat->chatid);
    return frame;
}

void ChatModel::addFriendChatItemsToDataSource(const LKList<LKChat> &chats)
{
    const QString ownId = textOf(userRecord().value(L("id")));
    QList<FramePtr> frames;
    frames.reserve(chats.size());
    for (const auto &chat : chats)
        if (chat)
            frames << friendChatFrame(chat, ownId);
    insert(int(m_dataSource.size()), std::move(frames));
}

void ChatModel::addOlderFriendChatItems(const LKList<LKChat> &chats)
{
    const QString ownId = textOf(userRecord().value(L("id")));
    // What is shown: listed ids, and the rows of bubbles that came while open.
    QSet<QString> listed;
    QHash<QString, int> pushed;
    QList<int> sent;  // oldest first
    // One pass sorts the rows by origin. Sent rows count whatever their id, listed ids go into a
    // set, and pushed ids map to their row. Other rows without an id are ignored.
    for (int row = 0; row < m_dataSource.size(); ++row) {
        const Frame &f = *m_dataSource.at(row);
        if (f.origin() == Frame::Sent)
            sent << row;
        else if (f.chatId().isEmpty())
            continue;
        else if (f.origin() == Frame::Listed)
            listed.insert(f.chatId());
        else
            pushed.insert(f.chatId(), row);
    }

    // The page's records to show; the rows they take the place of.
    QList<std::shared_ptr<LKChat>> page;
    QList<int> replaced;
    QList<bool> byId;  // of page: took a pushed bubble's place
    for (const auto &chat : chats) {
        if (!chat)
            continue;
        // An empty or "(null)" id counts as none: such a record is never dropped as a double and
        // never takes a pushed bubble's place.
        const QString id = isId(chat->chatid) ? chat->chatid : QString();
        if (!id.isEmpty()) {
            if (listed.contains(id))
                continue;
            listed.insert(id);  // a double within the page too
        }
        const auto it = id.isEmpty() ? pushed.cend() : pushed.constFind(id);
        byId << (it != pushed.cend());
        if (it != pushed.cend())
            replaced << it.value();
        page << chat;
    }
    // Sent bubbles, by content: a page made after some of them were sent
    // holds the oldest of them, as its newest records of that content by the
    // user. Paired in order, as many as the times allow.
    QHash<QString, QList<int>> sentBy;     // content -> rows, oldest first
    QHash<QString, QList<int>> recordsBy;  // content -> page indices, oldest first
    for (int row : std::as_const(sent)) {
        const ChatMessage &m = m_dataSource.at(row)->message();
        // The key is "p" for any picture and "t" plus the text otherwise. For example, "hi" gives
        // "thi", and a text "p" gives "tp", so a text never collides with the picture key.
        sentBy[m.kind == ChatMessage::Picture ? QStringLiteral("p") : QStringLiteral("t") + m.text] << row;
    }
    for (int i = 0; i < page.size(); ++i) {
        const LKChat &chat = *page.at(i);
        // Left out are records that already replace a pushed bubble, records without a time, and
        // records whose author is not the signed-in user.
        if (byId.at(i) || !timeOf(chat.time) || !chat.author || !sameId(chat.author->authorid, ownId))
            continue;
        const QString text = textOf(chat.text);
        // The same key rule as for sent rows: a record with no text but a picture object is keyed
        // "p".
        recordsBy[text.isEmpty() && chat.image.isObject() ? QStringLiteral("p") : QStringLiteral("t") + text] << i;
    }
    for (auto it = sentBy.cbegin(); it != sentBy.cend(); ++it) {
        const QList<int> &rows = it.value();
        const QList<int> records = recordsBy.value(it.key());
        // Tries the largest pairing first, matching the oldest n sent rows in order against the
        // newest n records of that key. Example: rows sent at 1000 and 1100 and records timed 900
        // and 1050 give n=2, since 900>=400 and 1050>=500, so both rows go. Records timed 200 and
        // 300 fail at n=2 (200<400) and at n=1 (300<400), so none go.
        for (qsizetype n = std::min(rows.size(), records.size()); n > 0; --n) {
            bool timed = true;
            for (qsizetype k = 0; k < n && timed; ++k) {
                // Both dereferences hold: records were only collected with a time, and sent rows
                // always carry the time they were sent.
                const double recordTime = *timeOf(page.at(records.at(records.size() - n + k))->time);
                timed = recordTime >= *m_dataSource.at(rows.at(k))->time() - kSentMatchSlackSeconds;
            }
            if (timed) {
                replaced << rows.mid(0, n);
                break;
            }
        }
    }

    // Removing from the highest row down keeps the lower row numbers valid while earlier removals
    // shift the list.
    std::sort(replaced.begin(), replaced.end(), std::greater<int>());
    for (int row : std::as_const(replaced))
        removeAt(row);
    QList<FramePtr> frames;
    frames.reserve(page.size());
    for (const auto &chat : std::as_const(page))
        frames << friendChatFrame(chat, ownId);
    // The whole page goes in at row 0 in one insertion, and updateTimes then fixes the time line
    // of the first bubble below it.
    insert(0, std::move(frames));
}

QString ChatModel::oldestListedChatId() const
{
    // Scans from the top, so the first listed row with an id is the oldest one; pushed and sent
    // rows are passed over.
    for (const FramePtr &f : m_dataSource)
        if (f->origin() == Frame::Listed && !f->chatId().isEmpty())
            return f->chatId();
    return {};
}

bool ChatModel::shows(const QString &chatId) const
{
    return std::any_of(m_dataSource.cbegin(), m_dataSource.cend(),
                       [&chatId](const FramePtr &f) { return f->chatId() == chatId; });
}

void ChatModel::addfriendChatItemWithDic(const QJsonObject &dic)
{
    const auto chat = LKChat::chatWithChatdic(dic);
    if (isId(chat->chatid) && shows(chat->chatid))
        return;
    FramePtr frame = friendChatFrame(chat, textOf(userRecord().value(L("id"))));
    // Marked pushed so that a later page record with the same id can take its place.
    frame->setOrigin(Frame::Pushed);
    insert(int(m_dataSource.size()), {frame});
}

void ChatModel::addreplyitem(const QJsonObject &reply)
{
    insert(int(m_dataSource.size()), {discussionFrame(reply, authorIdOf(reply), ChatMessage::Own)});
}

void ChatModel::addItemsToDataSource(const QJsonArray &entries, const std::shared_ptr<LKAsk> &ask)
{
    // Without an ask or its author askerId is empty and sameId never matches, so every entry
    // stands on the own side.
    const QString askerId = ask && ask->author ? ask->author->authorid : QString();
    QList<FramePtr> frames;
    frames.reserve(entries.size());
    for (const QJsonValue &entry : entries) {
        // An entry that is no object counts as one whose members are all absent.
        const QJsonObject dic = entry.toObject();
        const QString authorId = authorIdOf(dic);
        frames << discussionFrame(dic, authorId, sameId(authorId, askerId) ? ChatMessage::Other : ChatMessage::Own);
    }
    insert(int(m_dataSource.size()), std::move(frames));
}

void ChatModel::addSpecifiedItem(const SpecifiedItem &item)
{
    const QJsonObject user = userRecord();
    ChatMessage m;
    m.senderId = textOf(user.value(L("id")));
    m.senderName = textOf(user.value(L("username")));
    m.senderFace = textOf(user.value(L("face")));
    // Any side other than Other becomes Own.
    m.side = item.side == ChatMessage::Other ? ChatMessage::Other : ChatMessage::Own;
    m.time = Platform::clock().nowSeconds();
    if (item.kind == ChatMessage::Picture) {
        m.kind = ChatMessage::Picture;
        const int most = ChatBubbleMetrics::kPictureFetchSize;
        // A picture larger than the fetch size in either dimension is scaled to fit that square,
        // keeping its aspect: with a limit of N, a 2N by N picture becomes N by N/2.
        m.picture = item.picture.width() > most || item.picture.height() > most
            ? item.picture.scaled(most, most, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : item.picture;
    } else {
        m.kind = ChatMessage::Text;
        m.text = item.text;
    }
    FramePtr frame = std::make_shared<Frame>(std::move(m));
    // It gets no chat id, so only the content pairing in addOlderFriendChatItems can replace it.
    frame->setOrigin(Frame::Sent);
    insert(int(m_dataSource.size()), {frame});
}

void ChatModel::insert(int at, QList<FramePtr> frames)
{
    if (frames.isEmpty())
        return;
    const int n = int(frames.size());
    beginInsertRows({}, at, at + n - 1);
    for (int i = 0; i < n; ++i)
        m_dataSource.insert(at + i, frames.at(i));
    endInsertRows();
    emit countChanged();
    // Time lines are set after the rows exist; the new rows need no dataChanged because the view
    // reads them fresh.
    updateTimes(at, at + n - 1);
}

void ChatModel::removeAt(int row)
{
    beginRemoveRows({}, row, row);
    m_dataSource.removeAt(row);
    endRemoveRows();
    emit countChanged();
    updateTimeBelow(row);
}

bool ChatModel::showsTime(int row, double t) const
{
    // Looks upward past rows without a time; when none above has one, the bubble shows its time.
    for (int i = row - 1; i >= 0; --i)
        if (const std::optional<double> previous = m_dataSource.at(i)->time())
            return t - *previous >= kTimeGapSeconds;
    return true;
}

void ChatModel::updateTimes(int first, int last)
{
    std::optional<double> previous;
    // The nearest time above the range is the first reference; rows without a time neither show a
    // line nor move the reference.
    for (int i = first - 1; i >= 0 && !previous; --i)
        previous = m_dataSource.at(i)->time();
    for (int i = first; i <= last; ++i) {
        const FramePtr &f = m_dataSource.at(i);
        const std::optional<double> t = f->time();
        // Example: with the previous time at 1000, a bubble at 1200 shows no line (200 < 300) and
        // one at 1300 does.
        f->setShowTime(t && (!previous || *t - *previous >= kTimeGapSeconds));
        if (t)
            previous = t;
    }
    // Only the first timed row below can change, since every later row still compares against a
    // row that did not move.
    updateTimeBelow(last + 1);
}

void ChatModel::updateTimeBelow(int row)
{
    // Stops at the first timed row, reporting it only when its line actually flips.
    for (int i = row; i < m_dataSource.size(); ++i) {
        const FramePtr &f = m_dataSource.at(i);
        const std::optional<double> t = f->time();
        if (!t)
            continue;
        const bool show = showsTime(i, *t);
        if (show != f->showTime()) {
            f->setShowTime(show);
            emit dataChanged(index(i), index(i));
        }
        return;
    }
}

const ChatMessage &ChatModel::messageAt(int row) const
{
    const FramePtr &f = m_dataSource.at(row);
    const ChatMessage &m = f->message();
    // The picture is asked for at most once per frame, however often the row is read.
    if (m.kind == ChatMessage::Picture && !m.pictureUrl.isEmpty() && !f->pictureRequested()) {
        // Asked for once the view is done reading (a picture in memory would
        // otherwise change the row while it is being read).
        f->setPictureRequested();
        m_fetchQueue << f;
        // Only the first queued frame schedules startFetches, so a burst of reads in one pass
        // makes one queued call; const_cast is needed because messageAt is const.
        if (m_fetchQueue.size() == 1)
            QMetaObject::invokeMethod(const_cast<ChatModel *>(this), &ChatModel::startFetches, Qt::QueuedConnection);
    }
    return m;
}

void ChatModel::startFetches()
{
    // The queue is emptied before fetching, so reads during the fetches start a new batch, and
    // frames released since queueing are skipped through their weak pointers.
    const QList<std::weak_ptr<Frame>> queue = std::exchange(m_fetchQueue, {});
    for (const std::weak_ptr<Frame> &weak : queue)
        if (const FramePtr f = weak.lock())
            fetchPicture(f);
}

void ChatModel::fetchPicture(const FramePtr &frame)
{
    const int side = ChatBubbleMetrics::kPictureFetchSize;
    PictureLoader::shared()->load(frame->message().pictureUrl, this,
                                  [this, weak = std::weak_ptr<Frame>(frame)](const QImage &picture) {
                                      const FramePtr f = weak.lock();
                                      if (!f || picture.isNull())
                                          return;  // rebuilt since, or not to be had: the bubble stays empty
                                      // A frame still alive but no longer in the list is left
                                      // alone.
                                      const int row = int(m_dataSource.indexOf(f));
                                      if (row < 0)
                                          return;
                                      f->setPicture(picture);
                                      emit dataChanged(index(row), index(row));
                                  },
                                  QSize(side, side));
}

void ChatModel::scrollToBottom(bool animated)
{
    if (!m_dataSource.isEmpty())
        emit scrollToBottomRequested(animated);
}

void ChatModel::touchAvatar(int row)
{
    // Rows outside the list are ignored.
    if (row >= 0 && row < m_dataSource.size())
        emit avatarTapped(m_dataSource.at(row)->senderId());
}

QList<QByteArray> ChatModel::roleTable() const
{
    return {"senderId",   "senderName", "face",       "kind",       "side",      "text",       "picture",
            "hasPicture", "showTime",   "timeText",   "timeRect",   "avatarRect", "bubbleRect", "contentRect"};
}

int ChatModel::roleCount() const
{
    return RoleCount;
}

QVariant ChatModel::valueAt(int row, int roleIndex) const
{
    const Frame &f = *m_dataSource.at(row);
    // Every role read goes through messageAt, so reading any role fills the message and may queue
    // its picture.
    const ChatMessage &m = messageAt(row);
    switch (roleIndex) {
    case SenderId: return m.senderId;
    case SenderName: return m.senderName;
    case Face: return m.senderFace;
    case Kind: return m.kind;
    case Side: return m.side;
    case Text: return m.text;
    case Picture: return m.picture.isNull() ? QVariant() : QVariant(m.picture);
    case HasPicture: return !m.picture.isNull();
    case ShowTime: return f.showTime();
    case TimeText: return f.timeText();
    // Each rect comes from the frame's layout for the current metrics.
    case TimeRect: return f.layout(m_metrics).timeRect;
    case AvatarRect: return f.layout(m_metrics).avatarRect;
    case BubbleRect: return f.layout(m_metrics).bubbleRect;
    case ContentRect: return f.layout(m_metrics).contentRect;
    default: return {};
    }
}

double ChatModel::heightAt(int row) const
{
    return m_dataSource.at(row)->cellHeight(m_metrics);
}
