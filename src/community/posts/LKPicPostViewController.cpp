/*
 * The picture-post composer: a placeholder text view, up to kMaxPictures picked pictures kept
 * twice (the QImage for the tiles and the PictureUpload::bounded form for sending), a category
 * chosen among the stored picture categories, and a send bar item. ensureSelection reads the
 * selection from parentid once, lazily; after that only category taps change it. Sending needs at
 * least one picture and a selected category, disables the item until the server answers, reports
 * through the status bar and closes the composer only on success. LKPicPostTile draws one picture,
 * rescaled whenever its size, its index or the composer's pictures change.
 */
#include "LKPicPostViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKColor.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "Platform.h"
#include "PictureSource.h"
#include "PictureUpload.h"
#include "PlaceholderText.h"
#include "StatusBarMessageView.h"
#include "Ui.h"
#include "Window.h"

#include <QPainter>

namespace {
double screenWidth()
{
    return Window::kWidth;
}
}

LKPicPostViewController::LKPicPostViewController(QObject *parent)
    : ViewController(parent), m_textView(new PlaceholderText(kPlaceholder, this)),
      m_rightBarItem(new BarButtonItem(QStringLiteral("发布"), this)),
      m_pictures(new PictureSource(this, [this](const QList<QImage> &pictures) { picked(pictures); }))
{
    m_rightBarItem->setAction([this] { rightFabuItemClicked(); });
    // Given as a function, not a number, so the picker's limit is the slots still free when it is
    // asked.
    m_pictures->setLibraryMaximum([this] { return kMaxPictures - pictureCount(); });
    connect(m_textView, &PlaceholderText::editingEnded, this, [this] { updateSendItem(); });
    // With no stored categories the chip list is empty, no row can be selected, and the send item
    // stays disabled.
    m_categories = LKUtileClass::picDic().value_or(QJsonArray());
}

LKPicPostViewController::~LKPicPostViewController() = default;

void LKPicPostViewController::setParentid(uint parentid)
{
    if (m_parentid == parentid)
        return;
    m_parentid = parentid;
    emit parentidChanged();
}

void LKPicPostViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("编辑内容"));
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    navigationItem()->setRightBarButtonItem(m_rightBarItem);
    ensureSelection();
    updateSendItem();
}

void LKPicPostViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    reloadImageContentView();
}

// ---- the text view -----------------------------------------------------------------

QString LKPicPostViewController::text() const
{
    return m_textView->text();
}

bool LKPicPostViewController::showsPlaceholder() const
{
    return m_textView->showsPlaceholder();
}

double LKPicPostViewController::textViewConstraint() const
{
    return m_textView->height();
}

void LKPicPostViewController::textViewDidBeginEditing()
{
    m_textView->didBeginEditing();
}

void LKPicPostViewController::textViewDidEndEditing()
{
    m_textView->didEndEditing();
}

void LKPicPostViewController::textViewDidChange(const QString &text, double contentHeight)
{
    m_textView->didChange(text, contentHeight);
}

// ---- pictures ----------------------------------------------------------------------

double LKPicPostViewController::imageContentHeight(int n, double w)
{
    // Tiles sit four to a row, and n/4+1 rows leave room for the add tile. Each row is (w-8)/4
    // high, plus an 8 margin; for example, w=320 and n=5 give 2*78+8 = 164.
    return (n / 4 + 1) * (w - 8) / 4 + 8;
}

QRectF LKPicPostViewController::tileFrame(int i, double w)
{
    // Tile i sits in column i%4 and row i/4, with a step of (w-8)/4 offset by 8 and a side of
    // (w-40)/4, which leaves gaps of 8. For example, w=320 and i=5 give x=86, y=86 and a side of
    // 70.
    return QRectF((i % 4) * (w - 8) / 4 + 8, (i / 4) * (w - 8) / 4 + 8, (w - 40) / 4, (w - 40) / 4);
}

