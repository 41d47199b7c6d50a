/*
 * Backs the question composer. It holds the text view, the grade and subject lists read once at
 * construction, the highlighted chip rows, the reward, an optional prepared picture and a sending
 * flag. updatePostItem ties the post button to the sending flag and to the presence of a grade and
 * a subject. postAsk checks its preconditions in order, sets sending, and sends everything through
 * LKKDLAPI. Its callbacks clear sending through posted() or the failure path, and the composer
 * closes only after a successful answer. updateViewConstraints keeps the scrolling content's
 * height in step with the view and the text view.
 */
#include "LKPostAskViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKColor.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "PictureSource.h"
#include "ScreenHelpers.h"
#include "StatusBarMessageView.h"
#include "Ui.h"

#include <QPointer>
#include <climits>

namespace {
// Shown when the server gives no "result" text of its own, or when the request fails outright.
const QString kFailed = QStringLiteral("发帖失败！！");

// {id, name} of each entry, as texts.
QVariantList forView(const QJsonArray &entries)
{
    // Ids and names pass through JsonValue::textForm, so numeric ids reach the view as text too.
    QVariantList out;
    for (const QJsonValue &v : entries) {
        const QJsonObject o = v.toObject();
        out << QVariantMap{{QStringLiteral("id"), JsonValue::textForm(o.value(QStringLiteral("id")))},
                           {QStringLiteral("name"), JsonValue::textForm(o.value(QStringLiteral("name")))}};
    }
    return out;
}
}

// A missing stored list becomes an empty array. grade() or subject() is then empty and the post
// button stays disabled.
LKPostAskViewController::LKPostAskViewController(QObject *parent)
    : ViewController(parent),
      m_textView(new PlaceholderText(kPlaceholder, this)),
      m_grades(LKUtileClass::gradeDic().value_or(QJsonArray())),
      m_subjects(LKUtileClass::subjectDic().value_or(QJsonArray())),
      m_postItem(new BarButtonItem(QStringLiteral("发布"), this)),
      m_pictures(new PictureSource(this,
                                   [this](const QList<QImage> &pictures) {
                                       // Only the first picked picture is used. An empty pick
                                       // changes nothing.
                                       if (!pictures.isEmpty())
                                           didFinishPickingImage(pictures.first());
                                   })),
      m_reminder(new AlertView(AlertView::Alert, this))
{
    m_postItem->setAction([this] { postAsk(); });
    // A text-view height change makes the view call updateViewConstraints again.
    connect(m_textView, &PlaceholderText::heightChanged, this, &LKPostAskViewController::constraintsChanged);
    m_reminder->setTitle(QStringLiteral("温馨提示"));
    m_reminder->setMessage(QStringLiteral("必须包含图片或文字描述"));
    m_reminder->setButtonTitles({QStringLiteral("确定")});
}

LKPostAskViewController::~LKPostAskViewController() = default;

void LKPostAskViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("提问"));
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    navigationItem()->setRightBarButtonItem(m_postItem);
    // Run at load so the button starts disabled when either list is empty.
    updatePostItem();
}

// ---- the content's height ---------------------------------------------------------

void LKPostAskViewController::updateViewConstraints(double viewHeight, double viewWidth)
{
    // The content is always a little taller than the screen, so it scrolls,
    // and never shorter than the picture, the text and the rows below them.
    double c = m_contentViewConstraint;
    // With a view 667 high and 375 wide, a content height of 0 becomes 677. Later, with a text
    // view 100 high, the floor is 210.9375 + 320 + 100 = 630.9375, so 677 stays. A text view 200
    // high raises the floor to 730.9375.
    if (c <= viewHeight)
        c = viewHeight + 10;
    else if (c < viewWidth * 9 / 16 + 320 + postTextViewConstraint())
        c = viewWidth * 9 / 16 + 320 + postTextViewConstraint();
    // The signal fires only on a real change, which keeps the view from looping through the height
    // binding.
    if (c != m_contentViewConstraint) {
        m_contentViewConstraint = c;
        emit constraintsChanged();
    }
}

// ---- reward and chips ------------------------------------------------------------

void LKPostAskViewController::stepperNumberAddOrrRelease(int tag)
{
    // At a reward of 1, tag 0 changes nothing. The UINT_MAX bound keeps tag 1 from wrapping to 0.
    // The signal is emitted only after an actual step.
    if (tag == 0 && m_steppernum >= 2)
        --m_steppernum;
    else if (tag == 1 && m_steppernum < UINT_MAX)
        ++m_steppernum;
    else
        return;
    emit steppernumChanged();
}

void LKPostAskViewController::choosegradeAndSubject()
{
    m_chipsShown = !m_chipsShown;
    emit chipsShownChanged();
}

QString LKPostAskViewController::chooseImageName() const
{
    return m_chipsShown ? QStringLiteral("icon_drop_up") : QStringLiteral("icon_drop_down");
}

QVariantList LKPostAskViewController::gradesForView() const
{
    return forView(m_grades);
}

QVariantList LKPostAskViewController::subjectsForView() const
{
    return forView(m_subjects);
}

