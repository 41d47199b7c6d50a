#include "LKTabBarController.h"

#include "Clock.h"
#include "LKColor.h"
#include "Platform.h"

#include <cmath>

LKTabBarController::LKTabBarController(QObject *parent)
    : TabBarController(parent)
{
}

uint LKTabBarController::animation()
{
    if (m_animation == 0)
        m_animation = 1;
    return m_animation;
}

void LKTabBarController::setAnimation(uint a)
{
    m_animation = a;
    emit animationChanged();
}

QColor LKTabBarController::backgroundColor()
{
    if (!m_backgroundColor.isValid())
        m_backgroundColor = Qt::white;
    return m_backgroundColor;
}

void LKTabBarController::setBackgroundColor(const QColor &c)
{
    m_backgroundColor = c;
    emit cubeChanged();
}

void LKTabBarController::awakeFromNib()
{
    TabBarController::awakeFromNib();
    tabBar()->setTintColor(LKColor::systemDefaultColorStyle());
    tabBar()->setTranslucent(false);
}

void LKTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    tabBar()->setBackgroundColor(Qt::white);
}

void LKTabBarController::SwipeSetSelectedViewController(ViewController *vc)
{
    const QList<ViewController *> tabs = viewControllers();
    const int target = int(tabs.indexOf(vc));
    if (!vc || target < 0 || vc == selectedViewController() || isRotating())
        return;
    animation();
    // Touches wait until the cube has turned.
    setUserInteractionEnabled(false);
    m_forward = target > selectedIndex();
    // The target's face needs its view.
    vc->loadViewHierarchyIfNeeded();
    m_target = vc;
    m_savedSuperviewColor = m_superviewColor;
    m_superviewColor = backgroundColor();
    emit cubeChanged();
    // The turn always ends, whatever the view does with it.
    m_timer = Platform::clock().schedule(rotationDuration(), this, [this] { finishRotation(); });
}

void LKTabBarController::finishRotation()
{
    m_timer = 0;
    ViewController *target = m_target;
    m_target = nullptr;
    m_superviewColor = m_savedSuperviewColor;
    emit cubeChanged();
    if (target)
        setSelectedViewController(target);
    setUserInteractionEnabled(true);
}

QMatrix4x4 LKTabBarController::cubeFaceMatrix(double progress, bool targetFace, double width, double height) const
{
    const float f = float(width / 2);
    const float sign = m_forward ? -1.0f : 1.0f;
    // The turning layer: perspective (m34 = -1/1000), then a turn about the
    // cube's vertical axis f behind the screen.
    QMatrix4x4 layer;
    layer(3, 2) = -0.001f;
    layer.translate(0, 0, -f);
    layer.rotate(float(sign * 90.0 * progress), 0, 1, 0);
    layer.translate(0, 0, f);
    // The target stands on the neighbouring face, turned the other way.
    if (targetFace) {
        layer.translate(0, 0, -f);
        layer.rotate(-sign * 90.0f, 0, 1, 0);
        layer.translate(0, 0, f);
    }
    // About the centre of the face.
    QMatrix4x4 m;
    m.translate(float(width / 2), float(height / 2));
    m *= layer;
    m.translate(float(-width / 2), float(-height / 2));
    // Flattened onto the screen plane, as a perspective projection does: x, y
    // and w keep the turn and the perspective, the depth is 0. The depth of the
    // turned face (up to the face's width in front of or behind the screen) is
    // not the scene's to keep: an OpenGL scene clips everything outside a thin
    // depth range, which leaves a narrow strip of each face.
    m.setRow(2, QVector4D(0, 0, 0, 0));
    return m;
}
