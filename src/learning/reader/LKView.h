#pragma once
#include <QList>
#include <QString>
#include <memory>

struct LKView;
using LKViewPtr = std::shared_ptr<LKView>;
using LKViewList = QList<LKViewPtr>;

// One page element of a book page, as stored in the page database's "vview" table
// (22 columns, taken by position in this order). Built only by the page database
// reader and not changed afterwards.
struct LKView
{
    int viewId = 0;       //  0 id: the element id (the view's tag)
    QString title;        //  1
    int vpageid = 0;      //  2 page id
    int vparent = 0;      //  3 parent element id, 0 at the top level
    int vtop = 0;         //  4 design units, vertical
    int vleft = 0;        //  5 design units, horizontal
    int vwidth = 0;       //  6 design units, horizontal
    int vheight = 0;      //  7 design units, vertical
    int vtype = 0;        //  8 1 shape, 2 picture, 3 text
    double vopacity = 0;  //  9 alpha
    int vrogate = 0;      // 10 rotation in degrees
    int vradius = 0;      // 11 corner radius in points
    int vvisible = 0;     // 12 0 hidden
    int venable = 0;      // 13
    QString vfcolor;      // 14 AARRGGBB
    QString vftext;       // 15 text of a text element
    int vpic = 0;         // 16 media id of a picture
    int vstype = 0;       // 17 text alignment or outline style
    QString vscolor;      // 18 AARRGGBB
    int vswidth = 0;      // 19 outline width or font size base
    int vetype = 0;       // 20 text style, or 1: blinking shape
    QString vcmd;         // 21 page command script, lines separated by CR LF

    LKViewList subLKViews;  // direct children of a top-level element
};