QJsonObject LKPostAskViewController::entryAt(int section, int row) const
{
    const QJsonArray &list = section == 0 ? m_grades : m_subjects;
    // Section 0 reads grades and any other section reads subjects. A row outside the list gives an
    // empty object.
    return row >= 0 && row < list.size() ? list.at(row).toObject() : QJsonObject();
}

QString LKPostAskViewController::gradeAndSubjectText() const
{
    // With nothing chosen in either list, this yields just "-".
    return JsonValue::textForm(grade().value(QStringLiteral("name"))) + QLatin1Char('-')
        + JsonValue::textForm(subject().value(QStringLiteral("name")));
}

void LKPostAskViewController::didSelectItemAtIndexPath(int section, int row)
{
    int &highlighted = section == 0 ? m_indexpath1 : m_indexpath2;
    // The section check comes after the reference is bound but before it is written. Tapping the
    // highlighted chip again leaves the choice unchanged, because there is no deselecting.
    if ((section != 0 && section != 1) || entryAt(section, row).isEmpty() || row == highlighted)
        return;
    highlighted = row;
    emit choiceChanged();
}

double LKPostAskViewController::chipWidthIn(double collectionWidth)
{
    // A collection 400 wide gives chips 80 wide, and one 320 wide gives 80 as well (a quarter).
    return collectionWidth > 320 ? collectionWidth / 5 : collectionWidth / 4;
}

// ---- picture ---------------------------------------------------------------------

void LKPostAskViewController::chooseImage()
{
    // The keyboard is asked to go away before the sheet shows.
    emit resignFirstResponderRequested();
    m_pictures->showSheet();
}

void LKPostAskViewController::openCamera()
{
    m_pictures->openCamera();
}

void LKPostAskViewController::chooseOnePhoto()
{
    m_pictures->openPhotoLibrary();
}

void LKPostAskViewController::didFinishPickingImage(const QImage &picture)
{
    // A null picture keeps any previous one. A valid picture replaces it with its prepared form.
    if (picture.isNull())
        return;
    m_picture = PictureUpload::fullScreenForQuestion(picture);
    emit pictureChanged();
}

QVariant LKPostAskViewController::pictureForView() const
{
    return m_picture ? QVariant(m_picture->picture) : QVariant();
}

// ---- post ------------------------------------------------------------------------

bool LKPostAskViewController::textIsMissing() const
{
    return !m_textView->isWritten();
}

void LKPostAskViewController::updatePostItem()
{
    // Text and picture are not required here. Their absence is caught in postAsk by the reminder.
    m_postItem->setEnabled(!m_sending && !grade().isEmpty() && !subject().isEmpty());
}

void LKPostAskViewController::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit sendingChanged();
    updatePostItem();
}

void LKPostAskViewController::postAsk()
{
    // The checks run in this order: a post under way, sign-in, content, then grade and subject.
    // Only once all pass does sending become true.
    if (m_sending)
        return;
    if (!ScreenHelpers::requireSignIn())
        return;
    if (textIsMissing() && !m_picture) {
        m_reminder->show();
        return;
    }
    // Both ids are needed: without a grade or a subject list nothing is sent.
    const QJsonObject grade = this->grade(), subject = this->subject();
    if (grade.isEmpty() || subject.isEmpty())
        return;
    setSending(true);
    // A failure is told whatever screen is in front, also after the composer
    // has gone (a QPointer check for the composer's part, not Dispatch::bound).
    QPointer<LKPostAskViewController> self(this);
    LKKDLAPI::askPostWithText(
        textIsMissing() ? QString() : text(), m_picture ? QJsonValue(m_picture->dictionary()) : QJsonValue(QJsonObject()),
        subject.value(QStringLiteral("id")), QString::number(m_steppernum), grade.value(QStringLiteral("id")),
        m_picture ? QJsonValue(m_picture->min) : QJsonValue(QJsonValue::Undefined),
        [self](const std::optional<QJsonObject> &answer) {
            // A missing answer, or one the server did not accept, shows the server's "result" text
            // if there is one, else kFailed. posted() still runs so that sending is cleared.
            if (!answer || !LKKDLAPI::isSuccess(*answer)) {
                const QString result = answer ? JsonValue::textForm(answer->value(QStringLiteral("result"))) : QString();
                StatusBarMessageView::shared()->showError(result.isEmpty() ? kFailed : result);
            }
            if (self)
                self->posted(answer.value_or(QJsonObject()));
        },
        [self] {
            // The request itself failed. The error is always shown, but sending is cleared only if
            // the composer still exists.
            StatusBarMessageView::shared()->showError(kFailed);
            if (self)
                self->setSending(false);
        });
}

void LKPostAskViewController::posted(const QJsonObject &answer)
{
    setSending(false);
    // Sending is cleared first, so the button is enabled again if a refused post leaves the
    // composer open.
    if (LKKDLAPI::isSuccess(answer))
        close();
}

void LKPostAskViewController::close()
{
    // Anything presented over the composer is dismissed without animation. The pop happens only if
    // the composer is still on top, so another screen is never popped.
    if (presentedViewController())
        dismissViewControllerAnimated(false);
    NavigationController *nav = navigationController();
    if (nav && nav->topViewController() == this)
        nav->popViewControllerAnimated(true);
}
