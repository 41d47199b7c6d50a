#pragma once
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// One chat bubble's content: who sent it, on which side it stands, and its
// text or picture.
struct ChatMessage {
    enum Kind { Text = 0, Picture = 1 };
    // Own: drawn on the right with the own bubble look; Other: on the left.
    enum Side { Own = 0, Other = 1 };

    QString senderId;
    QString senderName;
    QString senderFace;  // avatar address
    int kind = Text;
    int side = Own;
    QString text;        // kind Text
    QImage picture;      // kind Picture, once it is there (fitted within kPictureFetchSize)
    QUrl pictureUrl;     // kind Picture: where the picture is fetched from (empty: given, or none)
    std::optional<double> time;  // epoch seconds, when the record carries a time
};

// Where the parts of one bubble stand in its row of the chat list, in points,
// the row's top left being (0, 0).
struct ChatBubbleLayout {
    QRectF timeRect;     // the time line above the bubble (empty when not shown)
    QRectF avatarRect;
    QRectF bubbleRect;   // the bubble's background (its arrow points from here to the avatar)
    QRectF contentRect;  // the text or the picture inside the bubble
    double cellHeight = 0;
    // A text bubble's text as measured, its lines placed from (0, 0): the
    // bubble view draws this at contentRect's top left, so a text is laid out
    // once (null for a picture bubble).
    std::shared_ptr<const QTextLayout> text;
};

// The measures a chat list lays its bubbles out with: the width of a row and
// the font of the bubbles' text (the view draws with the same font).
class ChatBubbleMetrics
{
public:
    static constexpr double kMargin = 10;          // from a row's edges to the avatar; above and below a bubble
    static constexpr double kAvatarSide = 40;
    static constexpr double kAvatarGap = 8;        // between the avatar and its bubble (the arrow stands in it)
    static constexpr double kTimeHeight = 30;      // the time line's row
    static constexpr double kTextPaddingH = 12;
    static constexpr double kTextPaddingV = 10;
    static constexpr double kPicturePadding = 4;
    static constexpr double kPictureMaxSide = 140; // a picture is fitted within this square
    static constexpr double kPictureMinSide = 40;
    static constexpr double kPlaceholderSide = 120;  // a picture bubble whose picture is not there
    // Pictures are fetched fitted within this many pixels (the bubble and the enlarged view).
    static constexpr int kPictureFetchSize = 720;

    // The application's font at 16 pixels.
    static QFont defaultFont();

    explicit ChatBubbleMetrics(const QFont &font = defaultFont(), double width = 375);

    const QFont &font() const { return m_font; }
    double width() const { return m_width; }
    // The widest a text may run before it wraps.
    double maxTextWidth() const;

    // The layout of a message, with or without the time line.
    ChatBubbleLayout layoutOf(const ChatMessage &message, bool showTime) const;
    // A text laid out as the bubble view draws it (plain text, wrapped at word
    // boundaries or anywhere, line breaks kept), and its size.
    std::shared_ptr<QTextLayout> layText(const QString &text, QSizeF *size) const;
    // The size a picture bubble shows a picture at (the placeholder size for none).
    static QSizeF pictureSize(const QImage &picture);

private:
    QFont m_font;
    double m_width;
};

// One row of a chat list: a message, whether a time line stands above it (and
// its text), and the layout, computed when first read and again after the
// message or the list's measures changed.
//
// A long chat is made at once and read a few rows at a time: what a row needs
// only to be drawn (the sender's name and avatar, the text or picture address)
// may be left to a filler, which completes the message when it is first read.
// The sender's id, the side and the time are always given at once.
class ChatMessageFrame
{
public:
    using Filler = std::function<void(ChatMessage &)>;
    // Where a bubble came from: a record the server listed (a page of the
    // chat, a discussion's entries), a message that came in while the chat was
    // open, or what the user has just sent (which has no id of its own).
    enum Origin { Listed, Pushed, Sent };

    // With a filler, only message's sender id, side and time are kept until
    // the message is first read (a long chat holds little for rows never shown).
    explicit ChatMessageFrame(ChatMessage message = {}, Filler fill = {})
        : m_senderId(message.senderId), m_side(message.side), m_time(message.time), m_fill(std::move(fill))
    {
        if (!m_fill)
            m_message = std::make_unique<ChatMessage>(std::move(message));
    }

    const ChatMessage &message() const
    {
        if (!m_message) {
            m_message = std::make_unique<ChatMessage>();
            m_message->senderId = m_senderId;
            m_message->side = m_side;
            m_message->time = m_time;
            const Filler fill = std::move(m_fill);
            m_fill = nullptr;
            if (fill)
                fill(*m_message);
        }
        return *m_message;
    }
    // Known without filling.
    const QString &senderId() const { return m_senderId; }
    int side() const { return m_side; }
    std::optional<double> time() const { return m_time; }

    // The server's id of the message (empty when it has none).
    const QString &chatId() const { return m_chatId; }
    void setChatId(const QString &id) { m_chatId = id; }
    Origin origin() const { return m_origin; }
    void setOrigin(Origin origin) { m_origin = origin; }

    // A fetched picture arrived.
    void setPicture(const QImage &picture)
    {
        message();
        m_message->picture = picture;
        invalidate();
    }
    // Whether the picture has been asked for.
    bool pictureRequested() const { return m_pictureRequested; }
    void setPictureRequested() { m_pictureRequested = true; }

    bool showTime() const { return m_showTime; }
    void setShowTime(bool show)
    {
        if (show == m_showTime)
            return;
        m_showTime = show;
        invalidate();
    }
    // The relative time text of the time (empty without one), made when first read.
    QString timeText() const;

    const ChatBubbleLayout &layout(const ChatBubbleMetrics &metrics) const
    {
        if (!m_layout)
            m_layout = std::make_unique<ChatBubbleLayout>(metrics.layoutOf(message(), m_showTime));
        return *m_layout;
    }
    double cellHeight(const ChatBubbleMetrics &metrics) const { return layout(metrics).cellHeight; }
    bool isLaidOut() const { return bool(m_layout); }
    void invalidate() { m_layout.reset(); }

private:
    QString m_senderId;
    int m_side = ChatMessage::Own;
    std::optional<double> m_time;
    QString m_chatId;
    Origin m_origin = Listed;
    mutable std::unique_ptr<ChatMessage> m_message;  // once read
    mutable Filler m_fill;
    bool m_showTime = false;
    bool m_pictureRequested = false;
    mutable std::optional<QString> m_timeText;
    mutable std::unique_ptr<ChatBubbleLayout> m_layout;  // only rows that were shown have one
};
