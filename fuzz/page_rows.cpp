// Page rows: element records of a page built into items (two levels, as the page
// database gives them), every drawn layer painted, taps hit-tested, and the items
// driven the way the command engine drives them.
//
// Input: text, one element row a line, its 22 columns in the order of the page
// database's "vview" table separated by tabs (id, title, vpageid, vparent, vtop,
// vleft, vwidth, vheight, vtype, vopacity, vrogate, vradius, vvisible, venable,
// vfcolor, vftext, vpic, vstype, vscolor, vswidth, vetype, vcmd); in texts "\n",
// "\r", "\t" and "\\" stand for those characters. Numbers are read as the database
// reads text as a number (leading digits). A line "#screen W H" sets the screen in
// points, a line "#tap X Y" hit-tests that point of the page.
#include "FuzzSupport.h"

#include "BookPackageBuilder.h"
#include "BookStorage.h"
#include "LKModelView.h"
#include "LKSqlParserPages.h"
#include "PageCommandEngine.h"
#include "QuickPageElements.h"

#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <algorithm>

namespace {
const QString kUrl = QStringLiteral("http://127.0.0.1:9/books/rows.dd");
std::unique_ptr<LKSqlParserPages> reader;

QString unescaped(QStringView field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != u'\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar next = field.at(++i);
        out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next == u't' ? QChar(u'\t') : next;
    }
    return out;
}

LKViewPtr row(QStringView line)
{
    const QList<QStringView> f = line.split(u'\t');
    auto integer = [&](int i) { return i < f.size() ? PageScript::leadingInt(f.at(i)) : 0; };
    auto decimal = [&](int i) { return i < f.size() ? PageScript::decimalValue(f.at(i)) : 0.0; };
    auto text = [&](int i) { return i < f.size() ? unescaped(f.at(i)) : QString(); };
    auto v = std::make_shared<LKView>();
    v->viewId = integer(0);
    v->title = text(1);
    v->vpageid = integer(2);
    v->vparent = integer(3);
    v->vtop = integer(4);
    v->vleft = integer(5);
    v->vwidth = integer(6);
    v->vheight = integer(7);
    v->vtype = integer(8);
    v->vopacity = decimal(9);
    v->vrogate = integer(10);
    v->vradius = integer(11);
    v->vvisible = integer(12);
    v->venable = integer(13);
    v->vfcolor = text(14);
    v->vftext = text(15);
    v->vpic = integer(16);
    v->vstype = integer(17);
    v->vscolor = text(18);
    v->vswidth = integer(19);
    v->vetype = integer(20);
    v->vcmd = text(21);
    return v;
}

void paintAll(QQuickItem *item, QPainter &painter)
{
    for (QQuickItem *child : item->childItems()) {
        if (auto *layer = qobject_cast<LKElementLayer *>(child)) {
            painter.save();
            layer->paint(&painter);
            painter.restore();
        }
        paintAll(child, painter);
    }
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Gui);
    // A book of scale 0.7 with pictures for media 1 and 2; media 3 is no picture.
    const QString books = Fuzz::workFolder() + QStringLiteral("/books");
    BookPackageBuilder b(QStringLiteral("1"), BookStorage::fileNameSalt(), QString());
    b.bookRows = {{0.7, 1, QStringLiteral("rows")}};
    b.pages = {{1, QVariant(), QStringLiteral("one")}};
    b.addMedia(QStringLiteral("1"), BookPackageBuilder::picture(16, 8, Qt::red));
    b.addMedia(QStringLiteral("2"), BookPackageBuilder::noisyPicture(40, 30, 2));
    b.addMedia(QStringLiteral("3"), "not a picture");
    if (!b.writeFolder(BookStorage::bookFolder(books, kUrl)))
        Fuzz::fail("write the book");
    reader = std::make_unique<LKSqlParserPages>(books);
    reader->setPart(kUrl, QStringLiteral("1"));
    reader->totalPage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    LKViewList top, children;
    QList<QPointF> taps;
    QSizeF screen(320, 568);
    for (QStringView line : QStringView(input).split(u'\n')) {
        if (line.startsWith(u"#screen ") || line.startsWith(u"#tap ")) {
            const QList<QStringView> f = line.split(u' ');
            const QPointF p(PageScript::decimalValue(f.value(1)), PageScript::decimalValue(f.value(2)));
            if (line.startsWith(u"#screen "))
                screen = QSizeF(p.x(), p.y());
            else
                taps << p;
            continue;
        }
        if (line.isEmpty())
            continue;
        const LKViewPtr v = row(line);
        (v->vparent == 0 ? top : children).append(v);
    }
    // As the database gives them: in ascending id order, children under their parent.
    auto byId = [](const LKViewPtr &a, const LKViewPtr &b) { return a->viewId < b->viewId; };
    std::stable_sort(top.begin(), top.end(), byId);
    std::stable_sort(children.begin(), children.end(), byId);
    for (const LKViewPtr &parent : std::as_const(top))
        for (const LKViewPtr &child : std::as_const(children))
            if (child->vparent == parent->viewId)
                parent->subLKViews.append(child);

    reader->setScreenSize(screen);
    QQuickItem root;
    root.setSize(QSizeF(screen.width(), screen.height() - 64));
    for (const LKViewPtr &v : std::as_const(top))
        LKModelView::descriptionLKView(*v, *reader, &root);

    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintAll(&root, painter);
    }

    QuickPageElements elements(&root);
    QList<LKElementItem *> items = root.findChildren<LKElementItem *>();
    for (LKElementItem *item : std::as_const(items))
        taps << item->mapToItem(&root, QPointF(item->width() / 2, item->height() / 2));
    for (const QPointF &p : std::as_const(taps)) {
        LKElementItem *hit = LKModelView::hitTest(&root, p);
        FUZZ_CHECK(!hit || hit->isShown(), QStringLiteral("a hidden element took a tap"));
        const QString script = LKModelView::hotSpotScriptAt(&root, p);
        FUZZ_CHECK(script.isEmpty() || PageScript::isHotSpotScript(script), script);
    }
    for (LKElementItem *item : std::as_const(items)) {
        const int id = item->tag();
        if (id == 0)
            continue;
        FUZZ_CHECK(elements.contains(id), QString::number(id));
        const bool shown = elements.isVisible(id);
        elements.setVisible(id, !shown);
        elements.setVisible(id, shown);
        elements.script(id);
        if (const std::optional<ElementGeometry> g = elements.geometry(id))
            elements.animate(id, *g, 0);
    }
    Fuzz::settle();
    return 0;
}
