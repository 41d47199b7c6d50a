#pragma once
#include "PictureUpload.h"
#include "PlaceholderText.h"
#include "ViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AlertView;
class PictureSource;

// The question composer ("提问"): a text, at most one picture (from the
// camera or the photo library, through the picture-source sheet; the
// full-screen recipe keeps its two texts and its size as unsigned integers
// until the post), one grade and one subject chosen from chips (the start-up
// answer's lists, without "全年级" and "全科目"; the first of each at start),
// and a reward of coins (at least 1). Post ("发布") sends "ask_post".
//
// A post needs text or a picture (the reminder "必须包含图片或文字描述"
// otherwise) and a grade and a subject: with an empty list (no start-up answer
// stored yet) nothing can be sent. The composer closes when the server has
// accepted the post, without a message; a refused post ("result") or a failed
// one ("发帖失败！！") is told in the status-bar message view and leaves the
// composer open with everything the pupil gave, to try again. While a post is
// under way a second tap sends nothing.
class LKPostAskViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    // The text view: its text (the placeholder while nothing is written) and its height (grows, never shrinks).
    Q_PROPERTY(PlaceholderText *textView READ textView CONSTANT)
    // The scrolling content's height.
    Q_PROPERTY(double contentViewConstraint READ contentViewConstraint NOTIFY constraintsChanged)
    // The reward's number button: the decimal text of the reward (steppernum).
    Q_PROPERTY(QString stepperTitle READ stepperTitle NOTIFY steppernumChanged)
    // The chips: {id, name} of each section, the highlighted row of each (-1: none).
    Q_PROPERTY(QVariantList grades READ gradesForView CONSTANT)
    Q_PROPERTY(QVariantList subjects READ subjectsForView CONSTANT)
    Q_PROPERTY(int highlightedGradeRow READ highlightedGradeRow NOTIFY choiceChanged)
    Q_PROPERTY(int highlightedSubjectRow READ highlightedSubjectRow NOTIFY choiceChanged)
    Q_PROPERTY(QString gradeAndSubjectText READ gradeAndSubjectText NOTIFY choiceChanged)
    Q_PROPERTY(bool chipsShown READ chipsShown NOTIFY chipsShownChanged)
    // The chip toggle's arrow: "icon_drop_up" while the chips show, else "icon_drop_down".
    Q_PROPERTY(QString arrowImage READ chooseImageName NOTIFY chipsShownChanged)
    // The chosen picture (the redrawn one, a QImage; invalid: none).
    Q_PROPERTY(QVariant picture READ pictureForView NOTIFY pictureChanged)
    Q_PROPERTY(bool sending READ isSending NOTIFY sendingChanged)
    Q_PROPERTY(BarButtonItem *postItem READ postItem CONSTANT)
public:
    static inline const QString kPlaceholder = QStringLiteral("文字描述...");

    explicit LKPostAskViewController(QObject *parent = nullptr);
    ~LKPostAskViewController() override;

    PlaceholderText *textView() const { return m_textView; }
    QString text() const { return m_textView->text(); }
    bool showsPlaceholder() const { return m_textView->showsPlaceholder(); }
    double postTextViewConstraint() const { return m_textView->height(); }
    double contentViewConstraint() const { return m_contentViewConstraint; }
    uint steppernum() const { return m_steppernum; }
    QString stepperTitle() const { return QString::number(m_steppernum); }
    const QJsonArray &grades() const { return m_grades; }
    const QJsonArray &subjects() const { return m_subjects; }
    QVariantList gradesForView() const;
    QVariantList subjectsForView() const;
    int highlightedGradeRow() const { return m_indexpath1; }
    int highlightedSubjectRow() const { return m_indexpath2; }
    // The chosen entries ({"id", "name"}; empty when its list is).
    QJsonObject grade() const { return entryAt(0, m_indexpath1); }
    QJsonObject subject() const { return entryAt(1, m_indexpath2); }
    QString gradeAndSubjectText() const;
    bool chipsShown() const { return m_chipsShown; }
    QString chooseImageName() const;
    // The picture kept for the post (none until one is picked).
    const std::optional<PictureUpload::QuestionPicture> &chosenPicture() const { return m_picture; }
    QVariant pictureForView() const;
    bool isSending() const { return m_sending; }
    BarButtonItem *postItem() const { return m_postItem; }

    void viewDidLoad() override;

    // ---- the text view (textView: its view reports to it) ----
    void textViewDidBeginEditing() { m_textView->didBeginEditing(); }
    void textViewDidEndEditing() { m_textView->didEndEditing(); }
    // Each change the pupil makes; contentHeight: the text's height in the view.
    void textViewDidChange(const QString &text, double contentHeight) { m_textView->didChange(text, contentHeight); }
    // The view's height and width, whenever they or the text view's height change.
    Q_INVOKABLE void updateViewConstraints(double viewHeight, double viewWidth);

    // ---- reward, chips, picture ----
    // Tag 0 lowers the reward (never below 1), tag 1 raises it; other tags do nothing.
    Q_INVOKABLE void stepperNumberAddOrrRelease(int tag);
    // The chip toggle: shows or hides the chips.
    Q_INVOKABLE void choosegradeAndSubject();
    // A chip tapped: section 0 grades, 1 subjects.
    Q_INVOKABLE void didSelectItemAtIndexPath(int section, int row);
    // A chip's width in a collection of that width: a fifth above 320, else a quarter.
    static double chipWidthIn(double collectionWidth);
    Q_INVOKABLE double chipWidth(double collectionWidth) const { return chipWidthIn(collectionWidth); }
    // The picture-source sheet ("打开照相机", "从手机相册选择", "取消").
    Q_INVOKABLE void chooseImage();
    // Sheet button 0: the camera, or "这设备没有相机" without one.
    void openCamera();
    // Sheet button 1: the photo library, one picture.
    void chooseOnePhoto();
    // A picked picture: the full-screen recipe kept for the post, shown.
    void didFinishPickingImage(const QImage &picture);

    // ---- post ----
    Q_INVOKABLE void postAsk();

signals:
    void constraintsChanged();
    void steppernumChanged();
    void choiceChanged();
    void chipsShownChanged();
    void pictureChanged();
    void sendingChanged();
    // The view takes the keyboard away from the text view.
    void resignFirstResponderRequested();

private:
    QJsonObject entryAt(int section, int row) const;
    bool textIsMissing() const;
    void updatePostItem();
    void setSending(bool sending);
    void posted(const QJsonObject &answer);
    void close();

    PlaceholderText *m_textView;
    double m_contentViewConstraint = 0;
    uint m_steppernum = 1;
    QJsonArray m_grades, m_subjects;
    int m_indexpath1 = 0;
    int m_indexpath2 = 0;
    bool m_chipsShown = false;
    std::optional<PictureUpload::QuestionPicture> m_picture;
    bool m_sending = false;
    BarButtonItem *m_postItem;
    PictureSource *m_pictures;
    AlertView *m_reminder;
};