double LKPicPostViewController::imageContentViewConstraint() const
{
    return imageContentHeight(pictureCount(), screenWidth());
}

QVariantList LKPicPostViewController::tiles() const
{
    QVariantList out;
    const int n = pictureCount();
    // There is one tile per picture plus an add tile at index n; once full, the last index is
    // kMaxPictures-1 and no add tile appears. For example, n=2 gives picture tiles 0 and 1 and the
    // add tile 2.
    const int last = n >= kMaxPictures ? kMaxPictures - 1 : n;
    for (int i = 0; i <= last; ++i)
        out << QVariantMap{{QStringLiteral("frame"), tileFrame(i, screenWidth())},
                           {QStringLiteral("index"), i},
                           {QStringLiteral("add"), i == n}};
    return out;
}

void LKPicPostViewController::callActionSheet()
{
    // The text view is asked to give up focus so the keyboard is not left over the sheet.
    emit resignFirstResponderRequested();
    m_pictures->showSheet();
}

void LKPicPostViewController::openCamera()
{
    m_pictures->openCamera();
}

void LKPicPostViewController::chooseMorePhotos()
{
    m_pictures->openPhotoLibrary();
}

void LKPicPostViewController::picked(const QList<QImage> &pictures)
{
    for (const QImage &picture : pictures) {
        // Pictures past the limit in one pick are dropped.
        if (pictureCount() >= kMaxPictures)
            break;
        resizeImageWithImage(picture);
    }
    reloadImageContentView();
}

void LKPicPostViewController::resizeImageWithImage(const QImage &image)
{
    // Null images are skipped in both arrays, so m_imageArray and m_imageDicArray stay
    // index-aligned.
    if (image.isNull())
        return;
    m_imageDicArray.append(PictureUpload::bounded(image));
    m_imageArray.append(image);
}

void LKPicPostViewController::reloadImageContentView()
{
    emit imagesChanged();
}

// ---- category and send -------------------------------------------------------------

QVariantList LKPicPostViewController::categories() const
{
    QVariantList out;
    for (const QJsonValue &v : m_categories) {
        const QJsonObject o = v.toObject();
        out << QVariantMap{{QStringLiteral("id"), JsonValue::textForm(o.value(QStringLiteral("id")))},
                           {QStringLiteral("name"), JsonValue::textForm(o.value(QStringLiteral("name")))}};
    }
    return out;
}

void LKPicPostViewController::ensureSelection()
{
    if (m_selectionRead)
        return;
    m_selectionRead = true;
    // The opening list's category, when it is one of the chips; none otherwise.
    const qint64 row = qint64(m_parentid) - 1;
    if (row >= 0 && row < m_categories.size()) {
        m_selectedRow = int(row);
        m_sendToParent = JsonValue::textForm(m_categories.at(m_selectedRow).toObject().value(QStringLiteral("id")));
    }
}

int LKPicPostViewController::selectedRow()
{
    ensureSelection();
    return m_selectedRow;
}

QString LKPicPostViewController::sendToParent()
{
    ensureSelection();
    return m_sendToParent;
}

void LKPicPostViewController::didSelectCategoryAtRow(int row)
{
    ensureSelection();
    // ensureSelection runs first, so a later lazy read cannot overwrite the tapped choice.
    if (row < 0 || row >= m_categories.size())
        return;
    m_sendToParent = JsonValue::textForm(m_categories.at(row).toObject().value(QStringLiteral("id")));
    m_selectedRow = row;
    emit selectionChanged();
    updateSendItem();
}

void LKPicPostViewController::updateSendItem()
{
    // selectedRow reads the selection lazily, so this is correct even before viewDidLoad.
    m_rightBarItem->setEnabled(!m_sending && selectedRow() >= 0);
}

void LKPicPostViewController::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit sendingChanged();
    updateSendItem();
}

