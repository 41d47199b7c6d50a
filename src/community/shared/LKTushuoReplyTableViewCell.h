#pragma once
#include "LKListModel.h"
#include "LKModels.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The screen of a reply row: it opens the page of a user whose avatar was tapped.
class LKTushuoReplyTableViewCellDelegate
{
public:
    virtual ~LKTushuoReplyTableViewCellDelegate() = default;
    virtual void touchedUserheaderImageWithUserid(const QString &userid) = 0;
};

// One reply to a reply, a line under its top-level reply: "<author> 回复
// <replied-to>: <text>"; a text of fewer than 7 characters (UTF-16 units)
// stands on the names' line, a longer one on a line of its own below. Its two
// names are buttons: each posts "replytoreply" with a ReplyTarget aimed at
// that person, under the top-level reply (`replyid`).
class LKReplyView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reply cell")
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(QString replyButtonTitle READ replyButtonTitle CONSTANT)
    Q_PROPERTY(QString replytoButtonTitle READ replytoButtonTitle CONSTANT)
    Q_PROPERTY(QString replyText READ replyText CONSTANT)
    Q_PROPERTY(QString replyLongText READ replyLongText CONSTANT)
public:
    // The buttons' tags.
    enum Tag { ReplyButtonTag = 0, ReplytoButtonTag = 1 };
    Q_ENUM(Tag)
    static constexpr int kTag = 100;  // the tag of the lines inside their reply cell
    static constexpr int kShortTextLength = 7;
    static constexpr double kBaseHeight = 32;
    static constexpr double kTextPixelSize = 13;      // the texts of the line
    static constexpr double kDefaultPixelSize = 17;   // the platform's default font

    explicit LKReplyView(QObject *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);

    // setReply: keeps the line and sets its own height: 32 for a short text,
    // else 32 + one line of the long text.
    void setReply(const std::shared_ptr<LKPicReplytoReply> &reply);
    std::shared_ptr<LKPicReplytoReply> reply() const { return m_reply; }
    QString replyid() const { return m_replyid; }
    void setReplyid(const QString &replyid) { m_replyid = replyid; }

    QString replyButtonTitle() const;
    QString replytoButtonTitle() const;
    QString replyText() const;
    QString replyLongText() const;

    // Either name tapped: "replytoreply" with that person under the top-level reply.
    Q_INVOKABLE void replyButtonClicked(int tag);

    // The height a line takes in its row's height: 32 for a short text, else
    // the text wrapped to W - 64 in the default font + 40.
    static double heightWithReply(const LKPicReplytoReply &reply);
    static bool isShortText(const QString &text) { return text.size() < kShortTextLength; }

signals:
    void frameChanged();

private:
    std::shared_ptr<LKPicReplytoReply> m_reply;
    QString m_replyid;
    QRectF m_frame;
    int m_tag = 0;
};

// One reply under a picture post or a news article: the author's avatar,
// name and time, the reply's text, its picture (full width, its own aspect)
// and the nested lines of the replies to it (LKReplyView). Its reply button
// posts "replytoreply" aimed at the reply's author, under this reply.
//
//   m_replies = new LKPagedListOf<LKPicReply, LKPic>(LKTushuoReplyTableViewCell::replyRoles(),
//                                                   &LKTushuoReplyTableViewCell::heithgForRowWithReply, this);
//   delegate: ReplyCell { cellDelegate: root.controller }
class LKTushuoReplyTableViewCell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The row's reply (the role "reply": a std::shared_ptr<LKPicReply> in a QVariant).
    Q_PROPERTY(QVariant reply READ replyVariant WRITE setReplyVariant NOTIFY replyChanged)
    Q_PROPERTY(QObject *delegate READ delegateObject WRITE setDelegateObject NOTIFY delegateChanged)
    Q_PROPERTY(QUrl face READ face NOTIFY replyChanged)
    Q_PROPERTY(QString replyName READ replyName NOTIFY replyChanged)
    Q_PROPERTY(QString replyTime READ replyTime NOTIFY replyChanged)
    Q_PROPERTY(QString replyText READ replyText NOTIFY replyChanged)
    // The text's line as the row height measures it (CellText).
    Q_PROPERTY(QFont textFont READ textFont CONSTANT)
    Q_PROPERTY(double textLineHeight READ textLineHeight CONSTANT)
    Q_PROPERTY(QUrl replyImage READ replyImage NOTIFY replyChanged)
    // The picture's height (0: no picture).
    Q_PROPERTY(double replyImageConstraint READ replyImageConstraint NOTIFY replyChanged)
    // Where the picture starts: under the text's line.
    Q_PROPERTY(double replyImageY READ replyImageY NOTIFY replyChanged)
    Q_PROPERTY(QQmlListProperty<LKReplyView> replyViews READ replyViewList NOTIFY replyChanged)
    Q_PROPERTY(double lastY READ lastY NOTIFY replyChanged)
public:
    static constexpr double kFirstY = 72;        // the layout cursor's start, under the author's line
    static constexpr double kFixedHeight = 80;   // the row besides its text, picture and lines
    static constexpr double kTextPixelSize = 13;
    static constexpr double kLineX = 56;         // the nested lines' left edge
    static constexpr double kLineInset = 64;     // W minus the lines' width

    explicit LKTushuoReplyTableViewCell(QObject *parent = nullptr);

    // setReply: keeps the reply and lays the cell out (the previous lines removed first).
    void setReply(const std::shared_ptr<LKPicReply> &reply);
    std::shared_ptr<LKPicReply> reply() const { return m_reply; }
    QVariant replyVariant() const;
    void setReplyVariant(const QVariant &reply);

    LKTushuoReplyTableViewCellDelegate *delegate() const;
    QObject *delegateObject() const { return m_delegate; }
    void setDelegateObject(QObject *delegate);

    QUrl face() const;
    QString replyName() const;
    QString replyTime() const;
    QString replyText() const;
    static QFont textFont();
    static double textLineHeight();
    QUrl replyImage() const;
    double replyImageConstraint() const { return m_replyImageConstraint; }
    double lastY() const { return m_lastY; }
    double replyImageY() const { return m_replyImageY; }
    QList<LKReplyView *> replyViews() const { return m_lines; }
    QQmlListProperty<LKReplyView> replyViewList();

    // The reply button: "replytoreply" aimed at the reply's author, under this reply.
    Q_INVOKABLE void replyButtonClicked();
    // The avatar: the screen opens the author's page.
    Q_INVOKABLE void touchedheaderView();
    // Removes the nested lines (every subview tagged 100).
    void subviewreomvefromsuperview();

    // The picture's height for a reply: its "height" x W / its "width" (integer
    // values) when its picture has a "max" other than the empty text; 0 when
    // there is no picture or no width (never negative).
    static double pictureHeightWithReply(const LKPicReply &reply);
    // The row height: 80 + the picture's height + one line of the text (13 px)
    // + the height of every nested line.
    static double heithgForRowWithReply(const LKPicReply &reply);
    // The roles of a reply row: "reply" (the reply), for ReplyCell.
    static const LKListModelOf<LKPicReply>::Roles &replyRoles();

signals:
    void replyChanged();
    void delegateChanged();

private:
    std::shared_ptr<LKPicReply> m_reply;
    QPointer<QObject> m_delegate;
    QList<LKReplyView *> m_lines;
    double m_replyImageConstraint = 0;
    double m_lastY = kFirstY;
    double m_replyImageY = kFirstY;
};

Q_DECLARE_METATYPE(std::shared_ptr<LKPicReply>)
