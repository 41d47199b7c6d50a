/*
 * Lays out and measures reply rows. The static helpers give a row's height from the reply alone,
 * and setReply places the same pieces (text line, full-width picture, one LKReplyView per nested
 * reply) by advancing a y cursor from 72. The nested lines are QObjects parented to the cell,
 * rebuilt on every setReply after the previous ones are scheduled for deletion. Every name or
 * reply button posts a ReplyTarget carrying the top-level reply's id, and the avatar goes to the
 * delegate screen.
 */
#include "LKTushuoReplyTableViewCell.h"

#include "CellText.h"
#include "JsonValue.h"
#include "LKJiaoliuTableViewCell2.h"
#include "ReplyTarget.h"

#include <QJsonObject>
#include <cmath>

namespace {
QString authorName(const std::shared_ptr<LKAuthor> &author)
{
    return author ? JsonValue::textForm(author->name) : QString();
}
QString authorId(const std::shared_ptr<LKAuthor> &author)
{
    return author ? author->authorid : QString();
}
}

// ---- LKReplyView ---------------------------------------------------------------------

LKReplyView::LKReplyView(QObject *parent) : QObject(parent) {}

void LKReplyView::setFrame(const QRectF &frame)
{
    if (m_frame == frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

void LKReplyView::setReply(const std::shared_ptr<LKPicReplytoReply> &reply)
{
    m_reply = reply;
    const QString text = reply ? JsonValue::textForm(reply->text) : QString();
    // Position and width are kept from the frame the cell set; only the height is replaced, and
    // setFrame emits frameChanged only if the result differs.
    QRectF f = m_frame;
    f.setHeight(isShortText(text) ? kBaseHeight : CellText::lineHeight(text, kTextPixelSize) + kBaseHeight);
    setFrame(f);
}

QString LKReplyView::replyButtonTitle() const
{
    return m_reply ? authorName(m_reply->author) : QString();
}

QString LKReplyView::replytoButtonTitle() const
{
    return m_reply ? JsonValue::textForm(m_reply->reply_name) : QString();
}

// For a non-empty text exactly one of replyText and replyLongText is non-empty: "hello!" (6 units)
// goes here, "hello!!" (7) to replyLongText.
QString LKReplyView::replyText() const
{
    const QString text = m_reply ? JsonValue::textForm(m_reply->text) : QString();
    return isShortText(text) ? text : QString();
}

QString LKReplyView::replyLongText() const
{
    const QString text = m_reply ? JsonValue::textForm(m_reply->text) : QString();
    return isShortText(text) ? QString() : text;
}

void LKReplyView::replyButtonClicked(int tag)
{
    if (!m_reply)
        return;
    // The reply button aims at the line's author by name and authorid; the replied-to button uses
    // reply_name and the reply field as the id; both stay under the top-level reply through
    // m_replyid.
    if (tag == ReplyButtonTag)
        ReplyTarget{authorName(m_reply->author), authorId(m_reply->author), m_replyid}.post();
    else if (tag == ReplytoButtonTag)
        ReplyTarget{JsonValue::textForm(m_reply->reply_name), JsonValue::textForm(m_reply->reply), m_replyid}.post();
}

double LKReplyView::heightWithReply(const LKPicReplytoReply &reply)
{
    const QString text = JsonValue::textForm(reply.text);
    if (isShortText(text))
        return kBaseHeight;
    // Example with W = 375: a long text wraps to 311 points in the 17 px font, and 40 is added to
    // its wrapped height.
    const double width = LKJiaoliuTableViewCell2::screenWidth() - LKTushuoReplyTableViewCell::kLineInset;
    return CellText::wrappedHeight(text, kDefaultPixelSize, width) + 40;
}

// ---- LKTushuoReplyTableViewCell --------------------------------------------------------

LKTushuoReplyTableViewCell::LKTushuoReplyTableViewCell(QObject *parent) : QObject(parent) {}

// Example with W = 375: a picture 600 wide and 400 high gets 400 × 375 / 600 = 250. A missing
// "max" does not zero the height; only an empty string does.
double LKTushuoReplyTableViewCell::pictureHeightWithReply(const LKPicReply &reply)
{
    if (!reply.image.isObject())
        return 0;
    const QJsonObject image = reply.image.toObject();
    const QJsonValue max = image.value(QStringLiteral("max"));
    if (max.isString() && max.toString().isEmpty())
        return 0;
    const qint64 width = JsonValue::integerValue(image.value(QStringLiteral("width")));
    const qint64 height = JsonValue::integerValue(image.value(QStringLiteral("height")));
    if (width <= 0 || height <= 0)
        return 0;
    return double(height) * LKJiaoliuTableViewCell2::screenWidth() / double(width);
}

double LKTushuoReplyTableViewCell::heithgForRowWithReply(const LKPicReply &reply)
{
    double height = kFixedHeight + pictureHeightWithReply(reply)
                    + CellText::lineHeight(JsonValue::textForm(reply.text), kTextPixelSize);
    // Null entries add nothing to the height.
    for (const auto &line : reply.replylist)
        if (line)
            height += LKReplyView::heightWithReply(*line);
    return height;
}

QFont LKTushuoReplyTableViewCell::textFont()
{
    return CellText::font(kTextPixelSize);
}

double LKTushuoReplyTableViewCell::textLineHeight()
{
    return CellText::lineSpacing(kTextPixelSize);
}

const LKListModelOf<LKPicReply>::Roles &LKTushuoReplyTableViewCell::replyRoles()
{
    // Built once on first call; the reference stays valid for the program's lifetime.
    static const LKListModelOf<LKPicReply>::Roles roles{
        {"reply", [](const std::shared_ptr<LKPicReply> &reply) { return QVariant::fromValue(reply); }},
        {"replyid", [](const LKPicReply &reply) { return QVariant(JsonValue::textForm(reply.replyid)); }},
    };
    return roles;
}

void LKTushuoReplyTableViewCell::subviewreomvefromsuperview()
{
    // std::exchange empties m_lines first, so the member never holds lines already scheduled for
    // deletion; deleteLater defers each deletion until control returns to the event loop.
    const QList<LKReplyView *> lines = std::exchange(m_lines, {});
    QList<LKReplyView *> kept;
    for (LKReplyView *line : lines) {
        if (line->tag() == LKReplyView::kTag)
            line->deleteLater();
        else
            kept << line;
    }
    m_lines = kept;
}

void LKTushuoReplyTableViewCell::setReply(const std::shared_ptr<LKPicReply> &reply)
{
    m_reply = reply;
    // Reset before the null check, so a null reply leaves no picture height and the cursor back at
    // 72.
    m_replyImageConstraint = 0;
    // Old lines go before new ones are made; each new line is tagged 100, so the next call removes
    // it too.
    subviewreomvefromsuperview();
    m_lastY = kFirstY;
    if (reply) {
        m_replyImageConstraint = pictureHeightWithReply(*reply);
        const double textHeight = CellText::lineHeight(JsonValue::textForm(reply->text), kTextPixelSize);
        // The text's line starts at 52; the picture follows it, 4 points below.
        m_replyImageY = 56 + textHeight;
        // Example with W = 375, a 250-point picture and a 16-point text line: the first nested
        // line starts at 72 + 250 + 16 = 338, at x 56 and 311 wide.
        m_lastY += m_replyImageConstraint;
        m_lastY += textHeight;
        const double width = LKJiaoliuTableViewCell2::screenWidth() - kLineInset;
        const QString replyid = JsonValue::textForm(reply->replyid);
        for (const auto &element : reply->replylist) {
            auto *line = new LKReplyView(this);
            line->setTag(LKReplyView::kTag);
            // setFrame comes before setReply: setReply keeps this frame's position and width and
            // replaces only its height, which the cursor then advances by.
            line->setFrame(QRectF(kLineX, m_lastY, width, LKReplyView::kBaseHeight));
            line->setReply(element);
            line->setReplyid(replyid);
            m_lastY += line->frame().height();
            m_lines << line;
        }
    }
    // One signal after the whole layout, so QML reads the complete lines list, cursor and picture
    // values together.
    emit replyChanged();
}

QVariant LKTushuoReplyTableViewCell::replyVariant() const
{
    return QVariant::fromValue(m_reply);
}

void LKTushuoReplyTableViewCell::setReplyVariant(const QVariant &reply)
{
    setReply(reply.value<std::shared_ptr<LKPicReply>>());
}

LKTushuoReplyTableViewCellDelegate *LKTushuoReplyTableViewCell::delegate() const
{
    // Null when no delegate is set, when it was destroyed, or when it does not implement the
    // delegate interface.
    return dynamic_cast<LKTushuoReplyTableViewCellDelegate *>(m_delegate.data());
}

void LKTushuoReplyTableViewCell::setDelegateObject(QObject *delegate)
{
    if (m_delegate == delegate)
        return;
    m_delegate = delegate;
    emit delegateChanged();
}

QUrl LKTushuoReplyTableViewCell::face() const
{
    return m_reply && m_reply->author ? QUrl(JsonValue::textForm(m_reply->author->face)) : QUrl();
}

QString LKTushuoReplyTableViewCell::replyName() const
{
    return m_reply ? authorName(m_reply->author) : QString();
}

QString LKTushuoReplyTableViewCell::replyTime() const
{
    return m_reply ? m_reply->time : QString();
}

QString LKTushuoReplyTableViewCell::replyText() const
{
    return m_reply ? JsonValue::textForm(m_reply->text) : QString();
}

QUrl LKTushuoReplyTableViewCell::replyImage() const
{
    if (!m_reply || !m_reply->image.isObject())
        return {};
    return QUrl(JsonValue::textForm(m_reply->image.toObject().value(QStringLiteral("max"))));
}

QQmlListProperty<LKReplyView> LKTushuoReplyTableViewCell::replyViewList()
{
    // The property reads m_lines itself, so QML sees the list that setReply rebuilds before it
    // emits replyChanged.
    return QQmlListProperty<LKReplyView>(this, &m_lines);
}

void LKTushuoReplyTableViewCell::replyButtonClicked()
{
    if (!m_reply)
        return;
    // Unlike a nested line's buttons, the target's reply id here is this reply's own id.
    ReplyTarget{authorName(m_reply->author), authorId(m_reply->author), JsonValue::textForm(m_reply->replyid)}.post();
}

void LKTushuoReplyTableViewCell::touchedheaderView()
{
    if (!m_reply)
        return;
    // A reply without an author still calls the delegate, with an empty id.
    if (LKTushuoReplyTableViewCellDelegate *d = delegate())
        d->touchedUserheaderImageWithUserid(authorId(m_reply->author));
}