void LKPicPostViewController::rightFabuItemClicked()
{
    // A second tap while a send is in flight does nothing.
    if (m_sending)
        return;
    if (m_imageArray.isEmpty()) {
        LKUtileClass::defaultAlertViewWithMessage(QStringLiteral("至少一张图片"), [](AlertView *alert) { alert->show(); });
        return;
    }
    if (selectedRow() < 0)
        return;
    setSending(true);
    // A text equal to kPlaceholder is sent as empty, so the hint is never posted.
    const QString text = this->text() == kPlaceholder ? QString() : this->text();
    StatusBarMessageView::shared()->showProgress(QStringLiteral("正在发送..."));
    // The outcome is told whatever screen is in front, also after the composer
    // has gone (so a QPointer check for the composer's part, not
    // Dispatch::bound); the composer closes on success only, and keeps
    // everything for another try otherwise.
    QPointer<LKPicPostViewController> self(this);
    LKKDLAPI::picPostWithParent(m_sendToParent, text, m_imageDicArray,
                                [self](const std::optional<QJsonObject> &answer) {
                                    StatusBarMessageView *status = StatusBarMessageView::shared();
                                    // No answer at all shows a fixed failure message; an answer
                                    // that isSuccess rejects shows the server's result text.
                                    const bool posted = answer && LKKDLAPI::isSuccess(*answer);
                                    if (!answer)
                                        status->showError(QStringLiteral("发帖失败！！"));
                                    else if (posted)
                                        status->showSuccess(QStringLiteral("发布成功！"));
                                    else
                                        status->showError(JsonValue::textForm(answer->value(QStringLiteral("result"))));
                                    if (!self)
                                        return;
                                    self->setSending(false);
                                    if (posted)
                                        self->close();
                                });
}

void LKPicPostViewController::close()
{
    // A sheet or picker still presented is dismissed first, without animation, before the pop.
    if (presentedViewController())
        dismissViewControllerAnimated(false);
    NavigationController *nav = navigationController();
    // Pops only when the composer is on top.
    if (nav && nav->topViewController() == this)
        nav->popViewControllerAnimated(true);
}

// ---- tiles -------------------------------------------------------------------------

LKPicPostTile::LKPicPostTile(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // Any change in size rescales the picture for the new box.
    connect(this, &QQuickItem::widthChanged, this, &LKPicPostTile::refresh);
    connect(this, &QQuickItem::heightChanged, this, &LKPicPostTile::refresh);
}

void LKPicPostTile::setComposer(LKPicPostViewController *composer)
{
    if (m_composer == composer)
        return;
    // The old composer is disconnected so its imagesChanged no longer refreshes this tile.
    if (m_composer)
        disconnect(m_composer, nullptr, this, nullptr);
    m_composer = composer;
    if (composer)
        connect(composer, &LKPicPostViewController::imagesChanged, this, &LKPicPostTile::refresh);
    emit composerChanged();
    refresh();
}

void LKPicPostTile::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    emit indexChanged();
    refresh();
}

void LKPicPostTile::refresh()
{
    const QImage picture = m_composer ? m_composer->pictureAt(m_index) : QImage();
    // The box is in device pixels. For example, a 70x70 tile at a ratio of 2 scales to fit
    // 140x140; without a window the ratio is taken as 1.
    const QSize box = (QSizeF(width(), height()) * (window() ? window()->devicePixelRatio() : 1.0)).toSize();
    // No picture at this index (pictureAt gives a null image) or an empty box leaves nothing to
    // draw.
    m_scaled = picture.isNull() || box.isEmpty()
                   ? QImage()
                   : picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    update();
}

void LKPicPostTile::paint(QPainter *painter)
{
    if (m_scaled.isNull())
        return;
    QSizeF size = m_scaled.size();
    // m_scaled is in device pixels, so its size is fitted back into the item and centred. For
    // example, a 140x100 image in a 70x70 item draws 70x50 at y 10.
    size.scale(width(), height(), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_scaled);
}
